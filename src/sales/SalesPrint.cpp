/*
 * Turns the bill on screen into the request, caption and inputs of the print dialog. Prepare fills
 * the party, date and amount for every kind, then adds fields by document kind and by whether the
 * print follows a save. The master and year databases are read only for kind 93 printed without a
 * save.
 */
#include "sales/SalesPrint.h"

#include "core/LibActBal02.h"

namespace SalesPrint {

QString Caption(int docId, bool afterSave)
{
    switch (docId) {
    case 93: return QStringLiteral("Sales Invoice Report");
    case 210: return QStringLiteral("Retail Report");
    case 95: return QStringLiteral("DC Report");
    case 97: return afterSave ? QString() : QStringLiteral("Purchase Return");
    default: return {};
    }
}

HandOff Prepare(AppState& st, const Bill& b, bool afterSave)
{
    HandOff h;
    h.request = PrintRequest::of(b.docId, b.spId, b.roundedNet);
    h.caption = Caption(b.docId, afterSave);
    BillPrint::Inputs& in = h.inputs;
    if (!afterSave && (b.docId == 93 || b.docId == 97)) {
        in.lngRptLinkId = b.returnId;
        in.dblSalRtnamt = b.returnAmt;
    }
    if (b.docId == 93 && !afterSave) {
        in.dblTotNetAmt = b.roundedNet;
        in.dblCustBal = LibActBal02::LXActBal(b.partyId, b.docDate, QStringLiteral("Cl"), *st.gcnYear, *st.gcnMst,
                                              st.gintNewId, st.gintOldId, QStringLiteral("1"), 1);
        // A closing balance of 1500 that already holds this bill of 400 gives a previous balance
        // of 1100, so the bill must be posted before this runs.
        in.dblPreBal = in.dblCustBal - b.roundedNet;
        // The bill's area id is kept in SP's RemvTime column, whatever that name suggests.
        const long long areaId =
            st.gcnYear
                ->value(QStringLiteral("Select RemvTime from SP where SPId = ?"), {b.spId}, QStringLiteral("Printing "))
                .toLongLong();
        in.strAreaName = st.gcnMst
                             ->value(QStringLiteral("Select AreaName from AreaMst where AreaId = ?"), {areaId},
                                     QStringLiteral("Printing "))
                             .toString();
    }
    // Retail passes the unrounded net as its total, where kind 93 passes the rounded one: for
    // 99.60 rounded to 100, retail hands over 99.60.
    if (b.docId == 210) {
        in.dblTotNetAmt = b.net;
        in.dblCustSaveAmt = b.custSaving;
        in.dblTotMrpAmt = b.totMrp;
    }
    in.lngPartyId = b.partyId;
    in.dtDocDate1 = b.docDate;
    in.dblBilAmt = b.net;
    return h;
}

}  // namespace SalesPrint
