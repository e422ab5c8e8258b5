#include "reports/ui/RptSummary.h"

#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "reports/SalesRegisters.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

RegisterWindow::Options summaryOptions()
{
    RegisterWindow::Options o;
    o.dateFormat = QStringLiteral("dd-MM-yyyy");
    return o;
}

}  // namespace

RptSummary::RptSummary(AppState& st, QWidget* parent)
    : RegisterWindow(st, parent, QStringLiteral("RptSummary"), QStringLiteral("Date Wise Sales Report"),
                     summaryOptions())
{
    chkExcise =
        WindowBuild::named<QCheckBox>(this, QStringLiteral("chkExcise"), QStringLiteral("Excise Manifacturing"));
    body()->addWidget(chkExcise);
}

void RptSummary::cmdOk_Click()
{
    if (!checkDates(YearCheck::DateWise))
        return;
    runJob(SalesRegisters::SalesSummary(m_st, docKind(), chkExcise->isChecked(), DTPFrDt->date(), DTPToDt->date()));
}
