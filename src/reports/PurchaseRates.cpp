/*
 * Lists the purchase lines of the open year by product, each with its own rate and its document's
 * net rate, and stores them as a run of TmpPurRate. Two reads supply everything: the company's
 * products in report order, and the purchase lines in date order. The lines are gathered by
 * product id in memory and then walked in product order, so the number of queries does not grow
 * with the data. Fill writes the result in place of the window's previous run.
 */
#include "reports/PurchaseRates.h"

#include "core/DocNetRate.h"
#include "core/SqlText.h"
#include "reports/YearDocs.h"
#include "stock/StockSql.h"

#include <QHash>
#include <QSqlQuery>

using SqlText::Where;
using StockSql::num;

namespace PurchaseRates {

namespace {

const QString kStep = QStringLiteral("(Temp) ");

// A purchase line held until its product's turn comes. The net rate is not kept here because it
// belongs to the document and product together, not to the single line.
struct Line {
    long long spId = 0;
    int docId = 0;
    QDate date;
    QString docNo;
    QString batch, expiry;
    double rate = 0;
};

// Reads eight neighbouring columns from first on, in the order DocNetRate takes them: rate,
// quantity, two discount values, then the discount, tax, add-other and less-other rates. The
// SELECT in Build must keep them together in this order from column 8.
double netRate(const QSqlQuery& q, int first)
{
    const auto at = [&](int i) { return num(q.value(first + i)); };
    return LibFun01::DocNetRate(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

}  // namespace

const QList<int>& PurchaseKinds()
{
    static const QList<int> kinds{1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170};
    return kinds;
}

QString ProductText(const AppState& st, const QString& name, const QString& spec, int docId, const QString& batch,
                    const QString& expiry)
{
    // A name with details "10 x 10" reads "Name   ( 10 x 10 )"; without details the name stands
    // alone.
    QString text = spec.isEmpty() ? name : name + QStringLiteral("   ( ") + spec + QStringLiteral(" )");
    // The same stored field is shown as a colour for these three kinds and as a batch, with the
    // configured captions, for the next three. Other kinds show neither.
    if (docId == 13 || docId == 113 || docId == 115)
        text += QStringLiteral(" Color : ") + batch;
    else if (docId == 92 || docId == 117 || docId == 119)
        text += QLatin1Char(' ') + st.gstrCapBatch + QStringLiteral(" : ") + batch + QLatin1Char(' ') +
                st.gstrCapExpiry + QStringLiteral(" : ") + expiry;
    return text;
}

QList<Row> Build(const AppState& st)
{
    // The products of the company's groups, group by group.
    struct Product {
        long long id;
        QString name, spec;
    };
    QList<Product> products;
    // Group and product must both belong to the company; a product whose group does not is left
    // out along with its lines. This order becomes the order of the report.
    QSqlQuery p = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdMst.PrdId, PrdMst.PrdName, PrdMst.PrdSpec FROM PrdGrpMst INNER JOIN PrdMst ON "
                       "PrdMst.PrdGrpId = PrdGrpMst.PrdGrpId AND PrdMst.NewId = ? WHERE PrdGrpMst.NewId = ? "
                       "ORDER BY PrdGrpMst.PrdGrpId, PrdMst.PrdId"),
        {st.gintNewId, st.gintNewId}, kStep);
    while (p.next())
        products.append({p.value(0).toLongLong(), SqlText::text(p.value(1)), SqlText::text(p.value(2)).trimmed()});

    // Every purchase line of the year in one read; a document's net rate of
    // a product is that of its first line of the product.
    Where w;
    YearDocs::addYear(w, st, QStringLiteral("SP."));
    w.addIn(QStringLiteral("SP.DocId"), PurchaseKinds());
    // The sort does two jobs: it orders each product's lines in the report, and it settles which
    // line of a document comes first and so gives the net rate. SPDetId decides between equal line
    // numbers.
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT SPDet.PrdId, SP.SPId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SPDet.RgEntNo, "
                       "SPDet.RgPgNo, SPDet.Rate, SPDet.Qty, SPDet.Disc1Val, SPDet.Disc2Val, SP.DiscRate, "
                       "SPDet.STaxRate, SPDet.AddOthRate, SPDet.LessOthRate FROM SP INNER JOIN SPDet ON SPDet.SPId = "
                       "SP.SPId") +
            w.sql() + QStringLiteral(" ORDER BY SP.DocDate, SPDet.SrNo, SPDet.SPDetId"),
        w.params, kStep);
    QHash<long long, QList<Line>> lines;
    QHash<QPair<long long, long long>, double> net;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        Line l;
        l.spId = q.value(1).toLongLong();
        l.docId = q.value(2).toInt();
        l.date = ::toDate(q.value(3));
        l.docNo = SqlText::text(q.value(4)) + QLatin1Char(' ') + SqlText::text(q.value(5));
        l.batch = SqlText::text(q.value(6));
        l.expiry = SqlText::text(q.value(7));
        l.rate = num(q.value(8));
        lines[prdId].append(l);
        const QPair<long long, long long> key{l.spId, prdId};
        // Only the first line of a product in a document is used. If one document has the product
        // at 100 and again at 90, the rows show purchase rates 100 and 90 but share the net rate
        // worked out from the line at 100.
        if (!net.contains(key))
            net.insert(key, netRate(q, 8));
    }

    QList<Row> rows;
    // A product without purchases gives no row, and lines of products outside the list above are
    // never reached.
    for (const Product& pr : products)
        for (const Line& l : lines.value(pr.id))
            rows.append({l.date, l.docNo, pr.id, ProductText(st, pr.name, pr.spec, l.docId, l.batch, l.expiry), l.rate,
                         net.value({l.spId, pr.id})});
    return rows;
}

const ReportRun::Table& Table()
{
    // The order of these names is the order in which Fill appends its values.
    static const ReportRun::Table t{QStringLiteral("TmpPurRate"), QStringLiteral("RunId"),
                                    QStringLiteral("TmpPurRateId"),
                                    ReportRun::Names({"DocDate", "DocNo", "PrdId", "Product", "PurRate", "FinalRate"})};
    return t;
}

long long Fill(const AppState& st, Connection& datWk, long long lastRunId)
{
    // The rows are built before the old run is touched, so a failed read throws with the previous
    // run still in place.
    const QList<Row> rows = Build(st);
    return ReportRun::Replace(datWk, Table(), lastRunId, rows.size(), [&](qsizetype i, QVariantList& p) {
        const Row& r = rows.at(i);
        p << r.docDate << SqlText::notNull(r.docNo.left(50)) << r.prdId << SqlText::notNull(r.product.left(255))
          << r.purRate << r.finalRate;
    });
}

void DeleteRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, Table(), runId); }

}  // namespace PurchaseRates
