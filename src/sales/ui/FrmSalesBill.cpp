#include "sales/ui/FrmSalesBill.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/DocSteps.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "printing/mdlTextPrint.h"
#include "printing/ui/StdBillPrint.h"
#include "sales/QuotationDoc.h"
#include "sales/SalesDoc.h"
#include "sales/ui/BillGridColumns.h"
#include "trade/LineEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace SB = SalesBillDoc;
using WindowBuild::named;
using BillLine = TradeLine;

namespace {

DocWindow::Texts billWindowTexts()
{
    DocWindow::Texts t;
    t.errorTitle = QStringLiteral("Information Message");
    return t;
}

double billNum(const QVariant& v) { return LibFun01::Val(v); }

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

void billFillTaxTypes(QComboBox* cbo)
{
    cbo->clear();
    int code = 1;
    for (const char* t : {"VAT", "CST", "LST", "RST"})
        cbo->addItem(QString::fromLatin1(t), code++);
    cbo->setCurrentIndex(0);
}

}  // namespace

FrmSalesBill::FrmSalesBill(AppState& st, const OpenRequest& /*req*/, SB::Variant v, QWidget* parent)
    : TradeDocWindow(st, state, billWindowTexts(), parent), variant(v), m_cols(billColumnsOf(v))
{
    setObjectName(v == SB::Variant::OneGodown ? QStringLiteral("FrmSalesBill") : QStringLiteral("FrmSalesBillDG"));
    setWindowTitle(SB::Caption);
    printDialog = [this] {
        RptSales dlg(m_st, this);
        dlg.setWindowTitle(QStringLiteral("Sales Invoice Report"));
        dlg.exec();
    };
    QList<Msg::Box> missing;
    step(QStringLiteral("Loading "), [&] { settings = SB::ReadSettings(m_st, v, &missing); });
    build();
    m_busy = true;
    fillLists();
    setLines({});
    LibProc01::ClearDisableCtrls(this);
    setDefaults();
    m_busy = false;
    for (const Msg::Box& b : missing)
        Msg::show(b);
    if (m_st.glngOpenSpId > 0) {
        if (showBill(m_st.glngOpenSpId, QStringLiteral("Loading "))) {
            for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint})
                w->setEnabled(true);
            state.browse.close();
        }
        m_st.glngOpenSpId = 0;
    }
}

FrmSalesBill::~FrmSalesBill() = default;

FrmSalesBillOne::FrmSalesBillOne(AppState& st, const OpenRequest& req, QWidget* parent)
    : FrmSalesBill(st, req, SB::Variant::OneGodown, parent)
{
}

FrmSalesBillDG::FrmSalesBillDG(AppState& st, const OpenRequest& req, QWidget* parent)
    : FrmSalesBill(st, req, SB::Variant::GodownPerLine, parent)
{
}

int FrmSalesBill::column(TradeLines::Field f) const
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].field == f)
            return i;
    return -1;
}

bool FrmSalesBill::numberColumn(int col) const { return col >= 0 && col < m_cols.size() && m_cols[col].kind == 1; }

