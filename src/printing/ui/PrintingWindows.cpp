#include "printing/ui/PrintingWindows.h"

#include "core/ui/WindowRegistry.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/frmPrnFrmt.h"
#include "printing/ui/frmPrntFrmt.h"
#include "printing/ui/RptLocMst.h"
#include "printing/ui/RptTermMst.h"

namespace PrintingWindows {

void registerAll()
{
    ReportPreview::install();
    WindowRegistry::add<RptTermMst>(QStringLiteral("RptTermMst"));
    WindowRegistry::add<RptLocMst>(QStringLiteral("RptLocMst"));
    WindowRegistry::add<frmPrntFrmt>(QStringLiteral("frmPrntFrmt"));
    WindowRegistry::add<frmPrnFrmt>(QStringLiteral("frmPrnFrmt"));
}

}  // namespace PrintingWindows
