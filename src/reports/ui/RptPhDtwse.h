// The general register of one document kind date by date; opened as its own
// instance with intDailyCash (or intProSte) set, the daily cash-credit report
// (or the profit statement) of fixed kinds.
#pragma once

#include "reports/ui/RegisterWindow.h"

class RptPhDtwse : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPhDtwse(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;

    int intDailyCash = 0;
    int intProSte = 0;

protected:
    void takeArg(const QByteArray& name, const QVariant& value) override;
};
