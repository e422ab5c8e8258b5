// "Cash Ledger": a cash book run as a list with the balances carried between
// days or months, each voucher's narration and cheque, the closing balance
// and the period's totals; a click or Enter on a line opens its voucher.
#pragma once

#include "accounts/CashBook.h"
#include "accounts/ui/LedgerScreen.h"

#include <functional>
#include <memory>

class frmLedgerCash : public LedgerScreen {
    Q_OBJECT
public:
    explicit frmLedgerCash(AppState& st, QWidget* parent = nullptr);

    // Fills the list from the rows of a run under the heading.
    void PopListView(const QList<LedgerBook::Row>& rows, CashBook::Breaks breaks, const QString& heading);
    // The same from the rows of a ledger as they are made: the entries of the
    // rows made so far at once, the rest as the list goes on, the closing
    // balance and the period total once the ledger is whole (none for a
    // broken one). Its maker makes it whole before the event loop runs.
    void PopListView(std::shared_ptr<const LedgerBook::Growing> ledger, CashBook::Breaks breaks,
                     const QString& heading);

private:
    // The list over the rows rowsOf() gives, whole once whole() says so;
    // ended early once broken() does.
    void fillBook(std::function<const QList<LedgerBook::Row>&()> rowsOf, std::function<bool()> whole,
                  std::function<bool()> broken, CashBook::Breaks breaks, const QString& heading);

public:
    enum Column { ColTrnId = LeadColumns, ColDocId, ColMdlId, ColumnCount };
};
