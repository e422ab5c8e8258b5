/*
 * Runs the sales bill window in two layouts: one godown for the whole bill, with free quantity and
 * tax per line, or a godown on each line without those columns. A key in the grid opens a text
 * editor or a list, its value is written into a line of the shared state, and the totals are
 * worked out from the typed lines and the footer boxes. Saving gathers head, lines and totals into
 * one bill on top of the one last loaded; showing a bill goes the other way. The settings must be
 * read before the window is opened, since they decide which columns and tax boxes are hidden and
 * how lines are calculated. While the code itself fills boxes it raises a busy flag.
 */
#include "sales/ui/FrmSalesBill.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/DocSteps.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "counter/QuotationDoc.h"
#include "sales/SalesDoc.h"
#include "sales/ui/BillGridColumns.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace SB = SalesBillDoc;
using WindowBuild::named;
using BillLine = TradeLine;

namespace {

// Column order is behaviour here, not only looks: Fg_KeyPress compares column positions to decide
// which cells may open yet. The third value is the cell's kind: 3 takes no typing, 2 opens a list,
// 0 and 1 are typed as text. The last three columns carry ids for the code and are hidden in
// build().
QList<FrmSalesBill::Column> billColumnsOf(SB::Variant v)
{
    using C = FrmSalesBill::Column;
    if (v == SB::Variant::OneGodown)
        return {C{QStringLiteral("Sr."), &BillLine::sr, 3, false},
                C{QStringLiteral("Prod.Code"), &BillLine::code, 0, false},
                C{QStringLiteral("Product Name") + QString(40, QLatin1Char(' ')), &BillLine::name, 2, false},
                C{QStringLiteral("Bal.Stk.    "), &BillLine::stock, 3, false},
                C{QStringLiteral("Qty       "), &BillLine::qty, 1, true},
                C{QStringLiteral("Free Qty"), &BillLine::freeQty, 1, true},
                C{QStringLiteral("Unit       "), &BillLine::unit, 2, false},
                C{QStringLiteral("Rate         "), &BillLine::rate, 1, true},
                C{QStringLiteral("Amount           "), &BillLine::amount, 1, true},
                C{QStringLiteral("Disc Rate"), &BillLine::discRate, 1, true},
                C{QStringLiteral("Disc value "), &BillLine::discVal, 1, true},
                C{QStringLiteral("Tax Type "), &BillLine::taxType, 2, false},
                C{QStringLiteral("Tax Rate   "), &BillLine::taxRate, 1, true},
                C{QStringLiteral("Tax Val   "), &BillLine::taxVal, 1, true},
                C{QStringLiteral("Tot Amount       "), &BillLine::totAmount, 3, true},
                C{QStringLiteral("   "), &BillLine::productId, 3, false},
                C{QStringLiteral("   "), &BillLine::unitId, 3, false},
                C{QStringLiteral("   "), &BillLine::taxCode, 3, false}};
    return {C{QStringLiteral("Sr."), &BillLine::sr, 3, false},
            C{QStringLiteral("Prod.Code"), &BillLine::code, 0, false},
            C{QStringLiteral("Product Name") + QString(40, QLatin1Char(' ')), &BillLine::name, 2, false},
            C{QStringLiteral("Godown      "), &BillLine::godown, 2, false},
            C{QStringLiteral("Bal.Stk.    "), &BillLine::stock, 3, false},
            C{QStringLiteral("Qty       "), &BillLine::qty, 1, true},
            C{QStringLiteral("Unit       "), &BillLine::unit, 2, false},
            C{QStringLiteral("Rate         "), &BillLine::rate, 1, true},
            C{QStringLiteral("Amount           "), &BillLine::amount, 1, true},
            C{QStringLiteral("Disc Rate"), &BillLine::discRate, 1, true},
            C{QStringLiteral("Disc value "), &BillLine::discVal, 1, true},
            C{QStringLiteral("Tot Amount       "), &BillLine::totAmount, 3, true},
            C{QStringLiteral("   "), &BillLine::productId, 3, false},
            C{QStringLiteral("   "), &BillLine::unitId, 3, false},
            C{QStringLiteral("   "), &BillLine::gdnId, 3, false}};
}

// Codes run from 1 in list order, so VAT is 1, CST 2, LST 3 and RST 4. listTaken stores this
// number as the line's tax code, so reordering the names would change what a code means.
void billFillTaxTypes(QComboBox* cbo)
{
    cbo->clear();
    int code = 1;
    for (const char* t : {"VAT", "CST", "LST", "RST"})
        cbo->addItem(QString::fromLatin1(t), code++);
    cbo->setCurrentIndex(0);
}

}  // namespace

