/*
 * Builds one sales window and runs it from opening through loading, browsing, editing, cancelling
 * and starting a new bill. The constructor makes the widgets, registers the leave checks and then
 * loads settings, lists and defaults, in that order, since each stage uses what the one before it
 * made. A saved document, however it was found, is read into a LoadedDoc and spread over the
 * fields, the footer and the lines before the totals are worked out. The member state holds the
 * shown document, and the grid reads its lines directly from there. The flag pubSalCash chooses
 * between the short walk-in layout and the full one. While the window fills its own fields it
 * raises m_busy, so that the footer, tax and party handlers do not take this for the user's
 * typing.
 */
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/ProductDialogs.h"
#include "core/ui/DocSteps.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "core/ComputerSettings.h"
#include "masters/ui/mdlAddNew.h"
#include "core/ui/DateField.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace SalesDoc;
using DocSteps::askYesNo;
using DocSteps::info;
using WindowBuild::named;

namespace {

// The dynamic property under which SetGridLayout marks the figure labels with "val" and the grid
// and its cell editors with "NOENTER".
const char* kTag = "tag";

}  // namespace

// --- window

FrmSalesPhrmI::FrmSalesPhrmI(AppState& st, const OpenRequest& req, QWidget* parent)
    : TradeDocWindow(st, state, texts(TitleErrorBox, QString(), QStringLiteral("Do you want to add new Sales bill?")),
                     parent),
      areaSalesman(st, state.ids, TitleErrorBox)
{
    setObjectName(QStringLiteral("FrmSalesPhrmI"));
    // Kept outside state, because Form_Load replaces the whole of state before it asks takeHanded
    // for this id.
    m_handedId = req.openId;
    // The opener's kind and cash flag are known before the load.
    if (req.docId > 0)
        intLocalDocId = req.docId;
    // An argument from the opener decides; without one the retail kind gives 1 and every other
    // kind 0. The kind must therefore be settled by the lines above first. Much of the layout and
    // the new bill's behaviour hangs on this value.
    pubSalCash = req.args.value(QStringLiteral("pubSalCash"), intLocalDocId == KindRetail ? 1 : 0).toInt();
    if (!req.title.isEmpty())
        setWindowTitle(req.title);
    // The hooks get working defaults before Form_Load, because a document handed over by the
    // opener is displayed there and may already call copyReturn. This default gives back the id it
    // was handed and a return total of 0.
    copyReturn = [](long long, long long spIdTemp) { return ReturnCopy{spIdTemp, 0}; };
    challanFree = [](long long) { return true; };
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(),
                                            QStringLiteral("Access Databases(*.mdb *.mde);;All Files(*.*)"));
    };
    // The order matters: the leave checks are tied to widgets that build creates, and Form_Load
    // fills and hides nearly all of them.
    build();
    setLeaveChecks();
    Form_Load();
}

FrmSalesPhrmI::~FrmSalesPhrmI() = default;

