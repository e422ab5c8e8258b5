// The partners' shares of the profit: the capital accounts with their total
// shares, the selected partner's share in each cost centre (saved when the
// cost-centre grid is left, if it adds up) and the total of all partners,
// which must be 100 before the window closes.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QList>
#include <QWidget>

class FrmProfitShrDist11 : public QWidget {
    Q_OBJECT
public:
    explicit FrmProfitShrDist11(AppState& st, QWidget* parent = nullptr);

    void LoadGrids();
    void ShowCostShare();
    void ShowTotal();
    bool CheckTotal();
    // The check of the cost-centre shares against the partner's share, and
    // the save; false keeps the focus in the cost-centre grid.
    bool FgCost_Validate();

    QTableWidget* Fg = nullptr;
    QTableWidget* FgCost = nullptr;
    QLabel* LblNet = nullptr;
    QPushButton* CmdClose = nullptr;

    long long currentAct = 0;
    double currentShare = 0;
    double totalShare = 0;  // the partners' shares added up, as LblNet shows them

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shareEdited(QTableWidget* grid, int row, int col);

    AppState& m_st;
    bool m_filling = false;
    // The ids of the rows of Fg (accounts) and FgCost (cost centres); the
    // empty last row has none.
    QList<long long> m_actIds;
    QList<long long> m_costIds;
};
