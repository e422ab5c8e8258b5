/*
 * Prints a tax invoice that takes its headings and item lines from TaxInvoice unchanged and
 * replaces only the footer. The constructor sets the widths of the party block, and the footer
 * reads m_amountWithTax, which is complete once the last item has been printed.
 */
#include "printing/layouts/mdlPrintTaxInvNew.h"

#include "core/LibFun01.h"
#include "printing/layouts/TaxInvLayout.h"
#include "printing/mdlTextPrint.h"

namespace mdlPrintTaxInvNew {
namespace {

using namespace TaxInvLayout;
using LibFun01::Spaces;

class Layout : public TaxInvoice {
public:
    Layout()
    {
        m_style.block = 60;
        m_style.caption = 9;
        m_style.value = 21;
        m_style.terms = 40;
        m_style.placeWithAdd3 = true;
        m_style.nameWidth = 40;
        m_summaryIndent = 89;
        m_taxKinds = TaxKinds(true);
    }

    void footer(Job& job) override
    {
        const QSqlRecord& h = job.head();
        // The net amount is worked out once and used for both the words and the figure, so the two
        // cannot differ.
        const double net = netAmount(h, m_amountWithTax);
        const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");

        narrationAndCases(job);
        job.write(productTotals() + R(37, Amt(m_amountWithTax)));
        job.write(kCondensedOff + Dashes(80));
        amountsInWords(job, words, QStringLiteral("Frieght/Octroi"),
                       LibFun01::Val(h.value(QStringLiteral("AddOthVal"))), net);
        certificate(job);
        job.write(kCondensedOff + Dashes(80));
        sellerNumbers(job);
        job.write(kCondensedOff + Dashes(65));
        terms(job);
        lastLines(job, Spaces(90), 18);
    }
};

}  // namespace

void Printing(AppState& st, const PrintRequest& req, int /*code*/)
{
    TaxInvJob::Print<Layout>(st, req, {QStringLiteral("TaxInvNew.txt"), 13, 27, 72});
}

}  // namespace mdlPrintTaxInvNew
