// The party-wise list: the parties of a kind and period as a run, each
// party's bills and totals, the list window's stepping, its print in the
// mode chosen and the text print against a golden file.
#include "printing/PrintingTestSupport.h"
#include "printing/TextPrintFile.h"
#include "reports/PartyWiseList.h"
#include "reports/ui/frmPhPrtyWseSQL.h"
#include "SalesRegisterFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Checks party-wise figures on two levels, over July bills inherited from the sales register
// fixture plus one cash bill added here. The first tests call the logic directly: bills are read
// for a party and turned into text rows, or a period's parties are stored as a run in TempAct and
// read back by its id. The later tests drive the list window, which makes such a run, steps
// through its parties and prints the list shown or the whole run. Text prints are read back from a
// file, while graphics prints are caught by a replacement drawer. Each window needs its kind set
// before it is opened.
class PartyWiseListTest : public SalesRegisterFixture {
protected:
    void SetUp() override
    {
        SalesRegisterFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // A cash bill: the cash account in Act1Id, the party in CNTId.
        TestAccount(mst()).id(5003).newId(st().gintNewId).name(QStringLiteral("Walk In Patient")).grpId(4).insert();
        const long long spId = TestBill(st())
                                   .docId(93)
                                   .pref(QStringLiteral("C"))
                                   .no(5)
                                   .date(QDate(2026, 7, 12))
                                   .cntId(5003)
                                   .act1Id(1)
                                   .set(QStringLiteral("STaxVal"), 1)
                                   .set(QStringLiteral("TOTVal"), 2)
                                   .set(QStringLiteral("AddOthVal"), 3)
                                   .set(QStringLiteral("DiscVal"), 4)
                                   .set(QStringLiteral("LessOthVal"), 0.5)
                                   .set(QStringLiteral("RoundUp"), 0.25)
                                   .insert();
        // Together the two lines give gross 2 x 10 = 20.00, discount 2 x (0.5 + 0.25) = 1.50 and 2
        // x 0.9 = 1.80 from ExPUnit, so 20 - 1.50 + 1.80 = 20.30 before the footer. A footer
        // counted per line would show 12.00 and 9.00 instead of 6.00 and 4.50.
        for (int i = 0; i < 2; ++i)
            insertRow(yr(), QStringLiteral("SPDet"),
                      {"SPDetId", "SPId", "SrNo", "PrdId", "Qty", "Rate", "Disc1Val", "Disc3Val", "ExPUnit"},
                      {++lineId, spId, i + 1, 501, 1, 10, 0.5, 0.25, 0.9});
    }
    QList<QStringList> rowsOf(long long party)
    {
        return PartyWiseList::Rows(PartyWiseList::KindOf(1),
                                   PartyWiseList::Bills(st(), 93, QDate(2026, 7, 1), QDate(2026, 7, 31), party));
    }
    // Reads the work table directly, so a test can see which runs still have rows. Sorting by id
    // makes the result independent of insertion order.
    QList<long long> storedParties(long long runId)
    {
        QList<long long> ids;
        QSqlQuery q =
            mst().exec(QStringLiteral("SELECT TempActId FROM TempAct WHERE TempId = ? ORDER BY TempActId"), {runId});
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }
};

TEST_P(PartyWiseListTest, EachBillOnceWithItsFooterAndTheTotals)
{
    using L = QStringList;
    // One cell for each of the nine columns of a sales list.
    const L rule(9, QStringLiteral("---------------"));
    // The total row sums the bills, 5 + 10 = 15 and 195 + 190 = 385, but leaves the add and less
    // cells empty.
    EXPECT_EQ(rowsOf(5001),
              (QList<L>{{"05-07-2026 ", "A1", "200.00", "5.00", "0.00", "195.00", "0.00", "0.00", "195.00"},
                        {"20-07-2026 ", "A3", "200.00", "10.00", "0.00", "190.00", "0.00", "0.00", "190.00"},
                        rule,
                        {" ", "Total", "400.00", "15.00", "0.00", "385.00", "", "", "385.00"}}));
    // Two lines, one row: the footer once (add 1 + 2 + 3, less 4 + 0.5, round 0.25).
    EXPECT_EQ(rowsOf(5003), (QList<L>{{"12-07-2026 ", "C5", "20.00", "1.50", "1.80", "20.30", "6.00", "4.50", "22.05"},
                                      rule,
                                      {" ", "Total", "20.00", "1.50", "1.80", "20.30", "", "", "22.05"}}));
    EXPECT_TRUE(rowsOf(9999).isEmpty()) << "no bill: no rule and no total";
    // Party 5001 does have bills in this period, so the empty result comes from the unknown kind.
    EXPECT_TRUE(PartyWiseList::Rows(PartyWiseList::KindOf(0),
                                    PartyWiseList::Bills(st(), 93, QDate(2026, 7, 1), QDate(2026, 7, 31), 5001))
                    .isEmpty());
}

