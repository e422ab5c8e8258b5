/*
 * Enters the admin windows in the WindowRegistry; a new one needs its header included here and its
 * class added to the list.
 */
#include "admin/ui/AdminWindows.h"

#include "admin/ui/FrmRecalc.h"
#include "admin/ui/frmGenYear.h"
#include "admin/ui/frmReproc.h"
#include "admin/ui/frmStkNxtYr.h"
#include "admin/ui/frmUpBalStk.h"
#include "admin/ui/frmUpDatPhrm.h"
#include "core/ui/WindowRegistry.h"

namespace AdminWindows {

void registerAll()
{
    WindowRegistry::addEach<FrmRecalc, frmGenYear, frmUpBalStk, frmUpDatPhrm, frmStkNxtYr, frmReproc>();
}

}  // namespace AdminWindows
