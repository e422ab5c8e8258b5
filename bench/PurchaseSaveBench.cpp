// Saving a new 50-line purchase whose lines all bring new batches: header,
// lines, stock journal, batch register and movements, voucher with a
// discount line and both links, in a year of 20,000 journal lines; on the
// embedded back end (argument 0) and on the PostgreSQL server of
// KV_TEST_PGHOST (argument 1). Each iteration is one save with its checks.
// BM_SavePurchaseDG50Lines saves a 50-line purchase with a godown on each
// line (two godowns, every line a new batch) in the benchmark year (see
// YearData.h); target 50 ms embedded.
#include "SyntheticData.h"
#include "YearData.h"
#include "core/Msg.h"
#include "purchase/PurchaseDelete.h"
#include "purchase/PurchaseSave.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace PurchaseSaveBench {

constexpr long long kParty = 31;
constexpr long long kDiscAct = 32;
constexpr int kLines = 50;

struct Year {
    QTemporaryDir dir;
    AppState st;
    QList<PurchaseDoc::PurLine> lines;
    std::string error;
};

Year* year(int backEnd)
{
    auto& c = SyntheticData::YearCache<Year>();
    if (auto it = c.find(backEnd); it != c.end())
        return it->second.get();
    auto y = std::make_unique<Year>();
    AppState& st = y->st;
    if (backEnd == 1) {
        if (!SyntheticData::UseTestServer(st, QStringLiteral("purbench"))) {
            y->error = "no PostgreSQL server (KV_TEST_PGHOST)";
            return c.emplace(backEnd, std::move(y)).first->second.get();
        }
    }
    SyntheticData::MakeCompany(st, y->dir.path());
    SyntheticData::Recipe recipe;
    recipe.products = 500;
    recipe.journalLines = 20000;
    SyntheticData::Generate(st, recipe);
    st.gintUserId = -1;
    st.gcnMst->execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, ActName, ActGrpId) VALUES (?, ?, ?, "
                                      "'BENCH SUPPLIER', 4), (?, ?, ?, 'DISCOUNT', 11)"),
                       {kParty, st.gintNewId, st.gintOldId, kDiscAct, st.gintNewId, st.gintOldId});
    st.gcnSet->execute(
        QStringLiteral("INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (901, ?, ?, ?, 92)"),
        {st.gintNewId, st.gintOldId, st.gdtFrDate});
    st.gcnSet->execute(QStringLiteral("INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES "
                                      "(901, 901, 1, '', ?)"),
                       {kDiscAct});
    // Fifty products, each line in the product's first unit.
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdUnit1Id FROM PrdMst ORDER BY PrdId"));
    while (q.next() && y->lines.size() < kLines) {
        namespace PD = PurchaseDoc;
        PD::PurLine l;
        l.sr = int(y->lines.size()) + 1;
        l.expiry = QDate(2028, 3, 31);
        l.mfgDate = QDate(2026, 3, 1);
        l.qty = 2;
        l.freeQty = 1;
        l.rate = 10.5;
        l.actualRate = 10.5;
        l.totAmount = 21;
        l.productId = q.value(0).toLongLong();
        l.unitId = q.value(1).toInt();
        l.batchControl = true;
        l.mrp = 15;
        l.stockistRate = 12;
        l.retailRate = 13;
        y->lines << l;
    }
    return c.emplace(backEnd, std::move(y)).first->second.get();
}

// Saves the purchase once (the first save of a connection prepares its
// statements; a shop's day is past that), then once an iteration, each save
// under the next number with batch numbers the year has not seen. A failing
// save would say so in a box; here it stops the run.
void numberNext(PurchaseSave::Input& in, long long& docNo, const QString& batch)
{
    in.header.newDoc = true;
    in.header.docNo = QString::number(++docNo);
    for (PurchaseDoc::PurLine& l : in.lines)
        l.batch = batch.arg(docNo).arg(l.sr.value_or(0));
}

void runSaves(benchmark::State& state, AppState& st, PurchaseSave::Input& in, long long& docNo, const QString& batch)
{
    const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& b) {
        state.SkipWithError(qPrintable(b.text));
        return b.defaultButton;
    });
    auto next = [&] { numberNext(in, docNo, batch); };
    next();
    if (!PurchaseSave::SavePurDoc(st, in).saved()) {
        state.SkipWithError("the purchase was not saved");
        Msg::setHandler(previous);
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        next();
        state.ResumeTiming();
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st, in);
        if (!r.saved()) {
            state.SkipWithError("the purchase was not saved");
            break;
        }
        benchmark::DoNotOptimize(r.spId);
    }
    Msg::setHandler(previous);
}

