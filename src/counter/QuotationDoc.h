// Quotations: a priced list of products offered to one party, with its
// terms, kept as one SP header of kind 77, its SPDet lines and its SPTerm
// rows. They move no stock and post nothing. Here are the lists and look-ups
// of the quotation window, the filling of a line, the checks before a save,
// the save (one transaction under the save policy), the read and the delete.
#pragma once

#include "core/AppState.h"
#include "trade/DocChecks.h"
#include "trade/TradeDoc.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace QuotationDoc {

inline constexpr int Kind = 77;

// The texts it shares with the other trade documents' checks.
using DocChecks::TitleValidation, DocChecks::MsgNoDocNo, DocChecks::MsgNoParty, DocChecks::MsgNoProduct,
    DocChecks::MsgDeleted;
inline const QString TitleInformative = QStringLiteral("Informative message");
inline const QString MsgZeroAmount = QStringLiteral("Amount should not be zero.");
inline const QString MsgZeroNet = QStringLiteral("The Net value of voucher is zero.");
inline const QString MsgBlankValue = QStringLiteral("Value should not be blank.");
inline const QString MsgNoAccountName = QStringLiteral("There is no account with this name!");
inline const QString MsgNoPartyName = QStringLiteral("There is no party with this name.");

// A product line as the grid holds it.
struct Line {
    long long prdId = 0;  // 0: the row holds no product
    QString code;
    QString name;
    double qty = 0;
    long long unitId = 0;
    QString unit;
    double rate = 0;
    double amount = 0;
};

// A term row as the terms grid holds it.
struct Term {
    long long termId = 0;  // 0: the row holds no term
    QString name;
    QString value;
};

// The lists of the window: parties of the groups a quotation may name, the
// company's products and the terms.
QList<TradeDoc::Item> Parties(AppState& st);
QList<TradeDoc::Item> Products(AppState& st);
QList<TradeDoc::Item> Terms(AppState& st);

// Ids by the typed name (trimmed, any case); 0 when none.
long long ProductByName(AppState& st, const QString& name);
long long TermByName(AppState& st, const QString& name);

// The messages of a name not in a master list.
QString ProductNotFoundText(const QString& typed);
QString TermNotFoundText(const QString& typed);

// A line filled for a product: its code and name, its first unit, quantity
// 1 and the sales rate for the party, date and unit. A product that is
// missing leaves the line as it was and gives false.
bool FillProduct(AppState& st, Line& l, long long prdId, const QDate& date, long long partyId);
// The line in another of the product's units: the purchase rate in that unit
// and the amount again; the quantity stays.
void ChangeUnit(AppState& st, Line& l, long long unitId, const QString& unit, const QDate& date, long long partyId);

// What the quantity, rate and amount editors write; false refuses the value
// (0 or less), leaving the line as it was.
bool TakeQty(Line& l, double qty);
bool TakeRate(Line& l, double rate);
bool TakeAmount(Line& l, double amount);

// The sum of the amounts, as the net label shows it.
double Net(const QList<Line>& lines);

// A quotation as the window holds it.
struct Quotation {
    long long spId = 0;  // the quotation edited or shown; 0 for a new one
    bool newDoc = true;  // the save adds a quotation
    QString docPref;     // as typed
    QString docNo;       // the number box
    QDate docDate;
    QString billNo;  // the party's reference
    QDate billDate;
    long long partyId = 0;
    QString partyCode, partyName;  // as shown
    QString docRmk;
    QList<Line> lines;  // the entered lines, without the empty entry row
    QList<Term> terms;  // the entered terms, without the empty entry row
};

enum class Focus { None, Party, DocNo, Grid };
using CheckResult = DocChecks::CheckedAt<Focus>;
// The checks before a save, in order; the first that fails shows its box.
CheckResult Check(AppState& st, const Quotation& q);

// Points of the write a test may stop at (by throwing).
enum class Probe { HeaderWritten, LinesWritten, BeforeCommit };

enum class Status { Saved, Refused, Deleted, Busy, Failed };
struct Result : DocChecks::SaveStatus<Status> {
    CheckResult check;
    long long spId = 0;
    long long docNo = 0;
};

// The checks, then the header, lines and terms in one transaction under the
// save policy; a new quotation whose number was taken meanwhile takes the
// next of its prefix without a word. A failure rolls everything back and is
// shown. Sets gdtDocDate when saved.
Result Save(AppState& st, Quotation& q, const std::function<void(Probe)>& probe = {});

// The quotation of that id with its lines (ordered by serial) and terms;
// none when it is missing, has no line, or is of another kind (docId 77
// unless anyKind). Throws DbError.
std::optional<Quotation> Load(AppState& st, long long spId, bool anyKind = false);

// The lines, the header and the terms of the quotation, in one transaction:
// all or nothing. Throws DbError after rolling back; `between` runs after the
// header went (a test may stop there by throwing).
void Delete(AppState& st, long long spId, const std::function<void()>& between = {});

}  // namespace QuotationDoc
