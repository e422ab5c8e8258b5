// "Account Group Master": adds, edits, deletes and finds the account groups
// of the open company. Groups 1 to 30 are reserved: editing them only warns,
// deleting them is refused. Keys: F8 new, F2 edit, F3 delete, F9 search,
// F6 save, F7 cancel.
#pragma once

#include "core/AppState.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmActGrpMst : public QWidget {
    Q_OBJECT
public:
    explicit frmActGrpMst(AppState& st, QWidget* parent = nullptr);

    QLabel* lblId = nullptr;
    QLineEdit* txtGrpName = nullptr;
    QLineEdit* txtGrpCode = nullptr;
    QComboBox* cmbGrpType = nullptr;
    QCheckBox* chkPNL = nullptr;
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

    void ResetGroupForm();
    void FillGroupTypes();
    void SelectGroupType(int itemCode);
    bool ValidateGroup();
    bool SaveGroup();
    bool ShowGroup();
    bool CheckNoAccounts();

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDel_Click();
    void cmdSearch_Click();
    void cmdCancel_Click();

private:
    void setFieldsEnabled(bool on);
    void setButtons(bool nw, bool edit, bool del, bool search, bool save, bool cancel);
    long long id() const { return m_id; }
    // Takes the row's id and shows it in lblId (empty for 0).
    void setId(long long id);
    AppState& m_st;
    bool m_adding = false;
    long long m_id = 0;  // the row shown (or the id a new row takes); 0 for none
};
