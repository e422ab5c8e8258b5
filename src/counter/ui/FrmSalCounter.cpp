/*
 * Runs a day's counter sales: many customers' open slips are edited together in one grid, then one
 * slip at a time is turned into a bill. CmdStart_Click fixes the date and loads the day; a typed
 * cell goes through gridKey, openEditor and ValidateGridCell or confirmList into state.lines, and
 * recompute redraws the grid and totals. CmdFinBil_Click narrows the grid to one slip,
 * CmdSave_Click bills it and the day is loaded again. state.lines is the shared model behind all
 * of this, and its last row is an empty one kept for the next entry.
 */
#include "counter/ui/FrmSalCounter.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/FrmScrollSet.h"
#include "core/ui/GridEditor.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "masters/MasterLookups.h"
#include "counter/CounterBill.h"
#include "counter/CounterPrint.h"
#include "sales/ui/FrmPatInfo.h"
#include "counter/ui/frmSalCntBalQty.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "trade/LineEntry.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

const QString kCntTitleMessage = QStringLiteral("Message");
const QString kCntTitleVal = QStringLiteral("Validation message");
const QString kCntTitleValM = QStringLiteral("Validation Message");
const QString kCntTitleInformative = QStringLiteral("Informative message");
const QString kCntDateFormat = QStringLiteral("dd/MMM/yyyy");

QString cntAmount(double v) { return LibFun01::FormatAmount(v, 2); }
QString cntPlain(double v) { return QString::number(v, 'g', 15); }
// Sums and comparisons with zero go through this rounding, so a stray 0.004 counts as 0.
double cntMoney(double v) { return LibFun01::RoundAmount(v, 2); }
void cntInfo(const QString& text, const QString& title) { Msg::show({title, text, Msg::Icon::Information}); }
void cntWarn(const QString& text) { Msg::show({kCntTitleValM, text, Msg::Icon::Warning}); }

struct cntTaxItem {
    const char* name;
    int code;
};
// The code is what a line stores and what both tax lists carry as item data. There is no entry for
// 5, so cntTaxName(5) gives an empty string and the cell stays blank.
constexpr cntTaxItem kCntTaxTypes[] = {{"VATE", 1}, {"CST", 2}, {"LST", 3}, {"RST", 4}, {"VATI", 6}};
QString cntTaxName(int code)
{
    for (const cntTaxItem& t : kCntTaxTypes)
        if (t.code == code)
            return QString::fromLatin1(t.name);
    return {};
}

DocWindow::Texts counterTexts()
{
    DocWindow::Texts t;
    t.errorTitle = kCntTitleMessage;
    t.askOnClose = true;
    t.exitMsg = QStringLiteral("Are you sure to exit?");
    return t;
}

}  // namespace

// build must come first, because ResetBill and the ticker use the widgets and the timer it makes.
// The entry widgets then stay disabled until CmdStart_Click enables them, so no slip is touched
// before a date is fixed. If the tax setting cannot be read, state.taxOnRate keeps its initial
// value.
FrmSalCounter::FrmSalCounter(AppState& st, QWidget* parent) : TradeDocWindow(st, state, counterTexts(), parent)
{
    setObjectName(QStringLiteral("FrmSalCounter"));
    setWindowTitle(QStringLiteral("Counter Sales"));
    build();
    ResetBill();
    ErrorBox::guard(QStringLiteral("Loading"), [&] { state.taxOnRate = CounterSlips::TaxOnRate(m_st); });
    for (QWidget* w : std::initializer_list<QWidget*>{TxtCustNo, CmdFinBil, LVWCust, Fg, TxtDiscRate, TxtDiscVal,
                                                      TxtSTaxRate, TxtSTaxVal, TxtAORate, TxtAOVal, TxtLORate, TxtLOVal,
                                                      txtRmk, CboTax, CmdSave, CmdPrint, CmdCancel})
        w->setEnabled(false);
    BuildExpiryTicker();
}

FrmSalCounter::~FrmSalCounter() = default;

int FrmSalCounter::docKind() const { return CounterBill::kDocId; }

// Tells openEditor whether to seed the text box as a number. The range from quantity to tax value
// holds figures except for the tax type, which is picked from a list.
bool FrmSalCounter::numberColumn(int col) const
{
    return col == ColCustNo || (col >= ColQty && col <= ColTaxVal && col != ColTaxType);
}

