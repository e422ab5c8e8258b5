// The purchase window's line grid: the rules of a key on a cell, the editors
// laid over it (text, date, unit and tax-type lists, the product picker), the
// one place an edited value is checked, the check of a line that is left,
// the removal of a line with the Delete key and the unit-conversion label.
#include "purchase/ui/FrmPurPhrmI.h"
#include "trade/LineEntry.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/NumberRange.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ListDropDown.h"
#include "masters/ui/FrmUnitCnv.h"
#include "purchase/PurLineFill.h"
#include "purchase/PurLineValidators.h"
#include "sales/ui/ProductDialogs.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "core/ComputerSettings.h"
#include "purchase/ui/FrmBatchdetal.h"
#include "sales/SalesDoc.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace PurchaseDoc;
using GridEditor::kApostropheKey;
using GridEditor::kBackspaceKey;
using GridEditor::kEnterKey;
using GridEditor::kNoKey;
using GridEditor::kSpaceKey;
using PurLineAmounts::Num;
using PurLineContext::Cursor;

namespace {

// The expiry text in OpenBatchDetails spells the same pattern out again, so a change here does not
// reach that box.
const QString kDateFormat = QStringLiteral("dd/MMM/yyyy");
const QString kTitleValidation = QStringLiteral("Validation message");
const QString kTitleValidationCaps = QStringLiteral("Validation Message");

// These boxes carry just an OK button. Questions are put together at the place where they are
// asked, because they need Yes and No and a default of their own.
Msg::Box box(const QString& title, const QString& text, Msg::Icon icon = Msg::Icon::Information)
{
    return {title, text, icon, Msg::Ok, Msg::Ok};
}

QString grnLineText(const PurLine& l, const QString& what)
{
    return what + QStringLiteral("\nThis product is imported from GRN: '") + CellText(l, ColGrnNo, 0) +
           QStringLiteral("'");
}

}  // namespace

// --- set-up

void FrmPurPhrmI::buildGrid()
{
    m_gridKind.enterCellFocusesGrid = true;
    // The current cell is light cyan while the grid or its editor has the focus.
    FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));
    DTPFgDate->setDisplayFormat(kDateFormat);
    watchGrid();
    watchListEditors();
    cboGdnLine = WindowBuild::named<QComboBox>(Fg->viewport(), QStringLiteral("CboGdnLine"));
    cboGdnLine->setProperty("tag", QStringLiteral("NOENTER"));
    cboGdnLine->hide();
    // While the list is dropped down, its popup view receives the keys instead of the combo box,
    // so both are watched.
    for (QObject* o : std::initializer_list<QObject*>{cboGdnLine, cboGdnLine->view()})
        o->installEventFilter(this);
    connect(cmdChange, &QPushButton::clicked, this, &FrmPurPhrmI::cmdChange_Click);
    productDialogs = ProductDialogs::Make(m_st, this, {});
    // The dialog is modal and exec() returns when it closes, so cmdChange_Click can read the
    // conversion again right after this call.
    unitConversion = [this](long long prdId) {
        FrmUnitCnv dlg(m_st, this);
        dlg.lngPrdIdPub = prdId;
        dlg.exec();
    };
}

// --- the grid's cursor

// One column to the right as the grid shows them, hidden columns included:
// a key there opens nothing. The godown column, where shown, follows the expiry.
void FrmPurPhrmI::moveRight()
{
    QHeaderView* head = Fg->horizontalHeader();
    // The step is taken in visual order and turned back into a logical column below, because the
    // shown order can differ from the column numbers.
    const int next = head->visualIndex(gridCol()) + 1;
    // Without godowns per line the limit drops from ColCount to ColGodown. On reaching the limit
    // the cursor stays where it is.
    const int last = lineGodown() ? ColCount : ColGodown;
    if (next < last)
        setGridCell(gridRow(), head->logicalIndex(next));
}

// The lines may have grown or shrunk: the view is told and keeps its cursor.
void FrmPurPhrmI::refreshGrid() { m_grid->refresh(Fg, m_gridMoving); }

