#include "inventory/ui/RptStkLdgRate.h"

#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "stock/StockLedgerFifo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RptStkLdgRate::RptStkLdgRate(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptStkLdgRate"), QStringLiteral("Stock Ledger Ratewise FIFO"),
                       StockLedger::Table())
{
    productTitle = QStringLiteral("Billing..");
    auto* root = new QVBoxLayout(this);
    addDates(root, QStringLiteral("As On Date :"));
    addProduct(root);
    root->addWidget(godownFrame());
    addUnit(root);
    root->addWidget(destinationFrame());
    addButtons(root);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    resize(502, 341);
}

bool RptStkLdgRate::InsertStockRecord(long long prdId)
{
    StockLedger::Choice c = ledgerChoice();
    c.prdId = prdId;
    StockLedger::Ledger led;
    if (!ErrorBox::guardStep(QStringLiteral("(InsertStockRecord) "), [&] { led = StockLedger::Build(m_st, c); }))
        return false;
    PrgBar->setMaximum(std::max<qsizetype>(1, led.lines.size()));
    PrgBar->setValue(int(led.lines.size()));
    return replaceRunWith(QStringLiteral("(InsertStockRecord) "),
                          [&](Connection& cn, long long last) { return StockLedgerFifo::Replace(cn, last, led); });
}

void RptStkLdgRate::cmdOk_Click()
{
    if (!startLedger([this] { return Validating(); }, [this] { return InsertStockRecord(prdId()); }))
        return;
    Cr.setSelectionFormula(
        QStringLiteral("{StkLdgr.SLId} = %1 And {StkLdgr.TempId} = {TempStkRate.TempId}").arg(runId()));
    setReportFile(QStringLiteral("RptStkLdgrRate"), m_st.gintSqlType >= 2, {m_st.gstrDatWkDb, m_st.gstrDatWkDb});
    runLedgerReport(QStringLiteral("StkLdgrRate.doc"));
}

void RptStkLdgRate::deleteRunRows(Connection& cn, long long runId) { StockLedgerFifo::Delete(cn, runId); }
