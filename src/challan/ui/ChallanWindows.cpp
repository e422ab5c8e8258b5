/*
 * Ties window names to the two challan form classes; the names ending in DG go through a factory,
 * because their kind must be passed explicitly as the fourth constructor argument, after a null
 * parent.
 */
#include "challan/ui/ChallanWindows.h"

#include "core/ui/WindowRegistry.h"
#include "challan/ui/FrmDCPhrm.h"
#include "challan/ui/frmDC.h"

namespace ChallanWindows {

void registerAll()
{
    WindowRegistry::add<FrmDCPhrm>(QStringLiteral("FrmDCPhrm"));
    WindowRegistry::add(QStringLiteral("FrmDCPhrmDG"), [](AppState& st, const OpenRequest& req) -> QWidget* {
        return new FrmDCPhrm(st, req, nullptr, FrmDCPhrm::GodownPerLine());
    });
    WindowRegistry::add<frmDC>(QStringLiteral("frmDC"));
    WindowRegistry::add(QStringLiteral("frmDCDG"), [](AppState& st, const OpenRequest& req) -> QWidget* {
        return new frmDC(st, req, nullptr, frmDC::GodownPerLine());
    });
}

}  // namespace ChallanWindows
