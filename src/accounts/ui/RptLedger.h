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
    virtual bool ValidateInput();
    // Builds the ledger of the chosen account, dates and cost centre into a
    // new run; false after the error box.
    bool ProsLedg();
    // The text print of the run from the first page, as written to a file.
    virtual QString PrintText(int firstPage) const;

    long long lngActLedgId = 0;  // the ledger's run; 0 when none is written

    QComboBox* cboCost = nullptr;
    DateField* DTPFrDt = nullptr;
    QCheckBox* chkDlyBal = nullptr;
    QLabel* lblRpt = nullptr;
    // The screen this window last showed.
    QPointer<frmLedger> screen;

protected:
    // A window of the same frame offering only the accounts of groups of the
    // type ("CASH", "BANK"; every account when empty).
    RptLedger(AppState& st, QWidget* parent, const QString& name, const QString& title, const QString& groupType);
    // The book the rows are built for, and the title line of its text print.
    virtual LedgerBook::Book book() const { return LedgerBook::Book::Ledger; }
    virtual QString printTitle() const { return QStringLiteral("  Ledger of "); }
    // "ToDate Should be Greater than From Date" when the dates are the wrong
    // way round (focus to the from date); false then.
    bool datesInOrder();
    // Both dates in the open year (focus to the one outside) and in order.
    bool periodValid();
    // The screen of the run, the text print's file for the printer, and the
    // print of "&Window Mode".
    virtual void showScreen();
    // The ledger screen with the window's headings over the rows given, or
    // (null) over the run read back.
    void showRows(const QList<LedgerBook::Row>* rows);
    virtual QString textFileName() const { return QStringLiteral("Ledger.txt"); }
    virtual void reportFile(int firstPage);
    virtual QString accountName() const;
    // Builds the ledger of the account into a new run; false after the error box.
    bool buildLedger(long long actId);
    // Reads the ledgers of the accounts, nothing written; false after the
    // error box.
    bool buildLedgers(const QList<long long>& actIds, std::unique_ptr<LedgerBook::LedgerSet>& ledgers,
                      LedgerBook::Reads reads);
    // Writes the kept rows as the window's run, replacing its last; false
    // after the error box.
    bool writeRun();
    // The rows of the run: those kept from the build when the window keeps
    // them, else read back; false after the error box.
    bool readRun(QList<LedgerBook::Row>& rows) const;
    // The window shows and prints the rows it built (kept in m_rows) instead
    // of reading its run back; the run still serves the report files.
    bool m_keepRows = false;
    QList<LedgerBook::Row> m_rows;
    // "&Screen" shows the rows as soon as they are built and writes the run
    // after (the rows kept after that with m_keepRows).
    bool m_screenFromRows = false;
    // The report file's preview is run over the rows as built, no run written
    // for it (reportFile takes the kept rows, or the built ones).
    bool m_reportFromRows = false;

    long long findByCode(const QString& code) override;
    long long findByName(const QString& name) override;
    void closeEvent(QCloseEvent* e) override;

    LedgerBook::Ask ask(long long actId) const;
    // "&Screen" with m_screenFromRows: the rows built, shown, then written as
    // the run.
    virtual void showBeforeWriting();

private:
    // The ledger's rows built into m_rows, nothing written; false after the error box.
    bool buildRows();

    QString m_groupType;
    WorkRun m_ledgerRun;
};
