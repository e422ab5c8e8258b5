// The party's wholesale bills of the open year, for taking goods back
// against one of them; the chosen bill's SPId is given in `picked`.
#pragma once

#include "core/AppState.h"

#include <QDialog>

class DateField;
class QPushButton;
class QTreeWidget;

class FrmSrchPhrRFS : public QDialog {
    Q_OBJECT
public:
    explicit FrmSrchPhrRFS(AppState& st, QWidget* parent = nullptr);

    long long LngactId1 = 0;
    long long lngPickedSpId = 0;
    long long picked = 0;  // the bill chosen with Ok; 0 none

    void Showing();
    void PickItem(int index);

    QTreeWidget* lvwDoc = nullptr;
    DateField* DTPFrDt = nullptr;
    DateField* DTPToDate = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    AppState& m_st;
    bool m_listed = false;
};
