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
    : BatchReportFrame(st, parent, QStringLiteral("RptPhrmStkLedg"), QStringLiteral("Product Wise Stock Ledger Report"),
                       BatchStockLedger::Table(), QStringLiteral("(ComboDisl) "))
{
    QVBoxLayout* root = column();
    makeZeroStock();
    auto* form = new QFormLayout;
    form->addRow(m_st.gstrCapBatch, txtSrNo);
    form->addRow(m_st.gstrCapExpiry, DTPDate);
    form->addRow(QString(), ChZeroStk);
    addDatePair(form, DTPFrDt, QStringLiteral("DTPFrDt"), QStringLiteral("From Date"), DTPToDt,
                QStringLiteral("DTPToDt"), QStringLiteral("To Date"));
    root->addLayout(form);

    addFileDestination(root, true);
    addCloseButtons(root, QStringLiteral("&Close"), [this] { cmdOk_Click(); });
    resize(468, 334);
}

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
    return batchChecks();
}

BatchStockLedger::Choice RptPhrmStkLedg::choice() const
{
    return {.prdId = chosenProduct(),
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
    if (!buildAndRequest([this] { return Populating(); }))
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
