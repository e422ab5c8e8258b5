#include "core/ui/Startup.h"

#include "core/Databases.h"
#include "core/Msg.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/MessageBoxHandler.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace Startup {

void configure(AppState& st, const QStringList& args)
{
    QCommandLineParser p;
    p.addHelpOption();
    QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder (databases, print files, backups)."),
                            QStringLiteral("folder"));
    QCommandLineOption backend(QStringLiteral("backend"), QStringLiteral("4 = database files (default), 1 = PostgreSQL server."),
                               QStringLiteral("code"));
    QCommandLineOption host(QStringLiteral("pghost"), QStringLiteral("PostgreSQL server host or socket folder."),
                            QStringLiteral("host"));
    QCommandLineOption port(QStringLiteral("pgport"), QStringLiteral("PostgreSQL server port."), QStringLiteral("port"));
    QCommandLineOption user(QStringLiteral("pguser"), QStringLiteral("PostgreSQL login."), QStringLiteral("user"));
    p.addOptions({data, backend, host, port, user});
    p.process(args);

    st.installFolder = QCoreApplication::applicationDirPath();
    QString dataDir = p.value(data);
    if (dataDir.isEmpty())
        dataDir = qEnvironmentVariable("KV_DATA_DIR");
    if (dataDir.isEmpty())
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    st.dataFolder = QDir(dataDir).absolutePath();

    const QString be = p.isSet(backend) ? p.value(backend) : qEnvironmentVariable("KV_BACKEND");
    if (!be.isEmpty())
        st.gintBackEnd = be.toInt();
    st.server.host = p.isSet(host) ? p.value(host) : qEnvironmentVariable("PGHOST");
    st.server.port = p.isSet(port) ? p.value(port).toInt() : qEnvironmentVariableIntValue("PGPORT");
    if (st.server.port <= 0)
        st.server.port = 5432;
    st.server.user = p.isSet(user) ? p.value(user) : qEnvironmentVariable("PGUSER");
    st.gstrServer = st.server.host;
}

int run(QApplication& app)
{
    MessageBoxHandler::install();
    KeyFilter::install();
    static AppState st;
    configure(st, app.arguments());
    try {
        Databases::ensureInstallation(st);
        const int newId = st.gcnSys->value(QStringLiteral("SELECT min(NewId) FROM NewMst")).toInt();
        const int oldId =
            st.gcnSys->value(QStringLiteral("SELECT max(OldId) FROM OldMst WHERE NewId = ?"), {newId}).toInt();
        Databases::openCompany(st, newId, oldId);
        st.gstrCompName = st.gcnSys->value(QStringLiteral("SELECT NewName FROM NewMst WHERE NewId = ?"), {newId}).toString();
    } catch (const std::exception& e) {
        Msg::error(QStringLiteral("(Main load) ") + QString::fromUtf8(e.what()));
        return 1;
    }
    MDIPharma main(st);
    st.gfrmMain = &main;
    main.show();
    return app.exec();
}

}  // namespace Startup
