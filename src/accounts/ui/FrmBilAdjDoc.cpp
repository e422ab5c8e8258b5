/*
 * Settles the amount of one document bill by bill in a modal dialog. PopGrid loads the rows
 * through the caller's connections, while ShowSettlement takes rows that are already loaded; both
 * go through fillGrid into m_data. The grid model shows the rows held there, and typing, Auto
 * Adjust and the On Account box change them in place, so a change is followed by a refresh of grid
 * and labels. Save and Close validates m_data, writes it when the rows came through PopGrid, and
 * then accepts the dialog; a refusal or a failed write keeps it open.
 */
#include "accounts/ui/FrmBilAdjDoc.h"

#include "core/ui/WindowBuild.h"
#include "core/FurModTemp.h"
#include "core/LibFun01.h"
#include "core/RowsModel.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/TabChain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

const QColor FrmBilAdjDoc::kCurrentCell(0xC0, 0xFF, 0xFF);

namespace {

const QString kValidationTitle = QStringLiteral("Validation Message");

QString amountText(double v) { return LibFun01::FormatAmount(v); }

// Width of a grid column from its caption in the grid's format string: the
// blanks after a caption widen its column.
const int kColumnChars[] = {5, 16, 17, 16, 18, 9, 18};

using AdjGrid = RowsModel<BillWise::AdjRow>;
using AdjRow = BillWise::AdjRow;

// The grid's columns in BillWise::Col order; the amounts right-aligned, their
// captions too.
QList<AdjGrid::Column> adjGridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Ten columns: seven visible ones, then three without captions that the constructor hides. The
    // last stays blank unless agA2Id is above zero, and its number keeps up to 15 significant
    // digits instead of the display format.
    return {
        {QStringLiteral("SrNo"), [](const AdjRow&, int i) { return QString::number(i + 1); }},
        {QStringLiteral("Date"), [](const AdjRow& r, int) { return r.docDate.toString(QStringLiteral("dd-MM-yyyy")); }},
        {QStringLiteral("Doc No"),
         [](const AdjRow& r, int) { return BillWise::DocNoText(r.docId, r.docPref, r.docNo); }},
        {QStringLiteral("Type"), [](const AdjRow& r, int) { return FurModTemp::DocTypeCode(r.docId); }},
        AdjGrid::Column(
            QStringLiteral("Amount"), [](const AdjRow& r, int) { return amountText(r.amount); }, {}, right)
            .alignedHeader(),
        {QStringLiteral("Dr/Cr"), [](const AdjRow& r, int) { return BillWise::DrCr(r.actEffect); }},
        AdjGrid::Column(
            QStringLiteral("Amt. Adjusted"), [](const AdjRow& r, int) { return amountText(r.adjusted); }, {}, right)
            .alignedHeader(),
        {QString(), [](const AdjRow& r, int) { return QString::number(r.agA1Id); }},
        {QString(), [](const AdjRow& r, int) { return QString::number(r.agA2Id); }},
        {QString(),
         [](const AdjRow& r, int) { return r.agA2Id > 0 ? QString::number(r.storedAdj, 'g', 15) : QString(); }},
    };
}

}  // namespace

