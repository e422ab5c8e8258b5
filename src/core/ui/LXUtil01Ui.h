// The window helpers of LXUtil01: choosing a list entry by text or item
// data, the default dates of a new document and the company's
// customisation of an entry window.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QString>

namespace LXUtil01 {

// A text: the first entry whose text, trimmed and in capitals, equals the
// text so treated; when none does, the text goes into the box's edit field
// (a drop-down list has none and says so). No text and itemData above 0: the
// first entry with that item data (none: the choice stays). Otherwise no
// entry is chosen.
void SelectComboText(QComboBox* cbo, long long itemData, const QString& text);
// Every date picker of the window gets the default date of a new document
// (DefaultDate).
void SetDefaultDates(const AppState& st, QWidget* window, const QDate& today = QDate::currentDate());
// Applies the company's customisation rows of the document kind: a row of
// type "FG" hides column Val(CtrlName2) of the grid "Fg" when Required is 0,
// else gives it the header CtrlCaption; any other row shows or hides the
// controls named CtrlName, CtrlName2 and CtrlLblname by Required and gives the
// label CtrlLblname the caption CtrlCaption. A failed read is shown and
// leaves the window as it is.
void ApplyFormCustomisation(AppState& st, QWidget* window, int docId);

}  // namespace LXUtil01
