// The frame the bill-wise outstanding windows share: a master chosen by code
// or name, the as-on date, the destination and print-mode frames, the
// progress bar, Ok and Close, and the run of the work table that Ok starts
// and closing the window deletes.
#pragma once

#include "accounts/BillWiseReports.h"
#include "accounts/BillWiseRun.h"
#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "core/ui/WidgetsFwd.h"
#include "core/ui/WorkRun.h"

#include <QPair>
#include <functional>

class DateField;

class BillWiseReportWindow : public ReportWindow {
    Q_OBJECT
public:
    ~BillWiseReportWindow() override;

    virtual void cmdOk_Click() = 0;
    // Validate of the code and the name box; false keeps the focus there.
    bool txtActCode_Validate();
    bool cmbActName_Validate();

    // The chosen master's id as the code box's tag holds it (0 for none).
    long long chosenId() const;
    QString chosenTag() const { return m_tag; }
    // The run whose rows the work table holds (0 before the first Ok).
    long long runId() const { return m_runId; }

    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;
    DateField* DTPToDt = nullptr;
    QGroupBox* frDest = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    QRadioButton* optTextMode = nullptr;
    QCheckBox* chSelPg = nullptr;
    QLineEdit* txtPgNo = nullptr;
    QProgressBar* pg = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    BillWiseReportWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                         const QString& pickerLabel);

    // The master behind the picker: look-ups by code and by name (0 when
    // none), and the code and name of an id. They may throw DbError. Unless
    // a window picks another master, it picks the company's accounts (its
    // parties with m_partiesOnly).
    virtual long long findByCode(const QString& code);
    virtual long long findByName(const QString& name);
    virtual QString codeOf(long long id);
    virtual QString nameOf(long long id);
    bool m_partiesOnly = false;

    // The rows between the picker and the destination frame.
    QVBoxLayout* body() const { return m_body; }
    // Adds "As on Date" (today, kept inside the open year) under the picker.
    // A date box under its label, shown as dd-MMM-yyyy.
    DateField* addDate(const QString& name, const QString& label);
    void addAsOnDate();
    // The name list: ids and names; nothing chosen.
    void fillList(const QList<QPair<long long, QString>>& entries);
    // The name list from what read gives under the "(Populating) " guard,
    // empty when the read fails.
    void fillListFrom(const std::function<QList<QPair<long long, QString>>()>& read);
    // The name list of the company's accounts (parties with m_partiesOnly).
    void fillAccounts();

    // Deletes the previous run, run 0 too (a work table that cannot be
    // written stops the report there); false after the error box.
    bool startRun();
    // Collects the rows (a failure in the error box of label), says
    // emptyMessage when the query found nothing, and writes them under the
    // run; false when nothing was written.
    using Collect = std::function<BillWiseReports::Collected(const BillWiseReports::Progress&)>;
    bool fillRun(const QString& label, const QString& emptyMessage, const Collect& collect);
    // The destination of the request: printer, a named file or the screen;
    // false after "Please enter correct file name." for a file without one.
    bool checkDestination();
    // Reset, window options, destination, the selection of the run and the
    // company formulas (slots 1 to 6); the caller adds the report file and
    // its formulas, then runs it.
    void prepareRequest();
    // The report file, with the data file and password of the embedded
    // dialect or the "SQL" twin of the server's; then the run.
    void runReport(const QString& reportName);
    // The same report file set, not run.
    void setReportFile(const QString& reportName);
    void progress(int done, int total);
    // Formula 8: the as-on date.
    void setOnDate();

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_closeLabel = QStringLiteral("(Closing) ");  // error box of the run's deletion

private:
    bool writeRows(const QString& label, const QList<BillWiseRun::Row>& rows);
    // Looks the text up; found: the tag takes the id and shown what other()
    // gives for the other box. Not found: notFound is said and false
    // returned. A failed read is shown, leaves shown null and lets the focus
    // go.
    bool validatePick(const QString& text, const std::function<long long(const QString&)>& find,
                      const std::function<QString(long long)>& other, const QString& notFound, QString& shown);
    void destinationChosen();

    QVBoxLayout* m_body = nullptr;
    QString m_tag;
    long long m_runId = 0;  // 0 until its rows are written
    WorkRun m_run;
    bool m_validating = false;
    bool m_invalid = false;  // a box failed its check and holds the focus
};