// Creates the widgets, lays them out, then installs the event filters and connects the signals.
// Qt's default tab order is the order of creation, so moving a creation line also moves that field
// in the focus walk, even when the layout further down stays the same.
void FrmSalesPhrmI::build()
{
    // The figure labels' least width, the footer's figures' too.
    constexpr int figures = 80;

    // Header, in the order Enter walks it.
    makeNumberBar();
    optCash = named<QRadioButton>(this, QStringLiteral("optCash"), QStringLiteral("Cash"));
    optCredit = named<QRadioButton>(this, QStringLiteral("optCredit"), QStringLiteral("Credit"));
    LblPrty = namedLabel("LblPrty", QStringLiteral("Party"));
    TxtParty = lineField("TxtParty");
    CmbParty = namedList("CmbParty", true);
    LblGdn = namedLabel("LblGdn", QStringLiteral("Godown"));
    CboGdn = namedList("CboGdn", true);
    lblCost = namedLabel("lblCost", QStringLiteral("Cost Centre"));
    cboCost = namedList("cboCost", true);
    lblArea = namedLabel("lblArea", QStringLiteral("Area"));
    CboArea = namedList("CboArea", true);
    LblSalMan = namedLabel("LblSalMan", QStringLiteral("Salesman"));
    TxtSalCode = lineField("TxtSalCode");
    CboSalName = namedList("CboSalName", true);
    // The helper works on the window's own three fields, so it needs these pointers before
    // areaLeft, codeLeft or nameLeft can run. ValidateArea and the two salesman checks only pass
    // the call on to it.
    areaSalesman.CboArea = CboArea;
    areaSalesman.TxtSalCode = TxtSalCode;
    areaSalesman.CboSalName = CboSalName;
    LblDueDay = namedLabel("LblDueDay", QStringLiteral("Due Days"));
    TxtDueDays = lineField("TxtDueDays");
    LblDueDt = namedLabel("LblDueDt", QStringLiteral("Due Date"));
    DTPDueDate = namedDate("DTPDueDate");
    LblOrdNo = namedLabel("LblOrdNo", QStringLiteral("Order No."));
    LblOrdDt = namedLabel("LblOrdDt", QStringLiteral("Order Date"));
    LblDispNo = namedLabel("LblDispNo", QStringLiteral("Disp. Doc. No."));
    LblDispDt = namedLabel("LblDispDt", QStringLiteral("Disp. Date"));
    LblDispThru = namedLabel("LblDispThru", QStringLiteral("Disp. Through"));
    LblDest = namedLabel("LblDest", QStringLiteral("Destination"));
    LblTerm = namedLabel("LblTerm", QStringLiteral("Terms"));
    makeOrder(this);
    makeDelivery(this, {}, true);
    LblDcNo = namedLabel("LblDcNo", QStringLiteral("D.C. No."));
    TxtDcNo = lineField("TxtDcNo");
    TxtPatName = lineField("TxtPatName");
    TxtDrName = lineField("TxtDrName");
    // These two boxes are put in no layout below. Left visible they would lie over the window's
    // top left corner. Their limit of 100 is the one InitPatientFields gives the patient and
    // doctor lists.
    for (QLineEdit* le : {TxtPatName, TxtDrName}) {
        le->setMaxLength(100);
        le->hide();
    }
    LblDCDt = namedLabel("LblDCDt", QStringLiteral("D.C. Date"));
    DTPDCDate = namedDate("DTPDCDate");
    CmdDC = WindowBuild::button(this, QStringLiteral("Read D.C."), QStringLiteral("CmdDC"));
    cmbTrptMode = namedList("cmbTrptMode", false);
    TextVehNO = lineField("TextVehNO");
    txtKM = lineField("txtKM");
    LblFrType = namedLabel("LblFrType", QStringLiteral("Frieght Type"));
    LblFrVal = namedLabel("LblFrVal", QStringLiteral("Frieght Value"));
    makeFreight(this, false);
    ChkUpStk = named<QCheckBox>(this, QStringLiteral("ChkUpStk"), QStringLiteral("Don't Update Stock"));
    lblRateSys = namedLabel("lblRateSys", QString());
    LblCardHolder = namedLabel("LblCardHolder", QString());
    lblMsg = namedLabel("lblMsg", QString());
    picMsg = namedLabel("picMsg", QString());
    picMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    fremDoctor = named<QFrame>(this, QStringLiteral("fremDoctor"));
    CboPatName = named<QComboBox>(fremDoctor, QStringLiteral("CboPatName"));
    CboDrName = named<QComboBox>(fremDoctor, QStringLiteral("CboDrName"));
    lblPatCaption = named<QLabel>(fremDoctor, QStringLiteral("lblPatCaption"), QStringLiteral("Patient Name :"));
    lblDrCaption = named<QLabel>(fremDoctor, QStringLiteral("lblDrCaption"), QStringLiteral("Doctor's Name :"));
    Label4 = named<QLabel>(fremDoctor, QStringLiteral("Label4"), QStringLiteral("Address :"));
    cmbAdd1 = named<QComboBox>(fremDoctor, QStringLiteral("cmbAdd1"));
    Label2 = named<QLabel>(fremDoctor, QStringLiteral("Label2"), QStringLiteral("City :"));
    cmbCity = named<QComboBox>(fremDoctor, QStringLiteral("cmbCity"));
    // A name may be typed that is not in the list, and NoInsert keeps Enter from adding it as a
    // new entry.
    for (QComboBox* c : {CboPatName, CboDrName, cmbAdd1, cmbCity}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    lblDoctor = namedLabel("lblDoctor", QString());
    lblPatient = namedLabel("lblPatient", QString());
    LblDrName = namedLabel("LblDrName", QString());
    LblPatName = namedLabel("LblPatName", QString());

    // The column table comes first because the grid model is made from it. SetGridLayout and
    // SetVisibleFields read the same table later for the widths and the hidden columns, so a
    // column's index has to mean the same in all three places.
    m_columns = GridColumns(m_st);
    m_grid = new EntryGridModel<SalesLine>(
        m_columns, [](const SalesLine& l, int c) { return CellText(l, c); }, ColCode, ColName, this);
    makeGrid(m_grid);
    FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));
    watchGrid();

    makeFooter(this, {QStringLiteral("txtDiscRate"), QStringLiteral("Add On FG"), figures});
    LblFGT = namedLabel("LblFGT", QStringLiteral("Free Qty Val"));
    Label3 = namedLabel("Label3", QStringLiteral("Total Profit"));
    LblNetPrft = figureLabel("LblNetPrft", figures);
    makeLineFigures(this, figures);
    lblSalRtrn = figureLabel("lblSalRtrn", figures);
    Label8 = namedLabel("Label8", QStringLiteral("Full bill amount"));
    lblDispTotMRP = figureLabel("lblDispTotMRP", figures);
    Label12 = namedLabel("Label12", QStringLiteral("Customer Saving"));
    LblCustSaving = figureLabel("LblCustSaving", figures);
    picExpiring = named<QFrame>(this, QStringLiteral("picExpiring"));
    lblExpiring = named<QLabel>(picExpiring, QStringLiteral("lblExpiring"), QStringLiteral("Expiring by"));
    picExpiringText = named<QLabel>(picExpiring, QStringLiteral("picExpiringText"));
    {
        auto* strip = new QHBoxLayout(picExpiring);
        strip->setContentsMargins(0, 0, 0, 0);
        strip->addWidget(lblExpiring);
        strip->addWidget(picExpiringText, 1);
    }

    // The commands after the header, so that the focus reaches them last.
    makeArrows();
    Commands bar;
    bar.deleteCaption = QStringLiteral("&Delete (F3)");
    bar.searchCaption = QStringLiteral("Searc&h");
    bar.closeCaption = QStringLiteral("X  C&lose");
    bar.edit = [this] { CmdEdit_Click(); };
    bar.cancel = [this] { CmdCancel_Click(); };
    bar.remove = [this] { CmdDelete_Click(); };
    bar.print = [this] { cmdPrint_Click(); };
    makeCommandBar(bar);
    // The focus walks the commands as they are laid out.
    const QList<QWidget*> walk{CmdEdit, CmdSave, CmdsavePrint, CmdDelete, cmdPrint, CmdSearch, CmdCancel};
    // Each pass ties one button to the next: i = 1 puts CmdSave after CmdEdit, and the last pass,
    // i = 6, puts CmdCancel after CmdSearch. Without the chain the buttons would keep the order in
    // which makeCommandBar created them.
    for (int i = 1; i < walk.size(); ++i)
        setTabOrder(walk[i - 1], walk[i]);
    cmdJSON = WindowBuild::button(this, QStringLiteral("JSON EWay Bill"), QStringLiteral("cmdJSON"));
    cmdExport = WindowBuild::button(this, QStringLiteral("E&xport"), QStringLiteral("cmdExport"));
    cmdImport = WindowBuild::button(this, QStringLiteral("&Import"), QStringLiteral("cmdImport"));
    cmdSalRtrn = WindowBuild::button(this, QStringLiteral("Sales Return"), QStringLiteral("cmdSalRtrn"));
    cmdSalesRtnRpt = WindowBuild::button(this, QStringLiteral("Sales Return Print"), QStringLiteral("cmdSalesRtnRpt"));

    // Layout.
    auto* head = new QGridLayout;
    int r = 0;
    // Puts the given widgets side by side from column 0 and moves on to the next grid row. After
    // the seven calls below r is 7, which the placing of picMsg relies on.
    auto row = [&](std::initializer_list<QWidget*> ws) {
        int c = 0;
        for (QWidget* w : ws)
            head->addWidget(w, r, c++);
        ++r;
    };
    row({new QLabel(QStringLiteral("Doc. No."), this), TxtDocPrefix, TxtDocNo, DTPDate, optCash, optCredit});
    row({LblPrty, TxtParty, CmbParty, LblGdn, CboGdn, lblCost, cboCost});
    row({lblArea, CboArea, LblSalMan, TxtSalCode, CboSalName, LblDueDay, TxtDueDays, LblDueDt, DTPDueDate});
    row({LblOrdNo, txtOrderNo, LblOrdDt, DTPOrderDate, LblDispNo, txtDispDocNo, LblDispDt, DTPDispDocDate});
    row({LblDispThru, TxtDispTrue, LblDest, txtDestination, LblTerm, TxtTermDelevary, LblDcNo, TxtDcNo, LblDCDt,
         DTPDCDate, CmdDC});
    row({cmbTrptMode, TextVehNO, txtKM, LblFrType, CmbFrieghtType, LblFrVal, TxtFrieghtValue, ChkUpStk});
    row({lblRateSys, LblCardHolder, lblMsg, lblDoctor, lblPatient, LblDrName, LblPatName});
    // A long note runs across the rest of the row without widening the
    // header's columns.
    picMsg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Here r - 1 is 6, the row just filled. Its seven widgets take columns 0 to 6, so the note
    // starts at column 7 and the span of -1 carries it to the right edge. A widget added to that
    // last row would land under the note unless this column moves too.
    head->addWidget(picMsg, r - 1, 7, 1, -1);
    auto* doc = new QHBoxLayout(fremDoctor);
    for (QWidget* w : std::initializer_list<QWidget*>{lblPatCaption, CboPatName, lblDrCaption, CboDrName, Label4,
                                                      cmbAdd1, Label2, cmbCity})
        doc->addWidget(w);
    lblPatCaption->setBuddy(CboPatName);
    lblDrCaption->setBuddy(CboDrName);
    Label4->setBuddy(cmbAdd1);
    Label2->setBuddy(cmbCity);
    // The footer's amounts under captions of their own; a caption hides
    // with its field.
    auto* foot = new QGridLayout;
    txtRmk = named<QLineEdit>(this, QStringLiteral("txtRmk"));
    // A captioned field takes two cells and one with a null caption takes one. In row 0 the
    // Discount caption is in column 0, TxtDiscRate in 1, TxtDiscVal in 2, and the Tax caption
    // follows in 3. Adding or dropping a caption shifts everything to its right.
    auto footRow = [&](int fr, std::initializer_list<std::pair<const char*, QWidget*>> cells) {
        int fc = 0;
        for (const auto& [caption, w] : cells) {
            if (caption)
                foot->addWidget(WindowBuild::captionFor(w, QString::fromUtf8(caption)), fr, fc++);
            foot->addWidget(w, fr, fc++);
        }
    };
    footRow(0, {{"Discount", TxtDiscRate},
                {nullptr, TxtDiscVal},
                {"Tax", CboTax},
                {nullptr, TxtSTaxRate},
                {nullptr, TxtSTaxVal},
                {nullptr, Label1},
                {nullptr, TxtFGRate},
                {nullptr, TxtFGVal},
                {"Add Other", TxtAORate},
                {nullptr, TxtAOVal},
                {"Less Other", TxtLORate},
                {nullptr, TxtLOVal}});
    footRow(1, {{"Total", LblGross},
                {nullptr, LblFGT},
                {nullptr, LblTotFG},
                // Quantity x MRP less the discounts plus the first tax: the
                // base of a footer tax on MRP, not a total of MRPs.
                {"MRP Value", LblTotMRP},
                {"Round", LblRound},
                {"Net", LblNet},
                {"Net Amount", LblRndNet},
                {nullptr, Label3},
                {nullptr, LblNetPrft},
                {"Sale Return", lblSalRtrn},
                {nullptr, Label8},
                {nullptr, lblDispTotMRP},
                {nullptr, Label12},
                {nullptr, LblCustSaving}});
    footRow(2, {{"Qty", lblQty},
                {"Free Qty", lblFreeQty},
                {"Discount-1", lblDisc1},
                {"Discount-2", lblDisc2},
                {"Tax", lblTax},
                {"Add", lblAdd},
                {"Narration", txtRmk}});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picExpiring, 1);
    // Two rows, so that the window and every caption fit a 1366 x 768 screen.
    auto* commands = new QGridLayout;
    const QList<QPushButton*> commandButtons{cmdUp,    CmdNew,    CmdEdit,   CmdSave,    CmdsavePrint,   CmdDelete,
                                             cmdPrint, CmdSearch, cmdDown,   cmdSalRtrn, cmdSalesRtnRpt, cmdImport,
                                             cmdJSON,  cmdExport, CmdCancel, cmdClose};
    // Eight buttons to a row: cmdDown has index 8 and starts the second row (8 / 8 = 1, 8 % 8 =
    // 0), and cmdClose with index 15 ends it in column 7. A seventeenth button would open a third
    // row.
    for (int i = 0; i < commandButtons.size(); ++i)
        commands->addWidget(commandButtons[i], i / 8, i % 8);
    buttons->addLayout(commands);
    // The layouts made above have no parent yet; adding them to root hands them over to the
    // window, which then deletes them. The grid has the only stretch in root, so it takes the
    // height left over when the window grows.
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(fremDoctor);
    root->addWidget(Fg, 1);
    root->addLayout(foot);
    root->addLayout(buttons);
    resize(955, 619);

    for (QComboBox* c :
         {CmbParty, CboGdn, cboCost, CboSalName, cmbCity, cmbAdd1, CmbFrieghtType, CboTax, CboPatName, CboDrName})
        ListDropDown::install(c);
    for (QObject* o : std::initializer_list<QObject*>{lblDoctor, lblExpiring, CboPatName, CboPatName->lineEdit(),
                                                      CboDrName->lineEdit()})
        o->installEventFilter(this);
    // The retail bill is saved with the doctor and patient its boxes name.
    for (QComboBox* c : {CboDrName, CboPatName})
        connect(c, &QComboBox::editTextChanged, this, [this] {
            // The signal also comes when code changes the text, as when SetDocDefaults offers the
            // last patient, so an offered name reaches the bill without being typed. In the other
            // layout the boxes are left out, and the names stay those that setDoctorPatient was
            // given on loading.
            if (pubSalCash == 1)
                setDoctorPatient(CboDrName->currentText(), CboPatName->currentText());
        });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &FrmSalesPhrmI::DisplayExpiredStock);
    for (QObject* o : std::initializer_list<QObject*>{TxtDocPrefix,
                                                      TxtDocNo,
                                                      TxtParty,
                                                      TxtSalCode,
                                                      TxtDueDays,
                                                      txtOrderNo,
                                                      txtDispDocNo,
                                                      TxtDispTrue,
                                                      txtDestination,
                                                      TxtTermDelevary,
                                                      TxtDcNo,
                                                      TxtPatName,
                                                      TxtDrName,
                                                      txtRmk,
                                                      CmbParty,
                                                      CboGdn,
                                                      cboCost,
                                                      CboArea,
                                                      CboSalName,
                                                      DTPDate,
                                                      CmbParty->lineEdit(),
                                                      CboGdn->lineEdit(),
                                                      cboCost->lineEdit(),
                                                      CboArea->lineEdit(),
                                                      CboSalName->lineEdit()})
        o->installEventFilter(this);

    // Page Down in the header goes straight to the lines; Enter walks the
    // fields and, on the challan read-in, presses it.
    pageDownToLines({DTPDate,         optCash,        optCredit,       TxtParty,       CmbParty,    CboGdn,
                     cboCost,         CboArea,        TxtSalCode,      CboSalName,     TxtDueDays,  DTPDueDate,
                     txtOrderNo,      DTPOrderDate,   txtDispDocNo,    DTPDispDocDate, TxtDispTrue, txtDestination,
                     TxtTermDelevary, TxtDcNo,        DTPDCDate,       CmdDC,          cmbTrptMode, TextVehNO,
                     txtKM,           CmbFrieghtType, TxtFrieghtValue, ChkUpStk});

    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F12), CmdsavePrint);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F2), CmdEdit);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F9), CmdSearch);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F8), CmdNew);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F3), CmdDelete);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F5), cmdPrint);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F6), CmdSave);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F7), CmdCancel);

    connect(cmdExport, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdExport_Click);
    connect(cmdJSON, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdJSON_Click);
    connect(cmdImport, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdImport_Click);
    // A note from the product dialogs replaces the one before it in picMsg, whose ignored width
    // hint keeps a long text from stretching the header.
    productDialogs = ProductDialogs::Make(m_st, this, [this](const QString& note) {
        picMsg->clear();
        picMsg->setText(note);
    });
    wireSaveCommands();
    wireChallans();
    wireReturn();
    buildFooter();
    // The signal is clicked and not toggled: setChecked does not send clicked, so the code that
    // sets the choice itself, in SetDocDefaults and DisplaySalesDoc, calls RefillParties on its
    // own. With toggled, the list would be read again on each of those changes and a party already
    // shown could be lost.
    connect(optCash, &QRadioButton::clicked, this, [this] { RefillParties(true); });
    connect(optCredit, &QRadioButton::clicked, this, [this] { RefillParties(false); });
    // The tax captions are chosen by the bill's date, so they are set afresh when the date
    // changes.
    connect(DTPDate, &DateField::dateChanged, this, [this] { ApplyTaxCaptions(); });
    wireDueDate(true);
}

