// What the fast-, slow- and non-moving item windows share: the dates, unit,
// rate basis, product group and godown, the build of the run of TempTbl1
// and the stock valuation's report with the window's heading and sort.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/MovingItems.h"

class QLineEdit;

class MovingItemsWindow : public StockReportFrame {
    Q_OBJECT
public:
    MovingItems::Choice choice() const;
    bool PopTemTbl();
    void cmdOk_Click();

    DateField* dtpFrDt = nullptr;
    DateField* dtpToDt = nullptr;

protected:
    MovingItemsWindow(AppState& st, QWidget* parent, const QString& name, MovingItems::Kind kind);

private:
    // The checks of Ok; false after the message.
    bool checks();
    bool refused(const QString& text, QWidget* focus, const QString& title = QStringLiteral("Validation Message"));

    MovingItems::Kind m_kind;
};
