// What the purchase line logic reads of the window besides the grid (its
// settings, the header, the footer tax), and what a line routine answers: was
// the value taken, is the footer to be recomputed, which boxes to show and
// where the grid's cursor goes. The grid window fills a Context and calls one
// routine per column when Enter commits an editor; tests call them the same way.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"
#include "purchase/PurFooter.h"
#include "purchase/PurLineAmounts.h"
#include "trade/TradeDoc.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace PurLineContext {

using Ask = PurFooter::Ask;

// The batch stock test of a saved batch line (mdlPhrmTmp::AllowEditDel):
// may the line's batch hold qty (billed plus free, in unitId)? It shows its
// own box when it refuses.
using AllowEditDel = std::function<bool(const PurchaseDoc::PurLine& line, int unitId, double qty)>;

struct Context {
    explicit Context(AppState& st);

    AppState& st;
    PurLineAmounts::Settings settings;
    int docKind = PurchaseDoc::KindPurchase;  // LocalDocId
    QDate docDate;                            // DTPDate
    QDate stockDate;                          // dtDocDate: the date of the batch stock tests
    long long spId = 0;                       // lngTrnId: the document on screen, 0 new
    long long partyId = 0;                    // tag of TxtParty
    int gdnId = 0;                            // tag of CboGdn
    int costId = 0;                           // CboCost
    PurLineAmounts::FooterTax footer;         // CboTax, TxtSTaxRate, TxtSTaxVal
    QDate today = QDate::currentDate();
    Ask ask;                    // questions; empty: Msg::show
    AllowEditDel allowEditDel;  // empty: mdlPhrmTmp::AllowEditDel on the year connection

    Msg::Button askUser(const Msg::Box& box) const;
    bool batchHolds(const PurchaseDoc::PurLine& line, int unitId, double qty) const;
    int applicableTaxType(const PurchaseDoc::PurLine& line) const;
};

// Where the grid's cursor goes once the window has handled the result.
enum class Cursor {
    Editor,         // refused: the editor (or list) stays open with its text
    Stay,           // the editor closes over the same cell
    Right,          // the next column to the right
    Column,         // Result::column of the same row
    NextLineStart,  // column 1 of the next row
};

struct Result {
    bool accepted = false;
    bool recompute = false;    // run the footer (PurFooter::Compute) now
    QList<Msg::Box> messages;  // to show, in order, after the call
    Cursor cursor = Cursor::Stay;
    int column = -1;  // with Cursor::Column
};

// The grid's tax-type list (cboTaxType): name and code.
const QList<TradeDoc::Item>& LineTaxTypes();
// The list's name of a tax type code; empty when no entry carries it.
QString TaxTypeName(int code);

// Boxes of the line routines.
inline const QString TitleInformation = QStringLiteral("Information Message");
Msg::Box Info(const QString& text, const QString& title, Msg::Icon icon = Msg::Icon::Information);

}  // namespace PurLineContext
