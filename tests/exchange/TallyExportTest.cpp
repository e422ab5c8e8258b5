// The Tally export of the masters: the group and ledger blocks line by line,
// the GST ledger set and its look-up, a small company's file against its
// golden copy and read back by an XML reader, and the window's checks,
// question, activity-log row and the file kept when a run fails.
#include "exchange/TallyExport.h"
#include "exchange/TallyInventory.h"
#include "exchange/TallyMasters.h"
#include "exchange/ui/frmExport.h"

#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Puts one group through GroupBlock into a fresh TallyXml, so the returned lines hold that group's
// block and nothing else. They keep their indentation, which lets the callers compare whole lines.
QStringList groupLines(const QString& name, const QString& type)
{
    TallyXml x;
    TallyMasters::GroupBlock(x, name, type);
    return x.lines();
}

// Collects the trimmed PARENT lines in the order written, tags included, so the expected values
// carry the tags too. A block without a parent gives an empty list, which several cases below
// expect.
QStringList parents(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.trimmed().startsWith(QLatin1String("<PARENT>")))
            out << l.trimmed();
    return out;
}

// The cases show that the name is matched with its case: "SUNDRY DEBTORS" of type PRTY gets a
// parent, "Sundry Debtors" of the same type gets none. A group may also get two parents, as
// "SUNDRY CREDITORS" of type CASH does, and their order counts.
TEST(TallyMasters, GroupParentsAndFlagsFollowTheTypeAndTheName)
{
    // The revenue value is checked against two tags, ISREVENUE and AFFECTSGROSSPROFIT, because
    // they agree in every case of this table. A type for which they differ would need a field of
    // its own.
    struct Case {
        QString name, type;
        QStringList parents;
        QString revenue, positive, stock;
    } cases[] = {
        {"Anything", "SALE", {"<PARENT>Sales Accounts</PARENT>"}, "Yes", "No", "Yes"},
        {"Buying", "PURC", {"<PARENT>Purchase Accounts</PARENT>"}, "Yes", "Yes", "Yes"},
        {"SUNDRY DEBTORS", "PRTY", {"<PARENT>Current Assets</PARENT>"}, "No", "Yes", "No"},
        {"Sundry Debtors", "PRTY", {}, "No", "Yes", "No"},
        {"SUNDRY CREDITORS",
         "CASH",
         {"<PARENT>Current Assets</PARENT>", "<PARENT>Current Liabilities</PARENT>"},
         "No",
         "Yes",
         "Yes"},
        {"Banks", "BANK", {}, "No", "Yes", "No"},
        {"Loans", "LIAB", {}, "No", "No", "Yes"},
        {"Other Income", "INCO", {}, "Yes", "No", "No"},
    };
    for (const Case& c : cases) {
        // All rows share the same assertions, so the trace is what tells which name and type
        // failed.
        SCOPED_TRACE(c.name.toStdString() + " " + c.type.toStdString());
        const QStringList l = groupLines(c.name, c.type);
        EXPECT_EQ(parents(l), c.parents);
        // QStringList::contains compares whole lines, so the eight leading spaces are part of what
        // is tested. A change of indentation in the block breaks these checks even when the values
        // are right.
        EXPECT_TRUE(l.contains("        <ISREVENUE>" + c.revenue + "</ISREVENUE>"));
        EXPECT_TRUE(l.contains("        <AFFECTSGROSSPROFIT>" + c.revenue + "</AFFECTSGROSSPROFIT>"));
        EXPECT_TRUE(l.contains("        <ISDEEMEDPOSITIVE>" + c.positive + "</ISDEEMEDPOSITIVE>"));
        EXPECT_TRUE(l.contains("        <AFFECTSSTOCK>" + c.stock + "</AFFECTSSTOCK>"));
        // The name goes into the expected line as it stands, which works because no name in the
        // table holds a character that the export drops or escapes.
        EXPECT_EQ(l.first(), QStringLiteral("      <GROUP NAME=\"%1\" RESERVEDNAME=\"\">").arg(c.name));
        EXPECT_EQ(l.last(), QStringLiteral("      </GROUP>"));
    }
}

// Two treatments are told apart here. name() drops characters such as & / ' " @ # $ and escapes
// the angle brackets, while text() drops nothing, escapes & < > and leaves double quotes alone.
TEST(TallyMasters, NamesLoseTheCharactersTheImportRefusesAndStayWellFormed)
{
    // Nothing is put in place of a dropped character. In "A & B/C" the ampersand goes but the
    // spaces on both sides stay, giving two spaces, and the slash goes so that B and C join up: "A
    // BC".
    EXPECT_EQ(TallyXml::name(QStringLiteral("A & B/C")), QStringLiteral("A  BC"));
    EXPECT_EQ(TallyXml::name(QStringLiteral("D'Souza \"Care\" <24x7>")), QStringLiteral("DSouza Care &lt;24x7&gt;"));
    // A name made up of refused characters alone comes out empty rather than as some substitute.
    // QString treats null and empty as equal, so this passes for either.
    EXPECT_EQ(TallyXml::name(QStringLiteral("@#$")), QString());
    EXPECT_EQ(TallyXml::text(QStringLiteral("Rama & \"Sons\" <1>")), QStringLiteral("Rama &amp; \"Sons\" &lt;1&gt;"));
}

// Central and state tax are looked up by their own half rate: CGST 2.5 has a ledger while CGST 5
// gives "ERROR". An empty document type gives an empty name, which is a different outcome from
// "ERROR", the answer for an unknown rate, tax or document type. Cess at 3 gets the ledger without
// a rate in its name, cess at 12 the one with it.
TEST(TallyMasters, GstLedgerLookUp)
{
    struct Case {
        const char* kind;
        double rate;
        const char* doc;
        const char* ledger;
    } cases[] = {
        {"CGST", 2.5, "SALE", "Sales CGST 2.5%"},
        {"CGST", 5, "SALE", "ERROR"},
        {"SGST", 14, "PURC", "Purchase SGST 14%"},
        {"CGST", 9, "", ""},
        {"IGST", 18, "", ""},
        {"IGST", 28, "SALE", "Sales IGST 28%"},
        {"IGST", 9, "PURC", "ERROR"},
        {"CESS", 3, "SALE", "Sales CESS"},
        {"CESS", 12, "PURC", "Purchase CESS 12%"},
        {"CESS", 12, "JRNL", "ERROR"},
        {"VAT", 5, "SALE", "ERROR"},
    };
    // The kind, rate and document type are added to the message because the assertion alone would
    // not say which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(TallyMasters::GstLedgerName(QString::fromLatin1(c.kind), c.rate, QString::fromLatin1(c.doc)),
                  QString::fromLatin1(c.ledger))
            << c.kind << " " << c.rate << " " << c.doc;
}

// The positions checked mark where runs of ledgers begin: five central sales ledgers fill 0 to 4,
// so the purchase ones start at 5, integrated tax starts at 20, cess at 34, and the four bill
// value ledgers close the list at 40 to 43. Adding or moving a ledger shifts the later positions,
// and the count in the masters file test too.
TEST(TallyMasters, TheGstSetHoldsItsFortyFourLedgersInOrder)
{
    TallyXml x;
    TallyMasters::GstLedgers(x, QDate(2026, 4, 1), QStringLiteral("Rama"));
    QStringList names;
    // The prefix includes the six spaces of indentation, so only lines that open a ledger match.
    // Section 1 between quotes is the NAME value: from NAME="Sales CGST 2.5%" RESERVEDNAME="" it
    // takes Sales CGST 2.5%.
    for (const QString& l : x.lines())
        if (l.startsWith(QLatin1String("      <LEDGER NAME=\"")))
            names << l.section(QLatin1Char('"'), 1, 1);
    // This has to be an ASSERT, since the lines below index the list up to 34 and a shorter list
    // must stop the test first.
    ASSERT_EQ(names.size(), 44);
    EXPECT_EQ(names.mid(0, 5), QStringList({"Sales CGST 2.5%", "Sales CGST 6%", "Sales CGST 9%", "Sales CGST 14%",
                                            "Sales CGST Others"}));
    EXPECT_EQ(names[5], QStringLiteral("Purchase CGST 2.5%"));
    EXPECT_EQ(names[20], QStringLiteral("Sales IGST 5%"));
    EXPECT_EQ(names[34], QStringLiteral("Sales CESS"));
    EXPECT_EQ(names.mid(40), QStringList({"Sales bill add value", "Sales bill less value", "Purchase bill add value",
                                          "Purchase bill less value"}));
    EXPECT_EQ(x.lines().first(), QStringLiteral("    <TALLYMESSAGE xmlns:UDF=\"TallyUDF\">"));
    EXPECT_EQ(x.lines().last(), QStringLiteral("    </TALLYMESSAGE>"));
    // The "Others" ledgers of every tax carry the state tax head.
    const int others =
        int(x.lines().indexOf(QStringLiteral("      <LEDGER NAME=\"Sales IGST Others\" RESERVEDNAME=\"\">")));
    // indexOf gives -1 when the line is absent, and index 0 is the message's opening tag, so a
    // ledger that was found is above zero. Without this stop the slice below would start at a
    // meaningless place.
    ASSERT_GT(others, 0);
    // Integrated tax is the telling case, since its "Others" ledger carries the state head and not
    // one of its own. The 30 lines are a fixed window, not the end of the ledger, so a much longer
    // block would need a wider one.
    EXPECT_TRUE(x.lines().mid(others, 30).contains(QStringLiteral("        <GSTDUTYHEAD>State Tax</GSTDUTYHEAD>")));
}

