#include "trade/DocRows.h"
#include "trade/TradeLine.h"
#include "trade/TradeRecords.h"

#include <QSqlQuery>
#include <QVariantList>

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

namespace {

using Id = std::optional<qint64>;

// An id is bound to SQL through its value (value_or, or the cell by
// ToCell), never as it stands: none would not say whether NULL or 0 is meant.
static_assert(!std::is_convertible_v<Id, QVariant>);
static_assert(!std::is_constructible_v<QVariant, Id>);
static_assert(!std::is_invocable_v<decltype(&QSqlQuery::addBindValue), QSqlQuery&, Id, QSql::ParamType>);
static_assert(!std::is_constructible_v<QVariantList, std::initializer_list<Id>>);

// Nor is an id written into a record's column as it stands: none would write
// Null where every writer writes 0 (value_or(0)).
static_assert(!std::is_assignable_v<TradeRecords::Col<long long>&, Id>);
static_assert(!std::is_assignable_v<TradeRecords::Col<long long>&, const Id&>);
static_assert(!std::is_constructible_v<TradeRecords::Col<long long>, Id>);
static_assert(!std::is_assignable_v<TradeRecords::Col<int>&, Id>);
static_assert(!std::is_assignable_v<TradeRecords::Col<double>&, std::optional<double>>);
static_assert(std::is_assignable_v<TradeRecords::Col<long long>&, long long>);
static_assert(std::is_assignable_v<TradeRecords::Col<long long>&, std::nullopt_t>);
static_assert(std::is_assignable_v<TradeRecords::Col<long long>&, const TradeRecords::Col<long long>&>);

}  // namespace

// Each id field of the line (and the unit ids and the line's number, typed
// the same way), as a grid binds it: an empty or blank cell
// leaves it none, a number (0 too) is held as it is and shown as its digits,
// and an emptied cell makes it none again.
TEST(TradeLineFields, EachIdFieldIsNoneForAnEmptyCellAndHoldsTheNumberTaken)
{
    Id TradeLine::*const ids[] = {&TradeLine::productId, &TradeLine::unitId,     &TradeLine::prdEntId,
                                  &TradeLine::spDetId,   &TradeLine::grnId,      &TradeLine::gdnId,
                                  &TradeLine::dcId,      &TradeLine::baseUnitId, &TradeLine::unit2,
                                  &TradeLine::unit3,     &TradeLine::sr};
    struct Case {
        QVariant cell;
        Id held;
        const char* shown;
    };
    const Case cases[] = {
        {QVariant(), std::nullopt, ""},
        {QString(), std::nullopt, ""},
        {QStringLiteral("  "), std::nullopt, ""},
        {0, 0, "0"},
        {QStringLiteral("0"), 0, "0"},
        {7, 7, "7"},
        {QStringLiteral(" 12 "), 12, "12"},
        {7.0, 7, "7"},
        {QVariant(qint64(1234567890123)), 1234567890123, "1234567890123"},
    };
    for (const auto id : ids) {
        const TradeLines::Field f = id;
        EXPECT_EQ(f.as<Id>(), id);
        for (const Case& c : cases) {
            TradeLine l;
            f.set(l, c.cell);
            EXPECT_EQ(l.*id, c.held) << c.cell.toString().toStdString();
            EXPECT_EQ(f.get(l).isNull(), !c.held) << c.cell.toString().toStdString();
            EXPECT_EQ(TradeLines::IdText(l.*id), QString::fromLatin1(c.shown)) << c.cell.toString().toStdString();
            if (c.held) {
                EXPECT_EQ(f.get(l).toLongLong(), *c.held);
            }
            f.set(l, QVariant());
            EXPECT_TRUE(l == TradeLine{}) << c.cell.toString().toStdString();
        }
    }
}

// A line without a product, unit, batch or godown reads 0 for each, as the
// saves always wrote.
TEST(TradeLineFields, ALineWithoutAnIdReadsZero)
{
    const TradeLine l;
    EXPECT_EQ(l.prdId(), 0);
    EXPECT_FALSE(l.isProduct());
    for (const Id& id : {l.unitId, l.prdEntId, l.spDetId, l.grnId, l.gdnId, l.dcId})
        EXPECT_EQ(id.value_or(0), 0);
}

