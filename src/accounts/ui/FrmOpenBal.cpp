/*
 * Lets the user enter the opening balances of accounts for one cost centre in a grid, with an
 * opening stock value and running totals. Show loads the stored rows into the grid model. Keys on
 * the grid open an editor over the cell, and the commit functions write its value back through the
 * model's column setters. Totals are worked out again from the rows and the stock text. Save hands
 * the same rows and text to OpeningBalances, with a callback that can open the bill-wise dialog.
 * The state object carries the cost centre and the unsaved-changes flag, while m_editRow,
 * m_editCol and m_busy tie the editors to the focus handling.
 */
#include "accounts/ui/FrmOpenBal.h"

#include "core/ui/WindowBuild.h"
#include "accounts/ui/FrmBilAdjDoc.h"
#include "accounts/ui/RptOpBal.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/TabChain.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "core/Msg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using OpeningBalances::Row;

namespace {

const QColor kOpenBalCurrentCell(192, 255, 255);
const QString kTag = QStringLiteral("tag");
const QString kAccountStep = QStringLiteral("(Account) ");

// Enter with Shift, Ctrl or Alt held does not count, so such a key goes on to the widget's own
// handling.
bool isEnter(const QKeyEvent* ke)
{
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier;
}

// Tests the character produced, not the key code, so it holds on any keyboard layout.
bool isApostrophe(const QKeyEvent* ke) { return ke->text() == QLatin1String("'"); }

// A failed read shows "(step) description number" in the error box; the window
// goes on.
template <class F>
bool readGuard(const QString& label, F&& f)
{
    // Gives false when f threw a DbError, which has been shown by then. An early return inside f
    // still counts as success, which is why cmdShow_Click keeps a flag of its own.
    return ErrorBox::guardWith(std::forward<F>(f),
                               [&label](const DbError& e) { Msg::error(e.userText(label, DbError::Form::Reversed)); });
}

using Grid = RowsModel<Row>;

// The grid's columns in FrmOpenBal::Col order, under the captions given.
QList<Grid::Column> gridColumns(const QStringList& captions)
{
    // Shared by the code and name columns: one edit sets id, code and name together, so the two
    // cells cannot name different accounts. A value of another type, such as plain typed text, is
    // refused, so text must be looked up before it gets here. An id below zero is stored as 0,
    // meaning no account.
    const auto account = [](Row& r, const QVariant& v) {
        if (v.metaType() != QMetaType::fromType<OpeningBalances::Account>())
            return false;
        const auto a = v.value<OpeningBalances::Account>();
        r.actId = a.actId > 0 ? a.actId : 0;
        r.code = a.code;
        r.name = a.name;
        return true;
    };
    // The position in this list is the column number, so it must stay in step with FrmOpenBal::Col
    // and with the captions.
    return {
        {captions[FrmOpenBal::ColSr], [](const Row&, int i) { return QString::number(i + 1); }},
        {captions[FrmOpenBal::ColCode], [](const Row& r, int) { return r.code; }, account},
        {captions[FrmOpenBal::ColName], [](const Row& r, int) { return r.name; }, account},
        {captions[FrmOpenBal::ColAmount],
         [](const Row& r, int) { return r.hasAmount ? LibFun01::FormatAmount(r.amount) : QString(); },
         [](Row& r, const QVariant& v) {
             // hasAmount tells a zero that was entered from an amount never entered: the first is
             // shown as a formatted 0, the second as an empty cell.
             r.amount = v.toDouble();
             r.hasAmount = true;
             return true;
         },
         Qt::AlignRight | Qt::AlignVCenter},
        {captions[FrmOpenBal::ColDrCr],
         [](const Row& r, int) {
             return r.hasSide ? (r.credit ? QStringLiteral("Cr") : QStringLiteral("Dr")) : QString();
         },
         [](Row& r, const QVariant& credit) {
             // True is Cr and false is Dr. Until a side is set the cell stays empty, although
             // credit already has a value.
             r.credit = credit.toBool();
             r.hasSide = true;
             return true;
         }},
        {captions[FrmOpenBal::ColRemark], [](const Row& r, int) { return r.remark; },
         [](Row& r, const QVariant& v) {
             r.remark = v.toString();
             return true;
         }},
        {QString(), [](const Row& r, int) { return r.actId > 0 ? QString::number(r.actId) : QString(); }},
    };
}

}  // namespace

