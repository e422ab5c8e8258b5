// The "Out Put" frame of the print dialogs: screen, printer or a file by
// name, and the request settings every such dialog makes before its own.
#pragma once

#include "core/AppState.h"
#include "printing/ReportFormulas.h"
#include "printing/ReportRequest.h"

#include <QGroupBox>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

class ReportOutputChoice : public QGroupBox {
    Q_OBJECT
public:
    // With a file button, "&File Name ..." picks the file and is on only
    // while "&File" is chosen. The screen is chosen at first unless
    // `chooseScreen` is false (then no choice runs to the screen).
    explicit ReportOutputChoice(QWidget* parent, bool withFileButton = false, bool chooseScreen = true);

    // Reset, the shared window options maximised, and the chosen
    // destination. False, after "Please enter correct file name.", when the
    // file is chosen without a name.
    bool prepare(ReportRequest& r);
    // The destination alone, for dialogs with options of their own: the
    // printer, a named file, else the screen; false, after the same box, for
    // a file without a name.
    static bool setDestination(ReportRequest& r, const QRadioButton* printer, const QRadioButton* file,
                               QLineEdit* fileName);
    // "Please enter correct file name." with the focus on the box; false.
    static bool refuseFileName(QWidget* box);

    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdFileName = nullptr;  // only with the file button
    // Asks for the output file; tests replace it.
    std::function<QString(QWidget* parent, const QString& last)> chooseFile;

private:
    QString m_dialogFileName;
};
