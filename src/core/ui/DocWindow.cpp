/*
 * Runs what document windows share: the number bar, browsing through a series, the command buttons
 * and the line grid with its editors. Leaving the number field or pressing New leads to
 * ValidateDocNo, which shows the document found or, after a question, enters a new one. Grid
 * events pass through gridEvent, which hands keys on, confirms or drops the editor over a cell and
 * checks a row being left. m_frame holds the document's id, the browse and the number last looked
 * up. m_busy and m_gridMoving keep focus and cell changes made by code from starting the row
 * checks. Bars and grid must be built before checks and event filters are attached.
 */
#include "core/ui/DocWindow.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTableView>

namespace {

// Digits, editing keys and keys without a character (moving) pass.
bool digitKey(const QKeyEvent* ke)
{
    const int k = ke->key();
    if (k == Qt::Key_Backspace || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab ||
        k == Qt::Key_Backtab || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Delete || k == Qt::Key_Home ||
        k == Qt::Key_End || ke->text().isEmpty())
        return true;
    return ke->text().size() == 1 && ke->text()[0].isDigit();
}

long long numberIn(const QLineEdit* box) { return static_cast<long long>(LibFun01::Val(box->text())); }

constexpr int kCodeCol = 1;  // the first column after the line's number

}  // namespace

DocWindow::DocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent)
    : QWidget(parent), m_st(st), m_frame(frame), m_texts(std::move(texts))
{
}

// ValidatePrefix fills in the next number of the series, and ValidateDocNo then treats it as if it
// had been typed. m_busy is dropped between the two because ValidateDocNo raises and restores it
// itself. newClicked runs whatever the outcome was.
void DocWindow::CmdNew_Click()
{
    m_busy = true;
    ValidatePrefix();
    m_busy = false;
    ValidateDocNo();
    newClicked();
}

void DocWindow::cmdUp_Click() { browse(true); }
void DocWindow::cmdDown_Click() { browse(false); }

// The first press reads the series of the prefix and opens the browse on it; later presses step
// through that browse until something closes it, such as a new prefix or an opened document.
void DocWindow::browse(bool up)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    const QString label = up ? m_texts.upLabel : m_texts.downLabel;
    DocFrame::Browse& b = m_frame.browse;
    if (b.open) {
        if (!b.step(up)) {
            DocSteps::info(up ? m_texts.lastMsg : m_texts.firstMsg, QString());
            return;
        }
    } else {
        QList<DocFrame::SeriesRow> rows;
        const QString prefix = TxtDocPrefix->text();
        // A failed read leaves the browse closed, so the next press reads the series again.
        if (!step(label, [&] { rows = readSeries(prefix); }))
            return;
        if (rows.isEmpty()) {
            DocSteps::info(m_texts.noRecordsMsg, m_texts.noRecordsTitle);
            clearDoc();
            if (!up)
                setDefaults();
            return;
        }
        // An empty number box is passed on as -1, so the start depends on the typed number only
        // when there is one.
        const bool typed = !TxtDocNo->text().trimmed().isEmpty();
        b.openAt(rows, typed ? numberIn(TxtDocNo) : -1, up, m_texts.wrapUp);
        b.prefix = prefix;
    }
    showBrowsed(b.current(), label);
}

bool DocWindow::askExit() const
{
    return m_texts.exitMsg.isEmpty() ? KeyFilter::askExit() : DocSteps::askYesNo(m_texts.exitMsg);
}

void DocWindow::closeAsked()
{
    if (!askExit())
        return;
    // close() leads to closeEvent, which would put the question a second time without this flag.
    m_closing = true;
    close();
}

void DocWindow::closeEvent(QCloseEvent* e)
{
    // The browse is closed only once the close is agreed to, so a refused close keeps the place in
    // the series.
    if (!m_closing && !(m_texts.askOnClose ? askExit() : KeyFilter::mayClose(this))) {
        e->ignore();
        return;
    }
    m_frame.browse.close();
    e->accept();
}

