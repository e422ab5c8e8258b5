// Readable Qt texts in the printing tests' failure messages.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "core/MdlMisc.h"
#include "core/ui/KeyFilter.h"
#include "printing/TextPrintFile.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// The cells Python's csv module reads from a CSV file, row by row: a second
// reader of the files the program writes.
inline QList<QStringList> readByPython(const QString& fileName)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
                            "    print(json.dumps(list(csv.reader(f))))\n"),
             fileName});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// Settings windows of the printing area on a company, with the key handling
// the program installs.
class PrintingWindowTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
    }
};

// The company's text printer "Counter Epson", installed as a queue, with its
// print folder in a temporary folder; every file sent to it is noted in
// `calls` instead of reaching a printer.
class TextPrinterCapture {
public:
    void install(AppState& st)
    {
        ASSERT_TRUE(folder.isValid());
        TestPrinter(st).name(QStringLiteral("Counter Epson")).folder(folder.path()).insert();
        MdlMisc::SetPrinterLister([] { return QStringList{QStringLiteral("Counter Epson")}; });
        m_previous = TextPrintFile::setRunner([this](const QString& program, const QStringList& args) {
            calls.append(program + QStringLiteral(" ") + args.join(QLatin1Char('|')));
            return 0;
        });
        m_installed = true;
    }
    ~TextPrinterCapture()
    {
        if (!m_installed)
            return;
        TextPrintFile::setRunner(m_previous);
        MdlMisc::SetPrinterLister({});
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // The print file's text; "no file" when there is none.
    QString printed(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("no file");
    }
    // What sending the print file to the printer runs.
    QString queued(const QString& name) const { return QStringLiteral("lp -d|Counter Epson|-o|raw|") + path(name); }

    QTemporaryDir folder;
    QStringList calls;

private:
    TextPrintFile::Runner m_previous;
    bool m_installed = false;
};

// The company details the report tests print in their headers.
inline void setTestCompany(AppState& s)
{
    s.gstrCompName = QStringLiteral("Test Pharma");
    s.gstrCompAdd1 = QStringLiteral("12, Station Road");
    s.gstrCompAdd2 = QString();
    s.gstrCompCity = QStringLiteral("Pune");
    s.gstrCompPin = QStringLiteral("411001");
}

// The full company heading of the list and voucher print tests.
inline void setPrintHeadCompany(AppState& s)
{
    s.gstrCompName = QStringLiteral("Test Pharma");
    s.gstrCompAdd1 = QStringLiteral("12 Main Road");
    s.gstrCompAdd2 = QStringLiteral("Camp");
    s.gstrCompCity = QStringLiteral("Pune");
    s.gstrCompPin = QStringLiteral("411001");
    s.gstrCompState = QStringLiteral("Maharashtra");
    s.gstrCompExtra1 = QStringLiteral("India");
    s.gstrCompPhone = QStringLiteral("020-2612345");
    s.gstrCompExtra2 = QStringLiteral("DL 20B-123");
}

// Tests on a company with the text printer "Counter Epson" printing into a
// temporary folder: the queue's calls are kept and answered with exitCode.
template <class Base = CompanyTest>
class TextPrinterTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped())
            return;
        ASSERT_TRUE(printFolder.isValid());
        AppState& s = this->env->st;
        TestPrinter(s).name(QStringLiteral("Counter Epson")).folder(printFolder.path()).insert();
        MdlMisc::SetPrinterLister([] { return QStringList{QStringLiteral("Counter Epson")}; });
        previousRunner = TextPrintFile::setRunner([this](const QString& program, const QStringList& args) {
            calls.append(program + QStringLiteral(" ") + args.join(QLatin1Char('|')));
            return exitCode;
        });
    }
    void TearDown() override
    {
        TextPrintFile::setRunner(previousRunner);
        TextPrintFile::setDeviceMap({});
        MdlMisc::SetPrinterLister({});
        Base::TearDown();
    }
    // The list print's file; "no file" when none was written.
    QString printed() const
    {
        QFile f(QDir(printFolder.path()).filePath(QStringLiteral("LvwPrint.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("no file");
    }

    QTemporaryDir printFolder;
    TextPrintFile::Runner previousRunner;
    QStringList calls;
    int exitCode = 0;
};

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}
