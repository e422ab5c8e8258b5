// "Quantity of Selected Product": the batch pop-up of the trade windows. The
// caller sets the members and the target lines with its kind, calls
// showPhrmQty and shows it modally; OK writes the chosen batch (or a typed
// quantity spread over the batches) into the target lines, Cancel gives the
// line up (its stock column becomes 0). With intDecide 1 it is the
// stand-alone Quick Stock view: a product box, the batches and the ledger
// stock, and nothing written anywhere.
#pragma once

#include "core/AppState.h"
#include "trade/BatchPopup.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class frmPhrmQtyI : public QDialog {
    Q_OBJECT
public:
    explicit frmPhrmQtyI(AppState& st, QWidget* parent = nullptr);

    // Set by the caller before showPhrmQty.
    int intQty = 0;           // 1: the quantity box starts at 1
    double GetMRP = 0;        // the line's MRP (the list shows each batch's own)
    int intDecRateBatch = 0;  // rate decimals; 0 two
    int intDecide = 0;        // 0 pop-up of an entry window, 1 Quick Stock

    // The calling window's lines, its current line and its values.
    void setTarget(QList<TradeLine>* lines, int current, const BatchPopup::Caller& caller);

    // Fills the window for one product; does not show it.
    void showPhrmQty(long long prdId, const QDate& date, long long spId, int newId, int oldId, int gdnId, int locId,
                     int unitId, long long partyId, int costId);

    // Quick Stock: the product picker, then the product's batches.
    void ShowProduct(const QString& seed = QString());

    const BatchPopup::Data& data() const { return m_data; }
    // Lines written from the current one on by the last OK (0: none).
    int rowsWritten() const { return m_rowsWritten; }

    QLabel* lblPrdName = nullptr;
    QLabel* LblUnit = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblLedgStk = nullptr;
    QLabel* lblQty = nullptr;
    QLineEdit* TxtQty = nullptr;
    QLineEdit* txtPrd = nullptr;
    QTreeWidget* lvwClrQty = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DecideScreen();
    void DesignLvw();
    void fillList();
    void TxtQty_Change();
    void showCurrentBatch();

    AppState& m_st;
    BatchPopup::Data m_data;
    BatchPopup::Params m_params;
    QList<TradeLine>* m_lines = nullptr;
    int m_current = -1;
    BatchPopup::Caller m_caller;
    int m_rowsWritten = 0;
    bool m_shownOnce = false;
    bool m_settingQty = false;
    long long m_costGdnId = 1;
};
