// "Charity Scheme": the company's charity discount and service charges, in
// one row of CharitySet. Ok (and Esc) stores what is shown and closes.
#pragma once

#include "core/AppState.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class FrmCharityScheme : public QWidget {
    Q_OBJECT
public:
    explicit FrmCharityScheme(AppState& st, QWidget* parent = nullptr);

    void DispData();
    void cmdOk_Click();

    QCheckBox* ChkdiscReq = nullptr;
    QLineEdit* txtCardHolder = nullptr;
    QLineEdit* txtCardOther = nullptr;
    QPushButton* cmdOk = nullptr;

private:
    AppState& m_st;
};
