/*
 * Enters the FrmGdn191 window in the window registry under its class name.
 */
#include "inventory/ui/TransferWindows.h"

#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmGdn191.h"

namespace TransferWindows {

void registerAll() { WindowRegistry::add<FrmGdn191>(QStringLiteral("FrmGdn191")); }

}  // namespace TransferWindows
