/*
 * Writes one bill into a working database as a header row and its product rows, then copies that
 * database's file to the name the user picked. Export runs the sequence: it opens the working
 * database, fills ExportPur through writeHeader and ExportDetails through writeLines inside one
 * transaction, commits, and copies once the connection is let go. The header has to come first,
 * since the lines take their ExpId from it. Party, product and group details are read from the
 * masters connection, and the batch-register number from the year connection.
 */
#include "sales/ExportPurchase.h"

#include "core/Databases.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "printing/mdlTextPrint.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ExportPurchase {
namespace {

// Goes through FormatAmount's text and back, so a stored discount carries the same rounding as the
// amount shown as text.
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }

// The query's current row by its columns' names in lower case.
QVariantMap namedRow(const QSqlQuery& q)
{
    // Databases differ in the case of the column names they return (PostgreSQL folds unquoted
    // names to lower case), so lookups in these maps must use lower-case names. If two columns
    // share a name, the later one wins.
    QVariantMap out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out.insert(r.fieldName(i).toLower(), q.value(i));
    return out;
}

// Named columns of one masters row; empty when there is none.
QVariantMap rowOf(Connection& mst, const QString& sql, const QVariant& id)
{
    // An empty map is a normal result: value() on it gives an invalid QVariant, so a missing
    // master row leaves its columns unfilled instead of stopping the export.
    QSqlQuery q = mst.exec(sql, {id}, QStringLiteral("ExportMDB"));
    return q.next() ? namedRow(q) : QVariantMap();
}

// The rows whose key column is one of ids, each by its key's text: one read
// for all the bill's lines.
QHash<QString, QVariantMap> rowsOf(Connection& mst, const QString& sqlBeforeIn, const QString& keyColumn,
                                   const QVariantList& ids)
{
    // Keys are kept as text so that a long long from a bill line and an integer read from the
    // database meet: both give "12".
    QHash<QString, QVariantMap> out;
    QVariantList distinct;
    QSet<QString> seen;
    // Nulls are dropped and repeats collapsed: ids 5, 7, 5, Null bind two values and need two
    // placeholders.
    for (const QVariant& id : ids)
        if (!id.isNull() && id.isValid() && !seen.contains(id.toString())) {
            seen.insert(id.toString());
            distinct << id;
        }
    // With nothing to look up, the query would end in "in ()", which PostgreSQL rejects.
    if (distinct.isEmpty())
        return out;
    QSqlQuery q =
        mst.exec(sqlBeforeIn + QStringLiteral(" in (") + SqlText::placeholders(distinct.size()) + QLatin1Char(')'),
                 distinct, QStringLiteral("ExportMDB"));
    while (q.next()) {
        const QVariantMap row = namedRow(q);
        // keyColumn must be given in lower case, as namedRow stores it; otherwise the key text
        // comes out empty and the rows collapse into one entry.
        const QString key = row.value(keyColumn).toString();
        if (!out.contains(key))
            out.insert(key, row);
    }
    return out;
}

// The next batch-register number: the highest leading number of the first
// six characters of the year's line marks, plus one, six digits.
QString nextMark(AppState& st)
{
    // The number is read from the year's lines but not reserved there, so two exports with no new
    // line marks saved between them get the same one. If the highest mark is "000041" the result
    // is "000042"; with no marks at all the maximum is Null, which reads as 0 and gives "000001".
    Connection& yr = *st.gcnYear;
    // On the server a cast of text that holds other characters raises an error, so the pattern
    // cuts out the leading digits first; a mark without them yields Null, which max() ignores.
    const QString first6 = yr.isServer()
                               ? QStringLiteral("CAST(substring(substr(d.PrdExt4, 1, 6) from '^ *[0-9]+') AS BIGINT)")
                               : QStringLiteral("CAST(substr(d.PrdExt4, 1, 6) AS INTEGER)");
    const long long top = yr.value(QStringLiteral("Select max(") + first6 +
                                       QStringLiteral(") from SP s inner join SPDet d on s.SPId = d.SPId "
                                                      "where s.OldId = ?"),
                                   {st.gintOldId}, QStringLiteral("ExportMDB"))
                              .toLongLong();
    return mdlTextPrint::LftPad(6, QString::number(top + 1), QStringLiteral("0"));
}

