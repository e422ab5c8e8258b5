// The party-wise register window over the hand-worked July: its layouts,
// party, account-group and product-group choices, the checks before a run,
// and each party's rows and totals through the report engine.
#include "reports/ui/RptPhPrtyWse.h"

#include "core/ui/DateField.h"
#include "reports/SalesRegisterFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Drives RptPhPrtyWse through its widgets and handlers and reads back the report in `shown`, the
// boxes in `rec` and the file, title and selection in Cr. A test sets the period, picks a layout
// and any party or group, then calls the OK handler itself. No helper empties `shown` or `rec`
// between runs, so a test that runs twice or counts boxes has to clear them at the right moment.
// Expected figures come from the same July bills as the other registers, which lets the totals be
// compared.
class RptPhPrtyWseTest : public SalesRegisterFixture {
protected:
    void july(RptPhPrtyWse& w)
    {
        w.DTPFrDt->setDate(QDate(2026, 7, 1));
        w.DTPToDt->setDate(QDate(2026, 7, 31));
    }
    // The option is set first because the combo is disabled until one party is asked for. An empty
    // name may be passed too, which leaves the window with no party chosen.
    void typeParty(RptPhPrtyWse& w, const QString& name)
    {
        w.OptSelected->setChecked(true);
        w.CmbSelected->setEditText(name);
        w.CmbSelected_Validate();
    }
};

TEST_P(RptPhPrtyWseTest, EveryPartysBillsAndTotals)
{
    RptPhPrtyWse w(st(), OpenRequest{.docId = 93});
    EXPECT_TRUE(w.OptSummary->isChecked());
    EXPECT_FALSE(w.CmbSelected->isEnabled());
    july(w);
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptSalPhPrtyWse13.rpt"));
    EXPECT_TRUE(headers().contains(QStringLiteral("Party Wise Sales Invoice Report - from 01/07/2026 to 31/07/2026")));
    EXPECT_EQ(shown->rowCount, 4);
    // Qty 5, free 6, discount 8, state tax 9, integrated tax 10 by party.
    const QList<QStringList> parties = lines(ReportLine::Kind::GroupFooter);
    ASSERT_EQ(parties.size(), 2);
    // The hospital's 16 units are 12 on the 5th and 4 on the 20th. With the other party's 5 they
    // make 21, and the state tax 7.50 + 2.25 makes the month's 9.75.
    EXPECT_EQ(parties[0].mid(5, 6), (QStringList{"16.00", "1.00", "", "15.00", "7.50", "24.00"}));
    EXPECT_EQ(parties[1].mid(5, 6), (QStringList{"5.00", "0.00", "", "0.00", "2.25", "0.00"}));
    // Group headings are read from the text of the page lines, trimmed of their indent. The list
    // comparison also fixes the order of the parties.
    QStringList groupHeads;
    for (const ReportPage& p : shown->pages)
        for (const ReportLine& l : p.lines)
            if (l.kind == ReportLine::Kind::GroupHeader)
                groupHeads << l.text.trimmed();
    EXPECT_EQ(groupHeads, (QStringList{"Party : City Hospital", "Party : D'Souza Medicals"}));
    // The date-wise register of the same month agrees: 21 units in all.
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("21.00"));
}

TEST_P(RptPhPrtyWseTest, OnePartyTypedInAnyCase)
{
    RptPhPrtyWse w(st(), OpenRequest{.docId = 93});
    july(w);
    typeParty(w, QStringLiteral("  d'souza MEDICALS "));
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    EXPECT_EQ(w.selectedTag(), 5002);
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 1);
    // The party is matched on SP.CNTId here, while the product-wise register matches it on
    // SP.Act1Id.
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(QStringLiteral(" and {SP.CNTId} = 5002")));
}

TEST_P(RptPhPrtyWseTest, ChecksBeforeARun)
{
    RptPhPrtyWse w(st(), OpenRequest{.docId = 93});
    july(w);
    typeParty(w, QStringLiteral("Nobody Pharma"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Party Name does not found")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Validation Message"));

    // The rows must stay in this order, as each starts from the state the one before left. The
    // second drops the party choice so that the main group check is reached, and the third picks
    // main group 1 so that only the sub group is still open.
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* text;
    } cases[] = {
        {"no party", [&] { typeParty(w, QString()); }, "Please Select the Party."},
        {"no main group",
         [&] {
             w.OptAll->setChecked(true);
             w.OpDetail->setChecked(true);
             w.chkSelPrdMn->setChecked(true);
         },
         "Please Select the Main Group."},
        {"no sub group",
         [&] {
             w.cmbPrdMn->setCurrentIndex(w.cmbPrdMn->findData(1));
             w.chkSelPrdSub->setChecked(true);
         },
         "Please Select the Sub Group."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clearing comes before the change, not after it, so exactly one box is allowed for
        // the change and the run together. Typing an empty party name must therefore raise no box
        // of its own.
        rec.clear();
        c.set();
        w.cmdOk_Click();
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.text)});
    }
}

