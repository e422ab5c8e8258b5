/*
 * Puts a product into a grid line, from a typed code or from the picker, and takes lines out
 * again. ValidPrdCode and SelectPrd settle which product is meant, then both hand over to Fill,
 * which loads the details and works out the money. The last row is the empty entry row and is
 * never removed. Database errors become messages in the Result, so the caller must show those even
 * when the line was accepted.
 */
#include "purchase/PurLineFill.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "purchase/PurLineRates.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "trade/TradeDoc.h"

using namespace PurchaseDoc;
using PurLineContext::Cursor;

namespace PurLineFill {
namespace {

bool isLastRow(const Lines& g, int row) { return row == g.lines.size() - 1; }

PurLine emptyLine(int serial)
{
    PurLine l;
    l.sr = serial;
    return l;
}

void dbError(Result& r, const DbError& e, const QString& label)
{
    r.messages << PurLineContext::Info(e.userText(label, DbError::Form::Numbered), PurLineContext::TitleInformation);
}

// Runs one step of the fill; a failed read is reported and the fill goes on.
template <typename F>
void step(Result& r, const QString& label, F&& f)
{
    // Just DbError is caught. The failed read throws before its assignment, so that field keeps
    // the value it had.
    try {
        f();
    } catch (const DbError& e) {
        dbError(r, e, label);
    }
}

// The line's product and name are cleared; a line that is not the entry
// row goes.
void clearProduct(Lines& g, int row, Result& r, const Hooks& h)
{
    g.lines[row].productId = std::nullopt;
    g.lines[row].name = QString();
    // The entry row has no line to drop, so it is only blanked and the footer need not run.
    if (!isLastRow(g, row)) {
        RemoveLine(g, row, h);
        r.recompute = true;
    }
}

}  // namespace

void RemoveLine(Lines& g, int row, const Hooks& h)
{
    // Refusing the last row also guarantees that a line follows, so g.lines[row] below still
    // exists after the removal.
    if (row < 0 || row >= g.lines.size() - 1)
        return;
    // A line without a saved id adds 0 here, so the list can hold zeros.
    g.delDetIds << g.lines[row].spDetId.value_or(0);
    g.lines.removeAt(row);
    // Serials stay one above the index: with the second of four lines gone, the old third and
    // fourth become 2 and 3.
    for (int i = row; i < g.lines.size(); ++i)
        g.lines[i].sr = i + 1;
    if (h.prdSetColor)
        h.prdSetColor(row, g.lines[row].prdId());
}

void Fill(Context& c, Lines& g, int row, long long prdId, const ProductChoice::Chosen& p, bool byPicker, Result& r,
          const Hooks& h)
{
    AppState& st = c.st;
    // This reference points into the list and may dangle once a line is appended, so the append at
    // the end must stay the last step.
    PurLine& l = g.lines[row];
    const QString label = byPicker ? LabelByName : LabelByCode;
    if (h.prdSetColor)
        h.prdSetColor(row, prdId);
    l.productId = prdId;
    l.name = p.name;
    if (byPicker)
        l.code = p.code;
    step(r, label, [&] {
        l.hsn = LibFun01::GetScalar(StockSql::masters(st),
                                    QStringLiteral("SELECT PrdIdMark FROM PrdMst WHERE PrdId = ?"), {prdId})
                    .toString();
    });
    step(r, label, [&] {
        LibStk01::Position pos = LibStk01::Position::of(st, prdId, c.docDate);
        pos.kind = QStringLiteral("Cl");
        pos.frDate = c.docDate;
        pos.gdnId = c.gdnId;
        pos.locId = st.gintLocId;
        const double balance = LibStk01::GetPos(st, StockSql::year(st), pos);
        l.stock = LibFun01::FormatAmount(balance, 0) + QLatin1Char(' ') + LibStk01::GetUnit(st, prdId, 1);
    });
    l.unitId = p.unitId;
    step(r, label, [&] {
        l.unit = LibFun01::GetScalar(StockSql::masters(st),
                                     QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {p.unitId})
                     .toString();
    });
    // Set before the money is worked out, so the line shows figures at once: an actual rate of 80
    // gives an amount of 80.
    l.qty = 1.0;
    if (byPicker)
        l.mfgDate = c.today;
    step(r, label, [&] {
        l.batchControl = TradeLines::KeepsBatches(LibFun01::GetScalar(
            StockSql::masters(st), QStringLiteral("SELECT PrdNoCtrl FROM PrdMst WHERE PrdId = ?"), {prdId}));
    });
    // Rates must be in place before CalPrdVal. Discounts are cleared after this call so that none
    // it filled in survives on a tax-included line.
    PurLineRates::DefaultRates(c, l, r.messages);
    if (c.applicableTaxType(l) == PurLineAmounts::TaxIncluded)
        PurLineAmounts::ClearDiscounts(l);
    PurLineRates::PickTax(c, l, r.messages);
    // Follows PickTax so that any line taxes it chose are wiped; with tax in the footer the lines
    // must carry none.
    if (c.settings.taxInFooter())
        TradeLines::ZeroTaxes(l);
    PurLineAmounts::CalPrdVal(l, c.settings);
    r.recompute = true;
    // True only when the entry row itself was filled: filling the third of three lines adds an
    // empty one with serial 4, while changing an earlier line adds nothing.
    if (g.lines.last().isProduct())
        g.lines << emptyLine(int(g.lines.size()) + 1);
}

Result ValidPrdCode(Context& c, Lines& g, int row, const QString& code, const Hooks& h)
{
    Result r;
    if (row < 0 || row >= g.lines.size()) {
        r.cursor = Cursor::Editor;
        return r;
    }
    if (code.isEmpty()) {
        g.lines[row].code = QString();
        g.lines[row].name = QString();
        if (!isLastRow(g, row)) {
            RemoveLine(g, row, h);
            r.recompute = true;
        }
        r.accepted = true;
        return r;
    }
    // Stays 0 when the read fails, so the user gets the database error followed by the unknown
    // product message, and the editor stays open.
    long long prdId = 0;
    try {
        prdId = TradeDoc::ProductIdByCode(c.st, code);
    } catch (const DbError& e) {
        dbError(r, e, LabelByCode);
    }
    if (prdId < 1) {
        r.messages << PurLineContext::Info(DocChecks::MsgUnknownProduct, ProductChoice::TitleValidation);
        r.cursor = Cursor::Editor;
        return r;
    }
    ProductChoice::Chosen p;
    // Both reads share one step: if the name fails, the unit is not read either, and Fill still
    // runs with what p holds.
    step(r, LabelByCode, [&] {
        Connection& mst = StockSql::masters(c.st);
        p.name =
            LibFun01::GetScalar(mst, QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ?"), {prdId}).toString();
        p.unitId = (long long)LibFun01::Val(
            LibFun01::GetScalar(mst, QStringLiteral("SELECT PrdUnit1Id FROM PrdMst WHERE PrdId = ?"), {prdId}));
    });
    Fill(c, g, row, prdId, p, false, r, h);
    // Indexed afresh because Fill may have grown the list. Fill leaves the code alone for typed
    // entries, so the typed text is stored here.
    g.lines[row].code = code;
    r.accepted = true;
    r.cursor = Cursor::Right;
    return r;
}

Result SelectPrd(Context& c, Lines& g, int row, const Hooks& h)
{
    Result r;
    if (row < 0 || row >= g.lines.size() || !h.pickProduct) {
        r.cursor = Cursor::Editor;
        return r;
    }
    // Three answers are possible: an id means a product was chosen, a name without an id means
    // nothing matched it, and neither means the picker was left, which changes nothing.
    ProductChoice::Chosen chosen = h.pickProduct();
    if (chosen.prdId == 0 && chosen.name.isEmpty())
        return r;  // the picker was left with Esc
    if (chosen.prdId == 0) {
        const Msg::Box question{ProductChoice::TitleConfirm, ProductChoice::NotFoundQuestion(chosen.name),
                                Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes};
        if (c.askUser(question) != Msg::Yes) {
            clearProduct(g, row, r, h);
            return r;
        }
        const ProductChoice::QuickAdd q = ProductChoice::QuickAddOf(chosen.name);
        // Kept aside because the next line overwrites the whole choice.
        const long long pickedUnit = chosen.unitId;
        chosen = h.addProduct ? h.addProduct(q.parts, q.name) : ProductChoice::Chosen();
        chosen.unitId = pickedUnit;  // the add window leaves the unit as the picker did
        // Reached with 0 when nothing was added or no add window is set; the line is then cleared
        // just as after a refusal.
        if (chosen.prdId == 0) {
            clearProduct(g, row, r, h);
            return r;
        }
    }
    Fill(c, g, row, chosen.prdId, chosen, true, r, h);
    r.accepted = true;
    r.cursor = Cursor::Right;
    return r;
}

}  // namespace PurLineFill
