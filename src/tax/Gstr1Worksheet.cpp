#include "tax/Gstr1Worksheet.h"

#include "core/BulkInsert.h"
#include "core/DbError.h"
#include "core/FileStatement.h"
#include "core/GstCodes.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "core/Workbook.h"
#include "sales/LXLibBillAmount.h"
#include "masters/GstStates.h"
#include "tax/GstUnitCodes.h"
#include "tax/LineFormula.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Gstr1Worksheet {
namespace {

using LXLibBillAmount::Model;

// Where each data model keeps what the returns read.
struct Columns {
    Model model = Model::None;
    QString centralRate, centralValue;
    QString taxable;     // a line's taxable amount (its value when it bears no tax)
    QString hsnTotal;    // a line's value with its taxes, for the HSN summary
    QString hsnTaxable;  // its taxable amount there
    QString hsnCode;     // the product master's column
    QString gstin;       // the party's GSTIN in ActDet
    // The taxable amount and the HSN total as formulas over the line's bare
    // columns, for the models that count them alike on every bill (empty:
    // the SQL above only).
    QString taxableFormula, hsnTotalFormula;
};

QString line(const QString& expression) { return LXLibBillAmount::NullAsZeroSql(expression, QStringLiteral("SPDet")); }

// A condition on the bill's kind that is always true or false by the settings.
QString kindIs(bool applies, const QString& condition) { return applies ? condition : QStringLiteral("1 = 0"); }

Columns columnsOf(const Params& p)
{
    Columns c;
    const QString m = p.modelCode;
    if (m == QLatin1String("AMBER")) {
        c = {Model::Amber,
             QStringLiteral("ExRate"),
             QStringLiteral("ExPUnit"),
             QString(),
             QString(),
             QString(),
             QStringLiteral("PrdIdMark"),
             QStringLiteral("Ext6"),
             QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val"),
             QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val + ExPUnit + SGSTVal + IGSTVal + CESSVal")};
    } else if (m == QLatin1String("STD")) {
        c = {Model::Std,
             QStringLiteral("Disc2Rate"),
             QStringLiteral("Disc2Val"),
             QString(),
             QString(),
             QString(),
             QStringLiteral("PrdChaptHead"),
             QStringLiteral("LBTNo"),
             QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val - DiscVal3 + InsVal + Col1Val"),
             QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val - DiscVal3 + EduVal + ExVal + HECessVal + "
                            "InsVal + Col1Val + Disc2Val + SGSTVal + IGSTVal + CESSVal")};
    } else if (m == QLatin1String("WIP")) {
        c = {Model::Wip,
             QStringLiteral("STax1Rate"),
             QStringLiteral("STax1Val"),
             QString(),
             QString(),
             QString(),
             QStringLiteral("PrdIdMark"),
             QStringLiteral("GSTIN"),
             QStringLiteral("(Qty * Rate) - Disc1Val + Add1Val + PackChrgVal"),
             QStringLiteral("(Qty * Rate) - Disc1Val + Add1Val + PackChrgVal + ECessVal + HECessVal + EDVal + "
                            "AdlDuty + STax1Val + SGSTVal + IGSTVal + CESSVal")};
    } else if (m == QLatin1String("RETAIL")) {
        const QString amount = line(QStringLiteral("(Qty * Rate) - Disc1Val - Disc2Val + AddVal1 - LessVal1"));
        const QString taxes = line(QStringLiteral("STVal + SGSTVal + IGSTVal + CESSVal"));
        // Bills whose rates include the tax count their lines without it.
        const QString inclusive = QStringLiteral("(") + kindIs(p.taxSystem1 == 3, QStringLiteral("SP.DocId = 135")) +
                                  QStringLiteral(" or ") +
                                  kindIs(p.taxSystem2 == 3, QStringLiteral("SP.DocId <> 135")) + QStringLiteral(")");
        const QString wholesaleInclusive = kindIs(p.taxSystem2 == 3, QStringLiteral("SP.DocId = 141"));
        c = {Model::Retail,
             QStringLiteral("STRate"),
             QStringLiteral("STVal"),
             QStringLiteral("CASE WHEN %1 THEN %2 - (%3) ELSE %2 END").arg(inclusive, amount, taxes),
             QStringLiteral("CASE WHEN %1 THEN %2 + %3 ELSE %2 END").arg(wholesaleInclusive, amount, taxes),
             QStringLiteral("CASE WHEN %1 THEN %2 ELSE %2 - (%3) END").arg(wholesaleInclusive, amount, taxes),
             QStringLiteral("PrdIdMark"),
             QStringLiteral("LBTNo")};
    }
    if (!c.taxableFormula.isEmpty()) {
        c.taxable = line(c.taxableFormula);
        c.hsnTotal = line(c.hsnTotalFormula);
    }
    if (c.hsnTaxable.isEmpty())
        c.hsnTaxable = c.taxable;
    return c;
}

// The bills of the open company and year, of the model's sales kinds, saved
// (not deleted), dated in the period.
struct Selection {
    QString where;
    QVariantList params;
};

Selection selection(AppState& st, const Params& p)
{
    Connection& yr = *st.gcnYear;
    QList<int> kinds = p.salesDocIds.isEmpty() ? SalesDocIds(p.modelCode) : p.salesDocIds;
    QStringList marks;
    Selection s;
    s.params = {st.gintNewId, st.gintOldId, st.gstrSttsId};
    for (int k : kinds) {
        marks << QStringLiteral("?");
        s.params << k;
    }
    s.params << yr.bindable(p.from) << yr.bindable(p.to);
    s.where = QStringLiteral(" where SP.NewId = ? and SP.OldId = ? and SP.SttsId = ? and SP.DocId in (") +
              marks.join(QLatin1Char(',')) + QStringLiteral(") and SP.DocDate >= ? and SP.DocDate <= ?");
    return s;
}

long long rateKey(double rate) { return std::llround(rate * 100); }
double round2(double v) { return LibFun01::RoundAmount(v, 2); }

struct Party {
    QString name, gstin, stateCode;
    int state = 0;  // the state code's number; 0 none
};

Party party(const QString& name, const QString& gstin, const QString& stateCode)
{
    return {name, GstCodes::Gstin(gstin), stateCode, GstStates::Number(stateCode)};
}

// Accounts (or counter customers) by id, read once for the run.
QHash<long long, Party> accounts(AppState& st, const Columns& c)
{
    QHash<long long, Party> out;
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("Select ActMst.ActId, ActMst.ActName, ActMst.GSTStateCode, ActDet.") + c.gstin +
                            QStringLiteral(" from ActMst left join ActDet on ActDet.ActId = ActMst.ActId "
                                           "where ActMst.NewId = ?"),
                        {st.gintNewId}, QStringLiteral("GetGSTIN"));
    while (q.next())
        out.insert(q.value(0).toLongLong(),
                   party(SqlText::text(q.value(1)), SqlText::text(q.value(3)), SqlText::text(q.value(2))));
    return out;
}

