#include "accounts/VoucherSearch.h"

#include "accounts/VoucherRecords.h"

#include <QSqlQuery>

namespace VoucherSearch {

QString Row::text() const { return docPref + QStringLiteral("  ") + QString::number(docNo); }

QList<Row> Rows(Connection& yr, int newId, int oldId, int docId, Order order)
{
    const QString sql =
        QStringLiteral("select File1Id, DocPref, DocNo, DocDate from File1 where DocId = ? And NewId = ? "
                       "And OldId = ? And SttsId = '1' order by ") +
        (order == Order::DateAndNo ? QStringLiteral("DocDate, DocNo") : QStringLiteral("DocPref, DocNo"));
    QSqlQuery q = yr.exec(sql, {QString::number(docId), newId, oldId}, Title);
    QList<Row> out;
    while (q.next()) {
        Row r;
        r.file1Id = q.value(0).toLongLong();
        r.docPref = q.value(1).toString();
        r.docNo = q.value(2).toLongLong();
        r.docDate = toDate(q.value(3));
        out << r;
    }
    return out;
}

QString NoneText(int docId)
{
    switch (docId) {
    case Voucher::KindCashDeposit: return QStringLiteral("There is no Cash Deposited.");
    case Voucher::KindCashWithdrawal: return QStringLiteral("There is no Cash Withdrawal.");
    case Voucher::KindReceipt: return QStringLiteral("There is no Receipt Voucher (WP).");
    case Voucher::KindPayment: return QStringLiteral("There is no Payment Voucher (WP).");
    case Voucher::KindJournal: return QStringLiteral("There is no Journal Voucher (WP).");
    case Voucher::KindDebitNote: return QStringLiteral("There is no Debit Note (WP).");
    case Voucher::KindCreditNote: return QStringLiteral("There is no Credit Note (WP).");
    default: return {};
    }
}

}  // namespace VoucherSearch
