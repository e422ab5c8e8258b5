// The bill-wise tax register over a small period worked out by hand: VAT
// bills at two rates, a GST bill, a cash bill, a return and a bill to an
// unregistered party, figure by figure in the rows and the totals row.
#include "tax/TaxDetails.h"
#include "tax/TaxParties.h"
#include "tax/TaxRegister.h"

#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "tax/TaxBills.h"

#include <gtest/gtest.h>

namespace {

// The columns the period is checked under (the sales register hides the
// supplier's bill number and date even when they are marked).
const char* const kShown[] = {"DocDate",   "BillNo",    "Party",     "LSTNo",      "CSTNo",     "TotQty",  "TotFreeQty",
                              "Amt",       "Disc1Val",  "Disc2Val",  "Vat0Bas",    "Vat4Bas",   "Vat4Val", "Vat5Bas",
                              "Vat5Val",   "Vat12Bas",  "Vat12Val",  "VatOthBas",  "VatOthVal", "CSTBas",  "CSTVal",
                              "TotTaxVal", "FDisc1Val", "FooterAdd", "FooterLess", "AddAmt",    "LessAmt", "RoundAmt",
                              "NetAmt",    "BillNoNew", "BillDate",  "MFee"};

TaxRegister::Params params(int kind, long long party = 0)
{
    TaxRegister::Params p;
    p.FrDate = QDate(2017, 5, 1);
    p.ToDate = QDate(2017, 7, 31);
    p.intOptType = kind;
    p.lngPartyId = party;
    return p;
}

class TaxRegisterTest : public CompanyTest {
protected:
    TaxBills bills;

    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        TaxDetails::Row r;
        for (const QString& c : TaxDetails::MarkColumns())
            r.set(c, 0);
        for (const char* c : kShown)
            r.set(QString::fromLatin1(c), 1);
        r.tax[0] = 5;
        r.tax[1] = 12.5;
        r.tax[2] = 12;
        r.tax[3] = 18;
        TaxDetails::Save(yr(), r);
        choice = TaxDetails::Read(yr());
    }

    void bill(long long spId, int docId, const QString& pref, int no, const QDate& date, long long act1Id,
              const QVariantMap& header, const QList<QVariantMap>& lines)
    {
        bills.bill(st(), spId, docId, pref, no, date, act1Id, header, lines);
    }

    static QVariantMap line(double qty, double rate, const char* type, double exRate, double exPUnit,
                            const QVariantMap& more = {})
    {
        return TaxBills::line(qty, rate, type, exRate, exPUnit, more);
    }

    static QVariantMap header(double addOth = 0, double disc = 0, double lessOth = 0, const QVariant& round = 0.0)
    {
        return {{"TOTVal", 0.0}, {"AddOthVal", addOth}, {"DiscVal", disc}, {"LessOthVal", lessOth}, {"RoundUp", round}};
    }

    static QVariantMap with(QVariantMap m, const QString& column, const QVariant& value)
    {
        m.insert(column, value);
        return m;
    }

    // Parties: a registered one, an unregistered one, the customer of a cash bill.
    void period()
    {
        TestAccount(st()).id(5001).name(QStringLiteral("Rama Medicals")).insert();
        insertRow(mst(), QStringLiteral("ActDet"),
                  QVariantMap{{"ActId", 5001}, {"BSTNo", "LST-77"}, {"CSTNo", "CST-88"}});
        TestAccount(st()).id(5002).name(QStringLiteral("Walk In")).insert();
        TestAccount(st()).id(5003).name(QStringLiteral("Cash Customer")).insert();
        // VAT at 5 and 12.5, a tax-free line and a CST line: 10 x 10 less 5
        // at 5% (4.75); 4 x 50 less 10 at 12.5% (23.75); 2 (and 1 free) x 30
        // at 0; 1 x 100 at CST 2% (2). Footer: add 10, discount 2, less 3,
        // round 0.50. Net 10 + 0.5 + 60 + 95 + 190 + 100 + 4.75 + 23.75 + 2 - 5.
        bill(1, 93, QStringLiteral("WS"), 1, QDate(2017, 5, 10), 5001, header(10, 2, 3, 0.5),
             {line(10, 10, "1", 5, 4.75, {{"Disc1Val", 5.0}}), line(4, 50, "1", 12.5, 23.75, {{"Disc3Val", 10.0}}),
              line(2, 30, "1", 0, 0, {{"Qty1", 1.0}}), line(1, 100, "2", 2, 2)});
        // A cash bill on account 1 for the customer 5003; an LST line counts
        // as tax-free; its round-off is empty.
        bill(3, 5, QString(), 3, QDate(2017, 5, 20), 1, with(header(0, 0, 0, QVariant()), "CNTId", 5003),
             {line(1, 40, "3", 4, 1.6)});
        // GST to an unregistered party: 5 x 20 at CGST 6 + SGST 6 (the 12%
        // column, halved after June 2017); 1 x 100 of integrated tax only.
        bill(2, 93, QStringLiteral("WS"), 2, QDate(2017, 7, 5), 5002, header(),
             {line(5, 20, "1", 6, 6, {{"SGSTVal", 6.0}}), line(1, 100, "1", 0, 0, {{"IGSTVal", 18.0}})});
        // A return at 5% on 1 June 2017, the last day of whole rates.
        bill(4, 96, QStringLiteral("SR"), 1, QDate(2017, 6, 1), 5001, header(), {line(2, 10, "1", 5, 1)});
        // Left out: a purchase, a bill after the period, another company's bill.
        bill(5, 92, QStringLiteral("P"), 1, QDate(2017, 5, 11), 5001, header(), {line(1, 1000, "1", 5, 50)});
        bill(6, 93, QStringLiteral("WS"), 9, QDate(2017, 8, 1), 5001, header(), {line(1, 1000, "1", 5, 50)});
        TestBill(st()).id(7).newId(st().gintNewId + 1).docId(93).date(QDate(2017, 5, 12)).act1Id(5001).insert();
        insertRow(yr(), QStringLiteral("SPDet"),
                  QVariantMap{{"SPDetId", 9001}, {"SPId", 7}, {"Qty", 1.0}, {"Rate", 500.0}, {"PrdExt5", "1"}});
    }

