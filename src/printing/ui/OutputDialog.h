// A print dialog of one report: the "Out Put" frame, then Ok and Close. Each
// dialog says in cmdOk_Click what its report reads.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class QBoxLayout;
class QHBoxLayout;

class OutputDialog : public QDialog {
    Q_OBJECT
public:
    virtual void cmdOk_Click() = 0;

    ReportOutputChoice* fraOutPut = nullptr;
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdFileName = nullptr;  // only with the file button
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    ReportRequest Cr;

protected:
    // The output frame over Ok and Close, at that size.
    OutputDialog(AppState& st, QWidget* parent, const QString& name, const QString& title, const QSize& size,
                 bool withFileButton = false, bool chooseScreen = true);
    // Name and title only: a dialog with rows of its own places the output
    // frame and the buttons itself, in its tab order.
    OutputDialog(AppState& st, QWidget* parent, const QString& name, const QString& title);

    // The output frame, added to the layout.
    void addOutput(QBoxLayout* into, bool withFileButton = false, bool chooseScreen = true);
    // The company's formulas and, when the report reads the masters file, its
    // path in slot 0 under the database password.
    void setCompanyAndMasters(bool mastersFile);
    // A masters list of that name: its report file, the server's twin
    // ("SQL" added) on a server, with the company and the masters file.
    void setMastersList(const QString& name);
    // The row of Ok and Close under those captions; Ok runs cmdOk_Click.
    void addOkClose(QBoxLayout* into, const QString& ok = QStringLiteral("&Ok"),
                    const QString& close = QStringLiteral("&Close"));

    AppState& m_st;
};