void FrmSalCounter::build()
{
    DTPDate = WindowBuild::dateField(this, QStringLiteral("DTPDate"));
    // A document date already set in the application state wins; today's date is used when that
    // one is not valid.
    DTPDate->setDate(m_st.gdtDocDate.isValid() ? m_st.gdtDocDate : QDate::currentDate());
    CmdStart = WindowBuild::button(this, QStringLiteral("&Start"), QStringLiteral("CmdStart"));
    TxtCustNo = named<QLineEdit>(this, QStringLiteral("TxtCustNo"));
    CmdFinBil = WindowBuild::button(this, QStringLiteral("&Finalise Bill"), QStringLiteral("CmdFinBil"));
    LblPatName = named<QLabel>(this, QStringLiteral("LblPatName"));
    LblDrName = named<QLabel>(this, QStringLiteral("LblDrName"));
    LVWCust = named<QTreeWidget>(this, QStringLiteral("LVWCust"));
    LVWCust->setRootIsDecorated(false);
    LVWCust->setHeaderLabels({QStringLiteral("SrNo"), QStringLiteral("CustNo"), QStringLiteral("Patient Name"),
                              QStringLiteral("Amount"), QStringLiteral("PatId")});
    LVWCust->setColumnHidden(0, true);
    LVWCust->setColumnHidden(4, true);
    LVWCust->setColumnWidth(1, 50);
    LVWCust->setColumnWidth(2, 100);
    LVWCust->setColumnWidth(3, 1);

    using M = RowsModel<GridLine>;
    // Builds one text function for each column. The column number is captured by value, so each
    // function keeps its own while the loop that fills cols moves on.
    const auto cell = [this](int c) {
        return [this, c](const GridLine& g, int r) -> QString {
            const CounterSlips::Line& l = g.line;
            // The entry row shows blanks in place of 0.00, so a row with no product does not look
            // like a line with zero figures.
            const bool has = !g.empty();
            switch (c) {
            case ColSr: return QString::number(r + 1);
            // The number appears once FindCustomerSlip has tied the line to a slip; until then
            // salCntId is 0 and the cell is blank.
            case ColCustNo: return l.salCntId > 0 ? QString::number(l.custNo) : QString();
            case ColCode: return g.code;
            case ColName: return g.name;
            case ColBatch: return l.batchNo;
            case ColExpiry: return l.expDate;
            case ColUnit: return g.unitName;
            case ColQty: return has ? cntPlain(l.qty) : QString();
            case ColFree: return has ? cntAmount(l.qty1) : QString();
            case ColRate: return has ? cntAmount(l.rate) : QString();
            case ColAmount: return has ? cntAmount(l.amount()) : QString();
            case ColDiscRate: return has ? cntAmount(l.disc1Rate) : QString();
            case ColDiscVal: return has ? cntAmount(l.disc1Val) : QString();
            case ColTaxType: return cntTaxName(l.taxType);
            case ColTaxRate: return has ? cntAmount(l.taxRate) : QString();
            case ColTaxVal: return has ? cntAmount(l.taxVal) : QString();
            case ColTotal: return has ? cntAmount(l.total()) : QString();
            case ColPrdId: return has ? QString::number(l.prdId) : QString();
            case ColAvail: return cntPlain(g.avail);
            case ColUnitId: return QString::number(l.unitId);
            case ColNoCtrl: return l.noCtrl;
            case ColBatchRate: return cntAmount(g.batchRate);
            case ColPrdEntId: return QString::number(l.prdEntId);
            case ColMrp: return has ? cntAmount(l.mrpRate) : QString();
            case ColTaxCode: return l.taxType ? QString::number(l.taxType) : QString();
            case ColBasMrp: return cntAmount(l.basMrp);
            case ColSalCntId: return QString::number(l.salCntId);
            case ColSalCntDetId: return QString::number(l.salCntDetId);
            default: return {};
            }
        };
    };
    const QStringList heads{QStringLiteral("Sr."),          QStringLiteral("CustNo"),    QStringLiteral("Prod.Code"),
                            QStringLiteral("Product Name"), m_st.gstrCapBatch.trimmed(), m_st.gstrCapExpiry.trimmed(),
                            QStringLiteral("Unit"),         QStringLiteral("Qty"),       QStringLiteral("Free Qty"),
                            QStringLiteral("Rate"),         QStringLiteral("Amount"),    QStringLiteral("Disc Rate"),
                            QStringLiteral("Disc value"),   QStringLiteral("TaxType"),   QStringLiteral("STax Rate"),
                            QStringLiteral("STax value"),   QStringLiteral("Tot Amount")};
    QList<M::Column> cols;
    for (int c = 0; c < ColCount; ++c) {
        // The list names the first 17 columns in the order of the column constants. MRP lies
        // beyond them and gets its heading here, and the remaining ones have none. A new visible
        // column must keep list and constants in step.
        const QString head = c < heads.size() ? heads[c] : (c == ColMrp ? QStringLiteral("MRP") : QString());
        const bool right = (c >= ColQty && c <= ColTotal) || c == ColMrp;
        cols << M::Column(head, cell(c), {}, right ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment());
    }
    m_model = new M(cols, {}, this);
    makeGrid(m_model);
    // Tab walks the cells and Esc is the window's, as on the counter's grid.
    Fg->setTabKeyNavigation(true);
    KeyFilter::setEscapeStays(Fg, false);
    Fg->setProperty("tag", QStringLiteral("NOENTER"));
    // These columns carry ids and working figures of the line. They remain in the model so that
    // column numbers stay fixed, and are hidden from the user.
    for (int c : {ColSr, ColPrdId, ColAvail, ColUnitId, ColNoCtrl, ColBatchRate, ColPrdEntId, ColTaxCode, ColBasMrp,
                  ColSalCntId, ColSalCntDetId})
        Fg->setColumnHidden(c, true);
    // The list is a child of the viewport, so its position is counted in the same coordinates as
    // the cells it is laid over.
    cmbPrd = WindowBuild::listField(Fg->viewport(), QStringLiteral("cmbPrd"), true);
    CboUnit1->setEditable(true);
    for (QComboBox* c : {CboUnit1, cboTaxType})
        c->setInsertPolicy(QComboBox::NoInsert);
    DTPFgDate->setDisplayFormat(kCntDateFormat);
    for (QWidget* e : std::initializer_list<QWidget*>{txtGrid, cmbPrd, CboUnit1, cboTaxType, DTPFgDate}) {
        e->setProperty("tag", QStringLiteral("NOENTER"));
        e->hide();
    }
    // The product list is the counter's own editor; the lists drop down as
    // they open, and keys typed in a dropped list reach the window too.
    m_gridKind.checkWhenEditorsLeft = true;
    m_gridKind.textEditorLeftFocusesGrid = false;
    m_gridKind.editors = {cmbPrd};
    watchGrid();
    watchListEditors();
    // Keys can arrive at the combo box, at its line edit or at the dropped view. productListEvent
    // tests for all three, so each needs the filter.
    for (QObject* o : std::initializer_list<QObject*>{cmbPrd, cmbPrd->lineEdit(), cmbPrd->view()})
        o->installEventFilter(this);
    // A row is as tall as the product list, so the editor fits the cell when it opens over it.
    Fg->verticalHeader()->setDefaultSectionSize(cmbPrd->sizeHint().height());
    FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));

    LblGross = named<QLabel>(this, QStringLiteral("LblGross"));
    LblNet = named<QLabel>(this, QStringLiteral("LblNet"));
    LblToDayAmt = named<QLabel>(this, QStringLiteral("LblToDayAmt"));
    // The event filter on each footer box is what lets eventFilter refuse keys that do not belong
    // in a number.
    const auto box = [this](const char* name) {
        auto* e = named<QLineEdit>(this, QString::fromLatin1(name));
        e->installEventFilter(this);
        return e;
    };
    TxtDiscRate = box("TxtDiscRate");
    TxtDiscVal = box("TxtDiscVal");
    TxtSTaxRate = box("TxtSTaxRate");
    TxtSTaxVal = box("TxtSTaxVal");
    TxtAORate = box("TxtAORate");
    TxtAOVal = box("TxtAOVal");
    TxtLORate = box("TxtLORate");
    TxtLOVal = box("TxtLOVal");
    // The position in this list is the field number given to footerChanged and kept in
    // state.changed. showFooter lists the boxes in the same order and compares against that
    // number, so both lists must change together. Rates sit at even places and their values right
    // after them, which the layout loop below relies on: i = 1 takes boxes 2 and 3, the tax pair.
    const QList<QLineEdit*> footerBoxes{TxtDiscRate, TxtDiscVal, TxtSTaxRate, TxtSTaxVal,
                                        TxtAORate,   TxtAOVal,   TxtLORate,   TxtLOVal};
    // textEdited fires for the user's typing and not for setText. With textChanged, the figures
    // written by showFooter would come back here as new edits.
    for (int i = 0; i < footerBoxes.size(); ++i)
        connect(footerBoxes[i], &QLineEdit::textEdited, this, [this, i] { footerChanged(i); });
    txtRmk = named<QLineEdit>(this, QStringLiteral("txtRmk"));
    CboTax = WindowBuild::listField(this, QStringLiteral("CboTax"), false);
    ListDropDown::install(CboTax);
    // Both lists get the same names and codes. openEditor finds the line's type by this item data,
    // and confirmList reads the chosen code from it.
    for (const cntTaxItem& t : kCntTaxTypes) {
        CboTax->addItem(QString::fromLatin1(t.name), t.code);
        cboTaxType->addItem(QString::fromLatin1(t.name), t.code);
    }
    CmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));
    CmdPrint = WindowBuild::button(this, QStringLiteral("Save && &Print"), QStringLiteral("CmdPrint"));
    CmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("CmdCancel"));
    CmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("CmdClose"));
    lblExpiring = named<QLabel>(this, QStringLiteral("lblExpiring"), QStringLiteral("Expiring by"));
    lblExpiring->installEventFilter(this);
    picExpiring = named<QLabel>(this, QStringLiteral("picExpiring"));
    picExpiring->setFont(QFont(QStringLiteral("Courier")));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each tick moves the strip one step and shows the result; BuildExpiryTicker sets the interval
    // and starts the timer.
    connect(Timer1, &QTimer::timeout, this, [this] { picExpiring->setText(m_strip.step()); });

    // Layout: the date and customer bar, the open customers beside the grid,
    // the footer, the commands and the ticker.
    auto* top = new QHBoxLayout;
    top->addWidget(WindowBuild::captionFor(DTPDate, QStringLiteral("Date")));
    top->addWidget(DTPDate);
    top->addWidget(CmdStart);
    top->addWidget(WindowBuild::captionFor(TxtCustNo, QStringLiteral("Customer No.")));
    top->addWidget(TxtCustNo);
    top->addWidget(CmdFinBil);
    top->addWidget(new QLabel(QStringLiteral("Patient :"), this));
    top->addWidget(LblPatName, 1);
    top->addWidget(new QLabel(QStringLiteral("Doctor Name :"), this));
    top->addWidget(LblDrName, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(LVWCust);
    middle->addWidget(Fg, 4);
    auto* foot = new QGridLayout;
    const QStringList captions{QStringLiteral(" Discount "), QStringLiteral("Tax"), QStringLiteral("Add Other"),
                               QStringLiteral("Less Other")};
    for (int i = 0; i < 4; ++i) {
        foot->addWidget(new QLabel(captions[i], this), 0, i * 2, 1, 2);
        foot->addWidget(footerBoxes[i * 2], 1, i * 2);
        foot->addWidget(footerBoxes[i * 2 + 1], 1, i * 2 + 1);
    }
    foot->addWidget(CboTax, 2, 2, 1, 2);
    foot->addWidget(new QLabel(QStringLiteral("Gross"), this), 0, 8);
    foot->addWidget(LblGross, 0, 9);
    foot->addWidget(new QLabel(QStringLiteral("Current Net :"), this), 1, 8);
    foot->addWidget(LblNet, 1, 9);
    foot->addWidget(new QLabel(QStringLiteral("Todays Total Amount :"), this), 2, 8);
    foot->addWidget(LblToDayAmt, 2, 9);
    foot->addWidget(new QLabel(QStringLiteral("Narration"), this), 3, 0);
    foot->addWidget(txtRmk, 3, 1, 1, 7);
    auto* ticker = new QHBoxLayout;
    ticker->addWidget(lblExpiring);
    ticker->addWidget(picExpiring, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(middle, 1);
    main->addLayout(foot);
    auto* commands = WindowBuild::buttonRow({CmdSave, CmdPrint, CmdCancel, CmdClose});
    commands->insertWidget(0, new QLabel(QStringLiteral("Press 'F3' to add new Customer"), this));
    main->addLayout(commands);
    main->addLayout(ticker);
    resize(796, 478);

    connect(CmdStart, &QPushButton::clicked, this, &FrmSalCounter::CmdStart_Click);
    connect(CmdFinBil, &QPushButton::clicked, this, &FrmSalCounter::CmdFinBil_Click);
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(false); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdSave_Click(true); });
    connect(CmdCancel, &QPushButton::clicked, this, &FrmSalCounter::CmdCancel_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmSalCounter::closeAsked);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 works wherever the focus is inside this window, including in a cell editor, but not from
    // another window.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, &FrmSalCounter::newCustomer);
    TxtCustNo->setValidator(nullptr);
    // Digits are enforced key by key in eventFilter, so the field has no validator.
    TxtCustNo->installEventFilter(this);
    // Methods that index state.lines by the grid's current row count on there being at least one
    // row, so the empty entry row is there from the start.
    state.lines = {GridLine{}};
    refreshGrid();
}

