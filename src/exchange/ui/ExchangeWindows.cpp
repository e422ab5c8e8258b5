/*
 * Passes this module's window classes to WindowRegistry in one call. A class left out of the list
 * in registerAll is not handed over here, so a new exchange window needs both its header and an
 * entry.
 */
#include "exchange/ui/ExchangeWindows.h"

#include "core/ui/WindowRegistry.h"
#include "exchange/ui/FrmImp10To11.h"
#include "exchange/ui/FrmImpPrd.h"
#include "exchange/ui/FrmModPrd.h"
#include "exchange/ui/FrmPrdMstUpdate.h"
#include "exchange/ui/FrmTallyActAmt.h"
#include "exchange/ui/frmDatERP.h"
#include "exchange/ui/frmDataManage.h"
#include "exchange/ui/frmExport.h"
#include "exchange/ui/frmMergePhrm.h"

namespace ExchangeWindows {

void registerAll()
{
    WindowRegistry::addEach<frmExport, FrmModPrd, FrmImpPrd, frmDataManage, frmDatERP, FrmTallyActAmt, FrmPrdMstUpdate,
                            frmMergePhrm, FrmImp10To11>();
}

}  // namespace ExchangeWindows
