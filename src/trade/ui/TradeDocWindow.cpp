/*
 * Holds the steps the trade document windows share, from the build of the header to typing,
 * showing, saving and deleting a document. The header checks look up what was typed, keep the id
 * found in m_frame.ids and return false to refuse the entry. Grid cells open through
 * openKeyedEditor and finish in txtGrid_Enter or listEditor_Enter, which pass the value to the
 * window's own handlers. The header fields must be made before the checks and filters are attached
 * to them, and makeLineGrid must run before lines are shown. m_busy and m_dueBusy hold back checks
 * and signals set off by the code itself.
 */
#include "trade/ui/TradeDocWindow.h"

#include "trade/ui/DispatchBoxes.h"
#include "trade/ui/TradeFooterBoxes.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/LXUtil01Ui.h"
#include "masters/ui/frmSrchPhrmDoc.h"
#include "masters/ui/mdlAddNew.h"
#include "printing/mdlTextPrint.h"
#include "trade/DocChecks.h"
#include "trade/LineEntry.h"
#include "trade/TradeDoc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QScopedValueRollback>
#include <QTableView>

namespace {
// Used by layOut for the grid's minimum height. With a 20 pixel header, 30 pixel rows, a 15 pixel
// scroll bar and a 1 pixel frame, that is 20 + 5 * 30 + 15 + 2 = 187 pixels.
constexpr int kLinesInSight = 5;
}  // namespace

TradeDocWindow::TradeDocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent)
    : DocWindow(st, frame, std::move(texts), parent)
{
    // exec blocks until the dialog closes, and the lambda returns a copy of the pick, as the
    // dialog itself ends with the call.
    searchDoc = [this](int docId) {
        frmSrchPhrmDoc dlg(m_st, docId, this);
        dlg.exec();
        return dlg.picked;
    };
}

QList<DocFrame::SeriesRow> TradeDocWindow::readSeries(const QString& prefix)
{
    QList<DocFrame::SeriesRow> rows;
    for (const TradeDoc::SeriesRow& r : TradeDoc::Series(m_st, docKind(), prefix))
        rows.append({r.spId, r.docNo});
    return rows;
}

long long TradeDocWindow::readNextNo(const QString& prefix) { return TradeDoc::NextDocNo(m_st, docKind(), prefix); }

long long TradeDocWindow::readFind(const QString& prefix, long long no)
{
    return TradeDoc::FindDoc(m_st, docKind(), prefix, no);
}

DocFrame::Number TradeDocWindow::readNumber(long long id)
{
    const TradeDoc::DocNumber n = TradeDoc::NumberOf(m_st, id);
    return {n.found, n.prefix, n.docNo};
}

// An empty code passes without touching the party already kept; it is an emptied name that clears
// it, in ValidatePartyName.
bool TradeDocWindow::ValidatePartyCode()
{
    const QString code = TxtParty->text();
    if (code.trimmed().isEmpty())
        return true;
    TradeDoc::Party p;
    if (!step(QStringLiteral("Validating "), [&] { p = TradeDoc::PartyByCode(m_st, code, cashParties()); }))
        return false;
    // The account must both exist and fit. One that exists but does not fit also clears the party
    // kept so far, below, while an unknown code leaves the earlier id and name alone.
    if (p.actId > 0 && p.fits) {
        m_frame.ids.partyId = p.actId;
        ListDropDown::showEntry(CmbParty, QVariant::fromValue(p.actId), p.name);
        m_frame.blnAddingParty = false;
        partyTaken(p, false);
        return true;
    }
    Msg::show({QString(), TradeDoc::MsgNoPartyCode, Msg::Icon::None, Msg::Ok, Msg::Ok});
    if (p.actId > 0) {
        m_frame.ids.partyId = 0;
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
    }
    return false;
}

bool TradeDocWindow::ValidatePartyName()
{
    const QString name = CmbParty->currentText();
    if (name.trimmed().isEmpty()) {
        TxtParty->clear();
        m_frame.ids.partyId = 0;
        m_frame.blnAddingParty = false;
        return true;
    }
    TradeDoc::Party p;
    if (!step(QStringLiteral("Validating "), [&] { p = TradeDoc::PartyByName(m_st, name, cashParties()); }))
        return false;
    if (p.actId > 0 && p.fits) {
        // After a Yes to adding the party, the new account is not in the list yet, so it is put
        // there once; findData keeps it from being added twice.
        if (m_frame.blnAddingParty && CmbParty->findData(p.actId) < 0)
            CmbParty->addItem(name.trimmed().toUpper(), p.actId);
        m_frame.blnAddingParty = false;
        TxtParty->setText(p.code);
        m_frame.ids.partyId = p.actId;
        partyTaken(p, true);
        partyNameChecked();
        return true;
    }
    // Even after a Yes the entry is refused. The name has to be checked again, and by then the
    // lookup can find the new account and take the branch above.
    if (DocSteps::askYesNo(TradeDoc::MsgNoPartyName)) {
        m_frame.blnAddingParty = true;
        mdlAddNew::AddParty(m_st, name, partyAddKind());
        partyNameChecked();
        return false;
    }
    m_frame.blnAddingParty = false;
    if (p.actId > 0) {
        TxtParty->clear();
        m_frame.ids.partyId = 0;
    }
    return false;
}

