// The document lists of the search dialogs.
#include "MastersFixture.h"
#include "masters/DocSearch.h"

class MastersDocSearchTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip raised in the base set-up only leaves that function, so it is checked here before
        // env->st is used to add the parties.
        if (IsSkipped())
            return;
        a = MastersData::addParty(env->st, QStringLiteral("Apollo Clinic"));
        b = MastersData::addParty(env->st, QStringLiteral("Bharat Stores"));
    }
    // Keeps the order of the rows, so comparing the result checks the sorting of a list as well as
    // its contents.
    static QList<long long> ids(const QList<DocRow>& rows)
    {
        QList<long long> out;
        for (const DocRow& r : rows)
            out << r.id;
        return out;
    }
    long long a = 0;
    long long b = 0;
};

TEST_P(MastersDocSearchTest, DocumentsOfAKind)
{
    // Documents d1 and d3 are of kind 95; the one of kind 93 dated between them must not appear in
    // the list.
    const long long d1 = MastersData::addDoc(st(), 95, QStringLiteral("DC"), 7, QDate(2026, 4, 10), a);
    MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 4, 11), a);
    const long long d3 = MastersData::addDoc(st(), 95, QString(), 8, QDate(2026, 5, 2), b);
    // addDoc leaves both columns blank, so they are filled here to show that TPTName comes back as
    // patientName and BillNo as billNo.
    st().gcnYear->execute(QStringLiteral("UPDATE SP SET TPTName = 'Ravi', BillNo = 'B-12' WHERE SPId = ?"), {d3});
    const QList<DocRow> rows = DocSearch::Documents(st(), 95);
    // An assertion that ends the test, because the lines below index rows[0] and rows[1] and would
    // read past the end of a shorter list.
    ASSERT_EQ(ids(rows), (QList<long long>{d1, d3}));
    EXPECT_EQ(rows[0].docNo, QStringLiteral("DC7"));
    EXPECT_EQ(rows[0].partyName, QStringLiteral("Apollo Clinic"));
    EXPECT_EQ(rows[0].date, QDate(2026, 4, 10));
    EXPECT_EQ(rows[1].docNo, QStringLiteral("8"));
    EXPECT_EQ(rows[1].patientName, QStringLiteral("Ravi"));
    EXPECT_EQ(rows[1].billNo, QStringLiteral("B-12"));
    // With d1 on 10 April and d3 on 2 May, the first case puts both limits exactly on the
    // documents to show that they are inclusive. Moving either limit one day inward drops one
    // document, and null dates set no limit.
    struct Case {
        const char* name;
        QDate from, to;
        QList<long long> expected;
    } cases[] = {
        {"both dates included", QDate(2026, 4, 10), QDate(2026, 5, 2), {d1, d3}},
        {"from after the first", QDate(2026, 4, 11), QDate(2026, 5, 31), {d3}},
        {"to before the second", QDate(2026, 4, 1), QDate(2026, 5, 1), {d1}},
        {"no dates: all", QDate(), QDate(), {d1, d3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(DocSearch::DocumentsBetween(st(), 95, c.from, c.to)), c.expected) << c.name;
}

TEST_P(MastersDocSearchTest, OpenDocumentsOfAParty)
{
    // The bill is added before the challan that links to it, as its id is needed there. Link 0
    // means not billed, and 55 stands for a bill that does not exist, so this id must not be in
    // use. With the limit at 15 April, the challan of that day is still listed and the one of the
    // 16th is not.
    const long long open = MastersData::addDoc(st(), 95, QStringLiteral("DC"), 1, QDate(2026, 4, 10), a);
    const long long bill = MastersData::addDoc(st(), 93, QStringLiteral("S"), 1, QDate(2026, 4, 13), a);
    const long long gone = MastersData::addDoc(st(), 95, QStringLiteral("DC"), 6, QDate(2026, 4, 11), a, 55);
    MastersData::addDoc(st(), 95, QStringLiteral("DC"), 2, QDate(2026, 4, 12), a, bill);  // taken into a bill
    MastersData::addDoc(st(), 95, QStringLiteral("DC"), 3, QDate(2026, 4, 10), b);        // another party
    const long long sameDay = MastersData::addDoc(st(), 95, QStringLiteral("DC"), 4, QDate(2026, 4, 15), a);
    MastersData::addDoc(st(), 95, QStringLiteral("DC"), 5, QDate(2026, 4, 16), a);  // after the bill's date
    // A link to a bill that is gone holds nothing: that challan is open too.
    EXPECT_EQ(ids(DocSearch::OpenPartyDocuments(st(), 95, a, QDate(2026, 4, 15))),
              (QList<long long>{open, gone, sameDay}));
}

TEST_P(MastersDocSearchTest, StockDocumentsShowTwoBlanksInTheNumber)
{
    // The prefix EX and number 3 are joined with two blanks, unlike trade documents, where DC and
    // 7 give DC7. The document of kind 101 must be left out.
    const long long s1 = MastersData::addStockDoc(st(), 100, QStringLiteral("EX"), 3, QDate(2026, 4, 5));
    MastersData::addStockDoc(st(), 101, QStringLiteral("SH"), 4, QDate(2026, 4, 6));
    const QList<DocRow> rows = DocSearch::StockDocuments(st(), 100);
    ASSERT_EQ(ids(rows), QList<long long>{s1});
    EXPECT_EQ(rows[0].docNo, QStringLiteral("EX  3"));
}

TEST_P(MastersDocSearchTest, SalesBillsOfAPeriodSalesmanOrArea)
{
    // Kinds 93 and 210 both count as sales bills here, so b1 and b2 are expected together when no
    // filter is set.
    const long long b1 = MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 4, 10), a);
    const long long b2 = MastersData::addDoc(st(), 210, QStringLiteral("R"), 1, QDate(2026, 4, 12), b);
    MastersData::addDoc(st(), 95, QStringLiteral("DC"), 1, QDate(2026, 4, 12), b);  // a challan is no bill
    MastersData::addDoc(st(), 93, QStringLiteral("A"), 2, QDate(2026, 6, 1), a);    // outside the period
    // The area filter is matched against RemvTime, so b1 gets salesman 40 and area 7, b2 salesman
    // 41 and area 8.
    st().gcnYear->execute(QStringLiteral("UPDATE SP SET SManId = 40, RemvTime = '7' WHERE SPId = ?"), {b1});
    st().gcnYear->execute(QStringLiteral("UPDATE SP SET SManId = 41, RemvTime = '8' WHERE SPId = ?"), {b2});
    // Zero means no filter. The last case asks for salesman 40 with area 8, which no bill has
    // together: requiring both would give nothing and preferring the area would give b2, so b1
    // shows that the area is ignored once a salesman is given.
    struct Case {
        const char* name;
        long long sman, area;
        QList<long long> expected;
    } cases[] = {
        {"all", 0, 0, {b1, b2}},
        {"a salesman", 41, 0, {b2}},
        {"an area", 0, 7, {b1}},
        {"the salesman wins over the area", 40, 8, {b1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(DocSearch::SalesBills(st(), QDate(2026, 4, 1), QDate(2026, 4, 30), c.sman, c.area)), c.expected)
            << c.name;
}

INSTANTIATE_BOTH_BACKENDS(MastersDocSearchTest);
