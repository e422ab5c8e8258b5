// The whole merge over two companies whose documents were made by the real
// saves: openings of a batch in two godowns, a purchase, a bill, a godown
// transfer, a shortage and an excess in each. After the merge every balance,
// every product's stock, every batch's stock in every godown and every open
// item is the sum of both companies', and the books check finds nothing.
#include "MergeSourceCompany.h"
#include "exchange/CompanyMerge.h"
#include "inventory/OpeningStockSave.h"
#include "purchase/PurchaseSaveFixture.h"
#include "support/AdjustmentInput.h"
#include "support/BooksCheck.h"
#include "support/TransferCells.h"

#include "core/ActBal.h"
#include "core/Databases.h"
#include "stock/LibStk01.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace merge_whole_run_test {

using MergeSourceCompany::SrcId;
using MergeSourceCompany::SrcYear;

// The fixture keeps two companies at once. st() is the state that saveDocuments writes through,
// while srcMst and srcYear are the source's own databases, which sourceState() puts into a copy of
// that state. booksOf() takes its state as an argument, so both companies are read by the same
// code.
class MergeWholeRunTest : public PurchaseSaveFixture {
protected:
    ConnectionPtr srcMst, srcYear;

    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so it has to be
        // asked for here. Without this check the lines below would go on with a fixture that was
        // never finished.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fixture's batches stand without opening rows: the openings go
        // through their own save.
        yr().execute(QStringLiteral("DELETE FROM PrdEntDet"));
        // The batches go after their detail rows, which point at them through PrdEntId.
        yr().execute(QStringLiteral("DELETE FROM PrdEnt"));
        srcMst = MergeSourceCompany::Add(st(), st().gdtFrDate, st().gdtToDate);
        srcYear = Databases::openUpdated(st(), MergeSourceCompany::YearFile, MergeSourceCompany::Context(), true);
        // The source keeps the same masters under its own company.
        for (const QString& table : tablesOf(mst())) {
            // Rows already in the source's table are cleared first, so that the copies cannot
            // collide with them. The copies keep their ids, which is why the fixed product and
            // godown ids in saveDocuments hold for both companies.
            srcMst->execute(QStringLiteral("DELETE FROM %1").arg(table));
            QSqlQuery q = mst().exec(QStringLiteral("SELECT * FROM %1").arg(table));
            while (q.next()) {
                QVariantMap row;
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i)
                    row.insert(r.fieldName(i), r.value(i));
                // Only a NewId equal to the open company's is changed, and a row carrying another
                // value is copied as it stands. The column is compared without regard to case,
                // because a backend may report its name in lower case.
                for (auto it = row.begin(); it != row.end(); ++it)
                    if (it.key().compare(QLatin1String("NewId"), Qt::CaseInsensitive) == 0 &&
                        it.value().toLongLong() == st().gintNewId)
                        it.value() = SrcId;
                insertRow(*srcMst, table, row);
            }
        }
    }

    void TearDown() override
    {
        // The source's handles are dropped before the base class tears down its databases. After a
        // skipped SetUp they are still null, and reset then does nothing.
        srcMst.reset();
        srcYear.reset();
        PurchaseSaveFixture::TearDown();
    }

    static QStringList tablesOf(Connection& cn)
    {
        QStringList out;
        // Each backend lists its tables in a catalogue of its own. SQLite's internal tables are
        // left out, since SetUp empties and refills every table named here.
        QSqlQuery q = cn.exec(cn.isServer() ? QStringLiteral("select table_name from information_schema.tables where "
                                                             "table_schema = current_schema() order by table_name")
                                            : QStringLiteral("select name from sqlite_master where type = 'table' and "
                                                             "name not like 'sqlite%' order by name"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // The open company's state turned to the source company and back.
    AppState sourceState()
    {
        // Only the two connections and the two ids are replaced. All other settings, the year's
        // dates among them, stay those of the open company, so both companies save under the same
        // settings.
        AppState s = st();
        s.gcnMst = srcMst;
        s.gcnYear = srcYear;
        s.gintNewId = SrcId;
        s.gintOldId = SrcYear;
        return s;
    }

    // A company's documents through the real saves, numbered no: B1 in two
    // godowns and the other product in the first, a purchase of a new
    // batch, a bill, 30 strips of B1 to the second godown, a shortage and an
    // excess of B1 and an excess of the product kept without batches.
    void saveDocuments(int no, const QString& adjustPref, double b1Main, double b1Back)
    {
        // The number keeps the two companies' documents apart: the source saves as 11 and the
        // target as 1. A failed ASSERT leaves only this function, so the caller has to ask
        // HasFatalFailure() afterwards.
        const QString n = QString::number(no);
        for (auto [gdn, qty] : {std::pair{1LL, b1Main}, {2LL, b1Back}}) {
            OpeningStockSave::Input op;
            op.gdnId = gdn;
            op.costId = 1;
            OpStkLines::Line l;
            l.prdId = 101;
            l.batchNo = QStringLiteral("B1");
            l.expiry = QStringLiteral("31/Mar/2028");
            l.qty = qty;
            l.unitId = 2;
            l.rate = l.rate1 = 14.5;
            l.rate2 = 15.5;
            l.mrp = 30;
            op.lines = {l};
            // The second product enters once, with the first godown's opening. It has no batch
            // number and no expiry, so it covers the stock that is kept without batches.
            if (gdn == 1) {
                OpStkLines::Line amx;
                amx.prdId = 102;
                amx.qty = 40;
                amx.unitId = 2;
                amx.rate = amx.rate1 = 5;
                amx.rate2 = 6;
                amx.mrp = 8;
                op.lines << amx;
            }
            ASSERT_TRUE(OpeningStockSave::SaveOpeningStock(st(), op).saved())
                << rec.texts().join(QLatin1Char('|')).toStdString();
        }
        PurchaseSave::Input pur = doc({PurSpec{}});
        pur.header.docNo = n;
        savePur(pur);
        LineSpec sold;
        // The id can be looked up only after the openings are saved, because SetUp emptied PrdEnt
        // and B1 has no row before that.
        sold.prdEntId = batchId(QStringLiteral("B1"));
        sold.free = 2;
        SalesSave::Input sale = bill({sold});
        sale.header.docNo = n;
        sale.header.docDate = QDate(2026, 5, 20);
        ASSERT_TRUE(SalesSave::SaveSalesDoc(st(), sale).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        // The 30 strips come on top of the second godown's opening: 25 + 30 = 55 in the source and
        // 5 + 30 = 35 in the target.
        TransferSave::Input tr = TransferToSecondGodown(batchId(QStringLiteral("B1")), QStringLiteral("B1"), 30, n);
        ASSERT_TRUE(TransferSave::Save(st(), tr).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        for (auto [docId, prdId, qty, unitId] : {std::tuple{StockAdjust::ShortBatch, 101LL, 1.0, 2},
                                                 {StockAdjust::ExcsBatch, 101LL, 3.0, 2},
                                                 {StockAdjust::ExcsPlain, 102LL, 1.0, kBox}}) {
            StockAdjust::Input in = AdjustmentInput(st(), docId, adjustPref, prdId, qty, unitId);
            ASSERT_TRUE(StockAdjust::Save(st(), in).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        }
    }

    // A company's figures by master name: balances, stock, stock of each
    // product in each godown, of each batch in each godown, and open items.
    struct Books {
        // The keys are names, not ids, so figures of two companies can be added even where a
        // master's id differs between them. booksOf() trims the names and puts them in upper case,
        // so that spelling alone does not split a figure.
        QMap<QString, double> balance, stock, godown, batch, open;
    };
    static Books booksOf(AppState& s)
    {
        Books b;
        Connection& m = *s.gcnMst;
        Connection& y = *s.gcnYear;
        const auto name = [&](const char* table, const char* key, const char* col, long long id) {
            return m
                .value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(QLatin1String(col), QLatin1String(table), QLatin1String(key)),
                       {id})
                .toString()
                .trimmed()
                .toUpper();
        };
        const auto account = [&](long long id) { return name("ActMst", "ActId", "ActName", id); };
        const auto product = [&](long long id) { return name("PrdMst", "PrdId", "PrdName", id); };
        const auto godown = [&](long long id) { return name("GdnMst", "GdnId", "GdnName", id); };
        ActBal::Books books;
        books.newId = s.gintNewId;
        books.oldId = s.gintOldId;
        // Balances of zero are left out, and += gathers accounts that share a name under one key.
        for (const ActBal::AccountBalance& a : ActBal::Balances(y, s.gdtToDate, ActBal::Upto::Through, books))
            if (a.balance != 0.0)
                b.balance[account(a.actId)] += a.balance;
        QSqlQuery gq = m.exec(QStringLiteral("SELECT GdnId FROM GdnMst WHERE NewId = ?"), {s.gintNewId});
        // The leading 0 asks for the stock of all godowns together, which goes into stock. The
        // real ids after it fill the map kept by godown.
        QList<long long> godowns{0};
        while (gq.next())
            godowns << gq.value(0).toLongLong();
        for (long long g : godowns) {
            const QHash<long long, double> stk = LibStk01::StockPositions(s, s.gdtFrDate, s.gdtToDate, y, "CL",
                                                                          s.gintNewId, s.gintOldId, int(g), 0, 0, 0);
            for (auto it = stk.cbegin(); it != stk.cend(); ++it)
                if (it.value() != 0.0)
                    (g == 0 ? b.stock[product(it.key())] : b.godown[product(it.key()) + " in " + godown(g)]) +=
                        it.value();
        }
        // Batches by their movements, signed by kind as the stock lists say.
        const QString in = s.gstrStkInDocIds;
        // A movement counts as plus when its DocId is in the list of incoming kinds and as minus
        // otherwise. The list goes into the SQL as text, because one placeholder binds one value
        // and not a list.
        QSqlQuery bq = y.exec(QStringLiteral("SELECT e.PrdId, upper(e.RgEntNo), d.GdnId, sum(CASE WHEN d.DocId IN (%1) "
                                             "THEN d.BasQty ELSE -d.BasQty END) FROM PrdEntDet d JOIN PrdEnt e ON "
                                             "e.PrdEntId = d.PrdEntId WHERE d.NewId = ? GROUP BY e.PrdId, "
                                             "upper(e.RgEntNo), d.GdnId")
                                  .arg(in),
                              {s.gintNewId});
        while (bq.next())
            b.batch[product(bq.value(0).toLongLong()) + "/" + bq.value(1).toString() + " in " +
                    godown(bq.value(2).toLongLong())] += bq.value(3).toDouble();
        // The adjustments are summed for each item before the join, so an item with several of
        // them still counts its amount once. An item of 100 with adjustments of 30 and 20 gives
        // 50, while joining the rows directly would give 70 + 80 = 150. An item without
        // adjustments gets 0 from coalesce.
        QSqlQuery q = y.exec(QStringLiteral("SELECT a.ActId, sum(CASE WHEN a.ActEffect = '1' THEN 1 ELSE -1 END * "
                                            "(a.DocAmt - coalesce(d.Adj, 0))) FROM AgA1 a LEFT JOIN (SELECT AgA1Id, "
                                            "sum(AdjAmt) AS Adj FROM AgA2 GROUP BY AgA1Id) d ON d.AgA1Id = a.AgA1Id "
                                            "WHERE a.NewId = ? GROUP BY a.ActId"),
                             {s.gintNewId});
        while (q.next())
            b.open[account(q.value(0).toLongLong())] += q.value(1).toDouble();
        return b;
    }

    // Figures of both as "name=value" lines, summed by name.
    static std::string sum(const QMap<QString, double>& a, const QMap<QString, double>& b = {})
    {
        // A name found in only one of the maps counts as 0 in the other, since operator[] starts a
        // missing key at 0.
        QMap<QString, double> s = a;
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            s[it.key()] += it.value();
        // Figures within 0.004 of zero are dropped, so a name whose stock or balance cancels out
        // compares equal to a name that is absent. QMap keeps its keys sorted, which puts the
        // lines of both texts in the same order.
        QStringList out;
        for (auto it = s.cbegin(); it != s.cend(); ++it)
            if (std::abs(it.value()) > 0.004)
                out << it.key() + "=" + QString::number(it.value(), 'f', 2);
        return out.join('\n').toStdString();
    }
};

TEST_P(MergeWholeRunTest, AWholeRunOfSavedDocumentsLeavesTheSumOfBothCompaniesBooks)
{
    // The source's documents, saved with the open company's state turned to it.
    const AppState target = st();
    // The swap lasts just for the source's saves. The state is put back before the failure check,
    // so that an early return still leaves TearDown with the fixture's own state.
    st() = sourceState();
    saveDocuments(11, QStringLiteral("SS"), 60, 25);
    AppState src = st();
    st() = target;
    if (HasFatalFailure())
        return;
    // The quantities differ from the source's 60 and 25, so a merge that doubled one company
    // instead of adding the other would not reach the expected sums.
    saveDocuments(1, QStringLiteral("ST"), 100, 5);
    ASSERT_FALSE(HasFatalFailure());
    // Both companies have to pass the check before the merge, so that a fault found afterwards can
    // be put down to the merge.
    for (AppState* company : {&src, &st()}) {
        const QStringList faults = BooksCheck::Faults(*company);
        EXPECT_EQ(faults, QStringList{}) << faults.join(QLatin1Char('\n')).toStdString();
    }
    const Books before = booksOf(st());
    const Books fromSrc = booksOf(src);
    // This is the opening of 25 plus the 30 transferred. It also shows that the source's saves
    // really reached the source, since with empty source books the sums below would hold without
    // any merge.
    ASSERT_EQ(fromSrc.batch.value("PARACETAMOL 500/B1 in BACK STORE"), 55) << sum(fromSrc.batch);

    CompanyMerge::Place place;
    ASSERT_TRUE(CompanyMerge::placeOf(st(), st().dataFolder, place));
    const CompanyMerge::Source s = CompanyMerge::open(place, SrcId, SrcYear);
    CompanyMerge::Choice all;
    all.masters = true;
    for (int i = 0; i < CompanyMerge::FamilyCount; ++i)
        all.families << true;
    const QStringList log = CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all);
    SCOPED_TRACE(log.join(QLatin1Char('\n')).toStdString());

    // The expected sums use figures read before the merge. B1 in the second godown, for instance,
    // must come to 35 + 55 = 90.
    const Books after = booksOf(st());
    EXPECT_EQ(sum(after.balance), sum(before.balance, fromSrc.balance));
    EXPECT_EQ(sum(after.stock), sum(before.stock, fromSrc.stock));
    EXPECT_EQ(sum(after.godown), sum(before.godown, fromSrc.godown));
    EXPECT_EQ(sum(after.batch), sum(before.batch, fromSrc.batch));
    EXPECT_EQ(sum(after.open), sum(before.open, fromSrc.open));
    const QStringList faults = BooksCheck::Faults(st());
    EXPECT_EQ(faults, QStringList{}) << faults.join(QLatin1Char('\n')).toStdString();

    // A second run adds nothing.
    const QStringList y2 = dumpDatabase(yr());
    // Only the year database is compared here, so this says nothing of what a repeated run does to
    // the masters.
    CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all);
    EXPECT_EQ(dumpDatabase(yr()), y2);
}

// TEST_P bodies run only through an instantiation, and this one runs them on each of the two
// backends.
INSTANTIATE_BOTH_BACKENDS(MergeWholeRunTest);

}  // namespace merge_whole_run_test
