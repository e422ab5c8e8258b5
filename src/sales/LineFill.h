// Filling a bill line once its product is known: the product's code, name,
// units and number control, the stock and a default quantity, the prices,
// discount and tax, the line's amounts; then, for a product sold by batch,
// the batch pop-up and the batch lines it wrote. The window plugs in its
// bill recomputation, row colouring and batch pop-up; tests script them.
#pragma once

#include "core/AppState.h"
#include "trade/BatchPopup.h"
#include "sales/LinePrices.h"
#include "sales/SalesDoc.h"
#include "trade/DocChecks.h"

#include <QList>
#include <QString>
#include <functional>

namespace LineFill {

inline const QString MsgNoLedgerStock = QStringLiteral("There is no ledger stock available for sale");
using DocChecks::TitleValidation;
// Error boxes of the two fills.
inline const QString LabelByCode = QStringLiteral("(SelectProduct0 ");
inline const QString TitleByCode = QStringLiteral("Information message'");
inline const QString LabelByName = QStringLiteral("Show Product ");
inline const QString TitleByName = QStringLiteral("Inforamtion Message");

// The window's settings and header the fill reads.
struct Context {
    LinePrices::Context prices;  // kind, rate system, bill date, party, godown ...
    int taxOnWhat = 2;           // 2 tax on the rate, other on the MRP
    int addOthOpt = 0;           // 2: Add On FG carries the tax on the free quantity
    int negStock = 0;            // below 1 allows negative stock
    int defQtyOne = 0;           // the batch pop-up's default quantity switch
    long long spId = 0;          // lngTrnId: the document on screen, 0 new
    int costId = 0;
};
// The context of a window of the kind with these settings and header values.
Context MakeContext(const AppState& st, const SalesDoc::Settings& s, int docKind, const QDate& billDate,
                    long long partyId, int partyType, int gdnId, int costId, long long spId, int footerTaxId);

// What the window keeps from one fill to the next.
struct Memory {
    int taxId = 0;  // the tax type the fill before left
};

// What the batch pop-up is given (frmPhrmQtyI: its members, setTarget and
// showPhrmQty with params).
struct BatchRequest {
    BatchPopup::Params params;
    BatchPopup::Caller caller;
    int intQty = 0;
    double GetMRP = 0;
    int intDecRateBatch = 0;
};

// The window's side of the fill.
struct Hooks {
    // Recomputes the bill over the lines (CalNet).
    std::function<void()> calNet;
    // Colours the code and name cells of a row by the product (PrdSetColor).
    std::function<void(int row, long long prdId)> prdSetColor;
    // Shows the batch pop-up modally for lines[row]; it writes the chosen
    // batch, or a spread quantity from row on, into the lines. Gives the
    // number of lines written from row on (0 none). The window's kind comes
    // in r.caller.
    std::function<int(QList<SalesDoc::SalesLine>& lines, int row, const BatchRequest& r)> batchPopup;
};

// The product as the picker handed it (by-name fill).
struct Picked {
    QString name;
    QString code;
    long long unitId = 0;  // 0: the product's first unit
};

enum class Outcome {
    Filled,   // the line holds the product
    Removed,  // no batch was taken: the line is gone
};

// Fills row `row` of the lines for the product (the by-code fill,
// SelectProduct). The grid ends with an empty entry row afterwards.
Outcome SelectProduct(AppState& st, const Context& c, SalesDoc::State& s, Memory& m, int row, long long prdId,
                      const Hooks& h);
// The same fill for a product chosen by name.
Outcome FillByName(AppState& st, const Context& c, SalesDoc::State& s, Memory& m, int row, long long prdId,
                   const Picked& p, const Hooks& h);

// Removes lines[row]: the lines below move up and keep consecutive serials;
// the grid keeps at least its entry row. The caller recomputes the bill.
void DeleteGridRow(QList<SalesDoc::SalesLine>& lines, int row);

}  // namespace LineFill
