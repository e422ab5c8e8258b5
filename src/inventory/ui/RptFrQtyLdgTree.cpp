#include "inventory/ui/RptFrQtyLdgTree.h"

#include "core/ui/DateField.h"
#include "inventory/ui/LVWFrQtyLdg.h"
#include "inventory/ui/ProductTreeSelector.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RptFrQtyLdgTree::RptFrQtyLdgTree(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptFrQtyLdgTree"), QStringLiteral("Free Qty Ledger Report"),
                       StockLedger::GroupedTable())
{
    godownTitle = QStringLiteral("Message");
    treeLedgerLayout(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

FreeQtyLedger::Choice RptFrQtyLdgTree::choice() const
{
    return {.subGroups = tree->selectedGroups(),
            .frDate = dtpStartDate->date(),
            .toDate = dtpEndDate->date(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex()};
}

bool RptFrQtyLdgTree::InsertStockRecord()
{
    PrgBar->setMinimum(0);
    PrgBar->setValue(0);
    return populateRun(QStringLiteral("(InsertStockRecord) "),
                       [&] { return StockLedger::GroupedRows(FreeQtyLedger::Build(m_st, choice())); });
}

LVWFrQtyLdg* RptFrQtyLdgTree::cmdOk_Click()
{
    return static_cast<LVWFrQtyLdg*>(ledgerTreeOk([this] { return InsertStockRecord(); },
                                                  [this] { return new LVWFrQtyLdg(m_st, this); },
                                                  QStringLiteral("Free Quantity Ledger Report")));
}
