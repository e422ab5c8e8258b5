// "Change Rate": replaces one tax percent of a tax type by another in the
// products' rate history from an effective date.
#pragma once

#include "core/ui/ToolWindow.h"

class QComboBox;
class DateField;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmChngRate : public ToolWindow {
    Q_OBJECT
public:
    explicit frmChngRate(AppState& st, QWidget* parent = nullptr);

    void cmdReplace_Click();

    DateField* DTPEffDt = nullptr;
    QComboBox* cmbTaxType = nullptr;
    QLineEdit* txtTaxOPer = nullptr;
    QLineEdit* txtTaxNPer = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* PgbPro = nullptr;
};
