// The 72-line tax invoice of a 200-line bill: margins and rows read, names
// looked up, eight pages written with their footers (balance and last
// payment at each) and the file handed to a port; it should take under 50 ms.
// The family's other layouts print the same bill.
#include "SyntheticData.h"
#include "printing/layouts/TaxInvPrint.h"
#include "core/Msg.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace taxinv_bench {

// The line ids in makeBill wrap at this count, so a bill of up to 200 lines has a different
// product on each line.
constexpr int kProducts = 200;
constexpr long long kParty = 7001;
// The bill is stored under this id, and both benchmarks ask for it by the same id when printing.
constexpr long long kSpId = 1;

// Fills the masters first and the year database second, each on its own connection in its own
// transaction, so the names are committed before the bill that refers to them is written. Fixed
// ids are inserted, so it can run only once on a company.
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
        // Each product gets its own row in all four tables under one shared id, 90001 to 90200.
        // The maker names repeat after seven, but their ids do not, so 200 lines refer to 200
        // separate maker rows.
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
    // An entry of 500 dated three days before the bill; its File2 row puts the same amount on the
    // party with the other ActEffect.
    yr.execute(QStringLiteral("INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocDate, ActId, ActEffect, "
                              "DocAmt) VALUES (1, '67', ?, ?, '1', ?, 1, '1', 500)"),
               {co, st.gintOldId, date.addDays(-3)});
    yr.execute(QStringLiteral("INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1, 1, ?, '2', 500)"),
               {kParty});
    tr.commit();
}

}  // namespace taxinv_bench

namespace taxinv_bench {

// A company with the bill, margins, print folder and port, for one run.
struct Company {
    // The databases must be open before makeBill and the settings rows can be written. The device
    // map and message handler are program-wide, so the previous ones are kept for the destructor.
    explicit Company(int lines)
    {
        SyntheticData::MakeCompany(st, dir.path());
        makeBill(st, lines);
        PrintFormatSettings::SaveMargins(*st.gcnFrmt, 93, QStringLiteral("TaxInv"), 2, 1);
        st.gcnSet->execute(QStringLiteral("INSERT INTO PrintSet (NewId, PrintName, LocFldr) VALUES (?, 'LPT1', ?)"),
                           {st.gintNewId, QDir(dir.path()).filePath(QStringLiteral("prn"))});
        // Whatever device name is asked for, the output goes to the file in the temporary folder.
        // The lambda holds this, so the object must stay where it was built.
        previousMap = TextPrintFile::setDeviceMap([this](const QString&) { return port; });
        // Answers Ok at once, so a message cannot stop the run to wait for a user.
        previousHandler = Msg::setHandler([](const Msg::Box&) { return Msg::Ok; });
    }
    ~Company()
    {
        // Both hooks are put back before the members go, as the device map refers to this object.
        Msg::setHandler(previousHandler);
        TextPrintFile::setDeviceMap(previousMap);
        // Closed here while the folder still exists; dir is declared first and so is destroyed
        // last.
        st.closeAll();
    }
    double bytes() const { return double(QFileInfo(port).size()); }

    QTemporaryDir dir;
    AppState st;
    // Built from dir, so it must be declared after it.
    const QString port = QDir(dir.path()).filePath(QStringLiteral("lp0"));
    TextPrintFile::DeviceMap previousMap;
    Msg::Handler previousHandler;
};

}  // namespace taxinv_bench

static void BM_TaxInvoice200Lines(benchmark::State& state)
{
    // Built before the loop, so making the company and its bill is not timed.
    taxinv_bench::Company company(int(state.range(0)));
    for (auto _ : state)
        mdlPrintTaxInv::Printing(company.st, {93, taxinv_bench::kSpId, {}}, 13);
    state.counters["bytes"] = company.bytes();
}
BENCHMARK(BM_TaxInvoice200Lines)->Arg(200)->Unit(benchmark::kMillisecond);

// The family's other layouts on the same 200-line bill, by print-format code.
static void BM_TaxInvFamily200Lines(benchmark::State& state)
{
    // The name selects the layout in TextLayouts::Run and also becomes the label of the result.
    static const std::pair<const char*, int> kLayouts[] = {{"mdlPrintTaxInvNew", 14}, {"mdlPrintTaxInvDrosk", 19},
                                                           {"mdlPrintDCDrosk", 20},   {"HalduneSal", 22},
                                                           {"HalduneDC", 23},         {"Mdl4X6PennardHosptial", 15}};
    const auto& [module, code] = kLayouts[state.range(0)];
    taxinv_bench::Company company(200);
    TextLayouts::RegisterAll();
    for (auto _ : state)
        TextLayouts::Run(company.st, {93, taxinv_bench::kSpId, {}}, QLatin1String(module), code);
    state.SetLabel(module);
    state.counters["bytes"] = company.bytes();
}
// DenseRange includes both ends, so 0 to 5 covers the six entries of kLayouts; a layout added
// there needs a higher end here.
BENCHMARK(BM_TaxInvFamily200Lines)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