// The amounts written as 'g' with 15 digits writes them: whole and parted
// figures, both signs, the edges of the plain form and figures of more than
// 15 digits, then a sweep of amounts in paise and of quantities and rates.
TEST(TallyXml, NumbersAreWrittenAsTheirFifteenDigitForm)
{
    // With 15 digits the 'g' form stays plain for exponents from -4 to 14. So 0.0001 is plain and
    // 0.000099999 is not, and 1e14 is plain while 1e15 is written with an exponent. Rounding can
    // cross the edge as well: 9.999999999999999e14 has 16 digits and rounds up to 1e+15. 0.1 + 0.2
    // must come out as 0.3.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.5,
                            125.5,
                            -125.5,
                            0.1 + 0.2,
                            1.0 / 3.0,
                            2.0 / 3.0,
                            0.0001,
                            0.001,
                            0.00012345,
                            0.000099999,
                            1e-5,
                            1e14,
                            1e15,
                            999999999999999.0,
                            123456789012345.0,
                            1e15 - 1,
                            1e16,
                            12345678901234.56,
                            99999999999999.99,
                            1e6,
                            1234567,
                            100,
                            1000000.5,
                            4.35,
                            -0.3,
                            31.5,
                            140.2,
                            1e300,
                            -2.5e-10,
                            0.07,
                            10.1,
                            1e-4 * 3,
                            9.999999999999999e14};
    // The comparison v == 0 is also true for -0.0, so the expected text for both zeros is that of
    // positive zero. number() must therefore never write a signed zero.
    for (const double v : cases)
        EXPECT_EQ(TallyXml::number(v), QByteArray::number(v == 0 ? 0.0 : v, 'g', 15)) << v;
    // The step of 37 shares no factor with 100, so the sweep meets every pair of paise digits with
    // about 10,800 starting values instead of 400,001. The products with 3.7 and 0.05 / 7 add
    // values that do not end within 15 digits and so need rounding.
    for (int i = -200000; i <= 200000; i += 37) {
        for (const double v : {i / 100.0, i / 1000.0 * 3.7, i * 1.0, i * 0.05 / 7}) {
            // An ASSERT ends the test at the first difference. With four figures for each step, an
            // EXPECT could print tens of thousands of failures for one fault.
            ASSERT_EQ(TallyXml::number(v), QByteArray::number(v == 0 ? 0.0 : v, 'g', 15)) << v;
        }
    }
}

// Gives each test a small company with three groups, three accounts, two units, two sub groups and
// three products, plus rows of another company that must not show up. Tests of vouchers add their
// own bills on top. The ids set here (accounts 11 to 14, products 31 to 33, units 1 and 2) are
// used by number in the tests, so new rows must take others.
class TallyExportTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, since st() and mst() are used straight after it.
        CompanyTest::SetUp();
        // A skip raised in the base SetUp ends only that function. Without this check the inserts
        // below would still run for a backend that was skipped.
        if (IsSkipped())
            return;
        // The ampersand in the company name shows that it is escaped where the file names the
        // company, not dropped as it is from the names of masters.
        st().gstrCompName = QStringLiteral("Rama & Sons");
        // Emptied first so that the counts and the golden copies depend on nothing but the rows
        // inserted here.
        mst().execute(QStringLiteral("DELETE FROM ActMst"));
        mst().execute(QStringLiteral("DELETE FROM ActGrpMst"));
        const QStringList cols{"ActGrpId", "NewId", "OldId", "ActGrpName", "ActGrpType"};
        // The groups' ids run against their names' order: the file is expected to list CashHand,
        // Empty Group and then SUNDRY DEBTORS. "Empty Group" has no account and is still expected
        // as a group.
        insertRow(mst(), "ActGrpMst", cols, {1, st().gintNewId, st().gintOldId, "SUNDRY DEBTORS", "PRTY"});
        insertRow(mst(), "ActGrpMst", cols, {2, st().gintNewId, st().gintOldId, "Cash/Hand", "CASH"});
        insertRow(mst(), "ActGrpMst", cols, {3, st().gintNewId, st().gintOldId, "Empty Group", "EXPN"});
        // Another company's group and account stay out.
        insertRow(mst(), "ActGrpMst", cols, {4, st().gintNewId + 1, st().gintOldId, "ELSEWHERE", "PRTY"});
        // Accounts 11 and 12 share a group and are inserted against name order, so a list sorted
        // by id would fail. Their names cover both treatments, one with brackets to escape and one
        // with characters to drop.
        TestAccount(st()).id(11).grpId(1).name(QStringLiteral("Zenith <Pharma>")).insert();
        TestAccount(st()).id(12).grpId(1).name(QStringLiteral("A & B/C")).insert();
        TestAccount(st()).id(13).grpId(2).name(QStringLiteral("CASH")).insert();
        TestAccount(st()).id(14).grpId(4).newId(st().gintNewId + 1).name(QStringLiteral("Other Co Party")).insert();
        // Units of every company; sub groups and products of this one, with
        // dated GST rates: the latest counts, a product without one gets 0.
        mst().execute(QStringLiteral("DELETE FROM UnitMst"));
        mst().execute(QStringLiteral("DELETE FROM PrdGrpMst"));
        mst().execute(QStringLiteral("DELETE FROM PrtyWRate"));
        const QStringList units{"UnitId", "UnitName", "UnitSName"};
        // It is the short name that ends up in the export, so the brackets of "B<TL>" are there to
        // be escaped wherever the unit is named.
        insertRow(mst(), "UnitMst", units, {1, "Strip", "STP"});
        insertRow(mst(), "UnitMst", units, {2, "Bottle", "B<TL>"});
        const QStringList grps{"PrdGrpId", "NewId", "PrdGrpName"};
        insertRow(mst(), "PrdGrpMst", grps, {21, st().gintNewId, "Tablets"});
        insertRow(mst(), "PrdGrpMst", grps, {22, st().gintNewId, "Syrups & Drops"});
        insertRow(mst(), "PrdGrpMst", grps, {23, st().gintNewId + 1, "Elsewhere"});
        TestProduct(st()).id(31).set("PrdGrpId", 21).set("PrdUnit1Id", 1).name("Paracetamol 500").insert();
        // Unit 9 is in no unit row and the product has no rate row either, so Aspirin stands for
        // an item with an empty unit and zero rates.
        TestProduct(st()).id(32).set("PrdGrpId", 21).set("PrdUnit1Id", 9).name("Aspirin").insert();
        TestProduct(st()).id(33).set("PrdGrpId", 22).set("PrdUnit1Id", 2).name("Cough Syrup 100ml").insert();
        const QStringList rates{"PrtyWRateId", "NewId",   "PrdId",    "DefType",
                                "RateDate",    "TaxRate", "SGSTRate", "IGSTRate"};
        // Product 31 has two dated rows, and the later one, 2.5 / 2.5 / 5, has to win over 6 / 6 /
        // 12.
        insertRow(mst(), "PrtyWRate", rates, {1, st().gintNewId, 31, "1", QDate(2026, 4, 1), 6, 6, 12});
        insertRow(mst(), "PrtyWRate", rates, {2, st().gintNewId, 31, "1", QDate(2026, 7, 1), 2.5, 2.5, 5});
        insertRow(mst(), "PrtyWRate", rates, {3, st().gintNewId, 33, "1", QDate(2026, 4, 1), 9, 9, 18});
        // PrdId holds a sub group's id when DefType is "2" and a product's when it is "1". This
        // row gives sub group 22 the rates 6 / 6 / 12, while its product 33 has 9 / 9 / 18, so a
        // mix-up of the two would show.
        insertRow(mst(), "PrtyWRate", rates, {4, st().gintNewId, 22, "2", QDate(2026, 4, 1), 6, 6, 12});
        folder = env->dir.filePath(QStringLiteral("export"));
        // The folder must exist before a run. The window test uses one that does not as its case
        // of a run that cannot write.
        QDir().mkpath(folder);
    }
    QString path() const { return QDir(folder).filePath(TallyExport::FileName); }
    // Gives an empty array when the file cannot be opened, the same as for an empty file. Tests
    // that mean "no file was written" therefore ask QFile::exists instead.
    QByteArray read() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Set in SetUp and handed to each run; path() and read() build on it, so they look where the
    // run was told to write.
    QString folder;
};

