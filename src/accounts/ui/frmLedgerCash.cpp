#include "accounts/ui/frmLedgerCash.h"

#include <QLabel>
#include <QTreeWidget>

frmLedgerCash::frmLedgerCash(AppState& st, QWidget* parent)
    : LedgerScreen(st, parent, QStringLiteral("frmLedgerCash"), QStringLiteral("Cash Ledger"),
                   {QStringLiteral("Date"), QStringLiteral("DocNo"), QStringLiteral("Type"),
                    QStringLiteral("Particulars"), QStringLiteral("InnerCol"), QStringLiteral("DebitAmt"),
                    QStringLiteral("Credit Amt"), QStringLiteral("TrnId"), QStringLiteral("DocId"),
                    QStringLiteral("MdlId")},
                   {1100, 900, 750, 4300, 1300, 1300, 1300, 0, 0, 0}, ColCredit, ColTrnId)
{
}

void frmLedgerCash::PopListView(const QList<LedgerBook::Row>& rows, CashBook::Breaks breaks, const QString& heading)
{
    lblHdng->setText(heading);
    lvwLedger->clear();
    const auto balanceLine = [&](const CashBook::Entry& e, const QString& label) {
        QTreeWidgetItem* item = addLine(label);
        const CashBook::BalanceCells cells = CashBook::Cells(e, false);
        item->setText(ColDebit, cells.debit.isEmpty() ? QStringLiteral(" ") : cells.debit);
        item->setText(ColCredit, cells.credit.isEmpty() ? QStringLiteral(" ") : cells.credit);
        item->setForeground(ColCredit, Qt::red);
        bold(item, {ColParticulars, ColDebit, ColCredit});
    };
    double dr = 0, cr = 0;
    for (const CashBook::Entry& e : CashBook::Read(rows, breaks)) {
        switch (e.kind) {
        case CashBook::Entry::Closing: balanceLine(e, QStringLiteral("Closing Balance C/F")); break;
        case CashBook::Entry::Separator: addLine(); break;
        case CashBook::Entry::Opening: balanceLine(e, QStringLiteral("Opening Balance B/F")); break;
        case CashBook::Entry::Row: {
            const LedgerBook::Row& r = rows.at(e.row);
            QTreeWidgetItem* item = addRow(r, false);
            if (e.row == 0)
                bold(item, {ColParticulars, ColInner, ColDebit, ColCredit});
            if (r.DocIND.trimmed() != QLatin1String("0")) {
                dr += r.DrAmt;
                cr += r.CrAmt;
            }
            break;
        }
        }
    }
    QTreeWidgetItem* total = addLine();
    total->setText(ColInner, QStringLiteral("Period Total"));
    total->setText(ColDebit, LedgerBook::PlainAmount(dr));
    total->setText(ColCredit, LedgerBook::PlainAmount(cr));
    bold(total, {ColInner, ColDebit, ColCredit});
}
