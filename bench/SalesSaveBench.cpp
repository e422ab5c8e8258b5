// Saving a new 50-line wholesale bill with batches, stock journal, voucher
// with a discount line and both links, in a year of 2,000 documents; on the
// embedded back end (argument 0) and on the PostgreSQL server of
// KV_TEST_PGHOST (argument 1). Each iteration is one save: the number, the
// transaction and its rows.
#include "SyntheticData.h"
#include "core/Msg.h"
#include "sales/SalesSave.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace SalesSaveBench {

constexpr long long kParty = 31;
constexpr long long kDiscAct = 32;
constexpr int kLines = 50;

struct Year {
    QTemporaryDir dir;
    AppState st;
    QList<SalesDoc::SalesLine> lines;
    std::string error;
};

std::map<int, std::unique_ptr<Year>>& cache()
{
    static std::map<int, std::unique_ptr<Year>> years;
    return years;
}

void dropServerYears()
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
    if (backEnd == 1) {
        if (!SyntheticData::UseTestServer(st, QStringLiteral("savebench"))) {
            y->error = "no PostgreSQL server (KV_TEST_PGHOST)";
            return c.emplace(backEnd, std::move(y)).first->second.get();
        }
        qAddPostRoutine(dropServerYears);
    }
    SyntheticData::MakeCompany(st, y->dir.path());
    SyntheticData::Recipe recipe;
    recipe.products = 500;
    recipe.journalLines = 20000;
    SyntheticData::Generate(st, recipe);
    st.gintUserId = -1;
    st.gcnMst->execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, ActName, ActGrpId) VALUES (?, ?, ?, "
                                      "'BENCH PARTY', 4), (?, ?, ?, 'DISCOUNT', 11)"),
                       {kParty, st.gintNewId, st.gintOldId, kDiscAct, st.gintNewId, st.gintOldId});
    st.gcnSet->execute(
        QStringLiteral("INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (900, ?, ?, ?, 93)"),
        {st.gintNewId, st.gintOldId, st.gdtFrDate});
    st.gcnSet->execute(QStringLiteral("INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES "
                                      "(900, 900, 1, '', ?)"),
                       {kDiscAct});
    // Fifty batches of different products, each line in the product's first unit.
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo FROM PrdEnt ORDER BY PrdId, PrdEntId"));
    long long lastPrd = 0;
    while (q.next() && y->lines.size() < kLines) {
        const long long prdId = q.value(1).toLongLong();
        if (prdId == lastPrd)
            continue;
        lastPrd = prdId;
        using namespace SalesDoc;
        SalesLine l = EmptyLine(int(y->lines.size()) + 1);
        l.cell[ColBatch] = q.value(2).toString();
        l.cell[ColExpiry] = QDate(2028, 3, 31);
        l.cell[ColQty] = 2;
        l.cell[ColFreeQty] = 1;
        l.cell[ColRate] = 10.5;
        l.cell[ColActualRate] = 10.5;
        l.cell[ColTotAmount] = 21;
        l.cell[ColPrdId] = prdId;
        l.cell[ColUnitId] = SyntheticData::kStrip;
        l.cell[ColPrdNoCtrl] = QStringLiteral("1");
        l.cell[ColPrdEntId] = q.value(0).toLongLong();
        l.cell[ColMrp] = 15;
        y->lines << l;
    }
    return c.emplace(backEnd, std::move(y)).first->second.get();
}

void BM_SaveSalesBill(benchmark::State& state)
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
    // A failing save would say so in a box; here it stops the run.
    const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& b) {
        state.SkipWithError(qPrintable(b.text));
        return b.defaultButton;
    });
    SalesSave::Input in;
    in.header.docPref = QStringLiteral("WS");
    in.header.docDate = QDate(2026, 9, 30);
    in.header.partyId = kParty;
    in.header.gdnId = 1;
    in.header.costId = 1;
    in.lines = y->lines;
    in.footer.discVal = 50;
    in.footer.net = kLines * 21 - 50;
    in.footer.roundedNet = in.footer.net;
    long long docNo = 0;
    // The first save of a connection prepares its statements; a shop's day is past that.
    in.header.docNo = QString::number(++docNo);
    if (!SalesSave::SaveSalesDoc(y->st, in).saved()) {
        state.SkipWithError("the bill was not saved");
        Msg::setHandler(previous);
        return;
    }
    for (auto _ : state) {
        in.header.addMode = true;
        in.header.docNo = QString::number(++docNo);
        const SalesSave::Result r = SalesSave::SaveSalesDoc(y->st, in);
        if (!r.saved()) {
            state.SkipWithError("the bill was not saved");
            break;
        }
        benchmark::DoNotOptimize(r.spId);
    }
    Msg::setHandler(previous);
}
}  // namespace SalesSaveBench

BENCHMARK(SalesSaveBench::BM_SaveSalesBill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
