// "Search Rate": the rate dates of a product and unit, for the product-rate
// window; Ok hands the chosen row's date and id back to it.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QDialog>

class frmPrdRate;
class QPushButton;
class QTreeWidget;

class frmSearchRate : public QDialog {
    Q_OBJECT
public:
    frmSearchRate(AppState& st, frmPrdRate* caller, QWidget* parent = nullptr);

    // Fills the list with the product's rate rows in the unit.
    void PopListView(long long lngPrdId, int intUnitId);
    void cmdOk_Click();
    QDate chosenDate() const { return m_date; }

    // How frmPrdRate opens the picker: filled, then shown modally.
    static void Pick(AppState& st, frmPrdRate& caller, long long prdId, int unitId);

    QTreeWidget* lvwDoc = nullptr;
    QPushButton* cmdOk = nullptr;      // cmdDoc(0)
    QPushButton* cmdCancel = nullptr;  // cmdDoc(1)

private:
    AppState& m_st;
    frmPrdRate* m_caller;
    QDate m_date;
};
