// The accounting voucher of a saved bill or purchase return: a File1 header
// that debits the party (or cash) with the rounded net, and File2 lines that
// credit sales (purchase for a return) and post the footer components to the
// accounts of the posting definition in force. Written inside the caller's
// save transaction on the year connection; debits always equal credits.
#pragma once

#include "accounts/DocVoucher.h"
#include "core/AppState.h"

#include <QDate>
#include <QString>

namespace SalesVoucher {

// What the save knows of the bill; amounts as the footer shows them.
struct Bill {
    int docId = 93;         // 93, 210 or 97 (a challan, 95, has no voucher)
    long long spId = 0;     // the saved document
    long long file1Id = 0;  // its voucher; 0 for none yet
    bool fresh = false;     // as DocVoucher::Doc
    QString docPref;        // written on a new voucher only
    long long docNo = 0;
    QDate docDate;
    bool cash = false;  // cash bill: cash account instead of the party
    long long partyId = 0;
    long long costId = 0;
    double discountTotal = 0;  // footer discount + line discounts 1 and 2
    double taxTotal = 0;       // footer tax + line tax
    GstStates::Totals gst;     // the GST within the line tax
    double addOther = 0;
    double lessOther = 0;
    double salesReturn = 0;  // the in-bill return, carried by the less-other line
    double roundOff = 0;     // rounded net less net, signed
    double roundedNet = 0;
    bool repost = false;                // see DocVoucher::Doc
    SaveKeys* keys = nullptr;           // idem
    DocVoucher::KnownGroup partyGroup;  // idem
};

using Accounts = DocVoucher::Accounts;
using Written = DocVoucher::Written;

// Finds the footer accounts, writes the header (new or in place), links the
// document to it and writes its lines. Throws DbError.
Written Save(AppState& st, const Bill& bill);

}  // namespace SalesVoucher
