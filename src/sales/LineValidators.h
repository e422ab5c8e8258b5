// The checks of a typed cell of a sales bill line: each column's validator
// tests the editor's text, writes the cell and the cells of the line that
// follow from it, and says whether the bill is to be recomputed, what to show
// and where the grid's cursor goes. The grid window calls Validate when Enter
// commits its text editor; tests call it the same way.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"
#include "sales/BatchLineRules.h"
#include "sales/SalesDoc.h"
#include "trade/LineEntry.h"
#include "trade/TradeFooter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace LineValidators {

// The footer tax the lines read while tax is entered in the footer.
using FooterTax = TradeFooter::Tax;

// Asks a question and gives the button pressed; empty: Msg::show.
using Ask = std::function<Msg::Button(const Msg::Box&)>;

// What the validators read of the window besides the grid.
struct Context {
    Context(AppState& st, const SalesDoc::Settings& settings, int docKind);
    // With the date, the party and the new-document flag of the window's state.
    Context(AppState& st, const SalesDoc::Settings& settings, const SalesDoc::State& state, int docKind);

    AppState& st;
    SalesDoc::Settings settings;  // iTaxPos, iMRPRate (tax on: 2 rate, else MRP), intDecRate,
                                  // intAddOthOpt, strRateSys, strCtrlSalRate, strDiscReq, intNegStock
    int docKind = 0;              // intLocalDocId
    QDate docDate;                // DTPDate
    long long partyId = 0;        // the party's ActId
    int partyType = 0;            // ActDet.MWLL of the party
    FooterTax footer;
    bool newDoc = true;             // blnAddMode: false while a saved bill is edited
    bool dontUpdateStock = false;   // ChkUpStk
    BatchLines::Services services;  // conversions (the quantity cells and the profit)
    Ask ask;

    // The retail second discount's net rate and its share of the rate, as
    // the last reverse calculation left them.
    double netRate = 0;
    double netPct = 0;
};

// Where the grid's cursor goes once the window has handled the result.
enum class Cursor {
    Editor,         // refused: the editor keeps the focus and its text
    Stay,           // the editor closes over the same cell
    NextLineStart,  // the editor closes; the first column of the next line
};

struct Result {
    // false: the column's text belongs to another routine (product by code,
    // the product picker, the unit and tax-type lists, the date picker); the
    // line is untouched.
    bool handled = true;
    bool accepted = false;
    bool recompute = false;    // recompute the bill (CalNet) now
    QList<Msg::Box> messages;  // to show, in order, after the call
    Cursor cursor = Cursor::Stay;
};

// Commits the editor's text on cell (row, col): runs the column's validator,
// then, when it accepts, stores the value in its final form (rates with the
// rate decimals, other numbers with two, the HSN code and the batch as text);
// an empty text clears the cell whatever the validator answered.
Result Validate(Context& c, QList<SalesDoc::SalesLine>& lines, int row, int col, const QString& text);

// True for the columns whose text Validate handles.
bool Handles(int col);

// The box for a number typed into the column outside its sane range (see
// NumberRange); an empty text when it is in range or the column holds none.
QString RangeMessage(int col, const QString& text);

// Texts of the validators' boxes.
inline const QString MsgBelowPurRate = QStringLiteral("You are selling rate is less than purchase rate Rs. ");
inline const QString TitleControl = QStringLiteral("Control message");
inline const QString MsgPositive = QStringLiteral("Please enter positive value.");
using LineEntry::MsgHsnStored;
using LineEntry::TitleConfirmation;
using LineEntry::TitleInformation;
inline const QString LabelValidating = QStringLiteral("Validating ");
using LineEntry::HsnBlankQuestion;
using LineEntry::HsnDiffersQuestion;
using LineEntry::LabelValidating4;

}  // namespace LineValidators
