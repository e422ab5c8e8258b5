/*
 * Runs the entry window for a stock transfer between two godowns and cost centres. The state
 * object holds the side ids and the lines, always ending in one empty entry row; the grid model
 * views those lines in place. A key on a cell goes to lineKey, which opens the editor that suits
 * the column, and the editor's Enter handler writes the line, recalculates and moves right.
 * SaveTransfer copies state into a TransferSave::Input and turns a refusal into keyboard focus.
 * The constructor must build the widgets, read the options and fill the lists before it sets
 * defaults.
 */
#include "inventory/ui/FrmGdn191.h"

#include "masters/MasterLookups.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/ui/DocSteps.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "printing/mdlTextPrint.h"
#include "printing/ui/RptPhrmBill.h"
#include "trade/ui/ReportDialog.h"
#include "sales/SalesDoc.h"
#include "trade/LineEntry.h"
#include "trade/ui/frmPhrmQtyNew.h"
#include "stock/mdlPhrmTmp.h"

#include <QApplication>
#include <QComboBox>
#include <array>
#include "core/ui/DateField.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

using namespace TransferDoc;
using DocSteps::askYesNo;
using WindowBuild::named;

namespace {

const QString kErrorTitle = QStringLiteral("Inmformation Message");

// Tells lineKey which editor a column opens; KindNone keeps the cell closed to typing.
enum Kind { KindText = 0, KindNumber = 1, KindList = 2, KindNone = 3, KindDate = 4 };

// A figure shows as an amount in the money columns and as it is in the
// quantity, tax rate and hidden columns; texts and ids as they are.
QString cellText(const Line& l, int col)
{
    const TradeLines::Field field = ColumnField(col);
    if (const auto number = field.as<TradeLine::Number>()) {
        const TradeLine::Number& v = l.*number;
        // A figure that was not entered shows as blank, so it can be told from an entered 0.
        if (!v)
            return QString();
        // Up to 12 significant digits without trailing zeros, so 2.50 shows as 2.5.
        if (col == ColTaxRate || col == ColQty || col >= ColPrdId)
            return QString::number(*v, 'g', 12);
        return LibFun01::FormatAmount(*v);
    }
    const QVariant v = field.get(l);
    if (v.isNull())
        return QString();
    // In the columns from ColPrdId on, values other than text are shown as plain numbers.
    if (col >= ColPrdId && v.typeId() != QMetaType::QString)
        return QString::number(LibFun01::Val(v), 'g', 12);
    return v.toString();
}

DocWindow::Texts transferTexts()
{
    DocWindow::Texts t;
    t.errorTitle = kErrorTitle;
    t.addNewMsg = QStringLiteral("Do you want to add new Stock Transfer?");
    return t;
}

QList<EntryGridModel<Line>::Column> gridColumns(AppState& st)
{
    const QStringList headers{QStringLiteral("Sr."),
                              QStringLiteral("Prod.Code "),
                              QStringLiteral("Product Name") + QString(33, QLatin1Char(' ')),
                              st.gstrCapBatch + QString(5, QLatin1Char(' ')),
                              st.gstrCapExpiry + QString(15, QLatin1Char(' ')),
                              QStringLiteral("Unit        "),
                              QStringLiteral("Qty         "),
                              QStringLiteral("Rate          "),
                              QStringLiteral("Amount              "),
                              QStringLiteral("Disc Rate"),
                              QStringLiteral("Disc value "),
                              QStringLiteral("Tax Type    "),
                              QStringLiteral("STax Rate"),
                              QStringLiteral("STax value "),
                              QStringLiteral("Tot Amount       "),
                              QStringLiteral("Stockist Rate"),
                              QStringLiteral("Retail Rate"),
                              QStringLiteral("MRP            ")};
    QList<EntryGridModel<Line>::Column> cols;
    // Columns beyond the headings above get a blank caption, so the heading list must keep the
    // order of the column indexes.
    for (int c = 0; c < ColCount; ++c) {
        // The two ranges leave out the columns between ColDiscVal and ColTaxRate, so the tax type
        // stays left aligned like other text.
        const bool right = (c >= ColQty && c <= ColDiscVal) || (c >= ColTaxRate && c <= ColMrp);
        // The index is captured by value because the model calls this function long after the loop
        // has ended.
        cols.append({c < headers.size() ? headers[c] : QStringLiteral("   "),
                     [c](const Line& r, int) { return cellText(r, c); },
                     {},
                     right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    }
    cols[ColBatchMrp].caption.clear();
    return cols;
}

}  // namespace

FrmGdn191::FrmGdn191(AppState& st, const OpenRequest& req, QWidget* parent)
    : StockDocWindow(st, state, transferTexts(), parent)
{
    setObjectName(QStringLiteral("FrmGdn191"));
    m_handedId = req.openId;
    setWindowTitle(QStringLiteral("Inter Cost Center Transfer"));
    // The dialog works directly on state.lines through the pointer given to setTarget. fillLine
    // calls this function and then reads the row's available quantity to learn whether a batch was
    // chosen.
    chooseBatch = [this](int row) {
        frmPhrmQtyNew dlg(m_st, this);
        dlg.setTarget(&state.lines, row, KindIssue, DTPDate->date());
        step(QStringLiteral("Validating "), [&] {
            dlg.showPhrmQty(state.lines[row].prdId(), m_st.gdtToDate, state.lngTrnId, m_st.gintNewId, m_st.gintOldId,
                            static_cast<int>(state.frGdnId), m_st.gintLocId, 0, 0);
        });
        dlg.exec();
    };
    printDialog = [this](const PrintRequest& request) {
        ReportDialog::open<RptPhrmBill>(m_st, this, QStringLiteral("Purchase Return Report"), request);
    };
    build();
    // Marks the window as busy while it fills itself. The mark is lifted before a handed transfer
    // is shown.
    m_busy = true;
    step(QStringLiteral("Get Settings "), [&] { options = ReadOptions(m_st); });
    if (options.taxPos <= 0)
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the menu "
                                  "'Utilities\\Entry Form Settings' and select 'Discount options'"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    // With taxPos 1 the three tax columns are hidden, which is why the options have to be read
    // first. moveRight passes over hidden columns.
    for (int c : {ColTaxType, ColTaxRate, ColTaxVal})
        Fg->setColumnHidden(c, options.taxPos == 1);
    populateLists();
    // Gives the grid its empty entry row.
    setLines({});
    LibProc01::ClearDisableCtrls(this);
    // Needs the filled lists, since it picks the first entry of each.
    setDefaults();
    m_busy = false;
    // Comes last, so that a transfer handed over on opening replaces the defaults and is not
    // overwritten by them.
    showHanded([this](long long id) { return showTransfer(id, QStringLiteral("Loading ")); });
}

FrmGdn191::~FrmGdn191() = default;

void FrmGdn191::build()
{
    Commands commands = commandsOf(this);
    commands.saveCaption = QStringLiteral(">>  &Save");
    commands.closeCaption = QStringLiteral("X  C&lose");
    commands.save = [this] { SaveTransfer(); };
    makeBars(commands);
    FrFrom = named<QGroupBox>(this, QStringLiteral("FrFrom"), QStringLiteral("From"));
    FrTo = named<QGroupBox>(this, QStringLiteral("FrTo"), QStringLiteral("To"));
    CboFrCost = WindowBuild::listField(FrFrom, QStringLiteral("CboFrCost"), true);
    CboFrGdn = WindowBuild::listField(FrFrom, QStringLiteral("CboFrGdn"), true);
    CboToGdn = WindowBuild::listField(FrTo, QStringLiteral("CboToGdn"), true);
    CboToCost = WindowBuild::listField(FrTo, QStringLiteral("CboToCost"), true);
    // Creates the group's grid layout and fills rows 0 and 1. picker() below relies on that layout
    // being there.
    auto side = [](QGroupBox* box, QComboBox* first, const QString& firstCaption, QComboBox* second,
                   const QString& secondCaption) {
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(firstCaption, box), 0, 0);
        g->addWidget(first, 0, 1);
        g->addWidget(new QLabel(secondCaption, box), 1, 0);
        g->addWidget(second, 1, 1);
    };
    side(FrFrom, CboFrCost, QStringLiteral("Cost"), CboFrGdn, QStringLiteral("Godown"));
    side(FrTo, CboToGdn, QStringLiteral("Godown"), CboToCost, QStringLiteral("Cost"));
    // Adds a code box and a name list in rows 2 and 3 and hands the new widgets back through the
    // reference parameters.
    auto picker = [](QGroupBox* box, const QString& prefix, const QString& labelName, QLineEdit*& code,
                     QComboBox*& name, QLabel*& label) {
        label = named<QLabel>(box, labelName, QStringLiteral("Cost Center Account :"));
        code = named<QLineEdit>(box, QStringLiteral("Txt") + prefix + QStringLiteral("Party"));
        name = WindowBuild::listField(box, QStringLiteral("Cmb") + prefix + QStringLiteral("Party"), true);
        // The cast holds because side() has already given each box a QGridLayout; calling picker()
        // first would find no layout.
        auto* g = static_cast<QGridLayout*>(box->layout());
        g->addWidget(label, 2, 0);
        g->addWidget(code, 2, 1);
        g->addWidget(name, 3, 1);
        // All three widgets start hidden.
        for (QWidget* w : std::initializer_list<QWidget*>{label, code, name})
            w->hide();
    };
    picker(FrFrom, QStringLiteral("Fr"), QStringLiteral("LblFrPrty"), TxtFrParty, CmbFrParty, LblFrPrty);
    picker(FrTo, QStringLiteral("To"), QStringLiteral("LblToPrty"), TxtToParty, CmbToParty, LblToPrty);

    m_grid = new EntryGridModel<Line>(gridColumns(m_st), ColCode, ColName, this);
    makeStockGrid(m_grid, ColCode,
                  {ColDiscRate, ColDiscVal, ColPrdId, ColBatchBal, ColUnitId, ColPrdNoCtrl, ColBatchRate, ColPrdEntId,
                   ColTaxTypeCode, ColBatchMrp});
    cboTaxType->setProperty("tag", QStringLiteral("NOENTER"));
    // The tax code is stored as item data, which openList uses to find a line's own type and
    // listEditor_Enter to store the chosen one.
    for (const TaxType& t : TaxTypes())
        cboTaxType->addItem(t.text, t.code);
    // One entry for each column, in index order. A column added or moved in the enum needs the
    // same change here, or keys would open the wrong editor.
    const int kinds[ColCount] = {KindNone,   KindText,   KindList,   KindText,   KindDate,   KindList,   KindNumber,
                                 KindNumber, KindNumber, KindNone,   KindNone,   KindNumber, KindNumber, KindNumber,
                                 KindNone,   KindNumber, KindNumber, KindNumber, KindNone,   KindNone,   KindNone,
                                 KindNone,   KindNone,   KindNone,   KindNone,   KindNone};
    // Copied to a member because fillLine changes the batch and expiry entries to suit the
    // product.
    std::copy(std::begin(kinds), std::end(kinds), m_columnKind);

    LblTot = named<QLabel>(this, QStringLiteral("LblTot"), QStringLiteral("Net"));
    LblNet = named<QLabel>(this, QStringLiteral("LblNet"));
    LblNet->setProperty("tag", QStringLiteral("val"));
    LblNet->setFrameShape(QFrame::Panel);
    LblNet->setMinimumWidth(100);
    LblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QHBoxLayout* head = numberHead();
    head->addWidget(FrFrom);
    head->addWidget(FrTo);
    resize(967, 614);
    layOutStock(head, {CmdSave, CmdsavePrint, CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint, CmdCancel, CmdClose},
                {LblTot, LblNet},
                {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, DTPDate, CboFrCost, CboFrGdn, CboToGdn, CboToCost, Fg, CmdSave,
                 CmdsavePrint, CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint, CmdCancel, CmdClose},
                {CboFrCost, CboFrGdn, CboToGdn, CboToCost});

    // The same four checks are run by SaveTransfer for a box that still has the focus.
    m_leave.add(CboFrCost, [this] { return ValidateFrCost(); });
    m_leave.add(CboFrGdn, [this] { return ValidateFrGdn(); });
    m_leave.add(CboToGdn, [this] { return ValidateToGdn(); });
    m_leave.add(CboToCost, [this] { return ValidateToCost(); });
    // A box's entry counts as soon as it is chosen: a save pressed before the
    // box is left takes what the box shows.
    const auto takeChosen = [this](QComboBox* box, long long& kept) {
        // The capture of kept refers to the state member that was passed in, so it remains valid
        // after takeChosen has returned.
        connect(box, &QComboBox::activated, this, [box, &kept](int i) {
            if (i >= 0)
                kept = box->itemData(i).toLongLong();
        });
    };
    takeChosen(CboFrCost, state.frCostId);
    takeChosen(CboToCost, state.toCostId);
    takeChosen(CboToGdn, state.toGdnId);
    // The issuing godown's lines were picked from its stock: with lines, the
    // change waits for its question on leaving.
    connect(CboFrGdn, &QComboBox::activated, this, [this](int i) {
        // Fewer than two rows means that there is only the empty entry row.
        if (i >= 0 && state.lines.size() < 2)
            state.frGdnId = CboFrGdn->itemData(i).toLongLong();
    });
}

void FrmGdn191::populateLists()
{
    step(QStringLiteral("Populating "), [&] {
        // Emptied first, so that filling the lists again does not double their entries.
        for (QComboBox* c : {CboFrGdn, CboFrCost, CboToGdn, CboToCost, cmbPrd})
            c->clear();
        for (const auto& [id, name] : MasterLookups::Godowns(m_st, QStringLiteral("Populating")))
            for (QComboBox* c : {CboFrGdn, CboToGdn})
                c->addItem(name, id);
        fillCostLists();
        for (const auto& [id, name] : MasterLookups::Products(m_st, QStringLiteral("Populating")))
            cmbPrd->addItem(name, id);
    });
}

void FrmGdn191::fillCostLists()
{
    // Turned round to name first, as both the comparison and addItem below go by the name.
    QList<std::pair<QString, long long>> costs;
    for (const auto& [id, name] : MasterLookups::CostCentres(m_st, QStringLiteral("Populating")))
        costs.append({name, id});
    for (QComboBox* b : {CboFrCost, CboToCost}) {
        // A list that already shows these names in this order is left alone, which keeps its
        // current choice.
        bool same = b->count() == costs.size();
        for (int i = 0; same && i < costs.size(); ++i)
            same = b->itemText(i) == costs[i].first;
        if (same)
            continue;
        // clear() empties the box, and the first item added becomes the current one, so the text
        // is saved here and put back after filling.
        const QString typed = b->currentText();
        b->clear();
        for (const auto& [name, id] : costs)
            b->addItem(name, id);
        b->setEditText(typed);
    }
}

// --- the document frame's hooks

long long FrmGdn191::readFind(const QString& prefix, long long no) { return FindIssue(m_st, prefix, no); }

void FrmGdn191::setLines(QList<Line> lines)
{
    // Adds the entry row with the next serial number: three stored lines are followed by row 4.
    lines.append(EmptyLine(int(lines.size()) + 1));
    state.lines = std::move(lines);
    // The model reads the list in place, so it is pointed at it again once the contents have been
    // replaced.
    m_grid->viewRows(&state.lines);
    Calculating();
}

void FrmGdn191::refreshGrid() { m_grid->refresh(Fg, m_gridMoving); }

void FrmGdn191::clearDoc()
{
    LibProc01::ClearCtrls(this);
    setLines({});
}

// Brings the window back to its idle start: no transfer shown, first entry chosen on each side and
// the default prefix in place. It does not touch the lines; clearDoc and the constructor do that.
void FrmGdn191::setDefaults()
{
    resetCommands();
    LXUtil01::SetDefaultDates(m_st, this);
    state.lngTrnId = 0;
    state.shown = {};
    state.net = 0;
    // Setting the index from code does not emit activated, so the handlers made in build() do not
    // run and the ids are set by hand below.
    for (QComboBox* c : {CboFrCost, CboFrGdn, CboToCost, CboToGdn})
        if (c->count() > 0)
            c->setCurrentIndex(0);
    // The cost centres shown are the ones taken, as the godowns are.
    state.frCostId = CboFrCost->count() > 0 ? CboFrCost->itemData(0).toLongLong() : 0;
    state.toCostId = CboToCost->count() > 0 ? CboToCost->itemData(0).toLongLong() : 0;
    state.frGdnId = CboFrGdn->count() > 0 ? CboFrGdn->itemData(0).toLongLong() : 0;
    state.toGdnId = CboToGdn->count() > 0 ? CboToGdn->itemData(0).toLongLong() : 0;
    // Remembers which godown the lines are picked from. ValidateFrGdn compares against it to see
    // whether a change would affect them.
    state.intLinesGdnId = state.frGdnId;
    state.frActId = 0;
    state.toActId = 0;
    CmbFrParty->setEditText(QString());
    CmbToParty->setEditText(QString());
    state.blnNewDoc = false;
    step(QStringLiteral("SetDefault "), [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, KindIssue)); });
}

