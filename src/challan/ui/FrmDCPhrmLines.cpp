// The line side of the pharmacy challan window: keys in the grid, the cell
// editors, the product by code or by name, the batch pop-up, the units, the
// line tax kind, the footer boxes and the totals run after every change.
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ListDropDown.h"
#include "masters/ui/FrmPrdSelect.h"
#include "challan/ui/FrmDCPhrm.h"
#include "trade/ui/frmPhrmQtyI.h"
#include "counter/QuotationDoc.h"
#include "trade/LineEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>

namespace CD = ChallanDoc;  // NOLINT
namespace CL = ChallanLines;

namespace {

using Col = FrmDCPhrm::Col;

using GridEditor::CellEditor;

// How a column's cell is edited.
CellEditor dcEntryKind(Col c)
{
    // The Number group has to match dcTypedFigure: cellTyped accepts the text of a column without
    // a figure and stores nothing. Columns that fall to the default never open an editor, as
    // Fg_KeyPress returns on None.
    switch (c) {
    case Col::Code:
    case Col::Batch: return CellEditor::Text;
    case Col::Name:
    case Col::Godown:
    case Col::Unit:
    case Col::TaxType: return CellEditor::List;
    case Col::Expiry: return CellEditor::Date;
    case Col::Qty:
    case Col::Free:
    case Col::Rate:
    case Col::Amount:
    case Col::DiscRate:
    case Col::DiscVal:
    case Col::TaxRate:
    case Col::TaxVal: return CellEditor::Number;
    default: return CellEditor::None;
    }
}

// The line figure a number column types; -1 for none.
int dcTypedFigure(Col c)
{
    // The -1 is tested in cellTyped before the figure is handed to CL::Typed, so a new number
    // column needs a case here as well as in dcEntryKind.
    switch (c) {
    case Col::Qty: return CL::Qty;
    case Col::Free: return CL::Free;
    case Col::Rate: return CL::Rate;
    case Col::Amount: return CL::Amount;
    case Col::DiscRate: return CL::DiscRate;
    case Col::DiscVal: return CL::DiscVal;
    case Col::TaxRate: return CL::TaxRate;
    case Col::TaxVal: return CL::TaxVal;
    default: return -1;
    }
}

// Decides in this file whether a line is checked against its balance, gets the batch pop-up and
// keeps its batch and expiry cells closed to typing.
bool dcBatchProduct(const TradeLine& l) { return l.keepsBatches(); }

// Twelve significant digits without trailing zeros, so a balance of 2.50 reads 2.5 in the message.
QString dcPlainNumber(double v) { return QString::number(v, 'g', 12); }

}  // namespace

// Built afresh on each call from the options and the footer controls. A caller that applies
// several rules to a line takes one copy first, so that all of them work from the same tax
// settings.
CL::Rules FrmDCPhrm::lineRules() const
{
    CL::Rules r;
    r.taxPos = options.taxPos;
    r.taxBase = options.taxBase;
    // With nothing selected the combo has no data and toInt would give 0, so kind 1 stands in.
    r.footerKind = CboTax->currentIndex() >= 0 ? CboTax->currentData().toInt() : 1;
    r.footerRate = LibFun01::Val(TxtSTaxRate->text());
    r.lineTax = options.lineTax;
    return r;
}

bool FrmDCPhrm::numberColumn(int col) const { return dcEntryKind(content(col)) == CellEditor::Number; }

// Stays put on the last entry column; going back to the code column is left to the Enter branch of
// Fg_KeyPress.
void FrmDCPhrm::moveRight()
{
    const int col = gridCol();
    if (col < lastEntryCol())
        setGridCell(gridRow(), col + 1);
}

// Converts the line's purchase rate to the unit now on the line, so the unit must be set before
// the call. A missing rate counts as 0, and the unconverted rate is returned if the conversion
// does not complete.
double FrmDCPhrm::purRateInUnit(const TradeLine& l) const
{
    double rate = l.purRate.value_or(0);
    step(QStringLiteral("Calculating "), [&] { rate = CD::RateInUnit(m_st, l, rate); });
    return rate;
}

