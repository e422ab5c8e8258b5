// The batch terms of one purchase line (first quantity and free, rates per
// unit, schemes, cash discount, tax, net and landing rates, retail and
// wholesale rates and margins): the figures that follow from what the user
// typed, and the work rows of TempBatchDetail that keep them while the
// document is entered, each workstation's and document's apart.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace BatchDetail {

inline const QString MsgMargin = QStringLiteral("Please Valid Margine");
// Not in the older window, which wrote the expiry box's text whatever it held.
inline const QString MsgNoExpiry = QStringLiteral("Please enter the expiry date of the batch.");

// The tax types of the list, with their ids (there is no 5).
struct TaxType {
    int id;
    QString name;
};
const std::array<TaxType, 5>& TaxTypes();

// The terms as the boxes hold them (texts, as typed or as derived).
struct Terms {
    QString prdCode, prdName, batchNo, expDate, mrp;
    QString qtyPur, qtyFreePur;
    std::array<QString, 3> ratePur;  // per unit 1 to 3
    QString schemeDiscAmt, schemeDiscRate1, schemeDiscRate2, cdDisc;
    int taxId = 0;  // 0: none chosen
    QString taxRate, taxVal, netWCD, lRate;
    QString rMargine = QStringLiteral("0.00");
    std::array<QString, 3> rateSal;
    QString schemeQtySal, schemeFreeSal, schemeDisc1Sal, schemeDisc2Sal;
    QString wMargine = QStringLiteral("0.00");
    std::array<QString, 3> rateSalWS;
    QString schemeQtySalWS, schemeFreeWS, scheme1DiscWS, scheme2DiscWS;
    bool operator==(const Terms&) const = default;
};

// The working rates the scheme boxes leave, for the tax rate's step.
struct Work {
    double rateAftAmt = 0;
    double rateAftSch1 = 0;
    double rateAftSch2 = 0;
    double cdPerUnit = 0;
};

// The product the terms belong to: its units 1 to 3 (0 where it has none),
// converted under the open company.
struct Product {
    long long prdId = 0;
    std::array<int, 3> units{};
};
// Throws DbError.
Product ReadProduct(AppState& st, long long prdId);

// --- number forms
double Val(const QString& text);
QString Format2(double v);
QString Format5(double v);
// The shortest decimal text (15 significant digits).
QString PlainText(double v);
// A net or landing rate as the box shows it: its first five characters, or
// with two decimals where five characters would drop digits of a large rate.
QString ShortRate(double v);

// --- the steps run when a box is left
// The rate of purchase unit `unit` (0 to 2) typed: the other units' rates follow.
void PurRateLeft(AppState& st, const Product& p, Terms& t, int unit);
void SchemeAmtLeft(Terms& t, Work& w);
void SchemeRate1Left(Terms& t, Work& w);
void SchemeRate2Left(Terms& t, Work& w);
// The net rate without cash discount, the tax value and the landing rate.
void TaxRateLeft(Terms& t, Work& w);
// The retail rates from the MRP and the margin; false (nothing changed)
// for a margin of "0" or one that leaves no rate (-100): say MsgMargin.
bool RetailMarginLeft(AppState& st, const Product& p, Terms& t);
// The wholesale rates from the purchase rate with tax and the margin.
void WholesaleMarginLeft(AppState& st, const Product& p, Terms& t);

// --- the work rows

// Whose rows: the workstation and the document being entered there (the
// opener's number for it), and the line's row in the grid.
struct RowKey {
    QString workstation;
    int docKey = 0;
    int srNo = 0;
};

// The expiry box read as a date; none when it holds no date.
std::optional<QDate> ExpiryOf(const QString& text);

// Writes the line's row, replacing the one it had, in one transaction on the
// year connection. Throws DbError after rolling back. The caller refuses
// terms without an expiry first (ExpiryOf).
void SaveRow(AppState& st, const RowKey& key, const Terms& t);
// The line's row; none when it has none. Throws DbError.
std::optional<Terms> ReadRow(AppState& st, const RowKey& key);
// The document's rows go (its window closes). Throws DbError.
void DropRows(AppState& st, const QString& workstation, int docKey);

// A number for a document being entered in this process: the work rows' key.
int NextDocKey();

// --- the terms stored with a saved batch movement

inline constexpr int KindRetailInvoice = 210;

// A batch movement as the window shows it: its kind, the terms it holds
// (the tax rate and value are not among them) and the tax type its batch
// names.
struct Movement {
    int docId = 0;
    Terms terms;
    QString batchTaxKind;  // the batch's PrdExt5
};
// The first stored movement of the product's batch with that number
// (trimmed), of whatever kind; none when there is none. Throws DbError.
std::optional<Movement> FindMovement(AppState& st, long long prdId, const QString& batchNo);
// The first stored movement of the kind in the batch; none when there is
// none. Throws DbError.
std::optional<Movement> MovementOf(AppState& st, long long prdEntId, int docId);
// The tax type a movement selects: VATE when the batch's tax kind starts
// with 0 or no digit, else the line's own (0: none).
int MovementTaxId(const QString& batchTaxKind, int lineTaxId);

}  // namespace BatchDetail
