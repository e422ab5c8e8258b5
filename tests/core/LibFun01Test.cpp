/*
 * Checks amount formatting and rounding, reading a number from the start of a text, padding, and
 * clamping a date to a financial year. Small tables fix exact results, while three tests compare
 * FormatAmount over thousands of generated values with another way to the same answer:
 * RoundAmount, rounding done on the written digits, and Qt's own number text. The generators start
 * from fixed seeds, so a failing value comes up again on the next run.
 */
#include "core/LibFun01.h"
#include "support/TestSupport.h"

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

struct AmountCase {
    double value;
    // Zero and -1 both give two places in the table below, so 7.5 with -1 reads "7.50"; a positive
    // count is used as it is.
    int decimals;
    std::string expected;
};

TEST(LibFun01Format, RoundsHalfAwayFromZeroOnTheDecimalForm)
{
    // The double 1.005 lies slightly below 1.005, so rounding the binary value would give 1.00;
    // the expected 1.01 comes from its decimal digits. Fifteen significant digits count:
    // 123456789012344.5 first becomes 123456789012345 and then gets its two places. A negative
    // amount that rounds to zero loses its sign.
    const AmountCase cases[] = {
        {1.005, 0, "1.01"},
        {1.015, 0, "1.02"},
        {2.675, 0, "2.68"},
        {-2.675, 0, "-2.68"},
        {0.125, 0, "0.13"},
        {0.005, 0, "0.01"},
        {-0.005, 0, "-0.01"},
        {2.5e-3, 0, "0.00"},
        {-0.004, 0, "0.00"},
        {1e-20, 0, "0.00"},
        {0, 0, "0.00"},
        {-0.0, 0, "0.00"},
        {123456789.995, 0, "123456790.00"},
        {99999999999.999, 0, "100000000000.00"},
        {1e20, 0, "100000000000000000000.00"},
        {-1234567.891, 0, "-1234567.89"},
        {9.995, 0, "10.00"},
        {10.05, 0, "10.05"},
        {1.0005, 3, "1.001"},
        {12.3456, 3, "12.346"},
        {0.123456, 5, "0.12346"},
        {7, 5, "7.00000"},
        {7.5, -1, "7.50"},
        {1.23456789012345, 12, "1.234567890123"},
        // Sums keep binary noise past the fifteenth digit.
        {0.1 + 0.2, 0, "0.30"},
        {1.0 / 3, 0, "0.33"},
        {-(0.1 + 0.7) * 10, 1, "-8.0"},
        {1e-7, 8, "0.00000010"},
        {0.000123456, 4, "0.0001"},
        // A value halfway at its sixteenth digit rounds away from zero there.
        {123456789012344.5, 0, "123456789012345.00"},
        {-123456789012344.5, 0, "-123456789012345.00"},
        {1e300, 0, "1" + std::string(300, '0') + ".00"},
    };
    for (const AmountCase& c : cases) {
        EXPECT_EQ(LibFun01::FormatAmount(c.value, c.decimals), QString::fromStdString(c.expected))
            << c.value << " with " << c.decimals << " decimals";
        // Written without a text where it can be: the same characters.
        char chars[32];
        // A negative count means that no characters were written, and then only the text is
        // checked. The count also bounds the string, so the buffer needs no terminating zero.
        if (const int n = LibFun01::FormatAmountChars(c.value, c.decimals, chars); n >= 0)
            EXPECT_EQ(std::string(chars, std::size_t(n)), c.expected)
                << c.value << " with " << c.decimals << " decimals, as characters";
    }
}

// The characters are written for the values a report's cells mostly hold;
// a value at a half, too large or not finite is left to the text's road.
TEST(LibFun01Format, AmountsAsCharactersOrLeftToTheText)
{
    // At two decimals 99999999.99 is still written and 1e9 is not. 1.005 and -2.675 are refused
    // because they sit at a half, where the binary value alone can round the wrong way.
    const struct {
        double value;
        int decimals;
        const char* expected;  // nullptr: not written
    } cases[] = {
        {1180, 0, "1180.00"},
        {-360.5, 2, "-360.50"},
        {-0.004, 0, "0.00"},
        {0.1 + 0.2, 0, "0.30"},
        {12.3456, 3, "12.346"},
        {99999999.99, 2, "99999999.99"},
        {1.005, 0, nullptr},
        {-2.675, 0, nullptr},
        {1e9, 2, nullptr},
        {1.23456789012345, 12, nullptr},
        {std::numeric_limits<double>::infinity(), 2, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), 2, nullptr},
    };
    for (const auto& c : cases) {
        char chars[32];
        const int n = LibFun01::FormatAmountChars(c.value, c.decimals, chars);
        // For a refused value the answer must be exactly -1, and the buffer is not read.
        if (!c.expected) {
            EXPECT_EQ(n, -1) << c.value << " with " << c.decimals << " decimals";
            continue;
        }
        ASSERT_GE(n, 0) << c.value;
        EXPECT_EQ(std::string(chars, std::size_t(n)), c.expected);
        // Both roads must give the same characters, or a cell would change its look with the road
        // taken.
        EXPECT_EQ(QString::fromLatin1(chars, n), LibFun01::FormatAmount(c.value, c.decimals));
    }
}

