// The check of a report laid out over rows in hand against the same report
// read from its run: the first page shown before the rest is in, the whole
// preview, and the file byte for byte.
#pragma once

#include "printing/ReportRequest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <memory>

// r: the report's file, formulas and the selection of its run set; fed(r)
// sends it over the rows in hand, a few at a time on the screen. The run's
// report has more than `pages` pages; the file goes in folder as fileType.
inline void ExpectFedReportIsTheRunsReport(ReportRequest& r, const std::function<void(ReportRequest&)>& fed, int pages,
                                           const QString& folder, int fileType)
{
    std::shared_ptr<const ReportDocument> shown;
    const ReportRequest::Presenter previous = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    const auto uncounted = [](QString page) {
        static const QRegularExpression count(QStringLiteral(" *(Page [0-9]+) of [0-9]+"));
        return page.replace(count, QStringLiteral("\\1"));
    };
    r.setDestination(ReportRequest::Destination::Window);
    const std::shared_ptr<const ReportDocument> whole = r.build();
    ASSERT_GT(whole->pageCount(), pages);
    fed(r);
    ReportRequest::setPresenter(previous);
    ASSERT_TRUE(shown);
    EXPECT_LT(shown->rowCount, whole->rowCount);
    ASSERT_GE(shown->pageCount(), 1);
    EXPECT_EQ(uncounted(shown->pageText(0)), uncounted(whole->pageText(0)));
    shown->pages.finish();
    EXPECT_EQ(shown->rowCount, whole->rowCount);
    EXPECT_EQ(shown->text(), whole->text());

    // To a file the report is whole at once, as the run's.
    const QString mine = QDir(folder).filePath(QStringLiteral("mine.out"));
    const QString theirs = QDir(folder).filePath(QStringLiteral("theirs.out"));
    r.setDestination(ReportRequest::Destination::File);
    r.setPrintFileType(fileType);
    r.setPrintFileName(theirs);
    r.run();
    r.setPrintFileName(mine);
    fed(r);
    QFile a(mine), b(theirs);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray written = a.readAll();
    EXPECT_GT(written.size(), 1000);
    EXPECT_EQ(written, b.readAll());
}
