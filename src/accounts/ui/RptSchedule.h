// The schedule window: the balances of the accounts of one group as on a
// date, to the schedule screen (FrmSchedule), the text printer
// ("Schedule.txt"), the printer through a report file or a text file. The
// outstanding lists of sundry debtors and creditors are the schedules of
// groups 4 and 5, fixed by their menu items.
#pragma once

#include "accounts/ui/FinalAccountsOutput.h"
#include "core/AppState.h"
#include "core/ui/LeaveChecks.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>

class FrmSchedule;
struct OpenRequest;

// The group is set by the menu items; an open window takes up the group of
// a later choice.
class RptSchedule : public FinalAccountsWindow, public TakesRequests {
    Q_OBJECT
public:
    RptSchedule(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
    explicit RptSchedule(AppState& st, QWidget* parent = nullptr);

    qlonglong actGrpId() const { return lngActGrpId; }
    // A group above 0 that exists is fixed and its boxes hidden; otherwise
    // the user chooses.
    void setActGrpId(qlonglong grpId);
    void takeRequest(const OpenRequest& req) override;

    bool txtActCode_Validate();
    bool cmbActName_Validate();
    // Builds the run of the chosen group and date into TBStd.
    bool Build();
    // The text print of the run.
    QString PrintSchedule() const;
    void cmdOk_Click();

    long long lngActGrpId = 0;
    long long grpChosen = 0;  // the group of the run; 0 for none
    long long lngTBWrkId = 0;
    ConnectionPtr cnDatWk;

    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;
    QLabel* lblActGrp = nullptr;
    QCheckBox* ChkPhone = nullptr;
    QLabel* lblRpt = nullptr;
    QPointer<FrmSchedule> screen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void printReport();

    LeaveChecks m_leave;
    bool m_busy = false;
};
