/*
 * Drives LXGST::Export_JSON_Bill end to end: the tests insert a party, products, a bill and its
 * lines into the company's tables, export the bill, then read the JSON file back from the e-way
 * bill folder. The edition number in st() decides which of three file models is written, and each
 * model has its own file name and source columns. Message boxes collect in rec, so the tests that
 * loop over cases clear it before each export. Accepted bills are checked by content, some byte
 * for byte; refused ones by the false result, the message and the absence of a file. The GST code
 * helpers get one test of their own that needs no database.
 */
#include "tax/LXGST.h"

#include "core/GstCodes.h"

#include "sales/SalesEWayBill.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Fixture that gives a test a company, one good party (5001) and three products with eight-digit
// HSN codes. The bill itself is left to the test, which calls bill() and then line() or its
// shortcuts with the same spId. Tests change st() fields or table rows after SetUp to bring about
// the case they need.
class EWayBillTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base class opens the company data that the lines below write to, so it has to run
        // first.
        CompanyTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped())
            return;
        // This number passes the GSTIN form and check character test. An invalid or empty one
        // would make the export refuse the bill, so tests that are not about the company's GSTIN
        // depend on it.
        st().gstrCSTNo = QStringLiteral("27AAACK1234F1Z0");
        st().gstrCompName = QStringLiteral("Korvane Medicos");
        st().gstrCompAdd1 = QStringLiteral("12 Main Road");
        st().gstrCompAdd2 = QStringLiteral("Camp");
        st().gstrCompCity = QStringLiteral("Pune");
        st().gstrCompPin = QStringLiteral("411001");
        st().gstrGSTStateCode = QStringLiteral("27");
        party(5001, QStringLiteral("City Hospital"), QStringLiteral("Plot 4"), QStringLiteral("MIDC"),
              QStringLiteral("411019"), QStringLiteral("27"));
        product(501, QStringLiteral("Paracetamol 500 Tab"), QStringLiteral("Strip of 10"), QStringLiteral("30049099"));
        product(502, QStringLiteral("Amoxicillin 250 Cap"), QStringLiteral("10 x 10"), QStringLiteral("30042019"));
        product(503, QStringLiteral("Cough Syrup 100ml"), QStringLiteral("Bottle"), QStringLiteral("30049011"));
    }

    // The party's GSTIN of each model's column: the default party has its own
    // in each, another the one given in all three.
    static inline const QString kGstin = QStringLiteral("27AAAPC5678K1ZI");
    // Differs from the default GSTIN in its sixth character and its check character, so a test can
    // tell from the number in the file which column it was read from.
    static inline const QString kStdGstin = QStringLiteral("27AAAPL5678K1Z9");
    static inline const QString kWipGstin = QStringLiteral("27AAAPW5678K1ZY");
    // Inserts the account and its detail row, both of which are keyed by id; a test that needs
    // several parties gives each its own id. The city is fixed as Pune. Passing the text of kGstin
    // itself counts as the default and spreads the three different numbers over the columns, while
    // another text, blank ones included, goes into all three.
    void party(long long id, const QString& name, const QString& add1, const QString& add2, const QString& pin,
               const QString& state, const QString& gstin = kGstin)
    {
        TestAccount(st()).id(id).name(name).stateCode(state).insert();
        TestAccountDetail(st())
            .actId(id)
            .add1(add1)
            .add2(add2)
            .city(QStringLiteral("Pune"))
            .pin(pin)
            .set(QStringLiteral("Ext6"), gstin)
            .set(QStringLiteral("LBTNo"), gstin == kGstin ? kStdGstin : gstin)
            .set(QStringLiteral("GSTIN"), gstin == kGstin ? kWipGstin : gstin)
            .insert();
    }
    // Stores two different codes for one product: idMark gets hsn as given and chaptHead gets it
    // with the first character replaced by 9, so 30049099 is paired with 90049099. The code in the
    // file then shows which column was read. An empty hsn leaves both empty instead of turning
    // into a lone "9".
    void product(long long id, const QString& name, const QString& spec, const QString& hsn)
    {
        TestProduct(st())
            .id(id)
            .name(name)
            .spec(spec)
            .idMark(hsn)
            .chaptHead(hsn.isEmpty() ? QString() : QStringLiteral("9") + hsn.mid(1))
            .insert();
    }
    // Inserts the bill header only; without line() the export refuses it. Columns that play the
    // same part for different models hold different values, such as DispThrough against TPTName,
    // 11 May against 12 May and VehNo1 against VehNo, so reading the wrong one shows. The footer
    // discount of 9.5 appears in the file as an OthValue of -9.5.
    void bill(long long spId, const QString& pref, long long docNo, long long partyId)
    {
        TestBill(st())
            .id(spId)
            .docId(93)
            .pref(pref)
            .no(docNo)
            .date(QDate(2026, 5, 10))
            .cntId(partyId)
            .set(QStringLiteral("DistKM"), 120)
            .set(QStringLiteral("DispThrough"), QStringLiteral("Fast Roadways"))
            .set(QStringLiteral("DispDocNo"), QStringLiteral("LR-77"))
            .set(QStringLiteral("DispDocDate"), QDate(2026, 5, 11))
            .set(QStringLiteral("VehNo1"), QStringLiteral("MH12AB1234"))
            .set(QStringLiteral("VehNo"), QStringLiteral("Dr Rao"))
            .set(QStringLiteral("TPTName"), QStringLiteral("Patient"))
            .set(QStringLiteral("LRDate"), QDate(2026, 5, 12))
            .set(QStringLiteral("DiscVal"), 9.5)
            .insert();
    }
    void line(long long spId, int srNo, QVariantMap values)
    {
        values.insert(QStringLiteral("SPDetId"), spId * 100 + srNo);
        values.insert(QStringLiteral("SPId"), spId);
        values.insert(QStringLiteral("SrNo"), srNo);
        values.insert(QStringLiteral("UnitId"), 1);
        insertRow(yr(), QStringLiteral("SPDet"), values);
    }
    // The taxable value is 10 * 100 - 50 = 950, and 6 percent of that is the 57 stored for each of
    // the two taxes. Qty1 and Qty3 differ from each other and from Qty so that the sum a model
    // writes as quantity can be traced to its columns.
    void line1(long long spId)
    {
        line(spId, 1,
             {{"PrdId", 501},
              {"Qty", 10},
              {"Qty1", 2},
              {"Qty3", 100},
              {"Rate", 100},
              {"Disc1Val", 50},
              {"ExRate", 6},
              {"ExPUnit", 57},
              {"SGSTRate", 6},
              {"SGSTVal", 57}});
    }
    // Lines 3 and 2 go in out of order: the file follows SrNo.
    void lines23(long long spId)
    {
        // Taxable 3 * 45 - 5 = 130, with 2.5 percent tax of 3.25 twice and 1 percent cess of 1.3.
        // This is the only line of the three with cess, so the header's cess total is 1.3.
        line(spId, 3,
             {{"PrdId", 503},
              {"Qty", 3},
              {"Rate", 45},
              {"Disc1Val", 5},
              {"ExRate", 2.5},
              {"ExPUnit", 3.25},
              {"SGSTRate", 2.5},
              {"SGSTVal", 3.25},
              {"CESSRate", 1},
              {"CESSVal", 1.3}});
        // Taxable 5 * 80.5 - 2.5 = 400 and 24 for each tax. The discount sits in Disc3Val here and
        // in Disc1Val on the other lines, so the expected totals hold only if both columns are
        // subtracted.
        line(spId, 2,
             {{"PrdId", 502},
              {"Qty", 5},
              {"Rate", 80.5},
              {"Disc3Val", 2.5},
              {"ExRate", 6},
              {"ExPUnit", 24},
              {"SGSTRate", 6},
              {"SGSTVal", 24}});
    }

    // Asks the production code for the folder instead of spelling it out, so the tests look where
    // the export writes.
    QString file(const QString& name) const { return QDir(SalesEWayBill::Folder(env->st)).filePath(name); }
    // A file that cannot be opened yields "missing" and its path, so a failed comparison with a
    // golden file names the cause rather than showing empty bytes.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing ") + path.toUtf8();
    }
    // Returns the first bill of "billLists". It uses EXPECT because ASSERT needs a function
    // returning void; after a parse error the caller gets an empty object, and its own checks then
    // fail on default values instead of crashing.
    static QJsonObject header(const QString& path)
    {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(read(path), &err);
        EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
        return doc.object().value(QStringLiteral("billLists")).toArray().at(0).toObject();
    }
};

