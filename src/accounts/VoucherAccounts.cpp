#include "accounts/VoucherAccounts.h"

#include "accounts/VoucherRecords.h"
#include "core/LibActBal02.h"
#include "core/LibFun03.h"
#include "core/SqlText.h"

#include <QSqlQuery>

namespace VoucherAccounts {

namespace {

const QString kCash = QStringLiteral("CASH");
const QString kBank = QStringLiteral("BANK");
const QString kPers = QStringLiteral("PERS");

GroupFilter in(QStringList types) { return {std::move(types), false}; }
GroupFilter notIn(QStringList types) { return {std::move(types), true}; }

bool journalFamily(int docId)
{
    return docId == Voucher::KindJournal || docId == Voucher::KindDebitNote || docId == Voucher::KindCreditNote;
}

// " AND g.ActGrpType [NOT] IN (?, ...)" with its values.
QString filterSql(const GroupFilter& f, QVariantList& params)
{
    if (f.types.isEmpty())
        return {};
    for (const QString& t : f.types)
        params << t;
    return QStringLiteral(" AND upper(trim(g.ActGrpType)) %1IN (%2)")
        .arg(f.exclude ? QStringLiteral("NOT ") : QString(), SqlText::placeholders(f.types.size()));
}

}  // namespace

GroupFilter FilterOf(int docId, Field field, By by)
{
    using namespace Voucher;
    switch (field) {
    case Field::Header:
        if (docId == KindReceipt)
            return in({kCash, kBank});
        if (journalFamily(docId))
            return notIn({kCash});
        break;
    case Field::HeaderBank:
        if (docId == KindReceipt || docId == KindCashDeposit || docId == KindCashWithdrawal)
            return by == By::Code ? in({kCash, kBank}) : in({kBank});
        break;
    case Field::Line:
        if (docId == KindReceipt || docId == KindPayment || journalFamily(docId))
            return notIn({kPers});
        break;
    case Field::LineBank:
        if (docId == KindReceipt)
            return in({kBank});
        break;
    case Field::Under:
        if (docId == KindPayment || journalFamily(docId)) {
            // The payment and the debit note let a name find a personal account too.
            if (by == By::Name && (docId == KindPayment || docId == KindDebitNote))
                return notIn({kCash, kBank});
            return notIn({kCash, kBank, kPers});
        }
        break;
    }
    return {};
}

long long BalanceCostId(int docId, Field field, By by, long long selectedCostId)
{
    using namespace Voucher;
    if (docId == KindCashDeposit || docId == KindCashWithdrawal)
        return 1;
    if (docId == KindCreditNote &&
        (field == Field::Header || (by == By::Name && (field == Field::Line || field == Field::Under))))
        return 1;
    return selectedCostId;
}

long long Find(Connection& mst, int newId, const GroupFilter& filter, By by, const QString& text)
{
    const QString wanted = text.trimmed().toUpper();
    if (wanted.isEmpty())
        return 0;
    QVariantList params{newId, wanted};
    const QString column = by == By::Code ? QStringLiteral("a.ActUsrCode1") : QStringLiteral("a.ActName");
    QString sql = QStringLiteral("SELECT a.ActId FROM ActMst a INNER JOIN ActGrpMst g ON a.ActGrpId = g.ActGrpId "
                                 "WHERE a.NewId = ? AND upper(trim(%1)) = ?")
                      .arg(column);
    sql += filterSql(filter, params);
    sql += QStringLiteral(" ORDER BY a.ActId");
    QSqlQuery q = mst.exec(sql, params, QStringLiteral("Account look-up"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

Account Read(Connection& mst, long long actId)
{
    if (actId <= 0)
        return {};
    QSqlQuery q =
        mst.exec(QStringLiteral("SELECT a.ActId, a.ActUsrCode1, a.ActName, a.ActGrpId, g.ActGrpType FROM "
                                "ActMst a LEFT JOIN ActGrpMst g ON a.ActGrpId = g.ActGrpId WHERE a.ActId = ?"),
                 {actId}, QStringLiteral("Account"));
    if (!q.next())
        return {};
    return {q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2)), q.value(3).toLongLong(),
            SqlText::text(q.value(4)).trimmed().toUpper()};
}

QList<Account> List(Connection& mst, int newId, const GroupFilter& filter)
{
    QVariantList params{newId};
    QString sql = QStringLiteral("SELECT a.ActId, a.ActUsrCode1, a.ActName, a.ActGrpId, g.ActGrpType FROM ActMst a "
                                 "INNER JOIN ActGrpMst g ON a.ActGrpId = g.ActGrpId WHERE a.NewId = ?");
    sql += filterSql(filter, params);
    sql += QStringLiteral(" ORDER BY a.ActName, a.ActId");
    QList<Account> out;
    QSqlQuery q = mst.exec(sql, params, QStringLiteral("Account list"));
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2)),
                    q.value(3).toLongLong(), SqlText::text(q.value(4)).trimmed().toUpper()});
    return out;
}

QString BalanceText(AppState& st, long long actId, const QDate& date, long long costId)
{
    return LibFun03::DrCrText(LibActBal02::LXActBal(actId, date, QStringLiteral("Cl"), *st.gcnYear, *st.gcnMst,
                                                    st.gintNewId, st.gintOldId, st.gstrSttsId, costId));
}

}  // namespace VoucherAccounts
