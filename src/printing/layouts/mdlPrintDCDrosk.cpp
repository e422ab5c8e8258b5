/*
 * Prints a delivery challan by adjusting the shared TaxInvoice layout: the constructor changes the
 * title and the party block, and the overrides replace the columns, the item line and the footer.
 * The base keeps the line number and the quantity totals while the items are printed, and the
 * footer reads them, so it has to come after the last item.
 */
#include "printing/layouts/mdlPrintDCDrosk.h"

#include "core/LibFun01.h"
#include "printing/layouts/TaxInvLayout.h"

namespace mdlPrintDCDrosk {
namespace {

using namespace TaxInvLayout;
using LibFun01::Spaces;

class Layout : public TaxInvoice {
public:
    Layout()
    {
        m_style.title = QStringLiteral("DELIVERY CHALLAN");
        m_style.numberCaption = QStringLiteral("DC. No.");
        m_style.dueDate = false;
        m_style.placeWithAdd3 = true;
        m_style.nameWidth = 40;
        m_style.terms = 43;
        m_taxKinds.clear();  // a challan has no tax summary
    }

protected:
    QString columnHeadings() const override
    {
        const QString sp = QStringLiteral(" ");
        // L, R and C take the width first in this namespace. Widths of 71 and eight blanks make 79
        // columns, which fits a normal 80-column line; detailLines has to keep the same widths.
        return kCondensedOff + L(3, QStringLiteral("Sr.")) + sp + L(19, QStringLiteral("Description")) + sp +
               L(7, QStringLiteral("MFG.CO.")) + sp + L(8, QStringLiteral("PackSize")) + sp +
               L(8, QStringLiteral("Batch No")) + sp + R(10, QStringLiteral("Exp. Dt")) + sp +
               R(4, QStringLiteral("Qty")) + sp + L(4, QStringLiteral("Unit")) + sp + R(8, QStringLiteral("Free Qty"));
    }

    QStringList detailLines(const DocLine& line) const override
    {
        const Names::Product names = m_names.products.value(line.prdId);
        const QString sp = QStringLiteral(" ");
        // The list holds a single string, so an item takes one line, and a description longer than
        // its 19 columns is not continued below.
        return {kCondensedOff + L(3, QString::number(m_lineNo)) + sp + L(19, names.part1) + sp + L(7, names.part4) +
                sp + L(8, names.part2) + sp + L(8, line.batch) + sp + R(10, TaxInvJob::DateTextOf(line.expiry)) + sp +
                R(4, TaxInvJob::NumberText(line.qty)) + sp + L(4, m_names.units.value(line.unitId)) + sp +
                R(8, TaxInvJob::NumberText(line.free))};
    }

public:
    void footer(Job& job) override
    {
        const QString sp = QStringLiteral(" ");

        narrationAndCases(job, kCondensedOff);
        // m_totalQty includes the free goods, so they are taken off here: 110 in total with 10
        // free prints as 100 and 10. The serial number of the last item doubles as the product
        // count.
        job.write(kCondensedOff + L(26, QStringLiteral("Total Products : ") + Amt(m_lineNo)) + sp +
                  L(25, QStringLiteral("Total Qty : ") + Amt(m_totalQty - m_totalFree)) + sp +
                  L(26, QStringLiteral("Total Free Qty : ") + Amt(m_totalFree)));
        job.write(kCondensedOff + Dashes(80));
        sellerNumbers(job);
        job.write(kCondensed + Dashes(93));
        job.write(kCondensedOff);
        job.write(kCondensedOff);
        // The 101 blanks, the separator and the 30-column caption end at condensed column 132,
        // within the 137 of the line.
        job.write(kCondensed + Spaces(101) + sp + C(30, QStringLiteral("Authorised Signatory")));
        job.write(kCondensedOff);
        job.write(kCondensedOff);
        // 66 blanks, so the line ends within the 137 condensed columns.
        lastLines(job, Spaces(10) + L(20, QStringLiteral("Receiver Sing: ")) + Spaces(66), 20);
    }
};

}  // namespace

void Printing(AppState& st, const PrintRequest& req)
{
    TaxInvJob::Print<Layout>(st, req, {QStringLiteral("DCDrosk.txt"), 13, 17, 72});
}

}  // namespace mdlPrintDCDrosk