// The golden copy fixes every byte of the masters, while the reader proves that the text is
// well-formed and that names come back as meant. With only masters ticked, no date range is given.
TEST_P(TallyExportTest, TheMastersFileMatchesItsGoldenCopyAndReadsBack)
{
    TallyExport::Run(st(), {.masters = true}, folder);
    const QByteArray bytes = read();
    EXPECT_EQ(QString::fromUtf8(bytes), golden(QStringLiteral("exchange/tally-masters.xml")));

    // Tally's own "&#4;" prefix is no character XML allows; the reader gets
    // the file without it.
    QByteArray parsed = bytes;
    parsed.replace("&#4; ", "");
    QXmlStreamReader r(parsed);
    QStringList groups, ledgers, stockItems;
    // Remembers that a STOCKITEM has opened and its NAME element has not come yet. It is cleared
    // at that first NAME, so NAME elements elsewhere in the file are not taken for items.
    QString item;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView element = r.name();
            if (element == QLatin1String("GROUP"))
                groups << r.attributes().value(QLatin1String("NAME")).toString();
            if (element == QLatin1String("STOCKITEM"))
                item = r.attributes().value(QLatin1String("NAME")).toString();
            if (element == QLatin1String("NAME") && !item.isEmpty()) {
                stockItems << r.readElementText();
                item.clear();
            }
            if (element == QLatin1String("LEDGER"))
                ledgers << r.attributes().value(QLatin1String("NAME")).toString();
        }
    }
    // atEnd() is also true after a parse error, so the loop simply stops there with short lists.
    // Asking for the error first gives the real cause instead of a puzzling difference in the
    // lists below.
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString() << " at line " << r.lineNumber();
    // The three groups come in name order and "Duties and Taxes", which is in no table, follows
    // them. The slash of "Cash/Hand" is gone.
    EXPECT_EQ(groups, QStringList({"CashHand", "Empty Group", "SUNDRY DEBTORS", "Duties and Taxes"}));
    // The accounts' ledgers, the GST set and the two book ledgers the bills name.
    ASSERT_EQ(ledgers.size(), 3 + 44 + 2);
    // The two book ledgers come last: 3 accounts and 44 GST ledgers fill positions 0 to 46, so
    // these start at 47.
    EXPECT_EQ(ledgers.mid(47), QStringList({"Sales Account", "Purchase Account"}));
    // Items follow their sub group's name and then their own, so the syrup comes before the
    // tablets although its id is the highest. The trailing space belongs to the text of the NAME
    // element; the NAME attribute has none.
    EXPECT_EQ(stockItems, QStringList({"Cough Syrup 100ml ", "Aspirin ", "Paracetamol 500 "}));
    // Ledgers come group by group, so CASH of CashHand is ahead of the two debtors. The reader has
    // turned the escaped brackets back into plain ones.
    EXPECT_EQ(ledgers.mid(0, 3), QStringList({"CASH", "A  BC", "Zenith <Pharma>"}));
}

// The lines of the block that opens with this line.
QStringList block(const QString& text, const QString& opening, const QString& closing)
{
    // The first match counts, so callers pass an opening long enough to be unique, with the
    // closing quote of the name included.
    const qsizetype from = text.indexOf(opening);
    if (from < 0)
        return {};
    // The closing tag is searched from the opening onwards, so an earlier block's end is not
    // picked up, and it is left out of the result. The first piece starts at the tag itself; the
    // following ones keep their indentation.
    return text.mid(from, text.indexOf(closing, from) - from).split(QStringLiteral("\r\n"));
}

// Nine is the length of "<GSTRATE>". From "<GSTRATE>2.5</GSTRATE>" the cut leaves "2.5</GSTRATE>",
// and the part before the next bracket is "2.5". The values stay text, so their written form is
// compared too.
QStringList gstRates(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.trimmed().startsWith(QLatin1String("<GSTRATE>")))
            out << l.trimmed().mid(9).section(QLatin1Char('<'), 0, 0);
    return out;
}

// Each product stands for one case: Paracetamol has two dated rates, Aspirin has neither a rate
// nor a known unit, and the syrup has names that need cleaning and a sub group with rates of its
// own.
TEST_P(TallyExportTest, ItemsCarryTheirLatestRatesAndUnits)
{
    TallyExport::Run(st(), {.masters = true}, folder);
    const QString text = QString::fromUtf8(read());
    const QString end = QStringLiteral("</STOCKITEM>");
    const QStringList para = block(text, QStringLiteral("<STOCKITEM NAME=\"Paracetamol 500\""), end);
    EXPECT_EQ(gstRates(para), QStringList({"2.5", "2.5", "5"}));
    EXPECT_TRUE(para.contains(QStringLiteral("      <BASEUNITS>STP</BASEUNITS>")));
    EXPECT_TRUE(para.contains(QStringLiteral("      <PARENT>Tablets</PARENT>")));
    const QStringList aspirin = block(text, QStringLiteral("<STOCKITEM NAME=\"Aspirin\""), end);
    EXPECT_EQ(gstRates(aspirin), QStringList({"0", "0", "0"}));
    // The tag is still written when the unit is unknown, only without a value.
    EXPECT_TRUE(aspirin.contains(QStringLiteral("      <BASEUNITS></BASEUNITS>")));
    const QStringList syrup = block(text, QStringLiteral("<STOCKITEM NAME=\"Cough Syrup 100ml\""), end);
    EXPECT_TRUE(syrup.contains(QStringLiteral("      <VATBASEUNIT>B&lt;TL&gt;</VATBASEUNIT>")));
    // The ampersand of "Syrups & Drops" is dropped and both its spaces stay. An item has to spell
    // its parent exactly as the sub group's block does, or the two would not match.
    EXPECT_TRUE(syrup.contains(QStringLiteral("      <PARENT>Syrups  Drops</PARENT>")));
    // The sub group's own definition is its block's, not its items'.
    EXPECT_EQ(
        gstRates(block(text, QStringLiteral("<STOCKGROUP NAME=\"Syrups  Drops\""), QStringLiteral("</STOCKGROUP>"))),
        QStringList({"6", "6", "12"}));
    EXPECT_EQ(gstRates(syrup), QStringList({"9", "9", "18"}));
    // The search respects case, so it covers the other company's sub group "Elsewhere" but not its
    // account group "ELSEWHERE", which the group list of the golden copy test keeps out.
    EXPECT_FALSE(text.contains(QStringLiteral("Elsewhere")));
    EXPECT_EQ(text.count(QStringLiteral("<UNIT NAME=")), 2);
    EXPECT_EQ(text.count(QStringLiteral("<VOUCHERTYPE NAME=")), 4);
}

