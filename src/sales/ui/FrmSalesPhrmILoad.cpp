// The sales window on a loaded bill: the amount it was saved with.
#include "core/LibFun01.h"
#include "sales/ui/FrmSalesPhrmI.h"

void FrmSalesPhrmI::KeepLoadedNet()
{
    // Neither the return nor the rounding, wherever the tax is.
    const SalesFooter::Totals& t = state.totals;
    state.dblLoadedNet = LibFun01::RoundAmount(t.gross - t.fields.discVal + t.fields.taxVal + t.fields.aoVal -
                                               t.fields.loVal + t.fields.fgVal);
}
