// "NonPending DC Report": the delivery challans of a period still waiting
// for their sales bill, or those billed with the bill made from each, through
// the report file RptNonPendDC.rpt over the window's run of the work table.
#pragma once

#include "reports/PendingChallans.h"
#include "reports/ui/RegisterWindow.h"

class QRadioButton;

class RptPendDocs : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPendDocs(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
    ~RptPendDocs() override;

    void cmdOk_Click() override;

    QString strPendDocIds = QStringLiteral("95");
    int intDocType = 1;  // 1 delivery challans
    long long runId() const { return m_run; }

    QRadioButton* optPend = nullptr;
    QRadioButton* optNonPend = nullptr;

protected:
    void takeArg(const QByteArray& name, const QVariant& value) override;

private:
    long long m_run = 0;
};
