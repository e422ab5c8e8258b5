/*
 * Runs the purchase-side entry window for purchases, goods receipts and orders, in one variant
 * with a single godown for the document and one with a godown on each line. The constructor builds
 * the controls, loads settings and lists, and then shows the document handed over by the opener,
 * if there is one. A stored document arrives as a LoadedDoc and passes through DispHeader and
 * DispBody into the boxes and state.lines, which the grid model reads in place. The last entry of
 * state.lines is the blank entry line, so loops over real lines stop one short. m_busy is raised
 * while code rather than the user fills the controls. Database work goes through step, whose
 * result tells callers whether to go on.
 */
#include "purchase/ui/FrmPurPhrmI.h"

#include "masters/MasterLookups.h"
#include "core/ComputerSettings.h"
#include "core/DbError.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "masters/ui/mdlAddNew.h"
#include "stock/mdlPhrmTmp.h"
#include "core/ui/DateField.h"
#include "trade/ui/SaveInputs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace PurchaseDoc;
using WindowBuild::named;

namespace {

// Dynamic property under which SetProp marks the footer result labels and the editors that sit
// over the grid.
const char* kTag = "tag";
// One twip in pixels at the usual 96 dots an inch.
constexpr int twips(int t) { return t / 15; }

// A colour number as the settings keep it: red in the low byte.
QColor colourOf(long long n) { return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF)); }

// In colourOf's byte order this is 15, 15, 15, nearly black: 15 + 15*256 + 15*65536 = 986895.
// PrdSetColor uses it for products without a colour mark.
constexpr long long kPlainProduct = 986895;

}  // namespace

// --- window

using DocSteps::askYesNo;
using DocSteps::info;

namespace {

// Built by value in the constructor's initialiser list, because the base window takes its texts
// and switches before this class's own body runs.
DocWindow::Texts purchaseTexts()
{
    DocWindow::Texts t;
    t.errorTitle = TitleErrorBox;
    t.downLabel = QStringLiteral("Down Key ");
    t.addNewMsg = MsgAddNew;
    t.wrapUp = false;
    t.numberWithoutDoc = true;
    return t;
}

}  // namespace

FrmPurPhrmI::FrmPurPhrmI(AppState& st, const OpenRequest& req, QWidget* parent)
    : FrmPurPhrmI(st, req, Variant::OneGodown, parent)
{
}

// The order of the calls matters. build() creates the controls that the later steps dereference,
// Form_Load() needs them to fill lists and defaults, and FormDef() comes last because it hides
// goods-receipt fields that SetKindFields, called from Form_Load(), has just made visible.
FrmPurPhrmI::FrmPurPhrmI(AppState& st, const OpenRequest& req, Variant v, QWidget* parent)
    : TradeDocWindow(st, state, purchaseTexts(), parent), variant(v)
{
    setObjectName(QString::fromLatin1(KindOf(v).window));
    // The opener's kind is known before the load.
    if (req.docId > 0)
        LocalDocId = req.docId;
    m_handedId = req.openId;
    // The fallback caption depends on LocalDocId, so it is read only after the opener's kind has
    // been taken over.
    setWindowTitle(req.title.isEmpty() ? KindCaption(LocalDocId) : req.title);
    build();
    setLeaveChecks();
    wireCommands();
    Form_Load();
    if (LocalDocId == KindGrn)
        FormDef();
}

// A destructor that lets an exception out ends the program, so a database failure while dropping
// the work rows is swallowed here.
FrmPurPhrmI::~FrmPurPhrmI()
{
    // The batch details typed here go with the window.
    try {
        // Without an open year connection there is nothing to delete from. The rows are picked by
        // computer name and this window's document key, so work rows under other keys stay.
        if (m_st.gcnYear)
            BatchDetail::DropRows(m_st, ComputerSettings::ComputerName(), m_batchDocKey);
    } catch (const DbError&) {
        // Work rows only; the next window keys its own.
    }
}

// The request is adjusted in a lambda because the base constructor needs the finished copy before
// this body can run. The caller's own request stays unchanged, and its other fields, such as
// openId, are passed on as given.
FrmPurPhrmDG::FrmPurPhrmDG(AppState& st, const OpenRequest& req, QWidget* parent)
    : FrmPurPhrmI(
          st,
          [&] {
              // A purchase only.
              OpenRequest r = req;
              // Overwrites whatever kind the caller asked for; the title is replaced only when it
              // is empty.
              r.docId = KindPurchase;
              if (r.title.isEmpty())
                  r.title = QStringLiteral("Purchase");
              return r;
          }(),
          Variant::GodownPerLine, parent)
{
}