void FrmSalesBill::build()
{
    Commands commands;
    commands.edit = [this] { CmdEdit_Click(); };
    commands.cancel = [this] { CmdCancel_Click(); };
    commands.remove = [this] { CmdDelete_Click(); };
    commands.print = [this] { CmdPrint_Click(); };
    commands.save = [this] { CmdSave_Click(); };
    commands.savePrint = [this] { CmdsavePrint_Click(); };
    commands.close = [this] { CmdClose_Click(); };
    makeBars(commands);
    TxtDocPrefix->setMaxLength(20);
    optCash = named<QRadioButton>(this, QStringLiteral("optCash"), QStringLiteral("Cash"));
    optCredit = named<QRadioButton>(this, QStringLiteral("optCredit"), QStringLiteral("Credit"));
    optCredit->setChecked(true);
    TxtParty = named<QLineEdit>(this, QStringLiteral("TxtParty"));
    CmbParty = WindowBuild::listField(this, QStringLiteral("CmbParty"), true);
    TxtDueDays = named<QLineEdit>(this, QStringLiteral("TxtDueDays"));
    DTPDueDate = WindowBuild::dateField(this, QStringLiteral("DTPDueDate"));
    TxtDcNo = named<QLineEdit>(this, QStringLiteral("TxtDcNo"));
    DTPDCDate = WindowBuild::dateField(this, QStringLiteral("DTPDCDate"));
    CboGdn = WindowBuild::listField(this, QStringLiteral("CboGdn"), true);
    CboCost = WindowBuild::listField(this, QStringLiteral("CboCost"), true);
    ChkUpStk = named<QCheckBox>(this, QStringLiteral("ChkUpStk"), QStringLiteral("Don't Update Stock"));

    m_grid = new EntryGridModel<TradeLine>(BillGridColumns(m_cols, &TradeLine::sr), 1, 2, this);
    makeGrid(m_grid);
    m_gridFirstCol = 1;
    m_gridKind.enterCellFocusesGrid = true;
    for (int c = 0; c < m_cols.size(); ++c)
        if (m_cols[c].field == &BillLine::productId || m_cols[c].field == &BillLine::unitId ||
            m_cols[c].field == &BillLine::taxCode || m_cols[c].field == &BillLine::gdnId)
            Fg->setColumnHidden(c, true);
    if (isOne()) {
        if (settings.taxPos == SB::TaxInFooter)
            for (auto f : {&BillLine::taxType, &BillLine::taxRate, &BillLine::taxVal})
                Fg->setColumnHidden(column(f), true);
        if (settings.freeQtyOpt == 2)
            Fg->setColumnHidden(column(&BillLine::freeQty), true);
    }
    cmbPrd = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrd"));
    cmbPrd->setEditable(true);
    CboUnit1->setEditable(true);
    cmbPrdTax = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrdTax"));
    cmbLineGdn = named<QComboBox>(Fg->viewport(), QStringLiteral("CboGdnLine"));
    QFont verdana(QStringLiteral("Verdana"));
    for (QWidget* w : std::initializer_list<QWidget*>{Fg, txtGrid, cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn}) {
        w->setProperty("tag", QStringLiteral("NOENTER"));
        w->setFont(verdana);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cmbPrd, cmbPrdTax, cmbLineGdn})
        w->hide();
    Fg->verticalHeader()->setDefaultSectionSize(cmbPrd->sizeHint().height());
    FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));
    WindowBuild::widenToHeadings(Fg);

    TradeFooterBoxes::Kind kind;
    makeFooter(this, kind);
    billFillTaxTypes(CboTax);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, TxtFGRate, TxtFGVal, LblTotFG, LblTotMRP, LblRound, LblRndNet})
        w->hide();
    if (isOne() && settings.taxPos == SB::TaxInLines)
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
            w->hide();
    TxtRound = named<QLineEdit>(this, QStringLiteral("TxtRound"));
    TxtRound->setReadOnly(true);
    TxtRound->setAlignment(Qt::AlignRight);
    LblGross->setProperty("tag", QStringLiteral("val"));
    LblNet->setProperty("tag", QStringLiteral("val"));

    CmbFrieghtType = WindowBuild::listField(this, QStringLiteral("CmbFrieghtType"), true);
    CmbFrieghtType->addItems({QStringLiteral("To Pay"), QStringLiteral("Paid")});
    TxtFrieghtValue = named<QLineEdit>(this, QStringLiteral("TxtFrieghtValue"));
    TxtOrderNo = named<QLineEdit>(this, QStringLiteral("TxtOrderNo"));
    TxtOrderNo->setMaxLength(20);
    DTPOrderDate = WindowBuild::dateField(this, QStringLiteral("DTPOrderDate"));
    TxtDispDocNo = named<QLineEdit>(this, QStringLiteral("TxtDispDocNo"));
    TxtDispDocNo->setMaxLength(20);
    DTPDispDocDate = WindowBuild::dateField(this, QStringLiteral("DTPDispDocDate"));
    TxtDispTrue = named<QLineEdit>(this, QStringLiteral("TxtDispTrue"));
    TxtDestination = named<QLineEdit>(this, QStringLiteral("TxtDestination"));
    TxtTermDelevary = named<QLineEdit>(this, QStringLiteral("TxtTermDelevary"));
    for (QLineEdit* e : {TxtDispTrue, TxtDestination, TxtTermDelevary})
        e->setMaxLength(50);
    txtRmk = named<QPlainTextEdit>(this, QStringLiteral("txtRmk"));
    txtRmk->setTabChangesFocus(true);
    txtRmk->setMaximumHeight(40);

    auto* head = new QGridLayout;
    head->addWidget(cmdUp, 0, 0);
    head->addWidget(cmdDown, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Prefix"), this), 0, 2);
    head->addWidget(TxtDocPrefix, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("No"), this), 0, 4);
    head->addWidget(TxtDocNo, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 6);
    head->addWidget(DTPDate, 0, 7);
    head->addWidget(new QLabel(QStringLiteral("DueDays"), this), 0, 8);
    head->addWidget(TxtDueDays, 0, 9);
    head->addWidget(new QLabel(QStringLiteral("DueDate"), this), 0, 10);
    head->addWidget(DTPDueDate, 0, 11);
    head->addWidget(optCash, 1, 2);
    head->addWidget(optCredit, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Party"), this), 1, 4);
    head->addWidget(TxtParty, 1, 5);
    head->addWidget(CmbParty, 1, 6, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("DC No"), this), 1, 9);
    head->addWidget(TxtDcNo, 1, 10);
    head->addWidget(DTPDCDate, 1, 11);
    head->addWidget(new QLabel(QStringLiteral("Godown"), this), 2, 2);
    head->addWidget(CboGdn, 2, 3, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Cost"), this), 2, 5);
    head->addWidget(CboCost, 2, 6, 1, 2);
    head->addWidget(ChkUpStk, 2, 8, 1, 2);
    if (!isOne())
        for (int i = 0; i < 2; ++i)
            head->itemAtPosition(2, 2 + 3 * i)->widget()->setVisible(i == 1);
    CboGdn->setVisible(isOne());

    auto* foot = new QGridLayout;
    foot->addWidget(new QLabel(QStringLiteral("Gross"), this), 0, 0);
    foot->addWidget(LblGross, 0, 1);
    foot->addWidget(new QLabel(QStringLiteral(" Discount "), this), 0, 2);
    foot->addWidget(TxtDiscRate, 0, 3);
    foot->addWidget(TxtDiscVal, 0, 4);
    foot->addWidget(CboTax, 0, 5);
    foot->addWidget(TxtSTaxRate, 0, 6);
    foot->addWidget(TxtSTaxVal, 0, 7);
    foot->addWidget(new QLabel(QStringLiteral("Add Other"), this), 1, 2);
    foot->addWidget(TxtAORate, 1, 3);
    foot->addWidget(TxtAOVal, 1, 4);
    foot->addWidget(new QLabel(QStringLiteral("Less Other"), this), 1, 5);
    foot->addWidget(TxtLORate, 1, 6);
    foot->addWidget(TxtLOVal, 1, 7);
    foot->addWidget(new QLabel(QStringLiteral("Rounded To"), this), 2, 2);
    foot->addWidget(TxtRound, 2, 3);
    foot->addWidget(new QLabel(QStringLiteral("Net"), this), 2, 5);
    foot->addWidget(LblNet, 2, 6, 1, 2);
    auto* details = new QGridLayout;
    const QList<std::pair<const char*, QWidget*>> detailFields{{"Frieght Type", CmbFrieghtType},
                                                               {"Frieght Value", TxtFrieghtValue},
                                                               {"Order No", TxtOrderNo},
                                                               {"Order Date", DTPOrderDate},
                                                               {"Dispatch Doc No", TxtDispDocNo},
                                                               {"Dispatch Date", DTPDispDocDate},
                                                               {"Dispatch Through", TxtDispTrue},
                                                               {"Destination", TxtDestination},
                                                               {"Terms Of Delivery", TxtTermDelevary},
                                                               {"Narration", txtRmk}};
    for (int i = 0; i < detailFields.size(); ++i) {
        details->addWidget(new QLabel(QString::fromLatin1(detailFields[i].first), this), i / 3, (i % 3) * 2);
        details->addWidget(detailFields[i].second, i / 3, (i % 3) * 2 + 1);
    }
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(Fg, 3);
    root->addLayout(foot);
    root->addLayout(details);
    root->addLayout(WindowBuild::buttonRow(
        {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdSave, CmdsavePrint, CmdPrint, CmdCancel, CmdClose}));
    resize(783, 455);

    ListDropDown::install(CmbParty);
    for (QObject* o : std::initializer_list<QObject*>{TxtDocPrefix, TxtDocNo, DTPDate, TxtParty, CmbParty,
                                                      CmbParty->lineEdit(), CboGdn, CboCost, TxtDcNo, cmbPrd,
                                                      cmbPrd->lineEdit(), CboUnit1->lineEdit(), cmbPrdTax, cmbLineGdn})
        o->installEventFilter(this);
    watchGrid();
    addHeaderChecks();
    m_leave.add(TxtDcNo, [this] { return TxtDcNo_Validate(); });
    for (QObject* o : std::initializer_list<QObject*>{TxtFrieghtValue, TxtDueDays})
        o->installEventFilter(this);
    wireDueDate(true);
    for (QLineEdit* box : footerBoxes()) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, box] { footerTyped(box, false); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { footerTyped(box, true); });
    }
    connect(optCash, &QRadioButton::toggled, this, [this](bool) {
        if (m_busy)
            return;
        TxtParty->clear();
        state.ids.partyId = 0;
        step(QStringLiteral("Populating "), [&] { fillList(CmbParty, SB::Parties(m_st, optCash->isChecked())); });
    });
}

