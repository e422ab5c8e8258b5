// The parts the batch pop-ups share: the batch list with OK and Cancel under
// the header fields, and the list's columns as the logic lays them out.
#pragma once

#include "trade/BatchPopup.h"

#include <QList>

class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace BatchListUi {

struct Parts {
    QTreeWidget* list = nullptr;  // lvwClrQty
    QPushButton* ok = nullptr;    // cmdOk "OK"
    QPushButton* cancel = nullptr;
};
// The dialog placed and sized by a rectangle in twips.
void setTwipsGeometry(QDialog* dialog, int left, int top, int width, int height);
// The header's first row: the product's name and its unit after their
// captions (lblPrdName in column 1, LblUnit in column 3).
struct ProductRow {
    QLabel* name = nullptr;
    QLabel* unit = nullptr;
};
ProductRow productRow(QDialog* dialog, QGridLayout* header);
// Lays out the header fields, the list and the buttons in the dialog.
Parts build(QDialog* dialog, QGridLayout* header);

// Headers, widths (a width of 0 hides the column) and alignment.
void setColumns(QTreeWidget* list, const QList<BatchPopup::Column>& columns);

}  // namespace BatchListUi
