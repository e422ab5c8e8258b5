// The master list print dialogs: the product or account list by the
// opener's kind, the unit list, and the user list printing users, each
// written to a file and read back.
#include "printing/PrintingTestSupport.h"
#include "printing/ui/RptLocMst.h"
#include "printing/ui/RptPrdMst.h"
#include "printing/ui/RptTermMst.h"
#include "support/TestRows.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

// Fills the masters and security databases with a few known rows, then runs each list dialog to a
// text file and looks for those rows in it. The dialogs share one base, so a single helper can
// choose file output, press Ok and read the result. After a run the dialog's Cr object still holds
// the report name, formulas, data files and password, and the tests check these beside the text.
// Message boxes add up in the recorder over a test, so an empty list means that every run so far
// was silent.
class MasterListReport : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        setPrintHeadCompany(st());
        insertRow(*st().gcnSec, QStringLiteral("UserMst"), {{"UserId", 7}, {"UserName", "Counter Clerk"}});
        Connection& m = mst();
        insertRow(m, QStringLiteral("PrdGrpMn"),
                  {{"PrdGrpMnId", 1}, {"NewId", st().gintNewId}, {"PrdGrpMnName", "Tablets"}});
        // The product list is grouped, so the chain must be complete: product 501 points to group
        // 11, which points to main group 1.
        insertRow(m, QStringLiteral("PrdGrpMst"),
                  {{"PrdGrpId", 11}, {"NewId", st().gintNewId}, {"PrdGrpName", "Analgesics"}, {"PrdGrpMnId", 1}});
        TestProduct(m).id(501).newId(st().gintNewId).name(QStringLiteral("Paracetamol 500 Tab")).grpId(11).insert();
        // Differs from product 501 in company but sits in the same group, so only the company
        // filter can keep it out.
        TestProduct(m).id(502).newId(st().gintNewId + 1).name(QStringLiteral("Other Company's Tab")).grpId(11).insert();
        TestAccount(m).id(5001).newId(st().gintNewId).name(QStringLiteral("D'Souza Medicals")).grpId(4).insert();
        // Emptied first so that ids 1 and 2 are free and the list holds just the two units below.
        m.execute(QStringLiteral("DELETE FROM UnitMst"));
        // Strip gets the lower id although Bottle comes first by name, which lets the unit test
        // tell sorting by name from sorting by id.
        insertRow(m, QStringLiteral("UnitMst"), {{"UnitId", 1}, {"UnitName", "Strip"}, {"UnitSName", "STR"}});
        insertRow(m, QStringLiteral("UnitMst"), {{"UnitId", 2}, {"UnitName", "Bottle"}, {"UnitSName", "BTL"}});
        m.execute(QStringLiteral("DELETE FROM TermMst"));
        insertRow(m, QStringLiteral("TermMst"), {{"TermId", 1}, {"TermName", "Payment within 30 days."}});
    }
    // Runs the dialog to a file and gives the file's text.
    QString printed(OutputDialog& dlg, const QString& name)
    {
        dlg.optFile->setChecked(true);
        dlg.txtFileName->setText(name);
        dlg.cmdOk_Click();
        // The bare name given to the dialog is expected to end up in the data folder.
        QFile f(QDir(st().dataFolder).filePath(name));
        // A missing file gives the text "no file", which fails checks for expected rows but would
        // pass a check that a row is absent.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("no file");
    }
};

