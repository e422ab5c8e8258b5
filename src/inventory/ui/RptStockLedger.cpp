#include "inventory/ui/RptStockLedger.h"

#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RptStockLedger::RptStockLedger(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptStockLedger"), QStringLiteral("Stock Ledger Report"),
                       StockLedger::Table())
{
    auto* root = new QVBoxLayout(this);
    addProduct(root);
    addDates(root);
    addUnit(root);
    root->addWidget(godownFrame());
    root->addWidget(destinationFrame());
    addButtons(root);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    resize(502, 341);
}

bool RptStockLedger::InsertStockRecords(long long prdId)
{
    StockLedger::Choice c = ledgerChoice();
    c.prdId = prdId;
    return populateRun(QStringLiteral("(Printing) "), [&] { return StockLedger::Rows(StockLedger::Build(m_st, c)); });
}

void RptStockLedger::cmdOk_Click()
{
    if (!startLedger([this] { return Validating(); }, [this] { return InsertStockRecords(prdId()); }))
        return;
    // The server's twin prints the same ledger; "File" writes it on either back end.
    setReportFile(QStringLiteral("RptStkLdgr"), m_st.gintBackEnd >= 1 && m_st.gintBackEnd <= 3, {m_st.gstrDatWkDb});
    runLedgerReport(QStringLiteral("StkLdgr.doc"));
}