bool FrmGdn191::showTransfer(long long issueId, const QString& label)
{
    Loaded d;
    // A failed read and a transfer that is not found both return here, before anything on the
    // screen has changed.
    if (!step(label, [&] { d = Load(m_st, issueId); }) || !d.found)
        return false;
    showStockDoc(d.issueId, d.docPref, d.docNo, d.docDate, [&] {
        state.shown = d;
        state.frGdnId = d.from.gdnId;
        state.frCostId = d.from.costId;
        state.intLinesGdnId = d.from.gdnId;
        // Without a receipt the To side keeps the ids it had.
        if (d.receiptId > 0) {
            state.toGdnId = d.to.gdnId;
            state.toCostId = d.to.costId;
        }
        // Works from the ids in state, so it must follow the assignments above.
        showSides();
        setLines(d.lines);
    });
    return true;
}

// The side lists show the names of the ids held.
void FrmGdn191::showSides()
{
    step(QStringLiteral("Displaying "), [&] {
        // Inside this lambda the name hides the method step(), so a nested step() call would not
        // compile here.
        const QString step = QStringLiteral("Displaying");
        CboFrGdn->setEditText(MasterLookups::GodownName(m_st, state.frGdnId, step));
        CboFrCost->setEditText(MasterLookups::CostCentreName(m_st, state.frCostId, step));
        CboToGdn->setEditText(MasterLookups::GodownName(m_st, state.toGdnId, step));
        CboToCost->setEditText(MasterLookups::CostCentreName(m_st, state.toCostId, step));
    });
}

