/*
 * Checks the settings kept for the entry windows: option strings, menu routes, required fields,
 * factory definitions and the defaults of each computer. The tests write through one module and
 * read back through another or by plain SQL, so a disagreement about keys or blanks shows up.
 * Several count rows to make sure that a second save changes the existing row and adds none. The
 * tests of the factory definitions damage rows on purpose, run the update, and run it again to
 * show that nothing more changes.
 */
#include "core/ComputerSettings.h"
#include "core/EntryForms.h"
#include "core/LXUtil03.h"
#include "core/MdlUpCustPharma.h"
#include "core/Options.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

namespace {
class EntryFormsTest : public CompanyTest {};
}  // namespace

TEST_P(EntryFormsTest, OptionStringIsAddedThenChangedPerCompanyAndYear)
{
    // Without the rows the company starts with.
    st().gcnSet->execute(QStringLiteral("DELETE FROM FormDef"));
    // The list has entries even when the table is empty, so the windows offered do not depend on
    // stored rows; stored tells the two apart.
    QList<EntryForms::FormRow> rows = EntryForms::FormRows(st());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].formName, QStringLiteral("FrmSalesPhrmI"));
    EXPECT_FALSE(rows[0].stored);

    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesPhrmI"), QStringLiteral("0102"));
    // Another case and a trailing blank must find the row saved just before. If they did not, the
    // count below would be 2.
    EntryForms::SaveFormString(st(), QStringLiteral("frmsalesphrmi "), QStringLiteral("0201"));
    EXPECT_EQ(st().gcnSet
                  ->value(QStringLiteral("SELECT count(*) FROM FormDef WHERE NewId = ? AND OldId = ?"),
                          {st().gintNewId, st().gintOldId})
                  .toInt(),
              1);
    // Reads through Options, which the windows use, and not through EntryForms, so both have to
    // find the row by the same name, company and year.
    EXPECT_EQ(
        Options::ReadFormOptions(*st().gcnSet, QStringLiteral("FrmSalesPhrmI"), st().gintNewId, st().gintOldId).TaxPos,
        1);
    // The earlier list was taken before the saves, so it has to be fetched again.
    rows = EntryForms::FormRows(st());
    EXPECT_TRUE(rows[0].stored);
    EXPECT_EQ(rows[0].ext1, QStringLiteral("0201"));
    // Another year of the company has its own rows.
    EXPECT_EQ(
        Options::ReadFormString(*st().gcnSet, QStringLiteral("FrmSalesPhrmI"), st().gintNewId, st().gintOldId + 1),
        QString());
}

// A menu item without a route gives an empty name. Setting a route takes the item away from the
// window that had it, so one row at most carries the MenuName.
TEST_P(EntryFormsTest, AMenuItemRoutesToOneWindowAtATime)
{
    EXPECT_EQ(EntryForms::RoutedForm(st(), QStringLiteral("mnuSales1")), QString());
    EntryForms::SetRoute(st(), QStringLiteral("mnuSales1"), QStringLiteral("frmSalesBill"));
    EXPECT_EQ(EntryForms::RoutedForm(st(), QStringLiteral("mnuSales1")), QStringLiteral("frmSalesBill"));
    // Gives the second window an option string before it is routed, so that the check further down
    // can show SetRoute leaves it as it was.
    EntryForms::SaveFormString(st(), QStringLiteral("frmSalesBillDG"), QStringLiteral("01"));
    EntryForms::SetRoute(st(), QStringLiteral("mnuSales1"), QStringLiteral("frmSalesBillDG"));
    EXPECT_EQ(EntryForms::RoutedForm(st(), QStringLiteral("mnuSales1")), QStringLiteral("frmSalesBillDG"));
    EXPECT_EQ(st().gcnSet->value(QStringLiteral("SELECT count(*) FROM FormDef WHERE MenuName = 'mnuSales1'")).toInt(),
              1);
    // The option string of the routed window is not touched.
    EXPECT_EQ(Options::ReadFormString(*st().gcnSet, QStringLiteral("frmSalesBillDG"), st().gintNewId, st().gintOldId),
              QStringLiteral("01"));
    // An empty form name removes the route.
    EntryForms::SetRoute(st(), QStringLiteral("mnuSales1"), QString());
    EXPECT_EQ(EntryForms::RoutedForm(st(), QStringLiteral("mnuSales1")), QString());
}