QHash<long long, Party> contacts(AppState& st)
{
    QHash<long long, Party> out;
    if (!st.gcnCnt)
        return out;
    QSqlQuery q = st.gcnCnt->exec(QStringLiteral("Select CNTId, FName, STRegNo, GSTStateCode from CntMst"), {},
                                  QStringLiteral("GetGSTIN"));
    while (q.next())
        out.insert(q.value(0).toLongLong(),
                   party(SqlText::text(q.value(1)), SqlText::text(q.value(2)), SqlText::text(q.value(3))));
    return out;
}

struct Group {
    double taxable = 0, cess = 0;
};

// A bill's rate groups in rate order: a bill has one or a few rates, so a
// short list kept in order costs less than a map per bill.
struct Groups {
    std::vector<std::pair<long long, Group>> list;  // by rate in hundredths
    Group& operator[](long long rate)
    {
        auto at = list.begin();
        while (at != list.end() && at->first < rate)
            ++at;
        if (at == list.end() || at->first != rate)
            at = list.insert(at, {rate, Group()});
        return at->second;
    }
    bool isEmpty() const { return list.empty(); }
};

struct Bill {
    long long spId = 0, cntId = 0, act1Id = 0;
    int docId = 0;
    QString invoiceNo, date;
    QDate docDate;
    double footer = 0, lines = 0;
    Groups groups;
};