// Creates the controls first, then places them in layouts, and only then sets the tab order and
// event filters, since those steps need existing widgets. No settings have been read yet at this
// point; Form_Load does that afterwards.
void FrmPurPhrmI::build()
{
    // The figure labels' least width, the footer's figures' too.
    constexpr int figures = 70;
    auto button = [this](const QString& caption, const char* name) {
        return WindowBuild::button(this, caption, QString::fromLatin1(name));
    };

    // The focus order is set apart (setTabs): the commands are made with the
    // number bar.
    Commands commands = commandsOf(this);
    // A single & marks the shortcut letter and a doubled one prints an ampersand, so this shows as
    // "Save & Print" with Alt+A.
    commands.savePrintCaption = QStringLiteral("S&ave && Print");
    commands.closeCaption = QStringLiteral("X  C&lose");
    makeBars(commands);
    for (QPushButton* b : {cmdUp, cmdDown}) {
        b->setFixedSize(22, 13);
        b->setStyleSheet(QStringLiteral("font-size: 7pt; padding: 0px;"));
    }
    LblDueDay = namedLabel("LblDueDay", QStringLiteral("DueDays"));
    TxtDueDays = lineField("TxtDueDays");
    LblDueDt = namedLabel("LblDueDt", QStringLiteral("DueDate"));
    DTPDueDate = namedDate("DTPDueDate");
    optCash = named<QRadioButton>(this, QStringLiteral("optCash"), QStringLiteral("Cash"));
    optCredit = named<QRadioButton>(this, QStringLiteral("optCredit"), QStringLiteral("Credit"));
    LblGrnNo = namedLabel("LblGrnNo", QStringLiteral("GRN No"));
    txtGRNNo = lineField("txtGRNNo");
    CmdGRN = button(QStringLiteral("..."), "CmdGRN");
    CmdGRN->setFixedWidth(26);
    LblGrnDt = namedLabel("LblGrnDt", QStringLiteral("GRN Date"));
    DTPGRNDate = namedDate("DTPGRNDate");
    LblParty = namedLabel("LblParty", QStringLiteral("Party"));
    TxtParty = lineField("TxtParty");
    CmbParty = namedList("CmbParty", true);
    LblOrdNo = namedLabel("LblOrdNo", QStringLiteral("Order No"));
    LblOrdDt = namedLabel("LblOrdDt", QStringLiteral("Order Date"));
    makeOrder(this);
    LblGdn = namedLabel("LblGdn", QStringLiteral("Godown"));
    CboGdn = namedList("CboGdn", true);
    LblBillNo = namedLabel("LblBillNo", QStringLiteral("Party Bill No"));
    TxtBillNo = lineField("TxtBillNo");
    LblBillDt = namedLabel("LblBillDt", QStringLiteral("Bill Date"));
    DTPBillDate = namedDate("DTPBillDate");
    LblCost = namedLabel("LblCost", QStringLiteral("Cost"));
    CboCost = namedList("CboCost", true);

    // The calculator's controls are children of the frame, so hiding or moving Frame1 in
    // SetKindFields and FormDef takes them all along.
    Frame1 = named<QFrame>(this, QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    optStkRate = named<QRadioButton>(Frame1, QStringLiteral("optStkRate"), QStringLiteral("Stockiest rate"));
    optRetRate = named<QRadioButton>(Frame1, QStringLiteral("optRetRate"), QStringLiteral("Retailer Rate"));
    chkTax = named<QCheckBox>(Frame1, QStringLiteral("chkTax"), QStringLiteral("Consider tax"));
    txtCalRate = named<QLineEdit>(Frame1, QStringLiteral("txtCalRate"));
    cmdCalculate = WindowBuild::button(Frame1, QStringLiteral("Calculate"), QStringLiteral("cmdCalculate"));
    {
        auto* g = new QGridLayout(Frame1);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(2);
        g->addWidget(optStkRate, 0, 0);
        g->addWidget(optRetRate, 0, 1);
        g->addWidget(chkTax, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Add %"), Frame1), 1, 0);
        g->addWidget(txtCalRate, 1, 1);
        g->addWidget(cmdCalculate, 1, 2);
    }

    // The model is made before GetSetting has run. Its lambda therefore keeps a pointer to
    // settings.DecInRate instead of a copy, and the decimals read later take effect without
    // rebuilding the model. This relies on settings being assigned in place and living as long as
    // the window.
    m_columns = GridColumns(m_st);
    // Rates show with the window's decimals as they stand.
    m_grid = new EntryGridModel<PurLine>(
        m_columns, [dec = &settings.DecInRate](const PurLine& l, int c) { return CellText(l, c, *dec); }, ColCode,
        ColName, this);
    makeGrid(m_grid);
    m_gridFirstCol = ColCode;
    // Parented to the viewport rather than the table, so its position is in the same coordinates
    // as the cells it is laid over and is not shifted by the headers.
    cmbPrd = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrd"));
    cmbPrd->setEditable(true);
    CboUnit1->setEditable(true);

    lblTotVal = figureLabel("lblTotVal", figures);
    makeLineFigures(this, figures);
    lblUnitconv = namedLabel("lblUnitconv", QString());
    cmdChange = button(QStringLiteral("C&hange"), "cmdChange");
    makeFooter(this, {QStringLiteral("TxtDiscRate"), QStringLiteral("Add on Free Goods"), figures});
    txtRmk = named<QPlainTextEdit>(this, QStringLiteral("txtRmk"));
    // Otherwise Tab would type a tab character into the narration and the focus chain from the
    // grid to the footer would stop here.
    txtRmk->setTabChangesFocus(true);
    // Two text lines plus 12 pixels for the frame and margins.
    txtRmk->setFixedHeight(2 * txtRmk->fontMetrics().lineSpacing() + 12);
    ChkUpStk = named<QCheckBox>(this, QStringLiteral("ChkUpStk"), QStringLiteral("Don't Update Stock"));
    lblMsg = namedLabel("lblMsg", QString());

    CmdPrintLbl = button(QStringLiteral("Print La&bels"), "CmdPrintLbl");
    CmdImport = button(QStringLiteral("&Import"), "CmdImport");

    // Header: four rows, the rate calculator at the right of rows 2 to 4.
    m_head = new QGridLayout;
    auto* series = new QVBoxLayout;
    series->setSpacing(0);
    series->addWidget(cmdUp);
    series->addWidget(cmdDown);
    // The numbers are row and column, then row span and column span where given. FormDef moves
    // some of these widgets to other cells for a goods receipt, so a change of cells here has to
    // be matched there.
    m_head->addWidget(new QLabel(QStringLiteral("Doc"), this), 0, 0);
    m_head->addLayout(series, 0, 1);
    m_head->addWidget(new QLabel(QStringLiteral("Prefix"), this), 0, 2);
    m_head->addWidget(TxtDocPrefix, 0, 3);
    m_head->addWidget(new QLabel(QStringLiteral("No"), this), 0, 4);
    m_head->addWidget(TxtDocNo, 0, 5);
    m_head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 6);
    m_head->addWidget(DTPDate, 0, 7);
    m_head->addWidget(LblDueDay, 0, 8);
    m_head->addWidget(TxtDueDays, 0, 9);
    m_head->addWidget(LblDueDt, 0, 10);
    m_head->addWidget(DTPDueDate, 0, 11);
    m_head->addWidget(optCash, 0, 12);
    m_head->addWidget(optCredit, 0, 13);
    m_head->addWidget(LblGrnNo, 0, 14);
    auto* grn = new QHBoxLayout;
    grn->addWidget(txtGRNNo);
    grn->addWidget(CmdGRN);
    m_head->addLayout(grn, 0, 15);
    m_head->addWidget(LblGrnDt, 0, 16);
    m_head->addWidget(DTPGRNDate, 0, 17);
    m_head->addWidget(LblParty, 1, 0);
    m_head->addWidget(TxtParty, 1, 2, 1, 2);
    m_head->addWidget(CmbParty, 1, 4, 1, 8);
    m_head->addWidget(LblOrdNo, 2, 0, 1, 2);
    m_head->addWidget(txtOrderNo, 2, 2, 1, 2);
    m_head->addWidget(LblOrdDt, 2, 4);
    m_head->addWidget(DTPOrderDate, 2, 5, 1, 2);
    m_head->addWidget(LblGdn, 2, 7);
    m_head->addWidget(CboGdn, 2, 8, 1, 4);
    m_head->addWidget(LblBillNo, 3, 0, 1, 2);
    m_head->addWidget(TxtBillNo, 3, 2, 1, 2);
    m_head->addWidget(LblBillDt, 3, 4);
    m_head->addWidget(DTPBillDate, 3, 5, 1, 2);
    m_head->addWidget(LblCost, 3, 7);
    m_head->addWidget(CboCost, 3, 8, 1, 4);
    m_head->addWidget(Frame1, 1, 12, 3, 6);

    auto* totals = new QGridLayout;
    const QStringList totalCaptions{QStringLiteral("Total"),      QStringLiteral("Qty"),
                                    QStringLiteral("Free Qty"),   QStringLiteral("Discount-1"),
                                    QStringLiteral("Discount-2"), QStringLiteral("Tax"),
                                    QStringLiteral("Add"),        QStringLiteral("Free G Value")};
    // Captions and values are paired by position: entry i of both lists goes into column i,
    // caption in row 0 and value in row 1. Add to both lists together. The eight pairs fill
    // columns 0 to 7, which is why the unit conversion starts at column 8.
    const QList<QLabel*> totalValues{lblTotVal, lblQty, lblFreeQty, lblDisc1, lblDisc2, lblTax, lblAdd, LblTotFG};
    // The company's customisation finds the free-goods caption by its name.
    for (int i = 0; i < totalValues.size(); ++i) {
        totals->addWidget(totalValues[i] == LblTotFG ? (LblFGT = namedLabel("LblFGT", totalCaptions[i]))
                                                     : new QLabel(totalCaptions[i], this),
                          0, i);
        totals->addWidget(totalValues[i], 1, i);
    }
    totals->addWidget(new QLabel(QStringLiteral("Unit Conversion"), this), 0, 8);
    totals->addWidget(lblUnitconv, 1, 8);
    totals->addWidget(cmdChange, 1, 9);

    auto* left = new QVBoxLayout;
    LblRmk = namedLabel("LblRmk", QStringLiteral("Narration"));
    left->addWidget(LblRmk);
    left->addWidget(txtRmk);
    left->addWidget(ChkUpStk);
    left->addWidget(lblMsg);
    left->addStretch(1);
    auto* foot = new QGridLayout;
    int fr = 0;
    // Adds one footer row and moves fr on. A null widget leaves its cell empty: the "Total" row
    // passes nullptr for the rate, so its figure still lines up in column 2.
    auto footRow = [&](QLabel* caption, QWidget* a, QWidget* b) {
        foot->addWidget(caption, fr, 0);
        if (a)
            foot->addWidget(a, fr, 1);
        if (b)
            foot->addWidget(b, fr, 2);
        ++fr;
    };
    footRow(new QLabel(QStringLiteral("Total"), this), nullptr, LblGross);
    footRow(LblDisc = namedLabel("LblDisc", QStringLiteral(" Discount ")), TxtDiscRate, TxtDiscVal);
    // The tax row has a combo box where the other rows have a label, which footRow cannot take. It
    // is placed by hand and has to advance fr itself, or the next row would land on top of it.
    foot->addWidget(CboTax, fr, 0);
    foot->addWidget(TxtSTaxRate, fr, 1);
    foot->addWidget(TxtSTaxVal, fr, 2);
    ++fr;
    footRow(LblAO = namedLabel("LblAO", QStringLiteral("Add Other")), TxtAORate, TxtAOVal);
    footRow(LblLO = namedLabel("LblLO", QStringLiteral("Less Other")), TxtLORate, TxtLOVal);
    footRow(Label1, TxtFGRate, TxtFGVal);
    footRow(new QLabel(QStringLiteral("Round Amount"), this), nullptr, LblRound);
    footRow(new QLabel(QStringLiteral("Net"), this), LblNet, LblRndNet);
    footRow(new QLabel(QStringLiteral("MRP Value"), this), nullptr, LblTotMRP);
    auto* under = new QHBoxLayout;
    under->addLayout(left, 1);
    under->addLayout(foot);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdPrintLbl, CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint, CmdSave, CmdsavePrint,
                           CmdCancel, CmdImport, CmdClose})
        buttons->addWidget(b);

    auto* root = new QVBoxLayout(this);
    root->addLayout(m_head);
    root->addWidget(Fg, 1);
    root->addLayout(totals);
    root->addLayout(under);
    root->addLayout(buttons);
    // 14415 / 15 = 961 pixels wide and 9390 / 15 = 626 pixels high.
    resize(twips(14415), twips(9390));
    setTabs();

    for (QComboBox* c : {CmbParty, CboGdn, CboCost})
        ListDropDown::install(c);
    // The line edits of the editable combos are listed beside the combos because typing and focus
    // events reach the inner line edit, where a filter on the combo alone would not see them.
    for (QObject* o : std::initializer_list<QObject*>{TxtDocPrefix, TxtDocNo, TxtParty, TxtDueDays, txtOrderNo,
                                                      TxtBillNo, txtGRNNo, txtRmk, CmbParty, CboGdn, CboCost, DTPDate,
                                                      CmbParty->lineEdit(), CboGdn->lineEdit(), CboCost->lineEdit()})
        o->installEventFilter(this);

    buildGrid();
    buildFooter();
    // The tax captions depend on the document date, so they are worked out again whenever the date
    // changes.
    connect(DTPDate, &DateField::dateChanged, this, [this] { ApplyTaxCaptions(); });
    wireDueDate(false);
}