// Adds paid and free goods, converts the sum to the base unit and compares it with the line's
// balance. Issuing exactly the balance is allowed: with 10 available in the base unit, 8 and 2
// free pass, 8 and 3 free do not. A missing balance counts as 0.
bool FrmDCPhrm::overBalance(const TradeLine& l, double qty, double free) const
{
    // Products without batches have no limit here, whatever their balance says.
    if (!dcBatchProduct(l))
        return false;
    double issue = qty + free;
    step(QStringLiteral("Validating "), [&] { issue = CD::QtyInBase(m_st, l, issue); });
    return l.available.value_or(0) < issue;
}

// Enter only moves the cursor. Any other key passes a chain of checks, ordered so that a cell
// opens once the cells it depends on are filled: godown, product, quantity, amount, tax type,
// discount. The first check that fails ends the call with the editor still closed.
void FrmDCPhrm::Fg_KeyPress(int key)
{
    // The local col hides the member function col(), which is why the column lookups below are
    // written with this->.
    const auto [row, col, keyed] = keyedLine();
    if (!keyed)
        return;
    const TradeLine& l = *keyed;
    const Col c = content(col);
    if (key == GridEditor::kEnterKey) {
        // Enter on the name cell of a line without a product leaves the grid for the next control,
        // which is how the user gets from the last line to the footer.
        if (c == Col::Name && !l.isProduct()) {
            focusNextChild();
            return;
        }
        // From the last entry column the cursor returns to the code cell, in the same row or the
        // next one as the window's kind says.
        if (col >= lastEntryCol())
            setGridCell(this->kind.enterWrapsInRow ? row : row + 1, this->col(Col::Code));
        else
            moveRight();
        return;
    }
    const CellEditor editor = dcEntryKind(c);
    // With batches these two cells are filled through chooseBatch, so typing over them is ignored
    // without a message.
    if ((c == Col::Batch || c == Col::Expiry) && dcBatchProduct(l))
        return;
    if (editor == CellEditor::None)
        return;
    // Where the whole challan has one godown it must be chosen before any cell opens, because
    // fillLine passes it on when it looks the product up.
    if (!this->kind.godownPerLine && state.ids.gdnId <= 0) {
        Msg::show({QStringLiteral("Message"), CD::MsgNoGodown, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        CboGdn->setFocus();
        return;
    }
    if (col > this->col(Col::Name) && !l.isProduct())
        return gridMessage(QStringLiteral("Validation message"), QStringLiteral("Please select the product first."));
    // The test is for columns beyond the godown, so the godown cell itself can still be opened to
    // fill the gap.
    if (this->kind.godownPerLine && col > this->col(Col::Godown) && lineGodown(l) <= 0)
        return gridMessage(QStringLiteral("Validation Message"), QStringLiteral("Enter godown of the product."),
                           Msg::Icon::Warning);
    if (col > this->col(Col::Qty) && l.qty.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), CD::MsgZeroQty, Msg::Icon::Warning);
    if (this->kind.amountBeforeDiscount && col >= this->col(Col::DiscRate) && l.amount.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), CD::MsgZeroAmount, Msg::Icon::Warning);
    // Layouts without a tax type column give a negative position and skip this check.
    if (this->col(Col::TaxType) >= 0 && col >= this->col(Col::TaxRate) && l.taxType.text().isEmpty())
        return gridMessage(QStringLiteral("Validation Message"), QStringLiteral("Please Select Tax Type."),
                           Msg::Icon::Warning);
    const double v = l.amount.value_or(0);
    // An amount of 0 is let through here. With an amount of 100, a discount of 99 passes and one
    // of 100 is refused.
    if (col > this->col(Col::DiscVal) && v > 0 && v - l.discVal.value_or(0) <= 0)
        return gridMessage(QStringLiteral("Validation Message"),
                           QStringLiteral("Discount can not be greater or same as Amount."), Msg::Icon::Warning);
    const CL::Rules rules = lineRules();
    // Discount cells of a locked line stay closed without a message, and so does the amount cell
    // when the rules work on the rate.
    if (((c == Col::Amount && rules.onRate()) || c == Col::DiscRate || c == Col::DiscVal) &&
        CL::DiscountLocked(l, rules))
        return;
    // A footer box typed earlier must stop leading the totals once a line is being changed.
    footerDriver = TradeFooter::None;
    // Row and column are copied by name because structured bindings cannot be captured directly
    // before C++20. The other locals are captured by reference, so the callback has to run before
    // this method returns.
    openKeyedEditor(editor, key, [&, row = row, col = col](int key) {
        // Windows that have the product list use it; the others choose by name through
        // pickProduct.
        if (c == Col::Name && cmbPrd) {
            openProductList(row, key);
        } else if (c == Col::Name) {
            productByName(row, key);
        } else if (c == Col::Unit) {
            // A move in an earlier drop of the list does not choose in this one.
            CboUnit1->setProperty("navigated", false);
            openUnitList(row, this->col(Col::Unit), key);
        } else if (c == Col::Godown) {
            // A tax type column of zero width is hidden, so no list is placed over it.
            openGodownList(row);
        } else if (columnWidth(col) > 0) {
            placeEditor(cboTaxType);
        }
    });
}

