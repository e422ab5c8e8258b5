/*
 * Writes trade records to the database, reads them back and compares them column by column as
 * text. Headers and lines go in through Insert and Update, batch movements through a RowBatch that
 * must be flushed before the read, and ReadHeader, ReadLines, Read and ReadDoc bring them back.
 * Two helpers support this by walking a record's columns(): one prints a record, the other fills a
 * header. Further tests look up a party's group and a product's id, and one builds a batch
 * movement purely in memory.
 */
#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "trade/TradeDoc.h"
#include "core/RowBatch.h"
#include "trade/TradeRecords.h"

#include <gtest/gtest.h>

namespace {

namespace TR = TradeRecords;

// Every column of a record as "Column=value", empty fields as "Column=-".
template <class R>
QStringList described(const R& r)
{
    // One entry per column, in the order columns() visits them, so comparing two lists checks
    // values by position and a failure names the column that differs.
    QStringList out;
    R::columns(r, [&](const char* name, const auto& v) {
        QString text = QStringLiteral("-");
        // The angle brackets keep a set but empty text apart from an unset field: the first gives
        // "DocPref=<>", the second "DocPref=-".
        if (v) {
            const QVariant x = QVariant::fromValue(*v);
            text = x.typeId() == QMetaType::QDate ? x.toDate().toString(Qt::ISODate)
                                                  : QStringLiteral("<%1>").arg(x.toString());
        }
        out << QString::fromLatin1(name) + QLatin1Char('=') + text;
    });
    return out;
}

// A header with every field set, the reused columns as a sales bill uses them.
TR::Header fullHeader(long long spId)
{
    TR::Header h;
    int n = 0;
    // Each field gets its own value, so that two columns swapped show.
    TR::Header::columns(h, [&](const char*, auto& v) {
        // The counter runs over all columns whatever their type. Were the fifth column a text it
        // would get "t5", a date 2026-04-06, a double 5.25.
        ++n;
        using T = typename std::remove_reference_t<decltype(v)>::value_type;
        // Chosen at compile time, because v is an optional of a different type for each column and
        // the other assignments need not fit it.
        if constexpr (std::is_same_v<T, QString>)
            v = QStringLiteral("t%1").arg(n);
        else if constexpr (std::is_same_v<T, QDate>)
            v = QDate(2026, 4, 1).addDays(n);
        else if constexpr (std::is_same_v<T, double>)
            v = n + 0.25;
        else
            v = static_cast<T>(n);
    });
    // Must follow the loop, which gives every column a counter value; the callers look the row up
    // by this id.
    h.spId = spId;
    h.sttsId = QStringLiteral("1");    // one character wide
    h.issTime = QStringLiteral("42");  // the doctor's id
    h.remvTime = QStringLiteral("7");  // the area's id
    h.vehNo = QStringLiteral("Dr. Rao");
    h.upStk = QStringLiteral("2");
    h.freightType = QStringLiteral("1");
    h.dueDays = QStringLiteral("15");
    h.sTaxType = QStringLiteral("4");
    return h;
}

// Adds no state of its own; the connections yr() and datWk() and the session st() come from
// CompanyTest.
class TradeRecordsTest : public CompanyTest {};

TEST_P(TradeRecordsTest, AHeaderWrittenIsReadBackAsItWasInTheYearAndThePendingTables)
{
    for (Connection* cn : {&yr(), &datWk()}) {
        // The same record type serves both tables, SP on the year connection and SPT on the other,
        // so the table name has to match the connection.
        const QString table = cn == &yr() ? QStringLiteral("SP") : QStringLiteral("SPT");
        SCOPED_TRACE(table.toStdString());
        const TR::Header h = fullHeader(5);
        TR::Insert(*cn, table, h);
        const std::optional<TR::Header> back = TR::ReadHeader(*cn, table, 5, QStringLiteral("Test"));
        ASSERT_TRUE(back.has_value());
        // The text lists come first because they show which column differs; operator== then
        // compares the records themselves.
        EXPECT_EQ(described(*back), described(h));
        EXPECT_TRUE(*back == h);
        // Only id 5 was written, so asking for 6 must give an empty optional and not a header with
        // nothing set.
        EXPECT_FALSE(TR::ReadHeader(*cn, table, 6, QStringLiteral("Test")).has_value());
    }
}

TEST_P(TradeRecordsTest, EmptyFieldsAreNullInANewRowAndKeepTheRowsValueOnUpdate)
{
    TR::Header h;
    h.spId = 3;
    h.docNo = 12;
    h.docPref = QString();  // an empty text, set: stored as "", never Null
    h.docDate = QDate(2026, 5, 10);
    TR::Insert(yr(), QStringLiteral("SP"), h);
    // Asked in SQL and not through ReadHeader, so that the stored '' and NULL are told apart by
    // the database itself.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE SPId = 3 AND DocPref = '' AND IssTime IS NULL "
                                        "AND DiscVal IS NULL AND DcDate IS NULL")),
              1);

    // Carries the id that selects the row and a single value. Update has to leave unset fields out
    // of the statement; writing them as NULL would lose docNo 12 and the date checked below.
    TR::Header change;
    change.spId = 3;
    change.discVal = 9.5;
    EXPECT_TRUE(TR::Update(yr(), QStringLiteral("SP"), change));
    const TR::Header back = *TR::ReadHeader(yr(), QStringLiteral("SP"), 3, QStringLiteral("Test"));
    EXPECT_EQ(back.docNo, 12);
    EXPECT_EQ(back.docPref, QStringLiteral(""));
    EXPECT_EQ(back.docDate, QDate(2026, 5, 10));
    EXPECT_EQ(back.discVal, 9.5);
    EXPECT_FALSE(back.issTime.has_value());

    // No row has id 4, and Update reports that with false.
    change.spId = 4;
    EXPECT_FALSE(TR::Update(yr(), QStringLiteral("SP"), change));
}