TEST_P(MasterListReport, ProductOrAccountListByTheOpenersKind)
{
    RptPrdMst dlg(st());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Product Master Report"));
    // The kind is read when Ok runs, so one dialog can print products (2), then accounts (1), and
    // then be given a kind without a list (5).
    dlg.kind = 2;
    const QString products = printed(dlg, QStringLiteral("products.txt"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dlg.Cr.reportFileName(), QStringLiteral("\\RptPrdMst.rpt"));
    EXPECT_TRUE(products.contains(QStringLiteral("Paracetamol 500 Tab")));
    // Means something only together with the check above, which proves that the list was really
    // printed.
    EXPECT_FALSE(products.contains(QStringLiteral("Other Company's Tab"))) << "another company's product";
    EXPECT_TRUE(products.contains(QStringLiteral("Main Group: Tablets")));
    EXPECT_EQ(dlg.Cr.formulas().value(2), QStringLiteral("Address= '12 Main Road, Camp'"));
    EXPECT_EQ(dlg.Cr.formulas().value(4), QStringLiteral("City= 'Pune - 411001'"));
    // Slot 3 is left unset rather than filled with an empty text.
    EXPECT_FALSE(dlg.Cr.formulas().contains(3));

    dlg.kind = 1;
    const QString accounts = printed(dlg, QStringLiteral("accounts.txt"));
    EXPECT_EQ(dlg.Cr.reportFileName(), QStringLiteral("\\RptActMst.rpt"));
    EXPECT_TRUE(accounts.contains(QStringLiteral("D'Souza Medicals")));
    EXPECT_TRUE(accounts.contains(QStringLiteral("12 Main Road, Camp")));

    dlg.kind = 5;
    dlg.cmdOk_Click();
    // The first box of the whole test: both earlier runs left the recorder empty.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Ok Click) "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    // RunOf gives the report file and row filter without opening a dialog. With 3 as second
    // argument it names the SQL report.
    EXPECT_EQ(RptPrdMst::RunOf(2, 3, 7).file, QStringLiteral("\\RptPrdMstSQL.rpt"));
    // The third argument is the company id; it must restrict all three joined tables, not just the
    // products.
    EXPECT_EQ(RptPrdMst::RunOf(2, 1, 7).selection,
              QStringLiteral("{PrdGrpMn.NewId} = 7 And {PrdGrpMst.NewId} = 7 And {PrdMst.NewId} = 7"));
}

TEST_P(MasterListReport, UnitListAndTheUserListPrintingUsers)
{
    RptUnitMst units(st());
    const QString u = printed(units, QStringLiteral("units.txt"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    const qsizetype bottle = u.indexOf(QStringLiteral("Bottle")), strip = u.indexOf(QStringLiteral("Strip"));
    // indexOf gives -1 for a missing text, so this fails if either unit is absent as well as when
    // the order is wrong.
    EXPECT_TRUE(bottle > 0 && bottle < strip) << u.toStdString();
    EXPECT_TRUE(u.contains(QStringLiteral("Unit Master Report")));

    RptTermMst terms(st());
    EXPECT_TRUE(printed(terms, QStringLiteral("terms.txt")).contains(QStringLiteral("Payment within 30 days.")));

    OpenRequest forUsers;
    // The request's document id turns the term dialog into the user list.
    forUsers.docId = RptTermMst::KindUsers;
    RptTermMst usersDlg(st(), forUsers);
    // Set here by the test, as the opener would do, and expected again as the heading of the
    // print.
    usersDlg.setWindowTitle(QStringLiteral("User Master Report"));
    const QString users = printed(usersDlg, QStringLiteral("users.txt"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(usersDlg.listName(), QStringLiteral("RptUserMst"));
    EXPECT_FALSE(users.contains(QStringLiteral("Payment within 30 days."))) << "not the term list";
    EXPECT_TRUE(users.contains(QStringLiteral("User Master Report")));
    EXPECT_TRUE(users.contains(QStringLiteral("Counter Clerk")));
}

TEST_P(MasterListReport, EachListReadsTheMastersFileOnlyOnTheFileBackEnd)
{
    const bool files = st().gintBackEnd == static_cast<int>(BackEnd::Files);
    // The password is expected with a line feed in front of it.
    const QString pwd = QStringLiteral("\n") + st().gstrDbPwd;
    OpenRequest godowns;
    godowns.docId = 2;
    RptUnitMst units(st());
    RptTermMst terms(st());
    RptActMst accounts(st());
    RptLocMst locations(st(), godowns);
    struct Case {
        OutputDialog* dlg;
        QString file;
        QList<int> slots;  // the slots holding the masters file
    };
    // Units and terms switch to an SQL report without a data file when the back end is not the
    // file one. Accounts and locations keep the same report and read the masters file on both back
    // ends, accounts through two slots.
    const QList<Case> cases{
        {&units, files ? "\\RptUnitMst.rpt" : "\\RptUnitMstSQL.rpt", files ? QList<int>{0} : QList<int>{}},
        {&terms, files ? "\\RptTermMst.rpt" : "\\RptTermMstSQL.rpt", files ? QList<int>{0} : QList<int>{}},
        {&accounts, "\\RptActMst.rpt", {0, 1}},
        {&locations, "\\RptGdnMst.rpt", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dlg->objectName().toStdString());
        // The returned text is not needed; the run is made for what it leaves in Cr.
        printed(*c.dlg, c.dlg->objectName() + QStringLiteral(".txt"));
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(c.dlg->Cr.reportFileName(), c.file);
        EXPECT_EQ(c.dlg->Cr.dataFiles().keys(), c.slots);
        for (int slot : c.slots)
            EXPECT_EQ(c.dlg->Cr.dataFiles().value(slot), st().gstrMstDb);
        // The password goes with the masters file: a report without file slots must carry none.
        EXPECT_EQ(c.dlg->Cr.password(), c.slots.isEmpty() ? QString() : pwd);
        EXPECT_EQ(c.dlg->Cr.formulas().value(1), QStringLiteral("CompName= '") + st().gstrCompName + "'");
    }
    EXPECT_EQ(accounts.Cr.formulas().value(6), QStringLiteral("CompPhone= '") + st().gstrCompPhone + "'");
}

INSTANTIATE_BOTH_BACKENDS(MasterListReport);

}  // namespace