long long TradeDocWindow::productOfCode(const QString& code, const QString& title, const LookUpGuard& guard)
{
    long long prdId = 0;
    const auto lookUp = [&] { prdId = TradeDoc::ProductIdByCode(m_st, code); };
    // A caller's guard, when given, runs the lookup in place of step and decides whether it
    // succeeded. A failed lookup returns 0 without the unknown product message, so callers should
    // take anything below 1 as no product.
    if (!(guard ? guard(lookUp) : step(QStringLiteral("Validating "), lookUp)))
        return 0;
    if (prdId < 1)
        Msg::show({title, DocChecks::MsgUnknownProduct, Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return prdId;
}

// Returns three kinds of result: the id found, 0 for an empty box, and -1 for a refusal. The id in
// kept changes to 0 for an empty box or an unknown name, but a lookup that fails leaves it as it
// was.
long long TradeDocWindow::listId(QComboBox* cbo, long long& kept,
                                 const std::function<long long(AppState&, const QString&)>& lookup,
                                 const QString& notFound)
{
    const QString name = cbo->currentText();
    if (name.isEmpty()) {
        kept = 0;
        return 0;
    }
    long long id = 0;
    if (!step(QStringLiteral("Validating "), [&] { id = lookup(m_st, name); }))
        return -1;
    kept = id;
    if (id == 0) {
        DocSteps::info(notFound, QStringLiteral("Validation Message"));
        return -1;
    }
    return id;
}

void TradeDocWindow::askDeleteLine(const std::function<void()>& remove)
{
    // No is the default button, so a stray Enter does not remove the line. Focus goes back to the
    // grid after either answer.
    if (Msg::show({QString(), QStringLiteral("Are you sure to delete the product?"), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) == Msg::Yes)
        remove();
    Fg->setFocus();
}

void TradeDocWindow::openKeyedEditor(GridEditor::CellEditor editor, int key,
                                     const std::function<void(int key)>& openList)
{
    // The apostrophe opens the editor as if no key had been pressed, so it is not typed into the
    // cell.
    if (key == GridEditor::kApostropheKey)
        key = GridEditor::kNoKey;
    m_committed = false;
    if (editor == GridEditor::CellEditor::Date)
        openDateEditor(key);
    else if (editor == GridEditor::CellEditor::List)
        openList(key);
    else
        openTextEditor(key, editor == GridEditor::CellEditor::Number);
}

std::optional<TradeDoc::Item> TradeDocWindow::typedUnit()
{
    const QString text = CboUnit1->currentText();
    // The list's entries are copied in row order so that FindEntry can search them, and the
    // position it returns is an index into that copy. A negative position means that no entry
    // matches the typed text.
    QList<TradeDoc::Item> units;
    for (int i = 0; i < CboUnit1->count(); ++i)
        units << TradeDoc::Item{CboUnit1->itemData(i).toLongLong(), CboUnit1->itemText(i)};
    const int at = LineEntry::FindEntry(units, text);
    if (at < 0) {
        Msg::show({LineEntry::TitleUnitNotFound, LineEntry::UnitNotFoundText(text), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        CboUnit1->setFocus();
        return std::nullopt;
    }
    return units[at];
}

void TradeDocWindow::addHeaderChecks()
{
    // The checks capture this and read the boxes when they run, but the boxes themselves are the
    // keys here, so makeHeaderFields has to come first.
    addNumberChecks();
    m_leave.add(TxtParty, [this] { return ValidatePartyCode(); });
    m_leave.add(CmbParty, [this] { return ValidatePartyName(); });
    m_leave.add(CboGdn, [this] { return ValidateGodown(); });
    m_leave.add(CboCost, [this] { return ValidateCost(); });
    // The date's check does its work and then returns true, so unlike the party's or the godown's
    // it never refuses.
    m_leave.add(DTPDate, [this] {
        ValidateDate();
        return true;
    });
}

bool TradeDocWindow::ValidateGodown()
{
    const long long id = listId(CboGdn, m_frame.ids.gdnId, &TradeDoc::GodownId, TradeDoc::MsgNoGodown);
    // An empty godown (0) is accepted and a refused one (-1) is not; only a real id goes on to
    // godownTaken, which has the last word.
    if (id <= 0)
        return id == 0;
    return godownTaken(id);
}

bool TradeDocWindow::ValidateCost()
{
    return listId(CboCost, m_frame.ids.costId, &TradeDoc::CostId, TradeDoc::MsgNoCost) >= 0;
}

void TradeDocWindow::ValidateDate()
{
    // Comes first because it may change the date, and both steps below must work from the date it
    // leaves.
    keepDateInYear();
    dateChecked(DTPDate->date());
    dueDateFromDays();
}

// --- due days and due date

void TradeDocWindow::wireDueDate(bool typedOnly)
{
    // textEdited fires for typing only, so days set by code do not move the due date. The other
    // wiring reacts to every change, including those made while a document is shown.
    if (typedOnly) {
        connect(TxtDueDays, &QLineEdit::textEdited, this, [this] { dueDateFromDays(); });
        connect(DTPDueDate, &DateField::userDateChanged, this, [this] {
            // The focus test leaves out changes that reach the date while the user is somewhere
            // else.
            if (!m_busy && DTPDueDate->hasFocus())
                dueDaysFromDate();
        });
        return;
    }
    connect(TxtDueDays, &QLineEdit::textChanged, this, [this] { dueDateFromDays(); });
    connect(DTPDueDate, &DateField::dateChanged, this, [this] { dueDaysFromDate(); });
}

void TradeDocWindow::dueDateFromDays()
{
    if (m_dueBusy)
        return;
    // Setting the date can signal dueDaysFromDate, which would rewrite the days while they are
    // being typed. The flag stops that and is put back on return. The cast drops any fraction: 1
    // April with 30 days gives 1 May, and 2.5 counts as 2 days.
    const QScopedValueRollback<bool> due(m_dueBusy, true);
    DTPDueDate->setDate(DTPDate->date().addDays(static_cast<qint64>(LibFun01::Val(TxtDueDays->text()))));
}

void TradeDocWindow::dueDaysFromDate()
{
    if (m_dueBusy)
        return;
    const QScopedValueRollback<bool> due(m_dueBusy, true);
    // A due date before the document's gives negative days: the 10th with a due date of the 7th
    // shows -3.
    TxtDueDays->setText(QString::number(DTPDate->date().daysTo(DTPDueDate->date())));
}

void TradeDocWindow::showDue(const QDate& docDate, const QString& days)
{
    TxtDueDays->setText(days);
    // Raised only after the days are set. Under the full wiring their signal first works out a due
    // date from DTPDate; the date set here, from the docDate passed in, then replaces it without
    // changing the days.
    const QScopedValueRollback<bool> due(m_dueBusy, true);
    DTPDueDate->setDate(docDate.addDays(static_cast<qint64>(LibFun01::Val(days))));
}

void TradeDocWindow::fillList(QComboBox* cbo, const QList<TradeDoc::Item>& items)
{
    cbo->clear();
    for (const TradeDoc::Item& i : items)
        cbo->addItem(i.name, i.id);
    // Qt selects the first entry added to an empty list, so the choice is taken off again.
    cbo->setCurrentIndex(-1);
}

void TradeDocWindow::showTaxCaptions(const TaxColumns& cols, const QString& rate, const QString& value, bool typeShown)
{
    // The captions go to the model, so the grid must have its model by now.
    Fg->model()->setHeaderData(cols.rate, Qt::Horizontal, rate);
    Fg->model()->setHeaderData(cols.value, Qt::Horizontal, value);
    // A type column that is shown gets 1000 / 15 = 66 pixels, the fraction being dropped.
    Fg->setColumnHidden(cols.type, !typeShown);
    // One twip is a fifteenth of a pixel at the usual 96 dots an inch.
    if (typeShown)
        Fg->setColumnWidth(cols.type, 1000 / 15);
}

// --- the grid of typed trade lines

void TradeDocWindow::makeLineGrid(QList<TradeLine>* lines, EntryGridModel<TradeLine>* model)
{
    // Only the pointers are kept, so the list and the model must live as long as the window uses
    // them. In a window that never calls this m_lines stays null, which the key handlers test for.
    m_lines = lines;
    m_lineGrid = model;
    makeGrid(model);
}

void TradeDocWindow::showLines(QList<TradeLine> lines)
{
    TradeLine entry;
    // One blank line for typing follows the stored ones: after three lines the entry line is
    // numbered 4.
    entry.sr = int(lines.size()) + 1;
    lines.append(entry);
    *m_lines = std::move(lines);
    m_lineGrid->viewRows(m_lines);
}

void TradeDocWindow::refreshLines()
{
    for (int r = 0; r < m_lines->size(); ++r)
        (*m_lines)[r].sr = r + 1;
    m_lineGrid->refresh(Fg, m_gridMoving);
}

void TradeDocWindow::removeLine(int row)
{
    if (row < 0 || row >= m_lines->size())
        return;
    // The last row is where the next product is typed, so it is blanked instead of removed and the
    // grid never runs out of rows.
    if (row == m_lines->size() - 1)
        (*m_lines)[row] = TradeLine{};
    else
        m_lines->removeAt(row);
    refreshLines();
    linesChanged();
}

QList<TradeLine> TradeDocWindow::productLines() const
{
    QList<TradeLine> out;
    // Leaves out the entry line and any other row without a product. The lines are copies and keep
    // their grid numbers, which can therefore have gaps.
    for (const TradeLine& l : *m_lines)
        if (l.isProduct())
            out << l;
    return out;
}

void TradeDocWindow::openUnitList(int row, int unitCol, int key)
{
    const TradeLine& l = (*m_lines)[row];
    // The units depend on the line's product, so the list is filled afresh each time it opens. The
    // editor opens even if that reading fails.
    CboUnit1->clear();
    step(QStringLiteral("Populating "), [&] {
        for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, l.prdId()))
            CboUnit1->addItem(u.name, u.id);
    });
    const long long unitId = l.unitId.value_or(0);
    // A line without a unit opens with nothing chosen, not with the first unit.
    CboUnit1->setCurrentIndex(unitId > 0 ? CboUnit1->findData(unitId) : -1);
    placeEditor(CboUnit1);
    const QString cell = cellText(row, unitCol);
    // Without a key the line's own unit stays chosen. Space keeps the cell's text, Backspace drops
    // its last character ("BOX" becomes "BO") and another key starts afresh with that character.
    // The empty test matters because chopped must not be asked for more characters than there are.
    if (key != GridEditor::kNoKey)
        CboUnit1->setEditText(key == GridEditor::kSpaceKey       ? cell
                              : key == GridEditor::kBackspaceKey ? cell.chopped(cell.isEmpty() ? 0 : 1)
                                                                 : QString(QChar(key)));
    ListDropDown::drop(CboUnit1);
}

void TradeDocWindow::focusOn(Refused field, int row, int gridColumn)
{
    switch (field) {
    case Refused::Party: TxtParty->setFocus(); break;
    case Refused::DocNo: TxtDocNo->setFocus(); break;
    case Refused::Godown: CboGdn->setFocus(); break;
    case Refused::DueDate: DTPDueDate->setFocus(); break;
    case Refused::Grid:
        Fg->setFocus();
        // A negative row means the refusal concerns the grid as a whole, so the cursor stays where
        // it is.
        if (row >= 0)
            setGridCell(row, gridColumn);
        break;
    case Refused::None: break;
    }
}

// A stored document is locked for as long as its Edit button can be pressed, so enabling or
// disabling CmdEdit also locks or frees the grid.
bool TradeDocWindow::readOnlyGrid() const { return !m_frame.blnNewDoc && CmdEdit->isEnabled(); }

int TradeDocWindow::firstFreeLine() const
{
    // Returns -1 both without a line grid and when every row holds a product.
    if (!m_lines)
        return -1;
    for (int r = 0; r < m_lines->size(); ++r)
        if (!(*m_lines)[r].isProduct())
            return r;
    return -1;
}

void TradeDocWindow::Fg_KeyDown()
{
    if (!m_lines || readOnlyGrid())
        return;
    const int row = gridRow();
    const int col = gridCol();
    // Delete works on a product's line from its code or its name.
    if ((col != 1 && col != 2) || row < 0 || row >= m_lines->size() || !(*m_lines)[row].isProduct())
        return;
    if (!lineRemovable(row)) {
        Fg->setFocus();
        return;
    }
    // The row is captured by value because the question runs its own event loop; removeLine checks
    // the range again before it touches the list.
    askDeleteLine([this, row] { removeLine(row); });
}

void TradeDocWindow::txtGrid_Enter()
{
    if (!m_lines)
        return;
    // Stays true while cellTyped runs and is put back on every way out, so a new return in this
    // method must reset it too.
    m_committed = true;
    const int col = gridCol();
    const QString text = txtGrid->text();
    // For an emptied cell the result of cellTyped is ignored: the editor closes whatever it says.
    if (text.isEmpty()) {
        cellTyped(col, text);
        m_committed = false;
        hideEditor(txtGrid);
        return;
    }
    // Counted beforehand because cellTyped may remove the line, which shows afterwards as a
    // smaller count.
    const qsizetype rows = m_lines->size();
    if (!cellTyped(col, text)) {
        m_committed = false;
        txtGrid->setFocus();
        return;
    }
    m_committed = false;
    txtGrid->clear();
    hideEditor(txtGrid);
    // Only an emptied code takes a line away; the cursor stays where it was.
    if (m_lines->size() < rows)
        return;
    // Gets the column read at the start, whatever cellTyped has done to the cursor since.
    typedCellDone(col);
}

void TradeDocWindow::listEditor_Enter(QComboBox* list)
{
    const auto chosen = m_listChosen.constFind(list);
    const int row = gridRow();
    // A list with no handler in m_listChosen is passed over, as is a cursor outside the lines.
    if (!m_lines || chosen == m_listChosen.constEnd() || row < 0 || row >= m_lines->size())
        return;
    m_committed = true;
    (*chosen)(row);
    m_committed = false;
}

void TradeDocWindow::showNumberAndParty(long long spId, const QString& prefix, long long docNo, const QDate& date,
                                        const QString& dueDays, long long partyId, const QString& label)
{
    showNumber(spId, prefix, docNo, date, dueDays);
    LXUtil01::SelectComboText(CmbParty, partyId, QString());
    // The document's own id is kept even if the list has no entry for it. The code is then read by
    // that id, and a failure there does not undo what is already shown.
    m_frame.ids.partyId = partyId;
    step(label, [&] { TxtParty->setText(TradeDoc::PartyById(m_st, partyId).code); });
}

void TradeDocWindow::showNumber(long long spId, const QString& prefix, long long docNo, const QDate& date,
                                const QString& dueDays)
{
    // The document's date goes in before the due days, so a signal they raise already works from
    // the new date.
    showNumber(spId, prefix, docNo, date);
    showDue(date, dueDays);
}

void TradeDocWindow::showNumber(long long trnId, const QString& prefix, long long docNo, const QDate& date)
{
    m_frame.lngTrnId = trnId;
    TxtDocPrefix->setText(prefix);
    TxtDocNo->setText(QString::number(docNo));
    // Read back from the box and not from docNo, so that a later comparison meets the same text.
    m_frame.lookedNo = TxtDocNo->text();
    DTPDate->setDate(date);
}

void TradeDocWindow::gridMessage(const QString& title, const QString& text, Msg::Icon icon)
{
    Msg::show({title, text, icon, Msg::Ok, Msg::Ok});
    Fg->setFocus();
}

void TradeDocWindow::openEmptyOrHanded()
{
    LibProc01::ClearDisableCtrls(this);
    // The defaults come after the clearing, which could otherwise wipe them; showDeleted keeps the
    // same order. A document handed over is shown last, on top of the defaults.
    setDefaults();
    if (const long long handed = takeHanded(); handed > 0)
        showBrowsed(handed, QStringLiteral("Loading "));
}

bool TradeDocWindow::saveShown(const std::function<bool()>& save)
{
    txtGrid->setVisible(false);
    // A failed save returns before anything is dropped, so the typed document stays on the window.
    if (!save())
        return false;
    // Dropping the document and moving the focus would set off the leave checks in headerEvent on
    // boxes that are being emptied; m_busy holds them back until the return.
    const QScopedValueRollback<bool> busy(m_busy, true);
    dropDoc();
    TxtDocPrefix->setFocus();
    return true;
}

void TradeDocWindow::showDeleted()
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    // The id goes first, so that nothing called below still takes the deleted document as the one
    // shown.
    m_frame.lngTrnId = 0;
    clearDoc();
    LibProc01::ClearDisableCtrls(this);
    setDefaults();
    refreshBrowse(m_frame.browse.prefix, QStringLiteral("Deleting "), true);
    TxtDocPrefix->setFocus();
}

// --- the build of a window of the return and challan design

void TradeDocWindow::makeHeaderFields(bool dueFirst)
{
    // The due fields are made by a lambda because creation order sets Qt's default focus order,
    // and windows want them either before or after the party.
    const auto due = [this] {
        TxtDueDays = WindowBuild::named<QLineEdit>(this, QStringLiteral("TxtDueDays"));
        DTPDueDate = WindowBuild::dateField(this, QStringLiteral("DTPDueDate"));
    };
    makeArrows();
    makeNumberBar();
    if (dueFirst)
        due();
    TxtParty = WindowBuild::named<QLineEdit>(this, QStringLiteral("TxtParty"));
    CmbParty = WindowBuild::listField(this, QStringLiteral("CmbParty"), true);
    if (!dueFirst)
        due();
    CboGdn = WindowBuild::listField(this, QStringLiteral("CboGdn"), true);
    CboCost = WindowBuild::listField(this, QStringLiteral("cboCost"), true);
}

void TradeDocWindow::makeDocCommandBar(const Commands& commands)
{
    makeCommandBar(commands);
    CmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    CmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Needs the boxes of makeHeaderFields, as does wireDueDate, which connects to the due fields
    // directly.
    addHeaderChecks();
    wireDueDate(true);
}

// The two arrows must exist already. Their column is only built here; the first field of row 0
// brings it into the grid.
TradeDocWindow::HeaderGrid::HeaderGrid(TradeDocWindow* w) : m_w(w), m_grid(new QGridLayout), m_series(new QVBoxLayout)
{
    m_series->setSpacing(0);
    m_series->addWidget(w->cmdUp);
    m_series->addWidget(w->cmdDown);
}

void TradeDocWindow::HeaderGrid::at(int row, const QString& caption, QWidget* field, int span)
{
    // m_col runs on from call to call, so the order of calls is the order on screen. The first
    // call with a caption puts the arrows in column 0, the caption in 1 and the field in 2, and
    // leaves m_col at 3. A field without a caption takes the next column straight away.
    if (row == 0 && m_col == 0)
        m_grid->addLayout(m_series, 0, m_col++);
    if (!caption.isEmpty())
        m_grid->addWidget(new QLabel(caption, m_w), row, m_col++);
    m_grid->addWidget(field, row, m_col, 1, span);
    m_col += span;
}

QGridLayout* TradeDocWindow::numberRowGrid()
{
    auto* head = new QGridLayout;
    int col = 0;
    // Here the arrows stand side by side, in columns 0 and 1, which puts Prefix in 2 and 3, No in
    // 4 and 5, and Date in 6 and 7.
    for (QWidget* arrow : {cmdUp, cmdDown})
        head->addWidget(arrow, 0, col++);
    for (auto [caption, field] :
         {std::pair<const char*, QWidget*>{"Prefix", TxtDocPrefix}, {"No", TxtDocNo}, {"Date", DTPDate}}) {
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, col++);
        head->addWidget(field, 0, col++);
    }
    return head;
}

DocWindow::Texts TradeDocWindow::texts(const QString& errorTitle, const QString& exitMsg, const QString& addNewMsg)
{
    Texts t;
    t.errorTitle = errorTitle;
    t.exitMsg = exitMsg;
    t.addNewMsg = addNewMsg;
    return t;
}

QLineEdit* TradeDocWindow::lineField(const char* name, int maxLen)
{
    auto* e = WindowBuild::named<QLineEdit>(this, QString::fromLatin1(name));
    // A length of 0 or less leaves the box with Qt's own limit.
    if (maxLen > 0)
        e->setMaxLength(maxLen);
    return e;
}

QLabel* TradeDocWindow::namedLabel(const char* name, const QString& text)
{
    return WindowBuild::named<QLabel>(this, QString::fromLatin1(name), text);
}

DateField* TradeDocWindow::namedDate(const char* name)
{
    return WindowBuild::dateField(this, QString::fromLatin1(name));
}

QComboBox* TradeDocWindow::namedList(const char* name, bool editable)
{
    return WindowBuild::listField(this, QString::fromLatin1(name), editable);
}

QLabel* TradeDocWindow::figureLabel(const char* name, int minWidth)
{
    return TradeFooterBoxes::figureOf(this, QString::fromLatin1(name), minWidth);
}

void TradeDocWindow::HeaderGrid::numberAndPartyRows(bool headerGodown, bool docCaption)
{
    // With the Doc caption the word Prefix becomes a label in a cell of its own, so the rest of
    // the row moves one column to the right.
    if (docCaption) {
        at(0, QStringLiteral("Doc"), new QLabel(QStringLiteral("Prefix"), m_w));
        at(0, QString(), m_w->TxtDocPrefix);
    } else {
        at(0, QStringLiteral("Prefix"), m_w->TxtDocPrefix);
    }
    at(0, QStringLiteral("No"), m_w->TxtDocNo);
    at(0, QStringLiteral("Date"), m_w->DTPDate);
    at(0, QStringLiteral("DueDays"), m_w->TxtDueDays);
    at(0, QStringLiteral("DueDate"), m_w->DTPDueDate);
    newRow();
    at(1, QStringLiteral("Party"), m_w->TxtParty);
    at(1, QString(), m_w->CmbParty, 3);
    // The godown's list is a child of the window in either case. Left out of the layout it would
    // still show at the window's corner, so it is hidden.
    if (headerGodown)
        at(1, QStringLiteral("Godown"), m_w->CboGdn);
    else
        m_w->CboGdn->hide();
    at(1, QStringLiteral("Cost"), m_w->CboCost);
    newRow();
}

void TradeDocWindow::HeaderGrid::dispatchRows(int row, const DispatchBoxes& d, int firstRow)
{
    const QList<DispatchBoxes::Captioned> boxes = d.dispatchBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        // The box with this index starts the next row. Of the nine boxes a firstRow of 4 puts four
        // on the given row and five below; an index out of range keeps them all on one row.
        if (i == firstRow) {
            ++row;
            newRow();
        }
        at(row, boxes[i].caption, boxes[i].box);
    }
}

