// Column fitting, padding, remark folding and amounts in words.
#include "printing/mdlTextPrint.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace mdlTextPrint;

namespace {

// Table-driven tests that pin the exact strings returned by the text fitting, padding, line
// folding and amount-to-words functions, spaces and spelling included. Each parameterised suite
// pairs a case struct with a fixture, one TEST_P body and a list of values, so a new case is
// normally just one more entry in the list. Where message boxes matter, a MessageRecorder is
// created before the call, and the test then checks that it stayed empty or holds the one expected
// box. This text is shared by the three tests that pass an unknown alignment, and it must match
// the message character for character.
const QString kAlignmentWrong = QStringLiteral("Alignment value is wrong 0=Left , 1=Right , 2=Center");

// Shared by two suites that read width differently: KvSpcmnge takes it as characters, KvcndSpcMng
// as pairs of characters. Alignment is 0 for left, 1 for right and 2 for center.
struct FitCase {
    int width;
    const char* text;
    int alignment;
    const char* expected;
};

class KvSpcmngeCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(KvSpcmngeCases, FitsTheColumn)
{
    const FitCase& c = GetParam();
    MessageRecorder rec;
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(KvSpcmnge(c.width, text, c.alignment), QString::fromLatin1(c.expected));
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    // A known alignment must raise no box, even when the text is cut or the width is zero or
    // negative.
    EXPECT_TRUE(rec.boxes.empty());
}

// Centering puts the odd space on the right: "abc" in 10 leaves 7 spaces, 3 before and 4 after.
// Text that is too long keeps its first characters under every alignment, so right alignment also
// turns "abcdef" in 3 into "abc". A width of -2 gives an empty string, as zero does.
INSTANTIATE_TEST_SUITE_P(TextPrint, KvSpcmngeCases,
                         ::testing::Values(FitCase{10, "abc", 0, "abc       "}, FitCase{10, "abc", 1, "       abc"},
                                           FitCase{10, "abc", 2, "   abc    "}, FitCase{9, "abc", 2, "   abc   "},
                                           FitCase{3, "abcdef", 0, "abc"}, FitCase{3, "abcdef", 1, "abc"},
                                           FitCase{3, "abcdef", 2, "abc"}, FitCase{4, "abcd", 0, "abcd"},
                                           FitCase{4, "abcd", 1, "abcd"}, FitCase{4, "abcd", 2, "abcd"},
                                           FitCase{0, "abc", 0, ""}, FitCase{0, "abc", 2, ""},
                                           FitCase{5, "", 0, "     "}, FitCase{5, "", 1, "     "},
                                           FitCase{5, "", 2, "     "}, FitCase{-2, "abc", 1, ""},
                                           FitCase{6, " a ", 0, " a    "}));

TEST(TextPrint, KvSpcmngeRefusesAnUnknownAlignment)
{
    MessageRecorder rec;
    // Qt compares a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(KvSpcmnge(10, QStringLiteral("abc"), 5), QString());
    // ASSERT rather than EXPECT, because the lines below index the first box and must not run when
    // there is none.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, kAlignmentWrong);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
}

class KvcndSpcMngCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(KvcndSpcMngCases, FitsPairs)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(KvcndSpcMng(c.width, QString::fromLatin1(c.text), c.alignment), QString::fromLatin1(c.expected));
}

// Width 5 gives 10 characters. An odd text is first made even with one space, which goes on the
// left when centered: "abc" counts as 4, the other 6 spaces split 3 and 3, giving 4 before and 3
// after. Longer text is not cut, unlike in KvSpcmnge: 14 characters stay whole in a width of 5,
// and 13 gain one space.
INSTANTIATE_TEST_SUITE_P(TextPrint, KvcndSpcMngCases,
                         ::testing::Values(FitCase{5, "abc", 1, "       abc"}, FitCase{5, "abc", 0, "abc       "},
                                           FitCase{5, "abcd", 2, "   abcd   "}, FitCase{5, "abc", 2, "    abc   "},
                                           FitCase{5, "abcdefghijklmn", 0, "abcdefghijklmn"},
                                           FitCase{5, "abcdefghijklm", 1, " abcdefghijklm"},
                                           FitCase{2, "", 0, "    "}));

TEST(TextPrint, KvcndSpcMngRefusesAnUnknownAlignment)
{
    MessageRecorder rec;
    EXPECT_EQ(KvcndSpcMng(5, QStringLiteral("abc"), 3), QString());
    // Comparing the whole list also proves that exactly one box was raised.
    EXPECT_EQ(rec.texts(), QStringList{kAlignmentWrong});
}

