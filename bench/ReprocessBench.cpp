// The reprocess of entries over the company year of bills: the stock journal
// of every kind the reprocess window offers, deleted and written again in
// one transaction. An untouched year comes back with the same rows, so the
// other benchmarks that share the year see it as it was.
#include "YearData.h"
#include "admin/Reprocess.h"
#include "core/Connection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <benchmark/benchmark.h>

static void BM_ReprocessStockJournal(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const Reprocess::Range r{{93, 210, 96, 95, 92, 97}, y.st.gdtFrDate, y.st.gdtToDate};
        int docs = 0;
        for (auto _ : state)
            docs = Reprocess::ReprocessDocuments(y.st, r);
        state.counters["documents"] = docs;
    });
}
BENCHMARK(BM_ReprocessStockJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// What the repairs rewrite, by content and set-based: per document (or
// batch, party, link kind) the count of rows and the sums of their
// quantities and amounts, the tables' own ids aside.
const std::pair<const char*, const char*> kChecksums[] = {
    {"SF1", "Select DocId, DocPrefix, DocNo, DocDate, count(*), sum(CostId) from SF1 group by DocId, DocPrefix, "
            "DocNo, DocDate"},
    {"SF2", "Select h.DocId, h.DocPrefix, h.DocNo, count(*), sum(l.Qty), sum(l.Rate), sum(l.PrdId) from SF2 l "
            "join SF1 h on h.SF1Id = l.SF1Id group by h.DocId, h.DocPrefix, h.DocNo"},
    // The year's opening movements are written straight, not by the
    // opening-stock entry that names its OpStk row: those go by batch.
    {"PrdEntDet", "Select d.DocId, case when d.DocId = 99 then e.PrdId else d.SPId end, case when d.DocId = 99 then "
                  "e.RgEntNo else '' end, count(*), sum(d.PrdQty), sum(d.PrdRate), sum(coalesce(d.Rate1, 0)), "
                  "sum(coalesce(d.Rate2, 0)), sum(d.BasQty), sum(coalesce(d.Qty1, 0)), sum(d.MRPRate) from PrdEntDet d "
                  "join PrdEnt e on e.PrdEntId = d.PrdEntId group by d.DocId, case when d.DocId = 99 then e.PrdId else "
                  "d.SPId end, case when d.DocId = 99 then e.RgEntNo else '' end"},
    // The expiry is counted apart: the year's opening rows carry none.
    {"PrdEnt", "Select e.PrdId, e.RgEntNo, count(d.PrdEntDetId), sum(d.PrdQty) from PrdEnt e left join PrdEntDet d "
               "on d.PrdEntId = e.PrdEntId group by e.PrdId, e.RgEntNo"},
    {"File1", "Select DocId, DocPref, DocNo, count(*), sum(DocAmt), sum(ActId), max(ActEffect) from File1 group by "
              "DocId, DocPref, DocNo"},
    {"File2", "Select h.DocId, h.DocPref, h.DocNo, count(*), sum(l.Amt), sum(l.ActId * l.Amt), max(l.ChqNo) from "
              "File2 l join File1 h on h.File1Id = l.File1Id group by h.DocId, h.DocPref, h.DocNo"},
    {"MdlsDefM", "Select MdlId, EngnId, MdlFrTrnId, count(*) from MdlsDefM group by MdlId, EngnId, MdlFrTrnId"},
    {"AgA1", "Select ActId, DocId, DocPref, DocNo, count(*), sum(DocAmt) from AgA1 group by ActId, DocId, DocPref, "
             "DocNo"},
};

QHash<QString, QStringList> checksums(Connection& yr)
{
    QHash<QString, QStringList> out;
    for (const auto& [table, sql] : kChecksums) {
        QSqlQuery q = yr.exec(QString::fromLatin1(sql), {}, QStringLiteral("Checksum"));
        QStringList& rows = out[QString::fromLatin1(table)];
        const int n = q.record().count();
        while (q.next()) {
            QStringList r;
            // Sums as numbers, whatever type each back end gives them.
            for (int i = 0; i < n; ++i) {
                const QString text = q.value(i).toString();
                bool number = false;
                const double v = text.toDouble(&number);
                r << (number ? QString::number(v, 'f', 4) : text);
            }
            rows << r.join(QLatin1Char('|'));
        }
        rows.sort();
    }
    return out;
}

}  // namespace

// The repair round trip over the year: the stock journal, the batch register
// and the document vouchers rebuilt, each in its own transaction; the year
// must come back with the same rows by content.
static void BM_RepairRoundTrip(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        Connection& yr = *y.st.gcnYear;
        const QHash<QString, QStringList> before = checksums(yr);
        const QString noExpiry = QStringLiteral("Select count(*) from PrdEnt where coalesce(trim(RgPgNo), '') = ''");
        const long long undatedBefore = yr.value(noExpiry).toLongLong();
        const Reprocess::Range r{{93, 210, 96, 95, 92, 97, 135}, y.st.gdtFrDate, y.st.gdtToDate};
        QElapsedTimer t;
        double journal = 0, batches = 0, vouchers = 0;
        int docs = 0;
        for (auto _ : state) {
            t.start();
            Reprocess::ReprocessDocuments(y.st, r);
            journal = t.restart() / 1000.0;
            Reprocess::ReprocessBatchStock(y.st);
            batches = t.restart() / 1000.0;
            docs = Reprocess::RebuildVouchers(y.st, r);
            vouchers = t.elapsed() / 1000.0;
        }
        const QHash<QString, QStringList> after = checksums(yr);
        for (const auto& [table, sql] : kChecksums) {
            const QString name = QString::fromLatin1(table);
            const QStringList& was = before.value(name);
            const QStringList& now = after.value(name);
            if (now != was) {
                QString first;
                for (qsizetype i = 0; i < std::max(was.size(), now.size()) && first.isEmpty(); ++i)
                    if (was.value(i) != now.value(i))
                        first = was.value(i) + QStringLiteral(" / ") + now.value(i);
                state.SkipWithError(
                    ("rows differ after the repair: " + std::string(table) + ": " + first.toStdString()).c_str());
                return;
            }
        }
        state.counters["documents"] = docs;
        state.counters["undated_batches_before"] = double(undatedBefore);
        state.counters["undated_batches_after"] = double(yr.value(noExpiry).toLongLong());
        state.counters["journal_s"] = journal;
        state.counters["batches_s"] = batches;
        state.counters["vouchers_s"] = vouchers;
    });
}
BENCHMARK(BM_RepairRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
