// The account boxes of the bill-wise report windows: the code box
// txtActCode and the name list cmbActName, each finding the account among
// the company's accounts (with partiesOnly, among its parties) when the
// focus leaves it.
#pragma once

#include "core/AppState.h"

#include <QObject>

class QComboBox;
class QLineEdit;
class QWidget;

class BillWiseAccountPicker : public QObject {
    Q_OBJECT
public:
    BillWiseAccountPicker(AppState& st, QWidget* window, bool partiesOnly);

    // Fills the name list; a failed read shows "(Populating) ".
    void Populating();
    // The Validate of each box: false, after its message, when the text names
    // no account (the focus stays); an empty code changes nothing, an empty
    // name clears the choice.
    bool validateCode();
    bool validateName();

    long long actId() const { return m_actId; }  // 0: none chosen
    long long grpId() const { return m_grpId; }  // the chosen account's group
    QString accountName() const;                 // the text of the name list

    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(long long actId, bool fromCode);

    AppState& m_st;
    bool m_partiesOnly = false;
    bool m_busy = false;
    long long m_actId = 0;
    long long m_grpId = 0;
};
