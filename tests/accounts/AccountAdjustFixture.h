// Parties of an open company with bill-wise items and adjustments written
// as they stand in the year database, and short texts of what is stored.
#pragma once

#include "BillWiseRows.h"
#include "accounts/AccountAdjust.h"
#include "accounts/OpBalTestData.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QSqlQuery>

class AccountAdjustFixture : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        st().gintLocId = 1;
        party = addParty(QStringLiteral("RAMA MEDICALS"), QStringLiteral("RAMA"), 4);
        other = addParty(QStringLiteral("SHYAM AGENCIES"), QStringLiteral("SHYAM"), 5);
    }

    long long addParty(const QString& name, const QString& code, long long grpId)
    {
        return OpBalTestData::addAccount(
            st(), std::max(31LL, mst().value(QStringLiteral("SELECT max(ActId) FROM ActMst")).toLongLong() + 1), name,
            code, grpId);
    }

    // An item: a sale "S" posts on debit, anything else on credit unless told.
    long long item(const QString& pref, long long no, double amt, int day, long long actId = 0, int docId = 0,
                   const QString& side = {})
    {
        const bool sale = pref == QLatin1String("S");
        return TestBillWiseItem(st())
            .locId(1)
            .docId(docId ? docId : (sale ? 93 : 67))
            .file1Id(no * 10)
            .pref(pref)
            .no(no)
            .date(QDate(2026, 5, day))
            .dueDate(QDate(2026, 5, day))
            .amount(amt)
            .grpId(4)
            .actId(actId ? actId : party)
            .effect(side.isEmpty() ? (sale ? QStringLiteral("1") : QStringLiteral("2")) : side)
            .remark(QStringLiteral(""))
            .ext(QStringLiteral("        "))
            .insert();
    }

    // An adjustment of item agA1Id (of the item's party) made by the document
    // pref/no (its side the other of the item's).
    long long adjust(long long agA1Id, const QString& pref, long long no, double amt, int day = 20,
                     const QString& ext = QString())
    {
        const bool sale = pref == QLatin1String("S");
        const long long actId =
            yr().value(QStringLiteral("SELECT ActId FROM AgA1 WHERE AgA1Id = ?"), {agA1Id}).toLongLong();
        return TestBillWiseAdjustment(st())
            .itemId(agA1Id)
            .locId(1)
            .docId(sale ? 93 : 67)
            .pref(pref)
            .no(no)
            .date(QDate(2026, 5, day))
            .dueDate(QDate(2026, 5, day))
            .file1Id(no * 10)
            .grpId(4)
            .actId(actId)
            .effect(sale ? QStringLiteral("1") : QStringLiteral("2"))
            .amount(amt)
            .adjusted(amt)
            .ext(ext.isNull() ? QStringLiteral("") : ext)
            .insert();
    }

    // An opening balance, a voucher header with its lines, a trade document.
    void opening(long long actId, long long costId, double amt, const QString& remark)
    {
        OpBalTestData::addOpBal(st(), yr().nextKey(QStringLiteral("OpBal"), QStringLiteral("OpBalId")), costId, actId,
                                amt, remark);
    }
    // A voucher header; its lines are added with line().
    long long voucher(int docId, const QString& pref, long long no, const QDate& date, long long actId,
                      const QString& side, double amt, const QString& remark = QStringLiteral(""))
    {
        return TestVoucher(st())
            .docId(docId)
            .pref(pref)
            .no(no)
            .date(date)
            .grpId(actId == 1 ? 2 : 4)
            .actId(actId)
            .effect(side)
            .amount(amt)
            .remark(remark)
            .insert();
    }
    void line(long long file1Id, long long grpId, long long actId, const QString& side, double amt,
              const QString& remark = QStringLiteral(""))
    {
        TestVoucherLine(st())
            .file1Id(file1Id)
            .set(QStringLiteral("GrpId"), grpId)
            .actId(actId)
            .effect(side)
            .amount(amt)
            .remark(remark)
            .insert();
    }
    void tradeDocument(int docId, const QString& pref, long long no, const QDate& date, const QString& dueDays)
    {
        TestBill(st()).docId(docId).pref(pref).no(no).date(date).dueDays(dueDays).insert();
    }
    // "S1/1:1000.00" per item of the party: document, side, amount; by id.
    QStringList items(long long actId = 0) { return BillWiseRows::items(yr(), actId ? actId : party); }
    // "S1>R1/1:600.00" per adjustment: the document that made it, the item it
    // settles, its side and amount; by id.
    QStringList adjustments(long long actId = 0)
    {
        return BillWiseRows::adjustments(yr(), actId ? actId : party, true);
    }

    // "05-05-2026|S1|SALE|400.00" per row of a list.
    static QStringList rows(const QList<AccountAdjust::ListRow>& list)
    {
        QStringList out;
        for (const AccountAdjust::ListRow& r : list)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(r.date.toString(QStringLiteral("dd-MM-yyyy")), AccountAdjust::DocNoText(r),
                            AccountAdjust::TypeText(r), QString::number(r.amount, 'f', 2));
        return out;
    }

    AccountAdjust::State load(QStringList* negatives = nullptr)
    {
        return AccountAdjust::LoadPartyItems(yr(), st().gintNewId, party, negatives);
    }

    long long party = 0;
    long long other = 0;
};
