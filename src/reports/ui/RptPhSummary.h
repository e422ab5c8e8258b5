// The summary register of one document kind, or of wholesale and retail
// sales together, with the retail menu's cash submission (a range of
// document numbers under one prefix) and cash invoice statements.
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"
#include "core/ui/WidgetsFwd.h"

class RptPhSummary : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPhSummary(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    // The year check, then from not after to; false after the message.
    bool ValidForm();
    // The window's choices as the run takes them.
    SalesRegisters::SummaryChoice choice() const;

    // Set by the retail menu's statements.
    int intRetailSum = 0;
    int intCashInvoice = 0;

    QCheckBox* chkCombo = nullptr;
    QWidget* fraDocNo = nullptr;
    QLineEdit* txtPrefix = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;

protected:
    void takeArg(const QByteArray& name, const QVariant& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False after "From Doc no. must be less than To Doc no.".
    bool rangeInOrder();
};
