// The balance engine and the voucher save over a synthetic year of 300,000
// vouchers (about 840,000 lines, 2,000 parties; KV_BENCH_VOUCHERS sets the
// number) on the embedded back end:
// one party's balance at a date, one busy account's (sales, a line in half
// the vouchers), every account's balance at a date, saving a receipt,
// opening the company on that year, and the cash book's screen. The ledgers,
// the cash book, the multiple ledger and the day books run on both back ends:
// their first argument is 0 for the embedded year, 1 for the server's
// (KV_BENCH_PG_VOUCHERS vouchers on KV_TEST_PGHOST), the rest as described.
#include "DayBookShown.h"
#include "SyntheticData.h"
#include "VoucherData.h"
#include "accounts/LedgerBook.h"
#include "accounts/LedgerReport.h"
#include "accounts/LedgerText.h"
#include "accounts/MultiLedger.h"
#include "accounts/TraditionalDayBook.h"
#include "accounts/VoucherRegisters.h"
#include "accounts/VoucherSave.h"
#include "accounts/ui/VoucherRegisterWindow.h"
#include "accounts/ui/frmLedgerCash.h"
#include "core/ActBal.h"
#include "core/AppStart.h"
#include "core/DocNo.h"
#include "core/LibActBal02.h"
#include "core/ui/DateField.h"
#include "printing/ReportRequest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

AppState& year() { return VoucherData::KeptYear().st; }

double balance(AppState& st, long long actId, const QDate& date, long long costId)
{
    return LibActBal02::LXActBal(actId, date, QStringLiteral("Cl"), *st.gcnYear, *st.gcnMst, st.gintNewId, st.gintOldId,
                                 st.gstrSttsId, costId);
}

}  // namespace

