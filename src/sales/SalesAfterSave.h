// What follows the commit of a sale: the party's bill-wise settlement, the
// patient of a cash bill, the SMS of a wholesale bill, and the values the
// prints read. (The in-bill return commits with the bill itself.) Each step works on the committed bill;
// those that write do so in transactions of their own.
#pragma once

#include "accounts/BillWise.h"
#include "core/AppState.h"
#include "sales/SalesSave.h"

#include <QDate>
#include <QString>
#include <functional>

namespace SalesAfterSave {

// The committed bill as the window holds it.
struct Saved {
    long long spId = 0;  // lngTrnId
    int docId = 0;       // intLocalDocId
    bool newDoc = true;
    long long partyActId = 0;     // the party account stored in the header
    long long loadedPartyId = 0;  // the party the bill had when it was loaded (edit)
    long long file1Id = 0;
    QString prefix;  // as typed
    QString docNo;   // as typed
    QDate docDate;
    QDate dueDate;
    double roundedNet = 0;      // LblRndNet
    QString netText;            // caption of LblNet
    bool cash = false;          // pubSalCash 1
    long long smsPartyId = 0;   // tag of the party box
    long long listPartyId = 0;  // item data of the chosen party entry
    QString partyName;          // text of the party list
};

// The SMS settings of the document kind.
struct Sms {
    bool present = false;
    long long ssid = 0;
    int hours = 0;
    int minutes = 0;
    QString matter;
};

// Shows the bill-wise dialog modally for the document with the operation
// ("1" new, "2" edited).
using BillWiseDialog = std::function<void(const BillWise::BillDoc& doc, const QString& operation)>;

struct Steps {
    BillWiseDialog billWise;
    std::function<void()> savePatient;  // the cash bill's patient and doctor
};

struct Result {
    bool saved = false;  // blnSaved: every step ran
    enum class BillWiseStep { None, Dialog, Negative } billWise = BillWiseStep::None;
    bool removedFromLoadedParty = false;
    bool smsQueued = false;
    QString smsMessage;  // lblMsg: why no SMS could be queued
};

// Whether the account's bills are settled bill by bill.
bool TakesBillWise(AppState& st, long long actId);
// The bill as the bill-wise dialog is given it, for an account.
BillWise::BillDoc BillDocFor(const AppState& st, const Saved& s, long long actId);
// A new bill as its save committed it, due on dueDate.
Saved SavedOf(const SalesSave::Input& in, const SalesSave::Result& r, const QDate& dueDate);
// "Bill:" prefix number " Amt:" net " " matter.
QString SmsText(const Saved& s, const Sms& sms);

// Runs the steps in order. Sets gdtDocDate.
// Throws DbError at the first step that fails: the bill stays saved and the
// later steps do not run.
Result Run(AppState& st, const Saved& s, const Sms& sms, const Steps& steps);

}  // namespace SalesAfterSave
