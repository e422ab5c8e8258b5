/*
 * Runs the date-wise register, or one of two variants picked by values in the opener's request.
 * The constructor and later requests set those values through takeArg, and Ok reads them at the
 * time of the run.
 */
#include "reports/ui/RptPhDtwse.h"

#include "core/ui/DateField.h"
#include "reports/SalesRegisters.h"

namespace {

RegisterWindow::Options dateWiseOptions()
{
    RegisterWindow::Options o;
    o.dateFormat = QStringLiteral("dd-MM-yyyy");
    o.runBox = RegisterWindow::RunBox::Reporting;
    return o;
}

}  // namespace

RptPhDtwse::RptPhDtwse(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptPhDtwse"), QStringLiteral("Date Wise Report"),
                     dateWiseOptions())
{
    takeArgs(req.args);
}

void RptPhDtwse::takeArg(const QByteArray& name, const QVariant& value)
{
    if (name == "intDailyCash")
        intDailyCash = value.toInt();
    else if (name == "intProSte")
        intProSte = value.toInt();
    else
        RegisterWindow::takeArg(name, value);
}

void RptPhDtwse::cmdOk_Click()
{
    if (!checkDates(YearCheck::DateWise))
        return;
    using V = SalesRegisters::DateWiseVariant;
    // Only the exact value 1 counts, and intDailyCash is tested first: with both set to 1 the
    // daily cash report runs.
    const V variant = intDailyCash == 1 ? V::DailyCash : intProSte == 1 ? V::ProfitStatement : V::Register;
    runJob(SalesRegisters::DateWise(m_st, variant, docKind(), DTPFrDt->date(), DTPToDt->date()));
}