// --- commands

void FrmGdn191::CmdEdit_Click() { openShownForEdit({txtGrid, cmbPrd}); }

void FrmGdn191::CmdDelete_Click()
{
    // Both documents go together or not at all; a failure keeps the transfer on screen.
    deleteShown(QStringLiteral("Are you sure to delete the bill?"), false, {}, [this] {
        TransferSave::Delete(m_st, state.shown);
        return true;
    });
}

// Uses the net last worked out by Calculating.
void FrmGdn191::CmdPrint_Click() { printShown(mdlTextPrint::KvToWords(state.net, mdlTextPrint::kIndianWords)); }

bool FrmGdn191::SaveTransfer()
{
    if (txtGrid->isVisible())
        txtGrid->hide();
    // A save from a box not yet left (F6) takes the box as leaving it would.
    const std::pair<QComboBox*, bool (FrmGdn191::*)()> boxes[] = {{CboFrCost, &FrmGdn191::ValidateFrCost},
                                                                  {CboFrGdn, &FrmGdn191::ValidateFrGdn},
                                                                  {CboToGdn, &FrmGdn191::ValidateToGdn},
                                                                  {CboToCost, &FrmGdn191::ValidateToCost}};
    // The focus may sit in a child of the list, such as its edit field, so descendants of the box
    // count as well.
    const QWidget* focus = QApplication::focusWidget();
    // Only the box that holds the focus is checked, and if its check refuses, the save stops
    // before any input is gathered.
    for (const auto& [box, check] : boxes)
        if (focus && (focus == box || box->isAncestorOf(focus)) && !(this->*check)())
            return false;
    TransferSave::Input in;
    TransferSave::Header& h = in.header;
    h.newDoc = state.blnNewDoc;
    // These ids and links come from the transfer as it was loaded, so an edit updates the rows
    // that were shown.
    h.issueId = state.shown.issueId;
    h.receiptId = state.shown.receiptId;
    h.issueLinks = state.shown.issueLinks;
    h.receiptLinks = state.shown.receiptLinks;
    h.docPref = TxtDocPrefix->text();
    h.docNo = TxtDocNo->text();
    h.docDate = DTPDate->date();
    h.from = {state.frGdnId, state.frCostId, state.frActId};
    h.to = {state.toGdnId, state.toCostId, state.toActId};
    // Leaves off the entry row: with four rows on screen, three lines are saved. This relies on
    // the entry row always being last.
    in.lines = state.lines.mid(0, state.lines.size() - 1);
    const TransferSave::Result r = TransferSave::Save(m_st, in);
    // Save takes the input by reference and h refers into it, so a date changed there is shown
    // here even when the save was refused.
    DTPDate->setDate(h.docDate);
    if (!r.saved()) {
        using F = TransferSave::Focus;
        switch (r.check.focus) {
        case F::DocNo: TxtDocNo->setFocus(); break;
        case F::FrCost: CboFrCost->setFocus(); break;
        case F::FrGdn: CboFrGdn->setFocus(); break;
        case F::ToCost: CboToCost->setFocus(); break;
        case F::ToGdn: CboToGdn->setFocus(); break;
        case F::Grid:
            Fg->setFocus();
            // The row is given only when a certain line was refused. The cursor then goes to that
            // line and stays in its column; otherwise the grid merely gets the focus.
            if (r.check.row >= 0)
                setGridCell(r.check.row, gridCol());
            break;
        case F::None: break;
        }
        return false;
    }
    // Filled from the saved input before toIdle resets the window, so that a print afterwards does
    // not depend on what the screen still holds.
    m_saved = PrintRequest::of(docKind(), r.issueId, TransferDoc::Net(in.lines));
    toIdle();
    return true;
}