// The flag left selects LftPad, otherwise RhtPad; width is the wanted length in characters.
struct PadCase {
    bool left;
    int width;
    const char* text;
    const char* fill;
    const char* expected;
};

class PadCases : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadCases, PadsOrCuts)
{
    const PadCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text), fill = QString::fromLatin1(c.fill);
    EXPECT_EQ(c.left ? LftPad(c.width, text, fill) : RhtPad(c.width, text, fill), QString::fromLatin1(c.expected));
}

// The fill is repeated once for each missing character, whatever its own length: "a" in 4 lacks 3,
// so "xy" is added three times and the result has 7 characters. Both functions cut from the right
// end, so LftPad also turns "12345" in 2 into "12".
INSTANTIATE_TEST_SUITE_P(TextPrint, PadCases,
                         ::testing::Values(PadCase{true, 6, "37", "0", "000037"},
                                           PadCase{false, 6, "37", "0", "370000"}, PadCase{true, 2, "12345", "0", "12"},
                                           PadCase{false, 2, "12345", "0", "12"}, PadCase{true, 3, "abc", "*", "abc"},
                                           PadCase{true, 3, "", " ", "   "}, PadCase{false, 3, "", "-", "---"},
                                           PadCase{true, 4, "a", "xy", "xyxyxya"},
                                           PadCase{false, 4, "a", "xy", "axyxyxy"}, PadCase{true, 0, "ab", "0", ""}));

struct RemCase {
    const char* text;
    const char* expected;
};

class KvRemSpcCases : public ::testing::TestWithParam<RemCase> {};

TEST_P(KvRemSpcCases, FoldsLines)
{
    EXPECT_EQ(KvRemSpc(QString::fromLatin1(GetParam().text)), QString::fromLatin1(GetParam().expected));
}

// A carriage return becomes one space and the character after it is dropped without being looked
// at, which is why "a\rbc" loses its b. A return at the very end still leaves its space.
INSTANTIATE_TEST_SUITE_P(TextPrint, KvRemSpcCases,
                         ::testing::Values(RemCase{"first\r\nsecond", "first second"}, RemCase{"one line", "one line"},
                                           RemCase{"ends\r", "ends "}, RemCase{"a\rbc", "a c"},
                                           RemCase{"a\r\nb\r\nc", "a b c"}, RemCase{"", ""},
                                           RemCase{"\r\n\r\n", "  "}));

// System 0 counts in lakh and crore, 1 in millions; 3 stands for an unsupported value.
struct WordsCase {
    double amount;
    int system;
    const char* expected;
};

class KvToWordsCases : public ::testing::TestWithParam<WordsCase> {};

TEST_P(KvToWordsCases, ReadsTheAmount)
{
    const WordsCase& c = GetParam();
    MessageRecorder rec;
    EXPECT_EQ(KvToWords(c.amount, c.system), QString::fromLatin1(c.expected)) << c.amount;
    // The unsupported system is reported through the returned text, not through a box.
    EXPECT_TRUE(rec.boxes.empty());
}

// The spellings "Ruppes" and "Fourty", the hyphen after a bare ten and the double spaces are part
// of the expected output. 123456.5 splits into 1 lakh, 23 thousand, 4 hundred, 56 and 50 paise.
// System 1 names no currency and starts with a space. 1.005 is stored as a double slightly below
// that value, yet must still round up to one paisa.
INSTANTIATE_TEST_SUITE_P(
    TextPrint, KvToWordsCases,
    ::testing::Values(
        WordsCase{0, 0, "Zero Ruppes"}, WordsCase{0, 1, "Zero Ruppes"}, WordsCase{0.05, 0, "Paise Five"},
        WordsCase{0.5, 0, "Paise Fifty-"}, WordsCase{0.75, 0, "Paise Seventy- Five"}, WordsCase{1, 0, "Rupees One"},
        WordsCase{11, 0, "Rupees Eleven"}, WordsCase{19, 0, "Rupees Nineteen"}, WordsCase{20, 0, "Rupees Twenty-"},
        WordsCase{40, 0, "Rupees Fourty-"}, WordsCase{99, 0, "Rupees Ninety- Nine"},
        WordsCase{100, 0, "Rupees One Hundred"}, WordsCase{101, 0, "Rupees One Hundred  One"},
        WordsCase{110, 0, "Rupees One Hundred  Ten"}, WordsCase{1000, 0, "Rupees One Thousand"},
        WordsCase{1001, 0, "Rupees One Thousand  One"}, WordsCase{20000, 0, "Rupees Twenty- Thousand"},
        WordsCase{15000, 0, "Rupees Fifteen Thousand"}, WordsCase{100000, 0, "Rupees One Lakh"},
        WordsCase{1500000, 0, "Rupees Fifteen Lakh"}, WordsCase{1000000, 0, "Rupees Ten Lakh"},
        WordsCase{2000000, 0, "Rupees Twenty- Lakh"}, WordsCase{10000000, 0, "Rupees One Crore"},
        WordsCase{250000000, 0, "Rupees Twenty- Five Crore"}, WordsCase{1000000000, 0, "Rupees One Arab"},
        WordsCase{100000000000.0, 0, "Rupees One Kharab"},
        WordsCase{123456.5, 0, "Rupees One Lakh  Twenty- Three Thousand  Four Hundred  Fifty- Six And Paise Fifty-"},
        WordsCase{1234567.89, 0,
                  "Rupees Twelve Lakh  Thirty- Four Thousand  Five Hundred  Sixty- Seven And Paise Eighty- Nine"},
        WordsCase{-45.25, 0, "Negative Rupees Fourty- Five And Paise Twenty- Five"},
        WordsCase{-0.1, 0, "Negative Paise Ten"}, WordsCase{1000000, 1, " One Million "},
        WordsCase{1234, 1, " One Thousand  Two Hundred  Thirty- Four"}, WordsCase{12.5, 1, " Twelve and  Fifty-"},
        WordsCase{0.5, 1, " Fifty-"}, WordsCase{3, 3, "Conversion Value is incorrect"},
        WordsCase{-3, 3, "Conversion Value is incorrect"},
        // Amounts are rounded to paise first: a fraction that reaches a rupee
        // adds to the rupees, and less than half a paisa is nothing.
        WordsCase{10.995, 0, "Rupees Eleven"}, WordsCase{0.004, 0, "Zero Ruppes"}, WordsCase{-0.004, 0, "Zero Ruppes"},
        WordsCase{1.005, 0, "Rupees One And Paise One"}));