FrmOpenBal::FrmOpenBal(AppState& st, QWidget* parent) : SeriesFreeWindow(st, state, {}, parent)
{
    setObjectName(QStringLiteral("FrmOpenBal"));
    setWindowTitle(QStringLiteral("Account Opening Balance"));

    cboCost = WindowBuild::named<QComboBox>(this, QStringLiteral("cboCost"));
    cboCost->setEditable(true);
    cboCost->setInsertPolicy(QComboBox::NoInsert);
    cboCost->setProperty("tag", QStringLiteral("NOENTER"));
    cboCost->setMinimumWidth(220);
    cmdShow = WindowBuild::button(this, QStringLiteral("S&how"), QStringLiteral("cmdShow"));

    // The padding blanks are part of the data: the untrimmed length sets the column width further
    // down, while the caption itself is trimmed.
    const QString headings = QStringLiteral("Sr.|Act.Code|Account Name                                "
                                            "          |Opening Balance|Dr/Cr |Remark      "
                                            "                                      ");
    const QStringList heads = headings.split(QLatin1Char('|'));
    QStringList labels;
    for (const QString& h : heads)
        labels << h.trimmed();
    // A seventh, empty caption for the hidden account id column. Without it gridColumns would have
    // one caption fewer than the columns it is meant to match.
    labels << QString();
    m_grid = new Grid(
        gridColumns(labels), [](const Row& r) { return r.actId > 0; }, this);
    makeGrid(m_grid);
    Fg->setProperty("tag",
                    QStringLiteral("NOENTER"));  // the grid moves on Enter itself
    QFont gridFont(QStringLiteral("Verdana"));
    gridFont.setPointSize(font().pointSize());
    Fg->setFont(gridFont);
    // The current cell stands out whether or not the grid has the focus.
    QPalette pal = Fg->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, kOpenBalCurrentCell);
        pal.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    Fg->setPalette(pal);
    const int charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // Two characters are added to each caption's length: "Sr." has 3, so its column is 5
    // characters wide. The loop runs over heads, not labels, and so leaves out the id column.
    for (int c = 0; c < heads.size(); ++c)
        Fg->setColumnWidth(c, (int(heads[c].size()) + 2) * charWidth);
    Fg->setColumnWidth(ColActId, 0);
    Fg->setColumnHidden(ColActId, true);
    // The name and the remark share what the window leaves, so the grid fits
    // it with the remark in sight.
    Fg->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    Fg->horizontalHeader()->setSectionResizeMode(ColRemark, QHeaderView::Stretch);
    Fg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The editors are children of the viewport, so they share the coordinates of the cells they
    // are laid over.
    cmbAct = WindowBuild::named<QComboBox>(Fg->viewport(), QStringLiteral("cmbAct"));
    cmbAct->setEditable(true);
    cmbAct->setInsertPolicy(QComboBox::NoInsert);
    cmbDrCr = WindowBuild::named<QComboBox>(Fg->viewport(), QStringLiteral("cmbDrCr"));
    m_gridKind.editors = {cmbAct, cmbDrCr};
    // Each editor starts hidden and is shown only over a cell. The event filter set here is what
    // later sees its keys and its loss of focus.
    for (QWidget* ed :
         {static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(cmbAct), static_cast<QWidget*>(cmbDrCr),
          static_cast<QWidget*>(CboUnit1), static_cast<QWidget*>(DTPFgDate), static_cast<QWidget*>(cboTaxType)}) {
        ed->setProperty("tag", QStringLiteral("NOENTER"));
        ed->hide();
        ed->installEventFilter(this);
    }
    watchGrid();
    // The line edit inside the combo is watched as well; eventFilter treats the two as one editor.
    cmbAct->lineEdit()->installEventFilter(this);
    // Both lists drop down when they get the focus; typing into the dropped
    // account list still goes to its text.
    ListDropDown::install(cmbAct);
    ListDropDown::install(cmbDrCr);
    // While a list is dropped its keys go to the view, not to the combo, so the views need the
    // filter too.
    cmbAct->view()->installEventFilter(this);
    cmbDrCr->view()->installEventFilter(this);
    // Rows are as high as a combo box wants to be, so an editor laid over a cell is not cut off.
    Fg->verticalHeader()->setMinimumSectionSize(cmbAct->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(cmbAct->sizeHint().height());

    txtOpStkVal = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtOpStkVal"));
    cmdGetStkVal = WindowBuild::button(this, QStringLiteral("&Get Op. Stock Value"), QStringLiteral("cmdGetStkVal"));
    lblDrTotal = WindowBuild::named<QLabel>(this, QStringLiteral("lblDrTotal"));
    lblCrTotal = WindowBuild::named<QLabel>(this, QStringLiteral("lblCrTotal"));
    lblOpDiff = WindowBuild::named<QLabel>(this, QStringLiteral("lblOpDiff"));
    for (QLabel* l : {lblDrTotal, lblCrTotal, lblOpDiff}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    pg = WindowBuild::named<QProgressBar>(this, QStringLiteral("pg"));
    pg->setTextVisible(false);
    CmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));  // the frame's
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));

    auto* top = new QHBoxLayout;
    auto* costCaption = new QLabel(QStringLiteral("Cost"), this);
    costCaption->setBuddy(cboCost);
    top->addWidget(costCaption);
    top->addWidget(cboCost);
    top->addWidget(cmdShow);
    top->addStretch(1);

    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Opening Stock Value"), this), 0, 0);
    figures->addWidget(txtOpStkVal, 0, 1);
    figures->addWidget(cmdGetStkVal, 0, 2);
    figures->addWidget(new QLabel(QStringLiteral("Dr Total :"), this), 0, 4);
    figures->addWidget(lblDrTotal, 0, 5);
    figures->addWidget(new QLabel(QStringLiteral("Cr Total :"), this), 1, 4);
    figures->addWidget(lblCrTotal, 1, 5);
    figures->addWidget(new QLabel(QStringLiteral("Opening Balance Differnce"), this), 2, 4);
    figures->addWidget(lblOpDiff, 2, 5);
    figures->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pg, 1);
    buttons->addWidget(CmdSave);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(Fg, 1);
    root->addLayout(figures);
    root->addLayout(buttons);
    resize(841, 602);

    TabChain::set({cboCost, cmdShow, Fg, txtOpStkVal, cmdGetStkVal, CmdSave, cmdPrint, cmdClose});

    cboCost->installEventFilter(this);
    cboCost->lineEdit()->installEventFilter(this);

    // Both dialogs are run through these members. settleItem reads the dialog's result right after
    // the call, so whatever is put here must return only when the dialog is finished.
    showBillWise = [](FrmBilAdjDoc& dlg) { dlg.exec(); };
    showReport = [](QDialog& dlg) { dlg.exec(); };

    connect(cmdShow, &QPushButton::clicked, this, &FrmOpenBal::cmdShow_Click);
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, &FrmOpenBal::cmdPrint_Click);
    connect(cmdGetStkVal, &QPushButton::clicked, this, &FrmOpenBal::cmdGetStkVal_Click);
    // textChanged also fires for setText, so a value filled in by Show or by the stock value
    // button reaches state.stockText and the totals by this same path.
    connect(txtOpStkVal, &QLineEdit::textChanged, this, [this](const QString& t) {
        state.stockText = t;
        CalcTotals();
    });
    // Keeps the cursor off the serial number and the hidden id: landing on the first goes to the
    // code, on the second to the remark. The nested signal ends there, because moveTo never picks
    // either of those two columns.
    connect(Fg->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        if (cur.column() == ColSr || cur.column() == ColActId)
            moveTo(cur.row(), cur.column() == ColSr ? ColCode : ColRemark);
    });

    // Load.
    readGuard(QStringLiteral("(Load) "), [&] { OpeningBalances::EnsureDifferenceAccount(m_st); });
    FillLists();
    cboCost->setCurrentIndex(cboCost->count() > 0 ? 0 : -1);
    CalcTotals();
    updateButtons();
}

