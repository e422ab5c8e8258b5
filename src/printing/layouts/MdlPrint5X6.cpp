/*
 * Prints a retail bill of any kind in one pass: header, item lines, footer. header() stores the
 * payer, discount and net amount that the other steps use, so it has to come first. lines() counts
 * body lines itself and calls pageBreak() whenever the page reaches capacity(), with running
 * totals carried across. Names longer than their 35 columns run on over continuation lines, which
 * count as body lines too.
 */
#include "printing/layouts/MdlPrint5X6.h"

#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/TextBillEngine.h"

namespace MdlPrint5X6 {

namespace {

using namespace RetailBill;
using LibFun01::Spaces;

class Print5X6 : public Job {
public:
    explicit Print5X6(AppState& st) : Job(st, QStringLiteral("BillPlimo.txt")) {}

protected:
    void print() override;

private:
    void header();
    void companyLines();
    QString billNoLine() const;
    QString dateLine() const;
    QString heads() const;
    void lines();
    void continuation(const QString& text);
    void pageBreak();
    void footer();

    // Set by header() and printed again by dateLine() on later pages.
    QString m_payer;
};

void Print5X6::print()
{
    // Header and footer take 15 lines together, nine of them in the header; a line added to either
    // must be added here.
    m_fixed += 15;
    header();
    lines();
    footer();
}

void Print5X6::companyLines()
{
    WriteLine(companyNameLine(48));
    WriteLine(C(m_st.gstrCompAdd1 + QStringLiteral(", ") + m_st.gstrCompAdd2 + QStringLiteral(" , ") +
                    m_st.gstrCompCity + QStringLiteral(" - ") + m_st.gstrCompPin,
                48));
    WriteLine(C(QStringLiteral("Ph.No.:") + m_st.gstrCompPhone + QStringLiteral(", ") + m_st.gstrCompExtra2, 48));
}

QString Print5X6::billNoLine() const
{
    return QStringLiteral(" ") + Spaces(23) + L(QStringLiteral("Bill No.: "), 10) + L(docNumber(), 15);
}

QString Print5X6::dateLine() const
{
    return QStringLiteral(" ") + L(m_payer, 23) + L(QStringLiteral("Date:"), 10) +
           L(docDate(QStringLiteral("dd-MM-yyyy")), 15);
}

QString Print5X6::heads() const
{
    const QString b = QStringLiteral(" ");
    return c18 + b + c15 + L(QStringLiteral("Sr "), 3) + L(QStringLiteral("Item Name"), 35) + b +
           R(QStringLiteral("Qty"), 10) + b + R(QStringLiteral("Actual Rt"), 10) + b + R(QStringLiteral("Rate"), 10) +
           b + R(QStringLiteral("Amount"), 10);
}

void Print5X6::header()
{
    startPage();
    companyLines();
    WriteLine();
    // Groups 2 and 3 print a fixed word for the payer; any other group shows the name of the
    // account in Act1Id.
    const int grp = int(docAmount("Grp1Id"));
    m_payer = grp == 2   ? QStringLiteral("CASH")
              : grp == 3 ? QStringLiteral("CARD")
                         : accountName(m_doc.value(QStringLiteral("Act1Id")));
    m_discTotal = docAmount("DiscVal");
    // A total of 1000 less 50 discount, plus 45.60 tax, 10 added and 0.40 RoundUp gives 1006.00.
    // RoundUp is added with its sign, so a negative one lowers the net.
    m_netTotal = docAmount("TOTVal") - docAmount("DiscVal") + docAmount("STaxVal") + docAmount("AddOthVal") -
                 docAmount("LessOthVal") + docAmount("SurVal") + docAmount("RoundUp");
    WriteLine(billNoLine());
    WriteLine(dateLine());
    WriteLine(c18 + Rule50());
    WriteLine(heads());
    WriteLine(c18 + Rule50());
}

void Print5X6::continuation(const QString& text)
{
    WriteLine(c18 + QStringLiteral(" ") + c15 + Spaces(3) + L(text, 35));
    ++m_bodyLines;
}

// The page test sits inside the loop: a page that fills on the last line of
// the last item's name still breaks, so that page holds only the header, the
// brought-forward line and the footer.
void Print5X6::lines()
{
    const QList<Item> items = readItems();
    const QString b = QStringLiteral(" ");
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const bool more = i + 1 < items.size();
        // Counted before its line is written, so a break within the item's name already carries
        // its quantity and amount forward.
        count(it);
        WriteLine(c18 + b + c15 + L(QString::number(m_serial), 3) + L(it.name.left(35), 35) + b +
                  R(A(it.qty) + b + unitName(it.row.value(QStringLiteral("UnitId"))), 10) + b +
                  R(A(TextBill::Number(it.row, "MRPRate")), 10) + b + R(A(it.rate), 10) + b + R(A(it.amount), 10));
        ++m_bodyLines;
        m_pending = it.name.mid(35);
        // Writes full 35-character pieces while more than 35 remain, testing for a full page
        // before each. A name of 80 characters puts 35 on the item line and 35 here, and leaves 10
        // for the step after the loop.
        for (;;) {
            // Equality is enough because the count grows by one line at a time and is tested after
            // each.
            if (m_bodyLines == capacity()) {
                // The page is exactly full and nothing is left to print, so the footer follows at
                // once and there is no body to fill.
                if (!more && m_pending.isEmpty())
                    return;
                pageBreak();
            }
            if (m_pending.size() < 36)
                break;
            continuation(m_pending.left(35));
            m_pending = m_pending.mid(35);
        }
        if (!m_pending.isEmpty()) {
            continuation(m_pending);
            m_pending.clear();
            if (m_bodyLines == capacity())
                pageBreak();
        }
        ++m_serial;
    }
    fillBody();
}

// Ends the page with the running totals and repeats them at the top of the next. The company,
// number and date lines come from the same methods as on the first page, so both stay alike.
void Print5X6::pageBreak()
{
    WriteLine(c18 + R(QStringLiteral(" C/F "), 20) + R(A(m_runQty), 7) + R(A(m_runAmt), 21));
    WriteLine();
    WriteLine(c18 + pageNoText(47));
    blankLines(2);
    nextPage();
    companyLines();
    WriteLine(billNoLine());
    WriteLine(dateLine());
    WriteLine();
    WriteLine(Rule50());
    WriteLine(heads());
    WriteLine(Rule50());
    WriteLine(c18 + R(QStringLiteral(" B/F "), 20) + R(A(m_runQty), 7) + R(A(m_runAmt), 21));
    // The brought-forward line counts as the first body line.
    m_bodyLines = 1;
}

void Print5X6::footer()
{
    const QString inWords = words(m_netTotal);
    WriteLine(c18 + Rule50());
    // The quantity fills 25 columns, and the discount takes the other 25 only when it is above
    // zero; the line is written either way.
    WriteLine(R(A(m_runQty), 25) +
              (m_discTotal > 0 ? R(QStringLiteral("Discount: ") + A(m_discTotal), 25) : QString()));
    WriteLine(QStringLiteral("  ") + L(QStringLiteral("Amount In Words"), 15) +
              R(QStringLiteral("Net Amount: ") + A(m_netTotal), 33));
    WriteLine(QStringLiteral(" ") + c15 + wordsHead(inWords, 80));
    messageLine();
    WriteLine(c18 + Spaces(30) + QStringLiteral("Thanks! Visit Again"));
    blankLines(m_bottom);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Print5X6>(st, req); }

}  // namespace MdlPrint5X6
