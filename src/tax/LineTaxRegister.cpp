#include "tax/LineTaxRegister.h"

#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "tax/TaxParties.h"
#include "tax/WalkRow.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace LineTaxRegister {

namespace {

ColumnKey text(const char* key, const char* heading, int width, bool detailOnly = false)
{
    return {QString::fromLatin1(key),
            QString::fromLatin1(heading),
            width,
            0,
            QStringLiteral(" "),
            false,
            false,
            detailOnly};
}

ColumnKey number(const char* key, const char* heading, const char* sub, bool bold = true)
{
    return {
        QString::fromLatin1(key), QString::fromLatin1(heading), 2000, 1, QString::fromLatin1(sub), bold, true, false};
}

int indexOf(const char* key)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<ColumnKey>& c = Catalogue();
        for (int i = 0; i < c.size(); ++i)
            h.insert(c[i].key, i);
        return h;
    }();
    return index.value(QString::fromLatin1(key), -1);
}

// Catalogue positions the computation writes.
struct Index {
    int DocDate = indexOf("DocDate"), BillNo = indexOf("BillNo"), BillNoNew = indexOf("BillNoNew"),
        BillDate = indexOf("BillDate"), party = indexOf("party"), LSTNo = indexOf("LSTNo"), CSTNo = indexOf("CSTNo"),
        PrdCode = indexOf("PrdCode"), PrdName = indexOf("PrdName"), Qty = indexOf("Qty"), FreeQty = indexOf("FreeQty"),
        Unit = indexOf("Unit"), Rate = indexOf("Rate"), Disc1Rate = indexOf("Disc1Rate"),
        Disc1Val = indexOf("Disc1Val"), Disc2Rate = indexOf("Disc2Rate"), Disc2Val = indexOf("Disc2Val"),
        TaxType = indexOf("TaxType"), TaxPer = indexOf("TaxPer"), TaxVal = indexOf("TaxVal"),
        FDisc1Rate = indexOf("FDisc1Rate"), FDisc1Val = indexOf("FDisc1Val"), FDisc2Val = indexOf("FDisc2Val"),
        FTaxType = indexOf("FTaxType"), FTaxPer = indexOf("FTaxPer"), FTaxVal = indexOf("FTaxVal"),
        FooterAddPer = indexOf("FooterAddPer"), FooterAdd = indexOf("FooterAdd"),
        FooterLessPer = indexOf("FooterLessPer"), FooterLess = indexOf("FooterLess"), RoundAmt = indexOf("RoundAmt"),
        NetAmt = indexOf("NetAmt"), Pack = indexOf("Pack"), ExciseDBas = indexOf("ExciseDBas"),
        ExciseDPer = indexOf("ExciseDPer"), ExciseDVal = indexOf("ExciseDVal"), ECessPer = indexOf("ECessPer"),
        ECessVal = indexOf("ECessVal"), HECessPer = indexOf("HECessPer"), HseVal = indexOf("HseVal"),
        AddPer = indexOf("AddPer"), AddVal = indexOf("AddVal"), PackChrgVal = indexOf("PackChrgVal"),
        FDisc2Rate = indexOf("FDisc2Rate"), MFee = indexOf("MFee"), TransRate = indexOf("TransRate"),
        Hamali = indexOf("Hamali"), TransVal = indexOf("TransVal"), Levi = indexOf("Levi");
};

// The data models by edition number; each reads its line and bill values
// from other columns of the same rows.
enum class Model { Amber, Std, Std4, Wip, Retail, None };

Model modelOf(int e)
{
    const auto in = [e](std::initializer_list<int> l) { return std::find(l.begin(), l.end(), e) != l.end(); };
    if (in({57, 72, 74, 6}))
        return Model::Amber;
    if (in({1, 2, 3, 47, 50, 53, 54, 55}))
        return Model::Std;
    if (e == 4)
        return Model::Std4;
    if ((e >= 58 && e <= 67) || in({82, 84, 87, 93}))
        return Model::Wip;
    if (in({9, 10, 11, 56, 68, 78, 81, 89, 91, 92, 96, 98, -1, -2, -4, -5, -6}))
        return Model::Retail;
    return Model::None;
}