// --- lists and the shown cost centre

void FrmOpenBal::FillLists()
{
    cboCost->clear();
    cmbAct->clear();
    cmbDrCr->clear();
    // Cost names are added before the accounts are read, so a failure in the second read still
    // leaves the cost centres to choose from.
    readGuard(QStringLiteral("(FillLists) "), [&] {
        cboCost->addItems(OpeningBalances::CostNames(m_st));
        for (const OpeningBalances::Account& a : OpeningBalances::Accounts(m_st))
            cmbAct->addItem(a.name, a.actId);
    });
    // The order matters: commitDrCr takes index 1 as Cr.
    cmbDrCr->addItems({QStringLiteral("Dr"), QStringLiteral("Cr")});
    cmbDrCr->setCurrentIndex(0);
}

// Saving needs a cost centre id, so the button stays off until Show has found one.
void FrmOpenBal::updateButtons() { CmdSave->setEnabled(state.costId > 0); }

void FrmOpenBal::cmdShow_Click()
{
    // Closes an open editor first; text still in it is not written by this call.
    hideEditors();
    const QString name = cboCost->currentText();
    // An empty name drops the cost centre, which disables Save, but leaves the rows in the grid.
    if (name.trimmed().isEmpty()) {
        state.costId = 0;
        updateButtons();
        return;
    }
    bool shown = false;
    readGuard(QStringLiteral("(Show) "), [&] {
        state.costId = OpeningBalances::FindCostId(m_st, name);
        updateButtons();
        // The return leaves only the lambda. As shown is still false, the code after the guard is
        // skipped and the cursor does not move.
        if (state.costId == 0) {
            Msg::validation(QStringLiteral("Cost Name not found in the master."), QStringLiteral("Validation Message"));
            return;
        }
        state.costName = name.trimmed();
        // Finds the list entry for the typed name without regard to case or outer blanks, so "
        // main " matches "Main"; the first match wins. It stays -1 when none matches, and
        // ResetWindow then writes the name into the box instead.
        state.costIndex = -1;
        for (int i = 0; i < cboCost->count() && state.costIndex < 0; ++i)
            if (cboCost->itemText(i).trimmed().toUpper() == state.costName.toUpper())
                state.costIndex = i;
        OpeningBalances::EnsureSystemAccounts(m_st);
        // Setting this text can run CalcTotals while the grid still holds the previous rows, so
        // the totals are taken again once the new rows are in.
        txtOpStkVal->setText(OpeningBalances::StoredStockValue(m_st, state.costId));
        ShowBalances();
        shown = true;
    });
    if (!shown)
        return;
    CalcTotals();
    // Rows just loaded are not edits; closing the window straight after Show asks nothing.
    state.changed = false;
    // Codes typed next belong in the grid, not in the cost-centre box.
    Fg->setFocus(Qt::OtherFocusReason);
    moveTo(0, ColCode);
}

