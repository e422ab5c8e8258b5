#include "tax/ui/TaxRegisterWindows.h"

#include "masters/MasterLookups.h"
#include "accounts/LedgerText.h"
#include "core/mdlDate.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
const QString kTitle = QStringLiteral("Report View Sale Detail");
}  // namespace

TaxRegisterWindow::TaxRegisterWindow(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, Qt::Window, QString(), kTitle)
{
    setAttribute(Qt::WA_DeleteOnClose);
    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    frOPut = makeOutputChoice({QStringLiteral("frOPut"),
                               QStringLiteral("OutPut"),
                               {QStringLiteral("&Screen"), QStringLiteral("&Printer"), QStringLiteral("&File")}});
    makeFileName(frOPut, QStringLiteral("TxtFilename"));
    lblFilename = named<QLabel>(frOPut, QStringLiteral("lblFilename"), QStringLiteral("File Name"));
    auto* file = new QHBoxLayout;
    file->addWidget(lblFilename);
    file->addWidget(txtFileName, 1);
    static_cast<QVBoxLayout*>(frOPut->layout())->addLayout(file);
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    DTPFrDt->setDate(m_st.gdtFrDate);
    DTPToDt->setDate(mdlDate::TodayInYear(m_st));
    txtFileName->hide();
    lblFilename->hide();
    for (QRadioButton* b : {optScreen, optPrinter, optFile})
        connect(b, &QRadioButton::toggled, this, [this] {
            txtFileName->setVisible(optFile->isChecked());
            lblFilename->setVisible(optFile->isChecked());
        });
}

void TaxRegisterWindow::build(QWidget* selections)
{
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("Date From"), DTPFrDt);
    dates->addRow(QStringLiteral("To Date"), DTPToDt);
    auto* root = new QVBoxLayout(this);
    root->addLayout(dates);
    if (selections)
        root->addWidget(selections);
    root->addWidget(frOPut);
    root->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));
}