namespace {

using Number = TradeLine::Number;

// The cells a grid hands a number field: empty, blank, zero, padded and
// plain numbers, and each one's text in a money and in a plain column.
struct NumberCase {
    QVariant cell;
    Number held;
    const char* money;
    const char* plain;
};
const NumberCase kNumberCases[] = {
    {QVariant(), std::nullopt, "", ""},
    {QString(), std::nullopt, "", ""},
    {QStringLiteral("  "), std::nullopt, "", ""},
    {QStringLiteral("0"), 0.0, "0.00", "0"},
    {0.0, 0.0, "0.00", "0"},
    {QStringLiteral(" 12.5 "), 12.5, "12.50", "12.5"},
    {7, 7.0, "7.00", "7"},
    {1234.567, 1234.567, "1234.57", "1234.57"},
};

}  // namespace

// Each quantity, rate, discount, tax and amount of the line, each working
// figure (balance, saved quantity, rates per base unit, profit) and the
// best-before months, as a grid binds
// it: an empty or blank cell leaves it none (the grid shows it empty again, an
// empty rate box not being a zero rate), a number (0 too) is held as it is,
// and an emptied cell makes it none again.
TEST(TradeLineFields, EachNumberFieldIsNoneForAnEmptyCellAndHoldsTheNumberTaken)
{
    Number TradeLine::*const numbers[] = {
        &TradeLine::qty,       &TradeLine::freeQty,      &TradeLine::rate,       &TradeLine::actualRate,
        &TradeLine::mrp,       &TradeLine::stockistRate, &TradeLine::retailRate, &TradeLine::discRate,
        &TradeLine::discVal,   &TradeLine::disc2Rate,    &TradeLine::disc2Val,   &TradeLine::addLess,
        &TradeLine::taxRate,   &TradeLine::taxVal,       &TradeLine::sgstRate,   &TradeLine::sgstVal,
        &TradeLine::igstRate,  &TradeLine::igstVal,      &TradeLine::cessRate,   &TradeLine::cessVal,
        &TradeLine::amount,    &TradeLine::totAmount,    &TradeLine::qty2,       &TradeLine::qty3,
        &TradeLine::addOnFree, &TradeLine::addOther,     &TradeLine::lessOther,  &TradeLine::available,
        &TradeLine::savedQty,  &TradeLine::savedDisc2,   &TradeLine::basRate,    &TradeLine::mrpPerBase,
        &TradeLine::purRate,   &TradeLine::landRate,     &TradeLine::profit,     &TradeLine::bestBefore,
    };
    for (const auto number : numbers) {
        const TradeLines::Field f = number;
        EXPECT_EQ(f.as<Number>(), number);
        for (const NumberCase& c : kNumberCases) {
            const std::string what = c.cell.toString().toStdString();
            TradeLine l;
            f.set(l, c.cell);
            EXPECT_EQ(l.*number, c.held) << what;
            EXPECT_EQ(f.get(l).isNull(), !c.held) << what;
            if (c.held) {
                EXPECT_DOUBLE_EQ(f.get(l).toDouble(), *c.held) << what;
            }
            EXPECT_EQ(TradeLines::MoneyText(l.*number), QString::fromLatin1(c.money)) << what;
            EXPECT_EQ(TradeLines::NumberText(l.*number), QString::fromLatin1(c.plain)) << what;
            // What the grid shows comes back as the same field.
            TradeLine back;
            f.set(back, f.get(l));
            EXPECT_EQ(back.*number, l.*number) << what;
            f.set(l, QVariant());
            EXPECT_TRUE(l == TradeLine{}) << what;
        }
    }
}

