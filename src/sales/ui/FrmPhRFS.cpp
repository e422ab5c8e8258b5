/*
 * Runs the sales return dialog that a bill opens to enter, show or copy the goods a customer
 * brings back. The list of rows is the shared state: the grid model reads it by reference, the
 * in-cell editors write to it, and its last row is the blank entry line, left out of totals and
 * saves. Keys reach the grid through eventFilter, which opens an editor over the cell; Enter there
 * checks the text, stores it in the row, redraws and totals again. The rd functions do the
 * reading, checking and storing, fed by a context of settings and bill header. A successful save
 * leaves the pending return's id and total, which go back to the bill.
 */
#include "sales/ui/FrmPhRFS.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "sales/ui/ProductDialogs.h"
#include "sales/ui/FrmSrchPhrRFS.h"
#include "stock/mdlPhrmTmp.h"
#include "core/ui/DateField.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace rd = ReturnDoc;
using WindowBuild::named;

namespace {

const QString kRfsNoEnter = QStringLiteral("NOENTER");
const QString kRfsDateText = QStringLiteral("dd/MM/yyyy");

bool rfsIsEnter(const QKeyEvent* ke) { return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter; }

// A failing step of the window: its label, then the description, and on.
template <class F>
void rfsStep(const QString& label, F&& f)
{
    ErrorBox::guardStep(label, std::forward<F>(f));
}

// The text an editor opened on a cell by a key starts with: the cell's for
// Space, the cell's less its last letter for Backspace, else typed.
QString rfsKeyedStart(int keyCode, const QString& cell, const QString& typed)
{
    // With the cell at 12.5, Space starts the editor with 12.5, Backspace with 12. and the key 7
    // with just 7, so plain typing replaces the old value.
    return keyCode == Qt::Key_Space ? cell : keyCode == Qt::Key_Backspace ? cell.left(cell.size() - 1) : typed;
}

}  // namespace

// The next shown column to the right; the column itself when none.
static int rfsRightOf(const FrmPhRFS& w, int col)
{
    // Hidden columns report width 0 through columnWidth, so the walk steps over them.
    for (int c = col + 1; c < rd::ColCount; ++c)
        if (w.columnWidth(c) > 0)
            return c;
    return col;
}

// The grid shows the window's rows; it never edits them.
class ReturnGridModel : public QAbstractTableModel {
public:
    // Only a reference to the window's list is kept, so a whole new list assigned to it is seen at
    // once. No row signals are sent, however: after any change to the list reset() must run or the
    // view keeps its old row count.
    ReturnGridModel(const QList<rd::Line>& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows) {}
    // A leading '>' in a caption marks a right-aligned column. It steers the alignment of both
    // header and cells and is cut off before display.
    QStringList headers;
    int rowCount(const QModelIndex& = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return rd::ColCount; }
    QVariant data(const QModelIndex& idx, int role) const override
    {
        // An index taken before the list shrank may point past its end; it gets an empty value
        // instead of reading out of range.
        if (!idx.isValid() || idx.row() >= m_rows.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_rows[idx.row()].CellText(idx.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignment(idx.column()));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The captions are set only in SetGridProperties, after the first refresh, so until then
        // the base class supplies the header.
        if (o != Qt::Horizontal || section >= headers.size())
            return QAbstractTableModel::headerData(section, o, role);
        if (role == Qt::DisplayRole)
            return headers[section].startsWith(QLatin1Char('>')) ? headers[section].mid(1) : headers[section];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignment(section));
        return {};
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    Qt::Alignment alignment(int col) const
    {
        const bool right = col < headers.size() && headers[col].startsWith(QLatin1Char('>'));
        return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    const QList<rd::Line>& m_rows;
};

FrmPhRFS::FrmPhRFS(AppState& st, const ReturnCall& call, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmPhRFS"));
    setWindowTitle(QStringLiteral("Sales Return"));
    frmParent = call.frmParent;
    LngSpIdTempPub = call.LngSpIdTempPub;
    LngLinkIdPub = call.LngLinkIdPub;
    // The header fields below must be filled before Form_Load runs at the end of the constructor,
    // because ctx() hands them to every read of stored lines.
    intLocalDocId = call.intLocalDocId;
    // The loaded lines read their batch balances in the bill's godown.
    m_hdr.gdnId = call.gdnId;
    m_hdr.costId = call.costId;
    m_hdr.partyId = call.partyId;
    m_hdr.docDate = call.billDate;

    auto label = [this](const QString& caption, const QString& name) {
        auto* l = named<QLabel>(this, name, caption);
        return l;
    };
    TxtDocPrefix = named<QLineEdit>(this, QStringLiteral("TxtDocPrefix"));
    TxtDocNo = named<QLineEdit>(this, QStringLiteral("TxtDocNo"));
    // Digits only, so no sign or decimal point can be typed; the pattern also accepts an empty
    // box, which TxtDocNo_Validate treats as a request to start over.
    TxtDocNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtDocNo));
    LblPref = label(QStringLiteral("Prefix"), QStringLiteral("LblPref"));
    LblNo = label(QStringLiteral("No"), QStringLiteral("LblNo"));
    Label1 = label(QStringLiteral("Date"), QStringLiteral("Label1"));
    LblDocDate = label(QString(), QStringLiteral("LblDocDate"));
    LblPrty = label(QStringLiteral("Party"), QStringLiteral("LblPrty"));
    LblPartyName = label(QStringLiteral("LblDispParty"), QStringLiteral("LblPartyName"));
    LblGdn = label(QString(), QStringLiteral("LblGdn"));
    LblCost = label(QString(), QStringLiteral("LblCost"));
    LblGdn->hide();
    LblCost->hide();
    LblPref->setBuddy(TxtDocPrefix);
    LblNo->setBuddy(TxtDocNo);

