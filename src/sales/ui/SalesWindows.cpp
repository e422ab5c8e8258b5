/*
 * Puts the sales windows in the registry by name and keeps the e-way bill writer. Several names
 * share one class and differ in the variant passed with them: FrmSalesBillDG is FrmSalesBill with
 * GodownPerLine. Setter and getter work on one slot, so the getter answers the writer set last.
 */
#include "sales/ui/SalesWindows.h"

#include "core/ui/WindowRegistry.h"
#include "masters/ui/frmPrdRate.h"
#include "sales/ui/FrmActGrpDIsc.h"
#include "sales/ui/FrmCharityScheme.h"
#include "sales/ui/FrmSalesBill.h"
#include "sales/ui/FrmSalesPhrm.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/frmChngRate.h"
#include "sales/ui/frmSearchRate.h"

namespace SalesWindows {
namespace {
SalesEWayBill::Writer& writerSlot()
{
    // Built on the first call, so it is ready however early the setter runs; until one is set it
    // holds a default Writer.
    static SalesEWayBill::Writer w;
    return w;
}
}  // namespace

void registerAll()
{
    WindowRegistry::add<FrmSalesPhrmI>(QStringLiteral("FrmSalesPhrmI"));
    WindowRegistry::add<FrmActGrpDIsc>(QStringLiteral("FrmActGrpDIsc"));
    WindowRegistry::add<frmChngRate>(QStringLiteral("frmChngRate"));
    WindowRegistry::add<FrmCharityScheme>(QStringLiteral("FrmCharityScheme"));
    WindowRegistry::addKind<FrmSalesBill>(QStringLiteral("FrmSalesBill"), SalesBillDoc::Variant::OneGodown);
    WindowRegistry::addKind<FrmSalesBill>(QStringLiteral("FrmSalesBillDG"), SalesBillDoc::Variant::GodownPerLine);
    WindowRegistry::addKind<FrmSalesPhrm>(QStringLiteral("FrmSalesPhrm"), PharmaSalesDoc::Variant::Plain);
    WindowRegistry::addKind<FrmSalesPhrm>(QStringLiteral("FrmSalesPhrmDG"), PharmaSalesDoc::Variant::GodownPerLine);
    WindowRegistry::addKind<FrmSalesPhrm>(QStringLiteral("FrmSalPhrmAct"), PharmaSalesDoc::Variant::AccountPerLine);
    WindowRegistry::addKind<FrmSalesPhrm>(QStringLiteral("FrmSalPhrmN"), PharmaSalesDoc::Variant::ChosenAccount);
    // The masters window is handed the sales rate search as a function here.
    frmPrdRate::searchRate = &frmSearchRate::Pick;
}

void setEWayBillWriter(SalesEWayBill::Writer writer) { writerSlot() = std::move(writer); }

const SalesEWayBill::Writer& eWayBillWriter() { return writerSlot(); }

}  // namespace SalesWindows