// --- load

void FrmSalesPhrmI::Form_Load()
{
    // The flag stays up until the defaults are in place and is lowered before CmdNew_Click, so
    // that the new bill is started as if the user had pressed the button.
    m_busy = true;
    // The reset also empties the lines, so setLines follows at once and gives the grid one blank
    // row again.
    state = State{};
    state.blnFirstActivate = true;
    state.lngCashActId = 0;
    setLines({});
    // The settings come before the grid layout, which hides the tax and add-on columns by them,
    // and the lists come before SetDocDefaults, which selects their first entries. FillLists also
    // finds the cash account used further down.
    ReadFormSettings();
    SetGridLayout();
    FillLists();
    LibProc01::ClearDisableCtrls(this);
    SetFieldLengths();
    step(QStringLiteral("Loading "),
         [&] { LXUtil01::ApplyFormCustomisation(m_st, this, CustomisationKind(intLocalDocId)); });
    SetVisibleFields();
    InitPatientFields();
    DispPathLastInfo();
    SetDocDefaults();
    for (QWidget* w : std::initializer_list<QWidget*>{LblDCDt, DTPDCDate, LblDcNo, TxtDcNo})
        w->setVisible(false);
    m_busy = false;
    // The walk-in window does not rest on an empty form: it opens on a new bill dated today for
    // the cash account, if the party list had one.
    if (pubSalCash == 1) {
        CmdNew_Click();
        if (state.lngCashActId > 0) {
            DTPDate->setDate(QDate::currentDate());
            LXUtil01::SelectComboText(CmbParty, state.lngCashActId, QString());
        }
    }
    // This comes after the new bill has been started, so a document handed over by the opener
    // takes its place. If nothing is found for the id, the window stays as the steps above left
    // it.
    if (const long long id = takeHanded(); id > 0) {
        LoadedDoc d;
        step(QStringLiteral("Loading "), [&] { d = LoadDoc(m_st, id, 0, settings.iTaxPos == 1); });
        if (d.found) {
            // A drilled-down bill rests in document view, even in the retail window.
            LibProc01::ClearDisableCtrls(this);
            // The defaults clear what the new bill put into the fields and turn the browsing
            // buttons back on after everything was disabled. The document is displayed over them,
            // and only then do Edit, Delete and Print become available.
            SetDocDefaults();
            DisplaySalesDoc(d);
            enableDocCommands();
            state.browse.close();
            if (intLocalDocId == KindRetail)
                lockRetailBill(true);
        }
    }
    // A purchase return hides its expiry strip in Form_Activate, and these two values stay there
    // as the reset left them.
    if (intLocalDocId != KindPurchaseReturn) {
        state.iExpMnth = 3;
        state.iSpeed = 125;
    }
}

