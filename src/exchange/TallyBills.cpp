/*
 * Turns the bills of one document kind within a date range into voucher XML for Tally. Write runs
 * one query over bill heads and their lines, gathers its sorted rows into Bill values with the
 * line amounts worked out on the way, builds the repeated XML blocks once, and then has a Writer
 * put out each bill. A voucher runs header, party entry, tax entries, round-off, additions,
 * deductions, then an inventory entry per line. The query's column list and the enum of its places
 * must stay in step, and one purchase flag sets signs and sides throughout.
 */
#include "exchange/TallyBills.h"

#include "core/BillAmountColumns.h"
#include "core/FileStatement.h"
#include "core/LibFun01.h"

#include <algorithm>
#include <optional>

namespace TallyBills {

namespace {

// Document ids compared as text with the bill's DocId. In header() they decide the voucher type
// name and nothing else: signs, sides and ledgers follow the purchase flag.
const QStringList kPurchaseKinds{
    QStringLiteral("1"),   QStringLiteral("6"),   QStringLiteral("8"),   QStringLiteral("13"),  QStringLiteral("86"),
    QStringLiteral("92"),  QStringLiteral("107"), QStringLiteral("109"), QStringLiteral("111"), QStringLiteral("113"),
    QStringLiteral("115"), QStringLiteral("117"), QStringLiteral("119"), QStringLiteral("121"), QStringLiteral("123"),
    QStringLiteral("134"), QStringLiteral("150"), QStringLiteral("151"), QStringLiteral("170"), QStringLiteral("225"),
    QStringLiteral("229"), QStringLiteral("273")};

// Every amount of a bill's block in its shortest form.
QString num(double v) { return QString::fromLatin1(TallyXml::number(v)); }
// The same digits as num() but as bytes, ready to be joined with a unit's UTF-8 name or handed to
// TallyXml::pair.
QByteArray num8(double v) { return TallyXml::number(v); }
// As the amount's two-decimal text reads back.
double round2(double v) { return LibFun01::RoundAmount(v, 2); }
// A Null date column reads as an invalid QDate, which formats to an empty string, so its element
// is written with no text.
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// The query's columns: the bill's head, then its line's.
const char* const kColumns[] = {"SP.SPId",        "SP.DocId",       "SP.DocDate",     "SP.DocPref",     "SP.DocNo",
                                "SP.DocRmk",      "SP.Act1Id",      "SP.Act2Id",      "SP.DispThrough", "SP.DispDocNo",
                                "SP.Destination", "SP.IssDate",     "SP.IssTime",     "SP.RemvDate",    "SP.DcNo",
                                "SP.PODate",      "SP.PONo",        "SP.RoundUp",     "SP.TOTVal",      "SP.AddOthVal",
                                "SP.STaxVal",     "SP.DiscVal",     "SP.LessOthVal",  "SPDet.PrdId",    "SPDet.UnitId",
                                "SPDet.Qty",      "SPDet.Rate",     "SPDet.Disc1Val", "SPDet.Disc3Val", "SPDet.ExRate",
                                "SPDet.ExPUnit",  "SPDet.SGSTRate", "SPDet.SGSTVal",  "SPDet.IGSTRate", "SPDet.IGSTVal",
                                "SPDet.CESSVal",  "SPDet.ExVal"};
enum Column {
    SPId,
    DocId,
    DocDate,
    DocPref,
    DocNo,
    DocRmk,
    Act1Id,
    Act2Id,
    DispThrough,
    DispDocNo,
    Destination,
    IssDate,
    IssTime,
    RemvDate,
    DcNo,
    PODate,
    PONo,
    RoundUp,
    TOTVal,
    AddOthVal,
    STaxVal,
    DiscVal,
    LessOthVal,
    HeadColumns,  // the line's from here
    PrdId = HeadColumns,
    UnitId,
    Qty,
    Rate,
    Disc1Val,
    Disc3Val,
    ExRate,
    ExPUnit,
    SGSTRate,
    SGSTVal,
    IGSTRate,
    IGSTVal,
    CESSVal,
    ExVal,
    Columns
};
// Catches a name added to one list and not the other. Two names swapped in one list still pass,
// and each would then read the other's value.
static_assert(std::size(kColumns) == Columns);

// A line as its entries need it, read from the query's row once.
struct Line {
    // Ids, turned into names through Names when the line is written.
    long long product = 0, unit = 0;
    double qty = 0, rate = 0;
    // taxable is the item's own value, gross is that plus the line's tax, and amount is the line's
    // share of the party's total.
    double taxable = 0, gross = 0, amount = 0;
    // The tax groups' values and rates in kTaxes' order; a missing rate
    // (Null) puts the line in none of its group's ledgers.
    double taxValue[4] = {};
    // One slot fewer than taxValue: the cess is the last group and has no rate, so index 3 must
    // not be used here.
    std::optional<double> taxRate[3];
};

// A bill's head with its lines in SrNo order. The head stays as QVariant so that Null can be told
// from 0, which sum() and the round-off test depend on. The footer is the bill-level part of the
// total, added once to the lines' amounts.
struct Bill {
    QVariant head[HeadColumns];
    double footer = 0;
    QList<Line> lines;
    long long id() const { return head[SPId].toLongLong(); }
    QString text(Column c) const { return head[c].toString(); }
    QDate date(Column c) const { return head[c].toDate(); }
    // Null when any of the columns is Null.
    QVariant sum(std::initializer_list<Column> columns) const
    {
        // Works like + in SQL: 100 and 20 give 120, but 100 and Null give Null, and the caller
        // then writes no entry at all.
        double s = 0;
        for (Column c : columns) {
            const QVariant& v = head[c];
            if (v.isNull())
                return {};
            s += v.toDouble();
        }
        return s;
    }
};

// Where a tax's rate and value sit in the row, and which rates have a ledger of their own. A value
// at another rate goes to the group's Others ledger.
struct TaxGroup {
    int rateColumn;  // -1: the cess, never split
    int valueColumn;
    QList<double> rates;  // empty: the cess
    QString ledger;       // "CGST", "SGST", "IGST", "CESS"
};

// The place in this table is also the index into a line's taxValue and taxRate, so a group with a
// rate must come before the cess. CGST is read from the ExRate and ExPUnit columns.
const TaxGroup kTaxes[] = {{ExRate, ExPUnit, {2.5, 6, 9, 14}, QStringLiteral("CGST")},
                           {SGSTRate, SGSTVal, {2.5, 6, 9, 14}, QStringLiteral("SGST")},
                           {IGSTRate, IGSTVal, {5, 12, 18, 28}, QStringLiteral("IGST")},
                           {-1, CESSVal, {}, QStringLiteral("CESS")}};

// The flags of a bill's header, all "No" but ISINVOICE and ISVATDUTYPAID.
const char* const kFlags[] = {"USEFOREXCISE",
                              "ISFORJOBWORKIN",
                              "ALLOWCONSUMPTION",
                              "USEFORINTEREST",
                              "USEFORGAINLOSS",
                              "USEFORGODOWNTRANSFER",
                              "USEFORCOMPOUND",
                              "USEFORSERVICETAX",
                              "ISEXCISEVOUCHER",
                              "EXCISETAXOVERRIDE",
                              "USEFORTAXUNITTRANSFER",
                              "EXCISEOPENING",
                              "USEFORFINALPRODUCTION",
                              "ISTDSOVERRIDDEN",
                              "ISTCSOVERRIDDEN",
                              "ISTDSTCSCASHVCH",
                              "INCLUDEADVPYMTVCH",
                              "ISSUBWORKSCONTRACT",
                              "ISVATOVERRIDDEN",
                              "IGNOREORIGVCHDATE",
                              "ISSERVICETAXOVERRIDDEN",
                              "ISISDVOUCHER",
                              "ISEXCISEOVERRIDDEN",
                              "ISEXCISESUPPLYVCH",
                              "ISGSTOVERRIDDEN",
                              "GSTNOTEXPORTED",
                              "ISVATPRINCIPALACCOUNT",
                              "ISSHIPPINGWITHINSTATE",
                              "ISCANCELLED",
                              "HASCASHFLOW",
                              "ISPOSTDATED",
                              "USETRACKINGNUMBER",
                              "ISINVOICE",
                              "MFGJOURNAL",
                              "HASDISCOUNTS",
                              "ASPAYSLIP",
                              "ISCOSTCENTRE",
                              "ISSTXNONREALIZEDVCH",
                              "ISEXCISEMANUFACTURERON",
                              "ISBLANKCHEQUE",
                              "ISVOID",
                              "ISONHOLD",
                              "ORDERLINESTATUS",
                              "VATISAGNSTCANCSALES",
                              "VATISPURCEXEMPTED",
                              "ISVATRESTAXINVOICE",
                              "VATISASSESABLECALCVCH",
                              "ISVATDUTYPAID",
                              "ISDELIVERYSAMEASCONSIGNEE",
                              "ISDISPATCHSAMEASCONSIGNOR",
                              "ISDELETED",
                              "CHANGEVCHMODE"};

// The runs of lines that are the same in every bill of a kind (a sale or a
// purchase), made once: a month writes them tens of thousands of times.
struct Runs {
    // The blocks depend on the purchase flag alone, so it must be the same one the Writer gets.
    // They are pasted in whole, which fixes their indentation here.
    explicit Runs(bool purchase)
    {
        flags = TallyXml::made([](TallyXml& x) {
            for (const char* f : kFlags) {
                // The view compares the characters; comparing the bare pointers would compare
                // addresses.
                const QByteArrayView tag(f);
                x.flag(6, f, tag == "ISINVOICE" || tag == "ISVATDUTYPAID");
            }
        });
        // An entry's empty lists; a bill's entry has its allocation in place of BILLALLOCATIONS.LIST.
        const auto lists = [](std::size_t from, std::size_t to) {
            // The range leaves out its end, so lists(0, bill) and lists(bill + 1, size) together
            // skip just the tag at bill.
            return TallyXml::made([&](TallyXml& x) {
                for (std::size_t i = from; i < to; ++i)
                    x.blankPairs(8, {TallyXml::standardListTags()[i]}, 7);
            });
        };
        const auto& tags = TallyXml::standardListTags();
        // Place of the bill allocation among the standard tags. Were the tag not in the list, this
        // would equal the size: the block before would hold every tag and the block after would be
        // empty.
        const std::size_t bill =
            std::size_t(std::find_if(tags.begin(), tags.end(),
                                     [](const char* t) { return QByteArrayView(t) == "BILLALLOCATIONS.LIST"; }) -
                        tags.begin());
        entryLists = lists(0, tags.size());
        listsBeforeBill = lists(0, bill);
        listsAfterBill = lists(bill + 1, tags.size());
        itemFlags = TallyXml::made([&](TallyXml& x) {
            // The item stands on the other side from the party: Yes for a purchase and No for a
            // sale, where the party's entry has the reverse.
            x.flag(8, "ISDEEMEDPOSITIVE", purchase);
            x.flag(8, "ISLASTDEEMEDPOSITIVE", purchase);
            x.values(8,
                     {"ISAUTONEGATE", "ISCUSTOMSCLEARANCE", "ISTRACKCOMPONENT", "ISTRACKPRODUCTION", "ISPRIMARYITEM",
                      "ISSCRAP"},
                     "No");
        });
        // Leaves BATCHALLOCATIONS.LIST open. inventory() adds the batch's amount and quantities,
        // and batchTail closes it.
        batchHead = TallyXml::made([](TallyXml& x) {
            x.line(8, "<BATCHALLOCATIONS.LIST>");
            for (const char* t :
                 {"<GODOWNNAME>Main Location</GODOWNNAME>", "<BATCHNAME>Primary Batch</BATCHNAME>", "<INDENTNO />",
                  "<ORDERNO />", "<TRACKINGNUMBER />", "<DYNAMICCSTISCLEARED>No</DYNAMICCSTISCLEARED>"})
                x.line(10, t);
        });
        // Closes the batch and opens ACCOUNTINGALLOCATIONS.LIST, which stays open for the amount
        // that inventory() writes next.
        batchTail = TallyXml::made([&](TallyXml& x) {
            x.blankPairs(10, {"ADDITIONALDETAILS.LIST", "VOUCHERCOMPONENTLIST.LIST"}, 8);
            x.line(8, "</BATCHALLOCATIONS.LIST>");
            x.line(8, "<ACCOUNTINGALLOCATIONS.LIST>");
            x.line(10, "<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">");
            x.line(10, "<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>");
            x.line(10, "</OLDAUDITENTRYIDS.LIST>");
            // The items' value goes to one of these two fixed ledgers, whatever account Act2Id
            // names. That account takes the round-off, additions and deductions.
            x.line(10,
                   purchase ? "<LEDGERNAME>Purchase Account</LEDGERNAME>" : "<LEDGERNAME>Sales Account</LEDGERNAME>");
            x.line(10, "<GSTCLASS />");
            x.flag(10, "ISDEEMEDPOSITIVE", purchase);
            x.line(10, "<LEDGERFROMITEM>No</LEDGERFROMITEM>");
            x.line(10, "<REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>");
            x.line(10, "<ISPARTYLEDGER>No</ISPARTYLEDGER>");
            x.flag(10, "ISLASTDEEMEDPOSITIVE", purchase);
        });
        // Closes both the accounting allocation that batchTail opened and the inventory entry that
        // inventory() opened, so it has to come last.
        inventoryTail = TallyXml::made([](TallyXml& x) {
            for (const char* list : TallyXml::standardListTags())
                x.blankPairs(10, {list}, 8);
            x.line(8, "</ACCOUNTINGALLOCATIONS.LIST>");
            x.blankPairs(8,
                         {"DUTYHEADDETAILS.LIST", "SUPPLEMENTARYDUTYHEADDETAILS.LIST", "TAXOBJECTALLOCATIONS.LIST",
                          "REFVOUCHERDETAILS.LIST", "EXCISEALLOCATIONS.LIST", "EXPENSEALLOCATIONS.LIST"},
                         7);
            x.line(6, "</ALLINVENTORYENTRIES.LIST>");
        });
    }
    // listsBeforeBill, an allocation and listsAfterBill together take the place of entryLists in
    // an entry that refers to its bill.
    QByteArray flags, entryLists, listsBeforeBill, listsAfterBill, itemFlags, batchHead, batchTail, inventoryTail;
};

// Writes one bill as one voucher. It keeps references and copies nothing but the flag, so what it
// is given must outlive it; Write makes it and runs it within a single statement.
class Writer {
public:
    Writer(TallyXml& x, const Bill& b, bool purchase, const Runs& r,
           const QHash<long long, TallyVouchers::Account>& accounts, const Names& names, const AppState& st,
           const std::function<void()>& lineDone)
        : x(x), b(b), purchase(purchase), r(r), accounts(accounts), names(names), st(st), lineDone(lineDone)
    {
    }