    Fg = named<QTableView>(this, QStringLiteral("Fg"));
    m_model = new ReturnGridModel(rows, this);
    Fg->setModel(m_model);
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next control instead of walking the cells; Enter does the
    // walking, in Fg_Enter.
    Fg->setTabKeyNavigation(false);
    Fg->verticalHeader()->hide();
    QPalette pal = Fg->palette();
    pal.setColor(QPalette::Highlight, QColor(192, 255, 255));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    Fg->setPalette(pal);

    // The editors are children of the viewport, so they share the coordinates of the cells they
    // cover. One of each kind serves the whole grid, and SetDefault hides them before the window
    // is first shown.
    txtGrid = named<QLineEdit>(Fg->viewport(), QStringLiteral("txtGrid"));
    CboUnit1 = named<QComboBox>(Fg->viewport(), QStringLiteral("CboUnit1"));
    CboUnit1->setEditable(true);
    // Without this, Enter on typed text would add that text to the list as a new entry.
    CboUnit1->setInsertPolicy(QComboBox::NoInsert);
    cboTaxType = named<QComboBox>(Fg->viewport(), QStringLiteral("cboTaxType"));
    cboTaxType->setEditable(true);
    cboTaxType->setInsertPolicy(QComboBox::NoInsert);
    DTPFgDate = WindowBuild::gridDateField(Fg->viewport(), QStringLiteral("DTPFgDate"));
    DTPFgDate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    DTPFgDate->setDate(QDate::currentDate());

    LblTotAmt = label(QStringLiteral("Total Amt"), QStringLiteral("LblTotAmt"));
    LblNet = label(QString(), QStringLiteral("LblNet"));
    cmdShow = WindowBuild::button(this, QStringLiteral("Search Customer &Old Bills"), QStringLiteral("cmdShow"));
    CmdSave = WindowBuild::button(this, QStringLiteral(">>  &Ok"), QStringLiteral("CmdSave"));
    cmdClose = WindowBuild::button(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));

    auto* head = new QGridLayout;
    head->addWidget(LblPref, 0, 0);
    head->addWidget(TxtDocPrefix, 0, 1);
    head->addWidget(LblNo, 0, 2);
    head->addWidget(TxtDocNo, 0, 3);
    head->addWidget(Label1, 0, 4);
    head->addWidget(LblDocDate, 0, 5);
    head->addWidget(LblPrty, 1, 0);
    head->addWidget(LblPartyName, 1, 1, 1, 5);
    auto* foot = new QHBoxLayout;
    foot->addWidget(cmdShow);
    foot->addStretch();
    foot->addWidget(LblTotAmt);
    foot->addWidget(LblNet);
    foot->addWidget(CmdSave);
    foot->addWidget(cmdClose);
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addWidget(Fg, 1);
    v->addLayout(foot);
    resize(944, 560);

    // The combo boxes are watched together with their inner line edits, since key and focus events
    // can arrive at either one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{TxtDocPrefix, TxtDocNo, Fg, txtGrid, CboUnit1, CboUnit1->lineEdit(),
                                         cboTaxType, cboTaxType->lineEdit(), DTPFgDate})
        w->installEventFilter(this);
    // The dialog closes only after a completed save; a refused or failed one leaves it open with
    // the rows as typed.
    connect(CmdSave, &QPushButton::clicked, this, [this] {
        if (CmdSave_Click())
            accept();
    });
    connect(cmdClose, &QPushButton::clicked, this, &FrmPhRFS::reject);
    connect(cmdShow, &QPushButton::clicked, this, &FrmPhRFS::cmdShow_Click);

    Form_Load();
    // This has to follow Form_Load: showing a stored return puts that return's own date in the
    // header and label, and here the bill's date, party, godown and cost centre take over again.
    SetBillLabels(call);
}

FrmPhRFS::~FrmPhRFS() = default;

// Closing without Ok hands back the id that came in and a total of 0, because only a successful
// save changes either of them.
ReturnBack FrmPhRFS::runForBill(AppState& st, const ReturnCall& call, QWidget* parent)
{
    FrmPhRFS w(st, call, parent);
    // Said as the sales return window says it, where the user sees the return.
    int compType = 0;
    // If this read fails, compType stays 0 and the notice below appears as well. The notice does
    // not stop the return; the window opens after it.
    rfsStep(QStringLiteral("Form Load"), [&] { compType = mdlPhrmTmp::GetCompType(*st.gcnSys, st.gintNewId); });
    if (compType <= 0)
        Msg::show(
            {mdlPhrmTmp::TitleNoCompanyType, mdlPhrmTmp::MsgNoCompanyType, Msg::Icon::Information, Msg::Ok, Msg::Ok});
    w.exec();
    return {w.LngSpIdTempPub, w.dblRtrnTotAmt};
}

// Copies a linked return without showing the window: the constructor loads the lines and the save
// stores them as a pending return. The outcome of the save is not passed on, so after a failure
// the caller gets the incoming id and a total of 0.
ReturnBack FrmPhRFS::copyLinked(AppState& st, const ReturnCall& call)
{
    FrmPhRFS w(st, call);
    w.CmdSave_Click();
    return {w.LngSpIdTempPub, w.dblRtrnTotAmt};
}

