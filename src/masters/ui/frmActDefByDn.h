// "Account Definition - Bye Down": the company's own by-down expense account,
// and for each supplier the account that receives its by-down amounts. The
// ids the code boxes resolved are kept in the window's choice.
#pragma once

#include "core/AppState.h"
#include "masters/ByDownDefs.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class frmActDefByDn : public QWidget {
    Q_OBJECT
public:
    explicit frmActDefByDn(AppState& st, QWidget* parent = nullptr);

    QLineEdit* txtOwnAct = nullptr;
    QComboBox* cmbOwnAct = nullptr;
    QPushButton* cmdSaveOwn = nullptr;
    QLineEdit* txtActGrp = nullptr;
    QComboBox* cmbActName = nullptr;
    QListWidget* lstAct = nullptr;
    QLineEdit* txtByDnAct = nullptr;
    QComboBox* cmbByDnAct = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    ByDownDefs::Chosen chosen;
    // The id a code box stands for.
    long long idOf(const QWidget* codeBox) const;

    void LoadDefinitions();
    // The look-up of a field that is left; false when it was refused.
    bool ValidateField(QWidget* field);
    bool cmdSaveOwn_Click();
    bool cmdSave_Click();

protected:
    long long& idRef(const QWidget* codeBox);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillSuppliers(long long grpId, long long selectSupId);
    void showSupplierAccount();
    void showAccount(QLineEdit* code, QComboBox* name, long long actId);
    void showGroup(long long grpId);
    void emptyByDown();
    void setShown(QWidget* field, const QString& text);
    void refuse(QWidget* field, const QString& text);
    AppState& m_st;
};
