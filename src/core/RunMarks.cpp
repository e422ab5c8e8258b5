/*
 * Keeps each mark as a RunMark row, addressed by kind and key. No transaction is opened or
 * committed here, so how long a change lasts rests with the caller's use of the connection.
 */
#include "core/RunMarks.h"

#include "core/SqlText.h"

#include <QDateTime>
#include <QSqlQuery>

namespace RunMarks {

void Set(Connection& first, const QString& kind, const QString& key, const QString& text, const QString& step)
{
    // Deleting first leaves one row per kind and key when a run is repeated, with the new text and
    // start time.
    Clear(first, kind, key, step);
    first.execute(QStringLiteral("INSERT INTO RunMark (RunKind, RunKey, RunText, Started) VALUES (?, ?, ?, ?)"),
                  {kind, key, text, QDateTime::currentDateTime()}, step);
}

void Clear(Connection& first, const QString& kind, const QString& key, const QString& step)
{
    first.execute(QStringLiteral("DELETE FROM RunMark WHERE RunKind = ? AND RunKey = ?"), {kind, key}, step);
}

bool Has(Connection& first, const QString& kind, const QString& key, const QString& step)
{
    return first.exists(QStringLiteral("SELECT 1 FROM RunMark WHERE RunKind = ? AND RunKey = ?"), {kind, key}, step);
}

QStringList Unfinished(Connection& first, const QString& kind, const QString& step)
{
    QStringList texts;
    // RunKey settles the order of marks that started at the same moment.
    QSqlQuery q = first.exec(QStringLiteral("SELECT RunText FROM RunMark WHERE RunKind = ? ORDER BY Started, RunKey"),
                             {kind}, step);
    while (q.next())
        texts << SqlText::text(q.value(0));
    return texts;
}

}  // namespace RunMarks
