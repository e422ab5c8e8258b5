#include "accounts/ui/OpBalReportRun.h"

#include "accounts/OpeningBalances.h"
#include "core/Msg.h"

namespace OpBalReportRun {

namespace {
void informative(const QString& description, int number, const QString& source)
{
    Msg::show({QStringLiteral("Informative message"),
               description + QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') + source,
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
}
}  // namespace

void run(AppState& st, ReportRequest& cr)
{
    // The report joins the year's copy of the accounts; the window adds
    // accounts 13 and 14 and the master may have changed since the last copy.
    try {
        OpeningBalances::CopyAccountsToYear(st);
    } catch (const DbError& e) {
        informative(e.description(), e.number(), e.step());
    }
    try {
        cr.run();
    } catch (const ReportError& e) {
        if (e.number() == ReportError::FileMissing)
            Msg::show(
                {QStringLiteral("Informative message"), e.printingText(), Msg::Icon::Information, Msg::Ok, Msg::Ok});
        else
            informative(e.description(), e.number(), ReportError::source());
    }
}

}  // namespace OpBalReportRun