// Each text field of the line, as a grid binds it: an empty cell leaves it
// null, a blank or a typed text is held as typed (the rules trim it), and an
// emptied cell makes it null again.
TEST(TradeLineFields, EachTextFieldHoldsTheTextTypedAndIsNullForAnEmptyCell)
{
    QString TradeLine::*const texts[] = {&TradeLine::hsn, &TradeLine::godown, &TradeLine::grnNo, &TradeLine::dcNo};
    struct Case {
        QVariant cell;
        QString held;
        bool null;
    };
    const Case cases[] = {
        {QVariant(), QString(), true},
        {QString(), QString(), true},
        {QStringLiteral("  "), QStringLiteral("  "), false},
        {QStringLiteral("3004"), QStringLiteral("3004"), false},
        {QStringLiteral(" DC-9 "), QStringLiteral(" DC-9 "), false},
        {3004, QStringLiteral("3004"), false},
    };
    for (const auto text : texts) {
        const TradeLines::Field f = text;
        EXPECT_EQ(f.as<QString>(), text);
        for (const Case& c : cases) {
            TradeLine l;
            f.set(l, c.cell);
            EXPECT_EQ(l.*text, c.held) << c.cell.toString().toStdString();
            EXPECT_EQ((l.*text).isNull(), c.null) << c.cell.toString().toStdString();
            EXPECT_EQ(f.get(l).isNull(), c.null) << c.cell.toString().toStdString();
            EXPECT_EQ(f.get(l).toString(), c.held) << c.cell.toString().toStdString();
            f.set(l, QVariant());
            EXPECT_TRUE(l == TradeLine{}) << c.cell.toString().toStdString();
        }
    }
}

// The tax kind as a grid binds it: each name the tax lists show is its kind
// and shows as it came; an empty cell is none; a blank or an unknown text is
// kept as it came; an emptied cell makes it none again.
TEST(TradeLineFields, TheTaxKindHoldsEachListedNameAndKeepsAnyOtherText)
{
    using K = LineTaxKind::Kind;
    struct Case {
        QVariant cell;
        K kind;
        const char* shown;  // nullptr: the cell is empty
    };
    const Case cases[] = {
        {QStringLiteral("GST"), K::Gst, "GST"},
        {QStringLiteral("VAT"), K::Vat, "VAT"},
        {QStringLiteral("VATE"), K::Vate, "VATE"},
        {QStringLiteral("CST"), K::Cst, "CST"},
        {QStringLiteral("LST"), K::Lst, "LST"},
        {QStringLiteral("RST"), K::Rst, "RST"},
        {QStringLiteral("VATI"), K::Vati, "VATI"},
        {QStringLiteral("S.Tax"), K::STax, "S.Tax"},
        {QVariant(), K::None, nullptr},
        {QString(), K::None, nullptr},
        {QStringLiteral(""), K::Other, ""},
        {QStringLiteral("  "), K::Other, "  "},
        {QStringLiteral("Excise"), K::Other, "Excise"},
        {QStringLiteral("gst"), K::Other, "gst"},
        {QStringLiteral(" GST "), K::Other, " GST "},
    };
    const TradeLines::Field f = &TradeLine::taxType;
    EXPECT_EQ(f.as<LineTaxKind>(), &TradeLine::taxType);
    for (const Case& c : cases) {
        const std::string at = c.cell.toString().toStdString();
        TradeLine l;
        f.set(l, c.cell);
        EXPECT_EQ(l.taxType.kind, c.kind) << at;
        EXPECT_EQ(f.get(l).isNull(), c.shown == nullptr) << at;
        EXPECT_EQ(f.get(l).toString(), c.shown ? QString::fromLatin1(c.shown) : QString()) << at;
        EXPECT_EQ(l.taxType.text(), f.get(l).toString()) << at;
        EXPECT_EQ(LineTaxKind::Of(l.taxType.text()), l.taxType) << at;
        f.set(l, QVariant());
        EXPECT_TRUE(l == TradeLine{}) << at;
    }
}

// The batch flag: none for an empty or blank cell (a line whose product is
// not read), set by "1" (the product master's PrdNoCtrl, trimmed, or the
// cell), clear for any other text; its cell shows "1", "0" or nothing.
TEST(TradeLineFields, TheBatchFlagIsSetByOneAloneAndNoneForAnEmptyCell)
{
    struct Case {
        QVariant cell;
        std::optional<bool> held;
        const char* shown;
    };
    const Case cases[] = {{QVariant(), std::nullopt, ""},
                          {QString(), std::nullopt, ""},
                          {QStringLiteral(" "), std::nullopt, ""},
                          {QStringLiteral("0"), false, "0"},
                          {0, false, "0"},
                          {QStringLiteral("1"), true, "1"},
                          {QStringLiteral(" 1 "), true, "1"},
                          {1, true, "1"}};
    const TradeLines::Field f = &TradeLine::batchControl;
    for (const Case& c : cases) {
        TradeLine l;
        f.set(l, c.cell);
        EXPECT_EQ(l.batchControl, c.held) << c.cell.toString().toStdString();
        EXPECT_EQ(l.keepsBatches(), c.held.value_or(false)) << c.cell.toString().toStdString();
        EXPECT_EQ(TradeLines::KeepsBatches(c.cell), c.held.value_or(false)) << c.cell.toString().toStdString();
        EXPECT_EQ(f.get(l).toString(), QString::fromLatin1(c.shown)) << c.cell.toString().toStdString();
        f.set(l, QVariant());
        EXPECT_TRUE(l == TradeLine{}) << c.cell.toString().toStdString();
    }
}