    TaxDetails::Row choice;
};

TEST_P(TaxRegisterTest, SalesBillsSplitByTaxAndRateWithTheirTotals)
{
    period();
    const TaxRegister::Result r = TaxRegister::Run(st(), params(1), choice);
    QStringList captions;
    for (const TaxRegister::Column& c : r.columns)
        captions << c.caption;
    EXPECT_EQ(captions,
              (QStringList{"Sr.No.",     "Date",           "Doc No",   "Party",     "LST No",    "CST No",
                           "Total Qty",  "Total Free Qty", "Amount",   "Discount1", "Discount2", "TAX 0%",
                           "TAX 5",      "TAX 5",          "TAX 12.5", "TAX 12.5",  "TAX 12",    "TAX 12",
                           "TAX 18",     "TAX 18",         "CST",      "CST",       "Total Tax", "Footer Discount1",
                           "Add Footer", "Less Footer",    "Add",      "Less",      "Round",     "Net Amount"}));
    EXPECT_EQ(r.headingRow,
              (QStringList{" ",     " ",     " ",     " ",     " ",     " ",     "Value", "Value", " ",     "Value",
                           "Value", "Basic", "Basic", "Value", "Basic", "Value", "Basic", "Value", "Basic", "Value",
                           "Basic", "Value", "Value", "Value", "Value", "Value", "Value", "Value", "Value", "Value"}));
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0],
              (QStringList{"1",      "10-May-2017", "WS1",   "Rama Medicals", "LST-77", "CST-88", "17.00",  "1.00",
                           "460.00", "5.00",        "10.00", "60.00",         "95.00",  "4.75",   "190.00", "23.75",
                           "0.00",   "0.00",        "0.00",  "0.00",          "100.00", "2.00",   "30.50",  "2.00",
                           "10.00",  "3.00",        "10.00", "5.00",          "0.50",   "481.00"}));
    EXPECT_EQ(r.rows[1], (QStringList{"2",     "20-May-2017", "3",    "Cash Customer", "",     "",     "1.00", "0.00",
                                      "40.00", "0.00",        "0.00", "40.00",         "0.00", "0.00", "0.00", "0.00",
                                      "0.00",  "0.00",        "0.00", "0.00",          "0.00", "0.00", "1.60", "0.00",
                                      "0.00",  "0.00",        "0.00", "0.00",          "0.00", "40.00"}));
    EXPECT_EQ(r.rows[2], (QStringList{"3",      "05-Jul-2017", "WS2",  "Walk In", "",     "",      "6.00",  "0.00",
                                      "200.00", "0.00",        "0.00", "100.00",  "0.00", "0.00",  "0.00",  "0.00",
                                      "100.00", "12.00",       "0.00", "0.00",    "0.00", "0.00",  "30.00", "0.00",
                                      "0.00",   "0.00",        "0.00", "0.00",    "0.00", "212.00"}));
    EXPECT_EQ(r.totals, (QStringList{"Total",  " ",     " ",     " ",      " ",      " ",     "24.00",  "1.00",
                                     "700.00", "5.00",  "10.00", "200.00", "95.00",  "4.75",  "190.00", "23.75",
                                     "100.00", "12.00", "0.00",  "0.00",   "100.00", "2.00",  "62.10",  "2.00",
                                     "10.00",  "3.00",  "10.00", "5.00",   "0.50",   "733.00"}));
    // Every amount total is the sum of its rows.
    for (qsizetype c = 6; c < r.totals.size(); ++c) {
        double sum = 0;
        for (const QStringList& row : r.rows)
            sum += row[c].toDouble();
        EXPECT_NEAR(r.totals[c].toDouble(), sum, 0.005) << captions[c].toStdString();
    }
    EXPECT_EQ(r.bills, 3);
}