void FrmSalesBill::fillLists()
{
    step(QStringLiteral("Populating "), [&] {
        fillList(CmbParty, SB::Parties(m_st, false));
        fillList(cmbPrd, QuotationDoc::Products(m_st));
        const QList<TradeDoc::Item> gdns = SalesDoc::Godowns(m_st);
        const QList<TradeDoc::Item> costs = SalesDoc::CostCentres(m_st);
        fillList(CboGdn, gdns);
        fillList(cmbLineGdn, gdns);
        fillList(CboCost, costs);
    });
    billFillTaxTypes(cmbPrdTax);
}

// --- the lines and totals

void FrmSalesBill::setLines(QList<TradeLine> lines)
{
    lines.append(TradeLine{});
    state.lines = std::move(lines);
    m_grid->viewRows(&state.lines);
}

void FrmSalesBill::CalNet(int code)
{
    const QList<TradeLine> lines = state.lines.mid(0, state.lines.size() - 1);
    step(QStringLiteral("Calculating "),
         [&] { state.totals = SalesBillDoc::CalNet(m_st, lines, footerFields(), code, variant, settings.taxPos); });
    const QScopedValueRollback<bool> busy(m_busy, true);
    const TradeFooter::Fields& f = state.totals.fields;
    const QList<QLineEdit*> boxes = footerBoxes();
    for (int c = TradeFooter::DiscRate; c <= TradeFooter::LOVal; ++c)
        if (c != code && (state.totals.fields[c] != footerFields()[c] || boxes[c]->text().isEmpty()))
            boxes[c]->setText(LibFun01::FormatAmount(f[c]));
    showTotals();
}

