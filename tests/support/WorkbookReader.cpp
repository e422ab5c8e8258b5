/*
 * Turns a workbook into sheets of text rows by running a Python script on it and parsing the JSON
 * the script prints. Each interpreter found is tried in turn, and the first that gets past the
 * time limit and the module check decides the result, good or bad. Rows then picks one sheet out
 * of the Book that Read returned.
 */
#include "support/WorkbookReader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace WorkbookReader {

// A failure returns an empty Book and writes *error, so error must not be null; success leaves
// *error as it was.
Book Read(const QString& workbook, QString* error)
{
    const QString script = QDir(QStringLiteral(KV_TEST_SOURCE_DIR)).filePath(QStringLiteral("support/ReadWorkbook.py"));
    // The system's Python first: the module comes with it, not with another Python on the path.
    QStringList pythons;
    for (const QString& p :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo::exists(p) && !pythons.contains(p))
            pythons << p;
    QString why = QStringLiteral("no python3 found");
    for (const QString& python : pythons) {
        QProcess p;
        p.start(python, {script, workbook});
        // Also false when the process could not start, so that case moves on to the next
        // interpreter too.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            why = python + QStringLiteral(" did not finish");
            continue;
        }
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 3) {
            why = python + QStringLiteral(": no openpyxl (install python3-openpyxl: scripts/install-deps)");
            continue;
        }
        // Another interpreter is not tried here: the script's own error text is reported instead.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = python + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
            return {};
        }
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &parse);
        if (parse.error != QJsonParseError::NoError) {
            *error = parse.errorString();
            return {};
        }
        Book out;
        for (const QJsonValue& sheet : doc.array()) {
            // Each sheet is a pair, name then rows: ["A",[["x","y"]]] gives sheet A with one row
            // of two cells.
            Sheet s{sheet.toArray().at(0).toString(), {}};
            for (const QJsonValue& row : sheet.toArray().at(1).toArray()) {
                QStringList cells;
                // A JSON value that is not a string, such as a bare number or null, becomes an
                // empty text.
                for (const QJsonValue& cell : row.toArray())
                    cells << cell.toString();
                s.rows << cells;
            }
            out << s;
        }
        return out;
    }
    *error = why;
    return {};
}

// The first sheet of that name wins; a missing sheet and one without rows both give an empty list.
QList<QStringList> Rows(const Book& book, const QString& name)
{
    for (const Sheet& s : book)
        if (s.name == name)
            return s.rows;
    return {};
}

}  // namespace WorkbookReader
