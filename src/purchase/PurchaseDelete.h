// Deleting a saved inward document (purchase, goods received note, sales
// return, purchase order) with everything its save wrote: lines, batch
// movements, stock journal, voucher, links and the party's bill-wise item;
// the goods received notes it was made from are freed.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace PurchaseDelete {

// Why the document may be neither edited nor deleted (a purchase was made
// from it, or it belongs to another document); empty when it is free.
// fromEdit: the wording of the Edit button. Throws DbError.
QString LinkGuardMessage(AppState& st, int docId, long long spId, bool fromEdit);

struct Line {
    long long prdId = 0;
    double qty = 0;  // billed plus free
    QString batchNo;
    QString expiry;          // as the grid shows it
    long long grnId = 0;     // the goods received note the line came from; 0 for none
    long long prdEntId = 0;  // the saved line's batch
    long long gdnId = 0;     // the line's own godown; 0 takes the document's
};

struct Doc {
    int docId = 92;
    long long spId = 0;
    long long sf1Id = 0;
    long long file1Id = 0;
    long long vchLinkId = 0;
    long long stkLinkId = 0;
    long long partyId = 0;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    QDate dueDate;
    long long costId = 0;
    long long gdnId = 0;
    bool dontUpdateStock = false;
    bool deleteBatches = true;  // batches nothing else moves go with the document
    double net = 0;
    double roundedNet = 0;
    QList<Line> lines;
};

// The first line whose batch, in its godown, later documents still need
// (the batch's box shown), -1 when none: every batch of the document is
// read in one query.
int FirstLineInUse(AppState& st, const Doc& d);

// One transaction on the year connection; nothing is done for spId 0.
// Throws DbError after rolling back: then nothing is deleted.
void DeletePurDoc(AppState& st, const Doc& d);

}  // namespace PurchaseDelete
