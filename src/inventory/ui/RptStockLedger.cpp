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

StockLedger::Choice RptStockLedger::choice() const
{
    return {.prdId = prdId(),
            .frDate = dtpStartDate->date(),
            .toDate = dtpEndDate->date(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex()};
}

bool RptStockLedger::InsertStockRecords(long long prdId)
{
    StockLedger::Choice c = choice();
    c.prdId = prdId;
    StockLedger::Ledger led;
    if (!ErrorBox::guardStep(QStringLiteral("(Printing) "), [&] { led = StockLedger::Build(m_st, c); }))
        return false;
    PrgBar->setMaximum(std::max<qsizetype>(1, led.lines.size()));
    PrgBar->setValue(int(led.lines.size()));
    return replaceRun(QStringLiteral("(Printing) "), StockLedger::Rows(led));
}

void RptStockLedger::cmdOk_Click()
{
    if (!Validating())
        return;
    PrgBar->show();
    if (!InsertStockRecords(prdId())) {
        PrgBar->hide();
        return;
    }
    startRequest(nullptr);
    // The server's twin prints the same ledger; "File" writes it on either back end.
    setReportFile(QStringLiteral("RptStkLdgr"), m_st.gintBackEnd >= 1 && m_st.gintBackEnd <= 3, {m_st.gstrDatWkDb});
    runLedgerReport(QStringLiteral("StkLdgr.doc"));
}
