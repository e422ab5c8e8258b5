// "Daily Stock Report": the received, issued and closing stock of every
// product of a main group for every day of a month, written into a workbook
// made from the template "DSR.XLSX" under a name the user gives.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <functional>

class frmDSR : public QWidget {
    Q_OBJECT
public:
    explicit frmDSR(AppState& st, QWidget* parent = nullptr);

    void cmdBrows_Click();
    // Checks, then writes the workbook; false when nothing was written.
    bool cmdShow_Click();

    QComboBox* cmbMnGrp = nullptr;
    QComboBox* cmbMonth = nullptr;
    QRadioButton* optBas = nullptr;
    QRadioButton* optSecond = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrows = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* pg1 = nullptr;
    QProgressBar* pg2 = nullptr;

    // The save dialog of "Browse"; tests answer it themselves.
    std::function<QString()> chooseFile;

private:
    AppState& m_st;
};