FrmSalesBill::FrmSalesBill(AppState& st, SB::Variant v, const OpenRequest& req, QWidget* parent)
    : SalesBillLines(st, state, texts(QStringLiteral("Information Message"), QString()), billColumnsOf(v),
                     &BillLine::qty, parent),
      variant(v)
{
    setObjectName(v == SB::Variant::OneGodown ? QStringLiteral("FrmSalesBill") : QStringLiteral("FrmSalesBillDG"));
    setWindowTitle(SB::Caption);
    m_handedId = req.openId;
    QList<Msg::Box> missing;
    // Read before openBill because build, showBill and the line calculations depend on taxPos, and
    // build also on freeQtyOpt. The list of boxes collected here is handed on to openBill.
    step(QStringLiteral("Loading "), [&] { settings = SB::ReadSettings(m_st, v, &missing); });
    openBill(missing);
}

FrmSalesBill::~FrmSalesBill() = default;

void FrmSalesBill::build()
{
    makeWindowBars(this);
    TxtDocPrefix->setMaxLength(20);
    makeHeadFields();

    makeLineGrid();
    // The third id column differs by layout: the tax code exists only with one godown, the line's
    // godown id only with a godown per line.
    hideColumns(
        {&BillLine::productId, &BillLine::unitId, isOne() ? Field(&BillLine::taxCode) : Field(&BillLine::gdnId)});
    // These columns exist only in the one-godown layout. Tax columns go when tax is taken in the
    // footer, and the free quantity column goes when its option is 2.
    if (isOne()) {
        if (settings.taxPos == SB::TaxInFooter)
            hideColumns({&BillLine::taxType, &BillLine::taxRate, &BillLine::taxVal});
        if (settings.freeQtyOpt == 2)
            hideColumns({&BillLine::freeQty});
    }
    cmbPrd = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrd"));
    cmbPrd->setEditable(true);
    CboUnit1->setEditable(true);
    cmbPrdTax = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrdTax"));
    cmbLineGdn = named<QComboBox>(Fg->viewport(), QStringLiteral("CboGdnLine"));
    // Ties a column to the list that opens on it and to the field that holds the chosen id. Both
    // layouts register all four, though the tax type and the line godown each have a column in
    // just one layout.
    m_lineLists = {{&BillLine::name, cmbPrd, &BillLine::productId},
                   {&BillLine::unit, CboUnit1, &BillLine::unitId},
                   {&BillLine::taxType, cmbPrdTax, &BillLine::taxCode},
                   {&BillLine::godown, cmbLineGdn, &BillLine::gdnId}};
    const QFont verdana(QStringLiteral("Verdana"));
    for (QWidget* w : std::initializer_list<QWidget*>{Fg, txtGrid, cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn})
        w->setFont(verdana);
    styleGrid({Fg, txtGrid, cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn}, {cmbPrd, cmbPrdTax, cmbLineGdn});

    TradeFooterBoxes::Kind kind;
    makeFooter(this, kind);
    billFillTaxTypes(CboTax);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, TxtFGRate, TxtFGVal, LblTotFG, LblTotMRP, LblRound, LblRndNet})
        w->hide();
    // With tax typed per line the footer tax boxes are hidden, the reverse of hiding the tax
    // columns above, so tax is entered in one place.
    if (isOne() && settings.taxPos == SB::TaxInLines)
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
            w->hide();
    TxtRound = named<QLineEdit>(this, QStringLiteral("TxtRound"));
    TxtRound->setReadOnly(true);
    TxtRound->setAlignment(Qt::AlignRight);
    LblGross->setProperty("tag", QStringLiteral("val"));
    LblNet->setProperty("tag", QStringLiteral("val"));

    makeDetailFields();

    QGridLayout* head = headRows(true);
    // The loop visits row 2, columns 2 and 5 of the head grid, hides the first and shows the
    // second. headRows must keep a widget in both cells, as itemAtPosition gives null for an empty
    // one.
    if (!isOne())
        for (int i = 0; i < 2; ++i)
            head->itemAtPosition(2, 2 + 3 * i)->widget()->setVisible(i == 1);
    // With a godown on each line the bill has no godown of its own, so the head's list is not
    // shown.
    CboGdn->setVisible(isOne());

    auto* foot = new QGridLayout;
    footerTopRows(foot);
    foot->addWidget(new QLabel(QStringLiteral("Rounded To"), this), 2, 2);
    foot->addWidget(TxtRound, 2, 3);
    foot->addWidget(new QLabel(QStringLiteral("Net"), this), 2, 5);
    foot->addWidget(LblNet, 2, 6, 1, 2);
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(Fg, 3);
    root->addLayout(foot);
    root->addLayout(detailRows());
    root->addLayout(WindowBuild::buttonRow(
        {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdSave, CmdsavePrint, CmdPrint, CmdCancel, CmdClose}));
    resize(783, 455);

    ListDropDown::install(CmbParty);
    // The line edits in this list exist only once their combo boxes are editable; before that
    // lineEdit() returns null and the install would crash. That is why setEditable comes earlier
    // in this method.
    for (QObject* o : std::initializer_list<QObject*>{TxtDocPrefix, TxtDocNo, DTPDate, TxtParty, CmbParty,
                                                      CmbParty->lineEdit(), CboGdn, CboCost, TxtDcNo, cmbPrd,
                                                      cmbPrd->lineEdit(), CboUnit1->lineEdit(), cmbPrdTax, cmbLineGdn})
        o->installEventFilter(this);
    watchGrid();
    addHeaderChecks();
    m_leave.add(TxtDcNo, [this] { return TxtDcNo_Validate(); });
    // Both boxes are watched for the key limits in eventFilter.
    for (QObject* o : std::initializer_list<QObject*>{TxtFrieghtValue, TxtDueDays})
        o->installEventFilter(this);
    wireDueDate(true);
    watchFooter();
    // Switching between cash and credit refills the party list, because the two choices draw on
    // different parties.
    wireCashChoice([this] {
        step(QStringLiteral("Populating "), [&] { fillList(CmbParty, SB::Parties(m_st, optCash->isChecked())); });
    });
}

