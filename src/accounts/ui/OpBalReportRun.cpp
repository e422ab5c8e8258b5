#include "accounts/ui/OpBalReportRun.h"

#include "accounts/OpeningBalances.h"
#include "core/Msg.h"

namespace OpBalReportRun {

namespace {
void informative(const QString& description, int number, const QString& source)
{
    Msg::info(description + QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') + source,
              QStringLiteral("Informative message"));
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
            Msg::info(e.printingText(), QStringLiteral("Informative message"));
        else
            informative(e.description(), e.number(), ReportError::source());
    }
}

}  // namespace OpBalReportRun
