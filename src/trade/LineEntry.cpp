/*
 * Supplies the figures and texts needed while a trade line is filled in: stock, the line amount,
 * batch figures, units and HSN questions. StockOn is the base of the stock part; BalanceStock adds
 * the unit to its formatted result, and LineGodowns asks BalanceStock for each godown.
 * FillUnitList builds a list of units that FindEntry can search by typed name.
 */
#include "trade/LineEntry.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"

#include <QSqlQuery>
#include <algorithm>

namespace LineEntry {

// The position starts and ends on the same day; newId, oldId and locId come from the session, not
// from the caller.
double StockOn(AppState& st, long long prdId, const QDate& date, long long gdnId)
{
    LibStk01::Position p;
    p.prdId = prdId;
    p.kind = QStringLiteral("CL");
    p.frDate = date;
    p.toDate = date;
    p.newId = st.gintNewId;
    p.oldId = st.gintOldId;
    p.gdnId = static_cast<int>(gdnId);
    p.locId = st.gintLocId;
    return LibStk01::GetPos(st, *st.gcnYear, p);
}

QString BalanceStock(AppState& st, long long prdId, const QDate& date, long long gdnId)
{
    return LibFun01::FormatAmount(StockOn(st, prdId, date, gdnId)) + QLatin1Char(' ') + LibStk01::GetUnit(st, prdId, 1);
}

QList<LineGodown> LineGodowns(AppState& st, long long prdId, const QDate& date, bool locationOnly)
{
    const QString step = QStringLiteral("Populating ");
    QSqlQuery q = locationOnly ? st.gcnMst->exec(QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ? AND "
                                                                "LocId = ? ORDER BY GdnName"),
                                                 {st.gintNewId, st.gintLocId}, step)
                               : st.gcnMst->exec(QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ? "
                                                                "ORDER BY GdnName"),
                                                 {st.gintNewId}, step);
    QList<LineGodown> out;
    while (q.next())
        out << LineGodown{q.value(0).toLongLong(), q.value(1).toString(), QString()};
    // Runs once the godown query has been read to its end; each godown costs a stock lookup of its
    // own.
    for (LineGodown& g : out)
        g.stock = BalanceStock(st, prdId, date, g.id);
    return out;
}

double CalTotAmt(const LineArgs& a)
{
    // Rate 10, quantity 5 and discount 4 give 46. A tax of 8 makes it 54 when taxPos is 2, but it
    // stays 46 with taxPos 1, or with mrpRate 1 and taxId 6 together.
    double amount = a.rate * a.qty - a.disc;
    if (a.taxPos == 2 && !(a.mrpRate == 1 && a.taxId == 6))
        amount += a.tax;
    return amount + a.addOnFG;
}

// With 5 on the line and 3 left the result is 3; an empty line gets 1, or 0.4 if just 0.4 is left.
double BatchChoiceQty(double onLine, double available) { return std::min(onLine > 0 ? onLine : 1.0, available); }

double BatchChoiceRate(double batchRate, double onLine) { return batchRate > 0 ? batchRate : onLine; }

UnitFigures BatchInUnit(AppState& st, const TradeLine& l, int unit, int places)
{
    const int base = int(l.baseUnitId.value_or(0));
    const bool same = base <= 0 || base == unit;
    const double balance = l.available.value_or(0);
    // Prices per unit go through ReadConvertRate, whereas the quantity below uses ReadCnvQty.
    // Rounding to the places applies even when no conversion is needed; the quantity is not
    // rounded here.
    const auto conv = [&](const QVariant& perBase) {
        const double v = LibFun01::Val(perBase);
        return LibFun01::RoundAmount(
            same ? v : LibStk01::ReadConvertRate(st, st.gintNewId, l.prdId(), base, unit, 1, v, 0), places);
    };
    UnitFigures f;
    f.qty = same ? balance : LibStk01::ReadCnvQty(st, st.gintNewId, l.prdId(), base, unit, balance);
    f.rate = conv(l.basRate.value_or(0));
    f.mrp = conv(l.mrpPerBase.value_or(0));
    return f;
}

QString UnitNotFoundText(const QString& typed) { return MsgUnitNotFound + QStringLiteral("\r\n") + typed; }

QList<TradeDoc::Item> FillUnitList(Connection& cnMst, long long prdId)
{
    QList<TradeDoc::Item> out;
    const QString step = QStringLiteral("Populating");
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst WHERE PrdId = ?"),
                             {prdId}, step);
    if (!q.next())
        return out;
    for (int i = 0; i < 3; ++i) {
        const long long unitId = q.value(i).toLongLong();
        // Unset units are left out, so a position in the result is not a unit number: with the
        // first and third set, index 1 holds the third. A unit absent from UnitMst is kept with an
        // empty name.
        if (unitId == 0)
            continue;
        QSqlQuery u = cnMst.exec(QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}, step);
        out << TradeDoc::Item{unitId, u.next() ? SqlText::text(u.value(0)).trimmed() : QString()};
    }
    return out;
}

int FindEntry(const QList<TradeDoc::Item>& list, const QString& typed)
{
    const QString want = typed.trimmed().toUpper();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name.trimmed().toUpper() == want)
            return i;
    return -1;
}

QString HsnDiffersQuestion(const QString& typed, const QString& master)
{
    return QStringLiteral("The HSN code you entered is = (") + typed +
           QStringLiteral(") and the HSN code stored in master is = (") + master + QStringLiteral(").") +
           QLatin1Char('\r') + QStringLiteral("Do you want to store this new code in master?");
}

QString HsnBlankQuestion(const QString& typed)
{
    return QStringLiteral("Do you want to store HSN code = (") + typed + QStringLiteral(") in product master?");
}

}  // namespace LineEntry
