// Speed and months of the expiring-stock ticker of the sales and counter
// windows. Ok writes iSpeed and iExpMnth into the calling window (frmParent).
#pragma once

#include "core/AppState.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QRadioButton;
class QPushButton;

class FrmScrollSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmScrollSet(AppState& st, QWidget* parent = nullptr);

    QPointer<QObject> frmParent;  // the window whose ticker is set; its parent by default

    QLineEdit* TxtNoMnth = nullptr;
    QRadioButton* OptSlow = nullptr;
    QRadioButton* OptMedium = nullptr;
    QRadioButton* OptFast = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void ok();
};
