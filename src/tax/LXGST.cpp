#include "tax/LXGST.h"

#include "core/DbError.h"
#include "core/GstCodes.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "sales/LXLibBillAmount.h"
#include "sales/SalesEWayBill.h"
#include "tax/GstUnitCodes.h"
#include "tax/LXUtilTax.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <optional>

namespace LXGST {
namespace {

// What the file reads from where, by data model.
struct Variant {
    const char* prefix;
    const char* model;  // code for the tax sums
    double (*totInvValue)(Connection&, long long);
    const char* hsn;
    const char* gstin;
    const char* transporter;
    const char* transDocDate;
    const char* vehicle;
    bool partyWarnings;
    const char* secondQty;
    const char* cgstRate;
    QStringList itemTerms;
};

std::optional<Variant> variantOf(int edition)
{
    using namespace LXLibBillAmount;
    const Variant amber{.prefix = "Lumetra_Amber_Bill_",
                        .model = "AMBER",
                        .totInvValue = LXGetBillAmtAmberRetail,
                        .hsn = "PrdIdMark",
                        .gstin = "Ext6",
                        .transporter = "DispThrough",
                        .transDocDate = "DispDocDate",
                        .vehicle = "VehNo1",
                        .partyWarnings = false,
                        .secondQty = "Qty1",
                        .cgstRate = "ExRate",
                        .itemTerms = LXUtilTax::TaxableTerms(QStringLiteral("AMBER"))};
    const Variant standard{.prefix = "Lumetra_Std_Bill_",
                           .model = "STD",
                           .totInvValue = LXGetBillAmtStd,
                           .hsn = "PrdChaptHead",
                           .gstin = "LBTNo",
                           .transporter = "DispThrough",
                           .transDocDate = "DispDocDate",
                           .vehicle = "VehNo",
                           .partyWarnings = true,
                           .secondQty = "Qty3",
                           .cgstRate = "Disc2Rate",
                           .itemTerms = LXUtilTax::TaxableTerms(QStringLiteral("STD"))};
    // The WIP line amount carries its taxes as well.
    const Variant wip{.prefix = "Dalvine_Bill_",
                      .model = "DALVINE",
                      .totInvValue = LXGetBillAmtWIP,
                      .hsn = "PrdIdMark",
                      .gstin = "GSTIN",
                      .transporter = "TPTName",
                      .transDocDate = "LRDate",
                      .vehicle = "VehNo",
                      .partyWarnings = false,
                      .secondQty = "Qty1",
                      .cgstRate = "STax1Rate",
                      .itemTerms = LXUtilTax::TaxableTerms(QStringLiteral("DALVINE"))
                                   << QStringLiteral("+AdlDuty") << QStringLiteral("+STax1Val")
                                   << QStringLiteral("+SGSTVal") << QStringLiteral("+IGSTVal")
                                   << QStringLiteral("+CESSVal")};
    // These editions have no model code of their own but write the STD file.
    if (edition == 5 || edition == 7 || edition == 74 || edition == 75)
        return standard;
    switch (ModelOf(edition)) {
    case Model::Amber: return amber;
    case Model::Std:
    case Model::Retail: return standard;
    case Model::Wip: return wip;
    case Model::None: break;
    }
    return std::nullopt;
}

const QString kHsnMissing = QStringLiteral("Please enter HSN code of all products. JSON file will not be correct.");

void failed(const QString& label, const QString& description, const QString& source)
{
    Msg::info(label + description + QLatin1Char(' ') + source);
}

// Plain decimal form: no exponent, no trailing zeros, never "-0".
QString plainNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 10);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString amountNumber(double v) { return plainNumber(LibFun01::RoundAmount(v, 2)); }

// A PIN, state or HSN code as a JSON number: its digits without leading zeros
// ("07" is not a JSON number); 0 when empty or not all digits. An HSN code
// typed with dots or blanks is its digits.
QString codeNumber(const QString& stored)
{
    const QString t = GstCodes::HsnDigits(stored);
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QStringLiteral("0");
    const qsizetype first = t.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    return first < 0 ? QStringLiteral("0") : t.mid(first);
}

// A PIN as typed, blanks inside it left out ("411 019" is 411019).
QString pinDigits(const QString& stored)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return QString(stored).remove(blanks);
}

