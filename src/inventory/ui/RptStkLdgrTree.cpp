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
    PrgBar->setMinimum(0);
    PrgBar->setValue(0);
    m_pages.reset();
    // The list sorts as the work database would sort the run.
    const bool nullsLast = m_st.gcnDatWk->isServer();
    if (!ErrorBox::guardStep(QStringLiteral("(InsertStockRecords) "), [&] {
            m_pages = std::make_shared<StockLedgerTree::ListPages>(m_st, choice(), groups, nullsLast);
        }))
        return false;
    // On the screen the list makes the ledgers as it shows them and needs no
    // run: the report window and the file read the run whole.
    if (optScreen->isChecked())
        return true;
    return writeRun();
}

bool RptStkLdgrTree::writeRun()
{
    const QString label = QStringLiteral("(InsertStockRecords) ");
    QList<StockLedger::Ledger> ledgers;
    if (!m_pages || !ErrorBox::guardStep(label, [&] { ledgers = m_pages->ledgers(); }))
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
