#include "stock/MdlStkLog.h"

#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QDateTime>

namespace {

class MdlStkLogTest : public StockTest {};

TEST_P(MdlStkLogTest, OneRowPerAcceptedIssue)
{
    st().gstrCompName = "Test Pharma";
    st().gintUserId = -1;
    st().gstrUserName = "ADMIN";
    const QDateTime before = QDateTime::currentDateTime();
    MdlStkLog::SaveStkLog(st(), "SALES", "WS", 41, d(2026, 5, 7), "CITY MEDICALS", "PARACIP 500", 4, 6);
    TestUser(st()).id(3).name(QStringLiteral("ravi")).insert();
    st().gintUserId = 3;
    MdlStkLog::SaveStkLog(st(), "DC", "", 7, d(2026, 5, 8), "CASH", "CROCIN", 0, 2);
    ASSERT_TRUE(rec.boxes.empty());

    Connection& log = *st().gcnStkLog;
    QSqlQuery q = log.exec("SELECT StkLogId, NewId, CompName, DocType, DocPref, DocNo, DocDate, PartyName, PrdName, "
                           "BalQty, IssQty, EntryDate, EntryTime, UserName FROM StkLog ORDER BY StkLogId");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 1);
    EXPECT_EQ(q.value(1).toInt(), newId);
    EXPECT_EQ(q.value(2).toString(), "Test Pharma");
    EXPECT_EQ(q.value(3).toString(), "SALES");
    EXPECT_EQ(q.value(4).toString(), "WS");
    EXPECT_EQ(q.value(5).toLongLong(), 41);
    EXPECT_EQ(q.value(6).toString(), "07-05-2026");
    EXPECT_EQ(q.value(7).toString(), "CITY MEDICALS");
    EXPECT_EQ(q.value(8).toString(), "PARACIP 500");
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 4);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 6);
    EXPECT_EQ(q.value(11).toString(), before.date().toString("dd-MM-yyyy"));
    EXPECT_EQ(q.value(12).toString().size(), 5);
    EXPECT_EQ(q.value(13).toString(), "ADMIN");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 2);
    EXPECT_EQ(q.value(13).toString(), "ravi");

    st().gcnStkLog->close();
    MdlStkLog::SaveStkLog(st(), "DC", "", 8, d(2026, 5, 8), "CASH", "CROCIN", 0, 2);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Information");
    EXPECT_EQ(rec.boxes[0].text, "(SaveStkLog) 0-The stock log database is not open.");
}

INSTANTIATE_BOTH_BACKENDS(MdlStkLogTest);

}  // namespace