// Each date field of the line (the manufacturing date, the challan's date),
// as the grids type it: a date, or its text in one of the grids' forms, is
// held as the date; an empty, blank or half-typed cell is none (the typed
// text stays in the grid's edit buffer alone), shown as an empty cell; an
// emptied cell makes it none again.
TEST(TradeLineFields, EachDateFieldHoldsACheckedDateOrNone)
{
    QDate TradeLine::*const dates[] = {&TradeLine::mfgDate, &TradeLine::dcDate};
    struct Case {
        QVariant cell;
        QDate held;
    };
    const Case cases[] = {
        {QVariant(), QDate()},
        {QString(), QDate()},
        {QStringLiteral("  "), QDate()},
        {QDate(2026, 6, 1), QDate(2026, 6, 1)},
        {QStringLiteral("01/Jun/2026"), QDate(2026, 6, 1)},
        {QStringLiteral(" 01/06/2026 "), QDate(2026, 6, 1)},
        {QStringLiteral("01-Jun-2026"), QDate(2026, 6, 1)},
        {QStringLiteral("2026-06-01"), QDate(2026, 6, 1)},
        {QStringLiteral("01/Jun"), QDate()},
        {QStringLiteral("12/27"), QDate()},
        {QStringLiteral("31/Feb/2026"), QDate()},
    };
    for (const auto date : dates) {
        const TradeLines::Field f = date;
        EXPECT_EQ(f.as<QDate>(), date);
        for (const Case& c : cases) {
            TradeLine l;
            f.set(l, c.cell);
            EXPECT_EQ(l.*date, c.held) << c.cell.toString().toStdString();
            EXPECT_EQ(f.get(l).isNull(), !c.held.isValid()) << c.cell.toString().toStdString();
            EXPECT_EQ(f.get(l).toDate(), c.held) << c.cell.toString().toStdString();
            f.set(l, QVariant());
            EXPECT_TRUE(l == TradeLine{}) << c.cell.toString().toStdString();
        }
    }
}

// The tax code as a grid binds it and a row keeps it: none for an empty or
// blank cell, else the code the cell takes (a list's item data, or the first
// digit of a stored PrdExt5), written back as its digits, and none again once
// the cell is emptied.
TEST(TradeLineFields, TheTaxCodeHoldsTheCodeTakenAndIsNoneForAnEmptyCell)
{
    struct Case {
        QVariant cell;
        Id held;
        const char* written;  // PrdExt5 as the saves write it
    };
    const Case cases[] = {
        {QVariant(), std::nullopt, ""},
        {QString(), std::nullopt, ""},
        {QStringLiteral(""), std::nullopt, ""},
        {QStringLiteral(" "), std::nullopt, ""},
        {0, 0, "0"},
        {QStringLiteral("0"), 0, "0"},
        {4, 4, "4"},
        {QStringLiteral("4"), 4, "4"},
        {4.0, 4, "4"},
        {QStringLiteral("6"), 6, "6"},
        {qint64(9), 9, "9"},
    };
    const TradeLines::Field f = &TradeLine::taxCode;
    EXPECT_EQ(f.as<Id>(), &TradeLine::taxCode);
    for (const Case& c : cases) {
        const std::string at = c.cell.toString().toStdString();
        TradeLine l;
        f.set(l, c.cell);
        EXPECT_EQ(l.taxCode, c.held) << at;
        EXPECT_EQ(f.get(l).isNull(), !c.held) << at;
        EXPECT_EQ(TradeLines::IdText(l.taxCode), QString::fromLatin1(c.written)) << at;
        EXPECT_EQ(TradeLines::CodeOf(TradeLines::IdText(l.taxCode)), l.taxCode) << at;
        if (c.cell.typeId() == QMetaType::QString)
            EXPECT_EQ(TradeLines::CodeOf(c.cell.toString()), c.held) << at;
        TradeLine back;
        f.set(back, f.get(l));
        EXPECT_EQ(back.taxCode, l.taxCode) << at;
        f.set(l, QVariant());
        EXPECT_TRUE(l == TradeLine{}) << at;
    }
}