    // Writes the whole voucher; header() opens the VOUCHER element and this closes it. For a sale
    // of 1000 with 180 tax the party gets -1180, the tax 180 and the item 1000, which add up to
    // nothing; a purchase has each sign turned.
    void run()
    {
        // An id that is not in accounts yields a default Account rather than an error, so the bill
        // is still written.
        const TallyVouchers::Account party = accounts.value(b.head[Act1Id].toLongLong());
        const QString book = accounts.value(b.head[Act2Id].toLongLong()).name;
        // Rounded once, after adding: three lines of 10.004 make 30.012 and so 30.01, where
        // rounding each line first would give 30.00.
        double amount = b.footer;
        for (const Line& l : b.lines)
            amount += l.amount;
        amount = round2(amount);
        header(party);
        // A sale credits what the bill is made of and debits the party; a
        // purchase the other way round.
        const double s = purchase ? -1 : 1;
        entry({party.name, !purchase, true, -s * amount, Extra::Bill});
        taxes();
        // The column keeps its own sign, so -0.40 on a sale is written as -0.4. A value such as
        // 0.004 passes this test, rounds to 0 and reaches entry() as a round-off without sides.
        if (const QVariant& round = b.head[RoundUp]; !round.isNull() && round.toDouble() != 0)
            entry({book, purchase, false, s * round2(round.toDouble()), Extra::RoundOff});
        // Three head values share one entry: 100, 20 and 5 on a sale become 125 under the book's
        // ledger. A Null among them, or a total of zero or less, writes none.
        if (const QVariant a = b.sum({TOTVal, AddOthVal, STaxVal}); !a.isNull() && a.toDouble() > 0)
            entry({book, purchase, false, s * round2(a.toDouble()), Extra::None});
        // Signed against the additions: 30 and 20 taken off a sale become -50, off a purchase 50.
        if (const QVariant d = b.sum({LessOthVal, DiscVal}); !d.isNull() && d.toDouble() > 0)
            entry({book, purchase, false, -s * round2(d.toDouble()), Extra::VatExp});
        // The lines come after every ledger entry. The callback is tested first because calling an
        // empty std::function throws.
        for (const Line& l : b.lines) {
            inventory(l);
            if (lineDone)
                lineDone();
        }
        x.blankPairs(6, {"PAYROLLMODEOFPAYMENT.LIST", "ATTDRECORDS.LIST", "TEMPGSTRATEDETAILS.LIST"}, 6);
        x.line(6, "</VOUCHER>");
    }

private:
    // What an entry has beyond the common part: Bill adds an allocation to the bill's reference,
    // RoundOff and VatExp repeat the amount as VATEXPAMOUNT, and RoundOff may drop its sides.
    enum class Extra { None, Bill, RoundOff, VatExp };
    // The amount already carries its sign, and positive is given apart from it; entry() writes
    // both as they are and derives neither from the other.
    struct Entry {
        QString ledger;
        bool positive, partyLedger;
        double amount;
        Extra extra;
    };