// The comparison is on raw bytes, so indentation, key order, number format and line ends all
// count. A deliberate change of the layout means changing the golden files as well.
TEST_P(EWayBillTest, OneLineBillMatchesTheGoldenFile)
{
    bill(1, QStringLiteral("A/"), 12, 5001);
    line1(1);
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
    EXPECT_EQ(read(file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"))),
              golden(QStringLiteral("tax/EWayBillOneLine.JSON")).toUtf8());
    // A complete bill must not raise a message box; the texts are printed on failure to show which
    // one came up.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

// Compares the bytes first, then parses the same file and checks the sums. The second half shows
// that the golden file itself is valid JSON with consistent totals, which a comparison of bytes
// alone would not.
TEST_P(EWayBillTest, ThreeLineBillMatchesTheGoldenFileAndParses)
{
    bill(1, QStringLiteral("A/"), 12, 5001);
    line1(1);
    lines23(1);
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
    const QString path = file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"));
    EXPECT_EQ(read(path), golden(QStringLiteral("tax/EWayBillThreeLines.JSON")).toUtf8());

    const QJsonObject h = header(path);
    EXPECT_EQ(h.value(QStringLiteral("docNo")).toString(), QStringLiteral("A/12"));
    EXPECT_EQ(h.value(QStringLiteral("docDate")).toString(), QStringLiteral("10/05/2026"));
    // Checks that the value is a JSON number. For a quoted "1" toInt would return 0, and the
    // failure below would not say why.
    EXPECT_TRUE(h.value(QStringLiteral("transType")).isDouble());
    EXPECT_EQ(h.value(QStringLiteral("transType")).toInt(), 1);
    EXPECT_EQ(h.value(QStringLiteral("fromStateCode")).toInt(), 27);
    EXPECT_EQ(h.value(QStringLiteral("toPincode")).toInt(), 411019);
    // The taxable value is the items'; the footer discount is the other value.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("totalValue")).toDouble(), 1480);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("OthValue")).toDouble(), -9.5);
    // 57 + 24 + 3.25 from the three lines.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("cgstValue")).toDouble(), 84.25);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("cessValue")).toDouble(), 1.3);
    // 1480 taxable, twice 84.25 tax, 1.3 cess and -9.5 other value make 1640.3.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("totInvValue")).toDouble(), 1640.3);
    EXPECT_EQ(h.value(QStringLiteral("transporterName")).toString(), QStringLiteral("Fast Roadways"));
    EXPECT_EQ(h.value(QStringLiteral("vehicleNo")).toString(), QStringLiteral("MH12AB1234"));
    const QJsonArray items = h.value(QStringLiteral("itemList")).toArray();
    // ASSERT, because the loop and the checks after it index three items.
    ASSERT_EQ(items.size(), 3);
    double taxable = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items.at(i).toObject().value(QStringLiteral("itemNo")).toInt(), i + 1);
        taxable += items.at(i).toObject().value(QStringLiteral("taxableAmount")).toDouble();
    }
    EXPECT_DOUBLE_EQ(taxable, 1480);
    double invoice = 0;
    for (const char* key : {"totalValue", "cgstValue", "sgstValue", "igstValue", "cessValue", "OthValue"})
        invoice += h.value(QLatin1String(key)).toDouble();
    // Adding up doubles leaves tiny remainders, hence a tolerance instead of an exact comparison.
    EXPECT_NEAR(invoice, h.value(QStringLiteral("totInvValue")).toDouble(), 0.001);
    EXPECT_EQ(items.at(1).toObject().value(QStringLiteral("productName")).toString(),
              QStringLiteral("Amoxicillin 250 Cap"));
    EXPECT_EQ(items.at(2).toObject().value(QStringLiteral("hsnCode")).toInteger(), 30049011);
    EXPECT_EQ(items.at(2).toObject().value(QStringLiteral("qtyUnit")).toString(), QStringLiteral("NOS"));
}