// Chains each widget to the one before it in the list, so the list order is the tab order. A new
// control has to be added here to get a chosen place in it.
void FrmPurPhrmI::setTabs()
{
    const QList<QWidget*> order{
        cmdUp,       cmdDown,     TxtDocPrefix, TxtDocNo,   DTPDate,    TxtDueDays,  DTPDueDate,   optCash,
        optCredit,   txtGRNNo,    DTPGRNDate,   TxtParty,   CmbParty,   txtOrderNo,  DTPOrderDate, CboGdn,
        TxtBillNo,   DTPBillDate, CboCost,      Fg,         txtRmk,     TxtDiscRate, TxtDiscVal,   CboTax,
        TxtSTaxRate, TxtSTaxVal,  TxtAORate,    TxtAOVal,   TxtLORate,  TxtLOVal,    TxtFGRate,    TxtFGVal,
        CmdNew,      CmdEdit,     CmdDelete,    CmdSearch,  CmdPrint,   CmdSave,     CmdsavePrint, CmdCancel,
        CmdClose,    txtGrid,     cmbPrd,       DTPFgDate,  CboUnit1,   cboTaxType,  ChkUpStk,     CmdPrintLbl,
        CmdGRN,      CmdImport,   cmdChange,    optStkRate, optRetRate, chkTax,      txtCalRate,   cmdCalculate};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Hands over the stretch from DTPDate up to, but not including, Fg: 15 widgets, ending with
    // CboCost. Both ends are looked up by widget, so reordering the list above changes this group
    // too, and both must stay in the list because indexOf gives -1 for a missing one.
    pageDownToLines(QList<QWidget*>(order.begin() + order.indexOf(DTPDate), order.begin() + order.indexOf(Fg)));
}