void FrmOpenBal::ShowBalances()
{
    m_grid->setRows(OpeningBalances::StoredRows(m_st, state.costId));
    const int n = int(m_grid->rows().size());
    // With no rows the range is 0 to 1, because Qt shows a range of 0 to 0 as a moving busy bar.
    // 25 rows give a full bar at 25 of 25.
    pg->setRange(0, n == 0 ? 1 : n);
    pg->setValue(n);
    moveTo(0, ColCode);
}

// --- totals

void FrmOpenBal::CalcTotals()
{
    // Works from the whole grid each time and keeps no running sum, so it can be called after any
    // edit, removal or load. The difference is also kept in the state.
    const OpeningBalances::Totals t = OpeningBalances::CalcTotals(m_grid->rows(), state.stockText);
    lblDrTotal->setText(LibFun01::FormatAmount(t.dr));
    lblCrTotal->setText(LibFun01::FormatAmount(t.cr));
    state.difference = t.difference;
    lblOpDiff->setText(LibFun03::DrCrText(t.difference));
}

void FrmOpenBal::cmdGetStkVal_Click()
{
    readGuard(QStringLiteral("(Stock value) "),
              [&] { txtOpStkVal->setText(OpeningBalances::OpeningStockValue(m_st)); });
}

// --- save, print, close

bool FrmOpenBal::settleItem(const OpeningBalances::BillWiseStep& b, BillWise::Loaded& l)
{
    // The rewrite needs no answer; the save makes it.
    if (BillWise::NeedsNegativeRewrite(l))
        return true;
    // The dialog only edits and checks here: after ShowSettlement its Save & Close writes nothing,
    // and the rows are written by the save that called this function.
    FrmBilAdjDoc dlg(m_st, this);
    dlg.ShowSettlement(OpeningBalances::OpeningItem(m_st, b), l);
    showBillWise(dlg);
    // Anything but an accepted dialog leaves l untouched and tells the save that the item was not
    // settled.
    if (dlg.result() != QDialog::Accepted)
        return false;
    // Copied out before the dialog goes out of scope, since settlement() refers to data inside it.
    l = dlg.settlement();
    return true;
}

bool FrmOpenBal::CmdSave_Click()
{
    hideEditors();
    if (state.costId <= 0) {
        Msg::validation(QStringLiteral("Nothing saved: choose a cost centre and press Show first."),
                        QStringLiteral("Validation message"));
        return false;
    }
    // Taken afresh from the rows and the stock text that are passed on, so the saved difference
    // always belongs to the saved rows.
    const OpeningBalances::Totals t = OpeningBalances::CalcTotals(m_grid->rows(), state.stockText);
    // settleItem goes in as a callback, so a bill-wise dialog can open while the save is under
    // way. On a DbError the function returns before the changed flag is cleared, and the user can
    // correct the rows and try again.
    if (!ErrorBox::guardWith(
            [&] {
                OpeningBalances::Save(
                    m_st, state.costId, m_grid->rows(), t.difference, state.stockText,
                    [this](const OpeningBalances::BillWiseStep& b, BillWise::Loaded& l) { return settleItem(b, l); });
            },
            [](const DbError& e) { Msg::show(OpeningBalances::SaveErrorBox(e)); }))
        return false;
    state.changed = false;
    Msg::show({QString(), QStringLiteral("Records Saved."), Msg::Icon::None, Msg::Ok, Msg::Ok});
    // The grid keeps its rows after a save; only editors, buttons and the cost-centre box are put
    // back.
    ResetWindow();
    return true;
}