// Puts characters that have a meaning in JSON into the names, addresses and descriptions, and
// expects them back unchanged after parsing. Were quotes or backslashes written unescaped, the
// parser in header() would report an error or the texts would differ.
TEST_P(EWayBillTest, QuotesBackslashesAndControlCharactersStillParse)
{
    const QString name = QStringLiteral("Shree \"Ram\" Medical \\ Stores");
    const QString prd = QStringLiteral("Syrup 5\" \\ 10% \u00e9\u20b9");
    // Line breaks and other control characters become blanks, and texts are trimmed.
    party(5002, name + QStringLiteral("\r\n"), QStringLiteral("Shop 5,\tNear \"Gate\"\nLine two"),
          QStringLiteral("C:\\x\u0001"), QStringLiteral("411019"), QStringLiteral("27"));
    // The description looks like JSON itself and must come back as a plain string, not as a nested
    // object.
    product(504, prd, QStringLiteral(" {\"json\":[1]}\n"), QStringLiteral("30049099"));
    bill(2, QStringLiteral("Q/"), 7, 5002);
    line(2, 1, {{"PrdId", 504}, {"Qty", 1}, {"Rate", 10}});
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 2));
    const QJsonObject h = header(file(QStringLiteral("Lumetra_Amber_Bill_7.JSON")));
    EXPECT_EQ(h.value(QStringLiteral("toTrdName")).toString(), name);
    EXPECT_EQ(h.value(QStringLiteral("toAddr1")).toString(), QStringLiteral("Shop 5, Near \"Gate\" Line two"));
    EXPECT_EQ(h.value(QStringLiteral("toAddr2")).toString(), QStringLiteral("C:\\x"));
    EXPECT_EQ(h.value(QStringLiteral("docNo")).toString(), QStringLiteral("Q/7"));
    const QJsonObject item = h.value(QStringLiteral("itemList")).toArray().at(0).toObject();
    EXPECT_EQ(item.value(QStringLiteral("productName")).toString(), prd);
    EXPECT_EQ(item.value(QStringLiteral("productDesc")).toString(), QStringLiteral("{\"json\":[1]}"));
    // Still one element a line.
    const QByteArray bytes = read(file(QStringLiteral("Lumetra_Amber_Bill_7.JSON")));
    // The three equal counts together show that every line feed belongs to a CR LF pair and that
    // no stray CR is left. A break that slipped through from one of the texts would raise a count
    // above 60.
    EXPECT_EQ(bytes.count('\n'), 60);
    EXPECT_EQ(bytes.count('\r'), 60);
    EXPECT_EQ(bytes.count("\r\n"), 60);
}

// Separates a warning from a refusal: a missing account and a missing HSN code each raise a box,
// yet the export returns true and writes neutral values, "URP", empty text and 0. Compare the HSN
// test further down, where a code of the wrong length stops the file.
TEST_P(EWayBillTest, MissingPartyAndHsnWarnButTheFileIsWritten)
{
    const QString notFound =
        QStringLiteral("Customer information not found. JSON file may not be created successfully.");
    const QString hsn = QStringLiteral("Please enter HSN code of all products. JSON file will not be correct.");
    product(505, QStringLiteral("Loose Cotton"), QString(), QString());
    bill(3, QString(), 21, 9999);  // no such account
    line(3, 1, {{"PrdId", 505}, {"Qty", 1}, {"Rate", 10}});
    line(3, 2, {{"PrdId", 501}, {"Qty", 1}, {"Rate", 10}});
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 3));
    // The header's HSN comes from the first line, then each line without one warns.
    EXPECT_EQ(rec.texts(), (QStringList{notFound, hsn, hsn}));
    for (const Msg::Box& b : rec.boxes)
        EXPECT_EQ(b.title, QStringLiteral("Information message"));
    const QJsonObject h = header(file(QStringLiteral("Lumetra_Amber_Bill_21.JSON")));
    EXPECT_EQ(h.value(QStringLiteral("toGstin")).toString(), QStringLiteral("URP"));
    EXPECT_EQ(h.value(QStringLiteral("toTrdName")).toString(), QString());
    // The type has to be checked first, because toInt also returns 0 for a quoted or absent value
    // and would hide the mistake.
    EXPECT_TRUE(h.value(QStringLiteral("toPincode")).isDouble());
    EXPECT_EQ(h.value(QStringLiteral("toPincode")).toInt(), 0);
    EXPECT_EQ(h.value(QStringLiteral("toStateCode")).toInt(), 0);
    EXPECT_EQ(h.value(QStringLiteral("mainHsnCode")).toInt(), 0);
    const QJsonArray items = h.value(QStringLiteral("itemList")).toArray();
    EXPECT_EQ(items.at(0).toObject().value(QStringLiteral("hsnCode")).toInt(), 0);
    EXPECT_EQ(items.at(1).toObject().value(QStringLiteral("hsnCode")).toInt(), 30049099);
}

// JSON does not allow a number with a leading zero, so state "07" has to be written as 7, and an
// empty or null value as 0 rather than as nothing after the colon. The bytes are searched because
// they show directly that the values carry no quotes.
TEST_P(EWayBillTest, CodesAreWrittenAsJsonNumbers)
{
    // A leading zero, an empty PIN, blanks and an HSN code typed with a dot.
    st().gstrGSTStateCode = QStringLiteral("07");
    st().gstrCompPin = QStringLiteral(" 110001 ");
    party(5003, QStringLiteral("Delhi Chemists"), QString(), QString(), QString(), QStringLiteral("07"));
    product(506, QStringLiteral("Drops"), QString(), QStringLiteral("3004.90"));
    bill(4, QString(), 22, 5003);
    // bill() fills both columns, so they are emptied afterwards. A null distance becomes the
    // number 0, a null date an empty string.
    yr().execute(QStringLiteral("Update SP set DispDocDate = Null, DistKM = Null where SPId = 4"));
    line(4, 1, {{"PrdId", 506}, {"Qty", 1}, {"Rate", 10}});
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 4));
    const QByteArray bytes = read(file(QStringLiteral("Lumetra_Amber_Bill_22.JSON")));
    EXPECT_TRUE(bytes.contains("               \"fromStateCode\":7,\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("               \"fromPincode\":110001,\r\n"));
    EXPECT_TRUE(bytes.contains("               \"toPincode\":0,\r\n"));
    EXPECT_TRUE(bytes.contains("               \"toStateCode\":7,\r\n"));
    EXPECT_TRUE(bytes.contains("               \"transDistance\":0,\r\n"));
    EXPECT_TRUE(bytes.contains("               \"transDocDate\":\"\",\r\n"));
    // The dot is dropped, so "3004.90" gives the six digits 300490.
    EXPECT_TRUE(bytes.contains("                                \"hsnCode\":300490,\r\n"));
    const QJsonObject h = header(file(QStringLiteral("Lumetra_Amber_Bill_22.JSON")));
    EXPECT_EQ(h.value(QStringLiteral("actualToStateCode")).toInt(), 7);
}