// Builds the widgets and wiring but loads nothing: the grid stays empty until PopGrid or
// ShowSettlement is called.
FrmBilAdjDoc::FrmBilAdjDoc(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmBilAdjDoc"));
    setWindowTitle(QStringLiteral("Bill Wise Adjustment"));
    setModal(true);

    const auto label = [this](const QString& name, const QString& caption) {
        auto* l = WindowBuild::named<QLabel>(this, name, caption);
        return l;
    };
    lblAcc = label(QStringLiteral("lblAcc"), QStringLiteral("Account"));
    lblAccount = label(QStringLiteral("lblAccount"), QString());
    lblTotal = label(QStringLiteral("lblTotal"), QStringLiteral("0.00"));
    lblAdjust = label(QStringLiteral("lblAdjust"), QStringLiteral("0.00"));
    lblUnAdjust = label(QStringLiteral("lblUnAdjust"), QStringLiteral("0.00"));
    lblAdjBy = label(QStringLiteral("lblAdjBy"), QString());
    lblPreAmt = label(QStringLiteral("lblPreAmt"), QStringLiteral("lblPreAmt"));
    lblPreAmt->setVisible(false);
    for (QLabel* l : {lblTotal, lblAdjust, lblUnAdjust, lblAdjBy})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    FgModel = new AdjGrid(adjGridColumns(), {}, this);
    FgModel->setObjectName(QStringLiteral("FgModel"));
    // The model gets the address of the rows, so whoever edits m_data.rows has to call rowsChanged
    // for the grid to show it, and fillGrid detaches the model before replacing them.
    FgModel->viewRows(&m_data.rows);
    Fg = WindowBuild::named<QTableView>(this, QStringLiteral("Fg"));
    Fg->setModel(FgModel);
    Fg->verticalHeader()->setVisible(false);
    // The view's own editing is off because txtGrid, placed over the current cell, does the
    // editing.
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current cell is the one selected cell: light cyan, the rest white.
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->setSelectionBehavior(QAbstractItemView::SelectItems);
    QPalette pal = Fg->palette();
    // Both groups are set so that the current cell keeps its colour while another window, such as
    // a message box, is active.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Highlight, kCurrentCell);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    Fg->setPalette(pal);
    // Tab leaves the grid for the next control instead of walking through the cells.
    Fg->setTabKeyNavigation(false);
    // The grid handles Enter itself: it moves to the next cell.
    Fg->setProperty("tag", QStringLiteral("NOENTER"));
    const int charWidth = Fg->fontMetrics().averageCharWidth();
    // kColumnChars has seven entries and is indexed up to ColAgA1Id, so a further visible column
    // needs its own entry or this loop reads past the array. With an average character of 7
    // pixels, SrNo gets 5 * 7 = 35 pixels and Amt. Adjusted 18 * 7 = 126.
    for (int c = 0; c < BillWise::ColAgA1Id; ++c)
        Fg->setColumnWidth(c, kColumnChars[c] * charWidth);
    for (int c = BillWise::ColAgA1Id; c < BillWise::ColCount; ++c)
        Fg->setColumnHidden(c, true);

    // The viewport is the parent because visualRect answers in viewport coordinates, which
    // ShowCellEditor passes unchanged to setGeometry.
    txtGrid = WindowBuild::named<QLineEdit>(Fg->viewport(), QStringLiteral("txtGrid"));
    txtGrid->setProperty("tag", QStringLiteral("NOENTER"));
    txtGrid->setAlignment(Qt::AlignRight);
    // Only keys reach it: no pasting or dropping past its key rules.
    txtGrid->setContextMenuPolicy(Qt::NoContextMenu);
    txtGrid->setAcceptDrops(false);
    txtGrid->hide();
    // Rows are made as high as the editor wants to be, so that it fits inside a cell.
    Fg->verticalHeader()->setMinimumSectionSize(txtGrid->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(txtGrid->sizeHint().height());

    ChZero = WindowBuild::named<QCheckBox>(this, QStringLiteral("ChZero"),
                                           QStringLiteral("Accept &Total Amount On Account"));
    CmdAdjust = WindowBuild::named<QPushButton>(this, QStringLiteral("CmdAdjust"), QStringLiteral("&Auto Adjust"));
    CmdSaveClose =
        WindowBuild::named<QPushButton>(this, QStringLiteral("CmdSaveClose"), QStringLiteral("&Save && Close (F12)"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed elsewhere in
    // the dialog could then trigger one of them.
    for (QPushButton* b : {CmdAdjust, CmdSaveClose})
        b->setAutoDefault(false);

    auto* head = new QHBoxLayout;
    head->addWidget(lblAcc);
    head->addWidget(lblAccount, 1);

    auto* frame = new QGroupBox(QStringLiteral("Current Document Amount"), this);
    auto* amounts = new QGridLayout(frame);
    amounts->addWidget(new QLabel(QStringLiteral("Total Document Amount :"), frame), 0, 0);
    amounts->addWidget(lblTotal, 0, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Adjusted Against Other Document :"), frame), 1, 0);
    amounts->addWidget(lblAdjust, 1, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Avialable for Adjustment :"), frame), 2, 0);
    amounts->addWidget(lblUnAdjust, 2, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Adjusted By Other Document :"), frame), 3, 0);
    amounts->addWidget(lblAdjBy, 3, 1);
    amounts->addWidget(lblPreAmt, 4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ChZero);
    buttons->addStretch(1);
    buttons->addWidget(CmdAdjust);
    buttons->addWidget(CmdSaveClose);

    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(frame);
    root->addWidget(Fg, 1);
    root->addLayout(buttons);
    // 9,165 by 6,495 twips, 1,200 from the top and 1,500 from the left;
    // wider where the font needs it, so that every column and the bill's date
    // show without scrolling.
    int columns = 0;
    for (int c = 0; c < BillWise::ColAgA1Id; ++c)
        columns += Fg->columnWidth(c);
    const QMargins m = root->contentsMargins();
    const int needed = columns + Fg->verticalHeader()->sizeHint().width() + 2 * Fg->frameWidth() +
                       Fg->verticalScrollBar()->sizeHint().width() + m.left() + m.right();
    // At 15 twips to the pixel, 9,165 by 6,495 gives 611 by 433, and the offsets of 1,500 and
    // 1,200 give 100 and 80. The width is a minimum: if the columns, scroll bar and margins need
    // 700, the dialog is 700 wide.
    resize(qMax(611, needed), 433);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft() + QPoint(100, 80));

    TabChain::set({Fg, ChZero, CmdAdjust, CmdSaveClose});

    // The filter sees keys before the widgets do, which lets gridKey and editorKey swallow a key
    // or let it through.
    Fg->installEventFilter(this);
    txtGrid->installEventFilter(this);
    connect(CmdAdjust, &QPushButton::clicked, this, &FrmBilAdjDoc::CmdAdjust_Click);
    // The clicked signal comes from the user and not from setChecked, so fillGrid can untick the
    // box without running ChZero_Click.
    connect(ChZero, &QCheckBox::clicked, this, &FrmBilAdjDoc::ChZero_Click);
    connect(CmdSaveClose, &QPushButton::clicked, this, [this] { CmdSaveClose_Click(); });
    // Entering a cell closes an open editor.
    connect(Fg->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { hideCellEditor(); });
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F12), CmdSaveClose);
}

// ------------------------------------------------------------ callers' side

void FrmBilAdjDoc::PopGrid(const BillWise::PopGridArgs& a)
{
    // Just the addresses are kept, so both connections must outlive the dialog's later
    // SaveAdjustments and SaveNegative calls.
    m_mst = &a.KVMst;
    m_cn = &a.KVcon;
    m_doc = a.doc;
    m_writeOnSave = true;
    // 1 loads the pending items, 2 loads through UpdateAgA, and 3 deletes the document's items and
    // leaves the grid as it is. Another value does no more than remember the document and
    // connections.
    switch (static_cast<int>(LibFun01::Val(a.Stts))) {
    case 1: LoadPendingItems(); break;
    case 2: UpdateAgA(); break;
    case 3: BillWise::DeleteDocumentItems(*m_cn, m_doc); break;
    default: break;
    }
}

void FrmBilAdjDoc::ShowSettlement(const BillWise::BillDoc& doc, const BillWise::Loaded& l)
{
    // The connections are left alone here. With m_writeOnSave off, Save and Close still validates
    // but writes nothing, so the caller has to take the result from the dialog.
    m_doc = doc;
    m_writeOnSave = false;
    fillGrid(l);
}

void FrmBilAdjDoc::SaveNegative()
{
    // Does nothing until PopGrid has supplied both connections.
    if (m_cn && m_mst)
        BillWise::SaveNegative(*m_mst, *m_cn, m_doc);
}

// Worked out from the rows as they stand now, so it follows each edit, whereas the two amounts
// below stay as loaded.
double FrmBilAdjDoc::UnAdjustAmount() const { return BillWise::UnAdjusted(m_data); }
double FrmBilAdjDoc::TotalAmount() const { return m_data.total; }
double FrmBilAdjDoc::AdjByAmount() const { return m_data.adjBy; }

// ------------------------------------------------------------ loading

void FrmBilAdjDoc::LoadPendingItems()
{
    // A failed load must not leave the previous document's rows to be saved
    // under this one: the grid is then empty and the amount unadjusted.
    BillWise::Loaded l;
    l.total = LibFun01::RoundAmount(m_doc.amt);
    l.preAmt = m_doc.amt;
    // The assignment happens only if the load returns; after an exception, l still holds the total
    // and amount set above and no rows.
    ErrorBox::guard(QStringLiteral("LoadPendingItems"), [&] { l = BillWise::LoadPendingItems(*m_mst, *m_cn, m_doc); });
    fillGrid(l);
}

void FrmBilAdjDoc::UpdateAgA()
{
    const BillWise::Loaded l = BillWise::UpdateAgA(*m_mst, *m_cn, m_doc);
    // Each load error gets its own message, and the grid is then filled with whatever was loaded.
    // Unlike LoadPendingItems there is no guard here, so an exception goes on to the caller of
    // PopGrid.
    for (const QString& e : l.errors)
        Msg::info(e);
    fillGrid(l);
}

void FrmBilAdjDoc::fillGrid(const BillWise::Loaded& l)
{
    hideCellEditor();
    // The model must let go of the old rows before m_data is overwritten; otherwise it would point
    // at rows that change without its knowledge.
    FgModel->viewRows(nullptr);
    m_data = l;
    FgModel->viewRows(&m_data.rows);
    ChZero->setChecked(false);
    // A tick from the previous document may have disabled the button, and unticking by code does
    // not enable it again.
    CmdAdjust->setEnabled(true);
    lblAccount->setText(l.actName);
    // A new document shows its amount unformatted, with up to 15 significant digits; the other
    // modes show it in the display format.
    lblPreAmt->setText(l.mode == BillWise::Mode::New ? QString::number(l.preAmt, 'g', 15) : amountText(l.preAmt));
    lblAdjBy->setText(l.hasAdjBy ? amountText(l.adjBy) : QString());
    lblTotal->setText(amountText(l.total));
    RecalcLabels();
    // With no rows there is no current cell; currentRow then gives -1, which the editor and key
    // methods check for.
    if (!m_data.rows.isEmpty())
        setCurrentCell(0, BillWise::ColAdjusted);
}

void FrmBilAdjDoc::RecalcLabels()
{
    lblAdjust->setText(amountText(BillWise::Adjusted(m_data)));
    lblUnAdjust->setText(amountText(BillWise::UnAdjusted(m_data)));
}

int FrmBilAdjDoc::currentRow() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().row() : -1; }

int FrmBilAdjDoc::currentColumn() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().column() : -1; }

void FrmBilAdjDoc::setCurrentCell(int row, int col)
{
    // Current and selected cell move together, since the highlight is drawn from the selection. A
    // move to another cell also fires currentChanged, which closes an open editor.
    Fg->selectionModel()->setCurrentIndex(FgModel->index(row, col), QItemSelectionModel::ClearAndSelect);
}

// ------------------------------------------------------------ commands

void FrmBilAdjDoc::CmdAdjust_Click()
{
    // Replaces amounts directly in m_data, hence the refresh of both grid and labels afterwards.
    BillWise::AutoAdjust(m_data);
    FgModel->rowsChanged();
    RecalcLabels();
}

void FrmBilAdjDoc::ChZero_Click()
{
    // Ticking wipes the adjusted amounts, and while the box is ticked gridKey ignores typing.
    // Unticking brings back the button but not the wiped amounts.
    if (ChZero->isChecked()) {
        hideCellEditor();
        BillWise::ClearAdjusted(m_data);
        FgModel->rowsChanged();
        RecalcLabels();
        CmdAdjust->setEnabled(false);
    } else {
        CmdAdjust->setEnabled(true);
    }
}

bool FrmBilAdjDoc::ValidateAdjustment()
{
    // Stays -1 when the refusal concerns no particular row; the message is then shown without
    // moving the current cell.
    int badRow = -1;
    const QString refusal = BillWise::ValidateAdjustment(m_data, &badRow);
    if (refusal.isEmpty())
        return true;
    Msg::info(refusal, kValidationTitle);
    if (badRow >= 0) {
        Fg->setFocus();
        setCurrentCell(badRow, BillWise::ColAdjusted);
    }
    return false;
}

bool FrmBilAdjDoc::SaveAdjustments()
{
    // This test comes before the one for connections because ShowSettlement sets none, and its
    // save must still count as successful.
    if (!m_writeOnSave)
        return true;
    if (!m_cn || !m_mst)
        return false;
    // A failure rolls back the save's own transaction (a savepoint inside a
    // caller's) and leaves the dialog open for another try.
    return ErrorBox::guardWith(
        [this] { BillWise::SaveAdjustments(*m_mst, *m_cn, m_doc, m_data); },
        [](const DbError& e) { Msg::show(SaveFailureBox(QStringLiteral("Saving bill wise"), e)); });
}

bool FrmBilAdjDoc::CmdSaveClose_Click()
{
    // An amount still in the editor was not accepted with Enter: it is dropped.
    hideCellEditor();
    // Validation comes before the write, and accept comes last, so an accepted dialog means both
    // steps succeeded.
    if (!ValidateAdjustment())
        return false;
    if (!SaveAdjustments())
        return false;
    accept();
    return true;
}

// ------------------------------------------------------------ keys and the
// cell editor

void FrmBilAdjDoc::ShowCellEditor(int key, const QString& typed)
{
    const int row = currentRow();
    // Only the adjusted column of an existing row can be edited; elsewhere the call has no effect.
    if (currentColumn() != BillWise::ColAdjusted || row < 0 || row >= m_data.rows.size())
        return;
    const QString cellText = amountText(m_data.rows[row].adjusted);
    if (key == Qt::Key_Backspace && cellText.isEmpty())
        return;
    QString start;
    bool selectAll = false;
    if (key == Qt::Key_Space) {
        start = cellText;
        selectAll = true;
    } else if (key == Qt::Key_Backspace) {
        // Backspace opens the editor with the last character already removed: 125.50 starts as
        // 125.5.
        start = cellText.left(cellText.size() - 1);
    } else if (typed.size() == 1 && typed[0].unicode() >= 43 && typed[0].unicode() <= 57) {
        // Codes 43 to 57 are + , - . / and the digits; such a key becomes the first character of
        // the new amount. Another character opens the editor empty.
        start = typed;
    }
    txtGrid->setGeometry(Fg->visualRect(Fg->currentIndex()));
    txtGrid->setText(start);
    txtGrid->show();
    // Popup reason: the program's select-on-entry must leave the typed key alone.
    txtGrid->setFocus(Qt::PopupFocusReason);
    // After Space the old amount is selected, so the next key replaces it. Otherwise the caret
    // goes to the end, so that typing 4 and then 2 gives 42.
    if (selectAll)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(start.size()));
}

