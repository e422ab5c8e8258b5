#include "accounts/VoucherFrame.h"

#include "accounts/VoucherSave.h"
#include "core/DocNo.h"

#include <QSqlQuery>

namespace VoucherFrame {
namespace {

const QString kStep = QStringLiteral("Voucher window");

QList<Kind> makeKinds()
{
    QList<Kind> k;
    Kind receipt;
    receipt.docId = Voucher::KindReceipt;
    receipt.window = QStringLiteral("frmRecVchrWP");
    receipt.caption = QStringLiteral("Receipt Voucher (WP)");
    receipt.heightTw = 8385;
    receipt.widthTw = 14445;
    receipt.topTw = 500;
    receipt.accountCaption = QStringLiteral("Received By Account :");
    receipt.cheque = true;
    receipt.grid = true;
    receipt.browse = true;
    receipt.narrationList = true;
    receipt.transferCaption = true;
    receipt.closeCaption = QStringLiteral("X  C&lose");
    k.append(receipt);

    Kind payment;
    payment.docId = Voucher::KindPayment;
    payment.window = QStringLiteral("frmPayVchrWP");
    payment.caption = QStringLiteral("Payment Voucher (WP)");
    payment.heightTw = 8385;
    payment.widthTw = 14445;
    payment.topTw = 500;
    payment.grid = true;
    payment.browse = true;
    payment.transferCaption = true;
    payment.debitTotal = true;
    payment.closeCaption = QStringLiteral("C&lose");
    k.append(payment);

    Kind journal;
    journal.docId = Voucher::KindJournal;
    journal.window = QStringLiteral("frmJVWP");
    journal.caption = QStringLiteral("Journal Voucher (WP)");
    journal.heightTw = 6480;
    journal.widthTw = 11910;
    journal.topTw = 500;
    journal.accountCaption = QStringLiteral("Account :");
    journal.side = true;
    journal.amount = true;
    journal.grid = true;
    journal.browse = true;
    journal.closeCaption = QStringLiteral("C&lose");
    k.append(journal);

    Kind debit = journal;
    debit.docId = Voucher::KindDebitNote;
    debit.window = QStringLiteral("frmJVDbtWP");
    debit.caption = QStringLiteral("Debit Note (WP)");
    debit.side = false;
    k.append(debit);

    Kind credit = debit;
    credit.docId = Voucher::KindCreditNote;
    credit.window = QStringLiteral("frmJVCdtWP");
    credit.caption = QStringLiteral("Credit Note (WP)");
    k.append(credit);

    Kind deposit;
    deposit.docId = Voucher::KindCashDeposit;
    deposit.window = QStringLiteral("frmCashDep");
    deposit.caption = QStringLiteral("Cash Deposit");
    deposit.heightTw = 6480;
    deposit.widthTw = 11910;
    deposit.topTw = 500;
    deposit.bankCaption = QStringLiteral("Deposit In Bank :");
    deposit.amount = true;
    deposit.browse = true;
    deposit.narrationList = true;
    deposit.closeCaption = QStringLiteral("C&lose");
    deposit.noRecordsTitle = QStringLiteral("Search Cash Deposit");
    k.append(deposit);

    Kind withdrawal;
    withdrawal.docId = Voucher::KindCashWithdrawal;
    withdrawal.window = QStringLiteral("frmCashWi");
    withdrawal.caption = QStringLiteral("Cash Withdraw");
    withdrawal.heightTw = 4740;
    withdrawal.widthTw = 10920;
    withdrawal.topTw = 500;
    withdrawal.leftTw = 500;
    withdrawal.bankCaption = QStringLiteral("Withdrawal from Bank :");
    withdrawal.amount = true;
    withdrawal.narrationList = true;
    withdrawal.closeCaption = QStringLiteral("C&lose");
    k.append(withdrawal);
    return k;
}

const QList<Kind>& kinds()
{
    static const QList<Kind> k = makeKinds();
    return k;
}

}  // namespace

QString Kind::savedMessage() const { return VoucherSave::SavedMessage(docId); }

const Kind* KindOf(int docId)
{
    for (const Kind& k : kinds())
        if (k.docId == docId)
            return &k;
    return nullptr;
}

const Kind* KindOfWindow(const QString& window)
{
    for (const Kind& k : kinds())
        if (k.window.compare(window, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

QList<const Kind*> Kinds()
{
    QList<const Kind*> out;
    for (const Kind& k : kinds())
        out.append(&k);
    return out;
}

QStringList CommandCaptions(const Kind& kind)
{
    return {QStringLiteral("&New"),    QStringLiteral("&Edit"),   QStringLiteral("&Delete"),
            QStringLiteral("Sea&rch"), QStringLiteral("&Print"),  QStringLiteral("S&a&ve && Print"),
            QStringLiteral("&Save"),   QStringLiteral("&Cancel"), kind.closeCaption};
}

QString LatestPrefix(AppState& st, int docId)
{
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("Select DocPref from File1 where NewId = ? And OldId = ? And DocId = ? "
                                        "Order by DocDate Desc, File1Id Desc"),
                         {st.gintNewId, st.gintOldId, QString::number(docId)}, kStep);
    return q.next() ? q.value(0).toString() : QString();
}

long long NextNo(AppState& st, int docId, const QString& prefix)
{
    return DocNo::NextDocNo(*st.gcnYear, {DocNo::DocTable::File1, st.gintNewId, st.gintOldId, prefix, docId});
}

QList<SeriesRow> Series(AppState& st, int docId, const QString& prefix)
{
    QString sql = QStringLiteral("Select File1Id, DocNo from File1 where DocId = ? And NewId = ? And OldId = ? And "
                                 "SttsId = ?");
    QVariantList params{QString::number(docId), st.gintNewId, st.gintOldId, QStringLiteral("1")};
    if (!prefix.trimmed().isEmpty()) {
        sql += QStringLiteral(" And upper(trim(coalesce(DocPref, ''))) = ?");
        params << prefix.trimmed().toUpper();
    }
    // The order of entry.
    sql += QStringLiteral(" Order by File1Id");
    QSqlQuery q = st.gcnYear->exec(sql, params, kStep);
    QList<SeriesRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), static_cast<long long>(q.value(1).toDouble())});
    return rows;
}

