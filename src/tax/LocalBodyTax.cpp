#include "tax/LocalBodyTax.h"

#include "core/LibFun01.h"

#include <QHash>
#include <QSqlQuery>

namespace LocalBodyTax {

namespace {
const QString kRatesStep = QStringLiteral("SaveData");
const QString kReportStep = QStringLiteral("(PopLv)");
}  // namespace

QList<Rate> ReadRates(Connection& set)
{
    QList<Rate> out;
    QSqlQuery q = set.exec(QStringLiteral("SELECT LBTDate, VATRate, LBTRate FROM LBTSet ORDER BY LBTDate, LBTSetId"),
                           {}, kRatesStep);
    while (q.next())
        out.append({q.value(0).toDate(), q.value(1).toDouble(), q.value(2).toDouble()});
    return out;
}

void SaveRates(Connection& set, int newId, const QList<Rate>& rates)
{
    Transaction t(set);
    set.lockForWrite(kRatesStep);
    set.execute(QStringLiteral("DELETE FROM LBTSet"), {}, kRatesStep);
    int id = 1;
    for (const Rate& r : rates)
        set.execute(QStringLiteral("INSERT INTO LBTSet (LBTSetId, NewId, LBTDate, VATRate, LBTRate) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {id++, newId, r.date, r.vatRate, r.lbtRate}, kRatesStep);
    t.commit();
}

double GETLBTRate(const QList<Rate>& rates, const QDate& onDate, double vatRate)
{
    const Rate* best = nullptr;
    for (const Rate& r : rates) {
        if (r.vatRate != vatRate || r.date > onDate)
            continue;
        if (!best || r.date > best->date)
            best = &r;
    }
    return best ? best->lbtRate : 0;
}

QString KindWord(Kind kind)
{
    switch (kind) {
    case Kind::Sales: return QStringLiteral("Sales");
    case Kind::SalesReturn: return QStringLiteral("Sales Return");
    case Kind::Purchase: return QStringLiteral("Purchase");
    case Kind::PurchaseReturn: return QStringLiteral("Purchase Return");
    }
    return {};
}

Report Run(Connection& year, Connection& mst, Connection& set, int newId, int oldId, Kind kind, const QDate& from,
           const QDate& to)
{
    const QList<Rate> rates = ReadRates(set);
    struct Party {
        QString name;
        bool lbt = false;
    };
    QHash<long long, Party> parties;
    QSqlQuery a =
        mst.exec(QStringLiteral("SELECT ActId, ActName, LBTParty FROM ActMst WHERE NewId = ?"), {newId}, kReportStep);
    while (a.next())
        parties.insert(a.value(0).toLongLong(), {a.value(1).toString(), LibFun01::Val(a.value(2)) != 0});
    QHash<long long, QString> products;
    QSqlQuery p = mst.exec(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst"), {}, kReportStep);
    while (p.next())
        products.insert(p.value(0).toLongLong(), p.value(1).toString());

    Report r;
    QSqlQuery q = year.exec(
        QStringLiteral("SELECT SP.DocDate, SP.DocPref, SP.DocNo, SP.Act1Id, SPDet.PrdId, SPDet.Qty, SPDet.Rate, "
                       "SPDet.Disc1Val, SPDet.Disc3Val, SPDet.ExRate FROM SP JOIN SPDet ON SP.SPId = SPDet.SPId "
                       "WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocId = ? AND SP.DocDate >= ? AND SP.DocDate <= ? "
                       "ORDER BY SP.DocDate, SP.DocNo, SP.SPId, SPDet.SPDetId"),
        {newId, oldId, int(kind), from, to}, kReportStep);
    while (q.next()) {
        Line l;
        l.docDate = q.value(0).toDate();
        l.billNo = q.value(1).toString() + q.value(2).toString();
        const Party party = parties.value(q.value(3).toLongLong());
        l.party = party.name;
        l.product = products.value(q.value(4).toLongLong());
        l.qty = q.value(5).toDouble();
        l.rate = q.value(6).toDouble();
        l.amount = LibFun01::RoundAmount(l.qty * l.rate - (q.value(7).toDouble() + q.value(8).toDouble()));
        l.vatRate = q.value(9).toDouble();
        if (party.lbt) {
            l.lbtRate = GETLBTRate(rates, l.docDate, l.vatRate);
            l.lbtAmount = l.amount * l.lbtRate / 100;
        }
        r.amountTotal += l.amount;
        r.lbtTotal += l.lbtAmount;
        r.lines.append(l);
    }
    return r;
}

QStringList ListHeadings()
{
    return {QStringLiteral("Sr"),       QStringLiteral("Bill Date"), QStringLiteral("Bill No"),
            QStringLiteral("Party"),    QStringLiteral("Product"),   QStringLiteral("Qty"),
            QStringLiteral("Rate"),     QStringLiteral("Amount"),    QStringLiteral("Vat%"),
            QStringLiteral("LBT Rate"), QStringLiteral("LBT Amount")};
}

QList<QStringList> ListRows(const Report& r)
{
    using LibFun01::FormatAmount;
    QList<QStringList> out;
    int n = 0;
    for (const Line& l : r.lines)
        out.append({QString::number(++n), l.docDate.toString(QStringLiteral("dd-MM-yyyy")), l.billNo,
                    QStringLiteral(" ") + l.party, QStringLiteral(" ") + l.product, FormatAmount(l.qty),
                    FormatAmount(l.rate), FormatAmount(l.amount), FormatAmount(l.vatRate), FormatAmount(l.lbtRate),
                    FormatAmount(l.lbtAmount)});
    const QString blank = QStringLiteral(" ");
    out.append({QString(), blank, blank, blank, blank, blank, QStringLiteral("Total "), FormatAmount(r.amountTotal),
                blank, blank, FormatAmount(r.lbtTotal)});
    return out;
}

QString Heading(Kind kind, const QDate& from, const QDate& to)
{
    const QString f = QStringLiteral("dd-MMM-yyyy");
    return QStringLiteral("LBT ") + KindWord(kind) + QStringLiteral(" Report from ") + from.toString(f) +
           QStringLiteral(" to ") + to.toString(f);
}

}  // namespace LocalBodyTax
