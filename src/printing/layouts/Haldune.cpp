/*
 * Prints a sales invoice and a delivery challan as condensed text, 78 columns wide. Each Printing
 * function hands its layout class to TaxInvJob::Print, and the class supplies the header, the item
 * lines and the footer. Challan inherits the page from Sales and replaces the title, the two
 * number lines and the footer, so a change in Sales usually shows on both forms. The footers read
 * running totals such as m_lineAmounts and m_totalQty, which must be complete by then.
 */
#include "printing/layouts/Haldune.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"
#include "printing/layouts/TaxInvLayout.h"
#include "printing/mdlTextPrint.h"

namespace Haldune {
namespace {

using namespace TaxInvLayout;
using LibFun01::Spaces;
using LibFun01::Val;

const QString kNoMargins = QStringLiteral("You have not define top and bottom margin for this document.");

// The sales layout; the challan changes its title, two header lines and the footer.
class Sales : public TaxInvoice {
public:
    Sales()
    {
        m_summaryIndent = 4;
        m_summaryWidth = 10;
        m_taxKinds = TaxKinds(true);
    }

    void header(Job& job) override
    {
        const AppState& st = job.st;
        const QSqlRecord& h = job.head();
        const Party party = ReadParty(job, kHeadLabel);
        const QString sp = QStringLiteral(" ");
        // A reference block takes 1 + 8 + 3 + 14 + 1 + 8 + 3 + 10 = 48 columns and completes the
        // 78 after 30 columns of party text. It is passed on to numberLines so that an override
        // prints the same form.
        const auto ref = [&](const QString& caption, const QString& value, const QString& dateCaption,
                             const QVariant& date) {
            return sp + L(8, caption) + QStringLiteral(" : ") + L(14, value) + sp + L(8, dateCaption) +
                   QStringLiteral(" : ") + L(10, TaxInvJob::DateText(date));
        };
        const QString docNo =
            h.value(QStringLiteral("DocPref")).toString() + TaxInvJob::NumberText(h.value(QStringLiteral("DocNo")));

        job.topMarginLines();
        // The first two lines turn condensed pitch off and are laid out in 50 columns; from the
        // address on, the lines are condensed and 78 wide.
        job.write(kCondensedOff + C(50, title()));
        job.write(kCondensedOff + C(50, st.gstrCompName));
        job.write(kCondensed + C(78, st.gstrCompAdd1 + sp + st.gstrCompAdd2));
        job.write(kCondensed + C(78, CompanyAddressLine(st, true)));
        job.write(kCondensed + Dashes(78));
        job.write(kCondensed + L(30, QStringLiteral("M/s ") + party.name) +
                  ref(QStringLiteral("Order No"), h.value(QStringLiteral("PONo")).toString(), QStringLiteral("PO Date"),
                      h.value(QStringLiteral("PODate"))));
        // An override has to write two lines as well, or the rest of the header shifts and its
        // height no longer holds.
        numberLines(job, party, docNo, ref);
        job.write(kCondensed + L(30, party.placeLine()));
        job.write(kCondensed + Dashes(78));
        // The widths 3, 25, 10, 6, 6, 10 and 12 with six blanks make 78. detailLines repeats them,
        // so both must change together.
        job.write(kCondensed + L(3, QStringLiteral("Sr.")) + sp + L(25, QStringLiteral("Product")) + sp +
                  R(10, QStringLiteral("M.R.P.")) + sp + R(6, QStringLiteral("Qty")) + sp +
                  R(6, QStringLiteral("Free")) + sp + R(10, QStringLiteral("Rate")) + sp +
                  R(12, QStringLiteral("Amount")));
        job.write(kCondensed + Dashes(78));
    }

