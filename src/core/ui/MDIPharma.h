// Main window: the document area every entry and report window opens in, the
// menus built from the menu tree (an item shows once its window exists and
// the user's rights allow it), the toolbar and the status bar. It runs the
// company selection, log-in, log-out and the exit with its backup.
#pragma once

#include "core/AppState.h"
#include "core/KVChkRgt.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/WidgetsFwd.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class MDIPharma : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIPharma(AppState& st, QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }
    // The menu action of an item (objectName = the item's name); null when the
    // item's window is not registered.
    QAction* action(const QString& menuName) const;
    QAction* toolbarAction(const QString& menuName) const;

    // What a click on the menu item does.
    QWidget* openItem(const QString& menuName, bool fromToolbar = false);
    // Opens the window FormDef routes the menu item to, on the stored
    // document openId if one is given.
    QWidget* ShowForm(const QString& menuName, long long openId = 0);
    // Shows a window by class name: the single instance (brought forward when
    // open) or, with newInstance, a fresh one.
    QWidget* showWindow(const QString& windowName, const OpenRequest& req = {}, bool newInstance = false);

    // Company and year selection, then the log-in. False when cancelled or refused.
    bool selectCompany();
    bool logIn();
    bool logOut();
    // Titles of the windows open in the document area.
    QStringList openWindowTitles() const;

public Q_SLOTS:
    // Menus and toolbar as the logged-in user's rights say.
    void applyRights();
    // Company, year, user and date in the status bar.
    void refreshStatus();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void runCommand(const QString& name);
    bool hasCompanies();
    QWidget* place(QWidget* w, const QString& windowName, bool single);

    AppState& m_st;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_lblCompany = nullptr;
    QLabel* m_lblYear = nullptr;
    QLabel* m_lblUser = nullptr;
    QLabel* m_lblDate = nullptr;
    QHash<QString, QAction*> m_actions;          // by lower-case item name
    QHash<QString, QAction*> m_tbActions;        // by lower-case item name
    QHash<QString, QMenu*> m_menus;              // by lower-case menu name
    QHash<QString, QPointer<QWidget>> m_single;  // single instances by lower-case window name
    KVChkRgt::Rights m_rights;
};
