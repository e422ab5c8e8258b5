#include "accounts/ui/RptPNL.h"

#include "accounts/FinalAccountsText.h"
#include "accounts/ui/FrmPNL.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LibProc04Ui.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "stock/mdlRptFun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

FinalStatementWindow::FinalStatementWindow(AppState& st, const QString& name, const QString& title,
                                           const QString& printerCaption, QWidget* parent)
    : FinalAccountsWindow(st, parent, name, title, printerCaption)
{
    cboCost = named<QComboBox>(this, QStringLiteral("cboCost"));
    ListDropDown::install(cboCost);
    TxtOpStk = named<QLineEdit>(this, QStringLiteral("TxtOpStk"));
    TxtClStk = named<QLineEdit>(this, QStringLiteral("TxtClStk"));
    // Characters 46 to 57: the point, "/" and the digits.
    for (QLineEdit* box : {TxtOpStk, TxtClStk})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[./0-9]*")), box));
    cmdCal = WindowBuild::button(this, QStringLiteral("C&alculate Stock Values"), QStringLiteral("cmdCal"));
    chkDet = named<QCheckBox>(this, QStringLiteral("chkDet"), QStringLiteral("&Show detail"));
    picMsg = named<QLabel>(this, QStringLiteral("picMsg"));
    makeRunControls(nullptr, QStringLiteral("CmdOk"), QStringLiteral("CmdClose"));
    picMsg->hide();
}

FinalStatementWindow::~FinalStatementWindow() = default;

void FinalStatementWindow::layOut(const QList<QPair<QString, QWidget*>>& dates)
{
    auto* fields = new QFormLayout;
    for (const auto& [caption, field] : dates)
        fields->addRow(caption, field);
    fields->addRow(QStringLiteral("Cost Centre"), cboCost);
    fields->addRow(QStringLiteral("Opening Stock Value"), TxtOpStk);
    fields->addRow(QStringLiteral("Cosing Stock Value"), TxtClStk);
    m_root = new QVBoxLayout(this);
    m_root->addLayout(fields);
    m_root->addLayout(WindowBuild::buttonRow({cmdCal}));
    m_root->addWidget(chkDet);
    m_root->addWidget(outputFrames());
    m_root->addWidget(picMsg);
    addRunControls(m_root);
    resize(460, 420);
    LibProc04::PopCostCombo(cboCost, *m_st.gcnMst);
    cboCost->setCurrentIndex(0);
}

FinalAccounts::StockValues FinalStatementWindow::stockValues() const
{
    return {LibFun01::Val(TxtOpStk->text()), LibFun01::Val(TxtClStk->text())};
}

void FinalStatementWindow::closeEvent(QCloseEvent* e)
{
    if (lngPLStdId != 0 && ErrorBox::guardStep(QStringLiteral("(Form Unload) "),
                                               [&] { FinalAccounts::DeleteStatementRun(*m_st.gcnDatWk, lngPLStdId); }))
        lngPLStdId = 0;
    QWidget::closeEvent(e);
}

bool FinalStatementWindow::writeRun(const QList<FinalAccounts::PLRow>& rows)
{
    return ErrorBox::guardStep(QStringLiteral("(Printing) "), [&] {
        lngPLStdId = FinalAccounts::WriteStatementRun(*m_st.gcnDatWk, lngPLStdId, rows);
    });
}

std::function<void(const QString&)> FinalStatementWindow::stepShower()
{
    return [this](const QString& text) {
        picMsg->show();
        picMsg->setText(text);
        picMsg->repaint();
    };
}

double FinalStatementWindow::stockValue(const QDate& date, int unitKind, const QString& kind)
{
    double v = 0;
    pg->show();
    ErrorBox::guardStep(QStringLiteral("(Calculate) "), [&] {
        v = mdlRptFun::GetStkVal(m_st, *m_st.gcnMst, *m_st.gcnYear, date, 1, 0, 0, 1, unitKind,
                                 cboCost->currentData().toInt(), kind, [this](int value, int maximum) {
                                     pg->setMaximum(std::max(1, maximum));
                                     pg->setValue(std::min(value, std::max(1, maximum)));
                                 });
    });
    pg->hide();
    return v;
}

