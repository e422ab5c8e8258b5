/*
 * Builds the sentence about a party's last purchase of a product: one query on the year's database
 * finds the bill line, a second on the masters database finds the product's name. A failed read of
 * the line ends in the error box and an empty text.
 */
#include "core/LibFun01.h"
#include "core/LibFun03.h"

#include <QSqlQuery>

namespace LibFun03 {

namespace {
// A stored number as the older program printed it: no trailing zeros.
QString plainNumber(const QVariant& v) { return QString::number(LibFun01::Val(v), 'g', 15); }
}  // namespace

QString GetLstSalText(AppState& st, long long prdId, long long actId, Connection& cnYear, const QDate& date)
{
    try {
        // Newest date first, then highest SPId, then lowest SrNo, so a bill holding the product
        // twice is quoted by its first line.
        QSqlQuery q = cnYear.exec(
            QStringLiteral("Select SPDet.Qty, SPDet.Rate, SP.DocPref, SP.DocNo, SP.DocDate From SP Inner Join SPDet "
                           "On SP.SPId = SPDet.SPId Where SP.NewId = ? And SP.OldId = ? And SP.DocId = 93 And "
                           "SP.CNTId = ? And SPDet.PrdId = ? And SP.DocDate <= ? Order By SP.DocDate Desc, "
                           "SP.SPId Desc, SPDet.SrNo"),
            {st.gintNewId, st.gintOldId, actId, prdId, cnYear.bindable(date)}, QStringLiteral("Last sales"));
        if (!q.next())
            return MsgNoLastSale;
        QString name;
        // Without an open masters connection the name stays empty and the sentence is still built.
        if (st.gcnMst)
            name =
                LibFun01::GetScalar(*st.gcnMst, QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {prdId})
                    .toString();
        return QStringLiteral("Last sales of ") + name + QStringLiteral(" Qty: ") + plainNumber(q.value(0)) +
               QStringLiteral(", Rate: ") + plainNumber(q.value(1)) + QStringLiteral(", Doc.No.") +
               q.value(2).toString() + q.value(3).toString() + QStringLiteral(", Date: ") +
               toDate(q.value(4)).toString(QStringLiteral("dd-MMM-yyyy"));
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, cnYear.name());
        return QString();
    }
}

}  // namespace LibFun03
