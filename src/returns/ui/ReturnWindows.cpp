/*
 * Enters the three return window classes in the window registry, each under a string equal to its
 * class name.
 */
#include "returns/ui/ReturnWindows.h"

#include "core/ui/WindowRegistry.h"
#include "returns/ui/FrmRetPhrm.h"

namespace ReturnWindows {

void registerAll()
{
    WindowRegistry::add<FrmSalRetPhrm>(QStringLiteral("FrmSalRetPhrm"));
    WindowRegistry::add<FrmPurRetPhrm>(QStringLiteral("FrmPurRetPhrm"));
    WindowRegistry::add<FrmPurRetPhrmDG>(QStringLiteral("FrmPurRetPhrmDG"));
}

}  // namespace ReturnWindows
