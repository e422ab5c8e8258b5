// The tree of the companies with their financial years under them, as the
// company choice and the company deletion show it. A company's item keeps
// "N" and its NewId, a year's "O" and its OldId.
#pragma once

#include "core/AppStart.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class QWidget;

namespace CompanyYearTree {

// The tree, named TvwNewOld, without a header.
QTreeWidget* make(QWidget* parent);

// Fills the tree afresh from the companies; eachYear sees every year's item
// as it is added. A failed read shows its box under step and leaves what was
// read.
void fill(AppState& st, QTreeWidget* tree, const QString& step,
          const std::function<void(QTreeWidgetItem*, const AppStart::Company&, const AppStart::Year&)>& eachYear = {});

// The item's key ("N..." or "O...") and the id the key carries.
QString keyOf(const QTreeWidgetItem* item);
int idOf(const QTreeWidgetItem* item);

}  // namespace CompanyYearTree