void writeHeader(AppState& st, Connection& ex, const Header& h)
{
    Connection& mst = *st.gcnMst;
    // The party is found by its name exactly as the window holds it, while the copy stored below
    // is trimmed. This read comes first because its group id is the key of the next one.
    const QVariantMap act =
        rowOf(mst, QStringLiteral("Select ActUsrCode1, ActUsrCode2, ActType, ActGrpId from ActMst where ActName = ?"),
              h.partyName);
    const QVariantMap grp = rowOf(
        mst, QStringLiteral("Select ActGrpName, ActGrpType, ActGrpCode, ActGrpId from ActGrpMst where ActGrpId = ?"),
        act.value(QStringLiteral("actgrpid")));
    // Emptying the table first leaves one header row after the insert, and writeLines relies on
    // that when it takes max(ExpNo) as this bill's number.
    ex.execute(QStringLiteral("Delete from ExportPur"), {}, QStringLiteral("ExportMDB"));
    const long long expNo = ex.nextKey(QStringLiteral("ExportPur"), QStringLiteral("ExpNo"));
    // The names and the values below are matched by position, so a column added here needs its
    // value at the same place in the list.
    const QStringList cols{"ExpNo",      "DocPrefix",   "DocNo",       "DocDate",    "DueDays",    "DueDate",
                           "PartyNo",    "ActUsrCode1", "ActUsrCode2", "ActType",    "ActGrpName", "ActGrpType",
                           "ActGrpCode", "ActGrpId",    "PartyName",   "CashCredit", "OrderNo",    "OrderDate",
                           "Godown",     "Cost",        "FreeQty",     "Discount1",  "Discount2",  "LTax",
                           "LAdd",       "FreeGVal"};
    // DocDate is stored as text, 5 March 2024 becoming "05/03/2024", while the due and order dates
    // are passed as dates. CashCredit is 1 for a cash bill, and OrderNo is written as 0. ActGrpId
    // comes from the group row, so it stays unfilled when that row is missing.
    ex.execute(SqlText::insert(QStringLiteral("ExportPur"), cols),
               {expNo,
                h.docPrefix.trimmed(),
                h.docNo,
                h.docDate.toString(QStringLiteral("dd/MM/yyyy")),
                h.dueDays,
                h.dueDate,
                h.partyNo,
                act.value(QStringLiteral("actusrcode1")),
                act.value(QStringLiteral("actusrcode2")),
                act.value(QStringLiteral("acttype")),
                grp.value(QStringLiteral("actgrpname")),
                grp.value(QStringLiteral("actgrptype")),
                grp.value(QStringLiteral("actgrpcode")),
                grp.value(QStringLiteral("actgrpid")),
                h.partyName.trimmed(),
                h.cash ? 1 : 0,
                0,
                h.orderDate,
                h.godownName.trimmed(),
                h.costId,
                h.freeQty,
                h.disc1,
                h.disc2,
                h.lineTax,
                h.lineAdd,
                h.freeGoodsVal},
               QStringLiteral("ExportMDB"));
}