// Gives the index of the first line that holds no product, or -1 when all lines hold one.
int FrmPurPhrmI::firstFreeLine() const
{
    for (int i = 0; i < int(state.lines.size()); ++i)
        if (!state.lines[i].isProduct())
            return i;
    return -1;
}

// --- load

void FrmPurPhrmI::Form_Load()
{
    // Each stage feeds the next: the settings decide which columns SetProp hides, and PopCombo
    // must have filled the lists before SetFormDefault can choose their first entries.
    m_busy = true;
    state = State{};
    // Replacing state emptied the list that the model points to, so the blank line is put back and
    // the model told of it at once.
    setLines({});
    GetSetting();
    SetProp();
    PopCombo();
    LibProc01::ClearDisableCtrls(this);
    SetFormDefault();
    SetMaxLen();
    step(QStringLiteral("Loading "), [&] { LXUtil01::ApplyFormCustomisation(m_st, this, CustomisationKind); });
    // Runs after the customisation so that the fields the document kind hides stay hidden,
    // whatever visibility was set there.
    SetKindFields();
    m_busy = false;
    // The handed document is shown last, over the finished defaults; shown earlier, it would be
    // wiped by SetFormDefault. When it is not found, the window stays in its default state.
    if (const long long id = takeHanded(); id > 0) {
        LoadedDoc d;
        step(QStringLiteral("Loading "), [&] { d = LoadDoc(m_st, id, 0, settings.DecInRate, variant); });
        if (d.found) {
            DispHeader(d);
            for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint})
                w->setEnabled(true);
        }
    }
}

// A tax position or company type of zero or less only brings a message; loading goes on with the
// settings as read.
void FrmPurPhrmI::GetSetting()
{
    step(QStringLiteral("Get Setting "), [&] { settings = ReadSettings(m_st); });
    if (settings.TaxPos <= 0)
        info(MsgTaxPosition, TitleInformative);
    if (settings.CompType <= 0)
        info(MsgNoCompanyType, QStringLiteral("Message"));
}

// Run once per window. The move of the godown column counts in visual positions, which equal the
// logical column numbers only as long as no section has been moved.
void FrmPurPhrmI::SetProp()
{
    state.browse.close();
    for (QLabel* l : {LblGross, LblNet, LblTotFG, LblTotMRP, LblRndNet, LblRound})
        l->setProperty(kTag, QStringLiteral("val"));
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, cmbPrd, DTPFgDate, CboUnit1, cboTaxType, Fg})
        w->setProperty(kTag, QStringLiteral("NOENTER"));
    // Rows are as high as the product combo wants to be, so an editor laid over a cell is not cut
    // off.
    Fg->verticalHeader()->setMinimumSectionSize(cmbPrd->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(cmbPrd->sizeHint().height());
    m_charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // The width follows the header text, counted as at least one character. With an "x" of 7
    // pixels, a five-letter header gets 5*7 + 6 = 41 pixels and an empty one 1*7 + 6 = 13.
    for (int c = 0; c < ColCount; ++c)
        Fg->setColumnWidth(c, std::max(1, int(m_columns[c].header.size())) * m_charWidth + 6);
    for (int c : HiddenColumns(settings, variant))
        Fg->setColumnHidden(c, true);
    // A line's godown follows its expiry.
    if (lineGodown())
        Fg->horizontalHeader()->moveSection(ColGodown, ColExpiry + 1);
    state.ColumnKind = ColumnKinds();
}

// Each entry carries its id as item data, and the ids are what the window reads back. CboTax
// starts on its first entry, while the line tax list starts with nothing chosen.
void FrmPurPhrmI::PopCombo()
{
    CboTax->clear();
    for (const Item& t : FooterTaxTypes())
        CboTax->addItem(t.name, t.id);
    CboTax->setCurrentIndex(0);
    cboTaxType->clear();
    for (const Item& t : LineTaxTypes())
        cboTaxType->addItem(t.name, t.id);
    cboTaxType->setCurrentIndex(-1);
    // The three lists share one step, so a read that throws leaves the lists after it unfilled.
    step(QStringLiteral("Populating "), [&] {
        fillList(CboGdn, SalesDoc::Godowns(m_st));
        fillList(CboCost, SalesDoc::CostCentres(m_st));
        // The parties of a cash sale are the purchase window's parties too.
        fillList(CmbParty, SalesDoc::Parties(m_st, true));
    });
}

// The limit also applies to text set by code: Qt cuts anything beyond 20 characters when
// DispHeader fills these boxes.
void FrmPurPhrmI::SetMaxLen()
{
    for (QLineEdit* e : {TxtDocPrefix, txtGRNNo, TxtBillNo})
        e->setMaxLength(20);
}

// Sets visibility from the document kind and the variant. The goods-receipt fields are switched
// both ways, while the other groups are only ever hidden here, so this suits a window whose kind
// does not change after loading.
void FrmPurPhrmI::SetKindFields()
{
    // Each line names its godown; the header has none to choose.
    if (lineGodown())
        for (QWidget* w : std::initializer_list<QWidget*>{LblGdn, CboGdn})
            w->setVisible(false);
    const QList<QWidget*> grn{txtGRNNo, CmdGRN, DTPGRNDate, LblGrnNo, LblGrnDt};
    for (QWidget* w : grn)
        w->setVisible(LocalDocId == KindPurchase || LocalDocId == KindGrn);
    if (LocalDocId == KindOrder)
        for (QWidget* w : std::initializer_list<QWidget*>{TxtBillNo, DTPBillDate, optCash, optCredit, TxtDueDays,
                                                          DTPDueDate, txtOrderNo, DTPOrderDate, LblBillNo, LblBillDt,
                                                          LblDueDay, LblDueDt, LblOrdNo, LblOrdDt, Frame1})
            w->setVisible(false);
}