QString dateText(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

// Each sheet's rows from its fifth row on, a cell a column from the first:
// text as it is, a number to two places.
class SheetRows {
public:
    SheetRows(Workbook::Template& t, int sheet) : m_t(t) { m_t.selectSheet(sheet); }
    SheetRows& text(int col, const QString& v)
    {
        m_t.setText(m_row, col, v);
        return *this;
    }
    SheetRows& number(int col, double v)
    {
        m_t.setNumber(m_row, col, round2(v));
        return *this;
    }
    void next() { ++m_row; }

private:
    Workbook::Template& m_t;
    int m_row = 4;
};

void writeRows(Workbook::Template& t, const Rows& rows)
{
    {
        SheetRows s(t, 2);
        for (const B2bRow& r : rows.b2b) {
            // The ninth column (e-commerce GSTIN) stays empty.
            s.text(0, r.gstin).text(1, r.name).text(2, r.invoiceNo).text(3, r.date).number(4, r.invoiceValue);
            s.text(5, r.placeOfSupply).text(6, QStringLiteral("N")).text(7, QStringLiteral("Regular"));
            s.number(9, r.rate).number(10, r.taxable).number(11, r.cess).next();
        }
    }
    {
        SheetRows s(t, 4);
        for (const B2clRow& r : rows.b2cl) {
            s.text(0, r.invoiceNo).text(1, r.date).number(2, r.invoiceValue).text(3, r.placeOfSupply);
            s.number(4, r.rate).number(5, r.taxable).number(6, r.cess).next();
        }
    }
    {
        SheetRows s(t, 6);
        for (const B2csRow& r : rows.b2cs)
            s.text(0, QStringLiteral("OE"))
                .text(1, r.placeOfSupply)
                .number(2, r.rate)
                .number(3, r.taxable)
                .number(4, r.cess)
                .next();
    }
    SheetRows s(t, 19);
    for (const HsnRow& r : rows.hsn) {
        s.text(0, r.hsn).text(1, r.description).text(2, r.uqc).number(3, r.qty).number(4, r.totalValue);
        s.number(5, r.taxable).number(6, r.igst).number(7, r.cgst).number(8, r.sgst).number(9, r.cess).next();
    }
}

const QString kTemplateName = QStringLiteral("KVDATGST.MDB");

void tell(const Params& p, const QString& text)
{
    if (p.caption)
        p.caption(text);
}

struct IdRun {
    long long first = 0, last = -1;
};

// Bills entered late (after the year's later bills) lie far from the rest of
// their period: one range from the first id to the last would take in every
// line between. The ids are split where they leave out more than kWideGap
// ids, at the widest kMostRuns - 1 such gaps.
std::vector<IdRun> idRuns(std::vector<long long> ids)
{
    constexpr long long kWideGap = 1000;
    constexpr std::size_t kMostRuns = 16;
    if (ids.empty())
        return {IdRun{}};
    std::sort(ids.begin(), ids.end());
    std::vector<std::size_t> splits;  // where a run begins
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (ids[i] - ids[i - 1] > kWideGap)
            splits.push_back(i);
    if (splits.size() >= kMostRuns) {
        const auto width = [&ids](std::size_t i) { return ids[i] - ids[i - 1]; };
        std::nth_element(splits.begin(), splits.begin() + (kMostRuns - 1), splits.end(),
                         [&](std::size_t a, std::size_t b) { return width(a) > width(b); });
        splits.resize(kMostRuns - 1);
        std::sort(splits.begin(), splits.end());
    }
    std::vector<IdRun> runs;
    std::size_t start = 0;
    for (std::size_t at : splits) {
        runs.push_back({ids[start], ids[at - 1]});
        start = at;
    }
    runs.push_back({ids[start], ids.back()});
    return runs;
}

}  // namespace

QString FileName(const QDate& from, const QDate& to)
{
    // The tool's own month names, whatever the computer's language.
    const QLocale c = QLocale::c();
    return QStringLiteral("GSTR1_Excel_V1.4_") + c.monthName(from.month(), QLocale::LongFormat).left(3) +
           QLatin1Char('_') + c.monthName(to.month(), QLocale::LongFormat).left(3) + QLatin1Char('_') +
           QString::number(to.year()) + QStringLiteral(".xlsx");
}

