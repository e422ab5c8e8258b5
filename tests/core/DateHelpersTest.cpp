// mdlDate, LXDate and the default document date of LXUtil01.
#include "core/LXDate.h"
#include "core/LXUtil01.h"
#include "core/mdlDate.h"
#include "support/TestSupport.h"

namespace {
// A financial year from 1 April 2026 to 31 March 2027. gdtDocDate is not set here, and the first
// checks of DefaultDate depend on that.
AppState yearState()
{
    AppState st;
    st.gdtFrDate = QDate(2026, 4, 1);
    st.gdtToDate = QDate(2027, 3, 31);
    return st;
}
}  // namespace

// A date outside the year on either side becomes the last day of the year, not the nearer end:
// 31/03/2026 lies one day before the start and still gives 31/03/2027. Both end days belong to the
// year. The two functions must agree on each row.
TEST(mdlDateYear, ReportToDateKeepsDatesOfTheYearOnly)
{
    const AppState st = yearState();
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2026, 4, 1), QDate(2026, 4, 1)},   {QDate(2027, 3, 31), QDate(2027, 3, 31)},
        {QDate(2026, 9, 15), QDate(2026, 9, 15)}, {QDate(2026, 3, 31), QDate(2027, 3, 31)},
        {QDate(2027, 4, 1), QDate(2027, 3, 31)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(mdlDate::GetRptToDate(st, in), out) << in.toString().toStdString();
        EXPECT_EQ(mdlDate::GoToDate(st, in), out);
    }
}

// ValidFinDate and IsValidDate each show a box when they refuse a date, while IsInFinYear answers
// silently. That is why the count is still 2 after the last call.
TEST(mdlDateYear, ValidFinDateSaysWhenOutside)
{
    MessageRecorder rec;
    const AppState st = yearState();
    EXPECT_TRUE(mdlDate::ValidFinDate(st, QDate(2026, 4, 1)));
    EXPECT_TRUE(mdlDate::IsValidDate(st, QDate(2027, 3, 31)));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(mdlDate::ValidFinDate(st, QDate(2027, 4, 1)));
    EXPECT_FALSE(mdlDate::IsValidDate(st, QDate(2026, 3, 31)));
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].text, "Date is out of financial year");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    EXPECT_FALSE(mdlDate::IsInFinYear(st, QDate(2026, 3, 31)));
    EXPECT_EQ(rec.boxes.size(), 2u);
}

// 2100 is divisible by 100 but not by 400, so its February has 28 days. A month outside 1 to 12
// gives 0, which a caller must not take for a length.
TEST(mdlDateYear, DaysInMonth)
{
    EXPECT_EQ(mdlDate::DaysInMonth(2, 2028), 29);
    EXPECT_EQ(mdlDate::DaysInMonth(2, 2100), 28);
    EXPECT_EQ(mdlDate::DaysInMonth(4, 2026), 30);
    EXPECT_EQ(mdlDate::DaysInMonth(12, 2026), 31);
    EXPECT_EQ(mdlDate::DaysInMonth(0, 2026), 0);
    EXPECT_EQ(mdlDate::DaysInMonth(13, 2026), 0);
}

// Without a document date, a day outside the year moves to the nearer end: 05/01/2026 gives the
// first day and 01/06/2027 the last. This differs from GetRptToDate, which gives the last day in
// both cases.
TEST(LXUtil01Date, DefaultDateOfANewDocument)
{
    AppState st = yearState();
    const QDate inside(2026, 8, 10), before(2026, 1, 5), after(2027, 6, 1);
    EXPECT_EQ(LXUtil01::DefaultDate(st, inside), inside);
    EXPECT_EQ(LXUtil01::DefaultDate(st, before), st.gdtFrDate);
    EXPECT_EQ(LXUtil01::DefaultDate(st, after), st.gdtToDate);
    // A document date inside the year goes before the day passed in.
    st.gdtDocDate = QDate(2026, 5, 2);
    EXPECT_EQ(LXUtil01::DefaultDate(st, inside), QDate(2026, 5, 2));
    st.gdtDocDate = QDate(2025, 5, 2);  // a document of another year
    EXPECT_EQ(LXUtil01::DefaultDate(st, inside), inside);
}

// Month and year alone stand for the first of that month, so "08/2017" gives 01/Aug/2017; with a
// day, that day is kept. A refusal returns the text "ERROR" and shows one box, so callers have to
// compare the result before using it as a date.
TEST(LXDateParse, MonthYearAndDayForms)
{
    MessageRecorder rec;
    const std::pair<const char*, const char*> good[] = {
        {"08/2017", "01/Aug/2017"},    {" 8/2017 ", "01/Aug/2017"},    {"15/8/2017", "15/Aug/2017"},
        {"29/02/2028", "29/Feb/2028"}, {"15/aug/2017", "15/Aug/2017"},
    };
    for (const auto& [in, out] : good)
        EXPECT_EQ(LXDate::ParseMonthYear(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    EXPECT_TRUE(rec.boxes.empty());

    // These have a readable form but name no real month or day, and get the short message about
    // the format.
    for (const char* bad : {"13/2017", "31/04/2026", "29/02/2027"}) {
        // The recorder gathers boxes over the whole test, so it is emptied before each input to
        // make the count of one meaningful.
        rec.clear();
        EXPECT_EQ(LXDate::ParseMonthYear(QString::fromLatin1(bad)), "ERROR") << bad;
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, "Please enter correct date in the format 'MM/yyyy' ");
        EXPECT_EQ(rec.boxes[0].title, "Information message");
    }
    // Here the form itself cannot be read: too few or too many parts, letters for a month number,
    // or a month name that is not the short one. They get the longer message, of which only the
    // start and the end are compared, including its closing blank.
    for (const char* unreadable : {"2017", "1/2/3/4", "ab/2017", "15/Augu/2017", ""}) {
        rec.clear();
        EXPECT_EQ(LXDate::ParseMonthYear(QString::fromLatin1(unreadable)), "ERROR") << unreadable;
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_TRUE(rec.boxes[0].text.startsWith("Please enter date in One of Two Formats; either 'MM/yyyy', "));
        EXPECT_TRUE(rec.boxes[0].text.endsWith("15 August 2017 enter 15/8/2017 "));
    }
}