void writeLines(AppState& st, Connection& ex, const Header& h, const QList<Line>& lines)
{
    Connection& mst = *st.gcnMst;
    ex.execute(QStringLiteral("Delete from ExportDetails"), {}, QStringLiteral("ExportMDB"));
    // Reads back the number writeHeader has just inserted on this same connection, inside the same
    // open transaction.
    const long long expId = ex.value(QStringLiteral("Select max(ExpNo) from ExportPur")).toLongLong();
    // Taken once before the loop, so the bill's lines share one mark.
    const QString mark = nextMark(st);
    QStringList cols{"ExpDId",     "ExpId",        "SrNo",        "PrdCode", "PrdId",    "PrdName",    "Qty",
                     "UnitId",     "UnitName",     "Rate",        "BasQty",  "BasRate",  "MrpRate",    "Disc1Rate",
                     "Disc1Val",   "Disc2Rate",    "Disc2Val",    "STRate1", "STVal1",   "RgEntNo",    "RgPgNo",
                     "PrdExt3",    "PrdExt4",      "PrdExt5",     "Qty1",    "Qty2",     "Qty3",       "Qty4",
                     "SpDetExt",   "PGdnId",       "ActualRate",  "AddOth",  "TaxType",  "Tax",        "TotalAmt",
                     "PrdUnit1Id", "PrdUnit1Id2",  "PrdUnit1Id3", "Prdtype", "PrdGrpId", "PrdGrpName", "PrdGrpCode",
                     "PrdGrpMnId", "PrdGrpMnName", "PrdGrpMnCode"};
    // Appends PrdId1, PrdName1 up to PrdId5, PrdName5 after the fixed columns; the loop that adds
    // the values must keep the same id, name order.
    for (int part = 1; part <= 5; ++part)
        cols << QStringLiteral("PrdId%1").arg(part) << QStringLiteral("PrdName%1").arg(part);
    const QString insert = SqlText::insert(QStringLiteral("ExportDetails"), cols);
    // The lines' products, their groups, main groups and parts, each read once.
    QVariantList prdIds;
    for (const Line& l : lines)
        prdIds << l.prdId;
    const QHash<QString, QVariantMap> prds =
        rowsOf(mst, QStringLiteral("Select * from PrdMst where PrdId"), QStringLiteral("prdid"), prdIds);
    // May return Nulls and repeats, for instance when ten products share a group; rowsOf filters
    // them out.
    auto column = [](const QHash<QString, QVariantMap>& rows, const QString& name) {
        QVariantList out;
        for (const QVariantMap& row : rows)
            out << row.value(name);
        return out;
    };
    // The reads form a chain: products give the group ids, groups give the main group ids. With
    // the five part tables that makes at most eight master queries, however many lines the bill
    // has.
    const QHash<QString, QVariantMap> grps =
        rowsOf(mst, QStringLiteral("Select PrdGrpId, PrdGrpName, PrdGrpCode, PrdGrpMnId from PrdGrpMst where PrdGrpId"),
               QStringLiteral("prdgrpid"), column(prds, QStringLiteral("prdgrpid")));
    const QHash<QString, QVariantMap> mns =
        rowsOf(mst, QStringLiteral("Select PrdGrpMnId, PrdGrpMnName, PrdGrpMnCode from PrdGrpMn where PrdGrpMnId"),
               QStringLiteral("prdgrpmnid"), column(grps, QStringLiteral("prdgrpmnid")));
    // Entry 0 belongs to PrdMst1, hence the part - 1 where the list is read. arg() replaces each
    // %1 in the text, so part 3 selects PrdId3 and PrdName3 from PrdMst3.
    QList<QHash<QString, QVariantMap>> parts;
    for (int part = 1; part <= 5; ++part)
        parts << rowsOf(mst, QStringLiteral("Select PrdId%1, PrdName%1 from PrdMst%1 where PrdId%1").arg(part),
                        QStringLiteral("prdid%1").arg(part), column(prds, QStringLiteral("prdid%1").arg(part)));
    auto of = [](const QHash<QString, QVariantMap>& rows, const QVariant& id) {
        return id.isNull() || !id.isValid() ? QVariantMap() : rows.value(id.toString());
    };
    for (const Line& l : lines) {
        const QVariantMap prd = of(prds, l.prdId);
        // A line whose product is not in the masters is still exported, with its product and group
        // details left unfilled.
        const QVariantMap grp = prd.isEmpty() ? QVariantMap() : of(grps, prd.value(QStringLiteral("prdgrpid")));
        const QVariantMap mn = grp.isEmpty() ? QVariantMap() : of(mns, grp.value(QStringLiteral("prdgrpmnid")));
        // Values follow the order of cols. BasQty is billed plus free quantity: 10 sold with 2
        // free give Qty 10, BasQty 12 and Qty1 2. The batch number goes to RgEntNo and the expiry
        // to RgPgNo, its month in English whatever the system language ("05/Mar/2024"). PrdGrpId
        // comes from the product, so it survives a missing group row.
        QVariantList v{ex.nextKey(QStringLiteral("ExportDetails"), QStringLiteral("ExpDId")),
                       expId,
                       l.srNo,
                       l.prdCode.trimmed(),
                       l.prdId,
                       l.prdName.trimmed(),
                       l.qty,
                       l.unitId,
                       l.unitName.trimmed(),
                       l.rate,
                       l.qty + l.freeQty,
                       l.basRate,
                       l.mrp,
                       money(l.disc1Rate),
                       money(l.disc1Val),
                       money(l.disc2Rate),
                       money(l.disc2Val),
                       l.taxRate,
                       l.taxVal,
                       l.batchNo,
                       l.expiry.isValid() ? QLocale::c().toString(l.expiry, QStringLiteral("dd/MMM/yyyy")) : QString(),
                       QString(),
                       mark,
                       h.taxInFooter ? QStringLiteral("0") : l.lineTax.trimmed(),
                       l.freeQty,
                       0,
                       0,
                       l.rate,
                       QString(),
                       h.godownId,
                       l.basRate,
                       l.addOther,
                       l.taxType.trimmed(),
                       LibFun01::Val(l.lineTax),
                       l.totalAmt,
                       prd.value(QStringLiteral("prdunit1id")),
                       prd.value(QStringLiteral("prdunit1id2")),
                       prd.value(QStringLiteral("prdunit1id3")),
                       prd.value(QStringLiteral("prdtype")),
                       prd.value(QStringLiteral("prdgrpid")),
                       grp.value(QStringLiteral("prdgrpname")),
                       grp.value(QStringLiteral("prdgrpcode")),
                       grp.value(QStringLiteral("prdgrpmnid")),
                       mn.value(QStringLiteral("prdgrpmnname")),
                       mn.value(QStringLiteral("prdgrpmncode"))};
        for (int part = 1; part <= 5; ++part) {
            const QVariantMap p =
                prd.isEmpty() ? QVariantMap() : of(parts[part - 1], prd.value(QStringLiteral("prdid%1").arg(part)));
            // Both id and name come from the part's own row, so an id with no such row is not
            // exported either.
            v << p.value(QStringLiteral("prdid%1").arg(part)) << p.value(QStringLiteral("prdname%1").arg(part));
        }
        ex.execute(insert, v, QStringLiteral("ExportMDB"));
    }
}

}  // namespace