namespace {

// A product and unit's sums over the period's lines, for the HSN summary.
struct UnitSum {
    double qty = 0, totalValue = 0, taxable = 0, igst = 0, cgst = 0, sgst = 0, cess = 0;
    long long lastLine = -1;
    void addTo(HsnRow& r) const
    {
        r.qty += qty;
        r.totalValue += totalValue;
        r.taxable += taxable;
        r.igst += igst;
        r.cgst += cgst;
        r.sgst += sgst;
        r.cess += cess;
    }
};

// What one pass over the period's lines gives: the bills with their rate
// groups and, when asked, the HSN sums by product and unit.
struct LinePass {
    QList<Bill> bills;
    QList<long long> sold;  // the products sold, as first met
    QHash<QPair<long long, long long>, UnitSum> units;
};

// What a line adds to its bill's rate group and its product's unit.
struct LineValues {
    long long spId = 0, prdId = 0, unitId = 0, lineId = 0;
    double rate = 0, taxable = 0, cess = 0, billLines = 0;
    double qty = 0, hsnTotal = 0, igst = 0, cgst = 0, sgst = 0, hsnTaxable = 0;
};

// What a pass gathers: the bills, the HSN sums or both.
enum Gather { Bills = 1, Hsn = 2 };

LinePass readLines(AppState& st, const Params& p, const Columns& c, int gather)
{
    const bool bills = gather & Bills, hsn = gather & Hsn;
    LinePass out;
    Connection& yr = *st.gcnYear;
    const Selection s = selection(st, p);
    const QString step = QStringLiteral("Exporting_GST_Offline_Sheet");

    // Retail bills whose rates include the tax count their amount without it.
    const QString retailInclusive = QStringLiteral("(") + kindIs(p.taxSystem1 == 3, QStringLiteral("SP.DocId = 135")) +
                                    QStringLiteral(" or ") +
                                    kindIs(p.taxSystem2 == 3, QStringLiteral("SP.DocId = 141")) + QStringLiteral(")");
    const auto incl = LXLibBillAmount::BillAmtSql(c.model, true, QStringLiteral("SPDet"), QStringLiteral("SP"));
    const auto excl = LXLibBillAmount::BillAmtSql(c.model, false, QStringLiteral("SPDet"), QStringLiteral("SP"));
    const QString billLines =
        c.model == Model::Retail
            ? QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(retailInclusive, incl.lines, excl.lines)
            : excl.lines;

    QHash<long long, qsizetype> index;
    if (bills) {
        // The bills come in date order: a day's text is made once.
        QDate lastDate;
        QString lastDateText;
        FileStatement::eachRow(
            yr,
            QStringLiteral("Select SP.SPId, SP.DocId, SP.DocPref, SP.DocNo, SP.DocDate, SP.CNTId, "
                           "SP.Act1Id, ") +
                excl.footer + QStringLiteral(" from SP") + s.where + QStringLiteral(" order by SP.DocDate, SP.SPId"),
            s.params, step, [&](const auto& q) {
                Bill b;
                b.spId = q.integer(0);
                b.docId = int(q.integer(1));
                b.invoiceNo = q.text(2).trimmed() + (q.isNull(3) ? QString() : QString::number(q.integer(3)));
                b.docDate = q.date(4);
                if (b.docDate != lastDate || lastDateText.isNull()) {
                    lastDate = b.docDate;
                    lastDateText = dateText(b.docDate);
                }
                b.date = lastDateText;
                b.cntId = q.integer(5);
                b.act1Id = q.integer(6);
                b.footer = q.real(7);
                index.insert(b.spId, out.bills.size());
                out.bills << std::move(b);
            });
    }

    QSet<long long> seen;
    // A bill's lines mostly come together: its place is looked up once for them.
    long long lastBill = 0;
    qsizetype lastAt = -1;
    const auto take = [&](const LineValues& l) {
        if (bills) {
            if (l.spId != lastBill || lastAt < 0) {
                const auto it = index.constFind(l.spId);
                lastBill = l.spId;
                lastAt = it == index.cend() ? -1 : *it;
            }
        }
        if (bills && lastAt >= 0) {
            Bill& b = out.bills[lastAt];
            Group& g = b.groups[rateKey(l.rate)];
            g.taxable += l.taxable;
            g.cess += l.cess;
            b.lines += l.billLines;
        }
        if (!hsn)
            return;
        const auto key = qMakePair(l.prdId, l.unitId);
        auto u = out.units.find(key);
        if (u == out.units.end()) {
            u = out.units.insert(key, {});
            if (!seen.contains(l.prdId)) {
                seen.insert(l.prdId);
                out.sold << l.prdId;
            }
        }
        u->lastLine = std::max(u->lastLine, l.lineId);
        u->qty += l.qty;
        u->totalValue += l.hsnTotal;
        u->igst += l.igst;
        u->cgst += l.cgst;
        u->sgst += l.sgst;
        u->taxable += l.hsnTaxable;
        u->cess += l.cess;
    };
    QString from = QStringLiteral(" from SP inner join SPDet on SPDet.SPId = SP.SPId") + s.where;
    QVariantList params = s.params;
    if (yr.isServer()) {
        // The period's bills lie in a few runs of ids: the server reads
        // their lines from those runs by the bills' lines index, where it
        // would otherwise read every line of the year to join them.
        std::vector<long long> ids;
        if (bills) {
            ids.reserve(out.bills.size());
            for (const Bill& b : std::as_const(out.bills))
                ids.push_back(b.spId);
        } else {
            FileStatement::eachRow(yr, QStringLiteral("Select SP.SPId from SP") + s.where, s.params, step,
                                   [&](const auto& q) { ids.push_back(q.integer(0)); });
        }
        const std::vector<IdRun> runs = idRuns(std::move(ids));
        QStringList between;
        for (const IdRun& r : runs) {
            between << QStringLiteral("SPDet.SPId between ? and ?");
            params << r.first << r.last;
        }
        from += runs.size() == 1 ? QStringLiteral(" and ") + between.first()
                                 : QStringLiteral(" and (") + between.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (!yr.isServer() && !c.taxableFormula.isEmpty()) {
        // On the file the amounts are worked out here from the line's bare
        // columns, as SQLite would work out the expressions below. (The
        // server's read costs the values it sends, not the expressions: it
        // sends the amounts worked out.)
        QStringList raw;
        const LineFormula taxable(c.taxableFormula, raw), hsnTotal(c.hsnTotalFormula, raw),
            billAmount(LXLibBillAmount::BillAmtFormula(c.model, false).lines, raw), centralRate(c.centralRate, raw),
            sgstRate(QStringLiteral("SGSTRate"), raw), igstRate(QStringLiteral("IGSTRate"), raw),
            cess(QStringLiteral("CESSVal"), raw), qty(QStringLiteral("Qty"), raw), igst(QStringLiteral("IGSTVal"), raw),
            cgst(c.centralValue, raw), sgst(QStringLiteral("SGSTVal"), raw);
        QString columns = QStringLiteral("SPDet.SPId, SPDet.PrdId, SPDet.UnitId, SPDet.SPDetId");
        for (const QString& column : std::as_const(raw))
            columns += QStringLiteral(", SPDet.") + column;
        std::vector<double> values(raw.size());
        FileStatement::eachRow(yr, QStringLiteral("Select ") + columns + from, s.params, step, [&](const auto& q) {
            // The amounts' columns hold numbers or Null: read bare.
            for (int i = 0; i < int(values.size()); ++i)
                values[i] = q.number(4 + i);
            const double* v = values.data();
            LineValues l;
            l.spId = q.whole(0);
            l.prdId = q.whole(1);
            l.unitId = q.whole(2);
            l.lineId = q.whole(3);
            const double central = centralRate(v);
            l.rate = central > 0 ? central + sgstRate(v) : igstRate(v);
            l.taxable = l.hsnTaxable = taxable(v);
            l.cess = cess(v);
            l.billLines = billAmount(v);
            l.qty = qty(v);
            l.hsnTotal = hsnTotal(v);
            l.igst = igst(v);
            l.cgst = cgst(v);
            l.sgst = sgst(v);
            take(l);
        });
        return out;
    }

    // Every line of the period once: its bill's rate group and, for the HSN
    // summary, its product and unit.
    const QString rate =
        QStringLiteral("CASE WHEN %1 > 0 THEN %1 + %2 ELSE %3 END")
            .arg(line(c.centralRate), line(QStringLiteral("SGSTRate")), line(QStringLiteral("IGSTRate")));
    QString columns = QStringLiteral("SPDet.SPId, ") + (bills ? rate : QStringLiteral("0")) + QStringLiteral(", ") +
                      c.taxable + QStringLiteral(", ") + line(QStringLiteral("CESSVal")) + QStringLiteral(", ") +
                      (bills ? billLines : QStringLiteral("0"));
    // Most models count the same taxable amount in both, and some the same
    // line total (the bill's lines and the HSN total): each is read once.
    const bool ownTaxable = c.hsnTaxable != c.taxable;
    const bool ownTotal = !bills || c.hsnTotal != billLines;
    if (hsn)
        columns += QStringLiteral(", SPDet.PrdId, SPDet.UnitId, SPDet.SPDetId, ") + line(QStringLiteral("Qty")) +
                   QStringLiteral(", ") + line(QStringLiteral("IGSTVal")) + QStringLiteral(", ") +
                   line(c.centralValue) + QStringLiteral(", ") + line(QStringLiteral("SGSTVal")) +
                   (ownTaxable ? QStringLiteral(", ") + c.hsnTaxable : QString()) +
                   (ownTotal ? QStringLiteral(", ") + c.hsnTotal : QString());
    // Straight from the file's statement on the embedded back end: a
    // quarter's lines, a value per column and line; on the server in
    // batches, not a result a line.
    FileStatement::eachRowOfALongRead(yr, QStringLiteral("Select ") + columns + from, params, step, [&](const auto& q) {
        LineValues l;
        l.spId = q.integer(0);
        l.rate = q.real(1);
        l.taxable = l.hsnTaxable = q.real(2);
        l.cess = q.real(3);
        l.billLines = q.real(4);
        if (hsn) {
            l.prdId = q.integer(5);
            l.unitId = q.integer(6);
            l.lineId = q.integer(7);
            l.qty = q.real(8);
            l.igst = q.real(9);
            l.cgst = q.real(10);
            l.sgst = q.real(11);
            if (ownTaxable)
                l.hsnTaxable = q.real(12);
            l.hsnTotal = ownTotal ? q.real(ownTaxable ? 13 : 12) : l.billLines;
        }
        take(l);
    });
    return out;
}

Rows billRows(AppState& st, const Columns& c, const QList<Bill>& bills)
{
    Rows out;
    const QHash<long long, Party> acts = accounts(st, c);
    const QHash<long long, Party> cnts = c.model == Model::Retail ? contacts(st) : QHash<long long, Party>();
    const int ownState = GstStates::Number(st.gstrGSTStateCode);
    QMap<QPair<QString, long long>, qsizetype> b2cs;
    // Parties buy many times in a quarter: each state's name and each
    // GSTIN's check are made once.
    std::array<QString, 100> places;
    const auto placeOfSupply = [&places](int state) -> const QString& {
        QString& p = places[std::clamp(state, 0, 99)];
        if (p.isNull())
            p = GstStates::PlaceOfSupply(state);
        return p;
    };
    QHash<QString, bool> gstinTakes;
    const Party none;
    for (const Bill& b : bills) {
        if (b.groups.isEmpty())
            continue;  // a bill without lines
        const auto in = [](const QHash<long long, Party>& parties, long long id) -> const Party& {
            static const Party empty;
            const auto it = parties.constFind(id);
            return it == parties.cend() ? empty : *it;
        };
        const Party* party = &none;
        switch (c.model) {
        case Model::Amber: party = &in(acts, b.cntId); break;
        case Model::Std:
        case Model::Wip: party = &in(acts, b.act1Id); break;
        case Model::Retail:
            if (b.docId == 135)
                party = &in(cnts, b.cntId);
            else if (b.docId == 141)
                party = &in(acts, b.act1Id);
            break;
        case Model::None: break;
        }
        const QString& name = b.docId == 93 || b.docId == 210 || b.docId == 141 ? in(acts, b.cntId).name
                              : b.docId == 135                                  ? in(cnts, b.cntId).name
                                                                                : in(acts, b.act1Id).name;

        const double value = round2(b.lines + b.footer);
        const QString& gstin = party->gstin;
        int state = party->state;
        const bool large = gstin.isEmpty() && value > GstModel::B2clLimit(b.docDate) && state != 0 && state != ownState;
        // The b2b and b2cl rows carry the number; b2cs rows none.
        // Made only for a bill refused: most are not.
        const auto bill = [&b] { return QStringLiteral("Bill \"%1\" of %2: ").arg(b.invoiceNo, b.date); };
        if ((!gstin.isEmpty() || large) && !GstCodes::DocNoTakes(b.invoiceNo))
            out.refused << bill() + QStringLiteral("the invoice number is not one the GST portal takes: %1.")
                                        .arg(GstCodes::DocNoRule);
        if (!gstin.isEmpty()) {
            auto takes = gstinTakes.constFind(gstin);
            if (takes == gstinTakes.cend())
                takes = gstinTakes.insert(gstin, GstCodes::GstinTakes(gstin));
            if (!*takes)
                out.refused << bill() + QStringLiteral("the GSTIN \"%1\" of the party \"%2\" is not one the GST portal "
                                                       "takes: 15 characters of the official form with its check "
                                                       "character.")
                                            .arg(gstin, party->name.trimmed());
        }
        if (!gstin.isEmpty()) {
            if (state == 0)
                state = GstStates::Number(gstin);
            const QString& pos = placeOfSupply(state);
            for (const auto& [rate, g] : b.groups.list)
                out.b2b << B2bRow{gstin, name, b.invoiceNo, b.date, value, pos, rate / 100.0, g.taxable, g.cess};
        } else if (large) {
            const QString& pos = placeOfSupply(state);
            for (const auto& [rate, g] : b.groups.list)
                out.b2cl << B2clRow{b.invoiceNo, b.date, value, pos, rate / 100.0, g.taxable, g.cess};
        } else {
            // A party without a state bought over the counter, in the shop's state.
            const QString& pos = placeOfSupply(state != 0 ? state : ownState);
            for (const auto& [rate, g] : b.groups.list) {
                const auto key = qMakePair(pos, rate);
                auto at = b2cs.constFind(key);
                if (at == b2cs.cend()) {
                    at = b2cs.insert(key, out.b2cs.size());
                    out.b2cs << B2csRow{pos, rate / 100.0, 0, 0};
                }
                out.b2cs[*at].taxable += g.taxable;
                out.b2cs[*at].cess += g.cess;
            }
        }
    }
    return out;
}

// Brings PrdHSN up to date for the products sold and sums the lines by code.
QList<HsnRow> hsnRows(AppState& st, const Params& p, const Columns& c, const LinePass& lines)
{
    Connection& yr = *st.gcnYear;
    const QString step = QStringLiteral("HSN_Summary");

    struct Product {
        QString name, code;
    };
    QHash<long long, Product> products;
    {
        QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select PrdId, PrdName, ") + c.hsnCode +
                                          QStringLiteral(" from PrdMst where NewId = ?"),
                                      {st.gintNewId}, step);
        while (q.next())
            products.insert(q.value(0).toLongLong(),
                            {SqlText::text(q.value(1)), GstCodes::HsnDigits(SqlText::text(q.value(2))).left(20)});
    }

    // Step 1: each product sold in the period keeps one row with its code.
    tell(p, QStringLiteral("Processing HSN Summary Step - 1 ..."));
    if (!lines.sold.isEmpty()) {
        Transaction tr(yr);
        QHash<long long, QVariant> known;
        QSqlQuery q = yr.exec(QStringLiteral("Select PrdId, HSNCode from PrdHSN"), {}, step);
        while (q.next())
            known.insert(q.value(0).toLongLong(), q.value(1));
        // A year's first export meets every product sold: the new rows go
        // in one insert, not a statement each.
        QList<QPair<long long, QString>> added;
        for (long long prdId : lines.sold) {
            QString code = products.value(prdId).code;
            if (code.isNull())
                code = QStringLiteral("");  // never Null
            const auto it = known.constFind(prdId);
            if (it == known.cend())
                added.append({prdId, code});
            else if (it->isNull() || it->toString() != code)
                yr.execute(QStringLiteral("Update PrdHSN set HSNCode = ? where PrdId = ?"), {code, prdId}, step);
        }
        if (!added.isEmpty())
            BulkInsert::Insert(
                yr, QStringLiteral("PrdHSN"),
                {{QStringLiteral("PrdId"), QMetaType::LongLong}, {QStringLiteral("HSNCode"), QMetaType::QString}},
                added.size(), [&added](qsizetype i, QVariantList& row) { row << added[i].first << added[i].second; },
                step);
        tr.commit();
    }

    // Step 2: the lines by product and unit, then by code.
    tell(p, QStringLiteral("Processing HSN Summary Step - 2 ..."));
    QHash<long long, QString> units;
    {
        QSqlQuery q =
            st.gcnMst->exec(QStringLiteral("Select UnitId, GSTUQC, UnitSName, UnitName from UnitMst"), {}, step);
        while (q.next())
            units.insert(q.value(0).toLongLong(),
                         GstUnitCodes::ToolText(GstUnitCodes::Uqc(SqlText::text(q.value(1)), SqlText::text(q.value(2)),
                                                                  SqlText::text(q.value(3)))));
    }
    struct Sum {
        HsnRow row;
        long long lastLine = -1;
    };
    // Product and unit in order, as the grouped sums always came.
    QList<QPair<long long, long long>> keys = lines.units.keys();
    std::sort(keys.begin(), keys.end());
    QMap<QString, Sum> byCode;
    for (const auto& key : keys) {
        const UnitSum& u = *lines.units.constFind(key);
        const QString code = products.value(key.first).code;
        if (code.isEmpty())
            continue;
        Sum& sum = byCode[code];
        HsnRow& r = sum.row;
        r.hsn = code;
        u.addTo(r);
        // The description and unit of the code's latest line.
        if (u.lastLine > sum.lastLine) {
            sum.lastLine = u.lastLine;
            r.description = products.value(key.first).name;
            r.uqc = units.value(key.second, GstUnitCodes::ToolText({}));
        }
    }
    QList<HsnRow> out;
    for (const Sum& sum : byCode)
        out << sum.row;
    return out;
}

}  // namespace

