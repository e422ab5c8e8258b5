// "LBT Report": the lines of a period's wholesale bills, sales returns,
// purchases or purchase returns with their VAT rate and, for LBT parties, the
// local body tax; printed as text or graphics, or written to a CSV file.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "tax/LocalBodyTax.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class DateField;

class rptLBT : public ReportWindow {
    Q_OBJECT
public:
    explicit rptLBT(AppState& st, QWidget* parent = nullptr);

    void DesignLvw();
    void PopLv();
    void cmdPrint_Click();
    LocalBodyTax::Kind kind() const;
    // The list as the print and the CSV file read it.
    LvwReport report(const QString& tag) const;

    DateField* DtpFrDate = nullptr;
    DateField* dtpToDate = nullptr;
    QRadioButton* optSal = nullptr;
    QRadioButton* optSalRtn = nullptr;
    QRadioButton* optPur = nullptr;
    QRadioButton* optPurRtn = nullptr;
    QRadioButton* OptTxtMode = nullptr;
    QRadioButton* OptGrphMode = nullptr;
    QRadioButton* OptExcelRpt = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdcancel = nullptr;
    QTreeWidget* LV = nullptr;
    QProgressBar* Pg = nullptr;

private:
};
