// The batch pop-ups of the older entry windows, all captioned "Quantity of
// Selected Product": frmPhrmQtyNew (transfer, purchase return, the older
// invoice), frmPhrmQty (the invoices with an account picker) and
// frmPhrmQtyDG (the godown-per-line windows). The caller sets its lines and
// its kind, calls showPhrmQty and shows it modally; OK writes the chosen
// batch into the caller's current line, Cancel (or Esc) sets the line's
// TotQty to "0" so that the caller removes the line.
#pragma once

#include "core/AppState.h"
#include "trade/OlderBatchPopups.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class OlderBatchDialog : public QDialog {
    Q_OBJECT
public:
    OlderBatchDialog(AppState& st, OlderBatchPopups::Family family, QWidget* parent = nullptr);

    // The caller's lines, its current line, its document kind and date.
    void setTarget(QList<TradeLine>* lines, int current, int docId, const QDate& docDate);
    // partyId is read by frmPhrmQtyNew only.
    void showPhrmQty(long long prdId, const QDate& date, long long spId, int newId, int oldId, int gdnId, int locId,
                     int unitId, long long partyId = 0);
    const OlderBatchPopups::Data& data() const { return m_data; }

    QLabel* lblPrdName = nullptr;
    QLabel* LblUnit = nullptr;
    QTreeWidget* lvwClrQty = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& m_st;
    OlderBatchPopups::Family m_family;
    OlderBatchPopups::Data m_data;
    QList<TradeLine>* m_grid = nullptr;
    int m_current = -1;
    int m_docId = 0;
    QDate m_docDate;
};

class frmPhrmQtyNew : public OlderBatchDialog {
    Q_OBJECT
public:
    explicit frmPhrmQtyNew(AppState& st, QWidget* parent = nullptr)
        : OlderBatchDialog(st, OlderBatchPopups::Family::New, parent)
    {
    }
};

class frmPhrmQty : public OlderBatchDialog {
    Q_OBJECT
public:
    explicit frmPhrmQty(AppState& st, QWidget* parent = nullptr)
        : OlderBatchDialog(st, OlderBatchPopups::Family::Plain, parent)
    {
    }
};

class frmPhrmQtyDG : public OlderBatchDialog {
    Q_OBJECT
public:
    explicit frmPhrmQtyDG(AppState& st, QWidget* parent = nullptr)
        : OlderBatchDialog(st, OlderBatchPopups::Family::Godown, parent)
    {
    }
};
