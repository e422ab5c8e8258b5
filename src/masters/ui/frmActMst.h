// "Account Master": adds, edits, deletes and finds the accounts of the open
// company with their address, contacts, tax numbers and classifications.
// Edit and Delete ask the edit / delete password; accounts 1 to 30 can be
// edited but not deleted, and an account used in any year of the company is
// kept. The quick add of the entry windows (mdlAddNew::AddParty) opens it
// for a new party. Keys: F8 new, F2 edit, F3 delete, F9 search, F6 save,
// F7 cancel.
#pragma once

#include "masters/ui/MasterFormWindow.h"
#include "core/ui/WidgetsFwd.h"

struct Account;

class frmActMst : public MasterFormWindow {
    Q_OBJECT
public:
    explicit frmActMst(AppState& st, QWidget* parent = nullptr);

    QLineEdit* txtActName = nullptr;
    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbGrp = nullptr;
    QComboBox* CboMType = nullptr;
    QComboBox* cboActType = nullptr;
    QCheckBox* chkLBT = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QGroupBox* FrameActMst = nullptr;
    QLineEdit* TxtAdd1 = nullptr;
    QLineEdit* TxtAdd2 = nullptr;
    QLineEdit* TxtAdd3 = nullptr;
    QLineEdit* TxtCity = nullptr;
    QLineEdit* TxtPin = nullptr;
    QComboBox* cmbState = nullptr;
    QLineEdit* TxtState = nullptr;
    QLineEdit* TxtCountry = nullptr;
    QLineEdit* TxtPhoneR = nullptr;
    QLineEdit* TxtPhoneO = nullptr;
    QLineEdit* TxtMobile = nullptr;
    QLineEdit* TxtEmail = nullptr;
    QLineEdit* TxtMURL = nullptr;
    QLineEdit* TxtCSTNo = nullptr;
    QLineEdit* TxtBSTNo = nullptr;
    QLineEdit* TxtExRegNo = nullptr;
    QLineEdit* TxtEccNo = nullptr;
    QLineEdit* TxtExRng = nullptr;
    QLineEdit* TxtExDiv = nullptr;
    QLineEdit* TxtExCom = nullptr;
    QLineEdit* txtCP1 = nullptr;
    QLineEdit* txtCP2 = nullptr;
    QLineEdit* txtCP3 = nullptr;
    QLineEdit* txtEXT1 = nullptr;
    QLineEdit* txtEXT2 = nullptr;
    QLineEdit* txtEXT3 = nullptr;
    QLineEdit* txtEXT4 = nullptr;
    QLineEdit* txtEXT5 = nullptr;
    QComboBox* cmbArea = nullptr;
    QLineEdit* txtEXT6 = nullptr;

    void SetFieldLengths();
    void FillLists();
    void ResetAccountForm();
    bool ValidateAccount();
    bool SaveAccount();
    void SaveAccountDetails(const Account& a);
    bool ShowAccount();
    // True when no use of the shown account was found and it may go.
    bool AccountInUse();

    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdSave_Click() override;
    void cmdDel_Click() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resetForm() override { ResetAccountForm(); }
    bool showRow() override { return ShowAccount(); }

private:
    // Whether the user may edit or delete a saved account (a failed check says so under step).
    bool mayChange(const QString& step);
    QList<QLineEdit*> detailBoxes() const;
    QList<QWidget*> fields() const;
    Account gather() const;
    void setFieldsEnabled(bool on);
    void chooseByData(QComboBox* c, const QVariant& code);
};
