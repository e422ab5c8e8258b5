// The frame the register windows share: the period (or one date), the
// "Destination" frame with its file name, Ok and Close, and the report
// request. A window adds its own choices and says in cmdOk_Click what it
// hands the report file.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "core/ui/WidgetsFwd.h"

class DateField;

class RegisterReportWindow : public ReportWindow {
    Q_OBJECT
public:
    // The texts and names that differ between the windows.
    struct Captions {
        QString destination = QStringLiteral("Destination");
        QString screen = QStringLiteral("Screen");
        QString printer = QStringLiteral("Printer");
        QString file = QStringLiteral("File");
        QString ok = QStringLiteral("&Ok");
        QString close = QStringLiteral("&Close");
        QString closeName = QStringLiteral("cmdClose");
        QString fromName = QStringLiteral("dtpfrom");
        QString fromLabel = QStringLiteral("From Date");
        QString toName = QStringLiteral("dtpto");
        QString toLabel = QStringLiteral("To Date");
        QString fileName = QStringLiteral("File Name");
        bool period = true;
        bool fileOption = true;   // without it, only screen and printer
        bool fileNameBox = true;  // without it, the file option writes a fixed file

        // The frame "Out Put" with "&Screen", "&Printer" and "&File".
        void outPut()
        {
            destination = QStringLiteral("Out Put");
            screen = QStringLiteral("&Screen");
            printer = QStringLiteral("&Printer");
            file = QStringLiteral("&File");
        }
    };

    virtual void cmdOk_Click() = 0;

    DateField* dtpfrom = nullptr;
    DateField* dtpto = nullptr;  // none on a window of one date
    QGroupBox* fraDest = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    RegisterReportWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                         const Captions& captions);

    // The rows between the dates and the destination.
    QVBoxLayout* body() const { return m_body; }
    // "ToDate Should be Greater than From Date" for a period that ends
    // before it starts; false then.
    bool checkPeriod();
    // Reset, window options and the destination; false after "Please enter
    // correct file name." (the focus in the file box) for a file without a
    // name or one leading outside the data folder.
    bool prepareRequest();
    // Formulas 1 to 4: company name, first address line, city and PIN.
    void setCompanyFormulas();
    // The report file with the data files and password of the embedded back
    // end, then the run; false after the engine's box.
    bool runReport(const QString& reportFile, const QList<QString>& dataFiles);
    bool serverBackEnd() const;

private:
    QVBoxLayout* m_body = nullptr;
};
