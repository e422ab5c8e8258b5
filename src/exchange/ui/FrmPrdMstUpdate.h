// "Update Product": links products that have no name parts to the parts of
// their names.
#pragma once

#include "core/AppState.h"

#include <QWidget>

class QProgressBar;
class QPushButton;

class FrmPrdMstUpdate : public QWidget {
    Q_OBJECT
public:
    explicit FrmPrdMstUpdate(AppState& st, QWidget* parent = nullptr);

    void cmdPrdChk_Click();

    QProgressBar* Pg = nullptr;
    QPushButton* cmdPrdChk = nullptr;

private:
    AppState& m_st;
};