TEST_P(TaxRegisterTest, KindsPartiesAndAnEmptyPeriod)
{
    period();
    struct Case {
        int kind;
        long long party;
        QStringList docNos;
        const char* net;
    } cases[] = {
        {3, 0, {"SR1"}, "21.00"},      // the return, at whole rates on 1 June
        {5, 0, {"3"}, "40.00"},        // the cash memo only
        {1, 5002, {"WS2"}, "212.00"},  // one party
        {3, 5002, {}, "0.00"},         // a party without returns
        {7, 0, {}, "0.00"},            // no manufacturing sales
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const TaxRegister::Result r = TaxRegister::Run(st(), params(c.kind, c.party), choice);
        QStringList docNos;
        for (const QStringList& row : r.rows)
            docNos << row[2];
        EXPECT_EQ(docNos, c.docNos);
        EXPECT_EQ(r.totals.constLast(), QString::fromLatin1(c.net));
    }
    const TaxRegister::Result ret = TaxRegister::Run(st(), params(3), choice);
    ASSERT_EQ(ret.rows.size(), 1);
    EXPECT_EQ(ret.rows[0].mid(12, 2), (QStringList{"20.00", "1.00"}));
}

TEST_P(TaxRegisterTest, PurchasesGoByTheSuppliersBillDateAndShowItsNumber)
{
    period();
    // Entered in August, billed by the supplier in June: in the period.
    bill(8, 92, QStringLiteral("P"), 2, QDate(2017, 8, 3), 5001, with(header(), "BillNo", " SUP-9 "), {});
    yr().exec("UPDATE SP SET BillDate = ? WHERE SPId = 8", {QDate(2017, 6, 30)});
    yr().exec("UPDATE SP SET BillDate = ?, BillNo = ? WHERE SPId = 5", {QDate(2017, 8, 2), QStringLiteral("X")});
    insertRow(yr(), QStringLiteral("SPDet"), with(with(line(3, 10, "1", 2.5, 1.5), "SPDetId", 9002), "SPId", 8));
    const TaxRegister::Result r = TaxRegister::Run(st(), params(2), choice);
    EXPECT_EQ(r.columns[3].caption, QStringLiteral("Bill No"));
    EXPECT_EQ(r.columns[4].caption, QStringLiteral("Bill Date"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].mid(1, 5), (QStringList{"03-Aug-2017", "P2", "SUP-9", "03-Aug-2017", "Rama Medicals"}));
    EXPECT_EQ(r.rows[0].constLast(), QStringLiteral("31.50"));
}

// The WIP model takes its own rate and tax columns, puts the line's excise,
// cesses, packing and addition into the taxable value, and counts a CST line
// at rate 0 in both CST basics; the totals row shows the mean excise rate.
TEST_P(TaxRegisterTest, WipBillsTakeTheirOwnColumns)
{
    st().gintEditionNo = 60;
    TaxDetails::Row r = choice;
    for (const char* c : {"TotPack", "ExciseDBas", "ExciseDPer", "ExciseDVal", "EcessVal", "HseVal", "AddVal"})
        r.set(QString::fromLatin1(c), 1);
    for (const char* c :
         {"Party", "LSTNo", "CSTNo", "TotFreeQty", "Vat5Bas", "Vat5Val", "Vat12Bas", "Vat12Val", "VatOthBas",
          "VatOthVal", "FDisc1Val", "FooterAdd", "FooterLess", "AddAmt", "LessAmt", "RoundAmt"})
        r.set(QString::fromLatin1(c), 0);
    const QVariantMap wip{{"EDRate", 10.0},     {"EDVal", 10.0},  {"ECessVal", 0.2},  {"HECessVal", 0.1},
                          {"PackChrgVal", 2.0}, {"Add1Val", 0.7}, {"STax1Rate", 5.0}, {"STax1Val", 5.65}};
    bill(1, 93, QStringLiteral("WS"), 1, QDate(2017, 5, 10), 1, header(),
         {line(10, 10, "1", 0, 0, wip), line(1, 50, "2", 0, 0, {{"STax1Rate", 0.0}, {"STax1Val", 0.0}}),
          line(1, 20, "3", 0, 0, {{"Disc2Val", 1.0}, {"STax1Val", 0.0}})});
    bill(2, 93, QStringLiteral("WS"), 2, QDate(2017, 5, 11), 1, header(),
         {line(1, 10, "0", 0, 0, {{"EDRate", 14.0}, {"STax1Val", 0.0}})});
    const TaxRegister::Result res = TaxRegister::Run(st(), params(1), r);
    QStringList captions;
    for (const TaxRegister::Column& c : res.columns)
        captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"Sr.No.",    "Date",      "Doc No",      "Total Pack",  "Total Qty",   "Amount",
                                     "Discount1", "Discount2", "Excise Duty", "Excise Duty", "Excise Duty", "Ecess",
                                     "HSE Cess",  "TAX 0%",    "TAX 5",       "TAX 5",       "CST",         "CST",
                                     "Add",       "Total Tax", "Net Amount"}));
    ASSERT_EQ(res.rows.size(), 2);
    // 10 x 10 + 10 + 0.20 + 0.10 + 2 + 0.70 = 113 at 5% (5.65); 50 of CST at 0.
    EXPECT_EQ(res.rows[0], (QStringList{"1",      "10-May-2017", "WS1",   "2.00",  "12.00", "170.00", "0.00",
                                        "1.00",   "170.00",      "10.00", "10.00", "0.20",  "0.10",   "0.00",
                                        "113.00", "5.65",        "50.00", "0.00",  "0.70",  "5.65",   "168.65"}));
    EXPECT_EQ(res.rows[1].mid(8, 3), (QStringList{"10.00", "14.00", "0.00"}));
    EXPECT_EQ(res.totals.mid(8, 3), (QStringList{"180.00", "12.00", "10.00"}));
    EXPECT_EQ(res.totals[16], QStringLiteral("50.00"));
}

