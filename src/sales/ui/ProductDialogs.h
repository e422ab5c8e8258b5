// The product dialogs of the line grids: the picker frmSelectPrd seeded with
// the typed text, and the quick add FrmProductAddMaster filled with the
// parts of a name that is not in the master.
#pragma once

#include "core/AppState.h"
#include "sales/ProductChoice.h"

#include <QString>
#include <QStringList>
#include <functional>

class QTableView;
class QWidget;

namespace ProductDialogs {

// The picker, modal: the chosen product, or with none the text typed in it
// (empty when it was cancelled).
ProductChoice::Chosen Pick(AppState& st, QWidget* parent, const QString& seed);

// The shared product selection FrmPrdSelect over the window's grid, modal,
// seeded with the text: the product chosen (prdId 0 when none).
ProductChoice::Chosen Select(AppState& st, QWidget* window, QTableView* grid, const QString& seed);

// The quick add, modal: the saved product; prdId 0 when it was closed
// without saving.
ProductChoice::Chosen Add(AppState& st, QWidget* parent, const QStringList& parts, const QString& name);

// Both, with the note shown by `showNote`.
ProductChoice::Dialogs Make(AppState& st, QWidget* parent, std::function<void(const QString&)> showNote);

}  // namespace ProductDialogs