// Exports one and the same bill under four edition numbers. Editions 1, 74 and 9 must give the
// standard file and 58 the other model; the values planted in different columns reveal where each
// file got its data.
TEST_P(EWayBillTest, OtherModelsReadTheirOwnColumns)
{
    const QString state = QStringLiteral("Please enter State of Customer in Account Master. JSON may not be generated "
                                         "properly.");
    const QString pin = QStringLiteral("Please enter PIN code of Customer in Account Master. JSON may not be "
                                       "generated properly.");
    // The PIN is a single blank and the state is empty. The standard file warns of both, while the
    // file of edition 58 takes the same party without a box.
    party(5004, QStringLiteral("No Address Pharma"), QString(), QString(), QStringLiteral(" "), QString());
    // What each file reads; both carry the vehicle number VehNo.
    struct Columns {
        const char* file;
        const char* gstin;
        const char* transporter;
        const char* transDocDate;
        double quantity;
        double cgstValue;
    };
    // The quantity is Qty 10 plus Qty3 100 in the standard file and Qty 10 plus Qty1 2 in the
    // other. The CGST values 3 and 4 come from Disc2Val and STax1Val, which are set below.
    const Columns standard{"Lumetra_Std_Bill_12.JSON", "27AAAPL5678K1Z9", "Fast Roadways", "11/05/2026", 110, 3};
    const Columns wip{"Dalvine_Bill_12.JSON", "27AAAPW5678K1ZY", "Patient", "12/05/2026", 12, 4};
    struct Case {
        int edition;
        long long party;
        // A reference to one of the two objects above, which must outlive the table.
        const Columns& want;
        QStringList boxes;
    };
    const Case cases[] = {
        {1, 5001, standard, {}}, {74, 5004, standard, {state, pin}}, {9, 5001, standard, {}}, {58, 5004, wip, {}}};
    bill(1, QStringLiteral("A/"), 12, 5001);
    line1(1);
    // Gives the two models' tax columns the same rate but different amounts, so cgstValue tells
    // them apart while cgstRate is 6 for both.
    yr().execute(QStringLiteral("Update SPDet set Disc2Rate = 6, Disc2Val = 3, STax1Rate = 6, STax1Val = 4"));
    for (const Case& c : cases) {
        yr().execute(QStringLiteral("Update SP set CNTId = ?"), {c.party});
        st().gintEditionNo = c.edition;
        // The recorder keeps adding up, so without this the boxes of the previous edition would be
        // compared too.
        rec.clear();
        ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1)) << c.edition;
        EXPECT_EQ(rec.texts(), c.boxes) << c.edition;
        for (const Msg::Box& b : rec.boxes)
            EXPECT_EQ(b.title, QStringLiteral("Validation message"));
        const QJsonObject h = header(file(QString::fromLatin1(c.want.file)));
        EXPECT_EQ(h.value(QStringLiteral("toGstin")).toString(), QString::fromLatin1(c.want.gstin)) << c.edition;
        EXPECT_EQ(h.value(QStringLiteral("transporterName")).toString(), QString::fromLatin1(c.want.transporter));
        EXPECT_EQ(h.value(QStringLiteral("transDocDate")).toString(), QString::fromLatin1(c.want.transDocDate));
        EXPECT_EQ(h.value(QStringLiteral("vehicleNo")).toString(), QStringLiteral("Dr Rao"));
        EXPECT_DOUBLE_EQ(h.value(QStringLiteral("cgstValue")).toDouble(), c.want.cgstValue) << c.edition;
        const QJsonObject item = h.value(QStringLiteral("itemList")).toArray().at(0).toObject();
        EXPECT_DOUBLE_EQ(item.value(QStringLiteral("quantity")).toDouble(), c.want.quantity) << c.edition;
        EXPECT_DOUBLE_EQ(item.value(QStringLiteral("cgstRate")).toDouble(), 6) << c.edition;
        // Three of the editions write the same file name; removing it keeps a later case from
        // passing on the file of an earlier one.
        QFile::remove(file(QString::fromLatin1(c.want.file)));
    }
    // STD reads the HSN code from PrdChaptHead, the others from PrdIdMark.
    st().gintEditionNo = 1;
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
    const QJsonObject h = header(file(QStringLiteral("Lumetra_Std_Bill_12.JSON")));
    // 90049099 is the code product() stores in the chapter heading column; 30049099 here would
    // mean the other column had been read.
    EXPECT_EQ(h.value(QStringLiteral("mainHsnCode")).toInteger(), 90049099);
    EXPECT_EQ(
        h.value(QStringLiteral("itemList")).toArray().at(0).toObject().value(QStringLiteral("hsnCode")).toInteger(),
        90049099);
}

