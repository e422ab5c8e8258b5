/*
 * Runs one entry window for several kinds of pharmacy sales bill, with the kind record and the
 * variant deciding its columns, its fields and some of its rules. A key in the grid goes through
 * Fg_KeyPress to an editor, a list or the batch pop-up; the result returns by commitTo or
 * listTaken, and the PS functions rework the line's figures. CalNet then totals the typed lines
 * and the footer into state. Showing, saving and reading a challan pass a whole PS::Bill between
 * the window and PS. m_busy is held while the window fills its own fields, so that its handlers
 * stand aside.
 */
#include "sales/ui/FrmSalesPhrm.h"

#include "accounts/ui/FrmBilAdjDoc.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Options.h"
#include "core/ui/WindowRegistry.h"
#include "core/SqlText.h"
#include "core/ui/DateField.h"
#include "core/ui/DocSteps.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/mdlAddNew.h"
#include "trade/BatchLines.h"
#include "counter/QuotationDoc.h"
#include "sales/SalesAfterSave.h"
#include "sales/SalesBillDoc.h"
#include "sales/SalesDoc.h"
#include "sales/ui/BillGridColumns.h"
#include "trade/ui/frmPhrmQtyNew.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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

namespace PS = PharmaSalesDoc;
using WindowBuild::named;
using PhLine = PharmaSalesDoc::Line;

namespace {

// Turns a pop-up cell into a number by the same Val rules that commitTo applies to typed text.
double phNum(const QVariant& v) { return LibFun01::Val(v); }

const QString kPhTitle = QStringLiteral("Information Message");

// The columns of a kind: what every window has, then what its row adds.
QList<FrmSalesPhrm::Column> phColumnsOf(const AppState& st, const PS::Kind& k)
{
    using C = FrmSalesPhrm::Column;
    // Column order carries rules: Fg_KeyPress compares positions, so a column placed after Qty
    // stays closed until the line has a quantity, and one after Amount until it has an amount. The
    // third value of a column is its cell kind; on kind 3 Fg_KeyPress opens no editor.
    const bool plain = k.variant == PS::Variant::Plain;
    QList<C> c{C{QStringLiteral("Sr."), &PhLine::sr, 3, false}, C{QStringLiteral("Prod.Code"), &PhLine::code, 0, false},
               C{QStringLiteral("Product Name") + QString(40, QLatin1Char(' ')), &PhLine::name, 2, false}};
    // The line's godown before its batch, which is found in that godown.
    if (k.variant == PS::Variant::GodownPerLine)
        c << C{QStringLiteral("Godown      "), &PhLine::godown, 2, false};
    // The batch and expiry captions come from the application state, so code must find these
    // columns by field and not by heading.
    c << C{st.gstrCapBatch + QStringLiteral("   "), &PhLine::batch, 2, false}
      << C{st.gstrCapExpiry + QStringLiteral("      "), &PhLine::expiry, 4, false};
    c << C{QStringLiteral("Unit            "), &PhLine::unit, 2, false}
      << C{QStringLiteral("Qty       "), &PhLine::qty, 1, true};
    if (k.freeQty)
        c << C{QStringLiteral("Free Qty  "), &PhLine::freeQty, 1, true};
    c << C{QStringLiteral("Rate        "), &PhLine::rate, 1, true}
      << C{QStringLiteral("Amount           "), &PhLine::amount, 1, true}
      << C{QStringLiteral("Disc Rate"), &PhLine::discRate, 1, true}
      << C{QStringLiteral("Disc value "), &PhLine::discVal, 1, true};
    if (plain)
        c << C{QStringLiteral("TaxType  "), &PhLine::taxType, 2, false};
    // The godown-per-line bill's lines carry a plain per cent of tax.
    if (plain || k.variant == PS::Variant::GodownPerLine)
        c << C{QStringLiteral("STax Rate"), &PhLine::taxRate, 1, true}
          << C{QStringLiteral("STax value "), &PhLine::taxVal, 1, true};
    c << C{QStringLiteral("Tot Amount       "), &PhLine::totAmount, 3, true};
    if (k.lineAccount)
        c << C{QStringLiteral("Act.Code  "), &PhLine::actCode, 3, false}
          << C{QStringLiteral("Account Name        "), &PhLine::actName, 2, false};
    if (plain)
        c << C{QStringLiteral("MRP             "), &PhLine::mrp, 3, true}
          << C{QStringLiteral("Profit      "), &PhLine::profit, 3, true};
    // Three captionless id columns end the row in each kind; build() hides them by field.
    c << C{QStringLiteral("   "), &PhLine::productId, 3, false} << C{QStringLiteral("   "), &PhLine::unitId, 3, false}
      << C{QStringLiteral("   "), &PhLine::prdEntId, 3, false};
    return c;
}

// The tax types of the footer and line lists.
void phFillTaxTypes(QComboBox* cbo)
{
    // The code is stored as the entry's data and is not its position: VATI stands at index 4 but
    // carries 6. Look entries up with findData, as the challan read-in does, and read the choice
    // back with currentData.
    cbo->clear();
    const std::pair<const char*, int> types[] = {{"VATE", 1}, {"CST", 2}, {"LST", 3}, {"RST", 4}, {"VATI", 6}};
    for (const auto& [name, code] : types)
        cbo->addItem(QString::fromLatin1(name), code);
    cbo->setCurrentIndex(0);
}

}  // namespace

// Sets the tax choices and the replaceable calls first and opens the bill last. build() decides by
// taxPos which tax columns and boxes to hide, so the choices must be known before openBill() sets
// the window going.
FrmSalesPhrm::FrmSalesPhrm(AppState& st, PS::Variant v, const OpenRequest& req, QWidget* parent)
    : SalesBillLines(st, state, texts(kPhTitle, QString(), QStringLiteral("Do you want to add new Sales bill?")),
                     phColumnsOf(st, PS::KindOf(v)), &PhLine::batch, parent),
      areaSalesman(st, state.ids, kPhTitle), variant(v), kind(PS::KindOf(v))
{
    setObjectName(QString::fromLatin1(kind.window));
    setWindowTitle(PS::Caption);
    m_handedId = req.openId;
    // The batch pop-up, the bill-wise dialog and the account adder are held as callable members.
    // The callers of batchPopup and addAccount test that they are set before using them.
    batchPopup = [this](int row) { return openBatchPopup(row); };
    showBillWise = [this](const BillWise::BillDoc& doc, const QString& operation) {
        FrmBilAdjDoc dlg(m_st, this);
        dlg.PopGrid({*m_st.gcnMst, *m_st.gcnYear, doc, operation});
        dlg.exec();
    };
    addAccount = [this](const QString& name, int group) { mdlAddNew::AddParty(m_st, name, group); };
    if (v == PS::Variant::Plain)
        step(QStringLiteral("Loading "), [&] {
            // The fourth character of the form string chooses the place of the tax, and anything
            // but the lines' value means the footer. The sixth character puts the tax on the rate
            // when it is 2, so "000002" turns taxOnRate on. Only the plain window reads this
            // string.
            const QString form =
                Options::ReadFormString(*m_st.gcnSet, QString::fromLatin1(kind.window), m_st.gintNewId, m_st.gintOldId);
            taxPos = LibFun01::Val(form.mid(3, 1)) == PS::TaxInLines ? PS::TaxInLines : PS::TaxInFooter;
            taxOnRate = LibFun01::Val(form.mid(5, 1)) == 2;
        });
    openBill();
}