// Rearranges the header for a goods receipt only and leaves other kinds untouched.
void FrmPurPhrmI::FormDef()
{
    if (LocalDocId != KindGrn)
        return;
    // Order number and date go up to the first row, godown and cost centre
    // side by side into the third; the grid starts higher.
    auto move = [this](QWidget* w, int row, int col, int span) {
        // Taken out of its old cell first, so that the layout holds a single item for the widget.
        m_head->removeWidget(w);
        m_head->addWidget(w, row, col, 1, span);
    };
    // Columns 14 to 17 of the first row are the cells of the GRN number and date. Both sets share
    // them from here on, which works only because the GRN fields are hidden at the end of this
    // method.
    move(LblOrdNo, 0, 14, 1);
    move(txtOrderNo, 0, 15, 1);
    move(LblOrdDt, 0, 16, 1);
    move(DTPOrderDate, 0, 17, 1);
    move(LblGdn, 2, 0, 2);
    move(CboGdn, 2, 2, 4);
    move(LblCost, 2, 6, 1);
    move(CboCost, 2, 7, 4);
    // The rate calculator keeps to the rows the header still has.
    m_head->removeWidget(Frame1);
    // Two rows instead of three: with the cost centre moved up and the bill fields hidden, the
    // header's fourth row has nothing left to show.
    m_head->addWidget(Frame1, 1, 12, 2, 6);
    // Whole pixels, rounded down: 2600 twips give 173, 6380 give 425 and 2800 give 186.
    CboGdn->setFixedWidth(twips(2600));
    CboCost->setFixedWidth(twips(2600));
    CmbParty->setMaximumWidth(twips(6380));
    Fg->setMaximumHeight(twips(2800));
    for (QWidget* w : std::initializer_list<QWidget*>{txtGRNNo, CmdGRN, DTPGRNDate, LblGrnNo, LblGrnDt, TxtBillNo,
                                                      DTPBillDate, LblBillNo, LblBillDt, ChkUpStk})
        w->setVisible(false);
}

// Puts controls and state back to the condition before any document is shown. It also resets
// blnNewDoc and the number bar, so callers that want other values, like setNewState, must set them
// afterwards.
void FrmPurPhrmI::SetFormDefault()
{
    // The earlier value is restored at the end, so a caller that has already raised m_busy keeps
    // it raised.
    const bool wasBusy = m_busy;
    m_busy = true;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocNo, TxtDocPrefix, CmdNew, CmdClose,
                                                      CmdSearch, CmdCancel})
        w->setEnabled(true);
    // Labels can be printed only for a document on screen; showDoc enables the button again.
    CmdPrintLbl->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, cmbPrd, DTPFgDate, CboUnit1, cboTaxType})
        w->setVisible(false);
    lblUnitconv->setText(QStringLiteral("No Conversion"));
    optCash->setChecked(false);
    optCredit->setChecked(true);
    // Tax position 2 hides the footer tax fields; any other value, including an unset one, shows
    // them.
    const bool footerTax = settings.TaxPos != 2;
    for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
        w->setVisible(footerTax);
    LXUtil01::SetDefaultDates(m_st, this);
    state.lngLastRow = 0;
    state.lngCurRow = 0;
    state.lngTrnId = 0;
    state.links = {};
    state.intFooterEdit = -1;
    footerEdit.reset();
    for (QLabel* l : {lblTotVal, lblQty, lblDisc1, lblDisc2, lblTax, lblAdd, lblFreeQty, lblMsg})
        l->clear();
    state.ids.linkDocId = 0;
    state.ids.partyId = 0;
    CmbParty->setCurrentIndex(-1);
    CmbParty->setEditText(QString());
    // Starts from the first entries of both lists. SetCostGdn below replaces them when a pair is
    // stored for this computer.
    firstCostGdn();
    CboTax->setCurrentIndex(0);
    state.blnNewDoc = false;
    state.blnOneGdn = true;
    state.blnEnterKey = false;
    state.blnGrnLines = false;
    state.lngDelDetIds.clear();
    step(QStringLiteral("Set form default "),
         [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, LocalDocId)); });
    SetCostGdn();
    optStkRate->setChecked(true);
    chkTax->setChecked(false);
    txtCalRate->clear();
    // Taken from the date box after the default dates were set, so state and screen agree.
    state.dtDocDate = DTPDate->date();
    ApplyTaxCaptions();
    m_busy = wasBusy;
}

// Uses the cost centre and godown stored for this computer. When there are none, or the read
// fails, it falls back to the first entry of each list.
void FrmPurPhrmI::SetCostGdn()
{
    SalesDoc::CostGdn c;
    const bool ok = step(QStringLiteral("SetCostGdn "),
                         [&] { c = SalesDoc::ComputerCostGdn(m_st, ComputerSettings::ComputerName()); });
    if (ok && c.found) {
        showCost(c.costId);
        showGodown(c.gdnId);
        // godownTaken compares a newly chosen godown with this value, so it has to follow the one
        // shown.
        state.intGdnId = c.gdnId;
        return;
    }
    firstCostGdn();
}

// An empty list leaves the matching ids as they were. The godown goes into both ids.gdnId and
// intGdnId, because godownTaken treats a difference from intGdnId as a change by the user.
void FrmPurPhrmI::firstCostGdn()
{
    if (CboCost->count() > 0) {
        CboCost->setCurrentIndex(0);
        state.ids.costId = CboCost->currentData().toLongLong();
    }
    if (CboGdn->count() > 0) {
        CboGdn->setCurrentIndex(0);
        state.ids.gdnId = CboGdn->currentData().toLongLong();
        state.intGdnId = state.ids.gdnId;
    }
}

void FrmPurPhrmI::ApplyTaxCaptions()
{
    const TaxCaptions t = TaxCaptionsFor(DTPDate->date());
    showTaxCaptions({ColTaxRate, ColTaxVal, ColTaxType}, t.rate, t.value, t.taxTypeShown);
}

// --- helpers

