#include "sales/SalesEWayBill.h"

#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class EWayBillHandOffTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the company's data is touched.
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        st().gstrGSTStateCode = QStringLiteral("27");
        st().gstrCompPin = QStringLiteral("411001");
        party(7001, QStringLiteral("27AAAPC5678K1ZI"), QStringLiteral("411019"), QStringLiteral("27"));
    }
    // An account is spread over two tables: the state code goes with the account, while the PIN
    // and the GSTIN, kept in Ext6, go with its details.
    void party(long long id, const QString& gstin, const QString& pin, const QString& state)
    {
        TestAccount(st()).id(id).name(QStringLiteral("Party %1").arg(id)).stateCode(state).insert();
        TestAccountDetail(st()).actId(id).pin(pin).set(QStringLiteral("Ext6"), gstin).insert();
    }
};

TEST_P(EWayBillHandOffTest, TheFirstFailingCheckStopsTheButton)
{
    const QString companyState = QStringLiteral(
        "Please enter State in your company information. Goto menu 'Administration=>Company into=>Edit company info'");
    const QString companyPin = QStringLiteral("Please enter PIN code in your company information. Goto menu "
                                              "'Administration=>Company into=>Edit company info'");
    const QString km = QStringLiteral("Please enter distance in KM.");
    const QString mode = QStringLiteral("Please select mode of transport.");
    const QString pin = QStringLiteral("The PIN code of Customer is not entered. JSON file not generated");
    const QString state = QStringLiteral("The State code of Consignee is not entered. JSON file not generated");
    party(7002, QStringLiteral("  "), QStringLiteral("411019"), QStringLiteral("27"));  // no GSTIN
    party(7003, QStringLiteral("27AAAPC5678K1ZI"), QStringLiteral(" "), QStringLiteral("27"));
    party(7004, QStringLiteral("27AAAPC5678K1ZI"), QStringLiteral("411019"), QString());
    // An account without a details row. It has no PIN to read, so it must fail like a party whose
    // PIN is blank.
    TestAccount(st()).id(7005).name(QStringLiteral("No details")).insert();

    struct Case {
        const char* name;
        QString companyState, companyPin, distance, transport;
        long long party;
        QString message;
    };
    const QString s = QStringLiteral("27"), p = QStringLiteral("411001"), d = QStringLiteral("120"),
                  t = QStringLiteral("Road");
    // Several cases fail more than one check on purpose, which fixes the order: company state,
    // company PIN, distance, transport mode, party PIN, party state. The first case lacks all four
    // texts and must still name the state. A distance has to be above zero but need not be whole,
    // so "0.5" passes.
    const Case cases[] = {
        {"company state", QString(), QString(), QString(), QString(), 7002, companyState},
        {"blank company state", QStringLiteral(" "), p, d, t, 7001, companyState},
        {"company PIN", s, QString(), QString(), QString(), 7002, companyPin},
        {"no distance", s, p, QString(), t, 7001, km},
        {"zero distance", s, p, QStringLiteral("0"), QString(), 7001, km},
        {"negative distance", s, p, QStringLiteral("-5"), t, 7001, km},
        {"no transport mode", s, p, d, QString(), 7002, mode},
        // An unregistered party goes to the file as "URP".
        {"party without GSTIN", s, p, d, t, 7002, QString()},
        {"party without details", s, p, d, t, 7005, pin},
        {"no party", s, p, d, t, 0, pin},
        {"party without PIN", s, p, d, t, 7003, pin},
        {"party without state", s, p, d, t, 7004, state},
        {"all present", s, p, QStringLiteral("0.5"), t, 7001, QString()},
    };
    for (const Case& c : cases) {
        st().gstrGSTStateCode = c.companyState;
        st().gstrCompPin = c.companyPin;
        const SalesEWayBill::Request r{42, c.party, c.distance, c.transport};
        EXPECT_EQ(SalesEWayBill::Check(st(), r), c.message) << c.name;

        // Starts each case with no boxes, so the count below covers this export alone.
        rec.clear();
        QList<long long> written;
        const bool ok = SalesEWayBill::Export_JSON_EWayBill(st(), r, [&written](AppState&, long long spId) {
            written << spId;
            return true;
        });
        EXPECT_EQ(ok, c.message.isEmpty()) << c.name;
        // Exactly one box either way, refused or written. The assertion guards the reads of
        // boxes[0] that follow.
        ASSERT_EQ(rec.boxes.size(), 1u) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_EQ(written, QList<long long>{42}) << c.name;
            EXPECT_EQ(rec.boxes[0].text, QStringLiteral("JSON file for E-Way bill GST has been created at location ") +
                                             QDir::toNativeSeparators(st().dataFolder + QStringLiteral("/EWAY_BILL")));
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message'"));
        } else {
            EXPECT_TRUE(written.isEmpty()) << c.name;
            EXPECT_EQ(rec.boxes[0].text, c.message) << c.name;
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message")) << c.name;
        }
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information) << c.name;
    }
}

TEST_P(EWayBillHandOffTest, AFileNotWrittenIsNotAnnounced)
{
    // This request passes the checks, so the writer alone decides the outcome.
    const SalesEWayBill::Request r{42, 7001, QStringLiteral("12"), QStringLiteral("Road")};
    EXPECT_FALSE(SalesEWayBill::Export_JSON_EWayBill(st(), r, [](AppState&, long long) { return false; }));
    // An empty writer must be noticed before it is called, as calling an empty std::function
    // throws. It counts as a file not written.
    EXPECT_FALSE(SalesEWayBill::Export_JSON_EWayBill(st(), r, {}));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(EWayBillHandOffTest, AFailedPartyReadIsShownAndStopsAtThePinCheck)
{
    // With the table gone the read of the party fails. The error is shown first, and the party
    // then counts as one without a PIN, so a second box follows and the writer's true never
    // matters.
    mst().execRaw(QStringLiteral("DROP TABLE ActDet"));
    const SalesEWayBill::Request r{42, 7001, QStringLiteral("12"), QStringLiteral("Road")};
    EXPECT_FALSE(SalesEWayBill::Export_JSON_EWayBill(st(), r, [](AppState&, long long) { return true; }));
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Export_JSON_EWayBill) ")))
        << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("INformation message"));
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("The PIN code of Customer is not entered. JSON file not generated"));
}

INSTANTIATE_BOTH_BACKENDS(EWayBillHandOffTest);

}  // namespace