// The defaults come after both clearing steps, which would otherwise wipe them. Emptying lookedNo
// makes the next number typed count as not yet looked up, even if it is the same one as before.
void DocWindow::dropDoc()
{
    m_frame.browse.close();
    m_frame.lngTrnId = 0;
    clearDoc();
    LibProc01::ClearDisableCtrls(this);
    setDefaults();
    m_frame.lookedNo.clear();
}

void DocWindow::cancelDoc(QWidget* focus)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    dropDoc();
    focus->setFocus();
    m_frame.blnNewDoc = false;
}

// Clears the view much as dropDoc does, but does not itself reset lngTrnId or close the browse, so
// a caller can use it without giving up either. A null focus leaves the focus alone.
void DocWindow::toEmptyView(QWidget* focus)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    LibProc01::ClearDisableCtrls(this);
    clearDoc();
    setDefaults();
    m_frame.lookedNo.clear();
    if (focus)
        focus->setFocus();
}

bool DocWindow::openShownForEdit(std::initializer_list<QWidget*> hidden, const QString& label)
{
    // Without a document or the right to change it the method returns false before touching any
    // control, so the view stays as it was.
    if (m_frame.lngTrnId <= 0 || !KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        return false;
    const QScopedValueRollback<bool> busy(m_busy, true);
    openForEdit({}, hidden, label);
    DTPDate->setFocus();
    return true;
}

// EnableCtrls has to run first: the lists after it switch off the number bar, the commands and the
// caller's own exceptions, and enabling later would undo that. The number is read back last,
// because the user may have typed another one over that of the document being edited.
void DocWindow::openForEdit(std::initializer_list<QWidget*> off, std::initializer_list<QWidget*> hidden,
                            const QString& label)
{
    m_frame.browse.close();
    LibProc01::EnableCtrls(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint,
                                                      TxtDocPrefix, TxtDocNo})
        w->setEnabled(false);
    for (QWidget* w : off)
        w->setEnabled(false);
    for (QWidget* w : hidden)
        w->setVisible(false);
    m_frame.blnNewDoc = false;
    putNumberBack(label);
}

void DocWindow::openNew(std::initializer_list<QWidget*> off)
{
    m_frame.browse.close();
    // Prefix and number are kept aside before clearDoc and setDefaults run and are written back
    // afterwards. The number goes through numberIn, so the box ends up with plain digits, and
    // lookedNo gets the same text.
    const QString prefix = TxtDocPrefix->text();
    const QString no = QString::number(numberIn(TxtDocNo));
    LibProc01::EnableCtrls(this);
    clearDoc();
    setDefaults();
    TxtDocPrefix->setText(prefix);
    TxtDocNo->setText(no);
    m_frame.lookedNo = no;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocPrefix, TxtDocNo, CmdNew, CmdEdit,
                                                      CmdDelete, CmdSearch, CmdPrint})
        w->setEnabled(false);
    for (QWidget* w : off)
        w->setEnabled(false);
    DTPDate->setFocus();
    m_frame.blnNewDoc = true;
}

void DocWindow::keepDateInYear()
{
    // CheckFinYearDate gives back the date to use; the field is written only when that differs
    // from what it holds, so a date that passes is left untouched.
    const QDate d = LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, DTPDate->date());
    if (d != DTPDate->date())
        DTPDate->setDate(d);
}

void DocWindow::refreshBrowse(const QString& prefix, const QString& label, bool keepPos)
{
    // A closed browse needs no refresh, since the next press of an arrow reads the series afresh.
    if (!m_frame.browse.open)
        return;
    QList<DocFrame::SeriesRow> rows;
    step(label, [&] { rows = readSeries(prefix); });
    m_frame.browse.refresh(rows, keepPos);
}