// The save runs first, as its result is the argument that tells printSaved whether it succeeded.
void FrmGdn191::CmdsavePrint_Click() { printSaved(SaveTransfer()); }

// --- header

bool FrmGdn191::listCheck(QComboBox* cbo, long long& kept, bool godown)
{
    // A negative result from listId is a refusal, while 0 is let through. The flag picks both the
    // look-up and the message for a godown or a cost centre.
    return listId(cbo, kept, godown ? &SalesDoc::GodownId : &SalesDoc::CostId,
                  godown ? SalesDoc::MsgNoGodown : SalesDoc::MsgNoCost) >= 0;
}

bool FrmGdn191::ValidateFrCost() { return listCheck(CboFrCost, state.frCostId, false); }
bool FrmGdn191::ValidateToCost() { return listCheck(CboToCost, state.toCostId, false); }
bool FrmGdn191::ValidateToGdn() { return listCheck(CboToGdn, state.toGdnId, true); }

bool FrmGdn191::ValidateFrGdn()
{
    if (!listCheck(CboFrGdn, state.frGdnId, true))
        return false;
    const long long id = state.frGdnId;
    // No question is needed when no godown is chosen, when it is the one the lines came from, when
    // only the entry row exists or when no earlier godown is known. A positive id is then
    // remembered as the lines' godown.
    if (id == 0 || id == state.intLinesGdnId || state.lines.size() < 2 || state.intLinesGdnId <= 0) {
        if (id > 0)
            state.intLinesGdnId = id;
        return true;
    }
    // With lines from godown 5 and the box now at 7, the user is asked. A No returns false and
    // leaves intLinesGdnId at 5, so the next check compares with 5 again.
    if (!askYesNo(QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?")))
        return false;
    // After a Yes the new godown is remembered and only an empty entry row remains.
    state.intLinesGdnId = id;
    setLines({});
    return true;
}

void FrmGdn191::Calculating()
{
    state.net = Net(state.lines);
    LblNet->setText(LibFun01::FormatAmount(state.net));
}

// --- grid

bool FrmGdn191::numberColumn(int col) const { return m_columnKind[col] == KindNumber; }

void FrmGdn191::gridFocusIn()
{
    // Entering the grid without a current cell starts at the first row's code.
    if (!Fg->currentIndex().isValid() && !state.lines.isEmpty())
        setGridCell(0, ColCode);
}

void FrmGdn191::moveRight()
{
    const int row = gridRow();
    const int col = gridCol();
    // From the last entry column the cursor wraps to the code of the next row.
    if (col >= ColMrp) {
        setGridCell(row + 1, ColCode);
        return;
    }
    int next = col + 1;
    // Passes over hidden columns: when the tax columns are hidden, the step goes from the column
    // before them to the next visible one. The loop stops at ColMrp in any case.
    while (next < ColMrp && Fg->isColumnHidden(next))
        ++next;
    setGridCell(row, next);
}

// Decides what a key does on a grid cell. Enter moves on; other keys must pass the checks below
// before an editor opens. The checks compare column indexes with >=, so they depend on the columns
// standing in the order in which a line is filled.
void FrmGdn191::lineKey(int row, int col, int key)
{
    const Line& line = state.lines[row];
    if (key == GridEditor::kEnterKey) {
        moveRight();
        return;
    }
    // On a batch line these two values come from the batch dialog and cannot be typed over.
    if ((col == ColBatch || col == ColExpiry) && IsBatchLine(line))
        return;
    if (m_columnKind[col] == KindNone)
        return;
    if (state.frGdnId <= 0) {
        Msg::show({QStringLiteral("Message"), DocChecks::MsgNoGodown, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        CboFrGdn->setFocus();
        return;
    }
    // Everything from the batch column on belongs to a product, so one has to be chosen first.
    if (col >= ColBatch && line.prdId() <= 0)
        return gridMessage(QStringLiteral("Validation message"), QStringLiteral("Please select the product first."));
    // From the rate on, the figures depend on the quantity; a missing one counts as 0 and is
    // refused.
    if (col >= ColRate && line.qty.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), QStringLiteral("Quantity can not be zero."),
                           Msg::Icon::Warning);
    if (col >= ColDiscRate && line.amount.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), QStringLiteral("Amount can not be zero."),
                           Msg::Icon::Warning);
    // An amount of 100 with a discount of 100 leaves nothing to tax, so the cells from the tax
    // type on stay closed.
    if (col >= ColTaxType && line.amount.value_or(0) - line.discVal.value_or(0) == 0)
        return gridMessage(QStringLiteral("Validation Message"), QStringLiteral("Amount and Discount can not be same."),
                           Msg::Icon::Warning);
    // An apostrophe opens the editor without putting the character in it.
    if (key == GridEditor::kApostropheKey)
        key = GridEditor::kNoKey;
    // Cleared as an editor opens; the Enter handlers of the lists set it when an entry is being
    // taken.
    state.blnGridCommit = false;
    const QString cell = DocWindow::cellText(row, col);
    // There is nothing to take away from an empty cell, so no editor opens.
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    if (col == ColName) {
        placeEditor(cmbPrd);
        // Space keeps the name for editing, Backspace drops its last character, so ABC becomes AB,
        // and another character replaces the text and starts a new search word.
        cmbPrd->setEditText(key == GridEditor::kSpaceKey       ? cell
                            : key == GridEditor::kBackspaceKey ? cell.chopped(1)
                            : key != GridEditor::kNoKey        ? QString(QChar(key))
                                                               : QString());
        return;
    }
    // These two columns are told by their index, before the kind table is consulted.
    if (col == ColUnit || col == ColTaxType) {
        openList(col == ColUnit ? CboUnit1 : cboTaxType, key);
        return;
    }
    if (m_columnKind[col] == KindDate) {
        openDateEditor(key);
        return;
    }
    if (m_columnKind[col] == KindText || m_columnKind[col] == KindNumber) {
        placeEditor(txtGrid);
        GridEditor::seedText(txtGrid, key, cell, m_columnKind[col] == KindNumber);
    }
}

void FrmGdn191::openList(QComboBox* list, int key)
{
    const int row = gridRow();
    const Line& line = state.lines[row];
    // The units depend on the line's product, so this list is filled again each time it opens. The
    // tax types are the same for all lines and were added once in build().
    if (list == CboUnit1) {
        CboUnit1->clear();
        step(QStringLiteral("Populating "), [&] {
            for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, line.prdId()))
                CboUnit1->addItem(u.name, u.id);
        });
    }
    // The line's own unit or tax type is the one chosen as the list opens.
    const long long id = list == CboUnit1 ? line.unitId.value_or(0) : line.taxCode.value_or(0);
    // Index -1 leaves the list without a choice when the line has no unit or tax type yet.
    list->setCurrentIndex(id > 0 ? list->findData(id) : -1);
    placeEditor(list);
    if (list == CboUnit1) {
        // Done after the index is set, so that the typed key decides the text in the box. The tax
        // type list takes no typed start.
        const QString cell = DocWindow::cellText(row, ColUnit);
        if (key == GridEditor::kSpaceKey)
            CboUnit1->setEditText(cell);
        else if (key == GridEditor::kBackspaceKey)
            CboUnit1->setEditText(cell.chopped(1));
        else if (key != GridEditor::kNoKey)
            CboUnit1->setEditText(QString(QChar(key)));
        CboUnit1->setProperty("navigated", false);
    }
    ListDropDown::drop(list);
}

