/*
 * Keeps one table of window factories for the whole program. Names are lower-cased both when
 * stored and when looked up, which makes case irrelevant. create runs the factory found;
 * itemAvailable asks the same table, with windowOf choosing the name for items of kind Window.
 */
#include "core/ui/WindowRegistry.h"

#include <QHash>

namespace WindowRegistry {

namespace {
QHash<QString, Factory>& factories()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static QHash<QString, Factory> f;
    return f;
}
}  // namespace

// Adding a name again replaces its earlier factory.
void add(const QString& windowName, Factory factory) { factories().insert(windowName.toLower(), std::move(factory)); }

bool has(const QString& windowName) { return factories().contains(windowName.toLower()); }

QWidget* create(const QString& windowName, AppState& st, const OpenRequest& req)
{
    const auto it = factories().constFind(windowName.toLower());
    // An unregistered name gives null, which callers must expect.
    if (it == factories().constEnd())
        return nullptr;
    return (*it)(st, req);
}

QString windowOf(const MenuTree::Item& item, BackEnd backEnd)
{
    if (backEnd == BackEnd::Server && !item.serverWindow.isEmpty())
        return item.serverWindow;
    return item.window;
}

bool itemAvailable(const MenuTree::Item& item, BackEnd backEnd)
{
    if (item.kind == MenuTree::Kind::Routed) {
        // A routed item lists its windows with commas: "A, B" is available once either is
        // registered.
        for (const QString& w : item.window.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (has(w.trimmed()))
                return true;
        return false;
    }
    if (item.kind != MenuTree::Kind::Window)
        return false;
    return has(windowOf(item, backEnd));
}

void clear() { factories().clear(); }

}  // namespace WindowRegistry