FrmSalesPhrm::~FrmSalesPhrm() = default;

// Makes the widgets, then lays them out, then wires the tab order, filters and checks. Widgets
// that a kind does not use are still made and then hidden, so clearDoc(), the tab order and the
// event filters can use the pointers without a null test. Keep to that when adding a field.
void FrmSalesPhrm::build()
{
    makeWindowBars(this);
    makeHeadFields();
    CboArea = WindowBuild::listField(this, QStringLiteral("CboArea"), true);
    TxtSalCode = named<QLineEdit>(this, QStringLiteral("TxtSalCode"));
    CboSalName = WindowBuild::listField(this, QStringLiteral("CboSalName"), true);
    // The area and salesman helper works on this window's own widgets, so it must have these
    // pointers before fillLists() calls its fill().
    areaSalesman.CboArea = CboArea;
    areaSalesman.TxtSalCode = TxtSalCode;
    areaSalesman.CboSalName = CboSalName;
    txtActCode = named<QLineEdit>(this, QStringLiteral("txtActCode"));
    cmbActName = WindowBuild::listField(this, QStringLiteral("cmbActName"), true);

    makeLineGrid();
    hideColumns({&PhLine::productId, &PhLine::unitId, &PhLine::prdEntId});
    // phColumnsOf() gives the plain window its line tax columns without knowing taxPos, so they
    // are taken out of sight here when the tax is in the footer. The godown-per-line window keeps
    // its rate and value columns whatever taxPos says.
    if (taxPos == PS::TaxInFooter && variant == PS::Variant::Plain)
        hideColumns({&PhLine::taxType, &PhLine::taxRate, &PhLine::taxVal});
    // The cell lists are children of the grid's viewport, so their positions are in the same
    // coordinates as the cells they cover.
    cmbPrd = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrd"));
    cmbPrd->setEditable(true);
    CboUnit1->setEditable(true);
    cmbAct = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbAct"));
    cmbAct->setEditable(true);
    CboGdnLine = named<QComboBox>(Fg->viewport(), QStringLiteral("CboGdnLine"));
    // Each entry joins the text column, the box that opens over it and the line field that takes
    // the chosen entry's id. A new list column needs an entry here, a fill in fillLists() and,
    // where the choice changes the line further, a branch in listTaken().
    m_lineLists = {{&PhLine::name, cmbPrd, &PhLine::productId},
                   {&PhLine::unit, CboUnit1, &PhLine::unitId},
                   {&PhLine::taxType, cboTaxType, &PhLine::taxCode},
                   {&PhLine::godown, CboGdnLine, &PhLine::gdnId},
                   {&PhLine::actName, cmbAct, &PhLine::actId}};
    styleGrid({Fg, txtGrid, cmbPrd, CboUnit1, cmbAct, CboGdnLine, cboTaxType}, {cmbPrd, cmbAct, CboGdnLine});

    TradeFooterBoxes::Kind footerKind;
    makeFooter(this, footerKind);
    phFillTaxTypes(CboTax);
    if (!kind.footerFG)
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, TxtFGRate, TxtFGVal, LblTotFG, LblTotMRP})
            w->hide();
    // The footer's tax type is offered in one case only: the plain window with its tax in the
    // footer.
    if (variant != PS::Variant::Plain || taxPos == PS::TaxInLines)
        CboTax->hide();
    if (!kind.rounds)
        for (QWidget* w : std::initializer_list<QWidget*>{LblRound, LblRndNet})
            w->hide();

    makeDetailFields();
    TxtDcNo->setMaxLength(20);

    // headRows() supplies the common header rows and this window adds to rows 3 and 4. The
    // visibility lines below find two captions by grid position, so moving a widget means changing
    // those positions too.
    QGridLayout* head = headRows(false);
    auto* lblArea = new QLabel(QStringLiteral("Sales Area"), this);
    auto* lblSalesman = new QLabel(QStringLiteral("Sales Man"), this);
    head->addWidget(lblArea, 4, 2);
    head->addWidget(CboArea, 4, 3, 1, 2);
    head->addWidget(lblSalesman, 4, 5);
    head->addWidget(TxtSalCode, 4, 6);
    head->addWidget(CboSalName, 4, 7, 1, 2);
    LblDrName = named<QLabel>(this, QStringLiteral("LblDrName"));
    LblPatName = named<QLabel>(this, QStringLiteral("LblPatName"));
    auto* lblDr = new QLabel(QStringLiteral("DrName"), this);
    auto* lblPat = new QLabel(QStringLiteral("PatName"), this);
    head->addWidget(lblDr, 4, 9);
    head->addWidget(LblDrName, 4, 10);
    head->addWidget(lblPat, 4, 11);
    head->addWidget(LblPatName, 4, 12);
    // Area, salesman, doctor and patient belong to the plain window; input() likewise writes 0 for
    // area and salesman in the other variants.
    for (QWidget* w : std::initializer_list<QWidget*>{lblArea, CboArea, lblSalesman, TxtSalCode, CboSalName, lblDr,
                                                      LblDrName, lblPat, LblPatName})
        w->setVisible(variant == PS::Variant::Plain);
    head->addWidget(new QLabel(QStringLiteral("Sales Account"), this), 3, 2);
    head->addWidget(txtActCode, 3, 3);
    head->addWidget(cmbActName, 3, 4, 1, 3);
    for (QWidget* w : std::initializer_list<QWidget*>{optCash, optCredit})
        w->setVisible(kind.cash);
    CboGdn->setVisible(variant != PS::Variant::GodownPerLine);
    // Cell (2, 2) is filled by headRows(), not here, and is hidden together with CboGdn. If that
    // layout changes, this would hide another widget, or go through a null pointer if the cell
    // were empty.
    head->itemAtPosition(2, 2)->widget()->setVisible(variant != PS::Variant::GodownPerLine);
    for (QWidget* w : std::initializer_list<QWidget*>{head->itemAtPosition(3, 2)->widget(), txtActCode, cmbActName})
        w->setVisible(kind.billAccount);

    auto* foot = new QGridLayout;
    const bool plain = variant == PS::Variant::Plain;
    // A caption beside a footer figure, shown where the kind has the figure.
    const auto caption = [this](const char* text, bool shown) {
        // The caption is made with the window as its parent even when it is not shown, so it is
        // owned and the layout call needs no special case.
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setVisible(shown);
        return l;
    };
    footerTopRows(foot);
    foot->addWidget(caption("S.Tax ", !plain), 0, 5);
    Label1->setText(QStringLiteral("Add on Free Goods"));
    foot->addWidget(Label1, 2, 2);
    foot->addWidget(TxtFGRate, 2, 3);
    foot->addWidget(TxtFGVal, 2, 4);
    foot->addWidget(caption("Free Goods Total", kind.footerFG), 2, 5);
    foot->addWidget(LblTotFG, 2, 6);
    foot->addWidget(LblTotMRP, 2, 7);
    foot->addWidget(new QLabel(QStringLiteral("Net"), this), 3, 2);
    foot->addWidget(LblNet, 3, 3);
    foot->addWidget(LblRound, 3, 4);
    foot->addWidget(caption("Rounded Net", kind.rounds), 3, 5);
    foot->addWidget(LblRndNet, 3, 6);
    LblNetPrft = named<QLabel>(this, QStringLiteral("LblNetPrft"));
    foot->addWidget(caption("Total Profit", plain), 4, 2);
    foot->addWidget(LblNetPrft, 4, 3);
    LblNetPrft->setVisible(plain);
    // The header's fields in their order, then the lines and the footer.
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addLayout(detailRows());
    root->addWidget(Fg, 3);
    root->addLayout(foot);
    root->addLayout(WindowBuild::buttonRow(
        {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdSave, CmdsavePrint, CmdPrint, CmdCancel, CmdClose}));
    resize(800, 480);

    // Enter and Tab walk the header in the order of its fields.
    const QList<QWidget*> order{cmdUp,           cmdDown,        TxtDocPrefix,    TxtDocNo,
                                DTPDate,         optCash,        optCredit,       TxtParty,
                                CmbParty,        TxtDueDays,     DTPDueDate,      TxtDcNo,
                                DTPDCDate,       CboGdn,         CboCost,         CboArea,
                                TxtSalCode,      CboSalName,     txtOrderNo,      DTPOrderDate,
                                txtDispDocNo,    DTPDispDocDate, TxtDispTrue,     txtDestination,
                                TxtTermDelevary, CmbFrieghtType, TxtFrieghtValue, txtRmk,
                                ChkUpStk,        cmbActName,     txtActCode,      Fg,
                                TxtDiscRate,     TxtDiscVal,     CboTax,          TxtSTaxRate,
                                TxtSTaxVal,      TxtAORate,      TxtAOVal,        TxtLORate,
                                TxtLOVal,        TxtFGRate,      TxtFGVal,        CmdNew,
                                CmdEdit,         CmdDelete,      CmdSearch,       CmdSave,
                                CmdsavePrint,    CmdPrint,       CmdCancel,       CmdClose};
    // Each call places one widget directly after the one before it, so the pairs must run from the
    // start of the list to its end. Hidden fields may stay in the chain, because Qt passes over
    // them when the focus moves.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QComboBox* list : {CmbParty, CboGdn, CboCost, CboArea, CboSalName, CmbFrieghtType, cmbActName})
        ListDropDown::install(list);
    // An editable list and its inner line edit are separate objects, and a filter on one does not
    // see events sent to the other, so both are watched. lineEdit() is null until a list is
    // editable, which is why the setEditable calls come earlier in this method.
    for (QObject* o : std::initializer_list<QObject*>{TxtDocPrefix,
                                                      TxtDocNo,
                                                      DTPDate,
                                                      TxtParty,
                                                      CmbParty,
                                                      CmbParty->lineEdit(),
                                                      CboGdn,
                                                      CboCost,
                                                      CboArea,
                                                      CboArea->lineEdit(),
                                                      TxtSalCode,
                                                      CboSalName,
                                                      CboSalName->lineEdit(),
                                                      TxtDcNo,
                                                      txtActCode,
                                                      cmbActName,
                                                      cmbActName->lineEdit(),
                                                      txtOrderNo,
                                                      txtDispDocNo,
                                                      TxtDispTrue,
                                                      txtDestination,
                                                      TxtTermDelevary,
                                                      TxtFrieghtValue,
                                                      txtRmk,
                                                      cmbPrd,
                                                      cmbPrd->lineEdit(),
                                                      CboUnit1->lineEdit(),
                                                      cmbAct,
                                                      cmbAct->lineEdit(),
                                                      CboGdnLine,
                                                      cboTaxType})
        o->installEventFilter(this);
    watchGrid();
    addHeaderChecks();
    // Run by the fields' leave check, which marks the window busy itself and
    // runs no check while the window moves the focus.
    m_leave.add(TxtDcNo, [this] { return TxtDcNo_Validate(); });
    // The two account checks test editing() themselves, while the area and salesman checks below
    // are wrapped in that test. Outside editing the wrapped ones pass without being run.
    m_leave.add(txtActCode, [this] { return txtActCode_Validate(); });
    m_leave.add(cmbActName, [this] { return cmbActName_Validate(); });
    if (variant == PS::Variant::Plain) {
        m_leave.add(CboArea, [this] { return !editing() || CboArea_Validate(); });
        m_leave.add(TxtSalCode, [this] { return !editing() || TxtSalCode_Validate(); });
        m_leave.add(CboSalName, [this] { return !editing() || CboSalName_Validate(); });
    }
    wireDueDate(true);
    watchFooter();
    // activated comes from a choice by the user and not from setCurrentIndex, so setting the tax
    // type in setDefaults() or from a challan does not start a calculation.
    connect(CboTax, &QComboBox::activated, this, [this] {
        if (!m_busy && editing())
            CalNet();
    });
    // Switching between cash and credit changes which parties may be chosen, so the list is asked
    // for again.
    wireCashChoice([this] { fillParties(); });
}

