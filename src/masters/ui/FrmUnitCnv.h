// "Unit Conversion" of one product (lngPrdIdPub): its conversion rows, a
// quantity in the from-unit times the factor giving the quantity in the
// to-unit; rows are added and removed here and read again by the caller.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class FrmUnitCnv : public QDialog {
    Q_OBJECT
public:
    explicit FrmUnitCnv(AppState& st, QWidget* parent = nullptr);

    long long lngPrdIdPub = 0;

    QLineEdit* txtPrdName = nullptr;
    QTreeWidget* lvwCnv = nullptr;
    QComboBox* cboFrUnit = nullptr;
    QLineEdit* txtFactor = nullptr;
    QComboBox* cboToUnit = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadProduct();
    void cmdAdd_Click();
    void cmdDelete_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillList();
    AppState& m_st;
};
