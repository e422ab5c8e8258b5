// The product pickers' filter over 50,000 products: one keystroke is a pass
// over the index plus a model reset and the rows a list shows.
#include "masters/ProductIndex.h"
#include "masters/ProductListModel.h"

#include "core/Connection.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the same products on every run, because the generator has a fixed seed; timings of
// separate runs therefore compare like with like. The order of the rng calls matters too: another
// draw in the loop would change every later name.
std::shared_ptr<const ProductIndex> syntheticIndex(int count)
{
    static const char* brands[] = {"Dolo",      "Crocin",    "Azee",      "Pan",     "Zincovit",
                                   "Calpol",    "Augmentin", "Cetzine",   "Allegra", "Limcee",
                                   "Becosules", "Shelcal",   "Combiflam", "Saridon", "Volini"};
    static const char* forms[] = {"Tab", "Cap", "Syp", "Inj", "Drops", "Gel", "Cream", "Susp"};
    QRandomGenerator rng(42);
    std::vector<ProductEntry> v;
    v.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ProductEntry e;
        e.prdId = i + 1;
        // Gives names such as "Crocin Tab 500mg 17". The bounds 15 and 8 must equal the lengths of
        // the two arrays, the strength runs from 1 to 999, and the running number at the end keeps
        // every name distinct.
        e.name = QStringLiteral("%1 %2 %3mg %4")
                     .arg(QString::fromLatin1(brands[rng.bounded(15)]), QString::fromLatin1(forms[rng.bounded(8)]))
                     .arg(rng.bounded(1, 1000))
                     .arg(i);
        e.nameKey = e.name.toUpper();
        // Pads to six digits, so i = 17 gives C000017. The code has no lower-case letters, which
        // is why the key below can be the code itself while the name needs toUpper.
        e.code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        e.codeKey = e.code;
        e.pack = QStringLiteral("10 Tab");
        e.maker = QStringLiteral("Cipla");
        v.push_back(std::move(e));
    }
    return std::make_shared<const ProductIndex>(std::move(v));
}

// Typing "crocin 5" one key at a time, filtering names that contain the text.
void BM_ProductFilterPerKey(benchmark::State& state)
{
    // Built before the timed loop, so only the filtering, the model's new rows and the reading of
    // the first screen are measured.
    const auto index = syntheticIndex(int(state.range(0)));
    ProductListModel model({{ProductListModel::Column::Name, QStringLiteral("Product Name")},
                            {ProductListModel::Column::Code, QStringLiteral("Code")}});
    model.setIndex(index);
    const QString typed = QStringLiteral("crocin 5");
    int key = 0;
    for (auto _ : state) {
        // Cycles through the eight prefixes: key 0 gives "c", key 7 the whole "crocin 5", and key
        // 8 starts again at "c". The reported time is thus a mean over short texts with many
        // matches and long ones with few.
        const QString text = typed.left(key % typed.size() + 1);
        model.setRows(index->containing(text));
        // What the list paints: its first screen of rows.
        for (int r = 0; r < std::min(model.rowCount(), 25); ++r)
            benchmark::DoNotOptimize(model.data(model.index(r, 0)));
        ++key;
    }
    state.counters["products"] = double(index->size());
}
BENCHMARK(BM_ProductFilterPerKey)->Arg(50000)->Unit(benchmark::kMillisecond);

// The worst key: one letter, so nearly every product stays in the list.
void BM_ProductFilterOneLetter(benchmark::State& state)
{
    const auto index = syntheticIndex(int(state.range(0)));
    ProductListModel model({{ProductListModel::Column::Name, QStringLiteral("Product Name")}});
    model.setIndex(index);
    // No rows are read back here, so the time is that of the filter and the model taking its rows.
    for (auto _ : state)
        model.setRows(index->containing(QStringLiteral("a")));
}
BENCHMARK(BM_ProductFilterOneLetter)->Arg(50000)->Unit(benchmark::kMillisecond);

// The normal list of the entry grids: names starting with the text.
void BM_ProductPrefixPerKey(benchmark::State& state)
{
    const auto index = syntheticIndex(int(state.range(0)));
    ProductListModel model({{ProductListModel::Column::Name, QStringLiteral("Product Name")}});
    model.setIndex(index);
    // Twelve characters, so the passes run from "z" to the full text and begin again. Zincovit is
    // the only brand with that first letter, so the first key already leaves about one product in
    // fifteen.
    const QString typed = QStringLiteral("zincovit syp");
    int key = 0;
    for (auto _ : state)
        model.setRows(index->startingWith(typed.left(key++ % typed.size() + 1)));
}
BENCHMARK(BM_ProductPrefixPerKey)->Arg(50000)->Unit(benchmark::kMillisecond);

// Opening a picker the first time: reading the company's products into the index.
void BM_ProductIndexLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    // The folder is declared before the connection and so outlives it; the database file is closed
    // before its folder is removed.
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("M1.sdb")));
    // The inserts below give their values by position without naming columns, so a column added or
    // moved here must be matched there.
    cn->execRaw(
        QStringLiteral("CREATE TABLE PrdMst (PrdId INTEGER PRIMARY KEY, NewId INTEGER, PrdName TEXT, PrdCode TEXT, "
                       "PrdSpec TEXT, PrdUnit1Id INTEGER, PrdNoCtrl TEXT, PrdId2 INTEGER, PrdId4 INTEGER)"));
    cn->execRaw(QStringLiteral("CREATE TABLE PrdMst2 (PrdId2 INTEGER PRIMARY KEY, PrdName2 TEXT)"));
    cn->execRaw(QStringLiteral("CREATE TABLE PrdMst4 (PrdId4 INTEGER PRIMARY KEY, PrdName4 TEXT)"));
    cn->execRaw(QStringLiteral("CREATE TABLE UnitMst (UnitId INTEGER PRIMARY KEY, UnitSName TEXT)"));
    cn->execRaw(QStringLiteral("CREATE INDEX PrdMstNewId ON PrdMst (NewId)"));
    const auto index = syntheticIndex(int(state.range(0)));
    {
        // The filling is committed and its transaction ends with this block, before the timed loop
        // reads the tables. Every product gets NewId 1, the value passed to load, and points at
        // the single unit, pack and maker rows, each with id 1.
        Transaction tr(*cn);
        cn->execute(QStringLiteral("INSERT INTO UnitMst VALUES (1, 'Nos')"));
        cn->execute(QStringLiteral("INSERT INTO PrdMst2 VALUES (1, '10 Tab')"));
        cn->execute(QStringLiteral("INSERT INTO PrdMst4 VALUES (1, 'Cipla')"));
        for (int i = 0; i < index->size(); ++i) {
            const ProductEntry& e = index->at(i);
            cn->execute(QStringLiteral("INSERT INTO PrdMst VALUES (?, 1, ?, ?, '', 1, '1', 1, 1)"),
                        {e.prdId, e.name, e.code});
        }
        tr.commit();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ProductIndex::load(*cn, 1));
}
BENCHMARK(BM_ProductIndexLoad)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