// The stock beside the line and the pack are the text the grid shows: null
// for an empty cell, a unit's or pack's name kept as it came, a figure put in
// the cell shown as its digits, and null again once the cell is emptied.
TEST(TradeLineFields, TheStockAndThePackHoldTheTextShownAndAreNullForAnEmptyCell)
{
    QString TradeLine::*const texts[] = {&TradeLine::stock, &TradeLine::pack};
    struct Case {
        QVariant cell;
        const char* held;  // nullptr: null
    };
    const Case cases[] = {
        {QVariant(), nullptr},
        {QString(), nullptr},
        {QStringLiteral(""), ""},
        {QStringLiteral("12.00 Strip"), "12.00 Strip"},
        {QStringLiteral("25 Stp"), "25 Stp"},
        {QStringLiteral("10's"), "10's"},
        {QStringLiteral(" 1x10 "), " 1x10 "},
        {10.0, "10"},
        {12.5, "12.5"},
        {0.0, "0"},
    };
    for (const auto text : texts) {
        const TradeLines::Field f = text;
        EXPECT_EQ(f.as<QString>(), text);
        for (const Case& c : cases) {
            const std::string at = c.cell.toString().toStdString();
            TradeLine l;
            f.set(l, c.cell);
            EXPECT_EQ((l.*text).isNull(), c.held == nullptr) << at;
            EXPECT_EQ(l.*text, c.held ? QString::fromLatin1(c.held) : QString()) << at;
            EXPECT_EQ(f.get(l).isNull(), c.held == nullptr) << at;
            EXPECT_EQ(f.get(l).toString(), l.*text) << at;
            TradeLine back;
            f.set(back, f.get(l));
            EXPECT_TRUE(back == l) << at;
            f.set(l, QVariant());
            EXPECT_TRUE(l == TradeLine{}) << at;
        }
    }
}

