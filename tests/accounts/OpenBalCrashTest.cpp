// A save of the opening balances that dies in the middle (power cut, kill)
// must leave the old balances whole. A child run of this program opens the
// installation the test made, edits the window and saves; it is killed while
// the first bill-wise dialog of the save is up.
#include "accounts/OpBalTestData.h"
#include "accounts/OpeningBalances.h"
#include "accounts/ui/FrmBilAdjDoc.h"
#include "accounts/ui/FrmOpenBal.h"
#include "core/Databases.h"
#include "core/ui/KeyFilter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <cstdio>

using namespace OpBalTestData;

namespace {

// Checks that killing the program halfway through saving opening balances leaves the stored ones
// as they were. The parent test saves a first set, takes snapshots of the balance and bill-wise
// rows, and starts this same executable again with a filter for the child test. The environment
// variables named here tell the child which installation, back end and company to open. The child
// edits the window and saves; its replaced bill-wise dialog prints a marker and then blocks. On
// seeing the marker the parent kills the child, then reads both tables again and compares them
// with the snapshots.
const char* const kDirVar = "KV_OPBAL_CRASH_DIR";
const char* const kBackEndVar = "KV_OPBAL_CRASH_BACKEND";
const char* const kPrefixVar = "KV_OPBAL_CRASH_PREFIX";
const char* const kCompanyVar = "KV_OPBAL_CRASH_COMPANY";
const QByteArray kDialogUp = "BILL-WISE DIALOG UP";

// The bill-wise rows of the year, in id order.
QStringList billWiseRows(AppState& st)
{
    // Turns both bill-wise tables into text so that two states compare as plain lists; amounts are
    // fixed at two decimals and rows ordered by id, so equal data gives equal text.
    QStringList out;
    QSqlQuery a = st.gcnYear->exec(QStringLiteral("SELECT AgA1Id, ActId, DocId, ActEffect, DocAmt FROM AgA1 "
                                                  "ORDER BY AgA1Id"));
    while (a.next())
        out << QStringLiteral("item %1 %2 %3 %4 %5")
                   .arg(a.value(0).toLongLong())
                   .arg(a.value(1).toLongLong())
                   .arg(a.value(2).toInt())
                   .arg(a.value(3).toString())
                   .arg(a.value(4).toDouble(), 0, 'f', 2);
    QSqlQuery b = st.gcnYear->exec(QStringLiteral("SELECT AgA2Id, AgA1Id, ActId, AdjAmt FROM AgA2 ORDER BY AgA2Id"));
    while (b.next())
        out << QStringLiteral("adjustment %1 %2 %3 %4")
                   .arg(b.value(0).toLongLong())
                   .arg(b.value(1).toLongLong())
                   .arg(b.value(2).toLongLong())
                   .arg(b.value(3).toDouble(), 0, 'f', 2);
    return out;
}

void typeInto(QWidget* w, const QString& text)
{
    // Looks up the focus again for every character: if the first key moves the focus to an editor,
    // the rest must follow it there.
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : w, QString(c));
}

// Has no fallback widget, so something must hold the focus when this is called.
void pressEnter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

}  // namespace

// The child's part: runs only when the parent starts it.
TEST(OpenBalCrashChild, DISABLED_SaveUntilKilled)
{
    const QString dir = qEnvironmentVariable(kDirVar);
    // The DISABLED_ prefix keeps this test out of ordinary runs; this check covers a run that asks
    // for disabled tests without the parent's variables.
    if (dir.isEmpty())
        GTEST_SKIP() << "started by OpenBalCrashTest only";
    MessageRecorder rec;
    AppState st;
    st.gintBackEnd = qEnvironmentVariableIntValue(kBackEndVar);
    st.dataFolder = dir;
    st.installFolder = QCoreApplication::applicationDirPath();
    if (st.backEnd() == BackEnd::Server) {
        ASSERT_TRUE(testServer().has_value());
        st.server = *testServer();
        // Has to follow the copy of the server settings, which would overwrite the prefix.
        st.server.catalogPrefix = qEnvironmentVariable(kPrefixVar);
    }
    const QStringList company = qEnvironmentVariable(kCompanyVar).split(QLatin1Char(','));
    ASSERT_EQ(company.size(), 2);
    Databases::openShared(st);
    Databases::openCompany(st, company[0].toInt(), company[1].toInt());
    KeyFilter::install();

    FrmOpenBal f(st);
    f.showBillWise = [](FrmBilAdjDoc&) {
        std::fputs(kDialogUp.constData(), stdout);
        std::fputs("\n", stdout);
        // Output to a pipe is buffered, so without the flush the marker would stay in this process
        // and the parent would wait until its deadline.
        std::fflush(stdout);
        // Up until the parent kills this process.
        QEventLoop().exec();
    };
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.cmdShow_Click();
    // Three saved accounts and one empty row at index 3, where the new party is typed. The two
    // stock-related balances are not among these rows.
    ASSERT_EQ(f.Fg->model()->rowCount(), 4);
    // A remark changed, a new party row and another stock value.
    f.Fg->setFocus();
    f.Fg->setCurrentIndex(f.Fg->model()->index(0, FrmOpenBal::ColRemark));
    typeInto(f.Fg, QStringLiteral("changed"));
    pressEnter();
    f.Fg->setCurrentIndex(f.Fg->model()->index(3, FrmOpenBal::ColCode));
    typeInto(f.Fg, QStringLiteral("P2"));
    pressEnter();
    pressEnter();
    typeInto(f.Fg, QStringLiteral("700"));
    pressEnter();
    // Confirms that the typed keys reached the grid and P2 became an entry, so the save really has
    // changes to write.
    ASSERT_EQ(f.EntryRows().size(), 4) << rec.texts().join(QLatin1Char('|')).toStdString();
    f.txtOpStkVal->setText(QStringLiteral("3000"));
    f.CmdSave_Click();
    // Reached only if the save returns, which the blocking dialog prevents. The child then ends by
    // itself, and the parent shows this text with its own failure.
    ADD_FAILURE() << "the save ended without a bill-wise dialog: " << rec.texts().join(QLatin1Char('|')).toStdString();
}

