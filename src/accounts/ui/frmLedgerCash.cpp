/*
 * Lists a cash book that may still be growing while it is shown. Both forms of PopListView wrap
 * their source in three callbacks, for the rows, for whether they are whole and for whether they
 * are broken, and pass them to fillBook. There each call of the streamed step feeds new rows to
 * the reading, adds them to the totals and lists a batch of entries. The period total comes last,
 * once the rows are whole and the entries are all listed.
 */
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
    // The list is filled after this call may have returned, so the callbacks share a copy of the
    // rows. A finished list is whole from the start and never broken.
    auto kept = std::make_shared<const QList<LedgerBook::Row>>(rows);
    fillBook([kept]() -> const QList<LedgerBook::Row>& { return *kept; }, [] { return true; }, [] { return false; },
             breaks, heading);
}

void frmLedgerCash::PopListView(std::shared_ptr<const LedgerBook::Growing> ledger, CashBook::Breaks breaks,
                                const QString& heading)
{
    fillBook([ledger]() -> const QList<LedgerBook::Row>& { return ledger->rows(); },
             [ledger] { return ledger->whole(); }, [ledger] { return ledger->broken(); }, breaks, heading);
}

void frmLedgerCash::fillBook(std::function<const QList<LedgerBook::Row>&()> rowsOf, std::function<bool()> whole,
                             std::function<bool()> broken, CashBook::Breaks breaks, const QString& heading)
{
    lblHdng->setText(heading);
    // What has to survive from one call of the step to the next; the shared pointer keeps it alive
    // as long as the callback.
    struct Book {
        explicit Book(CashBook::Breaks breaks) : reading(breaks) {}
        CashBook::Reading reading;
        qsizetype next = 0;    // the next entry to list
        qsizetype summed = 0;  // rows in the totals
        double dr = 0, cr = 0;
        bool closed = false;
    };
    auto book = std::make_shared<Book>(breaks);
    // One entry per book entry, then one for the period total.
    stream([this, rowsOf = std::move(rowsOf), whole = std::move(whole), broken = std::move(broken),
            book](qsizetype n, QList<QTreeWidgetItem*>& out) {
        // Fetched anew on each call, because a growing ledger may have gained rows since the last
        // one.
        const QList<LedgerBook::Row>& rows = rowsOf();
        book->reading.add(rows);
        // summed goes on from where the last call stopped, so a row is added to the totals once
        // however many calls see it.
        for (; book->summed < rows.size(); ++book->summed) {
            const LedgerBook::Row& r = rows.at(book->summed);
            if (r.DocIND.trimmed() != QLatin1String("0")) {
                book->dr += r.DrAmt;
                book->cr += r.CrAmt;
            }
        }
        // Closing comes after the rows were added and before the entries are read below, so
        // entries made by the closing are listed too. The flag keeps it to one time.
        if (!book->closed && whole()) {
            book->reading.close();
            book->closed = true;
        }
        const auto balanceLine = [&](const CashBook::Entry& e, const QString& label) {
            QTreeWidgetItem* item = addLine(out, label);
            const CashBook::BalanceCells cells = CashBook::Cells(e, false);
            item->setText(ColDebit, cells.debit.isEmpty() ? QStringLiteral(" ") : cells.debit);
            item->setText(ColCredit, cells.credit.isEmpty() ? QStringLiteral(" ") : cells.credit);
            item->setForeground(ColCredit, Qt::red);
            bold(item, {ColParticulars, ColDebit, ColCredit});
        };
        const QList<CashBook::Entry>& entries = book->reading.entries();
        // Ends the batch at n entries or at the last one. With 12 entries and next at 10, n = 5
        // gives 12 and n = 1 gives 11. Comparing with the remainder avoids the sum next + n
        // overflowing for a very large n.
        const qsizetype end = n >= entries.size() - book->next ? entries.size() : book->next + n;
        for (; book->next < end; ++book->next) {
            const CashBook::Entry& e = entries.at(book->next);
            switch (e.kind) {
            case CashBook::Entry::Closing: balanceLine(e, QStringLiteral("Closing Balance C/F")); break;
            case CashBook::Entry::Separator: addLine(out); break;
            case CashBook::Entry::Opening: balanceLine(e, QStringLiteral("Opening Balance B/F")); break;
            case CashBook::Entry::Row: {
                QTreeWidgetItem* item = addRow(out, rows.at(e.row), false);
                // The ledger's very first row is set in bold.
                if (e.row == 0)
                    bold(item, {ColParticulars, ColInner, ColDebit, ColCredit});
                break;
            }
            }
        }
        // True asks for another call. Entries left over ask for one, and so does a ledger that is
        // not yet whole, unless it is broken; then the list ends without a total.
        if (book->next < entries.size())
            return true;
        if (!book->closed)
            return !broken();
        QTreeWidgetItem* total = addLine(out);
        total->setText(ColInner, QStringLiteral("Period Total"));
        total->setText(ColDebit, LedgerBook::PlainAmount(book->dr));
        total->setText(ColCredit, LedgerBook::PlainAmount(book->cr));
        bold(total, {ColInner, ColDebit, ColCredit});
        return false;
    });
}