QString kindCondition(int intOptType, QVariantList& binds, bool embedded)
{
    static const QList<int> sales{2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118, 120, 122,
                                  124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224, 263};
    static const QList<int> purchases{1,   6,   8,   13,  86,  92,  107, 109, 111, 113,
                                      115, 117, 119, 121, 123, 134, 150, 151, 170, 225};
    QList<int> kinds;
    switch (intOptType) {
    case 2: kinds = purchases; break;
    case 3: kinds = {11, 80, 90, 96, 142}; break;
    case 4: kinds = {12, 81, 91, 97}; break;
    case 5: kinds = {5}; break;
    case 6: kinds = {225}; break;
    case 7: kinds = {224}; break;
    default: kinds = sales; break;
    }
    QStringList marks;
    for (int k : kinds) {
        marks << QStringLiteral("?");
        binds << k;
    }
    return QStringLiteral(" AND ") + RegisterLine::offIndex(QStringLiteral("S.DocId"), embedded) +
           QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MMM-yyyy")) : QString(); }

// A bill's own values, as the walk needs them.
struct BillValues {
    long long spId = 0;
    int docId = 0;
    QString docNo, billNo, docDate, billDate;
    QDate day;      // the bill's date, where the next page of the server's read starts
    QDate billDay;  // the date billDate tells
    long long act1Id = 0, act2Id = 0;
    double discRate = 0, discVal = 0, sTaxRate = 0, sTaxVal = 0, addOthRate = 0, addOthVal = 0, lessOthRate = 0,
           lessOthVal = 0, roundUp = 0;
    QString sTaxType;
    // The other models' columns.
    double spDisc2Rate = 0, spDisc2Val = 0, totRate = 0, totVal = 0, surVal = 0, billAdd1Val = 0, add2Val = 0;
    bool billRead = false;  // the values above are those of spId
};

// A line's own values.
struct LineValues {
    long long prdId = 0, unitId = 0;
    double qty = 0, qty1 = 0, rate = 0, disc1Rate = 0, disc1Val = 0, disc3Rate = 0, disc3Val = 0, exRate = 0,
           exPUnit = 0;
    // The other models' columns.
    double qty3 = 0, qty4 = 0, disc2Rate = 0, disc2Val = 0, discVal3 = 0, exVal = 0, eduRate = 0, eduVal = 0,
           heCessRate = 0, heCessVal = 0, insVal = 0, col1Rate = 0, col1Val = 0, sTax1Rate = 0, sTax1Val = 0,
           edRate = 0, edVal = 0, eCessRate = 0, eCessVal = 0, add1Rate = 0, add1Val = 0, packChrgVal = 0, stRate = 0,
           stVal = 0;
    long long packId = 0;
    QString taxType;
    // The line's amount and its part of the bill's gross; none when a column
    // the amount needs is empty.
    std::optional<double> amount, grossPart;
    QString prdExt5;
    long long srNo = 0;
};

// One line of the query with its bill's values.
struct Line : BillValues, LineValues {};

// The register's read: the bill's columns, then its line's. The other
// models' columns are read only where the model has them.
constexpr int kBillColumns = 19, kBillOthers = 7;
constexpr int kLineColumns = 12, kLineOthers = 26;

int billColumns(bool others) { return kBillColumns + (others ? kBillOthers : 0); }

// A row's columns from a place on, so a line's columns read alike whether
// they come after their bill's in one row or in a statement of their own.
template <typename Columns>
struct ColumnsFrom {
    const Columns& q;
    int at;
    bool isNull(int c) const { return q.isNull(at + c); }
    long long integer(int c) const { return q.integer(at + c); }
    double real(int c) const { return q.real(at + c); }
    QString text(int c) const { return q.text(at + c); }
};

// The bill's values of the current row (FileStatement or ServerStatement).
template <typename Columns>
void readBillValues(const Columns& q, BillValues& l, bool others)
{
    l.spId = q.integer(0);
    l.docId = int(q.integer(1));
    l.docNo = (q.text(2) + q.text(3)).trimmed();
    // The bills come by date: a date is told again only when it changes.
    const QDate day = q.date(4), billDay = q.date(6);
    if (day != l.day || l.docDate.isNull())
        l.docDate = dateText(day);
    l.day = day;
    l.billNo = q.text(5).trimmed();
    if (billDay != l.billDay || l.billDate.isNull())
        l.billDate = dateText(billDay);
    l.billDay = billDay;
    l.act1Id = q.integer(7);
    l.act2Id = q.integer(8);
    l.discRate = q.real(9);
    l.discVal = q.real(10);
    l.sTaxType = q.text(11);
    l.sTaxRate = q.real(12);
    l.sTaxVal = q.real(13);
    l.addOthRate = q.real(14);
    l.addOthVal = q.real(15);
    l.lessOthRate = q.real(16);
    l.lessOthVal = q.real(17);
    l.roundUp = q.real(18);
    l.billRead = true;
    if (!others)
        return;
    double* const more[] = {&l.spDisc2Rate, &l.spDisc2Val,  &l.totRate, &l.totVal,
                            &l.surVal,      &l.billAdd1Val, &l.add2Val};
    int c = kBillColumns;
    for (double* m : more)
        *m = q.real(c++);
}

// The line's own values of the current row; its bill's are l's already.
template <typename Columns>
void readLineValues(const Columns& q, LineValues& l, bool others)
{
    l.qty = q.real(0);
    l.qty1 = q.real(1);
    l.unitId = q.integer(2);
    l.rate = q.real(3);
    l.disc1Rate = q.real(4);
    l.disc1Val = q.real(5);
    l.disc3Rate = q.real(6);
    l.disc3Val = q.real(7);
    l.exRate = q.real(8);
    l.exPUnit = q.real(9);
    l.prdExt5 = q.text(10);
    l.prdId = q.integer(11);
    if (others) {
        double* const more[] = {&l.qty3,     &l.qty4,      &l.disc2Rate,  &l.disc2Val,    &l.discVal3, &l.exVal,
                                &l.eduRate,  &l.eduVal,    &l.heCessRate, &l.heCessVal,   &l.insVal,   &l.col1Rate,
                                &l.col1Val,  &l.sTax1Rate, &l.sTax1Val,   &l.edRate,      &l.edVal,    &l.eCessRate,
                                &l.eCessVal, &l.add1Rate,  &l.add1Val,    &l.packChrgVal, &l.stRate,   &l.stVal};
        int c = kLineColumns;
        for (double* m : more)
            *m = q.real(c++);
        l.packId = q.integer(kLineColumns + 24);
        l.taxType = q.text(kLineColumns + 25);
    }
    l.srNo = q.integer(kLineColumns + (others ? kLineOthers : 0));
    l.amount.reset();
    l.grossPart.reset();
    if (!q.isNull(0) && !q.isNull(3) && !q.isNull(5) && !q.isNull(9))
        l.amount = l.qty * l.rate - l.disc1Val + l.exPUnit;
}

// Reads the current row of the register query, a bill's columns and then its
// line's, into l. The bill's values are read on its first line: the next
// lines keep them from the line before.
template <typename Columns>
void readLine(const Columns& q, Line& l, bool others)
{
    if (!l.billRead || q.integer(0) != l.spId)
        readBillValues(q, l, others);
    readLineValues(ColumnsFrom<Columns>{q, billColumns(others)}, l, others);
}

// The line's amount and its part of the bill's gross in the model's terms.
void lineAmounts(LineValues& l, Model m, int intOptType, int lineTaxMode)
{
    const double net = l.qty * l.rate - l.disc1Val;
    switch (m) {
    case Model::Amber: l.grossPart = l.amount; break;
    case Model::Std: {
        // The bill's gross keeps the line's second discount; the line's amount does not.
        const double g = net - l.discVal3 + l.disc2Val + l.exVal + l.eduVal + l.heCessVal + l.insVal + l.col1Val;
        l.grossPart = g;
        l.amount = g - l.disc3Val;
        break;
    }
    case Model::Std4: l.amount = l.grossPart = net; break;
    case Model::Wip:
        l.amount = l.grossPart = net + l.edVal + l.eCessVal + l.heCessVal + l.packChrgVal + l.add1Val + l.sTax1Val;
        break;
    case Model::Retail:
        if (intOptType == 2 || intOptType == 6 || lineTaxMode == 1 || lineTaxMode == 2)
            l.amount = net + l.stVal;
        else if (lineTaxMode == 3)
            l.amount = net;
        else
            l.amount = 0.0;
        l.grossPart = l.amount;
        break;
    case Model::None: l.amount = l.grossPart = 0.0; break;
    }
}

}  // namespace

