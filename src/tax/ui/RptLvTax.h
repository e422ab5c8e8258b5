// "Tax Report": the bill-wise tax register window. The selection dialog
// gives it the period, kind and party; it lays out the chosen columns and
// fills itself once, then only prints, exports or closes.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "tax/TaxRegister.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>

#include <functional>
#include <memory>

class RptLvTax : public ReportWindow {
    Q_OBJECT
public:
    explicit RptLvTax(AppState& st, QWidget* parent = nullptr);

    // Set before Load.
    QDate FrDate, ToDate;
    int intOptType = 0;
    long long lngPartyId = 0;
    QString strPartyName;
    long lngRGRpt = 0;
    int abChoice = 0;
    QPointer<QProgressBar> Pg;  // the selection dialog's progress bar

    // Heading, columns and rows; runs once.
    void Load();
    void cmdPrint_Click();
    void cmdCSV_Click();
    void cmdPrnSet_Click();
    // The list as the print and the CSV file read it.
    LvwReport report() const;

    QLabel* lblHd = nullptr;
    QTreeWidget* lvwsales = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton* optText = nullptr;
    QRadioButton* optWinMode = nullptr;
    QGroupBox* frPaperMode = nullptr;
    QRadioButton* optPortate = nullptr;
    QRadioButton* optLandscape = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrnSet = nullptr;
    QPushButton* cmdCSV = nullptr;
    QPushButton* cmdOk = nullptr;

private:
    TaxRegister::Params params() const;
    // The first bills at once, the rest read and shown from the event loop.
    void fill(const std::shared_ptr<TaxRegister::Walk>& walk);

    bool m_loaded = false;
};