// Sets the number bar back to the document that is really open. If document 12 is open and 99 was
// typed and then declined, the box shows 12 again. With no document open, numberWithoutDoc decides
// whether the typed number stays.
void DocWindow::putNumberBack(const QString& label)
{
    if (m_frame.lngTrnId < 1 && m_texts.numberWithoutDoc)
        return;
    DocFrame::Number n;
    step(label, [&] { n = readNumber(m_frame.lngTrnId); });
    TxtDocNo->setText(n.found ? QString::number(n.docNo) : QString());
    TxtDocPrefix->setText(n.prefix);
    // Keeping lookedNo equal to the box spares a second lookup when the focus leaves a number that
    // was only put back.
    m_frame.lookedNo = TxtDocNo->text();
}

bool DocWindow::ValidatePrefix()
{
    // An open browse belongs to the series of the old prefix and must not be stepped through under
    // a new one.
    m_frame.browse.close();
    step(QStringLiteral("Validating "), [&] { TxtDocNo->setText(QString::number(readNextNo(TxtDocPrefix->text()))); });
    // The result of the step is not used: the method returns true even when the next number could
    // not be read, so the check of the prefix never fails.
    return true;
}

bool DocWindow::confirmNew() { return DocSteps::askYesNo(m_texts.addNewMsg, m_texts.addNewTitle); }

// Returns true when the number is settled: box emptied, document shown or new one entered. It
// returns false when the lookup failed or the user declined a new document.
bool DocWindow::ValidateDocNo()
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    // Noted before the lookup, so leaving the field again with the same text does not repeat the
    // search or the question.
    m_frame.lookedNo = TxtDocNo->text();
    if (TxtDocNo->text().trimmed().isEmpty()) {
        TxtDocPrefix->clear();
        clearDoc();
        setDefaults();
        return true;
    }
    numberLookup();
    long long found = 0;
    if (!step(QStringLiteral("Validating "), [&] { found = readFind(TxtDocPrefix->text(), numberIn(TxtDocNo)); }))
        return false;
    // A document that was found but that showFound does not show falls through to the question
    // about a new one, just as a number not found does.
    if (found > 0 && showFound(found))
        return true;
    if (!confirmNew()) {
        putNumberBack(QStringLiteral("Validating "));
        m_frame.blnNewDoc = false;
        return false;
    }
    enterNew();
    return true;
}

void DocWindow::CmdSearch_Click()
{
    m_busy = true;
    beforeSearch();
    m_frame.blnNewDoc = false;
    // Without a searchDoc function the pick counts as 0, the same as choosing nothing.
    const long long picked = searchDoc ? searchDoc(docKind()) : 0;
    if (picked > 0)
        m_frame.lngTrnId = picked;
    // lngTrnId is replaced only by a real pick, so a search left without one shows the document
    // that was open before. Only when there is none, or it cannot be shown, is the number box
    // emptied.
    if (m_frame.lngTrnId > 0 && showSearched(m_frame.lngTrnId)) {
        m_frame.browse.close();
    } else {
        TxtDocNo->clear();
        m_frame.lookedNo.clear();
        if (TxtDocPrefix->isEnabled())
            TxtDocPrefix->setFocus();
    }
    m_busy = false;
    afterSearch();
}

// True means the key is used up and must not reach the field. Number fields take digits and
// editing keys only, Page Up and Page Down in the prefix browse like the two arrow buttons, and
// the apostrophe is kept out of the other fields except the date.
bool DocWindow::numberBarKey(QObject* field, QKeyEvent* ke, std::initializer_list<QObject*> digitFields)
{
    if (field == TxtDocNo || std::find(digitFields.begin(), digitFields.end(), field) != digitFields.end())
        return !digitKey(ke);
    if (field == TxtDocPrefix && (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_PageDown)) {
        browse(ke->key() == Qt::Key_PageUp);
        return true;
    }
    return ke->text() == QLatin1String("'") && field != DTPDate;
}

// The order matters: addNumberChecks uses the fields and buttons that the calls before it create,
// and the check on DTPDate needs the field from makeNumberBar.
void DocWindow::makeBars(const Commands& c)
{
    makeArrows();
    makeNumberBar();
    makeCommandBar(c);
    addNumberChecks();
    m_leave.add(DTPDate, [this] {
        keepDateInYear();
        return true;
    });
}

