/*
 * Runs the entry window for one quotation: it loads, edits, saves, prints and deletes a header
 * with a grid of product lines and a grid of terms. The rows live in state.lines and state.terms,
 * which the two grid models view through pointers, and both lists end with an empty entry row that
 * input() leaves out of the save. A typed key opens an editor over the current cell, and Enter or
 * a leave check writes its text into the row. blnCellCommitted tells the focus handling whether
 * the open editor is already dealt with, and m_busy silences the checks while code itself moves
 * the cursor or the focus.
 */
#include "counter/ui/frmQuotation.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/DateField.h"
#include "core/ui/DocSteps.h"
#include "core/ui/GridEditor.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ui/StdBillPrint.h"
#include "trade/ui/ReportDialog.h"
#include "trade/ui/SaveInputs.h"
#include "sales/SalesDoc.h"
#include "trade/LineEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

using namespace QuotationDoc;
using WindowBuild::named;

namespace {

QString amountText(double v) { return LibFun01::FormatAmount(v); }

// The position of an entry here is its column number, so the order has to agree with ColCode,
// ColQty, ColPrdId and the rest, which the key handling and the hiding of columns in build() rely
// on. Quantity, rate and amount stay blank while a row has no product, so the entry row does not
// show zeros.
QList<EntryGridModel<Line>::Column> lineColumns()
{
    using C = EntryGridModel<Line>::Column;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto has = [](const Line& l) { return l.prdId > 0; };
    // The quantity is written with up to 12 significant digits and no padding zeros, so 2.50 reads
    // 2.5. Rate and amount go through amountText instead.
    return {
        C(QStringLiteral("Sr."), [](const Line&, int row) { return QString::number(row + 1); }),
        C(QStringLiteral("Prod.Code"), [](const Line& l, int) { return l.code; }),
        C(QStringLiteral("Product Name") + QString(40, QLatin1Char(' ')), [](const Line& l, int) { return l.name; }),
        C(
            QStringLiteral("Qty      "),
            [has](const Line& l, int) { return has(l) ? QString::number(l.qty, 'g', 12) : QString(); }, {}, right),
        C(QStringLiteral("Unit      "), [](const Line& l, int) { return l.unit; }),
        C(
            QStringLiteral("Rate              "),
            [has](const Line& l, int) { return has(l) ? amountText(l.rate) : QString(); }, {}, right),
        C(
            QStringLiteral("Amount              "),
            [has](const Line& l, int) { return has(l) ? amountText(l.amount) : QString(); }, {}, right),
        C(QStringLiteral("   "), [](const Line& l, int) { return l.prdId > 0 ? QString::number(l.prdId) : QString(); }),
        C(QStringLiteral("   "),
          [](const Line& l, int) { return l.unitId > 0 ? QString::number(l.unitId) : QString(); })};
}

// As with the lines, the order must match TermSr, TermName, TermValue and TermId. The last column
// carries the term's id and is hidden in build().
QList<RowsModel<Term>::Column> termColumns()
{
    using C = RowsModel<Term>::Column;
    return {C(QStringLiteral("Sr."), [](const Term&, int row) { return QString::number(row + 1); }),
            C(QStringLiteral("Terms") + QString(40, QLatin1Char(' ')), [](const Term& t, int) { return t.name; }),
            C(QStringLiteral("Value") + QString(50, QLatin1Char(' ')), [](const Term& t, int) { return t.value; }),
            C(QStringLiteral("   "),
              [](const Term& t, int) { return t.termId > 0 ? QString::number(t.termId) : QString(); })};
}

}  // namespace

frmQuotation::frmQuotation(AppState& st, const OpenRequest& req, QWidget* parent)
    : TradeDocWindow(
          st, state,
          texts(QStringLiteral("Information Message"), QString(), QStringLiteral("Do you want to add new Quotation?")),
          parent),
      intLocalDocId(req.docId)
{
    setObjectName(QStringLiteral("frmQuotation"));
    m_handedId = req.openId;
    setWindowTitle(QStringLiteral("Quotation"));
    // The print step is held as a callable, and the print commands test it before calling, so it
    // can be replaced or left empty without touching them.
    printDialog = [this](const PrintRequest& request) {
        ReportDialog::open<RptQuotBill>(m_st, this, QStringLiteral("Quotation Report"), request);
    };
    build();
    // Held while the lists and the first rows are put in, so that cursor moves caused by filling
    // do not run the check on a terms row.
    m_busy = true;
    fillLists();
    setLines({});
    setTerms({});
    // Has to come before setDefaults, which enables the number fields and the buttons usable on an
    // empty window; in the other order they could end up disabled.
    LibProc01::ClearDisableCtrls(this);
    setDefaults();
    m_busy = false;
    // A quotation handed over by the opener is shown last, because setDefaults would otherwise
    // overwrite its prefix and dates. It is loaded with anyKind true, unlike the ones the frame
    // asks for through showDocument, and the browse list is closed only if the load succeeded.
    if (const long long handed = takeHanded(); handed > 0 && showQuotation(handed, QStringLiteral("Loading "), true))
        state.browse.close();
}

frmQuotation::~frmQuotation() = default;

