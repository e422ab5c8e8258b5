// Fills a long list window in slices: the first page at once, so the window
// shows it without waiting, the rest a slice at a time from the event loop.
#pragma once

#include <QList>

#include <functional>
#include "core/ui/WidgetsFwd.h"

namespace TreeFill {

// Adds count top-level items to the list, item(i) making item i without a
// parent: the first `first` at once, the others later in order. A new fill
// drops what an earlier one of the list left pending.
void InSlices(QTreeWidget* list, qsizetype count, std::function<QTreeWidgetItem*(qsizetype)> item,
              qsizetype first = 500);

// The same where entry i gives several items (a row and the lines under it):
// items(i, out) appends them to out.
using Items = std::function<void(qsizetype, QList<QTreeWidgetItem*>&)>;
void InSlices(QTreeWidget* list, qsizetype count, Items items, qsizetype first = 500);

// An open-ended fill, for a run read a page at a time: more(n, out) appends
// the items of up to n more entries and says whether any remain. The first
// `first` entries come at once, the others later in order.
using Source = std::function<bool(qsizetype, QList<QTreeWidgetItem*>&)>;
void Stream(QTreeWidget* list, Source more, qsizetype first = 500);

// Adds at once what is still pending, before the list is read whole.
void Finish(QTreeWidget* list);

}  // namespace TreeFill