void FrmSalesBill::fillLists()
{
    step(QStringLiteral("Populating "), [&] {
        fillList(CmbParty, SB::Parties(m_st, false));
        fillList(cmbPrd, QuotationDoc::Products(m_st));
        // Godowns are read once and fill both the head's list and the list that opens on a line.
        const QList<TradeDoc::Item> gdns = SalesDoc::Godowns(m_st);
        const QList<TradeDoc::Item> costs = SalesDoc::CostCentres(m_st);
        fillList(CboGdn, gdns);
        fillList(cmbLineGdn, gdns);
        fillList(CboCost, costs);
    });
    billFillTaxTypes(cmbPrdTax);
}

// --- the lines and totals

void FrmSalesBill::CalNet(int code)
{
    const QList<TradeLine> lines = typedLines();
    step(QStringLiteral("Calculating "),
         [&] { state.totals = SalesBillDoc::CalNet(m_st, lines, footerFields(), code, variant, settings.taxPos); });
    // The rollback restores the value the flag had on entry, so a call made while the window is
    // already busy does not clear the caller's flag.
    const QScopedValueRollback<bool> busy(m_busy, true);
    showFooterRun(state.totals.fields, code, TradeFooter::LOVal + 1);
    showTotals();
}

// The net shown is the rounded one, the same figure that is passed on when the bill is printed.
void FrmSalesBill::showTotals()
{
    LblGross->setText(LibFun01::FormatAmount(state.totals.gross));
    LblNet->setText(LibFun01::FormatAmount(state.totals.roundedNet));
    TxtRound->setText(LibFun01::FormatAmount(state.totals.roundOff));
}

