// What the account-group definition window holds apart from its widgets: the
// definitions its list shows, the rows of the grid, the stored rows taken
// out of it and whether the grid takes edits.
#pragma once

#include "core/DocFrame.h"
#include "trade/GroupRates.h"

#include <QList>

struct ActGrpDiscState : DocFrame::State {
    QList<GroupRates::Definition> defs;                 // in the list's order
    QList<GroupRates::Line> lines{GroupRates::Line()};  // the last one is the empty row for the next product
    QList<long long> removed;                           // AGDIds of stored rows taken out, deleted by the next save
    bool editable = false;
};
