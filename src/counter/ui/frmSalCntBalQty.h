// The counter's batch pop-up: the product's batches with what is left of
// them after the other open slips, with their rates and tax; OK gives the
// chosen one back to the counter line.
#pragma once

#include "counter/CounterSlips.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <optional>

class frmSalCntBalQty : public QDialog {
    Q_OBJECT
public:
    frmSalCntBalQty(const CounterSlips::Batches& batches, QWidget* parent = nullptr);

    QLabel* lblPrdName = nullptr;
    QLabel* lblUnit = nullptr;
    QTreeWidget* lvwClrQty = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    // The batch taken by OK; nothing after Cancel.
    std::optional<CounterSlips::BatchRow> chosen;

private:
    CounterSlips::Batches m_batches;
};
