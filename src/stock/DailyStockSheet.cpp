#include "stock/DailyStockSheet.h"

#include "core/Workbook.h"
#include "stock/LibStk01.h"
#include "stock/StockMath.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "stock/UnitGraph.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace DailyStockSheet {

namespace {

const QString kStep = QStringLiteral("Processing report");

QDate dayOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

struct Master {
    long long prdId = 0;
    QString name;
    QString group;
    int base = 0;
    int second = 0;
};

QList<Master> products(const AppState& st, long long mnGrpId)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdMst.PrdId, PrdMst.PrdName, PrdGrpMst.PrdGrpName, PrdMst.PrdUnit1Id, "
                       "PrdMst.PrdUnit1Id2 FROM PrdMst INNER JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId "
                       "INNER JOIN PrdGrpMn ON PrdGrpMn.PrdGrpMnId = PrdGrpMst.PrdGrpMnId WHERE PrdGrpMn.PrdGrpMnId = "
                       "? AND PrdGrpMn.NewId = ? ORDER BY PrdMst.PrdName, PrdMst.PrdId"),
        {mnGrpId, st.gintNewId}, kStep);
    QList<Master> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2)).trimmed(),
                    q.value(3).toInt(), q.value(4).toInt()});
    return out;
}

struct Moves {
    QHash<long long, QList<double>> received, issued, net;  // by product, per day of the month
};

// The month's journal summed by product, day and kind in base units:
// received and issued by the inward and outward kinds, and the change of
// the position (kind 147 already stands in the opening, whatever its date).
Moves moves(const AppState& st, const QDate& first, int length)
{
    const QList<int> in = StockSql::parseIds(st.gstrStkInDocIds);
    const QList<int> out = StockSql::parseIds(st.gstrStkOutDocIds);
    QList<int> kinds = in;
    for (int id : out)
        if (!kinds.contains(id))
            kinds << id;
    Moves m;
    if (kinds.isEmpty())
        return m;
    SqlText::Where w;
    w.add(QStringLiteral("SF1.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SF1.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SF1.DocDate >= ?"), first);
    w.add(QStringLiteral("SF1.DocDate < ?"), first.addDays(length));
    w.addIn(QStringLiteral("SF1.DocId"), kinds);
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT SF2.PrdId, SF1.DocDate, SF1.DocId, sum(coalesce(SF2.BasQty, 0)) FROM SF2 INNER JOIN "
                       "SF1 ON SF1.SF1Id = SF2.SF1Id") +
            w.sql() + QStringLiteral(" GROUP BY SF2.PrdId, SF1.DocDate, SF1.DocId"),
        w.params, kStep);
    auto at = [length](QHash<long long, QList<double>>& h, long long prdId) -> QList<double>& {
        auto it = h.find(prdId);
        if (it == h.end())
            it = h.insert(prdId, QList<double>(length, 0.0));
        return *it;
    };
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        const qint64 day = first.daysTo(dayOf(q.value(1)));
        if (day < 0 || day >= length)
            continue;
        const int docId = q.value(2).toInt();
        const double qty = StockSql::num(q.value(3));
        if (in.contains(docId))
            at(m.received, prdId)[day] += qty;
        if (out.contains(docId))
            at(m.issued, prdId)[day] += qty;
        if (docId != StockMath::kAlwaysInwardDocId) {
            if (in.contains(docId))
                at(m.net, prdId)[day] += qty;
            else if (out.contains(docId))
                at(m.net, prdId)[day] -= qty;
        }
    }
    return m;
}

const QStringList& monthNames()
{
    static const QStringList names{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                   QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                   QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                   QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

}  // namespace

QList<QPair<long long, QString>> MainGroups(const AppState& st)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdGrpMnId, PrdGrpMnName FROM PrdGrpMn WHERE NewId = ? ORDER BY PrdGrpMnName"),
        {st.gintNewId}, QStringLiteral("Populate combo"));
    QList<QPair<long long, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

QList<QPair<int, QString>> Months()
{
    QList<QPair<int, QString>> out;
    for (int i = 0; i < 12; ++i) {
        const int m = (i + 3) % 12 + 1;
        out.append({m, monthNames().at(m - 1)});
    }
    return out;
}

int YearOf(const AppState& st, int month) { return month <= 3 ? st.gdtToDate.year() : st.gdtFrDate.year(); }