// Slip reads, day totals, product rates and the bill all take their date from here. CmdStart_Click
// disables the field, so the loaded lines and the date stay matched.
QDate FrmSalCounter::counterDate() const { return DTPDate->date(); }

// Giving the model new rows can lose the current cell, so it is noted before and set again after.
// The row is held within the new list: with the cursor on row 4 of five rows, removing one row
// puts it on row 3. m_gridMoving is true meanwhile, which marks the move as the program's own.
void FrmSalCounter::refreshGrid()
{
    const QModelIndex at = Fg->currentIndex();
    const QScopedValueRollback<bool> moving(m_gridMoving, true);
    m_model->setRows(state.lines);
    if (at.isValid())
        Fg->setCurrentIndex(m_model->index(qMin(at.row(), int(state.lines.size()) - 1), at.column()));
}

// Moves the cursor from code. The inner block ends the m_gridMoving mark as soon as the cell is
// set, and the rollback restores the earlier value, so nested moves work. The last row is then
// noted by hand to match the new position.
void FrmSalCounter::moveTo(int r, int c)
{
    {
        const QScopedValueRollback<bool> moving(m_gridMoving, true);
        setGridCell(r, c);
    }
    m_frame.lngLastRow = r;
}

// --- states and commands

void FrmSalCounter::ResetBill()
{
    // Clears what belongs to the bill just handled: the names, the doctor, the billing mark and
    // any open editor. Lines and the list of open slips are not touched here; CmdSave_Click
    // reloads them after a saved bill.
    CmdClose->setEnabled(true);
    for (QWidget* e : std::initializer_list<QWidget*>{txtGrid, cmbPrd, CboUnit1, cboTaxType, DTPFgDate})
        e->hide();
    LblPatName->clear();
    LblDrName->clear();
    state.slip.patName.clear();
    state.slip.drName.clear();
    m_frame.ids.doctorId = 0;
    // -1 stands for no footer box, so the next recalculation does not treat an old field as the
    // one being typed in.
    state.changed = -1;
    state.billing = false;
    m_frame.lngLastRow = 0;
}

// Opens the day. The date is first checked against the financial year's two ends, and from then on
// it is locked, because the grid and the slip list hold data read for that date.
void FrmSalCounter::CmdStart_Click()
{
    DTPDate->setDate(LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, DTPDate->date()));
    // This enables all child widgets at once, so the ones that must stay off have to be disabled
    // after the loop. Save and Print wait for CmdFinBil_Click to load a slip with lines.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);
    DTPDate->setEnabled(false);
    CmdStart->setEnabled(false);
    CmdSave->setEnabled(false);
    CmdPrint->setEnabled(false);
    state.started = true;
    // Closing comes before both reads, so that a slip closed here is not listed or loaded as still
    // open.
    closeBilledSlips();
    ListOpenSlips();
    loadDay();
    Fg->setFocus();
    moveTo(0, ColCustNo);
}

// Slips whose bills stood when the counter stopped are closed, and each
// is told.
void FrmSalCounter::closeBilledSlips()
{
    // The list stays empty when the work fails, so the loop after it then shows nothing.
    QList<CounterBill::Repaired> closed;
    ErrorBox::guard(QStringLiteral("Loading"), [&] { closed = CounterBill::CloseBilledSlips(m_st, counterDate()); });
    for (const CounterBill::Repaired& c : closed)
        cntInfo(CounterBill::RepairedText(c.custNo, c.docNo), kCntTitleMessage);
}

// What the grid holds before a command reloads it: the open editor's value
// confirmed as Enter would, and the current line stored. False, with the
// focus back in the grid, when either is refused.
bool FrmSalCounter::storeGridWork()
{
    // Before Start there is no slip work to keep, and the callers may go on.
    if (!state.started)
        return true;
    QWidget* open = nullptr;
    for (QWidget* e : std::initializer_list<QWidget*>{txtGrid, cmbPrd, CboUnit1, cboTaxType, DTPFgDate})
        if (e->isVisible())
            open = e;
    // A blank text box is left out here and just hidden further down. Sent through txtGrid_Enter
    // on a code cell, it would delete the line, although the user may merely have opened the box.
    if (open == txtGrid && !txtGrid->text().trimmed().isEmpty())
        txtGrid_Enter();
    else if (open == DTPFgDate)
        DTPFgDate_Enter();
    else if (auto* list = qobject_cast<QComboBox*>(open))
        listEditor_Enter(list);
    else if (open)
        open->hide();
    // An editor that is still visible after its Enter step means its value was refused. In that
    // case the line check is skipped, so no message about the line follows and nothing is stored.
    if ((open && open->isVisible()) || !CheckLineBeforeSave(gridRow())) {
        if (open && open->isVisible())
            open->setFocus();
        else
            Fg->setFocus();
        return false;
    }
    return true;
}

// Replaces the grid only after the whole read has succeeded. When it fails, the lines on screen
// stay as they were.
void FrmSalCounter::loadDay()
{
    QList<CounterSlips::Line> stored;
    if (ErrorBox::guard(QStringLiteral("Loading"),
                        [&] { stored = CounterSlips::DayLines(*m_st.gcnDatWk, counterDate()); }))
        LoadSlipLines(stored);
}

