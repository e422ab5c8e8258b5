// The delivery challan: saving a new 50-line pharmacy challan with its checks
// (each batch's balance read again inside the save) in a year of 20,000 journal
// lines; loading it again (each line's batch and the balance it may issue);
// and the pending-challan report's read and run of the work table over
// a year whose documents are a quarter challans (5,000, half of them billed).
// On the embedded back end (argument 0) and on the PostgreSQL server of
// KV_TEST_PGHOST (argument 1). Each iteration is one save, one load, or one
// report run.
#include "SyntheticData.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "reports/PendingChallans.h"
#include "challan/ChallanDoc.h"

#include <QSqlQuery>
#include <algorithm>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace ChallanBench {

constexpr int kLines = 50;

struct Year {
    QTemporaryDir dir;
    AppState st;
    QList<TradeLine> lines;
    long long docNo = 0;  // the last number saved, over every run
    std::string error;
};

void dropYears();

std::map<int, std::unique_ptr<Year>>& cache()
{
    static std::map<int, std::unique_ptr<Year>> years = [] {
        qAddPostRoutine(dropYears);
        return std::map<int, std::unique_ptr<Year>>();
    }();
    return years;
}

void dropYears()
{
    for (auto& [backEnd, y] : cache())
        SyntheticData::DropServerCatalogs(y->st);
    cache().clear();
}

Year* year(int backEnd)
{
    auto& c = cache();
    if (auto it = c.find(backEnd); it != c.end())
        return it->second.get();
    auto y = std::make_unique<Year>();
    AppState& st = y->st;
    if (backEnd == 1 && !SyntheticData::UseTestServer(st, QStringLiteral("dcbench"))) {
        y->error = "no PostgreSQL server (KV_TEST_PGHOST)";
        return c.emplace(backEnd, std::move(y)).first->second.get();
    }
    SyntheticData::MakeCompany(st, y->dir.path());
    SyntheticData::Recipe recipe;
    recipe.products = 500;
    recipe.journalLines = 200000;
    SyntheticData::Generate(st, recipe);
    st.gintUserId = -1;
    // A quarter of the documents become challans; every other one billed by
    // the document after it.
    st.gcnYear->execute(QStringLiteral("UPDATE SP SET DocId = 95, Act1Id = 0, LinkId = 0 WHERE SPId % 4 = 0"));
    st.gcnYear->execute(QStringLiteral("UPDATE SP SET LinkId = SPId + 1 WHERE SPId % 8 = 0"));
    // The first batch of fifty products, each with plenty in godown 1.
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("SELECT min(PrdEntId), PrdId FROM PrdEnt GROUP BY PrdId ORDER BY PrdId"));
    QList<std::pair<long long, long long>> batches;
    while (q.next() && batches.size() < kLines)
        batches.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    long long moveId = st.gcnYear->nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
    QHash<long long, int> units;
    QSqlQuery u = st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdUnit1Id FROM PrdMst"));
    while (u.next())
        units.insert(u.value(0).toLongLong(), u.value(1).toInt());
    for (const auto& [prdEntId, prdId] : batches) {
        st.gcnYear->execute(
            QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, DocId, "
                           "DocDate, PrdQty, UnitId, BasQty) VALUES (?, ?, ?, ?, 1, ?, 0, 99, ?, 1000000, ?, 1000000)"),
            {moveId++, prdEntId, st.gintNewId, st.gintOldId, st.gintLocId, st.gdtFrDate, units.value(prdId)});
        TradeLine l;
        l.sr = int(y->lines.size()) + 1;
        l.productId = prdId;
        l.name = QStringLiteral("P%1").arg(prdId);
        l.batchControl = true;
        l.unitId = units.value(prdId);
        l.prdEntId = prdEntId;
        l.batch = QStringLiteral("BATCH%1").arg(prdEntId);
        l.expiry = QStringLiteral("31/Mar/2028");
        l.available = 1000000.0;
        l.qty = 2.0;
        l.rate = 10.5;
        l.actualRate = 10.5;
        l.mrp = 15.0;
        l.amount = 21.0;
        l.totAmount = 21.0;
        y->lines << l;
    }
    return c.emplace(backEnd, std::move(y)).first->second.get();
}

// The year of the back end with its fifty batch lines; null after the
// benchmark is skipped.
Year* linesYear(benchmark::State& state)
{
    Year* y = year(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return nullptr;
    }
    if (y->lines.size() < kLines) {
        state.SkipWithError("not enough batches");
        return nullptr;
    }
    return y;
}

