/*
 * Turns a product choice into a register report job in three steps: the choice is checked, a
 * hand-picked list is stored as a run of the work table PrdAdv, and the selection formula, file,
 * title and data slots are put together. The run id that StorePicked returns must stand in
 * Choice::runId before Job is called, as the formula finds the picked products by it alone. The
 * stored rows stay until a later StorePicked names that run as its last one, or DeleteRun removes
 * it.
 */
#include "reports/ProductSelection.h"

#include "core/SqlText.h"
#include "core/ReportRun.h"
#include "stock/StockSql.h"

#include <QSet>

namespace ProductSelection {

namespace {

const ReportRun::Table& table()
{
    // The column names stand in the order in which StorePicked appends its values; change both
    // together or codes and names land in the wrong columns.
    static const ReportRun::Table t{QStringLiteral("PrdAdv"), QStringLiteral("Id"), QString(),
                                    ReportRun::Names({"PrdId", "PrdCode", "PrdName"})};
    return t;
}

}  // namespace

QString TitlePrefix(int docId)
{
    // No kind stands in two of these lists, so the order of the entries does not matter. A new
    // kind belongs in one list only, as the search stops at the first match.
    static const QList<QPair<QList<int>, QString>> words{{{3, 9, 78, 88, 94}, QStringLiteral("GRN")},
                                                         {{4, 10, 79, 89, 95}, QStringLiteral("Delivery Challan")},
                                                         {{5, 7, 14, 87, 93, 135, 141}, QStringLiteral("Sales")},
                                                         {{6, 8, 13, 86, 92, 134}, QStringLiteral("Purchase")},
                                                         {{77}, QStringLiteral("Quotation")},
                                                         {{11, 80, 90, 96, 142}, QStringLiteral("Sales Return")},
                                                         {{81, 91, 97}, QStringLiteral("Purchase Return")}};
    for (const auto& [kinds, text] : words)
        if (kinds.contains(docId))
            return QStringLiteral("Product Wise ") + text + QStringLiteral(" report - from ");
    return {};
}

// Only the first failing check is reported, the dates before the products and the party last. A
// period of one day passes, since from may equal to.
Refusal Check(const Choice& c, bool nothingPicked)
{
    if (c.from > c.to)
        return {QStringLiteral("From Date Should not be Greater than To Date"), QString()};
    if (c.products == Products::Advance && nothingPicked)
        return {QStringLiteral("Select the products."), QStringLiteral("Validation Message")};
    // Without a product the run would list every product.
    if (c.products == Products::One && c.productId <= 0)
        return {QStringLiteral("Select the product."), QStringLiteral("Validation Message")};
    // Tested for every kind of product choice, as the party narrows the run independently of the
    // products.
    if (c.partySelected && c.partyId <= 0)
        return {QStringLiteral("Select the Party."), QStringLiteral("Validation message")};
    return {};
}

long long StorePicked(const AppState& st, const QString& pickedIds, long long lastRunId)
{
    QList<long long> ids;
    QSet<long long> seen;
    for (const QString& piece : pickedIds.split(QLatin1Char(','))) {
        // A piece that is not a number converts to 0 and is dropped below together with empty
        // pieces, so "5, 7,,x,5" gives 5 and 7.
        const long long id = piece.trimmed().toLongLong();
        if (id > 0 && !seen.contains(id)) {
            // The set only recognises repeats; the list keeps the order of picking, which is also
            // the order of the stored rows.
            seen.insert(id);
            ids << id;
        }
    }
    // Codes and names of every picked product in one read.
    QHash<long long, QPair<QString, QString>> names;
    if (!ids.isEmpty()) {
        SqlText::Where w;
        w.addIn(QStringLiteral("PrdId"), ids);
        QSqlQuery q =
            StockSql::masters(st).exec(QStringLiteral("SELECT PrdId, PrdCode, PrdName, PrdSpec FROM PrdMst") + w.sql(),
                                       w.params, QStringLiteral("PopPrdAdv"));
        while (q.next())
            names.insert(q.value(0).toLongLong(),
                         {SqlText::text(q.value(1)), SqlText::text(q.value(2)) + QStringLiteral("  (") +
                                                         SqlText::text(q.value(3)) + QLatin1Char(')')});
    }
    // Every id gets a row, even one the masters did not return: names.value then gives a pair of
    // null strings, which is why both texts pass through notNull. Code and name are cut to 50 and
    // 255 characters.
    return ReportRun::Replace(StockSql::datWk(st), table(), lastRunId, ids.size(), [&](qsizetype i, QVariantList& p) {
        const auto n = names.value(ids.at(i));
        p << ids.at(i) << SqlText::notNull(n.first.left(50)) << SqlText::notNull(n.second.left(255));
    });
}

void DeleteRun(const AppState& st, long long runId) { ReportRun::Delete(StockSql::datWk(st), table(), runId); }

// The selection is one chain of clauses joined by "and", beginning with the period because the
// helper clauses after it bring their own leading "and".
RegisterReport::Job Job(const AppState& st, const Choice& c)
{
    using RegisterReport::CompanyClause;
    using RegisterReport::KindClause;
    using RegisterReport::LineJoin;
    RegisterReport::Job job;
    QString base =
        RegisterReport::PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to, QStringLiteral("and ")) + LineJoin();
    // Kind 7 reads a whole family of kinds, itself included; any other kind reads only its own
    // documents.
    if (c.docId == 7)
        base += QStringLiteral(
            " and {SP.DocId} in [2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,186]  ");
    else
        base += KindClause(c.docId);
    base += CompanyClause(st);
    const QString party =
        c.partySelected ? QStringLiteral(" and {Sp.ACT1Id} =  ") + QString::number(c.partyId) : QString();
    // The run id keeps the rows of other stored lists out of this report.
    if (c.products == Products::Advance) {
        job.selection = base + party + QStringLiteral(" And {PrdAdv.Id} = ") + QString::number(c.runId);
    } else {
        job.selection = base;
        // The narrower choice wins: with sub group 12 of main group 3 only PrdGrpId = 12 is
        // tested. With neither chosen, no group clause is added.
        if (c.products == Products::Group && c.subGroupId > 0)
            job.selection += QStringLiteral(" and {PrdGrpMst.PrdGrpId} =  ") + QString::number(c.subGroupId);
        else if (c.products == Products::Group && c.mainGroupId > 0)
            job.selection += QStringLiteral(" and {PrdGrpMn.PrdGrpMnId} =  ") + QString::number(c.mainGroupId);
        job.selection += party;
        if (c.products == Products::One)
            job.selection += QStringLiteral(" and {SpDet.PrdId} =  ") + QString::number(c.productId);
    }
    // The file follows the main group even when the selection tests the sub group; a sub group
    // chosen without a main group prints with the other file.
    const bool mainGroup = c.products == Products::Group && c.mainGroupId > 0;
    job.file = mainGroup ? QStringLiteral("RptPrdWseGrp.rpt") : QStringLiteral("RptPrdWseAdv.rpt");
    // A kind without title words leaves the title empty, and RegisterReport::Fill then sets no
    // title formula.
    if (const QString prefix = TitlePrefix(c.docId); !prefix.isEmpty())
        job.title = prefix + c.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" to ") +
                    c.to.toString(QStringLiteral("dd/MM/yyyy"));
    job.titleName = QStringLiteral("RptTitle");
    // Keeps the file name as given on every dialect and hands over the password and data files
    // there too.
    job.filesAlways = true;
    // With five data files the slots are year, year, masters, masters, work; with seven, slots 5
    // and 6 are masters again.
    job.workSlots = {4};
    // The group tables read the masters again.
    job.dataFiles = c.mainGroupId > 0 ? 7 : 5;
    return job;
}

}  // namespace ProductSelection