int Length(int month, int year)
{
    if (month == 2)
        return year % 4 == 0 ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

Sheet Build(const AppState& st, const Choice& c)
{
    Sheet sheet;
    sheet.month = c.month;
    sheet.year = YearOf(st, c.month);
    sheet.length = Length(c.month, sheet.year);
    const QList<Master> list = products(st, c.mnGrpId);
    if (list.isEmpty())
        return sheet;
    const QDate first(sheet.year, c.month, 1);
    Connection& cnYear = StockSql::year(st);
    const QHash<long long, double> opening = LibStk01::StockPositions(st, first, first, cnYear, QStringLiteral("OP"),
                                                                      st.gintNewId, st.gintOldId, 0, 0, 0, 0);
    const Moves m = moves(st, first, sheet.length);
    std::unordered_map<long long, UnitGraph> graphs;
    if (c.secondUnit)
        graphs = UnitGraphs::loadAll(StockSql::masters(st), st.gintNewId);

    const QList<double> none(sheet.length, 0.0);
    for (const Master& p : list) {
        Product row;
        row.prdId = p.prdId;
        row.name = p.name;
        row.group = p.group;
        StockQuery::Converter conv(nullptr, st.gintNewId, p.prdId);
        const bool convert = c.secondUnit && p.second > 0 && p.base > 0 && p.second != p.base;
        if (c.secondUnit) {
            auto g = graphs.find(p.prdId);
            conv.setGraph(g == graphs.end() ? UnitGraph() : g->second);
            row.factor = p.base > 0 && p.second > 0 && p.base != p.second ? conv.storedFactor(p.base, p.second) : 0;
        }
        auto inUnit = [&](double qty) { return convert ? conv.convert(p.base, p.second, qty) : qty; };
        const QList<double>& rec = m.received.contains(p.prdId) ? m.received[p.prdId] : none;
        const QList<double>& iss = m.issued.contains(p.prdId) ? m.issued[p.prdId] : none;
        const QList<double>& net = m.net.contains(p.prdId) ? m.net[p.prdId] : none;
        double position = opening.value(p.prdId);
        row.opening = inUnit(position);
        for (int i = 0; i < sheet.length; ++i) {
            position += net[i];
            row.days.append({inUnit(rec[i]), inUnit(iss[i]), inUnit(position)});
            row.received += rec[i];
            row.issued += iss[i];
        }
        row.received = inUnit(row.received);
        row.issued = inUnit(row.issued);
        row.closing = inUnit(position);
        sheet.products.append(row);
    }
    return sheet;
}

QList<QPair<QString, QVariant>> Cells(const AppState& st, const Sheet& sheet)
{
    QList<QPair<QString, QVariant>> out;
    auto put = [&](int col, int row, const QVariant& v) {
        out.append({Workbook::ColumnName(col - 1) + QString::number(row), v});
    };
    const QString blank = QStringLiteral(" ");
    out.append({QStringLiteral("A1"), QStringLiteral("SD DAILY STOCK REPORT (DSR) FOR THE MONTH OF ") +
                                          monthNames().value(sheet.month - 1) + QLatin1Char('-') +
                                          QString::number(sheet.year) + QStringLiteral(" (Qty in CLD)")});
    out.append({QStringLiteral("B3"), QStringLiteral("SD NAME")});
    out.append({QStringLiteral("B4"), st.gstrCompName});
    out.append({QStringLiteral("C3"), QStringLiteral("SD CODE")});
    out.append({QStringLiteral("C4"), QString()});
    out.append({QStringLiteral("D3"), QStringLiteral("CITY")});
    out.append({QStringLiteral("D4"), st.gstrCompCity});
    int row = 9;
    int k = 1;
    for (const Product& p : sheet.products) {
        put(1, row, double(k));
        put(2, row, p.name);
        put(3, row, p.group);
        put(4, row, p.factor);
        put(5, row, p.opening);
        for (int i = 0; i < 31; ++i) {
            const int col = 6 + 3 * i;
            if (i < sheet.length) {
                put(col, 6, QDate(sheet.year, sheet.month, i + 1).toString(QStringLiteral("dd-MMM-yyyy")));
                const Day& d = p.days.at(i);
                put(col, row, d.received);
                put(col + 1, row, d.issued);
                put(col + 2, row, d.closing);
            } else {
                put(col, 6, blank);
                put(col, row, blank);
                put(col + 1, row, blank);
                put(col + 2, row, blank);
            }
        }
        put(99, row, p.received);
        put(100, row, p.issued);
        put(101, row, p.closing);
        ++row;
        ++k;
    }
    return out;
}

QString TemplatePath(const AppState& st)
{
    const QDir dir(st.installFolder);
    for (const QString& name : {QStringLiteral("DSR.XLSX"), QStringLiteral("DSR.xlsx"), QStringLiteral("dsr.xlsx")})
        if (!st.installFolder.isEmpty() && QFileInfo::exists(dir.filePath(name)))
            return dir.filePath(name);
    return QStringLiteral(":/templates/DSR.XLSX");
}

QString Write(const AppState& st, const Sheet& sheet, const QString& path)
{
    Workbook::Template t;
    if (!t.open(TemplatePath(st)))
        return t.error();
    for (const auto& [address, value] : Cells(st, sheet)) {
        if (value.typeId() == QMetaType::Double)
            t.setNumber(address, value.toDouble());
        else
            t.setText(address, value.toString());
    }
    return t.saveAs(path) ? QString() : t.error();
}

}  // namespace DailyStockSheet
