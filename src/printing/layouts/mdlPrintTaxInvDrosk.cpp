#include "printing/layouts/mdlPrintTaxInvDrosk.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"
#include "printing/layouts/TaxInvLayout.h"
#include "printing/mdlTextPrint.h"

namespace mdlPrintTaxInvDrosk {
namespace {

using namespace TaxInvLayout;
using LibFun01::Spaces;
using LibFun01::Val;
using TaxInvJob::Job;
using TaxInvJob::kCondensed;
using TaxInvJob::kCondensedOff;

class Layout : public TaxInvoice {
public:
    Layout()
    {
        m_style.placeWithAdd3 = true;
        m_style.nameWidth = 40;
        m_style.terms = 43;  // the line ends at the 137th condensed column
        m_summaryIndent = 89;
        m_taxKinds = TaxKinds(true);
    }

protected:
    double lineAmount(const DocLine& line) const override { return line.gross; }

public:
    void footer(Job& job) override
    {
        const QSqlRecord& h = job.head();
        const auto value = [&h](const char* column) { return Val(h.value(QLatin1String(column))); };
        const double net = m_lineAmounts - m_lineDiscount + m_taxTotal + BillAmount::Footer(h);
        const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
        const QString user = UserName(job);
        const QString sp = QStringLiteral(" ");
        const auto amount = [&](const QString& caption, double v) { return sp + L(15, caption) + sp + R(20, Amt(v)); };
        const double lessOther = value("DiscVal") + value("LessOthVal");
        const double addOther = value("AddOthVal");

        job.write(kCondensed + L(10, QStringLiteral("Narration")) + QStringLiteral(" : ") +
                  L(125, OneLine(h.value(QStringLiteral("DocRmk")).toString())));
        job.write(kCondensedOff + Dashes(80));
        job.write(kCondensed + L(20, QStringLiteral("No. of Ceses.")) + sp +
                  L(20, h.value(QStringLiteral("Destination")).toString()));
        job.write(kCondensed + L(20, QStringLiteral("Total No. of Products.")) + sp + L(20, Amt(m_lineNo)) + sp +
                  L(30, QStringLiteral("Total Qty + Free Qty :")) + sp + L(26, Amt(m_totalQty)) + sp);
        job.write(kCondensedOff + Dashes(80));
        job.write(kCondensed + L(100, words.left(100)) + amount(QStringLiteral("Total Amount"), m_lineAmounts));
        const QString discount = m_lineDiscount > 0 ? amount(QStringLiteral("Discount"), m_lineDiscount) : QString();
        if (words.size() <= 100)
            job.write(kCondensed + (discount.isEmpty() ? QString() : Spaces(100) + discount));
        else
            job.write(kCondensed + L(100, words.mid(100, 99)) + discount);
        job.write(kCondensed + Dashes(100) + amount(QStringLiteral("Tax"), m_taxTotal));
        certificate(job, lessOther > 0 ? amount(QStringLiteral("Discount"), lessOther) : QString(),
                    addOther > 0 ? amount(QStringLiteral("Frieght/Octroi"), addOther) : QString(),
                    amount(QStringLiteral("Net Amount"), net));
        job.write(kCondensed + Dashes(137));
        sellerNumbers(job);
        job.write(kCondensed + Dashes(100));
        terms(job);
        // 96 blanks, not 100, so the line ends within the 137 columns.
        job.write(kCondensed + Spaces(96) + L(20, QStringLiteral("Checked by: ")) + sp +
                  L(20, QStringLiteral("Prep by: ") + user));
        creditLine(job);
        job.bottomMarginLines();
    }
};

const TaxInvJob::Frame& frame()
{
    static const TaxInvJob::Frame f{QStringLiteral("TaxInvDrosk.txt"), 13, 27, 72};
    return f;
}

}  // namespace

void Printing(AppState& st)
{
    Layout layout;
    TaxInvJob::Print(st, frame(), layout);
}

}  // namespace mdlPrintTaxInvDrosk
