// Every row of a database after a save, against a golden file of them: the
// guard that a save rewritten in another way still writes the same rows,
// column by column. Today's date reads as TODAY; a text that differs is
// left beside the temporary files as <name>.actual, to compare.
#pragma once

#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>

inline QString savedRows(Connection& cn)
{
    QStringList out;
    for (const QString& l : dumpDatabase(cn))
        if (!l.startsWith(QLatin1String("index ")))
            out << l;
    QString text = out.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QDate today = QDate::currentDate();
    for (const QString& f : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MMM/yyyy"), QStringLiteral("dd/MM/yyyy")})
        text.replace(today.toString(f), QStringLiteral("TODAY"));
    return text;
}

// The golden file "sales/<name>-<back end>.txt" holds the rows.
inline ::testing::AssertionResult rowsAsGolden(Connection& cn, const QString& name, BackEnd backEnd)
{
    const QString file =
        name + (backEnd == BackEnd::Server ? QStringLiteral("-Postgres.txt") : QStringLiteral("-Sqlite.txt"));
    const QString actual = savedRows(cn);
    if (actual == golden(QStringLiteral("sales/") + file))
        return ::testing::AssertionSuccess();
    QFile out(QDir::temp().filePath(file + QStringLiteral(".actual")));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual.toUtf8());
    return ::testing::AssertionFailure() << "rows differ from golden " << file.toStdString() << "; written to "
                                         << out.fileName().toStdString();
}