void DocWindow::makeArrows()
{
    cmdUp = WindowBuild::button(this, QStringLiteral("\u25B2"), QStringLiteral("cmdUp"));
    cmdDown = WindowBuild::button(this, QStringLiteral("\u25BC"), QStringLiteral("cmdDown"));
    connect(cmdUp, &QPushButton::clicked, this, &DocWindow::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &DocWindow::cmdDown_Click);
}

void DocWindow::makeNumberBar()
{
    using WindowBuild::named;
    TxtDocPrefix = named<QLineEdit>(this, QStringLiteral("TxtDocPrefix"));
    TxtDocPrefix->setMaxLength(20);
    TxtDocNo = named<QLineEdit>(this, QStringLiteral("TxtDocNo"));
    DTPDate = WindowBuild::dateField(this, QStringLiteral("DTPDate"));
}

void DocWindow::makeCommandBar(const Commands& c)
{
    auto button = [this](const QString& caption, const char* name) {
        return WindowBuild::button(this, caption, QString::fromLatin1(name));
    };
    CmdNew = button(QStringLiteral("&New"), "CmdNew");
    CmdEdit = button(QStringLiteral("&Edit"), "CmdEdit");
    CmdDelete = button(c.deleteCaption, "CmdDelete");
    CmdSearch = button(c.searchCaption, "CmdSearch");
    CmdPrint = button(QStringLiteral("&Print"), "CmdPrint");
    CmdSave = button(c.saveCaption, "CmdSave");
    CmdsavePrint = button(c.savePrintCaption, "CmdsavePrint");
    CmdCancel = button(QStringLiteral("&Cancel"), "CmdCancel");
    CmdClose = button(c.closeCaption, "CmdClose");

    connect(CmdNew, &QPushButton::clicked, this, &DocWindow::CmdNew_Click);
    connect(CmdSearch, &QPushButton::clicked, this, &DocWindow::CmdSearch_Click);
    // A command the window leaves empty gets no connection, so its button does nothing when
    // clicked; Close alone falls back to closeAsked. connect keeps its own copy of each function,
    // so this local table may go away.
    const std::pair<QPushButton*, std::function<void()>> kinds[] = {
        {CmdEdit, c.edit},
        {CmdCancel, c.cancel},
        {CmdDelete, c.remove},
        {CmdPrint, c.print},
        {CmdSave, c.save},
        {CmdsavePrint, c.savePrint},
        {CmdClose, c.close ? c.close : [this] { closeAsked(); }}};
    for (const auto& [b, f] : kinds)
        if (f)
            connect(b, &QPushButton::clicked, this, f);
}

void DocWindow::addNumberChecks()
{
    m_leave.abandonFor({CmdCancel, CmdClose});
    m_leave.add(TxtDocPrefix, [this] { return ValidatePrefix(); });
    m_leave.add(TxtDocNo, [this] {
        // The number's check opens documents and asks; it moves the focus itself.
        m_busy = false;
        // With 12 already looked up, leaving the field on 12 passes at once, while 13 runs the
        // full check. An empty box is checked every time, because ValidateDocNo then has to clear
        // the document too.
        const bool ok = TxtDocNo->text() == m_frame.lookedNo && !TxtDocNo->text().isEmpty() ? true : ValidateDocNo();
        m_busy = true;
        return ok;
    });
}

// --- the line grid

void DocWindow::makeGrid(QAbstractItemModel* model)
{
    using WindowBuild::named;
    Fg = named<QTableView>(this, QStringLiteral("Fg"));
    Fg->setModel(model);
    // The view must not open editors of its own; the four fields created below are laid over the
    // cells instead.
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next field instead of moving from cell to cell.
    Fg->setTabKeyNavigation(false);
    Fg->verticalHeader()->hide();
    // As children of the viewport the editors share its coordinates with the cells and are clipped
    // to the visible part of the grid.
    txtGrid = named<QLineEdit>(Fg->viewport(), QStringLiteral("txtGrid"));
    CboUnit1 = named<QComboBox>(Fg->viewport(), QStringLiteral("CboUnit1"));
    DTPFgDate = WindowBuild::gridDateField(Fg->viewport(), QStringLiteral("DTPFgDate"));
    cboTaxType = named<QComboBox>(Fg->viewport(), QStringLiteral("cboTaxType"));
    // Esc in an editor drops its edit; on the grid itself it is the window's,
    // as in the header: it closes, asking first when work was typed.
    KeyFilter::setEscapeStays(Fg->viewport());
}