void FrmSalesBill::showTotals()
{
    LblGross->setText(LibFun01::FormatAmount(state.totals.gross));
    LblNet->setText(LibFun01::FormatAmount(state.totals.roundedNet));
    TxtRound->setText(LibFun01::FormatAmount(state.totals.roundOff));
}

bool FrmSalesBill::footerTyped(QLineEdit* box, bool leaving)
{
    if (m_busy || !editing())
        return true;
    const int code = footerCode(box);
    state.intFooterEdit = code;
    if (leaving || state.totals.gross != 0)
        CalNet(code);
    if (leaving) {
        const QScopedValueRollback<bool> busy(m_busy, true);
        box->setText(LibFun01::FormatAmount(billNum(box->text())));
    }
    return true;
}

void FrmSalesBill::lineChanged(int row)
{
    m_grid->rowsChanged(row);
    state.intFooterEdit = TradeFooter::None;
    CalNet();
}

bool FrmSalesBill::fillLine(int row, long long prdId)
{
    TradeLine& l = state.lines[row];
    bool filled = false;
    step(QStringLiteral("Validating "), [&] {
        filled = SB::FillProduct(m_st, l, prdId, DTPDate->date(), state.ids.partyId, state.ids.gdnId, variant,
                                 settings.taxPos);
    });
    if (!filled)
        return false;
    if (state.lines.last().isProduct())
        state.lines.append(TradeLine{});
    m_grid->refresh(Fg, m_gridMoving);
    lineChanged(row);
    return true;
}

void FrmSalesBill::removeLine(int row)
{
    if (row < 0 || row >= state.lines.size() - 1)
        return;
    state.lines.removeAt(row);
    m_grid->refresh(Fg, m_gridMoving);
    CalNet();
}

bool FrmSalesBill::commitCell(int row, int col, const QString& text)
{
    if (row < 0 || row >= state.lines.size() || col < 0 || col >= m_cols.size())
        return false;
    TradeLine& l = state.lines[row];
    const auto field = m_cols[col].field;
    const double x = LibFun01::Val(text);
    const int tp = settings.taxPos;
    if (field == &BillLine::code) {
        if (text.trimmed().isEmpty()) {
            if (row < state.lines.size() - 1)
                removeLine(row);
            return true;
        }
        long long prdId = 0;
        if (!step(QStringLiteral("Validating "), [&] { prdId = QuotationDoc::ProductByCode(m_st, text); }))
            return false;
        if (prdId <= 0) {
            DocSteps::info(QuotationDoc::MsgNoProductCode, SB::TitleValidation);
            return false;
        }
        return fillLine(row, prdId);
    }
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
    LibProc01::ClearCtrls(this);
    txtRmk->clear();
    state.ids = {};
    state.loaded = {};
    state.totals = {};
    state.intFooterEdit = TradeFooter::None;
    setLines({});
    LblGross->clear();
    LblNet->clear();
    TxtRound->clear();
}

void FrmSalesBill::setDefaults()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocPrefix, TxtDocNo, CmdNew, CmdSearch,
                                                      CmdCancel, CmdClose})
        w->setEnabled(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtGrid, cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn, DTPFgDate, cboTaxType})
        w->hide();
    LXUtil01::SetDefaultDates(m_st, this);
    state.lngTrnId = 0;
    state.blnNewDoc = false;
    state.lngLastRow = 0;
    state.intFooterEdit = TradeFooter::None;
    optCredit->setChecked(true);
    CboTax->setCurrentIndex(0);
    step(QStringLiteral("SetDefault "),
         [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, SalesBillDoc::Kind)); });
}