TEST_P(PartyWiseListTest, PartiesComeFromTheBillsPartyColumnSoCashBillsCount)
{
    // The last argument is the run to replace; 0 means there is none yet.
    const long long run = PartyWiseList::CollectParties(st(), 93, QDate(2026, 7, 1), QDate(2026, 7, 31), 0);
    ASSERT_GT(run, 0);
    EXPECT_EQ(storedParties(run), (QList<long long>{5001, 5002, 5003})) << "not the cash account 1";
    QStringList names;
    for (const PartyWiseList::Party& p : PartyWiseList::Parties(st(), run))
        names << p.name;
    EXPECT_EQ(names, (QStringList{"City Hospital", "D'Souza Medicals", "Walk In Patient"}));

    // A new run replaces the window's last one; another window's run stays.
    const long long other = PartyWiseList::CollectParties(st(), 96, QDate(2026, 7, 1), QDate(2026, 7, 31), 0);
    const long long again = PartyWiseList::CollectParties(st(), 93, QDate(2026, 7, 1), QDate(2026, 7, 31), run);
    EXPECT_TRUE(storedParties(run).isEmpty());
    EXPECT_EQ(storedParties(other), (QList<long long>{5002}));
    EXPECT_EQ(storedParties(again).size(), 3);
    // September has no bills, so no new run is made and 0 comes back, yet the run passed in is
    // still deleted.
    EXPECT_EQ(PartyWiseList::CollectParties(st(), 93, QDate(2026, 9, 1), QDate(2026, 9, 30), again), 0);
    EXPECT_TRUE(storedParties(again).isEmpty());
}

TEST(PartyWiseListKinds, ColumnsAndTitleByKind)
{
    struct Case {
        int decide, docId;
        QString text;
        int columns;
    };
    // The last case is a decide value outside 1 to 4, which must give an empty kind with no
    // columns.
    for (const Case& c : {Case{1, 93, "Sales Invoice", 9}, Case{2, 96, "Sales Return", 9},
                          Case{3, 92, "Purchase Voucher", 11}, Case{4, 97, "Purchase Return", 11}, Case{0, 0, "", 0}}) {
        const PartyWiseList::Kind k = PartyWiseList::KindOf(c.decide);
        EXPECT_EQ(k.docId, c.docId);
        EXPECT_EQ(k.text, c.text);
        EXPECT_EQ(PartyWiseList::Columns(k).size(), c.columns) << c.decide;
    }
    const QList<LvwColumn> p = PartyWiseList::Columns(PartyWiseList::KindOf(4));
    EXPECT_EQ(p.at(2).text, QStringLiteral("Party bill No."));
    EXPECT_EQ(p.at(2).width, 1200);
    EXPECT_EQ(p.at(5).text, QStringLiteral("Discount "));
    EXPECT_EQ(PartyWiseList::Title(PartyWiseList::KindOf(1), QDate(2026, 7, 1), QDate(2026, 7, 31)),
              QStringLiteral("Party Wise Sales Invoice Report - from 01-07-2026 to 31-07-2026"));
}

// Adds the text print support to the data above and diverts graphics printing into a list of
// names.
class PartyWiseListWindow : public TextPrinterTest<PartyWiseListTest> {
protected:
    void SetUp() override
    {
        TextPrinterTest::SetUp();
        if (IsSkipped())
            return;
        setPrintHeadCompany(st());
        // Records heading value 1, the party's name, for each list drawn, so the order and number
        // of graphics prints can be compared.
        previousDrawer = mdlKVWLvwPrnt::setGraphicsPrinter(
            [this](AppState&, const LvwReport& lv) { drawn << mdlKVWLvwPrnt::TagHeadings(lv.tag).value(1); });
    }
    void TearDown() override
    {
        // The replacement drawer captures this fixture, so it must not stay installed once the
        // fixture is gone.
        mdlKVWLvwPrnt::setGraphicsPrinter(previousDrawer);
        TextPrinterTest::TearDown();
    }
    // Leaves the party fields at their defaults, which select all parties; a test wanting one
    // party changes them afterwards.
    frmPhPrtyWseSQL::Choice july(bool toPrinter)
    {
        frmPhPrtyWseSQL::Choice c;
        c.from = QDate(2026, 7, 1);
        c.to = QDate(2026, 7, 31);
        c.toPrinter = toPrinter;
        return c;
    }

    mdlKVWLvwPrnt::GraphicsPrinter previousDrawer;
    QStringList drawn;
};

