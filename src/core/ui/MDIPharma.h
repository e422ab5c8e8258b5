// Main window: the document area that every entry and report window opens in,
// with the menus, toolbar and status bar.
#pragma once

#include "core/AppState.h"

#include <QMainWindow>

class QMdiArea;
class QLabel;

class MDIPharma : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIPharma(AppState& st, QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }
    // Company, year, user and date in the status bar.
    void refreshStatus();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    AppState& m_st;
    QMdiArea* m_mdi = nullptr;
    QLabel* m_lblCompany = nullptr;
    QLabel* m_lblYear = nullptr;
    QLabel* m_lblUser = nullptr;
    QLabel* m_lblDate = nullptr;
};
