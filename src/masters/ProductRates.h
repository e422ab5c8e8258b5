// A product's dated rates (PrtyWRate rows of the product, general or of one
// party) as the product-rate window lists, enters and removes them.
#pragma once

#include "core/AppState.h"
#include "masters/ProductLists.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct PrdRateRow {
    long long PrtyWRateId = 0;  // 0: not saved yet
    long long PrdId = 0;
    int UnitId = 0;
    QString RateType = QStringLiteral("1");  // "1" general, "2" party
    QDate RateDate;
    long long ActId = 0;
    double PurRate = 0;
    double SalRate = 0;
    double MRP = 0;
    double RateA = 0;
    double DiscRate = 0;
    int TaxType = 0;
    double TaxRate = 0;
    double SGSTRate = 0;
    double IGSTRate = 0;
    double CESSRate = 0;
};

namespace ProductRates {

// The company's party accounts (groups of type PRTY) by name, case ignored.
QList<NamedRow> Parties(Connection& cnMst, int newId);

// The product's own rows (DefType "1"), newest date first.
QList<PrdRateRow> Rates(Connection& cnMst, int newId, long long prdId);
std::optional<PrdRateRow> Rate(Connection& cnMst, long long prtyWRateId);

// Saves the rate: the row of the same product, unit, kind, party and date is
// rewritten, otherwise a row is added (highest id plus one). Returns the
// refusal or "".
QString Save(AppState& st, PrdRateRow& r);
void Delete(AppState& st, long long prtyWRateId);

inline const QString MsgNoProduct = QStringLiteral("Please select the product.");
inline const QString MsgNoUnit = QStringLiteral("Please select the unit.");
inline const QString MsgNoParty = QStringLiteral("Please select the party.");
inline const QString MsgNoRate = QStringLiteral("Please enter at least one rate.");
inline const QString MsgNegative = QStringLiteral("Rates cannot be below 0.");

}  // namespace ProductRates