// Builds the widgets in dependency order: Fg and CboUnit1 are first used after makeGrid, and the
// selection signal of fgTerm is connected after setModel, which gives the view its selection
// model.
void frmQuotation::build()
{
    makeWindowBars(this);
    TxtBillNo = named<QLineEdit>(this, QStringLiteral("TxtBillNo"));
    TxtBillNo->setMaxLength(20);
    DTPBillDate = WindowBuild::dateField(this, QStringLiteral("DTPBillDate"));
    TxtParty = named<QLineEdit>(this, QStringLiteral("TxtParty"));
    CmbParty = WindowBuild::listField(this, QStringLiteral("CmbParty"), true);

    m_grid = new EntryGridModel<Line>(lineColumns(), ColCode, ColName, this);
    makeGrid(m_grid);
    m_gridFirstCol = ColCode;
    m_gridKind.enterCellFocusesGrid = true;
    Fg->setColumnHidden(ColPrdId, true);
    Fg->setColumnHidden(ColUnitId, true);
    // The editors are children of the grid's viewport, so they are placed in the same coordinates
    // as the cells and are clipped to the grid.
    cmbPrd = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrd"));
    cmbPrd->setEditable(true);
    CboUnit1->setEditable(true);

    m_terms = new RowsModel<Term>(termColumns(), {}, this);
    fgTerm = named<QTableView>(this, QStringLiteral("fgTerm"));
    fgTerm->setModel(m_terms);
    // The view never edits a cell itself; cmbTerm and txtValue are laid over the cell instead, and
    // their text is written to state.terms.
    fgTerm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgTerm->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control rather than walking through its cells.
    fgTerm->setTabKeyNavigation(false);
    fgTerm->verticalHeader()->hide();
    fgTerm->setColumnHidden(TermId, true);
    fgTerm->horizontalHeader()->setSectionResizeMode(TermValue, QHeaderView::Stretch);
    KeyFilter::setEscapeStays(fgTerm);
    cmbTerm = named<QComboBox>(fgTerm->viewport(), QStringLiteral("cmbTerm"));
    cmbTerm->setEditable(true);
    txtValue = named<QLineEdit>(fgTerm->viewport(), QStringLiteral("txtValue"));

    QFont verdana(QStringLiteral("Verdana"));
    for (QWidget* w : std::initializer_list<QWidget*>{Fg, fgTerm, txtGrid, txtValue, cmbPrd, cmbTerm, CboUnit1}) {
        w->setProperty("tag", QStringLiteral("NOENTER"));
        w->setFont(verdana);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cmbPrd, cmbTerm, txtValue})
        w->hide();
    // A list editor covers its cell exactly; the current cell shows while
    // its grid has the focus.
    Fg->verticalHeader()->setDefaultSectionSize(cmbPrd->sizeHint().height());
    fgTerm->verticalHeader()->setDefaultSectionSize(cmbTerm->sizeHint().height());
    FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));
    FocusStyle::cursorOnlyWithFocus(fgTerm, QColor(192, 255, 255));
    WindowBuild::widenToHeadings(Fg);
    WindowBuild::widenToHeadings(fgTerm);

    txtRmk = named<QPlainTextEdit>(this, QStringLiteral("txtRmk"));
    txtRmk->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would be typed into the narration and the keyboard could not move on from
    // it.
    txtRmk->setTabChangesFocus(true);
    txtRmk->setMaximumHeight(60);
    LblNet = named<QLabel>(this, QStringLiteral("LblNet"));
    LblNet->setProperty("tag", QStringLiteral("val"));
    LblNet->setFrameShape(QFrame::Panel);
    LblNet->setMinimumWidth(110);
    LblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QGridLayout* head = numberRowGrid();
    head->addWidget(new QLabel(QStringLiteral("Your Ref No."), this), 1, 2);
    head->addWidget(TxtBillNo, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Bill Date"), this), 1, 4);
    head->addWidget(DTPBillDate, 1, 5);
    head->addWidget(new QLabel(QStringLiteral("Party"), this), 2, 2);
    head->addWidget(TxtParty, 2, 3);
    head->addWidget(CmbParty, 2, 4, 1, 4);
    auto* narration = new QHBoxLayout;
    narration->addWidget(new QLabel(QStringLiteral("Narration"), this));
    narration->addWidget(txtRmk, 1);
    narration->addWidget(new QLabel(QStringLiteral("Net"), this));
    narration->addWidget(LblNet);
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(Fg, 3);
    root->addWidget(fgTerm, 1);
    root->addLayout(narration);
    root->addLayout(WindowBuild::buttonRow(
        {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint, CmdSave, CmdsavePrint, CmdCancel, CmdClose}));
    resize(783, 470);

    const QList<QWidget*> order{cmdUp,     cmdDown,   TxtDocPrefix, TxtDocNo, DTPDate,      TxtBillNo, DTPBillDate,
                                TxtParty,  CmbParty,  Fg,           fgTerm,   txtRmk,       CmdNew,    CmdEdit,
                                CmdDelete, CmdSearch, CmdPrint,     CmdSave,  CmdsavePrint, CmdCancel, CmdClose};
    // setTabOrder links two widgets at a time, so the chain is built from neighbours in sequence:
    // cmdUp to cmdDown, then cmdDown to TxtDocPrefix, and so on to CmdClose.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    ListDropDown::install(CmbParty);
    // An editable list can get its keys in the box, in its line edit or, while dropped, in its
    // popup view. cmbPrd and cmbTerm are therefore watched at all three, and eventFilter treats
    // the popup separately from the other two.
    for (QObject* o : std::initializer_list<QObject*>{TxtDocPrefix, TxtDocNo, DTPDate, TxtParty, CmbParty,
                                                      CmbParty->lineEdit(), cmbPrd, cmbPrd->lineEdit(),
                                                      CboUnit1->lineEdit(), CboUnit1->view(), cmbPrd->view(), fgTerm,
                                                      cmbTerm, cmbTerm->lineEdit(), cmbTerm->view(), txtValue})
        o->installEventFilter(this);
    watchGrid();
    // A move to another row checks the row just left: with a term but no value in row 2, a step to
    // row 3 ends back in row 2. A move inside the row, such as from name to value, is not checked,
    // since the value is still to be typed. An editor still open is hidden first because it
    // belongs to the old cell.
    connect(fgTerm->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                for (QWidget* e : std::initializer_list<QWidget*>{cmbTerm, txtValue})
                    if (e->isVisible())
                        e->hide();
                if (m_busy || !before.isValid() || now.row() == before.row() || CheckTermRow(before.row()))
                    return;
                // Putting the cursor back raises this same signal again; m_busy makes that second
                // call return without checking the row being left now.
                const QScopedValueRollback<bool> busy(m_busy, true);
                fgTerm->setCurrentIndex(m_terms->index(before.row(), now.column()));
            });

    // A check returns false to refuse the leave. termLeft returns true on every path, so an
    // unknown term does not hold the focus, while an unknown product or party does.
    m_leave.add(TxtParty, [this] { return ValidatePartyCode(); });
    m_leave.add(cmbPrd, [this] { return productLeft(); });
    m_leave.add(cmbTerm, [this] { return termLeft(); });
    m_leave.add(CmbParty, [this] { return ValidatePartyName(); });
}