// The extension is added without looking at the name, so callers pass it bare: "bill" gives
// "bill.mdb".
QString TargetFile(const QString& chosenName) { return chosenName + QStringLiteral(".mdb"); }

bool Export(AppState& st, const Header& h, const QList<Line>& lines, const QString& chosenName)
{
    Schema::Context ctx;
    ctx.newId = st.gintNewId;
    ctx.oldId = st.gintOldId;
    // Declared outside the block because the path is needed after the connection has gone out of
    // scope.
    QString working;
    {
        // The block ends the transaction and drops this connection before the file is copied. A
        // DbError thrown inside leaves Export at once, so the copying below is not reached.
        ConnectionPtr ex = Databases::openUpdated(st, Databases::ExportPurDb, ctx, true);
        Transaction tr(*ex);
        writeHeader(st, *ex, h);
        writeLines(st, *ex, h, lines);
        tr.commit();
        working = ex->name();
    }
    // The copy is made beside the target and put in its place only when
    // complete, so a failed or interrupted copy never leaves half a file.
    const QString target = TargetFile(chosenName);
    const QString part = target + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a .part left by an earlier attempt would make this one
    // fail.
    QFile::remove(part);
    if (!QFile::copy(working, part))
        return false;
    // QFile::rename does not replace an existing file either. Until this point the previous export
    // under that name is untouched, so a failed copy leaves it in place.
    QFile::remove(target);
    return QFile::rename(part, target);
}

}  // namespace ExportPurchase
