/*
 * Adds one tick box to RegisterWindow's form and, on Ok, passes the document kind, the tick and
 * the period to SalesRegisters::SalesSummary(), whose job runJob() carries out.
 */
#include "reports/ui/RptSummary.h"

#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "reports/SalesRegisters.h"

#include <QCheckBox>
#include <QVBoxLayout>

RptSummary::RptSummary(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptSummary"), QStringLiteral("Date Wise Sales Report"),
                     tableOptions("dd-MM-yyyy", true))
{
    chkExcise =
        WindowBuild::named<QCheckBox>(this, QStringLiteral("chkExcise"), QStringLiteral("Excise Manifacturing"));
    body()->addWidget(chkExcise);
}

void RptSummary::cmdOk_Click()
{
    // A period that checkDates() refuses ends here, before a job is made.
    if (!checkDates(YearCheck::DateWise))
        return;
    runJob(SalesRegisters::SalesSummary(m_st, docKind(), chkExcise->isChecked(), DTPFrDt->date(), DTPToDt->date()));
}
