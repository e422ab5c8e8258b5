// Print dialog of the location, godown, store and cost-centre lists: the
// user chooses screen, printer or file; Ok prints the list of the kind in
// gintDocId (read at Ok, so the last opener decides).
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class RptLocMst : public QDialog {
    Q_OBJECT
public:
    explicit RptLocMst(AppState& st, QWidget* parent = nullptr);

    // Report file of a list kind: 1 locations, 2 godowns, 3 stores, 4 cost
    // centres; empty for any other kind.
    static QString reportFileOf(int docId);

    void cmdOk_Click();

    ReportOutputChoice* fraOutPut = nullptr;
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdFileName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    ReportRequest Cr;

private:
    AppState& m_st;
};
