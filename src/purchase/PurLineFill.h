// Placing a product on a purchase line: by the code typed in column 1
// (ValidPrdCode) or by name through the product picker (SelectPrd), with the
// offer to add a name that matches no product; then the line fill (name,
// HSN code, stock balance, unit, a quantity of 1, the batch-control flag,
// the default rates and taxes and the amounts). Emptying the code of a line,
// or refusing to add a missing name, removes the line. The window plugs in
// its picker, quick product add and row colouring; tests script them.
#pragma once

#include "purchase/PurLineContext.h"
#include "sales/ProductChoice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace PurLineFill {

using PurLineContext::Context;
using PurLineContext::Result;

// The window's lines and the SPDetIds of removed lines (lngDelDetIds).
struct Lines {
    QList<PurchaseDoc::PurLine>& lines;
    QList<long long>& delDetIds;
};

struct Hooks {
    // Colours the row for the product (PrdSetColor).
    std::function<void(int row, long long prdId)> prdSetColor;
    // The product picker (frmSelectPrd), modal: the product chosen, or
    // prdId 0 with the typed text as name (empty when left with Esc).
    std::function<ProductChoice::Chosen()> pickProduct;
    // The quick product add (FrmProductAddMaster) with the name parts for
    // cmbPrd1 to cmbPrd5 and the name for TxtName; prdId 0 when closed
    // without saving. It hands back no unit.
    std::function<ProductChoice::Chosen(const QStringList& parts, const QString& name)> addProduct;
};

// Enter in the code editor of lines[row] (column 1). Accepts an empty code
// (the line is removed unless it is the last, empty one) or a known code
// (the line is filled); refuses an unknown code with its message.
Result ValidPrdCode(Context& c, Lines& g, int row, const QString& code, const Hooks& h);

// A key typed on the name cell of lines[row] (column 2): the picker, then
// the fill, or the offer to add a name that matches no product.
Result SelectPrd(Context& c, Lines& g, int row, const Hooks& h);

// The line fill for product prdId on lines[row]; byPicker also writes the
// code and today's date as the MFG date. The grid ends with an empty entry
// row afterwards.
void Fill(Context& c, Lines& g, int row, long long prdId, const ProductChoice::Chosen& p, bool byPicker, Result& r,
          const Hooks& h);

// Removes lines[row] (not the last, empty one): its SPDetId is listed for
// the save, the lines below move up and keep consecutive serials, and the
// row is coloured for the product that moved into it.
void RemoveLine(Lines& g, int row, const Hooks& h);

inline const QString LabelByCode = QStringLiteral("Validating ");
inline const QString LabelByName = QStringLiteral("Key Press ");

}  // namespace PurLineFill
