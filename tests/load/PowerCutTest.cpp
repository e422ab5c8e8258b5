// A power cut while saving: a saver killed (SIGKILL) at a random moment, 50
// times over on each back end. After each cut the databases open through the
// program's own open path, every bill the saver reported is there, no bill is
// there in part, and the numbers stay without gaps.
#include "LoadFixture.h"

#include <QThread>
#include <random>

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
};

TEST_P(PowerCutTest, AKilledSaveLeavesWholeBillsOnly)
{
    constexpr int cuts = 50;
    std::mt19937 random(20261215);
    QHash<QString, Saved> saved;
    int cutsInsideTheRun = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        auto p = saver(1000, QStringLiteral("c%1").arg(cut));
        p->start();
        ASSERT_TRUE(p->waitForStarted());
        // The cut comes after a few bills, at a random point of a save.
        const int billsFirst = static_cast<int>(random() % 4);
        QByteArray out;
        while (out.count("saved ") < billsFirst && p->state() == QProcess::Running)
            if (p->waitForReadyRead(30000))
                out += p->readAllStandardOutput();
        ASSERT_EQ(p->state(), QProcess::Running) << out.toStdString();
        // The moment of the cut itself, not a wait for anything.
        QThread::usleep(random() % 8000);
        p->kill();
        ASSERT_TRUE(p->waitForFinished(30000));
        out += p->readAllStandardOutput();
        if (!out.contains("done "))
            ++cutsInsideTheRun;
        collect(out, saved);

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

INSTANTIATE_BOTH_BACKENDS(PowerCutTest);

}  // namespace