void FrmSalesPhrmI::ReadFormSettings()
{
    // The qualified name is needed: the member function has the same name and would be found
    // first.
    step(QStringLiteral("Validating "), [&] { settings = SalesDoc::ReadFormSettings(m_st, intLocalDocId); });
    lblRateSys->setText(RateSysCaption(settings.strRateSys));
    // A value below 1 is reported but does not stop the load. The window then goes on without the
    // line tax columns and, in the full layout, with only the first three of the footer's tax
    // fields.
    if (settings.iTaxPos < 1)
        info(MsgTaxPosition, TitleInformative);
}

void FrmSalesPhrmI::SetGridLayout()
{
    for (QLabel* l : {LblGross, LblNet, LblTotFG, LblTotMRP, LblRound, LblRndNet, LblNetPrft})
        l->setProperty(kTag, QStringLiteral("val"));
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, CboUnit1, DTPFgDate, cboTaxType, Fg})
        w->setProperty(kTag, QStringLiteral("NOENTER"));
    // Rows take their height from the text editor's own size hint, so its content is not cut off
    // in a row of the grid.
    Fg->verticalHeader()->setMinimumSectionSize(txtGrid->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(txtGrid->sizeHint().height());
    m_charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    for (int c = 0; c < ColCount; ++c) {
        // The width follows the header text plus one character. With an x 7 pixels wide, a header
        // of four letters gives (4 + 1) * 7 = 35 pixels. The loop also resets each column to its
        // standard visibility, so the exceptions made by the settings have to come after it.
        Fg->setColumnWidth(c, (int(m_columns[c].header.size()) + 1) * m_charWidth);
        Fg->setColumnHidden(c, m_columns[c].hidden);
    }
    LblCardHolder->setVisible(intLocalDocId == KindRetail && settings.strDiscReq == QLatin1String("1"));
    // With 0 the add-on column disappears, with 1 it stays under another heading, and any other
    // value leaves it as the column table has it.
    if (settings.intAddOthOpt == 0)
        Fg->setColumnHidden(ColAddOnFG, true);
    else if (settings.intAddOthOpt == 1)
        m_grid->setHeaderData(ColAddOnFG, Qt::Horizontal, QStringLiteral("Add other"));
    // The line tax columns belong to the setting 2 alone; the setting 1 puts the tax into the
    // footer instead, as SetDocDefaults shows.
    if (settings.iTaxPos != 2)
        for (int c : {ColTaxType, ColTaxRate, ColTaxVal})
            Fg->setColumnHidden(c, true);
    state.ColKind = InitialColKinds();
}

void FrmSalesPhrmI::FillLists()
{
    cmbTrptMode->clear();
    const QStringList modes{QStringLiteral("Road"), QStringLiteral("Rail"), QStringLiteral("Air"),
                            QStringLiteral("Ship")};
    // The stored value is the position plus one, so Road is 1 and Ship is 4. Changing the order of
    // the names changes these values.
    for (int i = 0; i < modes.size(); ++i)
        cmbTrptMode->addItem(modes[i], i + 1);
    CboTax->clear();
    cboTaxType->clear();
    // The footer and the line use the same tax types. The footer's list starts on the first type,
    // the line's on none.
    for (const Item& t : TaxTypes()) {
        CboTax->addItem(t.name, t.id);
        cboTaxType->addItem(t.name, t.id);
    }
    CboTax->setCurrentIndex(0);
    cboTaxType->setCurrentIndex(-1);
    CmbFrieghtType->clear();
    CmbFrieghtType->addItems({QStringLiteral("To Pay"), QStringLiteral("Paid")});
    step(QStringLiteral("Populating "), [&] {
        fillList(CboGdn, Godowns(m_st));
        fillList(cboCost, CostCentres(m_st));
        fillList(CboArea, Areas(m_st));
        const QList<Item> parties = Parties(m_st, true);
        // The cash account is picked out of the cash parties just read and kept in state.
        // RefillParties does not look for it again, so it remains known while the list shows the
        // credit parties.
        state.lngCashActId = CashAccountId(parties);
        fillList(CmbParty, parties);
        fillList(CboSalName, Salesmen(m_st));
    });
}

void FrmSalesPhrmI::SetFieldLengths()
{
    TxtDocPrefix->setMaxLength(20);
    TxtDcNo->setMaxLength(20);
}

void FrmSalesPhrmI::InitPatientFields()
{
    state.intDecide = 2;
    CboPatName->lineEdit()->setMaxLength(100);
    CboDrName->lineEdit()->setMaxLength(100);
}