    // Prefix and number with nothing between them, so "AB/" and "15" give "AB/15". The header and
    // the bill allocations both take it from here, which keeps them naming the same bill. Not
    // escaped: callers pass it through TallyXml::text.
    QString reference() const { return b.text(DocPref) + b.text(DocNo); }

    void header(const TallyVouchers::Account& party)
    {
        const QString date = ymd(b.date(DocDate));
        const QString company = TallyXml::text(st.gstrCompName);
        const QString companyState = TallyXml::text(st.gstrCompState);
        const QString secondLine = party.add2 + QLatin1Char(' ') + party.city;
        x.line(6, "<VOUCHER>");
        x.line(6, "<ADDRESS.LIST TYPE=\"String\">");
        for (const QString& a :
             purchase ? QStringList{party.add1, party.add2, party.city} : QStringList{party.add1, secondLine})
            x.tagged(8, "ADDRESS", a);
        x.line(6, "</ADDRESS.LIST>");
        x.line(6, "<BASICBUYERADDRESS.LIST TYPE=\"String\">");
        for (const QString& a :
             purchase ? QStringList{party.add1, secondLine, party.city} : QStringList{party.add1, secondLine})
            x.tagged(8, "BASICBUYERADDRESS", a);
        x.line(6, "</BASICBUYERADDRESS.LIST>");
        x.line(6, "<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">");
        x.line(8, "<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>");
        x.line(6, "</OLDAUDITENTRYIDS.LIST>");
        x.tagged(6, "DATE", date);
        if (purchase)
            x.tagged(6, "REFERENCEDATE", date);
        x.line(6, "<GUID></GUID>");
        x.tagged(6, "STATENAME", party.state);
        x.tagged(6, "NARRATION", purchase ? TallyXml::name(b.text(DocRmk)) : TallyXml::text(b.text(DocRmk)));
        x.line(6, "<COUNTRYOFRESIDENCE>India</COUNTRYOFRESIDENCE>");
        x.tagged(6, "PARTYNAME", party.name);
        const QString kind = b.text(DocId);
        x.line(6, purchase || kPurchaseKinds.contains(kind) ? "<VOUCHERTYPENAME>PURCHASE BILL</VOUCHERTYPENAME>"
                                                            : "<VOUCHERTYPENAME>SALES BILL</VOUCHERTYPENAME>");
        // Each bill is numbered and keyed as itself, so that an import keeps
        // every bill apart.
        const QString ref = TallyXml::text(reference());
        x.tagged(6, "REFERENCE", ref);
        x.tagged(6, "VOUCHERNUMBER", ref);
        x.tagged(6, "PARTYLEDGERNAME", party.name);
        x.tagged(6, "BASICBASEPARTYNAME", party.name);
        for (const char* l : {"<CSTFORMISSUETYPE />", "<CSTFORMRECVTYPE />", "<FBTPAYMENTTYPE>Default</FBTPAYMENTTYPE>",
                              "<PERSISTEDVIEW>Invoice Voucher View</PERSISTEDVIEW>"})
            x.line(6, l);
        x.tagged(6, "PLACEOFSUPPLY", companyState);
        if (!purchase)
            x.tagged(6, "BASICSHIPPEDBY", TallyXml::text(b.text(DispThrough)));
        // The company is the buyer on a purchase and the party is on a sale; the consignee's state
        // below follows the same rule.
        x.tagged(6, "BASICBUYERNAME", purchase ? company : party.name);
        if (!purchase) {
            x.tagged(6, "BASICSHIPDOCUMENTNO", TallyXml::text(b.text(DispDocNo)));
            x.tagged(6, "BASICFINALDESTINATION", TallyXml::text(b.text(Destination)));
        }
        // IssTime serves both stamps, invoice and removal; their dates alone differ.
        const QString at = QStringLiteral(" at ") + TallyXml::text(b.text(IssTime));
        const auto dmy = [this](Column c) { return b.date(c).toString(QStringLiteral("dd-MMM-yyyy")); };
        x.tagged(6, "BASICDATETIMEOFINVOICE", dmy(IssDate) + at);
        x.tagged(6, "BASICDATETIMEOFREMOVAL", dmy(RemvDate) + at);
        x.line(6, "<VCHGSTCLASS />");
        x.tagged(6, "CONSIGNEESTATENAME", purchase ? companyState : party.state);
        x.values(6, {"DIFFACTUALQTY", "ISMSTFROMSYNC", "ASORIGINAL", "AUDITED", "FORJOBCOSTING", "ISOPTIONAL"}, "No");
        x.tagged(6, "EFFECTIVEDATE", date);
        x.block(r.flags);
        x.line(6, purchase ? "<ALTERID>2</ALTERID>" : "<ALTERID>1</ALTERID>");
        x.pair(6, "MASTERID", QByteArray::number(b.id()));
        // The id is padded to 12 digits, so kind 92 and bill 4511 give 92000000004511. Without the
        // padding, kind 9 with bill 21 and kind 92 with bill 1 would both give 921.
        x.tagged(6, "VOUCHERKEY", kind + QStringLiteral("%1").arg(b.id(), 12, 10, QLatin1Char('0')));
        x.blankPairs(6,
                     {"EXCLUDEDTAXATIONS.LIST", "OLDAUDITENTRIES.LIST", "ACCOUNTAUDITENTRIES.LIST", "AUDITENTRIES.LIST",
                      "DUTYHEADDETAILS.LIST", "SUPPLEMENTARYDUTYHEADDETAILS.LIST"},
                     6);
        // Delivery note and order details are filled in for a sale; a purchase has the same two
        // lists blank at the same place.
        if (purchase) {
            x.blankPairs(6, {"INVOICEDELNOTES.LIST"}, 6);
            x.blankPairs(6, {"INVOICEORDERLIST.LIST"}, 1);
        } else {
            x.line(6, "<INVOICEDELNOTES.LIST>");
            x.tagged(8, "BASICSHIPPINGDATE", date);
            x.tagged(8, "BASICSHIPDELIVERYNOTE", TallyXml::text(b.text(DcNo)));
            x.line(6, "</INVOICEDELNOTES.LIST>");
            x.line(6, "<INVOICEORDERLIST.LIST>");
            x.tagged(8, "BASICORDERDATE", ymd(b.date(PODate)));
            x.tagged(8, "BASICPURCHASEORDERNO", TallyXml::text(b.text(PONo)));
            x.line(6, "</INVOICEORDERLIST.LIST>");
        }
        x.blankPairs(
            6,
            {"INVOICEINDENTLIST.LIST", "ATTENDANCEENTRIES.LIST", "ORIGINVOICEDETAILS.LIST", "INVOICEEXPORTLIST.LIST"},
            6);
    }

    // Writes one ledger entry, with sign, side and ledger as the caller chose them. Both forms of
    // the lists at the end keep the standard tag order.
    void entry(const Entry& e)
    {
        x.line(6, "<LEDGERENTRIES.LIST>");
        x.line(8, "<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">");
        x.line(10, "<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>");
        x.line(8, "</OLDAUDITENTRYIDS.LIST>");
        x.tagged(8, "LEDGERNAME", e.ledger);
        x.line(8, "<GSTCLASS />");
        // A round-off that rounds to nothing is written without its sides.
        const bool sided = !(e.extra == Extra::RoundOff && e.amount == 0);
        if (sided)
            x.flag(8, "ISDEEMEDPOSITIVE", e.positive);
        x.line(8, "<LEDGERFROMITEM>No</LEDGERFROMITEM>");
        x.line(8, "<REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>");
        x.flag(8, "ISPARTYLEDGER", e.partyLedger);
        const QByteArray amount = num8(e.amount);
        // Without sides the AMOUNT is left out too; the entry keeps its ledger name, plain flags
        // and empty lists.
        if (sided) {
            x.flag(8, "ISLASTDEEMEDPOSITIVE", e.positive);
            // A sale's round-off has this line whenever it has sides. A purchase's has it when the
            // written amount is negative, which means RoundUp itself was positive.
            if (e.extra == Extra::RoundOff && (!purchase || e.amount < 0))
                x.line(8, "<ISCAPVATTAXALTERED>No</ISCAPVATTAXALTERED>");
            x.pair(8, "AMOUNT", amount);
            if (e.extra == Extra::RoundOff || e.extra == Extra::VatExp)
                x.pair(8, "VATEXPAMOUNT", amount);
        }
        // The allocation stands exactly where the empty BILLALLOCATIONS.LIST would be, and carries
        // the whole amount of the entry under the bill's reference.
        if (e.extra == Extra::Bill) {
            x.block(r.listsBeforeBill);
            x.line(8, "<BILLALLOCATIONS.LIST>");
            x.tagged(10, "NAME", TallyXml::text(reference()));
            x.line(10, "<BILLTYPE>New Ref</BILLTYPE>");
            x.line(10, "<TDSDEDUCTEEISSPECIALRATE>No</TDSDEDUCTEEISSPECIALRATE>");
            x.pair(10, "AMOUNT", amount);
            x.blankPairs(10, {"INTERESTCOLLECTION.LIST", "STBILLCATEGORIES.LIST"}, 8);
            x.line(8, "</BILLALLOCATIONS.LIST>");
            x.block(r.listsAfterBill);
        } else {
            x.block(r.entryLists);
        }
        x.line(6, "</LEDGERENTRIES.LIST>");
    }

    // Adds each group's values over all lines by rate and writes one entry per ledger that has
    // something. On a sale, CGST of 45 and 30 at 9 and 4 at 3 gives "Sales CGST 9%" with 75 and
    // "Sales CGST Others" with 4.
    void taxes()
    {
        const QString side = purchase ? QStringLiteral("Purchase") : QStringLiteral("Sales");
        for (std::size_t k = 0; k < std::size(kTaxes); ++k) {
            const TaxGroup& g = kTaxes[k];
            const bool split = g.rateColumn >= 0;
            // The rates of the group in order, then the others; a line
            // without a rate falls in none.
            QList<double> sums(g.rates.size() + 1, 0.0);
            for (const Line& l : b.lines) {
                const double value = l.taxValue[k];
                // The cess has no rates, so its list has the single slot 0 and takes every line,
                // with or without a rate elsewhere.
                if (!split) {
                    sums[0] += value;
                    continue;
                }
                if (!l.taxRate[k])
                    continue;
                // The rate must equal a listed one exactly. 2.5 falls in slot 0 and 14 in slot 3;
                // 3 is not found, and its -1 is turned into the last slot, Others.
                const qsizetype at = g.rates.indexOf(*l.taxRate[k]);
                sums[at < 0 ? g.rates.size() : at] += value;
            }
            for (qsizetype i = 0; i < (split ? sums.size() : 1); ++i) {
                // Rounded before the test, so a sum of 0.004 counts as nothing and gets no entry;
                // neither does a negative sum.
                const double sum = round2(sums[i]);
                if (sum <= 0)
                    continue;
                // These texts are the ledger names themselves, such as "Sales CGST 2.5%" or
                // "Purchase IGST 18%", so changing the wording or number form points the entry at
                // another ledger.
                const QString ledger = !split ? QStringLiteral("%1 CESS").arg(side)
                                       : i < g.rates.size()
                                           ? QStringLiteral("%1 %2 %3%").arg(side, g.ledger, num(g.rates[i]))
                                           : QStringLiteral("%1 %2 Others").arg(side, g.ledger);
                // Marked as a party ledger with a bill allocation, just as the party's own entry
                // is, so tax amounts also carry the bill's reference.
                entry({ledger, purchase, true, purchase ? -sum : sum, Extra::Bill});
            }
        }
    }

    // Writes one line as a stock item. The prepared blocks open and close elements around the
    // values, so the order of calls here is what keeps the XML nested. A product or unit id
    // without a name gives empty text.
    void inventory(const Line& l)
    {
        const QByteArray item = names.products.value(l.product).toUtf8();
        // Named as the unit master names it.
        const QByteArray unit = names.units.value(l.unit).toUtf8();
        const QByteArray qty = num8(l.qty);
        const QByteArray taxable = num8((purchase ? -1 : 1) * l.taxable);
        x.line(6, "<ALLINVENTORYENTRIES.LIST>");
        x.pair(8, "STOCKITEMNAME", item);
        x.block(r.itemFlags);
        // Rate per unit, as in 120.5/Nos. The item's quantities are bare numbers, while the
        // batch's below carry the unit, as in 10 Nos.
        x.pair(8, "RATE", num8(l.rate) + '/' + unit);
        x.pair(8, "AMOUNT", taxable);
        x.pair(8, "ACTUALQTY", qty);
        x.pair(8, "BILLEDQTY", qty);
        x.block(r.batchHead);
        // The batch takes the value with tax and the other two amounts the value without it: 1000
        // with 180 tax writes 1000 for the item, 1180 here and 1000 for the accounting allocation.
        x.pair(10, "AMOUNT", num8((purchase ? -1 : 1) * l.gross));
        const QByteArray qtyUnit = qty + ' ' + unit;
        x.pair(10, "ACTUALQTY", qtyUnit);
        x.pair(10, "BILLEDQTY", qtyUnit);
        x.block(r.batchTail);
        x.pair(10, "AMOUNT", taxable);
        x.block(r.inventoryTail);
    }

    TallyXml& x;
    const Bill& b;
    const bool purchase;
    const Runs& r;
    const QHash<long long, TallyVouchers::Account>& accounts;
    const Names& names;
    const AppState& st;
    const std::function<void()>& lineDone;  // after each line's inventory entry
};

}  // namespace

// Writes the bills of one docId, with both from and to included. All matching bills are read into
// memory before the first is written.
void Write(AppState& st, TallyXml& x, int docId, const QDate& from, const QDate& to,
           const QHash<long long, TallyVouchers::Account>& accounts, const Names& names,
           const TallyVouchers::Progress& p)
{
    // This id alone makes purchases; every other one gets a sale's signs, sides and ledgers.
    const bool purchase = docId == 92;
    p.say(docId == 210 ? QStringLiteral("Sales POS ...")
          : purchase   ? QStringLiteral("Purchase ...")
                       : QStringLiteral("Sales Wholesale ..."));
    // Joined in kColumns' order, which is what lets the Column values serve as places in the row.
    QString columns;
    for (const char* c : kColumns)
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(c);
    // Each value is read straight from the statement's row by its place, a
    // bill's head once: a month holds tens of thousands of lines.
    const BillAmount::Columns amounts(kColumns);
    QList<Bill> bills;
    // The order matters: rows are grouped by comparing with the last bill, so one bill's rows must
    // come together. The inner join brings no bill that has no lines.
    FileStatement::eachRowOfALongRead(
        *st.gcnYear,
        QStringLiteral("SELECT %1 FROM SP JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND "
                       "SP.SttsId = ? AND SP.DocId = ? AND SP.DocDate >= ? AND SP.DocDate <= ? "
                       "ORDER BY SP.DocDate, SP.SPId, SPDet.SrNo")
            .arg(columns),
        {st.gintNewId, st.gintOldId, st.gstrSttsId, docId, from, to}, QStringLiteral("Export_WriteSales"),
        [&](const auto& row) {
            // Rows with SPId 7, 7, 8 make two bills, of two lines and one.
            if (bills.isEmpty() || bills.last().id() != row.integer(SPId)) {
                Bill& b = bills.emplace_back();
                for (int c = 0; c < HeadColumns; ++c)
                    b.head[c] = row.value(c);
                // Taken from the bill's first row, since the join repeats the head on each line
                // and adding it per row would count it again.
                b.footer = amounts.footer(row);
            }
            Line& l = bills.last().lines.emplace_back();
            l.product = row.integer(PrdId);
            l.unit = row.integer(UnitId);
            l.qty = row.real(Qty);
            l.rate = row.real(Rate);
            for (std::size_t k = 0; k < std::size(kTaxes); ++k) {
                l.taxValue[k] = row.real(kTaxes[k].valueColumn);
                // The test for -1 comes first: it keeps the cess from reading a column that is not
                // there and from writing past taxRate's three slots.
                if (kTaxes[k].rateColumn >= 0 && !row.isNull(kTaxes[k].rateColumn))
                    l.taxRate[k] = row.real(kTaxes[k].rateColumn);
            }
            l.taxable = amounts.lineTaxable(row);
            l.amount = amounts.lineAmount(row);
            // A purchase line's excise belongs to what it cost.
            if (purchase)
                l.taxable += LibFun01::Val(row.value(ExVal));
            // Worked out after the excise is added, so it includes it: on a purchase 1000 with 50
            // excise and 189 tax gives a taxable of 1050 and a gross of 1239. The line's amount is
            // not touched by that addition.
            l.gross = l.taxable + amounts.lineTax(row);
        });
    // Made once, ahead of the bills, and shared by every Writer below.
    const Runs runs(purchase);
    p.messages(x, bills, [&](const Bill& b) {
        // Announces the number of lines before the Writer reports them one by one through
        // innerStep.
        if (p.innerStart && !b.lines.isEmpty())
            p.innerStart(int(b.lines.size()));
        Writer(x, b, purchase, runs, accounts, names, st, p.innerStep).run();
    });
}

}  // namespace TallyBills
