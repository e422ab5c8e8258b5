// "Report": any rows of named fields as a list, numeric columns right-aligned
// and optionally totalled, printed as text or graphics or written to CSV.
// The caller sets the public members and shows it; it fills itself once.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "tax/ListReportData.h"
#include "core/ui/WidgetsFwd.h"

#include <QDate>
#include <QPointer>

#include <functional>

class rptLX : public ReportWindow {
    Q_OBJECT
public:
    explicit rptLX(AppState& st, QWidget* parent = nullptr);

    QPointer<QWidget> frmParent;
    QString strRptTitle;
    QDate dtFr;
    QDate dtTo;
    QString strTotal;
    ListReportData::Table rsRpt;
    int intDecideScr = 0;

    void Populating();
    void cmdPrint_Click();
    void cmdExport_Click();
    void cmdPrintSet_Click();
    // The list as the print and the CSV file read it, headed by the title.
    LvwReport report() const;

    QLabel* lblHdng = nullptr;
    QTreeWidget* lvwLedger = nullptr;
    QRadioButton* optGrMode = nullptr;
    QRadioButton* optTxMode = nullptr;
    QRadioButton* optLandScape = nullptr;
    QRadioButton* optPortate = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintSet = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void load();
    void widen(int column, const QString& text);
};
