/*
 * Prints a bill as bare values at fixed places of a printed form. print() sets the net total to
 * the charges less the discount, writes the number line, lets writeItems() call back item() and
 * pageBreak(), and ends with footer(). numberLines() and footer() write a fixed number of lines,
 * on which the places on the form depend.
 */
#include "printing/layouts/MdlTeskPrint.h"

#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/mdlTextPrint.h"

namespace MdlTeskPrint {

namespace {

using namespace RetailBill;
using LibFun01::Spaces;

class Tesk : public Job {
public:
    explicit Tesk(AppState& st) : Job(st, QStringLiteral("TeskBill6X6.txt")) {}

protected:
    void print() override;

private:
    void numberLines();
    QString item(const Item& it) const;
    QString carry(const QString& caption) const;
    void pageBreak();
    void footer();
};

void Tesk::print()
{
    // Three lines here and three more below stand for numberLines() and footer(); pageBreak() also
    // writes three before it turns the page.
    m_fixed += 3;
    startPage();
    m_netTotal = -docAmount("DiscVal") + docAmount("STaxVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                 docAmount("TOTVal") + docAmount("SurVal") + docAmount("RoundUp");
    numberLines();
    m_fixed += 3;
    writeItems(
        27, [this](const Item& it) { return item(it); }, c15 + Spaces(6), [this] { pageBreak(); });
    footer();
}

void Tesk::numberLines()
{
    WriteLine(Spaces(10) + L(docNumber(), 20) + Spaces(7) + L(docDate(QStringLiteral("dd MM yyyy")), 10));
    blankLines(2);
}

QString Tesk::item(const Item& it) const
{
    // The line is 6 + 27 + 1 + 13 + 1 + 14 + 1 + 20 = 83 columns wide; footer() cuts the narration
    // by this 83.
    const QString b = QStringLiteral(" ");
    return c15 + Spaces(6) + L(it.name.left(27), 27) + b +
           R(A(it.qty) + b + unitName(it.row.value(QStringLiteral("UnitId"))), 13) + b + R(A(it.rate), 14) + b +
           R(A(it.amount), 20);
}

QString Tesk::carry(const QString& caption) const
{
    // These 20 + 7 + 21 = 48 columns are also the width of the discount and totals lines in
    // footer().
    return c18 + R(caption, 20) + R(A(m_runQty), 7) + R(A(m_runAmt), 21);
}

void Tesk::pageBreak()
{
    WriteLine(carry(QStringLiteral(" C/F ")));
    WriteLine();
    WriteLine(c18 + pageNoText(47));
    nextPage();
    numberLines();
    WriteLine(carry(QStringLiteral(" B/F ")));
    m_bodyLines = 1;
}

// An empty line stands for a missing discount line, so that the totals keep
// their place on the form and the page its 36 lines.
void Tesk::footer()
{
    // Cut where the bill lines end: a longer narration would run past the form.
    WriteLine(c15 + Spaces(5) + QStringLiteral("  Narration : ") + mdlTextPrint::KvRemSpc(doc("DocRmk")).left(83 - 19));
    const double disc = docAmount("DiscVal");
    if (disc > 0)
        WriteLine(c18 + Spaces(28) + QStringLiteral("Discount: ") + R(A(disc), 10));
    else
        WriteLine();
    WriteLine(c18 + Spaces(25) + L(A(m_runQty), 7) + Spaces(6) + R(A(m_netTotal), 10));
    blankLines(m_bottom);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Tesk>(st, req); }

}  // namespace MdlTeskPrint
