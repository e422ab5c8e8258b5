// Three retail bills and a wholesale one for the retail sales list's logic
// and window tests:
//   5 Apr, CASH SALES, patient RAM: ALPHA 2 at 10 less 2 (18), BETA 1 at 50
//     less 5 plus excise 3 (48): 66
//   6 Apr, GUPTA, patient SITA: ALPHA 3 at 10 (30)
//   7 Apr, retail bill without patient details; 8 Apr, a wholesale bill with
//   them: neither is listed.
#pragma once

#include "reports/RetailSales.h"

#include "support/StockFixture.h"
#include "support/TestRows.h"

class RetailSalesTest : public StockTest {
protected:
    static constexpr long long kCash = 201, kGupta = 202;
    long long alpha = 0, beta = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accounts({{kCash, "CASH SALES"}, {kGupta, "GUPTA"}});
        alpha = product(QStringLiteral("ALPHA TAB"), 1, false);
        beta = product(QStringLiteral("BETA SYRUP"), 1, false);
        const long long b1 = bill(210, d(2026, 4, 5), kCash, "RAM");
        item(b1, alpha, 2, 10, 2, 0, 0);
        item(b1, beta, 1, 50, 0, 5, 3);
        item(bill(210, d(2026, 4, 6), kGupta, "SITA"), alpha, 3, 10, 0, 0, 0);
        item(bill(210, d(2026, 4, 7), kCash, nullptr), alpha, 1, 10, 0, 0, 0);
        item(bill(93, d(2026, 4, 8), kCash, "RAM"), alpha, 1, 10, 0, 0, 0);
    }

    long long bill(int docId, const QDate& date, long long actId, const char* patient)
    {
        const long long sp = doc(docId, date);
        yr().exec("UPDATE SP SET Act1Id = ?, DocPref = 'R' WHERE SPId = ?", {actId, sp});
        if (patient)
            TestPatient(st()).id(sp).spId(sp).name(QString::fromLatin1(patient)).insert();
        return sp;
    }

    void item(long long sp, long long prdId, double qty, double rate, double disc1Val, double disc3Val, double ex)
    {
        const long long det = line(sp, {.prdId = prdId, .qty = qty, .rate = rate});
        yr().exec("UPDATE SPDet SET Disc1Val = ?, Disc3Val = ?, ExPUnit = ?, ExRate = ?, Disc1Rate = ?, Disc3Rate = "
                  "0, RgEntNo = 'B7', RgPgNo = '31/Mar/2028' WHERE SPDetId = ?",
                  {disc1Val, disc3Val, ex, ex > 0 ? 6.0 : 0.0, disc1Val > 0 ? 10.0 : 0.0, det});
    }

    RetailSales::List list(bool detail, const QString& patient = {}, long long actId = 0, long long prdId = 0,
                           const QDate& to = QDate(2027, 3, 31))
    {
        return RetailSales::Build(st(), {.frDate = d(2026, 4, 1),
                                         .toDate = to,
                                         .patient = patient,
                                         .actId = actId,
                                         .prdId = prdId,
                                         .detail = detail});
    }
};
