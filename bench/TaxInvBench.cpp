// The 72-line tax invoice of a 200-line bill: margins and rows read, names
// looked up, eight pages written with their footers (balance and last
// payment at each) and the file handed to a port; it should take under 50 ms.
#include "SyntheticData.h"
#include "printing/layouts/TaxInvPrint.h"
#include "core/Msg.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace taxinv_bench {

constexpr int kProducts = 200;
constexpr long long kParty = 7001;
constexpr long long kSpId = 1;

void makeBill(AppState& st, int lines)
{
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    const int co = st.gintNewId;
    const QDate date = st.gdtFrDate.addDays(40);
    {
        Transaction tr(mst);
        mst.execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, ActName, ActGrpId) VALUES (?, ?, ?, 1)"),
                    {kParty, co, QStringLiteral("Bench Medical Stores")});
        mst.execute(QStringLiteral("INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity, MPin) VALUES (?, ?, ?, ?, ?)"),
                    {kParty, QStringLiteral("1 Main Road"), QStringLiteral("Camp"), QStringLiteral("Pune"),
                     QStringLiteral("411001")});
        mst.execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName) VALUES (?, ?, ?)"),
                    {9001, QStringLiteral("Strip"), QStringLiteral("St")});
        for (int i = 1; i <= kProducts; ++i) {
            const long long id = 90000 + i;
            mst.execute(QStringLiteral("INSERT INTO PrdMst1 (PrdId1, NewId, PrdName1) VALUES (?, ?, ?)"),
                        {id, co, QStringLiteral("Product %1").arg(i)});
            mst.execute(QStringLiteral("INSERT INTO PrdMst2 (PrdId2, NewId, PrdName2) VALUES (?, ?, ?)"),
                        {id, co, QStringLiteral("10x10")});
            mst.execute(QStringLiteral("INSERT INTO PrdMst4 (PrdId4, NewId, PrdName4) VALUES (?, ?, ?)"),
                        {id, co, QStringLiteral("Maker %1").arg(i % 7)});
            mst.execute(QStringLiteral("INSERT INTO PrdMst (PrdId, NewId, PrdName, PrdId1, PrdId2, PrdId4) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {id, co, QStringLiteral("Product %1").arg(i), id, id, id});
        }
        tr.commit();
    }
    Transaction tr(yr);
    yr.execute(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, SttsId, DocId, DocPref, DocNo, DocDate, Act1Id, "
                              "CNTId, DueDays, UserId) VALUES (?, ?, ?, '1', 93, 'WS/', 1, ?, ?, ?, '30', -1)"),
               {kSpId, co, st.gintOldId, date, kParty, kParty});
    for (int i = 1; i <= lines; ++i)
        yr.execute(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, "
                                  "Disc1Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt5) "
                                  "VALUES (?, ?, ?, ?, 9001, ?, 0, ?, 0, ?, ?, 'B1', '2027-06-30', '1')"),
                   {i, kSpId, i, 90000 + 1 + i % kProducts, i % 9 + 1, 12.5, i % 2 ? 0.0 : 4.0,
                    i % 2 ? 0.0 : 0.5 * (i % 9 + 1)});
    yr.execute(QStringLiteral("INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocDate, ActId, ActEffect, "
                              "DocAmt) VALUES (1, '67', ?, ?, '1', ?, 1, '1', 500)"),
               {co, st.gintOldId, date.addDays(-3)});
    yr.execute(QStringLiteral("INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1, 1, ?, '2', 500)"),
               {kParty});
    tr.commit();
}

}  // namespace taxinv_bench

static void BM_TaxInvoice200Lines(benchmark::State& state)
{
    QTemporaryDir dir;
    AppState st;
    SyntheticData::MakeCompany(st, dir.path());
    const int lines = int(state.range(0));
    taxinv_bench::makeBill(st, lines);
    PrintFormatSettings::SaveMargins(*st.gcnFrmt, 93, QStringLiteral("TaxInv"), 2, 1);
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("prn"));
    st.gcnSet->execute(QStringLiteral("INSERT INTO PrintSet (NewId, PrintName, LocFldr) VALUES (?, 'LPT1', ?)"),
                       {st.gintNewId, folder});
    const QString port = QDir(dir.path()).filePath(QStringLiteral("lp0"));
    const auto previousMap = TextPrintFile::setDeviceMap([&](const QString&) { return port; });
    const auto previousHandler = Msg::setHandler([](const Msg::Box&) { return Msg::Ok; });
    st.gintDocId = 93;
    st.glngSpId = taxinv_bench::kSpId;
    for (auto _ : state)
        mdlPrintTaxInv::Printing(st, 13);
    state.counters["bytes"] = double(QFileInfo(port).size());
    Msg::setHandler(previousHandler);
    TextPrintFile::setDeviceMap(previousMap);
    st.closeAll();
}
BENCHMARK(BM_TaxInvoice200Lines)->Arg(200)->Unit(benchmark::kMillisecond);
