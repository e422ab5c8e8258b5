// "Search Accounts Defnition": the posting definitions of the open company
// and year by effective date; "&Select" hands the chosen one back.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class frmSrchActSet : public QDialog {
    Q_OBJECT
public:
    explicit frmSrchActSet(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* lvS = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

    // Handed back: the chosen TaxSet1Id ("" after Close) and its kind.
    QString lblId;
    int lblDocId = 0;

    void FillList();
    void cmdSelect_Click();
    void cmdClose_Click();

private:
    AppState& m_st;
};
