/*
 * Checks that saving an activity log entry writes one row to the changes database and reports
 * success, and that a failed write returns false and shows a message instead of stopping the
 * caller. The company name and user come from the application state, while texts, amounts and
 * dates come from the arguments. Reading the rows back as text also fixes the stored date and time
 * formats.
 */
#include "core/MdlActivityLog.h"
#include "support/TestSupport.h"

class ActivityLogTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The return in the base SetUp does not leave this one, so a skipped or failed setup must
        // be caught before env is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        env->st.gstrCompName = QStringLiteral("Test Pharma");
    }
};

TEST_P(ActivityLogTest, WritesOneRowWithTheLoggedValues)
{
    AppState& st = env->st;
    st.gintUserId = 4;
    st.gstrUserName = QStringLiteral("ravi");
    // The 30 seconds are there to be dropped: the row is expected to hold 07:05.
    const QDateTime now(QDate(2026, 6, 9), QTime(7, 5, 30));
    ASSERT_TRUE(MdlActivityLog::SaveActivityLog(st, "t1", "Deleted Product rate for the date 01-May-2026", "t3", 42,
                                                "t4", QDate(2026, 5, 1), 12.5, 13.75, now));
    // With user id -1 the second row must show "Admin/su", although the user name in the state is
    // still "ravi".
    st.gintUserId = -1;
    ASSERT_TRUE(MdlActivityLog::SaveActivityLog(st, "", "Exported Sales POS and Sales Wholesle to Tally XML format.",
                                                "", 0, "", QDate(2026, 6, 9), 0, 0, now));
    EXPECT_TRUE(rec.boxes.empty());

    QSqlQuery q = st.gcnChanges->exec(
        "select ActivityId, NewId, CompName, LogText1, LogAction, LogText3, LogNo, LogDate, LogText4, EntryDate, "
        "EntryTime, UserName, OldAmt, NewAmt from ActivityLog order by ActivityId");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 1);
    EXPECT_EQ(q.value(1).toInt(), st.gintNewId);
    EXPECT_EQ(q.value(2).toString(), "Test Pharma");
    EXPECT_EQ(q.value(3).toString(), "t1");
    EXPECT_EQ(q.value(4).toString(), "Deleted Product rate for the date 01-May-2026");
    EXPECT_EQ(q.value(5).toString(), "t3");
    EXPECT_EQ(q.value(6).toLongLong(), 42);
    EXPECT_EQ(q.value(7).toString(), "01-05-2026");
    EXPECT_EQ(q.value(8).toString(), "t4");
    EXPECT_EQ(q.value(9).toString(), "09-06-2026");
    EXPECT_EQ(q.value(10).toString(), "07:05");
    EXPECT_EQ(q.value(11).toString(), "ravi");
    EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(q.value(13).toDouble(), 13.75);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 2);
    EXPECT_EQ(q.value(11).toString(), "Admin/su");
    EXPECT_FALSE(q.next());
}

TEST_P(ActivityLogTest, FailureIsShownAndTheCallerGoesOn)
{
    // Removing the table makes the insert fail on either back end.
    env->st.gcnChanges->execRaw("DROP TABLE ActivityLog");
    EXPECT_FALSE(MdlActivityLog::SaveActivityLog(env->st, "", "x", "", 0, "", QDate(2026, 6, 9), 0, 0));
    ASSERT_EQ(rec.boxes.size(), 1u);
    // Only the prefix is compared, because the rest is not fixed by this test.
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(SaveActivityLog) "));
    EXPECT_EQ(rec.boxes[0].title, "Information message");
}

INSTANTIATE_BOTH_BACKENDS(ActivityLogTest);
