/*
 * Builds the report on stock moved between godowns, from query to finished list. Transfers reads
 * the year's database, pairs each issue with its receipt and groups the lines by receipt; the
 * names come from the master database in separate queries and are matched in memory. Rows turns
 * that result into list rows with totals, and Report adds the columns and headings without
 * touching a database. The caller should therefore give Report the same Choice that Transfers was
 * given. Godowns and GodownByName look up godowns of the open company.
 */
#include "inventory/GdnTransferReport.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace GdnTransferReport {

namespace {

// Stands in a cell that has nothing to show, in place of an empty string.
const QString kBlank = QStringLiteral(" ");

// Expects the id in the first column and the name in the second. If an id comes twice, the later
// row replaces the earlier one.
QHash<long long, QString> names(Connection& cn, const QString& sql, const QVariantList& params, const QString& step)
{
    QHash<long long, QString> out;
    QSqlQuery q = cn.exec(sql, params, step);
    while (q.next())
        out.insert(q.value(0).toLongLong(), SqlText::text(q.value(1)));
    return out;
}

QString amount(double v) { return LibFun01::FormatAmount(v, 0); }

// Three outcomes: blank input gives a blank cell, text that ExpiryDate can read is shown as
// dd-MM-yyyy, and anything else is shown just as it is stored.
QString expiryText(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return kBlank;
    const QDate d = LibPrdEnt::ExpiryDate(stored);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : stored;
}

// Only the first character counts: "2" and "2xyz" both look up type 2. Empty text or a leading
// letter converts to 0, and a type without a name gives a blank cell.
QString taxLabel(const QString& prdExt5)
{
    const QString label = GroupRates::TaxTypeName(prdExt5.left(1).toInt());
    return label.isEmpty() ? kBlank : label;
}

// A row of nine cells: the first given, the rest blank but Qty.
LvwItem totalRow(const QString& text, const QString& qty)
{
    // The row's text fills the first column, so the eight cells start at Batch No and index 2 is
    // Qty.
    QStringList cells(8, kBlank);
    cells[2] = qty;
    return {text, cells, true};
}

}  // namespace

QList<GroupRates::Named> Godowns(AppState& st)
{
    QList<GroupRates::Named> out;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ? ORDER BY GdnName"),
                                  {st.gintNewId}, QStringLiteral("To Godown Validating"));
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

// Compares without regard to case or outer spaces. When several godowns share a name, the lowest
// GdnId wins.
long long GodownByName(AppState& st, const QString& name)
{
    return st.gcnMst
        ->value(QStringLiteral("SELECT GdnId FROM GdnMst WHERE NewId = ? AND upper(trim(GdnName)) = ? ORDER BY GdnId"),
                {st.gintNewId, name.trimmed().toUpper()}, QStringLiteral("Godown Validating"))
        .toLongLong();
}

QString Heading(const Choice& c)
{
    return QStringLiteral("Inter Godown Stock Transfer report from - ") +
           (c.frAll ? QStringLiteral("Any Godown") : c.frGdnName) + QStringLiteral(" to - ") +
           (c.toAll ? QStringLiteral("Any Godown.") : c.toGdnName);
}

QString SubHeading(const Choice& c)
{
    return QStringLiteral("Between date ") + c.frDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" and ") +
           c.toDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".");
}

