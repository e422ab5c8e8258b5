/*
 * Adds the two purchase forms to WindowRegistry, each under the text of its class name.
 */
#include "purchase/ui/PurchaseWindows.h"

#include "core/ui/WindowRegistry.h"
#include "purchase/ui/FrmPurPhrmI.h"

namespace PurchaseWindows {

void registerAll()
{
    WindowRegistry::add<FrmPurPhrmI>(QStringLiteral("FrmPurPhrmI"));
    WindowRegistry::add<FrmPurPhrmDG>(QStringLiteral("FrmPurPhrmDG"));
}

}  // namespace PurchaseWindows