TEST_P(EntryFormsTest, RequiredIsSavedAndResetRestoresTheFactoryRows)
{
    const int def = EntryForms::DefinitionOf(st(), 92);
    ASSERT_GT(def, 0);
    QList<EntryForms::Control> rows = EntryForms::Controls(st(), def);
    ASSERT_FALSE(rows.isEmpty());
    // Counted directly in the table and not from the Controls list, so that rows the list might
    // leave out are covered by the comparison after the reset.
    const int factoryCount =
        st().gcnSet->value(QStringLiteral("SELECT count(*) FROM FormDef2 WHERE FormDef1Id = ?"), {def}).toInt();
    // The highest id over all definitions. Restored rows must lie above it, which shows they are
    // inserted afresh and do not reuse old ids.
    const long long highest = st().gcnSet->value(QStringLiteral("SELECT max(FormDef2Id) FROM FormDef2")).toLongLong();
    for (EntryForms::Control& c : rows)
        c.required = false;
    // Turns off the required mark everywhere, so each true value after the reset must come from
    // the factory rows.
    EntryForms::SaveRequired(st(), rows);
    for (const EntryForms::Control& c : EntryForms::Controls(st(), def))
        EXPECT_FALSE(c.required) << c.caption.toStdString();

    LXUtil03::ResetFormDef2(st(), def);
    const QList<EntryForms::Control> reset = EntryForms::Controls(st(), def);
    // Fatal, because the loop uses one index for both lists. Comparing by position also checks
    // that the reset keeps the order of the controls.
    ASSERT_EQ(reset.size(), rows.size());
    EXPECT_EQ(st().gcnSet->value(QStringLiteral("SELECT count(*) FROM FormDef2 WHERE FormDef1Id = ?"), {def}).toInt(),
              factoryCount);
    for (int i = 0; i < reset.size(); ++i) {
        EXPECT_EQ(reset[i].caption, rows[i].caption);
        EXPECT_TRUE(reset[i].required) << reset[i].caption.toStdString();
        EXPECT_GT(reset[i].formDef2Id, highest);  // new ids
    }
    // Other definitions are left alone.
    EXPECT_FALSE(EntryForms::Controls(st(), EntryForms::DefinitionOf(st(), 93)).isEmpty());
}

// The name is matched without regard to case or outer blanks, so the second save overwrites the
// first: 2 and 3 become 4 and 5, and a single row remains.
TEST_P(EntryFormsTest, ComputerSettingsAreKeptByComputerName)
{
    EXPECT_FALSE(ComputerSettings::Read(st(), QStringLiteral("COUNTER-1")).found);
    ComputerSettings::Save(st(), 2, 3, QStringLiteral("Counter-1"));
    ComputerSettings::Save(st(), 4, 5, QStringLiteral(" counter-1 "));
    const ComputerSettings::Defaults d = ComputerSettings::Read(st(), QStringLiteral("COUNTER-1"));
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.gdnId, 4);
    EXPECT_EQ(d.costId, 5);
    EXPECT_FALSE(ComputerSettings::Read(st(), QStringLiteral("Counter-2")).found);
    EXPECT_EQ(st().gcnSet->value(QStringLiteral("SELECT count(*) FROM LclCostSet")).toInt(), 1);
}

TEST_P(EntryFormsTest, FactoryDefinitionsComeBackAndKeepTheUsersChoice)
{
    Connection& cn = *st().gcnSet;
    const auto number = [&](const char* sql) { return cn.value(QString::fromLatin1(sql)).toInt(); };
    // Only the controls are deleted; the definitions in FormDef1 that they belong to stay.
    cn.execute(QStringLiteral("DELETE FROM FormDef2"));
    MdlUpCustPharma::UpdateCustomisation(st());
    EXPECT_EQ(number("SELECT count(*) FROM FormDef2 WHERE FormDef1Id = 4"), 50);
    EXPECT_EQ(number("SELECT count(*) FROM FormDef2 WHERE FormDef1Id = 5"), 35);
    EXPECT_EQ(number("SELECT count(*) FROM FormDef2 WHERE FormDef1Id = 6"), 4);
    // 89 is the sum 50 + 35 + 4 of the counts above. The rebuilt controls start as not required,
    // and their unused texts hold one blank, not an empty string.
    EXPECT_EQ(number("SELECT count(*) FROM FormDef2 WHERE Required = 0 AND FontName = ' ' AND CtrlDefault = ' ' AND "
                     "CtrlTop = 0 AND CtrlLeft = 0"),
              89);

    // A changed row keeps its choice and gets its factory texts back; a row
    // of the user's own keeps all but an empty choice.
    cn.execute(QStringLiteral("UPDATE FormDef2 SET Required = 1, CtrlCaption = 'Mine', CtrlType = 'XX' WHERE "
                              "FormDef2Id = 193"));
    cn.execute(QStringLiteral("UPDATE FormDef1 SET FormName = 'Other', DocId = 7, FormDef1Ext = '' WHERE "
                              "FormDef1Id = 4"));
    // Inserted without a Required value; the update fills in 0, as "Own|0" shows below, and leaves
    // the caption alone.
    TestFormControl(cn).id(300).formId(4).type(QStringLiteral("TB")).caption(QStringLiteral("Own")).insert();
    MdlUpCustPharma::UpdateCustomisation(st());
    // Joining with || gives NULL as soon as one part is NULL, so this comparison also fails if the
    // update leaves a column without a value.
    EXPECT_EQ(cn.value(QStringLiteral("SELECT CtrlType || '|' || CtrlCaption || '|' || Required FROM FormDef2 WHERE "
                                      "FormDef2Id = 193"))
                  .toString(),
              QStringLiteral("TB|Due Days|1"));
    // The name and DocId are restored, the emptied FormDef1Ext becomes one blank, and NewId is
    // that of the current company.
    EXPECT_EQ(cn.value(QStringLiteral("SELECT FormName || '|' || DocId || '|' || FormDef1Ext || '|' || NewId FROM "
                                      "FormDef1 WHERE FormDef1Id = 4"))
                  .toString(),
              QStringLiteral("FrmSalesPhrmI|93| |%1").arg(st().gintNewId));
    EXPECT_EQ(cn.value(QStringLiteral("SELECT CtrlCaption || '|' || Required FROM FormDef2 WHERE FormDef2Id = 300"))
                  .toString(),
              QStringLiteral("Own|0"));

    // The whole database is compared, so a second run may not change any table, not only the two
    // checked above.
    const QStringList once = dumpDatabase(cn);
    MdlUpCustPharma::UpdateCustomisation(st());
    EXPECT_EQ(dumpDatabase(cn), once);
}