// The context is built afresh for each step, so it picks up settings and header values as they
// stand at that moment.
ReturnDoc::Ctx FrmPhRFS::ctx() { return rd::Ctx{m_st, settings, m_hdr}; }

void FrmPhRFS::SetBillLabels(const ReturnCall& call)
{
    m_hdr.docDate = call.billDate;
    m_hdr.partyId = call.partyId;
    m_hdr.partyName = call.partyName;
    m_hdr.gdnId = call.gdnId;
    m_hdr.costId = call.costId;
    LblDocDate->setText(call.billDate.toString(kRfsDateText));
    LblPartyName->setText(call.partyName);
}

// The order matters: the entry line must exist before anything draws, the settings decide the
// headers and hidden columns, and SetDefault opens the number boxes that showing a stored return
// then closes. A pending id wins over a linked id; with neither, a new number is prepared.
void FrmPhRFS::Form_Load()
{
    rows = {rd::EntryLine(1)};
    refresh();
    ReadFormSettings();
    SetGridProperties();
    PopCombo();
    SetDefault();
    blnLoadAsNew = true;
    TxtDocPrefix->setMaxLength(20);
    blnSaveAsNew = true;
    // A stored return is shown with its number boxes closed.
    auto showStored = [this](bool pending) {
        rfsStep(QStringLiteral("Form Load"), [this, pending] {
            rd::Ctx c = ctx();
            auto s = pending ? rd::ReadPending(c, LngSpIdTempPub) : rd::ReadSaved(c, LngLinkIdPub);
            // When nothing is found the blank entry line stays and the number boxes remain open.
            if (!s)
                return;
            DisplayReturn(*s);
            TxtDocPrefix->setEnabled(false);
            TxtDocNo->setEnabled(false);
            // DisplayReturn has just copied blnLoadAsNew into this flag; a return shown at opening
            // is stored as new whatever that copy gave.
            blnSaveAsNew = true;
        });
    };
    if (LngSpIdTempPub >= 1) {
        showStored(true);
        // Cleared only after the pending return is shown, so it affects later calls of
        // DisplayReturn, which then turn blnSaveAsNew off.
        blnLoadAsNew = false;
    } else if (LngLinkIdPub >= 1) {
        showStored(false);
    } else {
        // The prefix step proposes the next number for the prefix SetDefault filled in, and the
        // number step then looks that number up. Normally nothing is pending under it, which
        // leaves an empty return with both boxes closed.
        TxtDocPrefix_Validate();
        TxtDocNo_Validate();
    }
    // Saves add to this total, so it starts at 0 and covers just what this window stored.
    dblRtrnTotAmt = 0;
}

void FrmPhRFS::ReadFormSettings()
{
    rfsStep(QStringLiteral("Validating "), [this] { settings = rd::ReadSettings(m_st); });
}

void FrmPhRFS::SetGridProperties()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, CboUnit1, DTPFgDate, cboTaxType, Fg})
        w->setProperty("tag", kRfsNoEnter);
    // Rows are made as tall as the text editor wants to be, so that an editor laid over a cell is
    // not squeezed.
    Fg->verticalHeader()->setMinimumSectionSize(txtGrid->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(txtGrid->sizeHint().height());
    m_model->headers = rd::GridHeaders(m_st, settings.addOthOpt);
    m_model->reset();
    const QFontMetrics fm(Fg->horizontalHeader()->font());
    for (int col = 0; col < rd::ColCount; ++col) {
        const QString caption = m_model->headers[col];
        // Width follows the caption plus 12 pixels and never falls under 24: a caption 40 pixels
        // wide gives 52, one of 8 gives 24.
        Fg->setColumnWidth(col, std::max(24, fm.horizontalAdvance(caption) + 12));
    }
    HideSpareColumns();
}

void FrmPhRFS::PopCombo()
{
    cboTaxType->clear();
    // The tax code travels as item data; FGPrdName finds a line's entry by it and cboTaxType_Enter
    // reads it back.
    for (const rd::TaxItem& t : rd::TaxTypes())
        cboTaxType->addItem(t.name, t.code);
}

// Resets the boxes, editors and net label but leaves the rows alone. It also overwrites the prefix
// box, so a caller that wants to keep a typed prefix must put it back afterwards.
void FrmPhRFS::SetDefault()
{
    TxtDocNo->setEnabled(true);
    TxtDocPrefix->setEnabled(true);
    cmdClose->setEnabled(true);
    hideEditors();
    LblNet->clear();
    lngCurSpId = 0;
    rfsStep(QStringLiteral("Set Default "), [this] { TxtDocPrefix->setText(rd::LatestPendingPrefix(m_st)); });
    HideSpareColumns();
}

void FrmPhRFS::HideSpareColumns()
{
    const QList<int> hidden = rd::HiddenColumns(settings.taxPos, settings.addOthOpt);
    // Each column is set both ways, so one hidden under earlier settings comes back when the
    // settings now show it.
    for (int col = 0; col < rd::ColCount; ++col)
        Fg->setColumnHidden(col, hidden.contains(col));
}

