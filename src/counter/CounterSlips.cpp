/*
 * Keeps the counter's slips in the work database until they are billed, and works out their
 * figures. MakeSlip opens a slip with its patient row in the year database, SaveLine and
 * DeleteLine change its lines, and the readers return them. BatchesFor offers what a batch still
 * holds after the open slips' quantities are taken off; that count is the only hold an open slip
 * has on stock here. Recompute works out a line, ApplyFooter and Net the bill, and GstRates looks
 * up the lines' GST. MakeSlip locks the work database before it writes to the year's, an order
 * other code must keep.
 */
#include "counter/CounterSlips.h"

#include "core/KeptRead.h"
#include "core/LibFun01.h"
#include "core/ServerStatement.h"
#include "core/SqlText.h"
#include "masters/GstStates.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"

#include <QSqlQuery>

namespace CounterSlips {
namespace {

const QString kCntSaving = QStringLiteral("Saving ");
const QString kCntLines = QStringLiteral("(Counter slip lines) ");
// The batch balances and the inward rates in BatchesFor are both read for this one godown, so a
// batch's quantity and its rates come from the same place.
constexpr int kCntCounterGodown = 1;

// A null column, or a sum over no rows, counts as zero.
double cntNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
double cntMoney(double v) { return LibFun01::RoundAmount(v, 2); }

Connection& cntWork(AppState& st) { return *st.gcnDatWk; }

// cntReadLines takes these columns by position, so a column added or moved here needs the same
// change there. The slip's SrNo becomes the line's customer number, and the line's own SrNo comes
// right after it.
const QString kCntLineCols = QStringLiteral(
    "d.SalCntDetId, d.SalCntId, s.SrNo, d.SrNo, d.PrdId, d.BatchNo, d.ExpDate, d.Qty, d.Qty1, d.totQty, d.UnitId, "
    "d.Rate, d.MrpRate, d.BasMRP, d.BasQty, d.BasRate, d.Disc1Rate, d.Disc1Val, d.TaxType, d.TaxRate, d.TaxVal, "
    "d.PrdEntId, d.NoCtrl");

// Shared by DayLines and SlipLines. The where and order texts go into the SQL as they are, so they
// must be fixed text with their values in params. Lines without a product (PrdId 0 or less) are
// left out.
QList<Line> cntReadLines(Connection& wk, const QString& where, const QVariantList& params, const QString& order)
{
    QSqlQuery q =
        wk.exec(QStringLiteral("Select ") + kCntLineCols +
                    QStringLiteral(" from SalCnt s inner join SalCntDet d on d.SalCntId = s.SalCntId where ") + where +
                    QStringLiteral(" and d.PrdId > 0 order by ") + order,
                params, kCntLines);
    QList<Line> out;
    while (q.next()) {
        Line l;
        // The index steps on with each read, so these assignments must stay in the order of
        // kCntLineCols.
        int i = 0;
        l.salCntDetId = q.value(i++).toLongLong();
        l.salCntId = q.value(i++).toLongLong();
        l.custNo = q.value(i++).toLongLong();
        l.srNo = q.value(i++).toLongLong();
        l.prdId = q.value(i++).toLongLong();
        l.batchNo = q.value(i++).toString();
        l.expDate = q.value(i++).toString();
        l.qty = cntNum(q.value(i++));
        l.qty1 = cntNum(q.value(i++));
        l.totQty = cntNum(q.value(i++));
        l.unitId = q.value(i++).toLongLong();
        l.rate = cntNum(q.value(i++));
        l.mrpRate = cntNum(q.value(i++));
        l.basMrp = cntNum(q.value(i++));
        l.basQty = cntNum(q.value(i++));
        l.basRate = cntNum(q.value(i++));
        l.disc1Rate = cntNum(q.value(i++));
        l.disc1Val = cntNum(q.value(i++));
        l.taxType = q.value(i++).toInt();
        l.taxRate = cntNum(q.value(i++));
        l.taxVal = cntNum(q.value(i++));
        l.prdEntId = q.value(i++).toLongLong();
        l.noCtrl = q.value(i++).toString().trimmed();
        out << l;
    }
    return out;
}

}  // namespace

// Gives 0 when the product is missing or has no first unit; SaveLine then stores the line's
// quantity and rate unconverted.
long long FirstUnit(AppState& st, long long prdId)
{
    return st.gcnMst->value(QStringLiteral("Select PrdUnit1Id from PrdMst where PrdId = ?"), {prdId}, kCntLines)
        .toLongLong();
}

// The unit is left joined, so a product whose unit row is missing is still found, with an empty
// unit name. Callers tell an unknown product by found being false.
Product ProductForLine(AppState& st, long long prdId)
{
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select p.PrdName, p.PrdCode, p.PrdUnit1Id, u.UnitSName, "
                                                 "p.PrdNoCtrl from PrdMst p left join UnitMst u on u.UnitId = "
                                                 "p.PrdUnit1Id where p.PrdId = ?"),
                                  {prdId}, QStringLiteral("(Product) "));
    Product p;
    if (!q.next())
        return p;
    p.found = true;
    p.name = q.value(0).toString();
    p.code = q.value(1).toString();
    p.unitId = q.value(2).toLongLong();
    p.unitName = q.value(3).toString();
    p.noCtrl = q.value(4).toString().trimmed();
    return p;
}

