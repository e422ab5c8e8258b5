/*
 * Builds a retail bill as lines of text, mostly 78 columns wide, for sales bills, returns,
 * quotations, goods received notes and challans. print() picks the header by document kind, hands
 * the item list to writeItems with itemText and pageBreak as callbacks, then closes with one of
 * two footers. The headers fill m_title, m_party and the totals, and pageBreak and the footers
 * read them again, so a header has to run before any item is written. Header and footer line
 * counts are tied to the amount added to m_fixed, so a line added to either changes that sum too.
 */
#include "printing/layouts/MdlPrint8X6.h"

#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/TextBillEngine.h"

namespace MdlPrint8X6 {

using namespace RetailBill;
using LibFun01::Spaces;
using TextBill::Rule;

Bill8X6::Bill8X6(AppState& st, const QString& fileName) : Job(st, fileName) {}

// The 23 spaces are 39 less the 16 characters of the title, the same sum generalHeader makes for
// its own titles.
QString Bill8X6::challanTitle() const { return Spaces(23) + c14 + QStringLiteral("DELIVERY CHALLAN") + c18; }

void Bill8X6::print()
{
    // The amount added to m_fixed is the header's lines plus the footer's, without the m_bottom
    // blank lines. Kinds 7 and 11 have 8 + 11 = 19, kinds 77 and 9 have 8 + 7 = 15, and the
    // challans 6 + 8 = 14.
    switch (kind()) {
    case 7:
        m_fixed += fixedLines(true);
        salesHeader();
        break;
    case 11:
        m_fixed += fixedLines(true);
        m_title = QStringLiteral("SALES RETURN");
        generalHeader();
        break;
    case 77:
    case 9:
        m_fixed += 15;
        // The title is set before generalHeader runs, because that method measures it to place it.
        m_title = kind() == 77 ? QStringLiteral("QUOTATION") : QStringLiteral("GRN");
        generalHeader();
        break;
    case 10:
    case 171:
        m_fixed += 14;
        challanHeader();
        break;
    default: return;  // an empty file still goes to the printer
    }
    writeItems(
        nameWidth(), [this](const Item& item) { return itemText(item); }, Spaces(5), [this] { pageBreak(); });
    if (isSalesFooter())
        salesFooter();
    else
        otherFooter();
}

void Bill8X6::startTotals()
{
    m_runQty = 0;
    m_runAmt = 0;
    m_discTotal = docAmount("DiscVal");
    // The net amount comes from the document's stored charges, not from the printed items. With
    // TOTVal 1000, STaxVal 90, AddOthVal 20, LessOthVal 10, SurVal 0, RoundUp 0.50 and DiscVal 100
    // it is 1000.50.
    m_netTotal = docAmount("TOTVal") + docAmount("STaxVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                 docAmount("SurVal") + docAmount("RoundUp") - docAmount("DiscVal");
}

QString Bill8X6::docNoLine(const QString& caption) const
{
    return caption + L(docNumber(), 20) + Spaces(20) + QStringLiteral("Date: ") + docDate();
}

void Bill8X6::salesHeader()
{
    startPage();
    m_title = memoTitle();
    // Sales bills take the party from CNTId, while the general and challan headers take it from
    // Act1Id.
    m_party = accountName(m_doc.value(QStringLiteral("CNTId")));
    startTotals();
    WriteLine(C(m_title, 78));
    WriteLine(companyNameLine(78));
    WriteLine(addressLine());
    WriteLine(billNoLine());
    WriteLine(customerLine(m_party));
    WriteLine(Rule());
    WriteLine(heads(QStringLiteral("UNIT")));
    WriteLine(c18 + Rule());
}

void Bill8X6::generalHeader()
{
    startPage();
    m_party = accountName(m_doc.value(QStringLiteral("Act1Id")));
    startTotals();
    // 39 less the title's length centres a title whose characters take two columns each: SALES
    // RETURN has 12, so 27 spaces, 24 columns of title and 27 left over make 78.
    WriteLine(Spaces(39 - int(m_title.size())) + c14 + m_title + c18);
    WriteLine(companyNameLine(78));
    WriteLine(addressLine());
    WriteLine(docNoLine(QStringLiteral("  No.            : ")));
    WriteLine(QStringLiteral("  Customer/Party : ") + m_party);
    WriteLine(Rule());
    WriteLine(heads(QStringLiteral("Unit")));
    WriteLine(c18 + Rule());
}

void Bill8X6::challanHeader()
{
    startPage();
    m_party = accountName(m_doc.value(QStringLiteral("Act1Id")));
    startTotals();
    WriteLine(c18 + docNoLine(QStringLiteral("  Bill No.       : ")));
    WriteLine(QStringLiteral("  Customer/Party : ") + m_party);
    WriteLine(challanTitle());
    WriteLine(Rule());
    WriteLine(heads(QStringLiteral("UNIT")));
    WriteLine(c18 + Rule());
}

QString Bill8X6::itemText(const Item& item) { return itemLine(item); }

void Bill8X6::pageBreak()
{
    // A variant that returns true has done the whole break itself, including the new page's header
    // and m_bodyLines; nothing below runs then.
    if (isSalesFooter() && salesPageBreak())
        return;
    WriteLine(c18 + Rule());
    WriteLine(carryLine(QStringLiteral(" C/F ")));
    WriteLine(Rule());
    if (isSalesFooter()) {
        WriteLine(pageNoText(78));
        // The lines from the closing rule down to here number 11 for kinds 7 and 11, as many as
        // salesFooter writes before its bottom margin. The other branch comes to 8 for challans
        // and 7 for the rest, matching otherFooter, so each page keeps the same length.
        blankLines(7);
    } else {
        blankLines(isChallan() ? 4 : 3);
        WriteLine(c15 + Spaces(45) + pageNoText(57) + c18);
    }
    nextPage();
    if (isChallan()) {
        WriteLine(docNoLine(QStringLiteral("  Doc No.        : ")));
        WriteLine(QStringLiteral("  Customer/Party : ") + m_party);
        WriteLine(challanTitle());
    } else {
        WriteLine(c18 + C(m_title, 78));
        WriteLine(companyNameLine(78));
        WriteLine(addressLine());
        if (kind() == 7) {
            WriteLine(billNoLine());
            WriteLine(customerLine(m_party));
        } else {
            WriteLine(docNoLine(QStringLiteral("  Doc No.  : ")));
            WriteLine(QStringLiteral("  Customer : ") + m_party);
        }
    }
    WriteLine(Rule());
    WriteLine(heads(isSalesFooter() ? QStringLiteral("Unit") : QStringLiteral("UNIT")));
    WriteLine(c18 + Rule());
    WriteLine(carryLine(QStringLiteral(" B/F ")));
    // The B/F line takes up a body line, so the new page starts at one and not at zero.
    m_bodyLines = 1;
}

void Bill8X6::salesFooter()
{
    const QString inWords = words(m_netTotal);
    WriteLine(c18 + Rule());
    WriteLine(totalsLine());
    WriteLine(Rule());
    WriteLine(QStringLiteral("  Amount In Words : ") + (m_pageNo > 1 ? pageNoText(57) : QString()));
    WriteLine(c18 + QStringLiteral("  ") + c15 + wordsHead(inWords, 100));
    // The words get two lines of 100 characters. Short words leave the second line without text,
    // but it is still written to keep the line count, and anything past 200 characters is dropped.
    WriteLine(c18 + QStringLiteral("  ") + c15 + inWords.mid(100, 100));
    if (kind() == 7) {
        WriteLine(QStringLiteral("  ") + c15 + L(QStringLiteral("Destination : ") + doc("Destination"), 40) +
                  QStringLiteral("  ") + L(QStringLiteral("Dispatch Through : ") + doc("DispThrough"), 40) +
                  QStringLiteral("  Payment Terms: ") + doc("DueDays") + QStringLiteral(" Days"));
        // Freight is shown only for a positive value with FreightType "1"; otherwise an empty line
        // takes its place.
        if (docAmount("FreightVal") > 0 && doc("FreightType") == QLatin1String("1"))
            WriteLine(c18 + QStringLiteral("  ") + c15 + QStringLiteral("Freight : ") +
                      R(A(docAmount("FreightVal")), 10));
        else
            WriteLine();
    } else {
        // Returns have no dispatch or freight lines, so two blank lines keep this footer as long
        // as that of a sales bill.
        blankLines(2);
    }
    WriteLine(c18 + QStringLiteral("  ") + c15 + L(m_st.gstrSSTNo, 40));
    WriteLine(c18 + QStringLiteral("  ") + c15 + L(m_st.gstrCSTNo, 40) + c18 + QStringLiteral(" ") +
              R(QStringLiteral("For ") + m_st.gstrCompName, 40));
    WriteLine(c18 + Rule());
    blankLines(m_bottom);
}

void Bill8X6::otherFooter()
{
    const QString inWords = words(m_netTotal);
    WriteLine(c18 + Rule());
    WriteLine(totalsLine());
    WriteLine(Rule());
    WriteLine(QStringLiteral("  ") + c15 + wordsHead(inWords, 100));
    WriteLine(QStringLiteral("  ") + c15 + inWords.mid(100, 100));
    // This extra line is why pageBreak leaves four blank lines for challans and three for the
    // other kinds.
    if (isChallan())
        WriteLine(QStringLiteral("  ") + c15 + L(QStringLiteral("Destination : ") + doc("Destination"), 48) +
                  QStringLiteral("  ") + L(QStringLiteral("Dispatch Through : ") + doc("DispThrough"), 48));
    WriteLine(c18 + Rule());
    WriteLine(c15 + kCreditLine + (m_pageNo > 1 ? pageNoText(57) : QString()) + c18);
    blankLines(m_bottom);
}

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Bill8X6>(st, req); }

}  // namespace MdlPrint8X6
