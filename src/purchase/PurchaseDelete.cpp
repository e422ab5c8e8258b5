/*
 * Guards and carries out the removal of a saved document. LinkGuardMessage and FirstLineInUse
 * report what stands in the way, but DeletePurDoc calls neither, so its caller has to ask them
 * beforehand. DeletePurDoc then runs the account and stock updates, frees the linked notes, drops
 * the bill-wise item and the batches, and deletes the document's rows, all in one transaction. An
 * id of 0 makes run skip its statement, and a line godown of 0 falls back to the document's in
 * godownOf.
 */
#include "purchase/PurchaseDelete.h"

#include "accounts/BillWise.h"
#include "accounts/LibFin01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "purchase/PurchaseDoc.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"

#include <QSqlQuery>

namespace PurchaseDelete {
namespace {

const QString kStep = QStringLiteral("Deleting");

bool hasVoucher(int docId) { return docId == PurchaseDoc::KindPurchase || docId == PurchaseDoc::KindSalesReturn; }

// Prefix and number written together, the separator and the date.
QString docText(AppState& st, long long spId, const QString& separator)
{
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("SELECT DocPref, DocNo, DocDate FROM SP WHERE SPId = ?"), {spId}, kStep);
    if (!q.next())
        return QString();
    // With prefix PB, number 12 and the separator " Dated ", the text reads "PB12 Dated
    // 05-03-2024".
    return SqlText::text(q.value(0)) + QString::number(q.value(1).toLongLong()) + separator +
           q.value(2).toDate().toString(QStringLiteral("dd-MM-yyyy"));
}

// Deletes by an id; an id of 0 names no row of this document.
void run(Connection& yr, const char* sql, long long id)
{
    if (id > 0)
        yr.execute(QString::fromLatin1(sql), {id}, kStep);
}

long long godownOf(const Doc& d, const Line& l) { return l.gdnId > 0 ? l.gdnId : d.gdnId; }

}  // namespace

int FirstLineInUse(AppState& st, const Doc& d)
{
    QList<mdlPhrmTmp::DocBatch> tests;
    QList<int> rows;
    for (int i = 0; i < d.lines.size(); ++i) {
        if (d.lines[i].prdEntId <= 0)
            continue;
        tests.append({d.lines[i].prdEntId, static_cast<int>(godownOf(d, d.lines[i])), 0});
        rows << i;
    }
    Connection& yr = *st.gcnYear;
    const int bad =
        mdlPhrmTmp::FirstRefusedEdit(yr, st.gintNewId, st.gintOldId, st.gintLocId, d.spId, d.docDate, tests);
    if (bad < 0)
        return -1;
    Msg::info(mdlPhrmTmp::NegativeBatchText(yr, tests[bad].prdEntId), QStringLiteral("Information message"));
    return rows[bad];
}

QString LinkGuardMessage(AppState& st, int docId, long long spId, bool fromEdit)
{
    // The text opens with the quote that closes the voucher's name, so it must follow docText
    // directly.
    const QString tail = QStringLiteral("'\nis prepared using this GRN.\n\nTo edit/delete this GRN, first you need to "
                                        "delete the purchase voucher.");
    // A purchase that names this document in DCGRN is looked for before the document's own LinkId,
    // so its message wins when both exist. fromEdit changes the wording in this branch only.
    const long long purchase = st.gcnYear
                                   ->value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 92 AND DCGRN = ? "
                                                          "ORDER BY SPId"),
                                           {spId}, kStep)
                                   .toLongLong();
    if (purchase >= 1)
        return (fromEdit ? QStringLiteral("Can't Edit/Update/Delete, becuase purchase voucher '")
                         : QStringLiteral("Can't Edit/Update/Delete, because purchase voucher '")) +
               docText(st, purchase, QStringLiteral(" Dated ")) + tail;
    const long long linkId =
        st.gcnYear->value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {spId}, kStep).toLongLong();
    if (linkId < 1)
        return QString();
    const QString text = docText(st, linkId, QStringLiteral("  Dated: "));
    if (docId == PurchaseDoc::KindSalesReturn)
        return QStringLiteral(
                   "Can't Edit/Update/Delete, because this Sales Return is prepared from Sales bill number '") +
               text + QStringLiteral("'\n - \n\nTo edit/delete this Sales Return, you need to goto that Sales Bill.");
    return QStringLiteral("Can't Edit/Update/Delete, because purchase voucher '") + text + tail;
}

