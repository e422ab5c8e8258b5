// The voucher frame's line grid: the kinds with lines hold one VoucherGrid.
#include "accounts/ui/VoucherWindow.h"

#include <QTableView>
#include <QVBoxLayout>

#if __has_include("accounts/ui/VoucherGrid.h")
#include "accounts/ui/VoucherGrid.h"
#define KV_VOUCHER_GRID 1
#endif

#ifdef KV_VOUCHER_GRID

QWidget* VoucherWindow::gridBuild()
{
    grid = new VoucherGrid(m_st, m_kind.docId, this);
    grid->setObjectName(QStringLiteral("VoucherGrid"));
    Fg = grid->view();
    connect(grid, &VoucherGrid::totalsChanged, this, &VoucherWindow::showTotals);
    connect(grid, &VoucherGrid::leaveForward, this, [this] { txtRmk->setFocus(); });
    return grid;
}
void VoucherWindow::gridReset()
{
    if (grid)
        grid->reset();
}
void VoucherWindow::gridShow(const Voucher::Record& rec)
{
    if (grid)
        grid->showLines(rec);
}
QList<VoucherSave::Line> VoucherWindow::gridLines() const { return grid ? grid->lines() : QList<VoucherSave::Line>{}; }
void VoucherWindow::gridEditable(bool on)
{
    if (grid)
        grid->setEditable(on);
}
void VoucherWindow::gridSourceEdit(bool onlyAmount)
{
    if (grid)
        grid->setSourceEdit(onlyAmount);
}
void VoucherWindow::gridHeaderAccount(long long actId)
{
    if (grid)
        grid->setHeaderAccount(actId);
}
void VoucherWindow::gridHeaderSide(const QString&) {}
void VoucherWindow::gridFocusRow(int row)
{
    if (!grid)
        return;
    if (row >= 0)
        Fg->setCurrentIndex(Fg->model()->index(row + 1, 4));
    Fg->setFocus();
}
double VoucherWindow::gridCreditTotal() const { return grid ? grid->creditTotal() : 0; }
double VoucherWindow::gridDebitTotal() const { return grid ? grid->debitTotal() : 0; }

#else

// Until the line grid is in the tree the window keeps an empty view.
QWidget* VoucherWindow::gridBuild()
{
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("VoucherGrid"));
    Fg = new QTableView(host);
    Fg->setObjectName(QStringLiteral("Fg"));
    auto* l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Fg);
    return host;
}
void VoucherWindow::gridReset() {}
void VoucherWindow::gridShow(const Voucher::Record&) {}
QList<VoucherSave::Line> VoucherWindow::gridLines() const { return {}; }
void VoucherWindow::gridEditable(bool) {}
void VoucherWindow::gridSourceEdit(bool) {}
void VoucherWindow::gridHeaderAccount(long long) {}
void VoucherWindow::gridHeaderSide(const QString&) {}
void VoucherWindow::gridFocusRow(int)
{
    if (Fg)
        Fg->setFocus();
}
double VoucherWindow::gridCreditTotal() const { return 0; }
double VoucherWindow::gridDebitTotal() const { return 0; }

#endif
