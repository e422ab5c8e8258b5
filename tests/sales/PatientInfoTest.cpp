/*
 * Saves patient details against bill numbers through PatientInfo, then checks them by reading back
 * single bills, the pick lists and the last bill's details. Rows persist between the calls of a
 * test, so the order of saves matters. Each test is instantiated for both database backends.
 */
#include "sales/PatientInfo.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class PatientInfoTest : public CompanyTest {};

TEST_P(PatientInfoTest, OneRowPerBillRewrittenOnResave)
{
    const QDate date(2026, 6, 10);
    const long long id = PatientInfo::Save(
        yr(), 7, date,
        {QStringLiteral(" Asha "), QStringLiteral("Dr. Rao"), QStringLiteral("MG Road"), QStringLiteral(" Pune ")});
    // Saving bill 7 again must return the first id and leave one row. The overlong values test the
    // cuts: 120 characters come back as 99, and 40 as 29.
    EXPECT_EQ(PatientInfo::Save(yr(), 7, date,
                                {QString(120, u'p'), QStringLiteral("Dr. Iyer"), QString(), QString(40, u'c')}),
              id);
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from PatInfo")).toInt(), 1);
    PatientInfo::Details d;
    ASSERT_TRUE(PatientInfo::Find(yr(), 7, d));
    EXPECT_EQ(d.patName, QString(99, u'p'));
    EXPECT_EQ(d.city, QString(29, u'c'));
    EXPECT_EQ(d.drName, QStringLiteral("Dr. Iyer"));
    // The null third value replaces "MG Road" as a single blank, not as NULL or an empty string.
    EXPECT_EQ(yr().value(QStringLiteral("Select HsplName from PatInfo where SPId = 7")).toString(),
              QStringLiteral(" "));

    // Empty names still make the bill's row.
    PatientInfo::Save(yr(), 9, date, {});
    ASSERT_TRUE(PatientInfo::Find(yr(), 9, d));
    // QString() equals an empty string too, so this only proves that no blank comes back.
    EXPECT_EQ(d.patName, QString());
    EXPECT_FALSE(PatientInfo::Find(yr(), 8, d));
}

TEST_P(PatientInfoTest, ListsOfferEachEarlierNameOnceAndTheLatestBillIsRemembered)
{
    const QDate date(2026, 6, 10);
    PatientInfo::Save(
        yr(), 3, date,
        {QStringLiteral("Asha"), QStringLiteral("Dr. Rao"), QStringLiteral("MG Road"), QStringLiteral("Pune")});
    PatientInfo::Save(yr(), 5, date,
                      {QStringLiteral("Ravi"), QStringLiteral("Dr. Rao"), QString(), QStringLiteral("Pune")});
    // Bill 4 is saved after bill 5, so save order and bill order disagree. Its blank doctor must
    // stay out of the list.
    PatientInfo::Save(yr(), 4, date,
                      {QStringLiteral("Meena"), QStringLiteral(" "), QString(), QStringLiteral("Nashik")});
    const PatientInfo::Lists l = PatientInfo::PopCombo(yr());
    EXPECT_EQ(l.doctors, QStringList{QStringLiteral("Dr. Rao")});
    // Sorted by name: Nashik comes first though saved last, and Pune, saved twice, appears once.
    EXPECT_EQ(l.cities, (QStringList{QStringLiteral("Nashik"), QStringLiteral("Pune")}));
    EXPECT_EQ(l.addresses, QStringList{QStringLiteral("MG Road")});
    EXPECT_EQ(l.patients.size(), 3);
    // Highest bill number wins, not the last save: bill 5's Ravi, not bill 4's Meena.
    EXPECT_EQ(PatientInfo::LastInfo(yr()).patName, QStringLiteral("Ravi"));
}

INSTANTIATE_BOTH_BACKENDS(PatientInfoTest);

}  // namespace
