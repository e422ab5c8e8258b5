// A power cut while saving: a saver killed (SIGKILL) in the middle of a save,
// 24 times over on each back end, each cut at another point of the save (the
// cuts are spread evenly over the time a save takes on that back end). After
// every third cut (what a cut leaves stays for the look after the next two,
// and the look cost more than the cuts) the databases open through the
// program's own open path, every bill the savers reported is there, no bill
// is there in part, and the numbers stay without gaps.
#include "LoadFixture.h"
#include "admin/YearEnd.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

class PowerCutTest : public LoadFixture {
protected:
    // The company's databases opened anew, as the program opens them after a
    // restart (the shared ones, which a save does not write, stay open).
    std::unique_ptr<AppState> reopen()
    {
        auto s = std::make_unique<AppState>();
        s->gintBackEnd = st().gintBackEnd;
        s->server = st().server;
        s->dataFolder = st().dataFolder;
        s->installFolder = st().installFolder;
        s->gcnSys = st().gcnSys;
        Databases::openCompany(*s, st().gintNewId, st().gintOldId);
        return s;
    }

    // A saver started and killed after `cut % 4` of its saves, at the point
    // of the next one that cut `cut` of `cuts` takes: the cuts fall evenly
    // over the time the saves before took, so that each cut meets another
    // step of the save rather than the same one again. Its output; a saver
    // that did not run fails the test.
    QByteArray cutSaver(int cut, int cuts, const QString& tag, const QStringList& more = {})
    {
        auto p = saver(1000, tag, more);
        p->start();
        if (!p->waitForStarted()) {
            ADD_FAILURE() << "the saver did not start";
            return {};
        }
        const int first = cut % 4;
        QByteArray out;
        while ((out.count("saved ") < first || out.count("took ") < first) && p->state() == QProcess::Running)
            if (p->waitForReadyRead(30000))
                out += p->readAllStandardOutput();
        if (p->state() != QProcess::Running) {
            ADD_FAILURE() << "the saver ended before the cut: " << out.toStdString();
            return out;
        }
        const qsizetype at = out.lastIndexOf("took ");
        if (at >= 0)
            m_saveMicros = std::max(1LL, out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().toLongLong());
        // The moment of the cut itself, not a wait for anything.
        QThread::usleep(static_cast<unsigned long>(m_saveMicros * (2 * cut + 1) / (2 * cuts)));
        p->kill();
        EXPECT_TRUE(p->waitForFinished(30000));
        return out + p->readAllStandardOutput();
    }

    // How long the last save that a saver reported took; until one has, a
    // guess the first cut's saves put right.
    long long m_saveMicros = 8000;

    // Cuts between two looks at the books; the next saver opens the
    // databases after a cut through the same open path as the look.
    static constexpr int kCutsPerLook = 3;
};

TEST_P(PowerCutTest, AKilledSaveLeavesWholeBillsOnly)
{
    constexpr int cuts = 24;
    QHash<QString, Saved> saved;
    int cutsInsideTheRun = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        const QByteArray out = cutSaver(cut, cuts, QStringLiteral("c%1").arg(cut));
        ASSERT_FALSE(HasFailure());
        if (!out.contains("done "))
            ++cutsInsideTheRun;
        collect(out, saved);
        if ((cut + 1) % kCutsPerLook != 0)
            continue;

        std::unique_ptr<AppState> s;
        try {
            s = reopen();
        } catch (const DbError& e) {
            FAIL() << "the company does not open after the cut: " << e.what();
        }
        // A bill cut off before its commit is not there; one reported saved is.
        QHash<QString, Saved> present = saved;
        QSqlQuery q = s->gcnYear->exec(QStringLiteral("SELECT SPId, DocId, DocPref, DocNo, DocRmk FROM SP"));
        while (q.next())
            if (!present.contains(q.value(4).toString()))
                present.insert(q.value(4).toString(), {q.value(0).toLongLong(), q.value(1).toString(),
                                                       q.value(2).toString(), q.value(3).toString()});
        expectExactly(*s->gcnYear, present);
        saved = present;
        ASSERT_EQ(BooksCheck::Faults(*s), QStringList{});
        ASSERT_EQ(BooksCheck::NumberFaults(*s->gcnYear), QStringList{});
        s->closeCompany();
    }
    EXPECT_EQ(cutsInsideTheRun, cuts);
    EXPECT_GT(saved.size(), 0);
}

