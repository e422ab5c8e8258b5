// What the line entry of sales and purchases shares: a line's amount, the
// units a product is entered in, and the questions of a typed HSN code.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "trade/TradeDoc.h"
#include "trade/TradeLine.h"

#include <QDate>

#include <QList>
#include <QString>

namespace LineEntry {

// --- the godown of a line

// Closing stock of the product on the date in the godown (all godowns for
// 0), in base units, billed and free together. Throws DbError.
double StockOn(AppState& st, long long prdId, const QDate& date, long long gdnId);
// The same as a displayed line's balance column shows it ("12.00 Stp").
QString BalanceStock(AppState& st, long long prdId, const QDate& date, long long gdnId);
// The godowns a line may name, each with the product's stock in it, by
// name: the company's, or only the location's. Throws DbError.
struct LineGodown {
    long long id = 0;
    QString name;
    QString stock;  // "12.00 Stp"
    QString label() const { return name + QLatin1Char(' ') + stock; }
};
QList<LineGodown> LineGodowns(AppState& st, long long prdId, const QDate& date, bool locationOnly);

// --- a line's amount

struct LineArgs {
    double rate = 0;
    double qty = 0;
    double disc = 0;  // the line's discount values together
    double tax = 0;
    int taxId = 0;         // the line's tax type
    int taxPos = 1;        // 1 tax in the footer, 2 in the lines
    int mrpRate = 2;       // 1 tax on the MRP, 2 tax on the rate
    double addOnFG = 0;    // value of the line's add-on free goods
    double addOther = 0;   // carried, not part of the amount
    double lessOther = 0;  // carried, not part of the amount
};
// Rate x quantity less discount, plus the add-on free goods; with tax in the
// lines the tax is added too, except on a line of type 6 taxed on the MRP,
// whose amount holds its tax already.
double CalTotAmt(const LineArgs& a);

// --- a batch chosen for a line

// The quantity a line keeps when a batch is chosen for it: what the line
// holds (else 1), never more than the batch has left.
double BatchChoiceQty(double onLine, double available);
// The rate a line takes from its chosen batch: the batch's rate, or the
// line's own (its sales rate) when the batch has none.
double BatchChoiceRate(double batchRate, double onLine);

// --- the product's units

// A batch line in the unit chosen: its balance (stock, in the first unit)
// as the quantity, and its rate and MRP per first unit (basRate,
// mrpPerBase) converted and rounded to the places given.
struct UnitFigures {
    double qty = 0;
    double rate = 0;
    double mrp = 0;
};
UnitFigures BatchInUnit(AppState& st, const TradeLine& l, int unit, int places);

inline const QString MsgUnitNotFound = QStringLiteral("The following Unit not found in master.");
inline const QString TitleUnitNotFound = QStringLiteral("Informative message");
// The not-found message of a typed unit.
QString UnitNotFoundText(const QString& typed);

// The product's first, second and third units (short name and id), in that
// order, those that are set; empty when the product is missing. Throws
// DbError.
QList<TradeDoc::Item> FillUnitList(Connection& cnMst, long long prdId);
// The first entry whose name is the typed text (trimmed, any case); -1 when
// none.
int FindEntry(const QList<TradeDoc::Item>& list, const QString& typed);

// --- the HSN code

inline const QString TitleInformation = QStringLiteral("Information message");
inline const QString TitleConfirmation = QStringLiteral("Confirmation message");
inline const QString MsgHsnStored = QStringLiteral("Successfully stored new HSN code in product master.");
inline const QString LabelValidating4 = QStringLiteral("(Validating 4th Part) ");
// The question when a typed HSN code differs from the master's.
QString HsnDiffersQuestion(const QString& typed, const QString& master);
// The question when blanks would replace the master's code.
QString HsnBlankQuestion(const QString& typed);

}  // namespace LineEntry
