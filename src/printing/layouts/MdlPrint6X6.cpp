/*
 * Prints six document kinds on one frame, with header, page break and footer varying by kind.
 * print() first reserves the fixed lines of the kind, then header() stores title, party and
 * totals, writeItems() runs the item lines and calls pageBreak() for a full page, and footer()
 * closes the bill. Title and party are kept as members because later pages print them again. Each
 * kind's reserved count must equal the lines its header and footer write.
 */
#include "printing/layouts/MdlPrint6X6.h"

#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/TextBillEngine.h"

namespace MdlPrint6X6 {

namespace {

using namespace RetailBill;
using LibFun01::Spaces;

class Print6X6 : public Job {
public:
    explicit Print6X6(AppState& st) : Job(st, QStringLiteral("Bill6X6.txt")) {}

protected:
    void print() override;

private:
    int kind() const { return m_req.docId; }
    // The two predicates choose the page blocks: challans have a shorter header, and kinds 7 and
    // 11 a longer footer. Kinds 77 and 9 match neither and take the remaining branches.
    bool isChallan() const { return kind() == 10 || kind() == 171; }
    bool isSalesFooter() const { return kind() == 7 || kind() == 11; }

    void header();
    QString heads() const;
    QString numberLine(const QString& caption) const;
    QString challanTitle(int lead) const { return Spaces(lead) + c14 + QStringLiteral("DELIVERY CHALLAN") + c18; }
    QString item(const Item& item) const;
    QString carry(const QString& caption) const;
    QString totals() const;
    void pageBreak();
    void footer();

