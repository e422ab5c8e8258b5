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
    WindowRegistry::add<FrmRecalc>(QStringLiteral("FrmRecalc"));
    WindowRegistry::add<frmGenYear>(QStringLiteral("frmGenYear"));
    WindowRegistry::add<frmUpBalStk>(QStringLiteral("frmUpBalStk"));
    WindowRegistry::add<frmUpDatPhrm>(QStringLiteral("frmUpDatPhrm"));
    WindowRegistry::add<frmStkNxtYr>(QStringLiteral("frmStkNxtYr"));
    WindowRegistry::add<frmReproc>(QStringLiteral("frmReproc"));
}

}  // namespace AdminWindows
