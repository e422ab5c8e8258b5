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
    tree = treeLedgerLayout(false);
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
    PrgBar->setMinimum(0);
    PrgBar->setValue(0);
    const QString label = QStringLiteral("(InsertStockRecords) ");
    QList<StockLedger::Ledger> ledgers;
    if (!ErrorBox::guardStep(label, [&] { ledgers = StockLedgerTree::Build(m_st, choice(), groups); }))
        return false;
    qsizetype lines = 0;
    for (const StockLedger::Ledger& led : ledgers)
        lines += led.lines.size();
    PrgBar->setMaximum(int(std::max<qsizetype>(1, lines)));
    PrgBar->setValue(int(lines));
    // A year's ledger is written straight from the ledgers, without a copy of its rows.
    return replaceRunWith(
        label, [&](Connection& cn, long long last) { return StockLedger::ReplaceGrouped(cn, last, ledgers); });
}

LVWStkLdg* RptStkLdgrTree::cmdOk_Click()
{
    return static_cast<LVWStkLdg*>(
        ledgerTreeOk([this] { return InsertStockRecords(); }, [this] { return new LVWStkLdg(m_st, this); }));
}
