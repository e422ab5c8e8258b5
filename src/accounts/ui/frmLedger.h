// "Ledger": one ledger run shown as a list, with the narration and cheque
// lines and the period and grand totals; a click or Enter on a line opens
// its voucher or document; the list prints as text or on the system printer.
// The ledger window and the bank book show it after a build.
#pragma once

#include "accounts/LedgerBook.h"
#include "accounts/ui/LedgerScreen.h"

class QRadioButton;

class frmLedger : public LedgerScreen {
    Q_OBJECT
public:
    explicit frmLedger(AppState& st, QWidget* parent = nullptr);

    // Fills the list from the run with the opener's headings and the heading
    // line of the list print (empty texts leave the headings as they are).
    void Form_Load(long long runId, const QString& heading = {}, const QString& heading2 = {},
                   const QString& printTag = {});
    // The same from rows in hand: a year's run need not be read back.
    void Form_Load(QList<LedgerBook::Row> rows, const QString& heading = {}, const QString& heading2 = {},
                   const QString& printTag = {});
    void cmdPrint_Click();

    QLabel* lblHdng2 = nullptr;
    QRadioButton* optText = nullptr;
    QRadioButton* optWin = nullptr;
    QPushButton* cmdPrint = nullptr;

    // Columns of the list.
    enum Column { ColBalance = LeadColumns, ColTrnId, ColDocId, ColMdlId, ColumnCount };

private:
    void setHeadings(const QString& heading, const QString& heading2, const QString& printTag);

    QString m_printTag;
};