TEST_P(EntryFormsTest, InwardAndOpeningStockRowsComeBackByTheirIds)
{
    Connection& cn = *st().gcnSet;
    // Gives one row as text with its columns joined by '|'. A Required of NULL appears as -1,
    // which sets "no choice yet" apart from 0. An id that does not exist gives an empty text,
    // since value(0) of an empty list is a default one.
    const auto row = [&](int id) {
        return queryRows(cn, QStringLiteral("SELECT FormDef1Id, CtrlType, CtrlName, CtrlName2, CtrlLblname, "
                                            "CtrlCaption, coalesce(Required, -1) FROM FormDef2 WHERE FormDef2Id = %1")
                                 .arg(id))
            .value(0);
    };
    // One row is removed for each step: 172 belongs to the inward step and 253 to the
    // opening-stock step.
    cn.execute(QStringLiteral("DELETE FROM FormDef2 WHERE FormDef2Id IN (172, 253)"));
    cn.execute(QStringLiteral("UPDATE FormDef2 SET Required = 0, CtrlCaption = 'Stock' WHERE FormDef2Id = 175"));
    // Moves an opening-stock row to another definition, so the step has to find it by its id and
    // not by the definition it stands under.
    cn.execute(QStringLiteral("UPDATE FormDef2 SET FormDef1Id = 4, CtrlName2 = '3', CtrlCaption = 'Code' WHERE "
                              "FormDef2Id = 250"));
    // This row belongs to definition 4, which neither step handles, so the changed caption must
    // survive both.
    cn.execute(QStringLiteral("UPDATE FormDef2 SET CtrlCaption = 'Mine' WHERE FormDef2Id = 193"));
    // A user's own row under the inward definition, with an id next to the factory ones. It must
    // be neither overwritten nor removed.
    TestFormControl(cn).id(173).formId(5).type(QStringLiteral("FG")).caption(QStringLiteral("Own")).insert();

    MdlUpCustPharma::UpdatePurCustomisation(st());
    // Unlike UpdateCustomisation, which starts rebuilt rows at 0, this step leaves Required as
    // NULL.
    EXPECT_EQ(row(172), QStringLiteral("5|FG|FG|1| |Prod.Code|-1"));  // new: no choice made yet
    EXPECT_EQ(row(175), QStringLiteral("5|FG|FG|8| |Bal. Stk.|0"));   // the hidden column stays hidden
    EXPECT_EQ(row(158), QStringLiteral("5|TB|txtGRNNo|CmdGRN|LblGrnNo|Grn No|1"));
    EXPECT_EQ(row(173), QStringLiteral("5|FG||||Own|-1"));
    EXPECT_EQ(row(193), QStringLiteral("4|TB|TxtDueDays| |LblDueDay|Mine|1"));
    EXPECT_EQ(row(250), QStringLiteral("4|FG|FG|3| |Code|1"));  // the opening-stock step's row
    // Still absent, because the inward step must not do the work of the opening-stock step.
    EXPECT_TRUE(row(253).isEmpty());

    MdlUpCustPharma::UpdateOpStkCustomisation(st());
    // The definition, column number and caption come back, while the choice of 1 stays.
    EXPECT_EQ(row(250), QStringLiteral("6|FG|FG|1| |Prod.Code|1"));
    EXPECT_EQ(row(253), QStringLiteral("6|FG|FG|11| |Value|-1"));

    // Taken after both steps, so the repeat shows that neither undoes what the other wrote.
    const QStringList once = dumpDatabase(cn);
    MdlUpCustPharma::UpdatePurCustomisation(st());
    MdlUpCustPharma::UpdateOpStkCustomisation(st());
    EXPECT_EQ(dumpDatabase(cn), once);
}

INSTANTIATE_BOTH_BACKENDS(EntryFormsTest);
