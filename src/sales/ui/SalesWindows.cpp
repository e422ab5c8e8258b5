#include "sales/ui/SalesWindows.h"

#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesPhrmI.h"

namespace SalesWindows {
namespace {
SalesEWayBill::Writer& writerSlot()
{
    static SalesEWayBill::Writer w;
    return w;
}
}  // namespace

void registerAll()
{
    WindowRegistry::add(QStringLiteral("FrmSalesPhrmI"), [](AppState& st, const OpenRequest& req) -> QWidget* {
        auto* w = new FrmSalesPhrmI(st, req);
        w->wireChallans();
        return w;
    });
}

void setEWayBillWriter(SalesEWayBill::Writer writer) { writerSlot() = std::move(writer); }

const SalesEWayBill::Writer& eWayBillWriter() { return writerSlot(); }

}  // namespace SalesWindows
