// The "Destination" and "Print Mode" frames of the bill-wise report
// windows: the printer enables the print mode, the file its name box; the
// print mode only enables and disables its own controls.
#pragma once

#include "printing/ReportRequest.h"

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

class BillWiseOutputFrames : public QObject {
    Q_OBJECT
public:
    explicit BillWiseOutputFrames(QWidget* window);

    // The destination of the run: the printer, the named file (false after
    // "Please enter correct file name." when it has no name) or the screen.
    bool setDestination(ReportRequest& r);

    QGroupBox* frDest = nullptr;
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton* optTextMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    QCheckBox* chSelPg = nullptr;
    QLineEdit* txtPgNo = nullptr;
};