    void footer(Job& job) override
    {
        const AppState& st = job.st;
        const QSqlRecord& h = job.head();
        const auto value = [&h](const char* column) { return Val(h.value(QLatin1String(column))); };
        const double net = m_lineAmounts + m_taxTotal + BillAmount::Footer(h);
        // The Taxes line joins m_taxTotal with two amounts stored on the document: 40, 5 and 10
        // print as 55.
        const double taxes = m_taxTotal + value("TOTVal") + value("STaxVal");
        // Taking the round-up out again makes the printed figures add up: a net of 1050.00 with
        // RoundUp 0.40 shows Total 1049.60, Round Up 0.40 and Net Amt 1050.00.
        const double total = net - value("RoundUp");
        const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
        const QString sp = QStringLiteral(" ");
        // Caption and amount take 14 + 1 + 12 = 27 columns, so the left part of a line that ends
        // with this block has to fill exactly 51.
        const auto amount = [&](const QString& caption, double v) { return L(14, caption) + sp + R(12, Amt(v)); };

        quantityLine(job);
        job.write(kCondensed + L(7, QStringLiteral("CST No.")) + QStringLiteral(" : ") + L(14, st.gstrCSTNo) + sp +
                  L(17, QStringLiteral("Total Products")) + sp + R(7, Amt(m_lineNo)) + sp +
                  amount(QStringLiteral("Discount"), value("DiscVal")));
        job.write(kCondensed + Spaces(25) + L(17, QStringLiteral("Val of Free Good")) + sp + R(7, Amt(m_freeValue)) +
                  sp + amount(QStringLiteral("Taxes"), taxes));
        // The words run on over three lines of 50 columns, so none are lost.
        const auto words50 = [&](int from) {
            // Where the words have already ended, 51 blanks keep the amounts on the right in
            // place. Words of 120 characters print as 50, 50 and 20.
            return words.size() > from ? L(50, words.mid(from, 50)) + sp : Spaces(51);
        };
        job.write(kCondensed + L(50, words.left(50)) + sp + amount(QStringLiteral("Add Other"), value("AddOthVal")));
        job.write(kCondensed + words50(50) + amount(QStringLiteral("Less Other"), value("LessOthVal")));
        job.write(kCondensed + words50(100) + amount(QStringLiteral("Total"), total));
        job.write(kCondensed + Spaces(51) + amount(QStringLiteral("Round Up"), value("RoundUp")));
        job.write(kCondensed + L(6, QStringLiteral("Remark")) + QStringLiteral(" : ") +
                  L(41, OneLine(h.value(QStringLiteral("DocRmk")).toString())) + sp +
                  amount(QStringLiteral("Net Amt"), net));
        signatures(job);
    }

protected:
    virtual QString title() const { return QStringLiteral("SALES INVOICE"); }

    using Ref = std::function<QString(const QString&, const QString&, const QString&, const QVariant&)>;
    // Header lines 7 and 8: the first two address lines with the invoice and
    // challan references.
    virtual void numberLines(Job& job, const Party& party, const QString& docNo, const Ref& ref)
    {
        const QSqlRecord& h = job.head();
        job.write(kCondensed + L(30, party.add1) +
                  ref(QStringLiteral("Inv No."), docNo, QStringLiteral("Date"), h.value(QStringLiteral("DocDate"))));
        job.write(kCondensed + L(30, party.add2) +
                  ref(QStringLiteral("DC No."), h.value(QStringLiteral("DcNo")).toString(), QStringLiteral("DC Date"),
                      h.value(QStringLiteral("DcDate"))));
    }

    QStringList detailLines(const DocLine& line) const override
    {
        const QString sp = QStringLiteral(" ");
        // m_lineNo is printed as it stands, so it must already count this item when the line is
        // built.
        return {kCondensed + L(3, QString::number(m_lineNo)) + sp + L(25, m_names.products.value(line.prdId).part1) +
                sp + R(10, Amt(line.mrp)) + sp + R(6, TaxInvJob::NumberText(line.qty)) + sp +
                R(6, TaxInvJob::NumberText(line.free)) + sp + R(10, Amt(line.rate)) + sp +
                R(12, Amt(lineAmount(line)))};
    }