// Killed after the commit, while the window would show the bill-wise dialog:
// the bill stands open for its party all the same, for the outstanding and
// ageing reports to see.
TEST_P(PowerCutTest, AKillBeforeTheBillWiseDialogLeavesTheBillOpen)
{
    auto p = saver(1, QStringLiteral("held"), {QStringLiteral("--hold")});
    p->start();
    ASSERT_TRUE(p->waitForStarted());
    QByteArray out;
    while (!out.contains("dialog") && p->state() == QProcess::Running)
        if (p->waitForReadyRead(30000))
            out += p->readAllStandardOutput();
    ASSERT_TRUE(out.contains("dialog")) << out.toStdString();
    p->kill();
    ASSERT_TRUE(p->waitForFinished(30000));
    QHash<QString, Saved> saved;
    collect(out, saved);
    ASSERT_EQ(saved.size(), 1);

    std::unique_ptr<AppState> s = reopen();
    const Saved& bill = saved.value(QStringLiteral("held-0"));
    QSqlQuery q = s->gcnYear->exec(
        QStringLiteral("SELECT ActId, ActEffect, DocAmt FROM AgA1 WHERE DocId = ? AND DocPref = ? AND DocNo = ?"),
        {bill.docId.toInt(), bill.pref, bill.no.toLongLong()});
    ASSERT_TRUE(q.next()) << "the bill has no open item";
    EXPECT_EQ(q.value(0).toLongLong(), party);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(2).toDouble(), 50);
    EXPECT_FALSE(q.next());
    q.finish();
    EXPECT_EQ(BooksCheck::Faults(*s), QStringList{});
    s->closeCompany();
}

// A saver ends with the test that started it however the test ends: one
// held at the bill-wise dialog waits until it is killed, and a test ended by
// a time-out or a crash runs no destructor to kill it. The thread that
// started it ends here without letting it go, as such a test would.
TEST_P(PowerCutTest, AHeldSaverEndsWithTheTestThatStartedIt)
{
    if (GetParam() == BackEnd::Server)
        GTEST_SKIP() << "the saver's process, not its back end";
    pid_t pid = 0;
    QByteArray out;
    std::thread starter([&] {
        QProcess* p = saver(1, QStringLiteral("held"), {QStringLiteral("--hold")}).release();
        p->start();
        if (!p->waitForStarted())
            return;
        pid = static_cast<pid_t>(p->processId());
        while (!out.contains("dialog") && p->state() == QProcess::Running)
            if (p->waitForReadyRead(30000))
                out += p->readAllStandardOutput();
    });
    starter.join();
    ASSERT_GT(pid, 0) << "the saver did not start";
    // Whatever this test finds, the saver goes with it: killed only while it
    // is still this process's unreaped child, so that its id is not another's.
    const auto reap = qScopeGuard([pid] {
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    });
    ASSERT_TRUE(out.contains("dialog")) << out.toStdString();
    const auto gone = [pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray fields = stat.readAll();
        return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
    };
    QElapsedTimer waited;
    waited.start();
    while (!gone() && waited.elapsed() < 30000)
        QThread::msleep(10);
    EXPECT_TRUE(gone()) << "the held saver outlived the test that started it";
}

// A transfer saver killed in the middle of a save, 12 times over at points
// spread over the save as above: after every third cut
// every transfer is whole, its issue (191) and its receipt (192) under one
// prefix and number, each with its lines, stock journal, batch movement and
// stock link, or neither of them is there; every transfer reported saved is.
TEST_P(PowerCutTest, AKilledTransferSaveLeavesBothDocumentsOrNeither)
{
    TestGodown(st()).id(2).locId(1).code(QStringLiteral("BACK")).name(QStringLiteral("Back Store")).insert();
    TestCostCentre(st()).id(2).locId(1).code(QStringLiteral("ANX")).name(QStringLiteral("Annexe")).insert();
    constexpr int cuts = 12;
    QSet<long long> reported;
    int cutsInsideTheRun = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        const QByteArray out = cutSaver(cut, cuts, QStringLiteral("t%1").arg(cut), {QStringLiteral("--transfers")});
        ASSERT_FALSE(HasFailure());
        if (!out.contains("done "))
            ++cutsInsideTheRun;
        QHash<QString, Saved> saved;
        collect(out, saved);
        for (const Saved& s : saved)
            reported << s.no.toLongLong();
        if ((cut + 1) % kCutsPerLook != 0)
            continue;

        std::unique_ptr<AppState> s;
        try {
            s = reopen();
        } catch (const DbError& e) {
            FAIL() << "the company does not open after the cut: " << e.what();
        }
        Connection& yr = *s->gcnYear;
        // Each number: one issue and one receipt, or nothing.
        QHash<long long, QSet<int>> kinds;
        QSqlQuery q = yr.exec(QStringLiteral("SELECT DocNo, DocId, SPId FROM SP"));
        while (q.next()) {
            const long long no = q.value(0).toLongLong();
            const int kind = q.value(1).toInt();
            EXPECT_FALSE(kinds[no].contains(kind)) << "number " << no << " twice as " << kind;
            kinds[no] << kind;
        }
        q.finish();
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            EXPECT_EQ(it.value(), (QSet<int>{191, 192})) << "transfer " << it.key() << " is there in part";
        for (long long no : reported)
            EXPECT_TRUE(kinds.contains(no)) << "transfer " << no << " was reported saved and is gone";
        // And each document whole: two lines, a stock journal of two rows, a
        // batch movement and a stock link.
        const long long docs = yr.value(QStringLiteral("SELECT count(*) FROM SP")).toLongLong();
        EXPECT_EQ(docs, 2 * kinds.size());
        auto count = [&](const QString& sql) { return yr.value(sql).toLongLong(); };
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SPDet")), 2 * docs);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId IN (191, 192)")), docs);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF2, SF1 WHERE SF2.SF1Id = SF1.SF1Id AND SF1.DocId IN "
                                       "(191, 192)")),
                  2 * docs);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId IN (191, 192)")), docs);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MdlsDefM, SP WHERE MdlsDefM.MdlId = 20 AND "
                                       "MdlsDefM.EngnId = 2 AND MdlsDefM.MdlFrTrnId = SP.SPId")),
                  docs);
        // What left the Main godown arrived in the Back Store.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 191 AND GdnId = 1")) +
                      count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 192 AND GdnId = 2")),
                  docs);
        s->closeCompany();
    }
    EXPECT_EQ(cutsInsideTheRun, cuts);
    EXPECT_GT(reported.size(), 0);
}

