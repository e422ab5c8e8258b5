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
    WindowRegistry::add<frmExport>(QStringLiteral("frmExport"));
    WindowRegistry::add<FrmModPrd>(QStringLiteral("FrmModPrd"));
    WindowRegistry::add<FrmImpPrd>(QStringLiteral("FrmImpPrd"));
    WindowRegistry::add<frmDataManage>(QStringLiteral("frmDataManage"));
    WindowRegistry::add<frmDatERP>(QStringLiteral("frmDatERP"));
    WindowRegistry::add<FrmTallyActAmt>(QStringLiteral("FrmTallyActAmt"));
    WindowRegistry::add<FrmPrdMstUpdate>(QStringLiteral("FrmPrdMstUpdate"));
    WindowRegistry::add<frmMergePhrm>(QStringLiteral("frmMergePhrm"));
    WindowRegistry::add<FrmImp10To11>(QStringLiteral("FrmImp10To11"));
}

}  // namespace ExchangeWindows
