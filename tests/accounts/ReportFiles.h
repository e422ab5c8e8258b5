// What a report run to a file wrote in the data folder, with today's date as
// "<today>" so that it compares with a golden file.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QDir>
#include <QFile>

inline QString writtenReport(const AppState& st, const QString& name)
{
    QFile f(QDir(st.dataFolder).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no file ") + name;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    return text;
}