// Fills the lists from as few reads as it can: one read of the godowns serves the header and the
// line list, and one read of the sales accounts serves the bill's account and the line's.
void FrmSalesPhrm::fillLists()
{
    step(QStringLiteral("Populating "), [&] {
        fillList(cmbPrd, QuotationDoc::Products(m_st));
        const auto gdns = PS::Godowns(m_st);
        fillList(CboGdn, gdns);
        fillList(CboGdnLine, gdns);
        fillList(CboCost, PS::CostCentres(m_st));
        const auto sales = PS::SalesAccounts(m_st);
        fillList(cmbAct, sales);
        fillList(cmbActName, sales);
    });
    phFillTaxTypes(cboTaxType);
    if (variant == PS::Variant::Plain)
        areaSalesman.fill();
    fillParties();
}

void FrmSalesPhrm::fillParties()
{
    // m_partiesCash remembers which of the two party lists is loaded, so repeated calls cost
    // nothing until the choice changes. It is set after the fill: if reading the parties throws,
    // the mark stays as it was and the next call tries again.
    const bool cash = cashParties();
    if (m_partiesCash == int(cash))
        return;
    step(QStringLiteral("Populating "), [&] {
        fillList(CmbParty, PS::Parties(m_st, variant, cash));
        m_partiesCash = int(cash);
    });
}

