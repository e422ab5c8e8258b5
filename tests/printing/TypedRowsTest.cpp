// Rows kept a column at a time give back each value as it was put in: its
// kind, its nullness and its value to the last bit; a report read through
// them prints as the same rows given as lists of values.
#include "core/FileStatement.h"
#include "printing/ReportBuilder.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Equal as the layout sees them: the same kind, nullness and value (a double bit for bit).
void expectSame(const QVariant& got, const QVariant& want, const QString& what)
{
    ASSERT_EQ(got.typeId(), want.typeId()) << what.toStdString();
    ASSERT_EQ(got.isNull(), want.isNull()) << what.toStdString();
    if (want.typeId() == QMetaType::Double) {
        const double a = got.toDouble(), b = want.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what.toStdString();
        return;
    }
    EXPECT_EQ(got, want) << what.toStdString();
}

QVariantList mixedValues()
{
    return {QVariant(),
            QVariant(QMetaType::fromType<QString>()),
            QString(""),
            QStringLiteral("S"),
            QString(200000, QChar(0x0915)) + QStringLiteral("end"),
            qlonglong(0),
            std::numeric_limits<qlonglong>::min(),
            std::numeric_limits<qlonglong>::max(),
            42,
            QVariant(QMetaType::fromType<int>()),
            0.1 + 0.2,
            -0.0,
            1e-300,
            123456789.125,
            QDate(2026, 4, 1),
            QVariant(QDate()),
            QDateTime(QDate(2026, 4, 1), QTime(10, 30)),
            QByteArray("\x00\x01", 2),
            true,
            QStringLiteral("S")};
}

TEST(TypedRowsTest, EachValueComesBackAsItWasPutInAColumnOfMixedKinds)
{
    const QVariantList values = mixedValues();
    ReportBuilder::TypedRows rows(2);
    for (const QVariant& v : values) {
        rows.append(0, v);
        rows.append(1, values.first());  // the other column holds no value at all
    }
    EXPECT_EQ(rows.size(), 0);  // counted once done
    rows.done();
    ASSERT_EQ(rows.size(), values.size());
    for (int r = 0; r < values.size(); ++r) {
        expectSame(rows.value(r, 0), values[r], QStringLiteral("row %1").arg(r));
        expectSame(rows.value(r, 1), QVariant(), QStringLiteral("row %1, second").arg(r));
    }
    const QList<QVariantList> lists = rows.lists();
    ASSERT_EQ(lists.size(), values.size());
    for (int r = 0; r < values.size(); ++r) {
        ASSERT_EQ(lists[r].size(), 2);
        expectSame(lists[r][0], values[r], QStringLiteral("list %1").arg(r));
    }
    // Out of range: no value.
    EXPECT_FALSE(rows.value(values.size(), 0).isValid());
    EXPECT_FALSE(rows.value(0, 2).isValid());
}

TEST(TypedRowsTest, LookedUpTextsSharedByKeyAndRowsSortedOutOrCut)
{
    const QString a = QStringLiteral("Alpha Pharma"), b = QStringLiteral("Beta Stores");
    ReportBuilder::TypedRows rows(1);
    rows.addFields(1, true);
    const QStringList names{a, b, a, a, b, QString(), a};
    for (int i = 0; i < names.size(); ++i) {
        rows.append(0, i);
        rows.append(1, names[i].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(names[i]));
    }
    rows.done();
    for (int i = 0; i < names.size(); ++i)
        expectSame(rows.value(i, 1), names[i].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(names[i]),
                   QStringLiteral("row %1").arg(i));
    // Rows 2 and 5 leave; the rest close up in order.
    rows.append(0, 100);
    rows.append(1, b);
    rows.keepOnly(0, {true, true, false, true, true, false, true, true});
    rows.done();
    ASSERT_EQ(rows.size(), 6);
    const QList<int> ids{0, 1, 3, 4, 6, 100};
    const QStringList kept{a, b, a, b, a, b};
    for (int i = 0; i < ids.size(); ++i) {
        expectSame(rows.value(i, 0), ids[i], QStringLiteral("id %1").arg(i));
        expectSame(rows.value(i, 1), kept[i], QStringLiteral("name %1").arg(i));
    }
    rows.truncate(2);
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.lists(), (QList<QVariantList>{{0, a}, {1, b}}));
}

class TypedRowsReportTest : public CompanyTest {};

// A report's rows as the engine keeps them are the file's or the server's
// values read straight, and its pages those of the same values as lists,
// over a column that holds texts, numbers, doubles and nulls at once.
TEST_P(TypedRowsReportTest, ARunReadsEachValueAsTheDatabaseGivesItAndPrintsAsTheListsDo)
{
    Connection& cn = *st().gcnMst;
    {
        Transaction tr(cn);
        cn.exec(QStringLiteral("DELETE FROM GdnMst"));
        for (int i = 1; i <= 3000; ++i)
            TestGodown(st())
                .id(i)
                .locId(1 + i % 3)
                .code(i % 7 == 0 ? QString() : QStringLiteral("G%1").arg(i % 50))
                .name(i == 5 ? QString(50, QChar(0x0915)) : QStringLiteral("Godown %1").arg(i % 11))
                .insert();
        if (GetParam() == BackEnd::Files) {
            // The file keeps what it is given: a number column with a text, a double and nulls.
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = 'L-7' WHERE GdnId % 5 = 0"));
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = 2.5 WHERE GdnId % 5 = 1"));
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = NULL WHERE GdnId % 13 = 0"));
            cn.exec(QStringLiteral("UPDATE GdnMst SET GdnCode = 17 WHERE GdnId % 17 = 0"));
        } else {
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = NULL WHERE GdnId % 13 = 0"));
        }
        tr.commit();
    }
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Mixed"), QStringLiteral(R"(
title "Mixed godowns"
data masters
from GdnMst
order GdnMst.GdnId
column serial "Sr" width 6
column GdnMst.GdnCode "Code" width 8
column GdnMst.GdnName "Name" width 30
column GdnMst.LocId "Place" width 8 right
column GdnMst.GdnId "Id" width 8 right int sum
totals "Total"
)"));
    ReportBuilder::Reading reading(st(), def, {});
    while (reading.read(500)) {
    }
    const ReportBuilder::Query q = ReportBuilder::query(st(), def, {});
    QList<QVariantList> straight;
    FileStatement::eachRow(cn, q.sql, q.params, QStringLiteral("Mixed"), [&](const auto& r) {
        QVariantList row;
        for (int i = 0; i < q.fields.size(); ++i)
            row << r.value(i);
        straight << row;
    });
    const QList<QVariantList> kept = reading.rows()->lists();
    ASSERT_EQ(kept.size(), 3000);
    ASSERT_EQ(kept.size(), straight.size());
    for (int r = 0; r < kept.size(); ++r)
        for (int f = 0; f < q.fields.size(); ++f)
            expectSame(kept[r][f], straight[r][f], QStringLiteral("row %1 field %2").arg(r).arg(q.fields[f]));
    const QString text = ReportBuilder::build(st(), def, {}, {}).text();
    EXPECT_EQ(text, ReportBuilder::layout(def, q.fields, straight, {}, reading.types()).text());
    EXPECT_TRUE(text.contains(QStringLiteral("4501500"))) << "1 + ... + 3000";
    if (GetParam() == BackEnd::Files) {
        EXPECT_TRUE(text.contains(QStringLiteral("L-7")));
        EXPECT_TRUE(text.contains(QStringLiteral("2.5")));
    }
}

INSTANTIATE_BOTH_BACKENDS(TypedRowsReportTest);

}  // namespace