// While it stands, a message box skips the benchmark with its text.
class BoxesSkip {
public:
    explicit BoxesSkip(benchmark::State& state)
        : m_previous(Msg::setHandler([&state](const Msg::Box& b) {
              state.SkipWithError(qPrintable(b.text));
              return b.defaultButton;
          }))
    {
    }
    ~BoxesSkip() { Msg::setHandler(m_previous); }
    BoxesSkip(const BoxesSkip&) = delete;
    BoxesSkip& operator=(const BoxesSkip&) = delete;

private:
    Msg::Handler m_previous;
};

// A new challan of the series of the fifty lines, party 1, godown 1.
ChallanDoc::Input challanOf(const Year& y, const QString& pref)
{
    ChallanDoc::Input in;
    in.header.docPref = pref;
    in.header.docDate = QDate(2026, 9, 30);
    in.header.dueDate = in.header.docDate;
    in.header.partyId = 1;
    in.header.gdnId = 1;
    in.header.costId = 1;
    in.lines = y.lines;
    return in;
}

void BM_SaveChallan(benchmark::State& state)
{
    Year* y = linesYear(state);
    if (!y)
        return;
    const BoxesSkip boxes(state);
    ChallanDoc::Input in = challanOf(*y, QStringLiteral("DCB"));
    auto save = [&] {
        in.header.newDoc = true;
        in.header.spId = 0;
        in.header.links = {};
        in.header.docNo = QString::number(++y->docNo);
        return ChallanDoc::SaveDoc(y->st, in).saved();
    };
    // The first save of a connection prepares its statements.
    if (!save()) {
        state.SkipWithError("the challan was not saved");
        return;
    }
    for (auto _ : state) {
        if (!save()) {
            state.SkipWithError("the challan was not saved");
            break;
        }
    }
}

// The 50-line challan saved once, then loaded: its header, lines, batches and
// each batch's balance.
void BM_LoadChallan(benchmark::State& state)
{
    Year* y = linesYear(state);
    if (!y)
        return;
    ChallanDoc::Input in = challanOf(*y, QStringLiteral("DCL"));
    in.header.docNo = QString::number(++y->docNo);
    // The lines name their batches as the masters do, so that a load that
    // finds them by number and expiry finds them too.
    QVariantList ids;
    for (const TradeLine& l : std::as_const(in.lines))
        ids << l.prdEntId.value_or(0);
    QHash<long long, std::pair<QString, QString>> named;
    QSqlQuery b =
        y->st.gcnYear->exec(QStringLiteral("SELECT PrdEntId, RgEntNo, RgPgNo FROM PrdEnt WHERE PrdEntId IN (%1)")
                                .arg(SqlText::placeholders(ids.size())),
                            ids);
    while (b.next())
        named.insert(b.value(0).toLongLong(), {b.value(1).toString(), b.value(2).toString()});
    for (TradeLine& l : in.lines) {
        const auto [no, expiry] = named.value(l.prdEntId.value_or(0));
        l.batch = no;
        l.expiry = expiry;
    }
    const ChallanDoc::Result r = [&] {
        const BoxesSkip boxes(state);
        return ChallanDoc::SaveDoc(y->st, in);
    }();
    if (!r.saved()) {
        state.SkipWithError("the challan was not saved");
        return;
    }
    ChallanDoc::Loaded d;
    for (auto _ : state)
        d = ChallanDoc::LoadDoc(y->st, r.spId, {});
    state.counters["lines"] = double(d.lines.size());
    state.counters["batches"] = double(std::count_if(d.lines.cbegin(), d.lines.cend(), [](const TradeLine& l) {
        return l.prdEntId.value_or(0) > 0 && l.available.value_or(0) > 0;
    }));
}

// The report's whole run for the year: the grouped read and the work table.
void BM_PendingChallans(benchmark::State& state)
{
    Year* y = year(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return;
    }
    long long run = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        for (const auto mode : {PendingChallans::Mode::Pending, PendingChallans::Mode::Billed}) {
            const QList<PendingChallans::Row> r =
                PendingChallans::Read(y->st, {95}, y->st.gdtFrDate, y->st.gdtToDate, mode);
            run = PendingChallans::Write(y->st, run, r);
            rows = r.size();
        }
    }
    state.counters["billed"] = double(rows);
    PendingChallans::Drop(y->st, run);
}

}  // namespace ChallanBench

BENCHMARK(ChallanBench::BM_SaveChallan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChallanBench::BM_LoadChallan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChallanBench::BM_PendingChallans)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