void FrmGdn191::listEditor_Enter(QComboBox* list)
{
    state.blnGridCommit = true;
    const int row = gridRow();
    // The row may no longer exist by the time Enter arrives.
    if (row >= state.lines.size())
        return;
    Line& c = state.lines[row];
    const QString text = list->currentText();
    // An emptied box takes the unit or tax type off the line, and the cursor stays on the cell.
    if (text.trimmed().isEmpty()) {
        if (list == CboUnit1) {
            c.unitId = std::nullopt;
            c.unit = QString();
        } else {
            c.taxCode.reset();
            c.taxType = LineTaxKind();
        }
        m_grid->rowsChanged(row);
        hideEditor(list);
        return;
    }
    if (list == CboUnit1) {
        // Text that matches no unit leaves the list open, so the user can correct it. The tax type
        // branch does the same with findText.
        const std::optional<TradeDoc::Item> unit = typedUnit();
        if (!unit)
            return;
        step(QStringLiteral("Key Press "),
             [&] { ChooseUnit(m_st, c, unit->id, unit->name, DTPDate->date(), options); });
    } else {
        const int at = cboTaxType->findText(text);
        if (at < 0)
            return;
        ChooseTaxType(c, cboTaxType->itemData(at).toInt(), cboTaxType->itemText(at), options);
    }
    // The cell is redrawn and the net worked out before the cursor leaves, since either choice can
    // change the line's figures.
    m_grid->rowsChanged(row);
    Calculating();
    hideEditor(list);
    moveRight();
}

