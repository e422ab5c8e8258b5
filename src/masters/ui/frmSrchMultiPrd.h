// Multi-product picker: every product of the company with a tick box,
// narrowed by the typed text; Ok gives the ticked products' ids in
// `picked` (comma-joined, in name order), Cancel empties it.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class ProductListModel;

class frmSrchMultiPrd : public QDialog {
    Q_OBJECT
public:
    explicit frmSrchMultiPrd(AppState& st, QWidget* parent = nullptr);

    QLineEdit* txtPrdName = nullptr;
    QTableView* lvwPrd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void RefreshList();
    void cmdOk_Click();
    void cmdCancel_Click();
    ProductListModel* model() const { return m_model; }
    QString picked;  // the ids ticked at Ok; empty after Cancel

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleCurrent();

    AppState& m_st;
    ProductListModel* m_model = nullptr;
};