Options::FormOptions TradeDocWindow::readTaxSettings(const QString& settingsItem)
{
    Options::FormOptions f;
    step(QStringLiteral("Loading "),
         [&] { f = Options::ReadFormOptions(*m_st.gcnSet, objectName(), m_st.gintNewId, m_st.gintOldId); });
    // The message only informs: the options are returned as they are, so callers still have to
    // deal with a TaxPos of 0 or less.
    if (f.TaxPos <= 0)
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("You had not defined where you want tax, in footer or in products.") +
                       QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select '") +
                       settingsItem + QLatin1Char('\''),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return f;
}

void TradeDocWindow::tagControls(std::initializer_list<QLabel*> figures, std::initializer_list<QWidget*> gridEditors)
{
    for (QLabel* l : figures)
        l->setProperty("tag", QStringLiteral("val"));
    for (QWidget* w : gridEditors)
        if (w)
            w->setProperty("tag", QStringLiteral("NOENTER"));
}

TradeDocWindow::Keyed TradeDocWindow::keyedLine() const
{
    const int row = gridRow();
    // A null line tells the caller that nothing may be typed here. Otherwise the pointer leads
    // into m_lines and holds only until rows are added or removed.
    if (readOnlyGrid() || !m_lines || row < 0 || row >= m_lines->size())
        return {row, gridCol(), nullptr};
    return {row, gridCol(), &(*m_lines)[row]};
}

