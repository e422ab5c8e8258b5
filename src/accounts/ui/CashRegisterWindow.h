// The registers that hand a selection over the vouchers straight to their
// report file: receipts, payments, cash deposits and withdrawals, income and
// expenses. One window of a table of members: the period, the cash or bank
// account of the voucher header (or all), for receipts and payments one
// account of the lines, for receipts the sort order and the cheque deposit
// lists.
#pragma once

#include "accounts/CashRegisters.h"
#include "accounts/ui/RegisterReportWindow.h"

#include <functional>

class QComboBox;

class CashRegisterWindow : public RegisterReportWindow {
    Q_OBJECT
public:
    void cmdOk_Click() override;
    // The checks of a code box and a name box when the focus leaves them;
    // false keeps the focus there.
    bool txtaccount_Validate();
    bool cboAccount_Validate();
    bool txtlineaccount_Validate();
    bool cbolineaccount_Validate();
    // The ask the choices make.
    CashRegisters::Ask ask() const;

    QRadioButton* optall = nullptr;  // none on the deposit and withdrawal registers
    QRadioButton* optselected = nullptr;
    QLineEdit* txtaccount = nullptr;
    QComboBox* cboAccount = nullptr;
    QRadioButton* optlineall = nullptr;  // receipts and payments
    QRadioButton* optlineselected = nullptr;
    QLineEdit* txtlineaccount = nullptr;
    QComboBox* cbolineaccount = nullptr;
    QRadioButton* optSortDt = nullptr;  // receipts
    QRadioButton* optSortNo = nullptr;
    QComboBox* cmbList = nullptr;

protected:
    CashRegisterWindow(AppState& st, QWidget* parent, CashRegisters::Kind kind);

private:
    // The "All" / "Selected" options (where given) over the code and name
    // boxes, in the frame, added to the body.
    void addAccountFrame(QGroupBox* frame, QRadioButton* all, QRadioButton* selected, QLineEdit* code, QComboBox* name);
    // The options switch the boxes; a box left with what names no account
    // keeps the focus.
    void wireAccount(QRadioButton* all, QRadioButton* selected, QLineEdit* code, QComboBox* name,
                     const std::function<QStringList()>& groupTypes);
    bool validateCode(QLineEdit* code, QComboBox* name, const QStringList& groupTypes);
    bool validateName(QComboBox* name, QLineEdit* code);
    void chooseAll(QLineEdit* code, QComboBox* name);
    void chooseSelected(QLineEdit* code, QComboBox* name, const QStringList& groupTypes);
    QStringList headerTypes() const;

    CashRegisters::Kind m_kind;
    bool m_oneReport = false;  // income and expense: Ok stays off after a report
};

class frmRcptRegRpt : public CashRegisterWindow {
    Q_OBJECT
public:
    explicit frmRcptRegRpt(AppState& st, QWidget* parent = nullptr);
};

class frmPayRegRpt : public CashRegisterWindow {
    Q_OBJECT
public:
    explicit frmPayRegRpt(AppState& st, QWidget* parent = nullptr);
};

class frmCshDepRegRpt : public CashRegisterWindow {
    Q_OBJECT
public:
    explicit frmCshDepRegRpt(AppState& st, QWidget* parent = nullptr);
};

class frmCshWthRegRpt : public CashRegisterWindow {
    Q_OBJECT
public:
    explicit frmCshWthRegRpt(AppState& st, QWidget* parent = nullptr);
};

class frmIncoRpt : public CashRegisterWindow {
    Q_OBJECT
public:
    explicit frmIncoRpt(AppState& st, QWidget* parent = nullptr);
};

class frmExpeRpt : public CashRegisterWindow {
    Q_OBJECT
public:
    explicit frmExpeRpt(AppState& st, QWidget* parent = nullptr);
};
