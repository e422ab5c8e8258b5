// The sales window's Save against a year database that refuses it: read-only,
// locked by another program, or gone. The window says so in plain words,
// keeps the bill on screen and writes nothing.
#include "SalesSaveFixture.h"
#include "SalesTexts.h"
#include "core/Databases.h"
#include "core/MenuTree.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/SalesWindows.h"
#include "support/BooksCheck.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace {

enum class Fault { ReadOnly, Locked, Missing };

class SalesFaultsWindowTest : public SalesSaveFixture {
protected:
    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        setFormString(options({{4, '1'}, {20, '1'}}));
        set().execute(QStringLiteral("DELETE FROM FormDef2"));
    }

    // A wholesale window on a new bill for RAMA MEDICALS with one line of B1.
    std::unique_ptr<FrmSalesPhrmI> newBill()
    {
        std::unique_ptr<FrmSalesPhrmI> w = createWindow("mnuSalesW1");
        EXPECT_NE(w, nullptr);
        w->wireSaveCommands();
        w->showBillWise = [](const BillWise::BillDoc&, const QString&) {};
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_F8);
        w->CboGdn->setCurrentIndex(w->CboGdn->findData(1));
        w->state.ids.gdnId = 1;
        w->TxtParty->setFocus();
        QTest::keyClicks(w->TxtParty, QStringLiteral("RAMA"));
        QTest::keyClick(w->TxtParty, Qt::Key_Tab);
        for (QComboBox* cb : w->findChildren<QComboBox*>())
            if (cb->view()->isVisible())
                cb->hidePopup();
        SalesDoc::LoadedDoc d;
        d.lines << line(1, LineSpec{});
        w->DisplaySalesLines(d);
        w->CalNet();
        rec.clear();
        return w;
    }

    // Everything a save writes in the year, to compare before and after.
    QStringList yearRows()
    {
        QStringList out;
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "PrdEntDet", "File1", "File2", "MdlsDefM"})
            out += rows(yr(), QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(t)));
        return out;
    }

    // Another program holding the year database: an open write transaction
    // on SQLite, a table lock on the server.
    ConnectionPtr lockYear()
    {
        if (GetParam() == BackEnd::Files) {
            ConnectionPtr other = Connection::openSqlite(yr().name(), false);
            other->execRaw(QStringLiteral("BEGIN EXCLUSIVE"));
            other->execute(QStringLiteral("UPDATE SP SET DocRmk = DocRmk"));
            return other;
        }
        ConnectionPtr other = Connection::openPostgres(st().server, yr().name(), false);
        other->begin();
        other->execRaw(QStringLiteral("LOCK TABLE SP IN ACCESS EXCLUSIVE MODE"));
        return other;
    }

    // The year database refusing every write. Tests may run as root, whom a
    // file's permissions do not stop: the year connection is opened anew
    // read-only instead (SQLite's read-only open; the server's read-only
    // session), which is what a write-protected file or database gives.
    void makeYearReadOnly()
    {
        QSqlDatabase& db = yr().database();
        if (GetParam() == BackEnd::Files) {
            db.close();
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500"));
            ASSERT_TRUE(db.open());
            return;
        }
        yr().execRaw(QStringLiteral("SET default_transaction_read_only = on"));
    }

    // The year database gone while the window is open.
    void removeYear()
    {
        if (GetParam() == BackEnd::Files) {
            for (const char* tail : {"", "-wal", "-shm"})
                QFile::remove(yr().name() + QString::fromLatin1(tail));
            return;
        }
        Connection::dropPostgresDatabase(st().server, yr().name());
    }

    QString yearFile() const { return QDir::toNativeSeparators(QFileInfo(env->st.gcnYear->name()).absoluteFilePath()); }
};