// Finds the lowest number no open slip of the date uses. With 1, 2 and 4 open, count moves to 2,
// then 3, and 4 is not 3, so 3 is given; with none open it is 1. Billed slips are not looked at,
// so a number comes free again once its slip is billed, and is unique only among the day's open
// slips.
long long CustomerNo(Connection& wk, const QDate& date)
{
    QSqlQuery q = wk.exec(QStringLiteral("Select distinct SrNo from SalCnt where Billed = ? and DocDate = ? "
                                         "order by SrNo"),
                          {Open, date}, QStringLiteral("Generating No. "));
    long long count = 1;
    while (q.next()) {
        const long long n = q.value(0).toLongLong();
        // Numbers below 1 are passed over, so that a stray zero does not look like a gap.
        if (n < count)
            continue;
        if (n != count)
            return count;
        ++count;
    }
    return count;
}

// Inserts or rewrites one patient row; the caller supplies the key and the transaction. A rewrite
// sets all the columns, so a customer number or date already in the row is replaced by what is
// passed here.
void WritePatient(Connection& yr, long long patInfoId, bool exists, long long spId, long long custNo, const QDate& date,
                  const Patient& p, const QString& step)
{
    // Each text is stored with a leading space, so an empty field is saved as one space. The cut
    // comes after the space is added: left(100) keeps 99 characters of the name. FindBillPatient
    // trims the space off again.
    const auto blank = [](const QString& s) { return QString(QLatin1Char(' ') + s); };
    const QStringList columns{
        QStringLiteral("SPId"),     QStringLiteral("CustNo"),   QStringLiteral("CustName"), QStringLiteral("MedDate"),
        QStringLiteral("PatName"),  QStringLiteral("PatAdd1"),  QStringLiteral("PatAdd2"),  QStringLiteral("PatAdd3"),
        QStringLiteral("PatCity"),  QStringLiteral("PatAge"),   QStringLiteral("DrName"),   QStringLiteral("HsplName"),
        QStringLiteral("HsplAdd1"), QStringLiteral("HsplAdd2"), QStringLiteral("HsplAdd3"), QStringLiteral("HsplCity")};
    const QVariantList values{spId,
                              custNo,
                              QStringLiteral(" "),
                              date,
                              blank(p.patName).left(100),
                              blank(p.add1).left(100),
                              blank(p.add2).left(100),
                              blank(p.add3).left(100),
                              blank(p.city).left(30),
                              0,
                              blank(p.drName).left(100),
                              QStringLiteral(" "),
                              QStringLiteral(" "),
                              QStringLiteral(" "),
                              QStringLiteral(" "),
                              QStringLiteral(" ")};
    // The values follow the placeholders: the key comes last for the update's where clause and
    // first for the insert.
    if (exists)
        yr.execute(SqlText::update(QStringLiteral("PatInfo"), columns, QStringLiteral("PatInfoId")),
                   values + QVariantList{patInfoId}, step);
    else
        yr.execute(SqlText::insert(QStringLiteral("PatInfo"), QStringList{QStringLiteral("PatInfoId")} + columns),
                   QVariantList{patInfoId} + values, step);
}

bool FindBillPatient(Connection& yr, long long spId, Patient& out)
{
    // Patient rows of slips not yet billed carry SPId 0, so a lookup with 0 would return some
    // other customer's patient.
    if (spId <= 0)
        return false;
    // Ordered by key so that, should a bill have several rows, the lowest one is read;
    // SaveBillPatient rewrites that same row through its min(PatInfoId).
    QSqlQuery q = yr.exec(QStringLiteral("Select PatName, DrName, PatAdd1, PatAdd2, PatAdd3, PatCity from PatInfo "
                                         "where SPId = ? order by PatInfoId"),
                          {spId}, QStringLiteral("Displaying "));
    if (!q.next())
        return false;
    out = {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
           q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed()};
    return true;
}

long long SaveBillPatient(Connection& yr, long long spId, const QDate& date, const Patient& p)
{
    const QString step = QStringLiteral("Saving ");
    Transaction tr(yr);
    // No row gives a null minimum, which reads as 0 and leads to a new row.
    long long id =
        yr.value(QStringLiteral("Select min(PatInfoId) from PatInfo where SPId = ?"), {spId}, step).toLongLong();
    const bool exists = id > 0;
    if (!exists)
        id = yr.nextKey(QStringLiteral("PatInfo"), QStringLiteral("PatInfoId"), step);
    // The customer number is written as 0, also over a number the row held before.
    WritePatient(yr, id, exists, spId, 0, date, p, step);
    tr.commit();
    return id;
}

