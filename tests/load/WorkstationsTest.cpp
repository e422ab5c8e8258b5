// Several workstations saving bills into one year database at once: four
// saver processes of 100 bills each, after two bills a first saver left
// (the numbers go on from the year's own). Every bill is saved once, the
// numbers of each kind and prefix are unique and without gaps, and the books
// hold. (A round of two savers before the four met no contention the four
// do not meet, at half the time again.)
#include "LoadFixture.h"

#include <QRegularExpression>
#include <iostream>

namespace {

class WorkstationsTest : public LoadFixture {};

TEST_P(WorkstationsTest, EveryBillIsSavedOnceUnderItsOwnNumber)
{
    constexpr int kBills = 100;
    QHash<QString, Saved> saved;
    {
        auto first = saver(2, QStringLiteral("r0"));
        first->start();
        ASSERT_TRUE(first->waitForFinished(600000)) << "the first saver did not finish";
        collect(first->readAllStandardOutput(), saved);
        ASSERT_EQ(saved.size(), 2);
    }
    {
        constexpr int workstations = 4;
        std::vector<std::unique_ptr<QProcess>> savers;
        for (int i = 0; i < workstations; ++i) {
            savers.push_back(saver(kBills, QStringLiteral("r1w%1").arg(i)));
            savers.back()->start();
        }
        int clashes = 0;
        for (auto& p : savers) {
            ASSERT_TRUE(p->waitForFinished(600000)) << "a saver did not finish";
            const QByteArray out = p->readAllStandardOutput();
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0) << out.right(400).toStdString();
            const QByteArray done = out.mid(out.lastIndexOf("done ")).trimmed();
            std::cout << workstations << " workstations: " << done.toStdString() << std::endl;
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("clashes=(\\d+)")).match(QString::fromUtf8(done));
            ASSERT_TRUE(m.hasMatch()) << done.toStdString();
            clashes += m.captured(1).toInt();
            collect(out, saved);
        }
        // Numbers and keys are taken under the year's write lock: another
        // workstation's key is met rarely, if ever (it was more than once a
        // bill when they were read before the transaction).
        std::cout << workstations << " workstations: " << clashes << " clashes in " << workstations * kBills << " bills"
                  << std::endl;
        EXPECT_LT(clashes * 100, workstations * kBills) << "more than 1% of the saves met another's key";
        EXPECT_EQ(saved.size(), 2 + workstations * kBills);
        expectExactly(yr(), saved);
        EXPECT_EQ(BooksCheck::NumberFaults(yr()), QStringList{});
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    }
}

INSTANTIATE_BOTH_BACKENDS(WorkstationsTest);

}  // namespace