void FrmPurPhrmI::setLines(QList<PurLine> lines)
{
    // Keeps at least one line in the list. Loops written as r + 1 < size treat the last line as
    // the blank entry line, so a fresh window with one line gives them nothing to do.
    if (lines.isEmpty())
        lines.append(EmptyLine(1));
    state.lines = std::move(lines);
    m_grid->keepColours(0);
    // The model gets the address of state.lines, not a copy, so code that replaces or edits the
    // lines directly has to call viewRows again.
    m_grid->viewRows(&state.lines);
}

void FrmPurPhrmI::clearWindow()
{
    // Empties the boxes and lines but leaves the ids and flags in state alone; both callers run
    // SetFormDefault afterwards for those. The totals must go too, because deleteDoc takes its net
    // amounts from footerTotals.
    LibProc01::ClearCtrls(this);
    setLines({});
    // The figures go with the boxes that showed them.
    footerTotals = {};
}

QColor FrmPurPhrmI::cellColour(int row, int col) const
{
    // Asks the model for the foreground colour, so the answer is what the grid paints. A cell
    // without a colour gives an invalid QColor.
    return m_grid->index(row, col).data(Qt::ForegroundRole).value<QColor>();
}

void FrmPurPhrmI::selectById(QComboBox* cbo, long long id) { LXUtil01::SelectComboText(cbo, id, QString()); }

// --- display of a saved document

void FrmPurPhrmI::DispHeader(const LoadedDoc& d)
{
    const bool wasBusy = m_busy;
    m_busy = true;
    // Set before DispBody, which only ever lowers it; the other way round, a document with several
    // godowns would count as having one.
    state.blnOneGdn = true;
    for (QLabel* l : {LblGross, LblNet, LblTotFG, LblTotMRP, LblRndNet, LblRound})
        l->clear();
    state.links = d.links;
    showNumber(d.spId, d.docPref, d.docNo, d.docDate, d.dueDays);
    state.dtDocDate = d.docDate;
    ListDropDown::showEntry(CmbParty, QVariant::fromValue(d.partyId), d.partyName);
    TxtParty->setText(d.partyCode);
    state.ids.partyId = d.partyId;
    // The party as stored, kept apart from ids.partyId; deleteDoc reports this one.
    state.lngDocPartyId = d.partyId;
    state.ids.linkDocId = d.dcgrn;
    txtGRNNo->setText(d.dcNo);
    // A date the document has none of shows its own date, not the last one's.
    DTPGRNDate->setDate(d.dcDate.isValid() ? d.dcDate : d.docDate);
    txtOrderNo->setText(d.poNo);
    DTPOrderDate->setDate(d.poDate.isValid() ? d.poDate : d.docDate);
    TxtBillNo->setText(d.billNo);
    DTPBillDate->setDate(d.billDate.isValid() ? d.billDate : d.docDate);
    TxtDiscRate->setText(LibFun01::FormatAmount(d.discRate));
    TxtDiscVal->setText(LibFun01::FormatAmount(d.discVal));
    // The first entry is chosen beforehand, so a stored tax type that is not in the list shows as
    // that entry and not as the previous document's.
    CboTax->setCurrentIndex(0);
    if (const int at = CboTax->findData(d.sTaxType); at >= 0)
        CboTax->setCurrentIndex(at);
    TxtSTaxRate->setText(LibFun01::FormatAmount(d.sTaxRate));
    TxtSTaxVal->setText(LibFun01::FormatAmount(d.sTaxVal));
    TxtAORate->setText(LibFun01::FormatAmount(d.addOthRate, 5));
    TxtAOVal->setText(LibFun01::FormatAmount(d.addOthVal));
    TxtLORate->setText(LibFun01::FormatAmount(d.lessOthRate, 5));
    TxtLOVal->setText(LibFun01::FormatAmount(d.lessOthVal));
    TxtFGRate->setText(LibFun01::FormatAmount(d.totRate));
    TxtFGVal->setText(LibFun01::FormatAmount(d.totVal));
    LblRound->setText(LibFun01::FormatAmount(d.roundUp));
    // Both godown ids take the stored value, so godownTaken sees a change only when a different
    // godown is chosen.
    state.intGdnId = d.gdnId;
    selectById(CboGdn, d.gdnId);
    state.ids.gdnId = d.gdnId;
    state.ids.costId = d.costId;
    // A document without a cost centre shows the first entry, or none when the list is empty.
    if (d.costId == 0)
        CboCost->setCurrentIndex(CboCost->count() > 0 ? 0 : -1);
    else
        selectById(CboCost, d.costId);
    txtRmk->setPlainText(d.docRmk);
    ChkUpStk->setChecked(d.dontUpdateStock);
    optCash->setChecked(d.cash);
    optCredit->setChecked(!d.cash);
    lblMsg->setText(d.transferText);
    DispBody(d);
    CmdPrint->setEnabled(true);
    Fg->setEnabled(true);
    m_busy = wasBusy;
}

void FrmPurPhrmI::DispBody(const LoadedDoc& d)
{
    state.blnGrnLines = d.grnLines;
    if (!d.oneGdn)
        state.blnOneGdn = false;
    QList<PurLine> lines = d.lines;
    lines.append(EmptyLine(int(lines.size()) + 1));
    setLines(std::move(lines));
    // Colours are set by row number, so this waits until setLines has put the new rows in place.
    // The blank last line is left out.
    for (int i = 0; i < int(state.lines.size()) - 1; ++i)
        PrdSetColor(i, state.lines[i].prdId());
    showSavedFooter(d.roundUp);
}