// The portal takes six digits, the first not 0; an empty PIN is only warned of.
bool pinTakes(const QString& stored)
{
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{5})?$"));
    return form.match(pinDigits(stored)).hasMatch();
}

QString dateText(const QVariant& v)
{
    const QDate d = toDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The bill's number as the number it is stored as ("" for none).
QString docNoText(const QSqlRecord& bill)
{
    const QVariant n = bill.value(QStringLiteral("DocNo"));
    return n.isNull() ? QString() : QString::number(n.toLongLong());
}

QString text(const QSqlRecord& r, const char* column) { return SqlText::text(r.value(QString::fromLatin1(column))); }
double number(const QSqlRecord& r, const char* column) { return r.value(QString::fromLatin1(column)).toDouble(); }

// The number the portal files the bill under: the prefix and the number,
// at most 16 letters, digits, "/" and "-", not starting with 0, "/" or "-".
QString portalDocNo(const QSqlRecord& bill)
{
    return SqlText::text(bill.value(QStringLiteral("DocPref"))).trimmed() + docNoText(bill);
}

// The portal's unit code of each line, in order ("OTH" for a unit that has none).
QStringList unitCodes(AppState& st, const QList<QSqlRecord>& lines)
{
    QHash<long long, QString> known;
    QStringList out;
    for (const QSqlRecord& line : lines) {
        const long long unitId = line.value(QStringLiteral("UnitId")).toLongLong();
        if (!known.contains(unitId)) {
            QSqlQuery q =
                st.gcnMst->exec(QStringLiteral("Select GSTUQC, UnitSName, UnitName from UnitMst where UnitId = ?"),
                                {unitId}, QStringLiteral("Export_JSON_Bill"));
            QString texts[3];
            if (q.next())
                for (int i = 0; i < 3; ++i)
                    texts[i] = SqlText::text(q.value(i));
            known.insert(unitId, GstUnitCodes::Uqc(texts[0], texts[1], texts[2]));
        }
        out << known.value(unitId);
    }
    return out;
}

// A text as a JSON string, quotes included; the raw text would break the file.
QString JsonString(const QString& text)
{
    QString s;
    s.reserve(text.size() + 2);
    s += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': s += QStringLiteral("\\\""); break;
        case u'\\': s += QStringLiteral("\\\\"); break;
        case u'\b': s += QStringLiteral("\\b"); break;
        case u'\f': s += QStringLiteral("\\f"); break;
        case u'\n': s += QStringLiteral("\\n"); break;
        case u'\r': s += QStringLiteral("\\r"); break;
        case u'\t': s += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                s += c;
        }
    }
    s += QLatin1Char('"');
    return s;
}

// A text as the portal takes it: no line breaks or other control characters
// (each becomes a blank) and no blanks around it.
QString portalText(const QString& text)
{
    QString s = text;
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return s.trimmed();
}

// The file's lines, each ended by CR LF.
class Lines {
public:
    void line(int indent, const QString& content)
    {
        m_out += (LibFun01::Spaces(indent) + content).toUtf8();
        m_out += "\r\n";
    }
    void str(int indent, const char* key, const QString& value, bool comma = true)
    {
        raw(indent, key, JsonString(portalText(value)), comma);
    }
    // A text cut to the length the portal takes.
    void str(int indent, const char* key, const QString& value, qsizetype width)
    {
        QString t = portalText(value).left(width);
        if (!t.isEmpty() && t.back().isHighSurrogate())
            t.chop(1);
        raw(indent, key, JsonString(t.trimmed()));
    }
    void raw(int indent, const char* key, const QString& value, bool comma = true)
    {
        line(indent, QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\":") + value +
                         (comma ? QStringLiteral(",") : QString()));
    }
    const QByteArray& bytes() const { return m_out; }

