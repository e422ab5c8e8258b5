#include "accounts/ui/frmLedgerCash.h"

#include <QLabel>
#include <QTreeWidget>

#include <memory>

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
    auto entries = std::make_shared<const QList<CashBook::Entry>>(CashBook::Read(rows, breaks));
    double dr = 0, cr = 0;
    for (const CashBook::Entry& e : *entries) {
        if (e.kind != CashBook::Entry::Row)
            continue;
        const LedgerBook::Row& r = rows.at(e.row);
        if (r.DocIND.trimmed() != QLatin1String("0")) {
            dr += r.DrAmt;
            cr += r.CrAmt;
        }
    }
    // One entry per book entry, then one for the period total.
    fill(entries->size() + 1, [this, rows, entries, dr, cr](qsizetype i, QList<QTreeWidgetItem*>& out) {
        const auto balanceLine = [&](const CashBook::Entry& e, const QString& label) {
            QTreeWidgetItem* item = addLine(out, label);
            const CashBook::BalanceCells cells = CashBook::Cells(e, false);
            item->setText(ColDebit, cells.debit.isEmpty() ? QStringLiteral(" ") : cells.debit);
            item->setText(ColCredit, cells.credit.isEmpty() ? QStringLiteral(" ") : cells.credit);
            item->setForeground(ColCredit, Qt::red);
            bold(item, {ColParticulars, ColDebit, ColCredit});
        };
        if (i == entries->size()) {
            QTreeWidgetItem* total = addLine(out);
            total->setText(ColInner, QStringLiteral("Period Total"));
            total->setText(ColDebit, LedgerBook::PlainAmount(dr));
            total->setText(ColCredit, LedgerBook::PlainAmount(cr));
            bold(total, {ColInner, ColDebit, ColCredit});
            return;
        }
        const CashBook::Entry& e = entries->at(i);
        switch (e.kind) {
        case CashBook::Entry::Closing: balanceLine(e, QStringLiteral("Closing Balance C/F")); break;
        case CashBook::Entry::Separator: addLine(out); break;
        case CashBook::Entry::Opening: balanceLine(e, QStringLiteral("Opening Balance B/F")); break;
        case CashBook::Entry::Row: {
            QTreeWidgetItem* item = addRow(out, rows.at(e.row), false);
            if (e.row == 0)
                bold(item, {ColParticulars, ColInner, ColDebit, ColCredit});
            break;
        }
        }
    });
}
