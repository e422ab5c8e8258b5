// "Cash Ledger": a cash book run as a list with the balances carried between
// days or months, each voucher's narration and cheque, the closing balance
// and the period's totals; a click or Enter on a line opens its voucher.
#pragma once

#include "accounts/CashBook.h"
#include "accounts/ui/LedgerScreen.h"

class frmLedgerCash : public LedgerScreen {
    Q_OBJECT
public:
    explicit frmLedgerCash(AppState& st, QWidget* parent = nullptr);

    // Fills the list from the rows of a run under the heading.
    void PopListView(const QList<LedgerBook::Row>& rows, CashBook::Breaks breaks, const QString& heading);

    enum Column { ColTrnId = LeadColumns, ColDocId, ColMdlId, ColumnCount };
};