// Both key handlers first take the date of a new document for the batch
// tests; keys work on a new document and on a saved one in edit, not on one
// only shown.
bool FrmPurPhrmI::keyGate()
{
    if (state.blnNewDoc)
        state.dtDocDate = DTPDate->date();
    // An enabled CmdEdit means a saved document that is only shown. An empty list fails as well,
    // since the key handlers read a line straight after this test.
    return (state.blnNewDoc || !CmdEdit->isEnabled()) && !state.lines.isEmpty();
}

// --- events

void FrmPurPhrmI::gridFocusIn()
{
    // A cursor that is already on a cell is kept; just a grid without one is sent to the first
    // line.
    if (!Fg->currentIndex().isValid() && !state.lines.isEmpty())
        setGridCell(0, ColCode);
}

bool FrmPurPhrmI::listEditorEvent(QObject* watched, QEvent* event) { return lineListKeys(cboGdnLine, watched, event); }

void FrmPurPhrmI::showUnitConversion(int row)
{
    // The neutral text goes in first, so that a line without product, or a failed read, does not
    // leave the previous product's conversion on the label.
    lblUnitconv->setText(PurLineValidators::NoConversion);
    if (row < 0 || row >= state.lines.size() || !state.lines[row].isProduct())
        return;
    ErrorBox::guardWith(
        [&] { lblUnitconv->setText(PurLineValidators::UnitConversionText(m_st, state.lines[row].prdId())); },
        [](const DbError& e) {
            Msg::show(box(QStringLiteral("Information message"), QStringLiteral("(EnterCell) ") + e.description()));
        });
}

// Says whether a line may be left as it stands. A row outside the list or a line without product
// passes, as there is nothing to check. Otherwise the first rule that fails shows its message and
// ends the check. Unset numbers count as 0.
bool FrmPurPhrmI::CheckLine(int row)
{
    if (row < 0 || row >= state.lines.size())
        return true;
    const PurLine& l = state.lines[row];
    if (!l.isProduct())
        return true;
    if (lineGodown()) {
        // The blank entry of the godown list has id 0, so a line on which it was chosen is stopped
        // here.
        if (l.gdnId.value_or(0) <= 0) {
            Msg::show(box(kTitleValidation, MsgLineGodown));
            return false;
        }
        if (l.totAmount.value_or(0) <= 0) {
            Msg::show(box(kTitleValidation, MsgLineAmount));
            return false;
        }
    }
    // One of the two quantities is enough: 0 with 10 free passes, while 0 with 0 free is refused.
    if (l.qty.value_or(0) <= 0 && l.freeQty.value_or(0) <= 0) {
        Msg::show(box(kTitleValidation, MsgZeroQtyFree));
        return false;
    }
    if (l.mrp.value_or(0) <= 0) {
        Msg::show(box(QStringLiteral("Message"), QStringLiteral("Enter MRP Rate of the product")));
        return false;
    }
    return true;
}