// Call this after makeGrid: the selection model exists only once the view has its model, and
// setting another model later would bring a new selection model without this connection.
void DocWindow::watchGrid()
{
    for (QObject* o : std::initializer_list<QObject*>{Fg, txtGrid, CboUnit1, DTPFgDate, cboTaxType})
        o->installEventFilter(this);
    connect(Fg->selectionModel(), &QItemSelectionModel::currentChanged, this, &DocWindow::Fg_EnterCell);
    if (m_gridKind.checkWhenEditorsLeft)
        connect(qApp, &QApplication::focusChanged, this, &DocWindow::gridGroupLeft);
}

bool DocWindow::inGrid(const QWidget* w) const
{
    // A part counts with everything inside it, so the line edit within an editable CboUnit1 is
    // still in the grid. Null parts are skipped.
    const auto holds = [w](const QWidget* part) { return part && (w == part || part->isAncestorOf(w)); };
    for (const QWidget* part : std::initializer_list<const QWidget*>{Fg, txtGrid, CboUnit1, cboTaxType, DTPFgDate})
        if (holds(part))
            return true;
    return std::any_of(m_gridKind.editors.begin(), m_gridKind.editors.end(), holds);
}

void DocWindow::gridGroupLeft(QWidget* from, QWidget* to)
{
    // A null from or to means the application gained or lost the focus, and a target outside this
    // window is no move to another field; neither checks the row. Moves between the grid and its
    // editors do not count as leaving.
    if (m_gridLeaving || m_busy || !from || !to || !isAncestorOf(to) || !inGrid(from) || inGrid(to))
        return;
    // The check may show a message and the line below moves the focus, both of which change the
    // focus again; the flag keeps those changes from starting another check.
    const QScopedValueRollback<bool> leaving(m_gridLeaving, true);
    if (!checkGridRow(gridRow()))
        Fg->setFocus();
}

