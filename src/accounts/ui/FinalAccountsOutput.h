// The family of the final-accounts report windows: the "Destination",
// "Print Mode" and "Setting" frames with their switching, the page settings
// of the text prints, the cost-centre list and the hand-over of a text print
// to its file or the printer.
#pragma once

#include "accounts/FinalAccountsText.h"
#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>
#include <functional>

class DateField;

class FinalAccountsWindow : public ReportWindow {
    Q_OBJECT
public:
    QGroupBox* frDest = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton* optTextMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    QGroupBox* frSetting = nullptr;
    QRadioButton* OptA4 = nullptr;
    QRadioButton* Opt12 = nullptr;
    QCheckBox* chSelPg = nullptr;
    QLineEdit* txtPgNo = nullptr;
    // The date (or the period's first) and the period's last (none on a
    // window of one date), the run's progress, Ok and Close.
    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QProgressBar* pg = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

    // 69 lines for "12 inch", 65 for "A4 Size"; the first page to write.
    FinalAccountsText::Pages pages() const;
    // False after "Please enter correct file name." for the File
    // destination without a name, or after "Enter Page No." for the printer
    // with "Selected Pages" ticked and no page number.
    bool ready();

    // Writes the text print into the file and, for the printer, sends it to
    // the port when one is given (a failed copy leaves the file where it
    // is). False when the file could not be written (shown).
    static bool writeText(const QString& path, const QString& text, const QString& port);

protected:
    // printerCaption: "&Printer" or "&Print / Preview".
    FinalAccountsWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                        const QString& printerCaption);

    // The destination and print-mode frames over the file box, for the
    // window's layout.
    QWidget* outputFrames() const { return m_output; }
    // A date field of that name (in that display format unless empty), put
    // back into the open year when left outside it.
    DateField* yearDate(const QString& name, const QString& format = {});
    // The progress bar (hidden), Ok, which runs ok when given, and Close.
    void makeRunControls(const std::function<void()>& ok, const QString& okName = QStringLiteral("cmdOk"),
                         const QString& closeName = QStringLiteral("cmdClose"));
    // The progress bar over the row of Ok and Close, at the foot of a layout.
    void addRunControls(QBoxLayout* into);
    // The text print into the file the box names, in the data folder.
    void writeToFileName(const QString& text);
    // The text print into textFile in the print folder, sent to the
    // company's printer port.
    void printToCompanyPrinter(const QString& textFile, const QString& text);
    // Closes the screen shown last and shows the one make() gives in its
    // place.
    template <class Screen, class Make>
    void replaceScreen(QPointer<Screen>& screen, Make make)
    {
        if (screen)
            screen->close();
        screen = make();
        showNewScreen(screen);
    }
    // A destination other than the screen: the text into the file box, the
    // text print in text mode (printText), else the report file (report).
    struct Printing {
        std::function<QString()> text;
        std::function<void(const QString&)> printText;
        std::function<void()> report;
    };
    void printOutput(const Printing& print);
    // Ok after the window's own checks: ready(), the run built (build()
    // false stops), then the screen make() gives or the print chosen.
    template <class Screen, class Make>
    void runToOutput(const std::function<bool()>& build, QPointer<Screen>& screen, Make make, const Printing& print)
    {
        if (!ready() || !build())
            return;
        if (output() == Output::Screen)
            replaceScreen(screen, make);
        else
            printOutput(print);
    }

private:
    void switchControls();
    void showNewScreen(QWidget* w);

    QWidget* m_output = nullptr;
};

class ReportRequest;

namespace FinalAccountsUi {
// Puts the window into the main window's document area, or shows it.
void showScreen(AppState& st, QWidget* w);

// Writes the rows that rows() gives as the window's TBStd run, replacing the
// run runId names, with the progress bar shown while it builds. False after
// a failure, shown under "(Printing) ".
bool writeBalanceRun(Connection& datWk, long long& runId, QProgressBar* pg,
                     const std::function<QList<FinalAccounts::TBRow>()>& rows);
// The text print of a TBStd run, its rows in group, account-id order; empty
// after a failure, shown under "(Printing) ".
QString balanceRunText(Connection& datWk, long long runId,
                       const std::function<QString(const QList<FinalAccounts::TBRow>&)>& print);
// The company's name, address and city formulas of the report files.
QStringList companyFormulas(const AppState& st);
// The trial balance report file of a run of TBStd, headed by the date: its
// selection, the company formulas and "OnDate", to the preview window; the
// data files and password where the file database needs them.
void trialBalanceReport(ReportRequest& cr, const AppState& st, const QString& reportFile, long long runId,
                        const QDate& onDate, bool dataFiles);
}  // namespace FinalAccountsUi
