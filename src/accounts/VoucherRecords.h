// The voucher tables of the year database: File1 (one header per voucher:
// the header account and the voucher total), File2 (its lines, the other
// side), File3 (the personal account under a line) and File4 (the notes of a
// cash deposit). Reads, the one writer of each row kind, and the removal of
// a voucher's rows; every call runs on the year connection it is given.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "printing/VoucherText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace Voucher {

// The voucher kinds of the voucher windows (File1.DocId, kept as text), as
// the voucher print knows them.
enum Kind : int {
    KindCashDeposit = VoucherText::kCashDeposit,
    KindCashWithdrawal = VoucherText::kCashWithdrawal,
    KindReceipt = VoucherText::kReceipt,
    KindPayment = VoucherText::kPayment,
    KindJournal = VoucherText::kJournal,
    KindDebitNote = VoucherText::kDebitNote,
    KindCreditNote = VoucherText::kCreditNote,
};

inline const QString Debit = QStringLiteral("1");
inline const QString Credit = QStringLiteral("2");
QString Opposite(const QString& effect);

// The reserved cash account and its group.
inline constexpr long long kCashAccount = 1;
inline constexpr long long kCashGroup = 2;
// The coins row of a deposit's notes.
inline constexpr long long kCoins = -1;

struct Header {
    long long file1Id = 0;
    int docId = 0;
    QString docPref;
    long long docNo = 0;
    int newId = 0;
    int oldId = 0;
    QString sttsId = QStringLiteral("1");
    long long sManId = 0;
    QString docTime = QStringLiteral("00:00");
    long long lnId = 0;
    int locId = 0;
    QDate docDate;
    long long grpId = 0;
    long long actId = 0;
    QString actEffect;
    double docAmt = 0;
    QString docRmk;
    QString chqNo;
    QDate chqDate;
    long long drawnBank = 0;
    long long linkId = 0;
    int userId = 0;
    long long costId = 0;
    QString file1Ext;
    int mOut = 0;
    QDate edt;
    QDate mdt;
};

struct Line {
    long long file2Id = 0;
    long long grpId = 0;
    long long actId = 0;  // the under account of a personal line
    QString actEffect;
    double amt = 0;
    QString chqNo;
    QDate chqDate;
    long long drawnBank = 0;
    QString docRmk;
    std::optional<long long> aCostId;  // the line's cost centre; none: not written
    long long file3Id = 0;             // the personal sub-line, 0 for none
    long long persId = 0;              // its personal account
};

// A personal sub-line (File3) under a line.
struct SubLine {
    long long persId = 0;
    QString actEffect;
    double amt = 0;
    QString chqNo;
    QDate chqDate;
    long long drawnBank = 0;
};

struct Note {
    long long note = 0;  // face value; kCoins for the coins row
    double nos = 0;      // how many notes; the rupees of the coins row
    double amount() const { return note == kCoins ? nos : static_cast<double>(note) * nos; }
};

struct Record {
    Header header;
    QList<Line> lines;  // in File2Id order
    QList<Note> notes;  // in File4Id order
};

// The voucher of the id with its lines, sub-lines and notes; nothing when
// the header is missing. Throws DbError.
std::optional<Record> Read(Connection& yr, long long file1Id);

// The live voucher of a kind with the number in the open company and year
// (prefix compared trimmed and without regard to case); 0 when none.
long long FindByNo(Connection& yr, int newId, int oldId, int docId, const QString& docPref, long long docNo);

// The document a voucher was made from (MdlsDefM, engine 1): a trade
// document (SP) or, for module 17, a commission entry.
struct Origin {
    long long linkRowId = 0;  // MdlDefMId, 0 when none
    int mdlId = 0;
    long long trnId = 0;  // SPId or CommEntId
    bool isCommission() const { return linkRowId > 0 && mdlId == 17; }
    bool isTradeDocument() const { return linkRowId > 0 && mdlId != 17; }
};
inline constexpr int kCommissionModule = 17;
Origin ReadOrigin(Connection& yr, long long file1Id);

// The header of a document's voucher before its accounts and amount: under
// the workstation's company, year, location and user, its cheque date today.
Header DocHeader(const AppState& st, int docId, const QString& docPref, long long docNo, const QDate& docDate);

// Writers: the header added under its own file1Id or rewritten in place
// (every column the voucher saves own; MOut and EDT only when withTransfer);
// a line under the next File2Id and, with a personal account, its sub-line
// under the next File3Id; a note row under the next File4Id. Throw DbError.
void InsertHeader(Connection& yr, const Header& h, bool withTransfer);
// The number of rows rewritten: 0 when the voucher is gone.
int UpdateHeader(Connection& yr, const Header& h, bool withTransfer);
long long InsertLine(Connection& yr, long long file1Id, Line& line, const QDate& today);
// A sub-line under the line file2Id, under the next File3Id, which it gives.
long long InsertSubLine(Connection& yr, long long file1Id, long long file2Id, const SubLine& sub);
void InsertNote(Connection& yr, long long file1Id, const Note& note);

// Removes the voucher's lines, sub-lines and notes (the header stays).
void DeleteLines(Connection& yr, long long file1Id);
// Removes the whole voucher: lines, sub-lines, notes and header.
void DeleteVoucher(Connection& yr, long long file1Id);

}  // namespace Voucher
