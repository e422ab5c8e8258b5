// "Fast Moving Items Report": the fast items between two dates (see MovingItemsWindow).
#pragma once

#include "inventory/ui/MovingItemsWindow.h"

class RptFstMovItm : public MovingItemsWindow {
    Q_OBJECT
public:
    explicit RptFstMovItm(AppState& st, QWidget* parent = nullptr)
        : MovingItemsWindow(st, parent, QStringLiteral("RptFstMovItm"), MovingItems::Kind::Fast)
    {
    }
};