private:
    QByteArray m_out;
};

// The bill's party as the file names it.
struct Party {
    bool found = false;
    QString dbError, dbStep;  // a failed read
    QString gstin, name, add1, add2, city, pin, state;
};

// A party without a GSTIN is an unregistered consignee to the portal.
QString toGstin(const Party& p)
{
    const QString g = GstCodes::Gstin(p.gstin);
    return g.isEmpty() ? QStringLiteral("URP") : g;
}

Party readParty(AppState& st, const Variant& v, const QSqlRecord& bill)
{
    Party p;
    try {
        QSqlQuery a = st.gcnMst->exec(
            QStringLiteral("Select ActDet.%1, ActMst.ActName, ActDet.MAdd1, ActDet.MAdd2, ActDet.MCity, ActDet.MPin, "
                           "ActMst.GSTStateCode from ActMst, ActDet where ActMst.ActId = ActDet.ActId and "
                           "ActMst.ActId = ?")
                .arg(v.gstin),
            {bill.value(QStringLiteral("CNTId")).toLongLong()}, QStringLiteral("Export_JSON_Bill_Header"));
        if (a.next()) {
            const QSqlRecord r = a.record();
            p.found = true;
            p.gstin = SqlText::text(r.value(0));
            p.name = text(r, "ActName");
            p.add1 = text(r, "MAdd1");
            p.add2 = text(r, "MAdd2");
            p.city = text(r, "MCity");
            p.pin = text(r, "MPin");
            p.state = text(r, "GSTStateCode");
        }
    } catch (const DbError& e) {
        p.dbError = e.description();
        p.dbStep = e.step();
    }
    return p;
}