// Turns stored lines into grid rows by adding names, units and stock. Ids are gathered first, so
// products, balances and open slip quantities are each asked for once for the whole list and not
// once per line.
void FrmSalCounter::LoadSlipLines(const QList<CounterSlips::Line>& stored)
{
    state.lines.clear();
    ErrorBox::guard(QStringLiteral("Loading"), [&] {
        QList<long long> prdIds, batchIds;
        for (const auto& l : stored) {
            prdIds << l.prdId;
            // Balances are kept per batch, so lines without batch control are left out here and
            // get no available quantity.
            if (l.batchControl())
                batchIds << l.prdEntId;
        }
        const auto products = MasterLookups::ProductCodesNames(m_st, prdIds, QStringLiteral("Loading"));
        const auto units = prdIds.isEmpty() ? QHash<long long, QString>{}
                                            : MasterLookups::UnitShortNames(m_st, QStringLiteral("Loading"));
        const auto balances = batchIds.isEmpty()
                                  ? QHash<long long, StockMath::BatchBalance>{}
                                  : mdlPhrmTmp::BatchBalances(*m_st.gcnYear, m_st.gintNewId, m_st.gintOldId, batchIds,
                                                              m_st.gdtToDate, 1, m_st.gintLocId, QStringLiteral("CL"));
        const auto onSlips = CounterSlips::OnOpenSlips(*m_st.gcnDatWk, batchIds, 0);
        for (const auto& l : stored) {
            GridLine g;
            g.line = l;
            g.code = products.value(l.prdId).code;
            g.name = products.value(l.prdId).name;
            g.unitName = units.value(l.unitId);
            if (l.batchControl()) {
                // Free stock is the batch balance less what open slips hold, with the line's own
                // quantity added back so that it does not count against itself. With a balance of
                // 100, 30 on open slips and 10 of those on this line, 80 is available to it.
                g.avail = cntMoney(balances.value(l.prdEntId).balance() - onSlips.value(l.prdEntId) + l.basQty);
                // SaveCounterSlip stores a positive batch rate in basMrp, and it is read back from
                // there.
                g.batchRate = l.basMrp;
            }
            state.lines << g;
        }
    });
    // Added outside the guard, so the entry row exists even when a lookup failed halfway or there
    // were no stored lines.
    state.lines << GridLine{};
    refreshGrid();
    CalcBillTotals();
}

// Fills the list beside the grid. Both the widget and state.openSlips are emptied before the read,
// so a failed read leaves both empty and not out of step with each other.
void FrmSalCounter::ListOpenSlips()
{
    LVWCust->clear();
    state.openSlips.clear();
    ErrorBox::guard(QStringLiteral("Loading"),
                    [&] { state.openSlips = CounterSlips::OpenSlips(*m_st.gcnDatWk, counterDate()); });
    int i = 0;
    // Items are added in the order of state.openSlips, and RecalcSlipAmounts pairs the two by
    // position. Sorting the widget alone would put amounts beside the wrong customer.
    for (const auto& o : state.openSlips)
        new QTreeWidgetItem(LVWCust, {QString::number(++i), QString::number(o.custNo), o.patName, cntAmount(o.amount),
                                      QString::number(o.salCntId)});
}

// Works each amount out from the lines in the grid, without reading the database, so that edits
// show at once. Lines totalling 40.00 and 12.50 for the same customer give 52.50. Lines not yet
// tied to a slip are left out.
void FrmSalCounter::RecalcSlipAmounts()
{
    for (int i = 0; i < state.openSlips.size() && i < LVWCust->topLevelItemCount(); ++i) {
        double sum = 0;
        for (const GridLine& g : state.lines)
            if (g.line.salCntId > 0 && g.line.custNo == state.openSlips[i].custNo)
                sum += cntMoney(g.line.total());
        LVWCust->topLevelItem(i)->setText(3, cntAmount(sum));
    }
}

// Reads the eight boxes back into figures. The values fill the structure by position, so their
// order here must follow its fields: rate, then value, for each pair.
CounterSlips::Footer FrmSalCounter::footer() const
{
    const auto v = [](const QLineEdit* e) { return LibFun01::Val(e->text()); };
    return {v(TxtDiscRate), v(TxtDiscVal), v(TxtSTaxRate), v(TxtSTaxVal),
            v(TxtAORate),   v(TxtAOVal),   v(TxtLORate),   v(TxtLOVal)};
}

void FrmSalCounter::showFooter(const CounterSlips::Footer& f)
{
    const QList<std::pair<QLineEdit*, double>> boxes{
        {TxtDiscRate, f.discRate}, {TxtDiscVal, f.discVal}, {TxtSTaxRate, f.taxRate}, {TxtSTaxVal, f.taxVal},
        {TxtAORate, f.aoRate},     {TxtAOVal, f.aoVal},     {TxtLORate, f.loRate},    {TxtLOVal, f.loVal}};
    // The box being typed in is left alone. Otherwise a typed 5 would turn into 5.00 at once and
    // the cursor would jump while the user is still writing. Once the focus has left it, it is
    // formatted like the others.
    for (int i = 0; i < boxes.size(); ++i)
        if (i != state.changed || !boxes[i].first->hasFocus())
            boxes[i].first->setText(cntAmount(boxes[i].second));
}

// Runs after each change to a line or the footer: the gross is summed, ApplyFooter brings the
// footer in line with it, and the net follows. state.changed tells ApplyFooter which box the user
// typed in. The day's billed total is read from the database each time as well, and shows 0 if
// that read fails.
void FrmSalCounter::CalcBillTotals()
{
    double gross = 0;
    for (const GridLine& g : state.lines)
        if (!g.empty())
            gross += cntMoney(g.line.total());
    // The sum is rounded again because adding rounded doubles can still leave a tiny remainder,
    // which would upset the test for a zero gross in footerChanged.
    state.gross = cntMoney(gross);
    LblGross->setText(cntAmount(state.gross));
    CounterSlips::Footer f = footer();
    CounterSlips::ApplyFooter(f, state.gross, state.changed);
    showFooter(f);
    LblNet->setText(cntAmount(CounterSlips::Net(f, state.gross)));
    double today = 0;
    ErrorBox::guard(QStringLiteral("Loading"),
                    [&] { today = CounterSlips::DayBilledTotal(*m_st.gcnDatWk, counterDate()); });
    LblToDayAmt->setText(cntPlain(today));
}

void FrmSalCounter::footerChanged(int field)
{
    // The field is noted even when the gross is zero, so a figure typed before the first line
    // still counts as the latest edit. Without a gross there is nothing to work out, and the other
    // boxes stay as they are.
    state.changed = field;
    if (state.gross == 0)
        return;
    CalcBillTotals();
}

void FrmSalCounter::newCustomer()
{
    if (!state.started)
        return;
    FrmPatInfo dlg(m_st, counterDate(), FrmPatInfo::CounterMode, 0, this);
    dlg.exec();
    // Closing the dialog without adding anyone leaves the slip list as it was and saves a read.
    if (dlg.blnAddNew)
        ListOpenSlips();
}

// Replaces the day's lines with those of one customer's slip, ready for billing. The open editor
// and current line are stored first, because LoadSlipLines rebuilds all rows from the database and
// unsaved work would be lost.
void FrmSalCounter::CmdFinBil_Click()
{
    if (!storeGridWork())
        return;
    // Text that is blank or not a whole number converts to 0, so it ends in the same prompt as a
    // missing number.
    const long long custNo = TxtCustNo->text().trimmed().toLongLong();
    if (custNo <= 0) {
        cntInfo(QStringLiteral("Enter Customer No."), kCntTitleMessage);
        TxtCustNo->setFocus();
        return;
    }
    std::optional<CounterSlips::Slip> slip;
    QList<CounterSlips::Line> stored;
    if (!ErrorBox::guard(QStringLiteral("Loading"), [&] {
            slip = CounterSlips::OpenSlip(*m_st.gcnDatWk, counterDate(), custNo);
            if (slip)
                stored = CounterSlips::SlipLines(*m_st.gcnDatWk, slip->salCntId);
        }))
        return;
    // With no open slip for the number, an empty one is used; the names go blank and the grid
    // shows just the entry row.
    state.slip = slip.value_or(CounterSlips::Slip{});
    LblPatName->setText(state.slip.patName);
    LblDrName->setText(state.slip.drName);
    m_frame.ids.doctorId = state.slip.drActId;
    LoadSlipLines(stored);
    // One row is the empty entry row, so two or more mean that the slip has at least one line to
    // bill.
    if (state.lines.size() >= 2) {
        CmdSave->setEnabled(true);
        CmdPrint->setEnabled(true);
        state.billing = true;
    }
}

