// The pending-challan report over the hand-worked July: challans still
// waiting for their bill, those billed through their link or through the
// bill's DCGRN, net amounts as the stored lines give them, the run of the
// work table and the window's report.
#include "reports/PendingChallans.h"
#include "reports/ui/RptPendDocs.h"

#include "core/ui/DateField.h"
#include "reports/ui/ReportsWindows.h"
#include "support/MenuWindow.h"
#include "reports/SalesRegisterFixture.h"
#include "stock/LibStk01.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

namespace PC = PendingChallans;

class PendingChallansTest : public SalesRegisterFixture {
protected:
    void SetUp() override
    {
        SalesRegisterFixture::SetUp();
        if (IsSkipped())
            return;
        billA1 = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 93 AND DocNo = 1")).toLongLong();
        billA3 = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 93 AND DocNo = 3")).toLongLong();
        bill(95, 1, QDate(2026, 7, 1), 5001, {{501, 3, 0, 10, 1, 0, 0}});   // pending
        bill(95, 2, QDate(2026, 7, 4), 5002, {{502, 2, 0, 50, 0, 0, 0}});   // billed, its LinkId
        bill(95, 3, QDate(2026, 7, 31), 5001, {{501, 1, 0, 10, 0, 0, 0}});  // billed, the bill's DCGRN
        bill(95, 4, QDate(2026, 7, 15), 5002, {{501, 2, 0, 10, 0, 0, 0}});  // its bill deleted since
        bill(95, 5, QDate(2026, 8, 2), 5001, {{501, 1, 0, 10, 0, 0, 0}});   // after the period
        bill(10, 6, QDate(2026, 7, 2), 5001, {{501, 1, 0, 10, 0, 0, 0}});   // a general challan
        yr().execute(QStringLiteral("UPDATE SP SET LinkId = ?, DocRmk = 'by van' WHERE DocId = 95 AND DocNo = 2"),
                     {billA1});
        yr().execute(QStringLiteral("UPDATE SP SET DCGRN = (SELECT SPId FROM SP WHERE DocId = 95 AND DocNo = 3) "
                                    "WHERE SPId = ?"),
                     {billA3});
        yr().execute(QStringLiteral("UPDATE SP SET LinkId = 999999 WHERE DocId = 95 AND DocNo = 4"));
    }
    QList<PC::Row> read(PC::Mode mode, const QDate& to = QDate(2026, 7, 31))
    {
        return PC::Read(st(), {95}, QDate(2026, 7, 1), to, mode);
    }
    long long billA1 = 0, billA3 = 0;
};

TEST_P(PendingChallansTest, PendingAndBilledChallansWithTheirBills)
{
    const QList<PC::Row> pending = read(PC::Mode::Pending);
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].challanNo, QStringLiteral("A1"));
    EXPECT_EQ(pending[0].challanDate, QDate(2026, 7, 1));
    EXPECT_EQ(pending[0].party, QStringLiteral("City Hospital"));
    EXPECT_DOUBLE_EQ(pending[0].amount, 29);
    EXPECT_FALSE(pending[0].billed);
    // A link to a bill no longer stored holds nothing: pending, no bill columns.
    EXPECT_EQ(pending[1].challanNo, QStringLiteral("A4"));
    EXPECT_FALSE(pending[1].billed);
    EXPECT_EQ(pending[1].billId, 0);
    EXPECT_TRUE(pending[1].billNo.isEmpty());

    const QList<PC::Row> billed = read(PC::Mode::Billed);
    ASSERT_EQ(billed.size(), 2);
    EXPECT_EQ(billed[0].challanNo, QStringLiteral("A2"));
    EXPECT_EQ(billed[0].remark, QStringLiteral("by van"));
    EXPECT_EQ(billed[0].billId, billA1);
    EXPECT_EQ(billed[0].billKind, 93);
    EXPECT_EQ(billed[0].billNo, QStringLiteral("A1"));
    EXPECT_EQ(billed[0].billDate, QDate(2026, 7, 5));
    EXPECT_EQ(billed[0].billParty, QStringLiteral("City Hospital"));
    // Named only by the bill's DCGRN, dated on the period's last day.
    EXPECT_EQ(billed[1].challanNo, QStringLiteral("A3"));
    EXPECT_EQ(billed[1].billId, billA3);
    // The grouped query's amounts are those of the one-document reckoning.
    for (const PC::Row& r : billed) {
        EXPECT_DOUBLE_EQ(r.amount, LibStk01::CalculateNetAmount(r.challanId, yr()));
        if (r.billId > 0) {
            EXPECT_DOUBLE_EQ(r.billAmount, LibStk01::CalculateNetAmount(r.billId, yr()));
        }
    }
    EXPECT_DOUBLE_EQ(billed[0].billAmount, 203);
    // A one-day period lists that day's challans.
    EXPECT_EQ(PC::Read(st(), {95}, QDate(2026, 7, 31), QDate(2026, 7, 31), PC::Mode::Billed).size(), 1);
    EXPECT_EQ(PC::KindsOf(QStringLiteral("95, 10;x,")), (QList<int>{95}));
    EXPECT_EQ(PC::KindsOf(QStringLiteral("95,10")), (QList<int>{95, 10}));
}

TEST_P(PendingChallansTest, WindowRunsTheReportOverItsOwnRun)
{
    WindowRegistry::clear();
    ReportsWindows::registerAll();
    auto w = openFromMenu<RptPendDocs>(st(), "mnuPendDC2", "&Pending DC Report");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("RptPendDocs"));
    EXPECT_EQ(w->strPendDocIds, QStringLiteral("95"));
    EXPECT_EQ(w->intDocType, 1);
    EXPECT_TRUE(w->optPend->isChecked());
    july(*w);
    run(*w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    EXPECT_EQ(w->Cr.reportFileName(), QStringLiteral("\\RptNonPendDC.rpt"));
    EXPECT_EQ(w->Cr.formulas().value(7), QStringLiteral("RptHdng= 'Pending DC Report from 01/07/2026 to 31/07/2026'"));
    const long long first = w->runId();
    EXPECT_GT(first, 0);
    QList<QStringList> details = lines(ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0].mid(1, 5), (QStringList{"A1", "01/07/2026", "City Hospital", "29.00", ""}));
    EXPECT_EQ(details[1].value(1), QStringLiteral("A4"));  // its bill is gone

    w->optNonPend->setChecked(true);
    run(*w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(w->Cr.formulas().value(7),
              QStringLiteral("RptHdng= 'Non-Pending DC Report from 01/07/2026 to 31/07/2026'"));
    details = lines(ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0].value(5), QStringLiteral("A1"));
    // Only the latest run's rows stay in the work table.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpPend")).toLongLong(), 2);
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpPend WHERE PendId = ?"), {w->runId()}).toLongLong(),
              2);

    // No challan in the period: said, and the report shows no rows.
    w->DTPFrDt->setDate(QDate(2026, 6, 1));
    w->DTPToDt->setDate(QDate(2026, 6, 30));
    run(*w);
    EXPECT_EQ(rec.texts(), QStringList{PC::MsgNoRecords});
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpPend")).toLongLong(), 0);
    const long long last = w->runId();
    w.reset();
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpPend WHERE PendId = ?"), {last}).toLongLong(), 0);
}

INSTANTIATE_BOTH_BACKENDS(PendingChallansTest);

}  // namespace
