// What the opening-balance window holds apart from its widgets: the cost
// centre shown, the opening stock value as typed or fetched, the difference
// of the totals last worked out and whether anything was typed since. The
// rows are the grid model's.
#pragma once

#include "core/DocFrame.h"

#include <QString>

struct OpenBalState : DocFrame::State {
    long long costId = 0;  // cost centre of the last Show; 0 when none
    int costIndex = -1;    // its entry in the list
    QString costName;
    QString stockText;      // the opening stock value as typed or fetched
    double difference = 0;  // credits less debits and stock, as shown
    bool changed = false;
};