void DocWindow::pageDownToLines(const QList<QWidget*>& fields)
{
    m_pageDownFields = fields;
    for (QWidget* f : fields) {
        f->installEventFilter(this);
        // In an editable combo box the inner line edit gets the keys, so it needs the filter as
        // well.
        if (auto* c = qobject_cast<QComboBox*>(f); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
}

bool DocWindow::headerPageDown(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_PageDown)
        return false;
    QObject* f = watched;
    // The list of fields holds the combo box, not its line edit, so the key is traced back to the
    // parent before the lookup.
    if (auto* le = qobject_cast<QLineEdit*>(watched); le && qobject_cast<QComboBox*>(le->parentWidget()))
        f = le->parentWidget();
    // With no free line, or a disabled grid, this is false and Page Down goes on to the field as
    // usual.
    return m_pageDownFields.contains(static_cast<QWidget*>(f)) && focusFreeLine(m_gridCodeCol);
}

bool DocWindow::focusFreeLine(int col)
{
    const int free = firstFreeLine();
    if (free < 0 || !Fg->isEnabled())
        return false;
    Fg->setFocus();
    Fg->setCurrentIndex(Fg->model()->index(free, col));
    // Making a cell current can scroll the view sideways; the line is to be seen from its first
    // column.
    Fg->horizontalScrollBar()->setValue(0);
    return true;
}

// True swallows the event, false lets the widget handle it too. Escape is looked at first, for the
// editors only, so that it drops an edit before any other rule sees the key.
bool DocWindow::gridEvent(QObject* watched, QEvent* event)
{
    if (!Fg)
        return false;
    if (watched != Fg && GridEditor::escapeKey(Fg, watched, event, {txtGrid, DTPFgDate, CboUnit1, cboTaxType},
                                               [this](QWidget* e) { hideEditor(e); }))
        return true;
    const QEvent::Type type = event->type();
    if (watched == Fg) {
        if (type == QEvent::KeyPress)
            return GridEditor::dispatchKey(
                static_cast<QKeyEvent*>(event), [this] { Fg_KeyDown(); }, [this](int key) { Fg_KeyPress(key); });
        if (type == QEvent::FocusIn)
            gridFocusIn();
        else if (type == QEvent::FocusOut && !m_gridKind.checkWhenEditorsLeft && !m_busy && !m_gridMoving) {
            // Cancel and Close are passed along as the buttons that give up the work. When the
            // call says no, the row is left unchecked.
            if (!GridEditor::leavesForControl(Fg, static_cast<QFocusEvent*>(event), {CmdCancel, CmdClose}))
                return false;
            m_frame.lngLastRow = gridRow();
            if (!checkGridRow(m_frame.lngLastRow)) {
                // Going back to the refused row changes cell and focus, which would run the same
                // check again through Fg_EnterCell and this branch without the flag.
                m_gridMoving = true;
                setGridCell(m_frame.lngLastRow, gridCol());
                Fg->setFocus();
                m_gridMoving = false;
            }
        }
        return false;
    }
    if (watched == txtGrid) {
        if (type == QEvent::KeyPress) {
            const int key = GridEditor::typedKey(static_cast<QKeyEvent*>(event));
            if (key == GridEditor::kApostropheKey)
                return true;
            if (key == GridEditor::kEnterKey) {
                txtGrid_Enter();
                return true;
            }
            if (numberColumn(gridCol()) && !GridEditor::numberKey(key))
                return true;
        } else if (type == QEvent::FocusOut && !editorKeyed() && txtGrid->isVisible()) {
            // Switching to another window is not leaving the editor: it stays open with its text
            // until the user comes back.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
                return false;
            // Leaving the editor without Enter drops what was typed.
            txtGrid->hide();
            if (m_gridKind.textEditorLeftFocusesGrid && Fg->isEnabled() && !Fg->hasFocus())
                Fg->setFocus();
        }
        return false;
    }
    if (watched == DTPFgDate) {
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // A date that is refused keeps the editor open with the text as typed. Enter is
                // swallowed either way, so it does not act on the window as well.
                if (DTPFgDate->acceptInput())
                    DTPFgDate_Enter();
                return true;
            }
        } else if (type == QEvent::FocusOut && !editorKeyed() && DTPFgDate->isVisible()) {
            if (GridEditor::leftForControl(DTPFgDate, static_cast<QFocusEvent*>(event))) {
                DTPFgDate->hide();
                if (Fg->isEnabled() && !Fg->hasFocus())
                    Fg->setFocus();
            }
        }
        return false;
    }
    return listEditorEvent(watched, event);
}

// Runs on every change of the current cell, by the user or by setGridCell. It closes the text
// editor, remembers the row that was left, lets the new row set itself up and only then checks the
// old one.
void DocWindow::Fg_EnterCell(const QModelIndex& current, const QModelIndex& previous)
{
    if (txtGrid->isVisible()) {
        if (m_gridKind.enterCellFocusesGrid)
            hideEditor(txtGrid);
        else
            txtGrid->hide();
    }
    if (gridCellSkipped(current, previous))
        return;
    if (previous.isValid())
        m_frame.lngLastRow = previous.row();
    if (!current.isValid())
        return;
    gridRowEntered(current.row());
    // Moving from row 2 to row 3 checks row 2; if that fails, the cell goes back to row 2 in the
    // same column. setGridCell re-enters this method, where m_gridMoving prevents a second check.
    // Moves within one row check nothing.
    if (!m_gridMoving && !m_busy && current.row() != m_frame.lngLastRow && !checkGridRow(m_frame.lngLastRow)) {
        m_gridMoving = true;
        setGridCell(m_frame.lngLastRow, current.column());
        m_gridMoving = false;
        Fg->setFocus();
    }
    gridCellEntered();
}