void FrmGdn191::DTPFgDate_Enter()
{
    // The callback stores the expiry and then refreshes the line through batchTyped. The cursor
    // moves on only when commitExpiry reports that the date was taken.
    const bool taken = commitExpiry(state.blnGridCommit, [this](int row, const QVariant& expiry) {
        state.lines[row].expiry = LineExpiry::Of(expiry);
        batchTyped(row);
    });
    if (taken)
        moveRight();
}

void FrmGdn191::batchTyped(int row)
{
    Line& c = state.lines[row];
    // Looks up the rates again once a batch number or expiry has been typed. Batch lines are left
    // out, as fillLine reads their rates after the batch dialog.
    if (!IsBatchLine(c) && c.prdId() > 0)
        step(QStringLiteral("GetStkRate "), [&] { StockRates(m_st, c, DTPDate->date()); });
    m_grid->rowsChanged(row);
}

bool FrmGdn191::lineHasProduct(int row) const
{
    return row >= 0 && row < state.lines.size() && state.lines[row].prdId() > 0;
}

void FrmGdn191::removeLine(int row)
{
    // The lambda hands removeRow the serial number field of a line. If no row was removed, the
    // grid and the net need no update.
    if (!removeRow(state.lines, row, [](Line& l) -> std::optional<qint64>& { return l.sr; }))
        return;
    refreshGrid();
    Calculating();
}