void frmQuotation::fillLists()
{
    step(QStringLiteral("Populating "), [&] {
        fillList(CmbParty, Parties(m_st));
        fillList(cmbPrd, Products(m_st));
        fillList(cmbTerm, Terms(m_st));
    });
}

// --- the grids' rows

void frmQuotation::setLines(QList<Line> lines)
{
    // This added row is the entry row, so three stored lines give four rows on screen. Code
    // elsewhere relies on the list never being empty and on its last row being free: removeLine
    // refuses to drop that row, and fillLine adds a new one once it is used.
    lines.append(Line{});
    state.lines = std::move(lines);
    // The model gets a pointer to state.lines, not a copy, so later changes to the list have to be
    // announced with refresh, rowsChanged or another viewRows.
    m_grid->viewRows(&state.lines);
    CalcNetTotal();
}

// Keeps the same rule for the terms: the last row is empty and waits for input. removeTerm and
// takeTerm preserve it.
void frmQuotation::setTerms(QList<Term> terms)
{
    terms.append(Term{});
    state.terms = std::move(terms);
    m_terms->viewRows(&state.terms);
}

// The label is not tied to the lines, so whatever changes an amount or removes a line has to call
// this afterwards.
void frmQuotation::CalcNetTotal() { LblNet->setText(amountText(Net(state.lines))); }

bool frmQuotation::CheckLineRow(int row)
{
    // True lets the cursor go. A row without a product passes, and so does a row outside the list,
    // such as -1 when there is no current cell. A line with a product needs an amount above zero,
    // so one with amount 0 is refused with a message.
    if (row < 0 || row >= state.lines.size() || state.lines[row].prdId <= 0 || state.lines[row].amount > 0)
        return true;
    DocSteps::info(MsgZeroAmount, TitleValidation);
    return false;
}

bool frmQuotation::CheckTermRow(int row)
{
    // A row with a term must have a value; the entry row, having no term, passes. Row -1 passes
    // too, which the focus handling needs because it hands over the current index's row without
    // testing it. The value is not trimmed, so a single space counts as filled.
    if (row < 0 || row >= state.terms.size() || state.terms[row].termId <= 0 || !state.terms[row].value.isEmpty())
        return true;
    DocSteps::info(MsgBlankValue, TitleValidation);
    return false;
}

// --- the frame's hooks

void frmQuotation::clearDoc()
{
    LibProc01::ClearCtrls(this);
    txtRmk->clear();
    // The party's id is kept in state and not in a field, so clearing the controls does not touch
    // it. Left as it was, it would be saved with the next quotation.
    state.ids.partyId = 0;
    setLines({});
    setTerms({});
    // Comes after setLines, which writes the total of the empty list into this label.
    LblNet->clear();
}

// Enables what can be used with no quotation shown. Edit, Delete and Print are enabled in
// showQuotation, after a quotation has been loaded.
void frmQuotation::setDefaults()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocPrefix, TxtDocNo, CmdNew, CmdSearch,
                                                      CmdCancel, CmdClose})
        w->setEnabled(true);
    // An editor still open would otherwise stay over a cell whose row has been replaced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtGrid, cmbPrd, CboUnit1, DTPFgDate, cboTaxType, cmbTerm, txtValue})
        w->hide();
    LXUtil01::SetDefaultDates(m_st, this);
    state.intLeftRow = 0;
    state.lngLastRow = 0;
    state.blnNewDoc = false;
    step(QStringLiteral("SetDefault "),
         [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, QuotationDoc::Kind)); });
}

bool frmQuotation::showDocument(long long id, const QString& label) { return showQuotation(id, label, false); }

bool frmQuotation::showQuotation(long long spId, const QString& label, bool anyKind)
{
    std::optional<Quotation> q;
    // The fields are written only after the load has succeeded and found something, so a failed or
    // empty load returns false and leaves the window and lngTrnId as they were.
    if (!step(label, [&] { q = Load(m_st, spId, anyKind); }) || !q)
        return false;
    // The checks stay silent while the header and both grids are replaced, as the window is a
    // mixture of two quotations until the last row is in.
    const QScopedValueRollback<bool> busy(m_busy, true);
    state.lngTrnId = q->spId;
    TxtDocPrefix->setText(q->docPref);
    TxtDocNo->setText(q->docNo);
    state.lookedNo = q->docNo;
    DTPDate->setDate(q->docDate);
    TxtBillNo->setText(q->billNo);
    DTPBillDate->setDate(q->billDate);
    state.ids.partyId = q->partyId;
    TxtParty->setText(q->partyCode);
    // findData gives -1 for a party that is not in the list, and index -1 selects nothing. The
    // stored name is then written as text, so the quotation still shows its party, and partyId
    // keeps the stored id for the next save.
    const int at = CmbParty->findData(q->partyId);
    CmbParty->setCurrentIndex(at);
    if (at < 0)
        CmbParty->setEditText(q->partyName);
    txtRmk->setPlainText(q->docRmk);
    setLines(q->lines);
    setTerms(q->terms);
    for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint, CmdSearch})
        w->setEnabled(true);
    return true;
}

