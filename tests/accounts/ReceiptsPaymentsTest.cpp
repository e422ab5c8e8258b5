// The receipts and payments account over the small year worked out by hand:
// the four figures of every grouped account, the agreement with the cash
// and bank ledgers, and over generated years that its debits and credits
// agree and its closing balances are the trial balance's.
#include "accounts/FinalAccountsFixture.h"
#include "accounts/LedgerBook.h"
#include "core/LibActBal02.h"

#include <QRandomGenerator>

namespace ReceiptsPaymentsTests {

using namespace FinalAccounts;

class ReceiptsPaymentsTest : public FinalAccountsFixture {
protected:
    static QStringList texts(const QList<TBRow>& rows)
    {
        QStringList out;
        for (const TBRow& r : rows)
            out << QStringLiteral("%1:%2:%3|%4|%5|%6|%7")
                       .arg(r.srNo)
                       .arg(r.actId)
                       .arg(r.grpId)
                       .arg(r.opBal)
                       .arg(r.drAmt)
                       .arg(r.crAmt)
                       .arg(r.amt);
        return out;
    }
};

TEST_P(ReceiptsPaymentsTest, FourFiguresOfTheHandYear)
{
    handYear();
    const QList<TBRow> rows = ReceiptsPaymentsRows(st(), QDate(2026, 7, 1), QDate(2026, 12, 31));
    // Opening before July, the debits and credits of July to December, the
    // closing at the end of December; accounts with nothing use up a number.
    EXPECT_EQ(texts(rows),
              (QStringList{"0:40:1|-60000|0|0|-60000", "1:41:1|-40000|0|0|-40000", "2:1:2|20000|25000|8200|36800",
                           "3:42:4|55500|0|25000|30500", "4:43:5|-40000|20000|0|-20000", "5:49:6|0|700|0|700",
                           "6:2:6|-40000|0|0|-40000", "8:3:7|30000|0|0|30000", "9:48:8|0|1500|0|1500",
                           "13:14:19|25000|0|0|25000", "14:13:19|-500|0|0|-500", "17:47:31|50000|12800|20000|42800",
                           "18:44:32|0|0|12000|-12000", "19:45:33|0|6000|0|6000", "20:46:34|0|0|800|-800"}));
    double debit = 0, credit = 0;
    for (const TBRow& r : rows) {
        debit += r.drAmt;
        credit += r.crAmt;
    }
    EXPECT_DOUBLE_EQ(debit, 66000);
    EXPECT_DOUBLE_EQ(credit, 66000);

    // The run keeps the four figures.
    const long long run = WriteTrialBalanceRun(datWk(), 0, rows);
    EXPECT_EQ(texts(ReadTrialBalanceRun(datWk(), run, QStringLiteral("SrNo"))), texts(rows));
}

TEST_P(ReceiptsPaymentsTest, EdgesOfThePeriod)
{
    handYear();
    account(60, "Suspense", 33);
    account(61, "Loose Account", 0);
    OpBalTestData::addOpBal(st(), 50, 1, 61, 900);
    voucher(20, QDate(2027, 1, 5), 60, "1", 100, kCash);
    voucher(21, QDate(2027, 1, 6), 60, "2", 100, kCash);
    const auto of = [](const QList<TBRow>& rows, long long actId) {
        for (const TBRow& r : rows)
            if (r.actId == actId)
                return QStringLiteral("%1|%2|%3|%4").arg(r.opBal).arg(r.drAmt).arg(r.crAmt).arg(r.amt);
        return QStringLiteral("no row");
    };
    const QList<TBRow> jan = ReceiptsPaymentsRows(st(), QDate(2027, 1, 1), QDate(2027, 1, 31));
    // Debited and credited alike: a row of zero balances.
    EXPECT_EQ(of(jan, 60), QStringLiteral("0|100|100|0"));
    // An account without a group never appears.
    EXPECT_EQ(of(jan, 61), QStringLiteral("no row"));
    // A start after the end: the balance before the start, no movement, the
    // balance at the end.
    const QList<TBRow> back = ReceiptsPaymentsRows(st(), QDate(2026, 11, 1), QDate(2026, 7, 31));
    EXPECT_EQ(of(back, kBank), QStringLiteral("62000|0|0|62000"));
    EXPECT_EQ(of(back, kCash), QStringLiteral("36800|0|0|20000"));
    // The year's first day: the openings are the opening balances, not
    // debits or credits.
    EXPECT_EQ(of(ReceiptsPaymentsRows(st(), st().gdtFrDate, QDate(2026, 4, 30)), kBank),
              QStringLiteral("50000|0|0|50000"));
}

// The cash and bank lines of the account are those of their ledgers: the
// ledger's opening, its debits and credits and its last balance.
TEST_P(ReceiptsPaymentsTest, CashAndBankAgreeWithTheirLedgers)
{
    handYear();
    const QHash<long long, QString> names = LedgerBook::AccountNames(mst(), st().gintNewId);
    for (const auto& [from, to] : QList<QPair<QDate, QDate>>{{st().gdtFrDate, yearEnd},
                                                             {QDate(2026, 7, 1), QDate(2026, 12, 31)},
                                                             {QDate(2026, 10, 1), QDate(2026, 10, 1)}}) {
        const QList<TBRow> rows = ReceiptsPaymentsRows(st(), from, to);
        for (long long actId : {kCash, kBank}) {
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " account " + std::to_string(actId));
            ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), 0, {}, {}};
            const LedgerBook::Ask ask{actId, from, to, 0, LedgerBook::Book::Ledger};
            const double opening = LibActBal02::LXActBal(actId, from, QStringLiteral("OP"), yr(), mst(), st().gintNewId,
                                                         st().gintOldId, QStringLiteral("1"), 0);
            const QList<LedgerBook::Row> ledger =
                LedgerBook::Rows(ask, opening, ActBal::Postings(yr(), actId, from, to, books), names);
            double debit = 0, credit = 0;
            for (qsizetype i = 1; i < ledger.size(); ++i) {
                debit += ledger.at(i).DrAmt;
                credit += ledger.at(i).CrAmt;
            }
            const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const TBRow& r) { return r.actId == actId; });
            ASSERT_NE(row, rows.cend());
            EXPECT_DOUBLE_EQ(row->opBal, opening);
            EXPECT_DOUBLE_EQ(row->drAmt, debit);
            EXPECT_DOUBLE_EQ(row->crAmt, credit);
            // A ledger without postings ends on its opening row.
            EXPECT_DOUBLE_EQ(row->amt, ledger.size() > 1 ? ledger.last().BalAmt : opening);
        }
    }
}

