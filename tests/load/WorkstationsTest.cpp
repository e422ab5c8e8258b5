// Several workstations saving bills into one year database at once: two,
// then four saver processes of 500 bills each. Every bill is saved once, the
// numbers of each kind and prefix are unique and without gaps, and the books
// hold.
#include "LoadFixture.h"

#include <iostream>

namespace {

class WorkstationsTest : public LoadFixture {};

TEST_P(WorkstationsTest, EveryBillIsSavedOnceUnderItsOwnNumber)
{
    constexpr int kBills = 500;
    QHash<QString, Saved> saved;
    int round = 0;
    for (int workstations : {2, 4}) {
        ++round;
        std::vector<std::unique_ptr<QProcess>> savers;
        for (int i = 0; i < workstations; ++i) {
            savers.push_back(saver(kBills, QStringLiteral("r%1w%2").arg(round).arg(i)));
            savers.back()->start();
        }
        for (auto& p : savers) {
            ASSERT_TRUE(p->waitForFinished(600000)) << "a saver did not finish";
            const QByteArray out = p->readAllStandardOutput();
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0) << out.right(400).toStdString();
            const qsizetype done = out.lastIndexOf("done ");
            std::cout << workstations << " workstations: " << out.mid(done).trimmed().toStdString() << std::endl;
            collect(out, saved);
        }
        EXPECT_EQ(saved.size(), round == 1 ? 2 * kBills : 6 * kBills);
        expectExactly(yr(), saved);
        EXPECT_EQ(BooksCheck::NumberFaults(yr()), QStringList{});
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    }
}

INSTANTIATE_BOTH_BACKENDS(WorkstationsTest);

}  // namespace