const QList<ColumnKey>& Catalogue()
{
    static const QList<ColumnKey> c{
        text("SectionName", "Section", 1700, true),
        text("DocDate", "Date", 1500),
        text("BillNo", "Doc No", 800),
        text("BillNoNew", "Bill No", 800),
        text("BillDate", "Bill Date", 1500),
        text("party", "Party", 3000),
        text("SMan", "Salesman", 3000, true),
        text("LSTNo", "LST No", 3000),
        text("CSTNo", "CST No", 3000),
        {QStringLiteral("PrdCode"), QStringLiteral("Product Code"), 2000, 1, QStringLiteral(" "), false, false, false},
        text("PrdName", "Product Name", 3000),
        number("Pack", "Pack", " ", false),
        number("Qty", "Qty", " ", false),
        number("FreeQty", "Free Qty", " ", false),
        {QStringLiteral("Unit"), QStringLiteral("Unit"), 2000, 1, QStringLiteral(" "), false, false, false},
        number("Rate", "Rate", " ", false),
        number("Disc1Rate", "Discount1", "Rate"),
        number("Disc1Val", "Discount1", "Value"),
        number("Disc2Rate", "Discount2", "Rate"),
        number("Disc2Val", "Discount2", "Value"),
        number("ExciseDBas", "Excise Duty", "Basic"),
        number("ExciseDPer", "Excise Duty", "Rate"),
        number("ExciseDVal", "Excise Duty", "Value"),
        number("ECessPer", "ECess", "Rate"),
        number("ECessVal", "Ecess", "Value"),
        number("HECessPer", "HECess", "Rate"),
        number("HseVal", "HSE Cess", "Value"),
        number("AddPer", "Add Rate", " "),
        number("AddVal", "Add Value", " "),
        number("PackChrgVal", "Pack Charge", "Value"),
        {QStringLiteral("TaxType"), QStringLiteral("Tax Type"), 2000, 1, QStringLiteral("Type"), true, false, false},
        number("TaxPer", "Tax", " "),
        number("TaxVal", "Tax", " "),
        number("FDisc1Rate", "Discount 1", "Footer Rate"),
        number("FDisc1Val", "Discount 1", "Footer Value"),
        number("FDisc2Rate", "Discount 2", "Footer Rate"),
        number("FDisc2Val", "Discount 2", "Footer Value"),
        {QStringLiteral("FTaxType"), QStringLiteral("Tax Type"), 2000, 1, QStringLiteral(" "), true, false, false},
        number("FTaxPer", "Tax", "Footer Rate"),
        number("FTaxVal", "Tax", "Footer Value"),
        number("MFee", "MFee", "Value"),
        number("TransRate", "Transport", "Footer Rate"),
        number("Hamali", "Hamali", "Value"),
        number("TransVal", "Transport", "Footer Value"),
        number("Levi", "Levi", "Value"),
        number("FooterAddPer", "Add Rate", "Footer"),
        number("FooterAdd", "Add Value", "Footer"),
        number("FooterLessPer", "Less Rate", "Footer"),
        number("FooterLess", "Less Value", "Footer"),
        number("RoundAmt", "Round", "Value"),
        number("NetAmt", "Net Amount", "Value"),
    };
    return c;
}

const QList<ColumnKey>& SummaryCatalogue()
{
    // MFee, Hamali and Levi have no switch in this register, so they never
    // get a column.
    static const QList<ColumnKey> c{
        text("SectionName", "Section", 1500),
        text("DocDate", "Date", 1500),
        text("BillNo", "Doc No", 800),
        text("party", "Party", 3000),
        text("LSTNo", "LST No", 3000),
        text("CSTNo", "CST No", 3000),
        number("TotPack", "Total Pack", "Value"),
        number("totQty", "Total Qty", "Value"),
        number("TotFreeQty", "Total Free Qty", "Value"),
        number("Amt", "Amount", " ", false),
        number("Disc1Val", "Discount1", "Value"),
        number("Disc2Val", "Discount2", "Value"),
        number("ExciseDBas", "Excise Duty", "Basic"),
        number("ExciseDPer", "Excise Duty", "Percentage"),
        number("ExciseDVal", "Excise Duty", "Value"),
        number("ServiceBas", "Service Tax", "Basic"),
        {QStringLiteral("ServicePer"), QStringLiteral("Service Tax"), 2000, 2, QStringLiteral("Percentage"), true, true,
         false},
        number("ServiceVal", "Service Tax", "Value"),
        number("ECessVal", "Ecess", "Value"),
        number("HseVal", "HSE Cess", "Value"),
        number("Vat0Bas", "VAT 0%", "Basic"),
        number("Vat4Bas", "VAT 4%", "Basic"),
        number("Vat4Val", "VAT 4%", "Value"),
        number("Vat5Bas", "VAT 5%", "Basic"),
        number("Vat5Val", "VAT 5%", "Value"),
        number("Vat12Bas", "VAT 12.5%", "Basic"),
        number("Vat12Val", "VAT 12.5%", "Value"),
        number("VatOthBas", "VAT Oth", "Basic"),
        number("VatOthVal", "VAT Oth", "Value"),
        number("CSTBas", "CST", "Basic"),
        number("CSTVal", "CST", "Value"),
        number("AddVal", "Add", "Value"),
        number("TotTaxVal", "Total Tax", "Value"),
        number("FDisc1Val", "Footer Discount1", "Value"),
        number("FDisc2Val", "Footer Discount2", "Value"),
        number("FooterAdd", "Add Footer", "Value"),
        number("FooterLess", "Less Footer", "Value"),
        number("AddAmt", "Add", "Value"),
        number("LessAmt", "Less", "Value"),
        number("RoundAmt", "Round", "Value"),
        number("NetAmt", "Net Amount", "Value"),
    };
    return c;
}

const QList<ColumnKey>& CatalogueOf(Register reg)
{
    return reg == Register::Summary ? SummaryCatalogue() : Catalogue();
}

Flags ReadTaxDetails(Connection& year)
{
    Flags f;
    QSqlQuery q = year.exec(QStringLiteral("SELECT * FROM TaxDetails"), {}, QStringLiteral("(Designng) "));
    if (!q.next())
        return f;
    f.hasRow = true;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        bool ok = false;
        const double d = v.toDouble(&ok);
        f.values.insert(r.fieldName(i).toLower(), ok && d == 1.0 ? 1 : 0);
    }
    return f;
}

Layout Designng(const Flags& flags, Register reg, int intOptType, int chargeCols)
{
    Layout l;
    l.columns.append({QStringLiteral("Sr.No."), 0, 0});
    const bool supplierBill = intOptType == 2 || intOptType == 6;
    const bool charges = reg == Register::LineWise && chargeCols == 1;
    bool hamali = false;
    const QList<ColumnKey>& c = CatalogueOf(reg);
    for (int i = 0; i < c.size(); ++i) {
        const ColumnKey& k = c[i];
        if (k.detailOnly && reg != Register::Detail)
            continue;
        bool show = flags.on(k.key);
        if (k.key == QLatin1String("BillNoNew") || k.key == QLatin1String("BillDate"))
            show = show && supplierBill;
        else if (k.key == QLatin1String("MFee") || k.key == QLatin1String("Levi"))
            show = show && charges;
        else if (k.key == QLatin1String("Hamali"))
            hamali = show = show && charges;
        else if (k.key == QLatin1String("TransVal"))
            show = show && !hamali;
        if (!show)
            continue;
        l.columns.append({k.heading, double(k.width), k.align});
        l.keys.append(i);
        l.intColPos.insert(k.key, int(l.columns.size()));
    }
    return l;
}

Row SubHeadingRow(const Layout& layout, Register reg)
{
    const QList<ColumnKey>& cat = CatalogueOf(reg);
    Row sub{QStringLiteral(" "), {}, {}, false};
    for (int i : layout.keys) {
        sub.cells << cat[i].sub;
        if (cat[i].bold)
            sub.boldColumns << layout.colPos(cat[i].key);
    }
    return sub;
}