void FrmSalesPhrmI::SetVisibleFields()
{
    // Hides what the chosen layout does without. It runs again after every reset and load, because
    // enabling and clearing the form or the tax settings may have changed fields in between.
    // Neither branch shows the other layout's fields again.
    if (pubSalCash == 1) {
        // isHidden tells whether the list itself was hidden. isVisible would also be false while
        // the window is not yet on the screen, and the address and city would then be lost during
        // loading.
        const bool pat = !CboPatName->isHidden();
        for (QWidget* w : std::initializer_list<QWidget*>{cmbAdd1, cmbCity, Label4, Label2})
            w->setVisible(pat);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 lblDoctor,       lblPatient,   LblDrName,  LblPatName, TxtDueDays,     DTPDueDate,     LblDueDay,
                 LblDueDt,        LblDcNo,      TxtDcNo,    CmdDC,      LblDCDt,        DTPDCDate,      LblDest,
                 txtDestination,  lblArea,      CboArea,    LblDispDt,  DTPDispDocDate, LblDispThru,    TxtDispTrue,
                 LblSalMan,       TxtSalCode,   CboSalName, LblOrdNo,   txtOrderNo,     LblOrdDt,       DTPOrderDate,
                 LblDispNo,       txtDispDocNo, lblCost,    cboCost,    LblGdn,         CboGdn,         LblTerm,
                 TxtTermDelevary, Label3,       LblNetPrft, ChkUpStk,   LblFrType,      CmbFrieghtType, LblFrVal,
                 TxtFrieghtValue, LblFGT,       LblTotFG,   CboTax,     TxtSTaxRate,    TxtSTaxVal,     Label1,
                 TxtFGRate,       TxtFGVal})
            w->setVisible(false);
        for (int c = 0; c < ColCount; ++c)
            if (m_columns[c].retailHidden)
                Fg->setColumnHidden(c, true);
        LblCustSaving->setText(QStringLiteral("0"));
        // The saving and full bill amount are shown for the retail kind with the setting "1" only;
        // the card holder label in SetGridLayout follows the same condition.
        const bool charity = intLocalDocId == KindRetail && settings.strDiscReq == QLatin1String("1");
        for (QWidget* w : std::initializer_list<QWidget*>{LblCustSaving, lblDispTotMRP, Label8, Label12})
            w->setVisible(charity);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{fremDoctor, lblDoctor, lblPatient, LblDrName, LblPatName})
            w->setVisible(false);
        for (QWidget* w : std::initializer_list<QWidget*>{LblCustSaving, lblDispTotMRP, Label8, Label12})
            w->setVisible(false);
    }
    // A challan is itself the document that a bill reads in, so it gets no button for reading one.
    if (intLocalDocId == KindChallan)
        CmdDC->setVisible(false);
}

void FrmSalesPhrmI::SetDocDefaults()
{
    // The earlier value is put back at the end instead of false, because this runs both inside
    // Form_Load, which is still busy, and from setNewState, which may not be. Lowering the flag
    // here would wake the handlers in the middle of a load.
    const bool wasBusy = m_busy;
    m_busy = true;
    fremDoctor->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocNo, TxtDocPrefix, CmdNew, cmdClose,
                                                      CmdSearch, CmdCancel})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, CboUnit1, DTPFgDate, cboTaxType})
        w->setVisible(false);
    LXUtil01::SetDefaultDates(m_st, this);
    state.ids.linkDocId = 0;
    state.ids.partyId = 0;
    CmbParty->setCurrentIndex(-1);
    CmbParty->setEditText(QString());
    state.ids.doctorId = 0;
    setDoctorPatient(QString(), QString());
    for (QLabel* l : {lblDoctor, lblPatient, lblSalRtrn, LblCardHolder, lblDispTotMRP, lblMsg})
        l->clear();
    state.returnAmt = 0;
    if (pubSalCash == 1)
        state.PatSPId = 0;
    const QList<QWidget*> footerTax{CboTax, TxtSTaxRate, TxtSTaxVal, Label1, TxtFGRate, TxtFGVal};
    if (pubSalCash != 1) {
        // With iTaxPos 1 all six fields show and with 2 none. Any other value shows the first
        // three, the tax type with its rate and value, so the order of the list above matters.
        for (int i = 0; i < footerTax.size(); ++i)
            footerTax[i]->setVisible(settings.iTaxPos == 1 || (settings.iTaxPos != 2 && i < 3));
    }
    LXUtil01::SetDefaultDates(m_st, this);

    state.lngTrnId = 0;
    state.lngLinkId = 0;
    state.links = {};
    state.rtnLinks = {};
    state.intGdnId = 0;
    state.lngSpIdTemp = 0;
    for (QComboBox* c : {cboCost, CboGdn})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    takeCostGdn();
    state.blnNewDoc = false;
    state.blnFromDC = false;
    CmbFrieghtType->setCurrentIndex(0);
    CboTax->setCurrentIndex(0);
    const bool cash = intLocalDocId == KindRetail;
    optCash->setChecked(cash);
    optCredit->setChecked(!cash);
    // setChecked did not send clicked, so the list is read here. It also clears the party code and
    // id, which leaves the new bill without a party.
    RefillParties(cash);
    for (QLabel* l : {lblQty, lblFreeQty, lblDisc1, lblDisc2, lblTax, lblAdd})
        l->clear();
    step(QStringLiteral("Set Default "), [&] { TxtDocPrefix->setText(DefaultPrefix(m_st, intLocalDocId)); });
    SetVisibleFields();
    InitPatientFields();
    state.dtDocDate = DTPDate->date();
    SetCostGdn();
    ApplyTaxCaptions();
    PopCombo();
    ShowPatInfo();
    // A name that is no longer listed gives -1 from findText, which empties the box. A change of
    // text also reaches setDoctorPatient through the connection made in build.
    if (pubSalCash == 1 && state.PatSPId <= 0) {
        // The last bill's patient and doctor are offered first.
        CboPatName->setCurrentIndex(CboPatName->findText(m_lastPat.patName));
        CboDrName->setCurrentIndex(CboDrName->findText(m_lastPat.drName));
    }
    intFtrEdit = kNoFooterEdit;
    syncFooterLast();
    m_busy = wasBusy;
}

void FrmSalesPhrmI::SetCostGdn()
{
    CostGdn c;
    // Selects the cost centre and godown kept for this computer. A database error is shown as a
    // message and then treated like a missing entry, which means the first entry of each list. An
    // id that is not in its list selects nothing, and takeCostGdn then stores 0 for it.
    const bool ok = ErrorBox::guardWith([&] { c = ComputerCostGdn(m_st, ComputerSettings::ComputerName()); },
                                        [](const DbError& e) {
                                            info(e.userText(QStringLiteral("SetCostGdn "), DbError::Form::Numbered),
                                                 QStringLiteral("Information Message"));
                                        });
    if (ok && c.found) {
        selectById(cboCost, c.costId);
        selectById(CboGdn, c.gdnId);
    } else {
        for (QComboBox* cb : {cboCost, CboGdn})
            cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
    }
    takeCostGdn();
}

void FrmSalesPhrmI::takeCostGdn()
{
    // Copies the two selections into state, with 0 when nothing is selected. It must follow each
    // change made by code, since intGdnId is the godown that godownTaken compares a new choice
    // with.
    auto idOf = [](const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toLongLong() : 0; };
    state.ids.costId = idOf(cboCost);
    state.ids.gdnId = idOf(CboGdn);
    state.intGdnId = state.ids.gdnId;
}

void FrmSalesPhrmI::ApplyTaxCaptions()
{
    const TaxCaptions t = TaxCaptionsFor(DTPDate->date());
    showTaxCaptions({ColTaxRate, ColTaxVal, ColTaxType}, t.rate, t.value, t.taxTypeShown);
}

void FrmSalesPhrmI::RefillParties(bool cash)
{
    // Empties the code, the id and the list before reading again, so a caller that wants a party
    // has to set it after this call, as DisplaySalesDoc does.
    TxtParty->clear();
    state.ids.partyId = 0;
    CmbParty->clear();
    step(cash ? QStringLiteral("Cash Click ") : QStringLiteral("Credit click "), [&] {
        for (const Item& i : Parties(m_st, cash))
            CmbParty->addItem(i.name, i.id);
    });
    // Adding the first item to an empty list selects it in Qt. Without this line the first party
    // would look chosen while the stored id is still 0.
    CmbParty->setCurrentIndex(-1);
}

// --- activation and closing

void FrmSalesPhrmI::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // In the main window's document area the frame's activation runs it.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget()))
        Form_Activate();
}

