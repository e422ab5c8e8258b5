// What the ledger and cash book screens share: their list's set-up from
// headings and widths in twips, and the drill-down from a line's voucher id
// by a click or Enter.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace LedgerListView {

// Report view, one line selectable, no editing; a width of 0 hides its
// column; columns rightFrom to rightTo are right-aligned.
void setUp(QTreeWidget* list, const QStringList& headings, const QList<int>& widthsInTwips, int rightFrom, int rightTo);

// Opens the voucher or document whose File1Id the line holds in the column;
// nothing for a line without one. A click or Enter on the list does it.
void drillDown(AppState& st, QTreeWidgetItem* item, int trnIdColumn);
void connectDrillDown(AppState& st, QTreeWidget* list, int trnIdColumn);

}  // namespace LedgerListView
