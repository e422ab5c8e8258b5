// The unit and the tax type of a sales line chosen from a list, and the line
// profit: the units a product is sold in, what choosing one does to the
// line's rate and MRP, what choosing a tax type does to its actual rate and
// tax. The caller recomputes the bill afterwards.
#pragma once

#include "core/Connection.h"
#include "sales/SalesDoc.h"
#include "trade/LineEntry.h"

#include <QList>
#include <QString>
#include <functional>

namespace LineUnits {

// The product's units and the typed unit's look-up are the trade line entry's.
using LineEntry::FillUnitList;
using LineEntry::FindEntry;
using LineEntry::MsgUnitNotFound;
using LineEntry::TitleUnitNotFound;
using LineEntry::UnitNotFoundText;

struct Options {
    int docKind = SalesDoc::KindWholesale;
    int taxPos = 2;     // 1 tax in the footer, 2 in the lines
    int taxOnWhat = 2;  // 2 tax on the rate, other on the MRP
    int decRate = 0;    // decimals of rates; 0 two
    double footerTaxRate = 0;
    int footerTaxType = 0;  // 0 none chosen
};

// A rate per from-unit as a rate per to-unit of the product, to the decimals.
using ConvertRate = std::function<double(long long prdId, int frUnit, int toUnit, double rate, int decimals)>;

// The line takes the unit: its rate and MRP per the product's first unit
// turned into the unit (the quantity stays as typed), its amount, discounts,
// actual rate, first tax and total worked out again.
void ChooseUnit(SalesDoc::SalesLine& line, const SalesDoc::Item& unit, const Options& o, const ConvertRate& convert);
// An empty unit text clears the unit.
void ClearUnit(SalesDoc::SalesLine& line);

// The line takes the tax type: its actual rate, first tax, amount and total
// worked out again.
void ChooseTaxType(SalesDoc::SalesLine& line, const SalesDoc::Item& type, const Options& o);
void ClearTaxType(SalesDoc::SalesLine& line);

// (rate - purchase rate in the line's unit) x quantity.
double CalLineProfit(const ConvertRate& convert, long long prdId, double purRate, double rate, double qty, int unitId,
                     int decRate);
// Column 44 from the line's purchase rate, rate, quantity and unit.
void StoreLineProfit(SalesDoc::SalesLine& line, const ConvertRate& convert, int decRate);

}  // namespace LineUnits
