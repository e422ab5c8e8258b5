/*
 * Sets up MergeWindow for the Import kind, with frmSelCompFur as its picker's object name.
 */
#include "exchange/ui/FrmImp10To11.h"

FrmImp10To11::FrmImp10To11(AppState& st, QWidget* parent)
    : MergeWindow(st, CompanyMerge::Kind::Import, QStringLiteral("FrmImp10To11"),
                  QStringLiteral("Import Data From Lumetra 1.0"), QStringLiteral("frmSelCompFur"), parent)
{
}
