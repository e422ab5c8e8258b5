// The counter's new customer: the patient's and the doctor's names (and an
// address), saved as a patient row and a new open slip of the counter date.
#pragma once

#include "core/AppState.h"
#include "sales/CounterSlips.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmPatInfo : public QDialog {
    Q_OBJECT
public:
    FrmPatInfo(AppState& st, const QDate& counterDate, QWidget* parent = nullptr);

    int intDecide = 1;
    long long PatSPId = 0;
    bool blnAddNew = false;  // a slip was made
    CounterSlips::MadeSlip made;

    QLabel* LblSrNo = nullptr;
    QComboBox* CboDrName = nullptr;
    QComboBox* CboPatName = nullptr;
    QLineEdit *TxtAdd1 = nullptr, *TxtAdd2 = nullptr, *TxtAdd3 = nullptr, *TxtCity = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();

    AppState& m_st;
    QDate m_date;
    long long m_shownNo = 0;
};
