/*
 * Lets the user run group sales for a period, choosing wholesale or POS and optionally the 3-inch
 * size. The constructor adds these controls to the common frame, choice() reads them together with
 * the dates, and Ok passes the result to runJob once the dates are accepted.
 */
#include "reports/ui/RptGrpSal.h"

#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using WindowBuild::named;

namespace {

RegisterWindow::Options groupOptions()
{
    RegisterWindow::Options o;
    o.dateFormat = QStringLiteral("dd-MM-yyyy");
    o.ok = QStringLiteral(">>  &Ok");
    o.close = QStringLiteral("X  &Close");
    return o;
}

}  // namespace

RptGrpSal::RptGrpSal(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptGrpSal"), QStringLiteral("Group Wise Sales Report"),
                     groupOptions())
{
    auto* frame = WindowBuild::choiceFrame(this, QStringLiteral("fraTransaction"), QStringLiteral("Transaction"),
                                           {{optWS, QStringLiteral("optWS"), QStringLiteral("Wholesale")},
                                            {optPOS, QStringLiteral("optPOS"), QStringLiteral("POS")}});
    body()->addWidget(frame);
    Chk3 = named<QCheckBox>(this, QStringLiteral("Chk3"), QStringLiteral("Report Size 3 Inch"));
    body()->addWidget(Chk3);
    optPOS->setChecked(true);
    // runJob still writes the report path into this label, so it is hidden rather than removed.
    lblRpt->hide();
}

MisRegisters::GroupChoice RptGrpSal::choice() const
{
    MisRegisters::GroupChoice c;
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    c.pos = optPOS->isChecked();
    c.threeInch = Chk3->isChecked();
    return c;
}

void RptGrpSal::cmdOk_Click()
{
    if (!checkDates(YearCheck::Common)) {
        // checkDates leaves the focus alone when From is after To, so it is set here. This also
        // overrides its choice when To lies before the year and From inside it: the focus ends on
        // From.
        if (DTPFrDt->date() > DTPToDt->date())
            DTPFrDt->setFocus();
        return;
    }
    runJob(MisRegisters::GroupSales(m_st, choice()));
}
