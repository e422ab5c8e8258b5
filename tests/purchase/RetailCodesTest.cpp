/*
 * Checks the retail codes that RetailCodes builds for purchase lines, mode by mode, and the serial
 * numbers that go into them. The tests write a mode into the company's settings, read them with
 * ReadSettings and pass the result to GenRetlCode with a line of fixed ids and numbers, so that
 * the expected codes can be worked out by hand. Settings have to be read again after the mode or
 * the widths change. The last two tests follow the serial through a saved document and look up the
 * highest one among the stored lines.
 */
#include "PurchaseSaveFixture.h"
#include "support/TestRows.h"

#include "purchase/RetailCodes.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

TEST(RetailCodesPad, FillsOnTheLeftOrCuts)
{
    // Too short a text is filled up to the width, too long a one keeps its first characters:
    // "12345" at width 2 gives "12", not "45".
    EXPECT_EQ(RetailCodes::LftPad(6, QStringLiteral("37"), QStringLiteral("0")), QStringLiteral("000037"));
    EXPECT_EQ(RetailCodes::LftPad(2, QStringLiteral("12345"), QStringLiteral("0")), QStringLiteral("12"));
    EXPECT_EQ(RetailCodes::LftPad(0, QStringLiteral(""), QStringLiteral("0")), QString());
    // The serial replaces the first six characters and the rest of the old text stays: 37 over
    // "000001ABC" gives "000037" and "ABC".
    EXPECT_EQ(RetailCodes::SerialText(37, QStringLiteral("000001ABC")), QStringLiteral("000037ABC"));
    EXPECT_EQ(RetailCodes::SerialText(1, QString()), QStringLiteral("000001"));
}

class RetailCodesTest : public PurchaseSaveFixture {
protected:
    RetailCodes::Line line()
    {
        // The line id (123) and the serial (37) differ, so an expected code shows which of the two
        // a mode uses.
        RetailCodes::Line l;
        l.partyId = rama;
        l.prdId = 101;
        l.rate = 20;
        l.mrp = 30;
        l.spDetId = 123;
        l.serial = 37;
        l.batch = QStringLiteral("K12");
        l.expiry = QDate(2019, 12, 31);
        return l;
    }
    void setMode(char mode) { setCompanyString(1, options({{6, mode}})); }
};