// A standard model keeps the line tax in the second-discount columns and
// forms the bill's footer from its header.
TEST_P(TaxRegisterTest, StandardBillsTakeTheTaxFromTheSecondDiscount)
{
    st().gintEditionNo = 1;
    QVariantMap head = header(10, 2, 3, 0.5);
    head.insert("SPDisc2Val", 1.0);
    head.insert("STaxVal", 0.0);
    head.insert("SurVal", 0.0);
    head.insert("Add1Val", 4.0);
    head.insert("Add2Val", 0.0);
    // 10 x 10 at 5% (5), 4 x 50 at 12.5% (25), a service line of 100 at 12%.
    bill(1, 93, QStringLiteral("WS"), 1, QDate(2017, 5, 10), 1, head,
         {line(10, 10, "1", 0, 0, {{"Disc2Rate", 5.0}, {"Disc2Val", 5.0}}),
          line(4, 50, "1", 0, 0, {{"Disc2Rate", 12.5}, {"Disc2Val", 25.0}}),
          line(1, 100, "10", 0, 0, {{"Disc2Rate", 12.0}, {"Disc2Val", 12.0}})});
    TaxDetails::Row r = choice;
    r.set(QStringLiteral("ServiceBas"), 1);
    r.set(QStringLiteral("ServiceVal"), 1);
    r.set(QStringLiteral("FDisc2Val"), 1);
    const TaxRegister::Result res = TaxRegister::Run(st(), params(1), r);
    ASSERT_EQ(res.rows.size(), 1);
    QMap<QString, QString> cell;
    for (qsizetype c = 0; c < res.columns.size(); ++c)
        cell.insert(res.columns[c].caption + QLatin1Char('/') + res.headingRow[c], res.rows[0][c]);
    EXPECT_EQ(cell.value("Service Tax/Basic"), QStringLiteral("100.00"));
    EXPECT_EQ(cell.value("Service Tax/Value"), QStringLiteral("12.00"));
    EXPECT_EQ(cell.value("TAX 5/Basic"), QStringLiteral("100.00"));
    EXPECT_EQ(cell.value("TAX 5/Value"), QStringLiteral("5.00"));
    EXPECT_EQ(cell.value("TAX 12.5/Basic"), QStringLiteral("200.00"));
    EXPECT_EQ(cell.value("TAX 12.5/Value"), QStringLiteral("25.00"));
    EXPECT_EQ(cell.value("Total Tax/Value"), QStringLiteral("42.00"));
    // Additions: hamali 0 + levy 10 + add 4; deductions 3 + 2 + 1; lines with
    // their tax 400 + 42 less 6, add 14, round 0.50.
    EXPECT_EQ(cell.value("Add/Value"), QStringLiteral("14.00"));
    EXPECT_EQ(cell.value("Less/Value"), QStringLiteral("6.00"));
    EXPECT_EQ(cell.value("Footer Discount2/Value"), QStringLiteral("1.00"));
    EXPECT_EQ(cell.value("Net Amount/Value"), QStringLiteral("450.50"));
}