// Opens a slip and its patient row together, and clears out the work database's slips of other
// dates. The customer number returned is worked out afresh and may differ from shownCustNo when
// another counter opened a slip meanwhile; the caller should go by made.custNo.
MadeSlip MakeSlip(AppState& st, const QDate& date, const Patient& p, long long shownCustNo)
{
    Connection& wk = cntWork(st);
    Connection& yr = *st.gcnYear;
    MadeSlip made;
    // Work database first, then the year: the finalise takes them in the same
    // order, so two counters never wait on each other crosswise.
    Transaction twk(wk);
    // Taken before any number is read: the slip key, day number and customer number all depend on
    // the rows present, and two counters reading at once could otherwise choose the same ones.
    wk.lockForWrite(kCntSaving);
    // The lines go first, since they are found through their slips; once the slips were deleted,
    // nothing here would match them. Slips of other dates go whether billed or open, so working on
    // an earlier date also removes today's.
    wk.execute(
        QStringLiteral("Delete from SalCntDet where SalCntId in (Select SalCntId from SalCnt where DocDate <> ?)"),
        {date}, kCntSaving);
    wk.execute(QStringLiteral("Delete from SalCnt where DocDate <> ?"), {date}, kCntSaving);

    Transaction tyr(yr);
    made.patInfoId = yr.nextKey(QStringLiteral("PatInfo"), QStringLiteral("PatInfoId"), kCntSaving);
    // SPId 0 means no bill yet. The row keeps the number shown on screen, which is not necessarily
    // the one given to the slip below.
    WritePatient(yr, made.patInfoId, false, 0, shownCustNo, date, p, kCntSaving);

    made.salCntId = wk.nextKey(QStringLiteral("SalCnt"), QStringLiteral("SalCntId"), kCntSaving);
    // The day number runs over all slips of the date, open or billed, so unlike the customer
    // number it does not fill gaps left by billing. The first slip of a date finds no maximum and
    // gets 1.
    made.dayNo =
        wk.value(QStringLiteral("Select max(DayNo) from SalCnt where DocDate = ?"), {date}, kCntSaving).toLongLong() +
        1;
    made.custNo = CustomerNo(wk, date);
    wk.execute(SqlText::insert(QStringLiteral("SalCnt"),
                               {QStringLiteral("SalCntId"), QStringLiteral("DayNo"), QStringLiteral("SrNo"),
                                QStringLiteral("DocDate"), QStringLiteral("CustName"), QStringLiteral("PatName"),
                                QStringLiteral("DrName"), QStringLiteral("DrActId"), QStringLiteral("PatAge"),
                                QStringLiteral("PatInfoId"), QStringLiteral("Billed"), QStringLiteral("BillAmt")}),
               {made.salCntId, made.dayNo, made.custNo, date, QStringLiteral(""), p.patName.trimmed().left(100),
                p.drName.trimmed().left(100), 0, 0, made.patInfoId, Open, 0},
               kCntSaving);
    // The year commits first: if that fails, the slip's commit is not reached. The slip commits
    // last, so it does not become visible before the patient row it points to exists.
    tyr.commit();
    try {
        twk.commit();
    } catch (const DbError&) {
        // The patient row is already committed: take it back so that nothing
        // of the failed save stays.
        yr.execute(QStringLiteral("Delete from PatInfo where PatInfoId = ?"), {made.patInfoId}, kCntSaving);
        throw;
    }
    return made;
}

// Looks among open slips only, because a billed slip of the same day may carry the same customer
// number.
std::optional<Slip> OpenSlip(Connection& wk, const QDate& date, long long custNo)
{
    QSqlQuery q = wk.exec(QStringLiteral("Select SalCntId, SrNo, PatName, DrName, DrActId, PatInfoId from SalCnt "
                                         "where Billed = ? and DocDate = ? and SrNo = ?"),
                          {Open, date, custNo}, QStringLiteral("(Finding customer) "));
    if (!q.next())
        return std::nullopt;
    return Slip{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                q.value(3).toString(),   q.value(4).toLongLong(), q.value(5).toLongLong()};
}

