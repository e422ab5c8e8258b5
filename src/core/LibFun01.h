// Shared library of queries, ids and formatting that every window uses.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace LibFun01 {

// First field of the first row as stored; "" when there is no row or it is
// Null. A failure shows the library's error box and gives "".
QVariant GetScalar(Connection& cn, const QString& sql, const QVariantList& params = {});

// Highest value selected by the query plus one; 1 for no row or Null; 0 after
// a failure (shown). Runs on the caller's connection, so inside the caller's
// transaction it sees that transaction's own rows.
double GetNextId(Connection& cn, const QString& sql, const QVariantList& params = {});
// The same for a table's key: "Select max(<key>) from <table>".
long long NextId(Connection& cn, const QString& table, const QString& keyColumn);

// True when the query returns a row; a failure is shown and gives false.
bool RecExists(Connection& cn, const QString& sql, const QVariantList& params = {});

// The library's standard error box text for a failure.
QString StandardErrorText(const QString& heading, int number, const QString& description, const QString& source);

// --- amounts: the one place money is rounded

// "#########0.00" for decimals <= 0, else that many decimals: no thousands
// separator, leading minus, at least one digit before the point. Rounds half
// away from zero on the value's 15-significant-digit decimal form, so 1.005
// gives "1.01" although the double is a little below it. A text that is not a
// number comes back unchanged; an empty text or Null gives "".
QString FormatAmount(const QVariant& value, int decimals = 0);
QString FormatAmount(double value, int decimals = 0);
// The same written into out (room for 32 characters) without a QString, for
// the values it can be: its length, or -1 (then FormatAmount makes it).
int FormatAmountChars(double value, int decimals, char* out);
// The formatted value as a number, for callers that store it.
double RoundAmount(double value, int decimals = 2);
// The value to the decimals with an exact half going to the even digit (the
// language's Round), on the same decimal form.
double RoundHalfEven(double value, int decimals);

// Leading number of a text: blanks skipped, optional sign, digits with one
// decimal point and a written exponent; reading stops at the first other
// character ("12abc" 12, "abc" 0, "1,234" 1). A numeric variant is its value.
double Val(const QString& text);
double Val(const QVariant& value);

// --- text

QString Spaces(int n);                           // n blanks; "" for n <= 0
QString RepeatText(const QString& text, int n);  // text n times; "" for n <= 0
// The first width characters when the text is that long; otherwise side "L"
// pads blanks on the right, "R" on the left; any other side gives "".
QString PadText(const QString& text, int width, const QString& side);

// --- dates

// Keeps a date inside the financial year: a date before the start or after
// the end says so ("Validation message") and gives that bound.
QDate CheckFinYearDate(const QDate& yearStart, const QDate& yearEnd, const QDate& date);

// The documents keep their due days in four characters, which the server
// refuses to overflow: a due date at most this many days after the date.
inline constexpr int MaxDueDays = 9999;
inline const QString MsgDueDaysTooFar =
    QStringLiteral("The due date should not be more than 9999 days after the document date.");
// Whether the due date's days from the date fit (an invalid due date does).
bool DueDaysFit(const QDate& docDate, const QDate& dueDate);

// --- last values of a product's lines (implemented in LibFun01Lookups.cpp)
// The library's box for a failed read ("Read the following message.").
void ShowReadError(const DbError& e, const QString& source);
// The product's line in documents (SP, SPDet) of one kind of the company
// and year: mode 1 the latest by document date (then SPId, then SrNo, then
// SPDetId), 2 the earliest, 3 the latest dated up to `date` (modes 1 and 2
// do not read the date); its tax type (the number in the first character
// of SPDet.PrdExt5) and tax rate (SPDet.ExRate), both of that one line in
// one read. For kind 99 both come from the product's first OpStk row
// (TaxType, TaxRate). No line, another mode or a Null gives 0; a failure
// is shown and gives 0.
struct LstTrnTax {
    double type = 0;
    double rate = 0;
};
LstTrnTax GetLstTrnTax(Connection& cn, long long prdId, long long docId, int newId, int oldId, int mode,
                       const QDate& date = {});
// The statement GetLstTrnTax runs and its values; "" for another mode.
QString LstTrnTaxText(Connection& cn, long long prdId, long long docId, int newId, int oldId, int mode,
                      const QDate& date, QVariantList& params);
// The latest lines' tax (mode 1) by kinds in turn, each kind read once for
// both fields: the type from the first kind whose type is at least
// `typeFrom`, the rate from the first whose rate is above 0, either else
// the last kind's. No kind is read once both are found; without `withRate`
// the rate is 0 and the type alone decides.
LstTrnTax GetLatestTax(Connection& cn, long long prdId, std::initializer_list<long long> kinds, int newId, int oldId,
                       double typeFrom, bool withRate = true);
// Net cost per unit of the product's first line in the document of the
// company and year: amount = Rate x Qty - Disc1Val - Disc2Val, less the
// document's DiscRate %, plus the line's STaxRate % and AddOthRate %, less its
// LessOthRate %, each of the amount, divided by Qty (by 1 when Qty <= 0).
// 0 without such a line; a failure is shown and gives 0.
double GetDocNetRate(Connection& cnYear, int newId, int oldId, long long spId, long long prdId);
// The product's value of extra field 1 (PrdDetFld, masters); "" when none.
QString GetPrdFldVal(Connection& cnMst, long long prdId);

}  // namespace LibFun01
