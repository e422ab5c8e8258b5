// Which document types the stock movement report counts as issues and
// receipts (gstrStkOutTypes, gstrStkInTypes).
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class FrmTransOpt : public QDialog {
    Q_OBJECT
public:
    explicit FrmTransOpt(AppState& st, QWidget* parent = nullptr);

    QCheckBox* chkDC = nullptr;
    QCheckBox* chkGRN = nullptr;
    QCheckBox* chkSale = nullptr;
    QCheckBox* chkSalRet = nullptr;
    QCheckBox* chkPur = nullptr;
    QCheckBox* chkPurRet = nullptr;
    QCheckBox* chkShort = nullptr;
    QCheckBox* chkExcess = nullptr;
    QCheckBox* chkOpStk = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void ok();
    AppState& m_st;
};