// DocId "67" is a receipt and "68" a payment, both headed by the account that takes or gives the
// money. In File2, effect "1" is a debit, "2" a credit, and "3" stands here for a line of no side.
TEST_P(TallyExportTest, ReceiptsAndPaymentsCarryTheirOwnAccountTwiceAndTheirLinesBetween)
{
    insertRow(mst(), "ActGrpMst", {"ActGrpId", "NewId", "OldId", "ActGrpName", "ActGrpType"},
              {5, st().gintNewId, st().gintOldId, "Bank Accounts", "BANK"});
    TestAccount(st()).id(15).grpId(5).name(QStringLiteral("SBI Current")).insert();
    const QStringList head{"File1Id", "DocId",   "DocPref", "DocNo",  "NewId",  "OldId",
                           "SttsId",  "DocDate", "ActId",   "DocAmt", "DocRmk", "ChqNo"};
    const QStringList line{"File2Id", "File1Id", "ActId", "ActEffect", "Amt"};
    // Company, year and series, the keys that each voucher row is filtered by. They are QVariants
    // so that they can stand in the value lists beside dates, texts and numbers.
    const QVariant n = st().gintNewId, o = st().gintOldId, s = st().gstrSttsId;
    // A cash receipt of 500 from one party.
    insertRow(yr(), "File1", head, {1, "67", "R", 7, n, o, s, QDate(2026, 5, 2), 13, 500.0, "May & June", ""});
    insertRow(yr(), "File2", line, {1, 1, 11, "2", 500.0});
    // A payment by cheque from the bank: two debits and a line of no side.
    insertRow(yr(), "File1", head, {2, "68", "", 41, n, o, s, QDate(2026, 5, 3), 15, 1250.5, "", "CHQ123"});
    insertRow(yr(), "File2", line, {3, 2, 12, "1", 1000.5});
    insertRow(yr(), "File2", line, {2, 2, 11, "1", 250.0});
    insertRow(yr(), "File2", line, {4, 2, 13, "3", 0.0});
    // Another year, another series and a day after the range stay out.
    insertRow(yr(), "File1", head, {3, "67", "R", 8, n, o.toInt() + 1, s, QDate(2026, 5, 2), 13, 1.0, "", ""});
    insertRow(yr(), "File1", head, {4, "67", "R", 9, n, o, "Z", QDate(2026, 5, 2), 13, 1.0, "", ""});
    insertRow(yr(), "File1", head, {5, "67", "R", 10, n, o, s, QDate(2026, 6, 1), 13, 1.0, "", ""});

    TallyExport::Run(st(), {.receipts = true, .payments = true, .from = QDate(2026, 5, 1), .to = QDate(2026, 5, 31)},
                     folder);
    const QString text = QString::fromUtf8(read());
    // Rows 3 to 5 would each pass as a receipt but for one key: the year, the series or the date.
    // A count above 2 means that one of these filters no longer holds.
    EXPECT_EQ(text.count(QStringLiteral("<VOUCHER VCHTYPE=")), 2);

    const QStringList rct = block(text, QStringLiteral("<VOUCHER VCHTYPE=\"Receipt\""), QStringLiteral("</VOUCHER>"));
    // Joined into one text because count() on it finds tags whatever their indentation, while
    // contains() on the list needs the whole line.
    const QString all = rct.join(QLatin1Char('\n'));
    // The number is the prefix and the document number run together, R and 7. The payment below
    // has an empty prefix and shows plain 41.
    EXPECT_TRUE(rct.contains(QStringLiteral("      <VOUCHERNUMBER>R7</VOUCHERNUMBER>")));
    EXPECT_TRUE(rct.contains(QStringLiteral("      <NARRATION>May  June</NARRATION>")));
    EXPECT_TRUE(rct.contains(QStringLiteral("      <DATE>20260502</DATE>")));
    // The cash account's debit is negative and the party's credit positive. In the amounts checked
    // here negative ones are written plain and positive ones with two decimals: -500 beside
    // 500.00, and in the payment -250 and -1000.5 beside 1250.50.
    EXPECT_EQ(all.count(QStringLiteral("<AMOUNT>-500</AMOUNT>")), 2);
    EXPECT_EQ(all.count(QStringLiteral("<AMOUNT>500.00</AMOUNT>")), 1);
    EXPECT_EQ(all.count(QStringLiteral("<LEDGERNAME>CASH</LEDGERNAME>")), 2);
    EXPECT_TRUE(all.contains(QStringLiteral("<LEDGERNAME>Zenith &lt;Pharma&gt;</LEDGERNAME>")));
    // A cash receipt still carries the bank allocation tags, but with nothing in them. The payment
    // from the bank fills them with the cheque number and the party's name.
    EXPECT_EQ(all.count(QStringLiteral("<BANKALLOCATIONS.LIST>       </BANKALLOCATIONS.LIST>")), 2);
    EXPECT_TRUE(rct.contains(QStringLiteral("      <MASTERID> 1</MASTERID>")));

    const QStringList pay = block(text, QStringLiteral("<VOUCHER VCHTYPE=\"Payment\""), QStringLiteral("</VOUCHER>"));
    const QString paid = pay.join(QLatin1Char('\n'));
    EXPECT_TRUE(pay.contains(QStringLiteral("      <VOUCHERNUMBER>41</VOUCHERNUMBER>")));
    EXPECT_EQ(paid.count(QStringLiteral("<CHEQUEPRINTED>CHQ123</CHEQUEPRINTED>")), 2);
    EXPECT_EQ(paid.count(QStringLiteral("<AMOUNT>1250.50</AMOUNT>")), 4);  // header, own entry, two allocations
    // Lines in their own order; the first names the party of the cheque.
    EXPECT_EQ(paid.count(QStringLiteral("<PAYMENTFAVOURING>Zenith &lt;Pharma&gt;</PAYMENTFAVOURING>")), 2);
    EXPECT_LT(paid.indexOf(QStringLiteral("<AMOUNT>-250</AMOUNT>")),
              paid.indexOf(QStringLiteral("<AMOUNT>-1000.5</AMOUNT>")));
    // The two debit lines are the "Yes" entries, with negative amounts. The two "No" entries are
    // those of the bank account, which stands in the voucher twice.
    EXPECT_EQ(paid.count(QStringLiteral("<ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>")), 2);
    EXPECT_EQ(paid.count(QStringLiteral("<ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>")), 2);
    EXPECT_EQ(paid.count(QStringLiteral("<AMOUNT>")), 6);  // the line of no side has none
    EXPECT_TRUE(pay.contains(QStringLiteral("      <LEDGERNAME>SBI Current</LEDGERNAME>")));
    // Keys must differ between the vouchers of one file. Two empty lists would be equal, so this
    // also fails when the key lines are missing altogether.
    EXPECT_NE(rct.filter(QStringLiteral("<VOUCHERKEY>")), pay.filter(QStringLiteral("<VOUCHERKEY>")));
}

// The amounts of a bill's block that must balance: its ledger entries' and
// its inventory entries' own amounts (not those of their allocations).
double blockBalance(const QStringList& lines)
{
    double sum = 0;
    // The eight spaces do the selecting. An allocation's amount is indented by ten, so the
    // character after the eighth space is another space and the prefix does not match. Eight is
    // also the length of "<AMOUNT>", which mid() skips.
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("        <AMOUNT>")))
            sum += l.trimmed().mid(8).section(QLatin1Char('<'), 0, 0).toDouble();
    return sum;
}

// Returns the text from the ledger's name to the end of its entry, so tags written ahead of the
// name are not in it. Only the first entry of that ledger is found, and the name must be given as
// it is escaped in the file. No match gives an empty string.
QString entryOf(const QString& all, const QString& ledger)
{
    const qsizetype at = all.indexOf(QStringLiteral("<LEDGERNAME>%1</LEDGERNAME>").arg(ledger));
    return at < 0 ? QString() : all.mid(at, all.indexOf(QStringLiteral("</LEDGERENTRIES.LIST>"), at) - at);
}