// --- the lines and totals

void FrmSalesPhrm::CalNet(int code)
{
    // Totals the lines as typed together with the footer fields. code names the footer box that
    // the change came from, or None, and goes both to the calculation and to the refill of the
    // boxes.
    const QList<Line> lines = typedLines();
    step(QStringLiteral("Calculating "),
         [&] { state.totals = PS::CalNet(m_st, variant, lines, footerFields(), code, taxPos, taxOnRate); });
    // Writing the results into the boxes would otherwise look like typing and could start another
    // calculation.
    const QScopedValueRollback<bool> busy(m_busy, true);
    showFooterRun(state.totals.fields, code, TradeFooter::BoxCount);
    showTotals();
}

void FrmSalesPhrm::showTotals()
{
    showFigures(state.totals);
    LblNetPrft->setText(LibFun01::FormatAmount(state.totals.profit));
}

bool FrmSalesPhrm::fillProduct(Line& l, long long prdId)
{
    // With a godown on each line there is no bill godown to look in, so 0 is passed. The plain
    // window and the others pass the header's godown.
    return PS::FillProduct(m_st, l, prdId, DTPDate->date(), state.ids.partyId,
                           variant == PS::Variant::GodownPerLine ? 0 : state.ids.gdnId, variant, taxPos, taxOnRate);
}

