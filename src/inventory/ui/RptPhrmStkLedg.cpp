#include "inventory/ui/RptPhrmStkLedg.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "trade/GroupRates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptPhrmStkLedg::RptPhrmStkLedg(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptPhrmStkLedg"), QStringLiteral("Product Wise Stock Ledger Report"),
                       BatchStockLedger::Table())
{
    auto* root = new QVBoxLayout(this);
    const ChoiceFrame prd = productChoice(root, QStringLiteral("(ComboDisl) "), &m_prdId);
    OptAll = prd.all;
    OptSelected = prd.sel;
    CmbSelected = prd.list;

    txtSrNo = named<QLineEdit>(this, QStringLiteral("txtSrNo"));
    DTPDate = WindowBuild::dateField(this, QStringLiteral("DTPDate"));
    DTPDate->setAllowEmpty(true);
    DTPDate->setDate(QDate());
    ChZeroStk = named<QCheckBox>(this, QStringLiteral("ChZeroStk"), QStringLiteral("Show Product with &zero stock"));
    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPFrDt->setDate(m_st.gdtFrDate);
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    DTPToDt->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    for (DateField* d : {DTPFrDt, DTPToDt})
        connect(d, &QLineEdit::editingFinished, this, [this, d] { clampDate(d); });
    auto* form = new QFormLayout;
    form->addRow(m_st.gstrCapBatch, txtSrNo);
    form->addRow(m_st.gstrCapExpiry, DTPDate);
    form->addRow(QString(), ChZeroStk);
    form->addRow(QStringLiteral("From Date"), DTPFrDt);
    form->addRow(QStringLiteral("To Date"), DTPToDt);
    root->addLayout(form);

    addFileDestination(root, true);
    addButtons(root, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdClose = cmdCancel;
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    resize(468, 334);
}

bool RptPhrmStkLedg::CmbSelected_Validate() { return validateProductName(CmbSelected, &m_prdId); }

bool RptPhrmStkLedg::Validating()
{
    if (!mdlDate::IsValidDate(m_st, DTPFrDt->date())) {
        DTPFrDt->setFocus();
        return false;
    }
    if (!mdlDate::IsValidDate(m_st, DTPToDt->date())) {
        DTPToDt->setFocus();
        return false;
    }
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::show({QString(), QStringLiteral("To Date should not be smaller than from date"), Msg::Icon::None});
        return false;
    }
    return batchChecks(OptSelected, CmbSelected, &m_prdId, txtSrNo, DTPDate);
}

BatchStockLedger::Choice RptPhrmStkLedg::choice() const
{
    return {.prdId = OptSelected->isChecked() ? m_prdId : 0,
            .batchNo = txtSrNo->text(),
            .expiry = DTPDate->date(),
            .frDate = DTPFrDt->date(),
            .toDate = DTPToDt->date(),
            .zeroStock = ChZeroStk->isChecked()};
}

bool RptPhrmStkLedg::Populating()
{
    return populateRun(QStringLiteral("(Populating) "),
                       [&] { return BatchStockLedger::Rows(BatchStockLedger::Build(m_st, choice())); });
}

void RptPhrmStkLedg::cmdOk_Click()
{
    if (!Validating())
        return;
    PrgBar->show();
    const bool built = Populating();
    PrgBar->hide();
    if (!built || !startRequest(txtFileName))
        return;
    setReportFile(QStringLiteral("RptPhrmStkLedg"), m_st.gintSqlType == 2,
                  {m_st.gstrMstDb, m_st.gstrYearDb, m_st.gstrYearDb});
    setCompanyFormulas();
    Cr.setFormula(6, QStringLiteral("FrDate= '") + DTPFrDt->date().toString(QStringLiteral("dd/MM/yyyy")) +
                         QLatin1Char('\''));
    Cr.setFormula(7, QStringLiteral("ToDate= '") + DTPToDt->date().toString(QStringLiteral("dd/MM/yyyy")) +
                         QLatin1Char('\''));
    Cr.runAndReport();
}