void FrmBilAdjDoc::hideCellEditor()
{
    // Hiding discards the text; commitCellEditor is the one place that carries it into m_data.
    if (txtGrid && txtGrid->isVisible())
        txtGrid->hide();
}

// Takes the editor's amount into the cell; false (with the message) when it
// does not fit. An editor that is not open passes.
bool FrmBilAdjDoc::commitCellEditor()
{
    if (!txtGrid->isVisible())
        return true;
    const int row = currentRow();
    if (row < 0 || row >= m_data.rows.size())
        return true;
    const double typed = LibFun01::Val(txtGrid->text());
    // The amount is checked as typed and rounded only when stored. On refusal the cell keeps its
    // old amount and the editor stays open with the text.
    const QString refusal = BillWise::CheckTypedAmount(m_data, row, typed);
    if (!refusal.isEmpty()) {
        Msg::info(refusal, kValidationTitle);
        return false;
    }
    m_data.rows[row].adjusted = LibFun01::RoundAmount(typed);
    FgModel->rowsChanged(row);
    // Focus goes to the grid before the editor is hidden, because Qt passes the focus of a hidden
    // widget on to another one of its own choosing.
    Fg->setFocus();
    hideCellEditor();
    RecalcLabels();
    return true;
}

// The grid's keys: Enter moves right (from the adjusted column back to the
// row's first column); typing opens the editor in the adjusted column only.
bool FrmBilAdjDoc::gridKey(QKeyEvent* ke)
{
    const int key = ke->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int row = currentRow();
        const int col = currentColumn();
        if (row >= 0)
            setCurrentCell(row, col >= BillWise::ColAdjusted ? BillWise::ColDate : col + 1);
        return true;
    }
    const QString t = ke->text();
    // Backspace is named separately because its text is a control character, which isPrint
    // rejects. Arrows, Tab and function keys do not count as typing and go on to the table.
    const bool typing = key == Qt::Key_Backspace || (!t.isEmpty() && t[0].isPrint());
    if (!typing)
        return false;
    if (ChZero->isChecked() || t == QLatin1String("'"))
        return true;
    if (currentColumn() == BillWise::ColAdjusted)
        ShowCellEditor(key, t);
    // Typing is swallowed in the other columns too; QTableView would otherwise use it as a
    // keyboard search and move the current cell.
    return true;
}

