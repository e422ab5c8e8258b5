/*
 * Runs the tax invoice layout through the shared print job and hands it a closing-balance
 * function, which asks LibActBal02 using the connections and ids of the state it receives.
 */
#include "printing/layouts/TaxInvPrint.h"

#include "core/LibActBal02.h"
#include "printing/layouts/TaxInvLayout.h"

namespace mdlPrintTaxInv {

void Printing(AppState& st, const PrintRequest& req, int /*code*/)
{
    TaxInvLayout::TaxInvoice layout([](AppState& s, long long actId, const QDate& date) {
        return LibActBal02::LXActBal(actId, date, QStringLiteral("Cl"), *s.gcnYear, *s.gcnMst, s.gintNewId, s.gintOldId,
                                     QStringLiteral("1"), 0);
    });
    TaxInvJob::Print(st, req, TaxInvLayout::TaxInvoice::Frame(), layout);
}

}  // namespace mdlPrintTaxInv