// Enter only moves the cursor. Other keys run through a chain of refusals, and a key that survives
// them opens the editor that fits the column's kind. The first refusal returns, so the order of
// the tests decides which message the user sees.
void FrmPurPhrmI::Fg_KeyPress(int key)
{
    if (!keyGate())
        return;
    const int row = gridRow();
    const int col = gridCol();
    // This is a reference into the list. The editors opened at the end can change the lines, so it
    // must not be read after the switch.
    const PurLine& line = state.lines[row];
    if (key == kEnterKey) {
        if (col == ColRetailRate) {
            setGridCell(row + 1, ColCode);
            return;
        }
        // col still holds the cell on which Enter was pressed, so the test for the name column is
        // not affected by this move.
        moveRight();
        // Enter on the name of a line without product ends the entry of lines.
        if (col == ColName && !line.isProduct())
            focusNextChild();
        return;
    }
    // This stands after the Enter branch, so Enter still passes over read-only cells while other
    // keys do nothing there.
    if (state.ColumnKind[col] == EntryReadOnly)
        return;
    // The godown column stands where the grid shows it: after the expiry.
    const int pos = col == ColGodown ? ColStock : col;
    // A link of the whole document is tested before the GRN of the single line; the second message
    // can then name that line's GRN number.
    if (pos <= ColUnit && state.ids.linkDocId > 0) {
        gridMessage(QStringLiteral("Imformation message"),
                    QStringLiteral("Can't Edit/Delete product name.\nProduct is imported from selected GRN."));
        return;
    }
    if (pos <= ColUnit && line.grnId.value_or(0) > 0) {
        gridMessage(QStringLiteral("Message"), grnLineText(line, QStringLiteral("Can't Edit or Delete product.")),
                    Msg::Icon::Critical);
        return;
    }
    // The order inside the condition matters: batchKept runs only for a line with a stored entry
    // id, and the question appears only when it returns false. Answering Yes lets the key go on to
    // the editor; no line is removed here. The godown column is named on its own because this test
    // uses col and not pos.
    if ((col <= ColExpiry || col == ColGodown) && line.prdEntId.value_or(0) > 0 &&
        !batchKept(line, state.dtDocDate, lineGdn(line), QStringLiteral("Fg Key Press ")) &&
        Msg::show({QStringLiteral("Confirmation question"),
                   QStringLiteral("Are you sure you want to delete ") + CellText(line, ColName, 0), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes) {
        Fg->setFocus();
        return;
    }
    if (pos >= ColHsn && !line.isProduct()) {
        gridMessage(kTitleValidation, QStringLiteral("Please select the product first."));
        return;
    }
    // Free quantity counts too: 0 bought and 5 free gives 5 and passes, and two unset quantities
    // give 0 and are refused.
    if (pos >= ColUnit && line.qty.value_or(0) + line.freeQty.value_or(0) == 0) {
        gridMessage(kTitleValidationCaps, QStringLiteral("Quantity can not be zero."), Msg::Icon::Warning);
        return;
    }
    if (pos >= ColDiscRate && line.amount.value_or(0) == 0) {
        gridMessage(kTitleValidationCaps, QStringLiteral("Amount can not be zero."), Msg::Icon::Warning);
        return;
    }
    if ((col == ColTaxRate || col == ColTaxVal) && line.mrp.value_or(0) == 0) {
        gridMessage(QStringLiteral("Message"), QStringLiteral("Please enter MRP Rate of the product."));
        return;
    }
    // The amount of a line whose rate includes its tax is not typed.
    if (col == ColAmount && settings.TaxOnWhat == 2 &&
        lineContext().applicableTaxType(line) == PurLineAmounts::TaxIncluded)
        return;
    // The apostrophe opens the editor as if no character had been typed, so it does not become the
    // first character of the value.
    if (key == kApostropheKey)
        key = kNoKey;
    // CalFooter works with this code. Clearing it keeps the footer box edited last from steering
    // the run that follows a change in a line.
    footerEdit.code = PurFooter::None;
    // moveRight can stop on a hidden column, and a key there must open no editor.
    if (columnWidth(col) == 0)
        return;
    switch (state.ColumnKind[col]) {
    case EntryText:
    case EntryNumber: FGPrdCode(key, state.ColumnKind[col]); break;
    case EntryList: FGPrdName(key); break;
    case EntryDate: FGSDate(key); break;
    default: break;
    }
}

// Removes the current line, from its code or name cell only. Lines that came from a GRN are
// refused, and a stored line whose batch is not kept needs two confirmations instead of one.
void FrmPurPhrmI::Fg_KeyDown()
{
    if (!keyGate())
        return;
    const int row = gridRow();
    const int col = gridCol();
    // A copy, unlike the reference in Fg_KeyPress, so it stays readable whatever happens to the
    // list while the questions are open.
    const PurLine line = state.lines[row];
    if ((col != ColCode && col != ColName) || !line.isProduct())
        return;
    const QString name = CellText(line, ColName, 0);
    if (state.ids.linkDocId > 0) {
        gridMessage(QStringLiteral("Imformation message"),
                    QStringLiteral("Can't Delete product name.\nProduct is imported from selected GRN."));
        return;
    }
    if (line.grnId.value_or(0) > 0) {
        gridMessage(QStringLiteral("Message"), grnLineText(line, QStringLiteral("Can't Delete product.")),
                    Msg::Icon::Critical);
        return;
    }
    if (line.prdEntId.value_or(0) > 0 &&
        !batchKept(line, state.dtDocDate, lineGdn(line), QStringLiteral("FG Keydown ")) &&
        Msg::show({QStringLiteral("Confirmation"), QStringLiteral("Are you sure you want to delete ") + name,
                   Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes) {
        Fg->setFocus();
        return;
    }
    // The default is No here, where the question before it defaults to Yes, so pressing Enter
    // twice does not delete the line.
    if (Msg::show({QString(), QStringLiteral("Are you sure to delete the ") + name, Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) != Msg::Yes) {
        Fg->setFocus();
        return;
    }
    // The last line stays even after a Yes: of three lines, rows 0 and 1 can be removed but row 2
    // cannot.
    if (row < int(state.lines.size()) - 1) {
        PurLineFill::Lines g{state.lines, state.lngDelDetIds};
        PurLineFill::Hooks h;
        h.prdSetColor = [this](int r, long long id) { PrdSetColor(r, id); };
        PurLineFill::RemoveLine(g, row, h);
        // The view must learn the new number of rows first, because with the tax in the footer
        // CalFooter itself reports changed rows to the grid.
        refreshGrid();
        CalFooter();
    }
    Fg->setFocus();
}

// --- editors

void FrmPurPhrmI::FGPrdCode(int key, int kind)
{
    if (columnWidth(gridCol()) == 0)
        return;
    // The flag is lowered when an editor opens and raised by the editor's Enter handler. It is
    // lowered again when txtGrid_Enter has its text refused.
    state.blnEnterKey = false;
    openTextEditor(key, kind == EntryNumber);
}

void FrmPurPhrmI::FGPrdName(int key)
{
    const int row = gridRow();
    const int col = gridCol();
    if (columnWidth(col) == 0)
        return;
    state.blnEnterKey = false;
    const QString cell = cellText(row, col);
    // There is no character to take away, so no editor opens.
    if (key == kBackspaceKey && cell.isEmpty())
        return;
    if (col == ColName) {
        SelectPrd(ProductChoice::PickerSeed(key, cell));
        return;
    }
    if (col == ColUnit) {
        PopUnit(state.lines[row].prdId());
        placeEditor(CboUnit1);
        // The key decides the starting text. On a cell holding BOX, space keeps BOX, backspace
        // leaves BO, the key T starts with T, and no key starts empty. It is set after PopUnit,
        // which clears the list and its selection.
        CboUnit1->setEditText(key == kSpaceKey       ? cell
                              : key == kBackspaceKey ? cell.chopped(1)
                              : key != kNoKey        ? QString(QChar(key))
                                                     : QString());
        CboUnit1->setProperty("navigated", false);
        ListDropDown::drop(CboUnit1);
        return;
    }
    if (col == ColGodown) {
        FillGodownList(state.lines[row].prdId());
        // A line without godown looks for id 0 and lands on the blank entry. A godown that is not
        // in the list gives -1, so nothing is selected and Enter asks for a choice.
        const int at = cboGdnLine->findData(state.lines[row].gdnId.value_or(0));
        cboGdnLine->setCurrentIndex(at);
        placeEditor(cboGdnLine);
        cboGdnLine->setFocus();
        ListDropDown::drop(cboGdnLine);
        return;
    }
    if (col == ColTaxType) {
        // The list keeps its selection; the cell does not seed it.
        placeEditor(cboTaxType);
        ListDropDown::drop(cboTaxType);
    }
}

void FrmPurPhrmI::FGSDate(int key)
{
    state.blnEnterKey = false;
    openDateEditor(key);
}

void FrmPurPhrmI::FillGodownList(long long prdId)
{
    cboGdnLine->clear();
    ErrorBox::guardWith(
        [&] {
            for (const LineEntry::LineGodown& g : LineEntry::LineGodowns(m_st, prdId, DTPDate->date(), false))
                cboGdnLine->addItem(g.label(), g.id);
        },
        [](const DbError& e) {
            Msg::show(box(TitleErrorBox, e.userText(QStringLiteral("Populating "), DbError::Form::Numbered)));
        });
    // Added after the guarded read, so the list has this entry even when the read fails. Choosing
    // it takes the godown off the line.
    cboGdnLine->addItem(QStringLiteral(" "), 0);
    // A combo box selects the first item added to it when empty. That is undone here, so a godown
    // is never proposed by mere list order.
    cboGdnLine->setCurrentIndex(-1);
}

void FrmPurPhrmI::PopUnit(long long prdId)
{
    CboUnit1->clear();
    ErrorBox::guardWith(
        [&] {
            // The ids travel as item data; listEditor_Enter reads them back to build the units it
            // hands to ChooseUnit.
            for (const SalesDoc::Item& u : PurLineValidators::UnitList(m_st, prdId))
                CboUnit1->addItem(u.name, u.id);
        },
        [](const DbError& e) {
            Msg::show(box(TitleErrorBox, e.userText(QStringLiteral("Populating "), DbError::Form::Numbered)));
        });
    CboUnit1->setCurrentIndex(-1);
}

void FrmPurPhrmI::txtGrid_Enter()
{
    state.blnEnterKey = true;
    const int col = gridCol();
    const QString text = txtGrid->text();
    if (text.isEmpty()) {
        // The result is not looked at: with an empty text the editor closes whether or not the
        // column accepts it.
        ValidCol(col, text);
        hideEditor(txtGrid);
        return;
    }
    // This has to come before ValidCol, which may run the footer through applyResult.
    footerEdit.code = PurFooter::None;
    if (!ValidCol(col, text)) {
        // The editor may have been hidden while the message was up. It has to be visible again
        // before it can take the focus.
        if (!txtGrid->isVisible())
            txtGrid->show();
        txtGrid->setFocus();
        // The Enter is handled: leaving the editor now drops the text.
        state.blnEnterKey = false;
        return;
    }
    // The text is emptied before the editor goes, so that nothing is left in it to be taken a
    // second time.
    txtGrid->clear();
    hideEditor(txtGrid);
}

// A date is written straight to the cell without ValidCol and without a footer run. A valid one
// moves the cursor on; an invalid one empties the cell and leaves the cursor there.
void FrmPurPhrmI::DTPFgDate_Enter()
{
    const int row = gridRow();
    const int col = gridCol();
    const QDate d = DTPFgDate->date();
    if (d.isValid()) {
        state.blnEnterKey = true;
        PurchaseDoc::SetCell(state.lines[row], col, d);
        m_grid->rowsChanged(row);
        moveRight();
    } else {
        PurchaseDoc::SetCell(state.lines[row], col, QVariant());
        m_grid->rowsChanged(row);
    }
    hideEditor(DTPFgDate);
}

// Takes the choice of a list editor. A godown is written to the line directly, while unit and tax
// type go through PurLineValidators and then applyResult. A refused choice keeps the editor open
// with the focus.
void FrmPurPhrmI::listEditor_Enter(QComboBox* list)
{
    state.blnEnterKey = true;
    const int row = gridRow();
    PurLineContext::Context c = lineContext();
    PurLineContext::Result r;
    const QString text = list->currentText();
    if (list == cboGdnLine) {
        if (cboGdnLine->currentIndex() < 0) {
            Msg::show(box(QString(), QStringLiteral("Please Select Godown")));
            cboGdnLine->setFocus();
            return;
        }
        PurLine& l = state.lines[row];
        const long long gdnId = cboGdnLine->currentData().toLongLong();
        l.gdnId = gdnId;
        l.godown = gdnId > 0 ? text : QString();
        // The stock is that of the chosen godown on the document's date. If the read fails, the
        // line has its new godown but keeps the stock figure it had.
        ErrorBox::guardWith(
            [&] { l.stock = BalanceStock(m_st, l.prdId(), DTPDate->date(), gdnId); },
            [](const DbError& e) {
                Msg::show(box(TitleErrorBox, e.userText(QStringLiteral("Populating "), DbError::Form::Numbered)));
            });
        cboGdnLine->hidePopup();
        hideEditor(cboGdnLine);
        refreshGrid();
        moveRight();
        return;
    }
    if (list == CboUnit1) {
        QList<SalesDoc::Item> units;
        for (int i = 0; i < CboUnit1->count(); ++i)
            units << SalesDoc::Item{CboUnit1->itemData(i).toLongLong(), CboUnit1->itemText(i)};
        r = PurLineValidators::ChooseUnit(c, state.lines, row, units, text);
    } else {
        // A text that is not in the list is passed on with code 0.
        const int at = cboTaxType->findText(text);
        r = PurLineValidators::ChooseTaxType(c, state.lines, row, text, at >= 0 ? cboTaxType->itemData(at).toInt() : 0);
    }
    // Messages are shown before the verdict is looked at, since an accepted result can carry some
    // too.
    for (const Msg::Box& b : r.messages)
        Msg::show(b);
    if (!r.accepted) {
        list->setFocus();
        return;
    }
    list->hidePopup();
    // The editor goes first, because applyResult may move the cursor to another cell.
    hideEditor(list);
    applyResult(r, row);
}

// --- the commit point

bool FrmPurPhrmI::ValidCol(int col, const QString& text)
{
    // Checks a value and puts it on the current line. False means it was refused and the caller
    // should keep its editor; in that case neither the grid nor the footer is refreshed.
    const int row = gridRow();
    if (row < 0 || row >= state.lines.size())
        return false;
    // The range is tested on the raw text, before a validator gets hold of the line.
    if (const QString range = PurLineValidators::RangeMessage(col, text); !range.isEmpty()) {
        Msg::validation(range, NumberRange::kTitle);
        return false;
    }
    PurLineContext::Context c = lineContext();
    PurLineContext::Result r;
    // A product code goes to PurLineFill, which also receives the list of deleted detail ids. The
    // other columns are handled by PurLineValidators on the lines alone.
    if (col == ColCode) {
        PurLineFill::Lines g{state.lines, state.lngDelDetIds};
        PurLineFill::Hooks h;
        h.prdSetColor = [this](int rr, long long id) { PrdSetColor(rr, id); };
        r = PurLineFill::ValidPrdCode(c, g, row, text, h);
        state.blnEnterKey = false;
    } else {
        r = PurLineValidators::Validate(c, state.lines, row, col, text);
    }
    for (const Msg::Box& b : r.messages)
        Msg::show(b);
    if (!r.accepted)
        return false;
    applyResult(r, row);
    return true;
}

// The line has taken a value: the grid shows it, the footer follows and the
// cursor moves as the result says.
void FrmPurPhrmI::applyResult(const PurLineContext::Result& r, int row)
{
    // The refresh comes before the cursor moves: filling a line may add another below it, and the
    // view has to know that row before the cursor can go there.
    refreshGrid();
    if (r.recompute)
        CalFooter();
    switch (r.cursor) {
    case Cursor::Right: moveRight(); break;
    case Cursor::Column: setGridCell(row, r.column); break;
    case Cursor::NextLineStart: setGridCell(row + 1, ColCode); break;
    default: break;
    }
    // The row is asked for again because the cursor may now stand on another line than the one
    // that was changed.
    showUnitConversion(gridRow());
}

// --- the product of a line by name

void FrmPurPhrmI::SelectPrd(const QString& seed)
{
    const int row = gridRow();
    PurLineContext::Context c = lineContext();
    PurLineFill::Lines g{state.lines, state.lngDelDetIds};
    PurLineFill::Hooks h;
    h.prdSetColor = [this](int r, long long id) { PrdSetColor(r, id); };
    // Runs when PurLineFill asks for a product. The choice is also kept in the window's own
    // fields, and with no picker set an empty choice is returned.
    h.pickProduct = [this, seed] {
        // The picker starts from the key typed on the name cell, as the sales window's does.
        const ProductChoice::Chosen p =
            productDialogs.pickProduct ? productDialogs.pickProduct(seed) : ProductChoice::Chosen();
        lngSelPrdId = p.prdId;
        strselPrdName = p.name;
        strSelPrdCode = p.code;
        lngSelUnitId = p.unitId;
        return p;
    };
    h.addProduct = [this](const QStringList& parts, const QString& name) {
        return productDialogs.addProduct ? productDialogs.addProduct(parts, name) : ProductChoice::Chosen();
    };
    // Unlike ValidCol, this path does not test whether the result was accepted: applyResult runs
    // either way.
    const PurLineContext::Result r = PurLineFill::SelectPrd(c, g, row, h);
    for (const Msg::Box& b : r.messages)
        Msg::show(b);
    if (Fg->isEnabled())
        Fg->setFocus();
    applyResult(r, row);
}

// --- "C&hange"

void FrmPurPhrmI::cmdChange_Click()
{
    const int row = gridRow();
    const long long prdId = row < state.lines.size() ? state.lines[row].prdId() : 0;
    if (unitConversion)
        unitConversion(prdId);
    // The dialog may have changed the conversion, so the label is read again.
    showUnitConversion(row);
}

// --- the batch details of a line

namespace {

// The product's units for the batch details; none when it cannot be read.
BatchDetail::Product lineProduct(AppState& st, long long prdId)
{
    BatchDetail::Product out;
    ErrorBox::guardWith([&] { out = BatchDetail::ReadProduct(st, prdId); }, [](const DbError&) {});
    return out;
}

}  // namespace

// Opens the batch window for the current line. Stored terms are found by computer name, document
// key and the line's serial number. Without any, the boxes are filled from the line. The terms
// come back through the transfer hook to TakeBatchTerms.
void FrmPurPhrmI::OpenBatchDetails()
{
    if (!keyGate())
        return;
    const int row = gridRow();
    if (row < 0 || row >= lineCount() || !state.lines[row].isProduct())
        return;
    const PurLine& l = state.lines[row];
    FrmBatchdetal dlg(m_st, this);
    const int sr = static_cast<int>(l.sr.value_or(0));
    // This stays empty both when there is no stored row and when the read fails, so in either case
    // the boxes start from the line.
    std::optional<BatchDetail::Terms> stored;
    ErrorBox::guardWith(
        [&] {
            stored = BatchDetail::ReadRow(m_st, {ComputerSettings::ComputerName(), m_batchDocKey, sr});
        },
        [](const DbError& e) {
            Msg::show(box(TitleErrorBox, e.userText(QStringLiteral("Disptext"), DbError::Form::Numbered)));
        });
    dlg.StrBatchNo10 = stored ? CellText(l, ColBatch, 0) : QStringLiteral("New");
    dlg.StrBatch = CellText(l, ColBatch, 0);
    dlg.strPrdName10 = CellText(l, ColName, 0);
    dlg.StrPrdCode10 = CellText(l, ColCode, 0);
    dlg.LngPrdIdBat = l.prdId();
    // A looked-up batch with a tax kind takes the line's tax type.
    dlg.lineTaxId = static_cast<int>(l.taxCode.value_or(0));
    dlg.intTempId = m_batchDocKey;
    dlg.intRow = sr;
    dlg.transfer = [this, row](const BatchDetail::Terms& t) { TakeBatchTerms(row, t); };
    // The keys and the hook are set before loading, and the line's own figures are written after
    // it, so that loading cannot overwrite them.
    dlg.load();
    if (!stored) {
        // A line without terms yet starts from what the line holds.
        dlg.txtBNo->setText(CellText(l, ColBatch, 0));
        if (const QDate expiry = l.expiry.date; expiry.isValid())
            dlg.txtExpDate->setText(expiry.toString(QStringLiteral("dd/MMM/yyyy")));
        dlg.txtMRP->setText(CellText(l, ColMrp, 0));
        dlg.txtQtyPur->setText(CellText(l, ColQty, 0));
        dlg.txtQtyFreePur->setText(CellText(l, ColFreeQty, 0));
        // Close hands every term back to the line: an empty box would wipe
        // the line's rate, discounts and tax.
        const BatchDetail::Product p = lineProduct(m_st, l.prdId());
        // The rate goes into the box of the line's own unit: with units 3, 7 and 0 and a line in
        // unit 7, that is box 1. The test for more than 0 keeps a line without unit from matching
        // an empty place.
        for (int u = 0; u < 3; ++u)
            if (p.units[u] > 0 && p.units[u] == static_cast<int>(l.unitId.value_or(0)))
                dlg.txtRatePur[u]->setText(CellText(l, ColRate, 0));
        dlg.txtSchemeDiscRate1->setText(CellText(l, ColDiscRate, 0));
        dlg.txtSchemeDiscRate2->setText(CellText(l, ColDisc2Rate, 0));
        dlg.txtRateSalWS[0]->setText(CellText(l, ColStockistRate, 0));
        dlg.txtRateSal[0]->setText(CellText(l, ColRetailRate, 0));
        dlg.txtTaxRate->setText(CellText(l, ColTaxRate, 0));
    }
    // A hook that has been set takes the place of the modal run.
    if (showBatchDetails)
        showBatchDetails(dlg);
    else
        dlg.exec();
    Fg->setFocus();
}

// Writes the terms of the batch window into the line, then works out the line and the footer. The
// row is checked here again because the call comes later, through the hook.
void FrmPurPhrmI::TakeBatchTerms(int row, const BatchDetail::Terms& t)
{
    if (row < 0 || row >= lineCount())
        return;
    using BatchDetail::Val;
    PurLine& l = state.lines[row];
    l.batch = t.batchNo.trimmed();
    // An expiry that cannot be read leaves the line's old one in place.
    if (const std::optional<QDate> expiry = BatchDetail::ExpiryOf(t.expDate))
        l.expiry = *expiry;
    l.mrp = Val(t.mrp);
    // A quantity that is not above 0 keeps the line's own, while the free quantity below is taken
    // as it is, 0 included.
    if (Val(t.qtyPur) > 0)
        l.qty = Val(t.qtyPur);
    l.freeQty = Val(t.qtyFreePur);
    // The purchase rate of the line's own unit.
    const BatchDetail::Product p = lineProduct(m_st, l.prdId());
    // The rate is taken only from the box of the line's unit and only when above 0. Both rate
    // fields get it, so they do not drift apart.
    for (int u = 0; u < 3; ++u)
        if (p.units[u] > 0 && p.units[u] == static_cast<int>(l.unitId.value_or(0)) && Val(t.ratePur[u]) > 0)
            l.rate = l.actualRate = Val(t.ratePur[u]);
    l.discRate = Val(t.schemeDiscRate1);
    l.disc2Rate = Val(t.schemeDiscRate2);
    l.stockistRate = Val(t.rateSalWS[0]);
    l.retailRate = Val(t.rateSal[0]);
    // The line's tax rate is touched in this tax position only; with TaxPos 1, for one, the tax
    // stands in the footer.
    if (settings.TaxPos == 2)
        l.taxRate = Val(t.taxRate);
    // The line is worked out once all its terms are in, and before CalFooter, which builds its
    // totals from the lines.
    PurLineAmounts::CalPrdVal(l, lineContext().settings);
    refreshGrid();
    CalFooter();
}
