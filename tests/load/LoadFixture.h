// A company that several saver processes write bills into: a party, a
// batch-controlled and a plain product, a batch with ample stock, and the
// option that forbids negative stock, so the books check covers batches.
#pragma once

#include "LoadCompany.h"
#include "core/Databases.h"
#include "support/BooksCheck.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

class LoadFixture : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        const int newId = st().gintNewId;
        party = TestAccount(st())
                    .oldId(st().gintOldId)
                    .name(QStringLiteral("RAMA MEDICALS"))
                    .grpId(4)
                    .code(QStringLiteral("RAMA"))
                    .asEntered()
                    .insert();
        TestAccountDetail(st())
            .actId(party)
            .wholesaleRetail(QStringLiteral("3"))
            .set(QStringLiteral("MType"), QStringLiteral("5"))
            .set(QStringLiteral("AreaId"), 0)
            .insert();
        TestUnit(st()).id(LoadCompany::kStrip).name(QStringLiteral("Strip")).shortName(QStringLiteral("Stp")).insert();
        for (long long prd : {LoadCompany::kBatched, LoadCompany::kPlain})
            TestProduct(st())
                .id(prd)
                .locId(1)
                .code(QStringLiteral("P%1").arg(prd))
                .name(QStringLiteral("PRODUCT %1").arg(prd))
                .idMark(QStringLiteral("3004"))
                .noCtrl(prd == LoadCompany::kBatched ? QStringLiteral("1") : QStringLiteral("0"))
                .units(LoadCompany::kStrip, 1, 0)
                .insert();
        TestBatch(st())
            .id(1)
            .newId(newId)
            .prdId(LoadCompany::kBatched)
            .no(LoadCompany::kBatch)
            .expiry(QStringLiteral("31/Mar/2028"))
            .insert();
        TestBatchMove(st())
            .id(1)
            .batchId(1)
            .newId(newId)
            .gdnId(1)
            .locId(1)
            .spId(0)
            .docId(99)
            .date(QDate(2026, 4, 1))
            .qty(100000)
            .unitId(LoadCompany::kStrip)
            .basQty(100000)
            .rate1(14.5)
            .rate2(15.25)
            .insert();

        // The company forbids negative stock (the eighth option).
        QString res1 = st().gcnSys->value(QStringLiteral("SELECT NewRes1 FROM NewMst WHERE NewId = ?"), {newId})
                           .toString()
                           .leftJustified(50, QLatin1Char('0'));
        res1[7] = QLatin1Char('1');
        st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"), {res1, newId});
    }

    // A saver process for this company, its output kept in memory.
    std::unique_ptr<QProcess> saver(int bills, const QString& tag, const QStringList& more = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kvsaver")));
        p->setArguments(LoadCompany::saverArguments(st(), party, bills, tag) + more);
        // The boxes each busy answer shows are not read; a full pipe would stop the saver.
        p->setStandardErrorFile(QProcess::nullDevice());
        // The saver dies with the thread that started it (start it from the
        // test's own): a test ended by a time-out or a crash runs no
        // destructor to kill it, and a held one would sleep on for good with
        // its databases open. A parent gone before the child asked is seen
        // at once.
        const pid_t parent = getpid();
        p->setChildProcessModifier([parent] {
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
                _exit(127);
        });
        return p;
    }

    struct Saved {
        long long spId = 0;
        QString docId, pref, no;
    };
    // The "saved" lines of a saver's output, by bill tag; a tag saved twice fails.
    static void collect(const QByteArray& output, QHash<QString, Saved>& into)
    {
        for (const QByteArray& raw : output.split('\n')) {
            const QStringList f = QString::fromUtf8(raw).split(QLatin1Char(' '));
            if (f.size() != 6 || f[0] != QLatin1String("saved"))
                continue;
            EXPECT_FALSE(into.contains(f[5])) << "bill saved twice: " << f[5].toStdString();
            into.insert(f[5], {f[1].toLongLong(), f[2], f[3], f[4]});
        }
    }

    // Every bill a saver reported is in SP once, under the id and number it
    // reported; no other bill is there.
    void expectExactly(Connection& yr, const QHash<QString, Saved>& saved)
    {
        QHash<QString, int> seen;
        QSqlQuery q = yr.exec(QStringLiteral("SELECT SPId, DocId, DocPref, DocNo, DocRmk FROM SP"));
        long long rows = 0;
        while (q.next()) {
            ++rows;
            const QString tag = q.value(4).toString();
            ++seen[tag];
            const auto it = saved.constFind(tag);
            if (it == saved.cend()) {
                ADD_FAILURE() << "a bill no saver reported: " << tag.toStdString();
                continue;
            }
            EXPECT_EQ(q.value(0).toLongLong(), it->spId) << tag.toStdString();
            EXPECT_EQ(q.value(1).toString(), it->docId) << tag.toStdString();
            EXPECT_EQ(q.value(2).toString(), it->pref) << tag.toStdString();
            EXPECT_EQ(q.value(3).toString(), it->no) << tag.toStdString();
        }
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << "bill stored " << it.value() << " times: " << it.key().toStdString();
        EXPECT_EQ(rows, saved.size());
    }

    long long party = 0;
};