// Puts a stored return on screen in place of the current rows. Callers decide afterwards whether
// the number boxes stay open and, at opening, override the save flag set on the last line.
void FrmPhRFS::DisplayReturn(const rd::Shown& s)
{
    lngCurSpId = s.spId;
    TxtDocPrefix->setText(s.docPref);
    TxtDocNo->setText(s.docNo);
    m_hdr.docDate = s.docDate;
    LblDocDate->setText(s.docDate.toString(kRfsDateText));
    HideSpareColumns();
    rows = s.lines;
    // The entry line is numbered after the stored ones: three lines read give an entry line
    // numbered 4. CalNet and the save both drop the last row, so without it they would lose a real
    // line.
    rows << rd::EntryLine(int(rows.size()) + 1);
    refresh();
    CalNet();
    blnSaveAsNew = blnLoadAsNew;
}

// Runs whenever the prefix box loses focus, and replaces any number in the other box with the next
// one for this prefix.
void FrmPhRFS::TxtDocPrefix_Validate()
{
    rfsStep(QStringLiteral("Validating "),
            [this] { TxtDocNo->setText(QString::number(rd::NextPendingNo(m_st, TxtDocPrefix->text()))); });
}

void FrmPhRFS::TxtDocNo_Validate()
{
    // An emptied number means starting over: the rows go back to one entry line and SetDefault
    // refills the prefix.
    if (TxtDocNo->text().isEmpty()) {
        TxtDocPrefix->clear();
        rows = {rd::EntryLine(1)};
        refresh();
        SetDefault();
        return;
    }
    rfsStep(QStringLiteral("Validating "), [this] {
        rd::Ctx c = ctx();
        const QString pref = TxtDocPrefix->text();
        const QString no = TxtDocNo->text();
        if (auto s = rd::ReadPendingByNo(c, pref, LibFun01::Val(no))) {
            DisplayReturn(*s);
            // A return found by its number leaves both boxes open, so another number can still be
            // tried.
            TxtDocPrefix->setEnabled(true);
            TxtDocNo->setEnabled(true);
            return;
        }
        rows = {rd::EntryLine(1)};
        refresh();
        SetDefault();
        // SetDefault has replaced the prefix and opened both boxes, so the typed pair is restored
        // and locked here, after that call.
        TxtDocPrefix->setText(pref);
        TxtDocNo->setText(no);
        TxtDocPrefix->setEnabled(false);
        TxtDocNo->setEnabled(false);
        blnSaveAsNew = true;
    });
}

void FrmPhRFS::CalNet() { LblNet->setText(LibFun01::FormatAmount(ReturnDoc::CalNet(rows.mid(0, rows.size() - 1)))); }

// Returns true only when the return is stored. Every other way out keeps the rows, so the user can
// correct them or press Ok again.
bool FrmPhRFS::CmdSave_Click()
{
    // An editor still open is dropped here; text not confirmed with Enter is not part of the save.
    hideEditors();
    const QList<rd::Line> lines = rows.mid(0, rows.size() - 1);
    // The check answers with the index of the first row to correct, or a negative number when all
    // pass. That index fits the grid directly, because only the last row was cut off.
    const int bad = rd::ValidateReturn(lines);
    if (bad >= 0) {
        setCurrentCell(bad, std::max(currentCol(), 1));
        Fg->setFocus();
        return false;
    }
    rd::SaveInput in;
    in.saveAsNew = blnSaveAsNew;
    in.spIdTemp = LngSpIdTempPub;
    in.docPref = TxtDocPrefix->text();
    in.docNo = (long long)LibFun01::Val(TxtDocNo->text());
    in.lines = lines;
    rd::SaveResult r;
    try {
        rd::Ctx c = ctx();
        r = rd::SaveTempReturn(c, in);
    } catch (const DbError& e) {
        // A database error ends in this message and a false result; nothing of the window's state
        // has been changed by then.
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("(Saving): ") + e.description() + QLatin1Char(' ') + e.nativeCode() +
                       QStringLiteral(" ") + e.step() + QStringLiteral("\r\rPlease save this bill after some time."),
                   Msg::Icon::Warning});
        return false;
    }
    switch (r.status) {
    case rd::SaveResult::Vanished:
        Msg::show(
            {QString(), QStringLiteral("Can't save. Somebody else has deleted this record."), Msg::Icon::Warning});
        // The working date of the whole program is set to this return's date as well.
        m_st.gdtDocDate = m_hdr.docDate;
        // The lines typed are kept: the next OK stores them as a new pending return.
        blnSaveAsNew = true;
        return false;
    case rd::SaveResult::Busy:
        Msg::show({QStringLiteral("Help message - Save bill after some time"),
                   QStringLiteral("Someone else on network is working on same bill OR same data. Please save this "
                                  "bill after some time. Id:\n") +
                       QString::number(lngCurSpId),
                   Msg::Icon::Information});
        return false;
    case rd::SaveResult::Saved: break;
    }
    // The id and total are kept for the caller before the window is emptied. SetDefault then
    // clears lngCurSpId, but LngSpIdTempPub stays for the way back to the bill.
    dblRtrnTotAmt += r.total;
    lngCurSpId = r.spId;
    LngSpIdTempPub = r.spId;
    TxtDocNo->setText(QString::number(r.docNo));
    rows = {rd::EntryLine(1)};
    refresh();
    SetDefault();
    return true;
}