// A text that is not a number as a whole comes back unchanged, so "12abc" is not cut to 12. Spaces
// around a number are ignored, and an empty or invalid value stays empty instead of becoming
// "0.00".
TEST(LibFun01Format, TextsAndEmptyValues)
{
    EXPECT_EQ(LibFun01::FormatAmount(QVariant(QStringLiteral("abc"))), "abc");
    EXPECT_EQ(LibFun01::FormatAmount(QVariant(QStringLiteral("12abc"))), "12abc");
    EXPECT_EQ(LibFun01::FormatAmount(QVariant(QString())), "");
    EXPECT_EQ(LibFun01::FormatAmount(QVariant()), "");
    EXPECT_EQ(LibFun01::FormatAmount(QVariant(QStringLiteral(" 1.005 "))), "1.01");
    EXPECT_EQ(LibFun01::FormatAmount(QVariant(QStringLiteral("-.5"))), "-0.50");
    EXPECT_EQ(LibFun01::FormatAmount(QVariant(42)), "42.00");
    EXPECT_EQ(LibFun01::FormatAmount(QVariant(QStringLiteral("2.5")), 3), "2.500");
}

TEST(LibFun01Format, RoundAmountIsTheFormattedValue)
{
    EXPECT_DOUBLE_EQ(LibFun01::RoundAmount(1.005), 1.01);
    EXPECT_DOUBLE_EQ(LibFun01::RoundAmount(-2.675), -2.68);
    EXPECT_DOUBLE_EQ(LibFun01::RoundAmount(0.1 + 0.2), 0.3);
    EXPECT_DOUBLE_EQ(LibFun01::RoundAmount(1.23456, 3), 1.235);
    // A double comparison takes -0.0 and 0.0 as equal, so the missing sign needs a check of its
    // own.
    EXPECT_FALSE(std::signbit(LibFun01::RoundAmount(-0.004)));
}

// The quick rounding of plain amounts gives, bit for bit, the double of the
// rounded text, halves, sums of cents and large values included.
TEST(LibFun01Format, RoundAmountMatchesTheRoundedTextBitForBit)
{
    const auto text = [](double v, int d) { return LibFun01::FormatAmount(v, d).toDouble(); };
    // Comparing the bytes tells -0.0 from 0.0, which == would not.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    QList<double> values{0.0,           -0.0,      0.005,        -0.005,           0.0049999,
                         2.675,         1.005,     1e9 + 0.125,  123456789012.345, -1e15,
                         999999999.995, 0.1 + 0.2, -7.0000000001};
    unsigned seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each run and
        // platform with a 32-bit unsigned.
        seed = seed * 1103515245u + 12345u;
        // The range is -10000000 to 9999999, so cents / 100 runs from -100000.00 to 99999.99
        // before the tenths are added.
        const double cents = double(seed % 20000000u) - 10000000.0;
        // Running sums of cents, as a book's balance is made, and thirds.
        values << cents / 100 + 0.1 * (i % 7) + 0.2 << cents / 3 << cents * 1000.005;
    }
    for (int d : {0, 2, 3, 4})
        for (double v : values)
            ASSERT_TRUE(same(LibFun01::RoundAmount(v, d), text(v, d))) << v << " at " << d;
}

