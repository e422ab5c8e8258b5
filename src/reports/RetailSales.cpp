/*
 * Build turns a Choice into rows of finished text. It puts the filters into one Where, runs the
 * bill or the line query on the year's database, gathers the ids it meets and looks the names up
 * afterwards, once for the whole list. Rows can be formatted only after that lookup, so the
 * records are held in memory in between. Cells are matched to the headings of Columns by position
 * alone, so the two must change together.
 */
#include "reports/RetailSales.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/StockSql.h"
#include "reports/YearDocs.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

using SqlText::Where;
using StockSql::num;

namespace RetailSales {

namespace {

const QString kStep = QStringLiteral("PopLv");
// The value of one line, with each field wrapped in coalesce because a single null would turn the
// whole sum null. Rate 10, quantity 3, discounts 2 and 1 and 0.5 added give 30 - 2 - 1 + 0.5 =
// 27.5. A query that uses it must have SPDet in reach under that very name.
const QString kValue =
    QStringLiteral("coalesce(SPDet.Rate, 0) * coalesce(SPDet.Qty, 0) - coalesce(SPDet.Disc1Val, 0) - "
                   "coalesce(SPDet.Disc3Val, 0) + coalesce(SPDet.ExPUnit, 0)");

QString amount(double v) { return LibFun01::FormatAmount(v); }
QString stored(const QVariant& v) { return QString::number(num(v)); }
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); }

// Blank text becomes one space. Text that ExpiryDate can't read as a date is shown as it was
// entered, so nothing is lost from the list.
QString expiryText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral(" ");
    const QDate d = LibPrdEnt::ExpiryDate(text);
    return d.isValid() ? dateText(d) : text;
}

// Maps product ids to names. An id that the query does not find has no entry, and the caller's
// value() then gives an empty name.
QHash<long long, QString> productNames(const AppState& st, const QSet<long long>& ids)
{
    QHash<long long, QString> out;
    if (ids.isEmpty())
        return out;
    Where w;
    // Up to 500 ids are listed in the condition. Beyond that the statement would grow too long, so
    // the products with the open NewId are read instead; surplus names do no harm, as the caller
    // looks up by id.
    if (ids.size() <= 500)
        w.addIn(QStringLiteral("PrdId"), QList<long long>(ids.begin(), ids.end()));
    else
        w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    QSqlQuery q =
        StockSql::masters(st).exec(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst") + w.sql(), w.params, kStep);
    while (q.next())
        out.insert(q.value(0).toLongLong(), SqlText::text(q.value(1)));
    return out;
}

}  // namespace

// An entry's place is the index of its cell in the rows of Build: eight for bills, seventeen for
// lines. A column added or moved here needs the same change in the row and in the total row there.
QList<LvwColumn> Columns(bool detail)
{
    if (!detail)
        return {{QStringLiteral("Sr.No."), 600, 0},   {QStringLiteral("Date"), 1500, 0},
                {QStringLiteral("No"), 1500, 0},      {QStringLiteral("Account"), 3500, 0},
                {QStringLiteral("Patient"), 3500, 0}, {QStringLiteral("Amount"), 1500, 1},
                {QStringLiteral("Return Amt"), 0, 1}, {QStringLiteral("Final Amt"), 1500, 1}};
    return {{QStringLiteral("Sr.No."), 600, 0},    {QStringLiteral("Patient"), 1500, 0},
            {QStringLiteral("Account"), 2000, 0},  {QStringLiteral("Date"), 1200, 0},
            {QStringLiteral("No"), 1000, 0},       {QStringLiteral("Product"), 3500, 0},
            {QStringLiteral("Batch No"), 1100, 0}, {QStringLiteral("Exp Date"), 1100, 0},
            {QStringLiteral("Qty"), 1000, 1},      {QStringLiteral("Rate"), 1000, 1},
            {QStringLiteral("Disc1%"), 1000, 1},   {QStringLiteral("Disc Val1"), 1000, 1},
            {QStringLiteral("Disc2%"), 1000, 1},   {QStringLiteral("Disc Val2"), 1000, 1},
            {QStringLiteral("Tax%"), 1000, 1},     {QStringLiteral("Tax Val"), 1000, 1},
            {QStringLiteral("Amount"), 1500, 1}};
}

