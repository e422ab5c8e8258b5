#include "tax/ui/RptGST.h"

#include "masters/MasterLookups.h"
#include "accounts/BillWiseRun.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "trade/GroupRates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

using GstRegister::Group;
using WindowBuild::named;

namespace {

void fill(QComboBox* box, const MasterLookups::Items& items)
{
    for (const auto& [id, name] : items)
        box->addItem(name, id);
}

}  // namespace

void RptGST::setReturnSteps(ReturnStep gstr3B, ReturnStep exportSheet)
{
    installedGstr3B = std::move(gstr3B);
    installedExport = std::move(exportSheet);
}

RptGST::RptGST(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, {}, QStringLiteral("RptGST"), QStringLiteral("GST Reports")),
      ShowGSTR3B(installedGstr3B), ExportSheet(installedExport)
{
    usePreview();
    build();
    load();
}

RptGST::~RptGST() = default;

void RptGST::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    dates->addRow(QStringLiteral("From Date"), DTPFrDt);
    dates->addRow(QStringLiteral("To Date"), DTPToDt);
    outer->addLayout(dates);

    auto* frames = new QHBoxLayout;
    Frame5 = WindowBuild::choiceFrame(
        this, QStringLiteral("Frame5"), QStringLiteral("Reports"),
        {{opt3B, QStringLiteral("opt3B"), QStringLiteral("1. GST R-3 B")},
         {optSaleR, QStringLiteral("optSaleR"), QStringLiteral("1. Sales Standard / Retail (GSTR-1)")},
         {optSaleWS, QStringLiteral("optSaleWS"), QStringLiteral("2. Sales Wholesale (GSTR-1)")},
         {optSRR, QStringLiteral("optSRR"), QStringLiteral("3. Sales Return Standard / Retail (GSTR-2)")},
         {optSRWS, QStringLiteral("optSRWS"), QStringLiteral("4. Sales Return Wholesale (GSTR-2)")},
         {optPurR, QStringLiteral("optPurR"), QStringLiteral("5. Purchase Standard / Retail (GSTR-2)")},
         {optPurWS, QStringLiteral("optPurWS"), QStringLiteral("6. Purchase Wholesale (GSTR-2)")},
         {optPRR, QStringLiteral("optPRR"), QStringLiteral("7. Purchase Return Standard / Retail (GSTR-1)")},
         {optPRWS, QStringLiteral("optPRWS"), QStringLiteral("8. Purchase Return Wholesale (GSTR-1)")}},
        Qt::Vertical);
    frames->addWidget(Frame5);
    auto* right = new QVBoxLayout;
    Frame6 = WindowBuild::choiceFrame(
        this, QStringLiteral("Frame6"), QStringLiteral("Grouping"),
        {{optGroup1, QStringLiteral("optGroup1"), QStringLiteral("1. No Grouping")},
         {optGroup2, QStringLiteral("optGroup2"), QStringLiteral("2. Bill wise HSN wise")},
         {optHSNSum, QStringLiteral("optHSNSum"), QStringLiteral("3. HSN wise summary")},
         {optGroup3, QStringLiteral("optGroup3"), QStringLiteral("4. Bill Wise Tax Rate Wise")},
         {optGroup4, QStringLiteral("optGroup4"), QStringLiteral("5. Tax Rate Wise")},
         {optIGST, QStringLiteral("optIGST"), QStringLiteral("6. IGST Tax Rate Wise")},
         {optBillSumm, QStringLiteral("optBillSumm"), QStringLiteral("6. Bill wise summary")}},
        Qt::Vertical);
    right->addWidget(Frame6);
    FrameB2B = WindowBuild::choiceFrame(this, QStringLiteral("FrameB2B"), QString(),
                                        {{optB2B, QStringLiteral("optB2B"), QStringLiteral("B 2 B")},
                                         {optB2C, QStringLiteral("optB2C"), QStringLiteral("B 2 C")},
                                         {optBoth, QStringLiteral("optBoth"), QStringLiteral("Both")}});
    right->addWidget(FrameB2B);
    Frame4 = named<QGroupBox>(this, QStringLiteral("Frame4"), QStringLiteral("Report Type"));
    cmbRptType = WindowBuild::listField(Frame4, QStringLiteral("cmbRptType"), false);
    (new QVBoxLayout(Frame4))->addWidget(cmbRptType);
    right->addWidget(Frame4);
    frames->addLayout(right);
    outer->addLayout(frames);

    auto* product = new QHBoxLayout;
    chkProduct = named<QCheckBox>(this, QStringLiteral("chkProduct"), QStringLiteral("One product"));
    cmbProduct = WindowBuild::listField(this, QStringLiteral("cmbProduct"), true);
    product->addWidget(chkProduct);
    product->addWidget(cmbProduct, 1);
    outer->addLayout(product);

    Frame3 = WindowBuild::choiceFrame(this, QStringLiteral("Frame3"), QStringLiteral("Parties"),
                                      {{OptAll, QStringLiteral("OptAll"), QStringLiteral("All")},
                                       {OptSelected, QStringLiteral("OptSelected"), QStringLiteral("Selected")}});
    CmbSelected = WindowBuild::listField(Frame3, QStringLiteral("CmbSelected"), true);
    static_cast<QBoxLayout*>(Frame3->layout())->addWidget(CmbSelected, 1);
    outer->addWidget(Frame3);

    auto* lists = new QFormLayout;
    cmbSalesman = WindowBuild::listField(this, QStringLiteral("cmbSalesman"), false);
    cmbSalAct = WindowBuild::listField(this, QStringLiteral("cmbSalAct"), false);
    cmbSec = WindowBuild::listField(this, QStringLiteral("cmbSec"), false);
    Label3 = named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Salesman"));
    Label4 = named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Sales Account"));
    lblSec = named<QLabel>(this, QStringLiteral("lblSec"), QStringLiteral("Sections"));
    lists->addRow(Label3, cmbSalesman);
    lists->addRow(Label4, cmbSalAct);
    lists->addRow(lblSec, cmbSec);
    outer->addLayout(lists);

    Frame2 = WindowBuild::choiceFrame(this, QStringLiteral("Frame2"), QStringLiteral("Destination"),
                                      {{optScreen, QStringLiteral("optScreen"), QStringLiteral("&Screen")},
                                       {optPrinter, QStringLiteral("optPrinter"), QStringLiteral("&Printer")}});
    outer->addWidget(Frame2);
    cmdOk = WindowBuild::button(this, QStringLiteral(">>  &Ok"), QStringLiteral("cmdOk"));
    cmdExportSheet = WindowBuild::button(this, QStringLiteral("Export to GST Offline tools worksheet"),
                                         QStringLiteral("cmdExportSheet"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  &Close"), QStringLiteral("cmdClose"));
    outer->addLayout(WindowBuild::buttonRow({cmdOk, cmdExportSheet, cmdClose}));
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    outer->addWidget(pg);
    lblRptFile = named<QLabel>(this, QStringLiteral("lblRptFile"));
    outer->addWidget(lblRptFile);

    optScreen->setChecked(true);
    OptAll->setChecked(true);
    optBillSumm->setChecked(true);
    // The lists drop down when the keyboard reaches them; the sales accounts do not.
    for (QComboBox* c : {cmbRptType, cmbProduct, CmbSelected, cmbSalesman, cmbSec})
        ListDropDown::install(c);
    for (QWidget* w : {static_cast<QWidget*>(cmbProduct), static_cast<QWidget*>(CmbSelected),
                       static_cast<QWidget*>(DTPFrDt), static_cast<QWidget*>(DTPToDt)})
        w->installEventFilter(this);

    connect(OptSelected, &QRadioButton::clicked, this, [this] { CmbSelected->setEnabled(true); });
    connect(OptAll, &QRadioButton::clicked, this, [this] { CmbSelected->setEnabled(false); });
    for (QRadioButton* o : {optSaleR, optSaleWS})
        connect(o, &QRadioButton::clicked, this, [this] { FrameB2B->setVisible(true); });
    connect(chkProduct, &QCheckBox::clicked, this, [this](bool on) {
        cmbProduct->setEnabled(on);
        LXUtil01::SelectComboText(cmbProduct, 0, QString());
        cmbProduct->setEditText(QString());
        m_productId = 0;
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdExportSheet, &QPushButton::clicked, this, [this] { cmdExportSheet_Click(); });
}

void RptGST::load()
{
    m_group = GstRegister::WindowGroup(m_st.gintEditionNo);
    cmbProduct->setEnabled(false);
    PopulatingSalesman();
    PopulatingProducts();
    CmbSelected->setEnabled(false);
    DTPFrDt->setDate(m_st.gdtFrDate);
    DTPToDt->setDate(mdlDate::GetRptToDate(m_st, QDate::currentDate()));
    auto clearSections = [this] {
        lblSec->hide();
        cmbSec->hide();
        cmbSec->setCurrentIndex(-1);
    };
    switch (m_group) {
    case Group::Std:
        ErrorBox::guard(QStringLiteral("(Loading) "), [&] { intTaxPos = GstRegister::TaxPosition(m_st); });
        if (intTaxPos < 1)
            Msg::info(QStringLiteral("You had not defined where you want tax, in footer or in products.") +
                          QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Discount "
                                         "options'"),
                      QStringLiteral("Informative message"));
        clearSections();
        break;
    case Group::Amber:
        Frame4->hide();
        cmbRptType->setCurrentIndex(-1);
        clearSections();
        break;
    case Group::Retail:
        Frame4->hide();
        cmbRptType->setCurrentIndex(-1);
        break;
    case Group::Wip:
        optSaleWS->setText(QStringLiteral("2. Sales Labour charges"));
        optSRR->setText(QStringLiteral("3. Sales Commercial"));
        for (QWidget* w : {static_cast<QWidget*>(optSRWS), static_cast<QWidget*>(optPurWS),
                           static_cast<QWidget*>(optPRR), static_cast<QWidget*>(optPRWS)})
            w->hide();
        clearSections();
        break;
    case Group::None: break;
    }
    opt3B->setChecked(true);
    optBoth->setChecked(true);
    const GstRegister::Model model = GstRegister::LXGetModel(m_st.gintEditionNo);
    if (!model.code.isEmpty()) {
        strModelCode = model.code;
        strSalesDocIds = model.salesDocIds;
    }
    SetDocIdByOption();
    optGroup1->setChecked(true);
}

void RptGST::PopulatingProducts()
{
    ErrorBox::guard(QStringLiteral("(Populating products) "), [&] {
        cmbProduct->clear();
        fill(cmbProduct, MasterLookups::Products(m_st, QStringLiteral("(Populating products) ")));
        cmbProduct->setCurrentIndex(-1);
    });
    ErrorBox::guard(QStringLiteral("(Populating products) "), [&] {
        CmbSelected->clear();
        fill(CmbSelected,
             MasterLookups::AccountsOfTypes(m_st,
                                            {QStringLiteral("ASST"), QStringLiteral("EMPLY"), QStringLiteral("PRTY"),
                                             QStringLiteral("CASH"), QStringLiteral("LIAB")},
                                            QStringLiteral("(Populating products) ")));
        CmbSelected->setCurrentIndex(-1);
    });
}

void RptGST::PopulatingSalesman()
{
    const QString step = QStringLiteral("(PopulatingSalesman) ");
    ErrorBox::guard(step, [&] {
        cmbRptType->clear();
        cmbRptType->addItem(QStringLiteral("Standard"), 0);
        cmbRptType->addItem(QStringLiteral("Excise Manufacturing"), 1);
        cmbRptType->addItem(QStringLiteral("Labour Charges"), 2);
        cmbSalesman->clear();
        cmbSalesman->addItem(QStringLiteral("All Salesman"), 0);
        fill(cmbSalesman, MasterLookups::AccountsOfTypes(m_st, {QStringLiteral("EMPY")}, step));
        cmbSalAct->clear();
        cmbSalAct->addItem(QStringLiteral("All Sales Accounts"), 0);
        fill(cmbSalAct, MasterLookups::AccountsOfTypes(m_st, {QStringLiteral("SALE"), QStringLiteral("PURC")}, step));
        cmbSec->clear();
        if (m_group == Group::Retail) {
            cmbSec->addItem(QStringLiteral("All Sections"), 0);
            fill(cmbSec, MasterLookups::Godowns(m_st, step));
        }
    });
    for (QComboBox* c : {cmbRptType, cmbSalesman, cmbSalAct, cmbSec})
        c->setCurrentIndex(-1);
}

GstRegister::Report RptGST::chosenReport() const
{
    using R = GstRegister::Report;
    const QList<QPair<QRadioButton*, R>> options{{optSaleR, R::SaleR}, {optSaleWS, R::SaleWS}, {optSRR, R::SRR},
                                                 {optSRWS, R::SRWS},   {optPurR, R::PurR},     {optPurWS, R::PurWS},
                                                 {optPRR, R::PRR},     {optPRWS, R::PRWS}};
    for (const auto& o : options)
        if (o.first->isChecked())
            return o.second;
    return R::Gstr3B;
}

GstRegister::Grouping RptGST::chosenGrouping() const
{
    using G = GstRegister::Grouping;
    const QList<QPair<QRadioButton*, G>> options{
        {optGroup1, G::None}, {optGroup2, G::BillHsn}, {optHSNSum, G::HsnSummary},   {optGroup3, G::BillRate},
        {optGroup4, G::Rate}, {optIGST, G::IgstRate},  {optBillSumm, G::BillSummary}};
    for (const auto& o : options)
        if (o.first->isChecked())
            return o.second;
    return G::None;
}

void RptGST::SetDocIdByOption()
{
    const int docId = GstRegister::DocIdByOption(m_group, chosenReport());
    if (docId >= 0)
        intDocId = docId;
    if (m_group == Group::Amber || m_group == Group::Retail || m_group == Group::Wip)
        Frame4->hide();
    if (m_group == Group::Retail || m_group == Group::Wip)
        cmbRptType->setCurrentIndex(-1);
    GetSettings();
}

void RptGST::GetSettings()
{
    ErrorBox::guard(QStringLiteral("(GetSettings) "), [&] {
        const GstRegister::TaxSystems t = GstRegister::GetSettings(m_st);
        intTaxSystem1 = t.system1;
        intTaxSystem2 = t.system2;
    });
}

long long RptGST::chosenData(const QComboBox* box)
{
    const int i = box->currentIndex();
    if (i < 0 || (box->isEditable() && box->itemText(i) != box->currentText()))
        return -1;
    return box->itemData(i).toLongLong();
}

bool RptGST::nameLookUp(QComboBox* box, long long* id, const std::function<long long(const QString&)>& find,
                        const QString& notFound)
{
    *id = 0;
    if (box->currentText().trimmed().isEmpty())
        return true;
    ErrorBox::guard(QStringLiteral("(Validating) "), [&] { *id = find(box->currentText()); });
    if (*id > 0)
        return true;
    Msg::validation(notFound);
    box->setFocus();
    return false;
}

bool RptGST::cmbProduct_Validate()
{
    return nameLookUp(
        cmbProduct, &m_productId,
        [&](const QString& name) { return GroupRates::ProductByName(*m_st.gcnMst, m_st.gintNewId, name); },
        QStringLiteral("Product Name doesn't found"));
}

bool RptGST::CmbSelected_Validate()
{
    return nameLookUp(
        CmbSelected, &m_partyId,
        [&](const QString& name) { return BillWiseRun::FindAccountByName(*m_st.gcnMst, m_st.gintNewId, name); },
        QStringLiteral("Party Name does not found"));
}

void RptGST::checkYearDate(DateField* field)
{
    const QDate d = LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, field->date());
    if (d != field->date())
        field->setDate(d);
}