// Over generated years and periods: every voucher's two sides meet grouped
// accounts, so the period's debits equal its credits; each closing is the
// opening moved by the period and is the trial balance's at the end.
TEST_P(ReceiptsPaymentsTest, GeneratedYearsAgreeWithTheTrialBalance)
{
    QRandomGenerator rnd(103);
    const QList<long long> acts{kCash,   kSales, kPurchase, kAnil, kBina,    kDebtor, kCreditor,
                                kExport, kRent,  kInterest, kBank, kFreight, kCounter};
    for (int year = 0; year < 3; ++year) {
        yr().execute(QStringLiteral("DELETE FROM File1"));
        yr().execute(QStringLiteral("DELETE FROM File2"));
        yr().execute(QStringLiteral("DELETE FROM OpBal"));
        const double opening = rnd.bounded(100000) / 100.0;
        OpBalTestData::addOpBal(st(), 1, 1, kStockAct, opening);
        OpBalTestData::addOpBal(st(), 2, 2, kAnil, -opening);
        for (int i = 0; i < 60; ++i) {
            const long long a = acts.at(rnd.bounded(static_cast<int>(acts.size())));
            long long b = acts.at(rnd.bounded(static_cast<int>(acts.size())));
            if (b == a)
                b = kCash == a ? kBank : kCash;
            voucher(100 + i, st().gdtFrDate.addDays(rnd.bounded(365)), a, rnd.bounded(2) ? "1" : "2",
                    rnd.bounded(1, 5000000) / 100.0, b, 1 + rnd.bounded(2));
        }
        for (int period = 0; period < 3; ++period) {
            QDate from = st().gdtFrDate.addDays(rnd.bounded(365));
            QDate to = st().gdtFrDate.addDays(rnd.bounded(365));
            if (to < from)
                std::swap(from, to);
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " to " + to.toString(Qt::ISODate).toStdString());
            QHash<long long, double> tb;
            for (const TBRow& r : TrialBalanceRows(st(), to, 0))
                tb.insert(r.actId, r.amt);
            qint64 debit = 0, credit = 0;
            for (const TBRow& r : ReceiptsPaymentsRows(st(), from, to)) {
                debit += std::llround(r.drAmt * 100);
                credit += std::llround(r.crAmt * 100);
                EXPECT_EQ(std::llround(r.amt * 100), std::llround((r.opBal + r.drAmt - r.crAmt) * 100)) << r.actId;
                EXPECT_DOUBLE_EQ(r.amt, tb.value(r.actId)) << r.actId;
                tb.remove(r.actId);
            }
            EXPECT_EQ(debit, credit);
            EXPECT_TRUE(tb.isEmpty());
        }
    }
}

INSTANTIATE_BOTH_BACKENDS(ReceiptsPaymentsTest);

}  // namespace ReceiptsPaymentsTests
