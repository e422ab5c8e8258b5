// "Ledger": the ledger of one account for a period and a cost centre, shown
// on the ledger screen, printed as text to the printer port, run through a
// report file in the preview window, or written as text into a file of the
// program folder. Every output takes the rows as built: none reads a run of
// the work table, so none is written.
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
    // The text print of the rows last built from the first page, as written
    // to a file.
    virtual QString PrintText(int firstPage) const;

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
    // "&Screen": the rows built and shown.
    virtual void showScreen();
    // The ledger screen with the window's headings over the rows given.
    void showRows(const QList<LedgerBook::Row>& rows);
    virtual QString textFileName() const { return QStringLiteral("Ledger.txt"); }
    virtual void reportFile(int firstPage);
    virtual QString accountName() const;
    // Reads the ledgers of the accounts, nothing written; false after the
    // error box.
    bool buildLedgers(const QList<long long>& actIds, std::unique_ptr<LedgerBook::LedgerSet>& ledgers,
                      LedgerBook::Reads reads);
    // The ledger's rows built into m_rows, nothing written; false after the
    // error box.
    bool buildRows();
    // The rows of the last build, which the prints and files take.
    QList<LedgerBook::Row> m_rows;
    // The report file's preview makes its rows as it shows them (the first
    // page before the year is read) instead of taking m_rows.
    bool m_reportFromRows = false;

    long long findByCode(const QString& code) override;
    long long findByName(const QString& name) override;

    LedgerBook::Ask ask(long long actId) const;

private:
    QString m_groupType;
};