QList<OpenItem> OpenSlips(Connection& wk, const QDate& date)
{
    // The PrdId test stands in the join, not in the where clause, so that a slip with no lines yet
    // is still listed, with an amount of 0. Moved to the where clause, it would drop such slips.
    QSqlQuery q = wk.exec(
        QStringLiteral("Select s.SrNo, s.PatName, s.SalCntId, coalesce(sum(d.Qty * d.Rate - d.Disc1Val + d.TaxVal), 0) "
                       "from SalCnt s left join SalCntDet d on d.SalCntId = s.SalCntId and d.PrdId > 0 "
                       "where s.Billed = ? and s.DocDate = ? group by s.SrNo, s.PatName, s.SalCntId "
                       "order by s.SrNo"),
        {Open, date}, QStringLiteral("(Open customers) "));
    QList<OpenItem> out;
    while (q.next())
        out << OpenItem{q.value(0).toLongLong(), q.value(1).toString(), cntMoney(cntNum(q.value(3))),
                        q.value(2).toLongLong()};
    return out;
}

double DayBilledTotal(Connection& wk, const QDate& date)
{
    return cntNum(wk.value(QStringLiteral("Select sum(BillAmt) from SalCnt where Billed = ? and DocDate = ?"),
                           {Billed, date}, QStringLiteral("(Todays total) ")));
}

// Stores one line and updates it in place: the base quantity and rate, and for a new line its key
// and running number, so that saving it again rewrites the same row. A line that belongs to no
// slip is left alone.
void SaveLine(AppState& st, Line& l)
{
    if (l.salCntId <= 0)
        return;
    Connection& wk = cntWork(st);
    const long long base = FirstUnit(st, l.prdId);
    // Converts only when both units are known and differ. Otherwise the base figures are the
    // line's own: Qty 10 with Qty1 2 gives a base quantity of 12 at the same rate. OnOpenSlips
    // sums this base quantity, so it must include both.
    if (base > 0 && l.unitId > 0 && l.unitId != base) {
        l.basQty = LibStk01::ReadCnvQty(st, st.gintNewId, l.prdId, static_cast<int>(l.unitId), static_cast<int>(base),
                                        l.qty + l.qty1);
        l.basRate = LibStk01::ReadConvertRate(st, st.gintNewId, l.prdId, static_cast<int>(l.unitId),
                                              static_cast<int>(base), 1, l.rate, 2);
    } else {
        l.basQty = l.qty + l.qty1;
        l.basRate = l.rate;
    }
    Transaction tr(wk);
    wk.lockForWrite(kCntLines);
    const QStringList cols{
        QStringLiteral("SalCntId"), QStringLiteral("PrdId"),   QStringLiteral("BatchNo"), QStringLiteral("ExpDate"),
        QStringLiteral("BarCode"),  QStringLiteral("Qty"),     QStringLiteral("Qty1"),    QStringLiteral("Qty2"),
        QStringLiteral("totQty"),   QStringLiteral("UnitId"),  QStringLiteral("Rate"),    QStringLiteral("MrpRate"),
        QStringLiteral("BasMRP"),   QStringLiteral("BasQty"),  QStringLiteral("BasRate"), QStringLiteral("Disc1Rate"),
        QStringLiteral("Disc1Val"), QStringLiteral("TaxType"), QStringLiteral("TaxRate"), QStringLiteral("TaxVal"),
        QStringLiteral("PrdEntId"), QStringLiteral("NoCtrl")};
    // In the same order as cols; the two lists must be changed together.
    const QVariantList vals{l.salCntId, l.prdId,     l.batchNo,  l.expDate, QStringLiteral(""), l.qty,    l.qty1,
                            0,          l.totQty,    l.unitId,   l.rate,    l.mrpRate,          l.basMrp, l.basQty,
                            l.basRate,  l.disc1Rate, l.disc1Val, l.taxType, l.taxRate,          l.taxVal, l.prdEntId,
                            l.noCtrl};
    // The row is looked for even when the line has a key, because it may have been deleted since,
    // for instance when MakeSlip cleared another date. An update would then change nothing and the
    // line would be lost; here it is inserted under a new key.
    const bool stored = l.salCntDetId > 0 && wk.exists(QStringLiteral("Select 1 from SalCntDet where SalCntDetId = ?"),
                                                       {l.salCntDetId}, kCntLines);
    if (stored) {
        wk.execute(SqlText::update(QStringLiteral("SalCntDet"), cols, QStringLiteral("SalCntDetId")),
                   vals + QVariantList{l.salCntDetId}, kCntLines);
    } else {
        l.salCntDetId = wk.nextKey(QStringLiteral("SalCntDet"), QStringLiteral("SalCntDetId"), kCntLines);
        // Runs on from the slip's highest number and starts at 1. A rewritten line keeps its
        // number, as the update does not touch SrNo.
        l.srNo = wk.value(QStringLiteral("Select max(SrNo) from SalCntDet where SalCntId = ?"), {l.salCntId}, kCntLines)
                     .toLongLong() +
                 1;
        wk.execute(SqlText::insert(QStringLiteral("SalCntDet"),
                                   QStringList{QStringLiteral("SalCntDetId"), QStringLiteral("SrNo")} + cols),
                   QVariantList{l.salCntDetId, l.srNo} + vals, kCntLines);
    }
    tr.commit();
}