class OpenBalCrashTest : public CompanyTest {};

TEST_P(OpenBalCrashTest, AKillDuringTheFirstBillWiseDialogLeavesTheOldBalances)
{
    AppState& st = this->st();
    const long long party = addAccount(st, 31, QStringLiteral("Ramesh Medicals"), QStringLiteral("P1"), 4);
    const long long supplier = addAccount(st, 32, QStringLiteral("Zen Pharma"), QStringLiteral("S1"), 5);
    const long long expense = addAccount(st, 33, QStringLiteral("Rent"), QStringLiteral("RENT"), 8);
    // Has no opening balance yet; the child enters it by its code P2 as the new row.
    addAccount(st, 34, QStringLiteral("Shiv Chemists"), QStringLiteral("P2"), 4);
    // The old balances, with their opening bill-wise items.
    OpeningBalances::Row r1, r2, r3;
    r1.actId = party;
    r1.amount = 1000;
    r2.actId = supplier;
    r2.amount = 1500;
    // The amount stays positive and the flag gives the side: this one is stored as -1500.
    r2.credit = true;
    r3.actId = expense;
    r3.amount = 200;
    // The figures balance: 1000 - 1500 + 200 + 2500 stock - 2200 = 0. The callback accepts every
    // bill-wise step, so this save runs to its end without a dialog.
    OpeningBalances::Save(st, 1, {r1, r2, r3}, -2200, QStringLiteral("2500"),
                          [](const OpeningBalances::BillWiseStep&, BillWise::Loaded&) { return true; });
    const QStringList rowsBefore = opBalRows(st);
    const QStringList itemsBefore = billWiseRows(st);
    ASSERT_EQ(rowsBefore, (QStringList{"31:1000:1", "32:-1500:1", "33:200:1", "13:-2200:1", "14:2500:1"}));
    // Two items for three accounts: the party and the supplier get one, the expense account does
    // not.
    ASSERT_EQ(itemsBefore.size(), 2);

    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // A sharded run must not give the child a shard without its test.
    e.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    e.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    e.insert(QString::fromLatin1(kDirVar), st.dataFolder);
    e.insert(QString::fromLatin1(kBackEndVar), QString::number(st.gintBackEnd));
    e.insert(QString::fromLatin1(kPrefixVar), st.server.catalogPrefix);
    e.insert(QString::fromLatin1(kCompanyVar), QStringLiteral("%1,%2").arg(st.gintNewId).arg(st.gintOldId));
    child.setProcessEnvironment(e);
    // Failure text that the child writes to stderr arrives with the marker, so it can be shown if
    // the dialog never comes up.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=OpenBalCrashChild.DISABLED_SaveUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    const QDeadlineTimer deadline(60000);
    // Ends on the marker, on the child's exit or after 60 seconds. Output is accumulated because
    // the marker may arrive split over two reads.
    while (!output.contains(kDialogUp) && child.state() == QProcess::Running && !deadline.hasExpired()) {
        // At least 1 ms, as the deadline may pass between the loop's check and this call.
        child.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        output += child.readAll();
    }
    const bool dialogUp = output.contains(kDialogUp);
    child.kill();  // SIGKILL: nothing of the save runs any further
    // The child must be gone before its exit status and the tables are read. The ASSERT on the
    // marker comes after this, so a failure doesn't leave the child running.
    child.waitForFinished();
    ASSERT_TRUE(dialogUp) << output.toStdString();
    // A normal exit would mean the child finished before the kill, and the comparison would prove
    // nothing about an interrupted save.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(opBalRows(st), rowsBefore);
    EXPECT_EQ(billWiseRows(st), itemsBefore);
}

INSTANTIATE_BOTH_BACKENDS(OpenBalCrashTest);