bool RptGST::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !m_checking &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        const QScopedValueRollback<bool> busy(m_checking, true);
        auto later = [](QWidget* w) { QTimer::singleShot(0, w, [w] { w->setFocus(); }); };
        if (watched == DTPFrDt || watched == DTPToDt)
            checkYearDate(static_cast<DateField*>(watched));
        else if (watched == cmbProduct &&
                 !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {cmbProduct}) && !cmbProduct_Validate())
            later(cmbProduct);
        else if (watched == CmbSelected &&
                 !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {CmbSelected}) &&
                 !CmbSelected_Validate())
            later(CmbSelected);
    }
    return QWidget::eventFilter(watched, event);
}

GstRegister::Choice RptGST::registerChoice() const
{
    GstRegister::Choice c;
    c.group = m_group;
    c.docId = intDocId;
    c.rptType = int(chosenData(cmbRptType));
    c.taxPos = intTaxPos;
    c.taxSystem1 = intTaxSystem1;
    c.newId = m_st.gintNewId;
    c.oldId = m_st.gintOldId;
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    c.grouping = chosenGrouping();
    c.parties = optB2B->isChecked()   ? GstRegister::Parties::B2B
                : optB2C->isChecked() ? GstRegister::Parties::B2C
                                      : GstRegister::Parties::Both;
    c.partySelected = OptSelected->isChecked();
    c.partyId = m_partyId;
    if (chkProduct->isChecked())
        c.productId = std::max(0LL, chosenData(cmbProduct) > 0 ? chosenData(cmbProduct) : m_productId);
    c.salesmanId = cmbSalesman->currentIndex() > 0 ? std::max(0LL, chosenData(cmbSalesman)) : 0;
    c.salesActId = cmbSalAct->currentIndex() > 0 ? std::max(0LL, chosenData(cmbSalAct)) : 0;
    if (cmbSec->isVisibleTo(this) || m_group == Group::None || m_group == Group::Retail) {
        c.sectionId = std::max(0LL, chosenData(cmbSec));
        c.sectionName = c.sectionId > 0 ? cmbSec->currentText() : QString();
    }
    return c;
}