void FrmPhRFS::cmdShow_Click()
{
    // A return linked to a saved bill already has its products, so a search, which would replace
    // all rows, is refused.
    if (LngLinkIdPub > 0) {
        Msg::show({QStringLiteral("Information Message"),
                   QStringLiteral("This is in edit mode and products are already selected for return, therefore "
                                  "search from old bills can not be done."),
                   Msg::Icon::Information});
        return;
    }
    if (TxtDocNo->isEnabled() && TxtDocNo->isVisible())
        TxtDocNo->setFocus();
    FrmSrchPhrRFS search(m_st, this);
    search.LngactId1 = m_hdr.partyId;
    search.exec();
    // Zero means the search was closed without a choice; the rows on screen stay.
    if (search.picked == 0)
        return;
    lngCurSpId = search.picked;
    rfsStep(QStringLiteral("Searching "), [this] {
        rd::Ctx c = ctx();
        auto s = rd::ReadDocument(c, lngCurSpId);
        // A document that can no longer be read leaves the rows alone and only empties the number,
        // moving on to the prefix if that box is open.
        if (!s) {
            TxtDocNo->clear();
            if (TxtDocPrefix->isEnabled() && TxtDocPrefix->isVisible())
                TxtDocPrefix->setFocus();
            return;
        }
        DisplayReturn(*s);
        TxtDocPrefix->setEnabled(false);
        TxtDocNo->setEnabled(false);
    });
}

// --- the grid

QString FrmPhRFS::cellText(int row, int col) const
{
    // A row outside the list yields an empty text, so callers need no range check of their own.
    return row >= 0 && row < rows.size() ? rows[row].CellText(col) : QString();
}
// With no current cell, row 0 and column 1 stand in, the same cell refresh() picks at first.
int FrmPhRFS::currentRow() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().row() : 0; }
int FrmPhRFS::currentCol() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().column() : 1; }
void FrmPhRFS::setCurrentCell(int row, int col)
{
    // The row is pulled into range, so asking for one past the end lands on the entry line. The
    // list must hold at least one row, or the upper bound would fall below the lower one.
    row = std::clamp(row, 0, int(rows.size()) - 1);
    Fg->setCurrentIndex(m_model->index(row, col));
}
// Hidden columns count as width 0; the column walks and keyedCell rely on this to tell whether a
// column is shown.
int FrmPhRFS::columnWidth(int col) const { return Fg->isColumnHidden(col) ? 0 : Fg->columnWidth(col); }
QString FrmPhRFS::columnHeader(int col) const { return m_model->headers.value(col); }

void FrmPhRFS::refresh()
{
    // A model reset drops the current cell, so its position is noted first and restored after.
    // Only the row and column numbers are reused, and the row is clamped in case the list became
    // shorter.
    const QModelIndex cur = Fg->currentIndex();
    m_model->reset();
    if (cur.isValid())
        setCurrentCell(cur.row(), cur.column());
    else if (!rows.isEmpty())
        setCurrentCell(0, 1);
}

void FrmPhRFS::hideEditors()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, CboUnit1, DTPFgDate, cboTaxType})
        w->hide();
}

void FrmPhRFS::backToGrid()
{
    hideEditors();
    if (Fg->isEnabled())
        Fg->setFocus();
}

void FrmPhRFS::placeEditor(QWidget* editor, int row, int col)
{
    // The edited cell is remembered apart from the current one, because the Enter handlers must
    // write to the cell the editor was opened on.
    m_editRow = row;
    m_editCol = col;
    // The popup focus reason matters: eventFilter ignores focus losses with that reason, so
    // opening an editor does not count as leaving the field that had the focus.
    GridEditor::placeOver(Fg, editor, m_model->index(row, col), Qt::PopupFocusReason);
}

bool FrmPhRFS::IsLastCol(int col) const
{
    if (col + 1 >= rd::ColCount)
        return true;
    for (int c = col + 1; c < rd::ColCount; ++c)
        if (columnWidth(c) > 0)
            return false;
    return true;
}

void FrmPhRFS::nextLineStart(int row) { setCurrentCell(row + 1, 1); }

// Decides whether a key may open an editor on the current cell, and which one. It returns true on
// every path, so the grid itself never handles such a key. The checks run from cell locks to
// missing product, discount and quantity, and the first that applies ends the attempt.
bool FrmPhRFS::Fg_KeyPress(const QString& key, int keyCode)
{
    const int row = currentRow();
    const int col = currentCol();
    if (row < 0 || row >= rows.size())
        return true;
    rd::Line& l = rows[row];
    const int kind = rd::EditKindOf(col);
    // A line that already belongs to a batch keeps its batch and expiry as they are.
    if ((col == rd::ColBatch || col == rd::ColExpiry) && l.isBatch())
        return true;
    if (kind == rd::EditReadOnly || kind < 0)
        return true;
    if (col >= rd::ColBatch && l.prdId() <= 0) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Please select the product first."),
                   Msg::Icon::Information});
        Fg->setFocus();
        return true;
    }
    if (col == rd::ColDisc2Rate || col == rd::ColDisc2Val) {
        Msg::show({QStringLiteral("Informative message..."),
                   QStringLiteral("This is Tax reverse calculated discount. You can not change it."),
                   Msg::Icon::Information});
        Fg->setFocus();
        return true;
    }
    if (col == rd::ColMfg || col == rd::ColBestBefore)
        return true;
    // Only columns right of the first discount are held back, so the discount itself can still be
    // corrected. Amount 100 with discount 100 leaves 0 and is stopped; discount 99 leaves 1 and
    // passes.
    if (col > rd::ColDisc1Val && l.amount.value_or(0) > 0 && l.amount.value_or(0) - l.discVal.value_or(0) <= 0) {
        Msg::show({QStringLiteral("Validation Message"),
                   QStringLiteral("Discount can not be greater or same as Amount."), Msg::Icon::Warning});
        Fg->setFocus();
        return true;
    }
    // Without a quantity there is nothing to work out, so cells beyond the rate stay closed,
    // without a message.
    if (col > rd::ColRate && l.qty.value_or(0) == 0)
        return true;
    if (col == rd::ColAmount && settings.taxOnWhat == 2 && settings.taxPos == 2 && l.taxId() == 6)
        return true;
    if (key == QLatin1String("'"))
        return true;
    if (kind == rd::EditText || kind == rd::EditNumber)
        FGPrdCode(keyCode, key, kind);
    else if (kind == rd::EditList)
        FGPrdName(keyCode, key);
    else if (kind == rd::EditDate)
        FGSDate(keyCode, key);
    return true;
}