QString DocWindow::cellText(int row, int col) const { return Fg->model()->index(row, col).data().toString(); }

// A hidden column counts as width 0, which openTextEditor takes as a cell not to be edited.
int DocWindow::columnWidth(int col) const { return Fg->isColumnHidden(col) ? 0 : Fg->columnWidth(col); }

QString DocWindow::columnHeader(int col) const { return Fg->model()->headerData(col, Qt::Horizontal).toString(); }

int DocWindow::gridRow() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().row() : 0; }

// Without a current cell the grid counts as standing on row 0 in the code column, so callers need
// no test of their own.
int DocWindow::gridCol() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().column() : kCodeCol; }

void DocWindow::setGridCell(int row, int col)
{
    const QAbstractItemModel* m = Fg->model();
    // Row 9 in a grid of five rows becomes row 4. In an empty grid row 0 gives an invalid index,
    // which leaves no current cell.
    row = std::clamp(row, 0, std::max(0, m->rowCount() - 1));
    // std::clamp needs its lower bound not to exceed the upper one, so the model must have more
    // than m_gridFirstCol columns.
    col = std::clamp(col, m_gridFirstCol, m->columnCount() - 1);
    Fg->setCurrentIndex(m->index(row, col));
}

void DocWindow::openTextEditor(int key, bool numbers)
{
    const int col = gridCol();
    if (columnWidth(col) == 0)
        return;
    const QString cell = cellText(gridRow(), col);
    // Backspace in an empty cell has nothing to delete, so no editor opens.
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    placeEditor(txtGrid);
    GridEditor::seedText(txtGrid, key, cell, numbers);
}

void DocWindow::openDateEditor(int key)
{
    const QString cell = cellText(gridRow(), gridCol());
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    placeEditor(DTPFgDate);
    GridEditor::seedText(DTPFgDate, key, cell, false);
}

// Call this once CboUnit1 has been made editable, if it is to be: before that lineEdit() is null
// and is passed over. The views are watched as well, because an open list takes the keys itself.
void DocWindow::watchListEditors()
{
    for (QObject* o : std::initializer_list<QObject*>{CboUnit1->lineEdit(), CboUnit1->view(), cboTaxType->view()})
        if (o)
            o->installEventFilter(this);
}

// Finds which of the two lists an event belongs to, whether it came to the box, its line edit or
// its drop-down view. Enter confirms the choice, a key the list has used is swallowed, and the
// rest goes on to the widget.
bool DocWindow::listEditorKeys(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    QComboBox* list = nullptr;
    for (QComboBox* c : {CboUnit1, cboTaxType})
        if (watched == c || (c->lineEdit() && watched == c->lineEdit()) || watched == c->view())
            list = c;
    if (!list)
        return false;
    if (type == QEvent::KeyPress) {
        switch (ListDropDown::gridListKey(list, watched, static_cast<QKeyEvent*>(event), list == cboTaxType)) {
        case ListDropDown::GridKey::Enter: listEditor_Enter(list); return true;
        case ListDropDown::GridKey::Taken: return true;
        case ListDropDown::GridKey::Passed: break;
        }
    } else if (type == QEvent::FocusOut && list == CboUnit1 && watched != list->view() && list->isVisible() &&
               GridEditor::leftForControl(CboUnit1, static_cast<QFocusEvent*>(event))) {
        // Only CboUnit1 is put away here. Focus leaving its open view is excluded above, as that
        // happens while the user is still choosing.
        CboUnit1->hide();
    }
    return false;
}

void DocWindow::placeEditor(QWidget* editor)
{
    // All four editors are handed over along with the one to open, so a new editor must be added
    // to this list too, and to the one in gridEvent for Escape.
    GridEditor::openOver(Fg, editor, {txtGrid, CboUnit1, DTPFgDate, cboTaxType});
}

void DocWindow::hideEditor(QWidget* editor) { GridEditor::close(Fg, editor); }
