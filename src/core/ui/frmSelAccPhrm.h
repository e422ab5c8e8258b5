// Company and year selection: a tree of the companies and their financial
// years. OK on a year opens that company and year (cmdOk_Click).
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class frmSelAccPhrm : public QDialog {
    Q_OBJECT
public:
    explicit frmSelAccPhrm(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* TvwNewOld = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();
    // Reopens the shared lists of the open company.
    void OpenPubRec();

private:
    void fill();
    AppState& m_st;
};