// Amounts written as a person writes them (up to four decimals, signs,
// halves, carries into a new digit) show their digits rounded half away from
// zero, worked out here on the text alone.
TEST(LibFun01Format, AmountsShowTheirWrittenDigitsRounded)
{
    // text rounded at d decimals, digit by digit.
    const auto rounded = [](const QString& text, int d) {
        // The sign is set aside so that the carry below meets digits only; it comes back at the
        // end unless the result is zero.
        const bool negative = text.startsWith(QLatin1Char('-'));
        QString digits = negative ? text.mid(1) : text;
        // A text without a point, such as "42", is all whole part and has an empty fraction.
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        QString whole = dot < 0 ? digits : digits.left(dot);
        QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
        // Padding to d + 1 digits makes sure that the deciding digit at index d exists: "42" at
        // two decimals gets the fraction "000".
        fraction = fraction.leftJustified(d + 1, QLatin1Char('0'));
        QString all = whole + fraction.left(d);
        // The digit after the last kept one decides alone. For "9.995" at two decimals the kept
        // digits are "999" and the next is 5; the carry turns them into "000" and puts a 1 in
        // front, and "1000" reads as "10.00".
        if (fraction.at(d) >= QLatin1Char('5')) {
            qsizetype i = all.size() - 1;
            for (; i >= 0 && all.at(i) == QLatin1Char('9'); --i)
                all[i] = QLatin1Char('0');
            // Below zero means that each kept digit was a nine, so the number grows by one digit.
            if (i < 0)
                all.prepend(QLatin1Char('1'));
            else
                all[i] = QChar(all.at(i).unicode() + 1);
        }
        const QString intPart = all.left(all.size() - d);
        QString lead = intPart;
        // One digit is left standing, so that "0.50" does not become ".50".
        while (lead.size() > 1 && lead.startsWith(QLatin1Char('0')))
            lead.remove(0, 1);
        const QString out = (lead.isEmpty() ? QStringLiteral("0") : lead) + QLatin1Char('.') + all.right(d);
        // A pattern built per call cost more than the 60,000 comparisons.
        const bool zero = std::all_of(all.cbegin(), all.cend(), [](QChar c) { return c == QLatin1Char('0'); });
        // "-0.004" at two decimals keeps only zeros and so shows "0.00", without the minus.
        return (negative && !zero ? QStringLiteral("-") : QString()) + out;
    };
    QStringList texts{QStringLiteral("0.004"),      QStringLiteral("-0.004"),        QStringLiteral("9.995"),
                      QStringLiteral("99999.9951"), QStringLiteral("-1234.5678"),    QStringLiteral("0.0001"),
                      QStringLiteral("42"),         QStringLiteral("999999999.994"), QStringLiteral("-0.0049")};
    unsigned seed = 4242;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of this generator repeat after a few steps, so they are shifted out.
        // Even turns give whole parts below 1000, odd turns up to 99999999.
        const unsigned whole = (seed >> 3) % (i % 2 ? 100000000u : 1000u);
        seed = seed * 1103515245u + 12345u;
        const int places = int(seed % 5);
        const unsigned fraction = (seed >> 4) % 10000u;
        QString t = (seed & 1 ? QStringLiteral("-") : QString()) + QString::number(whole);
        // The fraction is filled to four digits before it is cut, so leading zeros count: 57 with
        // three places gives ".005".
        if (places > 0)
            t += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0')).left(places);
        texts << t;
    }
    // as_const keeps the range loop from detaching the list.
    for (const QString& t : std::as_const(texts))
        for (const int d : {2, 3, 4})
            ASSERT_EQ(LibFun01::FormatAmount(t.toDouble(), d), rounded(t, d)) << t.toStdString() << " at " << d;
}

// Away from a half every form of the value rounds alike, so the text is the
// binary value's correctly rounded one (Qt's), but for a sign on a zero.
TEST(LibFun01Format, AmountsAwayFromAHalfReadAsTheirCorrectlyRoundedText)
{
    QList<double> values{0.0,     -0.0,         0.0049,     -0.0049,   0.996,     -0.996,     99.994,
                         -99.994, 1234567.8912, 99999999.4, 1e9 - 0.3, 1e9 + 0.3, 123.4567,   -0.0001,
                         7.0 / 3, -7.0 / 3,     0.1 + 0.2,  1e6 + 0.9, 5e10,      -5e10 - 0.1};
    unsigned seed = 4242;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Runs from -7000000 to about 7285714; the divisions and the product below spread it over
        // several magnitudes.
        const double mantissa = double(seed % 100000000u) / 7.0 - 7000000.0;
        values << mantissa << mantissa / 1000 << mantissa / 1e6 << mantissa * 1000;
    }
    // Indexed by the number of decimals, so kScales[2] is 100.
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    int compared = 0;
    for (int d : {1, 2, 3, 4}) {
        for (double v : values) {
            // Scaling moves the deciding digit right behind the point, where a half shows as .5.
            // 0.0049 at two decimals gives 0.49, which is 0.01 away from the half and so is
            // compared; 5e10 at one decimal gives 5e11 and is skipped for its size.
            const double scaled = std::abs(v) * kScales[d];
            if (scaled >= 1e11 || std::abs(scaled - std::floor(scaled) - 0.5) <= 2e-3)
                continue;
            QString want = QString::number(v, 'f', d);
            // In "-0.00" all characters but the minus and the point are zeros: three of five. Only
            // then is the sign dropped; "-0.10" has two zeros and keeps it.
            if (want.startsWith(QLatin1Char('-')) && want.count(QLatin1Char('0')) == want.size() - 2)
                want.remove(0, 1);
            ASSERT_EQ(LibFun01::FormatAmount(v, d), want) << v << " at " << d;
            ++compared;
        }
    }
    // Guards the skipping above: if it left out too much, the loop would pass while checking
    // little. There are 320080 pairs in all.
    EXPECT_GT(compared, 70000);
}

