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
    Pending(QTreeWidget* list, qsizetype count, Items items)
        : QObject(list), m_list(list), m_count(count), m_items(std::move(items))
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
            m_items(m_next, items);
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
    Items m_items;
};

Pending* pendingOf(QTreeWidget* list)
{
    return list->findChild<Pending*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

}  // namespace

void InSlices(QTreeWidget* list, qsizetype count, std::function<QTreeWidgetItem*(qsizetype)> item, qsizetype first)
{
    InSlices(
        list, count, [item = std::move(item)](qsizetype i, QList<QTreeWidgetItem*>& out) { out.append(item(i)); },
        first);
}

void InSlices(QTreeWidget* list, qsizetype count, Items items, qsizetype first)
{
    delete pendingOf(list);
    auto* p = new Pending(list, count, std::move(items));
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