void FrmOpenBal::ResetWindow()
{
    hideEditors();
    for (QPushButton* b : {cmdShow, cmdPrint, cmdClose, cmdGetStkVal})
        b->setEnabled(true);
    updateButtons();
    // The box names the cost centre whose rows the grid holds.
    if (state.costIndex >= 0)
        cboCost->setCurrentIndex(state.costIndex);
    else if (state.costId > 0)
        cboCost->setEditText(state.costName);
    else
        cboCost->setCurrentIndex(cboCost->count() > 0 ? 0 : -1);
}

void FrmOpenBal::cmdPrint_Click()
{
    RptOpBal dlg(m_st, this);
    dlg.setWindowTitle(QStringLiteral("Opening Balance Report"));
    dlg.setModal(true);
    showReport(dlg);
}

void FrmOpenBal::closeEvent(QCloseEvent* e)
{
    if (state.changed) {
        const Msg::Button b = Msg::show({QString(), QStringLiteral("Do you want to save the changes?"),
                                         Msg::Icon::Question, Msg::Yes | Msg::No | Msg::Cancel, Msg::Yes});
        // Cancel, or Yes followed by a save that did not go through, keeps the window open. No
        // falls through and closes it without saving.
        if (b == Msg::Cancel || (b == Msg::Yes && !CmdSave_Click())) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

// --- grid cells

long long FrmOpenBal::actIdOf(int row) const
{
    // A row the model does not hold gives 0, the same answer as a row without an account, so
    // callers need no separate check.
    const Row* r = m_grid->row(row);
    return r ? r->actId : 0;
}

bool FrmOpenBal::edit(int row, int col, const QVariant& value)
{
    // Goes through the model, so the setter of the column runs and decides whether the value is
    // taken.
    return m_grid->setData(m_grid->index(row, col), value);
}

// Without a current cell Qt gives an invalid index, so this and currentColumn return -1.
int FrmOpenBal::currentRow() const { return Fg->currentIndex().row(); }

int FrmOpenBal::currentColumn() const { return Fg->currentIndex().column(); }

void FrmOpenBal::removeRow(int row)
{
    if (!m_grid->row(row))
        return;
    // Read before the removal, which can move the cursor by itself.
    const int col = currentColumn();
    m_grid->removeRows(row, 1);
    // The cursor stays on the same row number, which now holds the next row: removing row 1 of
    // rows 0 to 3 leaves it on row 1. After the last row is removed it is held to the number of
    // rows left.
    moveTo(std::min(row, int(m_grid->rows().size())), col);
    CalcTotals();
}

void FrmOpenBal::moveTo(int row, int col)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // Keeps the target between code and remark. A column of -1, as when no cell was current,
    // becomes the code column.
    col = std::clamp(col, int(ColCode), int(ColRemark));
    Fg->setCurrentIndex(m_grid->index(row, col));
}

void FrmOpenBal::setAccount(int row, long long actId, const QString& code, const QString& name)
{
    // One edit on the code column is enough, since its setter writes id, code and name. The braces
    // take the name before the code, the reverse of this function's parameters.
    edit(row, ColCode, QVariant::fromValue(OpeningBalances::Account{actId, name, code}));
}

// --- keys on the grid

void FrmOpenBal::Fg_KeyPress(int key)
{
    const int row = currentRow();
    const int col = currentColumn();
    // Enter walks code, name, amount, Dr/Cr, remark and then back to the code of the same row; it
    // does not go down a row.
    if (key == GridEditor::kEnterKey) {
        if (row >= 0)
            moveTo(row, col >= ColRemark ? ColCode : col + 1);
        return;
    }
    if (key == GridEditor::kApostropheKey || row < 0 || col == ColActId || col == ColSr)
        return;
    // Amount, side and remark belong to an account, so they are refused until the row has one.
    if ((col == ColAmount || col == ColDrCr || col == ColRemark) && actIdOf(row) <= 0) {
        Msg::validation(QStringLiteral("Please select the Account first."), QStringLiteral("Validation message"));
        Fg->setFocus();
        return;
    }
    // The right to edit is checked only where a non-zero amount already stands; filling in a new
    // or zero amount needs no such check.
    if ((col == ColAmount || col == ColDrCr) && m_grid->row(row) && m_grid->row(row)->amount != 0 &&
        !KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate())) {
        Fg->setFocus();
        return;
    }
    const QString text = cellText(row, col);
    const bool backspace = key == GridEditor::kBackspaceKey;
    const bool space = key == GridEditor::kSpaceKey;
    const QString t = backspace ? QString() : QString(QChar(key));
    // Nothing to delete, so no editor opens and the window is not marked as changed.
    if (backspace && text.isEmpty() && (col == ColName || col == ColDrCr))
        return;
    // Set when the editor opens, not when its value is written, so an edit that is given up still
    // leads to the question on closing.
    state.changed = true;
    switch (col) {
    // On a cell showing "Cash", Space opens the editor with "Cash", Backspace with "Cas", and a
    // typed B with "B" alone.
    case ColName: openAct(row, space ? text : backspace ? text.left(text.size() - 1) : t); break;
    case ColDrCr:
        if ((space && !text.isEmpty()) || backspace) {
            const int i = cmbDrCr->findText(space ? text : text.left(text.size() - 1));
            if (i >= 0)
                cmbDrCr->setCurrentIndex(i);
        }
        openDrCr(row);
        break;
    case ColAmount:
        if (backspace)
            openText(row, col, text.left(text.size() - 1), false);
        else
            openText(row, col, GridEditor::numberKey(key) ? t : QString(), false);
        // The key that opened the editor becomes the first character only if numberKey accepts it;
        // otherwise the editor opens empty.
        break;
    default:  // code, remark
        // Space opens the existing text fully selected, so the next key replaces it.
        if (space)
            openText(row, col, text, true);
        else
            openText(row, col, backspace ? text.left(text.size() - 1) : t, false);
        break;
    }
}

