// "Product Clean-up": lists the products that no document, opening stock or
// batch of any year uses, with tick boxes, and removes the ticked ones with
// their conversions, rates and other rows.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class FrmPrdCleanUp : public QWidget {
    Q_OBJECT
public:
    explicit FrmPrdCleanUp(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* lvwPrd = nullptr;
    QCheckBox* chkSelAll = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdFind_Click();
    void cmdDelete_Click();
    QList<long long> TickedIds() const;

private:
    AppState& m_st;
};
