#include "tax/LineTaxRegister.h"

#include "core/LibFun01.h"
#include "core/Options.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>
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

QString kindCondition(int intOptType, QVariantList& binds)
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
    return QStringLiteral(" AND S.DocId IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString dateText(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd-MMM-yyyy")) : QString();
}

// One line of the query, as the walk needs it.
struct Line {
    long long spId = 0;
    int docId = 0;
    QString docNo, billNo, docDate, billDate;
    long long act1Id = 0, act2Id = 0, prdId = 0, unitId = 0;
    double discRate = 0, discVal = 0, sTaxRate = 0, sTaxVal = 0, addOthRate = 0, addOthVal = 0, lessOthRate = 0,
           lessOthVal = 0, roundUp = 0;
    QString sTaxType;
    double qty = 0, qty1 = 0, rate = 0, disc1Rate = 0, disc1Val = 0, disc3Rate = 0, disc3Val = 0, exRate = 0,
           exPUnit = 0;
    // The other models' columns.
    double qty3 = 0, qty4 = 0, disc2Rate = 0, disc2Val = 0, discVal3 = 0, exVal = 0, eduRate = 0, eduVal = 0,
           heCessRate = 0, heCessVal = 0, insVal = 0, col1Rate = 0, col1Val = 0, sTax1Rate = 0, sTax1Val = 0,
           edRate = 0, edVal = 0, eCessRate = 0, eCessVal = 0, add1Rate = 0, add1Val = 0, packChrgVal = 0, stRate = 0,
           stVal = 0;
    long long packId = 0;
    QString taxType;
    double spDisc2Rate = 0, spDisc2Val = 0, totRate = 0, totVal = 0, surVal = 0, billAdd1Val = 0, add2Val = 0;
    // The line's amount and its part of the bill's gross; none when a column
    // the amount needs is empty.
    std::optional<double> amount, grossPart;
    QString prdExt5;
};

// Reads the current row of the register query into l.
void readLine(const QSqlQuery& q, Line& l)
{
    l.spId = q.value(0).toLongLong();
    l.docId = q.value(1).toInt();
    l.docNo = (q.value(2).toString() + q.value(3).toString()).trimmed();
    l.docDate = dateText(q.value(4));
    l.billNo = q.value(5).toString().trimmed();
    l.billDate = dateText(q.value(6));
    l.act1Id = q.value(7).toLongLong();
    l.act2Id = q.value(8).toLongLong();
    l.discRate = num(q.value(9));
    l.discVal = num(q.value(10));
    l.sTaxType = q.value(11).toString();
    l.sTaxRate = num(q.value(12));
    l.sTaxVal = num(q.value(13));
    l.addOthRate = num(q.value(14));
    l.addOthVal = num(q.value(15));
    l.lessOthRate = num(q.value(16));
    l.lessOthVal = num(q.value(17));
    l.roundUp = num(q.value(18));
    const QVariant qty = q.value(19), rate = q.value(22), disc1Val = q.value(24), exPUnit = q.value(28);
    l.qty = num(qty);
    l.qty1 = num(q.value(20));
    l.unitId = q.value(21).toLongLong();
    l.rate = num(rate);
    l.disc1Rate = num(q.value(23));
    l.disc1Val = num(disc1Val);
    l.disc3Rate = num(q.value(25));
    l.disc3Val = num(q.value(26));
    l.exRate = num(q.value(27));
    l.exPUnit = num(exPUnit);
    l.prdExt5 = q.value(29).toString();
    l.prdId = q.value(30).toLongLong();
    double* const more[] = {
        &l.qty3,        &l.qty4,       &l.disc2Rate, &l.disc2Val, &l.discVal3, &l.exVal,       &l.eduRate,  &l.eduVal,
        &l.heCessRate,  &l.heCessVal,  &l.insVal,    &l.col1Rate, &l.col1Val,  &l.sTax1Rate,   &l.sTax1Val, &l.edRate,
        &l.edVal,       &l.eCessRate,  &l.eCessVal,  &l.add1Rate, &l.add1Val,  &l.packChrgVal, &l.stRate,   &l.stVal,
        &l.spDisc2Rate, &l.spDisc2Val, &l.totRate,   &l.totVal,   &l.surVal,   &l.billAdd1Val, &l.add2Val};
    int c = 31;
    for (double* m : more)
        *m = num(q.value(c++));
    l.packId = q.value(c++).toLongLong();
    l.taxType = q.value(c++).toString();
    l.amount.reset();
    l.grossPart.reset();
    if (!qty.isNull() && !rate.isNull() && !disc1Val.isNull() && !exPUnit.isNull())
        l.amount = l.qty * l.rate - l.disc1Val + l.exPUnit;
}

