// The patient's and the doctor's names (and an address). For the counter a
// new customer: a patient row and a new open slip of the counter date. For
// a bill on screen: the bill's patient row.
#pragma once

#include "core/AppState.h"
#include "counter/CounterSlips.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmPatInfo : public QDialog {
    Q_OBJECT
public:
    enum Mode { NoMode = 0, CounterMode = 1, BillMode = 2 };
    // date: the counter's, or the bill's; patSpId: the bill shown (0 when
    // it is not saved yet).
    FrmPatInfo(AppState& st, const QDate& date, int decide = CounterMode, long long patSpId = 0,
               QWidget* parent = nullptr);

    const int intDecide;
    const long long PatSPId;
    bool blnAddNew = false;  // a slip was made
    CounterSlips::MadeSlip made;
    // Bill mode: the details saved (the dialog stays open) and the bill's row.
    bool saved = false;
    CounterSlips::Patient savedPatient;
    long long lngSalPatId = 0;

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