// The header's taxable value is its items' (the portal adds them up); what
// the footer adds or takes off and the round-off are the other value, so
// that the invoice value is the bill's amount.
void Export_JSON_Bill_Header(AppState& st, const Variant& v, const QSqlRecord& bill, const Party& party,
                             double totalValue, Lines& out)
{
    const QString label = QStringLiteral("(Export_JSON_Bill_Header) ");
    const long long spId = bill.value(QStringLiteral("SPId")).toLongLong();
    const double totInvValue = LibFun01::RoundAmount(v.totInvValue(*st.gcnYear, spId), 2);

    LXUtilTax::Query q;
    q.rate = 0;
    q.from = q.to = toDate(bill.value(QStringLiteral("DocDate")));
    q.docIds = {bill.value(QStringLiteral("DocId")).toInt()};
    q.spId = spId;
    q.taxPosition = QStringLiteral("E");
    double tax[4];
    const char* kinds[4] = {"CGST", "SGST", "IGST", "CESS"};
    for (int i = 0; i < 4; ++i) {
        q.taxKind = QString::fromLatin1(kinds[i]);
        tax[i] = LXUtilTax::LXTax(st, QString::fromLatin1(v.model), q, QStringLiteral("NO"));
    }

    const QString hsn =
        SqlText::text(LibFun01::GetScalar(*st.gcnMst,
                                          QStringLiteral("Select %1 from PrdMst where PrdId = ?").arg(v.hsn),
                                          {bill.value(QStringLiteral("PrdId")).toLongLong()}))
            .trimmed();

    if (!party.dbError.isEmpty())
        failed(label, party.dbError, party.dbStep);
    else if (!party.found)
        Msg::info(QStringLiteral("Customer information not found. JSON file may not be created successfully."));
    const QString &state = party.state, &pin = party.pin;
    if (v.partyWarnings) {
        if (state.trimmed().isEmpty())
            Msg::validation(QStringLiteral("Please enter State of Customer in Account Master. JSON may not be "
                                           "generated properly."),
                            QStringLiteral("Validation message"));
        if (pin.trimmed().isEmpty())
            Msg::validation(QStringLiteral("Please enter PIN code of Customer in Account Master. JSON may not be "
                                           "generated properly."),
                            QStringLiteral("Validation message"));
    }
    if (hsn.isEmpty())
        Msg::info(kHsnMissing);

    constexpr int h = 15;
    out.str(h, "userGstin", GstCodes::Gstin(st.gstrCSTNo));
    out.str(h, "supplyType", QStringLiteral("O"));
    out.raw(h, "subSupplyType", QStringLiteral("1"));
    out.str(h, "docType", QStringLiteral("INV"));
    out.str(h, "docNo", portalDocNo(bill));
    out.str(h, "docDate", dateText(bill.value(QStringLiteral("DocDate"))));
    // The bill keeps no ship-to or dispatch-from party: always a regular supply.
    out.raw(h, "transType", QStringLiteral("1"));
    out.str(h, "fromGstin", GstCodes::Gstin(st.gstrCSTNo));
    // Trade names, addresses and places as long as the portal takes them.
    constexpr qsizetype tradeName = 100, address = 120, place = 50;
    out.str(h, "fromTrdName", st.gstrCompName, tradeName);
    out.str(h, "fromAddr1", st.gstrCompAdd1, address);
    out.str(h, "fromAddr2", st.gstrCompAdd2, address);
    out.str(h, "fromPlace", st.gstrCompCity, place);
    out.raw(h, "fromPincode", codeNumber(pinDigits(st.gstrCompPin)));
    out.raw(h, "fromStateCode", codeNumber(st.gstrGSTStateCode));
    out.raw(h, "actualFromStateCode", codeNumber(st.gstrGSTStateCode));
    out.str(h, "toGstin", toGstin(party));
    out.str(h, "toTrdName", party.name, tradeName);
    out.str(h, "toAddr1", party.add1, address);
    out.str(h, "toAddr2", party.add2, address);
    out.str(h, "toPlace", party.city, place);
    out.raw(h, "toPincode", codeNumber(pinDigits(pin)));
    out.raw(h, "toStateCode", codeNumber(state));
    out.raw(h, "actualToStateCode", codeNumber(state));
    out.raw(h, "totalValue", amountNumber(totalValue));
    out.raw(h, "cgstValue", amountNumber(tax[0]));
    out.raw(h, "sgstValue", amountNumber(tax[1]));
    out.raw(h, "igstValue", amountNumber(tax[2]));
    out.raw(h, "cessValue", amountNumber(tax[3]));
    double taxes = 0;
    for (const double t : tax)
        taxes += LibFun01::RoundAmount(t, 2);
    out.raw(h, "OthValue", amountNumber(totInvValue - totalValue - taxes));
    out.raw(h, "transMode", QStringLiteral("1"));
    out.raw(h, "transDistance", plainNumber(number(bill, "DistKM")));
    out.str(h, "transporterName", text(bill, v.transporter));
    out.str(h, "transporterId", QString());
    out.str(h, "transDocNo", text(bill, "DispDocNo"));
    out.str(h, "transDocDate", dateText(bill.value(QString::fromLatin1(v.transDocDate))));
    out.str(h, "vehicleNo", text(bill, v.vehicle));
    out.str(h, "vehicleType", QStringLiteral("R"));
    out.raw(h, "totInvValue", amountNumber(totInvValue));
    out.raw(h, "mainHsnCode", codeNumber(hsn));
    out.line(25, QStringLiteral("\"itemList\":["));
}

struct Product {
    QString name, desc, hsn;
};

// The products of the bill's lines, by id, read once.
QHash<long long, Product> readProducts(AppState& st, const Variant& v, const QList<QSqlRecord>& lines)
{
    QHash<long long, Product> out;
    QVariantList ids;
    for (const QSqlRecord& line : lines) {
        const long long id = line.value(QStringLiteral("PrdId")).toLongLong();
        if (!ids.contains(id))
            ids << id;
    }
    QSqlQuery p = st.gcnMst->exec(
        QStringLiteral("Select PrdId, PrdName, PrdSpec, %1 from PrdMst where PrdId in (%2)")
            .arg(QString::fromLatin1(v.hsn), QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(','))),
        ids, QStringLiteral("Export_JSON_Bill_Item"));
    while (p.next())
        out.insert(p.value(0).toLongLong(),
                   {SqlText::text(p.value(1)), SqlText::text(p.value(2)), SqlText::text(p.value(3)).trimmed()});
    return out;
}