TEST_P(SalesFaultsWindowTest, ReadOnlyYearSaysSoOnceAndKeepsTheBill)
{
    auto w = newBill();
    const QStringList before = yearRows();
    makeYearReadOnly();
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_FALSE(w->blnSaved);
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    const QString advice =
        GetParam() == BackEnd::Files
            ? QStringLiteral("The database file %1 is read-only, so nothing can be saved in it. Allow writing to the "
                             "file and start again. Earlier copies are in the backup folders (\"AutoBack-\" followed "
                             "by a date) in %2.")
                  .arg(yearFile(), QDir::toNativeSeparators(QFileInfo(yearFile()).absolutePath()))
            : QStringLiteral("The database %1 on the server is read-only, so nothing can be saved in it. Ask whoever "
                             "looks after the server to allow writing to it.")
                  .arg(yr().name());
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving): "))) << rec.boxes[0].text.toStdString();
    EXPECT_TRUE(rec.boxes[0].text.contains(advice)) << rec.boxes[0].text.toStdString();
    EXPECT_FALSE(rec.boxes[0].text.contains(QStringLiteral("save this bill after some time")));
    EXPECT_TRUE(w->state.lines.first().isProduct());
    EXPECT_EQ(w->state.ids.partyId, rama);
    EXPECT_EQ(yearRows(), before);
}

TEST_P(SalesFaultsWindowTest, LockedYearAsksToSaveLaterAndKeepsTheBill)
{
    auto w = newBill();
    const QStringList before = yearRows();
    ConnectionPtr other = lockYear();
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_FALSE(w->blnSaved);
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.boxes[0].title, Shown::SalesSave::TitleConcurrent);
    // SQLite readers pass beside the lock, and the save's own write meets it;
    // on the server the stock check's read meets it first.
    const QString text =
        GetParam() == BackEnd::Files
            ? QStringLiteral("(database is locked Unable to fetch row) Someone else on network is working on same bill "
                             "OR same data. Please save this bill after some time. Id:\r\n1")
            : QStringLiteral("(Validating) Someone else on network is working on same bill OR same data. Please save "
                             "this bill after some time. \nERROR:  canceling statement due to lock timeout");
    EXPECT_TRUE(rec.boxes[0].text.startsWith(text)) << rec.boxes[0].text.toStdString();
    EXPECT_TRUE(w->state.lines.first().isProduct());
    other->rollback();
    other->close();
    EXPECT_EQ(yearRows(), before);
    // Once the other program lets go, Save again saves the bill kept on screen.
    rec.clear();
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_TRUE(w->blnSaved) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SP")), 1);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(SalesFaultsWindowTest, MissingYearSaysSoOnceAndKeepsTheBill)
{
    auto w = newBill();
    removeYear();
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_FALSE(w->blnSaved);
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    const QString advice =
        GetParam() == BackEnd::Files
            ? QStringLiteral("The database file %1 is missing. Earlier copies are in the backup folders (\"AutoBack-\" "
                             "followed by a date) in %2; restore the latest good copy from there.")
                  .arg(yearFile(), QDir::toNativeSeparators(QFileInfo(yearFile()).absolutePath()))
            : QStringLiteral("The database %1 is missing on the server. The backups taken at exit are in the backup "
                             "folders (\"AutoBack-\" followed by a date) of the data folder, as %1.dump; ask whoever "
                             "looks after the server to restore the latest good one.")
                  .arg(yr().name());
    EXPECT_TRUE(rec.boxes[0].text.contains(advice)) << rec.boxes[0].text.toStdString();
    EXPECT_TRUE(w->state.lines.first().isProduct());
    EXPECT_EQ(w->state.ids.partyId, rama);
    // Nothing was written anywhere: the year is not made anew.
    if (GetParam() == BackEnd::Files)
        EXPECT_FALSE(QFileInfo::exists(yr().name()));
    else
        EXPECT_FALSE(Connection::postgresDatabaseExists(st().server, yr().name()));
}

INSTANTIATE_BOTH_BACKENDS(SalesFaultsWindowTest);

}  // namespace