TEST_P(RptPhPrtyWseTest, DetailOfOneMainGroupAndTheSummaryOfOneAccountGroup)
{
    RptPhPrtyWse w(st(), OpenRequest{.docId = 93});
    july(w);
    w.OpDetail->setChecked(true);
    // Index 0 is the empty entry and -1 means not found, so 1 or more proves that the group is
    // really in the list.
    ASSERT_GE(w.cmbPrdMn->findData(1), 1);
    EXPECT_EQ(w.cmbPrdSubGrp->count(), 3);  // the empty entry and every sub group
    w.chkSelPrdMn->setChecked(true);
    w.cmbPrdMn->setCurrentIndex(w.cmbPrdMn->findData(1));
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptSalPhDetPrtyWse13.rpt"));
    // The main group's name is added after the period, at the very end of the title.
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Party Wise Sales Invoice Report - from 01/07/2026 to 31/07/2026 Main "
                             "Product : Tablets'"));
    // Paracetamol of bills 1 and 2.
    EXPECT_EQ(shown->rowCount, 2);
    // 10 units on bill 1 and 5 on bill 2; the other lines, 2 and 4 units, are of another product.
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("15.00"));

    // Back to a summary: the group lists are emptied and their boxes unticked.
    w.OptSummary->setChecked(true);
    EXPECT_FALSE(w.chkSelPrdMn->isChecked());
    EXPECT_EQ(w.cmbPrdMn->count(), 0);
    w.chkActGrp->setChecked(true);
    w.cmbActGrp->setCurrentIndex(w.cmbActGrp->findData(4));
    ASSERT_GE(w.cmbActGrp->currentIndex(), 1);
    // The detail report is still held here. Without the reset, the null check below would pass
    // even if the second run built nothing.
    shown.reset();
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 3);  // City Hospital's three lines
}

TEST_P(RptPhPrtyWseTest, AReturnOfPurchasesKeepsTheKindOfItsOpener)
{
    RptPhPrtyWse w(st(), OpenRequest{.docId = 93});
    july(w);
    // The window was opened with 93, so the purchase title and the single row below show that 92
    // took its place and that the empty request after it did not undo this.
    w.takeRequest(OpenRequest{.docId = 92});
    w.takeRequest(OpenRequest{});  // an opener without a kind leaves it
    w.optSumTot->setChecked(true);
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptPhDetPrtyWse13.rpt"));
    EXPECT_EQ(w.Cr.dataFiles().size(), 7);
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_TRUE(
        headers().contains(QStringLiteral("Party Wise Purchase Voucher Report - from 01/07/2026 to 31/07/2026")));
}

TEST_P(RptPhPrtyWseTest, AGroupNameWithAQuoteAndHindiHeadsTheReportWhole)
{
    // The group and the account moved into it are stored before the window is made, so that its
    // group list can offer them.
    insertRow(mst(), QStringLiteral("ActGrpMst"),
              {{"ActGrpId", 40},
               {"NewId", st().gintNewId},
               {"ActGrpName", QStringLiteral("डॉक्टर's Group")},
               {"ActGrpType", "PRTY"}});
    mst().execute(QStringLiteral("UPDATE ActMst SET ActGrpId = 40 WHERE ActId = 5001"));
    RptPhPrtyWse w(st(), OpenRequest{.docId = 93});
    july(w);
    w.chkActGrp->setChecked(true);
    w.cmbActGrp->setCurrentIndex(w.cmbActGrp->findData(40));
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    // The quote is doubled inside the formula's string, yet the printed heading below must show it
    // once. The Hindi letters must come through both unchanged.
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Party Wise Sales Invoice (डॉक्टर''s Group) Report - from 01/07/2026 to "
                             "31/07/2026'"));
    EXPECT_TRUE(headers().contains(
        QStringLiteral("Party Wise Sales Invoice (डॉक्टर's Group) Report - from 01/07/2026 to 31/07/2026")))
        << headers().join('|').toStdString();
    // Account 5001 is the only one moved into the group, so just its three lines are left of the
    // month's four.
    EXPECT_EQ(shown->rowCount, 3);
}

INSTANTIATE_BOTH_BACKENDS(RptPhPrtyWseTest);

}  // namespace