// A line never saved has no key and needs no delete. The remaining lines are not renumbered, and
// the slip stays open even when its last line goes.
void DeleteLine(Connection& wk, long long salCntDetId)
{
    if (salCntDetId <= 0)
        return;
    Transaction tr(wk);
    wk.execute(QStringLiteral("Delete from SalCntDet where SalCntDetId = ?"), {salCntDetId}, kCntLines);
    tr.commit();
}

// Lines of all the day's open slips, grouped by customer number and in the order they were first
// saved.
QList<Line> DayLines(Connection& wk, const QDate& date)
{
    return cntReadLines(wk, QStringLiteral("s.Billed = ? and s.DocDate = ?"), {Open, date},
                        QStringLiteral("s.SrNo, d.SalCntDetId"));
}

// Takes no account of the billed mark, so it also reads the lines of a slip that has been billed.
QList<Line> SlipLines(Connection& wk, long long salCntId)
{
    return cntReadLines(wk, QStringLiteral("s.SalCntId = ?"), {salCntId}, QStringLiteral("d.SalCntDetId"));
}

// Gives, for each batch, the base quantity that open slips already take. Slips of any date count,
// and a batch on no open slip is absent from the result. The line exceptDetId is left out, so that
// a line being changed does not count against itself.
QHash<long long, double> OnOpenSlips(Connection& wk, const QList<long long>& prdEntIds, long long exceptDetId)
{
    QHash<long long, double> out;
    if (prdEntIds.isEmpty())
        return out;
    SqlText::Where w;
    w.add(QStringLiteral("s.Billed = ?"), Open)
        .add(QStringLiteral("d.SalCntDetId <> ?"), exceptDetId)
        .addIn(QStringLiteral("d.PrdEntId"), prdEntIds);
    QSqlQuery q = wk.exec(QStringLiteral("Select d.PrdEntId, sum(d.BasQty) from SalCntDet d inner join SalCnt s on "
                                         "s.SalCntId = d.SalCntId") +
                              w.sql() + QStringLiteral(" group by d.PrdEntId"),
                          w.params, QStringLiteral("(Counter batches) "));
    while (q.next())
        out.insert(q.value(0).toLongLong(), cntNum(q.value(1)));
    return out;
}