double itemTaxable(const Variant& v, const QSqlRecord& line)
{
    return LibFun01::RoundAmount(LXUtilTax::LineAmount(v.itemTerms, line), 2);
}

void Export_JSON_Bill_Item(const Variant& v, const QSqlRecord& line, const Product& product, const QString& uqc,
                           bool last, Lines& out)
{
    const QString &name = product.name, &desc = product.desc, &hsn = product.hsn;
    if (hsn.isEmpty())
        Msg::info(kHsnMissing);

    constexpr int i = 32;
    out.line(30, QStringLiteral("{"));
    out.raw(i, "itemNo", plainNumber(number(line, "SrNo")));
    out.str(i, "productName", name);
    out.str(i, "productDesc", desc);
    out.raw(i, "hsnCode", codeNumber(hsn));
    out.raw(i, "quantity", plainNumber(number(line, "Qty") + number(line, v.secondQty)));
    out.str(i, "qtyUnit", uqc);
    out.raw(i, "taxableAmount", amountNumber(itemTaxable(v, line)));
    out.raw(i, "sgstRate", plainNumber(number(line, "SGSTRate")));
    out.raw(i, "cgstRate", plainNumber(number(line, v.cgstRate)));
    out.raw(i, "igstRate", plainNumber(number(line, "IGSTRate")));
    out.raw(i, "cessRate", plainNumber(number(line, "CESSRate")), false);
    out.line(30, last ? QStringLiteral("}") : QStringLiteral("},"));
}

}  // namespace