GstReturnChoice RptGST::returnChoice() const
{
    GstReturnChoice r;
    r.from = DTPFrDt->date();
    r.to = DTPToDt->date();
    r.modelCode = strModelCode;
    r.salesDocIds = strSalesDocIds;
    r.group = m_group;
    r.intTaxPos = intTaxPos;
    r.intTaxSystem1 = intTaxSystem1;
    r.intTaxSystem2 = intTaxSystem2;
    const GstRegister::Choice c = registerChoice();
    r.parties = c.parties;
    r.sectionId = c.sectionId;
    r.sectionName = c.sectionName;
    return r;
}

void RptGST::cmdOk_Click()
{
    if (opt3B->isChecked()) {
        checkYearDate(DTPFrDt);
        checkYearDate(DTPToDt);
        if (ShowGSTR3B)
            ShowGSTR3B(m_st, returnChoice());
        return;
    }
    SetDocIdByOption();
    checkYearDate(DTPFrDt);
    checkYearDate(DTPToDt);
    Cr.reset();
    Cr.SetReportWindow();
    if (chkProduct->isChecked() && chosenData(cmbProduct) <= 0 && m_productId <= 0) {
        Msg::validation(QStringLiteral("Please select the product."), QStringLiteral("Validation Message..."));
        cmbProduct->setFocus();
        return;
    }
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::show({QCoreApplication::applicationName(), QStringLiteral("From Date Should not be Greater than To Date"),
                   Msg::Icon::None, Msg::Ok, Msg::Ok});
        return;
    }
    const GstRegister::Choice c = registerChoice();
    const GstRegister::ReportFile file = GstRegister::ReportFileFor(c);
    if (file.name.isEmpty())
        return;
    Cr.setReportFileName(QStringLiteral("\\") + file.name);
    Cr.setWindowState(ReportRequest::Maximised);
    Cr.setSelectionFormula(GstRegister::RecordSelection(c));
    routeOutput(Cr, QString());
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    for (const auto& f : GstRegister::Formulas(m_st, c))
        Cr.setFormula(f.first, f.second);
    const QList<QString> files = GstRegister::DataFiles(m_st, file);
    for (int i = 0; i < files.size(); ++i)
        Cr.setDataFile(i, files.at(i));
    if (Cr.runAndReport())
        lblRptFile->setText(Cr.reportPath());
}

void RptGST::cmdExportSheet_Click()
{
    checkYearDate(DTPFrDt);
    checkYearDate(DTPToDt);
    if (!ExportSheet)
        return;
    GstReturnChoice c = returnChoice();
    c.caption = [this](const QString& text) {
        lblRptFile->setText(text);
        lblRptFile->repaint();
    };
    ExportSheet(m_st, c);
}