// Save and Print becomes usable here for a quotation reached by browsing; showDocument alone does
// not enable it.
void frmQuotation::showBrowsed(long long id, const QString& label)
{
    if (showDocument(id, label))
        CmdsavePrint->setEnabled(true);
}

void frmQuotation::beforeSearch()
{
    if (state.lngTrnId > 0)
        putNumberBack(QStringLiteral("Search Click "));
}

void frmQuotation::enterNew() { openNew(); }

// --- commands

void frmQuotation::CmdEdit_Click() { openShownForEdit({txtGrid, cmbPrd, CboUnit1, cmbTerm, txtValue}); }

void frmQuotation::CmdCancel_Click() { cancelDoc(cmdUp); }

void frmQuotation::CmdDelete_Click()
{
    // Stops when no quotation is shown, which is id 0, or when CheckEditDelete refuses the user.
    if (state.lngTrnId <= 0 || !KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        return;
    // The delete goes by lngTrnId and not by the text in the number field, so the number is put
    // back before the question names no more than "the bill".
    putNumberBack(QStringLiteral("Deleting "));
    if (Msg::show({QString(), QStringLiteral("Are you sure to delete the bill?"), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return;
    // The lines, the header and the terms go together or not at all.
    const long long spId = state.lngTrnId;
    // A failed delete leaves the quotation on screen with its id, so the user can try again.
    if (!step(QStringLiteral("Deleting "), [&] { QuotationDoc::Delete(m_st, spId); }))
        return;
    // Copied before the view is emptied, so the browse list is refreshed for the prefix that was
    // in use. The id is zeroed first, so that no later step works on the deleted quotation.
    const QString prefix = state.browse.prefix;
    state.lngTrnId = 0;
    toEmptyView();
    cmdUp->setFocus();
    refreshBrowse(prefix, QStringLiteral("Deleting "), true);
}

void frmQuotation::CmdPrint_Click()
{
    putNumberBack(QStringLiteral("Print Click "));
    // The quotation's report has no amount in words.
    if (printDialog)
        printDialog({QuotationDoc::Kind, state.lngTrnId, QString()});
}

// Collects the window as it stands and checks nothing; the checks come back from Save in its
// result.
Quotation frmQuotation::input() const
{
    Quotation q;
    q.newDoc = state.blnNewDoc;
    q.spId = state.lngTrnId;
    SaveInputs::takeNumber(q, *this);
    q.billNo = TxtBillNo->text();
    q.billDate = DTPBillDate->date();
    q.partyId = state.ids.partyId;
    q.docRmk = txtRmk->toPlainText();
    // Cuts off the entry row: of four rows the first three are taken. The terms are cut the same
    // way.
    q.lines = state.lines.mid(0, state.lines.size() - 1);
    q.terms = state.terms.mid(0, state.terms.size() - 1);
    return q;
}

// True means the quotation is stored, and CmdsavePrint_Click prints on that answer alone. After a
// refusal the rows stay as typed and the focus goes to the part the check names.
bool frmQuotation::CmdSave_Click()
{
    state.blnSaved = false;
    if (txtGrid->isVisible())
        txtGrid->hide();
    Quotation q = input();
    const Result r = Save(m_st, q);
    // The date is read back from q before the result is looked at, so the field shows the date q
    // holds after Save even when the save was refused.
    DTPDate->setDate(q.docDate);
    if (!r.saved()) {
        switch (r.check.focus) {
        case Focus::Party: TxtParty->setFocus(); break;
        case Focus::DocNo: TxtDocNo->setFocus(); break;
        // A negative row means the refusal concerns no particular line. Otherwise the cursor goes
        // to the named row and keeps its column.
        case Focus::Grid:
            Fg->setFocus();
            if (r.check.row >= 0)
                moveTo(r.check.row, gridCol());
            break;
        case Focus::None: break;
        }
        return false;
    }
    state.blnSaved = true;
    state.lngTrnId = r.spId;
    // Kept for the print that may follow, because the next call empties the window.
    m_saved = {QuotationDoc::Kind, r.spId, QString()};
    toEmptyView();
    TxtDocPrefix->setFocus();
    return true;
}

void frmQuotation::CmdsavePrint_Click()
{
    // A quotation reached by the arrows is saved again as it stands, as an edit.
    if (!CmdSave_Click())
        return;
    if (printDialog)
        printDialog(m_saved);
}

void frmQuotation::CmdClose_Click()
{
    if (Msg::show({QString(), QStringLiteral("Are you sure to Quit?"), Msg::Icon::Question, Msg::Yes | Msg::No,
                   Msg::No}) != Msg::Yes)
        return;
    // Must be set before close(), which delivers the close event at once, before it returns.
    m_closing = true;
    close();
}

// --- the party

bool frmQuotation::ValidatePartyName()
{
    // An empty name clears the code and the id and lets the focus go. A failed lookup or an
    // unknown name returns false and leaves both as they were. A name that is found but does not
    // fit also returns false, but clears both, so the refused party cannot be saved with the
    // quotation.
    const QString name = CmbParty->currentText();
    if (name.trimmed().isEmpty()) {
        TxtParty->clear();
        state.ids.partyId = 0;
        return true;
    }
    TradeDoc::Party p;
    if (!step(QStringLiteral("Validating "), [&] { p = TradeDoc::PartyByName(m_st, name, true); }))
        return false;
    if (p.actId <= 0) {
        Msg::show({QStringLiteral("Search message"), MsgNoAccountName, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        return false;
    }
    if (!p.fits) {
        Msg::show({QString(), MsgNoPartyName, Msg::Icon::None, Msg::Ok, Msg::Ok});
        TxtParty->clear();
        state.ids.partyId = 0;
        return false;
    }
    TxtParty->setText(p.code);
    state.ids.partyId = p.actId;
    return true;
}

// --- the line grid

bool frmQuotation::editing() const { return state.blnNewDoc || !CmdEdit->isEnabled(); }

void frmQuotation::moveTo(int row, int col)
{
    // Marks the move as the window's own while setGridCell runs. The Enter key in Fg_KeyPress
    // calls setGridCell without this mark.
    const QScopedValueRollback<bool> moving(m_gridMoving, true);
    setGridCell(row, col);
}

void frmQuotation::gridFocusIn()
{
    // The key handling works on the current cell, so a grid entered for the first time starts at
    // the code of the first row.
    if (!Fg->currentIndex().isValid())
        moveTo(0, ColCode);
}

void frmQuotation::Fg_KeyPress(int key)
{
    if (!editing())
        return;
    const int row = gridRow();
    const int col = gridCol();
    if (row >= state.lines.size())
        return;
    // Enter is handled before the column tests below, so it moves the cursor even where no editor
    // may open.
    if (key == GridEditor::kEnterKey) {
        // From the amount back to the code of the same row.
        setGridCell(row, col >= ColAmount ? ColCode : col + 1);
        return;
    }
    if (col >= ColPrdId)
        return;
    // The columns from the quantity onwards need a product to work on, so on an empty row they ask
    // for one. Code and name lie before ColQty and stay open for choosing it.
    if (col >= ColQty && state.lines[row].prdId <= 0) {
        DocSteps::info(QStringLiteral("Please select the product first."), TitleValidation);
        Fg->setFocus();
        return;
    }
    if (key == GridEditor::kApostropheKey)
        return;
    // From here until Enter or Esc the edit counts as open, and leaving a product or term list in
    // this state runs its leave check.
    state.blnCellCommitted = false;
    const QString cell = cellText(row, col);
    if (col == ColName)
        return openList(cmbPrd, Fg, key, cell, state.lines[row].prdId);
    if (col == ColUnit) {
        // The units depend on the product of the row, so this list is filled anew at each opening,
        // while the product and term lists are filled once in fillLists.
        CboUnit1->clear();
        step(QStringLiteral("Populating "), [&] {
            for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, state.lines[row].prdId))
                CboUnit1->addItem(u.name, u.id);
        });
        return openList(CboUnit1, Fg, key, cell, state.lines[row].unitId);
    }
    openTextEditor(key, numberColumn(col));
}

void frmQuotation::openList(QComboBox* list, QTableView* grid, int key, const QString& cell, long long id)
{
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    GridEditor::openOver(grid, list, {list});
    // The index is set before the text because choosing an entry replaces the text. With "Box 10"
    // in the cell, Space opens the list with "Box 10", Backspace with "Box 1", and the key A with
    // "A" alone. Without a key the cell's text is kept whole.
    list->setCurrentIndex(id > 0 ? list->findData(id) : -1);
    list->setEditText(key == GridEditor::kSpaceKey       ? cell
                      : key == GridEditor::kBackspaceKey ? cell.chopped(1)
                      : key != GridEditor::kNoKey        ? QString(QChar(key))
                                                         : cell);
    // Every list drops down as it opens.
    if (list->isVisible() && list->count() > 0) {
        // A property stays on the widget between uses, so the mark is reset before each drop.
        list->setProperty("navigated", false);
        ListDropDown::drop(list);
    }
}

void frmQuotation::Fg_KeyDown()
{
    const int row = gridRow();
    const int col = gridCol();
    // Lines can be deleted from the code or the name cell only, and the row must have a product,
    // which also keeps the entry row out.
    if (!editing() || (col != ColCode && col != ColName) || row >= state.lines.size() || state.lines[row].prdId <= 0)
        return;
    askDeleteLine([&] { removeLine(row); });
}

void frmQuotation::removeLine(int row)
{
    // The last index is the entry row and cannot be removed: of three rows, 0 and 1 may go.
    // removeTerm applies the same limit.
    if (row < 0 || row >= state.lines.size() - 1)
        return;
    state.lines.removeAt(row);
    m_grid->refresh(Fg, m_gridMoving);
    CalcNetTotal();
}

void frmQuotation::removeTerm(int row)
{
    if (row < 0 || row >= state.terms.size() - 1)
        return;
    state.terms.removeAt(row);
    m_terms->viewRows(&state.terms);
}

// Both ways of choosing a product end here: the code cell passes the typed code, the name list the
// typed name, and the other text is empty. A failed or refused fill returns before the typed text,
// the entry row or the total is touched.
void frmQuotation::fillLine(int row, long long prdId, const QString& typedName, const QString& typedCode)
{
    Line& l = state.lines[row];
    bool filled = false;
    step(QStringLiteral("Validating "),
         [&] { filled = FillProduct(m_st, l, prdId, DTPDate->date(), state.ids.partyId); });
    if (!filled)
        return;
    // FillProduct runs first and the typed text is put over its result, so the line keeps the
    // wording the user entered.
    if (!typedName.isEmpty())
        l.name = typedName;
    if (!typedCode.isEmpty())
        l.code = typedCode;
    // Filling the entry row uses it up, so a new one is added. The append may move the rows in
    // memory, and l must not be used after it.
    if (state.lines.last().prdId > 0)
        state.lines.append(Line{});
    m_grid->refresh(Fg, m_gridMoving);
    CalcNetTotal();
}

void frmQuotation::txtGrid_Enter()
{
    // Set before the commit so that a loss of focus during it does not count as leaving the cell
    // unfinished. A refused text sets it back to false and keeps the editor open.
    state.blnCellCommitted = true;
    const int row = gridRow();
    const int col = gridCol();
    const QString text = txtGrid->text();
    // Emptied text closes the editor without moving the cursor on. In the code column commitCell
    // then drops the line.
    if (text.isEmpty()) {
        commitCell(col, text);
        hideEditor(txtGrid);
        return;
    }
    if (!commitCell(col, text)) {
        state.blnCellCommitted = false;
        txtGrid->setFocus();
        return;
    }
    txtGrid->clear();
    hideEditor(txtGrid);
    // A product found by its code is named already: on to its quantity.
    if (col == ColCode && row < state.lines.size() && state.lines[row].prdId > 0)
        moveTo(row, ColQty);
    else
        moveTo(row, col >= ColAmount ? ColCode : col + 1);
}

// A column's commit: it writes the line's figures; false refuses the text.
bool frmQuotation::commitCell(int col, const QString& text)
{
    const int row = gridRow();
    if (row >= state.lines.size())
        return false;
    Line& l = state.lines[row];
    const double x = LibFun01::Val(text);
    bool ok = true;
    switch (col) {
    case ColCode: {
        // An emptied code removes the line, but the entry row only loses its texts. l refers to a
        // row that removeLine takes out, so the texts are cleared before that call and l is not
        // used after it.
        if (text.trimmed().isEmpty()) {
            l.code.clear();
            l.name.clear();
            if (row < state.lines.size() - 1)
                removeLine(row);
            m_grid->rowsChanged();
            return true;
        }
        const long long prdId = productOfCode(text);
        if (prdId <= 0)
            return false;
        // Returns without reaching the common end of the method, because fillLine has already
        // refreshed the grid and the total.
        fillLine(row, prdId, QString(), text);
        return true;
    }
    case ColQty: ok = TakeQty(l, x); break;
    case ColRate: ok = TakeRate(l, x); break;
    case ColAmount: ok = TakeAmount(l, x); break;
    default: return true;
    }
    if (text.isEmpty())
        return true;
    // A refused figure skips the repaint and the total, and the false result makes txtGrid_Enter
    // keep the editor open with the text.
    if (ok) {
        m_grid->rowsChanged(row);
        CalcNetTotal();
    }
    return ok;
}

// Gives three kinds of answer: a positive id for a known name, 0 for an unknown one after telling
// the user, and -1 when the lookup itself failed. A list other than cmbTerm is looked up as a
// product.
long long frmQuotation::namedId(QComboBox* list, const QString& label)
{
    const QString text = list->currentText();
    const bool term = list == cmbTerm;
    long long id = 0;
    if (!step(label, [&] { id = term ? TermByName(m_st, text) : ProductByName(m_st, text); }))
        return -1;
    if (id <= 0) {
        DocSteps::info(term ? TermNotFoundText(text) : ProductNotFoundText(text), TitleInformative);
        return 0;
    }
    return id;
}

long long frmQuotation::enteredId(QComboBox* list)
{
    // An unknown name makes the edit count as open again, so leaving the list afterwards runs its
    // leave check. A failed lookup, -1, does not reopen it.
    const long long id = namedId(list, QStringLiteral("Key Press "));
    if (id == 0)
        state.blnCellCommitted = false;
    return id;
}

bool frmQuotation::productEnter()
{
    state.blnCellCommitted = true;
    const int row = gridRow();
    const QString text = cmbPrd->currentText();
    if (row >= state.lines.size())
        return true;
    // An emptied name confirmed with Enter takes the product, name and code from the row but keeps
    // the row in place; productLeft, by contrast, removes it.
    if (text.trimmed().isEmpty()) {
        Line& l = state.lines[row];
        l.prdId = 0;
        l.name.clear();
        l.code.clear();
        m_grid->rowsChanged(row);
        hideEditor(cmbPrd);
        return true;
    }
    const long long prdId = enteredId(cmbPrd);
    if (prdId <= 0)
        return false;
    // The list closes with blnCellCommitted already true, so the focus it loses does not run
    // productLeft and fill the same row twice. The name was copied beforehand, as fillLine still
    // needs it.
    hideEditor(cmbPrd);
    fillLine(row, prdId, text, QString());
    moveTo(row, ColQty);
    return true;
}

// The name list left without Enter: an emptied name drops the line, a known
// name fills it, and any other keeps the focus in the list.
bool frmQuotation::productLeft()
{
    const int row = gridRow();
    const QString text = cmbPrd->currentText();
    if (row >= state.lines.size()) {
        cmbPrd->hide();
        return true;
    }
    if (text.trimmed().isEmpty()) {
        state.lines[row].prdId = 0;
        state.lines[row].name.clear();
        cmbPrd->hide();
        if (row < state.lines.size() - 1)
            removeLine(row);
        else
            m_grid->rowsChanged(row);
        return true;
    }
    // A failed lookup holds the focus here just as an unknown name does, since both give an id of
    // 0 or less.
    const long long prdId = namedId(cmbPrd, QStringLiteral("Validating "));
    if (prdId <= 0)
        return false;
    cmbPrd->hide();
    fillLine(row, prdId, text, QString());
    return true;
}

bool frmQuotation::unitEnter()
{
    state.blnCellCommitted = true;
    const int row = gridRow();
    if (row >= state.lines.size())
        return true;
    Line& l = state.lines[row];
    const QString typed = CboUnit1->currentText();
    // Only truly empty text removes the unit; spaces alone are looked up like a name.
    if (typed.isEmpty()) {
        l.unitId = 0;
        l.unit.clear();
        m_grid->rowsChanged(row);
        hideEditor(CboUnit1);
        return true;
    }
    // The typed unit is matched against the entries now in the list, which were filled for this
    // row's product, so a unit belonging only to another product is refused.
    QList<TradeDoc::Item> units;
    for (int i = 0; i < CboUnit1->count(); ++i)
        units.append({CboUnit1->itemData(i).toLongLong(), CboUnit1->itemText(i)});
    const int at = LineEntry::FindEntry(units, typed);
    if (at < 0) {
        DocSteps::info(LineEntry::UnitNotFoundText(typed), LineEntry::TitleUnitNotFound);
        state.blnCellCommitted = false;
        return false;
    }
    // The date and the party go along with the new unit as they stand at this moment, and the
    // total is worked out again afterwards because the line's figures may have changed.
    step(QStringLiteral("Key Press "),
         [&] { ChangeUnit(m_st, l, units[at].id, units[at].name, DTPDate->date(), state.ids.partyId); });
    m_grid->rowsChanged(row);
    CalcNetTotal();
    hideEditor(CboUnit1);
    moveTo(row, ColRate);
    return true;
}

// --- the terms grid

bool frmQuotation::termKey(int key)
{
    // True means the key is used up and the view does not get it. Keys are taken even when nothing
    // may be edited, so typing does not start the table's own keyboard search.
    if (!editing())
        return true;
    const QModelIndex at = fgTerm->currentIndex();
    const int row = at.isValid() ? at.row() : 0;
    const int col = at.isValid() ? at.column() : TermName;
    if (row >= state.terms.size())
        return true;
    if (key == GridEditor::kEnterKey) {
        // Enter swaps between the name and the value of the same row; it does not go on to the
        // next row.
        fgTerm->setCurrentIndex(m_terms->index(row, col == TermName ? TermValue : TermName));
        return true;
    }
    if (col == TermId || col == TermSr || key == GridEditor::kNoKey)
        return key != GridEditor::kNoKey;
    // A value belongs to a term, so an empty row sends the cursor back to its name cell.
    if (col == TermValue && state.terms[row].termId <= 0) {
        DocSteps::info(QStringLiteral("Please select the term first."), TitleValidation);
        fgTerm->setFocus();
        fgTerm->setCurrentIndex(m_terms->index(row, TermName));
        return true;
    }
    state.blnCellCommitted = false;
    const QString cell = col == TermName ? state.terms[row].name : state.terms[row].value;
    if (col == TermName) {
        openList(cmbTerm, fgTerm, key, cell, state.terms[row].termId);
        return true;
    }
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return true;
    GridEditor::openOver(fgTerm, txtValue, {txtValue});
    GridEditor::seedText(txtValue, key, cell, false);
    return true;
}

bool frmQuotation::termEnter()
{
    state.blnCellCommitted = true;
    const int row = fgTerm->currentIndex().isValid() ? fgTerm->currentIndex().row() : 0;
    if (row >= state.terms.size())
        return true;
    Term& t = state.terms[row];
    const QString text = cmbTerm->currentText();
    if (text.trimmed().isEmpty()) {
        t.termId = 0;
        t.name.clear();
    } else {
        const long long id = enteredId(cmbTerm);
        if (id <= 0)
            return false;
        takeTerm(row, id, text);
    }
    m_terms->viewRows(&state.terms);
    cmbTerm->hidePopup();
    GridEditor::close(fgTerm, cmbTerm);
    {
        // The cursor goes to the value when the row has a term and to the name when it was
        // emptied. The checks are held off because a newly chosen term can still lack its value.
        const QScopedValueRollback<bool> busy(m_busy, true);
        fgTerm->setCurrentIndex(m_terms->index(row, t.termId > 0 ? TermValue : TermName));
    }
    return true;
}

// Leaves the value alone, so a row whose term is changed keeps its old value. It changes the list
// only; both callers run viewRows afterwards to show it.
void frmQuotation::takeTerm(int row, long long termId, const QString& name)
{
    state.terms[row].name = name;
    state.terms[row].termId = termId;
    if (state.terms.last().termId > 0)
        state.terms.append(Term{});
}

// The list left without Enter: an emptied name drops the row (the entry row
// is only emptied), a known name is taken, and any other is said and dropped
// while the row keeps what it had.
bool frmQuotation::termLeft()
{
    const int row = fgTerm->currentIndex().isValid() ? fgTerm->currentIndex().row() : 0;
    const QString text = cmbTerm->currentText();
    // The list is hidden before the name is looked up, so a message about an unknown term appears
    // with the editor already gone.
    cmbTerm->hidePopup();
    cmbTerm->hide();
    if (row >= state.terms.size())
        return true;
    if (text.trimmed().isEmpty()) {
        if (row < state.terms.size() - 1)
            removeTerm(row);
        else
            state.terms[row] = Term{};
        m_terms->viewRows(&state.terms);
        return true;
    }
    const long long id = namedId(cmbTerm, QStringLiteral("Validating "));
    if (id <= 0)
        return true;
    takeTerm(row, id, text);
    m_terms->viewRows(&state.terms);
    return true;
}

void frmQuotation::valueEnter()
{
    state.blnCellCommitted = true;
    const int row = fgTerm->currentIndex().isValid() ? fgTerm->currentIndex().row() : 0;
    const QString text = txtValue->text();
    // Empty text is ignored and the old value stays, so a value can be replaced here but not
    // blanked.
    if (!text.isEmpty() && row < state.terms.size()) {
        state.terms[row].value = text;
        m_terms->rowsChanged(row);
    }
    txtValue->clear();
    GridEditor::close(fgTerm, txtValue);
    const QScopedValueRollback<bool> busy(m_busy, true);
    fgTerm->setCurrentIndex(m_terms->index(row, TermName));
}

// --- events

bool frmQuotation::eventFilter(QObject* watched, QEvent* event)
{
    // The order matters: dropped lists come first, then the list editors, the value editor and the
    // terms grid, and what is left goes to the frame's handlers. Returning true keeps the event
    // from its widget.
    const QEvent::Type type = event->type();
    // The cast is not checked, so this may be called for key events only; its callers test the
    // event type first.
    auto enterKey = [](QEvent* e) {
        auto* ke = static_cast<QKeyEvent*>(e);
        return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    };
    auto isIn = [watched](QComboBox* c) { return watched == c || watched == c->lineEdit(); };
    auto listEnter = [this](QComboBox* list) {
        if (list == cmbPrd)
            productEnter();
        else if (list == CboUnit1)
            unitEnter();
        else
            termEnter();
    };
    // A dropped list: Enter takes the entry moved to with the arrows, else
    // the text typed; typing goes into the text.
    for (QComboBox* list : {cmbPrd, CboUnit1, cmbTerm})
        if (watched == list->view()) {
            // Qt asks with this event whether the widget wants a key before a shortcut may use it.
            // Accepting it makes Enter arrive as an ordinary key press, which is handled below.
            if (type == QEvent::ShortcutOverride && enterKey(event)) {
                event->accept();
                return true;
            }
            if (type != QEvent::KeyPress)
                return false;
            switch (ListDropDown::gridListKey(list, watched, static_cast<QKeyEvent*>(event), false)) {
            case ListDropDown::GridKey::Enter: listEnter(list); return true;
            case ListDropDown::GridKey::Taken: return true;
            case ListDropDown::GridKey::Passed: return false;
            }
        }
    // The list editors: Enter commits, Esc drops, the apostrophe is not taken.
    for (QComboBox* list : {cmbPrd, CboUnit1, cmbTerm}) {
        if (!isIn(list))
            continue;
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->text() == QLatin1String("'"))
                return true;
            if (enterKey(event)) {
                // The popup closes before the commit, because the commit can put up a message or
                // move the focus.
                list->hidePopup();
                listEnter(list);
                return true;
            }
            if (ke->key() == Qt::Key_Escape) {
                // Esc drops the edit: the list's leave check does not run.
                state.blnCellCommitted = true;
                // The term list stands over the terms grid and the other two over the line grid,
                // so the matching grid is handed over with the list.
                GridEditor::close(list == cmbTerm ? fgTerm : Fg, list);
                return true;
            }
        } else if (type == QEvent::FocusOut && list != CboUnit1 && watched == list && list->isVisible() &&
                   !state.blnCellCommitted && !m_busy &&
                   !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {list})) {
            // Reached for the product and term lists, and only when the edit is unfinished and the
            // focus has really gone, not merely into the dropped list. The unit list has no leave
            // check, so leaving it never changes the line's unit.
            m_leave.focusOut(list, event, this, m_busy);
        } else if (type == QEvent::FocusOut && watched == list->lineEdit() && list->isVisible() &&
                   !state.blnCellCommitted) {
            // Dropping the popup and switching to another window also take the focus, but the user
            // has not left the cell, so the list stays open.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                list->hide();
        }
        return false;
    }
    if (watched == txtValue) {
        if (type == QEvent::KeyPress && enterKey(event)) {
            valueEnter();
            return true;
        }
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            GridEditor::close(fgTerm, txtValue);
            return true;
        }
        // A value left without Enter is thrown away with the editor, as valueEnter is what stores
        // it. A switch to another window keeps the editor and its text.
        if (type == QEvent::FocusOut && !state.blnCellCommitted && txtValue->isVisible() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            txtValue->hide();
        return false;
    }
    if (watched == fgTerm) {
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Delete) {
                const QModelIndex at = fgTerm->currentIndex();
                // A term is deleted from its name cell, while editing, and after a confirmation
                // whose default is No. In other cases the key does nothing, but it is still taken
                // from the view.
                if (editing() && at.isValid() && at.column() == TermName && at.row() < state.terms.size() &&
                    state.terms[at.row()].termId > 0 &&
                    Msg::show({QString(), QStringLiteral("Are you sure to delete the term?"), Msg::Icon::Question,
                               Msg::Yes | Msg::No, Msg::No}) == Msg::Yes)
                    removeTerm(at.row());
                fgTerm->setFocus();
                return true;
            }
            // Combinations with Ctrl or Alt are left to the view and the window's shortcuts and
            // never open an editor.
            if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            const int key = GridEditor::typedKey(ke);
            if (key != GridEditor::kNoKey)
                return termKey(key);
        } else if (type == QEvent::FocusIn && !fgTerm->currentIndex().isValid()) {
            fgTerm->setCurrentIndex(m_terms->index(0, TermName));
        } else if (type == QEvent::FocusOut && !m_busy &&
                   GridEditor::leavesForControl(fgTerm, static_cast<QFocusEvent*>(event), {CmdCancel, CmdClose}) &&
                   !CheckTermRow(fgTerm->currentIndex().row())) {
            // A term without a value takes the focus back when the grid is left. m_busy keeps the
            // focus change made here from running the checks again.
            const QScopedValueRollback<bool> busy(m_busy, true);
            fgTerm->setFocus();
        }
        return false;
    }
    // Line grid events are offered to the frame before header events, and the first handler that
    // takes one ends the search.
    if (gridEvent(watched, event))
        return true;
    return headerEvent(watched, event, {}) || QWidget::eventFilter(watched, event);
}
