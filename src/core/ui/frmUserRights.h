// Rights of a user: for each menu item of the program, whether the user sees
// it and whether the user can use it.
#pragma once

#include "core/AppState.h"
#include "core/KVChkRgt.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class frmUserRights : public QWidget {
    Q_OBJECT
public:
    explicit frmUserRights(AppState& st, QWidget* parent = nullptr);

    QComboBox* cboUser = nullptr;
    QTreeWidget* tvwRights = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdNone = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    int userId() const;
    void setUserId(int id);
    // The tree row of a menu item; null when the item is not offered.
    QTreeWidgetItem* itemOf(const QString& menuName) const;
    void LoadUsers();
    void LoadRights();
    bool cmdSave_Click();

private:
    void fillTree();
    void setAll(bool on);
    AppState& m_st;
    KVChkRgt::Rights m_loaded;
};
