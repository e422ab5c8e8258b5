// The product purchase-rate report: every purchase line of the year with its
// invoice and net rate, written as the window's own run of TmpPurRate and
// printed from it. The product boxes look a product up but do not restrict
// the report. One run per opening of the window; closing deletes it.
#pragma once

#include "accounts/ui/RegisterReportWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class rptPrdPurRate : public RegisterReportWindow {
    Q_OBJECT
public:
    explicit rptPrdPurRate(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    // The typed name or code looked up; false after the not-found box.
    bool cboProduct_Validate();
    bool txtPrdId_Validate();

    QComboBox* cboProduct = nullptr;
    QLineEdit* txtPrdId = nullptr;
    QProgressBar* PrgBar1 = nullptr;
    QLabel* lblRpt = nullptr;
    long long runId = 0;  // the window's rows of TmpPurRate; 0 before a run

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The other box shows the text of what was found (id not 0); else the
    // message and the other box emptied. False when nothing was found.
    bool showOther(long long id, QString text, const QString& notFound,
                   const std::function<void(const QString&)>& show);

    bool m_validating = false;
};
