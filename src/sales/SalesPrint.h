// What the sales window hands the pharmacy print dialog for the document on
// screen: the document with its rounded net in words, the dialog's caption
// and members by document kind, with the party's balances.
#pragma once

#include "core/AppState.h"
#include "printing/BillPrint.h"
#include "printing/PrintRequest.h"

#include <QDate>
#include <QString>

namespace SalesPrint {

// The window's figures of the bill being printed.
struct Bill {
    int docId = 93;
    long long spId = 0;
    long long partyId = 0;
    QDate docDate;
    double net = 0;          // LblNet
    double roundedNet = 0;   // LblRndNet
    long long returnId = 0;  // the linked in-bill return
    double returnAmt = 0;
    double custSaving = 0;  // retail: MRP total less net
    double totMrp = 0;
};

struct HandOff {
    PrintRequest request;
    QString caption;  // empty: the dialog keeps its own
    BillPrint::Inputs inputs;
};

// The dialog's caption of a kind for the Print button; the purchase return
// gets none after a save.
QString Caption(int docId, bool afterSave);

// Print (afterSave false) or Save & Print (true). Throws DbError.
HandOff Prepare(AppState& st, const Bill& b, bool afterSave);

}  // namespace SalesPrint