void FrmDCPhrm::typedCellDone(int /*col*/) { moveRight(); }

// The check of a typed cell; it writes the cell and what follows from it.
bool FrmDCPhrm::cellTyped(int col, const QString& text)
{
    // A typed number drives the footer run, no footer box.
    if (!text.isEmpty())
        footerDriver = TradeFooter::None;
    const int row = gridRow();
    // The cursor can stand on a grid row that has no line behind it; refusing here keeps the
    // indexing below within the list.
    if (row >= state.lines.size())
        return false;
    const Col c = content(col);
    // The product lookup replaces the whole line and runs the totals itself, so it returns before
    // a reference to the line is taken.
    if (c == Col::Code)
        return productByCode(row, text);
    TradeLine& l = state.lines[row];
    // Reached for products without batches, since Fg_KeyPress keeps the cell closed for the
    // others. The batch text changes no figure, so the totals are not run.
    if (c == Col::Batch) {
        l.batch = text;
        refreshLines();
        return true;
    }
    const int figure = dcTypedFigure(c);
    if (figure < 0)
        return true;
    const double x = LibFun01::Val(text);
    // The free goods already on the line count against the balance too, and the check of the free
    // cell below counts the quantity in the same way. A quantity of 0 or less skips the balance
    // and is left to CL::Typed.
    if (c == Col::Qty && x > 0 && overBalance(l, x, l.freeQty.value_or(0))) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("This is more than balance quantity!"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    if (c == Col::Free && overBalance(l, l.qty.value_or(0), x)) {
        Msg::show({QStringLiteral("Validation message"),
                   QStringLiteral("This is more than balance quantity! ") + dcPlainNumber(l.available.value_or(0)),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    // CL::Typed has the last word on the figure; when it refuses, the totals stay as they were.
    if (!CL::Typed(l, figure, x, lineRules(), purRateInUnit(l)))
        return false;
    CalcTotals();
    return true;
}

// An empty code removes the line and counts as accepted. An unknown code returns false before the
// line is touched, so the earlier product survives a typing mistake.
bool FrmDCPhrm::productByCode(int row, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        removeLine(row);
        return true;
    }
    const long long prdId = productOfCode(text);
    if (prdId < 1)
        return false;
    // Starting from an empty line keeps the batch, quantity and discount of the earlier product
    // from staying on the new one.
    state.lines[row] = TradeLine{};
    state.lines[row].code = text;
    fillLine(row, prdId);
    return true;
}

// Seeds the product choice from the key that opened it. With "ABC" in the cell, Space seeds "ABC",
// Backspace "AB" and the key d "D".
void FrmDCPhrm::productByName(int row, int key)
{
    const QString cell = cellText(row, col(Col::Name));
    const QString seed = key == GridEditor::kSpaceKey       ? cell
                         : key == GridEditor::kBackspaceKey ? cell.chopped(cell.isEmpty() ? 0 : 1)
                         : key != GridEditor::kNoKey        ? QString(QChar(key)).toUpper()
                                                            : QString();
    const ProductChoice::Chosen c = pickProduct(seed);
    // Closing the choice without a product removes the line, even one that already held a product.
    if (c.prdId <= 0) {
        removeLine(row);
        Fg->setFocus();
        return;
    }
    state.lines[row] = TradeLine{};
    state.lines[row].code = c.code;
    fillLine(row, c.prdId);
    Fg->setFocus();
    // When no batch is taken, chooseBatch removes the line inside fillLine, so the row is tested
    // again before the cursor moves.
    if (row < state.lines.size() && state.lines[row].isProduct())
        setGridCell(row, col(Col::Name) + 1);
}

// The list over the name column, on the line's product, seeded with the key.
void FrmDCPhrm::openProductList(int row, int key)
{
    const QString cell = cellText(row, col(Col::Name));
    // There is nothing to shorten in an empty cell, and the return also lets chopped(1) below
    // count on at least one character.
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    const TradeLine& l = state.lines[row];
    placeEditor(cmbPrd);
    cmbPrd->show();
    cmbPrd->raise();
    cmbPrd->setFocus();
    // Selecting an entry rewrites the edit text, so the text from the key is set after it.
    cmbPrd->setCurrentIndex(l.isProduct() ? cmbPrd->findData(l.prdId()) : -1);
    if (key != GridEditor::kNoKey)
        cmbPrd->setEditText(key == GridEditor::kSpaceKey       ? cell
                            : key == GridEditor::kBackspaceKey ? cell.chopped(1)
                                                               : QString(QChar(key)));
    ListDropDown::drop(cmbPrd);
}

// The product named in the list: on Enter it fills the line and moves on;
// left without Enter it fills it where it is, and an empty name takes the
// line away. A name of no product keeps the list open.
bool FrmDCPhrm::productListed(int row, bool moveOn)
{
    const QString text = cmbPrd->currentText();
    if (text.trimmed().isEmpty()) {
        // The reference must not be used after removeLine, which can take this element out of the
        // list.
        TradeLine& l = state.lines[row];
        l.productId = std::nullopt;
        l.name = QString();
        // After Enter the row stays as an empty entry row; when the list is left without Enter the
        // row itself goes.
        if (moveOn)
            l.code = QString();
        else
            removeLine(row);
        refreshLines();
        return true;
    }
    const long long prdId = productNamed(cmbPrd, text, QStringLiteral("\n"));
    if (prdId <= 0)
        return false;
    // The same product again keeps its line as it is.
    if (state.lines[row].prdId() != prdId) {
        state.lines[row] = TradeLine{};
        fillLine(row, prdId);
    }
    // The line may have been removed by a batch pop-up without a choice, so the cursor moves on
    // only if the product is still there.
    if (moveOn && row < state.lines.size() && state.lines[row].isProduct())
        setGridCell(row, col(Col::Name) + 1);
    return true;
}

// The shared end of every product entry: fills the line, derives its figures, keeps a blank line
// last, runs the totals and then asks for the batch. If the lookup fails, none of the later steps
// run.
void FrmDCPhrm::fillLine(int row, long long prdId)
{
    TradeLine& l = state.lines[row];
    if (!step(QStringLiteral("Validating "),
              [&] { CD::FillProduct(m_st, l, prdId, DTPDate->date(), state.ids.partyId, lineGodown(l)); }))
        return;
    CL::Fill(l, lineRules(), purRateInUnit(l));
    // Appending may move the list's elements, so the reference taken above is not used after this
    // and the line is indexed again below.
    if (state.lines.last().isProduct())
        state.lines.append(TradeLine{});
    refreshLines();
    CalcTotals();
    // With a godown per line the batch comes with the line's godown.
    if (!kind.godownPerLine && dcBatchProduct(state.lines[row]))
        chooseBatch(row);
}

// The pop-up reports how many lines it wrote, counted from this row, because one product can be
// taken from several batches. Nothing written, or a first line without a balance, removes the
// line.
void FrmDCPhrm::chooseBatch(int row)
{
    // A window without a pop-up set counts as nothing written.
    const int written = pickBatch ? pickBatch(row) : 0;
    if (row >= state.lines.size() || written <= 0 || state.lines[row].available.value_or(0) <= 0) {
        removeLine(row);
        txtGrid->clear();
        return;
    }
    const CL::Rules rules = lineRules();
    // Three lines written from row 2 means rows 2, 3 and 4 are worked out again. The second bound
    // keeps the loop inside the list if the count runs past its end.
    for (int r = row; r < row + written && r < state.lines.size(); ++r) {
        TradeLine& l = state.lines[r];
        if (!l.isProduct())
            continue;
        // A batch chosen without a quantity starts at one, or at its balance when less.
        if (l.qty.value_or(0) <= 0)
            l.qty = std::min(1.0, l.available.value_or(0));
        // The starting quantity has to be in place before these rules are applied to the line.
        CL::RuleA(l, rules);
        CL::Requantify(l, rules, purRateInUnit(l));
    }
    // The pop-up may have filled what was the blank last line, so a new one is added.
    if (state.lines.last().isProduct())
        state.lines.append(TradeLine{});
    refreshLines();
    CalcTotals();
}

bool FrmDCPhrm::listEditorEvent(QObject* watched, QEvent* event) { return listEditorKeys(watched, event); }

// Returns without touching the line when no unit is recognised. Otherwise the unit is written
// first, because the conversions that follow are handed the line and read the new unit from it.
void FrmDCPhrm::unitChosen(int row)
{
    TradeLine& l = state.lines[row];
    const std::optional<TradeDoc::Item> chosen = enteredUnit(l);
    if (!chosen)
        return;
    l.unit = chosen->name;
    l.unitId = chosen->id;
    // The line in the new unit: the quantity from the batch's balance (none
    // without batches), no free goods, the rate and MRP converted.
    step(QStringLiteral("Key Press "), [&] {
        // The figures are collected before any is assigned, so a failed conversion leaves
        // quantity, free goods, rate and MRP together as they were.
        const LineEntry::UnitFigures f = LineEntry::BatchInUnit(m_st, l, int(chosen->id), 0);
        l.qty = f.qty;
        l.freeQty = 0.0;
        l.rate = f.rate;
        l.mrp = f.mrp;
    });
    const CL::Rules rules = lineRules();
    // The rules run in this order on the same line, and the profit rule gets the purchase rate
    // already converted to the new unit. The totals follow once the line is complete.
    CL::RuleA(l, rules);
    CL::RuleT(l, rules);
    CL::RuleV(l);
    CL::RuleD(l);
    CL::RuleL(l, rules);
    CL::RuleP(l, purRateInUnit(l));
    CalcTotals();
    hideEditor(CboUnit1);
    moveRight();
}

void FrmDCPhrm::taxKindChosen(int row)
{
    TradeLine& l = state.lines[row];
    const QString text = cboTaxType->currentText().trimmed();
    // The typed text is matched against whole entries without regard to case. The position stays
    // -1 when nothing matches, and enteredTaxType decides what becomes of that.
    int at = -1;
    for (int i = 0; i < cboTaxType->count(); ++i)
        if (cboTaxType->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            at = i;
    if (!enteredTaxType(l, at))
        return;
    CL::Reprice(l, lineRules());
    CalcTotals();
    hideEditor(cboTaxType);
    moveRight();
}

// An invalid date empties the expiry and leaves the cursor on the cell; a valid one is stored and
// the cursor moves on.
void FrmDCPhrm::DTPFgDate_Enter()
{
    const int row = gridRow();
    if (row >= state.lines.size())
        return;
    const QDate d = DTPFgDate->date();
    state.lines[row].expiry = d.isValid() ? LineExpiry(d) : LineExpiry();
    refreshLines();
    hideEditor(DTPFgDate);
    if (d.isValid())
        moveRight();
}

// Works the footer out from the lines and the driving box, then writes back the derived boxes. The
// busy flag makes footerTyped return at once while this method changes controls, and its old value
// comes back on every way out.
void FrmDCPhrm::CalcTotals()
{
    const QScopedValueRollback<bool> busy(m_footerBusy, true);
    // Must come before lineRules, which reads the tax kind from this combo.
    if (CboTax->currentIndex() < 0 && CboTax->count() > 0)
        CboTax->setCurrentIndex(0);
    // If the rounding does not complete, the net is returned unrounded.
    const auto round = [this](double net) {
        double rounded = net;
        step(QStringLiteral("Calculating "),
             [&] { rounded = MdlMisc::RoundNetAmt(*m_st.gcnSys, m_st.gintNewId, net, -1); });
        return rounded;
    };
    const CL::Totals t = CL::CalcTotals(state.lines, lineRules(), footerFields(), footerDriver,
                                        kind.roundNet ? std::function<double(double)>(round) : nullptr);
    // One bit for each box that needs new text. Boxes outside the mask keep what they show, and a
    // cleared discount adds both discount boxes.
    int written = t.derived;
    if (t.discountCleared)
        written |= TradeFooter::bit(TradeFooter::DiscRate) | TradeFooter::bit(TradeFooter::DiscVal);
    const QList<QLineEdit*> boxes = footerBoxes();
    for (int code = 0; code < TradeFooter::BoxCount && code < boxes.size(); ++code)
        if (written & TradeFooter::bit(code))
            boxes[code]->setText(LibFun01::FormatAmount(t.fields[code]));
    // These are the values footerTyped compares with to tell a real change from a box that was
    // only visited.
    m_footerSeen = t.fields;
    // Stored for footerTyped too, which takes the base of a typed box from here.
    state.totals = t;
    LblGross->setText(LibFun01::FormatAmount(t.gross));
    LblTotFG->setText(LibFun01::FormatAmount(t.totFG));
    LblTotMRP->setText(LibFun01::FormatAmount(t.totMRP));
    LblNetPrft->setText(LibFun01::FormatAmount(t.profit));
    LblNet->setText(LibFun01::FormatAmount(t.net));
    LblRndNet->setText(LibFun01::FormatAmount(t.roundedNet));
    LblRound->setText(LibFun01::FormatAmount(t.roundOff));
    refreshLines();
}

// A footer box typed: it drives the run while its base is not 0; left, it
// drives it whatever the base, and shows its number formatted.
void FrmDCPhrm::footerTyped(QLineEdit* box, bool leaving)
{
    // Changes made by the window itself, and boxes of a challan that is only being viewed, must
    // not start a run.
    if (m_footerBusy || m_busy || readOnlyGrid())
        return;
    const int code = footerCode(box);
    if (code < 0)
        return;
    const double value = LibFun01::Val(box->text());
    if (!leaving) {
        // Set before the base is looked at, so that leaving the box can still run the totals for a
        // value typed while the base was 0.
        footerDriver = code;
        // The base is the figure the box applies to: total MRP for the tax boxes of an MRP footer,
        // the free goods total for the FG boxes, the gross for the rest.
        const double base = (code == TradeFooter::TaxRate || code == TradeFooter::TaxVal) && kind.mrpFooter
                                ? state.totals.totMRP
                            : code == TradeFooter::FGRate || code == TradeFooter::FGVal ? state.totals.totFG
                                                                                        : state.totals.gross;
        if (base == 0 || value == m_footerSeen[code])
            return;
        CalcTotals();
        return;
    }
    // Leaving a box runs the totals only if it was the last one typed in and its value has not
    // been taken yet.
    if (footerDriver == code && value != m_footerSeen[code])
        CalcTotals();
    // Formatting changes the text again, which must not count as typing.
    const QScopedValueRollback<bool> busy(m_footerBusy, true);
    if (!box->text().isEmpty())
        box->setText(LibFun01::FormatAmount(LibFun01::Val(box->text())));
}

// Only the full stop, the slash, the digits, Backspace and Enter pass.
bool FrmDCPhrm::footerKey(QLineEdit* box, QKeyEvent* ke)
{
    // Returning true swallows the key. Keys without text, such as the arrows, pass.
    const QString t = ke->text();
    if (t.isEmpty() || ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        return false;
    const QChar c = t.at(0);
    // The allowed characters stand side by side in the character table, so two comparisons do: the
    // minus sign just before the full stop and the colon just after 9 are refused.
    if (c < QLatin1Char('.') || c > QLatin1Char('9'))
        return true;
    const int code = footerCode(box);
    const CL::Rules rules = lineRules();
    // In an MRP footer with included tax at position 1 the discount boxes take no characters.
    // Backspace and Enter have already passed above.
    if (kind.mrpFooter && (code == TradeFooter::DiscRate || code == TradeFooter::DiscVal) && rules.taxPos == 1 &&
        rules.footerKind == CL::TaxIncluded)
        return true;
    return false;
}

// A result of 0 means no godown has been chosen yet, which the callers test with <= 0.
long long FrmDCPhrm::lineGodown(const TradeLine& l) const
{
    return kind.godownPerLine ? l.gdnId.value_or(0) : state.ids.gdnId;
}

// The location's godowns, each with the product's balance in it.
void FrmDCPhrm::openGodownList(int row)
{
    const TradeLine& l = state.lines[row];
    QList<CD::GodownBalance> godowns;
    // A failed read returns before the list is cleared or shown.
    if (!step(QStringLiteral("Populating "), [&] { godowns = CD::LineGodowns(m_st, l, DTPDate->date()); }))
        return;
    GdnList->clear();
    for (const CD::GodownBalance& g : godowns)
        GdnList->addItem(g.name + QStringLiteral(" (") + g.balance + QLatin1Char(')'), g.id);
    // A line without a godown, or with one not in the list, is opened with nothing selected.
    GdnList->setCurrentIndex(GdnList->findData(l.gdnId.value_or(0)));
    placeEditor(GdnList);
    GdnList->show();
    GdnList->raise();
    GdnList->setFocus();
    ListDropDown::drop(GdnList);
}

// The line takes the godown and, with batches, a batch of that godown from
// the pop-up (cancelled, the line goes).
void FrmDCPhrm::godownChosen(int row)
{
    // Nothing typed and a name not found get their own messages; both leave the list open and the
    // line unchanged.
    if (GdnList->currentText().trimmed().isEmpty()) {
        Msg::show({QString(), QStringLiteral("Please Select Godown"), Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return;
    }
    const int at = ChosenGodown(GdnList);
    if (at < 0) {
        Msg::show({QStringLiteral("Message"), QStringLiteral("Godwn not found in the master."), Msg::Icon::Information,
                   Msg::Ok, Msg::Ok});
        return;
    }
    TradeLine& l = state.lines[row];
    const QString item = GdnList->itemText(at);
    // Cuts the balance off at the last bracket, so brackets in the name survive: "Main (Cold)
    // (12)" gives "Main (Cold)".
    l.godown = item.left(item.lastIndexOf(QStringLiteral(" (")));
    l.gdnId = GdnList->itemData(at).toLongLong();
    hideEditor(GdnList);
    Fg->setFocus();
    if (!dcBatchProduct(l)) {
        refreshLines();
        moveRight();
        return;
    }
    // Another godown's batch: the line starts again from its balance.
    l.batch = QString();
    l.expiry = {};
    l.prdEntId = std::nullopt;
    // Zero lets chooseBatch apply its starting quantity if the pop-up sets none: 1, or 0.4 when
    // the balance is 0.4.
    l.qty = 0.0;
    l.freeQty.reset();
    chooseBatch(row);
    // Without a batch the line has been removed, and the row may now hold another line or none.
    if (row < state.lines.size() && state.lines[row].isProduct())
        setGridCell(row, col(Col::Unit));
}

// A line of the godown-per-line form is left only with an amount and its
// godown.
bool FrmDCPhrm::checkGridRow(int row)
{
    // True lets the cursor leave the row. Other kinds of window and challans that are only viewed
    // are not held back.
    if (!kind.godownPerLine || row < 0 || row >= state.lines.size() || readOnlyGrid())
        return true;
    // Going into one of the line's editors (its godown list) is not leaving it.
    if (const QWidget* now = QApplication::focusWidget(); now && now != Fg && inGrid(now))
        return true;
    const TradeLine& l = state.lines[row];
    // Rows without a product pass, so the blank last line never traps the cursor.
    if (l.isProduct() && l.totAmount.value_or(0) <= 0) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Amount should not be less than or zero."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    if (l.isProduct() && lineGodown(l) <= 0) {
        Msg::show({QStringLiteral("Message"), QStringLiteral("Enter Godown of the product."), Msg::Icon::Information,
                   Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}