    // The first lines of both footers: rule, VAT number, quantity and amount.
    void quantityLine(Job& job)
    {
        const QString sp = QStringLiteral(" ");
        job.write(kCondensed + Dashes(78));
        job.write(kCondensed + L(7, QStringLiteral("MVAT")) + QStringLiteral(" : ") + L(14, job.st.gstrSSTNo) + sp +
                  L(17, QStringLiteral("Total Qty+Free")) + sp + R(7, Amt(m_totalQty)) + sp +
                  L(14, QStringLiteral("Total Amount")) + sp + R(12, Amt(m_lineAmounts)));
    }

    // The last lines of both footers, then the bottom margin.
    void signatures(Job& job)
    {
        const AppState& st = job.st;
        job.write(kCondensed + Dashes(78));
        job.write(kCondensed + L(40, QStringLiteral("Received Goods Intact & Order ")) +
                  C(38, QStringLiteral("For ") + st.gstrCompName));
        job.write(kCondensed);
        job.write(kCondensed);
        job.write(kCondensed + L(40, QStringLiteral("Retailer Signature & Stamp")) +
                  C(38, QStringLiteral("Authorized Signatory")));
        job.write(kCondensed + Dashes(78));
        job.write(kCondensed +
                  L(78, QStringLiteral("Subject to ") + st.gstrCompCity + QStringLiteral(" jurisdiction only")));
        // The margin closes the page, so a footer calls signatures after its own lines.
        job.bottomMarginLines();
    }
};

class Challan : public Sales {
public:
    void footer(Job& job) override
    {
        const AppState& st = job.st;
        const QString sp = QStringLiteral(" ");
        // The challan shares the quantity and line amount with the invoice but prints no discount,
        // taxes or net.
        quantityLine(job);
        // The free goods value sits beside the product count here, and its 9 columns bring the
        // line to 78.
        job.write(kCondensed + L(7, QStringLiteral("CST No.")) + QStringLiteral(" : ") + L(14, st.gstrCSTNo) + sp +
                  L(17, QStringLiteral("Total Products")) + sp + R(7, Amt(m_lineNo)) + sp +
                  L(17, QStringLiteral("Val of Free Good")) + sp + R(9, Amt(m_freeValue)));
        job.write(kCondensed + L(50, QStringLiteral("Terms of Payment : Chash\\Cheque\\Site 21 days")));
        job.write(kCondensed +
                  L(78, QStringLiteral("Remark : ") + OneLine(job.head().value(QStringLiteral("DocRmk")).toString())));
        signatures(job);
    }

protected:
    QString title() const override { return QStringLiteral("DELIVERY CHALLAN"); }

    void numberLines(Job& job, const Party& party, const QString& docNo, const Ref& ref) override
    {
        // The document's own number prints as the challan number; the invoice prints it as Inv No.
        // and takes DC No. from the DcNo column.
        job.write(
            kCondensed + L(30, party.add1) +
            ref(QStringLiteral("DC No."), docNo, QStringLiteral("Date"), job.head().value(QStringLiteral("DocDate"))));
        job.write(kCondensed + L(30, party.add2));
    }
};

}  // namespace
}  // namespace Haldune

namespace HalduneSal {

void Printing(AppState& st, const PrintRequest& req)
{
    // The 12 and 16 equal the lines that the Sales header and footer write, margins aside: the
    // footer has 2 from quantityLine, 7 of its own and 7 from signatures. Keep them in step when a
    // line is added or removed.
    TaxInvJob::Print<Haldune::Sales>(st, req,
                                     {QStringLiteral("HalduneSal.txt"), 12, 16, 48, false, Haldune::kNoMargins});
}

}  // namespace HalduneSal

namespace HalduneDC {

void Printing(AppState& st, const PrintRequest& req)
{
    // The challan footer is four lines shorter, 2 + 3 + 7 = 12, while its header keeps the 12
    // lines of the invoice.
    TaxInvJob::Print<Haldune::Challan>(st, req,
                                       {QStringLiteral("HalduneDC.txt"), 12, 12, 48, false, Haldune::kNoMargins});
}

}  // namespace HalduneDC
