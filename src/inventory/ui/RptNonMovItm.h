// "Non Moving Items Report": the non-moving items between two dates (see MovingItemsWindow).
#pragma once

#include "inventory/ui/MovingItemsWindow.h"

class RptNonMovItm : public MovingItemsWindow {
    Q_OBJECT
public:
    explicit RptNonMovItm(AppState& st, QWidget* parent = nullptr)
        : MovingItemsWindow(st, parent, QStringLiteral("RptNonMovItm"), MovingItems::Kind::NonMoving)
    {
    }
};
