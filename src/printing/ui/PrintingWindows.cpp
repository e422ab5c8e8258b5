#include "printing/ui/PrintingWindows.h"

#include "core/MdlMisc.h"
#include "printing/ReportDefinition.h"
#include "printing/layouts/TextLayouts.h"

#include "core/ui/WindowRegistry.h"
#include "printing/ui/FrmDocCapSet.h"
#include "printing/ui/FrmFontSetOL.h"
#include "printing/ui/LvwPrint.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/frmPrnFrmt.h"
#include "printing/ui/frmPrntFrmt.h"
#include "printing/ui/RptLocMst.h"
#include "printing/ui/RptPhrmBill.h"
#include "printing/ui/RptPrdMst.h"
#include "printing/ui/StdBillPrint.h"
#include "printing/ui/frmContBillPrint.h"
#include "printing/ui/RptTermMst.h"
#include "printing/ui/RptVoucherWP.h"
#include "printing/ui/StockViewers.h"
#include "printing/ui/frmPrnFrmtSet.h"

namespace PrintingWindows {

void registerAll()
{
    ReportPreview::install();
    TextLayouts::RegisterAll();
    // Report files the engine has built in count as present for the print formats.
    MdlMisc::SetBuiltInReports([](const QString& name) { return ReportDefinition::find(name).has_value(); });
    LvwPrint::install();
    WindowRegistry::addEach<RptTermMst, RptLocMst, RptPrdMst, RptUnitMst, RptActMst, RptStkLog>();
    // The stock entry windows open these by name, the document in "lngTemp".
    WindowRegistry::add<RptPhrmStock>(QStringLiteral("RptPhrmStock"));
    WindowRegistry::add<RptStock>(QStringLiteral("RptStock"));
    WindowRegistry::addEach<frmPrntFrmt, frmPrnFrmt, frmPrnFrmtSet, FrmDocCapSet, FrmFontSetOL, frmContBillPrint>();
}

}  // namespace PrintingWindows