QHash<long long, QString> ReadNames(Connection& cn, const QString& sql, const QString& label)
{
    QHash<long long, QString> h;
    QSqlQuery q = cn.exec(sql, {}, label);
    while (q.next())
        h.insert(q.value(0).toLongLong(), q.value(1).toString());
    return h;
}

QHash<long long, TaxNos> ReadTaxNos(Connection& mst, const QString& label)
{
    QHash<long long, TaxNos> h;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT ActId, BSTNo, CSTNo FROM ActDet"), {}, label);
    while (q.next())
        h.insert(q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()});
    return h;
}

Settings GetSetting(AppState& st)
{
    const QString res1 = Options::ReadCompanyString(*st.gcnSys, st.gintNewId, 1);
    return {Options::OptNum(res1, 25), Options::OptNum(res1, 45)};
}

QString Title(const Params& p)
{
    static const QStringList kinds{QStringLiteral("Sales"),
                                   QStringLiteral("Purchase"),
                                   QStringLiteral("Sales Return"),
                                   QStringLiteral("Purchase Return"),
                                   QStringLiteral("Cash Memo"),
                                   QStringLiteral("Purchase Manufacturing"),
                                   QStringLiteral("Sales Manufacturing")};
    QString title = p.intOptType >= 1 && p.intOptType <= 7 ? kinds.at(p.intOptType - 1) : QString();
    if (p.lngPartyId > 0)
        title += QStringLiteral(" Of ") + p.strPartyName;
    return title;
}

QString Heading(const Params& p)
{
    return QStringLiteral("Tax Summery Report of ") + Title(p) + QStringLiteral(" From : ") +
           p.FrDate.toString(QStringLiteral("dd-MMM-yyyy")) + QStringLiteral("  TO :- ") +
           p.ToDate.toString(QStringLiteral("dd-MMM-yyyy"));
}

namespace {

// The register's texts of the tax type codes; a row keeps the text's place.
const QString& taxTypeAt(qint8 i)
{
    static const QString texts[] = {QString(),
                                    QStringLiteral("VAT"),
                                    QStringLiteral("CST"),
                                    QStringLiteral("LST"),
                                    QStringLiteral("RST"),
                                    QStringLiteral("URD"),
                                    QStringLiteral("S.T.")};
    return texts[i];
}

// Taken from a line's own text without a copy: the walk asks once a line.
qint8 taxTypeIndex(QStringView code)
{
    if (code.size() == 1 && code[0] >= u'1' && code[0] <= u'4')
        return qint8(code[0].unicode() - u'0');
    if (code == u"11")
        return 5;
    if (code == u"10")
        return 6;
    return 0;
}

}  // namespace

QString TaxTypeText(const QString& code) { return taxTypeAt(taxTypeIndex(code)); }

struct Rows::Data {
    Layout layout;
    Model model = Model::None;
    const QList<ColumnKey>& cat = Catalogue();
    const Index ix;
    QHash<long long, QString> units, accounts, prdCodes, prdNames, packTypes;
    QHash<long long, TaxNos> taxNos;
    int netCol = 0;
    // Of each shown key: its place among a line's amounts, or -1 for a text.
    std::vector<int> slot;
    std::vector<int> amountKeys;  // the catalogue key of each amount place
    struct Bill {
        QString docDate, docNo, billNo, billDate;
        long long partyId = 0;
        qint8 fTaxType = 0;
    };
    struct Line {
        long long prdId = 0, unitId = 0, packId = 0;
        int bill = 0;    // in bills
        int serial = 0;  // the line's number in the run, from 0
        qint8 taxType = 0;
        bool first = false;  // the bill's first line
    };
    std::vector<Bill> bills;
    std::vector<Line> lines;
    std::vector<double> amounts;  // amountKeys.size() a line
    Row head, total;

    bool isAmount(int k) const { return cat[k].amount && !(k == ix.Pack && model == Model::Wip); }
    QString text(int k, const Line& l) const
    {
        const Bill& b = bills[size_t(l.bill)];
        if (k == ix.DocDate)
            return b.docDate;
        if (k == ix.BillNo)
            return b.docNo;
        if (k == ix.BillNoNew)
            return b.billNo;
        if (k == ix.BillDate)
            return b.billDate;
        if (k == ix.party)
            return accounts.value(b.partyId);
        if (k == ix.LSTNo)
            return taxNos.value(b.partyId).lst;
        if (k == ix.CSTNo)
            return taxNos.value(b.partyId).cst;
        if (k == ix.PrdCode)
            return prdCodes.value(l.prdId);
        if (k == ix.PrdName)
            return prdNames.value(l.prdId);
        if (k == ix.Unit)
            return model != Model::None ? units.value(l.unitId) : QString();
        if (k == ix.TaxType)
            return taxTypeAt(l.taxType);
        if (k == ix.FTaxType)
            return l.first && model != Model::None ? taxTypeAt(b.fTaxType) : QString();
        if (k == ix.Pack)
            return packTypes.value(l.packId);
        return QString();
    }
    Row row(size_t i) const
    {
        const Line& l = lines[i];
        const double* a = amounts.data() + i * amountKeys.size();
        Row r{QString::number(l.serial + 1), {}, {}, false};
        r.cells.reserve(layout.keys.size());
        for (qsizetype c = 0; c < layout.keys.size(); ++c) {
            const int s = slot[size_t(c)];
            r.cells << (s >= 0 ? LibFun01::FormatAmount(a[s]) : text(layout.keys[c], l));
        }
        if (l.first && netCol > 0)
            r.boldColumns << netCol;
        return r;
    }
    void clear()
    {
        bills.clear();
        lines.clear();
        amounts.clear();
    }
};

qsizetype Rows::size() const { return d ? qsizetype(d->lines.size()) + 2 : 0; }

Row Rows::at(qsizetype i) const
{
    if (i == 0)
        return d->head;
    if (i == size() - 1)
        return d->total;
    return d->row(size_t(i - 1));
}

namespace {

// Lines of the first page of the server's read, and of each page after it.
constexpr int kFirstServerPage = 640;
constexpr int kServerPage = 8192;

}  // namespace

struct Walk::State {
    bool hasColumns = false;
    Settings settings;
    int intOptType = 0;
    std::shared_ptr<Rows::Data> data = std::make_shared<Rows::Data>();
    Rows::Data& k = *data;
    const Index& ix = k.ix;
    int n = 0, i = 0;
    int total = -1;  // lines to walk; not yet counted
    std::vector<double> vals, totals;
    std::function<void(int, int)> progress;
    std::function<int()> count;  // the lines of the run, for the progress
    Connection* mst = nullptr;
    bool byPage = false;
    QSet<long long> askedParties, askedProducts;