// Colours one row by the product's mark. A failure is reported in a message box and goes no
// further, so the remaining rows are still coloured and the document still opens.
void FrmPurPhrmI::PrdSetColor(int row, long long prdId)
{
    ErrorBox::guardWith(
        [&] {
            const QString mark = QString::number(static_cast<long long>(
                LibFun01::Val(MasterLookups::ProductColourMark(m_st, prdId, QStringLiteral("PrdSetColor")))));
            // Only the first character counts. A mark of 305 gives 3 and takes the configured
            // colour; 0 gives 0, and -4 gives "-", which also converts to 0, so both take the
            // plain colour.
            const int digit = mark.left(1).toInt();
            if (digit <= 0) {
                m_grid->setRowColour(row, colourOf(kPlainProduct));
                return;
            }
            bool ok = false;
            // The configured colour is kept as text holding a whole number. Anything else is
            // thrown as an error here, so the handler below reports it like a failed read.
            const long long colour = settings.strPrdColor.trimmed().toLongLong(&ok);
            if (!ok)
                throw DbError(DbError::Kind::Other, QStringLiteral("PrdSetColor"), QStringLiteral("13"),
                              QStringLiteral("Type mismatch"));
            m_grid->setRowColour(row, colourOf(colour));
        },
        [](const DbError& e) {
            Msg::show({TitleErrorBox, e.userText(QStringLiteral("PrdSetColor"), DbError::Form::Numbered),
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
        });
}

// Rereads the stock of each product line for the date and godown in force. Each line has its own
// step, so its failure is handled apart from the other lines.
void FrmPurPhrmI::RefreshBalStk()
{
    for (int r = 0; r + 1 < int(state.lines.size()); ++r)
        step(QStringLiteral("Updating Stock "), [&] {
            PurLine& l = state.lines[r];
            // The 'g' format with 15 digits drops trailing zeros, so 12.50 is kept as 12.5.
            l.stock = QString::number(StockOn(m_st, l.prdId(), DTPDate->date(), state.ids.gdnId), 'g', 15);
        });
    // The lines were changed behind the model's back, so the grid has to be told to show them
    // again.
    m_grid->viewRows(&state.lines);
    // CalFooter is a replaceable callback and may be empty; calling it unchecked would throw.
    if (CalFooter)
        CalFooter();
}

// Common end of the found, browsed and searched paths: shows the document and enables what can be
// done with it.
void FrmPurPhrmI::showDoc(const LoadedDoc& d)
{
    DispHeader(d);
    for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint, CmdPrintLbl})
        w->setEnabled(true);
}

bool FrmPurPhrmI::showFound(long long id)
{
    LoadedDoc d;
    step(QStringLiteral("Validating "), [&] { d = LoadDoc(m_st, id, LocalDocId, settings.DecInRate, variant); });
    // Nothing on screen has been touched up to here, so a number that finds no document leaves the
    // current display as it was.
    if (!d.found)
        return false;
    CmdSearch->setEnabled(true);
    showDoc(d);
    return true;
}

void FrmPurPhrmI::setNewState()
{
    state.browse.close();
    // The prefix and number are read first because clearWindow and SetFormDefault overwrite both
    // boxes. The number is reduced to a whole number, so 007 comes back as 7.
    const QString prefix = TxtDocPrefix->text();
    const QString no = QString::number(static_cast<long long>(LibFun01::Val(TxtDocNo->text())));
    LibProc01::EnableCtrls(this);
    clearWindow();
    SetFormDefault();
    TxtDocPrefix->setText(prefix);
    TxtDocNo->setText(no);
    state.lookedNo = no;
    // Must follow SetFormDefault, which enables several of these. While a new document is being
    // entered, its number and the commands for stored documents are locked.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocPrefix, TxtDocNo, CmdNew, CmdEdit,
                                                      CmdDelete, CmdSearch, CmdPrint, CmdPrintLbl})
        w->setEnabled(false);
    DTPDate->setFocus();
    // Set at the end because SetFormDefault clears it.
    state.blnNewDoc = true;
}

void FrmPurPhrmI::showBrowsed(long long id, const QString& label)
{
    LoadedDoc d;
    step(label, [&] { d = LoadDoc(m_st, id, LocalDocId, settings.DecInRate, variant); });
    if (d.found)
        showDoc(d);
}

void FrmPurPhrmI::beforeSearch() { putNumberBack(QStringLiteral("Validating ")); }

bool FrmPurPhrmI::showSearched(long long id)
{
    LoadedDoc d;
    // The kind is passed as 0, as for a handed document, whereas showFound and showBrowsed pass
    // LocalDocId.
    step(QStringLiteral("Searching "), [&] { d = LoadDoc(m_st, id, 0, settings.DecInRate, variant); });
    if (d.found)
        showDoc(d);
    return d.found;
}

// --- edit, cancel and delete

bool FrmPurPhrmI::mayChange(bool edit)
{
    // Only a stored document can be edited or deleted; a transaction id of zero means none is
    // shown.
    if (state.lngTrnId <= 0)
        return false;
    QString refusal;
    // Asks whether linked records forbid the change. An empty message means they do not, while a
    // check that could not be made counts as a refusal.
    if (!step(edit ? QStringLiteral("Editing ") : QStringLiteral("Deleting "),
              [&] { refusal = PurchaseDelete::LinkGuardMessage(m_st, LocalDocId, state.lngTrnId, edit); }))
        return false;
    if (!refusal.isEmpty()) {
        info(refusal, QStringLiteral("Validation message"));
        return false;
    }
    // The user's rights are checked last, so a document locked by its links is refused with that
    // reason first.
    return KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate());
}

// Stops the action, with a message, when the loaded document has lines in several godowns. The
// caller's word is fitted into the text, as in "Editing this may result in negative balance
// quantity."
bool FrmPurPhrmI::oneGodown(const QString& doing)
{
    if (state.blnOneGdn)
        return true;
    Msg::show({QStringLiteral("Message"),
               QStringLiteral("This document is saved as multiple godown product. ") + doing +
                   QStringLiteral(" this may result in negative balance quantity."),
               Msg::Icon::Critical, Msg::Ok, Msg::Ok});
    return false;
}

void FrmPurPhrmI::CmdEdit_Click()
{
    // The second check runs only if the first passes, so the user sees one refusal at most.
    if (!mayChange(true) || !oneGodown(QStringLiteral("Editing")))
        return;
    m_busy = true;
    openForEdit({CmdPrintLbl}, {txtGrid, cmbPrd}, QStringLiteral("Validating "));
    // Set after openForEdit, so that its general enabling does not override this. The stock choice
    // stays locked when the document is linked to a goods receipt, by its header or its lines.
    ChkUpStk->setEnabled(!(state.ids.linkDocId > 0 || state.blnGrnLines));
    DTPDate->setFocus();
    m_busy = false;
}

void FrmPurPhrmI::CmdCancel_Click()
{
    m_busy = true;
    dropDoc();
    TxtDocPrefix->setFocus();
    state.blnNewDoc = false;
    m_busy = false;
}

