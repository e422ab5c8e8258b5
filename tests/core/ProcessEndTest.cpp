// A test program ends at once after its results are written (support/main.cxx),
// without the teardown of Qt: what the tests printed, the XML report, the
// exit code and every tear-down must survive that. The test runs this program
// again, on itself alone, as the probe.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <iostream>

namespace {

const QString kProbe = QStringLiteral("KV_PROCESS_END_PROBE");
const QString kProbeDir = QStringLiteral("KV_PROCESS_END_DIR");

class ProcessEndTest : public ::testing::Test {
protected:
    static bool probe() { return qEnvironmentVariableIsSet(qPrintable(kProbe)); }
    static void TearDownTestSuite() { mark(QStringLiteral("suite torn down")); }
    void TearDown() override { mark(QStringLiteral("fixture torn down")); }

    static void mark(const QString& what)
    {
        if (!probe())
            return;
        QFile f(QDir(qEnvironmentVariable(qPrintable(kProbeDir))).filePath(what));
        if (!f.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
    }
};

// What gtest's XML report says of the run: the counts of the whole run and
// the names of the test cases, empty when it does not parse.
struct XmlReport {
    QString tests;
    QString failures;
    QStringList cases;
    QString error;
};

XmlReport readReport(const QString& path)
{
    XmlReport report;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("no report at ") + path;
        return report;
    }
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("testsuites")) {
            report.tests = xml.attributes().value(QStringLiteral("tests")).toString();
            report.failures = xml.attributes().value(QStringLiteral("failures")).toString();
        } else if (xml.name() == QLatin1String("testcase"))
            report.cases << xml.attributes().value(QStringLiteral("name")).toString();
    }
    if (xml.hasError())
        report.error = xml.errorString();
    return report;
}

TEST_F(ProcessEndTest, OutputReportExitCodeAndTearDownsSurviveTheQuickEnd)
{
    if (probe()) {
        std::cout << "probe wrote through iostream" << std::endl;
        std::printf("probe wrote through stdio\n");
        if (qEnvironmentVariable(qPrintable(kProbe)) == QLatin1String("fail"))
            ADD_FAILURE() << "the probe fails as asked";
        return;
    }
    struct Case {
        const char* mode;
        int exitCode;
        const char* summary;
        const char* failures;
    };
    for (const Case& c : {Case{"pass", 0, "[  PASSED  ] 1 test.", "0"}, Case{"fail", 1, "[  FAILED  ] 1 test,", "1"}}) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kProbe, QString::fromLatin1(c.mode));
        env.insert(kProbeDir, dir.path());
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=ProcessEndTest.*"),
                   QStringLiteral("--gtest_output=xml:") + dir.filePath(QStringLiteral("report.xml"))});
        ASSERT_TRUE(run.waitForFinished(120000)) << qPrintable(run.errorString());
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.exitCode) << qPrintable(out);
        EXPECT_TRUE(out.contains(QStringLiteral("probe wrote through iostream"))) << qPrintable(out);
        EXPECT_TRUE(out.contains(QStringLiteral("probe wrote through stdio"))) << qPrintable(out);
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.summary))) << qPrintable(out);
        const XmlReport report = readReport(dir.filePath(QStringLiteral("report.xml")));
        EXPECT_EQ(report.error, QString());
        EXPECT_EQ(report.tests, QStringLiteral("1"));
        EXPECT_EQ(report.failures, QString::fromLatin1(c.failures));
        EXPECT_EQ(report.cases, QStringList{QStringLiteral("OutputReportExitCodeAndTearDownsSurviveTheQuickEnd")});
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("fixture torn down"))));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("suite torn down"))));
    }
}

}  // namespace
