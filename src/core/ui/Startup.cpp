#include "core/ui/Startup.h"

#include "core/AppStart.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/MessageBoxHandler.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>

namespace Startup {

bool configure(AppState& st, const QStringList& args)
{
    QCommandLineParser p;
    p.addHelpOption();
    QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder (databases, print files, backups)."),
                            QStringLiteral("folder"));
    QCommandLineOption backend(
        QStringLiteral("backend"),
        QStringLiteral("4 = database files (default), 1 = PostgreSQL server. Stored for later starts."),
        QStringLiteral("code"));
    QCommandLineOption host(QStringLiteral("pghost"), QStringLiteral("PostgreSQL server host or socket folder."),
                            QStringLiteral("host"));
    QCommandLineOption port(QStringLiteral("pgport"), QStringLiteral("PostgreSQL server port."),
                            QStringLiteral("port"));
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
    QDir().mkpath(st.dataFolder);

    const QString be = p.isSet(backend) ? p.value(backend) : qEnvironmentVariable("KV_BACKEND");
    const bool given = !be.isEmpty() || p.isSet(host) || p.isSet(port) || p.isSet(user);
    st.gintBackEnd = be.isEmpty() ? static_cast<int>(BackEnd::Files) : be.toInt();
    if (be.isEmpty() && (p.isSet(host) || p.isSet(port) || p.isSet(user)))
        st.gintBackEnd = static_cast<int>(BackEnd::Server);
    st.server.host = p.isSet(host) ? p.value(host) : qEnvironmentVariable("PGHOST");
    st.server.port = p.isSet(port) ? p.value(port).toInt() : qEnvironmentVariableIntValue("PGPORT");
    if (st.server.port <= 0)
        st.server.port = 5432;
    st.server.user = p.isSet(user) ? p.value(user) : qEnvironmentVariable("PGUSER");
    st.gstrServer = st.server.host;
    return given;
}

int run(QApplication& app)
{
    MessageBoxHandler::install();
    KeyFilter::install();
    FocusStyle::install();
    AppState st;
    const bool serverGiven = configure(st, app.arguments());
    if (!AppStart::MainLoad(st, serverGiven))
        return 1;
    int rc = 0;
    {
        MDIPharma main(st);
        main.selectCompany();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            main.setGeometry(screen->availableGeometry());
        main.showMaximized();
        rc = app.exec();
    }
    st.closeAll();
    return rc;
}

}  // namespace Startup
