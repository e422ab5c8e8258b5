// What the opening-stock window holds apart from its widgets: the lines of
// the grid, the selection shown page by page, the stored lines taken out,
// the godown and cost centre taken and the product the search box found.
#pragma once

#include "core/DocFrame.h"
#include "inventory/OpStkLines.h"
#include "inventory/OpeningStockLoad.h"
#include "inventory/OpeningStockSave.h"

#include <QList>
#include <QString>

struct OpStkState : DocFrame::State {
    QList<OpStkLines::Line> lines{OpStkLines::Line()};  // the last one is the empty entry line
    OpeningStockLoad::Selection sel;
    QList<OpeningStockSave::Removed> removed;
    bool shown = false;       // a stored selection is shown
    bool viewOnly = true;     // shown and not yet opened for editing
    long long lastGdnId = 0;  // the godown and cost centre last taken in their boxes
    long long lastCostId = 0;
    long long srchPrdId = 0;  // the search box's product
    QString srchName;         // the text srchPrdId was found for
};
