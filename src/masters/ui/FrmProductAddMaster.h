// "Add/Edit Product Add Master": the quick product add of the entry windows.
// The caller may fill the name parts cmbPrd1 to cmbPrd5 and the name TxtName;
// "&Save(F12)" stores the product with its units, opens its unit conversion,
// and with blnentrPur hands its id, name and code to frmParent.
#pragma once

#include "core/AppState.h"
#include "masters/ui/LookupParents.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <array>
#include <functional>

class FrmProductAddMaster : public QDialog {
    Q_OBJECT
public:
    explicit FrmProductAddMaster(AppState& st, QWidget* parent = nullptr);

    PrdSelParent* frmParent = nullptr;
    int blnentrPur = 0;

    QComboBox* cmbPrd1 = nullptr;
    QComboBox* cmbPrd2 = nullptr;
    QComboBox* cmbPrd3 = nullptr;
    QComboBox* cmbPrd4 = nullptr;
    QComboBox* cmbPrd5 = nullptr;
    QLineEdit* TxtName = nullptr;
    QLineEdit* txtPrdCode = nullptr;
    QComboBox* cboPrdGrpMn = nullptr;
    QComboBox* cboPrdGrp = nullptr;
    QComboBox* cboUnit1 = nullptr;
    QComboBox* cboUnit2 = nullptr;
    QComboBox* cboUnit3 = nullptr;
    QCheckBox* chkPrdNoCtrl = nullptr;
    QLineEdit* txtPrdIdMark = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Opens the unit conversion of the saved product; tests replace it.
    std::function<void(long long prdId)> openUnitCnv;

    // The id of the product saved last; 0 before a save.
    long long savedPrdId() const { return m_savedId; }

    void cmdSave_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QComboBox* part(int i) const { return m_parts[size_t(i - 1)]; }
    void loadLists();
    void partsChanged();

    AppState& m_st;
    std::array<QComboBox*, 5> m_parts{};
    std::array<QLabel*, 5> m_partLabels{};
    long long m_savedId = 0;
    bool m_nameTyped = false;
};