TEST(LibFun01Format, RoundHalfEvenSendsAnExactHalfToTheEvenDigit)
{
    // The half is judged on the decimal digits here too: 2.345 goes down to the even 4, 2.355 up
    // to the even 6. 2.3451 is past the half and goes up, and 99.995 carries into a new digit.
    const struct {
        double value;
        double want;
    } cases[] = {{2.345, 2.34}, {2.355, 2.36}, {2.3451, 2.35}, {-2.345, -2.34}, {1.005, 1.0},
                 {0.125, 0.12}, {0.135, 0.14}, {2.344, 2.34},  {99.995, 100.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LibFun01::RoundHalfEven(c.value, 2), c.want) << c.value;
}

TEST(LibFun01Val, ReadsTheLeadingNumber)
{
    // Reading stops at the first character that cannot continue the number, so "1,234" gives 1. An
    // exponent without digits is left out, as in "5e+", and a text with no number at its start
    // gives 0.
    const std::pair<const char*, double> cases[] = {
        {"12abc", 12},   {"abc", 0}, {"-3.5", -3.5}, {"", 0},   {" 7", 7},      {"  7 ", 7},
        {"1,234", 1},    {"+4", 4},  {".5", 0.5},    {"-", 0},  {"1.2.3", 1.2}, {"1e3", 1000},
        {"2E-2x", 0.02}, {"5e", 5},  {"5e+", 5},     {"3.", 3}, {"0012", 12},   {"\t9", 9},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(LibFun01::Val(QString::fromLatin1(text)), expected) << '"' << text << '"';
    EXPECT_DOUBLE_EQ(LibFun01::Val(QVariant()), 0);
    EXPECT_DOUBLE_EQ(LibFun01::Val(QVariant(12.75)), 12.75);
    EXPECT_DOUBLE_EQ(LibFun01::Val(QVariant(QStringLiteral("8 pcs"))), 8);
}

TEST(LibFun01Text, SpacesRepeatAndPad)
{
    EXPECT_EQ(LibFun01::Spaces(3), "   ");
    EXPECT_EQ(LibFun01::Spaces(-2), "");
    EXPECT_EQ(LibFun01::RepeatText("-", 80).size(), 80);
    EXPECT_EQ(LibFun01::RepeatText("=-", 2), "=-=-");
    EXPECT_EQ(LibFun01::RepeatText("x", 0), "");
    // "L" keeps the text at the left and fills behind it, "R" fills in front. A longer text is cut
    // to the width from its start for "R" as well, and the unknown letter "C" gives an empty text.
    EXPECT_EQ(LibFun01::PadText("ab", 5, "L"), "ab   ");
    EXPECT_EQ(LibFun01::PadText("ab", 5, "R"), "   ab");
    EXPECT_EQ(LibFun01::PadText("abcdef", 4, "R"), "abcd");
    EXPECT_EQ(LibFun01::PadText("ab", 5, "C"), "");
}

TEST(LibFun01Date, CheckFinYearDateClampsWithItsMessages)
{
    MessageRecorder rec;
    const QDate start(2026, 4, 1), end(2027, 3, 31);

    // Both ends belong to the year, so neither the first nor the last day raises a message.
    EXPECT_EQ(LibFun01::CheckFinYearDate(start, end, start), start);
    EXPECT_EQ(LibFun01::CheckFinYearDate(start, end, end), end);
    EXPECT_TRUE(rec.boxes.empty());

    // One day outside is enough: the nearer end is returned and one message names it as
    // day-month-year.
    EXPECT_EQ(LibFun01::CheckFinYearDate(start, end, QDate(2026, 3, 31)), start);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Validation message");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_EQ(rec.boxes[0].text, "Date is ealier than the selected financial year. 01-04-2026 will be assigned.");

    EXPECT_EQ(LibFun01::CheckFinYearDate(start, end, QDate(2027, 4, 1)), end);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].title, "Validation message");
    EXPECT_EQ(rec.boxes[1].text, "Date is after the selected financial year. 31-03-2027 will be assigned.");
}