template <class Screen>
void FinalStatementWindow::showStatement(const QString& what, long long costId)
{
    replaceScreen(screen, [&] {
        auto* w = new Screen(m_st, lngPLStdId,
                             QStringLiteral("  ") + what + QStringLiteral(" As On ") +
                                 DTPFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" for ") +
                                 cboCost->currentText());
        // The drill-down follows the cost centre of the statement shown.
        w->intCostIdPNL = costId;
        return w;
    });
}

void FinalStatementWindow::print(const QString& textFile, const QString& text, const QString& reportFile,
                                 const QList<QString>& formulas)
{
    printOutput({[&] { return text; }, [&](const QString& t) { printToCompanyPrinter(textFile, t); },
                 [&] {
                     newRequest();
                     Cr.setSelectionFormula(QStringLiteral("{PLStd.PLStdId} = ") + QString::number(lngPLStdId) +
                                            QStringLiteral(" And {PLStd.PLStdId} = {PLStdDiff.PLStdId}"));
                     if (m_st.backEnd() == BackEnd::Files) {
                         Cr.setReportFileName(QStringLiteral("\\") + reportFile + QStringLiteral(".rpt"));
                         Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
                         Cr.setDataFile(0, m_st.gstrDatWkDb);
                         Cr.setDataFile(1, m_st.gstrDatWkDb);
                     } else {
                         Cr.setReportFileName(QStringLiteral("\\") + reportFile + QStringLiteral("SQL.rpt"));
                     }
                     Cr.setDestination(ReportRequest::Destination::Window);
                     QStringList all = FinalAccountsUi::companyFormulas(m_st);
                     all += formulas;
                     for (int i = 0; i < all.size(); ++i)
                         Cr.setFormula(i, all.at(i));
                     Cr.runAndReport();
                 }});
}

// --- profit and loss

RptPNL::RptPNL(AppState& st, QWidget* parent)
    : FinalStatementWindow(st, QStringLiteral("RptPNL"), QStringLiteral("Profit & Loss Report"),
                           QStringLiteral("&Printer"), parent)
{
    DTPFrDt = yearDate(QStringLiteral("DTPFrDt"));
    DTPToDt = yearDate(QStringLiteral("DTPToDt"));
    layOut({{QStringLiteral("From Date"), DTPFrDt}, {QStringLiteral("To Date"), DTPToDt}});
    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(mdlDate::GetRptToDate(st, QDate::currentDate()));
    ErrorBox::guardStep(QStringLiteral("(Form Load) "), [&] {
        const FinalAccounts::StockValues v = FinalAccounts::LoadStockValues(*st.gcnSet, st.gintNewId, st.gintOldId);
        TxtOpStk->setText(QString::number(v.opening, 'g', 15));
        TxtClStk->setText(QString::number(v.closing, 'g', 15));
    });
    connect(cmdCal, &QPushButton::clicked, this, &RptPNL::calculateStock);
    connect(cmdOk, &QPushButton::clicked, this, &RptPNL::cmdOk_Click);
}

void RptPNL::calculateStock()
{
    TxtOpStk->setText(LibFun01::FormatAmount(stockValue(DTPFrDt->date(), 1, QStringLiteral("OP"))));
    TxtClStk->setText(LibFun01::FormatAmount(stockValue(DTPToDt->date(), 1, QStringLiteral("CL"))));
    focusNextChild();
}

void RptPNL::cmdOk_Click()
{
    for (DateField* d : {DTPFrDt, DTPToDt}) {
        if (!mdlDate::ValidFinDate(m_st, d->date())) {
            d->setFocus();
            return;
        }
    }
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::info(QStringLiteral("From Date can not be greater than To Date"), QStringLiteral("Message"));
        DTPFrDt->setFocus();
        return;
    }
    if (!ready())
        return;
    const FinalAccounts::StockValues stock = stockValues();
    QList<FinalAccounts::PLRow> rows;
    const long long costId = cboCost->currentData().toLongLong();
    if (!ErrorBox::guardStep(QStringLiteral("(Printing) "), [&] {
            FinalAccounts::SaveStockValues(*m_st.gcnSet, m_st.gintNewId, m_st.gintOldId, stock);
            rows = FinalAccounts::ProfitLossRows(
                m_st, {DTPFrDt->date(), DTPToDt->date(), costId, chkDet->isChecked(), stock, stepShower()});
        }))
        return;
    if (!writeRun(rows))
        return;
    if (optScreen->isChecked()) {
        showStatement<FrmPNL>(QStringLiteral("Profit & Loss Amount"), costId);
        return;
    }
    print(QStringLiteral("PNL.txt"),
          FinalAccountsText::ProfitLoss(m_st, rows, DTPFrDt->date(), DTPToDt->date(), pages()),
          QStringLiteral("RptPNL"),
          {QStringLiteral("OnDate = 'From ") + dmy(DTPFrDt->date()) + QStringLiteral("  To ") + dmy(DTPToDt->date()) +
           QLatin1Char('\'')});
}

