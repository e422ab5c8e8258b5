#include "core/ui/MdlMiscUi.h"

#include <QListWidget>

namespace MdlMisc {

void PopPrdCombo(QListWidget* lst, const RecordList& rs, int& pos)
{
    if (!lst)
        return;
    pos = std::max(pos, 0);
    for (int added = 0; added < 10 && pos < rs.count(); ++added, ++pos)
        lst->addItem(rs.at(pos).value(QStringLiteral("PrdName")).toString());
}

}  // namespace MdlMisc
