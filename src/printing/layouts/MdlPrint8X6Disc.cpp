/*
 * Prints sales bills with a discount-rate column, and delivery challans with the plain item line,
 * on one shared page frame. isSales() picks the branch at each step: header, item line, carry line
 * and footer. The first header call starts the page and stores the title, party and totals; later
 * calls from pageBreak only reprint them. The sales footer completes m_netTotal itself, whereas a
 * challan's total is already complete after the header.
 */
#include "printing/layouts/MdlPrint8X6Disc.h"

#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/TextBillEngine.h"

namespace MdlPrint8X6Disc {

using namespace RetailBill;
using LibFun01::Spaces;
using TextBill::Rule;

DiscBill::DiscBill(AppState& st) : Job(st, QStringLiteral("BillDisc8X6.txt")) {}

// This test also selects the party field, the net total formula and the page break's length, so an
// override changes all of these together.
bool DiscBill::isSales() const { return m_req.docId == 7; }

void DiscBill::print()
{
    const int kind = m_req.docId;
    if (!isSales() && kind != 10 && kind != 171)
        return;  // an empty file still goes to the printer
    // Both headers have 8 lines. The sales footer adds 13 and the challan footer 10 before the
    // bottom margin, giving 21 and 18.
    m_fixed += isSales() ? 21 : 18;
    if (isSales()) {
        // Sales pages go through the virtual salesHeader, so a variant can replace it without
        // touching the challans, which call header directly.
        salesHeader(true);
        writeItems(
            30, [this](const Item& item) { return salesItem(item); }, Spaces(5), [this] { pageBreak(); });
        salesFooter();
    } else {
        header(true);
        writeItems(
            35, [this](const Item& item) { return itemLine(item); }, Spaces(5), [this] { pageBreak(); });
        challanFooter();
    }
}

void DiscBill::salesHeader(bool firstPage) { header(firstPage); }

void DiscBill::header(bool firstPage)
{
    // Starting the page and looking up the title and party belong to the first page only;
    // continuation pages reuse the stored values.
    if (firstPage) {
        startPage();
        m_title = isSales() ? memoTitle() : QStringLiteral("DELIVERY CHALLAN");
        m_party = accountName(m_doc.value(isSales() ? QStringLiteral("CNTId") : QStringLiteral("Act1Id")));
    }
    WriteLine((firstPage || !isSales() ? QString() : c18) + C(m_title, 78));
    WriteLine(companyNameLine(78));
    WriteLine(addressLine());
    if (isSales())
        WriteLine(billNoLine());
    else
        WriteLine(QStringLiteral(" DC No.: ") + L(docNumber(), 15) + QStringLiteral(" Date: ") + docDate());
    WriteLine(customerLine(m_party));
    if (firstPage) {
        m_discTotal = docAmount("DiscVal");
        // For sales, tax and round-off are held back here because salesFooter prints the total
        // without them first. With TOTVal 1000, DiscVal 100, STaxVal 45.30, RoundUp -0.30 and no
        // other charges, this gives 900 and the footer later reaches 945. A challan adds both at
        // once.
        m_netTotal = docAmount("TOTVal") - docAmount("DiscVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                     docAmount("SurVal");
        if (!isSales())
            m_netTotal += docAmount("STaxVal") + docAmount("RoundUp");
    }
    WriteLine(Rule());
    WriteLine(isSales() ? salesHeads(firstPage) : heads(QStringLiteral("UNIT")));
    WriteLine(c18 + Rule());
}

QString DiscBill::salesHeads(bool firstPage) const
{
    const QString b = QStringLiteral(" ");
    return c18 + QStringLiteral("  Sr ") + L(QStringLiteral("PARTICULARS"), 30) + b + R(QStringLiteral("QTY"), 6) + b +
           L(firstPage ? QStringLiteral("UNIT") : QStringLiteral("Unit"), 5) + b + R(QStringLiteral("RATE"), 10) + b +
           R(QStringLiteral("Disc%"), 5) + b + R(QStringLiteral("AMOUNT"), firstPage ? 12 : 11);
}

QString DiscBill::salesItem(const Item& item)
{
    const QString b = QStringLiteral(" ");
    // One blank, three columns of serial number and another blank make the five columns before the
    // name, which is the Spaces(5) passed to writeItems. The name is cut to the same 30 columns
    // given there as the name width.
    return b + R(QString::number(m_serial), 3) + b + L(item.name.left(30), 30) + b + R(A(item.qty), 6) + b +
           L(unitName(item.row.value(QStringLiteral("UnitId"))), 5) + b + R(A(item.rate), 10) + b +
           R(A(TextBill::Number(item.row, "Disc1Rate")), 5) + b + R(A(item.amount), 11);
}

QString DiscBill::salesCarry(const QString& caption) const
{
    // The widths follow the item line: 35 columns up to the end of the name, then 7 so that the
    // quantity ends at column 42 as in salesItem. The 24 spaces skip unit, rate and discount.
    return R(caption, 35) + R(A(m_runQty), 7) + Spaces(24) + R(A(m_runAmt), 12);
}

void DiscBill::pageBreak()
{
    WriteLine(c18 + Rule());
    WriteLine(isSales() ? salesCarry(QStringLiteral(" C/F ")) : carryLine(QStringLiteral(" C/F ")));
    WriteLine(Rule());
    // With the three lines above and the page number below, this makes 13 lines for sales and 10
    // for challans, equal to the matching footer without its bottom margin.
    blankLines(isSales() ? 9 : 6);
    WriteLine(c15 + Spaces(45) + pageNoText(57) + c18);
    nextPage();
    if (isSales())
        salesHeader(false);
    else
        header(false);
    WriteLine(isSales() ? salesCarry(QStringLiteral(" B/F ")) : carryLine(QStringLiteral(" B/F ")));
    // The B/F line already fills one line of the new page's body.
    m_bodyLines = 1;
}

void DiscBill::salesFooter()
{
    // The tax line's caption is read from CapSet for the current gintNewId, so it can differ
    // between companies.
    const QString caption =
        LibFun01::GetScalar(*m_st.gcnSet, QStringLiteral("Select FldCap2 from CapSet where NewId = ? And DocId = 7"),
                            {m_st.gintNewId})
            .toString();
    WriteLine(c18 + Rule());
    WriteLine(R(QStringLiteral(" Total: "), 35) + R(A(m_runQty), 7) + Spaces(24) + R(A(m_netTotal), 12));
    WriteLine(R(caption + QStringLiteral(" : "), 66) + R(A(docAmount("STaxVal")), 12));
    WriteLine(R(QStringLiteral("Round Off : "), 66) + R(A(docAmount("RoundUp")), 12));
    // Tax and round-off join the total only after the Total line has been printed. The Net Amount
    // line and the words below both need the completed sum, so this must stay between them and run
    // once.
    m_netTotal += docAmount("STaxVal") + docAmount("RoundUp");
    WriteLine(R(QStringLiteral("Net Amount : "), 66) + R(A(m_netTotal), 12));
    WriteLine(Rule());
    closingLines(words(m_netTotal),
                 QStringLiteral("  ") + c15 + L(QStringLiteral("Destination : ") + doc("Destination"), 40) +
                     QStringLiteral("  ") + L(QStringLiteral("Dispatch Through : ") + doc("DispThrough"), 40) +
                     QStringLiteral("  Payment Terms: ") + doc("DueDays") + QStringLiteral(" Days"));
}

void DiscBill::challanFooter()
{
    WriteLine(c18 + Rule());
    WriteLine(totalsLine());
    WriteLine(Rule());
    // The header has already put tax and round-off into the challan's net total, so it goes into
    // words unchanged.
    closingLines(words(m_netTotal),
                 QStringLiteral("  ") + c15 + L(QStringLiteral("Destination : ") + doc("Destination"), 40) +
                     QStringLiteral("  ") + L(QStringLiteral("Dispatch Through : ") + doc("DispThrough"), 40) + c18 +
                     QStringLiteral("  Receivers Signature"));
}

void DiscBill::closingLines(const QString& inWords, const QString& placeLine, const QString& creditLine)
{
    WriteLine(QStringLiteral("  ") + c15 + wordsHead(inWords, 100));
    // Characters 101 to 200 of the words go here; the line is written even when there are none,
    // since the footer's length is fixed.
    WriteLine(QStringLiteral("  ") + c15 + inWords.mid(100, 100));
    WriteLine(placeLine);
    WriteLine(c15 + QStringLiteral("  ") + L(m_st.gstrSSTNo, 40));
    WriteLine(c15 + QStringLiteral("  ") + L(m_st.gstrCSTNo, 40) + c18 + QStringLiteral(" ") +
              R(QStringLiteral("For ") + m_st.gstrCompName, 50));
    WriteLine(c18 + Rule());
    // An empty creditLine, the default, selects the common kCreditLine. The page number is added
    // only when the document ran past one page.
    WriteLine(c15 + (creditLine.isEmpty() ? kCreditLine : creditLine) + (m_pageNo > 1 ? pageNoText(57) : QString()) +
              c18);
    blankLines(m_bottom);
}

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<DiscBill>(st, req); }

}  // namespace MdlPrint8X6Disc