// The retail models: the line's own tax columns, rates that include the tax
// (position 25) by the kind's rule, the CGST rate from July 2017.
TEST_P(TaxRegisterTest, RetailBillsByTheirOwnTaxColumns)
{
    st().gintEditionNo = 9;
    st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                         {QString(24, QLatin1Char('0')) + QStringLiteral("3"), st().gintNewId});
    TestAccount(st()).id(5001).name(QStringLiteral("Rama Medicals")).insert();
    const auto retail = [](double qty, double rate, const char* type, double stRate, double stVal,
                           const QVariantMap& more = {}) {
        QVariantMap m{{"TaxType", QString::fromLatin1(type)},
                      {"STRate", stRate},
                      {"STVal", stVal},
                      {"Qty3", 0.0},
                      {"Qty4", 0.0},
                      {"Disc2Val", 0.0}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return line(qty, rate, "", 0, 0, m);
    };
    // A retail bill: 105 at 5% with its 5 inside (100); 118 at 18% with 18
    // inside (100); 2 x 10 tax-free less a second discount of 1 (19).
    bill(1, 135, QStringLiteral("R"), 1, QDate(2017, 5, 10), 1, header(),
         {retail(1, 105, "1", 5, 5), retail(1, 118, "1", 18, 18), retail(2, 10, "0", 0, 0, {{"Disc2Val", 1.0}})});
    // July: 2.5 of CGST and 2.5 of SGST at the halved 5% (100); a line at 5%
    // is at no column rate then, and counts only in the amount and the tax.
    bill(2, 93, QStringLiteral("WS"), 2, QDate(2017, 7, 5), 5001, header(),
         {retail(1, 105, "1", 2.5, 2.5, {{"SGSTVal", 2.5}}), retail(1, 50, "1", 5, 2.5)});
    // A purchase return at the second rate keeps its tax in its basic.
    bill(3, 12, QStringLiteral("PR"), 3, QDate(2017, 5, 20), 5001, header(),
         {retail(1, 100, "1", 12.5, 12.5), retail(1, 105, "1", 5, 5)});
    TaxDetails::Row r = choice;
    for (const char* c : {"Party", "LSTNo", "CSTNo"})
        r.set(QString::fromLatin1(c), 0);
    const auto cells = [&](int kind) {
        const TaxRegister::Result res = TaxRegister::Run(st(), params(kind), r);
        QList<QMap<QString, QString>> rows;
        for (const QStringList& row : res.rows) {
            QMap<QString, QString> cell;
            for (qsizetype c = 0; c < res.columns.size(); ++c)
                cell.insert(res.columns[c].caption + QLatin1Char('/') + res.headingRow[c], row[c]);
            rows << cell;
        }
        return rows;
    };
    const auto sales = cells(1);
    ASSERT_EQ(sales.size(), 2);
    const QStringList keys{"TAX 0%/Basic",    "TAX 5/Basic",     "TAX 5/Value",     "TAX 18/Basic",
                           "TAX 18/Value",    "Total Qty/Value", "Amount/ ",        "Discount1/Value",
                           "Discount2/Value", "Total Tax/Value", "Net Amount/Value"};
    const auto pick = [&](const QMap<QString, QString>& row) {
        QStringList out;
        for (const QString& k : keys)
            out << row.value(k, QStringLiteral("?"));
        return out;
    };
    EXPECT_EQ(pick(sales[0]), (QStringList{"19.00", "100.00", "5.00", "100.00", "18.00", "4.00", "243.00", "1.00",
                                           "1.00", "23.00", "242.00"}));
    EXPECT_EQ(pick(sales[1]), (QStringList{"0.00", "100.00", "5.00", "0.00", "0.00", "2.00", "155.00", "0.00", "0.00",
                                           "7.50", "105.00"}));
    const auto returns = cells(4);
    ASSERT_EQ(returns.size(), 1);
    EXPECT_EQ(returns[0].value("TAX 12.5/Basic"), QStringLiteral("100.00"));
    EXPECT_EQ(returns[0].value("TAX 12.5/Value"), QStringLiteral("12.50"));
    EXPECT_EQ(returns[0].value("TAX 5/Basic"), QStringLiteral("100.00"));
    EXPECT_EQ(returns[0].value("Net Amount/Value"), QStringLiteral("217.50"));
}

// Model 4 takes the tax type and rate of every line from its bill's header:
// the lines' basic at the rate itself, the header's tax (with the last
// line's GST) at the rate halved after 1 June 2017.
TEST_P(TaxRegisterTest, ModelFourTakesTheTaxFromTheBillsHeader)
{
    st().gintEditionNo = 4;
    const auto head = [](double rate, double tax) {
        QVariantMap h = header();
        h.insert("STaxType", "1");
        h.insert("STaxRate", rate);
        h.insert("STaxVal", tax);
        return h;
    };
    bill(1, 93, QStringLiteral("WS"), 1, QDate(2017, 6, 1), 1, head(5, 5), {line(10, 10, "2", 0, 0)});
    bill(2, 93, QStringLiteral("WS"), 2, QDate(2017, 6, 2), 1, head(5, 5), {line(10, 10, "2", 0, 0)});
    bill(3, 93, QStringLiteral("WS"), 3, QDate(2017, 6, 2), 1, head(2.5, 2.5),
         {line(4, 10, "2", 0, 0, {{"SGSTVal", 1.0}}), line(6, 10, "2", 0, 0, {{"SGSTVal", 1.5}})});
    const TaxRegister::Result res = TaxRegister::Run(st(), params(1), choice);
    ASSERT_EQ(res.rows.size(), 3);
    const auto cell = [&](qsizetype row, const QString& key) {
        for (qsizetype c = 0; c < res.columns.size(); ++c)
            if (res.columns[c].caption + QLatin1Char('/') + res.headingRow[c] == key)
                return res.rows[row][c];
        return QStringLiteral("?");
    };
    const struct {
        const char* basic;
        const char* value;
        const char* net;
    } expected[] = {{"100.00", "5.00", "105.00"}, {"100.00", "0.00", "105.00"}, {"0.00", "4.00", "102.50"}};
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(i, "TAX 5/Basic"), QString::fromLatin1(expected[i].basic));
        EXPECT_EQ(cell(i, "TAX 5/Value"), QString::fromLatin1(expected[i].value));
        EXPECT_EQ(cell(i, "Net Amount/Value"), QString::fromLatin1(expected[i].net));
    }
}