// The STD file warns of each missing party detail on its own and is written all the same.
TEST_P(EWayBillTest, StdFileWarnsOfAPartyWithoutStateOrPin)
{
    const QString state = QStringLiteral("Please enter State of Customer in Account Master. JSON may not be generated "
                                         "properly.");
    const QString pin = QStringLiteral("Please enter PIN code of Customer in Account Master. JSON may not be "
                                       "generated properly.");
    struct Case {
        const char* name;
        int edition;
        const char* pin;
        const char* state;
        QStringList boxes;
        int toPincode;
    };
    const Case cases[] = {
        {"no state", 1, "411002", "", {state}, 411002},
        {"state of blanks", 1, "411002", "  ", {state}, 411002},
        {"no PIN", 1, "", "27", {pin}, 0},
        {"PIN of blanks", 1, " ", "27", {pin}, 0},
        {"neither", 1, "", "", {state, pin}, 0},
        {"both given", 1, "411002", "27", {}, 411002},
        {"AMBER file", 57, "", "", {}, 0},
        {"WIP file", 58, "", "", {}, 0},
    };
    // Each case inserts a new party under the next id, starting at 5101, and points the one bill
    // at it. The bill therefore starts with party 0, which is replaced before the first export.
    long long id = 5100;
    bill(1, QStringLiteral("A/"), 12, 0);
    line1(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        party(++id, QStringLiteral("Party"), QString(), QString(), QString::fromLatin1(c.pin),
              QString::fromLatin1(c.state));
        yr().execute(QStringLiteral("Update SP set CNTId = ?"), {id});
        st().gintEditionNo = c.edition;
        rec.clear();
        ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
        EXPECT_EQ(rec.texts(), c.boxes);
        for (const Msg::Box& b : rec.boxes)
            EXPECT_EQ(b.title, QStringLiteral("Validation message"));
        const QString name = c.edition == 1    ? QStringLiteral("Lumetra_Std_Bill_12.JSON")
                             : c.edition == 57 ? QStringLiteral("Lumetra_Amber_Bill_12.JSON")
                                               : QStringLiteral("Dalvine_Bill_12.JSON");
        // The default of -1 separates a written 0 from a missing or quoted value, for which toInt
        // would otherwise return 0 as well.
        EXPECT_EQ(header(file(name)).value(QStringLiteral("toPincode")).toInt(-1), c.toPincode);
        QFile::remove(file(name));
    }
}

// Each row gives a unit's stored GST code, its short name, its name and the code expected in the
// file. A usable stored code decides even against the names: "TABLETS" on a unit named Strip gives
// TBS. With "0" or an empty code the names decide, as "Tab" and "Tablets" give TBS. Where neither
// fits, as for "STRIPS" on Strip, the result is OTH.
TEST_P(EWayBillTest, UnitsAreWrittenAsThePortalsUnitCodes)
{
    struct Case {
        const char* gstCode;
        const char* shortName;
        const char* name;
        const char* uqc;
    } cases[] = {
        {"STRIPS", "Strip", "Strip", "OTH"},  {"0", "Tab", "Tablets", "TBS"},
        {"", "BTL", "Bottle", "BTL"},         {"KGS-KILOGRAMS", "Kg", "Kilogram", "KGS"},
        {"0", "ml", "Millilitre", "MLT"},     {"Nos.", "", "", "NOS"},
        {"0", "Pcs", "Pieces", "PCS"},        {"BOX - BOX", "Bx", "Box", "BOX"},
        {"TABLETS", "Strip", "Strip", "TBS"}, {"0", "Vial", "Packet", "PAC"},
        {"0", "Gm", "Grams", "GMS"},          {"0", "Ltr", "Litre", "LTR"},
    };
    bill(1, QStringLiteral("A/"), 12, 5001);
    line1(1);
    // Counted up before use, so the units get ids from 41 on and stay clear of unit 1, which
    // line() puts on new lines.
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uqc);
        TestUnit(st())
            .id(++id)
            .name(QString::fromUtf8(c.name))
            .shortName(QString::fromUtf8(c.shortName))
            .uqc(QString::fromUtf8(c.gstCode))
            .insert();
        // Moves the existing bill line to the new unit, so the bill can be exported again without
        // inserting further lines.
        yr().execute(QStringLiteral("Update SPDet set UnitId = ? where SPId = 1"), {id});
        rec.clear();
        ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
        const QJsonObject item = header(file(QStringLiteral("Lumetra_Amber_Bill_12.JSON")))
                                     .value(QStringLiteral("itemList"))
                                     .toArray()
                                     .at(0)
                                     .toObject();
        EXPECT_EQ(item.value(QStringLiteral("qtyUnit")).toString(), QString::fromLatin1(c.uqc));
    }
}

// A unit that no official code fits is written as "OTH", as the GSTR-1
// workbook writes it ("OTH-OTHERS").
TEST_P(EWayBillTest, AUnitWithoutAnOfficialCodeIsWrittenAsOthers)
{
    TestUnit(st())
        .id(61)
        .name(QStringLiteral("Capsule"))
        .shortName(QStringLiteral("CAP"))
        .uqc(QStringLiteral("0"))
        .insert();
    bill(1, QStringLiteral("A/"), 12, 5001);
    line1(1);
    lines23(1);
    yr().execute(QStringLiteral("Update SPDet set UnitId = 61 where SPId = 1 and SrNo > 1"));
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
    const QJsonArray items =
        header(file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"))).value(QStringLiteral("itemList")).toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).toObject().value(QStringLiteral("qtyUnit")).toString(), QStringLiteral("NOS"));
    EXPECT_EQ(items.at(1).toObject().value(QStringLiteral("qtyUnit")).toString(), QStringLiteral("OTH"));
    EXPECT_EQ(items.at(2).toObject().value(QStringLiteral("qtyUnit")).toString(), QStringLiteral("OTH"));
}

// A PIN typed with blanks is its digits; one that is not six digits stops
// the file, naming whose it is.
TEST_P(EWayBillTest, PinsAreTheirDigitsAndAPinNotOfSixDigitsStopsTheFile)
{
    const struct {
        const char* company;
        const char* party;
        int fromPincode, toPincode;  // 0: refused
        const char* refusal;
    } cases[] = {
        {"411001", "411 019", 411001, 411019, nullptr},
        {" 411 001 ", " 411019\t", 411001, 411019, nullptr},
        {"411001", "41101", 0, 0,
         "The PIN code \"41101\" of the party \"Party\" is not six digits, as the e-way "
         "bill portal takes it. Enter it in the account master."},
        {"411001", "4110199", 0, 0,
         "The PIN code \"4110199\" of the party \"Party\" is not six digits, as the "
         "e-way bill portal takes it. Enter it in the account master."},
        {"411001", "411-019", 0, 0,
         "The PIN code \"411-019\" of the party \"Party\" is not six digits, as the "
         "e-way bill portal takes it. Enter it in the account master."},
        {"411001", "011001", 0, 0,
         "The PIN code \"011001\" of the party \"Party\" is not six digits, as the "
         "e-way bill portal takes it. Enter it in the account master."},
        {"4110", "411019", 0, 0,
         "The PIN code \"4110\" of the company \"Korvane Medicos\" is not six digits, as "
         "the e-way bill portal takes it."},
    };
    long long id = 5200;
    bill(1, QStringLiteral("A/"), 12, 0);
    line1(1);
    const QString path = file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.party);
        party(++id, QStringLiteral("Party"), QString(), QString(), QString::fromLatin1(c.party), QStringLiteral("27"));
        yr().execute(QStringLiteral("Update SP set CNTId = ?"), {id});
        st().gstrCompPin = QString::fromLatin1(c.company);
        rec.clear();
        // Without this the file of an earlier accepted case would still be there, and the check
        // that a refused export leaves no file would fail.
        QFile::remove(path);
        if (!c.refusal) {
            ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
            EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
            const QJsonObject h = header(path);
            EXPECT_EQ(h.value(QStringLiteral("fromPincode")).toInt(), c.fromPincode);
            EXPECT_EQ(h.value(QStringLiteral("toPincode")).toInt(), c.toPincode);
        } else {
            EXPECT_FALSE(LXGST::Export_JSON_Bill(st(), 1));
            EXPECT_FALSE(QFile::exists(path));
            // The refusal comes as one single box: the routine's name in brackets, the reason,
            // then a second line saying that no file was made.
            EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(Export_JSON_Bill) ") + QString::fromLatin1(c.refusal) +
                                               QStringLiteral("\nJSON file not generated")});
        }
    }
}