// Collects the grid, the footer and the names into one input, has it validated, then saves it as a
// bill. It reports through state.finalised, which starts false so that each early return counts as
// not billed.
void FrmSalCounter::FinaliseCounterBill()
{
    state.finalised = false;
    txtGrid->hide();
    DTPDate->setDate(LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, DTPDate->date()));
    CounterBill::Input in;
    in.date = counterDate();
    in.salCntId = state.slip.salCntId;
    in.custNo = state.slip.custNo;
    for (int i = 0; i < state.lines.size(); ++i)
        if (!state.lines[i].empty()) {
            CounterSlips::Line l = state.lines[i].line;
            // The number follows the row on screen, so an empty row leaves a gap: rows 0 and 2
            // become 1 and 3. It is set on a copy, and the grid's own line keeps its number.
            l.srNo = i + 1;
            in.lines << l;
        }
    in.footer = footer();
    in.narration = txtRmk->text();
    in.patName = state.slip.patName;
    in.drName = state.slip.drName;
    in.drActId = m_frame.ids.doctorId;
    std::optional<CounterBill::Refusal> refusal;
    CounterBill::Checked checked;
    if (!ErrorBox::guard(QStringLiteral("Finalising"), [&] { refusal = CounterBill::Validate(m_st, in, &checked); }))
        return;
    if (refusal) {
        Msg::show(refusal->box);
        Fg->setFocus();
        // A negative line means the refusal concerns the bill as a whole, so there is no row to go
        // to.
        if (refusal->line >= 0)
            moveTo(refusal->line, ColCode);
        return;
    }
    const CounterBill::Result r = CounterBill::Finalise(m_st, in, &checked);
    if (!r.saved()) {
        // In these two cases the slip on screen is dropped and the day is read again. When stock
        // is short the slip stays loaded, with the cursor on the line concerned, so the user can
        // change it and save once more.
        if (r.status == CounterBill::Status::Taken || r.status == CounterBill::Status::Repaired)
            backToDay();
        if (r.status == CounterBill::Status::Short) {
            Fg->setFocus();
            moveTo(r.line, ColCode);
        }
        return;
    }
    state.finalised = true;
    // Kept so that CmdSave_Click can print the bill after this method has returned.
    m_saved = r;
    ResetBill();
}

// Save and Save & Print share this path. It does nothing until CmdFinBil_Click has loaded a slip,
// and it stores the open cell first so that the bill includes what was just typed.
void FrmSalCounter::CmdSave_Click(bool print)
{
    if (!state.billing || !storeGridWork())
        return;
    FinaliseCounterBill();
    if (!state.finalised)
        return;
    if (print)
        CounterPrint::Print(m_st, m_saved.spId, m_saved.net);
    // The billed slip's lines are still in the grid at this point, so the day and the slip list
    // are read afresh.
    state.billing = false;
    loadDay();
    ListOpenSlips();
}

// Cancel leaves the billing view but does not undo typing: the open cell and current line are
// stored first. If either is refused, the window stays on the slip.
void FrmSalCounter::CmdCancel_Click()
{
    if (storeGridWork())
        backToDay();
}

// Returns from one slip to the whole day. Save and Print are disabled because the grid now mixes
// several customers' lines, which cannot go on one bill.
void FrmSalCounter::backToDay()
{
    state.billing = false;
    loadDay();
    ListOpenSlips();
    CmdSave->setEnabled(false);
    CmdPrint->setEnabled(false);
}

// The base class may refuse the close, for instance after the exit question, so the ticker is
// stopped only once the event is accepted.
void FrmSalCounter::closeEvent(QCloseEvent* event)
{
    TradeDocWindow::closeEvent(event);
    if (event->isAccepted())
        Timer1->stop();
}

// --- ticker

void FrmSalCounter::BuildExpiryTicker()
{
    // The timer is stopped while the strip is replaced, and the new strip starts from its
    // beginning. This runs when the window is made and again after the settings dialog, so it must
    // cope with a timer that is already running.
    Timer1->stop();
    picExpiring->clear();
    const QDate today = QDate::currentDate();
    lblExpiring->setText(SalesTicker::Caption(today, iExpMnth));
    QStringList entries;
    ErrorBox::guardStep(QStringLiteral("(Scrolling) "),
                        [&] { entries = SalesTicker::ExpiringEntries(m_st, today, iExpMnth); });
    m_strip = SalesTicker::Strip();
    m_strip.setEntries(entries);
    // An interval that is not positive falls back to 125 ms, which is eight steps a second.
    Timer1->start(iSpeed > 0 ? iSpeed : 125);
}

// --- slip lines

bool FrmSalCounter::FindCustomerSlip()
{
    // The number is read from the text box itself and not from the argument of ValidateGridCell.
    // The box must therefore keep its text until this returns; confirmText clears it afterwards.
    const long long custNo = txtGrid->text().trimmed().toLongLong();
    if (custNo == 0)
        return false;
    std::optional<CounterSlips::Slip> slip;
    if (!ErrorBox::guard(QStringLiteral("(Finding customer) "),
                         [&] { slip = CounterSlips::OpenSlip(*m_st.gcnDatWk, counterDate(), custNo); }))
        return false;
    if (!slip) {
        cntInfo(QStringLiteral("Customer No. not found."), kCntTitleMessage);
        return false;
    }
    GridLine& g = state.lines[gridRow()];
    // Slip id and customer number are set together, after the slip is found, so a wrong number
    // leaves the line with its earlier customer. Nothing is written to the database here; that
    // happens in SaveCounterSlip.
    g.line.salCntId = slip->salCntId;
    g.line.custNo = custNo;
    // Moving a line to another customer changes two amounts in the list, so all of them are worked
    // out again.
    RecalcSlipAmounts();
    return true;
}

// Checks and stores one line. A row out of range or without a product has nothing to store and
// passes, which lets the cursor leave the entry row. The total is rounded before the test, so
// 0.004 is refused like 0.
bool FrmSalCounter::CheckLineBeforeSave(int r)
{
    if (r < 0 || r >= state.lines.size() || state.lines[r].empty())
        return true;
    if (cntMoney(state.lines[r].line.total()) <= 0) {
        cntInfo(QStringLiteral("Amount should not be less than or zero."), kCntTitleVal);
        return false;
    }
    return SaveCounterSlip(r);
}

bool FrmSalCounter::SaveCounterSlip(int r)
{
    GridLine& g = state.lines[r];
    // A line without a customer has no slip to be stored under. It is passed over without a
    // message and stays in the grid.
    if (g.line.salCntId <= 0)
        return true;
    g.line.totQty = g.avail;
    g.line.basMrp = g.batchRate > 0 ? g.batchRate : g.line.basMrp;
    return ErrorBox::guard(QStringLiteral("(Saving slip line) "), [&] { CounterSlips::SaveLine(m_st, g.line); });
}

// Removes a line from the database and then from the grid, so a failed delete leaves the row on
// screen. The last row is refused because it is the entry row: with two lines and the entry row,
// rows 0 and 1 can go and row 2 cannot.
void FrmSalCounter::DeleteSlipLine(int r)
{
    if (r < 0 || r >= state.lines.size() - 1)
        return;
    if (!ErrorBox::guard(QStringLiteral("(Deleting slip line) "),
                         [&] { CounterSlips::DeleteLine(*m_st.gcnDatWk, state.lines[r].line.salCntDetId); }))
        return;
    state.lines.removeAt(r);
    // The row that follows moves up into place r, so the last row is kept at that number unless
    // the list has become shorter than that.
    m_frame.lngLastRow = qMin(r, int(state.lines.size()) - 1);
    refreshGrid();
    CalcBillTotals();
    RecalcSlipAmounts();
}

// Works out discount and tax values from their rates, then redraws the grid, the totals and the
// slip amounts. The values go in as 0, so an amount typed by the user must first be turned into a
// rate, as ValidateGridCell does. The line must be an element of state.lines, or the redraw will
// not show the change.
void FrmSalCounter::recompute(GridLine& g)
{
    CounterSlips::Line& l = g.line;
    CounterSlips::LineFigures f{l.qty, l.rate, l.mrpRate, l.disc1Rate, 0, l.taxType, l.taxRate, 0, 0, 0};
    CounterSlips::Recompute(f, state.taxOnRate);
    l.disc1Val = f.discVal;
    l.taxVal = f.taxVal;
    refreshGrid();
    CalcBillTotals();
    RecalcSlipAmounts();
}