bool TaxRegisterWindow::prepare()
{
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::show({QStringLiteral("Date Input Error"), QStringLiteral("Invalid Date Entered.\rPlease Enter New Date"),
                   Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        DTPFrDt->setDate(QDate::currentDate());
        DTPToDt->setDate(QDate::currentDate());
        return false;
    }
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    m_printFile.clear();
    if (output() == Output::File) {
        const QString name = txtFileName->text().trimmed();
        m_printFile = name.isEmpty() ? QString() : LedgerText::FileInFolder(m_st.dataFolder, name + ".Txt");
        if (m_printFile.isEmpty())
            return ReportOutputChoice::refuseFileName(txtFileName);
    }
    routeOutput(Cr, m_printFile);
    return true;
}

void TaxRegisterWindow::finish()
{
    if (Cr.runAndReport() && !m_printFile.isEmpty())
        Msg::show({QStringLiteral("Stock Transfer Out Report ( To File )"),
                   QStringLiteral("Report Transferd in ") + m_printFile + QStringLiteral(" File Successfully."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

RptTaxAmber::RptTaxAmber(AppState& st, QWidget* parent) : TaxRegisterWindow(st, parent)
{
    setObjectName(QStringLiteral("RptTaxAmber"));
    auto* box = new QWidget(this);
    CmbActSal = WindowBuild::listField(box, QStringLiteral("CmbActSal"), true);
    CmbActPur = WindowBuild::listField(box, QStringLiteral("CmbActPur"), true);
    CboTax = WindowBuild::listField(box, QStringLiteral("CboTax"), false);
    txtTax = named<QLineEdit>(box, QStringLiteral("txtTax"));
    auto* report =
        WindowBuild::choiceFrame(box, QString(), QStringLiteral("Report options"),
                                 {{optSal, QStringLiteral("optSal"), QStringLiteral("Sales")},
                                  {optSalNCM, QStringLiteral("optSalNCM"), QStringLiteral("Sales && Cash Memo")},
                                  {optCashMem, QStringLiteral("optCashMem"), QStringLiteral("Cash Memo")},
                                  {optSalRet, QStringLiteral("optSalRet"), QStringLiteral("Sales Return")}},
                                 Qt::Vertical);
    m_productFrame =
        WindowBuild::choiceFrame(box, QString(), QStringLiteral("Report option"),
                                 {{optPrd, QStringLiteral("optPrd"), QStringLiteral("&With Products")},
                                  {optNoPrd, QStringLiteral("optNoPrd"), QStringLiteral("Without Products")}},
                                 Qt::Vertical);
    OptShort = named<QRadioButton>(box, QStringLiteral("OptShort"), QStringLiteral("Short"));
    OptDetail = named<QRadioButton>(box, QStringLiteral("OptDetail"), QStringLiteral("Detail"));
    auto* forms = new QButtonGroup(box);
    forms->addButton(OptShort);
    forms->addButton(OptDetail);
    chkRev = named<QCheckBox>(box, QStringLiteral("chkRev"), QStringLiteral("Perform reverse calculation"));
    lblRpt = named<QLabel>(box, QStringLiteral("lblRpt"));
    auto* grid = new QFormLayout(box);
    grid->addRow(QStringLiteral("Select Account"), CmbActSal);
    grid->addRow(QString(), CmbActPur);
    grid->addRow(QStringLiteral("Tax type"), CboTax);
    grid->addRow(QStringLiteral("Tax %age"), txtTax);
    grid->addRow(report, m_productFrame);
    grid->addRow(OptShort, OptDetail);
    grid->addRow(chkRev);
    grid->addRow(lblRpt);
    build(box);

    ErrorBox::guard(QStringLiteral("(Populating) "), [&] {
        for (auto [list, type] : {std::pair{CmbActPur, "PURC"}, std::pair{CmbActSal, "SALE"}}) {
            list->clear();
            list->addItem(QStringLiteral("All Account"));
            list->addItems(
                MasterLookups::AccountNamesOfType(m_st, QString::fromLatin1(type), QStringLiteral("(Populating) ")));
            list->setCurrentIndex(0);
        }
    });
    for (const auto& [text, code] : VatTaxRegister::TaxTypes())
        CboTax->addItem(text, code);
    CboTax->setCurrentIndex(0);
    optPrd->setChecked(true);
    optSal->setChecked(true);
    OptShort->setChecked(true);
    for (QComboBox* list : {CmbActSal, CmbActPur})
        connect(list, &QComboBox::currentTextChanged, this, [this, list] { lookUpAccount(list); });
    connect(cmdOk, &QPushButton::clicked, this, &RptTaxAmber::cmdOk_Click);
}

void RptTaxAmber::lookUpAccount(QComboBox* list)
{
    lngActId = 0;
    ErrorBox::guard(QStringLiteral("(Validating) "), [&] {
        lngActId = MasterLookups::AccountByName(m_st, list->currentText(), QStringLiteral("(Validating) "));
    });
    strActName = list->currentText();
}

void RptTaxAmber::SalOrPur(int Indicator, int ShowOrHid)
{
    if (Indicator != 1 && Indicator != 2) {
        Msg::show({QString(), QStringLiteral("Invalid Indicator Passed"), Msg::Icon::None, Msg::Ok, Msg::Ok});
        return;
    }
    CmbActSal->setVisible(Indicator == 1);
    CmbActPur->setVisible(Indicator == 2);
    optSalNCM->setVisible(Indicator == 1);
    optCashMem->setVisible(Indicator == 1);
    m_productFrame->setVisible(ShowOrHid == 1);
    intSalPur = Indicator;
}

VatTaxRegister::Choice RptTaxAmber::choice() const
{
    using VatTaxRegister::Option;
    VatTaxRegister::Choice c;
    c.kind = m_st.gintTaxRegKind;
    c.side = intSalPur;
    c.option = optSalNCM->isChecked()    ? Option::SalesAndCashMemo
               : optCashMem->isChecked() ? Option::CashMemo
               : optSalRet->isChecked()  ? Option::SalesReturn
                                         : Option::Sales;
    c.withProducts = optPrd->isChecked();
    c.shortForm = OptShort->isChecked();
    c.reverse = chkRev->isChecked();
    c.accountId = lngActId;
    c.accountName = strActName;
    c.taxCode = CboTax->currentData().toInt();
    c.taxText = CboTax->currentText();
    c.rateText = txtTax->text();
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    c.serverDialect = m_st.gintSqlType != 1;
    return c;
}

void RptTaxAmber::cmdOk_Click()
{
    strActName = !CmbActSal->isHidden() ? CmbActSal->currentText() : CmbActPur->currentText();
    DTPFrDt->setDate(LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, DTPFrDt->date()));
    DTPToDt->setDate(LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, DTPToDt->date()));
    Cr.reset();
    if (DTPFrDt->date() > DTPToDt->date()) {
        prepare();
        return;
    }
    const VatTaxRegister::Choice c = choice();
    if (c.reverse)
        ErrorBox::guard(QStringLiteral("FillTempTax"), [&] {
            VatTaxRegister::FillTempTax(m_st, c.from, c.to, [this](int n) {
                if (confirmReverse)
                    return confirmReverse(n);
                return Msg::show(
                           {QStringLiteral("It may take some time"),
                            QStringLiteral("You have asked to calculate in reverse fashion. \r\rThis is used when "
                                           "you had not given tax type and tax rate in bills, and, you want "
                                           "software to calculate tax as per definition in product master.\rNow "
                                           "it will start searching tax definition for ") +
                                QString::number(n) +
                                QStringLiteral(" products, and time taken will depend of the speed of "
                                               "computer.\rDo you want to continue?"),
                            Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) == Msg::Yes;
            });
        });
    if (!prepare())
        return;
    const QString file = VatTaxRegister::ReportFile(c);
    Cr.setReportFileName(file);
    Cr.setSelectionFormula(VatTaxRegister::Selection(m_st, c));
    for (const auto& [slot, text] : VatTaxRegister::Formulas(m_st, c))
        Cr.setFormula(slot, text);
    if (!c.serverDialect) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        const QStringList files = VatTaxRegister::DataFiles(m_st, c, file);
        for (int i = 0; i < files.size(); ++i)
            Cr.setDataFile(i, files.at(i));
    }
    lblRpt->setText(Cr.reportPath());
    finish();
}

RptTaxRegNew::RptTaxRegNew(AppState& st, QWidget* parent) : TaxRegisterWindow(st, parent)
{
    setObjectName(QStringLiteral("RptTaxRegNew"));
    auto* box = new QWidget(this);
    CmbCostCnt = WindowBuild::listField(box, QStringLiteral("CmbCostCnt"), true);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Cost Centre"), CmbCostCnt);
    build(box);
    CmbCostCnt->addItem(QStringLiteral("All Cost Centres"), 0);
    ErrorBox::guard(QStringLiteral("Cost Centre"), [&] {
        for (const auto& [id, name] : MasterLookups::CostCentres(m_st, QStringLiteral("Cost Centre")))
            CmbCostCnt->addItem(name, id);
    });
    CmbCostCnt->setCurrentIndex(0);
    connect(CmbCostCnt, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        lngCostId = 0;
        ErrorBox::guard(QStringLiteral("Cost Centre"), [&] {
            lngCostId = MasterLookups::CostCentreByName(m_st, text, QStringLiteral("Cost Centre"));
        });
    });
    connect(cmdOk, &QPushButton::clicked, this, &RptTaxRegNew::cmdOk_Click);
}

void RptTaxRegNew::cmdOk_Click()
{
    const int kind = m_st.gintTaxRegKind;
    const QDate from = DTPFrDt->date();
    const QDate to = DTPToDt->date();
    Cr.reset();
    if (!prepare())
        return;
    Cr.setReportFileName(VatTaxRegister::CostReportFile(kind));
    Cr.setSelectionFormula(VatTaxRegister::CostSelection(m_st, kind, from, to, lngCostId, false));
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    for (const auto& [slot, text] : VatTaxRegister::CostFormulas(m_st, kind, from, to))
        Cr.setFormula(slot, text);
    const QStringList files = VatTaxRegister::CostDataFiles(m_st, kind);
    for (int i = 0; i < files.size(); ++i)
        Cr.setDataFile(i, files.at(i));
    // The summary reads the year database only, whatever the kind.
    Cr.setSubreportToChange(QStringLiteral("Summary"));
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    Cr.setSelectionFormula(VatTaxRegister::CostSelection(m_st, kind, from, to, lngCostId, true));
    Cr.setDataFile(0, m_st.gstrYearDb);
    Cr.setDataFile(1, m_st.gstrYearDb);
    Cr.setSubreportToChange(QString());
    finish();
}
