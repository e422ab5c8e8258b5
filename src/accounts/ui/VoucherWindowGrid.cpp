// The voucher frame's line grid: the kinds with lines hold one VoucherGrid.
#include "accounts/ui/VoucherGrid.h"
#include "core/ui/WindowBuild.h"
#include "accounts/ui/VoucherWindow.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Gives the voucher window its line grid and passes the window's calls on to it. gridBuild has to
// run first: it makes the grid, keeps its view in Fg and connects the grid's signals to the
// window. The other methods share that grid pointer, and while it is null they do nothing or
// answer an empty list or 0, so a caller needn't ask whether the voucher kind has lines.
QWidget* VoucherWindow::gridBuild()
{
    grid = WindowBuild::named<VoucherGrid>(this, QStringLiteral("VoucherGrid"), m_st, m_kind.docId);
    Fg = grid->view();
    connect(grid, &VoucherGrid::totalsChanged, this, &VoucherWindow::showTotals);
    // The field is looked up when the signal comes, not here, so txtRmk may be made after the
    // grid.
    connect(grid, &VoucherGrid::leaveForward, this, [this] { txtRmk->setFocus(Qt::TabFocusReason); });
    // A line's balance is of the voucher date and the cost centre selected.
    grid->setBalanceSource([this] { return dtpDate->date(); },
                           [this] { return CboCost->currentIndex() >= 0 ? CboCost->currentData().toLongLong() : 0; });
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
void VoucherWindow::gridHeaderSide(const QString& side)
{
    if (grid)
        grid->setHeaderSide(side);
}
void VoucherWindow::gridFocusRow(int row)
{
    // gridBuild sets Fg together with grid, so this test covers Fg too.
    if (!grid)
        return;
    // A negative row keeps the current cell and just moves the focus.
    if (row >= 0)
        Fg->setCurrentIndex(Fg->model()->index(row, 4));
    Fg->setFocus();
}
double VoucherWindow::gridCreditTotal() const { return grid ? grid->creditTotal() : 0; }
double VoucherWindow::gridDebitTotal() const { return grid ? grid->debitTotal() : 0; }
double VoucherWindow::gridTotal() const { return grid ? grid->total() : 0; }