Fill FrmGdn191::fillOf(long long rateGdnId, bool lookUpTax) const
{
    Fill f;
    f.docDate = DTPDate->date();
    f.rateGdnId = rateGdnId;
    f.lookUpTax = lookUpTax;
    f.options = options;
    return f;
}

// Puts a product on a line and completes it. A typed code comes with the issuing godown for the
// rates and no tax look-up, a name chosen from the list with godown 0 and the look-up. The line
// may be removed again before this returns, so callers must not assume that the row still holds
// the product.
void FrmGdn191::fillLine(int row, long long prdId, long long rateGdnId, bool lookUpTax)
{
    if (!step(QStringLiteral("Validating "),
              [&] { FillProduct(m_st, state.lines[row], prdId, fillOf(rateGdnId, lookUpTax)); }))
        return;
    // Once the entry row has a product, a new one follows it: filling index 2, which is serial 3,
    // adds serial 4. Appending can move the list in memory, so the code below indexes
    // state.lines[row] afresh instead of keeping a reference.
    if (state.lines.last().prdId() > 0)
        state.lines.append(EmptyLine(row + 2));
    refreshGrid();
    Calculating();
    if (!IsBatchLine(state.lines[row])) {
        // Without batch tracking the batch number and expiry are typed by hand, so their columns
        // open for editing. A batch line closes them.
        m_columnKind[ColBatch] = KindText;
        m_columnKind[ColExpiry] = KindDate;
    } else {
        m_columnKind[ColBatch] = KindNone;
        m_columnKind[ColExpiry] = KindNone;
        if (chooseBatch)
            chooseBatch(row);
        // No available quantity after the dialog means that no usable batch was taken, and the
        // line is dropped instead of staying without one.
        if (state.lines[row].available.value_or(0) <= 0) {
            removeLine(row);
            return;
        }
        // The dialog may have changed the line's figures, so the amounts are worked out again.
        LineAmounts(state.lines[row], options);
    }
    step(QStringLiteral("GetStkRate "), [&] { StockRates(m_st, state.lines[row], DTPDate->date()); });
    m_grid->rowsChanged(row);
    Calculating();
}

