#include "core/LibFun01.h"
#include "core/DocNetRate.h"
#include "core/Msg.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace LibFun01 {

void ShowReadError(const DbError& e, const QString& source)
{
    Msg::show({QStringLiteral("Korvane information message"),
               StandardErrorText(QStringLiteral("Read the following message."), e.number(), e.description(), source),
               Msg::Icon::Critical, Msg::Ok, Msg::Ok});
}

namespace {

double numberOf(const QVariant& v) { return v.isValid() && !v.isNull() ? Val(v) : 0.0; }

}  // namespace

QString LstTrnTaxText(Connection& cn, long long prdId, long long docId, int newId, int oldId, int mode,
                      const QDate& date, QVariantList& params)
{
    // The first row in the order is the one wanted: the server neither
    // sorts nor sends the product's other lines. Lines of one serial are
    // told apart by their id, so which is the latest never rests on the
    // plan, and the earliest is the other end of the same order.
    if (docId == 99) {
        params = {newId, prdId, oldId};
        return QStringLiteral("Select TaxType, TaxRate From OpStk Where NewId = ? And PrdId = ? And OldId = ? And "
                              "DocId = 99 Order By OpStkId LIMIT 1");
    }
    QString where = QStringLiteral("SP.NewId = ? And SP.OldId = ? And SP.DocId = ? And SPDet.PrdId = ?");
    params = {newId, oldId, docId, prdId};
    QString order = QStringLiteral("SP.DocDate Desc, SP.SPId Desc, SPDet.SrNo Desc, SPDet.SPDetId Desc");
    if (mode == 2)
        order = QStringLiteral("SP.DocDate, SP.SPId, SPDet.SrNo, SPDet.SPDetId");
    else if (mode == 3) {
        where += QStringLiteral(" And SP.DocDate <= ?");
        params << cn.bindable(date);
    } else if (mode != 1)
        return {};
    // The cross join keeps the kind's documents, newest first, the outer
    // loop on the file: the id's tie-break would have it sort all the
    // product's lines instead.
    return QStringLiteral("Select SPDet.PrdExt5, SPDet.ExRate From SP Cross Join SPDet Where SP.SPId = SPDet.SPId "
                          "And %1 Order By %2 LIMIT 1")
        .arg(where, order);
}

LstTrnTax GetLstTrnTax(Connection& cn, long long prdId, long long docId, int newId, int oldId, int mode,
                       const QDate& date)
{
    try {
        QVariantList params;
        const QString sql = LstTrnTaxText(cn, prdId, docId, newId, oldId, mode, date, params);
        if (sql.isEmpty())
            return {};
        QSqlQuery& q = cn.execKept(sql, params, QStringLiteral("GetLstTrnVal"));
        LstTrnTax t;
        if (q.next()) {
            // The opening stock's type reads as a number, a line's as the digit it starts with.
            const QVariant type = q.value(0);
            t.type = docId == 99 ? numberOf(type) : type.isNull() ? 0 : Val(type.toString().left(1));
            t.rate = numberOf(q.value(1));
        }
        q.finish();
        return t;
    } catch (const DbError& e) {
        ShowReadError(e, cn.name());
        return {};
    }
}

LstTrnTax GetLatestTax(Connection& cn, long long prdId, std::initializer_list<long long> kinds, int newId, int oldId,
                       double typeFrom, bool withRate)
{
    LstTrnTax got;
    bool type = false;
    bool rate = !withRate;
    for (long long kind : kinds) {
        const LstTrnTax t = GetLstTrnTax(cn, prdId, kind, newId, oldId, 1);
        if (!type) {
            got.type = t.type;
            type = t.type >= typeFrom;
        }
        if (!rate) {
            got.rate = t.rate;
            rate = t.rate > 0;
        }
        if (type && rate)
            break;
    }
    return got;
}

double GetDocNetRate(Connection& cnYear, int newId, int oldId, long long spId, long long prdId)
{
    try {
        QSqlQuery q = cnYear.exec(
            QStringLiteral("Select SPDet.Rate, SPDet.Qty, SPDet.Disc1Val, SPDet.Disc2Val, SP.DiscRate, "
                           "SPDet.STaxRate, SPDet.AddOthRate, SPDet.LessOthRate From SP Inner Join SPDet On "
                           "SP.SPId = SPDet.SPId Where SP.NewId = ? And SP.OldId = ? And SP.SPId = ? And "
                           "SPDet.PrdId = ? Order By SPDet.SrNo, SPDet.SPDetId"),
            {newId, oldId, spId, prdId}, QStringLiteral("GetDocNetRate"));
        if (!q.next())
            return 0;
        const auto at = [&q](int i) { return numberOf(q.value(i)); };
        return DocNetRate(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
    } catch (const DbError& e) {
        ShowReadError(e, cnYear.name());
        return 0;
    }
}

double DocNetRate(double rate, double qty, double disc1Val, double disc2Val, double discRate, double sTaxRate,
                  double addOthRate, double lessOthRate)
{
    const double amount = rate * qty - disc1Val - disc2Val;
    const double net = amount - amount * discRate / 100 + amount * sTaxRate / 100 + amount * addOthRate / 100 -
                       amount * lessOthRate / 100;
    return net / (qty <= 0 ? 1.0 : qty);
}

QString GetPrdFldVal(Connection& cnMst, long long prdId)
{
    return GetScalar(cnMst, QStringLiteral("Select PrdFldVal from PrdDetFld where PrdId = ? And PrdFldId = 1"), {prdId})
        .toString();
}

}  // namespace LibFun01
