#include "sales/SalesProductGroups.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include "support/TestRows.h"

namespace {

class SalesGroupsTest : public CompanyTest {
protected:
    QString mainName(long long id)
    {
        return mst().value(QStringLiteral("Select PrdGrpMnName from PrdGrpMn where PrdGrpMnId = ?"), {id}).toString();
    }
    long long mainOfSub(long long id)
    {
        return mst().value(QStringLiteral("Select PrdGrpMnId from PrdGrpMst where PrdGrpId = ?"), {id}).toLongLong();
    }
    long long count(const QString& table)
    {
        return mst().value(QStringLiteral("Select count(*) from ") + table).toLongLong();
    }
};

TEST_P(SalesGroupsTest, FindsOrCreatesByPreparedName)
{
    const long long tonics =
        SalesProductGroups::GetSubGroupId(st(), QStringLiteral(" Doctor's Tonics "), QStringLiteral("Liquid's"));
    ASSERT_GT(tonics, 0);
    EXPECT_EQ(mainName(mainOfSub(tonics)), QStringLiteral("Liquids"));
    // Matched without apostrophes and without regard to case.
    EXPECT_EQ(SalesProductGroups::GetSubGroupId(st(), QStringLiteral("DOCTORS TONICS"), QStringLiteral("liquids")),
              tonics);

    // The same sub group under another main group stays where it was made,
    // and the other main group is still created.
    const long long mains = count(QStringLiteral("PrdGrpMn"));
    EXPECT_EQ(SalesProductGroups::GetSubGroupId(st(), QStringLiteral("Doctors Tonics"), QStringLiteral("Syrups")),
              tonics);
    EXPECT_EQ(count(QStringLiteral("PrdGrpMn")), mains + 1);
    EXPECT_EQ(mainName(mainOfSub(tonics)), QStringLiteral("Liquids"));

    // An empty main-group name stands for "MAIN GROUP".
    const long long plain = SalesProductGroups::GetSubGroupId(st(), QStringLiteral("Plain"), QString());
    EXPECT_EQ(mainName(mainOfSub(plain)), QStringLiteral("MAIN GROUP"));

    // Names are kept to their first 100 characters and matched on them.
    const QString longName = QString(100, u'A') + QStringLiteral("tail");
    const long long longId = SalesProductGroups::GetMainGroupId(st(), longName);
    EXPECT_EQ(mainName(longId), QString(100, u'A'));
    EXPECT_EQ(SalesProductGroups::GetMainGroupId(st(), QString(100, u'A') + QStringLiteral("other")), longId);
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_P(SalesGroupsTest, IdsRunOverEveryCompany)
{
    TestProductMainGroup(st()).id(900).newId(st().gintNewId + 1).name(QStringLiteral("Theirs")).insert();
    EXPECT_EQ(SalesProductGroups::GetMainGroupId(st(), QStringLiteral("Theirs")), 901);
}

TEST_P(SalesGroupsTest, DatabaseFailureSaysSoAndGivesZero)
{
    mst().execRaw(QStringLiteral("DROP TABLE PrdGrpMst"));
    EXPECT_EQ(SalesProductGroups::GetSubGroupId(st(), QStringLiteral("Tablets"), QStringLiteral("Solids")), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Loading "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    // The main group was made before the failure and stays.
    EXPECT_EQ(mst().value(QStringLiteral("Select count(*) from PrdGrpMn where PrdGrpMnName = 'Solids'")).toInt(), 1);
}

INSTANTIATE_BOTH_BACKENDS(SalesGroupsTest);

}  // namespace
