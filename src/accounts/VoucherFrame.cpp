#include "accounts/VoucherFrame.h"

#include "accounts/VoucherSave.h"
#include "core/DocNo.h"

#include <QSqlQuery>

namespace VoucherFrame {
namespace {

const QString kStep = QStringLiteral("Voucher window");

const QList<Kind>& kinds()
{
    static const QList<Kind> k = [] {
        const Kind journal{.docId = Voucher::KindJournal,
                           .window = QStringLiteral("frmJVWP"),
                           .caption = QStringLiteral("Journal Voucher (WP)"),
                           .heightTw = 6480,
                           .widthTw = 11910,
                           .topTw = 500,
                           .accountCaption = QStringLiteral("Account :"),
                           .side = true,
                           .amount = true,
                           .grid = true,
                           .browse = true,
                           .closeCaption = QStringLiteral("C&lose")};
        // The notes are the journal without its header side.
        const auto note = [&journal](int docId, const QString& window, const QString& caption) {
            Kind n = journal;
            n.docId = docId;
            n.window = window;
            n.caption = caption;
            n.side = false;
            return n;
        };
        return QList<Kind>{
            {.docId = Voucher::KindReceipt,
             .window = QStringLiteral("frmRecVchrWP"),
             .caption = QStringLiteral("Receipt Voucher (WP)"),
             .heightTw = 8385,
             .widthTw = 14445,
             .topTw = 500,
             .accountCaption = QStringLiteral("Received By Account :"),
             .cheque = true,
             .grid = true,
             .browse = true,
             .narrationList = true,
             .transferCaption = true,
             .closeCaption = QStringLiteral("X  C&lose")},
            {.docId = Voucher::KindPayment,
             .window = QStringLiteral("frmPayVchrWP"),
             .caption = QStringLiteral("Payment Voucher (WP)"),
             .heightTw = 8385,
             .widthTw = 14445,
             .topTw = 500,
             .grid = true,
             .browse = true,
             .transferCaption = true,
             .debitTotal = true,
             .closeCaption = QStringLiteral("C&lose")},
            journal,
            note(Voucher::KindDebitNote, QStringLiteral("frmJVDbtWP"), QStringLiteral("Debit Note (WP)")),
            note(Voucher::KindCreditNote, QStringLiteral("frmJVCdtWP"), QStringLiteral("Credit Note (WP)")),
            {.docId = Voucher::KindCashDeposit,
             .window = QStringLiteral("frmCashDep"),
             .caption = QStringLiteral("Cash Deposit"),
             .heightTw = 6480,
             .widthTw = 11910,
             .topTw = 500,
             .amount = true,
             .bankCaption = QStringLiteral("Deposit In Bank :"),
             .browse = true,
             .narrationList = true,
             .closeCaption = QStringLiteral("C&lose"),
             .noRecordsTitle = QStringLiteral("Search Cash Deposit")},
            {.docId = Voucher::KindCashWithdrawal,
             .window = QStringLiteral("frmCashWi"),
             .caption = QStringLiteral("Cash Withdraw"),
             .heightTw = 4740,
             .widthTw = 10920,
             .topTw = 500,
             .leftTw = 500,
             .amount = true,
             .bankCaption = QStringLiteral("Withdrawal from Bank :"),
             .narrationList = true,
             .closeCaption = QStringLiteral("C&lose")}};
    }();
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
