// The bill-wise dialog of a party with 500 open bills in the company year,
// and the bill-wise outstanding reports to the first page shown: one party with
// 5,000 open items, and one group of 2,000 parties; on the embedded back end
// (argument 0) and on the PostgreSQL server of KV_TEST_PGHOST (argument 1).
// Each iteration is what Ok does: a new run of the work table, the rows read
// and written, the report laid out and its first page painted.
#include "SyntheticData.h"
#include "YearData.h"
#include "accounts/BillWise.h"
#include "accounts/BillWiseReports.h"
#include "accounts/BillWiseRun.h"
#include "printing/ReportOutput.h"
#include "printing/ReportRequest.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr long long kParty = 31;  // the party with 5,000 items (sundry creditors)
constexpr long long kGroup = 4;   // sundry debtors: the 2,000 parties
constexpr int kPartyItems = 5000;
constexpr int kGroupParties = 2000;
constexpr int kItemsPerGroupParty = 3;

struct Books {
    QTemporaryDir dir;
    AppState st;
    std::string error;  // why the back end is not measured
};

void dropBooks();

// Closed (and on the server dropped) while the application still stands (its
// post routines): after it, the database drivers are gone.
std::map<int, std::unique_ptr<Books>>& cache()
{
    static std::map<int, std::unique_ptr<Books>> books = [] {
        qAddPostRoutine(dropBooks);
        return std::map<int, std::unique_ptr<Books>>();
    }();
    return books;
}

void dropBooks()
{
    for (auto& [backEnd, b] : cache())
        SyntheticData::DropServerCatalogs(b->st);
    cache().clear();
}

// Items of one party; every third settled in full, every other one in half.
void addItems(Connection& yr, AppState& st, long long actId, long long grpId, int count, long long& agA1Id,
              long long& agA2Id, QVariantList& items, QVariantList& adjustments, const std::function<void()>& flush)
{
    for (int i = 1; i <= count; ++i) {
        const QDate date = st.gdtFrDate.addDays(i % 300);
        const double amt = 100 + (i * 37) % 900;
        ++agA1Id;
        items << agA1Id << st.gintNewId << st.gintOldId << 1 << 93 << QStringLiteral("S") << (actId * 10000 + i)
              << yr.bindable(date) << yr.bindable(date.addDays(30)) << amt << grpId << actId << QStringLiteral("1");
        const double adj = i % 3 == 0 ? amt : i % 2 == 0 ? amt / 2 : 0;
        if (adj > 0) {
            ++agA2Id;
            adjustments << agA2Id << agA1Id << st.gintNewId << st.gintOldId << 1 << 67 << QStringLiteral("R")
                        << (actId * 10000 + i) << yr.bindable(date.addDays(10)) << grpId << actId << QStringLiteral("2")
                        << adj << adj;
        }
        flush();
    }
}

Books* books(int backEnd)
{
    auto& c = cache();
    if (auto it = c.find(backEnd); it != c.end())
        return it->second.get();
    auto b = std::make_unique<Books>();
    AppState& st = b->st;
    if (backEnd == 1) {
        if (!SyntheticData::UseTestServer(st, QStringLiteral("bwbench"))) {
            b->error = "no PostgreSQL server (KV_TEST_PGHOST)";
            return c.emplace(backEnd, std::move(b)).first->second.get();
        }
    }
    SyntheticData::MakeCompany(st, b->dir.path());
    st.gstrCompName = QStringLiteral("Synthetic Pharma");
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    {
        Transaction t(mst);
        mst.execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, ActName, ActUsrCode1, ActGrpId) "
                                   "VALUES (?, ?, ?, 'BENCH PARTY', 'BP', 5)"),
                    {kParty, st.gintNewId, st.gintOldId});
        for (int p = 0; p < kGroupParties; ++p)
            mst.execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, ActName, ActUsrCode1, ActGrpId) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {kParty + 1 + p, st.gintNewId, st.gintOldId,
                         QStringLiteral("PARTY %1").arg(p, 4, 10, QChar('0')), QStringLiteral("P%1").arg(p), kGroup});
        t.commit();
    }
    Transaction t(yr);
    long long agA1Id = 0, agA2Id = 0;
    QVariantList items, adjustments;
    const auto flushAll = [&](bool force) {
        constexpr int kRows = 50;
        if (force || items.size() >= 13 * kRows) {
            const int n = int(items.size() / 13);
            if (n > 0)
                yr.execute(QStringLiteral("INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                          "DocDate, DueDate, DocAmt, GrpId, ActId, ActEffect) VALUES ") +
                               QStringList(n, QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)")).join(QLatin1Char(',')),
                           items);
            items.clear();
        }
        if (force || adjustments.size() >= 14 * kRows) {
            const int n = int(adjustments.size() / 14);
            if (n > 0)
                yr.execute(QStringLiteral("INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, "
                                          "DocNo, DocDate, GrpId, ActId, ActEffect, DocAmt, AdjAmt) VALUES ") +
                               QStringList(n, QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?)")).join(QLatin1Char(',')),
                           adjustments);
            adjustments.clear();
        }
    };
    const std::function<void()> flush = [&] { flushAll(false); };
    addItems(yr, st, kParty, 5, kPartyItems, agA1Id, agA2Id, items, adjustments, flush);
    for (int p = 0; p < kGroupParties; ++p)
        addItems(yr, st, kParty + 1 + p, kGroup, kItemsPerGroupParty, agA1Id, agA2Id, items, adjustments, flush);
    flushAll(true);
    t.commit();
    if (!yr.isServer())
        yr.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    else
        yr.execRaw(QStringLiteral("ANALYZE"));
    return c.emplace(backEnd, std::move(b)).first->second.get();
}

