// LibFun03, LXUtil01 and LXUtil04 text helpers, and texts of other programs' files.
#include "core/ForeignText.h"
#include "core/LXUtil01.h"
#include "core/LXUtil04.h"
#include "core/LibFun03.h"

#include <gtest/gtest.h>

TEST(LibFun03DrCr, SignGivesTheSide)
{
    // The side replaces the minus sign, and zero counts as Dr.
    EXPECT_EQ(LibFun03::DrCrText(-1500.5), "1500.50 Cr");
    // The nearest double to 2.675 lies slightly below it, so rounding the stored value as it is
    // would print 2.67.
    EXPECT_EQ(LibFun03::DrCrText(2.675), "2.68 Dr");
    EXPECT_EQ(LibFun03::DrCrText(0), "0.00 Dr");
}

TEST(LXUtil01Text, RemoveCharacters)
{
    EXPECT_EQ(LXUtil01::RemApos("  D'Souza's  "), "DSouzas");
    // The blanks are trimmed after the apostrophe is gone: trimming first would leave "' x" and
    // then " x".
    EXPECT_EQ(LXUtil01::RemApos(" ' x"), "x");
    EXPECT_EQ(LXUtil01::RemComma(" 12, Main Rd., pune "), "12 MAIN RD. PUNE");
    // Only the marks go, not the blanks around them: " & " leaves two blanks, and the one at the
    // end stays. Angle brackets are kept.
    EXPECT_EQ(LXUtil01::RemSpclChr(QStringLiteral("A/B: \"C\"; <D> & E's #1 ~`!@$%^*?|\\")), "AB C <D>  Es 1 ");

    QString name = QStringLiteral("Shah & Co.");
    EXPECT_EQ(LXUtil01::RemSpclChr(name), "Shah  Co.");
    // The caller's own string is changed too, not just the returned one.
    EXPECT_EQ(name, "Shah  Co.");
}

TEST(LXUtil04Null, NullGivesZeroOrEmpty)
{
    // An invalid variant and a typed null, as on the next line, must both give 0.
    EXPECT_EQ(LXUtil04::LXISNullNum(QVariant()).toInt(), 0);
    EXPECT_EQ(LXUtil04::LXISNullNum(QVariant(QMetaType(QMetaType::Double))).toInt(), 0);
    EXPECT_DOUBLE_EQ(LXUtil04::LXISNullNum(QVariant(4.5)).toDouble(), 4.5);
    EXPECT_EQ(LXUtil04::LXISNullStr(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(LXUtil04::LXISNullStr(QVariant(17)), "17");
}

TEST(ForeignTextDecode, EachEncodingByItsMarkOrItsBytes)
{
    // The byte literals are split after the mark because a hex escape takes every hex digit that
    // follows: "\xBF" joined to "caf" would swallow those letters. The UTF-16 rows give their
    // length, 6, since they hold zero bytes at which a plain literal would end.
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray(), QString()},
        {"PARA 500", "PARA 500"},
        {"caf\xC3\xA9 \xE2\x82\xB9", QStringLiteral("caf\u00e9 \u20b9")},  // UTF-8
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         QStringLiteral("caf\u00e9")},  // UTF-8, BOM dropped
        {"\xEF\xBB\xBF", QString()},    // the BOM alone
        {QByteArray("\xFF\xFE"
                    "A\0\xE9\0",
                    6),
         QStringLiteral("A\u00e9")},                                             // UTF-16 little-endian
        {QByteArray("\xFE\xFF\0A\0\xE9", 6), QStringLiteral("A\u00e9")},         // UTF-16 big-endian
        {"caf\xE9", QStringLiteral("caf\u00e9")},                                // not UTF-8: Windows-1252
        {"\x93Q\x94 \x80 \x85", QStringLiteral("\u201cQ\u201d \u20ac \u2026")},  // where it parts from Latin-1
        {"\x81\x8D", QStringLiteral("\u0081\u008d")},                            // its undefined bytes
        {"\xC3\x28", QStringLiteral("\u00c3(")},                                 // broken UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForeignText::decode(c.bytes), c.text) << c.bytes.toHex().constData();
}
