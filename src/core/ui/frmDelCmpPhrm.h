// "Delete Company / Year": removes a company with all its years, or one year,
// with their year databases; then nobody is logged in and no company is open.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class frmDelCmpPhrm : public QDialog {
    Q_OBJECT
public:
    explicit frmDelCmpPhrm(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* TvwNewOld = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

    void FillTree();
    // The key of the node last clicked or collapsed ("N" + company, "O" + year).
    QString rememberedKey() const { return m_key; }
    bool cmdDelete_Click();

private:
    AppState& m_st;
    QString m_key;
};
