// Deleting a saved sales document (wholesale or retail bill, delivery
// challan, purchase return) with everything its save wrote: lines, stock
// journal, batch movements, voucher, links, patient details, bill-wise items
// and its in-bill sales return; the challans a bill was made from are freed.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace SalesDelete {

struct Line {
    long long prdId = 0;
    double qty = 0;
    QString batchNo;
    QString expiry;
    long long challanId = 0;  // the challan the line came from; 0 for none
};

// The rows of a linked document, by the ids its loading found.
struct Linked {
    long long spId = 0;
    long long sf1Id = 0;
    long long file1Id = 0;
    long long vchLinkId = 0;
    long long stkLinkId = 0;
};

struct Doc {
    int docId = 93;
    Linked own;          // spId is the document itself
    Linked salesReturn;  // its in-bill return; spId 0 for none
    long long partyId = 0;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    QDate dueDate;
    int costId = 0;
    int gdnId = 0;
    bool dontUpdateStock = false;
    double net = 0;
    double roundedNet = 0;
    QList<Line> lines;
};

// The bill a challan's LinkId names; 0 when none, or when that bill is gone
// (such a link holds nothing).
long long LinkedBill(AppState& st, long long challanId, const QString& step);
// A challan already made into a bill: the refusal the Delete button shows
// first ("Invoice No. ..."); empty when it is free or not a challan.
QString InvoicedChallanMessage(AppState& st, int docId, long long spId);
// The same test in the words of the check before deleting ("Can't Delete.
// Sales bill '...' is prepared using this challan."); empty when free.
QString CheckChallanFree(AppState& st, int docId, long long spId);

// One transaction on the year connection. Throws DbError after rolling back:
// then nothing is deleted.
void DeleteSalesDoc(AppState& st, const Doc& d);

}  // namespace SalesDelete
