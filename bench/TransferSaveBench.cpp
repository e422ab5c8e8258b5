// Saving a new 50-line transfer of batches from one godown to another, with
// its checks (minimum level, same batch, each batch's balance): the issue
// and the receipt with their lines, stock journals, batch movements and
// links in one transaction, in a year of 20,000 journal lines; on the
// embedded back end (argument 0) and on the PostgreSQL server of
// KV_TEST_PGHOST (argument 1). Each iteration is one save.
#include "SyntheticData.h"
#include "core/Msg.h"
#include "inventory/TransferSave.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace TransferSaveBench {

// Both the number of lines in the saved transfer and the number of batches year() gathers;
// BM_SaveTransfer skips when it gets fewer.
constexpr int kLines = 50;

// One company per back end with its transfer lines ready made. A non-empty error means that the
// company was not built and that lines is empty.
struct Year {
    QTemporaryDir dir;
    AppState st;
    QList<TransferDoc::Line> lines;
    // Google Benchmark may call BM_SaveTransfer several times while it settles the iteration
    // count, and the company outlives those calls, so a count kept in the function would ask for
    // numbers already saved.
    long long docNo = 0;  // the last number saved, over every run
    std::string error;
};

// Declared ahead because cache() registers it and its own body calls cache().
void dropYears();

std::map<int, std::unique_ptr<Year>>& cache()
{
    // The initialiser runs once, on first use, so the clean-up is registered once too. Qt runs it
    // while the application object is being destroyed, before static destruction would reach the
    // map.
    static std::map<int, std::unique_ptr<Year>> years = [] {
        qAddPostRoutine(dropYears);
        return std::map<int, std::unique_ptr<Year>>();
    }();
    return years;
}

void dropYears()
{
    // The catalogues are dropped through each state, so this has to come before clear() destroys
    // the states.
    for (auto& [backEnd, y] : cache())
        SyntheticData::DropServerCatalogs(y->st);
    cache().clear();
}

// Builds the company on the first call for a back end and returns the same one afterwards. The
// pointer stays valid until dropYears().
Year* year(int backEnd)
{
    auto& c = cache();
    if (auto it = c.find(backEnd); it != c.end())
        return it->second.get();
    auto y = std::make_unique<Year>();
    AppState& st = y->st;
    if (backEnd == 1 && !SyntheticData::UseTestServer(st, QStringLiteral("xferbench"))) {
        y->error = "no PostgreSQL server (KV_TEST_PGHOST)";
        // The failed year is stored as well, so a later call reports the same error without trying
        // the server again.
        return c.emplace(backEnd, std::move(y)).first->second.get();
    }
    SyntheticData::MakeCompany(st, y->dir.path());
    SyntheticData::Recipe recipe;
    recipe.products = 500;
    recipe.journalLines = 20000;
    SyntheticData::Generate(st, recipe);
    st.gintUserId = -1;
    // The receiving godown and, below, its cost centre; both ids have to match header.to in
    // BM_SaveTransfer.
    st.gcnMst->execute(QStringLiteral("INSERT INTO GdnMst (GdnId, NewId, LocId, GdnCode, GdnName) VALUES (902, ?, 1, "
                                      "'BENCH', 'Bench Store')"),
                       {st.gintNewId});
    st.gcnMst->execute(QStringLiteral("INSERT INTO CostMst (CostId, NewId, LocId, CostCode, CostName) VALUES (902, ?, "
                                      "1, 'BENCH', 'Bench Cost')"),
                       {st.gintNewId});
    // The first batch of fifty products, each with plenty in godown 1.
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("SELECT min(PrdEntId), PrdId FROM PrdEnt GROUP BY PrdId ORDER BY PrdId"));
    // The query gives one row a product, so no two lines share a product; the list stays short if
    // fewer than kLines products have a batch.
    QList<std::pair<long long, long long>> batches;
    while (q.next() && batches.size() < kLines)
        batches.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    // The key is read once and counted up here, which holds as long as nothing else adds to
    // PrdEntDet during the loop.
    long long moveId = st.gcnYear->nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
    QHash<long long, int> units;
    QSqlQuery u = st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdUnit1Id FROM PrdMst"));
    while (u.next())
        units.insert(u.value(0).toLongLong(), u.value(1).toInt());
    for (const auto& [prdEntId, prdId] : batches) {
        // A save moves 2 of each batch, so 1,000,000 lasts for 500,000 saves before a balance
        // check could run short.
        st.gcnYear->execute(
            QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, DocId, "
                           "DocDate, PrdQty, UnitId, BasQty) VALUES (?, ?, ?, ?, 1, ?, 0, 99, ?, 1000000, ?, 1000000)"),
            {moveId++, prdEntId, st.gintNewId, st.gintOldId, st.gintLocId, st.gdtFrDate, units.value(prdId)});
        using namespace TransferDoc;
        TransferDoc::Line l = EmptyLine(int(y->lines.size()) + 1);
        l.productId = prdId;
        l.unitId = units.value(prdId);
        l.batchControl = true;
        l.prdEntId = prdEntId;
        l.batch = QStringLiteral("BATCH");
        l.expiry = QStringLiteral("31/Mar/2028");
        l.qty = 2.0;
        l.rate = 10.5;
        l.mrp = 15.0;
        LineAmounts(l, {2, 2});
        y->lines << l;
    }
    return c.emplace(backEnd, std::move(y)).first->second.get();
}

void BM_SaveTransfer(benchmark::State& state)
{
    Year* y = year(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return;
    }
    if (y->lines.size() < kLines) {
        state.SkipWithError("not enough batches");
        return;
    }
    // A message raised by a save skips the benchmark with its text and is answered with the
    // default button, as no user is there. The handler refers to this call's state, so the
    // previous one must be put back on both ways out below.
    const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& b) {
        state.SkipWithError(qPrintable(b.text));
        return b.defaultButton;
    });
    TransferSave::Input in;
    in.header.docPref = QStringLiteral("GT");
    in.header.docDate = QDate(2026, 9, 30);
    in.header.from = {1, 1};
    in.header.to = {902, 902};
    in.lines = y->lines;
    // Takes a fresh number before each attempt, so a number that failed is not tried again.
    auto save = [&] {
        in.header.newDoc = true;
        in.header.docNo = QString::number(++y->docNo);
        return TransferSave::Save(y->st, in).saved();
    };
    // The first save of a connection prepares its statements.
    if (!save()) {
        state.SkipWithError("the transfer was not saved");
        Msg::setHandler(previous);
        return;
    }
    for (auto _ : state) {
        if (!save()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the transfer was not saved");
            break;
        }
    }
    Msg::setHandler(previous);
}

}  // namespace TransferSaveBench

// Real time is used because the CPU time of this process leaves out the work done in the
// PostgreSQL server.
BENCHMARK(TransferSaveBench::BM_SaveTransfer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
