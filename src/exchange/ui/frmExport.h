// "Export Data": the open company's masters and the ticked kinds of vouchers
// of a date range into one Tally import file. One window serves one run and
// closes itself when the run is done.
#pragma once

#include "core/ui/ToolWindow.h"
#include "exchange/TallyExport.h"
#include "core/ui/WidgetsFwd.h"

class DateField;

class frmExport : public ToolWindow {
    Q_OBJECT
public:
    explicit frmExport(AppState& st, QWidget* parent = nullptr);

    // The export file's folder (the data folder unless a test sets another).
    QString folder;

    void ExportData();
    TallyExport::Choice choice() const;

    QCheckBox* chkMasters = nullptr;
    QCheckBox* chkPOS = nullptr;
    QCheckBox* chkWS = nullptr;
    QCheckBox* chkPur = nullptr;
    QCheckBox* chkRct = nullptr;
    QCheckBox* chkPay = nullptr;
    DateField* dtpFrDt = nullptr;
    DateField* dtpTodt = nullptr;
    QProgressBar* pg = nullptr;
    QProgressBar* pg1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblFile = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    bool Export_Ledgers();
    QStringList m_notes;  // of the last run: ledgers whose names were made distinct
};