// The expiry as the grids and the batch rows hand it: a date, or its text in
// one of the grids' forms, is held as the day, shows as the batch rows keep
// it or as the text it came as (an imported sheet's "31/12/2027") and is
// written in the rows' form; any other text (a month typed as "12/27" before
// the purchase's check reads it, months, "NA" stored on a batch) is kept as
// it came, shows as it came and is written trimmed, and reads as a day where
// the batch rows' forms read it ("11/2028"); an empty cell is none; an
// emptied cell makes it none again.
TEST(TradeLineFields, TheExpiryHoldsADayOrKeepsTheTextAsItCame)
{
    struct Case {
        QVariant cell;
        QDate date;
        const char* other;  // nullptr: no text kept
        const char* shown;  // nullptr: the cell is empty
        const char* written;
        QDate day;
    };
    const QDate dec27(2027, 12, 31);
    const Case cases[] = {
        {QVariant(), {}, nullptr, nullptr, "", {}},
        {QString(), {}, nullptr, nullptr, "", {}},
        {QDate(), {}, nullptr, nullptr, "", {}},
        {dec27, dec27, nullptr, "31/Dec/2027", "31/Dec/2027", dec27},
        {QStringLiteral("31/Dec/2027"), dec27, nullptr, "31/Dec/2027", "31/Dec/2027", dec27},
        {QStringLiteral(" 31/12/2027 "), dec27, " 31/12/2027 ", " 31/12/2027 ", "31/Dec/2027", dec27},
        {QStringLiteral("31-Dec-2027"), dec27, "31-Dec-2027", "31-Dec-2027", "31/Dec/2027", dec27},
        {QStringLiteral("2027-12-31"), dec27, "2027-12-31", "2027-12-31", "31/Dec/2027", dec27},
        {QStringLiteral("11/2028"), {}, "11/2028", "11/2028", "11/2028", QDate(2028, 11, 1)},
        {QStringLiteral("1/2027"), {}, "1/2027", "1/2027", "1/2027", {}},
        {QStringLiteral("12/27"), {}, "12/27", "12/27", "12/27", {}},
        {QStringLiteral("13/27"), {}, "13/27", "13/27", "13/27", {}},
        {QStringLiteral("31/Feb/2027"), {}, "31/Feb/2027", "31/Feb/2027", "31/Feb/2027", {}},
        {QStringLiteral("0"), {}, "0", "0", "0", {}},
        {24, {}, "24", "24", "24", {}},
        {QStringLiteral(" NA "), {}, " NA ", " NA ", "NA", {}},
        {QStringLiteral(""), {}, "", "", "", {}},
    };
    const TradeLines::Field f = &TradeLine::expiry;
    EXPECT_EQ(f.as<LineExpiry>(), &TradeLine::expiry);
    for (const Case& c : cases) {
        const std::string at = c.cell.toString().toStdString();
        TradeLine l;
        f.set(l, c.cell);
        EXPECT_EQ(l.expiry.date, c.date) << at;
        EXPECT_EQ(l.expiry.other.isNull(), c.other == nullptr) << at;
        EXPECT_EQ(l.expiry.other, c.other ? QString::fromLatin1(c.other) : QString()) << at;
        EXPECT_EQ(l.expiry.isNone(), c.shown == nullptr) << at;
        EXPECT_EQ(f.get(l).isNull(), c.shown == nullptr) << at;
        EXPECT_EQ(f.get(l).toString(), c.shown ? QString::fromLatin1(c.shown) : QString()) << at;
        EXPECT_EQ(l.expiry.text(), f.get(l).toString()) << at;
        EXPECT_EQ(DocRows::ExpiryText(l.expiry), QString::fromLatin1(c.written)) << at;
        EXPECT_EQ(DocRows::ExpiryText(l.expiry), DocRows::ExpiryText(c.cell)) << at;
        EXPECT_EQ(DocRows::ExpiryDay(l.expiry), c.day) << at;
        // What the grid shows comes back as the same expiry.
        TradeLine back;
        f.set(back, f.get(l));
        EXPECT_EQ(back.expiry, l.expiry) << at;
        f.set(l, QVariant());
        EXPECT_TRUE(l == TradeLine{}) << at;
    }
    // A batch row's stored text: a day in any form the rows keep, else kept.
    EXPECT_EQ(DocRows::StoredExpiry(QStringLiteral("11/2028")), LineExpiry(QDate(2028, 11, 1)));
    EXPECT_EQ(DocRows::StoredExpiry(QStringLiteral("31/12/2027")), LineExpiry(dec27));
    EXPECT_EQ(DocRows::StoredExpiry(QStringLiteral("NA")).other, QStringLiteral("NA"));
    EXPECT_TRUE(DocRows::StoredExpiry(QString()).isNone());
}

// The best-before months as the purchase grid types them: none for an empty
// or blank cell (a batch without months), 0 a value of its own (the expiry
// is the manufacturing date), months held as the number taken, shown as
// typed; an emptied cell makes them none again.
TEST(TradeLineFields, TheBestBeforeMonthsAreNoneForAnEmptyCellAndZeroIsAValue)
{
    struct Case {
        QVariant cell;
        Number held;
        const char* shown;
    };
    const Case cases[] = {
        {QVariant(), std::nullopt, ""},
        {QString(), std::nullopt, ""},
        {QStringLiteral(" "), std::nullopt, ""},
        {QStringLiteral("0"), 0.0, "0"},
        {0, 0.0, "0"},
        {QStringLiteral("24"), 24.0, "24"},
        {24.0, 24.0, "24"},
        {QStringLiteral(" 6 "), 6.0, "6"},
        {QStringLiteral("1.5"), 1.5, "1.5"},
        {QStringLiteral("12/27"), 12.0, "12"},
    };
    const TradeLines::Field f = &TradeLine::bestBefore;
    for (const Case& c : cases) {
        const std::string at = c.cell.toString().toStdString();
        TradeLine l;
        f.set(l, c.cell);
        EXPECT_EQ(l.bestBefore, c.held) << at;
        EXPECT_EQ(f.get(l).isNull(), !c.held) << at;
        EXPECT_EQ(TradeLines::NumberText(l.bestBefore), QString::fromLatin1(c.shown)) << at;
        TradeLine back;
        f.set(back, f.get(l));
        EXPECT_EQ(back.bestBefore, l.bestBefore) << at;
        f.set(l, QVariant());
        EXPECT_TRUE(l == TradeLine{}) << at;
    }
}
