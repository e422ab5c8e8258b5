// The list-box helper of MdlMisc.
#pragma once

#include "core/PubRec.h"
#include "core/ui/WidgetsFwd.h"

namespace MdlMisc {

// Adds the PrdName of the product list's rows from pos onward, at most 10,
// and leaves pos on the row after the last one added (count() when the list
// ran out).
void PopPrdCombo(QListWidget* lst, const RecordList& rs, int& pos);
void PopPrdCombo(QComboBox* cbo, const RecordList& rs, int& pos);

}  // namespace MdlMisc