std::optional<TradeDoc::Item> TradeDocWindow::enteredUnit(TradeLine& l)
{
    // An empty result has two meanings: the unit was emptied and already taken off the line, or
    // the text matched no unit and the user has been told.
    if (listEmptied(CboUnit1, l, &TradeLine::unitId, &TradeLine::unit))
        return std::nullopt;
    return typedUnit();
}

bool TradeDocWindow::enteredTaxType(TradeLine& l, int at)
{
    // listEmptied is tested first because it also clears the line, which has to happen even when
    // at is negative.
    if (listEmptied(cboTaxType, l, &TradeLine::taxCode, &TradeLine::taxType) || at < 0)
        return false;
    l.taxType = LineTaxKind::Of(cboTaxType->itemText(at));
    l.taxCode = cboTaxType->itemData(at).toInt();
    return true;
}

bool TradeDocWindow::lineListKeys(QComboBox* godownList, QObject* watched, QEvent* event)
{
    // Keys can reach either the list or its drop-down view, so both are watched. Without a godown
    // list, and for other widgets or events, the shared list handling decides.
    if (godownList && (watched == godownList || watched == godownList->view()) && event->type() == QEvent::KeyPress) {
        switch (ListDropDown::gridListKey(godownList, watched, static_cast<QKeyEvent*>(event), true)) {
        case ListDropDown::GridKey::Enter: listEditor_Enter(godownList); return true;
        case ListDropDown::GridKey::Taken: return true;
        case ListDropDown::GridKey::Passed: return false;
        }
    }
    return listEditorKeys(watched, event);
}

