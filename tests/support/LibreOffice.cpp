#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace LibreOffice {

namespace {

// The office program itself: its launcher can wait on a finished child.
QString program()
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (launcher.isEmpty())
        return {};
    const QString bin =
        QFileInfo(QFileInfo(launcher).canonicalFilePath()).dir().filePath(QStringLiteral("soffice.bin"));
    return QFileInfo::exists(bin) ? bin : launcher;
}

}  // namespace

bool Available() { return !program().isEmpty(); }

QString ToCsv(const QString& workbook, QString* error)
{
    // One profile for the whole run: its first start is the slow one.
    static QTemporaryDir profile;
    QTemporaryDir out;
    const QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                           QStringLiteral("--headless"),
                           QStringLiteral("--norestore"),
                           QStringLiteral("--nologo"),
                           QStringLiteral("--convert-to"),
                           QStringLiteral("csv"),
                           QStringLiteral("--outdir"),
                           out.path(),
                           workbook};
    // Exit code 81: the new profile is made and the program asks to be started again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess p;
        p.start(program(), args);
        if (!p.waitForFinished(240000)) {
            p.kill();
            p.waitForFinished();
            *error = QStringLiteral("LibreOffice did not finish");
            return {};
        }
        if (p.exitCode() == 81)
            continue;
        QFile csv(QDir(out.path()).filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv")));
        if (!csv.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("no CSV: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return {};
        }
        return QString::fromUtf8(csv.readAll());
    }
    *error = QStringLiteral("LibreOffice kept asking to be started again");
    return {};
}

}  // namespace LibreOffice