// Trade names (100), addresses (120) and places (50) longer than the portal
// takes are cut; shorter ones are written whole.
TEST_P(EWayBillTest, LongNamesAddressesAndPlacesAreCutToWhatThePortalTakes)
{
    st().gstrCompName = QString(150, QLatin1Char('K'));
    // 119 letters and " Road" make 124 characters. The cut at 120 leaves the blank as the last
    // character, and trimming it brings the text to 119, so trimming has to follow the cut.
    st().gstrCompAdd1 = QString(119, QLatin1Char('A')) + QStringLiteral(" Road");
    st().gstrCompAdd2 = QStringLiteral("Camp");
    st().gstrCompCity = QString(60, QLatin1Char('P'));
    // The rupee sign is the 100th character and must survive. It takes three bytes in UTF-8, so a
    // limit counted in bytes would lose it or split it.
    const QString longName = QString(99, QLatin1Char('N')) + QStringLiteral("\u20b9XYZ");
    // The party's address columns are shorter than the portal's.
    party(5005, longName, QString(50, QLatin1Char('L')), QStringLiteral("MIDC"), QStringLiteral("411019"),
          QStringLiteral("27"));
    bill(1, QStringLiteral("A/"), 12, 5005);
    line1(1);
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
    const QJsonObject h = header(file(QStringLiteral("Lumetra_Amber_Bill_12.JSON")));
    const struct {
        const char* key;
        QString text;
    } cases[] = {
        {"fromTrdName", QString(100, QLatin1Char('K'))},
        {"fromAddr1", QString(119, QLatin1Char('A'))},  // the blank at the cut is trimmed
        {"fromAddr2", QStringLiteral("Camp")},
        {"fromPlace", QString(50, QLatin1Char('P'))},
        {"toTrdName", QString(99, QLatin1Char('N')) + QStringLiteral("\u20b9")},
        {"toAddr1", QString(50, QLatin1Char('L'))},
        {"toAddr2", QStringLiteral("MIDC")},
        {"toPlace", QStringLiteral("Pune")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(h.value(QLatin1String(c.key)).toString(), c.text) << c.key;
}

// The number tested is the trimmed prefix joined to the document number, so whether a prefix
// passes can depend on the number: "ABCDEFGHIJKLMN/" has 15 characters and is accepted with 9 (16
// in all) but refused with 10 (17). A blank inside the prefix is not removed and leads to refusal.
TEST_P(EWayBillTest, ABillNumberThePortalWouldRefuseStopsTheFile)
{
    struct Case {
        const char* prefix;
        long long docNo;
        const char* written;  // nullptr: refused
    } cases[] = {
        {"A/", 12, "A/12"},
        {" SB-26/ ", 12, "SB-26/12"},
        {"", 12, "12"},
        {"ABCDEFGHIJKLMN/", 9, "ABCDEFGHIJKLMN/9"},  // 16 characters
        {"ABCDEFGHIJKLMN/", 10, nullptr},
        {"SB 26/", 12, nullptr},
        {"Q\"/", 12, nullptr},
        {"0/", 12, nullptr},
        {"/", 12, nullptr},
        {"-", 12, nullptr},
    };
    long long spId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Every case is a bill of its own, because the prefix is stored in the bill row.
        ++spId;
        bill(spId, QString::fromLatin1(c.prefix), c.docNo, 5001);
        line(spId, 1, {{"PrdId", 501}, {"Qty", 1}, {"Rate", 10}});
        rec.clear();
        // The file name holds the document number without the prefix, so the cases numbered 12
        // share one file and it has to be removed before each export.
        const QString path = file(QStringLiteral("Lumetra_Amber_Bill_%1.JSON").arg(c.docNo));
        QFile::remove(path);
        if (c.written) {
            ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), spId));
            EXPECT_EQ(header(path).value(QStringLiteral("docNo")).toString(), QString::fromLatin1(c.written));
        } else {
            EXPECT_FALSE(LXGST::Export_JSON_Bill(st(), spId));
            EXPECT_FALSE(QFile::exists(path));
            // The message quotes the number as it was checked, with the prefix trimmed.
            const QString docNo = QString::fromLatin1(c.prefix).trimmed() + QString::number(c.docNo);
            EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(Export_JSON_Bill) The bill number \"%1\" is not one "
                                                              "the e-way bill portal takes: at most 16 letters, "
                                                              "digits, \"/\" and \"-\", not starting with 0, \"/\" or "
                                                              "\"-\".\nJSON file not generated")
                                                   .arg(docNo)});
        }
    }
}