// The line is filled for the bill's date, party and godown as they stand at this moment, so these
// should be settled before the product is taken.
bool FrmSalesBill::fillProduct(TradeLine& l, long long prdId)
{
    return SB::FillProduct(m_st, l, prdId, DTPDate->date(), state.ids.partyId, state.ids.gdnId, variant,
                           settings.taxPos);
}

// Returns false when a value is refused, and then lineChanged is not run. A product code goes to
// takeCode even when empty and returns from there. For other columns an empty text is accepted and
// changes nothing: clearing a quantity of 5 leaves 5, while typing 0 is handed to TakeQty.
// Discounts, tax value and free quantity have no refusal here.
bool FrmSalesBill::commitTo(TradeLine& l, int row, Field field, const QString& text)
{
    const double x = LibFun01::Val(text);
    const int tp = settings.taxPos;
    if (field == &BillLine::code)
        return takeCode(row, text, SB::TitleValidation);
    if (text.isEmpty())
        return true;
    bool ok = true;
    if (field == &BillLine::qty)
        ok = SB::TakeQty(l, x, variant, tp);
    else if (field == &BillLine::rate)
        ok = SB::TakeRate(l, x, variant, tp);
    else if (field == &BillLine::amount)
        ok = SB::TakeAmount(l, x, variant, tp);
    else if (field == &BillLine::discRate)
        SB::TakeDiscRate(l, x, variant, tp);
    else if (field == &BillLine::discVal)
        SB::TakeDiscVal(l, x, variant, tp);
    else if (field == &BillLine::taxRate)
        ok = SB::TakeTaxRate(l, x);
    else if (field == &BillLine::taxVal)
        SB::TakeTaxVal(l, x);
    else if (field == &BillLine::freeQty)
        l.freeQty = x;
    if (ok)
        lineChanged(row);
    return ok;
}

// --- the frame's hooks

void FrmSalesBill::clearDoc()
{
    clearHead();
    state.loaded = {};
    state.totals = {};
    setLines({});
    LblGross->clear();
    LblNet->clear();
    TxtRound->clear();
}

void FrmSalesBill::setDefaults()
{
    defaultHead({txtGrid, cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn, DTPFgDate, cboTaxType});
    state.lngLastRow = 0;
    CboTax->setCurrentIndex(0);
    step(QStringLiteral("SetDefault "),
         [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, SalesBillDoc::Kind)); });
}

// Returns false when the load fails or finds no bill; nothing on the window has been touched by
// then.
bool FrmSalesBill::showBill(long long spId, const QString& label)
{
    std::optional<SB::Bill> b;
    if (!step(label, [&] { b = SB::Load(m_st, spId, variant, settings.taxPos); }) || !b)
        return false;
    const QScopedValueRollback<bool> busy(m_busy, true);
    state.loaded = *b;
    showHead(*b, TradeFooter::LOVal + 1);
    showLoaded(b->lines, isOne() ? cmbPrdTax : nullptr);
    // The totals loaded with the bill are shown as they are; CalNet is not run, so opening a bill
    // does not recalculate it here.
    state.totals = b->totals;
    showTotals();
    return true;
}

// The footer tax boxes are hidden after openNew, so that a new bill with tax in its lines starts
// with them hidden, as build() left them.
void FrmSalesBill::enterNew()
{
    openNew();
    if (isOne() && settings.taxPos == SB::TaxInLines)
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
            w->hide();
}

// --- commands

void FrmSalesBill::CmdEdit_Click()
{
    // The bill's own date goes to the check, so a locked period refuses it.
    editBill(state.lngTrnId > 0 && SB::MayEditOrDelete(m_st, state.loaded),
             {txtGrid, cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn});
}

void FrmSalesBill::CmdDelete_Click()
{
    // A copy, so that the permission check and the delete work on the same bill even if the
    // window's state changes in between.
    const SB::Bill b = state.loaded;
    deleteBill(state.lngTrnId > 0 && SB::MayEditOrDelete(m_st, b), SB::MsgConfirmDelete,
               [&] { SalesBillDoc::Delete(m_st, b); });
}

void FrmSalesBill::CmdPrint_Click() { printShown(SalesBillDoc::Kind, state.totals.roundedNet); }

