// What follows the commit of a purchase or sales return: the party's
// bill-wise adjustment. A new document opens the dialog for its party; an
// edited one has its item brought up to date (rewritten unasked when more is
// settled than it now holds), and leaves a party it no longer names.
#pragma once

#include "accounts/BillWise.h"
#include "core/AppState.h"

#include <QDate>
#include <QString>
#include <functional>

namespace PurchaseAfterSave {

// The committed document as the window holds it.
struct Saved {
    long long spId = 0;
    int docId = 0;
    bool newDoc = true;
    long long partyActId = 0;     // Act1Id of the header (1 for a cash document)
    long long loadedPartyId = 0;  // the party the document had when displayed (edit)
    long long file1Id = 0;
    QString prefix;  // as typed
    QString docNo;   // the number saved under
    QDate docDate;
    QDate dueDate;
    double roundedNet = 0;
};

// Shows the bill-wise dialog modally for the document with the operation
// ("1" new, "2" edited).
using BillWiseDialog = std::function<void(const BillWise::BillDoc& doc, const QString& operation)>;

struct Result {
    enum class BillWiseStep { None, Dialog, Negative } billWise = BillWiseStep::None;
    BillWise::BillDoc doc;  // what the dialog was opened with
    bool removedFromLoadedParty = false;
};

// The document as the bill-wise dialog is given it: its own item credits the
// party, the items it may settle are the party's debits.
BillWise::BillDoc BillDocFor(const AppState& st, const Saved& s, long long actId);

// Runs the step for a purchase or a sales return; other kinds have none.
// Throws DbError; the document stays saved.
Result Run(AppState& st, const Saved& s, const BillWiseDialog& dialog);

}  // namespace PurchaseAfterSave