// --- keys

bool FrmSalCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == lblExpiring) {
        FrmScrollSet dlg(m_st, this);
        dlg.exec();
        if (dlg.chosen) {
            // The choice lives in this window's fields. If the dialog is left without one, the
            // ticker is simply rebuilt with the current settings.
            iSpeed = dlg.chosen->speed;
            iExpMnth = dlg.chosen->expMonths;
        }
        BuildExpiryTicker();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Before Start the grid takes no keys; Esc on the grid and in a
        // dropped list is the window's and the list's own.
        if (watched == Fg && !state.started)
            return ke->key() != Qt::Key_Tab && ke->key() != Qt::Key_Backtab;
        if (ke->key() == Qt::Key_Escape &&
            (watched == Fg || watched == CboUnit1->view() || watched == cboTaxType->view()))
            return false;
        const int key = GridEditor::typedKey(ke);
        // Lets digits, Backspace and Enter through, along with keys that typedKey does not report
        // as a positive code. Other characters are swallowed.
        if (watched == TxtCustNo)
            return key > 0 && key != GridEditor::kBackspaceKey && key != GridEditor::kEnterKey && !QChar(key).isDigit();
        for (QLineEdit* box :
             {TxtDiscRate, TxtDiscVal, TxtSTaxRate, TxtSTaxVal, TxtAORate, TxtAOVal, TxtLORate, TxtLOVal})
            if (watched == box && !GridEditor::numberKey(key))
                return true;
    }
    // The product list is this window's own editor, so it is asked first; the shared grid handling
    // gets what it does not take.
    if (productListEvent(watched, event) || gridEvent(watched, event))
        return true;
    return TradeDocWindow::eventFilter(watched, event);
}

// The product list's keys, and the list left other than by Enter: its name is
// checked, and the focus kept there when refused.
bool FrmSalCounter::productListEvent(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == cmbPrd && !m_gridLeaving && cmbPrd->isVisible() &&
        GridEditor::leftForControl(cmbPrd, static_cast<QFocusEvent*>(event))) {
        // The check can show a message box, and that moves the focus again. The flag stops such a
        // second focus loss from starting the same check inside the first.
        const QScopedValueRollback<bool> leaving(m_gridLeaving, true);
        if (!productLeft())
            cmbPrd->setFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress ||
        (watched != cmbPrd && watched != cmbPrd->lineEdit() && watched != cmbPrd->view()))
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // On the dropped list itself Esc is not taken here, so it can close the list while the editor
    // stays open.
    if (ke->key() == Qt::Key_Escape && watched != cmbPrd->view()) {
        GridEditor::close(Fg, cmbPrd);
        return true;
    }
    switch (ListDropDown::gridListKey(cmbPrd, watched, ke, false)) {
    case ListDropDown::GridKey::Enter: listEditor_Enter(cmbPrd); return true;
    case ListDropDown::GridKey::Taken: return true;
    case ListDropDown::GridKey::Passed: return false;
    }
    return false;
}

void FrmSalCounter::listEditor_Enter(QComboBox* list)
{
    // Set before the value is confirmed, because closing the list takes its focus away and can
    // lead to productLeft, which would fill the line a second time.
    m_handled = true;
    confirmList(list);
}

// Enter walks the row from left to right, stops at the total, and from there returns to the
// customer number of the same row. Other keys may open an editor.
void FrmSalCounter::Fg_KeyPress(int key)
{
    if (key != GridEditor::kEnterKey) {
        gridKey(key);
        return;
    }
    const int c = gridCol();
    moveTo(gridRow(), c == ColTotal ? ColCustNo : qMin(c + 1, int(ColTotal)));
}

void FrmSalCounter::Fg_KeyDown()
{
    const int r = gridRow();
    // Deletion is offered on the code and name cells of a filled row, and No is the default
    // button, so a hasty Enter keeps the line.
    if ((gridCol() == ColCode || gridCol() == ColName) && !state.lines[r].empty() &&
        Msg::show({QString(), QStringLiteral("Are you sure to delete the product?"), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) == Msg::Yes)
        DeleteSlipLine(r);
    Fg->setFocus();
}

void FrmSalCounter::txtGrid_Enter() { confirmText(); }

void FrmSalCounter::DTPFgDate_Enter()
{
    m_handled = true;
    confirmDate();
}

// Decides whether a typed key may open an editor. The checks build up from left to right, each
// needing what the earlier columns supply: from the code on a customer, from the batch on a
// product, from the free quantity on a quantity, from the discount on an amount, and from the tax
// type on something left after the discount. A tax rate thus passes through all five, a quantity
// just the first two.
void FrmSalCounter::gridKey(int key)
{
    const int c = gridCol();
    const GridLine& g = state.lines[gridRow()];
    const CounterSlips::Line& l = g.line;
    // On a batch-controlled line the batch number and expiry come from the batch chosen in
    // chooseBatch, so typing over them is not allowed.
    const bool editable =
        (c >= ColCustNo && c <= ColTaxVal) && !(l.batchControl() && (c == ColBatch || c == ColExpiry));
    if (!editable)
        return;
    if (c >= ColCode && l.salCntId <= 0) {
        cntInfo(QStringLiteral("Enter Customer No."), kCntTitleMessage);
        return;
    }
    if (c >= ColBatch && g.empty()) {
        cntInfo(QStringLiteral("Please select the product first."), kCntTitleVal);
        return;
    }
    if (c >= ColFree && l.qty == 0) {
        cntWarn(QStringLiteral("Quantity can not be zero."));
        return;
    }
    if (c >= ColDiscRate && cntMoney(l.amount()) == 0) {
        cntWarn(QStringLiteral("Amount can not be zero."));
        return;
    }
    if (c >= ColTaxType && cntMoney(l.amount() - l.disc1Val) == 0) {
        cntWarn(QStringLiteral("Amount and Discount can not be same."));
        return;
    }
    // A line edit follows, so the footer must no longer be worked out from the box last typed in.
    state.changed = -1;
    // The apostrophe is handed on as 0, so it opens the editor without becoming part of the text.
    openEditor(c, key == GridEditor::kApostropheKey ? 0 : key);
}

// Opens the editor that suits the column: date picker, list or text box. m_handled is reset for
// each opening, so that leaving the product list later can tell whether Enter has already dealt
// with it.
void FrmSalCounter::openEditor(int c, int key)
{
    const QString shown = m_model->data(m_model->index(gridRow(), c)).toString();
    if (key == GridEditor::kBackspaceKey && shown.isEmpty())
        return;
    m_handled = false;
    if (c == ColExpiry) {
        // The picker keeps the date it last had unless Space takes the cell's.
        if (key == GridEditor::kSpaceKey && !shown.isEmpty())
            DTPFgDate->setDate(QDate::fromString(shown, kCntDateFormat));
        GridEditor::openOver(Fg, DTPFgDate, {txtGrid, cmbPrd, CboUnit1, cboTaxType, DTPFgDate});
        DTPFgDate->selectAll();
        return;
    }
    QString start;
    // Space takes over the cell's text, Backspace takes it without its last character, and another
    // key replaces it. For a cell showing TAB these give TAB, TA and the typed character.
    if (key == GridEditor::kSpaceKey || key == GridEditor::kBackspaceKey)
        start = key == GridEditor::kSpaceKey ? shown : shown.left(shown.size() - 1);
    else if (key > 0)
        start = QString(QChar(key));
    if (c == ColName || c == ColUnit || c == ColTaxType) {
        QComboBox* list = c == ColName ? cmbPrd : c == ColUnit ? CboUnit1 : cboTaxType;
        // The product names are read on first use and then kept for the life of the window, as the
        // list may be long.
        if (c == ColName && cmbPrd->count() == 0)
            ErrorBox::guard(QStringLiteral("Loading"), [&] {
                for (const auto& [id, name] : MasterLookups::Products(m_st, QStringLiteral("Loading")))
                    cmbPrd->addItem(name, id);
            });
        if (c == ColUnit) {
            // The units depend on the product of the current row, so this list is filled anew at
            // each opening.
            CboUnit1->clear();
            ErrorBox::guard(QStringLiteral("Loading"), [&] {
                for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, state.lines[gridRow()].line.prdId))
                    CboUnit1->addItem(u.name, u.id);
            });
        }
        GridEditor::openOver(Fg, list, {txtGrid, cmbPrd, CboUnit1, cboTaxType, DTPFgDate});
        if (c == ColTaxType) {
            // The tax list is set by code and not by text; a line without a type finds no item,
            // which leaves nothing selected.
            cboTaxType->setCurrentIndex(cboTaxType->findData(state.lines[gridRow()].line.taxType));
        } else {
            list->setEditText(start);
            list->lineEdit()->setCursorPosition(int(start.size()));
        }
        list->setProperty("navigated", false);
        if (list->count() > 0)
            ListDropDown::drop(list);
        return;
    }
    GridEditor::openOver(Fg, txtGrid, {txtGrid, cmbPrd, CboUnit1, cboTaxType, DTPFgDate});
    GridEditor::seedText(txtGrid, key, shown, numberColumn(c));
}