SB::Bill FrmSalesBill::input() const
{
    // Starting from the loaded bill keeps the values that the window has no box for; what follows
    // overwrites the parts the user can change.
    SB::Bill b = state.loaded;
    b.variant = variant;
    b.taxPos = settings.taxPos;
    readHead(b);
    // Set after readHead so that it has the last word: with a godown per line the bill's own
    // godown is 0.
    b.gdnId = isOne() ? state.ids.gdnId : 0;
    b.totals = state.totals;
    b.lines = typedLines();
    return b;
}

bool FrmSalesBill::CmdSave_Click()
{
    beginSave();
    SB::Bill b = input();
    const SB::Result r = SB::Save(m_st, b);
    // The date box takes the date held by the bill after the save call, and this happens before
    // the result is tested, so also when the save was refused.
    DTPDate->setDate(b.docDate);
    if (!r.saved())
        return refused(r.check);
    // Built from the local bill that was passed to Save, whose id and rounded net identify what
    // was just stored.
    m_saved = PrintRequest::of(SalesBillDoc::Kind, b.spId, b.totals.roundedNet);
    return savedBill(true);
}

void FrmSalesBill::CmdsavePrint_Click()
{
    if (CmdSave_Click())
        printSaved();
}

void FrmSalesBill::CmdClose_Click()
{
    // Raised first because close() delivers the close event before it returns, and the handling of
    // that event must already see the flag.
    m_closing = true;
    close();
}

// --- the challan read-in

bool FrmSalesBill::TxtDcNo_Validate()
{
    // Run by the field's leave check, which marks the window busy itself
    // and runs no check while the window moves the focus.
    if (!editing())
        return true;
    // A value here means the matter is settled and is returned at once; only an empty result goes
    // on to read a challan, whose id is then in linkDocId.
    if (const std::optional<bool> none =
            challanTyped([this](const QString& typed) { return SB::ChallanByNumber(m_st, typed); }, true))
        return *none;
    const long long dc = state.ids.linkDocId;
    // The bill as typed so far is the base, and ReadChallan works on it through the reference
    // captured below. Nothing reaches the window until the checks have let the read through.
    SB::Bill b = input();
    const std::optional<bool> checked =
        readChallanIn({SB::MsgDcUsed, SB::MsgDcOtherParty, [&] { return SB::BillOfChallan(m_st, dc, state.lngTrnId); },
                       [&] { return SB::ChallanParty(m_st, dc); }, [&] { return SB::ReadChallan(m_st, b, dc); }});
    if (checked)
        return *checked;
    const QScopedValueRollback<bool> busy(m_busy, true);
    // Done before the head is shown: the cash choice is wired to refill the party list, and a
    // later refill could drop the party just selected. A challan that is not cash leaves the
    // choice as it stands.
    if (b.cash)
        optCash->setChecked(true);
    showChallanHead(b);
    TxtFrieghtValue->setText(LibFun01::FormatAmount(b.freightVal));
    if (isOne()) {
        state.ids.gdnId = b.gdnId;
        // findData gives -1 for a godown that is not in the list, which leaves the box with no
        // selection while the id is still kept in the state.
        CboGdn->setCurrentIndex(CboGdn->findData(b.gdnId));
    }
    CmbFrieghtType->setEditText(b.freightType);
    setLines(b.lines);
    // Lowered by hand so that the recalculation and challanRead do not run as part of the filling;
    // the rollback still restores the entry value at the end.
    m_busy = false;
    CalNet();
    return challanRead();
}

// --- the grid

