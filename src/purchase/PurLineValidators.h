// The checks of a value typed into a cell of a purchase line: one validator
// per column (HSN code, batch, best before, expiry, quantities and the money
// columns), and the Enter handling of the unit and tax-type lists. Each tests
// the value, writes the cell and what follows from it on the line, and says
// whether the footer is to be recomputed, what to show and where the cursor
// goes. The product code (column 1) and the product picker (column 2) are
// PurLineFill's.
#pragma once

#include "purchase/PurLineContext.h"

#include <QList>
#include <QString>

namespace PurLineValidators {

using PurLineContext::Context;
using PurLineContext::Result;

// Commits the text editor's text on lines[row], column col (ValidCol): runs
// the column's validator and, when it accepts a text that is not empty,
// stores the text in the column's form (columns 3 and 4 as typed, 7 the
// date, 9 a plain number, rates and percentages in the rate decimals, the
// rest with two decimals). An empty text runs the validator with 0 and keeps
// the cell as the validator leaves it; the cursor stays. Before a text that
// is not empty the window sets the footer's typed box to none
// (PurFooter::Edit::code = PurFooter::None); when the result asks, it runs
// PurFooter::Compute over the lines.
Result Validate(Context& c, QList<PurchaseDoc::PurLine>& lines, int row, int col, const QString& text);

// True for the columns Validate handles.
bool Handles(int col);

// The box for a number typed into the column outside its sane range (see
// NumberRange); an empty text when it is in range or the column holds none.
// A negative MRP stays allowed.
QString RangeMessage(int col, const QString& text);

// The units of the line's product for the unit list (PopUnit): first,
// second and third unit, those that are set. Throws DbError.
QList<TradeDoc::Item> UnitList(AppState& st, long long prdId);

// The unit-conversion label (lblUnitconv) of the product, shown again after
// the conversion dialog (cmdChange): its first conversion as "BOX = 10 X
// STRIP", or "No Conversion". Throws DbError.
QString UnitConversionText(AppState& st, long long prdId);
inline const QString NoConversion = QStringLiteral("No Conversion");

// Enter in the unit list (CboUnit1) with its text: the line takes the unit
// and the purchase rate of the product in it.
Result ChooseUnit(Context& c, QList<PurchaseDoc::PurLine>& lines, int row, const QList<TradeDoc::Item>& units,
                  const QString& text);

// Enter in the tax-type list (cboTaxType) with its text and the code of its
// selected entry (0: none selected).
Result ChooseTaxType(Context& c, QList<PurchaseDoc::PurLine>& lines, int row, const QString& text, int selectedCode);

// Texts of the validators' boxes.
inline const QString MsgExpired = QStringLiteral("This Product is already expired.");
inline const QString MsgExpiringThisMonth = QStringLiteral("This product is expiring in this month");
inline const QString TitleExpiry = QStringLiteral("Expiry date control Message");
QString ExpiringInMonthsText(int months);
inline const QString MsgQtyNegative = QStringLiteral("New Quantity results in  negative stock.");
inline const QString MsgFreeQtyNegative = QStringLiteral("New Quantity results in negative stock.");
inline const QString TitleQtyNegative = QStringLiteral("Message");
inline const QString LabelValidating = QStringLiteral("Validating ");
inline const QString TitleBestBefore = QStringLiteral("Inforamtion Message");

}  // namespace PurLineValidators
