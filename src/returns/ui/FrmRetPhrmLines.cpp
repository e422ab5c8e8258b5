// The line side of the stand-alone return windows: keys in the grid, the
// cell editors, the product by code or by name, the batch pop-up of the
// purchase return, the batch-use test of a sales return's saved batch line,
// units, the line tax kind, the line's godown (godown per line) and the
// footer run after every change.
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ListDropDown.h"
#include "returns/ui/FrmRetPhrm.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "trade/LineEntry.h"

#include <QKeyEvent>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace RL = PhrmReturnLines;  // NOLINT

using LineField = TradeLines::Field;

namespace {

using GridEditor::CellEditor;

// How a field's cell is edited.
CellEditor retEntryKind(LineField f)
{
    // Member pointers identify the columns here, so moving a column in the grid leaves its editor
    // kind unchanged.
    if (f == &TradeLine::code || f == &TradeLine::batch)
        return CellEditor::Text;
    if (f == &TradeLine::qty || f == &TradeLine::freeQty || f == &TradeLine::rate || f == &TradeLine::amount ||
        f == &TradeLine::discRate || f == &TradeLine::discVal || f == &TradeLine::taxRate || f == &TradeLine::taxVal ||
        f == &TradeLine::stockistRate || f == &TradeLine::retailRate || f == &TradeLine::mrp)
        return CellEditor::Number;
    if (f == &TradeLine::name || f == &TradeLine::unit || f == &TradeLine::taxType || f == &TradeLine::godown)
        return CellEditor::List;
    if (f == &TradeLine::expiry)
        return CellEditor::Date;
    // Fields named in none of the tests, such as totAmount, end here; Fg_KeyPress opens no editor
    // for them and cellTyped writes nothing.
    return CellEditor::None;
}

bool retBatchLine(const TradeLine& l) { return l.keepsBatches(); }

QDate retExpiry(const TradeLine& l) { return DocRows::ExpiryDay(l.expiry); }

// Needs a number column other than stockistRate and retailRate. cellTyped sorts those two and the
// non-number columns out first, which leaves mrp as the one field that can reach the last return.
RL::Value retValueOf(LineField f)
{
    if (f == &TradeLine::qty)
        return RL::Value::Qty;
    if (f == &TradeLine::freeQty)
        return RL::Value::Free;
    if (f == &TradeLine::rate)
        return RL::Value::Rate;
    if (f == &TradeLine::amount)
        return RL::Value::Amount;
    if (f == &TradeLine::discRate)
        return RL::Value::DiscRate;
    if (f == &TradeLine::discVal)
        return RL::Value::DiscVal;
    if (f == &TradeLine::taxRate)
        return RL::Value::TaxRate;
    if (f == &TradeLine::taxVal)
        return RL::Value::TaxVal;
    return RL::Value::Mrp;
}

}  // namespace

// Enter on it goes back to the code of the same line.
int FrmRetPhrm::lastCol() const { return fieldCol(sales() ? &TradeLine::mrp : &TradeLine::totAmount); }

bool FrmRetPhrm::numberColumn(int col) const { return retEntryKind(fieldAt(col)) == CellEditor::Number; }

// The braces fill the fields by position, so their order must match RL::FillArgs. The godown is
// the document's; fillLine and godownChosen put the line's own in its place.
RL::FillArgs FrmRetPhrm::fillArgs() const { return {kind.docId, DTPDate->date(), state.ids.partyId, state.ids.gdnId}; }

long long FrmRetPhrm::lineGodownOf(const TradeLine& l) const
{
    // A line that has no godown yet gives 0 here, not the document's godown.
    return kind.lineGodown ? l.gdnId.value_or(0) : state.ids.gdnId;
}

void FrmRetPhrm::moveRight()
{
    const int col = gridCol();
    // On the last column the cursor stays where it is.
    if (col < Fg->model()->columnCount() - 1)
        setGridCell(gridRow(), col + 1);
}

