/*
 * Checks three kinds of product settings by saving them, reading them back and looking at the
 * tables behind them. Captions and extra fields go through st() and are read from gcnMst for one
 * company, while the highlight colour is kept through gcnSet. Field saves and deletes answer with
 * a message, an empty one meaning success.
 */
#include "core/LibFun01.h"
// Part captions, the highlight colour and the extra fields of products.
#include "MastersFixture.h"
#include "masters/ProductSettings.h"
#include "MastersTexts.h"

class ProductSettingsTest : public CompanyTest {};

TEST_P(ProductSettingsTest, CaptionsAreOneRowPerCompany)
{
    EXPECT_EQ(ProductSettings::Captions(*st().gcnMst, st().gintNewId)[0], QString());
    ProductSettings::SaveCaptions(st(), {QStringLiteral("Brand"), QStringLiteral("Pack"), QStringLiteral("Strength")});
    // The empty third caption must wipe out Strength: a save replaces the whole set and leaves no
    // old caption behind.
    ProductSettings::SaveCaptions(st(), {QStringLiteral("Brand"), QStringLiteral("Pack Size"), QString()});
    const auto caps = ProductSettings::Captions(*st().gcnMst, st().gintNewId);
    EXPECT_EQ(caps[1], QStringLiteral("Pack Size"));
    EXPECT_EQ(caps[2], QString());
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM PrdCaption")).toInt(), 1);
}

TEST_P(ProductSettingsTest, HighlightColourIsTheFirstRow)
{
    EXPECT_FALSE(ProductSettings::ReadHighlight(*st().gcnSet).set);
    // The stored number: red + 256 green + 65536 blue, so pure red is 255.
    ProductSettings::SaveHighlight(*st().gcnSet, QStringLiteral("H1"), ProductSettings::ColourNumber(255, 0, 0));
    // The second save replaces the first: blue 255 gives 255 * 65536 = 16711680, and the 255
    // stored for red is gone.
    ProductSettings::SaveHighlight(*st().gcnSet, QStringLiteral("H1"), ProductSettings::ColourNumber(0, 0, 255));
    const ProductSettings::Highlight h = ProductSettings::ReadHighlight(*st().gcnSet);
    EXPECT_TRUE(h.set);
    EXPECT_EQ(h.number, QStringLiteral("16711680"));
    // Started at -1, which is no colour value, so the checks below prove that ColourParts wrote to
    // them.
    int r = -1, g = -1, b = -1;
    ASSERT_TRUE(ProductSettings::ColourParts(QStringLiteral("255"), r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(ProductSettings::ColourParts(QStringLiteral("red"), r, g, b));
    ProductSettings::ClearHighlight(*st().gcnSet);
    EXPECT_FALSE(ProductSettings::ReadHighlight(*st().gcnSet).set);
}

TEST_P(ProductSettingsTest, FieldsWithValuesStay)
{
    ProductSettings::Field f{0, QStringLiteral("Schedule")};
    ASSERT_EQ(ProductSettings::SaveField(st(), f), QString());
    // The insert further down names field 1 in plain SQL, so it depends on this id.
    EXPECT_EQ(f.id, 1);
    // Differs from the first field by case and a trailing blank, and still counts as the same
    // name.
    ProductSettings::Field dup{0, QStringLiteral("SCHEDULE ")};
    EXPECT_EQ(ProductSettings::SaveField(st(), dup), Shown::ProductSettings::MsgFieldExists);
    ProductSettings::Field empty{0, QStringLiteral(" ")};
    EXPECT_EQ(ProductSettings::SaveField(st(), empty), Shown::ProductSettings::MsgFieldEmpty);
    st().gcnMst->execute(
        QStringLiteral("INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, 7, 1, 'H')"));
    EXPECT_EQ(LibFun01::GetPrdFldVal(*st().gcnMst, 7), QStringLiteral("H"));
    EXPECT_EQ(ProductSettings::DeleteField(st(), f.id), Shown::ProductSettings::MsgFieldInUse);
    // The row for product 7 stays and just its value is emptied. That frees the field, so it is a
    // filled value that blocks the delete, not the row.
    st().gcnMst->execute(QStringLiteral("UPDATE PrdDetFld SET PrdFldVal = ''"));
    EXPECT_EQ(ProductSettings::DeleteField(st(), f.id), QString());
    EXPECT_TRUE(ProductSettings::Fields(*st().gcnMst, st().gintNewId).isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(ProductSettingsTest);