// Lists the product's batches that still have something to sell, with rates from each one's latest
// inward movement. Without any batch it returns the product's name and unit with no rows.
Batches BatchesFor(AppState& st, long long prdId, const QDate& date, long long exceptDetId)
{
    const QString step = QStringLiteral("(Counter batches) ");
    Batches b;
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    {
        QSqlQuery q = mst.exec(QStringLiteral("Select p.PrdName, p.PrdUnit1Id, u.UnitSName from PrdMst p left join "
                                              "UnitMst u on u.UnitId = p.PrdUnit1Id where p.PrdId = ?"),
                               {prdId}, step);
        if (q.next()) {
            b.prdName = q.value(0).toString();
            b.unitId = q.value(1).toLongLong();
            b.unitName = q.value(2).toString();
        }
    }
    struct Master {
        long long id;
        QString no, expiry;
    };
    QList<Master> masters;
    QList<long long> ids;
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select PrdEntId, RgEntNo, RgPgNo from PrdEnt where PrdId = ? order by "
                                             "PrdEntId"),
                              {prdId}, step);
        while (q.next()) {
            masters << Master{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
            ids << masters.last().id;
        }
    }
    // Leaves early, so the balance and inward queries below run only for a product that has
    // batches.
    if (masters.isEmpty())
        return b;
    const auto balances = mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, ids, date, kCntCounterGodown,
                                                    st.gintLocId, QStringLiteral("CL"));
    const auto taken = OnOpenSlips(*st.gcnDatWk, ids, exceptDetId);

    // The inward movement each batch takes its rates from, with its line's tax.
    struct Inward {
        double basRate = 0, mrp = 0;
        long long unitId = 0;
        int taxType = 0;
        double taxRate = 0;
    };
    QHash<long long, Inward> inward;
    {
        SqlText::Where w;
        w.add(QStringLiteral("e.PrdId = ?"), prdId);
        w.add(QStringLiteral("d.NewId = ?"), st.gintNewId);
        w.add(QStringLiteral("d.OldId = ?"), st.gintOldId);
        w.add(QStringLiteral("d.GdnId = ?"), kCntCounterGodown);
        w.addIfPositive(QStringLiteral("d.LocId"), st.gintLocId);
        w.addIn(QStringLiteral("d.DocId"), mdlPhrmTmp::kBatchInRateKinds);
        // Compared with the next day, so a movement dated with a time on the counter date itself
        // still counts.
        w.add(QStringLiteral("d.DocDate < ?"), date.addDays(1));
        QSqlQuery q = yr.exec(QStringLiteral("Select d.PrdEntId, d.BasRate, d.MRPRate, d.UnitId, l.PrdExt5, l.ExRate "
                                             "from PrdEntDet d inner join PrdEnt e on e.PrdEntId = d.PrdEntId "
                                             "left join SPDet l on l.SPDetId = d.SPDetId") +
                                  w.sql() + QStringLiteral(" order by d.PrdEntId, d.DocDate desc, d.PrdEntDetId desc"),
                              w.params, step);
        while (q.next()) {
            const long long id = q.value(0).toLongLong();
            // Rows come newest first within a batch, so the first one seen is the latest; older
            // ones are skipped.
            if (inward.contains(id))
                continue;
            Inward in;
            in.basRate = cntNum(q.value(1));
            in.mrp = cntNum(q.value(2));
            in.unitId = q.value(3).toLongLong();
            // The tax type is the number in the first character of PrdExt5. An inward movement
            // without a trade line gives 0 for both type and rate, yet still supplies its basic
            // rate and MRP.
            in.taxType = static_cast<int>(LibFun01::Val(q.value(4).toString().trimmed().left(1)));
            in.taxRate = cntNum(q.value(5));
            inward.insert(id, in);
        }
    }
    for (const Master& m : masters) {
        const double remaining = balances.value(m.id).balance() - taken.value(m.id);
        // Rounded before the test, so a leftover such as 0.001 from unit conversions does not
        // offer an empty batch.
        if (cntMoney(remaining) <= 0)
            continue;
        BatchRow r;
        r.prdEntId = m.id;
        r.batchNo = m.no;
        r.expiry = m.expiry;
        r.remaining = cntMoney(remaining);
        if (const auto it = inward.constFind(m.id); it != inward.constEnd()) {
            r.purRate = cntMoney(it->basRate);
            // The MRP is turned into the product's first unit when the goods came in under another
            // unit, because the row's quantity is offered in the first unit. An unknown unit (0)
            // is taken as already being the first.
            r.mrp = it->unitId > 0 && it->unitId != b.unitId
                        ? LibStk01::ConvertRate(st, st.gintNewId, prdId, static_cast<int>(it->unitId),
                                                static_cast<int>(b.unitId), 1, it->mrp, 2)
                        : cntMoney(it->mrp);
            // The selling rate starts equal to the MRP, so TaxInside holds for such a line as long
            // as the MRP is above zero and the rate is not lowered.
            r.saleRate = r.mrp;
            r.taxType = it->taxType;
            r.taxRate = it->taxRate;
        }
        b.rows << r;
    }
    return b;
}

bool TaxOnRate(AppState& st)
{
    const QString ext1 =
        st.gcnSet
            ->value(QStringLiteral("Select Ext1 from FormDef where upper(trim(FormName)) = ? and "
                                   "NewId = ? and OldId = ?"),
                    {QStringLiteral("FRMSALCOUNTER"), st.gintNewId, st.gintOldId}, QStringLiteral("(Form options) "))
            .toString();
    // The option is the sixth character of Ext1. A missing row or a shorter text gives an empty
    // piece and so false, which makes TaxBase use the MRP.
    return ext1.mid(5, 1) == QLatin1String("2");
}

// A rate that reaches the MRP already contains the tax. Both are rounded first, so a rate of
// 99.999 against an MRP of 100 counts as reaching it; without an MRP the answer is false.
bool TaxInside(double rate, double mrp) { return mrp > 0 && cntMoney(rate) >= cntMoney(mrp); }

bool Line::taxInside() const { return TaxInside(rate, mrpRate); }

// For 10 pieces at rate 10 and MRP 12 with a discount of 5, the base is 95 on the rate and 120 on
// the MRP; the discount lowers only the first. Reads discVal, so that must be worked out
// beforehand.
double TaxBase(const LineFigures& f, bool taxOnRate) { return taxOnRate ? f.qty * f.rate - f.discVal : f.qty * f.mrp; }

// Works out amount, discount, tax and total from quantity, rate, MRP and percentages. The order
// matters: the discount needs the amount, and both tax branches need the discount.
void Recompute(LineFigures& f, bool taxOnRate)
{
    f.amount = cntMoney(f.qty * f.rate);
    f.discVal = cntMoney(f.amount * f.discRate / 100);
    if (TaxInside(f.rate, f.mrp)) {
        // The tax is taken out of the price, not added. Ten at 11.20 with an equal MRP, no
        // discount and 12% give 112; 112 / 1.12 is 100, so the tax is 12 and the total stays 112.
        const double billed = f.amount - f.discVal;
        f.taxVal = cntMoney(billed - billed / (1 + f.taxRate / 100));
        f.total = cntMoney(billed);
        return;
    }
    f.taxVal = cntMoney(mdlPhrmTmp::CalTaxAmt(TaxBase(f, taxOnRate), f.taxRate, 0, f.taxType));
    f.total = cntMoney(f.amount - f.discVal + f.taxVal);
}

