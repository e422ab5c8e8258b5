// "Account Master": adds, edits, deletes and finds the accounts of the open
// company with their address, contacts, tax numbers and classifications.
// Edit and Delete ask the edit / delete password; accounts 1 to 30 can be
// edited but not deleted, and an account used in any year of the company is
// kept. The quick add of the entry windows (mdlAddNew::AddParty) opens it
// for a new party. Keys: F8 new, F2 edit, F3 delete, F9 search, F6 save,
// F7 cancel.
#pragma once

#include "core/AppState.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct Account;

class frmActMst : public QWidget {
    Q_OBJECT
public:
    explicit frmActMst(AppState& st, QWidget* parent = nullptr);

    QLabel* lblId = nullptr;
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
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;

    // Shows the search dialog over this window and gives the id picked, 0
    // for none; tests may replace it.
    std::function<long long()> openSearch;

    bool adding() const { return m_adding; }

    void SetFieldLengths();
    void FillLists();
    void ResetAccountForm();
    bool ValidateAccount();
    bool SaveAccount();
    void SaveAccountDetails(const Account& a);
    bool ShowAccount();
    // True when no use of the shown account was found and it may go.
    bool AccountInUse();

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDel_Click();
    void cmdSearch_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QList<QLineEdit*> detailBoxes() const;
    QList<QWidget*> fields() const;
    Account gather() const;
    void setButtons(bool nw, bool edit, bool del, bool search, bool save, bool cancel);
    void setFieldsEnabled(bool on);
    void chooseByData(QComboBox* c, const QVariant& code);
    long long id() const { return m_id; }
    // Takes the row's id and shows it in lblId (empty for 0).
    void setId(long long id);
    AppState& m_st;
    bool m_adding = false;
    long long m_id = 0;  // the row shown (or the id a new row takes); 0 for none
};