bool FrmSalesPhrmI::event(QEvent* e)
{
    // When this event arrives the new parent is already set. The connection needs a member
    // function, because Qt cannot recognise a repeated lambda; being unique, it keeps a second
    // move into the same frame from running the activation twice.
    if (e->type() == QEvent::ParentChange) {
        // Every time the user comes back to this bill, the grid offers its
        // first free line again.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(frame, &QMdiSubWindow::windowStateChanged, this, &FrmSalesPhrmI::frameStateChanged,
                    Qt::UniqueConnection);
    }
    return QWidget::event(e);
}

void FrmSalesPhrmI::frameStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    // Only the change from inactive to active counts. Maximising or restoring a frame that is
    // already active also changes its state but must not move the focus.
    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
        Form_Activate();
}

void FrmSalesPhrmI::Form_Activate()
{
    if (intLocalDocId == KindPurchaseReturn) {
        picExpiring->setVisible(false);
        lblExpiring->setVisible(false);
    }
    const bool pat = !CboPatName->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{cmbAdd1, Label4, cmbCity, Label2})
        w->setVisible(pat);
    // Done once for each load. Coming back to a bill that is half entered must not put its date
    // back to today or its party back to cash.
    if (state.blnFirstActivate && pubSalCash == 1) {
        state.blnFirstActivate = false;
        if (state.lngCashActId > 0 && CmbParty->isEnabled()) {
            DTPDate->setDate(QDate::currentDate());
            LXUtil01::SelectComboText(CmbParty, state.lngCashActId, QString());
            ValidatePartyName();
            if (CboPatName->isEnabled() && fremDoctor->isVisible())
                CboPatName->setFocus();
        }
    }
    focusFreeLine(m_gridNameCol);
}

int FrmSalesPhrmI::firstFreeLine() const
{
    // Gives the index of the first line without a product: after three product lines and the blank
    // one it is 3. The answer -1 means every line holds a product.
    for (int i = 0; i < state.lines.size(); ++i)
        if (!state.lines[i].isProduct())
            return i;
    return -1;
}

// --- helpers

void FrmSalesPhrmI::setLines(QList<SalesLine> lines)
{
    // Keeps the rule that the grid has at least one line to type in, so passing an empty list is
    // the way to clear the bill.
    if (lines.isEmpty())
        lines.append(EmptyLine(1));
    state.lines = std::move(lines);
    // The grid shows the window's own lines, so the recalculation and the
    // checks write their cells in place.
    m_grid->keepColours(0);
    // The model is given the address of state.lines, not a list of its own. Replacing the whole
    // list therefore has to go through this function, or the grid would not be told that its rows
    // have changed.
    m_grid->viewRows(&state.lines);
    state.lngLastRow = 0;
}

void FrmSalesPhrmI::selectById(QComboBox* cbo, long long id) { cbo->setCurrentIndex(cbo->findData(id)); }

// --- loading a saved document

void FrmSalesPhrmI::DisplaySalesDoc(const LoadedDoc& d)
{
    // Fills the header, the saved footer and the lines first and recalculates only at the end. The
    // flag is held throughout and then put back as it was, because Form_Load's callers and the
    // browsing commands may arrive with different values.
    const bool wasBusy = m_busy;
    m_busy = true;
    for (QLabel* l : {LblGross, LblNet, LblTotFG, LblTotMRP, LblRndNet, LblRound, LblNetPrft, lblQty, lblFreeQty,
                      lblDisc1, lblDisc2, lblTax, lblAdd})
        l->clear();
    state.blnOtherSettings = false;
    state.links = d.links;
    state.lngLinkId = d.linkId;
    // Links to a return are taken over only when the bill has a linked document; otherwise those
    // of the bill shown before would stay.
    state.rtnLinks = d.linkId >= 1 ? d.rtnLinks : Links{};
    state.PatSPId = d.spId;
    showNumber(d.spId, d.docPref, d.docNo, d.docDate, d.dueDays);
    state.dtDocDate = d.docDate;
    optCash->setChecked(d.cash);
    optCredit->setChecked(!d.cash);
    // This comes before the party is filled in, since it clears the code and the id.
    RefillParties(d.cash);
    if (d.party.actId > 0) {
        ListDropDown::showEntry(CmbParty, QVariant::fromValue(d.party.actId), d.party.name);
        TxtParty->setText(d.party.code);
        state.ids.partyId = d.party.actId;
    }
    state.lngPartyActId = d.act1Id;
    state.lngAct1Id = d.act1Id;
    if (intLocalDocId == KindRetail && settings.strDiscReq == QLatin1String("1")) {
        state.strMType = d.party.mType;
        LblCardHolder->setText(CardHolderText(d.party.mType));
    }
    state.ids.salesmanId = d.salesman.actId;
    TxtSalCode->setText(d.salesman.code);
    // A salesman who is not in the list is not found, and the saved name is then written as plain
    // text. The stored id stays the document's own, so showing and saving the bill need not lose
    // him. The area below is treated the same way.
    CboSalName->setCurrentIndex(CboSalName->findData(d.salesman.actId));
    if (CboSalName->currentIndex() < 0)
        CboSalName->setEditText(d.salesman.name);
    state.ids.areaId = d.areaId;
    CboArea->setCurrentIndex(CboArea->findData(d.areaId));
    if (CboArea->currentIndex() < 0)
        CboArea->setEditText(d.areaName);
    TxtDcNo->setText(d.dcNo);
    state.ids.linkDocId = d.dcgrn;
    txtDestination->setText(d.destination);
    // A missing date is skipped, so the field keeps the date it already had. The dispatch and
    // order dates follow the same rule.
    if (d.dcDate.isValid())
        DTPDCDate->setDate(d.dcDate);
    txtDispDocNo->setText(d.dispDocNo);
    TxtDispTrue->setText(d.dispThrough);
    if (d.dispDocDate.isValid())
        DTPDispDocDate->setDate(d.dispDocDate);
    TxtFrieghtValue->setText(LibFun01::FormatAmount(d.freightVal));
    txtOrderNo->setText(d.poNo);
    if (d.poDate.isValid())
        DTPOrderDate->setDate(d.poDate);
    TxtTermDelevary->setText(d.terms);
    const int ft = CmbFrieghtType->findText(d.freightType);
    CmbFrieghtType->setCurrentIndex(ft);
    showSavedFooter(d);
    state.ids.costId = d.costId;
    selectById(cboCost, d.costId);
    // Both copies of the godown are set together, so that leaving the unchanged field later does
    // not look like a change to godownTaken.
    state.intGdnId = d.gdnId;
    state.ids.gdnId = d.gdnId;
    selectById(CboGdn, d.gdnId);
    txtRmk->setText(d.docRmk);
    TextVehNO->setText(d.vehNo1);
    txtKM->setText(QString::number(d.distKm));
    cmbTrptMode->setCurrentIndex(cmbTrptMode->findText(d.trptMode));
    ChkUpStk->setChecked(d.dontUpdateStock);
    state.ids.doctorId = d.doctorId;
    setDoctorPatient(d.doctorName, d.patientName);
    SetVisibleFields();
    lblMsg->setText(d.transferText);
    intFtrEdit = kNoFooterEdit;
    syncFooterLast();
    ShowPatLabels();
    ShowPatInfo();
    DisplaySalesLines(d);
    // The return shown is the loaded bill's own, never one held over from
    // the bill shown before.
    state.lngSpIdTemp = 0;
    // Only wholesale and retail bills with a linked return ask for it. The id was set to 0 just
    // above, so the hook starts without a temporary copy and whatever it gives back is kept.
    if ((intLocalDocId == KindWholesale || intLocalDocId == KindRetail) && state.lngLinkId > 0 && copyReturn) {
        const ReturnCopy r = copyReturn(state.lngLinkId, state.lngSpIdTemp);
        state.lngSpIdTemp = r.spIdTemp;
        setReturnAmt(r.total);
    }
    // By now the lines, the footer and the return amount are those of the loaded bill, so the
    // recalculation does not mix in figures of the one shown before.
    CalNet();
    KeepLoadedNet();
    // DisplaySalesLines raised this flag from the loaded document. The message waits until the
    // figures are on the screen, and the flag is then lowered so that it appears once for each
    // load.
    if (state.blnOtherSettings) {
        info(MsgOtherSettings, TitleInformative);
        state.blnOtherSettings = false;
    }
    state.lngTemp = state.lngTrnId;
    cmdPrint->setEnabled(true);
    Fg->setEnabled(true);
    m_busy = wasBusy;
}