// Puts an account on the line by its name. An empty name clears the account and is accepted; a
// name that is not in the list is refused and leaves the line as it was.
bool FrmSalesPhrm::takeAccount(Line& l, const QString& name)
{
    if (name.trimmed().isEmpty()) {
        l.actId = QVariant();
        l.actCode = QVariant();
        l.actName = QVariant();
        return true;
    }
    // The match ignores case and outer spaces, so " sales a/c" finds "Sales A/C". The loop does
    // not stop at a match; if two entries have the same name, the id of the later one is used.
    long long id = 0;
    for (int i = 0; i < cmbAct->count(); ++i)
        if (cmbAct->itemText(i).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            id = cmbAct->itemData(i).toLongLong();
    // The database is asked only to choose the message: no such account at all, or one that exists
    // but is not in this list. Both cases refuse the name.
    if (id <= 0) {
        bool any = false;
        step(QStringLiteral("Validating "), [&] { any = PS::AccountNamed(m_st, name); });
        if (!any)
            Msg::show({QStringLiteral("Search message"), QStringLiteral("There is no account with this name!"),
                       Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        else
            DocSteps::info(QStringLiteral("There is no Account with this name."), QStringLiteral("validation Message"));
        return false;
    }
    // Code and name are read back by id, so the line shows the account's stored spelling and not
    // what was typed.
    const TradeDoc::Party a = TradeDoc::PartyById(m_st, id);
    l.actId = id;
    l.actCode = a.code;
    l.actName = a.name;
    return true;
}

// Takes typed text into the line's field. False means the entry is refused; true also covers an
// empty cell that changes nothing. Codes, accounts and batches are dealt with first because they
// are text, and the rest works with the number x.
bool FrmSalesPhrm::commitTo(Line& l, int row, Field field, const QString& text)
{
    const double x = LibFun01::Val(text);
    if (field == &PhLine::code)
        return takeCode(row, text, PS::TitleValidation);
    if (field == &PhLine::actName) {
        if (!takeAccount(l, text))
            return false;
        m_grid->rowsChanged(row);
        return true;
    }
    if (field == &PhLine::batch) {
        // A typed batch no longer answers to the stock entry picked before it, so prdEntId is
        // dropped with the change. No figure moves, so only the row is redrawn.
        l.batch = text.trimmed();
        l.prdEntId = std::nullopt;
        m_grid->rowsChanged(row);
        return true;
    }
    // An empty discount or tax cell is 0; an empty quantity, rate or amount
    // leaves the line as it was.
    const bool zeroWhenEmpty = field == &PhLine::discRate || field == &PhLine::discVal || field == &PhLine::taxRate ||
                               field == &PhLine::taxVal;
    if (text.trimmed().isEmpty() && !zeroWhenEmpty)
        return true;
    // The balance is tested before the line is touched, so a refused quantity leaves the old one
    // and its amounts in place.
    if ((field == &PhLine::qty || field == &PhLine::freeQty) && !withinBalance(row, field, x))
        return false;
    // Quantity, rate and amount can be refused by their Take functions; discounts, tax and free
    // quantity are accepted as typed. lineChanged() runs only after an accepted value.
    bool ok = true;
    if (field == &PhLine::qty)
        ok = PS::TakeQty(l, x, variant, taxPos, taxOnRate);
    else if (field == &PhLine::rate)
        ok = PS::TakeRate(l, x, variant, taxPos, taxOnRate);
    else if (field == &PhLine::amount)
        ok = PS::TakeAmount(l, x, variant, taxPos, taxOnRate);
    else if (field == &PhLine::discVal)
        PS::TakeDiscVal(l, x, variant, taxPos, taxOnRate);
    else if (field == &PhLine::discRate)
        PS::TakeDiscRate(l, x, variant, taxPos, taxOnRate);
    else if (field == &PhLine::taxRate)
        PS::TakeTaxRate(l, x, taxOnRate);
    else if (field == &PhLine::taxVal)
        PS::TakeTaxVal(l, x, taxOnRate);
    else if (field == &PhLine::freeQty)
        l.freeQty = x;
    if (ok)
        lineChanged(row);
    return ok;
}

// A batch line's quantity (with the free quantity where the kind has it)
// against its batch's balance; a refusal says so.
bool FrmSalesPhrm::withinBalance(int row, Field field, double typed)
{
    // The line still holds its old values here, since the typed figure arrives separately in
    // typed. Lines that keep no batches have no balance to test and pass.
    const Line& l = state.lines[row];
    if (!l.keepsBatches())
        return true;
    const bool free = field == &PhLine::freeQty;
    // Where the kind gives free goods, both quantities leave the same batch, so the other one is
    // added. With 10 on the line and 2 typed as free, 12 is tested; typing 10 over a line that has
    // 2 free also tests 12.
    double qty = typed;
    if (kind.freeQty)
        qty += (free ? l.qty : l.freeQty).value_or(0);
    bool within = true;
    // When the balance cannot be read the quantity is refused, because nothing has shown that it
    // is within the batch.
    if (!step(QStringLiteral("Validating "), [&] { within = PS::WithinBalance(m_st, l, qty); }))
        return false;
    if (within)
        return true;
    DocSteps::info(free ? PS::MsgMoreThanBalance + QLatin1Char(' ') + BatchLines::Plain(l.available.value_or(0))
                        : PS::MsgMoreThanBalance,
                   PS::TitleValidation);
    return false;
}

// The kind's batch pop-up over the line: it is given lines holding only the
// batch ids (for its duplicate test) and writes the chosen batch into the
// fields of its target, which are read back into the line.
bool FrmSalesPhrm::openBatchPopup(int row)
{
    // Returns true only when a batch was put on the line. A kind without a usable target, a row
    // past the end or a line without a product ends here with the line unchanged.
    const OlderBatchPopups::Target t = OlderBatchPopups::TargetOf(kind.popup, kind.docId);
    if (!t.valid() || row >= state.lines.size() || !state.lines[row].isProduct())
        return false;
    // The copy has one entry for each line of the bill, blank ones too, so row means the same line
    // in both lists. The dialog works through a pointer to it, so it must be declared before the
    // dialog and outlive it.
    QList<TradeLine> grid;
    for (const Line& l : state.lines) {
        TradeLine c;
        if (t.prdEntId)
            t.prdEntId.set(c, TradeLines::ToCell(l.prdEntId));
        if (t.duplicate)
            t.duplicate.set(c, TradeLines::ToCell(l.prdEntId));
        grid << c;
    }
    OlderBatchDialog dlg(m_st, kind.popup, this);
    dlg.setTarget(&grid, row, kind.docId, DTPDate->date());
    const Line& l = state.lines[row];
    // The batch is looked for in the line's own godown when the lines have one, otherwise in the
    // bill's. A line whose godown is not chosen gives 0.
    const long long gdn = variant == PS::Variant::GodownPerLine ? l.gdnId.value_or(0) : state.ids.gdnId;
    if (!step(QStringLiteral("Batch "), [&] {
            // The balance the save checks: to the year's last day, in base units.
            dlg.showPhrmQty(l.prdId(), m_st.gdtToDate, state.lngTrnId, m_st.gintNewId, m_st.gintOldId,
                            static_cast<int>(gdn), m_st.gintLocId, 0, state.ids.partyId);
        }))
        return false;
    // The choice is read from the copied line, which the dialog has written to; the bill's line is
    // still unchanged at this point.
    const bool taken = dlg.exec() == QDialog::Accepted;
    const TradeLine& c = grid[row];
    // Cancelled, or no batch with a balance: the line goes.
    const double balance = phNum(t.totQty.get(c));
    if (!taken || balance <= 0) {
        dropLine(row);
        return false;
    }
    // The line is fetched afresh only after the branch that may drop it, so x cannot refer to a
    // removed line.
    Line& x = state.lines[row];
    x.batch = t.batchNo.get(c).toString();
    x.expiry = LineExpiry::Of(t.expiry.get(c));
    // The whole balance at the batch's rate, in the product's first unit.
    x.available = balance;
    if (t.unitId)
        TradeLines::FromCell(x.unitId, t.unitId.get(c));
    if (t.unitName)
        x.unit = t.unitName.get(c).toString();
    if (!t.qty.isEmpty())
        PS::TakeQty(x, phNum(t.qty.first().get(c)), variant, taxPos, taxOnRate);
    if (kind.freeQty)
        x.freeQty = 0.0;
    // A rate for the party goes before the batch's general rate. If the first rate found is 0 or
    // less, the line keeps the rate it already has.
    const QList<OlderBatchPopups::Field> rates = t.partyRate.isEmpty() ? t.rate : t.partyRate;
    if (!rates.isEmpty() && phNum(rates.first().get(c)) > 0)
        PS::TakeRate(x, phNum(rates.first().get(c)), variant, taxPos, taxOnRate);
    if (t.prdEntId)
        TradeLines::FromCell(x.prdEntId, t.prdEntId.get(c));
    if (t.mrp2)
        x.mrp = phNum(t.mrp2.get(c));
    if (!t.purRate.isEmpty())
        x.purRate = phNum(t.purRate.first().get(c));
    // The tax may be on the batch's MRP, and the profit is over its purchase rate.
    PS::TotalLine(x, variant, taxPos, taxOnRate);
    lineChanged(row);
    return true;
}

// --- the frame's hooks

void FrmSalesPhrm::clearDoc()
{
    // Empties the header, lines, totals and captions together, so nothing of the bill shown before
    // can reach the next one. state.loaded matters most, because input() starts from it.
    clearHead();
    state.loaded = {};
    state.totals = {};
    state.salesActId = 0;
    setLines({});
    for (QLabel* l : {LblGross, LblNet, LblRndNet, LblRound, LblTotFG, LblTotMRP, LblNetPrft, LblDrName, LblPatName})
        l->clear();
}

void FrmSalesPhrm::setDefaults()
{
    defaultHead({txtGrid, cmbPrd, CboUnit1, cmbAct, CboGdnLine, DTPFgDate, cboTaxType});
    // Cash must be set before fillParties(), which reads this option to decide which parties to
    // list.
    if (kind.cash)
        optCash->setChecked(true);
    fillParties();
    CboTax->setCurrentIndex(0);
    if (CboCost->count() > 0) {
        CboCost->setCurrentIndex(0);
        state.ids.costId = CboCost->currentData().toLongLong();
    }
    // gdnId and intCurGdnId are set together. If intCurGdnId kept an older godown, godownTaken()
    // would see a change that the user did not make. An empty godown list sets neither.
    if (kind.headerGodown && CboGdn->count() > 0) {
        CboGdn->setCurrentIndex(0);
        state.ids.gdnId = CboGdn->currentData().toLongLong();
        state.intCurGdnId = state.ids.gdnId;
    }
    step(QStringLiteral("SetDefault "), [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, kind.docId)); });
}

bool FrmSalesPhrm::showBill(long long spId, const QString& label)
{
    // The bill is loaded before anything on the window changes, so a failed or empty load leaves
    // the present contents standing.
    std::optional<PS::Bill> b;
    if (!step(label, [&] { b = PS::Load(m_st, spId, variant, taxPos, taxOnRate); }) || !b)
        return false;
    const QScopedValueRollback<bool> busy(m_busy, true);
    state.loaded = *b;
    showHead(*b, TradeFooter::BoxCount);
    state.intCurGdnId = b->gdnId;
    if (variant == PS::Variant::Plain) {
        areaSalesman.show(b->areaId, b->salesmanId);
        // The doctor by his account, else by the name the bill kept.
        state.ids.doctorId = b->doctorId;
        QString doctor = b->doctorName;
        // If the doctor's account cannot be read, the name kept in the bill remains and is shown.
        if (b->doctorId > 0)
            step(label, [&] { doctor = TradeDoc::PartyById(m_st, b->doctorId).name; });
        LblDrName->setText(doctor);
        LblPatName->setText(b->patientName);
    }
    state.salesActId = b->salesActId;
    if (kind.billAccount) {
        txtActCode->setText(TradeDoc::PartyById(m_st, b->salesActId).code);
        // An account that is no longer in the list gives index -1, which leaves nothing selected;
        // the bill's salesActId is still kept in state.
        cmbActName->setCurrentIndex(cmbActName->findData(b->salesActId));
    }
    showLoaded(b->lines, cboTaxType);
    // The totals are taken as they came with the bill, and CalNet is not called here.
    state.totals = b->totals;
    showTotals();
    return true;
}

void FrmSalesPhrm::enterNew() { openNew(); }

// --- commands

void FrmSalesPhrm::CmdEdit_Click()
{
    // The id is tested first, so the question whether the bill may be changed is not asked when no
    // bill is shown.
    editBill(state.lngTrnId > 0 && PS::MayEditOrDelete(m_st, state.loaded),
             {txtGrid, cmbPrd, CboUnit1, cmbAct, CboGdnLine, cboTaxType});
}

void FrmSalesPhrm::CmdDelete_Click()
{
    // The delete works on its own copy, so it still names the right bill if the window's state
    // changes while the user is being asked.
    const PS::Bill b = state.loaded;
    deleteBill(state.lngTrnId > 0 && PS::MayEditOrDelete(m_st, b), SalesBillDoc::MsgConfirmDelete,
               [&] { PS::Delete(m_st, b); });
}

void FrmSalesPhrm::CmdPrint_Click()
{
    // The kind-93 forms print a "Sales Invoice"; the others their report.
    printCaption = kind.docId == 93 ? QStringLiteral("Sales Invoice") : PS::CaptionPrintReport;
    printShown(kind.docId, state.totals.net);
}

// Starts from the loaded bill, so what the window has no field for is carried through a save, and
// then lays the window's values over it. Parts that the kind does not use are set to neutral
// values and not left from the load: no cash, no challan, godown 0 for godown-per-line, and no
// area or salesman outside the plain window.
PS::Bill FrmSalesPhrm::input() const
{
    PS::Bill b = state.loaded;
    b.variant = variant;
    b.taxPos = taxPos;
    b.taxOnRate = taxOnRate;
    readHead(b);
    b.cash = kind.cash && optCash->isChecked();
    b.dcSpId = kind.challan ? state.ids.linkDocId : 0;
    b.gdnId = variant == PS::Variant::GodownPerLine ? 0 : state.ids.gdnId;
    const bool plain = variant == PS::Variant::Plain;
    b.salesmanId = plain ? state.ids.salesmanId : 0;
    b.areaId = plain ? state.ids.areaId : 0;
    b.salesActId = state.salesActId;
    b.totals = state.totals;
    b.lines = typedLines();
    return b;
}

// Saves the bill, then settles it, and returns what savedBill() makes of the settlement. A refused
// bill returns before any of the after-save steps.
bool FrmSalesPhrm::CmdSave_Click()
{
    beginSave();
    PS::Bill b = input();
    // The earlier account and the new-bill mark are taken before the save, so what the save does
    // to b cannot alter them.
    const long long loadedAct = state.loaded.loadedActId;
    const bool newDoc = b.newDoc;
    const PS::Result r = PS::Save(m_st, b);
    // The date is put back from the bill on refusal as well as success, so the field agrees with
    // the bill that was checked.
    DTPDate->setDate(b.docDate);
    if (!r.saved())
        return refused(r.check, txtActCode);
    // After the commit: the party's settlement in the bill-wise dialog.
    SalesAfterSave::Saved saved;
    saved.spId = r.spId;
    saved.docId = kind.docId;
    saved.newDoc = newDoc;
    saved.partyActId = b.partyAct();
    // A new bill has no earlier account, so 0 is passed. For an edited bill this is the account it
    // was loaded with, which may differ from partyActId.
    saved.loadedPartyId = newDoc ? 0 : loadedAct;
    saved.file1Id = r.links.file1Id;
    saved.prefix = b.docPref;
    saved.docNo = b.docNo;
    saved.docDate = b.docDate;
    saved.dueDate = b.dueDate();
    saved.roundedNet = b.totals.roundedNet;
    saved.netText = LibFun01::FormatAmount(b.totals.net);
    SalesAfterSave::Steps steps;
    steps.billWise = showBillWise;
    // The bill is already stored here, so a failed settlement does not undo it; settled carries
    // the failure on to savedBill().
    const bool settled = step(QStringLiteral("Saving "), [&] { SalesAfterSave::Run(m_st, saved, {}, steps); });
    // The print request is kept whether or not the settlement succeeded; it must be in place
    // before CmdsavePrint_Click() calls printSaved().
    m_saved = PrintRequest::of(kind.docId, r.spId, b.totals.net);
    return savedBill(settled);
}

void FrmSalesPhrm::CmdsavePrint_Click()
{
    if (!CmdSave_Click())
        return;
    printCaption = PS::CaptionPrintReport;
    printSaved();
}

// The plain window's lines are of its godown: another godown empties them,
// when the user agrees.
bool FrmSalesPhrm::godownTaken(long long id)
{
    // While the window itself is busy a change is accepted without a question and without updating
    // intCurGdnId, so setDefaults(), showBill() and the challan read-in set that field themselves.
    if (variant != PS::Variant::Plain || m_busy)
        return true;
    // A question is put only when a known godown really changes and there is more than one line.
    // Going from godown 3 to 5 with four lines asks; a first choice, when the current id is 0,
    // does not. Answering No returns false and keeps both the lines and the old godown.
    if (id != state.intCurGdnId && state.intCurGdnId > 0 && state.lines.size() > 1) {
        if (!DocSteps::askYesNo(PS::MsgChangeGodown))
            return false;
        setLines({});
        // The totals follow the emptied lines at once, so the footer does not go on showing the
        // old net.
        CalNet();
    }
    state.intCurGdnId = id;
    return true;
}

// A cash bill takes cash accounts too; the kinds without the option always do.
bool FrmSalesPhrm::cashParties() const { return !kind.cash || optCash->isChecked(); }

// The kind-93 forms ask before they close; the others close at once.
void FrmSalesPhrm::CmdClose_Click()
{
    if (kind.docId == 93)
        return closeAsked();
    // The mark is set first because close() delivers its close event before it returns.
    m_closing = true;
    close();
}

// Finds the bill's sales account by its code. An empty code passes and changes nothing; an unknown
// code is refused and keeps the account chosen before; a code whose account does not fit is
// refused and also clears the chosen account and name.
bool FrmSalesPhrm::txtActCode_Validate()
{
    if (!editing() || !kind.billAccount)
        return true;
    const QString code = txtActCode->text().trimmed();
    if (code.isEmpty())
        return true;
    TradeDoc::Party a;
    if (!step(QStringLiteral("Validating "), [&] { a = PS::SalesAccount(m_st, code, true); }))
        return false;
    if (a.actId <= 0 || !a.fits) {
        DocSteps::info(TradeDoc::MsgNoPartyCode, QString());
        if (a.actId > 0) {
            state.salesActId = 0;
            cmbActName->setCurrentIndex(-1);
            cmbActName->setEditText(QString());
        }
        return false;
    }
    state.salesActId = a.actId;
    state.blnAddingParty = false;
    showSalesAccount(a);
    return true;
}

// Finds the bill's sales account by name, and can add a missing one over two passes. Agreeing to
// add sets blnAddingParty, opens the adder and returns false. The next time the check runs, the
// new account is found, joins the list and clears the mark. Declining empties the code and the
// account. An empty name is accepted and means no account.
bool FrmSalesPhrm::cmbActName_Validate()
{
    if (!editing() || !kind.billAccount)
        return true;
    const QString name = cmbActName->currentText().trimmed();
    if (name.isEmpty()) {
        txtActCode->clear();
        state.salesActId = 0;
        state.blnAddingParty = false;
        return true;
    }
    TradeDoc::Party a;
    if (!step(QStringLiteral("Validating "), [&] { a = PS::SalesAccount(m_st, name, false); }))
        return false;
    if (a.actId > 0 && a.fits) {
        // An account just added from here joins the list once.
        if (state.blnAddingParty && cmbActName->findData(a.actId) < 0)
            cmbActName->addItem(name.toUpper(), a.actId);
        state.blnAddingParty = false;
        state.salesActId = a.actId;
        showSalesAccount(a);
        return true;
    }
    if (DocSteps::askYesNo(PS::MsgNoAccountName)) {
        state.blnAddingParty = true;
        if (addAccount)
            addAccount(name, PS::SalesGroup);
        return false;
    }
    state.blnAddingParty = false;
    txtActCode->clear();
    state.salesActId = 0;
    return false;
}

void FrmSalesPhrm::showSalesAccount(const TradeDoc::Party& a)
{
    // Code and name are filled in together under the busy mark, so setting one does not start the
    // other's check.
    const QScopedValueRollback<bool> busy(m_busy, true);
    txtActCode->setText(a.code);
    ListDropDown::showEntry(cmbActName, QVariant::fromValue(a.actId), a.name);
}

// --- the challan read-in

bool FrmSalesPhrm::TxtDcNo_Validate()
{
    // Reads a delivery challan into the bill. challanTyped() settles the cases that need no
    // reading and gives their answer; when it returns nothing, the challan's id is in
    // state.ids.linkDocId and the user is asked whether to copy it.
    if (!editing() || !kind.challan)
        return true;
    if (const std::optional<bool> none = challanTyped(
            [this](const QString& typed) { return PS::ChallanByNumber(m_st, typed, DTPDate->date()); }, true))
        return *none;
    const long long dc = state.ids.linkDocId;
    if (Msg::show({PS::TitleMessage, PS::MsgCopyDc, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes) {
        // Declining breaks the link: the lines are emptied, the id goes back to 0 so that input()
        // names no challan, and the stock choice is free again. The field itself is accepted.
        ChkUpStk->setEnabled(true);
        setLines({});
        state.ids.linkDocId = 0;
        return true;
    }
    // The bill as typed so far goes in, and the challan is read over it by the last of the three
    // functions. The other two look up a bill already made from the challan, other than this one,
    // and the challan's party. Any answer that comes back ends the check before the window is
    // changed.
    PS::Bill b = input();
    const std::optional<bool> checked =
        readChallanIn({PS::MsgDcUsed, PS::MsgDcOtherParty, [&] { return PS::BillOfChallan(m_st, dc, state.lngTrnId); },
                       [&] { return PS::PartyOf(m_st, dc); }, [&] { return PS::ReadChallan(m_st, b, dc); }});
    if (checked)
        return *checked;
    const QScopedValueRollback<bool> busy(m_busy, true);
    (b.cash ? optCash : optCredit)->setChecked(true);
    // The cash option is set first because the party list depends on it, and the list is filled
    // before the header is shown, so the challan's party can be found in it.
    fillParties();
    showChallanHead(b);
    state.ids.gdnId = b.gdnId;
    state.intCurGdnId = b.gdnId;
    CboGdn->setCurrentIndex(CboGdn->findData(b.gdnId));
    // A tax type that the list does not have leaves the present choice alone.
    const int tax = CboTax->findData(b.sTaxType);
    if (tax >= 0)
        CboTax->setCurrentIndex(tax);
    showFooter(b.footer, TradeFooter::BoxCount);
    setLines(b.lines);
    state.totals = b.totals;
    showTotals();
    // The challan moved its own goods; the bill moves what goes beyond them,
    // so the stock choice stays off.
    ChkUpStk->setChecked(false);
    ChkUpStk->setEnabled(false);
    return true;
}

// --- the grid

void FrmSalesPhrm::Fg_KeyPress(int key)
{
    // Deals with a key on the current cell. Enter only moves; any other key must pass the tests
    // below, in their order, before an editor, list or pop-up opens for it.
    const auto [row, col, line] = enteredCell();
    if (!line)
        return;
    Line& l = *line;
    const bool plain = variant == PS::Variant::Plain;
    if (key == GridEditor::kEnterKey) {
        // The plain window leaves the grid from the name of an empty line.
        if (plain && m_cols[col].field == &PhLine::name && !l.isProduct()) {
            focusNextChild();
            return;
        }
        // nextInputColumn() gives the column count when no input cell is left. Column 1, the
        // product code, is the first cell because 0 is the serial number. In the plain window with
        // 5 lines, row 2 goes on to row 3, but row 4 returns to its own first cell because 5 is
        // past the end.
        const int next = nextInputColumn(col);
        // Past the last cell: the plain window goes on to the next line,
        // the others back to the first cell of the same line.
        if (next < m_cols.size())
            setGridCell(row, next);
        else
            setGridCell(plain && row + 1 < state.lines.size() ? row + 1 : row, 1);
        return;
    }
    if (m_cols[col].kind == 3 || key == GridEditor::kApostropheKey)
        return;
    const Field field = m_cols[col].field;
    // Where the bill has one godown it must be chosen before any cell can be edited, since
    // products and batches are looked up in it.
    if (kind.headerGodown && state.ids.gdnId <= 0) {
        Msg::show({PS::TitleMessage, PS::MsgNoGodown, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        // Sent there, not leaving: the line is not checked on the way.
        const QScopedValueRollback<bool> busy(m_busy, true);
        CboGdn->setFocus();
        return;
    }
    // Code and name are the ways to choose a product, so they stay open on an empty line; the
    // columns to their right wait for the product.
    if (col > column(&PhLine::name) && !l.isProduct()) {
        DocSteps::info(QStringLiteral("Please select the product first."), PS::TitleValidation);
        return;
    }
    // A line read in from a challan keeps its product, unit and quantity.
    if (kind.challan && state.ids.linkDocId > 0 && l.keepsBatches() &&
        (field == &PhLine::code || field == &PhLine::name || field == &PhLine::unit || field == &PhLine::qty)) {
        Msg::show({PS::TitleMessage,
                   QStringLiteral("Product is imported from selected DC.\nCan't Edit/Delete product name."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return;
    }
    // The columns open in order: a line's godown before its batch, a quantity
    // before what follows it, an amount before the discounts, a discount short
    // of the amount before the tax.
    const QString gate =
        variant == PS::Variant::GodownPerLine && col >= column(&PhLine::batch) && l.gdnId.value_or(0) <= 0
            ? PS::MsgLineGodownKey
        : col > column(&PhLine::qty) && l.qty.value_or(0) == 0       ? QStringLiteral("Quantity can not be zero.")
        : col > column(&PhLine::amount) && l.amount.value_or(0) == 0 ? QStringLiteral("Amount can not be zero.")
        : plain && col > column(&PhLine::discVal) && l.amount.value_or(0) - l.discVal.value_or(0) == 0
            ? QStringLiteral("Amount and Discount can not be same.")
            : QString();
    // The tests above run in order and the first that holds gives the message, so a line without
    // quantity hears about the quantity and not the amount. In the plain window an amount of 100
    // with a discount of 100 closes the columns after the discount value, because 100 - 100 is 0.
    if (!gate.isEmpty()) {
        Msg::show({PS::TitleValidationCap, gate, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        return;
    }
    // Typing is now in the grid, so no footer box counts as the one being typed; eventFilter()
    // sets this again when a key goes to a footer box.
    state.intFooterEdit = TradeFooter::None;
    state.blnEnterPressed = false;
    const QString cell = cellText(row, col);
    // A batch line's batch comes from the pop-up and its expiry with it; a
    // product without batches takes a typed batch and a picked expiry.
    const bool batchLine = kind.everyLineBatch || l.keepsBatches();
    if (field == &PhLine::batch) {
        if (!batchLine)
            return openTextEditor(key, false);
        if (batchPopup)
            batchPopup(row);
        return;
    }
    if (field == &PhLine::expiry) {
        if (!batchLine)
            openDateEditor(key);
        return;
    }
    // openLineList() returns false for a column without a list, and the cell then gets the text
    // editor, in its number form for number columns.
    if (!openLineList(l, col, key, cell))
        openTextEditor(key, numberColumn(col));
}

// Tests a line by its variant's rules and shows the fault found. A row outside the lines, such as
// -1 when there is no current cell, has nothing to test and passes.
bool FrmSalesPhrm::checkGridRow(int row)
{
    if (row < 0 || row >= state.lines.size())
        return true;
    const std::optional<PS::LineFault> fault = PS::CheckLine(state.lines[row], variant);
    if (!fault)
        return true;
    DocSteps::info(fault->text, fault->title);
    return false;
}

// Kinds 118 and 120 take a product once.
bool FrmSalesPhrm::productAllowed(int row, long long prdId)
{
    if (variant != PS::Variant::AccountPerLine && variant != PS::Variant::ChosenAccount)
        return true;
    // The line's own row is left out, so choosing the same product again on its own line is not
    // taken for a duplicate.
    for (int i = 0; i < state.lines.size(); ++i)
        if (i != row && state.lines[i].prdId() == prdId) {
            DocSteps::info(QStringLiteral("This product is already selected!"), PS::TitleValidation);
            return false;
        }
    return true;
}

void FrmSalesPhrm::productListed(int row, int /*col*/, const QString& /*listed*/)
{
    // The batch column is found by field because its position varies: it is 3 in the plain window
    // and 4 where a godown column stands before it.
    moveTo(row, column(&PhLine::batch));
}

// Completes the line after a choice from one of the cell lists. False refuses the choice; a list
// without a branch here is accepted as it is.
bool FrmSalesPhrm::listTaken(QComboBox* list, Line& l)
{
    if (list == CboUnit1) {
        if (const std::optional<TradeDoc::Item> u = listedUnit())
            step(QStringLiteral("Key Press "), [&] {
                // The unit change is worked out with the standard bill's one-godown, footer-tax
                // rules, so TotalLine must follow to bring the line back to this window's variant
                // and tax settings.
                SalesBillDoc::ChangeUnit(m_st, l, u->id, u->name, DTPDate->date(), state.ids.partyId, state.ids.gdnId,
                                         SalesBillDoc::Variant::OneGodown, SalesBillDoc::TaxInFooter);
                PS::TotalLine(l, variant, taxPos, taxOnRate);
            });
    } else if (list == cboTaxType) {
        // Both the code and the shown name are stored, and the line is totalled again because the
        // tax depends on the type.
        l.taxCode = cboTaxType->currentData().toInt();
        l.taxType = LineTaxKind::Of(cboTaxType->currentText());
        PS::TotalLine(l, variant, taxPos, taxOnRate);
    } else if (list == CboGdnLine) {
        if (!godownChosen(CboGdnLine))
            return false;
        step(QStringLiteral("Key Press "), [&] {
            SalesBillDoc::TakeGodown(m_st, l, CboGdnLine->currentData().toLongLong(), CboGdnLine->currentText(),
                                     DTPDate->date(), state.ids.partyId);
            // The line keeps its own tax at the godown's rate.
            PS::TotalLine(l, variant, taxPos, taxOnRate);
        });
    } else if (list == cmbAct) {
        return takeAccount(l, cmbAct->currentText());
    }
    return true;
}

void FrmSalesPhrm::DTPFgDate_Enter()
{
    // Enter takes the picked expiry into the line. A valid date goes in and the cursor moves one
    // column on; an invalid one empties the expiry and the cursor stays. The focus then returns to
    // the grid, unless there was no such row.
    state.blnEnterPressed = true;
    const int row = gridRow();
    if (row < 0 || row >= state.lines.size())
        return;
    const QDate d = DTPFgDate->date();
    state.lines[row].expiry = d.isValid() ? LineExpiry(d) : LineExpiry();
    m_grid->rowsChanged(row);
    hideEditor(DTPFgDate);
    if (d.isValid())
        moveTo(row, gridCol() + 1);
    Fg->setFocus();
}

// --- events

bool FrmSalesPhrm::eventFilter(QObject* watched, QEvent* event)
{
    // The open cell lists get the event first, then the key filters for the footer and freight
    // boxes, and whatever is left goes to fieldEvent(). Returning true drops the event before its
    // box sees it.
    if (const std::optional<bool> taken = listEvent(watched, event, lineListBoxes()))
        return *taken;
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && footerCode(watched) >= 0) {
        // The footer boxes take figures, "." and "/" only; any other key but
        // Enter, a dropped one too, makes the box the one being typed.
        auto* ke = static_cast<QKeyEvent*>(event);
        // Delete has no character and comes as kNoKey, yet it changes the box, so it is tested by
        // its Qt key; arrows and the like do not mark the box as typed.
        const int key = GridEditor::typedKey(ke);
        if (key != GridEditor::kEnterKey && (key != GridEditor::kNoKey || ke->key() == Qt::Key_Delete))
            state.intFooterEdit = footerCode(watched);
        if (!GridEditor::numberKey(key))
            return true;
    }
    if (type == QEvent::KeyPress && watched == TxtFrieghtValue) {
        // The freight value takes the figures, "." and "/" only.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only printable text is tested: "5" passes and "-" is dropped, while Backspace, whose
        // text is a control character, still reaches the box.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !QStringLiteral("./0123456789").contains(typed))
            return true;
    }
    return fieldEvent(watched, event);
}
