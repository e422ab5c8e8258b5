#include "printing/layouts/TextLayouts.h"

#include <QHash>

namespace TextLayouts {
namespace {
QHash<QString, Entry>& table()
{
    static QHash<QString, Entry> t;
    return t;
}
}  // namespace

void Add(const QString& module, Entry entry) { table().insert(module, std::move(entry)); }

Entry Remove(const QString& module) { return table().take(module); }

bool Has(const QString& module) { return table().contains(module); }

bool Run(AppState& st, const QString& module, int code)
{
    const auto it = table().constFind(module);
    if (it == table().constEnd())
        return false;
    (*it)(st, code);
    return true;
}

void RegisterAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each layout adds itself here, one line each.
}

}  // namespace TextLayouts