    // The names and numbers of the parties and products of the page's lines
    // not looked up before.
    void lookUp()
    {
        if (!byPage)
            return;
        const Layout& l = k.layout;
        const bool party = l.colPos(QStringLiteral("party")) > 0,
                   nos = l.colPos(QStringLiteral("LSTNo")) > 0 || l.colPos(QStringLiteral("CSTNo")) > 0,
                   code = l.colPos(QStringLiteral("PrdCode")) > 0, name = l.colPos(QStringLiteral("PrdName")) > 0;
        QSet<long long> parties, products;
        if (party || nos)
            for (const Rows::Data::Bill& b : k.bills)
                if (!askedParties.contains(b.partyId))
                    parties.insert(b.partyId);
        if (code || name)
            for (const Rows::Data::Line& line : k.lines)
                if (!askedProducts.contains(line.prdId))
                    products.insert(line.prdId);
        askedParties.unite(parties);
        askedProducts.unite(products);
        if (party)
            TaxParties::EachById(
                *mst, QStringLiteral("SELECT ActId, ActName FROM ActMst"), QStringLiteral("ActId"), parties, label,
                [&](const QSqlQuery& r) { k.accounts.insert(r.value(0).toLongLong(), r.value(1).toString()); });
        if (nos)
            TaxParties::EachById(
                *mst, QStringLiteral("SELECT ActId, BSTNo, CSTNo FROM ActDet"), QStringLiteral("ActId"), parties, label,
                [&](const QSqlQuery& r) {
                    k.taxNos.insert(r.value(0).toLongLong(), {r.value(1).toString(), r.value(2).toString()});
                });
        TaxParties::EachById(*mst, QStringLiteral("SELECT PrdId, PrdCode, PrdName FROM PrdMst"),
                             QStringLiteral("PrdId"), products, label, [&](const QSqlQuery& r) {
                                 const long long id = r.value(0).toLongLong();
                                 if (code)
                                     k.prdCodes.insert(id, r.value(1).toString());
                                 if (name)
                                     k.prdNames.insert(id, r.value(2).toString());
                             });
    }
    // The embedded file's bills and each bill's lines straight from their
    // statements; on the server the lines joined to their bills as a long
    // read in batches.
    std::unique_ptr<FileStatement> file, lineFile;
    bool billOpen = false;  // lineFile reads the lines of the bill in line
    bool others = false;    // the read has the other models' columns
    // A whole run on the server reads the bills before their lines, so a
    // line's row carries only its bill's id: the server writes and the
    // program takes in a bill's values once, not once a line. The lines come
    // by slices of bills, asked for on the run's sessions in turn (the year's
    // connection and one beside it, in one snapshot) while the slice before
    // is walked: the server makes two at once.
    std::unique_ptr<ReadsInOneSnapshot> reads;  // its statements end first
    std::vector<BillValues> bills;
    std::unordered_map<long long, size_t> billAt;
    std::vector<Connection*> sessions;
    QString sliceSql, label;
    struct Slice {
        std::unique_ptr<ServerStatement> rows;
        Connection* session = nullptr;
        size_t from = 0, to = 0;  // its bills
    };
    std::deque<Slice> asked;
    size_t unasked = 0;                  // the first bill not yet asked for
    std::vector<LineValues> sliceLines;  // the slice in hand, in its bills' order
    std::vector<size_t> sliceBill;       // each line's bill
    size_t sliceAt = 0;
    Line line;                          // the row last read
    bool pending = false;               // it opens the next bill
    BillValues bill;                    // the bill being walked
    std::vector<LineValues> billLines;  // its lines
    bool headed = false, done = false;
    // A window's walk on the server reads a page of lines at a time, each
    // page from where the last left off (the bill it ended in read again
    // whole), so the first page needs none of the year's other lines. A page
    // is read whole as it is asked (other statements run on the connection
    // between pages), by a statement kept prepared there.
    struct Paging {
        Connection* cn = nullptr;
        QString select, order, label;  // the read before and after the page's own condition
        QVariantList binds;
        int limit = 0;
        int next = 0;  // lines of a page after the first
        std::vector<Line> lines;
        size_t at = 0;  // the next of lines to walk
    } paging;
    bool restarted = false;  // the bill in hand starts again from its first line

    void page(const QString& from, const QVariantList& keys, int limit)
    {
        Paging& g = paging;
        g.limit = limit;
        g.lines.clear();
        g.at = 0;
        Line row;
        FileStatement::eachRowKept(*g.cn, g.select + from + g.order, g.binds + keys + QVariantList{limit}, g.label,
                                   [&](const auto& c) {
                                       readLine(c, row, others);
                                       g.lines.push_back(row);
                                   });
    }
    // The next line of the server's pages into line.
    bool nextPaged()
    {
        Paging& g = paging;
        if (g.at == g.lines.size()) {
            if (g.lines.size() < size_t(g.limit))
                return false;
            // The page is full: its last bill may go on past it. A bill that
            // fills a page alone is read again in a larger one.
            const bool alone = g.lines.front().spId == line.spId;
            page(QStringLiteral(" AND S.DocDate >= ? AND (S.DocDate > ? OR S.SPId >= ?)"),
                 {line.day, line.day, line.spId}, alone ? g.limit * 2 : g.next);
            if (g.lines.empty())
                return false;
            restarted = true;
        }
        line = g.lines[g.at++];
        return true;
    }