// A bill without lines has no row, wherever it stands among the others; the
// progress counts it with the bills and ends full.
TEST_P(TaxRegisterTest, BillWithoutLinesHasNoRow)
{
    period();
    bill(9, 93, QStringLiteral("WS"), 7, QDate(2017, 5, 10), 5001, header(100), {});
    bill(10, 93, QStringLiteral("WS"), 8, QDate(2017, 7, 31), 5001, header(100), {});
    QList<std::pair<long long, long long>> steps;
    const TaxRegister::Result r = TaxRegister::Run(st(), params(1), choice, [&](long long done, long long total) {
        steps.append({done, total});
    });
    QStringList docNos, serials;
    for (const QStringList& row : r.rows) {
        serials << row[0];
        docNos << row[2];
    }
    EXPECT_EQ(docNos, (QStringList{"WS1", "3", "WS2"}));
    EXPECT_EQ(serials, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(r.bills, 3);
    EXPECT_EQ(r.totals.constLast(), QStringLiteral("733.00"));
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.constLast(), (std::pair<long long, long long>(5, 5)));
}

// The window reads the first bills, shows them and reads the rest: bills of
// one day on either side of the first part's end, a bill without lines and
// purchases of one supplier's bill date give the rows and totals of the run
// read at once, however many bills come first.
TEST_P(TaxRegisterTest, FirstBillsThenTheRestGiveTheWholeRun)
{
    period();
    bill(11, 93, QStringLiteral("WS"), 11, QDate(2017, 5, 10), 5002, header(1), {line(3, 10, "1", 5, 1.5)});
    bill(12, 93, QStringLiteral("WS"), 12, QDate(2017, 5, 10), 5001, header(), {});
    bill(13, 93, QStringLiteral("WS"), 13, QDate(2017, 5, 9), 5001, header(), {line(1, 10, "1", 12.5, 1.25)});
    bill(14, 93, QStringLiteral("WS"), 14, QDate(2017, 5, 10), 5001, header(), {line(2, 10, "2", 2, 0.4)});
    for (long long id : {5, 14})
        yr().exec("UPDATE SP SET BillDate = ? WHERE SPId = ?", {QDate(2017, 5, 3), id});
    bill(15, 92, QStringLiteral("P"), 2, QDate(2017, 5, 12), 5002, with(header(), "BillDate", QDate(2017, 5, 3)),
         {line(1, 50, "2", 2, 1)});
    bill(16, 92, QStringLiteral("P"), 3, QDate(2017, 5, 2), 5001, with(header(), "BillDate", QDate(2017, 5, 4)),
         {line(2, 100, "1", 5, 10)});
    for (int kind : {1, 2}) {
        const TaxRegister::Result whole = TaxRegister::Run(st(), params(kind), choice);
        // Seven sales bills, one of them without lines; three purchases.
        ASSERT_EQ(whole.rows.size(), kind == 1 ? 6 : 3);
        for (qsizetype first : {1, 2, 3, 4, 20}) {
            SCOPED_TRACE(QStringLiteral("kind %1, first %2").arg(kind).arg(first).toStdString());
            QList<std::pair<long long, long long>> progress;
            TaxRegister::Walk w(st(), params(kind), choice, [&](long long done, long long total) {
                progress.append({done, total});
            });
            w.first(first);
            const TaxRegister::Result& r = w.result();
            EXPECT_EQ(w.complete(), first > (kind == 1 ? 7 : 3));
            ASSERT_LE(r.rows.size(), first);
            for (qsizetype i = 0; i < r.rows.size(); ++i)
                EXPECT_EQ(r.rows.at(i), whole.rows.at(i));
            EXPECT_EQ(r.totals.isEmpty(), !w.complete());
            w.rest();
            EXPECT_TRUE(w.complete());
            EXPECT_EQ(r.bills, whole.bills);
            ASSERT_EQ(r.rows.size(), whole.rows.size());
            for (qsizetype i = 0; i < r.rows.size(); ++i)
                EXPECT_EQ(r.rows.at(i), whole.rows.at(i));
            EXPECT_EQ(r.totals, whole.totals);
            EXPECT_EQ(r.headingRow, whole.headingRow);
            ASSERT_FALSE(progress.isEmpty());
            EXPECT_EQ(progress.constLast().first, progress.constLast().second);
        }
    }
}

