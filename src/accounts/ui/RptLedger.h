// "Ledger": the ledger of one account for a period and a cost centre, built
// into a run of ActLedg and shown on the ledger screen, printed as text to
// the printer port, run through a report file in the preview window, or
// written as text into a file of the program folder.
#pragma once

#include "accounts/LedgerBook.h"
#include "accounts/ui/BillWiseReportWindow.h"

#include <QPointer>

class frmLedger;

class RptLedger : public BillWiseReportWindow {
    Q_OBJECT
public:
    explicit RptLedger(AppState& st, QWidget* parent = nullptr);
    ~RptLedger() override;

    void cmdOk_Click() override;
    // The checks before a run; false after the first failure's message.
    bool ValidateInput();
    // Builds the ledger of the chosen account, dates and cost centre into a
    // new run; false after the error box.
    bool ProsLedg();
    // The text print of the run from the first page, as written to a file.
    QString PrintText(int firstPage) const;

    long long lngActLedgId = 0;

    QComboBox* cboCost = nullptr;
    DateField* DTPFrDt = nullptr;
    QCheckBox* chkDlyBal = nullptr;
    QLabel* lblRpt = nullptr;
    // The screen this window last showed.
    QPointer<frmLedger> screen;

protected:
    long long findByCode(const QString& code) override;
    long long findByName(const QString& name) override;
    QString codeOf(long long id) override;
    QString nameOf(long long id) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showScreen();
    void reportFile();
    QString accountName() const;
    bool m_runLeft = false;
};