    // Reads the next row into line; false at the end.
    bool read()
    {
        if (file) {
            // A bill's lines from its own statement, so its columns are read
            // once a bill rather than once a line.
            while (!billOpen || !lineFile->next()) {
                // A finished statement would start again if stepped once more.
                if (!file->next()) {
                    file.reset();
                    lineFile.reset();
                    return false;
                }
                readBillValues(*file, line, others);
                lineFile->reset();
                lineFile->bindInt(0, line.spId);
                billOpen = true;
            }
            readLineValues(*lineFile, line, others);
        } else if (paging.cn) {
            if (!nextPaged())
                return false;
        } else {
            if (sliceAt == sliceLines.size() && !nextSlice())
                return false;
            // What came of the slices asked for is taken off their sockets,
            // so that the server is not held up by a full one meanwhile.
            if ((sliceAt & 255) == 0)
                for (const Slice& sl : asked)
                    sl.rows->takeInput();
            const BillValues& b = bills[sliceBill[sliceAt]];
            if (!line.billRead || b.spId != line.spId)
                static_cast<BillValues&>(line) = b;
            static_cast<LineValues&>(line) = std::move(sliceLines[sliceAt++]);
        }
        lineAmounts(line, k.model, intOptType, settings.LineTaxMode);
        return true;
    }
    // The next slice of bills asked for on a free session.
    void ask(Connection* session)
    {
        // Long enough that its statement costs little, short enough that the
        // next is asked for soon (1,024 bills; the tests shorten it with the batches).
        const size_t sliceBills = 4 * size_t(ServerStatement::firstBatchRows());
        if (unasked == bills.size())
            return;
        Slice& sl = asked.emplace_back();
        sl.session = session;
        sl.from = unasked;
        sl.to = unasked = std::min(bills.size(), unasked + sliceBills);
        QList<long long> ids;
        ids.reserve(qsizetype(sl.to - sl.from));
        for (size_t b = sl.from; b < sl.to; ++b)
            ids << bills[b].spId;
        sl.rows = session->readKeptOnce(sliceSql, {SqlText::idArray(ids)}, label, true);
    }
    // The next slice's lines in hand, in their bills' order; false when none is left.
    bool nextSlice()
    {
        sliceLines.clear();
        sliceBill.clear();
        sliceAt = 0;
        while (sliceLines.empty() && !asked.empty()) {
            Slice sl = std::move(asked.front());
            asked.pop_front();
            // Its rows are in with the first: its session takes the slice after the next.
            bool more = sl.rows->next();
            ask(sl.session);
            bool inOrder = true;
            long long lastId = 0;
            size_t lastAt = 0;
            for (; more; more = sl.rows->next()) {
                const long long id = sl.rows->integer(0);
                if (sliceBill.empty() || id != lastId) {
                    const auto b = billAt.find(id);
                    if (b == billAt.end())
                        continue;
                    inOrder = inOrder && (sliceBill.empty() || b->second >= lastAt);
                    lastId = id;
                    lastAt = b->second;
                }
                readLineValues(ColumnsFrom<ServerStatement>{*sl.rows, 1}, sliceLines.emplace_back(), others);
                sliceBill.push_back(lastAt);
            }
            if (!inOrder)
                putInBillsOrder(sl);
        }
        return !sliceLines.empty();
    }
    // Each bill's lines of the slice together, in the bills' order, as they came within a bill.
    void putInBillsOrder(const Slice& sl)
    {
        std::vector<size_t> at(sl.to - sl.from + 1, 0);
        for (const size_t b : sliceBill)
            ++at[b - sl.from + 1];
        for (size_t i = 1; i < at.size(); ++i)
            at[i] += at[i - 1];
        std::vector<LineValues> lines(sliceLines.size());
        std::vector<size_t> of(sliceBill.size());
        for (size_t i = 0; i < sliceLines.size(); ++i) {
            const size_t k = at[sliceBill[i] - sl.from]++;
            lines[k] = std::move(sliceLines[i]);
            of[k] = sliceBill[i];
        }
        sliceLines = std::move(lines);
        sliceBill = std::move(of);
    }
    // Collects the next bill's lines, in their order in the bill; false when none is left.
    bool readBill()
    {
        billLines.clear();
        if (!pending && !read())
            return false;
        bill = line;
        billLines.push_back(line);
        pending = false;
        while (read()) {
            if (restarted) {
                restarted = false;
                bill = line;
                billLines.clear();
                billLines.push_back(line);
                continue;
            }
            if (line.spId != bill.spId) {
                pending = true;
                break;
            }
            billLines.push_back(line);
        }
        // The file's index gives a bill's lines in their order: sorted only when they are not.
        const auto bySrNo = [](const LineValues& a, const LineValues& b) { return a.srNo < b.srNo; };
        if (!std::is_sorted(billLines.begin(), billLines.end(), bySrNo))
            std::stable_sort(billLines.begin(), billLines.end(), bySrNo);
        return true;
    }
    void walkBill();
    // Walks whole bills until `until` lines are walked; false, with the
    // totals row made, once none is left.
    bool walk(qsizetype until)
    {
        while (i < until) {
            if (!readBill()) {
                close();
                return false;
            }
            walkBill();
        }
        return true;
    }
    void close()
    {
        Row tot{QStringLiteral("Total"), {}, {}, true};
        for (int key : k.layout.keys)
            tot.cells << (k.isAmount(key) ? LibFun01::FormatAmount(totals[size_t(key)]) : QString());
        k.total = tot;
        done = true;
        file.reset();
        lineFile.reset();
        asked.clear();
        reads.reset();
        sessions.clear();
        bills = {};
        billAt = {};
        sliceLines = {};
        sliceBill = {};
        sliceAt = 0;
        paging.lines.clear();
        paging.at = 0;
    }
};