// Bills saved out of their dates' order, each with lines saved apart from
// its serial order: every bill keeps its own lines' amounts, in date order,
// read whole and after a first page.
TEST_P(TaxRegisterTest, BillsSavedOutOfTheirDatesOrderKeepTheirOwnLines)
{
    bill(21, 93, QStringLiteral("WS"), 21, QDate(2017, 7, 20), 1, header(),
         {line(2, 10, "1", 0, 0, {{"SrNo", 2}}), line(3, 5, "1", 0, 0, {{"SrNo", 1}})});
    bill(22, 93, QStringLiteral("WS"), 22, QDate(2017, 5, 2), 1, header(1), {line(1, 7, "1", 0, 0)});
    bill(23, 93, QStringLiteral("WS"), 23, QDate(2017, 6, 10), 1, header(),
         {line(4, 2.5, "1", 0, 0), line(1, 1, "1", 2.5, 0.05), line(6, 0.5, "1", 0, 0)});
    bill(24, 93, QStringLiteral("WS"), 24, QDate(2017, 5, 2), 1, header(), {line(5, 3, "1", 0, 0)});
    struct Shown {
        const char *date, *no, *qty, *amount, *net;
    };
    const Shown expected[] = {{"02-May-2017", "WS22", "1.00", "7.00", "8.00"},
                              {"02-May-2017", "WS24", "5.00", "15.00", "15.00"},
                              {"10-Jun-2017", "WS23", "11.00", "14.00", "14.05"},
                              {"20-Jul-2017", "WS21", "5.00", "35.00", "35.00"}};
    for (const qsizetype first : {0, 1, 3}) {
        SCOPED_TRACE(first);
        TaxRegister::Walk w(st(), params(1), choice);
        if (first > 0)
            w.first(first);
        w.rest();
        const TaxRegister::Result& r = w.result();
        ASSERT_EQ(r.rows.size(), 4);
        for (qsizetype i = 0; i < 4; ++i) {
            const QStringList row = r.rows.at(i);
            EXPECT_EQ(row[1], QString::fromLatin1(expected[i].date));
            EXPECT_EQ(row[2], QString::fromLatin1(expected[i].no));
            EXPECT_EQ(row[6], QString::fromLatin1(expected[i].qty));
            EXPECT_EQ(row[8], QString::fromLatin1(expected[i].amount));
            EXPECT_EQ(row.constLast(), QString::fromLatin1(expected[i].net));
        }
        EXPECT_EQ(r.totals.constLast(), QStringLiteral("72.05"));
    }
}

// Another workstation changes a bill (its footer and its lines) and deletes
// another while the register is between its read of the bills and its read
// of their lines: the run, whole or its first part, shows each bill whole as
// it stood when the read began; the next run shows the save.
TEST_P(TaxRegisterTest, BillsSavedBetweenTheTwoReadsShowAsTheyStood)
{
    const auto make = [&] {
        for (const char* t : {"SPDet", "SP"})
            yr().execute(QStringLiteral("DELETE FROM %1 WHERE SPId BETWEEN 31 AND 33").arg(QLatin1String(t)));
        bill(31, 93, QStringLiteral("WS"), 31, QDate(2017, 5, 2), 1, header(1),
             {line(2, 10, "1", 0, 0), line(3, 5, "1", 0, 0)});
        bill(32, 93, QStringLiteral("WS"), 32, QDate(2017, 5, 3), 1, header(), {line(1, 7, "1", 0, 0)});
        bill(33, 93, QStringLiteral("WS"), 33, QDate(2017, 5, 4), 1, header(), {line(5, 3, "1", 0, 0)});
    };
    const auto save = [](Connection& cn) {
        TaxBills::changeOneDeleteOne(cn, 31, line(9, 9, "1", 0, 0, {{"SPDetId", 901}}), QStringLiteral("AddOthVal"), 50,
                                     32);
    };
    make();
    const TaxRegister::Result before = TaxRegister::Run(st(), params(1), choice);
    ASSERT_EQ(before.rows.size(), 3);
    ASSERT_EQ(before.rows.at(0).constLast(), QStringLiteral("36.00"));
    for (const qsizetype first : {0, 2}) {
        SCOPED_TRACE(first);
        make();
        TaxRegister::Walk w(st(), params(1), choice);
        {
            const SavedBetweenReads other(st(), save);
            if (first > 0) {
                w.first(first);
                EXPECT_FALSE(w.complete());
            }
            w.rest();
            EXPECT_TRUE(other.saved());
        }
        const TaxRegister::Result& r = w.result();
        EXPECT_EQ(r.bills, before.bills);
        ASSERT_EQ(r.rows.size(), before.rows.size());
        for (qsizetype i = 0; i < r.rows.size(); ++i)
            EXPECT_EQ(r.rows.at(i), before.rows.at(i));
        EXPECT_EQ(r.totals, before.totals);
        EXPECT_EQ(yr().transactionDepth(), 0);
        if (yr().isServer())
            EXPECT_TRUE(yr().value(QStringLiteral("SELECT now() = statement_timestamp()")).toBool())
                << "a transaction was left open";
        const TaxRegister::Result after = TaxRegister::Run(st(), params(1), choice);
        ASSERT_EQ(after.rows.size(), 2);
        EXPECT_EQ(after.rows.at(0).constLast(), QStringLiteral("131.00"));
        EXPECT_EQ(after.rows.at(1).at(2), QStringLiteral("WS33"));
    }
}

