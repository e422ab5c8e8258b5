#include "accounts/ui/OpBalReportRun.h"

#include "accounts/OpeningBalances.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"

namespace OpBalReportRun {

namespace {
const QString kTitle = QStringLiteral("Informative message");
}  // namespace

void run(AppState& st, ReportRequest& cr)
{
    // The report joins the year's copy of the accounts; the window adds
    // accounts 13 and 14 and the master may have changed since the last copy.
    // A failed copy is shown and the report runs on what the copy holds.
    ErrorBox::guardWith([&] { OpeningBalances::CopyAccountsToYear(st); },
                        [](const DbError& e) { Msg::info(e.userText(QString(), DbError::Form::Described), kTitle); });
    try {
        cr.run();
    } catch (const ReportError& e) {
        if (e.number() == ReportError::FileMissing)
            Msg::info(e.printingText(), kTitle);
        else
            Msg::info(e.describedText(), kTitle);
    }
}

}  // namespace OpBalReportRun