void FrmGdn191::productByName()
{
    const int row = gridRow();
    const QString text = cmbPrd->currentText();
    state.blnGridCommit = true;
    // An emptied name takes the product off the line but leaves the row in place.
    if (text.trimmed().isEmpty()) {
        Line& l = state.lines[row];
        l.productId = std::nullopt;
        l.name = l.code = QString();
        hideEditor(cmbPrd);
        m_grid->rowsChanged(row);
        return;
    }
    const long long prdId = productOfName(text);
    // An unknown name keeps the box open for another try.
    if (prdId <= 0)
        return;
    // Closed before the line is filled, as that can open the batch dialog.
    hideEditor(cmbPrd);
    fillLine(row, prdId, 0, true);
    // fillLine can have removed the line, in which case another one may now be at this index. The
    // cursor moves to the batch only if the product is still there.
    if (row < state.lines.size() && state.lines[row].prdId() == prdId)
        setGridCell(row, ColBatch);
    Fg->setFocus();
}

void FrmGdn191::txtGrid_Enter()
{
    // Cell and text are read before commitText, so the steps after it refer to the cell that was
    // edited.
    const int row = gridRow();
    const int col = gridCol();
    const QString text = txtGrid->text();
    if (!commitText(state.blnGridCommit))
        return;
    // A typed code has already been handled by validCell through fillLine, so there is nothing
    // left to write for it.
    if (col != ColCode && row < state.lines.size()) {
        // The checked cells wrote their figures in validCell; these take the text.
        Line& c = state.lines[row];
        const double x = LibFun01::Val(text);
        switch (col) {
        case ColBatch:
            c.batch = text;
            batchTyped(row);
            break;
        case ColStockistRate: c.stockistRate = x; break;
        case ColRetailRate: c.retailRate = x; break;
        case ColMrp: c.mrp = x; break;
        default: break;
        }
        m_grid->rowsChanged(row);
    }
    moveRight();
}

// The check of an edited cell; it writes the cell and the line's figures.
bool FrmGdn191::validCell(int row, int col, const QString& text)
{
    // For ColCode, fillLine can append to or remove from state.lines and so invalidate this
    // reference. That case returns at once and must not use c afterwards.
    Line& c = state.lines[row];
    const double x = LibFun01::Val(text);
    switch (col) {
    case ColCode:
        return codeTyped(
            row, text, state.blnGridCommit,
            [&] {
                c.code = QString();
                c.name = QString();
            },
            [&](long long prdId) { fillLine(row, prdId, state.frGdnId, false); });
    case ColQty:
        // An empty text is accepted and leaves the quantity as it was, while 0 or a negative
        // figure is refused.
        if (text.isEmpty() || x <= 0)
            return text.isEmpty();
        // A batch line cannot go over the quantity available in its batch; a missing figure counts
        // as 0.
        if (IsBatchLine(c) && c.available.value_or(0) < x) {
            Msg::show({QStringLiteral("Validation message"), QStringLiteral("This is more than balance quantity!"),
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
            state.blnGridCommit = false;
            return false;
        }
        c.qty = x;
        break;
    case ColRate:
        if (x < 0)
            return false;
        c.rate = x;
        break;
    case ColAmount:
        if (x < 0)
            return false;
        // A typed amount is turned back into a rate: 100 for a quantity of 4 gives 25. With no
        // quantity the rate becomes 0, which avoids a division by zero.
        c.rate = c.qty.value_or(0) == 0 ? 0.0 : LibFun01::FormatAmount(x / c.qty.value_or(0)).toDouble();
        break;
    case ColTaxRate: c.taxRate = x; break;
    case ColMrp:
        // The tax on the MRP follows it.
        if (x < 0)
            return false;
        c.mrp = x;
        break;
    case ColTaxVal: c.taxVal = x; break;
    // Other columns need no check here; txtGrid_Enter writes those that take typed text.
    default: return true;
    }
    if (col == ColTaxVal) {
        // With quantity 10, rate 5 and discount 2 the base is 48 when taxOnWhat is 2. Otherwise it
        // is quantity times MRP, so an MRP of 8 gives 80.
        const double base = options.taxOnWhat == 2 ? c.qty.value_or(0) * c.rate.value_or(0) - c.discVal.value_or(0)
                                                   : c.qty.value_or(0) * c.mrp.value_or(0);
        // The tax value was typed, so the rate is worked out from it. LineAmounts is not called on
        // this path, and the typed value stands.
        c.taxRate = LibFun01::FormatAmount(mdlPhrmTmp::CalTaxAmt(base, 0, x, static_cast<int>(c.taxCode.value_or(0))))
                        .toDouble();
        // An amount of 50 less a discount of 2 plus a typed tax of 4 gives 52.
        c.totAmount = c.amount.value_or(0) - c.discVal.value_or(0) + x;
    } else {
        // A copy, so the change below applies to this one calculation and not to the window's
        // options.
        TransferDoc::Options o = options;
        // A tax typed in the line always counts in its total.
        if (col == ColTaxRate)
            o.taxPos = 2;
        LineAmounts(c, o);
    }
    m_grid->rowsChanged(row);
    Calculating();
    return true;
}

// Reads the cost centres on each entry into either box. This does not disturb the user, because
// fillCostLists leaves an unchanged list alone and keeps the typed text.
void FrmGdn191::fieldFocusIn(QObject* field)
{
    // A cost centre added in its master meanwhile is offered.
    if (field == CboFrCost || field == CboToCost)
        step(QStringLiteral("Populating "), [&] { fillCostLists(); });
}