// --- editors

void FrmOpenBal::openEditorAt(QWidget* editor, int row, int col, Qt::FocusReason reason)
{
    // The commits write to this remembered cell, not to the current one. It is set before the
    // editor is placed, because placing it moves the focus and sends events.
    m_editRow = row;
    m_editCol = col;
    GridEditor::placeOver(Fg, editor, m_grid->index(row, col), reason);
}

void FrmOpenBal::openText(int row, int col, const QString& start, bool selectAll)
{
    txtGrid->setText(start);
    // Not as a field entered by Tab: the key that opened the editor is its
    // first character and must not be selected over.
    openEditorAt(txtGrid, row, col, Qt::PopupFocusReason);
    if (selectAll)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(start.size()));
}

void FrmOpenBal::openAct(int row, const QString& start)
{
    const long long actId = actIdOf(row);
    const int i = actId > 0 ? cmbAct->findData(actId) : -1;
    // The index is set first because choosing an entry also replaces the text; the other way round
    // the opening text would be lost.
    cmbAct->setCurrentIndex(i);
    cmbAct->setEditText(start);
    // Entered as by Tab, so the list drops down; the caret then goes after the
    // key that opened it.
    openEditorAt(cmbAct, row, ColName, Qt::TabFocusReason);
    cmbAct->lineEdit()->setCursorPosition(int(start.size()));
    // Until a navigation key is pressed in the list, Enter goes by the typed text.
    m_actNavigated = false;
}

void FrmOpenBal::openDrCr(int row) { openEditorAt(cmbDrCr, row, ColDrCr, Qt::TabFocusReason); }

void FrmOpenBal::syncActList()
{
    const QString t = cmbAct->currentText().trimmed();
    // Without a case flag Qt matches regardless of case, so "ca" marks the first account starting
    // with "Ca". No match clears the mark. Only the view's cursor moves, so the typed text is not
    // touched.
    const int i = t.isEmpty() ? -1 : cmbAct->findText(t, Qt::MatchStartsWith);
    cmbAct->view()->setCurrentIndex(i >= 0 ? cmbAct->model()->index(i, cmbAct->modelColumn()) : QModelIndex());
}

// Enter in the dropped account list: the entry picked with the keys, or the
// one the typed text begins, else the typed text as it is.
void FrmOpenBal::takeActListChoice()
{
    const QModelIndex idx = cmbAct->view()->currentIndex();
    const QString typed = cmbAct->currentText().trimmed();
    // The marked entry counts if the user moved to it with the keys, or if it starts with what was
    // typed. With "ca" typed and "Cash" marked, the combo is set to "Cash" and commitAct looks up
    // the full name.
    const bool take =
        idx.isValid() &&
        (m_actNavigated || (!typed.isEmpty() && idx.data().toString().startsWith(typed, Qt::CaseInsensitive)));
    cmbAct->hidePopup();
    if (take)
        cmbAct->setCurrentIndex(idx.row());
    commitAct(true);
}

