#include "printing/layouts/TextLayouts.h"

#include <QHash>
#include <QSet>

namespace TextLayouts {
namespace {
QHash<QString, Entry>& table() {
    static QHash<QString, Entry> t;
    return t;
}
QSet<QString>& silent() {
    static QSet<QString> s;
    return s;
}
}  // namespace

void Add(const QStringList& codes, Entry entry) {
    for (const QString& code : codes)
        table().insert(code, entry);
}

void AddSilent(const QString& code) { silent().insert(code); }

bool Has(const QString& code) { return table().contains(code) || silent().contains(code); }

Outcome Run(AppState& st, const QString& code) {
    if (silent().contains(code))
        return Outcome::Nothing;
    const auto it = table().constFind(code);
    if (it == table().constEnd())
        return Outcome::Unknown;
    (*it)(st, code.toInt());
    return Outcome::Printed;
}

void RegisterAll() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // "21" is a format that prints nothing and says nothing.
    AddSilent(QStringLiteral("21"));
    // Each layout adds its codes here.
}

}  // namespace TextLayouts