void DeletePurDoc(AppState& st, const Doc& d)
{
    if (d.spId <= 0)
        return;
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    // The same net is passed twice, for the party with "2" and for account 3 with "1". A change to
    // the amount, date or File1Id of one call belongs in the other as well.
    LibFin01::UpdateAccount(d.partyId, d.docId, d.file1Id, d.docDate, st.gintNewId, st.gintOldId, d.costId, 0,
                            st.gintLocId, QStringLiteral("3"), yr, d.net, QStringLiteral("2"));
    LibFin01::UpdateAccount(3, d.docId, d.file1Id, d.docDate, st.gintNewId, st.gintOldId, d.costId, 0, st.gintLocId,
                            QStringLiteral("3"), yr, d.net, QStringLiteral("1"));
    // The flag skips the stock update alone; the batches, links and rows below are handled either
    // way.
    if (!d.dontUpdateStock)
        for (const Line& line : d.lines)
            LibStk01::UpdateStock(line.prdId, d.docDate, st.gintNewId, st.gintOldId, static_cast<int>(d.costId),
                                  static_cast<int>(godownOf(d, line)), st.gintLocId, QStringLiteral("3"), yr, line.qty,
                                  QStringLiteral("I"));
    // Several lines may come from one note; repeating the update for it does no harm, and a line
    // without a note is passed over by run.
    for (const Line& line : d.lines)
        run(yr, "UPDATE SP SET LinkId = 0 WHERE SPId = ?", line.grnId);
    if (hasVoucher(d.docId) && !MdlMisc::IsAccountOfGroupType(*st.gcnMst, d.partyId, MdlMisc::kNoBillWiseGroupTypes))
        BillWise::DeleteDocumentItems(
            yr, BillWise::TradeItem(
                    st, d.partyId, {d.docId, d.docPref, d.docNo, d.docDate, d.dueDate, d.file1Id, d.roundedNet}, true));
    // A batch goes only when nothing else moves it; this document's own
    // movements are still there, so its batches stay while they are used.
    for (const Line& line : d.deleteBatches ? d.lines : QList<Line>{}) {
        // For a line without an expiry, today's date in the grid's own form goes into the batch
        // lookup.
        const QString expiry = line.expiry.trimmed().isEmpty()
                                   ? QDate::currentDate().toString(QStringLiteral("dd/MMM/yyyy"))
                                   : line.expiry;
        // The batch id is looked up from product, batch number and expiry, not taken from the
        // line's prdEntId. A result of 0 or less means there is no batch to remove.
        const long long prdEntId = LibPrdEnt::GetPrdEntId(line.prdId, st.gintNewId, line.batchNo, expiry, yr);
        if (prdEntId > 0)
            LibPrdEnt::DelPrdEntRec(prdEntId, yr);
    }
    // In the pairs SPDet and SP, SF2 and SF1, File2 and File1 the details go before their head, so
    // no statement leaves details without one.
    run(yr, "DELETE FROM SPDet WHERE SPId = ?", d.spId);
    run(yr, "DELETE FROM SP WHERE SPId = ?", d.spId);
    run(yr, "DELETE FROM PrdEntDet WHERE SPId = ?", d.spId);
    run(yr, "DELETE FROM SF2 WHERE SF1Id = ?", d.sf1Id);
    run(yr, "DELETE FROM SF1 WHERE SF1Id = ?", d.sf1Id);
    run(yr, "DELETE FROM MdlsDefM WHERE MdlDefMId = ?", d.stkLinkId);
    if (hasVoucher(d.docId)) {
        run(yr, "DELETE FROM File2 WHERE File1Id = ?", d.file1Id);
        run(yr, "DELETE FROM File1 WHERE File1Id = ?", d.file1Id);
        run(yr, "DELETE FROM MdlsDefM WHERE MdlDefMId = ?", d.vchLinkId);
    }
    tr.commit();
}

}  // namespace PurchaseDelete
