/*
 * Fills a combo box with an entry for all cost centres, followed by those read from the given
 * connection.
 */
#include "core/ui/LibProc04Ui.h"
#include "core/ui/ErrorBox.h"

#include "core/LibFun01.h"
#include "core/LibProc04.h"
#include "core/Msg.h"

#include <QComboBox>

namespace LibProc04 {

bool PopCostCombo(QComboBox* cbo, Connection& cnMst)
{
    // The rows are collected outside the lambda, so a failure is reported before the box is
    // touched.
    QList<CostCentre> rows;
    if (!ErrorBox::guardWith([&] { rows = CostCentres(cnMst); },
                             [&](const DbError& e) { LibFun01::ShowReadError(e, cnMst.name()); }))
        return false;
    if (rows.isEmpty()) {
        Msg::info(MsgNoCostCentre);
        return false;
    }
    cbo->clear();
    cbo->addItem(AllCostCentres, 0);
    for (const CostCentre& c : rows)
        cbo->addItem(c.name, c.id);
    return true;
}

}  // namespace LibProc04