TEST_P(RetailCodesTest, EachModeBuildsItsCode)
{
    struct Case {
        char mode;
        QString productCode;
        QDate expiry;
        QString code;
    };
    // Mode 1 joins the product code and the line id, both at width 7: "PX12345678" is cut to
    // "PX12345" and 123 becomes "0000123". Mode 3 is the serial at width 3; mode 4 puts a year
    // digit, here 0, before the serial at width 6. Mode 6 puts the expiry as yyyyMMdd before the
    // batch, and without an expiry leaves the batch alone. Modes 0 and 5 give no code.
    const Case cases[] = {
        {'0', QStringLiteral("PX12"), QDate(2019, 12, 31), QString()},
        {'5', QStringLiteral("PX12"), QDate(2019, 12, 31), QString()},
        {'1', QStringLiteral("PX12345678"), QDate(), QStringLiteral("PX123450000123")},
        {'1', QStringLiteral("PX12"), QDate(), QStringLiteral("000PX120000123")},
        {'3', QStringLiteral("PX12"), QDate(), QStringLiteral("037")},
        {'4', QStringLiteral("PX12"), QDate(), QStringLiteral("0000037")},
        {'6', QStringLiteral("PX12"), QDate(2019, 12, 31), QStringLiteral("20191231K12")},
        {'6', QStringLiteral("PX12"), QDate(), QStringLiteral("K12")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + " " + c.productCode.toStdString());
        setMode(c.mode);
        mst().execute(QStringLiteral("UPDATE PrdMst SET PrdCode = ? WHERE PrdId = 101"), {c.productCode});
        RetailCodes::Line l = line();
        l.expiry = c.expiry;
        const RetailCodes::Settings s = RetailCodes::ReadSettings(st(), {});
        EXPECT_EQ(RetailCodes::GenRetlCode(st(), yr(), s, l), c.code);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// The code is made while its line is saved: a read that fails goes to the
// save's guard, which takes the document back, instead of a box and a line
// saved without its code.
TEST_P(RetailCodesTest, AFailedReadFailsTheCodeWithoutABox)
{
    setMode('1');
    // Read while the table is still there, so the failure falls into GenRetlCode and not into the
    // settings.
    const RetailCodes::Settings s = RetailCodes::ReadSettings(st(), {});
    mst().execRaw(QStringLiteral("ALTER TABLE PrdMst RENAME TO PrdMstGone"));
    EXPECT_THROW(RetailCodes::GenRetlCode(st(), yr(), s, line()), DbError);
    EXPECT_TRUE(rec.boxes.empty());
    mst().execRaw(QStringLiteral("ALTER TABLE PrdMstGone RENAME TO PrdMst"));
}

TEST_P(RetailCodesTest, YearDigitComesFromTheYearText)
{
    st().gcnSys->execute(QStringLiteral("UPDATE OldMst SET OldRes1 = '27' WHERE OldId = ?"), {st().gintOldId});
    setMode('4');
    // The year text "27" gives its last digit: "7", then serial 37 as "000037".
    EXPECT_EQ(RetailCodes::GenRetlCode(st(), yr(), RetailCodes::ReadSettings(st(), {}), line()),
              QStringLiteral("7000037"));
}

TEST_P(RetailCodesTest, ModeTwoTakesItsWidthsFromTheCompany)
{
    setMode('2');
    mst().execute(QStringLiteral("UPDATE PrdMst SET PrdCode = '77' WHERE PrdId = 101"));
    mst().execute(QStringLiteral("UPDATE ActMst SET ActUsrCode1 = 'KP' WHERE ActId = ?"), {rama});
    // Without a CodeSet row the widths stay what the window held.
    RetailCodes::Settings s = RetailCodes::ReadSettings(st(), {1, 1, 1});
    EXPECT_EQ(RetailCodes::GenRetlCode(st(), yr(), s, line()), QStringLiteral("7K1"));
    set().execute(QStringLiteral("INSERT INTO CodeSet (NewId, PrdCdLen, PrtyCdLen, RateCdLen) VALUES (?, 4, 3, 2)"),
                  {st().gintNewId});
    s = RetailCodes::ReadSettings(st(), {1, 1, 1});
    EXPECT_EQ(s.widths.prdCdLen, 4);
    // Widths 4, 3 and 2 turn "77" into "0077", "KP" into "0KP" and the last part into "01". With
    // widths of 1 the same parts gave "7", "K" and "1".
    EXPECT_EQ(RetailCodes::GenRetlCode(st(), yr(), s, line()), QStringLiteral("00770KP01"));
}

TEST_P(RetailCodesTest, SavedLinesCarryTheirCodes)
{
    setMode('4');
    PurchaseSave::Input in = doc({PurSpec{}});
    savePur(in);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdExt4, RetlCode FROM SPDet")),
              QStringList{QStringLiteral("prdext4=000001 retlcode=0000001")});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Ext FROM PrdEntDet WHERE DocId = 92")),
              QStringList{QStringLiteral("ext=0000001")});
}

// The highest serial is the number in the first six characters of the
// highest line; text outside the serials' range is no serial.
TEST_P(RetailCodesTest, LastSerialIsTheHighestLinesNumber)
{
    EXPECT_EQ(RetailCodes::LastSerial(st(), yr()), 0);
    int id = 0;
    for (const char* ext : {"000009ABC", "000120", "000017ZZZZ", "ABC999", ""})
        TestBillLine(yr())
            .id(++id)
            .spId(1)
            .prdId(101)
            .set(QStringLiteral("PrdExt4"), QString::fromLatin1(ext))
            .insert();
    // "000120" wins although it is not the line inserted last, and "ABC999", which sorts above the
    // digits as text, does not count.
    EXPECT_EQ(RetailCodes::LastSerial(st(), yr()), 120);
    if (GetParam() != BackEnd::Files)
        return;
    // EXPLAIN QUERY PLAN is SQLite's own; column 3 of its result holds the readable step. A
    // covering index means the serial is found without reading the lines themselves.
    QSqlQuery q = yr().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + RetailCodes::LastSerialText());
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    EXPECT_TRUE(plan.join('\n').contains(QStringLiteral("USING COVERING INDEX SPDet_PrdExt4")))
        << plan.join('\n').toStdString();
}

INSTANTIATE_BOTH_BACKENDS(RetailCodesTest);

}  // namespace