// A plain TEST, since these helpers work on strings alone and need no company data.
TEST(GstCodes, GstinFormAndCheckCharacter)
{
    // Takes the first 14 characters and returns the fifteenth, the check character.
    EXPECT_EQ(GstCodes::GstinCheck(QStringLiteral("27AAPFU0939F1Z")), QLatin1Char('V'));
    // GstinTakes is strict: it neither trims nor changes case, so the lower-case form of a good
    // number fails. The rows refused after the two of wrong length each change one place of the
    // good number, such as a letter in the state code or a digit among the letters; the empty text
    // is refused as well.
    const struct {
        const char* gstin;
        bool takes;
    } cases[] = {
        {"27AAPFU0939F1ZV", true},
        {"27AAACK1234F1Z0", true},
        {"27AAPFU0939F1ZW", false},
        {"27aapfu0939f1zv", false},
        {"27AAPFU0939F1Z", false},
        {"27AAPFU0939F1ZVX", false},
        {"2XAAPFU0939F1ZV", false},
        {"27AAPF10939F1ZV", false},
        {"27AAPFU0939F0ZV", false},
        {"27AAPFU0939F1YV", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GstCodes::GstinTakes(QString::fromLatin1(c.gstin)), c.takes) << c.gstin;
    // Gstin trims and capitalises. Typed text has to pass through it before GstinTakes can accept
    // it.
    EXPECT_EQ(GstCodes::Gstin(QStringLiteral(" 27aapfu0939f1zv ")), QStringLiteral("27AAPFU0939F1ZV"));
    EXPECT_EQ(GstCodes::HsnDigits(QStringLiteral(" 3004.90 99")), QStringLiteral("30049099"));
}

// A code typed with dots or blanks is its digits; one not of 4, 6 or 8
// digits stops the file, naming the product.
TEST_P(EWayBillTest, HsnCodesAreTheirDigitsAndOneOfAnotherLengthStopsTheFile)
{
    const struct {
        const char* hsn;
        long long written;  // 0: refused
    } cases[] = {
        {"3004.90.99", 30049099}, {"3004 90", 300490}, {"3004", 3004},  {"30049", 0},
        {"3004-90", 0},           {"300490991", 0},    {"30.04", 3004},
    };
    bill(1, QStringLiteral("A/"), 12, 5001);
    line(1, 1, {{"PrdId", 501}, {"Qty", 1}, {"Rate", 10}});
    // Product 507 does not exist yet; the loop creates it before the first export and replaces it
    // for each case, while the bill stays as it is.
    line(1, 2, {{"PrdId", 507}, {"Qty", 1}, {"Rate", 10}});
    const QString path = file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"));
    long long id = 507;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hsn);
        // Clears the product of the previous case, whose id is used again; in the first round
        // there is nothing to delete.
        mst().execute(QStringLiteral("Delete from PrdMst where PrdId = ?"), {id});
        product(id, QStringLiteral("Drops \"Eye\""), QString(), QString::fromLatin1(c.hsn));
        rec.clear();
        QFile::remove(path);
        if (c.written) {
            ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
            const QJsonArray items = header(path).value(QStringLiteral("itemList")).toArray();
            EXPECT_EQ(items.at(1).toObject().value(QStringLiteral("hsnCode")).toInteger(), c.written);
            // The first line's good code must be unaffected by the second line's.
            EXPECT_EQ(items.at(0).toObject().value(QStringLiteral("hsnCode")).toInteger(), 30049099);
        } else {
            EXPECT_FALSE(LXGST::Export_JSON_Bill(st(), 1));
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(Export_JSON_Bill) The HSN code \"%1\" of the product "
                                                              "\"Drops \"Eye\"\" is not of 4, 6 or 8 digits, as the "
                                                              "e-way bill portal takes it. Enter it in the product "
                                                              "master.\nJSON file not generated")
                                                   .arg(QString::fromLatin1(c.hsn))});
        }
    }
}

// GSTINs go in capitals; a party without one is "URP" (an unregistered
// consignee); a GSTIN not of the official form, or no GSTIN of the company,
// stops the file.
TEST_P(EWayBillTest, GstinsAreCapitalsAnUnregisteredPartyIsUrpAndABadOneStopsTheFile)
{
    const QString fill = QStringLiteral("Please enter the GSTIN of your company (\"CST No.\") in your company "
                                        "information. Goto menu 'Administration=>Company into=>Edit company info'");
    // Both values go into a single arg() call, which replaces the two markers at once, so a
    // percent sign in the first text could not be taken for the second marker.
    const auto bad = [](const char* gstin, const char* whose) {
        return QStringLiteral("The GSTIN \"%1\" of %2 is not one the GST portals take: 15 characters of the official "
                              "form with its check character.")
            .arg(QString::fromLatin1(gstin), QString::fromLatin1(whose));
    };
    const struct {
        const char* company;
        const char* party;
        const char* from;  // nullptr: refused
        const char* to;
        QString refusal;
    } cases[] = {
        {"27AAACK1234F1Z0", "27aaapc5678k1zi", "27AAACK1234F1Z0", "27AAAPC5678K1ZI", {}},
        {" 27aaack1234f1z0", " 27AAAPC5678K1ZI ", "27AAACK1234F1Z0", "27AAAPC5678K1ZI", {}},
        {"27AAACK1234F1Z0", "  ", "27AAACK1234F1Z0", "URP", {}},
        {"", "27AAAPC5678K1ZI", nullptr, nullptr, fill},
        {"27AAACK1234F1Z5", "27AAAPC5678K1ZI", nullptr, nullptr,
         bad("27AAACK1234F1Z5", "the company \"Korvane Medicos\"")},
        {"27AAACK1234F1Z0", "27AAAPC5678K1Z2", nullptr, nullptr,
         bad("27AAAPC5678K1Z2", "the party \"City Clinic\"") + QStringLiteral(" Enter it in the account master.")},
        {"27AAACK1234F1Z0", "27AAAPC5678K1Z", nullptr, nullptr,
         bad("27AAAPC5678K1Z", "the party \"City Clinic\"") + QStringLiteral(" Enter it in the account master.")},
    };
    long long id = 5300;
    bill(1, QStringLiteral("A/"), 12, 0);
    line1(1);
    const QString path = file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.party);
        // Other texts than the default GSTIN go into all three columns, so the blank and the
        // lower-case numbers reach the export whichever column the model reads.
        party(++id, QStringLiteral("City Clinic"), QString(), QString(), QStringLiteral("411019"), QStringLiteral("27"),
              QString::fromLatin1(c.party));
        yr().execute(QStringLiteral("Update SP set CNTId = ?"), {id});
        st().gstrCSTNo = QString::fromLatin1(c.company);
        rec.clear();
        QFile::remove(path);
        if (c.from) {
            ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
            EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
            const QJsonObject h = header(path);
            // The company's number is written under two keys, and both must hold the capitalised
            // form.
            EXPECT_EQ(h.value(QStringLiteral("userGstin")).toString(), QString::fromLatin1(c.from));
            EXPECT_EQ(h.value(QStringLiteral("fromGstin")).toString(), QString::fromLatin1(c.from));
            EXPECT_EQ(h.value(QStringLiteral("toGstin")).toString(), QString::fromLatin1(c.to));
        } else {
            EXPECT_FALSE(LXGST::Export_JSON_Bill(st(), 1));
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(Export_JSON_Bill) ") + c.refusal +
                                               QStringLiteral("\nJSON file not generated")});
        }
    }
}