void FrmSalesBill::Fg_KeyPress(int key)
{
    const auto [row, col, line] = enteredCell();
    if (!line)
        return;
    TradeLine& l = *line;
    if (key == GridEditor::kEnterKey) {
        // Enter moves to the next input column; past the last one it goes to column 1, the product
        // code, of the same row.
        const int next = nextInputColumn(col);
        setGridCell(row, next >= m_cols.size() ? 1 : next);
        return;
    }
    if (m_cols[col].kind == 3)
        return;
    const auto field = m_cols[col].field;
    if (col > column(&BillLine::name) && !l.isProduct()) {
        DocSteps::info(QStringLiteral("Please select the product first."), SB::TitleValidation);
        return;
    }
    // The columns open in order: a quantity before what follows it, an amount
    // before the discounts, a discount short of the amount before the tax.
    const QString gate =
        col > column(&BillLine::qty) && l.qty.value_or(0) == 0 && l.isProduct()
            ? QStringLiteral("Quantity can not be zero.")
        : col >= column(&BillLine::discRate) && l.amount.value_or(0) == 0 && l.isProduct()
            ? QStringLiteral("Amount can not be zero.")
        : col > column(&BillLine::discVal) && l.isProduct() && l.discVal.value_or(0) == l.amount.value_or(0)
            ? QStringLiteral("Discount can not be same as Amount.")
            : QString();
    if (!gate.isEmpty() && field != &BillLine::godown) {
        Msg::show({SB::TitleValidationCap, gate, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        return;
    }
    if (key == GridEditor::kApostropheKey)
        return;
    state.blnEnterPressed = false;
    // A column with a list opens it; only when openLineList returns false does the plain text
    // editor open.
    if (!openLineList(l, col, key, cellText(row, col)))
        openTextEditor(key, numberColumn(col));
}

bool FrmSalesBill::cashParties() const { return optCash->isChecked(); }

// Rows out of range and rows without a product pass, so an empty entry row does not hold the user
// back. A product line needs a total above zero, and an unset total counts as zero.
bool FrmSalesBill::checkGridRow(int row)
{
    if (row < 0 || row >= state.lines.size() || !state.lines[row].isProduct() ||
        state.lines[row].totAmount.value_or(0) > 0)
        return true;
    DocSteps::info(QStringLiteral("Amount should not be less than or zero."), SB::TitleValidation);
    return false;
}

void FrmSalesBill::productListed(int row, int col, const QString& listed)
{
    state.lines[row].name = listed;
    m_grid->rowsChanged(row);
    moveTo(row, col + 1);
}

// Returns false only when the godown choice is refused. If no listed unit matches, the line keeps
// its unit and the result is still true.
bool FrmSalesBill::listTaken(QComboBox* list, TradeLine& l)
{
    if (list == CboUnit1) {
        if (const std::optional<TradeDoc::Item> u = listedUnit())
            step(QStringLiteral("Key Press "), [&] {
                SB::ChangeUnit(m_st, l, u->id, u->name, DTPDate->date(), state.ids.partyId, state.ids.gdnId, variant,
                               settings.taxPos);
            });
    } else if (list == cmbPrdTax) {
        // Only the code and type are stored here, so choosing CST sets code 2; the line's amounts
        // are not worked out in this branch.
        l.taxCode = cmbPrdTax->currentData().toInt();
        l.taxType = LineTaxKind::Of(cmbPrdTax->currentText());
    } else if (list == cmbLineGdn) {
        if (!godownChosen(cmbLineGdn))
            return false;
        step(QStringLiteral("Key Press "), [&] {
            SB::TakeGodown(m_st, l, cmbLineGdn->currentData().toLongLong(), cmbLineGdn->currentText(), DTPDate->date(),
                           state.ids.partyId);
        });
    }
    return true;
}

// --- events

bool FrmSalesBill::eventFilter(QObject* watched, QEvent* event)
{
    // The lists see each event first, and a value from them ends the handling. Below, returning
    // true swallows the key before the box gets it: in the due days "7" and Backspace pass, while
    // a letter or a minus sign is dropped. Whatever is not swallowed goes on to fieldEvent.
    if (const std::optional<bool> taken = listEvent(watched, event, lineListBoxes()))
        return *taken;
    if (event->type() == QEvent::KeyPress) {
        // Amounts take the decimal point, the slash and digits; the due days
        // digits only; the challan number no apostrophe.
        const int key = GridEditor::typedKey(static_cast<QKeyEvent*>(event));
        const bool digit = key >= '0' && key <= '9';
        if ((footerCode(watched) >= 0 || watched == TxtFrieghtValue) && !GridEditor::numberKey(key))
            return true;
        if (watched == TxtDueDays && !digit && key != GridEditor::kNoKey && key != GridEditor::kBackspaceKey &&
            key != GridEditor::kEnterKey)
            return true;
        if (watched == TxtDcNo && key == GridEditor::kApostropheKey)
            return true;
    }
    return fieldEvent(watched, event);
}