// The editor takes "." "/" the digits and Backspace; Enter checks the amount;
// every other character key is dropped. Caret keys move as usual.
bool FrmBilAdjDoc::editorKey(QKeyEvent* ke)
{
    const int key = ke->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The result is not needed: Enter is consumed either way, and a refused amount leaves the
        // editor open.
        commitCellEditor();
        return true;
    }
    // Let through before the character test below, which would drop Backspace because of its
    // control character.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return false;
    const QString t = ke->text();
    if (t.isEmpty())
        return false;
    const ushort c = t[0].unicode();
    // True drops the key. Codes 46 to 57 pass, so 7 is accepted, while a minus sign (45) or a
    // letter is not.
    return !(t.size() == 1 && c >= 46 && c <= 57);
}

bool FrmBilAdjDoc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtGrid && event->type() == QEvent::FocusOut) {
        // A message box of the editor's own check keeps it open.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another control, for example by a click on a button, drops the typed
        // amount.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            txtGrid->hide();
            if (Fg->isEnabled() && QApplication::focusWidget() == nullptr)
                Fg->setFocus();
        }
        // The event is passed on so that the line edit can finish its own focus handling.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        if (watched == txtGrid)
            return editorKey(static_cast<QKeyEvent*>(event));
        if (watched == Fg)
            return gridKey(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

void FrmBilAdjDoc::keyPressEvent(QKeyEvent* e)
{
    // No cancel: Esc leaves the settlement open.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    // Keys other than Esc keep the dialog's normal handling; Esc is held back above because
    // QDialog would reject on it.
    QDialog::keyPressEvent(e);
}

void FrmBilAdjDoc::closeEvent(QCloseEvent* e)
{
    // Closing by the title bar writes nothing.
    hideCellEditor();
    // The base class ends the dialog as rejected, which tells this way out from the accept in
    // CmdSaveClose_Click. Amounts already entered remain in m_data until the next fillGrid.
    QDialog::closeEvent(e);
}
