#include "core/ui/MdlMiscUi.h"

#include <QComboBox>
#include <QListWidget>

namespace MdlMisc {

namespace {

template <class Add>
void popPrd(const RecordList& rs, int& pos, Add&& add)
{
    pos = std::max(pos, 0);
    for (int added = 0; added < 10 && pos < rs.count(); ++added, ++pos)
        add(rs.at(pos).value(QStringLiteral("PrdName")).toString());
}

}  // namespace

void PopPrdCombo(QListWidget* lst, const RecordList& rs, int& pos)
{
    if (lst)
        popPrd(rs, pos, [lst](const QString& name) { lst->addItem(name); });
}

void PopPrdCombo(QComboBox* cbo, const RecordList& rs, int& pos)
{
    if (cbo)
        popPrd(rs, pos, [cbo](const QString& name) { cbo->addItem(name); });
}

}  // namespace MdlMisc
