// LibFun03, LXUtil01 and LXUtil04 text helpers.
#include "core/LXUtil01.h"
#include "core/LXUtil04.h"
#include "core/LibFun03.h"

#include <gtest/gtest.h>

TEST(LibFun03DrCr, SignGivesTheSide)
{
    EXPECT_EQ(LibFun03::DrCrText(-1500.5), "1500.50 Cr");
    EXPECT_EQ(LibFun03::DrCrText(2.675), "2.68 Dr");
    EXPECT_EQ(LibFun03::DrCrText(0), "0.00 Dr");
}

TEST(LXUtil01Text, RemoveCharacters)
{
    EXPECT_EQ(LXUtil01::RemApos("  D'Souza's  "), "DSouzas");
    EXPECT_EQ(LXUtil01::RemApos(" ' x"), "x");
    EXPECT_EQ(LXUtil01::RemComma(" 12, Main Rd., pune "), "12 MAIN RD. PUNE");
    EXPECT_EQ(LXUtil01::RemSpclChr(QStringLiteral("A/B: \"C\"; <D> & E's #1 ~`!@$%^*?|\\")), "AB C <D>  Es 1 ");

    QString name = QStringLiteral("Shah & Co.");
    EXPECT_EQ(LXUtil01::RemSpclChr(name), "Shah  Co.");
    EXPECT_EQ(name, "Shah  Co.");
}

TEST(LXUtil04Null, NullGivesZeroOrEmpty)
{
    EXPECT_EQ(LXUtil04::LXISNullNum(QVariant()).toInt(), 0);
    EXPECT_EQ(LXUtil04::LXISNullNum(QVariant(QMetaType(QMetaType::Double))).toInt(), 0);
    EXPECT_DOUBLE_EQ(LXUtil04::LXISNullNum(QVariant(4.5)).toDouble(), 4.5);
    EXPECT_EQ(LXUtil04::LXISNullStr(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(LXUtil04::LXISNullStr(QVariant(17)), "17");
}