// --- balance sheet

RptBS::RptBS(AppState& st, QWidget* parent)
    : FinalStatementWindow(st, QStringLiteral("RptBS"), QStringLiteral("Balance Sheet"),
                           QStringLiteral("&Print / Preview"), parent)
{
    DTPFrDt = yearDate(QStringLiteral("DTPFrDt"));
    txtHidPNL = named<QLineEdit>(this, QStringLiteral("txtHidPNL"));
    txtHidPNL->hide();
    layOut({{QStringLiteral("As On Date"), DTPFrDt}});
    DTPFrDt->setDate(mdlDate::GetRptToDate(st, QDate::currentDate()));
    ErrorBox::guardStep(QStringLiteral("(Form Load) "), [&] {
        TxtClStk->setText(
            LibFun01::FormatAmount(FinalAccounts::LoadStockValues(*st.gcnSet, st.gintNewId, st.gintOldId).closing));
        TxtOpStk->setText(
            QString::number(FinalAccounts::CarriedOpeningStock(*st.gcnYear, st.gintNewId, st.gintOldId), 'g', 15));
    });
    connect(cmdCal, &QPushButton::clicked, this, &RptBS::calculateStock);
    connect(cmdOk, &QPushButton::clicked, this, &RptBS::cmdOk_Click);
}

void RptBS::calculateStock()
{
    TxtOpStk->setText(LibFun01::FormatAmount(stockValue(m_st.gdtFrDate, 0, QStringLiteral("OP"))));
    TxtClStk->setText(LibFun01::FormatAmount(stockValue(DTPFrDt->date(), 0, QStringLiteral("CL"))));
}

void RptBS::cmdOk_Click()
{
    if (!mdlDate::ValidFinDate(m_st, DTPFrDt->date())) {
        DTPFrDt->setFocus();
        return;
    }
    if (!ready())
        return;
    const FinalAccounts::StockValues stock = stockValues();
    FinalAccounts::BalanceSheet bs;
    if (!ErrorBox::guardStep(QStringLiteral("(Processing) "), [&] {
            bs = FinalAccounts::BalanceSheetRows(
                m_st, {DTPFrDt->date(), cboCost->currentData().toLongLong(), chkDet->isChecked(), stock, stepShower()});
        }))
        return;
    if (!bs.hasCapital)
        Msg::info(QStringLiteral("There is no any capital account. The balance sheet may not tally.\r\nPlease create "
                                 "capital account."),
                  QStringLiteral("Informative message"));
    txtHidPNL->setText(LibFun01::FormatAmount(bs.profit));
    if (!writeRun(bs.rows))
        return;
    ErrorBox::guardStep(QStringLiteral("(Printing) "), [&] {
        FinalAccounts::SaveStockValues(*m_st.gcnSet, m_st.gintNewId, m_st.gintOldId, stock, &bs.profit);
    });
    if (optScreen->isChecked()) {
        showStatement<FrmBS>(QStringLiteral("Balance Sheet"), cboCost->currentData().toLongLong());
        return;
    }
    print(QStringLiteral("BS.txt"), FinalAccountsText::BalanceSheet(m_st, bs.rows, DTPFrDt->date(), pages()),
          QStringLiteral("RptBS"),
          {QStringLiteral("OnDate = '") + dmy(DTPFrDt->date()) + QLatin1Char('\''),
           QStringLiteral("CurDiff = ") + QString::number(bs.profit, 'g', 15)});
}