// The parties of a register are looked up in slices bound to a few sizes (a
// slice padded with its last id): every party comes once, with its own name
// and numbers, whatever the slice's size and in whatever order the look-ups
// of different sizes come.
TEST_P(TaxRegisterTest, PartiesLookedUpInSlicesOfEverySize)
{
    {
        Transaction t(mst());
        for (long long id = 9001; id <= 9501; ++id) {
            TestAccount(mst()).id(id).name(QStringLiteral("Party %1").arg(id)).insert();
            if (id % 2 == 0)
                TestAccountDetail(mst())
                    .actId(id)
                    .set(QStringLiteral("BSTNo"), QStringLiteral("L%1").arg(id))
                    .set(QStringLiteral("CSTNo"), QStringLiteral("C%1").arg(id))
                    .insert();
        }
        t.commit();
    }
    for (const int n : {1, 8, 9, 33, 500, 129, 501, 32, 2}) {
        SCOPED_TRACE(n);
        QSet<long long> ids;
        for (long long id = 9001; id < 9001 + n; ++id)
            ids.insert(id);
        ids.insert(77777);  // no such party
        const QHash<long long, TaxParties::Text> found = TaxParties::Accounts(mst(), ids, QStringLiteral("test "));
        ASSERT_EQ(found.size(), n);
        for (long long id = 9001; id < 9001 + n; ++id) {
            const TaxParties::Text t = found.value(id);
            EXPECT_EQ(t.name, QStringLiteral("Party %1").arg(id));
            EXPECT_EQ(t.lst, id % 2 == 0 ? QStringLiteral("L%1").arg(id) : QString());
            EXPECT_EQ(t.cst, id % 2 == 0 ? QStringLiteral("C%1").arg(id) : QString());
        }
    }
    for (const qsizetype n : {1, 8, 9, 32, 33, 128, 129, 499, 500})
        EXPECT_GE(TaxParties::BoundIds(n), n);
    EXPECT_EQ(TaxParties::BoundIds(1), 8);
    EXPECT_EQ(TaxParties::BoundIds(129), 500);
}

TEST(TaxRegisterRules, HeadingsOfTheKindsAndTheParty)
{
    TaxRegister::Params p = params(1);
    EXPECT_EQ(TaxRegister::Heading(p),
              QStringLiteral("Tax Summery Report of Sales From :- 01-May-2017  TO :- 31-Jul-2017"));
    p.lngPartyId = 5001;
    p.strPartyName = QStringLiteral("Rama Medicals");
    p.intOptType = 4;
    EXPECT_EQ(TaxRegister::Heading(p),
              QStringLiteral(
                  "Tax Summery Report of Purchase Return Of Rama Medicals From :- 01-May-2017  TO :- 31-Jul-2017"));
    p.intOptType = 9;
    p.lngPartyId = 0;
    EXPECT_EQ(TaxRegister::Heading(p), QStringLiteral("Tax Summery Report of  From :- 01-May-2017  TO :- 31-Jul-2017"));
}

// The choice as the dialog stores it comes back whole; rates left empty
// head their columns with "TAX " alone.
TEST_P(TaxRegisterTest, ColumnChoiceIsSavedWholeAndRead)
{
    TaxDetails::Row r;
    r.set(QStringLiteral("party"), 1);
    r.set(QStringLiteral("Vat4Bas"), 1);
    r.set(QStringLiteral("totQty"), 1);
    r.tax[0] = 12.5;
    TaxDetails::Save(yr(), r);
    EXPECT_EQ(yr().value("SELECT count(*) FROM TaxDetails").toInt(), 1);
    const TaxDetails::Row back = TaxDetails::Read(yr());
    EXPECT_TRUE(back.exists);
    EXPECT_TRUE(back.shown(QStringLiteral("Party")));
    EXPECT_TRUE(back.shown(QStringLiteral("TotQty")));
    EXPECT_FALSE(back.shown(QStringLiteral("DocDate")));
    EXPECT_EQ(back.tax[0], 12.5);
    EXPECT_EQ(back.tax[1], 0.0);
    EXPECT_TRUE(yr().value("SELECT SMan FROM TaxDetails").isNull());
    QStringList captions;
    for (const TaxRegister::Column& c : TaxRegister::Columns(back, params(1), 0))
        captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"Party", "Total Qty", "TAX 12.5"}));

    yr().exec("UPDATE TaxDetails SET Tax1 = NULL");
    captions.clear();
    for (const TaxRegister::Column& c : TaxRegister::Columns(TaxDetails::Read(yr()), params(1), 0))
        captions << c.caption;
    EXPECT_EQ(captions.constLast(), QStringLiteral("TAX "));
}

INSTANTIATE_BOTH_BACKENDS(TaxRegisterTest);

}  // namespace