bool Export_JSON_Bill(AppState& st, long long spId)
{
    const QString label = QStringLiteral("(Export_JSON_Bill) ");
    const std::optional<Variant> v = variantOf(st.gintEditionNo);
    if (!v) {
        Msg::info(label + QStringLiteral("This edition has no e-way bill format. JSON file not generated"));
        return false;
    }
    QSqlRecord bill;
    QList<QSqlRecord> lines;
    try {
        // The header's HSN code is the first line's product.
        QSqlQuery b = st.gcnYear->exec(
            QStringLiteral("Select SP.SPId, SP.DocId, SP.DocPref, SP.DocNo, SP.DocDate, SP.CNTId, SP.DistKM, "
                           "SP.DispThrough, SP.DispDocNo, SP.DispDocDate, SP.VehNo1, SP.VehNo, SP.TPTName, SP.LRDate, "
                           "SPDet.PrdId from SP, SPDet where SP.SPId = SPDet.SPId and SP.SPId = ? "
                           "order by SPDet.SrNo, SPDet.SPDetId"),
            {spId}, QStringLiteral("Export_JSON_Bill"));
        if (b.next())
            bill = b.record();
        QSqlQuery l = st.gcnYear->exec(QStringLiteral("Select * from SPDet where SPId = ? order by SrNo, SPDetId"),
                                       {spId}, QStringLiteral("Export_JSON_Bill"));
        while (l.next())
            lines << l.record();
    } catch (const DbError& e) {
        failed(label, e.description(), e.step());
        return false;
    }
    if (bill.isEmpty() || lines.isEmpty()) {
        Msg::info(label + QStringLiteral("The bill has no lines. JSON file not generated"));
        return false;
    }
    // What the portal would refuse stops the file before it is written.
    QStringList refusals;
    const QString docNo = portalDocNo(bill);
    if (!GstCodes::DocNoTakes(docNo))
        refusals << QStringLiteral("The bill number \"%1\" is not one the e-way bill portal takes: %2.")
                        .arg(docNo, GstCodes::DocNoRule);
    const Party party = readParty(st, *v, bill);
    const QString ownGstin = GstCodes::Gstin(st.gstrCSTNo);
    if (ownGstin.isEmpty())
        refusals << QStringLiteral("Please enter the GSTIN of your company (\"CST No.\") in your company "
                                   "information. Goto menu 'Administration=>Company into=>Edit company info'");
    else if (!GstCodes::GstinTakes(ownGstin))
        refusals << QStringLiteral("The GSTIN \"%1\" of the company \"%2\" is not one the GST portals take: 15 "
                                   "characters of the official form with its check character.")
                        .arg(ownGstin, st.gstrCompName.trimmed());
    if (const QString g = GstCodes::Gstin(party.gstin); !g.isEmpty() && !GstCodes::GstinTakes(g))
        refusals << QStringLiteral("The GSTIN \"%1\" of the party \"%2\" is not one the GST portals take: 15 "
                                   "characters of the official form with its check character. Enter it in the "
                                   "account master.")
                        .arg(g, party.name.trimmed());
    if (!pinTakes(st.gstrCompPin))
        refusals << QStringLiteral("The PIN code \"%1\" of the company \"%2\" is not six digits, as the e-way bill "
                                   "portal takes it.")
                        .arg(st.gstrCompPin.trimmed(), st.gstrCompName.trimmed());
    if (!pinTakes(party.pin))
        refusals << QStringLiteral("The PIN code \"%1\" of the party \"%2\" is not six digits, as the e-way bill "
                                   "portal takes it. Enter it in the account master.")
                        .arg(party.pin.trimmed(), party.name.trimmed());
    QStringList uqcs;
    QHash<long long, Product> products;
    try {
        uqcs = unitCodes(st, lines);
        products = readProducts(st, *v, lines);
    } catch (const DbError& e) {
        failed(label, e.description(), e.step());
        return false;
    }
    QList<long long> named;
    double totalValue = 0;
    for (const QSqlRecord& line : lines) {
        const long long id = line.value(QStringLiteral("PrdId")).toLongLong();
        const Product& p = products[id];
        if (!p.hsn.isEmpty() && !GstCodes::HsnTakes(p.hsn) && !named.contains(id)) {
            named << id;
            refusals << QStringLiteral("The HSN code \"%1\" of the product \"%2\" is not of 4, 6 or 8 digits, as "
                                       "the e-way bill portal takes it. Enter it in the product master.")
                            .arg(p.hsn, p.name.trimmed());
        }
        totalValue += itemTaxable(*v, line);
    }
    if (!refusals.isEmpty()) {
        Msg::info(label + refusals.join(QLatin1Char('\n')) + QStringLiteral("\nJSON file not generated"));
        return false;
    }

    Lines out;
    out.line(0, QStringLiteral("{"));
    out.str(0, "version", QStringLiteral("1.0.0501"));
    out.line(8, QStringLiteral("\"billLists\":[{"));
    Export_JSON_Bill_Header(st, *v, bill, party, totalValue, out);
    for (qsizetype i = 0; i < lines.size(); ++i)
        Export_JSON_Bill_Item(*v, lines[i], products.value(lines[i].value(QStringLiteral("PrdId")).toLongLong()),
                              uqcs[i], i == lines.size() - 1, out);
    out.line(30, QStringLiteral("]"));
    out.line(15, QStringLiteral("}"));
    out.line(10, QStringLiteral("]"));
    out.line(0, QStringLiteral("}"));

    // The number is read as a number, so the name cannot leave the folder.
    const QString fileName = QString::fromLatin1(v->prefix) + docNoText(bill) + QStringLiteral(".JSON");
    const QString folder = SalesEWayBill::Folder(st);
    if (!QDir().mkpath(folder)) {
        failed(label, QStringLiteral("The folder cannot be created."), QDir::toNativeSeparators(folder));
        return false;
    }
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.bytes()) != out.bytes().size() || !f.commit()) {
        failed(label, f.errorString(), QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

}  // namespace LXGST