// Each bill must add up to zero over its party, tax, item and adjustment entries. The wholesale
// sale (DocId 93) has the party on the debit side and the purchase (DocId 92) on the credit side,
// so every sign is seen both ways.
TEST_P(TallyExportTest, SalesAndPurchaseBillsBalanceWithTheirTaxesByRate)
{
    insertRow(mst(), "ActGrpMst", {"ActGrpId", "NewId", "OldId", "ActGrpName", "ActGrpType"},
              {6, st().gintNewId, st().gintOldId, "Sales Accounts", "SALE"});
    TestAccount(st()).id(16).grpId(6).name(QStringLiteral("Local Sales")).insert();
    insertRow(mst(), "ActDet", {"ActId", "MAdd1", "MAdd2", "MCity", "MState"},
              {11, "12 Main Road", "Near Temple", "Pune", "Maharashtra"});
    st().gstrCompState = QStringLiteral("Maharashtra");
    const QStringList head{"SPId",      "DocId",   "DocPref", "DocNo",      "NewId",   "OldId",
                           "SttsId",    "DocDate", "Act1Id",  "Act2Id",     "RoundUp", "TOTVal",
                           "AddOthVal", "STaxVal", "DiscVal", "LessOthVal", "DocRmk"};
    const QStringList line{"SPDetId", "SPId",     "SrNo",     "PrdId",   "UnitId",  "Qty",
                           "Rate",    "Disc1Val", "Disc3Val", "ExRate",  "ExPUnit", "SGSTRate",
                           "SGSTVal", "IGSTRate", "IGSTVal",  "CESSVal", "ExVal"};
    const QVariant n = st().gintNewId, o = st().gintOldId, s = st().gstrSttsId;
    // A wholesale bill: 3 x 10.5 less 1.5 at 5 %, 2 x 50 at a central and
    // state rate of 1.5 with a cess of 1, a bill discount of 10 and a less
    // other of 5, an addition of 20 and a round-off of -0.3.
    insertRow(yr(), "SP", head,
              {1, 93, "WS", 5, n, o, s, QDate(2026, 5, 2), 11, 16, -0.3, 20.0, 0.0, 0.0, 10.0, 5.0, "Rush <today>"});
    // The taxable amount is 3 x 10.5 - 1.5 = 30, and the two taxes of 0.75 bring the line to 31.5.
    // The second line is 100 + 1.5 + 1.5 + 1 = 104.
    insertRow(yr(), "SPDet", line, {1, 1, 1, 31, 1, 3.0, 10.5, 1.5, 0.0, 2.5, 0.75, 2.5, 0.75, 0.0, 0.0, 0.0, 0.0});
    insertRow(yr(), "SPDet", line, {2, 1, 2, 32, 9, 2.0, 50.0, 0.0, 0.0, 1.5, 1.5, 1.5, 1.5, 0.0, 0.0, 1.0, 0.0});
    // A purchase at 28 % integrated tax with a round-off of 0.4.
    insertRow(yr(), "SP", head,
              {2, 92, "P", 77, n, o, s, QDate(2026, 5, 3), 12, 16, 0.4, 0.0, 0.0, 0.0, 0.0, 0.0, "A/B"});
    // The bill comes to 100 + 28 + 0.4 = 128.4. The line's central and state rates are zero, so
    // integrated tax is its only tax.
    insertRow(yr(), "SPDet", line, {3, 2, 1, 33, 2, 10.0, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 28.0, 28.0, 0.0, 0.0});

    TallyExport::Run(
        st(), {.wholesaleSales = true, .purchases = true, .from = QDate(2026, 5, 2), .to = QDate(2026, 5, 3)}, folder);
    const QString text = QString::fromUtf8(read());
    // A bill opens with the bare tag, unlike a receipt or payment, whose tag has attributes. The
    // first piece is everything ahead of the first bill, so two bills give three pieces, the sale
    // ahead of the purchase.
    const QStringList blocks = text.split(QStringLiteral("<VOUCHER>"));
    ASSERT_EQ(blocks.size(), 3);
    const QString sale = blocks[1], purchase = blocks[2];
    // The amounts are added as doubles and need not cancel out exactly, hence the small tolerance.
    EXPECT_NEAR(blockBalance(sale.split(QStringLiteral("\r\n"))), 0, 1e-9);

    // The party owes the bill: lines 31.5 + 104, the bill's own -10 + 20 - 5 - 0.3.
    const QString party = entryOf(sale, QStringLiteral("Zenith &lt;Pharma&gt;"));
    // 31.5 + 104 is 135.5, the bill's own amounts add 4.7, and the party owes 140.2. A debit is
    // written as a negative amount and marked as deemed positive, as the "Yes" below confirms.
    EXPECT_TRUE(party.contains(QStringLiteral("<AMOUNT>-140.2</AMOUNT>"))) << party.toStdString();
    EXPECT_TRUE(party.contains(QStringLiteral("<NAME>WS5</NAME>")));
    EXPECT_TRUE(party.contains(QStringLiteral("<ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>")));
    // Taxes in the table's order: central 2.5, others, state 2.5, others, cess.
    QStringList taxes;
    // "Sales Account" is the ledger of the goods and not a tax, so it is left out. "Local Sales"
    // does not match because its name does not begin with "Sales ".
    for (const QString& l : sale.split(QStringLiteral("\r\n")))
        if (l.contains(QLatin1String("<LEDGERNAME>Sales ")) && !l.contains(QLatin1String("Sales Account")))
            taxes << l.trimmed();
    // The rate of 1.5 has no ledger of its own, so its taxes fall to the "Others" ledgers, while
    // 2.5 finds the named ones. The cess comes last.
    EXPECT_EQ(taxes,
              QStringList({"<LEDGERNAME>Sales CGST 2.5%</LEDGERNAME>", "<LEDGERNAME>Sales CGST Others</LEDGERNAME>",
                           "<LEDGERNAME>Sales SGST 2.5%</LEDGERNAME>", "<LEDGERNAME>Sales SGST Others</LEDGERNAME>",
                           "<LEDGERNAME>Sales CESS</LEDGERNAME>"}));
    EXPECT_TRUE(entryOf(sale, QStringLiteral("Sales CGST Others")).contains(QStringLiteral("<AMOUNT>1.5</AMOUNT>")));
    // The bill's own amounts go to its sales account.
    EXPECT_EQ(sale.count(QStringLiteral("<LEDGERNAME>Local Sales</LEDGERNAME>")), 3);
    EXPECT_TRUE(sale.contains(QStringLiteral("<AMOUNT>-0.3</AMOUNT>\r\n        <VATEXPAMOUNT>-0.3</VATEXPAMOUNT>")));
    EXPECT_TRUE(sale.contains(QStringLiteral("<AMOUNT>-15</AMOUNT>\r\n        <VATEXPAMOUNT>-15</VATEXPAMOUNT>")));
    EXPECT_TRUE(sale.contains(QStringLiteral("        <AMOUNT>20</AMOUNT>")));
    // A line's taxable amount, and its gross in the batch allocation.
    EXPECT_TRUE(sale.contains(QStringLiteral("        <AMOUNT>30</AMOUNT>")));
    // The ten spaces place this amount inside an allocation; the 30 above, with eight, is the
    // item's own. blockBalance relies on the same difference, so neither amount may change its
    // depth.
    EXPECT_TRUE(sale.contains(QStringLiteral("          <AMOUNT>31.5</AMOUNT>")));
    EXPECT_TRUE(sale.contains(QStringLiteral("        <RATE>10.5/STP</RATE>")));
    // Unit 9 is in no master. The slash stays and the unit after it is empty.
    EXPECT_TRUE(sale.contains(QStringLiteral("        <RATE>50/</RATE>")));
    EXPECT_TRUE(sale.contains(QStringLiteral("<NARRATION>Rush &lt;today&gt;</NARRATION>")));
    // The second address line and the city share one ADDRESS element, joined by a space.
    EXPECT_TRUE(sale.contains(QStringLiteral("<ADDRESS>Near Temple Pune</ADDRESS>")));
    EXPECT_TRUE(sale.contains(QStringLiteral("<VOUCHERNUMBER>WS5</VOUCHERNUMBER>")));
    EXPECT_TRUE(sale.contains(QStringLiteral("<VOUCHERTYPENAME>SALES BILL</VOUCHERTYPENAME>")));

    EXPECT_NEAR(blockBalance(purchase.split(QStringLiteral("\r\n"))), 0, 1e-9);
    const QString igst = entryOf(purchase, QStringLiteral("Purchase IGST 28%"));
    // On a purchase the tax is a debit, so it is negative and deemed positive, the reverse of the
    // sale's positive tax entries.
    EXPECT_TRUE(igst.contains(QStringLiteral("<AMOUNT>-28</AMOUNT>")));
    EXPECT_TRUE(igst.contains(QStringLiteral("<ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("<AMOUNT>-0.4</AMOUNT>")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("<ISCAPVATTAXALTERED>No</ISCAPVATTAXALTERED>")));
    EXPECT_TRUE(entryOf(purchase, QStringLiteral("Dsouza")).isEmpty());
    // The narration loses the slash as a name would, while the brackets in the sale's remark are
    // escaped.
    EXPECT_TRUE(purchase.contains(QStringLiteral("<NARRATION>AB</NARRATION>")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("<VOUCHERNUMBER>P77</VOUCHERNUMBER>")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("<REFERENCE>P77</REFERENCE>")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("<RATE>10/B&lt;TL&gt;</RATE>")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("<BASICBUYERNAME>Rama &amp; Sons</BASICBUYERNAME>")));
    // Compares the first 20 characters after each key's tag, enough to show that two bills of one
    // run do not share a key.
    EXPECT_NE(sale.section(QStringLiteral("<VOUCHERKEY>"), 1, 1).left(20),
              purchase.section(QStringLiteral("<VOUCHERKEY>"), 1, 1).left(20));
}

// Two purchases of one number in two series, two parties whose names meet
// once cleaned, and a unit whose name the unit master cleans: read back by
// an XML reader, every ledger a voucher names is a ledger master.
TEST_P(TallyExportTest, PurchasesKeepTheirSeriesAndEveryLedgerTheyNameIsAMaster)
{
    // "D'Souza" turns into "DSouza" once cleaned, the very name of the next account. One of them
    // has to get another name, or both accounts' entries would fall on a single ledger.
    TestAccount(st()).id(17).grpId(1).name(QStringLiteral("D'Souza")).insert();
    TestAccount(st()).id(18).grpId(1).name(QStringLiteral("DSouza")).insert();
    insertRow(mst(), "UnitMst", {"UnitId", "UnitName", "UnitSName"}, {3, "Box of 10", "Bx/10"});
    const QStringList head{"SPId", "DocId", "DocPref", "DocNo", "NewId", "OldId", "SttsId", "DocDate", "Act1Id"};
    const QStringList line{"SPDetId", "SPId", "SrNo", "PrdId", "UnitId", "Qty", "Rate"};
    const QVariant n = st().gintNewId, o = st().gintOldId, s = st().gstrSttsId;
    // Number, date and year are the same for both purchases; only the prefix and the party differ.
    // Nothing but the prefix can keep their voucher numbers apart.
    insertRow(yr(), "SP", head, {1, 92, "P", 77, n, o, s, QDate(2026, 5, 3), 17});
    insertRow(yr(), "SPDet", line, {1, 1, 1, 33, 3, 2.0, 10.0});
    insertRow(yr(), "SP", head, {2, 92, "Q", 77, n, o, s, QDate(2026, 5, 3), 18});
    insertRow(yr(), "SPDet", line, {2, 2, 1, 33, 3, 1.0, 10.0});

    // The notes that Run returns tell the user which master was renamed and why. Exactly one is
    // expected, so a name that meets no other must not produce any.
    const QStringList notes =
        TallyExport::Run(st(), {.purchases = true, .from = QDate(2026, 5, 1), .to = QDate(2026, 5, 31)}, folder);
    EXPECT_EQ(notes, QStringList({"The ledger of account \"DSouza\" is exported as \"DSouza (2)\": \"D'Souza\" has its "
                                  "name once the characters Tally refuses are taken out."}));

    QByteArray bytes = read();
    bytes.replace("&#4; ", "");
    QXmlStreamReader r(bytes);
    QStringList masters, units, numbers, parties, named, rates;
    QString element;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        // The name is copied before the chain runs, because readElementText() moves the reader on
        // to the element's end tag.
        const QString e = r.name().toString();
        if (e == QLatin1String("LEDGER"))
            masters << r.attributes().value(QLatin1String("NAME")).toString();
        else if (e == QLatin1String("UNIT"))
            units << r.attributes().value(QLatin1String("NAME")).toString();
        else if (e == QLatin1String("VOUCHERNUMBER"))
            numbers << r.readElementText();
        else if (e == QLatin1String("PARTYLEDGERNAME"))
            parties << r.readElementText();
        else if (e == QLatin1String("LEDGERNAME"))
            named << r.readElementText();
        else if (e == QLatin1String("RATE"))
            rates << r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString() << " at line " << r.lineNumber();
    EXPECT_EQ(numbers, QStringList({"P77", "Q77"}));
    // The second party is named with its "(2)" in its bill as well, so the voucher points at the
    // renamed master and not at the other account's.
    EXPECT_EQ(parties, QStringList({"DSouza", "DSouza (2)"}));
    EXPECT_EQ(masters.count(QStringLiteral("DSouza")), 1);
    EXPECT_EQ(masters.count(QStringLiteral("DSouza (2)")), 1);
    EXPECT_TRUE(named.contains(QStringLiteral("Purchase Account")));
    // An empty ledger name is let through, as an entry may have none; any other name has to be
    // among the masters read from the same file.
    for (const QString& ledger : named)
        EXPECT_TRUE(ledger.isEmpty() || masters.contains(ledger)) << ledger.toStdString();
    // The line's unit is the unit master's name.
    EXPECT_TRUE(units.contains(QStringLiteral("Bx10")));
    // The slash in front of the unit is the rate's own separator. The one inside "Bx/10" is gone,
    // so the unit reads the same as in the unit master.
    EXPECT_EQ(rates, QStringList({"10/Bx10", "10/Bx10"}));
}

// Two products and two units whose names meet once cleaned stay two masters:
// the later one gets a name of its own and a note, and the bills' lines name
// the master of their own product and unit.
TEST_P(TallyExportTest, ProductsAndUnitsThatMeetOnceCleanedStayDistinct)
{
    // "No's" loses its apostrophe and becomes "Nos", the short name of unit 4. The two products
    // meet in the same way once "Amoxy/Clav" has lost its slash.
    insertRow(mst(), "UnitMst", {"UnitId", "UnitName", "UnitSName"}, {4, "Numbers", "Nos"});
    insertRow(mst(), "UnitMst", {"UnitId", "UnitName", "UnitSName"}, {5, "Numbers too", "No's"});
    TestProduct(st()).id(34).set("PrdGrpId", 21).set("PrdUnit1Id", 4).name("Amoxy/Clav 625 Tab").insert();
    TestProduct(st()).id(35).set("PrdGrpId", 21).set("PrdUnit1Id", 5).name("AmoxyClav 625 Tab").insert();
    const QStringList head{"SPId", "DocId", "DocPref", "DocNo", "NewId", "OldId", "SttsId", "DocDate", "Act1Id"};
    const QStringList line{"SPDetId", "SPId", "SrNo", "PrdId", "UnitId", "Qty", "Rate"};
    const QVariant n = st().gintNewId, o = st().gintOldId, s = st().gstrSttsId;
    insertRow(yr(), "SP", head, {1, 92, "P", 78, n, o, s, QDate(2026, 5, 3), 11});
    insertRow(yr(), "SPDet", line, {1, 1, 1, 34, 4, 2.0, 10.0});
    insertRow(yr(), "SPDet", line, {2, 1, 2, 35, 5, 3.0, 20.0});

    const QStringList notes =
        TallyExport::Run(st(), {.purchases = true, .from = QDate(2026, 5, 1), .to = QDate(2026, 5, 31)}, folder);
    // Notes for stock items come before those for units. Each quotes the name as stored and then
    // the name in the file, so the user can find the row.
    EXPECT_EQ(notes, QStringList({"The stock item of product \"AmoxyClav 625 Tab\" is exported as \"AmoxyClav 625 Tab "
                                  "(2)\": \"Amoxy/Clav 625 Tab\" has its name once the characters Tally refuses are "
                                  "taken out.",
                                  "The unit \"No's\" is exported as \"Nos (2)\": \"Nos\" has its name once the "
                                  "characters Tally refuses are taken out."}));

    QByteArray bytes = read();
    bytes.replace("&#4; ", "");
    QXmlStreamReader r(bytes);
    QStringList items, units, lineItems, rates, bases;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QString e = r.name().toString();
        if (e == QLatin1String("STOCKITEM"))
            items << r.attributes().value(QLatin1String("NAME")).toString();
        else if (e == QLatin1String("UNIT"))
            units << r.attributes().value(QLatin1String("NAME")).toString();
        else if (e == QLatin1String("STOCKITEMNAME"))
            lineItems << r.readElementText();
        else if (e == QLatin1String("RATE"))
            rates << r.readElementText();
        else if (e == QLatin1String("BASEUNITS"))
            bases << r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString() << " at line " << r.lineNumber();
    // Counting each name once rules out both failures: two masters under one name, and one master
    // missing.
    EXPECT_EQ(items.count(QStringLiteral("AmoxyClav 625 Tab")), 1);
    EXPECT_EQ(items.count(QStringLiteral("AmoxyClav 625 Tab (2)")), 1);
    EXPECT_EQ(units.count(QStringLiteral("Nos")), 1);
    EXPECT_EQ(units.count(QStringLiteral("Nos (2)")), 1);
    // The bill's lines have to keep to their own product's master, in SrNo order. Falling back to
    // the cleaned name would put both lines on the first item.
    EXPECT_EQ(lineItems, QStringList({"AmoxyClav 625 Tab", "AmoxyClav 625 Tab (2)"}));
    EXPECT_EQ(rates, QStringList({"10/Nos", "20/Nos (2)"}));
    EXPECT_TRUE(bases.contains(QStringLiteral("Nos (2)")));
}

// A counter bill, a wholesale bill and a purchase with every head field the
// blocks carry, a line without a tax rate, one of a rate outside the table
// and a purchase line's excise: the file against its golden copy, read back
// by an XML reader.
TEST_P(TallyExportTest, TheBillsFileMatchesItsGoldenCopyAndReadsBack)
{
    insertRow(mst(), "ActDet", {"ActId", "MAdd1", "MAdd2", "MCity", "MState"},
              {12, "4 Bazar Lane", "Opp. Bus Stand", "Nashik", "Maharashtra"});
    st().gstrCompState = QStringLiteral("Maharashtra");
    const QStringList head{"SPId",    "DocId",    "DocPref",     "DocNo",     "NewId",       "OldId",
                           "SttsId",  "DocDate",  "Act1Id",      "Act2Id",    "RoundUp",     "TOTVal",
                           "DiscVal", "DocRmk",   "DispThrough", "DispDocNo", "Destination", "IssDate",
                           "IssTime", "RemvDate", "DcNo",        "PODate",    "PONo"};
    const QStringList line{"SPDetId", "SPId",    "SrNo",     "PrdId",   "UnitId",   "Qty",     "Rate",    "Disc1Val",
                           "ExRate",  "ExPUnit", "SGSTRate", "SGSTVal", "IGSTRate", "IGSTVal", "CESSVal", "ExVal"};
    const QVariant n = st().gintNewId, o = st().gintOldId, s = st().gstrSttsId, none;
    const QDate d(2026, 6, 9);
    insertRow(yr(), "SP", head, {1,   210, "CB",      41,     n,  o,  s, d,       13, 13, 0.25,
                                 0.0, 0.0, "Walk-in", "Self", "", "", d, "10:15", d,  "", QDate(2026, 6, 8),
                                 ""});
    // 2 x 12.75 is 25.5, and 6 % of it is the 1.53 given for each of the two taxes.
    insertRow(yr(), "SPDet", line, {1, 1, 1, 31, 1, 2.0, 12.75, 0.0, 6.0, 1.53, 6.0, 1.53, 0.0, 0.0, 0.0, 0.0});
    // The rates are Null here and not zero, and the line has a cess of 0.5 as its only tax.
    insertRow(yr(), "SPDet", line, {2, 1, 2, 33, 2, 1.0, 80.0, 4.0, none, 0.0, none, 0.0, none, 0.0, 0.5, 0.0});
    insertRow(yr(), "SP", head, {2,           93,
                                 "WS",        6,
                                 n,           o,
                                 s,           d,
                                 11,          12,
                                 -0.1,        15.0,
                                 2.0,         "Deliver <before> 5 & call",
                                 "Blue Dart", "BD-77",
                                 "Pune",      d,
                                 "18:40",     QDate(2026, 6, 10),
                                 "DC-9",      QDate(2026, 6, 1),
                                 "PO/42"});
    // 3 % is the rate outside the table: 10 x 7.3 = 73 gives 2.19 for each tax. The line's unit 9
    // is in no master either.
    insertRow(yr(), "SPDet", line, {3, 2, 1, 32, 9, 10.0, 7.3, 0.0, 3.0, 2.19, 3.0, 2.19, 0.0, 0.0, 0.0, 0.0});
    insertRow(yr(), "SPDet", line, {4, 2, 2, 33, 2, 3.0, 55.0, 1.5, 0.0, 0.0, 0.0, 0.0, 18.0, 29.43, 0.0, 0.0});
    insertRow(yr(), "SP", head,
              {3, 92, "P", 120, n, o, s, d, 12, 13, 0.0, 0.0, 0.0, "Stock in", "", "", "", d, "", d, "", d, ""});
    // 100 x 9.5 - 5 = 945, and 2.5 % of it is 23.625, stored as 23.63. The last value, 4.0, is the
    // excise.
    insertRow(yr(), "SPDet", line, {5, 3, 1, 31, 1, 100.0, 9.5, 5.0, 2.5, 23.63, 2.5, 23.63, 0.0, 0.0, 0.0, 4.0});

    TallyExport::Run(st(), {.retailSales = true, .wholesaleSales = true, .purchases = true, .from = d, .to = d},
                     folder);
    QByteArray bytes = read();
    // The bills' messages, from the one holding the first bill to the end.
    const qsizetype first = bytes.lastIndexOf("    <TALLYMESSAGE", bytes.indexOf("<VOUCHER>"));
    // The masters come first in the file, so the bills' message cannot start at 0. The golden copy
    // begins at that message, so a change to the masters alone does not touch it.
    ASSERT_GT(first, 0);
    EXPECT_EQ(QString::fromUtf8(bytes.mid(first)), golden(QStringLiteral("exchange/tally-bills.xml")));

    bytes.replace("&#4; ", "");
    QXmlStreamReader r(bytes);
    QStringList numbers, items;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("VOUCHERNUMBER"))
            numbers << r.readElementText();
        if (r.isStartElement() && r.name() == QLatin1String("STOCKITEMNAME"))
            items << r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString() << " at line " << r.lineNumber();
    // Counter bills, wholesale bills and purchases follow one another in that order, although
    // their DocIds are 210, 93 and 92.
    EXPECT_EQ(numbers, QStringList({"CB41", "WS6", "P120"}));
    EXPECT_EQ(items.size(), 5);
}

// A kind ticked with no bill in the range writes nothing of its own; a bill
// whose party, product and unit are in no master, with a Null quantity and
// a line without its tax rate, is written with empty names and zeros.
TEST_P(TallyExportTest, BillsNamingNoMasterAndKindsWithNoBillInTheRange)
{
    const QStringList head{"SPId", "DocId", "DocPref", "DocNo", "NewId", "OldId", "SttsId", "DocDate", "Act1Id"};
    const QStringList line{"SPDetId", "SPId", "SrNo", "PrdId", "UnitId", "Qty", "Rate", "IGSTRate", "IGSTVal"};
    const QVariant n = st().gintNewId, o = st().gintOldId, s = st().gstrSttsId, none;
    const QDate d(2026, 8, 14);
    insertRow(yr(), "SP", head, {1, 93, "WS", 8, n, o, s, d, 99});
    // Party 99, product 98 and unit 97 have no master rows, and the quantity is Null. The bill
    // must still be written, as leaving it out would lose the amounts of its other line.
    insertRow(yr(), "SPDet", line, {1, 1, 1, 98, 97, none, 12.0, 12.0, 0.0});
    // The tax amount of 1.8 has a Null rate beside it. The expectations below keep the amount in
    // the bill without naming an integrated tax ledger for it.
    insertRow(yr(), "SPDet", line, {2, 1, 2, 31, 1, 2.0, 5.0, none, 1.8});
    // A purchase the day after the range.
    insertRow(yr(), "SP", head, {2, 92, "P", 3, n, o, s, d.addDays(1), 12});
    insertRow(yr(), "SPDet", line, {3, 2, 1, 31, 1, 1.0, 1.0, 0.0, 0.0});

    TallyExport::Run(st(), {.retailSales = true, .wholesaleSales = true, .purchases = true, .from = d, .to = d},
                     folder);
    const QByteArray bytes = read();
    const QString text = QString::fromUtf8(bytes);
    // Retail has no bill at all and the one purchase is dated a day late, so of the three kinds
    // ticked only the wholesale bill is written.
    ASSERT_EQ(text.count(QStringLiteral("<VOUCHER>")), 1);
    const QString sale = text.section(QStringLiteral("<VOUCHER>"), 1);
    EXPECT_TRUE(sale.contains(QStringLiteral("      <PARTYNAME></PARTYNAME>\r\n")));
    EXPECT_TRUE(sale.contains(QStringLiteral("<VOUCHERNUMBER>WS8</VOUCHERNUMBER>")));
    // The party owes the lines' amounts: 0 x 12, then 2 x 5 and its 1.8 tax.
    const QString party = entryOf(sale, QString());
    // An empty name finds the party's entry, because party 99 has no ledger. The amount is 0 x 12
    // + 2 x 5 + 1.8 = 11.8, negative as the party's debit.
    EXPECT_TRUE(party.contains(QStringLiteral("<AMOUNT>-11.8</AMOUNT>"))) << party.toStdString();
    EXPECT_FALSE(sale.contains(QStringLiteral("IGST")));
    QStringList items;
    // Gathers four tags in the order of the file, so the list shows each item's own quantities
    // first and then those with the unit after them.
    for (const QString& l : sale.split(QStringLiteral("\r\n")))
        for (const char* tag : {"<STOCKITEMNAME>", "<RATE>", "<ACTUALQTY>", "<BILLEDQTY>"})
            if (l.trimmed().startsWith(QLatin1String(tag)))
                items << l.trimmed();
    // Both sides are joined into one text so that a failure prints the whole sequence. In the
    // second pair of quantities the separating space stays even when the unit is empty, so "0 "
    // ends in a space.
    EXPECT_EQ(
        items.join(QLatin1Char('|')).toStdString(),
        QStringList({"<STOCKITEMNAME></STOCKITEMNAME>", "<RATE>12/</RATE>", "<ACTUALQTY>0</ACTUALQTY>",
                     "<BILLEDQTY>0</BILLEDQTY>", "<ACTUALQTY>0 </ACTUALQTY>", "<BILLEDQTY>0 </BILLEDQTY>",
                     "<STOCKITEMNAME>Paracetamol 500</STOCKITEMNAME>", "<RATE>5/STP</RATE>", "<ACTUALQTY>2</ACTUALQTY>",
                     "<BILLEDQTY>2</BILLEDQTY>", "<ACTUALQTY>2 STP</ACTUALQTY>", "<BILLEDQTY>2 STP</BILLEDQTY>"})
            .join(QLatin1Char('|'))
            .toStdString());
    // The second line's 10 with its tax of 1.8, at the depth of an allocation. This is where the
    // tax without a rate is carried.
    EXPECT_TRUE(sale.contains(QStringLiteral("          <AMOUNT>11.8</AMOUNT>")));

    QByteArray readable = bytes;
    readable.replace("&#4; ", "");
    QXmlStreamReader r(readable);
    // Reading to the end is the whole check: the loop stops at the end of the document or at the
    // first error, and hasError() tells which.
    while (!r.atEnd())
        r.readNext();
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString() << " at line " << r.lineNumber();
}

// AccountMasters writes a file of its own name. Three groups and three ledgers mean that neither
// the GST ledgers nor their "Duties and Taxes" group are in it, unlike the export by Run.
TEST_P(TallyExportTest, TheAccountMasterFileHoldsOnlyTheGroupsAndTheirLedgers)
{
    TallyExport::AccountMasters(st(), folder);
    QFile f(QDir(folder).filePath(TallyExport::AccountMasterFileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text.count(QStringLiteral("<GROUP NAME=")), 3);
    EXPECT_EQ(text.count(QStringLiteral("<LEDGER NAME=")), 3);
    // The ledgers of a group name it as its block does.
    EXPECT_TRUE(text.contains(QStringLiteral("<PARENT>SUNDRY DEBTORS</PARENT>")));
    // The name with its slash must be gone both from the group's block and from the PARENT of its
    // ledger, since the two have to match.
    EXPECT_FALSE(text.contains(QStringLiteral("Cash/Hand")));
}

// Goes through the outcomes in turn: nothing ticked, the question answered No, a run that cannot
// write, and a run that passes. The steps share one window, one folder and one log, so their order
// matters; the box ticked in the second step stays ticked for the rest.
TEST_P(TallyExportTest, TheWindowChecksAsksAndLogsTheRun)
{
    // Counts afresh at each call. The text must equal the stored action letter for letter,
    // spelling included, or the count stays 0 whatever the run does.
    const auto logRows = [&] {
        return st()
            .gcnChanges
            ->value(QStringLiteral("SELECT COUNT(*) FROM ActivityLog WHERE LogAction = ?"),
                    {QStringLiteral("Exported Sales POS and Sales Wholesle to Tally XML format.")})
            .toInt();
    };
    auto* w = new frmExport(st());
    w->folder = folder;
    w->ExportData();
    // With no box ticked the run ends at this message: no question is asked and no file is made.
    EXPECT_EQ(rec.texts(), QStringList({"Please select check boxes for export."}));
    EXPECT_FALSE(QFile::exists(path()));

    rec.clear();
    w->chkPOS->setChecked(true);
    // The answer is queued before the call, because ExportData asks its question while it runs.
    rec.answers.push_back(Msg::No);
    w->ExportData();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confirmation question"));
    // No is the default button, so pressing Enter by habit does not start an export.
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(logRows(), 0);

    // A run that cannot write keeps the last export whole.
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("last export");
    // Closed before the run, so the text is on disk and the file is not held open while an export
    // works in the folder.
    old.close();
    rec.clear();
    w->folder = QDir(folder).filePath(QStringLiteral("missing/deeper"));
    rec.answers.push_back(Msg::Yes);
    w->ExportData();
    // The first box is the question and the second the failure message, which begins with "The
    // file ". The run reports the failure itself instead of throwing out of ExportData.
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_TRUE(rec.boxes[1].text.startsWith(QStringLiteral("The file "))) << rec.boxes[1].text.toStdString();
    EXPECT_EQ(read(), QByteArray("last export"));
    EXPECT_EQ(logRows(), 0);

    // A run that passes replaces the file, says so and logs once; the inner
    // bar runs over the ledgers of each group.
    QList<int> inner;
    int top = 0;
    // Notes each value of the inner bar, and its maximum at that moment, since the maximum can
    // change from one group to the next. Reading it after the run alone would not tie it to a
    // value.
    QObject::connect(w->pg1, &QProgressBar::valueChanged, w, [&, bar = w->pg1](int v) {
        inner << v;
        top = bar->maximum();
    });
    rec.clear();
    w->folder = folder;
    rec.answers.push_back(Msg::Yes);
    w->ExportData();
    ASSERT_FALSE(inner.isEmpty());
    EXPECT_TRUE(inner.contains(0) && inner.contains(1)) << inner.size();
    EXPECT_GT(top, 0);
    // The last value equals the maximum in force, so the bar ends full and does not stop one
    // ledger short.
    EXPECT_EQ(inner.last(), top);
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Completed exporting to Tally XML Format."));
    // The opening tag also proves that the "last export" text was replaced and not added to.
    EXPECT_TRUE(read().startsWith("<ENVELOPE>\r\n"));
    EXPECT_EQ(QString::fromUtf8(read()).count(QStringLiteral("<SVCURRENTCOMPANY>Rama &amp; Sons</SVCURRENTCOMPANY>")),
              1);
    // One row after three calls of ExportData with a box ticked: the refused run and the failed
    // one logged nothing.
    EXPECT_EQ(logRows(), 1);
}

// The TEST_P bodies run only through an instantiation, here once for each backend. The plain TEST
// cases at the top need no database and run once.
INSTANTIATE_BOTH_BACKENDS(TallyExportTest);

}  // namespace
