/*
 * Removes a saved sales document together with its effects on accounts, stock, batches and the
 * challans it came from. LinkedBill finds the bill a challan points to, and the two message
 * functions turn that into a refusal text, empty when there is no such bill. DeleteSalesDoc does
 * not ask them itself, so the caller has to check first. It works from the Doc it is handed,
 * inside one transaction, and does the account, stock and batch work before the SP rows go.
 */
#include "sales/SalesDelete.h"

#include "accounts/BillWise.h"
#include "accounts/LibFin01.h"
#include "core/MdlMisc.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "trade/TradeDoc.h"

#include <QSqlQuery>

namespace SalesDelete {
namespace {

constexpr int kChallan = 95;

bool hasVoucher(int docId) { return docId == 93 || docId == 210 || docId == 97; }

void run(Connection& yr, const char* sql, long long id)
{
    yr.execute(QString::fromLatin1(sql), {id}, QStringLiteral("Deleting"));
}

// The rows one document's save wrote, by its ids.
void deleteWritten(Connection& yr, const Linked& l, bool withLines)
{
    TradeDoc::DeleteWritten(yr, l.spId, {l.vchLinkId, l.file1Id, l.stkLinkId, l.sf1Id}, withLines);
}

struct Invoice {
    long long spId = 0;
    QString pref;
    QString no;
    QDate date;
};
Invoice invoiceOf(AppState& st, int docId, long long spId)
{
    // An empty Invoice, with spId 0, is the answer for "nothing blocks the delete": both message
    // functions test spId alone, so the other fields matter only when a bill was found.
    Invoice inv;
    if (docId != kChallan)
        return inv;
    inv.spId = LinkedBill(st, spId, QStringLiteral("Deleting"));
    if (inv.spId <= 0)
        return {};
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("Select DocPref, DocNo, DocDate from SP where SPId = ?"), {inv.spId},
                                   QStringLiteral("Deleting"));
    if (q.next()) {
        inv.pref = q.value(0).toString();
        inv.no = q.value(1).toString();
        inv.date = q.value(2).toDate();
    }
    return inv;
}

}  // namespace

long long LinkedBill(AppState& st, long long challanId, const QString& step)
{
    // Other documents fill LinkId too (LoadDoc reads it for rtnLinks), so the DocId test keeps
    // such a link from being taken for a challan's bill. No joined row gives 0.
    return st.gcnYear
        ->value(QStringLiteral("Select b.SPId from SP c, SP b where c.SPId = ? and c.DocId in (10, 95) and b.SPId = "
                               "c.LinkId"),
                {challanId}, step)
        .toLongLong();
}

QString InvoicedChallanMessage(AppState& st, int docId, long long spId)
{
    const Invoice inv = invoiceOf(st, docId, spId);
    if (inv.spId <= 0)
        return {};
    return QStringLiteral("Invoice No. ") + inv.pref + inv.no +
           QStringLiteral("  is already prepared from this DC, therefore this DC can not be deleted.");
}

QString CheckChallanFree(AppState& st, int docId, long long spId)
{
    const Invoice inv = invoiceOf(st, docId, spId);
    if (inv.spId <= 0)
        return {};
    return QStringLiteral("Can't Delete. Sales bill '") + inv.pref + inv.no + QStringLiteral(" Dated ") +
           inv.date.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("' is prepared using this challan.");
}

void DeleteSalesDoc(AppState& st, const Doc& d)
{
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    if (hasVoucher(d.docId)) {
        // The same net goes to the party's account here and to account 2 below, so the two calls
        // belong together.
        LibFin01::UpdateAccount(d.partyId, d.docId, d.own.file1Id, d.docDate, st.gintNewId, st.gintOldId, d.costId, 0,
                                st.gintLocId, QStringLiteral("3"), yr, d.net, QStringLiteral("1"));
        LibFin01::UpdateAccount(2, d.docId, d.own.file1Id, d.docDate, st.gintNewId, st.gintOldId, d.costId, 0,
                                st.gintLocId, QStringLiteral("3"), yr, d.net, QStringLiteral("2"));
    }
    // With LinkId back at 0, LinkedBill finds no bill and the challan can be used or deleted
    // again. Several lines from one challan just repeat the same update.
    for (const Line& line : d.lines)
        if (line.challanId > 0)
            run(yr, "Update SP set LinkId = 0 where SPId = ?", line.challanId);
    if (!d.dontUpdateStock)
        for (const Line& line : d.lines)
            LibStk01::UpdateStock(line.prdId, d.docDate, st.gintNewId, st.gintOldId, d.costId, d.gdnId, st.gintLocId,
                                  QStringLiteral("3"), yr, line.qty, QStringLiteral("O"));
    // Bill-wise items are keyed with the rounded net, unlike the account updates above, which take
    // net. Parties in the excluded group types are skipped.
    if (hasVoucher(d.docId) && !MdlMisc::IsAccountOfGroupType(*st.gcnMst, d.partyId, MdlMisc::kNoBillWiseGroupTypes))
        BillWise::DeleteDocumentItems(
            yr, BillWise::TradeItem(st, d.partyId,
                                    {d.docId, d.docPref, d.docNo, d.docDate, d.dueDate, d.own.file1Id, d.roundedNet},
                                    false));
    // A batch goes only when nothing else moves it; this document's own
    // movements are still there, so its batches stay while they are used.
    for (const Line& line : d.lines) {
        const long long prdEntId = LibPrdEnt::GetPrdEntId(line.prdId, st.gintNewId, line.batchNo, line.expiry, yr);
        if (prdEntId > 0)
            LibPrdEnt::DelPrdEntRec(prdEntId, yr);
    }
    // The document's own SPDet and SP rows are deleted here, which is why deleteWritten gets false
    // for it below but true for the in-bill return.
    run(yr, "Delete from SPDet where SPId = ?", d.own.spId);
    run(yr, "Delete from SP where SPId = ?", d.own.spId);
    if (d.salesReturn.spId > 0)
        deleteWritten(yr, d.salesReturn, true);
    deleteWritten(yr, d.own, false);
    run(yr, "Delete from PatInfo where SPId = ?", d.own.spId);
    tr.commit();
}

}  // namespace SalesDelete
