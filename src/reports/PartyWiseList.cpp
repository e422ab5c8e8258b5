/*
 * Lists the bills of one kind party by party, with amounts and a total row. KindOf turns the
 * option into a kind, which fixes both the headings in Columns and the cells in Rows, so those two
 * must stay in step. CollectParties stores the parties billed in the period in TempAct and returns
 * a run id; Parties reads their names by it, and Bills with BillsByParty supplies their bills. The
 * bills come from the year connection, while TempAct lies with ActMst on the masters connection.
 */
#include "reports/PartyWiseList.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "core/ReportRun.h"
#include "stock/StockSql.h"
#include "reports/YearDocs.h"

namespace PartyWiseList {

namespace {

const QString kStep = QStringLiteral("Loding");

QString dashDate(const QVariant& v)
{
    // A null or unreadable date gives an empty cell.
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

const ReportRun::Table& table()
{
    static const ReportRun::Table t{
        QStringLiteral("TempAct"), QStringLiteral("TempId"), QString(), {QStringLiteral("TempActId")}};
    return t;
}

// The kind, company, year and period of the bills.
SqlText::Where billsOf(const AppState& st, int docId, const QDate& from, const QDate& to)
{
    // Bills and CollectParties both start from this filter, so the parties collected match the
    // bills listed.
    SqlText::Where w;
    YearDocs::addPeriod(w, st, QStringLiteral("SP."), from, to);
    w.add(QStringLiteral("SP.DocId = ?"), docId);
    return w;
}

}  // namespace

Kind KindOf(int intDecide)
{
    // The last value tells Rows to show the party's own bill number and date; the two purchase
    // kinds have it. Other options give a default Kind.
    switch (intDecide) {
    case 1: return {93, QStringLiteral("Sales Invoice"), false};
    case 2: return {96, QStringLiteral("Sales Return"), false};
    case 3: return {92, QStringLiteral("Purchase Voucher"), true};
    case 4: return {97, QStringLiteral("Purchase Return"), true};
    default: return {};
    }
}

QList<LvwColumn> Columns(const Kind& kind)
{
    if (kind.docId == 0)
        return {};
    // Gives 9 columns, or 11 with the party's bill number and date, in the order in which Rows
    // fills them. Those two are added by docId here but by partyBill in Rows, so both must name
    // the same kinds.
    QList<LvwColumn> c{{QStringLiteral("Date"), 1300, 0}, {QStringLiteral("Doc No"), 1200, 0}};
    if (kind.docId == 92)
        c << LvwColumn{QStringLiteral("Party bill No."), 1800, 1}
          << LvwColumn{QStringLiteral("Part bill date"), 1800, 0};
    else if (kind.docId == 97)
        c << LvwColumn{QStringLiteral("Party bill No."), 1200, 1}
          << LvwColumn{QStringLiteral("Part bill date"), 1300, 0};
    c << LvwColumn{QStringLiteral("Amount"), 1800, 1} << LvwColumn{QStringLiteral("Discount "), 1200, 1}
      << LvwColumn{QStringLiteral("Tax value"), 1800, 1} << LvwColumn{QStringLiteral("Gross Amount"), 1800, 1}
      << LvwColumn{QStringLiteral("Add Other"), 1200, 1} << LvwColumn{QStringLiteral("Less Other"), 1200, 1}
      << LvwColumn{QStringLiteral("Net Amount"), 1800, 1};
    return c;
}

QString Title(const Kind& kind, const QDate& from, const QDate& to)
{
    const QString f = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("Party Wise ") + kind.text + QStringLiteral(" Report - from ") + from.toString(f) +
           QStringLiteral(" to ") + to.toString(f);
}

QList<Bill> Bills(const AppState& st, int docId, const QDate& from, const QDate& to, long long partyId)
{
    SqlText::Where w = billsOf(st, docId, from, to);
    // A partyId of 0 adds no condition, and the bills of all parties are read.
    w.addIfPositive(QStringLiteral("SP.CNTId"), partyId);
    // One row per bill: the lines summed, the header's footer values once.
    const QString head = QStringLiteral(
        "SP.SPId, SP.CNTId, SP.DocDate, SP.DocPref, SP.DocNo, SP.BillNo, SP.BillDate, SP.STaxVal, SP.TOTVal, "
        "SP.AddOthVal, SP.DiscVal, SP.LessOthVal, SP.RoundUp");
    // head serves both the SELECT and the GROUP BY. It fills columns 0 to 12 and the three sums
    // follow at 13 to 15, so a field added to head moves the sums. The inner join leaves out a
    // bill without lines.
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT ") + head +
            QStringLiteral(", sum(coalesce(SPDet.Rate, 0) * coalesce(SPDet.Qty, 0)), "
                           "sum(coalesce(SPDet.Disc1Val, 0) + coalesce(SPDet.Disc3Val, 0)), "
                           "sum(coalesce(SPDet.ExPUnit, 0)) FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId") +
            w.sql() + QStringLiteral(" GROUP BY ") + head + QStringLiteral(" ORDER BY SP.DocDate, SP.SPId"),
        w.params, kStep);
    QList<Bill> out;
    while (q.next()) {
        Bill b;
        b.partyId = q.value(1).toLongLong();
        b.date = dashDate(q.value(2));
        b.number = SqlText::text(q.value(3)) + SqlText::text(q.value(4));
        b.partyBillNo = SqlText::text(q.value(5));
        b.partyBillDate = dashDate(q.value(6));
        // Sales tax, TOTVal and the other additions of the bill's header share one column.
        b.addOther = q.value(7).toDouble() + q.value(8).toDouble() + q.value(9).toDouble();
        b.lessOther = q.value(10).toDouble() + q.value(11).toDouble();
        const double rounding = q.value(12).toDouble();
        b.amount = q.value(13).toDouble();
        b.discount = q.value(14).toDouble();
        b.tax = q.value(15).toDouble();
        // Amount 1000, discount 50 and tax 95 give gross 1045. With 20 added, 15 taken off and a
        // rounding of 0.40 the net is 1050.40. The rounding has no column of its own and shows
        // only in the net.
        b.gross = b.amount - b.discount + b.tax;
        b.net = b.gross + b.addOther - b.lessOther + rounding;
        out << b;
    }
    return out;
}

QHash<long long, QList<Bill>> BillsByParty(const QList<Bill>& bills)
{
    QHash<long long, QList<Bill>> out;
    // Appending keeps the date order of Bills within a party. The hash itself has no order, so the
    // order of the parties has to come from Parties.
    for (const Bill& b : bills)
        out[b.partyId] << b;
    return out;
}

QList<QStringList> Rows(const Kind& kind, const QList<Bill>& bills)
{
    // A party without bills gets no rows at all, not even a total.
    if (kind.docId == 0 || bills.isEmpty())
        return {};
    auto amount = [](double v) { return LibFun01::FormatAmount(v); };
    QList<QStringList> rows;
    Bill total;
    for (const Bill& b : bills) {
        QStringList r{b.date + QLatin1Char(' '), b.number};
        if (kind.partyBill)
            r << b.partyBillNo << b.partyBillDate;
        r << amount(b.amount) << amount(b.discount) << amount(b.tax) << amount(b.gross) << amount(b.addOther)
          << amount(b.lessOther) << amount(b.net);
        rows << r;
        // The two "Other" columns are not summed, and their cells in the total row stay blank.
        total.amount += b.amount;
        total.discount += b.discount;
        total.tax += b.tax;
        total.gross += b.gross;
        total.net += b.net;
    }
    // The count must equal the number of cells in a bill row: two for date and number, seven
    // amounts and, for purchases, two more.
    rows << QStringList(kind.partyBill ? 11 : 9, QStringLiteral("---------------"));
    QStringList t{QStringLiteral(" "), QStringLiteral("Total")};
    if (kind.partyBill)
        t << QString() << QString();
    t << amount(total.amount) << amount(total.discount) << amount(total.tax) << amount(total.gross) << QString()
      << QString() << amount(total.net);
    rows << t;
    return rows;
}

long long CollectParties(const AppState& st, int docId, const QDate& from, const QDate& to, long long lastRunId)
{
    // The party of a bill is CNTId on every kind: a cash bill names the cash
    // account in Act1Id, and the bills are listed by CNTId.
    const SqlText::Where w = billsOf(st, docId, from, to);
    QSqlQuery q = StockSql::year(st).exec(QStringLiteral("SELECT DISTINCT SP.CNTId FROM SP") + w.sql() +
                                              QStringLiteral(" ORDER BY SP.CNTId"),
                                          w.params, kStep);
    // The ids are held in memory because they are read from the year connection and written to the
    // masters connection.
    QList<long long> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    Connection& mst = StockSql::masters(st);
    // Without parties the last run is still removed, so its rows do not stay behind. The 0
    // returned stands for no run.
    if (ids.isEmpty()) {
        ReportRun::Delete(mst, table(), lastRunId);
        return 0;
    }
    return ReportRun::Replace(mst, table(), lastRunId, ids.size(),
                              [&](qsizetype i, QVariantList& p) { p << ids.at(i); });
}

QList<Party> Parties(const AppState& st, long long runId, long long partyId)
{
    // A run id above 0 lists the parties of that run by name, with ActId settling equal names.
    // Otherwise partyId alone is looked up, so a caller must not pass on the 0 of an empty
    // CollectParties and expect an empty list.
    QSqlQuery q =
        runId > 0
            ? StockSql::masters(st).exec(QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE ActId IN (SELECT "
                                                        "TempActId FROM TempAct WHERE TempId = ?) ORDER BY ActName, "
                                                        "ActId"),
                                         {runId}, kStep)
            : StockSql::masters(st).exec(QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE ActId = ?"), {partyId},
                                         kStep);
    QList<Party> out;
    while (q.next())
        out << Party{q.value(0).toLongLong(), SqlText::text(q.value(1))};
    return out;
}

// Must use the masters connection, where CollectParties writes its runs.
void DeleteRun(const AppState& st, long long runId) { ReportRun::Delete(StockSql::masters(st), table(), runId); }

}  // namespace PartyWiseList