// The second argument is the digit's place. A 1 in place 2 gives nothing, since ten to nineteen
// have words of their own, and 13 is accepted at place 5 but not at place 3.
TEST(TextPrint, ToWdByPlace)
{
    EXPECT_EQ(ToWd(4, 2), QStringLiteral("Fourty-"));
    EXPECT_EQ(ToWd(13, 5), QStringLiteral("Thirteen"));
    EXPECT_EQ(ToWd(1, 2), QString());
    EXPECT_EQ(ToWd(4, 3), QStringLiteral("Four"));
    EXPECT_EQ(ToWd(13, 3), QString());
    EXPECT_EQ(ToWd(0, 1), QString());
}

// Zeros yield no words at all, so "1000001" reads as a million and one with nothing for the zeros
// between.
TEST(TextPrint, ToTextOfEmptyAndZeros)
{
    EXPECT_EQ(ToText(QString()), QString());
    EXPECT_EQ(ToText(QStringLiteral("0")), QString());
    EXPECT_EQ(ToText(QStringLiteral("000")), QString());
    EXPECT_EQ(TowMillion(QStringLiteral("1000001")), QStringLiteral(" One Million  One"));
}

}  // namespace

namespace {

TEST(TextPrint, KVSpcMngWPlacesByMeasuredWidth)
{
    // Ten units to a character.
    const auto measure = [](const QString& t) { return 10.0 * t.size(); };
    // The expected x is absolute, so it includes the starting position of 500.
    struct Case {
        double width;
        const char* text;
        int alignment;
        const char* placed;
        double x;
    };
    // With 30 units of text in 100, right alignment gives 500 + 100 - 30 = 570 and center 500 + 70
    // / 2 = 535. Text that is too wide is cut to the whole characters that fit and placed at the
    // left edge: 95 units hold 9 characters, and x stays 500 although 5 units are left over.
    const Case cases[] = {
        {100, "abc", 0, "abc", 500},
        {100, "abc", 1, "abc", 570},
        {100, "abc", 2, "abc", 535},
        {100, "abcdefghijkl", 1, "abcdefghij", 500},
        {95, "abcdefghijkl", 2, "abcdefghi", 500},
        {100, "abcdefghij", 1, "abcdefghij", 500},
    };
    MessageRecorder rec;
    for (const Case& c : cases) {
        const auto p = KVSpcMngW(measure, 500, c.width, QString::fromLatin1(c.text), c.alignment);
        EXPECT_EQ(p.text, QString::fromLatin1(c.placed)) << c.text << " in " << c.width;
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.text << " in " << c.width;
    }
    // Has to come before the call with alignment 5, which adds a box to this same recorder.
    EXPECT_TRUE(rec.boxes.empty());
    const auto wrong = KVSpcMngW(measure, 500, 100, QStringLiteral("abc"), 5);
    EXPECT_EQ(wrong.text, QString());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, kAlignmentWrong);
}

}  // namespace