void FrmSalesPhrmI::DisplaySalesLines(const LoadedDoc& d)
{
    QList<SalesLine> lines = d.lines;
    state.blnFromDC = d.fromDC;
    state.blnOtherSettings = d.otherSettings;
    // A blank line follows the saved ones, numbered one higher: five saved lines get a sixth. The
    // loop below stops before it, since it has no product to colour or reset.
    lines.append(EmptyLine(int(lines.size()) + 1));
    setLines(std::move(lines));
    PopBalQty();
    for (int i = 0; i < state.lines.size() - 1; ++i) {
        ResetRetailFields(i);
        PrdSetColor(i, state.lines[i].prdId());
    }
}

void FrmSalesPhrmI::enableDocCommands()
{
    // These commands act on the document on the screen, so the callers turn them on after
    // DisplaySalesDoc has filled it.
    for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, cmdJSON, CmdDelete, cmdPrint})
        w->setEnabled(true);
}

void FrmSalesPhrmI::lockRetailBill(bool fromNumber)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             CboDrName, CboPatName, cmbAdd1,  cmbCity,     Fg,       TxtParty,   CmbParty,    TxtDocPrefix, TxtDocNo,
             DTPDate,   LblGross,   txtRmk,   TxtDiscRate, CboTax,   TxtDiscVal, TxtSTaxVal,  TxtSTaxRate,  TxtAORate,
             TxtAOVal,  TxtLORate,  TxtLOVal, TxtFGRate,   TxtFGVal, CmdSave,    CmdsavePrint})
        w->setEnabled(false);
    // A bill opened by its number or handed over by the opener also loses the return commands and
    // the cash or credit choice. One found through the search keeps them, as showSearched passes
    // false.
    if (fromNumber)
        for (QWidget* w : std::initializer_list<QWidget*>{cmdSalRtrn, cmdSalesRtnRpt, optCash, optCredit})
            w->setEnabled(false);
    // The field that had the focus is locked now; the window keeps it, so
    // that its keys (Edit, Cancel, ...) still work.
    if (!isAncestorOf(QApplication::focusWidget()))
        (CmdEdit->isEnabled() ? static_cast<QWidget*>(CmdEdit) : this)->setFocus();
}

void FrmSalesPhrmI::showDoc(long long spId, int kindFilter)
{
    LoadedDoc d;
    step(QStringLiteral("Displaying "), [&] { d = LoadDoc(m_st, spId, kindFilter, settings.iTaxPos == 1); });
    if (d.found) {
        DisplaySalesDoc(d);
        enableDocCommands();
    }
}

// --- numbers and modes

void FrmSalesPhrmI::numberLookup() { cmdExport->setEnabled(true); }

bool FrmSalesPhrmI::showFound(long long id)
{
    // The window's own kind is the filter here and when browsing, whereas a searched or handed
    // over document is loaded with 0.
    showDoc(id, intLocalDocId);
    TxtDocPrefix->setEnabled(false);
    TxtDcNo->setEnabled(false);
    if (intLocalDocId == KindRetail)
        lockRetailBill(true);
    return true;
}

// A retail bill starts on a new number without a question.
bool FrmSalesPhrmI::confirmNew() { return intLocalDocId == KindRetail || TradeDocWindow::confirmNew(); }

void FrmSalesPhrmI::setNewState()
{
    state.browse.close();
    // The number is held aside because clearDoc empties the fields and SetDocDefaults writes the
    // default prefix. Both are put back afterwards, and the number is also noted in lookedNo.
    const QString prefix = TxtDocPrefix->text();
    const QString no = TxtDocNo->text();
    LibProc01::EnableCtrls(this);
    clearDoc();
    SetDocDefaults();
    TxtDocPrefix->setText(prefix);
    TxtDocNo->setText(no);
    state.lookedNo = no;
    // EnableCtrls above turned everything on, so the commands that need a saved document, and the
    // browsing ones, are turned off after it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdUp, cmdDown, CmdNew, CmdEdit, cmdJSON, CmdDelete, CmdSearch, cmdPrint})
        w->setEnabled(false);
    CmdsavePrint->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, CboUnit1, DTPFgDate, cboTaxType})
        w->setVisible(false);
    if (DTPDate->isVisible() && DTPDate->isEnabled())
        DTPDate->setFocus();
    // Set at the end because SetDocDefaults lowers it. newClicked relies on it to tell that the
    // window really is on a new bill.
    state.blnNewDoc = true;
}

void FrmSalesPhrmI::newClicked()
{
    // If no new bill was started, blnNewDoc is not set and the date and party are left alone.
    if (pubSalCash == 1 && state.lngCashActId > 0 && state.blnNewDoc) {
        DTPDate->setDate(QDate::currentDate());
        LXUtil01::SelectComboText(CmbParty, state.lngCashActId, QString());
        ValidatePartyName();
        if (CboPatName->isEnabled() && !fremDoctor->isHidden())
            CboPatName->setFocus();
    }
}

