/*
 * Fixes the shared merge window to the Merge kind and its names.
 */
#include "exchange/ui/frmMergePhrm.h"

frmMergePhrm::frmMergePhrm(AppState& st, QWidget* parent)
    : MergeWindow(st, CompanyMerge::Kind::Merge, QStringLiteral("frmMergePhrm"), QStringLiteral("Merge"),
                  QStringLiteral("frmSelCmpPhrm"), parent)
{
}