void BM_SavePurchase(benchmark::State& state)
{
    Year* y = year(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return;
    }
    if (y->lines.size() < kLines) {
        state.SkipWithError("not enough products");
        return;
    }
    PurchaseSave::Input in;
    in.header.docPref = QStringLiteral("PB");
    in.header.docDate = QDate(2026, 9, 30);
    in.header.dueDate = QDate(2026, 10, 30);
    in.header.partyId = kParty;
    in.header.gdnId = 1;
    in.header.costId = 1;
    in.lines = y->lines;
    in.footer.discVal = 50;
    in.footer.gross = kLines * 21;
    in.footer.net = kLines * 21 - 50;
    in.footer.roundedNet = in.footer.net;
    long long docNo = 0;
    runSaves(state, y->st, in, docNo, QStringLiteral("P%1-%2"));
}

// The 50-line purchase with a godown on each line, or nothing when the year
// has too few products.
std::optional<PurchaseSave::Input> dgPurchase(YearData::Year& y)
{
    const SyntheticData::Bill sample = YearData::SampleBill(y, kLines, QDate(2026, 9, 30));
    if (sample.lines.size() < kLines)
        return std::nullopt;
    AppState& st = y.st;
    // The year's copy takes a second godown for the odd lines.
    if (!st.gcnMst->exists(QStringLiteral("SELECT GdnId FROM GdnMst WHERE GdnId = 2")))
        st.gcnMst->execute(
            QStringLiteral("INSERT INTO GdnMst (GdnId, NewId, LocId, GdnName) VALUES (2, ?, 1, 'BENCH STORE')"),
            {st.gintNewId});
    PurchaseSave::Input in;
    in.header.variant = PurchaseDoc::Variant::GodownPerLine;
    in.header.docPref = QStringLiteral("PG");
    in.header.docDate = sample.date;
    in.header.dueDate = sample.date.addDays(30);
    in.header.partyId = sample.partyId;
    in.header.costId = 1;
    in.options.taxPos = 2;
    double gross = 0;
    for (const SyntheticData::BillLine& s : sample.lines) {
        PurchaseDoc::PurLine l;
        l.sr = int(in.lines.size()) + 1;
        l.productId = s.prdId;
        l.unitId = s.unitId;
        l.expiry = QDate(2028, 3, 31);
        l.qty = 4;
        l.freeQty = 1;
        l.rate = l.actualRate = 10.5;
        l.amount = 42.0;
        l.taxRate = 5;
        l.taxVal = 2.1;
        l.totAmount = 44.1;
        l.mrp = 15;
        l.gdnId = in.lines.size() % 2 == 0 ? 1 : 2;
        gross += 44.1;
        in.lines << l;
    }
    in.footer.gross = in.footer.net = in.footer.roundedNet = gross;
    return in;
}

long long dgDocNo = 800000;

void BM_SavePurchaseDG50Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        std::optional<PurchaseSave::Input> in = dgPurchase(y);
        if (!in) {
            state.SkipWithError("not enough products");
            return;
        }
        runSaves(state, y.st, *in, dgDocNo, QStringLiteral("G%1-%2"));
    });
}

// The delete's test of the last of those purchases: every line's batch in
// its godown against the later movements, all batches read in one query.
void BM_PurchaseDGDeleteCheck(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        AppState& st = y.st;
        const auto last = [&st] {
            return st.gcnYear->value(QStringLiteral("SELECT max(SPId) FROM SP WHERE DocId = 92 AND DocPref = 'PG'"))
                .toLongLong();
        };
        // The year's copy holds none until one is saved into it.
        if (std::optional<PurchaseSave::Input> in = dgPurchase(y); in && last() <= 0) {
            numberNext(*in, dgDocNo, QStringLiteral("G%1-%2"));
            PurchaseSave::SavePurDoc(st, *in);
        }
        const long long spId = last();
        if (spId <= 0) {
            state.SkipWithError("no purchase with a godown on each line");
            return;
        }
        const PurchaseDoc::LoadedDoc d =
            PurchaseDoc::LoadDoc(st, spId, PurchaseDoc::KindPurchase, 2, PurchaseDoc::Variant::GodownPerLine);
        PurchaseDelete::Doc doc;
        doc.spId = spId;
        doc.docDate = d.docDate;
        doc.gdnId = d.gdnId;
        for (const PurchaseDoc::PurLine& l : d.lines)
            doc.lines.append({l.prdId(), 0, l.batch, QString(), 0, l.prdEntId.value_or(0), l.gdnId.value_or(0)});
        for (auto _ : state)
            benchmark::DoNotOptimize(PurchaseDelete::FirstLineInUse(st, doc));
        state.counters["lines"] = double(doc.lines.size());
    });
}

}  // namespace PurchaseSaveBench

BENCHMARK(PurchaseSaveBench::BM_SavePurchase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PurchaseSaveBench::BM_SavePurchaseDG50Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PurchaseSaveBench::BM_PurchaseDGDeleteCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