Rows Collect(AppState& st, const Params& p)
{
    const Columns c = columnsOf(p);
    if (c.model == Model::None)
        return {};
    return billRows(st, c, readLines(st, p, c, Bills).bills);
}

QList<HsnRow> HSN_Summary(AppState& st, const Params& p)
{
    const Columns c = columnsOf(p);
    if (c.model == Model::None)
        return {};
    return hsnRows(st, p, c, readLines(st, p, c, Hsn));
}

Result Exporting_GST_Offline_Sheet(AppState& st, const Params& p)
{
    Result r;
    if (columnsOf(p).model == Model::None) {
        r.reason = QStringLiteral("There is some problem in generating export file. Please contact Korvane.");
        return r;
    }
    const QString own = p.programFolder.isEmpty() ? QString() : QDir(p.programFolder).filePath(kTemplateName);
    const QString templatePath =
        !own.isEmpty() && QFileInfo::exists(own) ? own : QStringLiteral(":/templates/GSTR1.xlsx");
    tell(p, QStringLiteral("Opening Excel File..."));
    Workbook::Template t;
    if (!t.open(templatePath) || !t.selectSheet(19)) {
        r.reason = QStringLiteral("The GSTR-1 template %1 could not be used: %2")
                       .arg(QDir::toNativeSeparators(templatePath), t.error());
        return r;
    }

    Rows rows;
    try {
        tell(p, QStringLiteral("Opening Database..."));
        // One pass over the lines for the bills and the HSN summary.
        const Columns c = columnsOf(p);
        const LinePass lines = readLines(st, p, c, Bills | Hsn);
        rows = billRows(st, c, lines.bills);
        if (!rows.refused.isEmpty()) {
            r.reason = QStringLiteral("The GSTR-1 workbook is not written: the GST portal would refuse these "
                                      "bills.\n\n") +
                       rows.refused.join(QLatin1Char('\n'));
            return r;
        }
        tell(p, QStringLiteral("Generating Excel file for ") +
                    QString::number(rows.b2b.size() + rows.b2cl.size() + rows.b2cs.size()) +
                    QStringLiteral(" records."));
        rows.hsn = hsnRows(st, p, c, lines);
    } catch (const DbError& e) {
        r.reason = e.userText(QStringLiteral("(Exporting_GST_Offline_Sheet) "), DbError::Form::Described);
        return r;
    }
    writeRows(t, rows);

    const QString folder = p.outputFolder.isEmpty() ? st.dataFolder : p.outputFolder;
    const QString path = QDir(folder).filePath(FileName(p.from, p.to));
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        r.reason =
            QStringLiteral("The file %1 is in use and could not be replaced.").arg(QDir::toNativeSeparators(path));
        return r;
    }
    tell(p, QStringLiteral("Saving Excel File..."));
    if (!QDir().mkpath(folder) || !t.saveAs(path)) {
        r.reason =
            QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), t.error());
        return r;
    }
    r.ok = true;
    r.path = path;
    tell(p, QDir::toNativeSeparators(path));
    return r;
}

void Export_To_GST_Offline_Worksheet(AppState& st, const Params& p)
{
    if (!Msg::ask(QStringLiteral("This will generate Excel template for GST offline tools with\n\nb2b, b2cl, b2cs, HSN "
                                 "Summary\n\nDo you want to proceed?"),
                  QStringLiteral("Confirmation question."), Msg::No))
        return;
    const Result r = Exporting_GST_Offline_Sheet(st, p);
    if (!r.ok) {
        Msg::info(r.reason);
        return;
    }
    Msg::show({QStringLiteral("Information messge"),
               QStringLiteral("Exporting of GSTR1 Excel Template completed and following file is created.\n\n") +
                   QDir::toNativeSeparators(r.path),
               Msg::Icon::Information});
}

}  // namespace Gstr1Worksheet
