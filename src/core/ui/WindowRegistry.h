// Which windows exist: a factory per window class name. A menu item is shown
// once the window it opens is registered here, so adding a window to the
// program is one line in its area's registration function:
//
//     WindowRegistry::add<frmActGrpMst>("frmActGrpMst");
//
// or, for windows known by their class name, addEach<frmActGrpMst, ...>(),
// or, for one class of many kinds, addKind<Window>("name", kind).
//
// A window class takes (AppState&, QWidget* parent = nullptr), or
// (AppState&, const OpenRequest&, QWidget* parent = nullptr) when it needs the
// menu item's document kind, caption or values before it loads. A QDialog is
// shown modally; any other widget opens in the main window's document area.
#pragma once

#include "core/AppState.h"
#include "core/MenuTree.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <type_traits>

struct OpenRequest {
    QString menuName;      // the item that opens it; empty when opened by code
    int docId = 0;         // document kind of a new entry window (intLocalDocId)
    QString title;         // caption to show; empty keeps the window's own
    QVariantMap args;      // further public values (pubSalCash, intDecide, ...)
    long long openId = 0;  // the stored document (SPId) a document window opens on; 0 none
};

// A single window that takes the request of each opener bringing it
// forward again, as a register takes the kind of the menu item.
class TakesRequests {
public:
    virtual void takeRequest(const OpenRequest& req) = 0;

protected:
    ~TakesRequests() = default;
};

namespace WindowRegistry {

using Factory = std::function<QWidget*(AppState&, const OpenRequest&)>;

void add(const QString& windowName, Factory factory);

template <class T>
void add(const QString& windowName)
{
    add(windowName, [](AppState& st, const OpenRequest& req) -> QWidget* {
        if constexpr (std::is_constructible_v<T, AppState&, const OpenRequest&>)
            return new T(st, req);
        else {
            (void)req;
            return new T(st);
        }
    });
}

// One window class opened in one of its kinds under that kind's name, as
// T(st, kind, req).
template <class T, class Kind>
void addKind(const QString& windowName, Kind kind)
{
    add(windowName, [kind](AppState& st, const OpenRequest& req) -> QWidget* { return new T(st, kind, req); });
}

// Each window class under its own class name.
template <class... Windows>
void addEach()
{
    static_assert((QtPrivate::HasQ_OBJECT_Macro<Windows>::Value && ...), "the name comes from the class's Q_OBJECT");
    (add<Windows>(QString::fromLatin1(Windows::staticMetaObject.className())), ...);
}

// Names are compared without regard to case ("frmSalesBill" finds FrmSalesBill).
bool has(const QString& windowName);
QWidget* create(const QString& windowName, AppState& st, const OpenRequest& req);
// Whether the window a menu item opens is registered (for a routed item: any
// of its windows; on the server back end its server window where it has one).
bool itemAvailable(const MenuTree::Item& item, BackEnd backEnd);
// The window class a menu item opens on the back end.
QString windowOf(const MenuTree::Item& item, BackEnd backEnd);
// Forgets every registration (tests).
void clear();

}  // namespace WindowRegistry
