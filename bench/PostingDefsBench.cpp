// The posting definition a bill save looks up, among many definitions: 21
// document kinds of 5 companies' years, each with a new definition every few
// days of the year and 8 components, on the embedded back end.
#include "SyntheticData.h"

#include "masters/PostingDefs.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Definitions {
    // Declared before st so that it is destroyed after it: members go in reverse order, so st is
    // gone before the folder is removed.
    QTemporaryDir tmp;
    AppState st;
};

std::unique_ptr<Definitions>& keptDefinitions()
{
    static std::unique_ptr<Definitions> d;
    return d;
}

// Closed while the database drivers still stand, so its folder goes too.
void dropDefinitions() { keptDefinitions().reset(); }

// Fills the databases on the first call and hands back the kept ones afterwards, since the
// benchmark library may call the timed function several times while it settles the iteration
// count.
Definitions& definitions()
{
    std::unique_ptr<Definitions>& d = keptDefinitions();
    if (!d) {
        d = std::make_unique<Definitions>();
        qAddPostRoutine(dropDefinitions);
        SyntheticData::MakeCompany(d->st, d->tmp.path());
        Connection& cn = *d->st.gcnSet;
        // One transaction spans all the inserts. Days 0 to 363 in steps of 3 give 122 definitions
        // per kind and year, so 21 kinds over 5 years make 12,810 headers and 102,480 component
        // rows.
        Transaction tr(cn);
        int id = 0, lineId = 0;
        for (int year = 1; year <= 5; ++year) {
            for (const PostingDefs::DocKind& k : PostingDefs::DocKinds()) {
                for (int day = 0; day < 365; day += 3) {
                    // The five years share the same dates and are told apart by OldId, 1 to 5,
                    // which the timed look-up picks with 1 + i % 5.
                    cn.execute(QStringLiteral("INSERT INTO TaxSet1 (TaxSet1Id, NewId, "
                                              "OldId, TaxDt, DocId, TaxRmk, TaxExt) "
                                              "VALUES (?, ?, ?, ?, ?, '', '')"),
                               {++id, d->st.gintNewId, year, QDate(2026, 4, 1).addDays(day), k.docId});
                    for (int c = 0; c < 8; ++c) {
                        const PostingDefs::ComponentInfo& ci = PostingDefs::Components().at(c);
                        cn.execute(QStringLiteral("INSERT INTO TaxSet2 (TaxSet2Id, "
                                                  "TaxSet1Id, ValType, STaxType, "
                                                  "ValActId, TaxSet2Ext1, TaxSet2Ext2) "
                                                  "VALUES (?, ?, ?, ?, ?, 0, '')"),
                                   {++lineId, id, ci.valType, QString::fromLatin1(ci.sTaxType), 24 + c});
                    }
                }
            }
        }
        tr.commit();
    }
    return *d;
}

void BM_PostingDefinitionInForce(benchmark::State& state)
{
    Definitions& d = definitions();
    int i = 0;
    for (auto _ : state) {
        // As 37 and 365 share no factor, the days repeat only after 365 passes. For i = 1 the date
        // is day 37, between the definitions of days 36 and 39.
        const QDate date = QDate(2026, 4, 1).addDays((i * 37) % 365);
        const auto def = PostingDefs::InForce(*d.st.gcnSet, d.st.gintNewId, 1 + i % 5, 93, date);
        benchmark::DoNotOptimize(def);
        ++i;
    }
}
BENCHMARK(BM_PostingDefinitionInForce)->Unit(benchmark::kMicrosecond);

}  // namespace
