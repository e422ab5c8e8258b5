// The day book of the open company's whole year on the screen as its window
// shows it: to its first page, or (whole) to the whole report read on from
// there; or written to a text file as the window writes it.
#pragma once

#include "accounts/ui/VoucherRegisterWindow.h"
#include "core/ui/DateField.h"
#include "printing/ReportRequest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

// Times open() sending a report to the screen: to its first page, or (whole)
// to the whole report read on from there; the counters get its pages and rows.
template <typename Open>
void TimeShownReport(benchmark::State& state, bool whole, Open&& open)
{
    std::shared_ptr<const ReportDocument> shown;
    const ReportRequest::Presenter old = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    int pages = 0;
    int rows = 0;
    for (auto _ : state) {
        open();
        if (!shown) {
            state.SkipWithError("nothing shown");
            break;
        }
        benchmark::DoNotOptimize(shown->pages.at(0).lines.size());
        if (whole)
            shown->pages.finish();
        pages = shown->pageCount();
        rows = shown->rowCount;
        shown.reset();  // the preview closes: the reading stops
        // Its pending slice sees the preview gone and lets the run go.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    ReportRequest::setPresenter(old);
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
}

// Times send() sending request r: to its file (type 17; the counters get its
// bytes) or, shown, to its first page in the preview.
template <typename Send>
void TimeReportSent(benchmark::State& state, ReportRequest& r, const QString& file, bool shown, Send&& send)
{
    if (shown) {
        TimeShownReport(state, false, send);
        return;
    }
    r.setDestination(ReportRequest::Destination::File);
    r.setPrintFileType(17);
    r.setPrintFileName(file);
    for (auto _ : state)
        send();
    state.counters["bytes"] = double(QFileInfo(file).size());
    // KV_BENCH_KEEP: a folder the file is copied to, to compare one build's output with another's.
    if (const QString keep = qEnvironmentVariable("KV_BENCH_KEEP"); !keep.isEmpty()) {
        const QString copy = QDir(keep).filePath(QFileInfo(file).fileName());
        QFile::remove(copy);
        QFile::copy(file, copy);
    }
}

inline void ShowDayBookOfTheYear(benchmark::State& state, AppState& st, bool whole)
{
    frmDayBookRpt w(st);
    w.dtpfrom->setDate(st.gdtFrDate);
    w.dtpto->setDate(st.gdtToDate);
    TimeShownReport(state, whole, [&] { w.cmdOk_Click(); });
}

// The file's first page is written once the whole run is read: each page's
// footer gives the page count.
inline void WriteDayBookOfTheYear(benchmark::State& state, AppState& st)
{
    frmDayBookRpt w(st);
    w.dtpfrom->setDate(st.gdtFrDate);
    w.dtpto->setDate(st.gdtToDate);
    w.optFile->click();
    w.txtFileName->setText(QStringLiteral("daybook.txt"));
    const QString path = QDir(st.dataFolder).filePath(QStringLiteral("daybook.txt"));
    for (auto _ : state) {
        w.cmdOk_Click();
        if (!QFileInfo::exists(path)) {
            state.SkipWithError("no file written");
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
    // KV_BENCH_HASH: the file's digest, to compare one build's output with another's.
    if (qEnvironmentVariableIsSet("KV_BENCH_HASH")) {
        QFile f(path);
        QCryptographicHash sha(QCryptographicHash::Sha1);
        if (f.open(QIODevice::ReadOnly) && sha.addData(&f))
            std::fprintf(stderr, "day book file %s\n", sha.result().toHex().constData());
    }
}
