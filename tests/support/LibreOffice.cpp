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

namespace {

// The CSV files made, by their names less the workbook's name and ".csv".
QHash<QString, QString> convert(const QString& workbook, const QString& filter, QString* error)
{
    // One profile for the whole run: its first start is the slow one.
    static QTemporaryDir profile;
    QTemporaryDir out;
    const QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                           QStringLiteral("--headless"),
                           QStringLiteral("--norestore"),
                           QStringLiteral("--nologo"),
                           QStringLiteral("--convert-to"),
                           filter,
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
        const QStringList made = QDir(out.path()).entryList({QStringLiteral("*.csv")}, QDir::Files);
        if (made.isEmpty()) {
            *error = QStringLiteral("no CSV: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return {};
        }
        // Each sheet comes out as "<workbook>-<sheet>.csv".
        const QString base = QFileInfo(workbook).completeBaseName();
        QHash<QString, QString> sheets;
        for (const QString& name : made) {
            QFile csv(QDir(out.path()).filePath(name));
            if (!csv.open(QIODevice::ReadOnly))
                continue;
            QString sheet = name.chopped(4);
            if (sheet.startsWith(base + QLatin1Char('-')))
                sheet = sheet.mid(base.size() + 1);
            sheets.insert(sheet, QString::fromUtf8(csv.readAll()));
        }
        return sheets;
    }
    *error = QStringLiteral("LibreOffice kept asking to be started again");
    return {};
}

}  // namespace

QString ToCsv(const QString& workbook, QString* error)
{
    const QHash<QString, QString> made = convert(workbook, QStringLiteral("csv"), error);
    return made.isEmpty() ? QString() : made.cbegin().value();
}

QHash<QString, QString> SheetsToCsv(const QString& workbook, QString* error)
{
    // Comma, double quote, UTF-8, from row 1, as shown; -1: every sheet.
    return convert(workbook,
                   QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
                   error);
}

}  // namespace LibreOffice
