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
    static SalesEWayBill::Writer w;
    return w;
}

// One window class opened in one of its kinds under that kind's name.
template <class W, class Kind>
void addKindWindow(const QString& name, Kind kind)
{
    WindowRegistry::add(name,
                        [kind](AppState& st, const OpenRequest& req) -> QWidget* { return new W(st, req, kind); });
}
}  // namespace

void registerAll()
{
    WindowRegistry::add<FrmSalesPhrmI>(QStringLiteral("FrmSalesPhrmI"));
    WindowRegistry::add<FrmActGrpDIsc>(QStringLiteral("FrmActGrpDIsc"));
    WindowRegistry::add<frmChngRate>(QStringLiteral("frmChngRate"));
    WindowRegistry::add<FrmCharityScheme>(QStringLiteral("FrmCharityScheme"));
    addKindWindow<FrmSalesBill>(QStringLiteral("FrmSalesBill"), SalesBillDoc::Variant::OneGodown);
    addKindWindow<FrmSalesBill>(QStringLiteral("FrmSalesBillDG"), SalesBillDoc::Variant::GodownPerLine);
    addKindWindow<FrmSalesPhrm>(QStringLiteral("FrmSalesPhrm"), PharmaSalesDoc::Variant::Plain);
    addKindWindow<FrmSalesPhrm>(QStringLiteral("FrmSalesPhrmDG"), PharmaSalesDoc::Variant::GodownPerLine);
    addKindWindow<FrmSalesPhrm>(QStringLiteral("FrmSalPhrmAct"), PharmaSalesDoc::Variant::AccountPerLine);
    addKindWindow<FrmSalesPhrm>(QStringLiteral("FrmSalPhrmN"), PharmaSalesDoc::Variant::ChosenAccount);
    frmPrdRate::searchRate = &frmSearchRate::Pick;
}

void setEWayBillWriter(SalesEWayBill::Writer writer) { writerSlot() = std::move(writer); }

const SalesEWayBill::Writer& eWayBillWriter() { return writerSlot(); }

}  // namespace SalesWindows
