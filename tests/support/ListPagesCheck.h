// The check of a list shown page by page: the
// first page is the head of the whole run's rows and the pages to the end
// give all of them.
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QVariantList>
#include <QStringList>

#include <algorithm>

// Pages: more(n, shown) adds up to n rows to shown and says whether any are
// left; done() once the last is read. Texts turns the rows into their texts.
template <typename Row, typename Pages, typename Texts>
QList<Row> ExpectPagesGiveTheWholeRun(Pages& pages, const QList<QStringList>& expected, Texts texts)
{
    QList<Row> shown;
    const bool remain = pages.more(3, shown);
    EXPECT_EQ(remain, expected.size() > shown.size());
    EXPECT_LE(shown.size(), expected.size());
    EXPECT_GE(shown.size(), std::min<qsizetype>(3, expected.size()));
    EXPECT_EQ(texts(shown), expected.mid(0, shown.size()));
    while (pages.more(2, shown)) {
    }
    EXPECT_TRUE(pages.done());
    EXPECT_EQ(texts(shown), expected);
    return shown;
}

// Every value of a report's rows made n rows at a time (every row at once
// for the most a qsizetype holds): more(n) until none remain, then each
// row's value(row, field) for every field the source names.
template <typename Source>
QList<QVariantList> MadeRows(Source& rows, qsizetype n)
{
    while (rows.more(n)) {
    }
    QList<QVariantList> out;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QVariantList values;
        for (int f = 0; f < Source::Fields().size(); ++f)
            values << rows.value(r, f);
        out << values;
    }
    return out;
}
