// The main window's menu tree: every item with its caption, its parent and
// what it opens. The main window shows an item only once the window it opens
// is registered, and user rights are kept per item name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace MenuTree {

enum class Kind {
    Menu,     // a menu or sub-menu
    Window,   // opens a window
    Routed,   // opens the window that FormDef names for this menu item
    Command,  // handled by the main window itself (log in, exit, ...)
    Separator,
};

struct Item {
    QString name;     // control name ("mnuSales1"); rights are kept by it
    QString parent;   // name of the menu it sits in; empty for the menu bar
    QString caption;  // with '&' access key
    Kind kind = Kind::Window;
    QString window;            // window class it opens
    QString serverWindow;      // window it opens instead on the server back end
    bool newInstance = false;  // a fresh window per click (entry windows)
    int docId = 0;             // document kind given to the window (OpenRequest::docId)
    QString title;             // caption set on the window before it shows
    QString shortcut;          // "Ctrl+L"
    QVariantMap args;          // further public values, handed to the window in its request
    QString serverMessage;     // shown instead of the window on the server back end
    // Users need a right for it; session commands are always there.
    bool governed() const { return kind == Kind::Window || kind == Kind::Routed; }
};

// Every item in menu order.
const QList<Item>& items();
const Item* find(const QString& name);
// Direct children of a menu, in order.
QList<const Item*> children(const QString& parent);
// Names of the items the main toolbar offers, in order.
const QStringList& toolbar();
// Menu path of an item as the user sees it ("Utilities\Entry Form Settings").
QString path(const QString& name);

}  // namespace MenuTree