void TradeDocWindow::showGodown(long long gdnId)
{
    LXUtil01::SelectComboText(CboGdn, gdnId, QString());
    m_frame.ids.gdnId = gdnId;
}

void TradeDocWindow::showCost(long long costId)
{
    LXUtil01::SelectComboText(CboCost, costId, QString());
    m_frame.ids.costId = costId;
}

bool TradeDocWindow::listEmptied(QComboBox* list, TradeLine& l, TradeLines::Field id, TradeLines::Field name)
{
    if (!list->currentText().trimmed().isEmpty())
        return false;
    // The id and the name are cleared together, so a line never keeps the name of an entry whose
    // id is gone.
    id.set(l, QVariant());
    name.set(l, QVariant());
    refreshLines();
    hideEditor(list);
    return true;
}

void TradeDocWindow::enableStoredCommands(bool withNew)
{
    // With Edit enabled readOnlyGrid holds for a stored document, so the grid can be looked
    // through but not typed in.
    for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint, Fg})
        w->setEnabled(true);
    if (withNew)
        CmdNew->setEnabled(true);
}

std::optional<PrintRequest> TradeDocWindow::shownForPrint(int docId, double net)
{
    // Only a document with an id can be printed. requestForPrint does not test this itself, so a
    // caller going there directly must.
    if (m_frame.lngTrnId <= 0)
        return std::nullopt;
    return requestForPrint(docId, mdlTextPrint::KvToWords(net), QStringLiteral("Printing "));
}