void FrmOpenBal::hideEditors()
{
    // The old value is put back at the end, because the commit functions call this while already
    // busy and must stay so. Hiding a focused editor sends FocusOut, which eventFilter would
    // otherwise take as leaving the cell and commit again.
    const bool wasBusy = m_busy;
    m_busy = true;
    const bool hadFocus =
        txtGrid->hasFocus() || cmbAct->hasFocus() || cmbAct->lineEdit()->hasFocus() || cmbDrCr->hasFocus();
    txtGrid->hide();
    cmbAct->hide();
    cmbDrCr->hide();
    // The grid takes the focus only from an editor; when a button called this, the focus stays on
    // the button.
    if (hadFocus)
        Fg->setFocus();
    m_busy = wasBusy;
    // -1 marks that no editor is open; commitAct and commitDrCr return at once on it. Callers that
    // still need the cell must copy it first.
    m_editRow = m_editCol = -1;
}

void FrmOpenBal::FindAccountByCode(int row, const QString& code, bool* found)
{
    *found = false;
    // An emptied code removes the row, and that counts as success, so the editor closes without a
    // message.
    if (code.isEmpty()) {
        setAccount(row, 0, QString(), QString());
        removeRow(row);
        *found = true;
        return;
    }
    const long long actId = OpeningBalances::FindAccountByCode(m_st, code);
    if (actId == 0) {
        Msg::validation(QStringLiteral("There is no Account with this code!"), QStringLiteral("Validation message"));
        return;
    }
    // The row gets the code and name as stored, not as typed. Both are read before the row is
    // touched, so a failed read leaves it as it was.
    setAccount(row, actId, OpeningBalances::AccountCode(m_st, actId), OpeningBalances::AccountName(m_st, actId));
    *found = true;
}

bool FrmOpenBal::commitText()
{
    // Copied now because hideEditors resets both members before the cursor is moved.
    const int row = m_editRow;
    const int col = m_editCol;
    const QString text = txtGrid->text();
    m_busy = true;
    bool moveOn = !text.isEmpty();
    bool found = true;
    // Text of blanks only is passed as an empty code. A failed read has already shown its own
    // message and is then handled like a code that was not found.
    if (col == ColCode &&
        !readGuard(kAccountStep, [&] { FindAccountByCode(row, text.trimmed().isEmpty() ? QString() : text, &found); }))
        found = false;
    // The editor stays open with its text and the focus, so the code can be corrected. m_busy is
    // cleared first, so leaving the editor is noticed again.
    if (!found) {
        m_busy = false;
        txtGrid->setFocus();
        return false;
    }
    if (col == ColAmount) {
        edit(row, ColAmount, LibFun01::RoundAmount(LibFun01::Val(text)));
        CalcTotals();
    } else if (col == ColRemark && !text.isEmpty()) {
        edit(row, ColRemark, text);
    }
    hideEditors();
    m_busy = false;
    // Uses the current row, not the remembered one, because an emptied code may have removed that
    // row.
    if (moveOn && currentRow() >= 0)
        moveTo(currentRow(), col >= ColRemark ? ColCode : col + 1);
    return true;
}

bool FrmOpenBal::commitAct(bool fromEnter)
{
    const int row = m_editRow;
    if (row < 0)
        return true;
    const QString text = cmbAct->currentText();
    m_busy = true;
    // With Enter an empty name only clears the account and the row stays; when the focus leaves,
    // the row is removed as well.
    if (text.trimmed().isEmpty()) {
        setAccount(row, 0, QString(), QString());
        if (!fromEnter)
            removeRow(row);
        hideEditors();
        m_busy = false;
        return true;
    }
    long long actId = 0;
    QString code, name;
    // A failed read is taken as no such account.
    if (!readGuard(kAccountStep, [&] {
            actId = OpeningBalances::FindAccountByName(m_st, text);
            if (actId != 0) {
                code = OpeningBalances::AccountCode(m_st, actId);
                name = OpeningBalances::AccountName(m_st, actId);
            }
        }))
        actId = 0;
    // m_busy stays set until the combo has the focus again: the message box takes the focus away,
    // and that FocusOut would otherwise start this commit a second time.
    if (actId == 0) {
        Msg::info(QStringLiteral("The following Account not found in master.") + QLatin1Char('\n') + text,
                  QStringLiteral("Informative message"));
        cmbAct->setFocus();
        m_busy = false;
        return false;
    }
    setAccount(row, actId, code, name);
    hideEditors();
    m_busy = false;
    // Only Enter goes on to the amount. When the focus left by a click, the cursor stays where the
    // user put it.
    if (fromEnter)
        moveTo(row, ColAmount);
    return true;
}

