/*
 * Works out how and where a company prints, from the PrnFrmt and PrintSet tables of the settings
 * database and from what this computer offers. The program hands in three callbacks, for built-in
 * reports, installed printers and the default printer; until one is set, its lookup behaves as if
 * there were none. GetPrinterPort weighs the stored printer text against ports, installed printers
 * and file paths in turn, while ReadPrintSet and SavePrintSet move the raw row for editing.
 */
#include "core/LibFun01.h"
#include "core/MdlMisc.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace MdlMisc {

namespace {
// The static sits inside a function so that it is constructed on first use, whatever the start-up
// order, and the returned reference lets setter and reader share it.
std::function<QStringList()>& printerLister()
{
    static std::function<QStringList()> lister;
    return lister;
}
std::function<QString()>& defaultPrinter()
{
    static std::function<QString()> printer;
    return printer;
}
std::function<bool(const QString&)>& builtInReports()
{
    static std::function<bool(const QString&)> known;
    return known;
}
}  // namespace

void SetBuiltInReports(std::function<bool(const QString& fileName)> known) { builtInReports() = std::move(known); }

PrnFrmt GetPrnFrmt(AppState& st, int docId, int kindOfRow)
{
    PrnFrmt out;
    if (!st.gcnSet)
        return out;
    try {
        QSqlQuery q = st.gcnSet->exec(
            QStringLiteral("Select FrmtName, RptHdng from PrnFrmt where NewId = ? and OldId = ? and DocId = ?"),
            {st.gintNewId, kindOfRow, docId}, QStringLiteral("GetPrnFrmt"));
        if (!q.next())
            return out;
        out.FrmtName = q.value(0).toString();
        out.RptHdng = q.value(1).toString();
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, st.gcnSet->name());
        // Returns a new empty value, so a name read before the failure is not passed on.
        return {};
    }
    if (kindOfRow == 1) {
        const QString name = out.FrmtName.trimmed();
        // filePath joins a relative name to the program folder and leaves an absolute one as it
        // is. The built-in list is asked only when no such file exists.
        const bool known = !name.isEmpty() && (QFileInfo(QDir(st.installFolder).filePath(name)).isFile() ||
                                               (builtInReports() && builtInReports()(name)));
        // Only the name is cleared; the heading from the row is still returned.
        if (!known)
            out.FrmtName.clear();
    }
    return out;
}

bool GetPrintFolder(AppState& st, int newId)
{
    if (!st.gcnSet)
        return false;
    QString folder;
    try {
        folder = st.gcnSet
                     ->value(QStringLiteral("Select LocFldr from PrintSet where NewId = ?"), {newId},
                             QStringLiteral("GetPrintFolder"))
                     .toString();
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, st.gcnSet->name());
        return false;
    }
    if (folder.trimmed().isEmpty()) {
        st.gstrPrnFldr = st.dataFolder;
        return true;
    }
    // mkdir creates the last folder only: D:/Bills/May fails while D:/Bills is missing.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        return false;
    st.gstrPrnFldr = folder;
    return true;
}

void SetPrinterLister(std::function<QStringList()> lister) { printerLister() = std::move(lister); }

// Calling an empty std::function throws, hence the test before the call.
QStringList InstalledPrinters() { return printerLister() ? printerLister()() : QStringList(); }

void SetDefaultPrinter(std::function<QString()> printer) { defaultPrinter() = std::move(printer); }

QString DefaultPrinter() { return defaultPrinter() ? defaultPrinter()().trimmed() : QString(); }

QString GetPrinterPort(AppState& st, int newId) { return GetPrinterPort(st, newId, InstalledPrinters()); }

QString GetPrinterPort(AppState& st, int newId, const QStringList& installedPrinters)
{
    static const QString kDefault = QStringLiteral("LPT1");
    if (!st.gcnSet)
        return kDefault;
    const QString stored =
        LibFun01::GetScalar(*st.gcnSet, QStringLiteral("Select PrintName from PrintSet where NewId = ?"), {newId})
            .toString();
    // The key serves comparison only. A stored " lpt2 " matches as LPT2 but is returned with its
    // blanks and small letters.
    const QString key = stored.trimmed().toUpper();
    if (key.isEmpty())
        return kDefault;
    for (int i = 1; i <= 15; ++i)
        if (key == QStringLiteral("LPT%1").arg(i))
            return stored;
    // The number is padded to three digits: 7 gives USB007, so a stored "USB7" does not match
    // here.
    for (int i = 1; i <= 20; ++i)
        if (key == QStringLiteral("USB%1").arg(i, 3, 10, QLatin1Char('0')))
            return stored;
    for (const QString& p : installedPrinters)
        if (p.trimmed().toUpper() == key)
            return stored;
    // Checked last, and the one case returned trimmed.
    if (IsPrintFilePath(stored))
        return stored.trimmed();
    return kDefault;
}

bool IsPrintFilePath(const QString& printName)
{
    const QString t = printName.trimmed();
    // "C:\Bills\bill.txt" is a full path on any platform the shops use.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // The drive pattern is needed where the platform's own test does not know drive letters; the
    // last test accepts network paths starting with two backslashes. "C:bill.txt" has no slash
    // after the colon and fails the pattern.
    return !t.isEmpty() &&
           (QDir::isAbsolutePath(t) || drive.match(t).hasMatch() || t.startsWith(QStringLiteral("\\\\")));
}

PrintSet ReadPrintSet(Connection& set, int newId)
{
    PrintSet out;
    QSqlQuery q = set.exec(QStringLiteral("Select PrintName, LocFldr from PrintSet where NewId = ?"), {newId},
                           QStringLiteral("Text printer"));
    if (q.next()) {
        out.printName = q.value(0).toString().trimmed();
        out.folder = q.value(1).toString().trimmed();
    }
    return out;
}

void SavePrintSet(Connection& set, int newId, const PrintSet& value)
{
    const QString step = QStringLiteral("Text printer");
    Transaction tr(set);
    const int n = set.execute(QStringLiteral("Update PrintSet set PrintName = ?, LocFldr = ? where NewId = ?"),
                              {value.printName.trimmed(), value.folder.trimmed(), newId}, step);
    // No row updated means the company has none yet, so one is inserted within the same
    // transaction.
    if (n == 0)
        set.execute(QStringLiteral("Insert into PrintSet (NewId, PrintName, LocFldr) values (?, ?, ?)"),
                    {newId, value.printName.trimmed(), value.folder.trimmed()}, step);
    tr.commit();
}

}  // namespace MdlMisc
