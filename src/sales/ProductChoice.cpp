/*
 * Puts a product on a bill line in two ways: a typed code is looked up and handed to the line
 * fill, while a key on the name cell goes through the picker and, for an unknown name, the quick
 * add. Both work on the lines of the shared State, whose last line is open for entry; by name, a
 * line above it is changed only after the whole bill is emptied. Hooks and dialogs are tested
 * before each call, and a missing picker counts as nothing chosen.
 */
#include "sales/ProductChoice.h"

#include "core/DbError.h"
#include "core/LibFun03.h"
#include "core/Msg.h"
#include "stock/StockSql.h"
#include "trade/TradeDoc.h"

using namespace SalesDoc;

namespace ProductChoice {

namespace {

constexpr int kMaxParts = 5;

// Also true for a row past the end and for an empty list, so callers check the range of the row
// first.
bool isLastRow(const State& s, int row) { return row >= s.lines.size() - 1; }

void removeLine(State& s, int row, const LineFill::Hooks& h)
{
    LineFill::DeleteGridRow(s.lines, row);
    if (h.calNet)
        h.calNet();
}

void colour(const State& s, int row, const LineFill::Hooks& h)
{
    if (h.prdSetColor && row >= 0 && row < s.lines.size())
        h.prdSetColor(row, s.lines.at(row).prdId());
}

}  // namespace

QString NotFoundQuestion(const QString& name)
{
    return QStringLiteral("The following product not found in master.\r\n") + name +
           QStringLiteral("\r\n\r\nDo you want to add in master?");
}

QString PickerSeed(int key, const QString& cellText)
{
    if (key == 32)
        return cellText;
    if (key == 8)
        return cellText.left(cellText.size() - 1);
    // A key without a character gives a negative or zero code, which must not reach QChar.
    if (key <= 0)
        return QString();
    return QString(QChar(key)).toUpper();
}

// "A-B-C-D-E-F" gives the parts A to E and the name "A-B-C-D-E"; a name without a dash is a single
// part.
QuickAdd QuickAddOf(const QString& typed)
{
    QuickAdd q;
    q.parts = typed.split(QLatin1Char('-')).mid(0, kMaxParts);
    q.name = q.parts.join(QLatin1Char('-'));
    return q;
}

bool ValidProductCode(AppState& st, const LineFill::Context& c, State& s, LineFill::Memory& m, int row,
                      const QString& typed, const LineFill::Hooks& h)
{
    if (row < 0 || row >= s.lines.size())
        return false;
    if (typed.isEmpty()) {
        s.lines[row].code = QString();
        s.lines[row].name = QString();
        if (!isLastRow(s, row))
            removeLine(s, row, h);
        // After a removal the next line has moved up into this row, so the colour follows the
        // product that now stands there.
        colour(s, row, h);
        return true;
    }
    long long prdId = 0;
    // A failed lookup leaves prdId at 0, so after its own message the code is refused below like
    // an unknown one.
    try {
        prdId = TradeDoc::ProductIdByCode(st, typed);
    } catch (const DbError& e) {
        Msg::show({TitleProductCode, e.userText(LabelProductCode, DbError::Form::Described), Msg::Icon::Information});
    }
    if (prdId < 1) {
        Msg::show({TitleValidation, DocChecks::MsgUnknownProduct, Msg::Icon::Information});
        return false;
    }
    if (h.prdSetColor)
        h.prdSetColor(row, prdId);
    LineFill::SelectProduct(st, c, s, m, row, prdId, h);
    return true;
}

Result ShowProduct(AppState& st, const LineFill::Context& c, State& s, LineFill::Memory& m, int row, int key,
                   const LineFill::Hooks& h, const Dialogs& d)
{
    if (row < 0 || row >= s.lines.size())
        return Result::Refused;
    if (!isLastRow(s, row)) {
        if (Msg::show({QString(), MsgReselect, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
            return Result::Refused;
        // From here the old lines are gone, even if the picker is then closed without a choice;
        // row must follow to the one line left.
        s.lines = {EmptyLine(1)};
        row = 0;
        // The totals must not keep showing the lines just removed.
        if (h.calNet)
            h.calNet();
    }

    const QString seed = PickerSeed(key, CellText(s.lines.at(row), ColName));
    Chosen chosen = d.pickProduct ? d.pickProduct(seed) : Chosen();
    if (chosen.prdId == 0) {
        if (chosen.name.isEmpty())
            return Result::NothingChosen;
        if (!Msg::ask(NotFoundQuestion(chosen.name), TitleConfirm)) {
            s.lines[row].productId = std::nullopt;
            s.lines[row].name = QString();
            if (!isLastRow(s, row))
                removeLine(s, row, h);
            return Result::Cleared;
        }
        const QuickAdd q = QuickAddOf(chosen.name);
        // The quick add's answer replaces chosen as a whole, so the unit from the picker is set
        // aside and put back.
        const long long pickedUnit = chosen.unitId;
        chosen = d.addProduct ? d.addProduct(q.parts, q.name) : Chosen();
        chosen.unitId = pickedUnit;
        if (chosen.prdId < 1)
            return Result::NothingChosen;
    }

    if (h.prdSetColor)
        h.prdSetColor(row, chosen.prdId);
    s.lines[row].sr = row + 1;
    s.lines[row].productId = chosen.prdId;
    const LineFill::Outcome o =
        LineFill::FillByName(st, c, s, m, row, chosen.prdId, {chosen.name, chosen.code, chosen.unitId}, h);
    // Shown for a removed line too, since the note depends on the product, party and bill date and
    // not on the line.
    if (d.showNote)
        d.showNote(LibFun03::GetLstSalText(st, chosen.prdId, c.prices.partyId, StockSql::year(st), c.prices.billDate));
    return o == LineFill::Outcome::Filled ? Result::Filled : Result::Removed;
}

}  // namespace ProductChoice