// Confirms the text box. A refused value leaves the box open with its text, and storeGridWork
// recognises a refusal by that.
void FrmSalCounter::confirmText()
{
    const int c = gridCol();
    const QString text = txtGrid->text();
    if (text.trimmed().isEmpty()) {
        // A blank entry still goes through the checks, since on a code cell it removes the line
        // and on a rate cell it sets 0. The result is not used: the box closes either way and the
        // cursor stays.
        ValidateGridCell(c, QString());
        GridEditor::close(Fg, txtGrid);
        return;
    }
    state.changed = -1;
    if (!ValidateGridCell(c, text))
        return;
    txtGrid->clear();
    GridEditor::close(Fg, txtGrid);
    refreshGrid();
    // After a code the cursor skips name, batch and expiry and lands on the unit. The row is asked
    // for again, because choosing no batch may have deleted the line.
    moveTo(gridRow(), c == ColCode ? int(ColUnit) : qMin(c + 1, int(ColTotal)));
}

// Applies one typed value to the current line and returns false when it is refused. Cases that
// change a figure break out to recompute at the end. The code case returns directly, because
// placing a product or deleting a line can move the rows in memory, and g and l must not be used
// after that.
bool FrmSalCounter::ValidateGridCell(int c, const QString& text)
{
    GridLine& g = state.lines[gridRow()];
    CounterSlips::Line& l = g.line;
    const double v = LibFun01::Val(text);
    // The available quantity is held in the product's first unit, so quantity and free quantity
    // are converted to it together before the comparison. With 30 available, an entry that
    // converts to 24 passes and one that converts to 36 does not. Lines without batch control are
    // not limited.
    const auto overBalance = [&](double qty, double free) {
        if (!l.batchControl())
            return false;
        long long first = 0;
        double inFirst = qty + free;
        ErrorBox::guard(QStringLiteral("(Quantity) "), [&] {
            first = CounterSlips::FirstUnit(m_st, l.prdId);
            inFirst = LibStk01::GetCnvQty(m_st, m_st.gintNewId, l.prdId, int(l.unitId), int(first), qty + free);
        });
        return inFirst > g.avail;
    };
    switch (c) {
    case ColCustNo: return FindCustomerSlip();
    case ColCode: {
        if (text.trimmed().isEmpty()) {
            g.code.clear();
            g.name.clear();
            // Clearing the code removes the line, except on the entry row, which has to stay.
            if (gridRow() < state.lines.size() - 1)
                DeleteSlipLine(gridRow());
            return true;
        }
        const long long prdId = productOfCode(text, kCntTitleVal, [](const std::function<void()>& lookUp) {
            return ErrorBox::guard(QStringLiteral("(Product code) "), lookUp);
        });
        if (prdId < 1)
            return false;
        // placeProduct is told that the code was typed, so it fills in the name and leaves this
        // text as entered.
        g.code = text;
        placeProduct(prdId, true);
        return true;
    }
    case ColBatch: l.batchNo = text; return true;
    case ColQty:
        if (v <= 0)
            return false;
        // The other of the two quantities is passed as already stored, so both checks look at the
        // same sum.
        if (overBalance(v, l.qty1)) {
            cntInfo(QStringLiteral("This is more than balance quantity!"), kCntTitleVal);
            return false;
        }
        l.qty = v;
        break;
    case ColFree:
        if (v < 0)
            return false;
        if (overBalance(l.qty, v)) {
            cntInfo(QStringLiteral("This is more than balance quantity! ") + cntPlain(g.avail), kCntTitleVal);
            return false;
        }
        l.qty1 = v;
        break;
    case ColRate:
        if (v <= 0)
            return false;
        l.rate = v;
        break;
    case ColAmount:
        if (v <= 0 || l.qty == 0)
            return false;
        // A typed amount changes the rate and not the quantity: 100 for a quantity of 3 gives a
        // rate of 33.33.
        l.rate = cntMoney(v / l.qty);
        break;
    case ColDiscRate: l.disc1Rate = v; break;
    case ColDiscVal: {
        const double amt = cntMoney(l.amount());
        // The value is turned into a rate because recompute starts from rates. A discount of 25 on
        // an amount of 250 is kept as 10 per cent. The test for a zero amount avoids a division by
        // zero.
        l.disc1Rate = amt != 0 ? cntMoney(v * 100 / amt) : 0;
        break;
    }
    case ColTaxRate: l.taxRate = v; break;
    case ColTaxVal: {
        // A typed tax value is likewise turned into a rate, taken on the line's tax base after its
        // discount. The old rate goes in as 0, so it has no part in the result.
        CounterSlips::LineFigures f{l.qty, l.rate, l.mrpRate, l.disc1Rate, l.disc1Val, l.taxType, 0, v, 0, 0};
        l.taxRate = cntMoney(mdlPhrmTmp::CalTaxAmt(CounterSlips::TaxBase(f, state.taxOnRate), 0, v, l.taxType));
        break;
    }
    default: return true;
    }
    recompute(g);
    return true;
}

