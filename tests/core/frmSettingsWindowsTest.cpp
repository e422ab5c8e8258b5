/*
 * Checks three settings windows by changing their widgets, saving, and reading the result back
 * through Options, MdlMisc and EntryForms instead of from the window. That way a value must have
 * reached the database to pass. The save handlers are called directly and return whether the save
 * went through. The company preferences are also opened a second time, to check that the window
 * loads what it saved.
 */
#include "core/EntryForms.h"
#include "core/MdlMisc.h"
#include "core/Options.h"
#include "core/ui/FlagPanel.h"
#include "core/ui/frmCompPref.h"
#include "core/ui/frmEntryFormSet.h"
#include "core/ui/frmFormDef.h"
#include "CoreWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {
class SettingsWindowsTest : public CoreWindowTest {};
}  // namespace

TEST_P(SettingsWindowsTest, CompanyPreferencesSaveTheirFlags)
{
    frmCompPref w(st());
    auto* round = w.findChild<QComboBox*>(QStringLiteral("cboRoundCode"));
    auto* rate = w.findChild<QComboBox*>(QStringLiteral("cboSalRateSys"));
    auto* protect = w.findChild<QCheckBox*>(QStringLiteral("chkProtectSalRate"));
    // findChild returns null when no widget has the name, so this must stop the test before the
    // pointers are used.
    ASSERT_TRUE(round && rate && protect);
    EXPECT_FALSE(w.cmdCharityschme->isEnabled());
    // Entries are picked by their stored code and not by position, so a change in the order of the
    // list does not matter. A code that is missing gives -1, which clears the choice and shows up
    // in the checks after the save.
    round->setCurrentIndex(round->findData(QStringLiteral("5")));
    rate->setCurrentIndex(rate->findData(QStringLiteral("D")));
    EXPECT_TRUE(w.cmdCharityschme->isEnabled());  // the charity scheme rate system
    protect->setChecked(true);
    ASSERT_TRUE(w.cmdSave_Click());
    const Options::CompanyOptions o = Options::ReadCompanyOptions(*st().gcnSys, st().gintNewId);
    EXPECT_EQ(o.RoundCode, 5);
    EXPECT_EQ(o.SalRateSys, QStringLiteral("D"));
    EXPECT_EQ(o.ProtectSalRate, 1);
    EXPECT_EQ(o.CompType, 3);

    // The text printer: a file path is kept as typed, with the print folder.
    w.cboTextPrinter->setCurrentText(QStringLiteral("/srv/bills/bill.txt"));
    w.txtPrintFolder->setText(QStringLiteral("/srv/prints"));
    // A second save from the same window, now with the printer fields set as well.
    ASSERT_TRUE(w.cmdSave_Click());
    const MdlMisc::PrintSet p = MdlMisc::ReadPrintSet(*st().gcnSet, st().gintNewId);
    EXPECT_EQ(p.printName, QStringLiteral("/srv/bills/bill.txt"));
    EXPECT_EQ(p.folder, QStringLiteral("/srv/prints"));
    EXPECT_EQ(MdlMisc::GetPrinterPort(st(), st().gintNewId, {}), QStringLiteral("/srv/bills/bill.txt"));

    // A new window has only the stored settings to go by, so this checks the loading as the lines
    // above check the saving.
    frmCompPref again(st());
    EXPECT_EQ(again.cboTextPrinter->currentText(), QStringLiteral("/srv/bills/bill.txt"));
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("cboRoundCode"))->currentData().toString(),
              QStringLiteral("5"));
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("chkProtectSalRate"))->isChecked());
}

TEST_P(SettingsWindowsTest, EntryFormSettingsWriteTheFormStringAndTheRoute)
{
    frmEntryFormSet w(st());
    ASSERT_GT(w.lstForms->count(), 2);
    w.lstForms->setCurrentRow(2);  // the pharmacy challan
    EXPECT_EQ(w.lstForms->item(2)->text(), QStringLiteral("Delivery Challan - Pharma"));
    auto* tax = w.findChild<QComboBox*>(QStringLiteral("cboTaxPos"));
    ASSERT_NE(tax, nullptr);
    tax->setCurrentIndex(tax->findData(QStringLiteral("2")));
    // The route boxes are keyed by menu name. Index 2 of this one is the choice that must lead
    // mnuDC1 to frmDCDG below.
    w.cboRoutes.value(QStringLiteral("mnuDC1"))->setCurrentIndex(2);
    ASSERT_TRUE(w.cmdSave_Click());
    // The choice goes into the form's own settings string, so it is read back under that form's
    // name and for this company and year.
    EXPECT_EQ(
        Options::ReadFormOptions(*st().gcnSet, QStringLiteral("FrmDCPhrm"), st().gintNewId, st().gintOldId).TaxPos, 2);
    EXPECT_EQ(EntryForms::RoutedForm(st(), QStringLiteral("mnuDC1")), QStringLiteral("frmDCDG"));
    // Forms only looked at keep the string the company started with.
    EXPECT_EQ(Options::ReadFormString(*st().gcnSet, QStringLiteral("FrmSalesPhrmI"), st().gintNewId, st().gintOldId),
              QStringLiteral("01021200000000000000"));
}

TEST_P(SettingsWindowsTest, CustomisationTogglesRequiredAndSaysSaved)
{
    frmFormDef w(st());
    ASSERT_GT(w.cboDoc->count(), 0);
    w.cboDoc->setCurrentIndex(w.cboDoc->findData(92));
    ASSERT_GT(w.grdCtrl->rowCount(), 0);
    EXPECT_EQ(w.grdCtrl->item(0, 1)->text(), QStringLiteral("Yes"));
    // Sends the grid's signal directly, which runs the toggle without needing the cell's place on
    // the screen.
    Q_EMIT w.grdCtrl->cellDoubleClicked(0, 1);
    EXPECT_EQ(w.grdCtrl->item(0, 1)->text(), QStringLiteral("No"));
    ASSERT_TRUE(w.cmdSave_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Saved new settings"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Setting Saved"));
    // Row 0 of the grid is the first control of document 92, so its stored mark must now be off.
    EXPECT_FALSE(EntryForms::Controls(st(), EntryForms::DefinitionOf(st(), 92)).first().required);
    // The stored mark is No at this point, so a return to Yes shows that the reset goes back to
    // the default and not to the last save.
    w.cmdReset_Click();
    EXPECT_EQ(w.grdCtrl->item(0, 1)->text(), QStringLiteral("Yes"));
}

INSTANTIATE_BOTH_BACKENDS(SettingsWindowsTest);