void FrmOpenBal::commitDrCr()
{
    // Kept in a local, since hideEditors sets m_editRow to -1 before moveTo needs it.
    const int row = m_editRow;
    if (row < 0)
        return;
    edit(row, ColDrCr, cmbDrCr->currentIndex() == 1);
    hideEditors();
    moveTo(row, ColRemark);
    // The side decides which total the amount falls under, so a change of side alone also needs
    // new totals.
    CalcTotals();
}

bool FrmOpenBal::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched == cmbAct->view()) {
        // The dropped list starts on the entry the typed text begins.
        if (cmbAct->isVisible() && !cmbAct->currentText().trimmed().isEmpty())
            syncActList();
        return false;
    }
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (watched == Fg || watched == txtGrid) {
            // The frame's keys of the grid and its text editor; a key the
            // editor takes is a change.
            const bool taken = gridEvent(watched, event);
            // Arrow keys and the like carry no text and do not count as a change.
            if (!taken && watched == txtGrid && !ke->text().isEmpty())
                state.changed = true;
            return taken;
        }
        if (watched == cmbDrCr->view() && isEnter(ke)) {
            // Enter in the dropped list takes the entry and goes on, as Enter
            // in the closed list does.
            ListDropDown::takeDroppedEntry(cmbDrCr);
            // The entry has to be taken over into the combo first, because commitDrCr reads the
            // combo's index, not the list's.
            commitDrCr();
            return true;
        }
        if (watched == cmbAct->view()) {
            if (isEnter(ke)) {
                takeActListChoice();
                return true;
            }
            // Typing returns the choice to the text: it cancels an earlier move with the arrows
            // and marks the entry that fits the new text.
            if (ListDropDown::typeIntoList(cmbAct, ke)) {
                m_actNavigated = false;
                syncActList();
                return true;
            }
            // Only noted here; the key still goes to the list, which moves the mark itself.
            if (ListDropDown::isNavigationKey(ke->key()))
                m_actNavigated = true;
            return false;
        }
        if (watched == cboCost || watched == cboCost->lineEdit()) {
            if (isApostrophe(ke))
                return true;
            // With the list closed, Enter goes on to the Show button. With it open the key is left
            // to the list, which picks the entry.
            if (isEnter(ke) && !(cboCost->view() && cboCost->view()->isVisible())) {
                cmdShow->setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        }
        if (watched == cmbAct || watched == cmbAct->lineEdit()) {
            if (isApostrophe(ke))
                return true;
            // Enter commits only while the list is closed; in the dropped list it arrives through
            // the view and takeActListChoice instead.
            if (isEnter(ke) && !(cmbAct->view() && cmbAct->view()->isVisible())) {
                commitAct(true);
                return true;
            }
            if (!ke->text().isEmpty())
                state.changed = true;
            return false;
        }
        if (watched == cmbDrCr) {
            if (isApostrophe(ke))
                return true;
            if (isEnter(ke) && !(cmbDrCr->view() && cmbDrCr->view()->isVisible())) {
                commitDrCr();
                return true;
            }
            return false;
        }
    }
    if (type == QEvent::FocusOut && !m_busy) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching to another window does not end the edit, so the editor
        // stays as it is.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        // Focus moving into an editor's own dropped list does not leave it.
        if (ListDropDown::focusInDroppedList(now, {cmbAct, cmbDrCr}))
            return false;
        // Moving between the combo and its own line edit is not leaving. Otherwise the account is
        // committed as on a loss of focus, without moving on to the amount.
        if (watched == cmbAct || watched == cmbAct->lineEdit()) {
            if (!cmbAct->isVisible() || now == cmbAct || now == cmbAct->lineEdit())
                return false;
            commitAct(false);
            return false;
        }
        // Leaving the text editor or the Dr/Cr list closes it without writing its value to the
        // row. m_busy covers the hiding, which sends focus events of its own.
        if ((watched == txtGrid && txtGrid->isVisible()) || (watched == cmbDrCr && cmbDrCr->isVisible())) {
            m_busy = true;
            txtGrid->hide();
            cmbDrCr->hide();
            m_editRow = m_editCol = -1;
            m_busy = false;
            // The grid takes the focus back after Tab or when nothing else has it; a click on
            // another field leaves the focus there.
            if (!now || now == Fg || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                Fg->setFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}
