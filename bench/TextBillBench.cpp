// Text bill print of a 200-line sales bill in the standard pharmacy layout:
// read the document, write the print file with its page breaks and send it
// to the printer port (here the null device).
#include "core/Schema.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_TextBill200Lines(benchmark::State& state)
{
    QTemporaryDir dir;
    AppState st;
    st.gintNewId = 1;
    st.gintOldId = 1;
    st.dataFolder = dir.path();
    Schema::Context ctx;
    ctx.newId = 1;
    ctx.oldId = 1;
    const auto open = [&](ConnectionPtr& cn, const QString& file, const QString& kind) {
        cn = Connection::openSqlite(dir.filePath(file));
        Schema::update(*cn, Schema::definition(kind), ctx);
    };
    open(st.gcnMst, QStringLiteral("M1.sdb"), QStringLiteral("masters"));
    open(st.gcnYear, QStringLiteral("T11.sdb"), QStringLiteral("year"));
    open(st.gcnFrmt, QStringLiteral("F1.sdb"), QStringLiteral("formats"));
    open(st.gcnSet, QStringLiteral("S1.sdb"), QStringLiteral("settings"));
    st.gstrCompName = QStringLiteral("Bench Pharma");
    st.gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1 WHERE DocId = 93"));
    st.gcnFrmt->execute(
        QStringLiteral("INSERT INTO Frmt1 (FrmtId, DocId, TopMargin, BotMargin) VALUES (93, 93, 1, 1)"));
    st.gcnMst->execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, ActName) VALUES (9102, 1, ?)"),
                       {QStringLiteral("Shree Ganesh Medical")});
    st.gcnMst->execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitSName) VALUES (91, 'STRIP')"));
    {
        Transaction tr(*st.gcnYear);
        st.gcnYear->execute(QStringLiteral("INSERT INTO SP (SPId, DocId, DocPref, DocNo, DocDate, Act1Id, DiscVal, "
                                           "STaxVal, AddOthVal, LessOthVal) VALUES (1, 93, 'SB/', 7, ?, 9102, 0, "
                                           "0, 0, 0)"),
                            {QDate(2026, 11, 14)});
        for (int i = 1; i <= 200; ++i) {
            st.gcnMst->execute(QStringLiteral("INSERT INTO PrdMst (PrdId, NewId, PrdName) VALUES (?, 1, ?)"),
                               {i, QStringLiteral("Product number %1 with a name long enough to wrap once").arg(i)});
            st.gcnYear->execute(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, "
                                               "Rate, MRPRate, Disc1Val, Disc3Val, ExPUnit, RgEntNo, RgPgNo) "
                                               "VALUES (?, 1, ?, ?, 91, 2, 0, 10.5, 12, 0, 0, 0.5, 'B1', '11/2028')"),
                                {i, i, i});
        }
        tr.commit();
    }
    const auto previous = TextPrintFile::setDeviceMap([](const QString&) { return QStringLiteral("/dev/null"); });
    TextLayouts::RegisterAll();
    st.gintDocId = 93;
    st.glngSpId = 1;
    for (auto _ : state)
        TextLayouts::Run(st, QStringLiteral("mdlBill8X6"));
    state.SetLabel(QStringLiteral("%1 bytes")
                       .arg(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("Bill8X6.txt"))).size())
                       .toStdString());
    TextPrintFile::setDeviceMap(previous);
    st.closeAll();
}
BENCHMARK(BM_TextBill200Lines)->Unit(benchmark::kMillisecond);