// Lays the run out and paints its first page, as the preview does first.
void showFirstPage(ReportRequest& r, QImage& page)
{
    const std::shared_ptr<const ReportDocument> doc = r.build();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        page.fill(Qt::white);
        QPainter p(&page);
        p.scale(1240 / doc->pageSize.width(), 1240 / doc->pageSize.width());
        p.translate(doc->margin, doc->margin);
        ReportOutput::paintPage(p, *doc, 0);
    }
    benchmark::DoNotOptimize(doc->pages.size());
}

void request(ReportRequest& r, AppState& st, long long runId, const QString& file)
{
    r.reset();
    r.setReportFileName(file);
    r.setSelectionFormula(BillWiseRun::RunSelection(runId));
    BillWiseRun::SetCompanyFormulas(r, st);
    r.setFormula(7, QStringLiteral("AccountName='BENCH PARTY'"));
    r.setFormula(8, QStringLiteral("OnDate='31-Mar-2027'"));
}

}  // namespace

namespace {
// What Ok does, timed: a new run, the rows collected and written, the report
// built and its first page painted.
using Collect = std::function<BillWiseReports::Collected(AppState&)>;
void runReports(benchmark::State& state, const QString& reportFile, const Collect& collect)
{
    Books* b = books(int(state.range(0)));
    if (!b->error.empty()) {
        state.SkipWithError(b->error.c_str());
        return;
    }
    AppState& st = b->st;
    QImage page(QSize(1240, 1754), QImage::Format_RGB32);
    ReportRequest r(st);
    long long runId = 0;
    int rows = 0;
    for (auto _ : state) {
        runId = BillWiseRun::NewRun(*st.gcnDatWk, runId);
        const BillWiseReports::Collected c = collect(st);
        runId = BillWiseRun::WriteRun(*st.gcnDatWk, c.rows);
        request(r, st, runId, reportFile);
        showFirstPage(r, page);
        rows = int(c.rows.size());
    }
    BillWiseRun::DeleteRun(*st.gcnDatWk, runId);
    state.counters["rows"] = rows;
}
}  // namespace

static void BM_BillWiseOutstanding(benchmark::State& state)
{
    runReports(state, QStringLiteral("\\rptBillWisRpt.rpt"), [](AppState& st) {
        BillWiseReports::AccountQuery q;
        q.books = {st.gintNewId, st.gintOldId, 1};
        q.actId = kParty;
        q.asOn = st.gdtToDate;
        q.rate = 12;
        q.today = QDate::currentDate();
        return BillWiseReports::PendingBills(*st.gcnYear, *st.gcnDatSet, q);
    });
}
BENCHMARK(BM_BillWiseOutstanding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The group run also brings the stored group ids up to date first.
static void BM_BillWiseOutstandingGroup(benchmark::State& state)
{
    runReports(state, QStringLiteral("\\rptBillWisGrp.rpt"), [](AppState& st) {
        BillWiseReports::GroupQuery q;
        q.books = {st.gintNewId, st.gintOldId, 1};
        q.grpId = kGroup;
        q.asOn = st.gdtToDate;
        BillWiseReports::UpdateItemGroups(*st.gcnMst, *st.gcnYear, st.gintNewId);
        return BillWiseReports::GroupPendingBills(*st.gcnMst, *st.gcnYear, *st.gcnDatSet, q);
    });
}
BENCHMARK(BM_BillWiseOutstandingGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bill-wise dialog opened for a receipt of the year's first party (see
// YearData.h): its 500 open bills read and pre-filled first in first out.
static void BM_BillWiseDialogOpen500Items(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        BillWise::BillDoc d;
        d.newId = y.st.gintNewId;
        d.oldId = y.st.gintOldId;
        d.actId = SyntheticData::kFirstParty;
        d.svActEff = QStringLiteral("2");
        d.actEff = QStringLiteral("1");
        d.docId = 67;
        d.docPref = QStringLiteral("R");
        d.docNo = 1;
        d.docDate = y.st.gdtToDate;
        d.dueDate = y.st.gdtToDate;
        d.amt = 100000;
        qsizetype rows = 0;
        for (auto _ : state) {
            const BillWise::Loaded l = BillWise::LoadPendingItems(*y.st.gcnMst, *y.st.gcnYear, d);
            rows = l.rows.size();
            benchmark::DoNotOptimize(BillWise::Adjusted(l));
        }
        state.counters["items"] = double(rows);
        if (rows < std::min(y.recipe.busyPartyBills, y.recipe.bills))
            state.SkipWithError("the dialog does not hold every open bill");
    });
}
BENCHMARK(BM_BillWiseDialogOpen500Items)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
