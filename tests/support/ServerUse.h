// Which server databases the test processes connected to: a file named
// after each in server.used of the template folder, written before the
// connection by every test process (the test programs and the savers they
// start). A test hands back the databases of its set that none of its
// processes connected to.
#pragma once

#include "core/ServerConnectWatch.h"

#include <QDir>
#include <QFile>

inline QString serverUseFolder()
{
    const QString root = qEnvironmentVariable("KV_TEST_TEMPLATE_DIR");
    return root.isEmpty() ? QString() : root + QStringLiteral("/server.used");
}

inline void watchServerConnects()
{
    const QString folder = serverUseFolder();
    if (folder.isEmpty())
        return;
    setServerConnectWatch([folder](const QString& database) {
        QDir().mkpath(folder);
        QFile mark(QDir(folder).filePath(database));
        if (!mark.open(QIODevice::WriteOnly))
            qFatal("cannot note the use of a test database: %s", qPrintable(mark.fileName()));
    });
}