// A bill's lines come together; its gross counts them all before its first row.
void Walk::State::walkBill()
{
    State& d = *this;
    double billGross = 0;
    for (const LineValues& b : billLines)
        billGross += b.grossPart.value_or(0.0);
    const BillValues& h = bill;
    for (const LineValues& l : billLines) {
        const bool first = &l == &billLines.front();
        std::fill(d.vals.begin(), d.vals.end(), 0.0);
        if (first) {
            Rows::Data::Bill& b = k.bills.emplace_back();
            b.docDate = h.docDate;
            b.docNo = h.docNo;
            b.billNo = h.billNo;
            b.billDate = h.billDate;
            b.partyId = h.docId == 1 ? h.act2Id : h.act1Id;
        }
        Rows::Data::Line& rec = k.lines.emplace_back();
        rec.prdId = l.prdId;
        rec.unitId = l.unitId;
        rec.packId = l.packId;
        rec.bill = int(k.bills.size()) - 1;
        rec.serial = d.i;
        rec.first = first;
        const auto set = [&](int key, double v) { d.vals[size_t(key)] = v; };
        if (k.model != Model::None) {
            set(d.ix.Qty, l.qty);
            set(d.ix.Rate, l.rate);
            set(d.ix.Disc1Rate, l.disc1Rate);
            set(d.ix.Disc1Val, l.disc1Val);
        }
        switch (k.model) {
        case Model::Amber:
            set(d.ix.FreeQty, l.qty1);
            set(d.ix.Disc2Rate, l.disc3Rate);
            set(d.ix.Disc2Val, l.disc3Val);
            set(d.ix.TaxPer, l.exRate);
            set(d.ix.TaxVal, l.exPUnit);
            rec.taxType = taxTypeIndex(QStringView(l.prdExt5).left(1));
            break;
        case Model::Std:
            set(d.ix.Pack, l.qty4);
            set(d.ix.FreeQty, l.qty3);
            set(d.ix.Disc2Rate, l.disc3Rate);
            set(d.ix.Disc2Val, l.disc3Val);
            rec.taxType = taxTypeIndex(QString::number(int(LibFun01::Val(l.prdExt5.left(2)))));
            set(d.ix.TaxPer, l.disc2Rate);
            set(d.ix.TaxVal, l.disc2Val);
            set(d.ix.ExciseDBas, l.qty * l.rate - l.disc1Val - l.disc3Val);
            set(d.ix.ExciseDPer, l.exRate);
            set(d.ix.ExciseDVal, l.exVal);
            set(d.ix.ECessPer, l.eduRate);
            set(d.ix.ECessVal, l.eduVal);
            set(d.ix.HECessPer, l.heCessRate);
            set(d.ix.HseVal, l.heCessVal);
            set(d.ix.AddPer, l.col1Rate);
            set(d.ix.AddVal, l.col1Val);
            break;
        case Model::Std4:
            set(d.ix.Disc2Rate, l.disc2Rate);
            set(d.ix.Disc2Val, l.disc2Val);
            break;
        case Model::Wip:
            // The pack's number goes into the total, its type into the cell.
            set(d.ix.Pack, double(l.packId));
            set(d.ix.FreeQty, l.qty3);
            set(d.ix.Disc2Rate, l.disc2Rate);
            set(d.ix.Disc2Val, l.disc2Val);
            rec.taxType = taxTypeIndex(QStringView(l.prdExt5).left(1));
            set(d.ix.TaxPer, l.sTax1Rate);
            set(d.ix.TaxVal, l.sTax1Val);
            set(d.ix.ExciseDBas, l.qty * l.rate - l.disc1Val);
            set(d.ix.ExciseDPer, l.edRate);
            set(d.ix.ExciseDVal, l.edVal);
            set(d.ix.ECessPer, l.eCessRate);
            set(d.ix.ECessVal, l.eCessVal);
            set(d.ix.HECessPer, l.heCessRate);
            set(d.ix.HseVal, l.heCessVal);
            set(d.ix.AddPer, l.add1Rate);
            set(d.ix.AddVal, l.add1Val);
            set(d.ix.PackChrgVal, l.packChrgVal);
            break;
        case Model::Retail:
            set(d.ix.Pack, l.qty4);
            set(d.ix.FreeQty, l.qty3);
            set(d.ix.Disc2Rate, l.disc2Rate);
            set(d.ix.Disc2Val, l.disc2Val);
            rec.taxType = taxTypeIndex(l.taxType);
            set(d.ix.TaxPer, l.stRate);
            set(d.ix.TaxVal, l.stVal);
            break;
        case Model::None: break;
        }
        if (k.model != Model::None && first) {
            set(d.ix.FDisc1Rate, h.discRate);
            set(d.ix.FDisc1Val, h.discVal);
            bool ok = false;
            const int code = h.sTaxType.trimmed().toInt(&ok);
            k.bills.back().fTaxType = taxTypeIndex(QString::number(ok ? code : 0));
            set(d.ix.FTaxPer, h.sTaxRate);
            set(d.ix.FTaxVal, h.sTaxVal);
            set(d.ix.FooterAddPer, h.addOthRate);
            set(d.ix.FooterAdd, h.addOthVal);
            set(d.ix.FooterLessPer, h.lessOthRate);
            set(d.ix.FooterLess, h.lessOthVal);
            set(d.ix.RoundAmt, h.roundUp);
            double extra = 0;
            if (k.model == Model::Std) {
                set(d.ix.FDisc2Rate, h.spDisc2Rate);
                set(d.ix.FDisc2Val, h.spDisc2Val);
                set(d.ix.TransRate, h.totRate);
                set(d.ix.Hamali, h.totVal);
                set(d.ix.TransVal, h.totVal);
                set(d.ix.MFee, h.surVal);
                set(d.ix.Levi, h.addOthVal);
                // A DocId 7 bill with the charge columns keeps MFee and Levi
                // out of its footer but still in its net.
                const bool charged = h.docId == 7 && d.settings.ChargeCols == 1;
                set(d.ix.FooterAdd,
                    charged ? h.billAdd1Val + h.add2Val : h.surVal + h.addOthVal + h.billAdd1Val + h.add2Val);
                extra = h.totVal + (charged ? h.surVal + h.addOthVal : 0);
            } else if (k.model == Model::Std4) {
                set(d.ix.FooterAddPer, h.addOthRate + h.totRate);
                set(d.ix.FooterAdd, h.addOthVal + h.totVal);
            }
            const auto v = [&](int key) { return d.vals[size_t(key)]; };
            set(d.ix.NetAmt, billGross - v(d.ix.FDisc1Val) - v(d.ix.FDisc2Val) + v(d.ix.FTaxVal) + v(d.ix.FooterAdd) +
                                 v(d.ix.RoundAmt) - v(d.ix.FooterLess) + extra);
        } else if (k.model != Model::None) {
            set(d.ix.NetAmt, l.amount.value_or(0.0));
        }
        // Only the shown amounts are totalled: the others never show.
        for (const int key : k.amountKeys) {
            const double v = d.vals[size_t(key)];
            k.amounts.push_back(v);
            if (key != d.ix.NetAmt || first)
                d.totals[size_t(key)] += v;
        }
        ++d.i;
        if (d.progress && d.total >= 0)
            d.progress(d.i, d.total);
    }
}

