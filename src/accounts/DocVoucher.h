// The accounting voucher of a saved trade document: a File1 header on the
// party (or the cash account) for the rounded net, and File2 lines that put
// the goods on their main account and the footer components on the accounts
// of the posting definition in force. An outward document (a sale) debits the
// party; an inward one (a purchase) credits it, and every line takes the
// other side. Written inside the caller's save transaction on the year
// connection; debits always equal credits.
#pragma once

#include "core/AppState.h"
#include "core/RowBatch.h"
#include "core/SaveKeys.h"
#include "masters/GstStates.h"

#include <QDate>
#include <QList>
#include <QString>

namespace DocVoucher {

// An account's group as the document's own header read it (actId 0: none read).
struct KnownGroup {
    long long actId = 0;
    long long grpId = 0;
};

struct Doc {
    int docId = 0;          // the kind: chooses the posting definition
    long long spId = 0;     // the saved document
    long long file1Id = 0;  // its voucher; 0 for none yet
    // file1Id is a key this save took for a voucher not yet written, which
    // the document's header already carries.
    bool fresh = false;
    QString docPref;  // written on a new voucher only
    long long docNo = 0;
    QDate docDate;
    bool cash = false;  // cash document: cash account instead of the party
    long long partyId = 0;
    long long costId = 0;
    bool partyCredited = false;  // inward document
    long long mainGroup = 6;     // the goods line: sales 6 / 2, purchase 7 / 3
    long long mainAccount = 2;
    double discountTotal = 0;  // footer discount + line discounts
    double taxTotal = 0;       // footer tax + line tax
    // The line GST within taxTotal; each goes to its own account where the
    // definition names one, the rest of taxTotal to the tax (VAT) account.
    GstStates::Totals gst;
    double addOther = 0;
    double lessOther = 0;
    double salesReturn = 0;  // an in-bill return, carried by the less-other line
    double roundOff = 0;     // rounded net less net, signed
    double roundedNet = 0;
    // A re-posting: an existing header keeps all but its amount, and the
    // lines kept their dates.
    bool repost = false;
    // The save's keys, where its other rows take theirs; else each key read
    // as it is taken.
    SaveKeys* keys = nullptr;
    // The party's group where the document's header read it in the same save.
    KnownGroup partyGroup;
};

// The footer accounts the definition gave (0 = the amount stays in the main line).
struct Accounts {
    long long discount = 0;
    long long tax = 0;
    long long addOther = 0;
    long long lessOther = 0;
    long long cgst = 0;
    long long sgst = 0;
    long long igst = 0;
    bool any() const
    {
        return discount > 0 || tax > 0 || addOther > 0 || lessOther > 0 || cgst > 0 || sgst > 0 || igst > 0;
    }
};

struct Written {
    long long file1Id = 0;
    double mainLineAmt = 0;
    Accounts accounts;
};

// A tax line of the voucher, apart from its main line.
struct TaxLine {
    QString tag;  // File2.ChqNo
    long long grpId = 0;
    long long actId = 0;
    double amount = 0;
};
// The tax lines of a document that carries only its tax apart (no footer
// discount or charges): its GST each on its own account (the definition's,
// else the factory one), the rest on the definition's tax account; mainLine
// loses what they carry. Throws DbError.
QList<TaxLine> TaxLines(AppState& st, const Doc& doc, double& mainLine);

// Finds the footer accounts, writes the header (new or in place), links the
// document to it and writes its lines. Throws DbError.
Written Save(AppState& st, const Doc& doc);

// A new File2 line of voucher file1Id: account act of group grp on side
// effect ("1" debit, "2" credit) for amt, tagged by tag, dated today.
ColumnRow LineRow(long long file2Id, long long file1Id, long long grp, long long act, const QString& effect, double amt,
                  const QString& tag);

}  // namespace DocVoucher