bool FrmSalesBill::showBill(long long spId, const QString& label)
{
    std::optional<SB::Bill> b;
    if (!step(label, [&] { b = SB::Load(m_st, spId, variant, settings.taxPos); }) || !b)
        return false;
    const QScopedValueRollback<bool> busy(m_busy, true);
    state.loaded = *b;
    state.lngTrnId = b->spId;
    TxtDocPrefix->setText(b->docPref);
    TxtDocNo->setText(b->docNo);
    state.lookedNo = b->docNo;
    DTPDate->setDate(b->docDate);
    showDue(b->docDate, b->dueDays);
    (b->cash ? optCash : optCredit)->setChecked(true);
    state.ids.partyId = b->partyId;
    const TradeDoc::Party p = TradeDoc::PartyById(m_st, b->partyId);
    TxtParty->setText(p.code);
    const int at = CmbParty->findData(b->partyId);
    CmbParty->setCurrentIndex(at);
    if (at < 0)
        CmbParty->setEditText(p.name);
    TxtDcNo->setText(b->dcNo);
    state.ids.linkDocId = b->dcSpId;
    DTPDCDate->setDate(b->dcDate);
    state.ids.gdnId = b->gdnId;
    CboGdn->setCurrentIndex(CboGdn->findData(b->gdnId));
    state.ids.costId = b->costId;
    CboCost->setCurrentIndex(CboCost->findData(b->costId));
    ChkUpStk->setChecked(b->dontUpdateStock);
    CmbFrieghtType->setEditText(b->freightType);
    TxtFrieghtValue->setText(LibFun01::FormatAmount(b->freightVal));
    TxtOrderNo->setText(b->orderNo);
    DTPOrderDate->setDate(b->orderDate);
    TxtDispDocNo->setText(b->dispDocNo);
    DTPDispDocDate->setDate(b->dispDocDate);
    TxtDispTrue->setText(b->dispThrough);
    TxtDestination->setText(b->destination);
    TxtTermDelevary->setText(b->terms);
    txtRmk->setPlainText(b->narration);
    const int tax = CboTax->findData(b->sTaxType);
    CboTax->setCurrentIndex(tax < 0 ? 0 : tax);
    const QList<QLineEdit*> boxes = footerBoxes();
    for (int c = TradeFooter::DiscRate; c <= TradeFooter::LOVal; ++c)
        boxes[c]->setText(LibFun01::FormatAmount(b->footer[c]));
    for (TradeLine& l : b->lines)
        if (isOne())
            l.taxType = cmbPrdTax->itemText(cmbPrdTax->findData(l.taxCode.toInt()));
    setLines(b->lines);
    state.totals = b->totals;
    showTotals();
    CmdPrint->setEnabled(true);
    Fg->setEnabled(true);
    return true;
}

void FrmSalesBill::showBrowsed(long long id, const QString& label)
{
    if (showBill(id, label))
        for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint})
            w->setEnabled(true);
}

bool FrmSalesBill::showFound(long long id)
{
    if (!showBill(id, QStringLiteral("Validating ")))
        return false;
    for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint, CmdSearch})
        w->setEnabled(true);
    return true;
}

bool FrmSalesBill::showSearched(long long id) { return showFound(id); }

void FrmSalesBill::beforeSearch()
{
    if (state.lngTrnId > 0)
        putNumberBack(QStringLiteral("Search Click "));
}

void FrmSalesBill::enterNew()
{
    openNew();
    if (isOne() && settings.taxPos == SB::TaxInLines)
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
            w->hide();
}

// --- commands

bool FrmSalesBill::editing() const { return state.blnNewDoc || (state.lngTrnId > 0 && !CmdEdit->isEnabled()); }

void FrmSalesBill::CmdEdit_Click()
{
    // The bill's own date goes to the check, so a locked period refuses it.
    if (state.lngTrnId <= 0 || !SB::MayEditOrDelete(m_st, state.loaded))
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    openForEdit({}, {txtGrid, cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn}, QStringLiteral("Edit Click "));
    state.blnNewDoc = false;
    ChkUpStk->setEnabled(state.ids.linkDocId <= 0);
    DTPDate->setFocus();
}

void FrmSalesBill::toIdle() { toEmptyView(); }

void FrmSalesBill::CmdCancel_Click() { cancelDoc(cmdUp); }