// A carry into the next year killed round after round while the open year
// gains bills, each cut at another point of the carry (spread evenly over
// the time the carry before took, as above): after each cut the next year holds its
// rows of before the carry or those a whole carry writes, nothing between.
TEST_P(PowerCutTest, AKilledCarryLeavesTheNextYearAsItWasOrWhole)
{
    auto run = [&](std::unique_ptr<QProcess> p) {
        p->start();
        EXPECT_TRUE(p->waitForFinished(120000));
        return p->readAllStandardOutput();
    };
    auto carrier = [&] { return saver(0, QStringLiteral("carry"), {QStringLiteral("--carry")}); };
    ASSERT_TRUE(run(saver(2, QStringLiteral("y0"))).contains("done saved=2"));
    YearEnd::Generation g;
    g.period = YearEnd::NextPeriod(st());
    g.carry = {true, true, true, YearEnd::RateBy::LastPurchase};
    const YearEnd::Generated next = YearEnd::Generate(st(), g);
    auto nextYear = [&] {
        ConnectionPtr cn = Databases::openExisting(st(), next.dbName);
        return dumpDatabase(*cn);
    };
    // How long a whole carry takes, for the moments of the cuts.
    auto carried = [](const QByteArray& out) {
        const qsizetype at = out.indexOf("carried ");
        return at < 0 ? -1 : out.mid(at + 8).trimmed().toInt();
    };
    const QByteArray first = run(carrier());
    int took = carried(first);
    ASSERT_GE(took, 0) << first.toStdString();

    constexpr int rounds = 5;
    int cutsInsideTheCarry = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(run(saver(1, QStringLiteral("y%1").arg(round + 1))).contains("done saved=1"));
        const QStringList before = nextYear();

        auto p = carrier();
        p->start();
        ASSERT_TRUE(p->waitForStarted());
        QByteArray out;
        while (!out.contains("carrying") && p->state() == QProcess::Running)
            if (p->waitForReadyRead(60000))
                out += p->readAllStandardOutput();
        out += p->readAllStandardOutput();
        ASSERT_TRUE(out.contains("carrying")) << out.toStdString();
        QThread::usleep(static_cast<unsigned long>(1000LL * (took + 1) * (2 * round + 1) / (2 * rounds)));
        p->kill();
        ASSERT_TRUE(p->waitForFinished(30000));
        out += p->readAllStandardOutput();
        const QStringList cut = nextYear();

        const QByteArray whole = run(carrier());
        took = carried(whole);
        ASSERT_GE(took, 0) << whole.toStdString();
        const QStringList after = nextYear();
        ASSERT_NE(before, after) << "the round's bill changed nothing to carry";
        EXPECT_TRUE(cut == before || cut == after) << "the next year is left half carried";
        if (cut == before)
            ++cutsInsideTheCarry;
    }
    EXPECT_GT(cutsInsideTheCarry, 0);
}

INSTANTIATE_BOTH_BACKENDS(PowerCutTest);

}  // namespace