List Build(const AppState& st, const Choice& c)
{
    // Bills without patient details are not retail sales of this list.
    Where w;
    w.add(QStringLiteral("SP.DocId = 210"));
    YearDocs::addPeriod(w, st, QStringLiteral("SP."), c.frDate, c.toDate);
    const QString patient = c.patient.trimmed();
    if (!patient.isEmpty() && patient != QLatin1String("<ALL>"))
        w.add(QStringLiteral("PatInfo.PatName = ?"), patient);
    w.addIfPositive(QStringLiteral("SP.Act1Id"), c.actId);
    // Only the line query joins SPDet directly. In the bill query it is hidden inside the
    // subquery, where this condition could not reach it.
    if (c.detail)
        w.addIfPositive(QStringLiteral("SPDet.PrdId"), c.prdId);

    Connection& year = StockSql::year(st);
    QSet<long long> accounts;
    List out;
    if (!c.detail) {
        // The lines are summed per bill before the join, so a bill of five lines still yields one
        // row for its patient record. The left join keeps a bill that has no lines, with a null
        // Amt.
        QSqlQuery q = year.exec(
            QStringLiteral("SELECT SP.SPId, SP.DocDate, SP.DocPref, SP.DocNo, SP.Act1Id, PatInfo.PatName, Lines.Amt "
                           "FROM SP INNER JOIN PatInfo ON PatInfo.SPId = SP.SPId LEFT JOIN (SELECT SPDet.SPId, sum(") +
                kValue + QStringLiteral(") AS Amt FROM SPDet GROUP BY SPDet.SPId) Lines ON Lines.SPId = SP.SPId") +
                w.sql() + QStringLiteral(" ORDER BY SP.DocDate, SP.SPId, PatInfo.PatInfoId"),
            w.params, kStep);
        struct Bill {
            QDate date;
            QString no;
            long long actId;
            QString patient;
            double value;
        };
        QList<Bill> bills;
        while (q.next()) {
            bills.append({toDate(q.value(1)), (SqlText::text(q.value(2)) + SqlText::text(q.value(3))).trimmed(),
                          q.value(4).toLongLong(), SqlText::text(q.value(5)), num(q.value(6))});
            accounts.insert(bills.constLast().actId);
        }
        const QHash<long long, QString> names = StockSql::partyNames(st, accounts);
        double total = 0;
        int srNo = 0;
        for (const Bill& b : bills) {
            // Rounding comes before adding, so that the total equals the sum of the amounts shown.
            // If 10.4 rounds to 10, two such bills total 20, not 21.
            const double value = LibFun01::RoundAmount(b.value);
            total += value;
            out.rows.append({QString::number(++srNo), dateText(b.date), b.no, names.value(b.actId), b.patient,
                             amount(value), QStringLiteral("Retun Amt"), amount(value - 0)});
        }
        if (!bills.isEmpty()) {
            // Taken before the append, the size is the index the total row is about to get: 3
            // after three bills.
            out.totalRow = int(out.rows.size());
            out.rows.append({QString(), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                             QStringLiteral("Total"), amount(total), amount(0), amount(total)});
        }
        return out;
    }

    // The order of the selected fields is a contract: they are read by index below, 0 for the
    // patient up to 16 for kValue. Both joins are inner, so a bill without lines, kept in the bill
    // list, is absent here.
    QSqlQuery q = year.exec(
        QStringLiteral("SELECT PatInfo.PatName, SP.Act1Id, SP.DocDate, SP.DocPref, SP.DocNo, SPDet.PrdId, "
                       "SPDet.RgEntNo, SPDet.RgPgNo, SPDet.Qty, SPDet.Rate, SPDet.Disc1Rate, SPDet.Disc1Val, "
                       "SPDet.Disc3Rate, SPDet.Disc3Val, SPDet.ExRate, SPDet.ExPUnit, ") +
            kValue +
            QStringLiteral(" FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId INNER JOIN PatInfo ON PatInfo.SPId = "
                           "SP.SPId") +
            w.sql() + QStringLiteral(" ORDER BY SP.DocDate, SP.SPId, SPDet.SPDetId, PatInfo.PatInfoId"),
        w.params, kStep);
    QList<QVariantList> lines;
    QSet<long long> products;
    while (q.next()) {
        QVariantList l;
        // The bound is the number of selected fields and must grow with them.
        for (int i = 0; i < 17; ++i)
            l << q.value(i);
        accounts.insert(l[1].toLongLong());
        products.insert(l[5].toLongLong());
        lines.append(std::move(l));
    }
    const QHash<long long, QString> names = StockSql::partyNames(st, accounts);
    const QHash<long long, QString> prdNames = productNames(st, products);
    double qty = 0, disc1 = 0, disc3 = 0, tax = 0, value = 0;
    int srNo = 0;
    for (const QVariantList& l : lines) {
        const QString batch = SqlText::text(l[6]);
        // Prefix and number share one cell and the serial number takes the first, so from the
        // product on, a cell's index equals its field's index in the query.
        out.rows.append({QString::number(++srNo), SqlText::text(l[0]), names.value(l[1].toLongLong()),
                         dateText(toDate(l[2])), (SqlText::text(l[3]) + SqlText::text(l[4])).trimmed(),
                         prdNames.value(l[5].toLongLong()), batch.isEmpty() ? QStringLiteral(" ") : batch,
                         expiryText(SqlText::text(l[7])), stored(l[8]), stored(l[9]), stored(l[10]), stored(l[11]),
                         stored(l[12]), stored(l[13]), stored(l[14]), stored(l[15]), amount(num(l[16]))});
        qty += num(l[8]);
        disc1 += num(l[11]);
        disc3 += num(l[13]);
        tax += num(l[15]);
        // Only the amount is rounded line by line; quantity, discounts and tax are summed as
        // stored and formatted at the end.
        value += LibFun01::RoundAmount(num(l[16]));
    }
    if (!lines.isEmpty()) {
        out.totalRow = int(out.rows.size());
        // Starting with seventeen blanks keeps the row as wide as the others and leaves rates and
        // percentages empty, as their sums would mean nothing. The serial number runs on: after
        // four lines the total row is number 5.
        QStringList total(17, QStringLiteral(" "));
        total[0] = QString::number(srNo + 1);
        total[7] = QStringLiteral("Total ");
        total[8] = amount(qty);
        total[11] = amount(disc1);
        total[13] = amount(disc3);
        total[15] = amount(tax);
        total[16] = amount(value);
        out.rows.append(total);
    }
    return out;
}

}  // namespace RetailSales