TEST_P(TradeRecordsTest, LinesComeBackInTheirOrderWithTheirDates)
{
    auto line = [](long long id, int sr) {
        TR::Line l;
        l.spDetId = id;
        l.spId = 8;
        l.srNo = sr;
        l.prdId = 100 + id;
        l.qty = 2.5;
        l.rgEntNo = QStringLiteral("B1");
        l.rgPgNo = QStringLiteral("31/Mar/2028");
        l.dateMfg = QDate(2026, 1, 15);
        l.dcDateNew = QDate(2026, 5, 2);
        // The trailing blank is part of the value and must survive both the write and the read.
        l.lnkDocNo = QStringLiteral("DC 4 ");
        return l;
    };
    const QList<TR::Line> written{line(3, 2), line(1, 1), line(2, 2)};
    for (const TR::Line& l : written)
        TR::Insert(yr(), QStringLiteral("SPDet"), l);
    // A line of document 9 with a low serial number, which would make the count below 4 if the
    // read did not filter by document.
    TR::Line other = line(9, 1);
    other.spId = 9;
    TR::Insert(yr(), QStringLiteral("SPDet"), other);

    const QList<TR::Line> back = TR::ReadLines(yr(), QStringLiteral("SPDet"), 8, QStringLiteral("Test"));
    ASSERT_EQ(back.size(), 3);
    // Serial number first, then the line id: id 1 (serial 1), id 2 (serial 2), id 3 (serial 2),
    // which are the written entries 1, 2 and 0.
    EXPECT_EQ(described(back[0]), described(written[1]));
    EXPECT_EQ(described(back[1]), described(written[2]));
    EXPECT_EQ(described(back[2]), described(written[0]));
}

