/*
 * Connects the core to its windows and to the system's printers. registerAll() enters the window
 * classes in the registry and hands over two callables, for the printer names and for the edit
 * password. The default printer is set up apart from them, in useSystemDefaultPrinter().
 */
#include "core/ui/CoreWindows.h"

#include "core/KVChkRgt.h"
#include "core/MdlMisc.h"
#include "core/ui/FrmScrollSet.h"
#include "core/ui/FrmTransOpt.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/frmBackUp.h"
#include "core/ui/frmCmpEdtPharma.h"
#include "core/ui/frmCompInfo.h"
#include "core/ui/frmCompPref.h"
#include "core/ui/frmDelCmpPhrm.h"
#include "core/ui/frmEdtDelPass.h"
#include "core/ui/frmEntryFormSet.h"
#include "core/ui/frmFormDef.h"
#include "core/ui/frmLclCostSet.h"
#include "core/ui/frmRestore.h"
#include "core/ui/frmUserMst.h"
#include "core/ui/frmUserRights.h"

#include <QPrinterInfo>

namespace CoreWindows {

void registerAll()
{
    WindowRegistry::addEach<frmUserMst, frmUserRights, frmCompPref, frmEntryFormSet, frmFormDef, frmLclCostSet,
                            FrmScrollSet, FrmTransOpt, frmCompInfo, frmCmpEdtPharma, frmDelCmpPhrm, frmBackUp,
                            frmRestore>();
    // A callable is passed rather than a list, so the names are fetched when it runs and not at
    // registration.
    MdlMisc::SetPrinterLister([] { return QPrinterInfo::availablePrinterNames(); });
    KVChkRgt::SetEditPasswordPrompt([] { return frmEdtDelPass::Ask(); });
}

void useSystemDefaultPrinter()
{
    MdlMisc::SetDefaultPrinter([] { return QPrinterInfo::defaultPrinterName(); });
}

}  // namespace CoreWindows
