/*
 * Keeps the note of a half-finished run as a run mark found by kind, company and year. The order
 * is Mark, the year's commit, BetweenCommits, the masters' commit, then Clear.
 */
#include "core/PendingRun.h"

#include "core/Msg.h"
#include "core/RunMarks.h"

namespace PendingRun {

namespace {
const QString kStep = QStringLiteral("Pending run");
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> h;
    return h;
}
}  // namespace

// The year's marks are kept by company and year, in the year's own table of
// run marks.
QString keyOf(int newId, int oldId) { return QStringLiteral("%1/%2").arg(newId).arg(oldId); }

void Mark(Connection& year, const QString& kind, int newId, int oldId)
{
    RunMarks::Set(year, kind, keyOf(newId, oldId), QString(), kStep);
}

void Clear(Connection& year, const QString& kind, int newId, int oldId)
{
    // Clear runs after the year's commit and so needs a transaction of its own; Mark opens none,
    // because its note must be saved or lost together with the caller's data.
    Transaction tr(year);
    RunMarks::Clear(year, kind, keyOf(newId, oldId), kStep);
    tr.commit();
}

bool Left(Connection& year, const QString& kind, int newId, int oldId)
{
    return RunMarks::Has(year, kind, keyOf(newId, oldId), kStep);
}

void ShowCompleting(const QString& what)
{
    Msg::show({QStringLiteral("Information message"),
               what + QStringLiteral(" stopped after the year was saved and before the masters were saved.\nThis "
                                     "run completes it."),
               Msg::Icon::Information});
}

void BetweenCommits(const QString& kind)
{
    // Calling an empty std::function would throw, and the hook is empty until one is set.
    if (hook())
        hook()(kind);
}

void SetBetweenCommits(std::function<void(const QString& kind)> h) { hook() = std::move(h); }

}  // namespace PendingRun
