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
    virtual QString PrintText(int firstPage) const;

    long long lngActLedgId = 0;

    QComboBox* cboCost = nullptr;
    DateField* DTPFrDt = nullptr;
    QCheckBox* chkDlyBal = nullptr;
    QLabel* lblRpt = nullptr;
    // The screen this window last showed.
    QPointer<frmLedger> screen;

protected:
    // A window of the same frame: with cashOnly, only accounts of cash groups.
    RptLedger(AppState& st, QWidget* parent, const QString& name, const QString& title, bool cashOnly);
    // The screen of the run, the text print's file for the printer, and the
    // print of "&Window Mode".
    virtual void showScreen();
    virtual QString textFileName() const { return QStringLiteral("Ledger.txt"); }
    virtual void reportFile();
    QString accountName() const;
    // Reads the run; false after the error box.
    bool readRun(QList<LedgerBook::Row>& rows) const;

    long long findByCode(const QString& code) override;
    long long findByName(const QString& name) override;
    QString codeOf(long long id) override;
    QString nameOf(long long id) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_cashOnly = false;
    bool m_runLeft = false;
};