Walk::Walk(AppState& st, const Params& p, const std::function<void(int, int)>& progress, Pace pace, int serverPage)
    : d(std::make_unique<State>())
{
    const Flags flags = ReadTaxDetails(*st.gcnYear);
    if (!flags.hasRow)
        return;
    d->settings = GetSetting(st);
    d->hasColumns = true;
    d->intOptType = p.intOptType;
    Rows::Data& k = d->k;
    k.layout = Designng(flags, Register::LineWise, p.intOptType, d->settings.ChargeCols);
    k.model = modelOf(st.gintEditionNo);
    // The AMBER lines read none of the other models' columns.
    const bool otherColumns = k.model != Model::Amber && k.model != Model::None;

    sqlite3* const db = FileStatement::handle(*st.gcnYear);
    QVariantList binds{p.FrDate, p.ToDate};
    d->others = otherColumns;
    QString billSql = QStringLiteral(
        "S.SPId, S.DocId, S.DocPref, S.DocNo, S.DocDate, S.BillNo, S.BillDate, S.Act1Id, S.Act2Id, S.DiscRate, "
        "S.DiscVal, S.STaxType, S.STaxRate, S.STaxVal, S.AddOthRate, S.AddOthVal, S.LessOthRate, S.LessOthVal, "
        "S.RoundUp");
    QString lineSql = QStringLiteral(
        "D.Qty, D.Qty1, D.UnitId, D.Rate, D.Disc1Rate, D.Disc1Val, D.Disc3Rate, D.Disc3Val, D.ExRate, D.ExPUnit, "
        "D.PrdExt5, D.PrdId");
    if (otherColumns) {
        billSql += QStringLiteral(", S.SPDisc2Rate, S.SPDisc2Val, S.TOTRate, S.TOTVal, S.SurVal, S.Add1Val, S.Add2Val");
        lineSql += QStringLiteral(
            ", D.Qty3, D.Qty4, D.Disc2Rate, D.Disc2Val, D.DiscVal3, D.ExVal, D.EduRate, D.EduVal, D.HECessRate, "
            "D.HECessVal, D.InsVal, D.Col1Rate, D.Col1Val, D.STax1Rate, D.STax1Val, D.EDRate, D.EDVal, D.EcessRate, "
            "D.ECessVal, D.Add1Rate, D.Add1Val, D.PackChrgVal, D.STRate, D.STVal, D.PackId, D.TaxType");
    }
    lineSql += QStringLiteral(", D.SrNo");
    const QString sql = QStringLiteral("SELECT ") + billSql + QStringLiteral(", ") + lineSql;
    const QString where = QStringLiteral(" WHERE S.DocDate >= ? AND S.DocDate <= ?") +
                          kindCondition(p.intOptType, binds, db) + QStringLiteral(" AND ") +
                          RegisterLine::offIndex(QStringLiteral("S.NewId"), db) + QStringLiteral(" = ? AND ") +
                          RegisterLine::offIndex(QStringLiteral("S.OldId"), db) + QStringLiteral(" = ?") +
                          (p.lngPartyId > 0 ? QStringLiteral(" AND S.Act1Id = ?") : QString());
    const QString from = QStringLiteral(" FROM SP S JOIN SPDet D ON S.SPId = D.SPId") + where;
    binds << st.gintNewId << st.gintOldId;
    if (p.lngPartyId > 0)
        binds << p.lngPartyId;
    // The embedded date index gives the bills in order, their lines in the
    // order they were saved; a bill's lines are put in order as it is read.
    const QString order =
        db ? QStringLiteral(" ORDER BY S.DocDate, S.SPId") : QStringLiteral(" ORDER BY S.DocDate, S.SPId, D.SrNo");

    // The masters, once for the run.
    Connection& mst = *st.gcnMst;
    const QString label = QStringLiteral("(Populating) ");
    k.units = ReadNames(mst, QStringLiteral("SELECT UnitId, UnitName FROM UnitMst"), label);
    d->mst = &mst;
    d->label = label;
    // A walk in pages looks up the parties and products of each page.
    d->byPage = pace == Pace::Pages;
    if (!d->byPage) {
        k.accounts = ReadNames(mst, QStringLiteral("SELECT ActId, ActName FROM ActMst"), label);
        k.taxNos = ReadTaxNos(mst, label);
        if (k.layout.colPos(QStringLiteral("PrdCode")) > 0)
            k.prdCodes = ReadNames(mst, QStringLiteral("SELECT PrdId, PrdCode FROM PrdMst"), label);
        if (k.layout.colPos(QStringLiteral("PrdName")) > 0)
            k.prdNames = ReadNames(mst, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst"), label);
    }
    if (k.model == Model::Wip && k.layout.colPos(QStringLiteral("Pack")) > 0)
        k.packTypes = ReadNames(mst, QStringLiteral("SELECT TypeId, PackType FROM PackMst"), label);
    d->n = int(k.cat.size());
    d->vals.assign(size_t(d->n), 0.0);
    d->totals.assign(size_t(d->n), 0.0);
    k.netCol = k.layout.colPos(QStringLiteral("NetAmt"));
    for (const int key : std::as_const(k.layout.keys)) {
        k.slot.push_back(k.isAmount(key) ? int(k.amountKeys.size()) : -1);
        if (k.isAmount(key))
            k.amountKeys.push_back(key);
    }
    k.head = SubHeadingRow(k.layout, Register::LineWise);
    // The progress bar's count: a whole run takes it first, a walk in pages
    // once its first page is out.
    if (progress) {
        Connection& yr = *st.gcnYear;
        d->count = [&yr, sql = QStringLiteral("SELECT COUNT(*)") + from, binds, label] {
            return yr.value(sql, binds, label).toInt();
        };
        if (pace == Pace::Whole)
            d->total = d->count();
    }
    d->progress = progress;
    if (db) {
        // The bills by the date index, each bill's lines by their bill's.
        d->file = std::make_unique<FileStatement>(
            db, *st.gcnYear, QStringLiteral("SELECT ") + billSql + QStringLiteral(" FROM SP S") + where + order, label);
        d->file->bind(binds);
        d->lineFile = std::make_unique<FileStatement>(
            db, *st.gcnYear, QStringLiteral("SELECT ") + lineSql + QStringLiteral(" FROM SPDet D WHERE D.SPId = ?"),
            label);
    } else if (pace == Pace::Pages) {
        d->paging = {st.gcnYear.get(), sql + from, order + QStringLiteral(" LIMIT ?"), label, binds};
        d->paging.next = serverPage > 0 ? serverPage : kServerPage;
        d->page(QString(), {}, serverPage > 0 ? serverPage : kFirstServerPage);
    } else {
        const QString byDate = QStringLiteral(" ORDER BY S.DocDate, S.SPId");
        d->reads = std::make_unique<ReadsInOneSnapshot>(*st.gcnYear, label, ReadsInOneSnapshot::Beside::Wanted);
        d->sessions = d->reads->readFirst([&] {
            BillValues bill;
            FileStatement::eachRowOfALongRead(
                *st.gcnYear, QStringLiteral("SELECT ") + billSql + QStringLiteral(" FROM SP S") + where + byDate, binds,
                label, [&](const auto& c) {
                    readBillValues(c, bill, otherColumns);
                    d->billAt.emplace(bill.spId, d->bills.size());
                    d->bills.push_back(bill);
                });
        });
        // A slice's lines by their bills' index (a bill's lines are put in
        // order as it is walked, as on the file).
        d->sliceSql = QStringLiteral("SELECT D.SPId, ") + lineSql +
                      QStringLiteral(" FROM SPDet D WHERE D.SPId = ANY(CAST(? AS bigint[]))");
        for (Connection* c : d->sessions)
            d->ask(c);
    }
}

Walk::~Walk() = default;

bool Walk::hasColumns() const { return d->hasColumns; }

const Layout& Walk::layout() const { return d->k.layout; }

int Walk::lines() const { return d->i; }

bool Walk::next(QList<Row>& rows, qsizetype lines)
{
    if (!d->hasColumns || d->done)
        return false;
    Rows::Data& k = d->k;
    if (!d->headed) {
        rows.append(k.head);
        d->headed = true;
    } else if (d->progress && d->total < 0) {
        d->total = d->count();
        d->progress(d->i, d->total);
    }
    // A page keeps only its own lines.
    k.clear();
    const bool more = d->walk(d->i + std::max<qsizetype>(lines, 1));
    d->lookUp();
    if (!more && d->progress && d->total < 0) {
        // The first page held them all.
        d->total = d->i;
        if (d->i > 0)
            d->progress(d->i, d->total);
    }
    rows.reserve(rows.size() + qsizetype(k.lines.size()) + 1);
    for (size_t j = 0; j < k.lines.size(); ++j)
        rows.append(k.row(j));
    k.clear();
    if (!more)
        rows.append(k.total);
    return more;
}

Rows Walk::rest()
{
    Rows r;
    if (!d->hasColumns)
        return r;
    d->walk(std::numeric_limits<qsizetype>::max());
    r.d = d->data;
    return r;
}

Result Run(AppState& st, const Params& p, const std::function<void(int, int)>& progress)
{
    Walk w(st, p, progress, Walk::Pace::Whole);
    Result r;
    r.hasColumns = w.hasColumns();
    if (!r.hasColumns)
        return r;
    r.layout = w.layout();
    r.rows = w.rest();
    r.lines = w.lines();
    return r;
}

}  // namespace LineTaxRegister