// A party's balance at a date, the party and the date changing each time.
static void BM_BalanceOfAParty(benchmark::State& state)
{
    AppState& st = year();
    long long i = 0;
    for (auto _ : state) {
        const long long party = VoucherData::kFirstParty + (i * 37) % 2000;
        benchmark::DoNotOptimize(balance(st, party, st.gdtFrDate.addDays(i % 365), state.range(0)));
        ++i;
    }
}
BENCHMARK(BM_BalanceOfAParty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sales account: about 150,000 lines.
static void BM_BalanceOfTheSalesAccount(benchmark::State& state)
{
    AppState& st = year();
    for (auto _ : state)
        benchmark::DoNotOptimize(balance(st, 2, st.gdtToDate, 0));
}
BENCHMARK(BM_BalanceOfTheSalesAccount)->Unit(benchmark::kMillisecond);

// A ledger over the whole year built into a run of the work table and read
// back as the screen reads it: a party (0) and the cash account (1), which
// has a header or a line in a large share of the vouchers.
static void BM_LedgerOfTheYear(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const long long actId = state.range(1) == 0 ? VoucherData::kFirstParty : 1;
    long long run = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const LedgerBook::Ask ask{actId, st.gdtFrDate, st.gdtToDate, 0};
        run = LedgerBook::ProsLedg(st, ask, run);
        rows = LedgerBook::ReadRun(*st.gcnDatWk, run).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    LedgerBook::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_LedgerOfTheYear)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// What the ledger screen waits for now: the cash account's rows of the year
// built, shown before their run is written.
static void BM_LedgerBuiltYear(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = LedgerBook::Build(st, {1, st.gdtFrDate, st.gdtToDate, 0}).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LedgerBuiltYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the ledger screen waits for: the year's ledger built into a run and
// its first slice of rows read back (the rest follows on the screen).
static void BM_LedgerFirstPage(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const long long actId = state.range(1) == 0 ? VoucherData::kFirstParty : 1;
    long long run = 0;
    for (auto _ : state) {
        const LedgerBook::Ask ask{actId, st.gdtFrDate, st.gdtToDate, 0};
        run = LedgerBook::ProsLedg(st, ask, run);
        benchmark::DoNotOptimize(LedgerBook::ReadRunPart(*st.gcnDatWk, run, 0, 400).size());
    }
    LedgerBook::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_LedgerFirstPage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The cash account's ledger of the year in the report file's preview, up
// to its first page laid out: the report read from a run built once (0), or
// the run built first as the window does (1).
static void BM_LedgerPreviewFirstPage(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const LedgerBook::Ask ask{1, st.gdtFrDate, st.gdtToDate, 0};
    long long run = LedgerBook::ProsLedg(st, ask, 0);
    int pages = 0;
    for (auto _ : state) {
        if (state.range(1) == 1)
            run = LedgerBook::ProsLedg(st, ask, run);
        ReportRequest r(st);
        r.setReportFileName(QStringLiteral("\\rptLedger.rpt"));
        r.setSelectionFormula(QStringLiteral("{ActLedg.ActLedgId} = %1").arg(run));
        const std::shared_ptr<const ReportDocument> doc = r.build();
        benchmark::DoNotOptimize(doc->pages.at(0).lines.size());
        pages = doc->pageCount();
    }
    state.counters["pages"] = pages;
    LedgerBook::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_LedgerPreviewFirstPage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The same ledger sent to the screen, up to its first page: the preview
// shows it once its first rows are in and lays out the rest from the event
// loop. From a run built once (0), a run built first (1, as the window did),
// the rows built and shown without a run (2, as the window did next), or
// the rows made as the preview asks for them (3, as the window does now:
// the first days' rows before the first page). With 4, the same read on to
// the whole report.
static void BM_LedgerShownFirstPage(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const LedgerBook::Ask ask{1, st.gdtFrDate, st.gdtToDate, 0};
    long long run = LedgerBook::ProsLedg(st, ask, 0);
    ReportRequest r(st);
    r.setReportFileName(QStringLiteral("\\rptLedger.rpt"));
    TimeShownReport(state, state.range(1) == 4, [&] {
        if (state.range(1) >= 3) {
            LedgerReport::Run(r, std::make_shared<LedgerBook::Growing>(st, ask), false,
                              [&](const DbError& e) { state.SkipWithError(e.what()); });
            return;
        }
        if (state.range(1) == 2) {
            LedgerReport::Run(r, LedgerBook::Build(st, ask), false);
            return;
        }
        if (state.range(1) == 1)
            run = LedgerBook::ProsLedg(st, ask, run);
        r.setSelectionFormula(QStringLiteral("{ActLedg.ActLedgId} = %1").arg(run));
        r.run();
    });
    LedgerBook::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_LedgerShownFirstPage)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);

// The cash book of the year as its window gets it: the run written and its
// rows in hand, read back from the run (0, as the window did) or kept from
// the build (1, as it does now).
static void BM_CashBookYear(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const bool kept = state.range(1) == 1;
    long long run = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        const LedgerBook::Ask ask{1, st.gdtFrDate, st.gdtToDate, 0};
        QList<LedgerBook::Row> built;
        run = LedgerBook::ProsLedg(st, ask, run, {}, kept ? &built : nullptr);
        rows = kept ? built.size() : LedgerBook::ReadRun(*st.gcnDatWk, run).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    LedgerBook::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_CashBookYear)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The cash book screen over the year's rows in hand (daily breaks): the time
// until its list shows, as the window calls it.
static void BM_CashBookFirstScreen(benchmark::State& state)
{
    AppState& st = year();
    QList<LedgerBook::Row> rows;
    const long long run = LedgerBook::ProsLedg(st, {1, st.gdtFrDate, st.gdtToDate, 0}, 0, {}, &rows);
    int shown = 0;
    for (auto _ : state) {
        auto screen = std::make_unique<frmLedgerCash>(st);
        screen->PopListView(rows, CashBook::Breaks::Daily, QStringLiteral("Cash"));
        shown = screen->lvwLedger->topLevelItemCount();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["shown"] = shown;
    LedgerBook::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_CashBookFirstScreen)->Unit(benchmark::kMillisecond);

// What "&Ok" of the cash book waits for before the year's first page shows:
// the rows built (the engine's opening and postings, the names), nothing
// written yet, and the screen's first entries laid out; the run is written
// after the screen shows. The year's rows built first (0, as the window
// did), or the first days' rows made and shown (1, as it does now).
static void BM_CashBookFirstPage(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const LedgerBook::Ask ask{1, st.gdtFrDate, st.gdtToDate, 0};
    qsizetype rows = 0;
    int shown = 0;
    for (auto _ : state) {
        auto screen = std::make_unique<frmLedgerCash>(st);
        if (state.range(1) == 1) {
            auto ledger = std::make_shared<LedgerBook::Growing>(st, ask);
            ledger->more();
            screen->PopListView(std::shared_ptr<const LedgerBook::Growing>(ledger), CashBook::Breaks::Daily,
                                QStringLiteral("Cash"));
            rows = ledger->rows().size();
        } else {
            const QList<LedgerBook::Row> built = LedgerBook::Build(st, ask);
            screen->PopListView(built, CashBook::Breaks::Daily, QStringLiteral("Cash"));
            rows = built.size();
        }
        shown = screen->lvwLedger->topLevelItemCount();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["shown"] = shown;
}
BENCHMARK(BM_CashBookFirstPage)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The multiple ledger of every account of the company over the voucher year,
// as its window prints it: the openings in one grouped query, every voucher
// of the period read once and kept, each account's rows made in turn (the
// window prints them before it makes the next); the last account's run
// written after (0, as the window did) or not (1, as it does now), or the
// first account's rows alone (2: what the first ledger printed waits for).
static void BM_MultipleLedgerVoucherYear(benchmark::State& state)
{
    const bool written = state.range(1) == 0;
    const bool first = state.range(1) == 2;
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    Connection& datWk = *st.gcnDatWk;
    long long run = 0;
    qsizetype rows = 0, accounts = 0;
    for (auto _ : state) {
        QList<long long> ids;
        for (const auto& a : MultiLedger::Accounts(*st.gcnMst, st.gintNewId, 0))
            ids << a.first;
        LedgerBook::LedgerSet ledgers(st, ids, {0, st.gdtFrDate, st.gdtToDate, 0});
        QList<LedgerBook::Row> ledger;
        rows = 0;
        const qsizetype made = first ? std::min<qsizetype>(1, ledgers.size()) : ledgers.size();
        for (qsizetype i = 0; i < made; ++i) {
            ledgers.rows(i, ledger);
            rows += ledger.size();
            if (written && i == ledgers.size() - 1)
                run = LedgerBook::WriteRun(datWk, run, ledger);
        }
        accounts = made;
    }
    state.counters["accounts"] = static_cast<double>(accounts);
    state.counters["rows"] = static_cast<double>(rows);
    // KV_BENCH_HASH: a digest of every ledger's rows and printed text, and of
    // the last run as written, to compare one build's output with another's.
    if (qEnvironmentVariableIsSet("KV_BENCH_HASH") && written) {
        QCryptographicHash all(QCryptographicHash::Sha1), printed(QCryptographicHash::Sha1);
        const QList<QPair<long long, QString>> named = MultiLedger::Accounts(*st.gcnMst, st.gintNewId, 0);
        QList<long long> ids;
        for (const auto& a : named)
            ids << a.first;
        LedgerBook::LedgerSet ledgers(st, ids, {0, st.gdtFrDate, st.gdtToDate, 0});
        QList<LedgerBook::Row> ledger;
        const auto add = [](QCryptographicHash& all, const QList<LedgerBook::Row>& list) {
            for (const LedgerBook::Row& r : list) {
                const QStringList cells{QString::number(r.PageNo),
                                        r.DocDate.toString(Qt::ISODate),
                                        r.DocNo,
                                        r.DocType,
                                        r.DocIND,
                                        r.Particulars,
                                        QString::number(r.InnerCol, 'g', 17),
                                        r.Narration,
                                        r.ChNo,
                                        r.ChBank,
                                        QString::number(r.DrAmt, 'g', 17),
                                        QString::number(r.CrAmt, 'g', 17),
                                        QString::number(r.BalAmt, 'g', 17),
                                        QString::number(r.TrnId),
                                        QString::number(r.DocId),
                                        QString::number(r.MdlId),
                                        r.DocPref.isNull() ? QStringLiteral("<null>") : r.DocPref.toString(),
                                        r.DocNoRpt.isNull() ? QStringLiteral("<null>") : r.DocNoRpt.toString()};
                all.addData(cells.join(QChar(0x1f)).toUtf8() + '\n');
            }
        };
        for (qsizetype i = 0; i < ledgers.size(); ++i) {
            ledgers.rows(i, ledger);
            add(all, ledger);
            printed.addData(LedgerText::Print(st, ledger, {named.at(i).second, st.gdtFrDate, st.gdtToDate}).toUtf8());
        }
        const QList<LedgerBook::Row> readBack = LedgerBook::ReadRun(datWk, run);
        QCryptographicHash back(QCryptographicHash::Sha1);
        add(back, readBack);
        std::fprintf(stderr, "rows %s, printed %s, last run %s (%lld rows)\n", all.result().toHex().constData(),
                     printed.result().toHex().constData(), back.result().toHex().constData(),
                     static_cast<long long>(readBack.size()));
    }
    LedgerBook::DeleteRun(datWk, run);
}
BENCHMARK(BM_MultipleLedgerVoucherYear)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// What a trial balance asks: every account's balance at a date, for all cost
// centres (0) or one (1), at the year's end and in its middle.
static void BM_BalancesOfEveryAccount(benchmark::State& state)
{
    AppState& st = year();
    ActBal::Books books{st.gintNewId, st.gintOldId, st.gstrSttsId, state.range(0)};
    books.yearStart = st.gdtFrDate;
    books.yearEnd = st.gdtToDate;
    const QDate date = state.range(1) ? st.gdtFrDate.addDays(180) : st.gdtToDate;
    size_t accounts = 0;
    for (auto _ : state)
        accounts = ActBal::Balances(*st.gcnYear, date, ActBal::Upto::Through, books).size();
    state.counters["accounts"] = double(accounts);
}
BENCHMARK(BM_BalancesOfEveryAccount)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Saving a new receipt of three party lines into the bank, its number
// proposed beforehand as the window does.
static void BM_SaveReceipt(benchmark::State& state)
{
    AppState& st = year();
    VoucherSave::Input in;
    in.docId = Voucher::KindReceipt;
    in.docPref = QStringLiteral("B");
    in.docDate = st.gdtFrDate.addDays(100);
    in.actId = VoucherData::kBank;
    in.costId = 1;
    for (int p = 0; p < 3; ++p) {
        VoucherSave::Line l;
        l.actId = VoucherData::kFirstParty + p;
        l.amount = 100 + p;
        in.lines.append(l);
    }
    const DocNo::Series series{DocNo::DocTable::File1, st.gintNewId, st.gintOldId, in.docPref, in.docId};
    for (auto _ : state) {
        // The window proposes the number when the prefix is typed.
        state.PauseTiming();
        in.docNo = QString::number(DocNo::NextDocNo(*st.gcnYear, series));
        state.ResumeTiming();
        if (!VoucherSave::Save(st, in).saved())
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveReceipt)->Unit(benchmark::kMillisecond);

// Opening the company and its year as the company list does, the year's file
// closed cleanly beforehand.
static void BM_OpenCompanyYear(benchmark::State& state)
{
    AppState& st = year();
    const int newId = st.gintNewId;
    const int oldId = st.gintOldId;
    for (auto _ : state) {
        state.PauseTiming();
        st.closeCompany();
        state.ResumeTiming();
        if (!AppStart::OpenCompanyYear(st, newId, oldId))
            state.SkipWithError("not opened");
    }
}
BENCHMARK(BM_OpenCompanyYear)->Unit(benchmark::kMillisecond);

// The day book (every voucher of the period, header and lines, into a run of
// the work table, read back as the report reads it) over a day (0), a month
// (1) and the whole year (2).
static void BM_DayBook(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    VoucherRegisters::Ask ask;
    ask.kind = VoucherRegisters::Kind::DayBook;
    ask.from = state.range(1) == 2 ? st.gdtFrDate : st.gdtFrDate.addDays(180);
    ask.to = state.range(1) == 0 ? ask.from : state.range(1) == 1 ? ask.from.addMonths(1).addDays(-1) : st.gdtToDate;
    long long run = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        run = VoucherRegisters::Fill(st, ask, run).runId;
        rows = VoucherRegisters::ReadRun(*st.gcnDatWk, run).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    VoucherRegisters::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_DayBook)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// The day book of the whole year on the screen as its window shows it: to
// its first page (the rows of the first days read, the page laid out and
// handed to the preview) (0), and to the whole report, read on from there
// without the work table (1).
static void BM_DayBookShown(benchmark::State& state)
{
    if (AppState* st = VoucherData::YearOf(state))
        ShowDayBookOfTheYear(state, *st, state.range(1) == 1);
}
BENCHMARK(BM_DayBookShown)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The same day book written to a text file by its window: read straight from
// the vouchers as on the screen (no work table), laid out whole and written
// a line at a time. Its first page waits for the last row: every page's
// footer gives the page count.
static void BM_DayBookToFile(benchmark::State& state)
{
    if (AppState* st = VoucherData::YearOf(state))
        WriteDayBookOfTheYear(state, *st);
}
BENCHMARK(BM_DayBookToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The traditional day book of a mid-year day: the cash balances, the sales
// and purchase totals and every other posting of the day.
static void BM_TraditionalDayBook(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    long long run = 0;
    for (auto _ : state)
        run = TraditionalDayBook::Fill(st, st.gdtFrDate.addDays(180), run);
    state.counters["rows"] = static_cast<double>(TraditionalDayBook::ReadRun(*st.gcnDatWk, run).size());
    TraditionalDayBook::DeleteRun(*st.gcnDatWk, run);
}
BENCHMARK(BM_TraditionalDayBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
