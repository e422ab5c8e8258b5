/*
 * Adds two window classes to WindowRegistry, each under a string key that is spelt like its class
 * name.
 */
#include "counter/ui/CounterWindows.h"

#include "core/ui/WindowRegistry.h"
#include "counter/ui/FrmSalCounter.h"
#include "counter/ui/frmQuotation.h"

namespace CounterWindows {

void registerAll()
{
    WindowRegistry::add<frmQuotation>(QStringLiteral("frmQuotation"));
    WindowRegistry::add<FrmSalCounter>(QStringLiteral("FrmSalCounter"));
}

}  // namespace CounterWindows
