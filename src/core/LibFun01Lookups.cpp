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

double GetLstTrnVal(Connection& cn, long long prdId, long long docId, int newId, int oldId, int mode, int field,
                    const QDate& date)
{
    if (field != kLstTrnTaxType && field != kLstTrnTaxRate)
        return 0;
    try {
        if (docId == 99) {
            const QString col = field == kLstTrnTaxType ? QStringLiteral("TaxType") : QStringLiteral("TaxRate");
            const QVariant v = cn.value(QStringLiteral("Select %1 From OpStk Where NewId = ? And PrdId = ? And OldId "
                                                       "= ? And DocId = 99 Order By OpStkId")
                                            .arg(col),
                                        {newId, prdId, oldId}, QStringLiteral("GetLstTrnVal"));
            return numberOf(v);
        }
        QString where = QStringLiteral("SP.NewId = ? And SP.OldId = ? And SP.DocId = ? And SPDet.PrdId = ?");
        QVariantList params{newId, oldId, docId, prdId};
        QString order = QStringLiteral("SP.DocDate Desc, SP.SPId Desc, SPDet.SrNo Desc");
        if (mode == 2)
            order = QStringLiteral("SP.DocDate, SP.SPId, SPDet.SrNo");
        else if (mode == 3) {
            where += QStringLiteral(" And SP.DocDate <= ?");
            params << cn.bindable(date);
        } else if (mode != 1)
            return 0;
        const QString col = field == kLstTrnTaxType ? QStringLiteral("SPDet.PrdExt5") : QStringLiteral("SPDet.ExRate");
        const QVariant v =
            cn.value(QStringLiteral("Select %1 From SP Inner Join SPDet On SP.SPId = SPDet.SPId Where %2 Order By %3")
                         .arg(col, where, order),
                     params, QStringLiteral("GetLstTrnVal"));
        if (field == kLstTrnTaxType)
            return v.isNull() ? 0 : Val(v.toString().left(1));
        return numberOf(v);
    } catch (const DbError& e) {
        ShowReadError(e, cn.name());
        return 0;
    }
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
