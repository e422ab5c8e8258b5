// What the voucher windows share apart from their widgets: the table of the
// kinds (caption, size, which header fields and buttons), the state a window
// keeps while it is open, and its reads: the latest prefix, numbers, the
// browse series, cost centres, narrations and the document a voucher was
// made from.
#pragma once

#include "accounts/VoucherRecords.h"
#include "core/AppState.h"
#include "core/DocFrame.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace VoucherFrame {

struct Kind {
    int docId = 0;
    QString window{};   // the class name the menu and the drill-down open
    QString caption{};  // the window's title
    int heightTw = 0, widthTw = 0, topTw = 0, leftTw = 0;
    QString accountCaption{};      // the header account (txtActCode, cmbActName); "" for none
    bool side = false;             // cmbCrDr: the journal's header side
    bool amount = false;           // txtAmt
    bool cheque = false;           // the receipt's header cheque and drawn-on bank fields
    QString bankCaption{};         // the bank of a deposit or withdrawal (txtBnkCode, cmbBnkName); "" for none
    bool grid = false;             // the line grid Fg
    bool browse = false;           // cmdUp, cmdDown
    bool narrationList = false;    // F5 in txtRmk shows cmbRmk
    bool transferCaption = false;  // lblMsg
    bool debitTotal = false;       // lblDrTotal beside lblTotal
    QString closeCaption{};        // cmdVchr(8)
    QString noRecordsTitle{};      // the title of "No records" when browsing finds nothing
    QString savedMessage() const;
};

// The kinds of the windows (62, 63, 67 to 71); nullptr for another.
const Kind* KindOf(int docId);
const Kind* KindOfWindow(const QString& window);
QList<const Kind*> Kinds();

// The captions of the command array cmdVchr, index 0 to 8.
QStringList CommandCaptions(const Kind& kind);
enum Command { CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint, CmdSavePrint, CmdSave, CmdCancel, CmdClose };

using SeriesRow = DocFrame::SeriesRow;  // id: the File1Id
using Browse = DocFrame::Browse;

// What a window holds while it is open.
struct State {
    long long lngFile1Id = 0;  // the voucher shown, 0 for none
    bool newVoucher = false;   // the save adds a voucher
    bool editing = false;      // a new voucher or an edit is in progress
    bool restricted = false;   // made from another document: only the amounts may change
    bool saved = false;        // the last save ran to its end
    Browse browse;
    // The fields' ids.
    long long actId = 0;      // the header account (txtActCode)
    long long grpId = 0;      // its group (cmbActName)
    long long bankId = 0;     // the drawn-on bank of a receipt, the bank of a deposit or withdrawal (txtBnkCode)
    long long bankGrpId = 0;  // its group (cmbBnkName)
    long long costId = 0;     // CboCost, 0 for none
    // Loaded with the voucher.
    QDate loadedDate;
    long long loadedActId = 0;
    double loadedTotal = 0;
    QString headerSide = Voucher::Credit;  // the journal's
    long long linkKind = 0;                // the journal's File1.LinkId
    Voucher::Origin origin;
    QString billText;        // the number of the sales bill the voucher was made from
    QString commissionDate;  // the payment's: the date of the commission entry it was made from
    void reset() { *this = State{}; }
};

// The prefix of the kind's latest-dated voucher in the open company and
// year, whatever its status; "" when there is none. Throws DbError.
QString LatestPrefix(AppState& st, int docId);
// The next number of the series of the prefix. Throws DbError.
long long NextNo(AppState& st, int docId, const QString& prefix);
// The live vouchers of the kind, of the prefix's series or (empty prefix)
// of every prefix, in the order of entry. Throws DbError.
QList<SeriesRow> Series(AppState& st, int docId, const QString& prefix);

struct Number {
    bool found = false;
    QString prefix;
    long long docNo = 0;
};
// The prefix and number of a stored voucher. Throws DbError.
Number NumberOf(AppState& st, long long file1Id);

struct CostCentre {
    long long costId = 0;
    QString name;
};
// The company's cost centres by name. Throws DbError.
QList<CostCentre> CostCentres(AppState& st);
// The cost centre of the name (trimmed, without regard to case); 0 when none.
long long CostIdOf(AppState& st, const QString& name);
inline const QString MsgCostNotFound = QStringLiteral("Cost Name not found in the master.");

// The earlier narrations of the kind in the company, repeats kept.
QStringList Narrations(AppState& st, int docId);

// The number of the sales bill a receipt or journal was made from: the
// receipt's with a blank between prefix and number, the journal's without;
// "" when the voucher was made from none. Throws DbError.
QString BillText(AppState& st, const Voucher::Origin& origin, int docId);

// The date ("dd/MM/yyyy") of the commission entry a payment was made from;
// "" for another origin. Throws DbError.
QString CommissionDate(AppState& st, const Voucher::Origin& origin);

// Messages of the frame.
inline const QString MsgAddNew = QStringLiteral("Do you want to add new voucher?");
inline const QString TitleAddNew = QStringLiteral("New Voucher");
inline const QString MsgLast = QStringLiteral("Last record of the series");
inline const QString MsgFirst = QStringLiteral("First record of the series");
inline const QString MsgNoRecords = QStringLiteral("No records");
inline const QString MsgDelete = QStringLiteral("Are you sure to delete this Voucher?");
inline const QString TitleDelete = QStringLiteral("Confirmation Message");
inline const QString MsgQuit = QStringLiteral("Are you sure to quit?");
// A number the number box cannot hold as a voucher number.
inline const QString MsgNumberTooLarge = QStringLiteral("Voucher number is too large.");

}  // namespace VoucherFrame