TEST_P(PartyWiseListWindow, StepsThroughThePartiesAndPrintsTheOneShownAsText)
{
    long long run = 0;
    {
        frmPhPrtyWseSQL w(st());
        w.intDecide = 1;
        w.Open(july(false));
        ASSERT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Form1"));
        EXPECT_EQ(w.lbltitle->text(),
                  QStringLiteral("Party Wise Sales Invoice Report - from 01-07-2026 to 31-07-2026"));
        EXPECT_EQ(w.lblParty->text(), QStringLiteral("City Hospital"));
        // Two bills, the rule and the total.
        EXPECT_EQ(w.lvwName->topLevelItemCount(), 4);
        // Kept now, because the run's rows are looked up again after the window has closed.
        run = w.runId();

        // Stepping back from the first party shows the box but also moves the position before it,
        // so the next step forward only returns to City Hospital.
        w.btnPre_Click();
        EXPECT_EQ(shownTexts(), QStringLiteral("First Party"));
        w.btnNext_Click();
        EXPECT_EQ(shownTexts(), QStringLiteral("First Party")) << "moved back onto the first party, no box";
        EXPECT_EQ(w.lblParty->text(), QStringLiteral("City Hospital"));
        w.btnNext_Click();
        w.btnNext_Click();
        EXPECT_EQ(w.lblParty->text(), QStringLiteral("Walk In Patient"));
        // Both steps past the end show a box, and the last party's list stays in place.
        w.btnNext_Click();
        w.btnNext_Click();
        EXPECT_EQ(shownTexts(), QStringLiteral("First Party|Last Party|Last Party"));
        EXPECT_EQ(w.lblParty->text(), QStringLiteral("Walk In Patient"));
        // One bill, the rule and the total.
        EXPECT_EQ(w.lvwName->topLevelItemCount(), 3);

        w.cmdPrint->click();
        EXPECT_EQ(printed(), QStringLiteral("no file")) << "neither mode chosen: nothing printed";
        w.OptTxtMode->setChecked(true);
        w.cmdPrint->click();
        EXPECT_EQ(printed(), golden(QStringLiteral("reports/PartyWiseList.txt")));
        // A second reading of the print: the heading follows the party shown,
        // and the total row carries the net amount.
        const QStringList lines = printed().split(QStringLiteral("\r\n"));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const QString& l) { return l.contains(QStringLiteral("Walk In Patient")); }));
        const auto total = std::find_if(lines.begin(), lines.end(),
                                        [](const QString& l) { return l.contains(QStringLiteral("Total")); });
        ASSERT_NE(total, lines.end());
        EXPECT_TRUE(total->simplified().endsWith(QStringLiteral("22.05"))) << total->toStdString();
        // Up to here only text mode has printed, so the drawer must not have been called.
        EXPECT_TRUE(drawn.isEmpty());
        w.OptGrphMode->setChecked(true);
        w.cmdPrint->click();
        EXPECT_EQ(drawn, QStringList{QStringLiteral("Walk In Patient")}) << "graphics mode draws";
        w.close();
        EXPECT_TRUE(storedParties(run).isEmpty()) << "closing deletes the run";
    }
}

TEST_P(PartyWiseListWindow, ToThePrinterEveryPartyPrintsInTheModeChosen)
{
    frmPhPrtyWseSQL w(st());
    w.intDecide = 1;
    // Must come before Open, which does the printing itself when the choice goes to the printer.
    w.OptGrphMode->setChecked(true);
    w.Open(july(true));
    ASSERT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    EXPECT_EQ(drawn, (QStringList{"City Hospital", "D'Souza Medicals", "Walk In Patient"}));
    EXPECT_EQ(printed(), QStringLiteral("no file"));

    frmPhPrtyWseSQL text(st());
    text.intDecide = 1;
    text.Open(july(true));
    EXPECT_TRUE(text.OptTxtMode->isChecked()) << "the hidden window prints as text";
    EXPECT_TRUE(printed().contains(QStringLiteral("Walk In Patient"))) << "the last party's list is the last print";
    // Still the three from the first window: the text window drew nothing.
    EXPECT_EQ(drawn.size(), 3);
}

TEST_P(PartyWiseListWindow, OnePartyOrNoneFound)
{
    frmPhPrtyWseSQL one(st());
    one.intDecide = 1;
    frmPhPrtyWseSQL::Choice c = july(false);
    c.allParties = false;
    c.partyId = 5002;
    one.Open(c);
    // Asks whether the button would show if its window did, so the check does not depend on the
    // window being on screen.
    EXPECT_FALSE(one.btnNext->isVisibleTo(&one));
    EXPECT_EQ(one.lblParty->text(), QStringLiteral("D'Souza Medicals"));
    EXPECT_EQ(one.runId(), 0) << "no parties stored for one party";

    frmPhPrtyWseSQL none(st());
    none.intDecide = 1;
    c = july(false);
    c.from = c.to = QDate(2026, 9, 1);
    none.Open(c);
    // An empty period brings up two boxes, in this order.
    EXPECT_EQ(shownTexts(), QStringLiteral("No Record found|No data found"));
    EXPECT_EQ(none.lvwName->topLevelItemCount(), 0);
}

INSTANTIATE_BOTH_BACKENDS(PartyWiseListTest);
// Tests of a derived fixture form their own suite, so they need their own instantiation to run on
// both back ends.
INSTANTIATE_BOTH_BACKENDS(PartyWiseListWindow);

}  // namespace
