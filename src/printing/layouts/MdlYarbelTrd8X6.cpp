/*
 * Gives the tax invoice of TaxInvoice8X6 its own footer, column heads and item line; the rest of
 * the job runs in the base class. salesFooter() reads the net total and the running amount, so it
 * relies on the items having been counted.
 */
#include "printing/layouts/MdlYarbelTrd8X6.h"

#include "core/LibFun01.h"
#include "printing/layouts/MdlPelko8X6.h"
#include "printing/layouts/TextBillEngine.h"

namespace MdlYarbelTrd8X6 {

using namespace RetailBill;
using LibFun01::Spaces;
using TextBill::Rule;

namespace {

const QString kCertificate =
    QStringLiteral("I/ We here by Certify that my/our Registration Certificate under the Maharashtra Value Added Tax "
                   "Act. 2005 is in force on the date of Issue of this bill. ");

}  // namespace

YarbelBill::YarbelBill(AppState& st) : TaxInvoice8X6(st) {}

QString YarbelBill::itemText(const Item& item) { return itemLine(item); }

QString YarbelBill::taxHeads() const { return heads(QStringLiteral("UNIT")); }

// Writes thirteen lines before the bottom margin, the number footerLines() reports; a line added
// or taken out here has to change that number too.
void YarbelBill::salesFooter()
{
    const QString b = QStringLiteral(" ");
    const QString inWords = words(m_netTotal);
    WriteLine(c18 + Rule());
    // In this line and the next two the part after c15 fills 81 columns up to the amounts: 2 + 77
    // + 2, then 2 + 76 + 3, then 2 + 37 + 3 + 37 + 2. The caption takes 14 and the amount 15, so
    // the three amounts stand under each other.
    WriteLine(c18 + QStringLiteral("  ") + c15 + L(kCertificate.left(77), 77) + QStringLiteral("  ") + c18 +
              QStringLiteral(" Total      : ") + R(A(m_runAmt), 15));
    WriteLine(c18 + QStringLiteral("  ") + c15 + L(kCertificate.mid(77, 75), 76) + QStringLiteral("   ") + c18 + b +
              L(taxLabel(), 11) + QStringLiteral(": ") + R(A(docAmount("STaxVal")), 15));
    WriteLine(c18 + QStringLiteral("  ") + c15 + L(m_st.gstrCSTNo, 37) + QStringLiteral("   ") + L(m_st.gstrSSTNo, 37) +
              QStringLiteral("  ") + c18 + b + L(extraCaption(), 11) + QStringLiteral(": ") +
              R(A(docAmount("AddOthVal")), 15));
    WriteLine(c18 + Spaces(49) + QStringLiteral("Grand Total: ") + R(A(m_netTotal), 15));
    WriteLine(c18 + Rule());
    WriteLine(c18 + QStringLiteral("  Rs. In Words : ") + c15 + wordsHead(inWords, 100));
    WriteLine(c18 + R(QStringLiteral("For ") + m_st.gstrCompName, 75));
    WriteLine();
    WriteLine(c18 + Spaces(27) + L(headLine("Line1"), 25));
    WriteLine(c18 + QStringLiteral("  ") + QStringLiteral("Customer's Sign") + Spaces(10) + QStringLiteral("E. & O.E") +
              Spaces(25) + QStringLiteral("Authorised Signatory"));
    WriteLine(c18 + Rule());
    WriteLine(c15 + MdlPelko8X6::kSecondCreditLine + (m_pageNo > 1 ? pageNoText(57) : QString()) + c18);
    blankLines(m_bottom);
}

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<YarbelBill>(st, req); }

}  // namespace MdlYarbelTrd8X6
