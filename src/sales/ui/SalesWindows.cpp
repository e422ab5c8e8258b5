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

void registerAll() { WindowRegistry::add<FrmSalesPhrmI>(QStringLiteral("FrmSalesPhrmI")); }

void setEWayBillWriter(SalesEWayBill::Writer writer) { writerSlot() = std::move(writer); }

const SalesEWayBill::Writer& eWayBillWriter() { return writerSlot(); }

}  // namespace SalesWindows
