#include "inventory/ui/RptStkLdgrTree.h"

#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "inventory/ui/LVWStkLdg.h"
#include "inventory/ui/ProductTreeSelector.h"
#include "stock/StockLedgerTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RptStkLdgrTree::RptStkLdgrTree(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptStkLdgrTree"), QStringLiteral("Stock Ledger Report"),
                       StockLedger::GroupedTable())
{
    godownTitle = QStringLiteral("Message");
    treeLedgerLayout(false);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

StockLedger::Choice RptStkLdgrTree::choice() const
{
    return {.frDate = dtpStartDate->date(),
            .toDate = dtpEndDate->date(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex()};
}

bool RptStkLdgrTree::InsertStockRecords()
{
    const QList<long long> groups = tree->selectedGroups();
    // Busy while the products are read; full once the rows are ready to be
    // made as the list or the report asks for them.
    PrgBar->setRange(0, 0);
    m_pages.reset();
    m_rows.reset();
    // The rows sort as the work database would sort a run of them.
    const bool nullsLast = m_st.gcnDatWk->isServer();
    const bool begun = ErrorBox::guardStep(QStringLiteral("(InsertStockRecords) "), [&] {
        if (optScreen->isChecked())
            m_pages = std::make_shared<StockLedgerTree::ListPages>(m_st, choice(), groups, nullsLast);
        else
            m_rows = std::make_shared<StockLedgerTree::RunRows>(m_st, choice(), groups, nullsLast);
    });
    PrgBar->setRange(0, 1);
    PrgBar->setValue(1);
    return begun;
}

void RptStkLdgrTree::sendReport()
{
    const QString label = QStringLiteral("(InsertStockRecords) ");
    std::shared_ptr<StockLedgerTree::RunRows> rows = m_rows;
    Cr.runFedAndReport(
        StockLedgerTree::RunRows::Fields(), std::make_shared<ReportBuilder::RowsOf<StockLedgerTree::RunRows>>(rows),
        [rows](qsizetype n) { return rows->more(n); }, [label](const DbError& e) { ErrorBox::step(label, e); },
        reportSlice);
}

LVWStkLdg* RptStkLdgrTree::cmdOk_Click()
{
    return static_cast<LVWStkLdg*>(ledgerTreeOk([this] { return InsertStockRecords(); },
                                                [this] { return new LVWStkLdg(m_st, this); }, {},
                                                [this] { sendReport(); }));
}