PrintRequest TradeDocWindow::requestForPrint(int docId, const QString& amtWords, const QString& label)
{
    putNumberBack(label);
    return {docId, m_frame.lngTrnId, amtWords};
}

bool TradeDocWindow::shownForDelete()
{
    // The id is tested first, so the user's rights are looked up only when a stored document is
    // shown.
    if (m_frame.lngTrnId <= 0 || !KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        return false;
    putNumberBack(QStringLiteral("Deleting "));
    return true;
}

void TradeDocWindow::layOut(QLayout* head, QLayout* under, std::initializer_list<QPushButton*> buttons)
{
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : buttons)
        bar->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    // The header and the footer take most of the window's first size; a
    // few lines stay in sight while a document is typed.
    Fg->setMinimumHeight(Fg->horizontalHeader()->sizeHint().height() +
                         kLinesInSight * Fg->verticalHeader()->defaultSectionSize() +
                         Fg->horizontalScrollBar()->sizeHint().height() + 2 * Fg->frameWidth());
    // The stretch of 1 gives the grid the height left over when the window grows; header, footer
    // and buttons keep theirs.
    root->addWidget(Fg, 1);
    root->addLayout(under);
    root->addLayout(bar);
}

void TradeDocWindow::watchHeader()
{
    for (QComboBox* c : {CmbParty, CboGdn, CboCost})
        ListDropDown::install(c);
    // The three lists must be editable, as makeHeaderFields makes them: lineEdit() is null for one
    // that is not. Their inner edits are watched as well, because events can arrive there instead
    // of at the list.
    for (QObject* o :
         std::initializer_list<QObject*>{TxtDocPrefix, TxtDocNo, TxtParty, TxtDueDays, CmbParty, CboGdn, CboCost,
                                         DTPDate, CmbParty->lineEdit(), CboGdn->lineEdit(), CboCost->lineEdit()})
        o->installEventFilter(this);
    pageDownToLines({DTPDate, TxtParty, CmbParty, TxtDueDays, CboGdn, CboCost});
}