// Collects what the deletion needs from the state and the screen and changes nothing itself, so it
// can be called for the check and again for the deletion.
PurchaseDelete::Doc FrmPurPhrmI::deleteDoc() const
{
    PurchaseDelete::Doc d;
    d.docId = LocalDocId;
    d.spId = state.lngTrnId;
    d.sf1Id = state.links.sf1Id;
    d.file1Id = state.links.file1Id;
    d.vchLinkId = state.links.vchLinkId;
    d.stkLinkId = state.links.stkLinkId;
    d.partyId = state.lngDocPartyId;
    SaveInputs::takeDeleted(d, state.ids, *this);
    d.dontUpdateStock = ChkUpStk->isChecked();
    d.deleteBatches = KindOf(variant).deleteBatches;
    d.net = LibFun01::RoundAmount(footerTotals.net, 2);
    d.roundedNet = LibFun01::RoundAmount(footerTotals.roundedNet, 2);
    // Stops before the blank entry line, which has no product to take out of stock.
    for (int r = 0; r + 1 < int(state.lines.size()); ++r) {
        const PurLine& l = state.lines[r];
        PurchaseDelete::Line line;
        line.prdId = l.prdId();
        // Free goods came into stock as well, so both counts go: 10 bought and 2 free make 12. A
        // missing quantity counts as 0.
        line.qty = l.qty.value_or(0) + l.freeQty.value_or(0);
        line.batchNo = l.batch;
        line.expiry = CellText(l, ColExpiry, settings.DecInRate);
        line.grnId = l.grnId.value_or(0);
        line.prdEntId = l.prdEntId.value_or(0);
        // The godown is filled in only where lines have their own; otherwise it is 0 and the
        // document's godown applies.
        line.gdnId = lineGodown() ? l.gdnId.value_or(0) : 0;
        d.lines.append(line);
    }
    return d;
}

// Asks whether a line's stored batch may be changed in the given godown on the given date. The
// caller supplies both, since ChkDelStock uses those on screen and godownTaken the ones held
// before the change. A line without a unit or entry id passes 0.
bool FrmPurPhrmI::batchKept(const PurLine& l, const QDate& date, long long gdnId, const QString& label)
{
    bool allowed = true;
    step(label, [&] {
        allowed =
            mdlPhrmTmp::AllowEditDel(m_st, *m_st.gcnYear, m_st.gintNewId, m_st.gintOldId, date, static_cast<int>(gdnId),
                                     m_st.gintLocId, static_cast<int>(l.unitId.value_or(0)), l.prdId(),
                                     l.prdEntId.value_or(0), QString::number(state.lngTrnId), LocalDocId, 0);
    });
    return allowed;
}

// The two variants differ in strictness: with a godown per line, a batch in use ends the deletion,
// while with one godown the user is asked for each such line and may go on.
bool FrmPurPhrmI::ChkDelStock()
{
    if (!oneGodown(QStringLiteral("Deleting")))
        return false;
    // Each line's batch in its own godown, all read at once.
    if (lineGodown()) {
        int inUse = -1;
        if (!step(QStringLiteral("Deleting "), [&] { inUse = PurchaseDelete::FirstLineInUse(m_st, deleteDoc()); }))
            return false;
        // A negative index means that no line is in use.
        if (inUse < 0)
            return true;
        Msg::show({QString(), QStringLiteral("Can't Delete. Some Transactions are using this entry."),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    for (int r = 0; r + 1 < int(state.lines.size()); ++r) {
        const PurLine& l = state.lines[r];
        const bool allowed = batchKept(l, DTPDate->date(), state.ids.gdnId, QStringLiteral("Deleting "));
        // The question comes up only for a line whose batch is in use, and a single "no" stops the
        // whole deletion.
        if (!allowed &&
            !askYesNo(QStringLiteral("Are you sure you want to delete?"), QStringLiteral("Confirmation message")))
            return false;
    }
    return true;
}

// Runs from cheap refusals to the final question, so the user is asked to confirm only a deletion
// that has passed the link, rights and stock checks.
void FrmPurPhrmI::CmdDelete_Click()
{
    if (!mayChange(false))
        return;
    putNumberBack(QStringLiteral("Validating "));
    if (!ChkDelStock())
        return;
    if (!askYesNo(QStringLiteral("Are you sure to delete the bill?")))
        return;
    // The deletion is all or nothing: a failure rolls it back and the
    // document stays on screen.
    if (!step(QStringLiteral("Deleting "), [&] { PurchaseDelete::DeletePurDoc(m_st, deleteDoc()); }))
        return;
    m_busy = true;
    clearWindow();
    LibProc01::ClearDisableCtrls(this);
    SetFormDefault();
    // The remembered number belonged to the document just deleted.
    state.lookedNo.clear();
    TxtDocPrefix->setFocus();
    refreshBrowse(state.browse.prefix, QStringLiteral("Deleting "), false);
    m_busy = false;
}

// --- header checks

bool FrmPurPhrmI::godownTaken(long long id)
{
    // A new document is judged by the date on screen; a stored one keeps the date DispHeader
    // recorded, even if the box has been edited since.
    if (state.blnNewDoc)
        state.dtDocDate = DTPDate->date();
    // The lines need checking only when the godown really changes and there was one before.
    if (id != state.intGdnId && state.intGdnId > 0) {
        for (int r = 0; r + 1 < int(state.lines.size()); ++r) {
            const PurLine& l = state.lines[r];
            // Lines not yet stored have no batch entry in the old godown, so nothing there can
            // depend on them.
            if (l.prdEntId.value_or(0) <= 0)
                continue;
            // Tested against the old godown, because that is where the batch would be taken away
            // from. One refusal rejects the change before any stock figure is refreshed.
            if (!batchKept(l, state.dtDocDate, state.intGdnId, QStringLiteral("Validating "))) {
                Msg::show({QString(), MsgNoGodownChange, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
                return false;
            }
        }
    }
    RefreshBalStk();
    return true;
}

// --- events

void FrmPurPhrmI::setLeaveChecks()
{
    addHeaderChecks();
    m_leave.add(txtGRNNo, [this] { return txtGRNNo_Validate(); });
}

bool FrmPurPhrmI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Fg && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+B passes on to the other handlers.
        if (ke->key() == Qt::Key_B && ke->modifiers() == Qt::ControlModifier) {
            // The main window's Ctrl+B (balance sheet) must not take the key
            // from the grid: claim it, then act on the key press.
            if (event->type() == QEvent::KeyPress)
                OpenBatchDetails();
            // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary key press
            // instead of firing the shortcut. The details open on that press, so one keystroke
            // opens them once.
            event->accept();
            return true;
        }
    }
    // The handlers are tried in this order and the first to return true ends the search, so the
    // later ones do not see an event the grid or footer has used.
    if (gridEvent(watched, event) || footerEvent(watched, event) || headerPageDown(watched, event) ||
        headerEvent(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}
