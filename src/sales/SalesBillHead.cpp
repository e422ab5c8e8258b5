#include "sales/SalesBillHead.h"

#include "core/LibFun01.h"
#include "trade/TradeRecords.h"

namespace TR = TradeRecords;

QDate SalesBillHead::dueDate() const { return docDate.addDays(static_cast<qint64>(LibFun01::Val(dueDays))); }

namespace SalesBillHeads {

QString FreightText(const QString& stored)
{
    if (stored.trimmed() == QLatin1String("1"))
        return QStringLiteral("To Pay");
    if (stored.trimmed() == QLatin1String("2"))
        return QStringLiteral("Paid");
    return stored;
}

void Take(SalesBillHead& b, const TR::Header& h, bool footerTax)
{
    b.docPref = TR::Value(h.docPref);
    b.docNo = QString::number(TR::Value(h.docNo));
    b.docDate = TR::Value(h.docDate);
    b.loadedDate = b.docDate;
    b.partyId = TR::Value(h.cntId);
    b.dueDays = TR::Value(h.dueDays);
    b.dcNo = TR::Value(h.dcNo);
    b.dcSpId = TR::Value(h.dcgrn);
    b.dcDate = TR::Value(h.dcDate);
    b.orderNo = TR::Value(h.poNo);
    b.orderDate = TR::Value(h.poDate);
    b.dispThrough = TR::Value(h.dispThrough);
    b.dispDocNo = TR::Value(h.dispDocNo);
    b.dispDocDate = TR::Value(h.dispDocDate);
    b.destination = TR::Value(h.destination);
    b.terms = TR::Value(h.termsDelevary);
    b.gdnId = TR::Value(h.gdnId);
    b.costId = TR::Value(h.costId);
    b.narration = TR::Value(h.docRmk);
    b.dontUpdateStock = TR::Value(h.upStk).trimmed() == QLatin1String("2");
    b.freightType = FreightText(TR::Value(h.freightType));
    b.freightVal = TR::Value(h.freightVal);
    b.sTaxType = TR::TaxTypeOf(h);
    TradeFooter::Fields& f = b.footer;
    f.discRate = TR::Value(h.discRate);
    f.discVal = TR::Value(h.discVal);
    f.taxRate = footerTax ? TR::Value(h.sTaxRate) : 0.0;
    f.taxVal = footerTax ? TR::Value(h.sTaxVal) : 0.0;
    f.aoRate = TR::Value(h.addOthRate);
    f.aoVal = TR::Value(h.addOthVal);
    f.loRate = TR::Value(h.lessOthRate);
    f.loVal = TR::Value(h.lessOthVal);
}

void TakeChallan(SalesBillHead& b, const TR::Header& h, long long challanId)
{
    b.partyId = TR::Value(h.act1Id);
    b.dcSpId = challanId;
    b.dcDate = TR::Value(h.docDate);
    b.destination = TR::Value(h.destination);
    b.dispDocNo = TR::Value(h.dispDocNo);
    b.dispThrough = TR::Value(h.dispThrough);
    b.dispDocDate = TR::Value(h.dispDocDate);
    b.orderNo = TR::Value(h.poNo);
    b.orderDate = TR::Value(h.poDate);
    b.terms = TR::Value(h.termsDelevary);
    b.costId = TR::Value(h.costId);
}

}  // namespace SalesBillHeads
