// Default rates and taxes of a purchase line once its product is placed: the
// rate, actual rate, MRP, stockist and retail rates, tax type and discount
// rates from the company's chosen source (the latest earlier document of the
// same kind, the party's account-group rates or the dated rate history, with
// the opening stock and the master rate behind the first two), and the four
// tax rates from the product's general rate history.
#pragma once

#include "purchase/PurLineContext.h"

namespace PurLineRates {

// The sources by PurRateSys.
enum Source { LastDocument = 0, AccountGroup = 1, RateHistory = 2 };

// GetLstDocRate, GetGrpDiscRate, GetPrtyWRate: write the cells of the line
// (product in column 33, unit in column 34) the source reaches. A failed
// read shows its box in messages and the rest goes on.
void LastDocumentRate(const PurLineContext::Context& c, PurchaseDoc::PurLine& l, QList<Msg::Box>& messages);
void AccountGroupRate(const PurLineContext::Context& c, PurchaseDoc::PurLine& l, QList<Msg::Box>& messages);
void RateHistoryRate(const PurLineContext::Context& c, PurchaseDoc::PurLine& l, QList<Msg::Box>& messages);
// The source the settings choose (any value but 1 and 2: the last document).
void DefaultRates(const PurLineContext::Context& c, PurchaseDoc::PurLine& l, QList<Msg::Box>& messages);

// PickTax: Tax %, SGST %, IGST % and CESS % each the latest positive rate of
// the product's general rows dated on or before the document date; empty
// when there is none.
void PickTax(const PurLineContext::Context& c, PurchaseDoc::PurLine& l, QList<Msg::Box>& messages);

inline const QString LabelRates = QStringLiteral("Get LstPurRate ");
inline const QString LabelPickTax = QStringLiteral("(Pick Tax) ");

}  // namespace PurLineRates
