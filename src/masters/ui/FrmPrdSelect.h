// "Product Selection": the pick list the entry grids open at their current
// cell. It starts from the text the caller put into txtPrd; F2 switches
// between the normal list (names starting with the text) and the advanced
// one (names containing it, with code, pack, maker and unit). "&Select"
// leaves the product in txtPrd, txtPrdId, TxtPrdCode, TxtUnit1 and TxtNoCtl
// and hides; "&Close" empties txtPrd and hides, leaving txtPrdId "0".
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <QPointer>

class ProductListModel;

class FrmPrdSelect : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrdSelect(AppState& st, QWidget* parent = nullptr);

    // The one instance the entry windows share; made hidden on first use.
    static FrmPrdSelect& shared(AppState& st);
    // Unloads the shared instance (before the masters' structure changes).
    static void unloadShared();

    QWidget* frmMe = nullptr;
    QAbstractItemView* fgMe = nullptr;

    // With the keys typed on frmMe's window while it opens.
    int exec() override;

    QLineEdit* txtPrd = nullptr;
    QLineEdit* txtPrdId = nullptr;
    QLineEdit* TxtPrdCode = nullptr;
    QLineEdit* TxtUnit1 = nullptr;
    QLineEdit* TxtNoCtl = nullptr;
    QTableView* cmbPrd = nullptr;
    QLabel* lblMode = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

    // Height of one row of the product list, which the grids take as their least row height.
    int minRowHeight() const;

    bool advanced() const { return m_advanced; }
    void setAdvanced(bool on);
    void RefreshList();
    void cmdSelect_Click();
    void cmdClose_Click();
    ProductListModel* model() const { return m_model; }

    inline static const QString MsgNotFound = QStringLiteral("The following product not found in master.");

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAtCell();

    AppState& m_st;
    ProductListModel* m_model = nullptr;
    bool m_advanced = false;
    static QPointer<FrmPrdSelect> s_shared;
};
