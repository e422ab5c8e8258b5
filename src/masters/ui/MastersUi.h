// Small pieces the product and lookup windows share: the error box of a
// failed step, showing a window in the main window, the document lists of
// the search dialogs and the refresh of the shared product lists.
#pragma once

#include "core/AppState.h"
#include "core/DbError.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowBuild.h"
#include "masters/ProductData.h"
#include "core/ui/WidgetsFwd.h"

#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <functional>

class ProductListModel;

namespace MastersUi {

// Shows a window in the main window's document area, or on its own when there is none.
void showWindow(AppState& st, QWidget* w);

// Reads the shared product lists again after products changed.
void requeryProductLists(AppState& st);

// A pick dialog's body: the list above "&Select" and "&Close"; a header click
// sorts by that column as text, and a double click selects.
struct PickButtons {
    QPushButton* select;
    QPushButton* close;
};
PickButtons pickDialog(QDialog* d, QTreeWidget* list, const QSize& size, const std::function<void()>& select);

// A field and its caption side by side in a grid row: the caption (the
// field its buddy) at column, the field after it over span columns.
void addCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span = 1);

// A product's name parts, groups and units as its window's lists show them
// for a save.
ProductTexts typedTexts(const std::array<QComboBox*, 5>& parts, const QComboBox* mainGroup, const QComboBox* subGroup,
                        const std::array<const QComboBox*, 3>& units);

// An editable list box that takes only its own items (the part lists).
QComboBox* editableCombo(QWidget* parent, const QString& name);

// Role of an item's sort key (a column sorts by it when set).
inline constexpr int SortRole = Qt::UserRole + 1;

// A list-view item whose columns may sort by a key other than their text.
class ListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// A list of documents with a header per column; hidden columns keep the
// values the dialogs hand back.
QTreeWidget* makeList(QWidget* parent, const QString& name, const QStringList& headers, const QList<int>& hidden);

// A product list over the model: whole rows chosen, one at a time, fixed row
// height so tens of thousands of rows cost nothing to show.
QTableView* makeProductView(QWidget* parent, const QString& name, ProductListModel* model);
// Makes the row current and selected, and scrolls to it.
void chooseRow(QTableView* view, int row);
// Moves the current row of the list by a navigation key pressed in a search
// box (up, down, page up, page down); false for other keys.
bool moveByKey(QTableView* view, int key);

}  // namespace MastersUi