std::optional<QString> FrmPhRFS::keyedCell(int keyCode)
{
    // A new edit starts uncommitted: if focus leaves before Enter, eventFilter discards it.
    m_commit = false;
    const QString cell = cellText(currentRow(), currentCol());
    // No editor opens on a hidden column, nor for Backspace on an empty cell, where there is no
    // letter to remove.
    if (columnWidth(currentCol()) == 0 || (keyCode == Qt::Key_Backspace && cell.isEmpty()))
        return std::nullopt;
    return cell;
}

void FrmPhRFS::FGPrdCode(int keyCode, const QString& key, int kind)
{
    const std::optional<QString> cell = keyedCell(keyCode);
    if (!cell)
        return;
    const int row = currentRow();
    const int col = currentCol();
    const ushort u = key.isEmpty() ? 0 : key.at(0).unicode();
    // In a number cell the first character must lie between '+' and '9' in character order (43 to
    // 57). Typing 5 opens the editor with 5, typing a opens it empty.
    const QString start = rfsKeyedStart(keyCode, *cell, kind == rd::EditNumber && (u < 43 || u > 57) ? QString() : key);
    txtGrid->setText(start);
    placeEditor(txtGrid, row, col);
    // Space selects the whole value, ready to be overtyped; otherwise the cursor goes to the end
    // so typing carries on from the first key.
    if (keyCode == Qt::Key_Space)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(start.size()));
}

void FrmPhRFS::FGPrdName(int keyCode, const QString& key)
{
    const std::optional<QString> cell = keyedCell(keyCode);
    if (!cell)
        return;
    const int row = currentRow();
    const int col = currentCol();
    const QString start = rfsKeyedStart(keyCode, *cell, key);
    if (col == rd::ColName) {
        // The name column has no editor in the cell; the product dialog takes its place.
        ShowProduct(keyCode, key);
    } else if (col == rd::ColUnit) {
        FillUnitList(rows[row].prdId());
        placeEditor(CboUnit1, row, col);
        // Filling the list changes the text of the box, so the typed start is put in afterwards.
        CboUnit1->setEditText(start);
        CboUnit1->lineEdit()->setCursorPosition(int(start.size()));
    } else if (col == rd::ColTaxType) {
        // Opens on the line's own tax type.
        const int i = cboTaxType->findData(rows[row].taxId());
        if (i >= 0)
            cboTaxType->setCurrentIndex(i);
        placeEditor(cboTaxType, row, col);
    }
}

void FrmPhRFS::FGSDate(int keyCode, const QString& key)
{
    m_commit = false;
    const int row = currentRow();
    const int col = currentCol();
    const QString cell = cellText(row, col);
    if (keyCode == Qt::Key_Backspace && cell.isEmpty())
        return;
    placeEditor(DTPFgDate, row, col);
    const int typed = keyCode == Qt::Key_Backspace ? GridEditor::kBackspaceKey
                      : key.isEmpty()              ? GridEditor::kNoKey
                                                   : key.at(0).unicode();
    // The editor is seeded after it is placed, with the typed character, or with a marker when the
    // key was Backspace or had no text.
    GridEditor::seedText(DTPFgDate, typed, cell, false);
}

void FrmPhRFS::FillUnitList(long long prdId)
{
    CboUnit1->clear();
    rfsStep(QStringLiteral("Populating "), [this, prdId] {
        // The units are kept beside the list because CboUnit1_Enter needs them to match the text
        // it finds.
        m_units = rd::UnitsOf(m_st, prdId);
        for (const rd::Unit& u : m_units)
            CboUnit1->addItem(u.name, u.id);
    });
}