// Asks whether a saved batch could bear the line standing at qty in unitId. Callers pass 0 to ask
// whether the line may change or go altogether, and Qty plus Free Qty to ask about a new figure. A
// negative gdnId stands for the document's godown.
bool FrmRetPhrm::batchAllows(const TradeLine& l, int unitId, double qty, long long gdnId)
{
    // Purchase returns and lines without a stored batch id have nothing to test and pass.
    if (!sales() || l.prdEntId.value_or(0) <= 0)
        return true;
    bool allowed = true;
    step(QStringLiteral("Validating "), [&] {
        allowed = mdlPhrmTmp::AllowEditDel(m_st, *m_st.gcnYear, m_st.gintNewId, m_st.gintOldId, m_checkDate,
                                           int(gdnId >= 0 ? gdnId : state.ids.gdnId), m_st.gintLocId, unitId, l.prdId(),
                                           l.prdEntId.value_or(0), QString::number(state.lngTrnId), kind.docId, qty);
    });
    return allowed;
}

bool FrmRetPhrm::checkGridRow(int row)
{
    // A row outside the list or without a product, such as the empty last one, passes, so the
    // cursor can leave it freely.
    if (row < 0 || row >= state.lines.size() || !state.lines[row].isProduct())
        return true;
    const TradeLine& l = state.lines[row];
    // A sales return needs both the amount and the total above zero; a purchase return is held to
    // the total alone.
    if ((sales() && l.amount.value_or(0) <= 0) || l.totAmount.value_or(0) <= 0) {
        Msg::show({QStringLiteral("Validation message"), RL::MsgLeaveZero, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    if (kind.lineGodown && l.gdnId.value_or(0) <= 0) {
        Msg::show({QStringLiteral("Message"), PhrmReturnDoc::MsgLineGodown, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

// Decides whether a key may open an editor in the current cell. The tests run from the left of the
// grid to the right, each asking for what the columns further on depend on: product, expiry,
// godown, quantity, amount. The first one that fails shows its message and opens nothing.
void FrmRetPhrm::Fg_KeyPress(int key)
{
    // A new document is tested as of the date now on the form. For a loaded one m_checkDate is
    // left as it was, and batchAllows reads it either way.
    if (state.blnNewDoc)
        m_checkDate = DTPDate->date();
    const auto [row, col, keyed] = keyedLine();
    if (!keyed)
        return;
    const TradeLine& l = *keyed;
    // Enter only moves the cursor, so it is dealt with before any test that could show a message.
    if (key == GridEditor::kEnterKey) {
        if (col >= lastCol())
            setGridCell(row, fieldCol(&TradeLine::code));
        else
            moveRight();
        return;
    }
    const LineField f = fieldAt(col);
    const CellEditor entry = retEntryKind(f);
    // The range relies on code, batch and expiry standing in this order in the grid, with the
    // columns that identify the product and batch between them.
    const bool batchCols = col >= fieldCol(&TradeLine::code) && col <= fieldCol(&TradeLine::expiry);
    // A batch product's batch and expiry come from the pop-up.
    if (!sales() && (f == &TradeLine::batch || f == &TradeLine::expiry) && retBatchLine(l))
        return;
    if (entry == CellEditor::None)
        return;
    // Changing the product or batch takes the saved quantity out of the old batch, so the batch is
    // asked whether it can do with 0 before the editor opens.
    if (sales() && batchCols && l.prdEntId.value_or(0) > 0 &&
        !batchAllows(l, static_cast<int>(l.unitId.value_or(0)), 0)) {
        Msg::show({QString(), RL::MsgInUseChange, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        Fg->setFocus();
        return;
    }
    // A purchase return with one godown for the whole document needs it before any line is edited,
    // because fillArgs hands it to the product lookup.
    if (!sales() && !kind.lineGodown && state.ids.gdnId <= 0) {
        Msg::show({QStringLiteral("Message"), PhrmReturnDoc::MsgNoGodown, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        CboGdn->setFocus();
        return;
    }
    // The code and name columns stay open on an empty line, since the product is entered there.
    if (col > fieldCol(&TradeLine::name) && !l.isProduct())
        return gridMessage(QStringLiteral("Validation message"), RL::MsgNoProduct);
    if (sales() && col > fieldCol(&TradeLine::expiry) && RL::ExpiredTooLong(retExpiry(l), DTPDate->date()))
        return gridMessage(QStringLiteral("Message"), RL::MsgExpiredLine);
    if (kind.lineGodown && col > fieldCol(&TradeLine::godown) && l.gdnId.value_or(0) <= 0)
        return gridMessage(QStringLiteral("Validation Message"), RL::MsgNoLineGodown, Msg::Icon::Warning);
    // The first column that needs a quantity is Free Qty in a sales return and the rate in a
    // purchase return; Qty itself must stay reachable while it is 0.
    if (col >= fieldCol(sales() ? &TradeLine::freeQty : &TradeLine::rate) && l.qty.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), RL::MsgZeroQty, Msg::Icon::Warning);
    if (col >= fieldCol(&TradeLine::discRate) && l.amount.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), RL::MsgZeroAmount, Msg::Icon::Warning);
    // An amount of 500 with a discount of 500 leaves 0 to tax, so the columns from the tax kind on
    // stay closed.
    if (!sales() && !kind.lineGodown && col >= fieldCol(&TradeLine::taxType) &&
        l.amount.value_or(0) - l.discVal.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), RL::MsgAmountIsDiscount, Msg::Icon::Warning);
    // The callback opens the list columns. It holds f by reference and so must run before this
    // function returns; row and col come from a structured binding and are copied in by name. The
    // last branch is the tax kind, which opens only while its column has a width.
    openKeyedEditor(entry, key, [&, row = row, col = col](int key) {
        if (f == &TradeLine::name)
            productByName(row, key);
        else if (f == &TradeLine::unit)
            openUnitList(row, fieldCol(&TradeLine::unit), key);
        else if (f == &TradeLine::godown)
            openGodownList(row, key);
        else if (columnWidth(col) > 0)
            placeEditor(cboTaxType);
    });
}

// A sales return's saved batch line goes only while the batch allows it.
bool FrmRetPhrm::lineRemovable(int row)
{
    if (state.blnNewDoc)
        m_checkDate = DTPDate->date();
    const TradeLine& l = state.lines[row];
    // The quantity 0 asks the batch about its state once this line is gone.
    if (sales() && l.prdEntId.value_or(0) > 0 && !batchAllows(l, static_cast<int>(l.unitId.value_or(0)), 0)) {
        Msg::show({QString(), RL::MsgInUseDelete, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

// Enter on the last column goes back to the code of the same line.
void FrmRetPhrm::typedCellDone(int col)
{
    if (col >= lastCol())
        setGridCell(gridRow(), fieldCol(&TradeLine::code));
    else
        moveRight();
}

// The check of a typed cell; it writes the cell and what follows from it.
bool FrmRetPhrm::cellTyped(int col, const QString& text)
{
    // True means the text was dealt with, false that it was not taken. The tests against the batch
    // come before the write, so a refused quantity leaves the line as it was.
    const int row = gridRow();
    if (row < 0 || row >= state.lines.size())
        return false;
    const LineField f = fieldAt(col);
    if (f == &TradeLine::code)
        return productByCode(row, text);
    TradeLine& l = state.lines[row];
    if (f == &TradeLine::batch) {
        if (!text.isEmpty())
            l.batch = text;
        // The stored batch id follows the typed text whatever the lookup finds. The expiry is
        // replaced only by a valid date, so one already on the line survives a batch without it.
        if (sales()) {
            RL::FoundBatch b;
            step(QStringLiteral("Validating "), [&] { b = RL::FindBatch(m_st, l.prdId(), text); });
            l.prdEntId = b.prdEntId;
            if (b.expiry.isValid())
                l.expiry = b.expiry;
        }
        refreshLines();
        return true;
    }
    // List and date cells are written by their own handlers, such as unitChosen and
    // DTPFgDate_Enter, so there is nothing to store here.
    if (retEntryKind(f) != CellEditor::Number)
        return true;
    const double v = LibFun01::Val(text);
    // These two rates are stored as typed and enter no other figure here, so neither the line nor
    // the footer is worked out again.
    if (f == &TradeLine::stockistRate || f == &TradeLine::retailRate) {
        f.set(l, v);
        refreshLines();
        return true;
    }
    const RL::Value what = retValueOf(f);
    // An emptied quantity, rate or amount is refused, while an emptied discount, tax or MRP goes
    // on with the number Val makes of the empty text.
    if (text.isEmpty() && (what == RL::Value::Qty || what == RL::Value::Rate || what == RL::Value::Amount))
        return false;
    if (what == RL::Value::Qty && v > 0) {
        // Free goods come out of the same batch, so the typed quantity is tested together with the
        // free quantity already on the line.
        if (sales() && !batchAllows(l, static_cast<int>(l.unitId.value_or(0)), v + l.freeQty.value_or(0))) {
            Msg::show({QStringLiteral("Message"), RL::MsgQtyNegative, Msg::Icon::Information, Msg::Ok, Msg::Ok});
            return false;
        }
        // The balance of a purchase return's batch is compared in the base unit. With 25
        // available, 3 boxes that convert to 30 are refused and 2 that convert to 20 are accepted.
        if (!sales() && retBatchLine(l)) {
            double base = v;
            step(QStringLiteral("Validating "), [&] {
                base = LibStk01::ReadCnvQty(m_st, m_st.gintNewId, l.prdId(), static_cast<int>(l.unitId.value_or(0)),
                                            int(l.baseUnitId.value_or(0)), v);
            });
            // Without a base unit, or when the line is already in it, the typed number itself is
            // compared and the converted one is dropped.
            if (l.baseUnitId.value_or(0) <= 0 || l.baseUnitId == l.unitId.value_or(0))
                base = v;
            if (base > l.available.value_or(0)) {
                Msg::show({QStringLiteral("Validation message"), RL::MsgOverBalance, Msg::Icon::Information, Msg::Ok,
                           Msg::Ok});
                return false;
            }
        }
    }
    // The mirror of the quantity test: the new free quantity is added to the quantity on the line.
    if (what == RL::Value::Free && sales() &&
        !batchAllows(l, static_cast<int>(l.unitId.value_or(0)), l.qty.value_or(0) + v)) {
        Msg::show({QStringLiteral("Message"), RL::MsgQtyNegative, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    // RL::Typed has the last word on the value; when it refuses, the grid and the footer are not
    // refreshed.
    if (!RL::Typed(l, what, v, lineRules()))
        return false;
    refreshLines();
    CalFooter();
    return true;
}

bool FrmRetPhrm::productByCode(int row, const QString& text)
{
    // A blank code takes the line away. The last row must remain as the place for the next
    // product, so it is emptied instead of removed.
    if (text.trimmed().isEmpty()) {
        if (row == state.lines.size() - 1) {
            state.lines[row].code = QString();
            state.lines[row].name = QString();
            refreshLines();
        } else {
            removeLine(row);
        }
        return true;
    }
    const long long prdId = productOfCode(text);
    // An unknown code leaves the line as it was.
    if (prdId < 1)
        return false;
    // The code has to be on the line before fillLine runs, because a line started afresh there
    // keeps only its number and its code.
    state.lines[row].code = text;
    fillLine(row, prdId);
    return true;
}

void FrmRetPhrm::productByName(int row, int key)
{
    const ProductChoice::Chosen c =
        pickProduct(ProductChoice::PickerSeed(key, cellText(row, fieldCol(&TradeLine::name))));
    // Neither id nor name means the product was cleared: the last row is emptied and another one
    // is removed. A name without an id changes nothing.
    if (c.prdId <= 0 || c.name.isEmpty()) {
        if (c.name.isEmpty()) {
            if (row == state.lines.size() - 1) {
                state.lines[row].productId = std::nullopt;
                state.lines[row].name = QString();
                refreshLines();
            } else {
                removeLine(row);
            }
        }
        Fg->setFocus();
        return;
    }
    state.lines[row].code = c.code;
    fillLine(row, c.prdId);
    Fg->setFocus();
}

void FrmRetPhrm::fillLine(int row, long long prdId)
{
    TradeLine& l = state.lines[row];
    // Another product starts the line afresh: its godown, batch and figures go.
    if (kind.lineGodown && l.prdId() != prdId) {
        TradeLine fresh;
        fresh.sr = l.sr;
        fresh.code = l.code;
        l = fresh;
    }
    RL::FillArgs args = fillArgs();
    args.gdnId = lineGodownOf(l);
    bool found = false;
    // Both a failed step and a product that was not found stop here, before a new empty row is
    // added or a batch is asked for.
    if (!step(QStringLiteral("Validating "), [&] { found = RL::FillProduct(m_st, l, prdId, args, lineRules()); }))
        return;
    if (!found)
        return;
    // Keeps an empty row at the end for the next product. The append can move the list's storage,
    // so l must not be used below it; the line is read again by its index.
    if (state.lines.last().isProduct())
        state.lines.append(TradeLine{});
    refreshLines();
    CalFooter();
    // With a godown per line the batch is chosen with the godown.
    if (!sales() && !kind.lineGodown && retBatchLine(state.lines[row]))
        chooseBatch(row);
}

// The pop-up writes the batch, its whole balance as the quantity and its
// rates; a line left without a batch goes.
void FrmRetPhrm::chooseBatch(int row)
{
    // pickBatch may be unset, and then the line is judged by the balance it already has.
    if (pickBatch)
        pickBatch(row);
    // The row is tested again because the list may be shorter once the pop-up has closed.
    if (row >= state.lines.size())
        return;
    TradeLine& l = state.lines[row];
    // The balance tells whether a batch was chosen, which is why godownChosen resets it before
    // calling here.
    if (l.available.value_or(0) <= 0) {
        removeLine(row);
        txtGrid->clear();
        return;
    }
    RL::Compute(l, lineRules());
    refreshLines();
    CalFooter();
}

void FrmRetPhrm::unitChosen(int row)
{
    TradeLine& l = state.lines[row];
    const std::optional<TradeDoc::Item> chosen = enteredUnit(l);
    if (!chosen)
        return;
    const int unit = int(chosen->id);
    // The number stays the same when a sales return changes its unit: 5 and 1 free in strips
    // become 5 and 1 free in boxes, so the batch is asked about 6 boxes.
    if (sales() && !batchAllows(l, unit, l.qty.value_or(0) + l.freeQty.value_or(0))) {
        Msg::show({QStringLiteral("Message"), RL::MsgUnitNegative, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        CboUnit1->setFocus();
        return;
    }
    // The work is done on a copy, and the line is replaced only after the step succeeds. A failed
    // lookup therefore cannot leave the new unit beside the old rate.
    TradeLine changed = l;
    changed.unit = chosen->name;
    changed.unitId = unit;
    const bool ok = step(QStringLiteral("Key Press "), [&] {
        if (sales()) {
            // The same number now counts in the new unit, at its list rate.
            changed.rate = RL::ListRate(m_st, changed, fillArgs());
            return;
        }
        // The batch's balance and rates, kept per first unit, in the new unit.
        const LineEntry::UnitFigures f = LineEntry::BatchInUnit(m_st, changed, unit, 2);
        changed.qty = f.qty;
        changed.rate = f.rate;
        changed.mrp = f.mrp;
    });
    if (!ok)
        return;
    const RL::Rules rules = lineRules();
    RL::Compute(changed, rules);
    changed.totAmount = RL::Total(changed, rules, true);
    l = changed;
    refreshLines();
    CalFooter();
    hideEditor(CboUnit1);
    moveRight();
}

void FrmRetPhrm::taxKindChosen(int row)
{
    TradeLine& l = state.lines[row];
    if (!enteredTaxType(l, cboTaxType->currentIndex()))
        return;
    const RL::Rules rules = lineRules();
    // Only the tax and the total are worked out again; amount and discount stay. The tax is stored
    // first, so that RL::Total gets a line that already carries it.
    l.taxVal = RL::LineTax(l, rules);
    l.totAmount = RL::Total(l, rules, false);
    refreshLines();
    CalFooter();
    hideEditor(cboTaxType);
    moveRight();
}

void FrmRetPhrm::DTPFgDate_Enter()
{
    const int row = gridRow();
    if (row < 0 || row >= state.lines.size())
        return;
    TradeLine& l = state.lines[row];
    const QDate d = DTPFgDate->date();
    // The flag covers the write, the redraw and the hiding of the editor, and is dropped before
    // the cursor moves on.
    m_committed = true;
    // An invalid date clears the expiry, and the cursor then stays in the cell.
    if (!d.isValid())
        l.expiry = {};
    else if (sales())
        RL::ExpiryEntered(l, d, DTPDate->date(), lineRules());
    else
        l.expiry = d;
    refreshLines();
    CalFooter();
    hideEditor(DTPFgDate);
    m_committed = false;
    if (d.isValid())
        moveRight();
}

bool FrmRetPhrm::listEditorEvent(QObject* watched, QEvent* event) { return lineListKeys(CboGdnLine, watched, event); }

void FrmRetPhrm::openGodownList(int row, int /*key*/)
{
    const TradeLine& l = state.lines[row];
    CboGdnLine->clear();
    step(QStringLiteral("Populating "), [&] {
        for (const LineEntry::LineGodown& g : LineEntry::LineGodowns(m_st, l.prdId(), DTPDate->date(), true)) {
            // The id is the item's normal data, which findData searches below. The plain name goes
            // under a second role because the label may show more than the name; godownChosen
            // reads both.
            CboGdnLine->addItem(g.label(), g.id);
            CboGdnLine->setItemData(CboGdnLine->count() - 1, g.name, Qt::UserRole + 1);
        }
    });
    const long long gdnId = l.gdnId.value_or(0);
    // A godown missing from the list gives -1 from findData, the same empty choice as a line
    // without a godown.
    CboGdnLine->setCurrentIndex(gdnId > 0 ? CboGdnLine->findData(gdnId) : -1);
    placeEditor(CboGdnLine);
    CboGdnLine->setFocus();
    ListDropDown::drop(CboGdnLine);
}

void FrmRetPhrm::godownChosen(int row)
{
    const int at = CboGdnLine->currentIndex();
    const long long gdnId = at >= 0 ? CboGdnLine->itemData(at).toLongLong() : 0;
    // Nothing selected reads as 0, so the list keeps the focus until a real godown is chosen.
    if (gdnId <= 0) {
        Msg::show({QString(), RL::MsgSelectGodown, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        CboGdnLine->setFocus();
        return;
    }
    TradeLine& l = state.lines[row];
    l.gdnId = gdnId;
    l.godown = CboGdnLine->itemData(at, Qt::UserRole + 1).toString();
    RL::FillArgs args = fillArgs();
    // The list rate is asked for in the godown just chosen, not in the document's.
    args.gdnId = gdnId;
    step(QStringLiteral("Validating "), [&] { l.rate = RL::ListRate(m_st, l, args); });
    RL::Compute(l, lineRules());
    CboGdnLine->hidePopup();
    hideEditor(CboGdnLine);
    refreshLines();
    CalFooter();
    // A batch product's batch is chosen in this godown; the pop-up left
    // without one takes the line away.
    if (retBatchLine(l)) {
        // The old batch belongs to the former godown. Without the reset of available, chooseBatch
        // would take its balance for a new choice and keep the line.
        l.batch = QString();
        l.expiry = {};
        l.prdEntId = std::nullopt;
        l.available.reset();
        // chooseBatch may remove the row, which leaves l invalid. The count before and after shows
        // whether that happened, and then the cursor does not move right.
        const qsizetype before = state.lines.size();
        chooseBatch(row);
        if (state.lines.size() < before) {
            Fg->setFocus();
            return;
        }
    }
    moveRight();
    Fg->setFocus();
}