// The line's amount and its part of the bill's gross in the model's terms.
void lineAmounts(Line& l, Model m, int intOptType, int lineTaxMode)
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

QString TaxTypeText(const QString& code)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("1"), QStringLiteral("VAT")},  {QStringLiteral("2"), QStringLiteral("CST")},
        {QStringLiteral("3"), QStringLiteral("LST")},  {QStringLiteral("4"), QStringLiteral("RST")},
        {QStringLiteral("11"), QStringLiteral("URD")}, {QStringLiteral("10"), QStringLiteral("S.T.")}};
    return texts.value(code);
}

Result Run(AppState& st, const Params& p, const std::function<void(int, int)>& progress)
{
    Result r;
    const Flags flags = ReadTaxDetails(*st.gcnYear);
    if (!flags.hasRow)
        return r;
    const Settings settings = GetSetting(st);
    r.hasColumns = true;
    r.layout = Designng(flags, Register::LineWise, p.intOptType, settings.ChargeCols);
    const QList<ColumnKey>& cat = Catalogue();
    const Index ix;

    r.rows.append(SubHeadingRow(r.layout, Register::LineWise));

    QVariantList binds{p.FrDate, p.ToDate};
    QString sql = QStringLiteral(
        "SELECT S.SPId, S.DocId, S.DocPref, S.DocNo, S.DocDate, S.BillNo, S.BillDate, S.Act1Id, S.Act2Id, "
        "S.DiscRate, S.DiscVal, S.STaxType, S.STaxRate, S.STaxVal, S.AddOthRate, S.AddOthVal, S.LessOthRate, "
        "S.LessOthVal, S.RoundUp, D.Qty, D.Qty1, D.UnitId, D.Rate, D.Disc1Rate, D.Disc1Val, D.Disc3Rate, "
        "D.Disc3Val, D.ExRate, D.ExPUnit, D.PrdExt5, D.PrdId, "
        "D.Qty3, D.Qty4, D.Disc2Rate, D.Disc2Val, D.DiscVal3, D.ExVal, D.EduRate, D.EduVal, D.HECessRate, "
        "D.HECessVal, D.InsVal, D.Col1Rate, D.Col1Val, D.STax1Rate, D.STax1Val, D.EDRate, D.EDVal, D.EcessRate, "
        "D.ECessVal, D.Add1Rate, D.Add1Val, D.PackChrgVal, D.STRate, D.STVal, S.SPDisc2Rate, S.SPDisc2Val, "
        "S.TOTRate, S.TOTVal, S.SurVal, S.Add1Val, S.Add2Val, D.PackId, D.TaxType "
        "FROM SP S JOIN SPDet D ON S.SPId = D.SPId WHERE S.DocDate >= ? AND S.DocDate <= ?");
    sql += kindCondition(p.intOptType, binds);
    sql += QStringLiteral(" AND S.NewId = ? AND S.OldId = ?");
    binds << st.gintNewId << st.gintOldId;
    if (p.lngPartyId > 0) {
        sql += QStringLiteral(" AND S.Act1Id = ?");
        binds << p.lngPartyId;
    }
    sql += QStringLiteral(" ORDER BY S.DocDate, S.SPId, D.SrNo");

    // The masters, once for the run.
    Connection& mst = *st.gcnMst;
    const QString label = QStringLiteral("(Populating) ");
    const QHash<long long, QString> units =
        ReadNames(mst, QStringLiteral("SELECT UnitId, UnitName FROM UnitMst"), label);
    const QHash<long long, QString> accounts =
        ReadNames(mst, QStringLiteral("SELECT ActId, ActName FROM ActMst"), label);
    const QHash<long long, TaxNos> taxNos = ReadTaxNos(mst, label);
    QHash<long long, QString> prdCodes, prdNames;
    const bool showCode = r.layout.colPos(QStringLiteral("PrdCode")) > 0;
    const bool showName = r.layout.colPos(QStringLiteral("PrdName")) > 0;
    if (showCode)
        prdCodes = ReadNames(mst, QStringLiteral("SELECT PrdId, PrdCode FROM PrdMst"), label);
    if (showName)
        prdNames = ReadNames(mst, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst"), label);

    const Model model = modelOf(st.gintEditionNo);
    QHash<long long, QString> packTypes;
    if (model == Model::Wip && r.layout.colPos(QStringLiteral("Pack")) > 0)
        packTypes = ReadNames(mst, QStringLiteral("SELECT TypeId, PackType FROM PackMst"), label);
    const int n = int(cat.size());
    std::vector<double> vals(n, 0.0), totals(n, 0.0);
    std::vector<QString> texts(n);
    const int netCol = r.layout.colPos(QStringLiteral("NetAmt"));
    // The progress bar wants the count before the first line.
    int total = 0;
    if (progress) {
        const int from = int(sql.indexOf(QStringLiteral(" FROM SP S"))),
                  order = int(sql.indexOf(QStringLiteral(" ORDER BY")));
        total = st.gcnYear
                    ->value(QStringLiteral("SELECT COUNT(*)") + sql.mid(from, order - from), binds,
                            QStringLiteral("(Populating) "))
                    .toInt();
    }
    r.rows.reserve(total + 2);
    int i = 0;
    // A bill's lines come together; its gross counts them all before its first row.
    const auto bill = [&](const std::vector<Line>& billLines) {
        double billGross = 0;
        for (const Line& b : billLines)
            billGross += b.grossPart.value_or(0.0);
        for (const Line& l : billLines) {
            const bool first = &l == &billLines.front();
            std::fill(vals.begin(), vals.end(), 0.0);
            for (QString& t : texts)
                t.clear();
            texts[size_t(ix.DocDate)] = l.docDate;
            texts[size_t(ix.BillNo)] = l.docNo;
            texts[size_t(ix.BillNoNew)] = l.billNo;
            texts[size_t(ix.BillDate)] = l.billDate;
            const long long partyId = l.docId == 1 ? l.act2Id : l.act1Id;
            texts[size_t(ix.party)] = accounts.value(partyId);
            const TaxNos nos = taxNos.value(partyId);
            texts[size_t(ix.LSTNo)] = nos.lst;
            texts[size_t(ix.CSTNo)] = nos.cst;
            if (showCode)
                texts[size_t(ix.PrdCode)] = prdCodes.value(l.prdId);
            if (showName)
                texts[size_t(ix.PrdName)] = prdNames.value(l.prdId);
            const auto set = [&](int k, double v) { vals[size_t(k)] = v; };
            if (model != Model::None) {
                set(ix.Qty, l.qty);
                texts[size_t(ix.Unit)] = units.value(l.unitId);
                set(ix.Rate, l.rate);
                set(ix.Disc1Rate, l.disc1Rate);
                set(ix.Disc1Val, l.disc1Val);
            }
            switch (model) {
            case Model::Amber:
                set(ix.FreeQty, l.qty1);
                set(ix.Disc2Rate, l.disc3Rate);
                set(ix.Disc2Val, l.disc3Val);
                set(ix.TaxPer, l.exRate);
                set(ix.TaxVal, l.exPUnit);
                texts[size_t(ix.TaxType)] = TaxTypeText(l.prdExt5.left(1));
                break;
            case Model::Std:
                set(ix.Pack, l.qty4);
                set(ix.FreeQty, l.qty3);
                set(ix.Disc2Rate, l.disc3Rate);
                set(ix.Disc2Val, l.disc3Val);
                texts[size_t(ix.TaxType)] = TaxTypeText(QString::number(int(LibFun01::Val(l.prdExt5.left(2)))));
                set(ix.TaxPer, l.disc2Rate);
                set(ix.TaxVal, l.disc2Val);
                set(ix.ExciseDBas, l.qty * l.rate - l.disc1Val - l.disc3Val);
                set(ix.ExciseDPer, l.exRate);
                set(ix.ExciseDVal, l.exVal);
                set(ix.ECessPer, l.eduRate);
                set(ix.ECessVal, l.eduVal);
                set(ix.HECessPer, l.heCessRate);
                set(ix.HseVal, l.heCessVal);
                set(ix.AddPer, l.col1Rate);
                set(ix.AddVal, l.col1Val);
                break;
            case Model::Std4:
                set(ix.Disc2Rate, l.disc2Rate);
                set(ix.Disc2Val, l.disc2Val);
                break;
            case Model::Wip:
                // The pack's number goes into the total, its type into the cell.
                set(ix.Pack, double(l.packId));
                texts[size_t(ix.Pack)] = packTypes.value(l.packId);
                set(ix.FreeQty, l.qty3);
                set(ix.Disc2Rate, l.disc2Rate);
                set(ix.Disc2Val, l.disc2Val);
                texts[size_t(ix.TaxType)] = TaxTypeText(l.prdExt5.left(1));
                set(ix.TaxPer, l.sTax1Rate);
                set(ix.TaxVal, l.sTax1Val);
                set(ix.ExciseDBas, l.qty * l.rate - l.disc1Val);
                set(ix.ExciseDPer, l.edRate);
                set(ix.ExciseDVal, l.edVal);
                set(ix.ECessPer, l.eCessRate);
                set(ix.ECessVal, l.eCessVal);
                set(ix.HECessPer, l.heCessRate);
                set(ix.HseVal, l.heCessVal);
                set(ix.AddPer, l.add1Rate);
                set(ix.AddVal, l.add1Val);
                set(ix.PackChrgVal, l.packChrgVal);
                break;
            case Model::Retail:
                set(ix.Pack, l.qty4);
                set(ix.FreeQty, l.qty3);
                set(ix.Disc2Rate, l.disc2Rate);
                set(ix.Disc2Val, l.disc2Val);
                texts[size_t(ix.TaxType)] = TaxTypeText(l.taxType);
                set(ix.TaxPer, l.stRate);
                set(ix.TaxVal, l.stVal);
                break;
            case Model::None: break;
            }
            if (model != Model::None && first) {
                set(ix.FDisc1Rate, l.discRate);
                set(ix.FDisc1Val, l.discVal);
                bool ok = false;
                const int code = l.sTaxType.trimmed().toInt(&ok);
                texts[size_t(ix.FTaxType)] = TaxTypeText(QString::number(ok ? code : 0));
                set(ix.FTaxPer, l.sTaxRate);
                set(ix.FTaxVal, l.sTaxVal);
                set(ix.FooterAddPer, l.addOthRate);
                set(ix.FooterAdd, l.addOthVal);
                set(ix.FooterLessPer, l.lessOthRate);
                set(ix.FooterLess, l.lessOthVal);
                set(ix.RoundAmt, l.roundUp);
                double extra = 0;
                if (model == Model::Std) {
                    set(ix.FDisc2Rate, l.spDisc2Rate);
                    set(ix.FDisc2Val, l.spDisc2Val);
                    set(ix.TransRate, l.totRate);
                    set(ix.Hamali, l.totVal);
                    set(ix.TransVal, l.totVal);
                    set(ix.MFee, l.surVal);
                    set(ix.Levi, l.addOthVal);
                    // A DocId 7 bill with the charge columns keeps MFee and Levi
                    // out of its footer but still in its net.
                    const bool charged = l.docId == 7 && settings.ChargeCols == 1;
                    set(ix.FooterAdd,
                        charged ? l.billAdd1Val + l.add2Val : l.surVal + l.addOthVal + l.billAdd1Val + l.add2Val);
                    extra = l.totVal + (charged ? l.surVal + l.addOthVal : 0);
                } else if (model == Model::Std4) {
                    set(ix.FooterAddPer, l.addOthRate + l.totRate);
                    set(ix.FooterAdd, l.addOthVal + l.totVal);
                }
                const auto v = [&](int k) { return vals[size_t(k)]; };
                set(ix.NetAmt, billGross - v(ix.FDisc1Val) - v(ix.FDisc2Val) + v(ix.FTaxVal) + v(ix.FooterAdd) +
                                   v(ix.RoundAmt) - v(ix.FooterLess) + extra);
            } else if (model != Model::None) {
                set(ix.NetAmt, l.amount.value_or(0.0));
            }
            Row row{QString::number(i + 1), {}, {}, false};
            row.cells.reserve(r.layout.keys.size());
            for (int k : r.layout.keys)
                row.cells << (cat[k].amount && !(k == ix.Pack && model == Model::Wip)
                                  ? LibFun01::FormatAmount(vals[size_t(k)])
                                  : texts[size_t(k)]);
            if (first && netCol > 0)
                row.boldColumns << netCol;
            r.rows.append(std::move(row));
            for (int k = 0; k < n; ++k) {
                if (k == ix.NetAmt && !first)
                    continue;
                totals[size_t(k)] += vals[size_t(k)];
            }
            ++i;
            if (progress)
                progress(i, total);
        }
    };
    std::vector<Line> billLines;
    QSqlQuery q = st.gcnYear->exec(sql, binds, QStringLiteral("(Populating) "));
    Line l;
    while (q.next()) {
        readLine(q, l);
        lineAmounts(l, model, p.intOptType, settings.LineTaxMode);
        if (!billLines.empty() && billLines.front().spId != l.spId) {
            bill(billLines);
            billLines.clear();
        }
        billLines.push_back(l);
    }
    if (!billLines.empty())
        bill(billLines);
    r.lines = i;

    Row tot{QStringLiteral("Total"), {}, {}, true};
    for (int k : r.layout.keys)
        tot.cells << (cat[k].amount && !(k == ix.Pack && model == Model::Wip)
                          ? LibFun01::FormatAmount(totals[size_t(k)])
                          : QString());
    r.rows.append(tot);
    return r;
}

}  // namespace LineTaxRegister
