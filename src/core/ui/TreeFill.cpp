/*
 * Feeds a tree widget its top-level items in batches, the first before the call returns and the
 * rest from zero-delay timers. Both InSlices forms wrap their callback and end in Stream, which
 * hangs a Pending object on the list to carry the Source from one timer to the next. Stream and
 * Finish find that child by its object name.
 */
#include "core/ui/TreeFill.h"

#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <memory>

namespace TreeFill {

namespace {

const char* const kName = "TreeFillPending";
constexpr qsizetype kSlice = 2000;

class Pending : public QObject {
public:
    Pending(QTreeWidget* list, Source more) : QObject(list), m_list(list), m_more(std::move(more))
    {
        setObjectName(QLatin1String(kName));
    }

    // Adds up to n more entries; true while some remain.
    bool add(qsizetype n)
    {
        QList<QTreeWidgetItem*> items;
        const bool more = m_more(n, items);
        // Added together, the view lays them out once.
        m_list->addTopLevelItems(items);
        return more;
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
    Source m_more;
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
    // Shared, so the position lasts from one call to the next and stays common to copies of the
    // Source.
    auto next = std::make_shared<qsizetype>(0);
    Stream(
        list,
        [count, next, items = std::move(items)](qsizetype n, QList<QTreeWidgetItem*>& out) {
            // With count 1200, a first batch of 500 ends at 500; the next slice ends at min(1200,
            // 2500) = 1200 and reports that none remain.
            const qsizetype end = std::min(count, *next + n);
            out.reserve(end - *next);
            for (; *next < end; ++*next)
                items(*next, out);
            return *next < count;
        },
        first);
}

void Stream(QTreeWidget* list, Source more, qsizetype first)
{
    // Deleting the old Pending also cancels its queued timer, so its entries cannot land among the
    // new ones.
    delete pendingOf(list);
    auto* p = new Pending(list, std::move(more));
    if (p->add(first))
        p->later();
    else
        delete p;
}

void Finish(QTreeWidget* list)
{
    if (Pending* p = pendingOf(list)) {
        // Half the maximum, because InSlices adds n to its position and the full maximum would
        // overflow.
        p->add(std::numeric_limits<qsizetype>::max() / 2);
        delete p;
    }
}

}  // namespace TreeFill