// Confirms the choice in one of the three lists: product, unit or tax type. An emptied list clears
// its field, and a name that is not found leaves the list open so that it can be corrected.
void FrmSalCounter::confirmList(QComboBox* list)
{
    GridLine& g = state.lines[gridRow()];
    CounterSlips::Line& l = g.line;
    const QString text = list->currentText().trimmed();
    if (list == cmbPrd) {
        if (text.isEmpty()) {
            g.code.clear();
            g.name.clear();
            l.prdId = 0;
            GridEditor::close(Fg, cmbPrd);
            refreshGrid();
            return;
        }
        long long prdId = 0;
        ErrorBox::guard(QStringLiteral("(Product name) "), [&] { prdId = MasterLookups::ProductByName(m_st, text); });
        if (prdId < 1) {
            cntInfo(QStringLiteral("The following product not found in master.") + QLatin1Char('\n') +
                        list->currentText(),
                    kCntTitleInformative);
            return;
        }
        GridEditor::close(Fg, cmbPrd);
        g.name = list->currentText();
        // The cursor moves before the product is placed. Placing it may open the batch choice,
        // which ends by setting the cursor itself, and a later move here would undo that.
        moveTo(gridRow(), ColBatch);
        placeProduct(prdId, false);
        return;
    }
    if (list == CboUnit1) {
        if (text.isEmpty()) {
            l.unitId = 0;
            g.unitName.clear();
            GridEditor::close(Fg, CboUnit1);
            refreshGrid();
            return;
        }
        int found = -1;
        // Names are compared without regard to case or outer spaces, so a typed "strip" finds
        // "STRIP". Where two items match, the later one is taken.
        for (int i = 0; i < CboUnit1->count(); ++i)
            if (CboUnit1->itemText(i).trimmed().toUpper() == text.toUpper())
                found = i;
        if (found < 0) {
            cntInfo(QStringLiteral("The following Unit not found in master.") + QLatin1Char('\n') + list->currentText(),
                    kCntTitleInformative);
            return;
        }
        GridEditor::close(Fg, CboUnit1);
        const int unitId = CboUnit1->itemData(found).toInt();
        g.unitName = CboUnit1->itemText(found);
        // The conversions start from the available quantity and the batch rate, which are held in
        // the first unit, and not from the line's present figures. Changing the unit several times
        // therefore adds no rounding errors. With 30 available, a unit of ten sets the quantity to
        // 3, and the free quantity goes back to 0.
        ErrorBox::guard(QStringLiteral("(Unit) "), [&] {
            const int first = int(CounterSlips::FirstUnit(m_st, l.prdId));
            l.unitId = unitId;
            l.qty = LibStk01::GetCnvQty(m_st, m_st.gintNewId, l.prdId, first, unitId, g.avail);
            l.qty1 = 0;
            l.rate = LibStk01::ConvertRate(m_st, m_st.gintNewId, l.prdId, first, unitId, 1, g.batchRate, 2);
            l.mrpRate = LibStk01::ConvertRate(m_st, m_st.gintNewId, l.prdId, first, unitId, 1, l.basMrp, 2);
        });
        recompute(g);
        moveTo(gridRow(), ColQty);
        return;
    }
    // The tax type.
    if (text.isEmpty()) {
        l.taxType = 0;
        GridEditor::close(Fg, cboTaxType);
        refreshGrid();
        return;
    }
    if (cboTaxType->currentIndex() < 0)
        return;
    GridEditor::close(Fg, cboTaxType);
    l.taxType = cboTaxType->currentData().toInt();
    recompute(g);
    moveTo(gridRow(), ColTaxRate);
}

// The product list left other than by Enter (and after Enter, as the grid
// takes the focus back): an emptied name drops the line, an unknown one keeps
// the focus in the list, a known one fills the line unless Enter already did.
bool FrmSalCounter::productLeft()
{
    const int r = gridRow();
    GridLine& g = state.lines[r];
    const QString text = cmbPrd->currentText();
    if (text.trimmed().isEmpty()) {
        g.line.prdId = 0;
        g.name.clear();
        // The list is hidden before the line goes, so that it does not stay open over the row that
        // moves up.
        cmbPrd->hide();
        if (r < state.lines.size() - 1)
            DeleteSlipLine(r);
        else
            refreshGrid();
        return true;
    }
    long long prdId = 0;
    // A failed lookup counts as refused, so the focus stays in the list and the typed name is not
    // lost.
    if (!ErrorBox::guard(QStringLiteral("(Product name) "), [&] { prdId = MasterLookups::ProductByName(m_st, text); }))
        return false;
    if (prdId < 1) {
        cntInfo(QStringLiteral("The following product not found in master.") + QLatin1Char('\n') + text,
                kCntTitleInformative);
        return false;
    }
    cmbPrd->hide();
    if (!m_handled) {
        g.name = text;
        placeProduct(prdId, false);
    }
    return true;
}

// Writes the picked date into the line as text. The C locale gives English month names on any
// system, such as 05/Mar, so stored text does not vary with the user's language.
void FrmSalCounter::confirmDate()
{
    GridLine& g = state.lines[gridRow()];
    const QDate d = DTPFgDate->date();
    g.line.expDate = d.isValid() ? QLocale::c().toString(d, kCntDateFormat) : QString();
    GridEditor::close(Fg, DTPFgDate);
    refreshGrid();
    if (d.isValid())
        moveTo(gridRow(), ColUnit);
}

// Fills the current line from a product. byCode tells which of code and name the user entered;
// that one is kept and the other is filled in. If the product is not found, the line's earlier
// product and figures stay.
void FrmSalCounter::placeProduct(long long prdId, bool byCode)
{
    GridLine& g = state.lines[gridRow()];
    CounterSlips::Line& l = g.line;
    ErrorBox::guard(QStringLiteral("(Product) "), [&] {
        const CounterSlips::Product p = CounterSlips::ProductForLine(m_st, prdId);
        if (!p.found)
            return;
        l.prdId = prdId;
        if (byCode)
            g.name = p.name;
        else
            g.code = p.code;
        l.unitId = p.unitId;
        g.unitName = p.unitName;
        l.noCtrl = p.noCtrl;
        // A batch-controlled line starts at 0 and gets its quantity when chooseBatch runs below;
        // other products start at 1.
        l.qty = l.batchControl() ? 0 : 1;
        l.rate = cntMoney(mdlRptFun::GetPrdRate(*m_st.gcnMst, counterDate(), prdId, int(l.unitId), 1, 1,
                                                mdlRptFun::SalesRate, m_st.gintNewId));
        takeGst(l);
    });
    recompute(g);
    // Read before the entry row is added: growing the list moves its rows,
    // and l would then read a freed row.
    const bool batched = l.batchControl();
    // Filling the entry row uses it up, so a new one is added. This must happen before
    // chooseBatch, because DeleteSlipLine refuses the last row and could not remove the line if no
    // batch is chosen.
    if (!state.lines.last().empty())
        state.lines << GridLine{};
    refreshGrid();
    if (batched)
        chooseBatch();
}

// A product that carries GST is charged the whole of it, as the bill will.
void FrmSalCounter::takeGst(CounterSlips::Line& l)
{
    // The line is passed as a list of one, so its rate is found under index 0. Without a GST rate
    // the line keeps the tax rate it had. Errors are not caught here; both callers run this inside
    // a guard.
    if (const auto gst = CounterSlips::GstRates(m_st, {l}, counterDate()).value(0))
        l.taxRate = *gst;
}

// Lets the user pick the batch for the current line and copies its stock, prices and tax into it.
// The row number is noted first, and the line is looked up again by it after the dialog.
void FrmSalCounter::chooseBatch()
{
    const int r = gridRow();
    CounterSlips::Batches batches;
    ErrorBox::guard(QStringLiteral("(Batches) "), [&] {
        batches =
            CounterSlips::BatchesFor(m_st, state.lines[r].line.prdId, m_st.gdtToDate, state.lines[r].line.salCntDetId);
    });
    frmSalCntBalQty dlg(batches, this);
    dlg.exec();
    // A batch-controlled line cannot stand without a batch, so leaving the dialog empty-handed
    // removes it. The cursor is then held within the shorter list.
    if (!dlg.chosen) {
        state.lines[r].avail = 0;
        DeleteSlipLine(r);
        moveTo(qMin(r, int(state.lines.size()) - 1), ColUnit);
        return;
    }
    const CounterSlips::BatchRow& b = *dlg.chosen;
    GridLine& g = state.lines[r];
    CounterSlips::Line& l = g.line;
    l.batchNo = b.batchNo;
    l.expDate = b.expiry;
    l.unitId = batches.unitId;
    g.unitName = batches.unitName;
    // The line keeps its quantity (1 for a new one) and, when the batch
    // has no selling rate, the product's sales rate it was filled with.
    l.qty = LineEntry::BatchChoiceQty(l.qty, b.remaining);
    g.avail = b.remaining;
    l.rate = cntMoney(LineEntry::BatchChoiceRate(b.saleRate, l.rate));
    // The rate just settled becomes the base from which confirmList converts when another unit is
    // picked; basMrp serves the same purpose for the MRP.
    g.batchRate = l.rate;
    l.prdEntId = b.prdEntId;
    l.mrpRate = b.mrp;
    l.basMrp = b.mrp;
    l.taxType = b.taxType;
    l.taxRate = cntMoney(b.taxRate);
    // This comes after the batch's own tax rate, so a GST rate replaces it where the product has
    // one. recompute has to follow, since it works out the tax value from the final rate.
    ErrorBox::guard(QStringLiteral("(Batches) "), [&] { takeGst(l); });
    recompute(g);
    moveTo(r, ColUnit);
}
