#include "exchange/TallyBills.h"

#include "core/BillAmountColumns.h"
#include "core/LibFun01.h"

#include <QSqlRecord>

namespace TallyBills {

namespace {

const QStringList kPurchaseKinds{
    QStringLiteral("1"),   QStringLiteral("6"),   QStringLiteral("8"),   QStringLiteral("13"),  QStringLiteral("86"),
    QStringLiteral("92"),  QStringLiteral("107"), QStringLiteral("109"), QStringLiteral("111"), QStringLiteral("113"),
    QStringLiteral("115"), QStringLiteral("117"), QStringLiteral("119"), QStringLiteral("121"), QStringLiteral("123"),
    QStringLiteral("134"), QStringLiteral("150"), QStringLiteral("151"), QStringLiteral("170"), QStringLiteral("225"),
    QStringLiteral("229"), QStringLiteral("273")};

// Every amount of a bill's block in its shortest form.
QString num(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 15); }
double round2(double v) { return LibFun01::FormatAmount(v).toDouble(); }
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// Where the query's columns stand, found once for all its rows.
class Shape {
public:
    explicit Shape(const QSqlRecord& r) : amounts(r), m_shape(r) {}
    QVariant value(const QSqlRecord& r, const char* column) const
    {
        auto it = m_at.constFind(column);
        if (it == m_at.cend())
            it = m_at.insert(column, m_shape.indexOf(QLatin1String(column)));
        return r.value(*it);
    }
    const BillAmount::Columns amounts;

private:
    QSqlRecord m_shape;
    mutable QHash<const char*, int> m_at;  // by the column's literal
};

struct Line {
    QSqlRecord rec;
    double taxable = 0, gross = 0, amount = 0;
};

struct Bill {
    QSqlRecord head;
    QList<Line> lines;
    long long id() const { return head.value(QStringLiteral("SPId")).toLongLong(); }
    QString text(const char* column) const { return head.value(QLatin1String(column)).toString(); }
    QDate date(const char* column) const { return head.value(QLatin1String(column)).toDate(); }
    // Null when any of the columns is Null.
    QVariant sum(std::initializer_list<const char*> columns) const
    {
        double s = 0;
        for (const char* c : columns) {
            const QVariant v = head.value(QLatin1String(c));
            if (v.isNull())
                return {};
            s += v.toDouble();
        }
        return s;
    }
};

struct TaxGroup {
    const char* rateColumn;
    const char* valueColumn;
    QList<double> rates;  // empty: the cess, never split
    QString ledger;       // "CGST", "SGST", "IGST", "CESS"
};

const TaxGroup kTaxes[] = {{"ExRate", "ExPUnit", {2.5, 6, 9, 14}, QStringLiteral("CGST")},
                           {"SGSTRate", "SGSTVal", {2.5, 6, 9, 14}, QStringLiteral("SGST")},
                           {"IGSTRate", "IGSTVal", {5, 12, 18, 28}, QStringLiteral("IGST")},
                           {nullptr, "CESSVal", {}, QStringLiteral("CESS")}};

class Writer {
public:
    Writer(TallyXml& x, const Bill& b, bool purchase, const QHash<long long, TallyVouchers::Account>& accounts,
           const Names& names, const AppState& st, const std::function<void()>& lineDone, const Shape& shape)
        : x(x), b(b), purchase(purchase), accounts(accounts), names(names), st(st), lineDone(lineDone), shape(shape)
    {
    }

    void run()
    {
        const TallyVouchers::Account party = accounts.value(b.head.value(QStringLiteral("Act1Id")).toLongLong());
        const QString book = accounts.value(b.head.value(QStringLiteral("Act2Id")).toLongLong()).name;
        double amount = shape.amounts.footer(b.head);
        for (const Line& l : b.lines)
            amount += l.amount;
        amount = round2(amount);
        header(party);
        // A sale credits what the bill is made of and debits the party; a
        // purchase the other way round.
        const double s = purchase ? -1 : 1;
        entry({party.name, !purchase, true, -s * amount, Extra::Bill});
        taxes();
        if (const QVariant r = b.head.value(QStringLiteral("RoundUp")); !r.isNull() && r.toDouble() != 0)
            entry({book, purchase, false, s * round2(r.toDouble()), Extra::RoundOff});
        if (const QVariant a = b.sum({"TOTVal", "AddOthVal", "STaxVal"}); !a.isNull() && a.toDouble() > 0)
            entry({book, purchase, false, s * round2(a.toDouble()), Extra::None});
        if (const QVariant d = b.sum({"LessOthVal", "DiscVal"}); !d.isNull() && d.toDouble() > 0)
            entry({book, purchase, false, -s * round2(d.toDouble()), Extra::VatExp});
        for (const Line& l : b.lines) {
            inventory(l);
            if (lineDone)
                lineDone();
        }
        x.blankPairs(6,
                     {QStringLiteral("PAYROLLMODEOFPAYMENT.LIST"), QStringLiteral("ATTDRECORDS.LIST"),
                      QStringLiteral("TEMPGSTRATEDETAILS.LIST")},
                     6);
        x.line(6, QStringLiteral("</VOUCHER>"));
    }

private:
    enum class Extra { None, Bill, RoundOff, VatExp };
    struct Entry {
        QString ledger;
        bool positive, partyLedger;
        double amount;
        Extra extra;
    };