    QString m_title;
    QString m_party;
};

void Print6X6::print()
{
    // Header plus footer lines of each group: 8+11=19 for kinds 7 and 11, 8+8=16 for 77 and 9,
    // 6+9=15 for the challans. A line added to one of these blocks must be added here as well.
    switch (kind()) {
    case 7:
    case 11: m_fixed += 19; break;
    case 77:
    case 9: m_fixed += 16; break;
    case 10:
    case 171: m_fixed += 15; break;
    default: return;  // an empty file still goes to the printer
    }
    header();
    // The 43 is the name width item() uses, and the six blanks equal the columns before the name
    // there, so a continued name lines up under its start.
    writeItems(
        43, [this](const Item& it) { return item(it); }, c15 + Spaces(6), [this] { pageBreak(); });
    footer();
}

void Print6X6::header()
{
    startPage();
    // Kind 7 names the party from CNTId, the other kinds from Act1Id.
    m_party = accountName(m_doc.value(kind() == 7 ? QStringLiteral("CNTId") : QStringLiteral("Act1Id")));
    m_runQty = 0;
    m_runAmt = 0;
    m_discTotal = docAmount("DiscVal");
    m_netTotal = docAmount("TOTVal") - docAmount("DiscVal") + docAmount("STaxVal") + docAmount("AddOthVal") -
                 docAmount("LessOthVal") + docAmount("SurVal") + docAmount("RoundUp");
    if (kind() == 7) {
        m_title = memoTitle();
        WriteLine(C(m_title, 48));
        WriteLine(companyNameLine(48));
        WriteLine(c18 + C(m_st.gstrCompCity + QStringLiteral(". Ph. ") + m_st.gstrCompPhone + QStringLiteral(", ") +
                              m_st.gstrCompExtra2,
                          48));
        WriteLine(numberLine(QStringLiteral("  Bill No.:")));
        WriteLine(QStringLiteral("  Customer : ") + m_party);
    } else if (isChallan()) {
        WriteLine(numberLine(QStringLiteral("  Bill No.:")));
        WriteLine(QStringLiteral("  Customer/Party : ") + m_party);
        WriteLine(challanTitle(9));
    } else {
        // Only kinds 11, 77 and 9 get here, since print() has returned for unknown ones; GRN is
        // therefore the title of kind 9.
        m_title = kind() == 11 ? QStringLiteral("SALES RETURN")
                               : (kind() == 77 ? QStringLiteral("QUOTATION") : QStringLiteral("GRN"));
        // Centres a double-width title in 48 columns: GRN has three characters, so 21 blanks come
        // before its six columns.
        WriteLine(Spaces(24 - int(m_title.size())) + c14 + m_title + c18);
        WriteLine(companyNameLine(48));
        WriteLine(c18 + C(m_st.gstrCompCity, 48));
        WriteLine(numberLine(QStringLiteral("  No.:")));
        WriteLine(QStringLiteral("  Customer/Party : ") + m_party);
    }
    WriteLine(Rule50());
    WriteLine(heads());
    WriteLine(c18 + Rule50());
}

QString Print6X6::heads() const
{
    const QString b = QStringLiteral(" ");
    return c18 + QStringLiteral(" Sr ") + L(QStringLiteral("PARTICULARS"), 25) + b + R(QStringLiteral("QTY"), 4) + b +
           R(QStringLiteral("RATE"), 6) + b + R(QStringLiteral("AMOUNT"), 7);
}

QString Print6X6::numberLine(const QString& caption) const
{
    return caption + docNumber() + QStringLiteral("          Date: ") + docDate();
}

QString Print6X6::item(const Item& it) const
{
    const QString b = QStringLiteral(" ");
    return c15 + QStringLiteral("  ") + R(b + QString::number(m_serial), 3) + b + L(it.name.left(43), 43) + b +
           R(A(it.qty), 8) + b + R(A(it.rate), 11) + b + R(A(it.amount), 12);
}

QString Print6X6::carry(const QString& caption) const
{
    return R(caption, 27) + R(A(m_runQty), 7) + R(A(m_runAmt), 15);
}

// Uses the widths of carry(), 27+7+15, so the quantity stays in the same column on every page. The
// last field is the net amount, not the running amount of the carried lines.
QString Print6X6::totals() const
{
    const QString caption = m_discTotal > 0
                                ? QStringLiteral("Discount: ") + A(m_discTotal) + QStringLiteral("  Total: ")
                                : QStringLiteral(" Total: ");
    return R(caption, 27) + R(A(m_runQty), 7) + R(A(m_netTotal), 15);
}

void Print6X6::pageBreak()
{
    WriteLine(c18 + Rule50());
    WriteLine(carry(QStringLiteral(" C/F ")));
    WriteLine(Rule50());
    WriteLine(pageNoText(48));
    // With the four lines above, these blanks make the block as long as the footer it replaces: 11
    // lines for kinds 7 and 11, 9 for challans and 8 for the rest.
    blankLines(isSalesFooter() ? 7 : (isChallan() ? 5 : 4));
    nextPage();
    // The repeated header has as many lines as the first page's, six for challans and eight
    // otherwise, so the fixed count holds for later pages.
    if (isChallan()) {
        WriteLine(numberLine(QStringLiteral("  Doc No.:")));
        WriteLine(QStringLiteral("  Customer/Party : ") + m_party);
        WriteLine(challanTitle(12));
    } else {
        WriteLine(c18 + C(m_title, 48));
        WriteLine(companyNameLine(48));
        WriteLine((isSalesFooter() ? c18 : QString()) + C(m_st.gstrCompCity, 48));
        WriteLine(numberLine(QStringLiteral("  Doc No.:")));
        WriteLine(QStringLiteral("  Customer : ") + m_party);
    }
    WriteLine(Rule50());
    WriteLine(heads());
    WriteLine(c18 + Rule50());
    WriteLine(carry(QStringLiteral(" B/F ")));
    // The brought-forward line takes the first body line.
    m_bodyLines = 1;
}

void Print6X6::footer()
{
    const QString inWords = words(m_netTotal);
    // The sales footer puts each line back to normal print first.
    const QString lead = isSalesFooter() ? c18 : QString();
    const QString place = L(QStringLiteral("Dest : ") + doc("Destination"), 38) + QStringLiteral("  ") +
                          L(QStringLiteral("Disp Thru :  ") + doc("DispThrough"), 38);
    WriteLine(c18 + Rule50());
    WriteLine(totals());
    WriteLine(Rule50());
    WriteLine(QStringLiteral("  Amount In Words : ") + (m_pageNo > 1 ? pageNoText(27) : QString()));
    WriteLine(lead + QStringLiteral("  ") + c15 + wordsHead(inWords, 80));
    // Continues the words from character 81; the line is written even when nothing is left,
    // because the footer's length is fixed.
    WriteLine(lead + QStringLiteral("  ") + c15 + inWords.mid(80, 80));
    if (isSalesFooter()) {
        if (kind() == 7)
            WriteLine(c18 + QStringLiteral("  ") + c15 + place);
        else
            WriteLine();
        // Freight shows only on kind 7, with FreightType 1 and a value above zero. Otherwise an
        // empty line takes its place, so the sales footer stays at 11 lines.
        if (kind() == 7 && doc("FreightType") == QLatin1String("1") && docAmount("FreightVal") > 0)
            WriteLine(c18 + QStringLiteral("  ") + c15 + QStringLiteral("Freight : ") +
                      R(A(docAmount("FreightVal")), 10));
        else
            WriteLine();
        WriteLine(c18 + QStringLiteral("  ") + c15 + L(m_st.gstrSSTNo, 30));
        WriteLine(c18 + QStringLiteral("  ") + c15 + L(m_st.gstrCSTNo, 30) + c18 + QStringLiteral(" ") +
                  R(QStringLiteral("For ") + m_st.gstrCompName, 30));
        WriteLine(c18 + Rule50());
    } else {
        if (isChallan())
            WriteLine(QStringLiteral("  ") + c15 + place);
        WriteLine(c18 + Rule50());
        WriteLine(c15 + kCreditLine + c18);
    }
    blankLines(m_bottom);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Print6X6>(st, req); }

}  // namespace MdlPrint6X6