// Joins the SP table to itself: i is the issue (DocId 191) and r the receipt (192) with the same
// company, number and prefix, the prefix compared without case or outer spaces. These are inner
// joins, so an issue without a matching receipt, or a receipt without a matching line, does not
// appear.
QList<Transfer> Transfers(AppState& st, const Choice& c)
{
    const QString step = QStringLiteral("Populating list");
    // The receipt's and the line's conditions sit in their joins, so their
    // values are bound before those of the issue.
    QVariantList params;
    QString receipt = QStringLiteral("r.NewId = i.NewId AND r.DocId = 192 AND upper(trim(r.DocPref)) = "
                                     "upper(trim(i.DocPref)) AND r.DocNo = i.DocNo");
    // An id of 0 or less sets no condition here, and the same goes for the product below.
    if (!c.toAll && c.toGdnId > 0) {
        receipt += QStringLiteral(" AND r.GdnId = ?");
        params << c.toGdnId;
    }
    QString line = QStringLiteral("d.SPId = r.SPId");
    if (!c.prdAll && c.prdId > 0) {
        line += QStringLiteral(" AND d.PrdId = ?");
        params << c.prdId;
    }
    SqlText::Where w;
    w.add(QStringLiteral("i.NewId = ?"), st.gintNewId)
        .add(QStringLiteral("i.DocId = 191"))
        .add(QStringLiteral("i.DocDate >= ?"), c.frDate)
        .add(QStringLiteral("i.DocDate <= ?"), c.toDate);
    if (!c.frAll)
        w.add(QStringLiteral("i.GdnId = ?"), c.frGdnId);
    // Placeholders are filled by position, so this must follow the two joins. With every filter
    // on, the order is receiving godown, product, company, from date, to date, issuing godown.
    params << w.params;
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT i.GdnId, r.GdnId, i.DocDate, i.DocPref, i.DocNo, r.SPId, d.PrdId, d.RgEntNo, "
                       "d.RgPgNo, d.Qty, d.UnitId, d.Rate, d.MRPRate, d.PrdExt5, d.ExRate "
                       "FROM SP i JOIN SP r ON ") +
            receipt + QStringLiteral(" JOIN SPDet d ON ") + line + w.sql() +
            QStringLiteral(" ORDER BY i.SPId, i.DocDate, r.SPId, d.SPDetId"),
        params, step);

    // Holds the ids beside the data until the names are known, since vouchers and masters are read
    // over different connections.
    struct Row {
        long long frGdnId, toGdnId, rcptId, prdId, unitId;
        Transfer head;
        Line line;
    };
    QList<Row> rows;
    // A set, so a product found on many lines is asked for once in the name query.
    QSet<long long> prdIds;
    while (q.next()) {
        Row r;
        r.frGdnId = q.value(0).toLongLong();
        r.toGdnId = q.value(1).toLongLong();
        r.head.date = toDate(q.value(2));
        r.head.docPref = SqlText::text(q.value(3));
        r.head.docNo = SqlText::text(q.value(4));
        r.rcptId = q.value(5).toLongLong();
        r.prdId = q.value(6).toLongLong();
        r.line.batchNo = SqlText::text(q.value(7)).trimmed();
        r.line.expiry = SqlText::text(q.value(8));
        r.line.qty = q.value(9).toDouble();
        r.unitId = q.value(10).toLongLong();
        r.line.rate = q.value(11).toDouble();
        r.line.mrp = q.value(12).toDouble();
        r.line.taxType = SqlText::text(q.value(13));
        r.line.taxRate = q.value(14).toDouble();
        prdIds.insert(r.prdId);
        rows.append(r);
    }
    // Besides saving three queries, this keeps the product query from being built with an empty id
    // list.
    if (rows.isEmpty())
        return {};

    Connection& mst = *st.gcnMst;
    const QHash<long long, QString> godowns =
        names(mst, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ?"), {st.gintNewId}, step);
    const QHash<long long, QString> units =
        names(mst, QStringLiteral("SELECT UnitId, UnitName FROM UnitMst"), {}, step);
    SqlText::Where pw;
    pw.add(QStringLiteral("NewId = ?"), st.gintNewId).addIn(QStringLiteral("PrdId"), prdIds.values());
    const QHash<long long, QString> products =
        names(mst, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst") + pw.sql(), pw.params, step);

    QList<Transfer> out;
    // No receipt is expected to have this id, so the first row opens a transfer. The append to
    // out.last() below relies on that.
    long long lastReceipt = -1;
    for (Row& r : rows) {
        // A change of receipt id starts a new transfer. This works because the query sorts by
        // issue and then receipt, which keeps the lines of one receipt together; another sort
        // order could split a transfer in two.
        if (r.rcptId != lastReceipt) {
            lastReceipt = r.rcptId;
            r.head.frGdnName = godowns.value(r.frGdnId);
            r.head.toGdnName = godowns.value(r.toGdnId);
            out.append(r.head);
        }
        // An id missing from the masters gives an empty name, and the line is still listed.
        r.line.prdName = products.value(r.prdId);
        r.line.unitName = units.value(r.unitId);
        out.last().lines.append(r.line);
    }
    return out;
}

// The order must match the rows built in Rows and totalRow: the first column is the item's own
// text and the other eight are its cells.
QList<LvwColumn> Columns()
{
    return {{QStringLiteral("Product Name"), 3000, 0}, {QStringLiteral("Batch No"), 1000, 0},
            {QStringLiteral("Expiry Date"), 1200, 1},  {QStringLiteral("Qty"), 1200, 1},
            {QStringLiteral("Unit"), 600, 0},          {QStringLiteral("Rate"), 1200, 1},
            {QStringLiteral("MRP"), 1200, 1},          {QStringLiteral("Tax"), 700, 1},
            {QStringLiteral("Tax %"), 900, 1}};
}

// Each transfer gives a heading, its lines and a Group Total, and the Grand Total closes the list.
// Two transfers with quantities 5 and 3, then 2, give group totals of 8 and 2 and a grand total of
// 10. An empty list gives the Grand Total row alone.
QList<LvwItem> Rows(const QList<Transfer>& transfers)
{
    QList<LvwItem> rows;
    double grand = 0;
    for (const Transfer& t : transfers) {
        // Puts a spacer between transfers; rows is empty only before the first, so none stands at
        // the top.
        if (!rows.isEmpty())
            rows.append({kBlank, QStringList(8, kBlank), false});
        rows.append({t.frGdnName + QStringLiteral(" - ") + t.toGdnName + QStringLiteral(" ") +
                         t.date.toString(QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" ") + t.docPref.trimmed() +
                         t.docNo,
                     QStringList(8, kBlank), true});
        double group = 0;
        for (const Line& l : t.lines) {
            // The quantity cell is filled only when above zero; the other amounts are shown even
            // when they are 0.
            rows.append({l.prdName,
                         {l.batchNo, expiryText(l.expiry), l.qty > 0 ? amount(l.qty) : kBlank, l.unitName,
                          amount(l.rate), amount(l.mrp), taxLabel(l.taxType), amount(l.taxRate)},
                         false});
            group += l.qty;
        }
        grand += group;
        rows.append(totalRow(QStringLiteral("Group Total"), amount(group)));
    }
    rows.append(totalRow(QStringLiteral("Grand Total"), amount(grand)));
    return rows;
}

LvwReport Report(const Choice& c, const QList<Transfer>& transfers)
{
    // Each of the two heading lines ends with "~", the last one included.
    return {Columns(), Rows(transfers), Heading(c) + QStringLiteral("~") + SubHeading(c) + QStringLiteral("~")};
}

}  // namespace GdnTransferReport