TEST_P(TradeRecordsTest, ABatchOfRowsWithOtherColumnsIsSentApart)
{
    // The two rows share a batch but set different columns: the first has a quantity and a text,
    // the second only a rate. Columns one row lacks must come back unset, not filled from its
    // neighbour.
    RowBatch batch(yr(), QStringLiteral("PrdEntDet"), QStringLiteral("Test"));
    TR::BatchMove a;
    a.prdEntDetId = 1;
    a.prdEntId = 7;
    a.prdQty = 3;
    a.ext = QStringLiteral("R-1");
    TR::BatchMove b;
    b.prdEntDetId = 2;
    b.prdEntId = 7;
    b.rate1 = 4.5;
    batch.add(TR::RowOf(a));
    batch.add(TR::RowOf(b));
    batch.flush();
    const QList<TR::BatchMove> back =
        TR::Read<TR::BatchMove>(yr(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntId"), 7,
                                QStringLiteral("PrdEntDetId"), QStringLiteral("Test"));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(described(back[0]), described(a));
    EXPECT_EQ(described(back[1]), described(b));
}

// A batch of any count, a few rows (one statement of bound values on the
// server), many (COPY) and more than a statement takes, comes back row for
// row as it was written: its empty texts, dates and fractions.
TEST_P(TradeRecordsTest, ABatchOfAnyCountComesBackRowForRow)
{
    // Runs on across the counts, because all rounds write to the same table and the row ids must
    // stay unique.
    long long id = 0;
    // The two counts around kFewServerRows lie on either side of the switch between ways of
    // sending. A count may stand here only once, as it also makes the entry id.
    for (const qsizetype count : {qsizetype(1), qsizetype(2), RowBatch::kFewServerRows, RowBatch::kFewServerRows + 1,
                                  qsizetype(100), qsizetype(101)}) {
        // Keeps the rounds apart, so that the read for 100 rows asks for entry 1100 and finds none
        // of the others.
        const long long prdEntId = 1000 + count;
        RowBatch batch(yr(), QStringLiteral("PrdEntDet"), QStringLiteral("Test"));
        QList<TR::BatchMove> written;
        for (int i = 0; i < count; ++i) {
            TR::BatchMove m;
            m.prdEntDetId = ++id;
            m.prdEntId = prdEntId;
            // An eighth is exact in binary while the third below is not, so digits lost on the way
            // show up in the rate.
            m.prdQty = i + 0.125;
            m.rate1 = 1.0 / 3 + i;
            // Even rows hold an empty text that is set, not a missing one, and must come back as
            // "<>" and not as "-".
            m.ext = i % 2 ? QStringLiteral("R-%1").arg(i) : QString();
            m.docDate = QDate(2026, 4, 1).addDays(i);
            batch.add(TR::RowOf(m));
            written << m;
        }
        batch.flush();
        // Sorted by row id, which rises in the order of writing, so the rows can be compared index
        // by index.
        const QList<TR::BatchMove> back =
            TR::Read<TR::BatchMove>(yr(), QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntId"), prdEntId,
                                    QStringLiteral("PrdEntDetId"), QStringLiteral("Test"));
        ASSERT_EQ(back.size(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(described(back[i]), described(written[i])) << count << " rows, row " << i;
    }
}

TEST_P(TradeRecordsTest, ADocumentIsReadWithItsLinesOnlyWhenItIsOfTheKindAskedAndHasLines)
{
    TR::Header h = fullHeader(11);
    h.docId = 93;
    h.mdt = QDate(2026, 6, 3);
    TR::Insert(yr(), QStringLiteral("SP"), h);
    // A header of the right kind that never gets a line, for the "no lines" case below.
    TR::Header bare;
    bare.spId = 12;
    bare.docId = 93;
    TR::Insert(yr(), QStringLiteral("SP"), bare);
    // The line with serial number 2 goes in first, so the order checked below cannot be that of
    // insertion.
    for (const auto& [id, sr] : {std::pair{21LL, 2}, std::pair{20LL, 1}}) {
        TR::Line l;
        l.spDetId = id;
        l.spId = 11;
        l.srNo = sr;
        l.qty = 4;
        TR::Insert(yr(), QStringLiteral("SPDet"), l);
    }

    const std::optional<TR::Doc> doc = TR::ReadDoc(yr(), 11, 93, QStringLiteral("Test"));
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(described(doc->header), described(h));
    EXPECT_EQ(doc->header.mdt, QDate(2026, 6, 3));
    ASSERT_EQ(doc->lines.size(), 2);
    EXPECT_EQ(doc->lines[0].spDetId, 20);
    EXPECT_EQ(doc->lines[1].spDetId, 21);
    // Kind 0 accepts a header of any kind, here one of kind 93.
    EXPECT_TRUE(TR::ReadDoc(yr(), 11, 0, QStringLiteral("Test")).has_value());

    // Each case fails for one reason only: document 11 is of kind 93 and not 134, 13 was never
    // written and is asked for with kind 0, and 12 has the right kind but no lines.
    const struct {
        const char* what;
        long long spId;
        int docId;
    } none[] = {{"another kind", 11, 134}, {"no header", 13, 0}, {"no lines", 12, 93}};
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(TR::ReadDoc(yr(), c.spId, c.docId, QStringLiteral("Test")).has_value());
    }
}

// Tests that touch no database run once.
using TradeRecordsOnceTest = TradeRecordsTest;

TEST_P(TradeRecordsOnceTest, ABatchMovementTakesTheLinesValuesAndTheWorkstationsStamp)
{
    // These four session values become NewId, OldId, LocId and UserId of the row.
    st().gintNewId = 3;
    st().gintOldId = 2;
    st().gintLocId = 5;
    st().gintUserId = 9;
    // The document's values come first (SPId 40 to CostId 8), then the ids 50 to 53 for
    // PrdEntDetId, PrdEntId, SPDetId and SF2Id, then the quantities and rates. Most are distinct
    // so that swapped arguments show; Qty2 and Qty3 are not passed and come out as 0.
    const TR::BatchMove b =
        TR::BatchMoveOf(st(), {40, 41, 134, QDate(2026, 7, 1), QStringLiteral("PB"), 77, 6, 8}, 50, 51, 52, 53,
                        {12, 10.5, 4, 120, 0.875, 2, 11.25, 13.5, 15.75, QStringLiteral("R-9")});
    EXPECT_EQ(
        described(b),
        QStringList({
            "PrdEntDetId=<50>", "PrdEntId=<51>", "NewId=<3>",   "OldId=<2>",      "GdnId=<6>",     "LocId=<5>",
            "SPId=<40>",        "SPDetId=<52>",  "SF1Id=<41>",  "SF2Id=<53>",     "DocId=<134>",   "DocDate=2026-07-01",
            "DocPref=<PB>",     "DocNo=<77>",    "PrdQty=<12>", "PrdRate=<10.5>", "UnitId=<4>",    "BasQty=<120>",
            "BasRate=<0.875>",  "Qty1=<2>",      "Qty2=<0>",    "Qty3=<0>",       "Rate1=<11.25>", "Rate2=<13.5>",
            "MRPRate=<15.75>",  "CostId=<8>",    "UserId=<9>",  "Ext=<R-9>",
        }));

    // A value the line does not have stays out of the row; the free quantity is 0 unless given.
    TR::MoveValues v;
    v.prdQty = 1;
    const TR::BatchMove c = TR::BatchMoveOf(st(), {}, 1, 2, 3, 4, v);
    EXPECT_FALSE(c.mrpRate.has_value());
    EXPECT_FALSE(c.ext.has_value());
    EXPECT_EQ(c.qty1, 0.0);
}

TEST_P(TradeRecordsTest, APartysGroupIsItsAccountsGroupOrNoneWhenEitherIsMissing)
{
    // The second account points to group 987, which is expected not to exist; 7199 below has no
    // account at all. Both give 0.
    TestAccount(st()).id(7101).name(QStringLiteral("Debtor")).grpId(4).insert();
    TestAccount(st()).id(7102).name(QStringLiteral("Lost group")).grpId(987).insert();
    const struct {
        long long actId;
        long long group;
    } cases[] = {{7101, 4}, {7102, 0}, {7199, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actId);
        EXPECT_EQ(TradeDoc::PartyGroup(st(), c.actId, QStringLiteral("Test")), c.group);
    }
}

// The product of a typed code, as every trade window's code cell looks it up:
// trimmed and in any case, the lowest id when two share the code, none of
// another company.
TEST_P(TradeRecordsTest, AProductCodeIsFoundTrimmedInAnyCaseWithinTheCompany)
{
    // The higher id is inserted first and matches "PCM" exactly, yet 8101 is expected: neither
    // insertion order nor an exact match beats the lowest id. The stored code "pcm " has to be
    // trimmed as well as the typed one.
    TestProduct(st()).id(8102).code(QStringLiteral("PCM")).name(QStringLiteral("PARACETAMOL 500")).insert();
    TestProduct(st()).id(8101).code(QStringLiteral("pcm ")).name(QStringLiteral("PARACETAMOL 650")).insert();
    // Belongs to the next company id, so typing its exact code still gives 0.
    TestProduct(st())
        .id(8103)
        .code(QStringLiteral("CRO"))
        .name(QStringLiteral("CROCIN"))
        .newId(st().gintNewId + 1)
        .insert();
    const struct {
        const char* typed;
        long long prdId;
    } cases[] = {{"PCM", 8101}, {" pcm ", 8101}, {"Pcm", 8101}, {"CRO", 0}, {"NONE", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TradeDoc::ProductIdByCode(st(), QString::fromLatin1(c.typed)), c.prdId);
    }
}

INSTANTIATE_BOTH_BACKENDS(TradeRecordsTest);
// The alias gives a second suite name over the same fixture class, which lets these tests be
// instantiated apart from the database ones.
INSTANTIATE_ONCE(TradeRecordsOnceTest);

}  // namespace
