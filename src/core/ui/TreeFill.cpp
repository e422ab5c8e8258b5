#include "core/ui/TreeFill.h"

#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

namespace TreeFill {

namespace {

const char* const kName = "TreeFillPending";
constexpr qsizetype kSlice = 2000;

class Pending : public QObject {
public:
    Pending(QTreeWidget* list, qsizetype count, std::function<QTreeWidgetItem*(qsizetype)> item)
        : QObject(list), m_list(list), m_count(count), m_item(std::move(item))
    {
        setObjectName(QLatin1String(kName));
    }

    // Adds up to n more items; true while some remain.
    bool add(qsizetype n)
    {
        const qsizetype end = std::min(m_count, m_next + n);
        QList<QTreeWidgetItem*> items;
        items.reserve(end - m_next);
        for (; m_next < end; ++m_next)
            items.append(m_item(m_next));
        // Added together, the view lays them out once.
        m_list->addTopLevelItems(items);
        return m_next < m_count;
    }

    void later()
    {
        QTimer::singleShot(0, this, [this] {
            if (add(kSlice))
                later();
            else
                deleteLater();
        });
    }

private:
    QTreeWidget* m_list;
    qsizetype m_count;
    qsizetype m_next = 0;
    std::function<QTreeWidgetItem*(qsizetype)> m_item;
};

Pending* pendingOf(QTreeWidget* list)
{
    return list->findChild<Pending*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

}  // namespace

void InSlices(QTreeWidget* list, qsizetype count, std::function<QTreeWidgetItem*(qsizetype)> item, qsizetype first)
{
    delete pendingOf(list);
    auto* p = new Pending(list, count, std::move(item));
    if (p->add(first))
        p->later();
    else
        delete p;
}

void Finish(QTreeWidget* list)
{
    if (Pending* p = pendingOf(list)) {
        p->add(std::numeric_limits<qsizetype>::max() / 2);
        delete p;
    }
}

}  // namespace TreeFill