// The placeholders are the company, the day after the last rate date, and then the products: one
// array, or as many single values as the count given. The plus sign before NewId is what keeps
// that column's index out of use on the file database.
QString MasterRatesText(qsizetype products, bool asArray)
{
    // Every row is the company's: read by the products' index, never by the
    // company's, which the file would walk whole for each bill.
    return QStringLiteral("Select PrdId, UnitId, coalesce(TaxRate, 0), coalesce(SGSTRate, 0), coalesce(IGSTRate, 0) "
                          "from PrtyWRate where +NewId = ? and RateType = '1' and DefType = '1' and RateDate < ? and "
                          "PrdId %1 order by RateDate desc, PrtyWRateId desc")
        .arg(asArray ? QStringLiteral("= ANY(CAST(? AS bigint[]))")
                     : QStringLiteral("in (%1)").arg(SqlText::placeholders(products)));
}

// Returns one rate for each line, in the order of the lines. The rate master for the product and
// unit is asked first, then the last inward line of the batch; an entry stays empty when neither
// carries an SGST or IGST rate.
QList<std::optional<double>> GstRates(AppState& st, const QList<Line>& lines, const QDate& date)
{
    QList<std::optional<double>> out(lines.size());
    QVariantList prdIds;
    QList<long long> batchIds;
    for (const Line& l : lines) {
        if (!prdIds.contains(l.prdId))
            prdIds << l.prdId;
        // Only lines under batch control with a known batch can fall back on an inward line, so no
        // other batches are read.
        if (l.batchControl() && l.prdEntId > 0 && !batchIds.contains(l.prdEntId))
            batchIds << l.prdEntId;
    }
    if (prdIds.isEmpty())
        return out;
    // The whole GST of a row that carries one (an SGST or IGST rate), as the
    // wholesale line keeps it for a sale within the state.
    const auto whole = [](double cgst, double sgst, double igst) -> std::optional<double> {
        std::optional<double> c = cgst, s = sgst, i = igst;
        // A row with neither rate gives no answer rather than 0, so that the next source is tried.
        if (sgst == 0 && igst == 0)
            return std::nullopt;
        GstStates::KeepSupplyTaxes(false, c, s, i);
        return cntMoney(c.value_or(0) + s.value_or(0));
    };
    // The batch's last inward line. On the server one text whatever the
    // batches (one bound array), planned once: a plan for each bill's values
    // cost more than the read. Its kinds written out, so that the plan made
    // once still takes the batches' inward rows alone (index PrdEntDet
    // BatchInward). Sent first there: the year's server reads it while the
    // rate master is read.
    Connection& yr = *st.gcnYear;
    const bool server = yr.isServer();
    SqlText::Where w;
    std::unique_ptr<ServerStatement> inwardSent;
    QString inwardSql;
    if (!batchIds.isEmpty()) {
        w.add(QStringLiteral("d.NewId = ?"), st.gintNewId);
        w.add(QStringLiteral("d.OldId = ?"), st.gintOldId);
        if (server)
            w.add(mdlPhrmTmp::KindsCondition(QStringLiteral("d.DocId"), mdlPhrmTmp::kBatchInRateKinds));
        else
            w.addIn(QStringLiteral("d.DocId"), mdlPhrmTmp::kBatchInRateKinds);
        w.add(QStringLiteral("d.DocDate < ?"), date.addDays(1));
        w.addIds(QStringLiteral("d.PrdEntId"), batchIds, server);
        inwardSql =
            QStringLiteral("Select d.PrdEntId, coalesce(l.ExRate, 0), coalesce(l.SGSTRate, 0), coalesce(l.IGSTRate, 0) "
                           "from PrdEntDet d inner join SPDet l on l.SPDetId = d.SPDetId") +
            w.sql() + QStringLiteral(" order by d.PrdEntId, d.DocDate desc, d.PrdEntDetId desc");
        if (server)
            inwardSent = yr.readKeptOnce(inwardSql, w.params, kCntLines, true);
    }
    // The rate master: each rate from the latest row that gives it, as the
    // wholesale line reads them.
    struct Master {
        // -1 means not found yet. The three rates are filled separately: if the latest row has
        // CGST 6 and SGST 0 and an older one SGST 6, the result is 6 and 6.
        double cgst = -1, sgst = -1, igst = -1;
    };
    QHash<QPair<long long, long long>, Master> masters;
    {
        // Kept prepared: read for every bill (on the server one text whatever
        // the count, the products one bound array; on the file one a count).
        Connection& mst = *st.gcnMst;
        // In the order of the placeholders in MasterRatesText; the next day stands for rates dated
        // up to and including the bill's date.
        QVariantList params{st.gintNewId, date.addDays(1)};
        if (mst.isServer()) {
            QList<long long> ids;
            for (const QVariant& v : prdIds)
                ids << v.toLongLong();
            params << SqlText::idArray(ids);
        } else {
            params << prdIds;
        }
        KeptRead::EachRow(
            mst, MasterRatesText(prdIds.size(), mst.isServer()), params, kCntLines, [&](const QSqlQuery& q) {
                Master& m = masters[{q.value(0).toLongLong(), q.value(1).toLongLong()}];
                // Rows arrive latest first, so a rate once set is not replaced by an older one,
                // and a zero is passed over.
                for (auto [field, col] : {std::pair{&Master::cgst, 2}, {&Master::sgst, 3}, {&Master::igst, 4}})
                    if (m.*field < 0 && q.value(col).toDouble() > 0)
                        m.*field = q.value(col).toDouble();
            });
    }
    QHash<long long, std::optional<double>> inward;
    // The first row of a batch, its latest, decides. An empty answer is kept too, so a latest line
    // without GST is not replaced by an older one that had some.
    const auto inwardRow = [&](long long prdEntId, double cgst, double sgst, double igst) {
        if (!inward.contains(prdEntId))
            inward.insert(prdEntId, whole(cgst, sgst, igst));
    };
    if (inwardSent) {
        while (inwardSent->next())
            inwardRow(inwardSent->integer(0), inwardSent->real(1), inwardSent->real(2), inwardSent->real(3));
    } else if (!batchIds.isEmpty()) {
        QSqlQuery& q = yr.execKept(inwardSql, w.params, kCntLines);
        while (q.next())
            inwardRow(q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble());
        // The query object is kept for reuse, so its result is released here rather than when it
        // goes out of scope.
        q.finish();
    }
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Rates still at -1 count as 0. A master with CGST alone gives no answer, and the line
        // goes on to its batch.
        if (const auto m = masters.constFind({l.prdId, l.unitId}); m != masters.cend())
            out[i] = whole(qMax(m->cgst, 0.0), qMax(m->sgst, 0.0), qMax(m->igst, 0.0));
        if (!out[i] && l.batchControl())
            out[i] = inward.value(l.prdEntId);
    }
    return out;
}

