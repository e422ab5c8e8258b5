/*
 * Prints a condensed tax invoice whose item amounts are shown before discount. lineAmount makes
 * the base add up gross figures, and the footer then works down from that sum to the net amount,
 * with the amount in words on the left and the figures on the right. The items have to be printed
 * first, because the footer depends on their totals.
 */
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
    // Returning the gross amount is what lets the footer subtract m_lineDiscount; with a
    // discounted amount here the discount would come off twice.
    double lineAmount(const DocLine& line) const override { return line.gross; }

public:
    void footer(Job& job) override
    {
        const QSqlRecord& h = job.head();
        const auto value = [&h](const char* column) { return Val(h.value(QLatin1String(column))); };
        // Gross lines of 1000, line discounts of 50, tax of 47.50 and footer amounts of 10 give
        // 1007.50.
        const double net = m_lineAmounts - m_lineDiscount + m_taxTotal + BillAmount::Footer(h);
        const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
        const QString sp = QStringLiteral(" ");
        // One blank, 15 for the caption, one blank and 20 for the figure make 37 columns, which
        // with the 100 on the left fill the 137 condensed columns.
        const auto amount = [&](const QString& caption, double v) { return sp + L(15, caption) + sp + R(20, Amt(v)); };
        // These two sums are only for display; the net amount takes its footer amounts from
        // BillAmount::Footer.
        const double lessOther = value("DiscVal") + value("LessOthVal");
        const double addOther = value("AddOthVal");

        narrationAndCases(job);
        job.write(productTotals());
        job.write(kCondensedOff + Dashes(80));
        job.write(kCondensed + L(100, words.left(100)) + amount(QStringLiteral("Total Amount"), m_lineAmounts));
        const QString discount = m_lineDiscount > 0 ? amount(QStringLiteral("Discount"), m_lineDiscount) : QString();
        // A line is written even with no second part of the words and no discount, so the footer
        // keeps its height. Long words continue with 99 characters, which leaves a blank before
        // the discount.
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
        // 96 blanks, so the line ends within the 137 condensed columns.
        lastLines(job, Spaces(96), 20);
    }
};

}  // namespace

void Printing(AppState& st, const PrintRequest& req)
{
    TaxInvJob::Print<Layout>(st, req, {QStringLiteral("TaxInvDrosk.txt"), 13, 27, 72});
}

}  // namespace mdlPrintTaxInvDrosk
