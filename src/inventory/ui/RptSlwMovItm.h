// "Slow Moving Items Report": the slow items between two dates (see MovingItemsWindow).
#pragma once

#include "inventory/ui/MovingItemsWindow.h"

class RptSlwMovItm : public MovingItemsWindow {
    Q_OBJECT
public:
    explicit RptSlwMovItm(AppState& st, QWidget* parent = nullptr)
        : MovingItemsWindow(st, parent, QStringLiteral("RptSlwMovItm"), MovingItems::Kind::Slow)
    {
    }
};