    QString reference() const { return b.text("DocPref") + b.text("DocNo"); }

    void header(const TallyVouchers::Account& party)
    {
        const QString date = ymd(b.date("DocDate"));
        const QString company = TallyXml::text(st.gstrCompName);
        const QString companyState = TallyXml::text(st.gstrCompState);
        const QString secondLine = party.add2 + QLatin1Char(' ') + party.city;
        x.line(6, QStringLiteral("<VOUCHER>"));
        x.line(6, QStringLiteral("<ADDRESS.LIST TYPE=\"String\">"));
        for (const QString& a :
             purchase ? QStringList{party.add1, party.add2, party.city} : QStringList{party.add1, secondLine})
            x.line(8, QStringLiteral("<ADDRESS>%1</ADDRESS>").arg(a));
        x.line(6, QStringLiteral("</ADDRESS.LIST>"));
        x.line(6, QStringLiteral("<BASICBUYERADDRESS.LIST TYPE=\"String\">"));
        for (const QString& a :
             purchase ? QStringList{party.add1, secondLine, party.city} : QStringList{party.add1, secondLine})
            x.line(8, QStringLiteral("<BASICBUYERADDRESS>%1</BASICBUYERADDRESS>").arg(a));
        x.line(6, QStringLiteral("</BASICBUYERADDRESS.LIST>"));
        x.line(6, QStringLiteral("<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">"));
        x.line(8, QStringLiteral("<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>"));
        x.line(6, QStringLiteral("</OLDAUDITENTRYIDS.LIST>"));
        x.line(6, QStringLiteral("<DATE>%1</DATE>").arg(date));
        if (purchase)
            x.line(6, QStringLiteral("<REFERENCEDATE>%1</REFERENCEDATE>").arg(date));
        x.line(6, QStringLiteral("<GUID></GUID>"));
        x.line(6, QStringLiteral("<STATENAME>%1</STATENAME>").arg(party.state));
        x.line(6, QStringLiteral("<NARRATION>%1</NARRATION>")
                      .arg(purchase ? TallyXml::name(b.text("DocRmk")) : TallyXml::text(b.text("DocRmk"))));
        x.line(6, QStringLiteral("<COUNTRYOFRESIDENCE>India</COUNTRYOFRESIDENCE>"));
        x.line(6, QStringLiteral("<PARTYNAME>%1</PARTYNAME>").arg(party.name));
        const QString kind = b.text("DocId");
        x.line(6, QStringLiteral("<VOUCHERTYPENAME>%1</VOUCHERTYPENAME>")
                      .arg(purchase || kPurchaseKinds.contains(kind) ? QStringLiteral("PURCHASE BILL")
                                                                     : QStringLiteral("SALES BILL")));
        // Each bill is numbered and keyed as itself, so that an import keeps
        // every bill apart.
        x.line(6, QStringLiteral("<REFERENCE>%1</REFERENCE>").arg(TallyXml::text(reference())));
        x.line(6, QStringLiteral("<VOUCHERNUMBER>%1</VOUCHERNUMBER>").arg(TallyXml::text(reference())));
        x.line(6, QStringLiteral("<PARTYLEDGERNAME>%1</PARTYLEDGERNAME>").arg(party.name));
        x.line(6, QStringLiteral("<BASICBASEPARTYNAME>%1</BASICBASEPARTYNAME>").arg(party.name));
        for (const char* l : {"<CSTFORMISSUETYPE />", "<CSTFORMRECVTYPE />", "<FBTPAYMENTTYPE>Default</FBTPAYMENTTYPE>",
                              "<PERSISTEDVIEW>Invoice Voucher View</PERSISTEDVIEW>"})
            x.line(6, QString::fromLatin1(l));
        x.line(6, QStringLiteral("<PLACEOFSUPPLY>%1</PLACEOFSUPPLY>").arg(companyState));
        if (!purchase)
            x.line(6, QStringLiteral("<BASICSHIPPEDBY>%1</BASICSHIPPEDBY>").arg(TallyXml::text(b.text("DispThrough"))));
        x.line(6, QStringLiteral("<BASICBUYERNAME>%1</BASICBUYERNAME>").arg(purchase ? company : party.name));
        if (!purchase) {
            x.line(6, QStringLiteral("<BASICSHIPDOCUMENTNO>%1</BASICSHIPDOCUMENTNO>")
                          .arg(TallyXml::text(b.text("DispDocNo"))));
            x.line(6, QStringLiteral("<BASICFINALDESTINATION>%1</BASICFINALDESTINATION>")
                          .arg(TallyXml::text(b.text("Destination"))));
        }
        const QString time = TallyXml::text(b.text("IssTime"));
        const auto dmy = [this](const char* c) { return b.date(c).toString(QStringLiteral("dd-MMM-yyyy")); };
        x.line(6,
               QStringLiteral("<BASICDATETIMEOFINVOICE>%1 at %2</BASICDATETIMEOFINVOICE>").arg(dmy("IssDate"), time));
        x.line(6,
               QStringLiteral("<BASICDATETIMEOFREMOVAL>%1 at %2</BASICDATETIMEOFREMOVAL>").arg(dmy("RemvDate"), time));
        x.line(6, QStringLiteral("<VCHGSTCLASS />"));
        x.line(
            6,
            QStringLiteral("<CONSIGNEESTATENAME>%1</CONSIGNEESTATENAME>").arg(purchase ? companyState : party.state));
        x.values(6,
                 {QStringLiteral("DIFFACTUALQTY"), QStringLiteral("ISMSTFROMSYNC"), QStringLiteral("ASORIGINAL"),
                  QStringLiteral("AUDITED"), QStringLiteral("FORJOBCOSTING"), QStringLiteral("ISOPTIONAL")},
                 QStringLiteral("No"));
        x.line(6, QStringLiteral("<EFFECTIVEDATE>%1</EFFECTIVEDATE>").arg(date));
        static const char* const flags[] = {"USEFOREXCISE",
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
        for (const char* f : flags) {
            const QString tag = QString::fromLatin1(f);
            x.flag(6, tag, tag == QLatin1String("ISINVOICE") || tag == QLatin1String("ISVATDUTYPAID"));
        }
        x.line(6, QStringLiteral("<ALTERID>%1</ALTERID>").arg(purchase ? 2 : 1));
        x.line(6, QStringLiteral("<MASTERID>%1</MASTERID>").arg(b.id()));
        x.line(6, QStringLiteral("<VOUCHERKEY>%1%2</VOUCHERKEY>").arg(kind).arg(b.id(), 12, 10, QLatin1Char('0')));
        x.blankPairs(6,
                     {QStringLiteral("EXCLUDEDTAXATIONS.LIST"), QStringLiteral("OLDAUDITENTRIES.LIST"),
                      QStringLiteral("ACCOUNTAUDITENTRIES.LIST"), QStringLiteral("AUDITENTRIES.LIST"),
                      QStringLiteral("DUTYHEADDETAILS.LIST"), QStringLiteral("SUPPLEMENTARYDUTYHEADDETAILS.LIST")},
                     6);
        if (purchase) {
            x.blankPairs(6, {QStringLiteral("INVOICEDELNOTES.LIST")}, 6);
            x.blankPairs(6, {QStringLiteral("INVOICEORDERLIST.LIST")}, 1);
        } else {
            x.line(6, QStringLiteral("<INVOICEDELNOTES.LIST>"));
            x.line(8, QStringLiteral("<BASICSHIPPINGDATE>%1</BASICSHIPPINGDATE>").arg(date));
            x.line(8, QStringLiteral("<BASICSHIPDELIVERYNOTE>%1</BASICSHIPDELIVERYNOTE>")
                          .arg(TallyXml::text(b.text("DcNo"))));
            x.line(6, QStringLiteral("</INVOICEDELNOTES.LIST>"));
            x.line(6, QStringLiteral("<INVOICEORDERLIST.LIST>"));
            x.line(8, QStringLiteral("<BASICORDERDATE>%1</BASICORDERDATE>").arg(ymd(b.date("PODate"))));
            x.line(
                8,
                QStringLiteral("<BASICPURCHASEORDERNO>%1</BASICPURCHASEORDERNO>").arg(TallyXml::text(b.text("PONo"))));
            x.line(6, QStringLiteral("</INVOICEORDERLIST.LIST>"));
        }
        x.blankPairs(6,
                     {QStringLiteral("INVOICEINDENTLIST.LIST"), QStringLiteral("ATTENDANCEENTRIES.LIST"),
                      QStringLiteral("ORIGINVOICEDETAILS.LIST"), QStringLiteral("INVOICEEXPORTLIST.LIST")},
                     6);
    }

    void entry(const Entry& e)
    {
        x.line(6, QStringLiteral("<LEDGERENTRIES.LIST>"));
        x.line(8, QStringLiteral("<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">"));
        x.line(10, QStringLiteral("<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>"));
        x.line(8, QStringLiteral("</OLDAUDITENTRYIDS.LIST>"));
        x.line(8, QStringLiteral("<LEDGERNAME>%1</LEDGERNAME>").arg(e.ledger));
        x.line(8, QStringLiteral("<GSTCLASS />"));
        // A round-off that rounds to nothing is written without its sides.
        const bool sided = !(e.extra == Extra::RoundOff && e.amount == 0);
        if (sided)
            x.flag(8, QStringLiteral("ISDEEMEDPOSITIVE"), e.positive);
        x.line(8, QStringLiteral("<LEDGERFROMITEM>No</LEDGERFROMITEM>"));
        x.line(8, QStringLiteral("<REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>"));
        x.flag(8, QStringLiteral("ISPARTYLEDGER"), e.partyLedger);
        if (sided) {
            x.flag(8, QStringLiteral("ISLASTDEEMEDPOSITIVE"), e.positive);
            if (e.extra == Extra::RoundOff && (!purchase || e.amount < 0))
                x.line(8, QStringLiteral("<ISCAPVATTAXALTERED>No</ISCAPVATTAXALTERED>"));
            x.line(8, QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(num(e.amount)));
            if (e.extra == Extra::RoundOff || e.extra == Extra::VatExp)
                x.line(8, QStringLiteral("<VATEXPAMOUNT>%1</VATEXPAMOUNT>").arg(num(e.amount)));
        }
        for (const QString& list : TallyXml::standardLists()) {
            if (list == QLatin1String("BILLALLOCATIONS.LIST") && e.extra == Extra::Bill) {
                x.line(8, QStringLiteral("<BILLALLOCATIONS.LIST>"));
                x.line(10, QStringLiteral("<NAME>%1</NAME>").arg(TallyXml::text(reference())));
                x.line(10, QStringLiteral("<BILLTYPE>New Ref</BILLTYPE>"));
                x.line(10, QStringLiteral("<TDSDEDUCTEEISSPECIALRATE>No</TDSDEDUCTEEISSPECIALRATE>"));
                x.line(10, QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(num(e.amount)));
                x.blankPairs(10, {QStringLiteral("INTERESTCOLLECTION.LIST"), QStringLiteral("STBILLCATEGORIES.LIST")},
                             8);
                x.line(8, QStringLiteral("</BILLALLOCATIONS.LIST>"));
            } else {
                x.blankPairs(8, {list}, 7);
            }
        }
        x.line(6, QStringLiteral("</LEDGERENTRIES.LIST>"));
    }

    void taxes()
    {
        const QString side = purchase ? QStringLiteral("Purchase") : QStringLiteral("Sales");
        for (const TaxGroup& g : kTaxes) {
            // The rates of the group in order, then the others; a line
            // without a rate falls in none.
            QList<double> sums(g.rates.size() + 1, 0.0);
            for (const Line& l : b.lines) {
                const QVariant value = shape.value(l.rec, g.valueColumn);
                if (!g.rateColumn) {
                    sums[0] += value.toDouble();
                    continue;
                }
                const QVariant rate = shape.value(l.rec, g.rateColumn);
                if (rate.isNull())
                    continue;
                const qsizetype at = g.rates.indexOf(rate.toDouble());
                sums[at < 0 ? g.rates.size() : at] += value.toDouble();
            }
            for (qsizetype i = 0; i < (g.rateColumn ? sums.size() : 1); ++i) {
                const double sum = round2(sums[i]);
                if (sum <= 0)
                    continue;
                const QString ledger = !g.rateColumn ? QStringLiteral("%1 CESS").arg(side)
                                       : i < g.rates.size()
                                           ? QStringLiteral("%1 %2 %3%").arg(side, g.ledger, num(g.rates[i]))
                                           : QStringLiteral("%1 %2 Others").arg(side, g.ledger);
                entry({ledger, purchase, true, purchase ? -sum : sum, Extra::Bill});
            }
        }
    }

    void inventory(const Line& l)
    {
        const QString item = names.products.value(shape.value(l.rec, "PrdId").toLongLong());
        const QString storedUnit = names.units.value(shape.value(l.rec, "UnitId").toLongLong());
        // Named as the unit master names it.
        const QString unit = TallyXml::name(storedUnit);
        const QString qty = num(shape.value(l.rec, "Qty").toDouble());
        const double s = purchase ? -1 : 1;
        x.line(6, QStringLiteral("<ALLINVENTORYENTRIES.LIST>"));
        x.line(8, QStringLiteral("<STOCKITEMNAME>%1</STOCKITEMNAME>").arg(item));
        x.flag(8, QStringLiteral("ISDEEMEDPOSITIVE"), purchase);
        x.flag(8, QStringLiteral("ISLASTDEEMEDPOSITIVE"), purchase);
        x.values(8,
                 {QStringLiteral("ISAUTONEGATE"), QStringLiteral("ISCUSTOMSCLEARANCE"),
                  QStringLiteral("ISTRACKCOMPONENT"), QStringLiteral("ISTRACKPRODUCTION"),
                  QStringLiteral("ISPRIMARYITEM"), QStringLiteral("ISSCRAP")},
                 QStringLiteral("No"));
        x.line(8, QStringLiteral("<RATE>%1/%2</RATE>").arg(num(shape.value(l.rec, "Rate").toDouble()), unit));
        x.line(8, QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(num(s * l.taxable)));
        x.line(8, QStringLiteral("<ACTUALQTY>%1</ACTUALQTY>").arg(qty));
        x.line(8, QStringLiteral("<BILLEDQTY>%1</BILLEDQTY>").arg(qty));
        x.line(8, QStringLiteral("<BATCHALLOCATIONS.LIST>"));
        for (const char* t :
             {"<GODOWNNAME>Main Location</GODOWNNAME>", "<BATCHNAME>Primary Batch</BATCHNAME>", "<INDENTNO />",
              "<ORDERNO />", "<TRACKINGNUMBER />", "<DYNAMICCSTISCLEARED>No</DYNAMICCSTISCLEARED>"})
            x.line(10, QString::fromLatin1(t));
        x.line(10, QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(num(s * l.gross)));
        x.line(10, QStringLiteral("<ACTUALQTY>%1 %2</ACTUALQTY>").arg(qty, unit));
        x.line(10, QStringLiteral("<BILLEDQTY>%1 %2</BILLEDQTY>").arg(qty, unit));
        x.blankPairs(10, {QStringLiteral("ADDITIONALDETAILS.LIST"), QStringLiteral("VOUCHERCOMPONENTLIST.LIST")}, 8);
        x.line(8, QStringLiteral("</BATCHALLOCATIONS.LIST>"));
        x.line(8, QStringLiteral("<ACCOUNTINGALLOCATIONS.LIST>"));
        x.line(10, QStringLiteral("<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">"));
        x.line(10, QStringLiteral("<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>"));
        x.line(10, QStringLiteral("</OLDAUDITENTRYIDS.LIST>"));
        x.line(10, QStringLiteral("<LEDGERNAME>%1</LEDGERNAME>")
                       .arg(purchase ? QStringLiteral("Purchase Account") : QStringLiteral("Sales Account")));
        x.line(10, QStringLiteral("<GSTCLASS />"));
        x.flag(10, QStringLiteral("ISDEEMEDPOSITIVE"), purchase);
        x.line(10, QStringLiteral("<LEDGERFROMITEM>No</LEDGERFROMITEM>"));
        x.line(10, QStringLiteral("<REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>"));
        x.line(10, QStringLiteral("<ISPARTYLEDGER>No</ISPARTYLEDGER>"));
        x.flag(10, QStringLiteral("ISLASTDEEMEDPOSITIVE"), purchase);
        x.line(10, QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(num(s * l.taxable)));
        x.blankPairs(10, TallyXml::standardLists(), 8);
        x.line(8, QStringLiteral("</ACCOUNTINGALLOCATIONS.LIST>"));
        x.blankPairs(8,
                     {QStringLiteral("DUTYHEADDETAILS.LIST"), QStringLiteral("SUPPLEMENTARYDUTYHEADDETAILS.LIST"),
                      QStringLiteral("TAXOBJECTALLOCATIONS.LIST"), QStringLiteral("REFVOUCHERDETAILS.LIST"),
                      QStringLiteral("EXCISEALLOCATIONS.LIST"), QStringLiteral("EXPENSEALLOCATIONS.LIST")},
                     7);
        x.line(6, QStringLiteral("</ALLINVENTORYENTRIES.LIST>"));
    }

    TallyXml& x;
    const Bill& b;
    const bool purchase;
    const QHash<long long, TallyVouchers::Account>& accounts;
    const Names& names;
    const AppState& st;
    const std::function<void()>& lineDone;  // after each line's inventory entry
    const Shape& shape;
};

}  // namespace

Names ReadNames(AppState& st)
{
    Names n;
    QSqlQuery p = st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ?"), {st.gintNewId},
                                  QStringLiteral("Export_WriteSales"));
    while (p.next())
        n.products.insert(p.value(0).toLongLong(), TallyXml::name(p.value(1).toString()));
    QSqlQuery u = st.gcnMst->exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst"), {},
                                  QStringLiteral("Export_WriteSales"));
    while (u.next())
        n.units.insert(u.value(0).toLongLong(), u.value(1).toString());
    return n;
}

void Write(AppState& st, TallyXml& x, int docId, const QDate& from, const QDate& to,
           const QHash<long long, TallyVouchers::Account>& accounts, const Names& names,
           const TallyVouchers::Progress& p)
{
    const bool purchase = docId == 92;
    if (p.status)
        p.status(docId == 210 ? QStringLiteral("Sales POS ...")
                 : purchase   ? QStringLiteral("Purchase ...")
                              : QStringLiteral("Sales Wholesale ..."));
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral(
            "SELECT SP.SPId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.DocRmk, SP.Act1Id, SP.Act2Id, "
            "SP.DispThrough, SP.DispDocNo, SP.Destination, SP.IssDate, SP.IssTime, SP.RemvDate, SP.DcNo, SP.PODate, "
            "SP.PONo, SP.RoundUp, SP.TOTVal, SP.AddOthVal, SP.STaxVal, SP.DiscVal, SP.LessOthVal, SPDet.PrdId, "
            "SPDet.UnitId, SPDet.Qty, SPDet.Rate, SPDet.Disc1Val, SPDet.Disc3Val, SPDet.ExRate, SPDet.ExPUnit, "
            "SPDet.SGSTRate, SPDet.SGSTVal, SPDet.IGSTRate, SPDet.IGSTVal, SPDet.CESSVal, SPDet.ExVal "
            "FROM SP JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SP.SttsId = ? AND "
            "SP.DocId = ? AND SP.DocDate >= ? AND SP.DocDate <= ? ORDER BY SP.DocDate, SP.SPId, SPDet.SrNo"),
        {st.gintNewId, st.gintOldId, st.gstrSttsId, docId, from, to}, QStringLiteral("Export_WriteSales"));
    QList<Bill> bills;
    const Shape shape(q.record());
    const int exVal = q.record().indexOf(QStringLiteral("ExVal"));
    while (q.next()) {
        const QSqlRecord r = q.record();
        if (bills.isEmpty() || bills.last().id() != r.value(0).toLongLong())
            bills.append({r, {}});
        Line l{r};
        l.taxable = shape.amounts.lineTaxable(r);
        l.amount = shape.amounts.lineAmount(r);
        // A purchase line's excise belongs to what it cost.
        if (purchase)
            l.taxable += LibFun01::Val(r.value(exVal));
        l.gross = l.taxable + shape.amounts.lineTax(r);
        bills.last().lines.append(l);
    }
    if (p.start && !bills.isEmpty())
        p.start(int(bills.size()));
    for (const Bill& b : bills) {
        x.openMessage();
        if (p.innerStart && !b.lines.isEmpty())
            p.innerStart(int(b.lines.size()));
        Writer(x, b, purchase, accounts, names, st, p.innerStep, shape).run();
        x.closeMessage();
        if (p.step)
            p.step();
    }
}

}  // namespace TallyBills
