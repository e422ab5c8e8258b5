#include "core/PendingRun.h"

#include "core/Msg.h"

#include <QDate>

namespace PendingRun {

namespace {
const QString kStep = QStringLiteral("Pending run");
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> h;
    return h;
}
}  // namespace

void Mark(Connection& year, const QString& kind, int newId, int oldId)
{
    if (Left(year, kind, newId, oldId))
        return;
    year.execute(
        QStringLiteral("INSERT INTO PendRun (PendRunId, NewId, OldId, RunKind, RunDate) VALUES (?, ?, ?, ?, ?)"),
        {year.nextKey(QStringLiteral("PendRun"), QStringLiteral("PendRunId"), kStep), newId, oldId, kind,
         QDate::currentDate()},
        kStep);
}

void Clear(Connection& year, const QString& kind, int newId, int oldId)
{
    Transaction tr(year);
    year.execute(QStringLiteral("DELETE FROM PendRun WHERE NewId = ? AND OldId = ? AND RunKind = ?"),
                 {newId, oldId, kind}, kStep);
    tr.commit();
}

bool Left(Connection& year, const QString& kind, int newId, int oldId)
{
    return year.exists(QStringLiteral("SELECT 1 FROM PendRun WHERE NewId = ? AND OldId = ? AND RunKind = ?"),
                       {newId, oldId, kind}, kStep);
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
    if (hook())
        hook()(kind);
}

void SetBetweenCommits(std::function<void(const QString& kind)> h) { hook() = std::move(h); }

}  // namespace PendingRun