bool TradeDocWindow::headerEvent(QObject* watched, QEvent* event) { return headerEvent(watched, event, {TxtDueDays}); }

bool TradeDocWindow::headerEvent(QObject* watched, QEvent* event, std::initializer_list<QObject*> digitFields)
{
    QObject* field = watched;
    // An event from a list's inner edit is treated as the list's own, so the key handling deals
    // with one field, not two.
    if (auto* le = qobject_cast<QLineEdit*>(watched); le && qobject_cast<QComboBox*>(le->parentWidget()))
        field = le->parentWidget();
    if (headerPageDown(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress)
        return numberBarKey(field, static_cast<QKeyEvent*>(event), digitFields);
    // Only the field's own focus-out counts, not that of a list's inner edit, so one leave does
    // not check twice. The event is not swallowed, and the widget still gets it.
    if (event->type() == QEvent::FocusOut && !m_busy && watched == field)
        m_leave.focusOut(field, event, this, m_busy);
    return false;
}

void TradeDocWindow::resetHeader(bool headerGodown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocNo, TxtDocPrefix, CmdNew, CmdClose,
                                                      CmdSearch, CmdCancel})
        w->setEnabled(true);
    // These four are used without a null test, so the window must have made them all before its
    // first reset.
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, CboUnit1, DTPFgDate, cboTaxType})
        w->setVisible(false);
    for (QWidget* w : m_gridKind.editors)
        w->setVisible(false);
    m_frame.ids.partyId = 0;
    CmbParty->setCurrentIndex(-1);
    CmbParty->setEditText(QString());
    LXUtil01::SetDefaultDates(m_st, this);
    m_frame.lngTrnId = 0;
    if (CboCost->count() > 0) {
        CboCost->setCurrentIndex(0);
        // The id is taken along with the first entry, so what the box shows and what a save takes
        // agree.
        m_frame.ids.costId = CboCost->currentData().toLongLong();
    }
    m_frame.ids.gdnId = 0;
    // Without a godown in the header the id stays 0 and the hidden list is left alone.
    if (headerGodown && CboGdn->count() > 0) {
        CboGdn->setCurrentIndex(0);
        m_frame.ids.gdnId = CboGdn->currentData().toLongLong();
    }
    // From here until a new document is begun, CmdEdit alone decides whether the grid is locked.
    m_frame.blnNewDoc = false;
}