void FrmPhRFS::ShowProduct(int keyCode, const QString& key)
{
    int row = currentRow();
    // A product is chosen only on the entry line. Picking on an earlier row means restarting, so
    // after a Yes all rows are dropped and the choice goes on in row 0.
    if (row != rows.size() - 1) {
        if (Msg::show({QString(),
                       QStringLiteral("If you want to change the existing selected product then \r You will have to "
                                      "reselect all products, do you want to continue?"),
                       Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
            return;
        rows = {rd::EntryLine(1)};
        refresh();
        row = 0;
        setCurrentCell(0, rd::ColName);
    }
    const QString cell = cellText(row, rd::ColName);
    const ProductChoice::Chosen c = ProductDialogs::Pick(m_st, this, rfsKeyedStart(keyCode, cell, key.toUpper()));
    lngSelPrdId = c.prdId;
    strselPrdName = c.name;
    strSelPrdCode = c.code;
    lngSelUnitId = c.unitId;
    // Closing the dialog without a choice takes the product and name off the row.
    if (lngSelPrdId == 0) {
        rows[row].productId.reset();
        rows[row].name = QString();
        refresh();
        return;
    }
    rfsStep(QStringLiteral("Show Product "), [&] {
        rd::Ctx c = ctx();
        rd::ProductChosen(c, rows, row, lngSelPrdId, strselPrdName, strSelPrdCode, int(lngSelUnitId));
    });
    refresh();
    CalNet();
    // Moves to the row after the last one with both a product and an amount. With rows 0 and 1
    // priced the target is 2, the entry line; with none priced the current cell stays.
    int target = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].prdId() > 0 && rows[i].amount.value_or(0) > 0)
            target = i + 1;
    if (target >= 0)
        setCurrentCell(target, 1);
}

bool FrmPhRFS::ValidateGridCell(int col)
{
    const int row = m_editRow >= 0 ? m_editRow : currentRow();
    bool ok = false;
    const bool ran = ErrorBox::guardStep(QStringLiteral("Validating "), [&] {
        rd::Ctx c = ctx();
        ok = ReturnDoc::ValidateGridCell(c, rows, row, col, txtGrid->text());
    });
    // A check that broke off with an error counts as failed, so unchecked text is never stored.
    return ran && ok;
}

void FrmPhRFS::txtGrid_Enter()
{
    const int row = m_editRow;
    const int col = m_editCol;
    const QString typed = txtGrid->text();
    // Set before the editor is hidden or a message appears, so the loss of focus these cause is
    // not taken for giving up the edit.
    m_commit = true;
    if (typed.isEmpty()) {
        const qsizetype before = rows.size();
        ValidateGridCell(col);
        // The check may itself add or remove rows. The field is cleared only if the count is
        // unchanged, since otherwise this index could mean another line.
        if (rows.size() == before && row < rows.size())
            rows[row].clear(rd::Line::fieldOf(col));
        refresh();
        CalNet();
        backToGrid();
        return;
    }
    if (!ValidateGridCell(col)) {
        // The edit is open again, so leaving the cell now discards the text. The cursor moves one
        // place right, at most to the end.
        m_commit = false;
        txtGrid->setFocus();
        txtGrid->setCursorPosition(std::min(int(typed.size()), txtGrid->cursorPosition() + 1));
        return;
    }
    // The reference is taken only after the check, which may change the list and so make an
    // earlier reference invalid.
    rd::Line& l = rows[row];
    const double v = LibFun01::Val(typed);
    // The checked text lands in the edited column's field.
    if (col == rd::ColCode)
        l.code = typed;
    else if (col == rd::ColBatch)
        l.batch = typed;
    else if (col == rd::ColQty)
        l.setPlain(&TradeLine::qty, v);
    else if (col == rd::ColRate)
        l.setNum(&TradeLine::rate, v, settings.decInRate);
    else
        l.setNum(rd::Line::fieldOf(col), v);
    refresh();
    CalNet();
    txtGrid->clear();
    backToGrid();
    // Last, because refresh() returns to the old cell. A code leads on to the quantity, a rate to
    // the next line, and anything else stays where it was.
    if (col == rd::ColCode)
        setCurrentCell(row, rd::ColQty);
    else if (col == rd::ColRate)
        nextLineStart(row);
    else
        setCurrentCell(row, col);
}

void FrmPhRFS::CboUnit1_Enter()
{
    m_commit = true;
    const int row = m_editRow;
    // Only a unit that is refused keeps the editor open; if the step breaks off with an error, ok
    // is still true and the editor closes.
    bool ok = true;
    rfsStep(QStringLiteral("Key Press "), [&] {
        rd::Ctx c = ctx();
        ok = rd::UnitChosen(c, rows[row], m_units, CboUnit1->currentText());
    });
    if (!ok) {
        m_commit = false;
        CboUnit1->setFocus();
        return;
    }
    const bool empty = CboUnit1->currentText().isEmpty();
    refresh();
    CalNet();
    backToGrid();
    // An emptied unit stays on its cell for another try; a chosen one leads on to the quantity.
    setCurrentCell(row, empty ? rd::ColUnit : rd::ColQty);
}

void FrmPhRFS::cboTaxType_Enter()
{
    m_commit = true;
    const int row = m_editRow;
    const QString t = cboTaxType->currentText();
    if (t.isEmpty()) {
        ReturnDoc::TaxTypeChosen(settings, rows[row], 0);
        refresh();
        backToGrid();
        setCurrentCell(row, rd::ColTaxType);
        return;
    }
    // The typed name must match a whole entry, but upper and lower case and outer blanks make no
    // difference.
    const int i = cboTaxType->findText(t.trimmed(), Qt::MatchFixedString);
    if (i < 0) {
        // An unknown name leaves the editor open with its text, and leaving it then discards the
        // edit.
        m_commit = false;
        return;
    }
    cboTaxType->setCurrentIndex(i);
    rfsStep(QStringLiteral("Key Press "),
            [&] { ReturnDoc::TaxTypeChosen(settings, rows[row], cboTaxType->itemData(i).toInt()); });
    refresh();
    CalNet();
    backToGrid();
    setCurrentCell(row, rd::ColCgstRate);
}

void FrmPhRFS::DTPFgDate_Enter()
{
    m_commit = true;
    const int row = m_editRow;
    const int col = m_editCol;
    rows[row].setDate(rd::Line::fieldOf(col), DTPFgDate->date());
    if (col == rd::ColExpiry && DTPFgDate->date().isValid())
        rows[row].mfgDate = DTPFgDate->date();
    refresh();
    backToGrid();
    setCurrentCell(row, rfsRightOf(*this, col));
}

void FrmPhRFS::Fg_Enter()
{
    const int row = currentRow();
    const int col = currentCol();
    // Enter on the quantity goes straight to the next line and skips the columns between; they are
    // reached with the arrow keys or the mouse.
    if (col == rd::ColQty) {
        nextLineStart(row);
        return;
    }
    // Enter on an empty name after at least one other line means the entry is finished, so focus
    // leaves the grid for the next control.
    if (col == rd::ColName && rows[row].prdId() <= 0 && rows.size() >= 2) {
        focusNextChild();
        return;
    }
    if (IsLastCol(col)) {
        nextLineStart(row);
        return;
    }
    setCurrentCell(row, rfsRightOf(*this, col));
}

void FrmPhRFS::Fg_Delete()
{
    const int row = currentRow();
    const int col = currentCol();
    // Delete works only in the code and name columns, on a row with a product, while the return is
    // to be saved as new. The blank entry line has no product and is therefore left alone.
    if (!blnSaveAsNew || (col != rd::ColCode && col != rd::ColName) || row >= rows.size() || rows[row].prdId() <= 0)
        return;
    const rd::Line& l = rows[row];
    if (l.dcId.value_or(0) > 0) {
        Msg::show({QStringLiteral("Information Message"),
                   QStringLiteral("Can't Edit or Delete product.\nThis product is imported from DC: '") + l.dcNo +
                       QLatin1Char('\''),
                   Msg::Icon::Information});
        Fg->setFocus();
        return;
    }
    // No is the default button, so a stray Enter does not remove the line.
    if (Msg::show({QString(), QStringLiteral("Are you sure to delete the product?"), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) == Msg::Yes) {
        rd::DeleteGridRow(rows, row);
        refresh();
        CalNet();
    }
    Fg->setFocus();
}

// All keyboard and focus handling of the window meets here. Returning true swallows the event;
// Enter is swallowed in the grid and its editors, since the dialog would otherwise take it as a
// press of its default button.
bool FrmPhRFS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (watched == Fg) {
            if (rfsIsEnter(ke)) {
                Fg_Enter();
                return true;
            }
            if (ke->key() == Qt::Key_Delete) {
                Fg_Delete();
                return true;
            }
            const QString t = ke->text();
            // Backspace is named separately because its text is a control character below 32. Keys
            // held with Ctrl or Alt pass through, so button shortcuts work from the grid, and
            // arrow keys carry no text and stay with the view.
            if (ke->key() == Qt::Key_Backspace || (!t.isEmpty() && t.at(0).unicode() >= 32 &&
                                                   !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))))
                return Fg_KeyPress(t, ke->key());
            return false;
        }
        if (watched == TxtDocPrefix && ke->text() == QLatin1String("'"))
            return true;
        if (watched == txtGrid) {
            if (rfsIsEnter(ke)) {
                txtGrid_Enter();
                return true;
            }
            const QString t = ke->text();
            if (t == QLatin1String("'"))
                return true;
            // Number cells take digits, the point and the slash. Control characters such as
            // Backspace lie below 32 and pass, so editing keys keep working.
            if (rd::EditKindOf(m_editCol) == rd::EditNumber && !t.isEmpty() && t.at(0).unicode() >= 32) {
                const QChar ch = t.at(0);
                if (!(ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('/')))
                    return true;
            }
            return false;
        }
        for (QComboBox* list : {CboUnit1, cboTaxType}) {
            if (watched != list && watched != list->lineEdit())
                continue;
            if (ke->text() == QLatin1String("'"))
                return true;
            if (!rfsIsEnter(ke))
                return false;
            if (list == CboUnit1)
                CboUnit1_Enter();
            else
                cboTaxType_Enter();
            return true;
        }
        if (watched == DTPFgDate && rfsIsEnter(ke)) {
            // Text that does not make a date keeps the editor open, and Enter is swallowed all the
            // same.
            if (DTPFgDate->acceptInput())
                DTPFgDate_Enter();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && (watched == TxtDocPrefix || watched == TxtDocNo)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // The selection is queued because a mouse click that gives the focus goes on to place the
        // cursor, which would undo a selection made right now.
        QMetaObject::invokeMethod(
            box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    }
    // The handlers below close boxes and hide editors, which causes further focus losses;
    // m_validating keeps those from starting the same work again.
    if (event->type() == QEvent::FocusOut && !m_validating) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* now = QApplication::focusWidget();
        // Going to the close button must not look anything up, and switching to another window or
        // opening a popup is not leaving the field.
        if ((watched == TxtDocPrefix || watched == TxtDocNo) && now != cmdClose &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_validating = true;
            if (watched == TxtDocPrefix)
                TxtDocPrefix_Validate();
            else
                TxtDocNo_Validate();
            m_validating = false;
        }
        // Leaving a cell editor without Enter drops what was typed: the editor is only hidden and
        // the row was never touched.
        if ((watched == txtGrid || watched == DTPFgDate) && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && static_cast<QWidget*>(watched)->isVisible() && !m_commit) {
            m_validating = true;
            backToGrid();
            m_validating = false;
        }
        if ((watched == CboUnit1->lineEdit() || watched == cboTaxType->lineEdit()) && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && !m_commit) {
            auto* list = watched == CboUnit1->lineEdit() ? CboUnit1 : cboTaxType;
            // Focus that moves to the combo itself or into its open list is still inside the
            // editor, so the edit goes on.
            if (list->isVisible() && now != list && !(now && list->view() && list->view()->isAncestorOf(now))) {
                m_validating = true;
                backToGrid();
                m_validating = false;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
