// Choosing the product of a bill line: by the code typed in the code cell, or
// by name through the product picker, with the offer to add a name that is
// not in the master. Hands the product to the line fill and, for the
// by-name way, gives the note of the product's last sale to the party. The
// window plugs in the picker, the quick product add and its note area.
#pragma once

#include "core/AppState.h"
#include "sales/LineFill.h"
#include "sales/SalesDoc.h"
#include "trade/DocChecks.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ProductChoice {

using DocChecks::TitleValidation;
inline const QString LabelProductCode = QStringLiteral("(Product code) ");
inline const QString TitleProductCode = QStringLiteral("Information message");
inline const QString MsgReselect = QStringLiteral("If you want to change the existing selected product then \r"
                                                  " You will have to reselect all products, do you want to continue?");
inline const QString TitleConfirm = QStringLiteral("Confirmation question");
// The question for a typed name that matches no product.
QString NotFoundQuestion(const QString& name);

// What the picker or the quick add hands back (lngSelPrdId, strselPrdName,
// strSelPrdCode, lngSelUnitId).
struct Chosen {
    long long prdId = 0;  // 0: nothing chosen
    QString name;         // with no product: the text typed in the picker
    QString code;
    long long unitId = 0;
};

// The window's dialogs of the by-name way.
struct Dialogs {
    // The product picker (frmSelectPrd), modal, its search text seeded.
    std::function<Chosen(const QString& seed)> pickProduct;
    // The quick product add (FrmProductAddMaster with blnentrPur), modal,
    // with the name parts for cmbPrd1 to cmbPrd5 and the name for TxtName;
    // prdId 0 when it was closed without saving.
    std::function<Chosen(const QStringList& parts, const QString& name)> addProduct;
    // Clears the note area (picMsg) and shows the text at its top left.
    std::function<void(const QString& text)> showNote;
};

// The picker's search text for the key typed on the name cell: a blank
// takes the cell's text, backspace the text without its last character,
// any other key that character in upper case (a key without one: empty).
QString PickerSeed(int key, const QString& cellText);

// A typed name split at each "-" for the quick add: at most the first five
// parts, and those parts joined by "-".
struct QuickAdd {
    QStringList parts;
    QString name;
};
QuickAdd QuickAddOf(const QString& typed);

// Enter in the code editor of row `row`: true accepts the cell, false keeps
// the editor open (the code was refused with its message).
bool ValidProductCode(AppState& st, const LineFill::Context& c, SalesDoc::State& s, LineFill::Memory& m, int row,
                      const QString& typed, const LineFill::Hooks& h);

enum class Result {
    Refused,        // the change of the line's product was not wanted
    NothingChosen,  // the picker or the quick add was closed without a product
    Cleared,        // the typed name was not added: the line is empty or gone
    Filled,         // the line holds the product
    Removed,        // the product took no batch: its line is gone
};
// A key typed on the name cell of row `row`: asks before a product already
// on the line is changed, opens the picker, offers to add a missing name,
// fills the line and shows the last-sale note.
Result ShowProduct(AppState& st, const LineFill::Context& c, SalesDoc::State& s, LineFill::Memory& m, int row, int key,
                   const LineFill::Hooks& h, const Dialogs& d);

}  // namespace ProductChoice
