// The sales window on a loaded bill: the amount it was saved with.
#include "core/LibFun01.h"
#include "sales/ui/FrmSalesPhrmI.h"

#include <QLabel>
#include <QLineEdit>

void FrmSalesPhrmI::KeepLoadedNet()
{
    using LibFun01::Val;
    // Neither the return nor the rounding, wherever the tax is.
    state.dblLoadedNet =
        LibFun01::RoundAmount(Val(LblGross->text()) - Val(TxtDiscVal->text()) + Val(TxtSTaxVal->text()) +
                              Val(TxtAOVal->text()) - Val(TxtLOVal->text()) + Val(TxtFGVal->text()));
}
