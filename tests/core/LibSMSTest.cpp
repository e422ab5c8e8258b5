/*
 * Checks that a text message is queued as a row of SMSTo in the contacts database, and how
 * refusals and failures are reported. SaveSMS has two ways to report: a bad mobile number goes to
 * the caller's label, a database error to a message box. The tests also cover the contacts tables
 * themselves, and run on both back ends.
 */
#include "core/LibSMS.h"
#include "core/Schema.h"
#include "support/TestSupport.h"

class SMSQueueTest : public CompanyTest {
protected:
    long long rows() { return env->st.gcnCnt->value("select count(*) from SMSTo").toLongLong(); }
};

TEST_P(SMSQueueTest, QueuesARowDueAfterTheDelay)
{
    AppState& st = env->st;
    QString label = QStringLiteral("kept");
    const QDateTime now(QDate(2026, 12, 31), QTime(22, 50));
    // The name and the text are longer than their columns take, so the row must hold the first 150
    // and 160 characters.
    const QString longName = QString(170, QLatin1Char('N'));
    const QString longText = QStringLiteral("Bill:SB125 Amt:1250.00 ") + QString(200, QLatin1Char('x'));
    // One hour and 15 minutes after 22:50 is 00:05 on the next day, here also the next year.
    // SentDate keeps the day of queueing; only SchDate and SchTime move.
    ASSERT_TRUE(LibSMS::SaveSMS(st, 1, 15, "9876543210", longName, 77, 3, &label, longText, now));
    ASSERT_TRUE(LibSMS::SaveSMS(st, 0, 0, "9876500000", "Mehta", 78, 3, &label, "Thank you", now));
    // Success leaves the label alone, so an earlier text in it stays.
    EXPECT_EQ(label, "kept");
    EXPECT_TRUE(rec.boxes.empty());

    QSqlQuery q = st.gcnCnt->exec("select SMSTOId, SMSId, SentDate, CNTId, CNTName, CNTMobNo, Status, SchDate, "
                                  "SchTime, SMSText from SMSTo order by SMSTOId");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 1);
    EXPECT_EQ(q.value(1).toLongLong(), 3);
    EXPECT_EQ(toDate(q.value(2)), QDate(2026, 12, 31));
    EXPECT_EQ(q.value(3).toLongLong(), 77);
    EXPECT_EQ(q.value(4).toString(), QString(150, QLatin1Char('N')));
    EXPECT_EQ(q.value(5).toString(), "9876543210");
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toString(), "2027-01-01");  // rolls into the next day
    EXPECT_EQ(q.value(8).toString(), "00:05");
    EXPECT_EQ(q.value(9).toString(), longText.left(160));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 2);
    EXPECT_EQ(q.value(7).toString(), "2026-12-31");
    EXPECT_EQ(q.value(8).toString(), "22:50");
}

TEST_P(SMSQueueTest, WrongMobileNumberGoesToTheLabel)
{
    // Too short, too long, empty, and ten digits behind a space: the number is not trimmed before
    // it is judged.
    for (const QString& mobile :
         {QStringLiteral("98765"), QStringLiteral("98765432100"), QString(), QStringLiteral(" 9876543210")}) {
        QString label;
        EXPECT_FALSE(LibSMS::SaveSMS(env->st, 0, 0, mobile, "Mehta Stores", 9, 1, &label, "hello"));
        EXPECT_EQ(label,
                  "Mobile number '" + mobile + "' of Mehta Stores is not correct therefore SMS can not be sent.");
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(SMSQueueTest, FailureIsShownAndNothingIsLeftOpen)
{
    // Without its table the insert must fail, on either back end.
    env->st.gcnCnt->execRaw("DROP TABLE SMSTo");
    QString label;
    EXPECT_FALSE(LibSMS::SaveSMS(env->st, 0, 0, "9876543210", "Mehta", 9, 1, &label, "hello"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(SaveSMS) "));
    // Depth 0 shows that the failed save ended its transaction; otherwise later work on this
    // connection would run inside it.
    EXPECT_EQ(env->st.gcnCnt->transactionDepth(), 0);
    EXPECT_TRUE(label.isEmpty());
}

TEST_P(SMSQueueTest, ContactsStructureHasItsTablesAndTheProviderSeed)
{
    Connection& cnt = *env->st.gcnCnt;
    for (const char* t : {"CntMst", "ReportingNos", "CityMst", "CountryMst", "SMSMst", "SMSRcd", "SMSSet", "SMSSetting",
                          "SMSTo", "SMSToGrp", "StateMst"})
        EXPECT_TRUE(cnt.tableExists(t)) << t;
    EXPECT_EQ(cnt.value("select count(*) from SMSSetting").toInt(), 1);
    EXPECT_EQ(cnt.value("select Providerid from SMSSetting where SetId = 1").toInt(), 1);
    // A second update over the finished structure must not add the seed row again.
    Schema::update(cnt, Schema::definition("contacts"), Schema::Context{});
    EXPECT_EQ(cnt.value("select count(*) from SMSSetting").toInt(), 1);
}

INSTANTIATE_BOTH_BACKENDS(SMSQueueTest);
