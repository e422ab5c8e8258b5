#include "trade/TradeLine.h"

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

}  // namespace

// Each id field of the line, as a grid binds it: an empty or blank cell
// leaves it none, a number (0 too) is held as it is and shown as its digits,
// and an emptied cell makes it none again.
TEST(TradeLineFields, EachIdFieldIsNoneForAnEmptyCellAndHoldsTheNumberTaken)
{
    Id TradeLine::*const ids[] = {&TradeLine::productId, &TradeLine::unitId,    &TradeLine::prdEntId,
                                  &TradeLine::spDetId,   &TradeLine::grnId,     &TradeLine::gdnId,
                                  &TradeLine::dcId,      &TradeLine::baseUnitId};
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