void FrmSalesPhrmI::CmdEdit_Click()
{
    // A challan that the hook reports as not free cannot be edited. An empty hook counts as free.
    // The user's right to edit is asked only after this.
    if (intLocalDocId == KindChallan && challanFree && !challanFree(state.lngTrnId))
        return;
    if (!KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        return;
    openForEdit();
}

void FrmSalesPhrmI::openForEdit()
{
    m_busy = true;
    openForEdit({cmdJSON}, {txtGrid, CboUnit1, DTPFgDate, cboTaxType}, QStringLiteral("Editing "));
    // A bill that came from a challan cannot have the stock choice changed, because its stock
    // movement depends on the challan.
    ChkUpStk->setEnabled(!(state.ids.linkDocId > 0 || state.blnFromDC));
    // A bill of challans moves what goes beyond them, whatever an older
    // save of it ticked.
    if (state.blnFromDC)
        ChkUpStk->setChecked(false);
    if (DTPDate->isVisible() && DTPDate->isEnabled())
        DTPDate->setFocus();
    m_busy = false;
}

void FrmSalesPhrmI::CmdCancel_Click()
{
    m_busy = true;
    dropDoc();
    m_busy = false;
    // In the walk-in layout cancelling leads straight to the next new bill. The title is set again
    // because leaving the patient box had put that patient's name into it.
    if (pubSalCash == 1) {
        CmdNew_Click();
        setWindowTitle(QStringLiteral("Sales Bill/ Invoice - Walk In"));
    } else if (TxtDocPrefix->isEnabled() && !TxtDocPrefix->isHidden()) {
        // The flag covers the move of the focus, so that the handlers which look at it ignore this
        // step.
        m_busy = true;
        TxtDocPrefix->setFocus();
        m_busy = false;
    }
    // Starting a new bill turned the search off; after a cancel it is offered again in both
    // layouts.
    CmdSearch->setEnabled(true);
}

void FrmSalesPhrmI::beforeSearch()
{
    if (TxtDocNo->isEnabled())
        TxtDocNo->setFocus();
}

bool FrmSalesPhrmI::showSearched(long long id)
{
    LoadedDoc d;
    step(QStringLiteral("Searching "), [&] { d = LoadDoc(m_st, id, 0, settings.iTaxPos == 1); });
    // Returning here leaves the document on the screen untouched when the search result cannot be
    // loaded.
    if (!d.found)
        return false;
    DisplaySalesDoc(d);
    enableDocCommands();
    TxtDocPrefix->setEnabled(false);
    TxtDcNo->setEnabled(false);
    if (intLocalDocId == KindRetail)
        lockRetailBill(false);
    return true;
}

void FrmSalesPhrmI::afterSearch()
{
    // A retail window left without a number after the search goes through cancel, which in the
    // walk-in layout starts a new bill.
    if (intLocalDocId == KindRetail && TxtDocNo->text().trimmed().isEmpty())
        CmdCancel_Click();
}

void FrmSalesPhrmI::showBrowsed(long long id, const QString& label)
{
    LoadedDoc d;
    step(label, [&] { d = LoadDoc(m_st, id, intLocalDocId, settings.iTaxPos == 1); });
    if (d.found) {
        DisplaySalesDoc(d);
        enableDocCommands();
    }
}

void FrmSalesPhrmI::clearDoc()
{
    LibProc01::ClearCtrls(this);
    setLines({});
    // The figures go with the boxes that showed them.
    state.totals = {};
}

void FrmSalesPhrmI::setReturnAmt(double amount)
{
    state.returnAmt = LibFun01::RoundAmount(amount, 2);
    lblSalRtrn->setText(LibFun01::FormatAmount(amount));
}

// --- header checks

bool FrmSalesPhrmI::cashParties() const { return optCash->isChecked(); }

void FrmSalesPhrmI::partyTaken(const Party& p, bool byName)
{
    state.intPartyType = p.partyType;
    state.lngPartyActId = p.actId;
    if (byName)
        state.intGrpRateKind = GrpRateKind(p.partyType);
    if (intLocalDocId == KindRetail && settings.strDiscReq == QLatin1String("1")) {
        state.strMType = p.mType;
        LblCardHolder->setText(CardHolderText(p.mType));
    }
}

// The party's area comes with it.
void FrmSalesPhrmI::partyNameChecked()
{
    const long long actId = state.ids.partyId;
    if (actId <= 0)
        return;
    Party area;
    step(QStringLiteral("Validating "), [&] { area = PartyById(m_st, actId); });
    // A party without an area leaves the chosen area as it is.
    if (area.areaId > 0) {
        LXUtil01::SelectComboText(CboArea, area.areaId, QString());
        state.ids.areaId = area.areaId;
    }
}

bool FrmSalesPhrmI::godownTaken(long long id)
{
    // The lines belong to one godown, so changing it drops them after a question. The blank line
    // counts as one, so two or more means that something was entered: with two products there are
    // three lines and the user is asked, while a bill with only its blank line just takes the new
    // godown. Answering no returns false before anything in state is changed.
    if (id != state.intGdnId && state.intGdnId > 0 && state.lines.size() >= 2) {
        if (!askYesNo(MsgGodownChange))
            return false;
        state.intGdnId = id;
        setLines({});
        CalNet();
        return true;
    }
    state.intGdnId = id;
    return true;
}

bool FrmSalesPhrmI::ValidateArea() { return areaSalesman.areaLeft(); }
bool FrmSalesPhrmI::ValidateSalesmanName() { return areaSalesman.nameLeft(); }
bool FrmSalesPhrmI::ValidateSalesmanCode() { return areaSalesman.codeLeft(); }

// --- events

void FrmSalesPhrmI::setLeaveChecks()
{
    addHeaderChecks();
    m_leave.add(CboArea, [this] { return ValidateArea(); });
    m_leave.add(CboSalName, [this] { return ValidateSalesmanName(); });
    m_leave.add(TxtSalCode, [this] { return ValidateSalesmanCode(); });
    // This check reports true whatever the validation did, unlike the others here, which pass on
    // the helper's result.
    m_leave.add(TxtDcNo, [this] {
        ValidateDcNo();
        return true;
    });
}

bool FrmSalesPhrmI::eventFilter(QObject* watched, QEvent* event)
{
    // The order decides who gets an event first: the grid, Page Down in the header, the footer and
    // tax fields, the two labels, the names, and then the general header handling. A branch that
    // returns true uses the event up, so a new branch placed after headerEvent sees only what that
    // call let through.
    if (gridEvent(watched, event))
        return true;
    const QEvent::Type type = event->type();
    if (headerPageDown(watched, event))
        return true;
    if (auto* le = qobject_cast<QLineEdit*>(watched); le && (m_footer.contains(le) || le == TxtFrieghtValue)) {
        if (type == QEvent::KeyPress)
            return footerKey(le, static_cast<QKeyEvent*>(event));
        // The selection waits for the next turn of the event loop, because the mouse press that
        // gave the field its focus sets the cursor afterwards and would undo it. The field is the
        // timer's context, so nothing runs if it has been deleted.
        if (type == QEvent::FocusIn)
            QTimer::singleShot(0, le, [le] { le->selectAll(); });
        else if (type == QEvent::FocusOut && !m_busy)
            footerValidate(le);
        return QWidget::eventFilter(watched, event);
    }
    // Opening the drop-down list takes the focus away as well, with the popup reason. The user has
    // not left the tax field then, so the tax is not worked out yet.
    if (watched == CboTax && type == QEvent::FocusOut && !m_busy &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        CboTax_LostFocus();
        return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonRelease && (watched == lblDoctor || watched == lblExpiring)) {
        if (watched == lblDoctor)
            lblDoctor_Click();
        else
            lblExpiring_Click();
        return true;
    }
    if (type == QEvent::KeyPress && (watched == CboPatName->lineEdit() || watched == CboDrName->lineEdit())) {
        // The names are kept short; Backspace still takes a character off.
        auto* ke = static_cast<QKeyEvent*>(event);
        // Only printable characters are held back. Backspace and control keys carry no printable
        // text and pass.
        const bool character = !ke->text().isEmpty() && ke->text()[0].isPrint();
        // With 48 characters in the box one more is let in, and with 49 it is refused, so typing
        // ends at 49. The box itself allows 100, so a longer saved name can still be shown whole.
        return character && static_cast<QLineEdit*>(watched)->text().size() > 48;
    }
    if (type == QEvent::FocusOut && watched == CboPatName &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        setWindowTitle(QStringLiteral("Sales Bill\\Invoice - ") + CboPatName->currentText());
        return QWidget::eventFilter(watched, event);
    }
    if (headerEvent(watched, event))
        return true;
    if (type == QEvent::FocusIn) {
        if (watched == TxtPatName || watched == TxtDrName)
            QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
        // The flag keeps the cash entry from replacing the party of a loaded bill when the window
        // itself moves the focus here.
        if (watched == TxtParty && optCash->isChecked() && !m_busy) {
            selectById(CmbParty, 1);
            state.ids.partyId = 1;
            TxtParty->setText(QStringLiteral("CASH"));
            TxtParty->selectAll();
        }
    }
    return QWidget::eventFilter(watched, event);
}
