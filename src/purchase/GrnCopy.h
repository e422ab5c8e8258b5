// A purchase made from goods received notes: one note by its number (the
// purchase then names it as its source, SP.DCGRN) or several of the party's
// open notes picked from a list (each line names its note in columns 39 and
// 40). The note's lines become the purchase's lines with their money worked
// out again, and "Don't Update Stock" is ticked and locked, because the note
// already moved the stock. The window applies the result to its controls and
// runs the footer.
#pragma once

#include "purchase/PurLineContext.h"
#include "trade/DocChecks.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace GrnCopy {

using PurLineContext::Context;

inline const QString MsgCopyQuestion = QStringLiteral("Do you want to copy contents of GRN.");
inline const QString MsgAlreadyUsed = QStringLiteral("Purchase Voucher is already prepared from this GRN.");
inline const QString MsgOtherParty =
    QStringLiteral("This GRN no. is not of selected party. Do you want to copy and change the party name.");
inline const QString MsgSelectParty = QStringLiteral("Please select party.");
using DocChecks::TitleMessage;
inline const QString TitleValidation = QStringLiteral("Validation Message");
inline const QString LabelByNumber = QStringLiteral("Validating ");
inline const QString LabelByList = QStringLiteral("GRN Click ");

// The note's header as the purchase takes it over (copy by number).
struct Header {
    QDate grnDate;          // DTPGRNDate
    long long partyId = 0;  // tag of TxtParty
    QString partyCode;      // TxtParty
    QString partyName;      // CmbParty
    QString orderNo;        // txtOrderNo
    QDate orderDate;        // DTPOrderDate
    QString billNo;         // TxtBillNo
    QDate billDate;         // DTPBillDate
    int costId = 0;         // CboCost (0 or less: nothing selected)
    int gdnId = 0;          // intGdnId and CboGdn
    double discRate = 0;    // TxtDiscRate
    double sTaxRate = 0;    // TxtSTaxRate
    double aoRate = 0;      // TxtAORate
    double loRate = 0;      // TxtLORate
    int sTaxType = 0;       // CboTax
};

// What becomes of the "Don't Update Stock" box (ChkUpStk): Released enables
// it again and leaves its tick as it is.
enum class UpStk { Unchanged, Released, TickedAndLocked };

struct Result {
    bool accepted = true;                              // false: the box keeps the focus (Cancel)
    std::optional<QString> grnTag;                     // the new tag of txtGRNNo, when it changes
    std::optional<Header> header;                      // the header to show, when it changes
    std::optional<QList<PurchaseDoc::PurLine>> lines;  // the new grid, when it changes
    UpStk upStk = UpStk::Unchanged;
    bool recompute = false;       // run the footer
    bool footerEditNone = false;  // intFooterEdit = -1 before the footer runs
    // Copy by list: the tags of txtOrderNo and txtGRNNo and LblGross are
    // emptied and blnGrnLines is set.
    bool fromList = false;
    bool focusParty = false;   // the focus goes to CmbParty
    QList<Msg::Box> messages;  // to show after the call, in order
};

// txtGRNNo_Validate: the copy by number of the typed prefix and number.
// Only while the window holds a new document (newDoc).
Result ByNumber(Context& c, bool newDoc, const QString& typed);

// The list of the party's open documents of the kind dated up to the date
// (FrmMultiDocSrch, modal); gives the ticked SPIds, none when cancelled.
using PickNotes = std::function<QList<long long>(int docId, long long partyId, const QDate& upTo)>;

// CmdGRN_Click: the copy by list.
Result ByList(Context& c, const PickNotes& pick);

}  // namespace GrnCopy