Number NumberOf(AppState& st, long long file1Id)
{
    Number n;
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("Select DocPref, DocNo from File1 where File1Id = ?"), {file1Id}, kStep);
    if (q.next()) {
        n.found = true;
        n.prefix = q.value(0).toString();
        n.docNo = static_cast<long long>(q.value(1).toDouble());
    }
    return n;
}

QList<CostCentre> CostCentres(AppState& st)
{
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("Select CostId, CostName from CostMst where NewId = ? Order by CostName"),
                        {st.gintNewId}, kStep);
    QList<CostCentre> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

long long CostIdOf(AppState& st, const QString& name)
{
    return st.gcnMst
        ->value(QStringLiteral("Select CostId from CostMst where NewId = ? And upper(trim(CostName)) = ?"),
                {st.gintNewId, name.trimmed().toUpper()}, kStep)
        .toLongLong();
}

QStringList Narrations(AppState& st, int docId)
{
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("Select DocRmk from File1 where NewId = ? and DocId = ? Order by "
                                                  "File1Id"),
                                   {st.gintNewId, QString::number(docId)}, kStep);
    QStringList out;
    while (q.next())
        if (!q.value(0).isNull())
            out.append(q.value(0).toString());
    return out;
}

QString BillText(AppState& st, const Voucher::Origin& origin, int docId)
{
    if (!origin.isTradeDocument() || origin.trnId <= 0)
        return {};
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("Select DocPref, DocNo from SP where SPId = ?"), {origin.trnId}, kStep);
    if (!q.next())
        return {};
    const QString no = QString::number(static_cast<long long>(q.value(1).toDouble()));
    const QString pref = q.value(0).toString();
    return docId == Voucher::KindJournal ? pref + no : pref + QLatin1Char(' ') + no;
}

QString CommissionDate(AppState& st, const Voucher::Origin& origin)
{
    if (!origin.isCommission() || origin.trnId <= 0)
        return {};
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("Select CommDate from CommEnt where CommEntId = ?"), {origin.trnId}, kStep);
    if (!q.next() || q.value(0).isNull())
        return {};
    return q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace VoucherFrame