// The round-off goes with the footer discount to the other value: the
// invoice value is the bill's amount and the sum of the header's values.
TEST_P(EWayBillTest, TheRoundOffIsInTheOtherValueAndTheInvoiceValueIsTheBills)
{
    bill(1, QStringLiteral("A/"), 12, 5001);
    // bill() sets no round-off, so it is added here, before the export.
    yr().execute(QStringLiteral("Update SP set RoundUp = 0.33 where SPId = 1"));
    line(1, 1,
         {{"PrdId", 501},
          {"Qty", 3},
          {"Rate", 115.54},
          {"ExRate", 6},
          {"ExPUnit", 20.8},
          {"SGSTRate", 6},
          {"SGSTVal", 20.8}});
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
    const QJsonObject h = header(file(QStringLiteral("Lumetra_Amber_Bill_12.JSON")));
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("totalValue")).toDouble(), 346.62);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("OthValue")).toDouble(), -9.17);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("totInvValue")).toDouble(), 379.05);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("itemList")).toArray().at(0).toObject().value("taxableAmount").toDouble(),
                     346.62);
}

// A bill without lines and a bill that does not exist are treated alike, with the same message.
// The folder must still be absent afterwards, so the lines have to be checked before the folder is
// created.
TEST_P(EWayBillTest, ABillWithoutLinesWritesNoFile)
{
    bill(5, QStringLiteral("A/"), 30, 5001);
    EXPECT_FALSE(LXGST::Export_JSON_Bill(st(), 5));
    EXPECT_FALSE(LXGST::Export_JSON_Bill(st(), 999));
    EXPECT_FALSE(QDir(SalesEWayBill::Folder(st())).exists());
    EXPECT_EQ(rec.texts(),
              (QStringList{QStringLiteral("(Export_JSON_Bill) The bill has no lines. JSON file not generated"),
                           QStringLiteral("(Export_JSON_Bill) The bill has no lines. JSON file not generated")}));
}

// Bills A/12 and B/12 map to one file name because the prefix is not part of it. Bill 1 has to be
// exported last, since the golden file is its own; the folder listing then shows one file and no
// leftovers beside it.
TEST_P(EWayBillTest, ALaterExportOfTheSameNumberReplacesTheFile)
{
    bill(1, QStringLiteral("A/"), 12, 5001);
    line1(1);
    bill(6, QStringLiteral("B/"), 12, 5001);
    line(6, 1, {{"PrdId", 502}, {"Qty", 1}, {"Rate", 10}});
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 6));
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 1));
    EXPECT_EQ(read(file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"))),
              golden(QStringLiteral("tax/EWayBillOneLine.JSON")).toUtf8());
    EXPECT_EQ(QDir(SalesEWayBill::Folder(st())).entryList(QDir::Files),
              QStringList{QStringLiteral("Lumetra_Amber_Bill_12.JSON")});
}

// The name is built from the document number read as a number, so a text such as "../../Evil"
// counts as 0 and cannot lead the path out of the folder.
TEST_P(EWayBillTest, TheFileStaysInTheFolderWhateverTheNumberColumnHolds)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "only the embedded files keep a text in a number column";
    bill(7, QStringLiteral("A/"), 40, 5001);
    line1(7);
    // bill() takes the number as an integer, so the text has to be put in by an Update.
    yr().execute(QStringLiteral("Update SP set DocNo = ? where SPId = 7"), {QStringLiteral("../../Evil")});
    ASSERT_TRUE(LXGST::Export_JSON_Bill(st(), 7));
    EXPECT_EQ(QDir(SalesEWayBill::Folder(st())).entryList(QDir::Files),
              QStringList{QStringLiteral("Lumetra_Amber_Bill_0.JSON")});
    // Two levels up from the e-way bill folder is the parent of the data folder, which is where
    // such a path would have pointed.
    EXPECT_FALSE(QFile::exists(QDir(st().dataFolder).filePath(QStringLiteral("../Evil.JSON"))));
}

// Runs the export as the sales screen does: Export_JSON_EWayBill receives the writer as a
// function, calls it and shows the confirmation only after it returns true.
TEST_P(EWayBillTest, TheButtonChecksThenWritesAndConfirms)
{
    bill(1, QStringLiteral("A/"), 12, 5001);
    line1(1);
    SalesEWayBill::Request r{1, 5001, QStringLiteral("120"), QStringLiteral("Road")};
    ASSERT_TRUE(SalesEWayBill::Export_JSON_EWayBill(st(), r, LXGST::Export_JSON_Bill));
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("JSON file for E-Way bill GST has been created at location ") +
                          QDir::toNativeSeparators(QDir(st().dataFolder).filePath(QStringLiteral("EWAY_BILL")))});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Information message'"));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Lumetra_Amber_Bill_12.JSON"))));

    // A bill the writer cannot write is not announced as written.
    rec.clear();
    // No bill 5 exists in this test, so the writer refuses. Its own message must be the only box,
    // with no confirmation after it.
    r.spId = 5;
    EXPECT_FALSE(SalesEWayBill::Export_JSON_EWayBill(st(), r, LXGST::Export_JSON_Bill));
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("(Export_JSON_Bill) The bill has no lines. JSON file not generated")});
}

// Runs each TEST_P above once for each of the two back ends, so expectations here have to hold for
// both unless a test skips one, as the number column test does.
INSTANTIATE_BOTH_BACKENDS(EWayBillTest);

}  // namespace