void FrmSalesBill::CmdDelete_Click()
{
    if (state.lngTrnId <= 0 || !SB::MayEditOrDelete(m_st, state.loaded))
        return;
    putNumberBack(QStringLiteral("Deleting "));
    if (Msg::show({QString(), SB::MsgConfirmDelete, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return;
    const SB::Bill b = state.loaded;
    if (!step(QStringLiteral("Deleting "), [&] { SalesBillDoc::Delete(m_st, b); }))
        return;
    const QString prefix = state.browse.prefix;
    toIdle();
    cmdUp->setFocus();
    refreshBrowse(prefix, QStringLiteral("Deleting "), true);
}

void FrmSalesBill::CmdPrint_Click()
{
    m_st.gintDocId = SalesBillDoc::Kind;
    m_st.glngSpId = state.lngTrnId;
    putNumberBack(QStringLiteral("Print Click "));
    m_st.gstrAmtWords = mdlTextPrint::KvToWords(state.totals.roundedNet, mdlTextPrint::kIndianWords);
    if (printDialog)
        printDialog();
}

SB::Bill FrmSalesBill::input() const
{
    SB::Bill b = state.loaded;
    b.variant = variant;
    b.taxPos = settings.taxPos;
    b.newDoc = state.blnNewDoc;
    b.spId = state.blnNewDoc ? 0 : state.lngTrnId;
    b.docPref = TxtDocPrefix->text();
    b.docNo = TxtDocNo->text();
    b.docDate = DTPDate->date();
    b.cash = optCash->isChecked();
    b.partyId = state.ids.partyId;
    b.dueDays = TxtDueDays->text();
    b.dcNo = TxtDcNo->text();
    b.dcSpId = state.ids.linkDocId;
    b.dcDate = DTPDCDate->date();
    b.orderNo = TxtOrderNo->text();
    b.orderDate = DTPOrderDate->date();
    b.dispThrough = TxtDispTrue->text();
    b.dispDocNo = TxtDispDocNo->text();
    b.dispDocDate = DTPDispDocDate->date();
    b.destination = TxtDestination->text();
    b.terms = TxtTermDelevary->text();
    b.gdnId = isOne() ? state.ids.gdnId : 0;
    b.costId = state.ids.costId;
    b.narration = txtRmk->toPlainText();
    b.dontUpdateStock = ChkUpStk->isChecked();
    b.freightType = CmbFrieghtType->currentText();
    b.freightVal = billNum(TxtFrieghtValue->text());
    b.sTaxType = CboTax->currentData().toInt();
    b.footer = footerFields();
    b.totals = state.totals;
    b.lines = state.lines.mid(0, state.lines.size() - 1);
    return b;
}

bool FrmSalesBill::CmdSave_Click()
{
    state.blnSaved = false;
    if (txtGrid->isVisible())
        txtGrid->hide();
    SB::Bill b = input();
    const SB::Result r = SB::Save(m_st, b);
    DTPDate->setDate(b.docDate);
    if (!r.saved()) {
        switch (r.check.focus) {
        case SB::Focus::Party: TxtParty->setFocus(); break;
        case SB::Focus::DocNo: TxtDocNo->setFocus(); break;
        case SB::Focus::PartyList: CmbParty->setFocus(); break;
        case SB::Focus::DueDate: DTPDueDate->setFocus(); break;
        case SB::Focus::Grid:
            Fg->setFocus();
            if (r.check.row >= 0)
                moveTo(r.check.row, gridCol());
            break;
        case SB::Focus::None: break;
        }
        return false;
    }
    state.blnSaved = true;
    toIdle();
    TxtDocPrefix->setFocus();
    return true;
}

void FrmSalesBill::CmdsavePrint_Click()
{
    if (!CmdSave_Click())
        return;
    m_st.gintDocId = SalesBillDoc::Kind;
    if (printDialog)
        printDialog();
}

void FrmSalesBill::CmdClose_Click()
{
    m_closing = true;
    close();
}

// --- the challan read-in

bool FrmSalesBill::TxtDcNo_Validate()
{
    if (m_busy || !editing())
        return true;
    const QString typed = TxtDcNo->text();
    if (typed.trimmed().isEmpty()) {
        state.ids.linkDocId = 0;
        ChkUpStk->setEnabled(true);
        return true;
    }
    long long dc = 0;
    if (!step(QStringLiteral("Validating "), [&] { dc = SB::ChallanByNumber(m_st, typed); }))
        return false;
    state.ids.linkDocId = dc;
    if (dc <= 0) {
        ChkUpStk->setEnabled(true);
        return true;
    }
    long long used = 0;
    if (!step(QStringLiteral("Validating "), [&] { used = SB::BillOfChallan(m_st, dc, state.lngTrnId); }))
        return false;
    if (used > 0) {
        DocSteps::info(SB::MsgDcUsed, SB::TitleValidationCap);
        return false;
    }
    long long dcParty = 0;
    if (!step(QStringLiteral("Validating "), [&] { dcParty = SB::ChallanParty(m_st, dc); }))
        return false;
    if (state.ids.partyId > 0 && state.ids.partyId != dcParty &&
        Msg::show({QString(), SB::MsgDcOtherParty, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes) {
        state.ids.linkDocId = 0;
        return true;
    }
    SB::Bill b = input();
    bool read = false;
    if (!step(QStringLiteral("Validating "), [&] { read = SB::ReadChallan(m_st, b, dc); }) || !read) {
        state.ids.linkDocId = 0;
        return true;
    }
    const QScopedValueRollback<bool> busy(m_busy, true);
    if (b.cash)
        optCash->setChecked(true);
    state.ids.partyId = b.partyId;
    const TradeDoc::Party p = TradeDoc::PartyById(m_st, b.partyId);
    TxtParty->setText(p.code);
    CmbParty->setCurrentIndex(CmbParty->findData(b.partyId));
    TxtDestination->setText(b.destination);
    DTPDCDate->setDate(b.dcDate);
    TxtDispDocNo->setText(b.dispDocNo);
    TxtDispTrue->setText(b.dispThrough);
    DTPDispDocDate->setDate(b.dispDocDate);
    TxtFrieghtValue->setText(LibFun01::FormatAmount(b.freightVal));
    TxtOrderNo->setText(b.orderNo);
    DTPOrderDate->setDate(b.orderDate);
    if (isOne()) {
        state.ids.gdnId = b.gdnId;
        CboGdn->setCurrentIndex(CboGdn->findData(b.gdnId));
    }
    state.ids.costId = b.costId;
    CboCost->setCurrentIndex(CboCost->findData(b.costId));
    TxtTermDelevary->setText(b.terms);
    CmbFrieghtType->setEditText(b.freightType);
    setLines(b.lines);
    m_busy = false;
    CalNet();
    ChkUpStk->setChecked(true);
    ChkUpStk->setEnabled(false);
    return true;
}

// --- the grid

void FrmSalesBill::moveTo(int row, int col)
{
    const QScopedValueRollback<bool> moving(m_gridMoving, true);
    setGridCell(row, col);
}

void FrmSalesBill::gridFocusIn()
{
    if (!Fg->currentIndex().isValid())
        moveTo(0, 1);
}

void FrmSalesBill::Fg_KeyPress(int key)
{
    if (!editing())
        return;
    const int row = gridRow();
    const int col = gridCol();
    if (row >= state.lines.size() || col < 0 || col >= m_cols.size())
        return;
    TradeLine& l = state.lines[row];
    if (key == GridEditor::kEnterKey) {
        int next = col + 1;
        while (next < m_cols.size() && (m_cols[next].kind == 3 || Fg->isColumnHidden(next)))
            ++next;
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
    const QString gate = col > column(&BillLine::qty) && billNum(l.qty) == 0 && l.isProduct()
                             ? QStringLiteral("Quantity can not be zero.")
                         : col >= column(&BillLine::discRate) && billNum(l.amount) == 0 && l.isProduct()
                             ? QStringLiteral("Amount can not be zero.")
                         : col > column(&BillLine::discVal) && l.isProduct() && billNum(l.discVal) == billNum(l.amount)
                             ? QStringLiteral("Discount can not be same as Amount.")
                             : QString();
    if (!gate.isEmpty() && field != &BillLine::godown) {
        Msg::show({SB::TitleValidationCap, gate, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        return;
    }
    if (key == GridEditor::kApostropheKey)
        return;
    state.blnCellCommitted = false;
    const QString cell = cellText(row, col);
    if (field == &BillLine::name)
        return openList(cmbPrd, key, cell, l.productId);
    if (field == &BillLine::unit) {
        CboUnit1->clear();
        step(QStringLiteral("Populating "), [&] {
            for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, l.prdId()))
                CboUnit1->addItem(u.name, u.id);
        });
        return openList(CboUnit1, key, cell, l.unitId);
    }
    if (field == &BillLine::taxType)
        return openList(cmbPrdTax, key, cell, l.taxCode);
    if (field == &BillLine::godown)
        return openList(cmbLineGdn, key, cell, l.gdnId);
    openTextEditor(key, numberColumn(col));
}

void FrmSalesBill::Fg_KeyDown()
{
    const int row = gridRow();
    const int col = gridCol();
    if (!editing() || row >= state.lines.size() - 1 || !state.lines[row].isProduct())
        return;
    if (m_cols[col].field == &BillLine::code || m_cols[col].field == &BillLine::name)
        askDeleteLine([&] { removeLine(row); });
}

bool FrmSalesBill::cashParties() const { return optCash->isChecked(); }

bool FrmSalesBill::checkGridRow(int row)
{
    if (row < 0 || row >= state.lines.size() || !state.lines[row].isProduct() ||
        billNum(state.lines[row].totAmount) > 0)
        return true;
    DocSteps::info(QStringLiteral("Amount should not be less than or zero."), SB::TitleValidation);
    return false;
}

void FrmSalesBill::openList(QComboBox* list, int key, const QString& cell, const QVariant& id)
{
    GridEditor::openOver(Fg, list, {list});
    list->setCurrentIndex(billNum(id) > 0 ? list->findData(id.toLongLong()) : -1);
    if (list->isEditable())
        list->setEditText(key == GridEditor::kSpaceKey || key == GridEditor::kNoKey ? cell
                          : key == GridEditor::kBackspaceKey                        ? cell.chopped(1)
                                                                                    : QString(QChar(key)));
    if (list->isVisible() && list->count() > 0)
        ListDropDown::drop(list);
}

bool FrmSalesBill::listEnter(QComboBox* list)
{
    state.blnCellCommitted = true;
    const int row = gridRow();
    const int col = gridCol();
    if (row >= state.lines.size())
        return true;
    TradeLine& l = state.lines[row];
    if (list == cmbPrd) {
        const QString text = cmbPrd->currentText();
        if (text.trimmed().isEmpty()) {
            hideEditor(cmbPrd);
            return true;
        }
        long long prdId = 0;
        if (!step(QStringLiteral("Key Press "), [&] { prdId = QuotationDoc::ProductByName(m_st, text); }))
            return false;
        if (prdId <= 0) {
            DocSteps::info(QuotationDoc::ProductNotFoundText(text), SB::TitleInformative);
            state.blnCellCommitted = false;
            return false;
        }
        hideEditor(cmbPrd);
        fillLine(row, prdId);
        l.name = text;
        m_grid->rowsChanged(row);
        moveTo(row, col + 1);
        return true;
    }
    if (list == CboUnit1) {
        QList<TradeDoc::Item> units;
        for (int i = 0; i < CboUnit1->count(); ++i)
            units.append({CboUnit1->itemData(i).toLongLong(), CboUnit1->itemText(i)});
        const int at = LineEntry::FindEntry(units, CboUnit1->currentText());
        if (at >= 0)
            step(QStringLiteral("Key Press "), [&] {
                SB::ChangeUnit(m_st, l, units[at].id, units[at].name, DTPDate->date(), state.ids.partyId,
                               state.ids.gdnId, variant, settings.taxPos);
            });
        hideEditor(CboUnit1);
    } else if (list == cmbPrdTax) {
        l.taxCode = cmbPrdTax->currentData().toInt();
        l.taxType = cmbPrdTax->currentText();
        hideEditor(cmbPrdTax);
    } else if (list == cmbLineGdn) {
        if (cmbLineGdn->currentIndex() < 0) {
            Msg::show({QString(), QStringLiteral("Please Select Godown"), Msg::Icon::Information, Msg::Ok, Msg::Ok});
            state.blnCellCommitted = false;
            return false;
        }
        step(QStringLiteral("Key Press "), [&] {
            SB::TakeGodown(m_st, l, cmbLineGdn->currentData().toLongLong(), cmbLineGdn->currentText(), DTPDate->date(),
                           state.ids.partyId);
        });
        hideEditor(cmbLineGdn);
    }
    lineChanged(row);
    moveTo(row, col + 1);
    return true;
}

void FrmSalesBill::txtGrid_Enter()
{
    state.blnCellCommitted = true;
    const int row = gridRow();
    const int col = gridCol();
    if (!commitCell(row, col, txtGrid->text())) {
        state.blnCellCommitted = false;
        txtGrid->setFocus();
        return;
    }
    txtGrid->clear();
    hideEditor(txtGrid);
    // A product found by its code is named already: on to its quantity.
    if (m_cols[col].field == &BillLine::code && row < state.lines.size() && state.lines[row].isProduct())
        moveTo(row, column(&BillLine::qty));
    else
        moveTo(row, col + 1 < m_cols.size() ? col + 1 : 1);
}

// --- events

bool FrmSalesBill::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    for (QComboBox* list : {cmbPrd, CboUnit1, cmbPrdTax, cmbLineGdn}) {
        if (watched != list && watched != list->lineEdit())
            continue;
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->text() == QLatin1String("'"))
                return true;
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                list->hidePopup();
                listEnter(list);
                return true;
            }
            if (ke->key() == Qt::Key_Escape) {
                state.blnCellCommitted = true;
                GridEditor::close(Fg, list);
                return true;
            }
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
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
    if (gridEvent(watched, event))
        return true;
    QObject* field = watched;
    if (auto* le = qobject_cast<QLineEdit*>(watched); le && qobject_cast<QComboBox*>(le->parentWidget()))
        field = le->parentWidget();
    if (type == QEvent::KeyPress) {
        if (numberBarKey(field, static_cast<QKeyEvent*>(event), {}))
            return true;
    } else if (type == QEvent::FocusOut && !m_busy && watched == field) {
        m_leave.focusOut(field, event, this, m_busy);
    }
    return QWidget::eventFilter(watched, event);
}
