// A test program ends at once after its results are written (support/main.cxx),
// without the teardown of Qt, and in a test run each test is forked by a copy
// of its program through the launcher (support/launcher.cxx): what the tests
// printed, the XML report, the exit code or the crash and every tear-down
// must come through either way, and a test whose launcher is killed (ctest's
// time-out) must end with it. The test runs this program again, on itself
// alone, as the probe.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <QThread>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>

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

// Starts the probe in mode, its marks and report in dir: directly, or
// through the launcher with that template folder.
void startProbe(QProcess& run, const char* mode, const QString& dir, const QString& templates)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kProbe, QString::fromLatin1(mode));
    env.insert(kProbeDir, dir);
    env.remove(QStringLiteral("KV_TEST_FORKED"));
    QStringList args{QStringLiteral("--gtest_filter=ProcessEndTest.OutputReportExitCodeAndTearDownsSurviveTheQuickEnd"),
                     QStringLiteral("--gtest_output=xml:") + QDir(dir).filePath(QStringLiteral("report.xml"))};
    QString program = QCoreApplication::applicationFilePath();
    if (!templates.isEmpty()) {
        env.insert(QStringLiteral("KV_TEST_TEMPLATE_DIR"), templates);
        args.prepend(program);
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/kvtestlaunch");
    }
    run.setProcessEnvironment(env);
    run.start(program, args);
}

// Until the copy that forks the tests listens in the template folder.
bool waitForCopy(const QString& templates)
{
    for (int i = 0; i < 300; ++i) {
        for (const QString& f : QDir(templates).entryList({QStringLiteral("fork.*")}, QDir::System | QDir::Files))
            if (!f.endsWith(QLatin1String(".lock")))
                return true;
        QThread::msleep(100);
    }
    return false;
}

TEST_F(ProcessEndTest, OutputReportExitCodeAndTearDownsSurviveTheQuickEnd)
{
    if (probe()) {
        std::cout << "probe wrote through iostream, forked " << qEnvironmentVariableIsSet("KV_TEST_FORKED")
                  << std::endl;
        std::printf("probe wrote through stdio\n");
        const QString mode = qEnvironmentVariable(qPrintable(kProbe));
        if (mode == QLatin1String("fail"))
            ADD_FAILURE() << "the probe fails as asked";
        if (mode == QLatin1String("abort"))
            std::abort();
        if (mode == QLatin1String("hang")) {
            QFile pid(QDir(qEnvironmentVariable(qPrintable(kProbeDir))).filePath(QStringLiteral("pid")));
            if (pid.open(QIODevice::WriteOnly))
                pid.write(QByteArray::number(QCoreApplication::applicationPid()));
            pid.close();
            QThread::sleep(120);
        }
        return;
    }
    // Through the launcher, with a template folder of its own: the first
    // run finds no copy and runs directly, starting one; the later ones fork.
    QTemporaryDir templates;
    ASSERT_TRUE(templates.isValid());
    enum class Route { Direct, Launcher, Forked };
    struct Case {
        Route route;
        const char* mode;
        int exitCode;  // -1: ends by its signal
        const char* summary;
        const char* failures;
    };
    const Case cases[] = {{Route::Direct, "pass", 0, "[  PASSED  ] 1 test.", "0"},
                          {Route::Direct, "fail", 1, "[  FAILED  ] 1 test,", "1"},
                          {Route::Launcher, "pass", 0, "[  PASSED  ] 1 test.", "0"},
                          {Route::Forked, "pass", 0, "[  PASSED  ] 1 test.", "0"},
                          {Route::Forked, "fail", 1, "[  FAILED  ] 1 test,", "1"},
                          {Route::Forked, "abort", -1, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.route == Route::Direct     ? " directly"
                                            : c.route == Route::Launcher ? " through the launcher"
                                                                         : " forked"));
        if (c.route == Route::Forked) {
            ASSERT_TRUE(waitForCopy(templates.path()));
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess run;
        startProbe(run, c.mode, dir.path(), c.route == Route::Direct ? QString() : templates.path());
        ASSERT_TRUE(run.waitForFinished(120000)) << qPrintable(run.errorString());
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        EXPECT_TRUE(out.contains(
            QStringLiteral("probe wrote through iostream, forked %1").arg(c.route == Route::Forked ? 1 : 0)))
            << qPrintable(out);
        if (c.exitCode < 0) {
            EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
            continue;
        }
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.exitCode) << qPrintable(out);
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

    // A forked test ends with its launcher, as when ctest's time-out kills it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess run;
    startProbe(run, "hang", dir.path(), templates.path());
    QFile pidFile(dir.filePath(QStringLiteral("pid")));
    for (int i = 0; i < 300 && pidFile.size() == 0; ++i)
        QThread::msleep(100);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), 0);
    run.kill();
    ASSERT_TRUE(run.waitForFinished(10000));
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = kill(pid, 0) != 0;
        if (!ended)
            QThread::msleep(100);
    }
    EXPECT_TRUE(ended) << "the forked test " << pid << " outlived its launcher";
}

}  // namespace