GstHalves LocalHalves(double wholeRate, double taxVal)
{
    GstHalves h;
    h.rate = wholeRate / 2;
    h.cgst = cntMoney(taxVal / 2);
    h.sgst = cntMoney(taxVal - h.cgst);
    return h;
}

// Brings the footer into line after one field changed. Odd codes 1 to 7 mean an amount was entered
// and its percentage follows; even ones mean a percentage was entered and its amount follows. Any
// other code starts from the discount rate, which also suits a changed gross.
void ApplyFooter(Footer& f, double gross, int changed)
{
    // Reads discVal at each call, so the discount must be settled before others() or pct() uses
    // the base. With a gross of 1000 and a 10% discount the base is 900, and a 5% tax is 45.
    const auto base = [&] { return gross - f.discVal; };
    // Nothing to take a percentage of, as when the discount equals the gross, gives 0 instead of a
    // division by zero.
    const auto pct = [&](double value, double on) { return on > 0 ? cntMoney(value * 100 / on) : 0.0; };
    const auto others = [&] {
        f.taxVal = cntMoney(base() * f.taxRate / 100);
        f.aoVal = cntMoney(base() * f.aoRate / 100);
        f.loVal = cntMoney(base() * f.loRate / 100);
    };
    switch (changed) {
    case 1:
        // The entered amount stands and only the rate is rounded: 33 on 900 gives 3.67%, which
        // worked back would be 33.03. With no gross the old rate is kept.
        if (gross > 0)
            f.discRate = pct(f.discVal, gross);
        others();
        break;
    case 2: f.taxVal = cntMoney(base() * f.taxRate / 100); break;
    case 3:
        if (gross > 0)
            f.taxRate = pct(f.taxVal, base());
        break;
    case 4: f.aoVal = cntMoney(base() * f.aoRate / 100); break;
    case 5:
        if (gross > 0)
            f.aoRate = pct(f.aoVal, base());
        break;
    case 6: f.loVal = cntMoney(base() * f.loRate / 100); break;
    case 7:
        if (gross > 0)
            f.loRate = pct(f.loVal, base());
        break;
    default:
        f.discVal = cntMoney(gross * f.discRate / 100);
        others();
        break;
    }
}

// The footer's amounts are taken as they stand, so ApplyFooter must have run for the same gross. A
// gross of 1000 with discount 100, tax 45, aoVal 10 and loVal 5 gives 950.
double Net(const Footer& f, double gross) { return cntMoney(gross - f.discVal + f.taxVal + f.aoVal - f.loVal); }

}  // namespace CounterSlips
