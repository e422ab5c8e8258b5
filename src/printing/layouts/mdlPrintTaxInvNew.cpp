#include "printing/layouts/mdlPrintTaxInvNew.h"

#include "core/LibFun01.h"
#include "printing/layouts/TaxInvLayout.h"
#include "printing/mdlTextPrint.h"

namespace mdlPrintTaxInvNew {
namespace {

using namespace TaxInvLayout;
using LibFun01::Spaces;
using TaxInvJob::Job;
using TaxInvJob::kCondensed;
using TaxInvJob::kCondensedOff;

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
        const double net = netAmount(h, m_amountWithTax);
        const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
        const QString user = UserName(job);
        const QString sp = QStringLiteral(" ");

        job.write(kCondensed + L(10, QStringLiteral("Narration")) + QStringLiteral(" : ") +
                  L(125, OneLine(h.value(QStringLiteral("DocRmk")).toString())));
        job.write(kCondensedOff + Dashes(80));
        job.write(kCondensed + L(20, QStringLiteral("No. of Ceses.")) + sp +
                  L(20, h.value(QStringLiteral("Destination")).toString()));
        job.write(kCondensed + L(20, QStringLiteral("Total No. of Products.")) + sp + L(20, Amt(m_lineNo)) + sp +
                  L(30, QStringLiteral("Total Qty + Free Qty :")) + sp + L(26, Amt(m_totalQty)) + sp +
                  R(37, Amt(m_amountWithTax)));
        job.write(kCondensedOff + Dashes(80));
        amountsInWords(job, words, QStringLiteral("Frieght/Octroi"),
                       LibFun01::Val(h.value(QStringLiteral("AddOthVal"))), net);
        certificate(job);
        job.write(kCondensedOff + Dashes(80));
        sellerNumbers(job);
        job.write(kCondensedOff + Dashes(65));
        terms(job);
        job.write(kCondensed + Spaces(90) + L(18, QStringLiteral("Checked by: ")) + sp +
                  L(18, QStringLiteral("Prep by: ") + user));
        creditLine(job);
        job.bottomMarginLines();
    }
};

const TaxInvJob::Frame& frame()
{
    static const TaxInvJob::Frame f{QStringLiteral("TaxInvNew.txt"), 13, 27, 72};
    return f;
}

}  // namespace

void Printing(AppState& st, int /*code*/)
{
    Layout layout;
    TaxInvJob::Print(st, frame(), layout);
}

}  // namespace mdlPrintTaxInvNew
