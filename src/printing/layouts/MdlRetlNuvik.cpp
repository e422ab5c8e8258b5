/*
 * Prints a retail bill with a counterfoil to the right of its lines. header() looks up the
 * customer and sets the net total to the bill's charges; print() then adds the sum of all lines by
 * SQL, so the full net is known before the first page ends. writeItems() calls back item() for the
 * lines and pageBreak() between pages, and footer() closes the bill. The customer's name and code
 * stay in members because customerBlock() writes them again after a page break.
 */
#include "printing/layouts/MdlRetlNuvik.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/TextBillEngine.h"

#include <QSqlQuery>

namespace MdlRetlNuvik {

namespace {

using namespace RetailBill;
using LibFun01::Spaces;

class Nuvik : public Job {
public:
    explicit Nuvik(AppState& st) : Job(st, QStringLiteral("RetlNuvik8X6.txt")) { m_marginLine = c18; }

protected:
    void print() override;
    void fillBody() override;
    // The net total holds the bill's lines already; only the running totals grow.
    void count(const Item& it) override
    {
        m_runQty += it.qty;
        m_runAmt += it.amount;
    }

private:
    QString counterfoil(const QString& value) const { return c14 + c15 + Spaces(8) + value; }
    // The counterfoil of a bill line, by the body line count before it.
    QString counterfoilAt(int count) const;
    void header();
    // The customer, date, code and number at the form's indent, and three empty lines.
    void customerBlock();
    QString item(const Item& it);
    QString carry(const QString& caption) const;
    void pageBreak();
    void footer();

    QString m_customer;
    QString m_code;
    double m_billQty = 0;
};

void Nuvik::print()
{
    // Nine lines of customerBlock() and eight of footer(). pageBreak() also writes eight before it
    // turns the page, so a line added to one of them has to be matched in the other and here.
    m_fixed += 17;
    header();
    m_billQty = LibFun01::Val(
        LibFun01::GetScalar(*m_st.gcnYear, QStringLiteral("Select Sum(Qty) from SPDet where SPId = ?"), {m_req.spId}));
    // Has to follow header(), which assigns m_netTotal and would wipe out this sum.
    m_netTotal += LibFun01::Val(LibFun01::GetScalar(
        *m_st.gcnYear, QStringLiteral("Select sum(Rate * Qty - Disc1Val) from SPDet where SPId = ?"), {m_req.spId}));
    writeItems(
        50, [this](const Item& it) { return item(it); }, c15 + Spaces(17), [this] { pageBreak(); });
    footer();
}

QString Nuvik::counterfoilAt(int count) const
{
    // The counts are places in the body, whoever fills them: on a short bill the number, date or
    // quantity falls on a line of fillBody() instead of an item.
    switch (count) {
    case 1: return counterfoil(docNumber());
    case 2: return counterfoil(docDate(QStringLiteral("dd-MM-yyyy")));
    case 8: return counterfoil(A(m_billQty));
    default: return {};
    }
}

void Nuvik::header()
{
    startPage();
    const QVariant cntId = m_doc.value(QStringLiteral("CNTId"));
    if (m_st.gcnCnt) {
        QSqlQuery q =
            m_st.gcnCnt->exec(QStringLiteral("Select FName, MName, LName, CNTCode from CNTMst where CNTId = ?"),
                              {cntId}, QStringLiteral("Printing"));
        if (q.next()) {
            m_customer = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') +
                         q.value(2).toString();
            m_code = q.value(3).toString();
        }
    }
    customerBlock();
    m_runQty = 0;
    m_runAmt = 0;
    m_discTotal = docAmount("DiscVal");
    m_netTotal = -docAmount("DiscVal") + docAmount("STaxVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                 docAmount("TOTVal") + docAmount("SurVal") + docAmount("RoundUp");
}

void Nuvik::customerBlock()
{
    // A name of 40 characters prints as 17, 17 and 6; what goes beyond 51 is dropped, so the block
    // keeps its nine lines.
    const QString lead = Spaces(10);
    for (int part = 0; part < 3; ++part)
        WriteLine(lead + L(m_customer.mid(17 * part, 17), 17));
    WriteLine(lead + docDate(QStringLiteral("dd-MM-yyyy")));
    WriteLine(lead + m_code);
    WriteLine(lead + docNumber());
    blankLines(3);
}

QString Nuvik::item(const Item& it)
{
    // The widths 5 + 10 + 2 + 50 + 1 + 13 + 1 + 18 make 100 columns, which is why lines without an
    // item put Spaces(100) before the counterfoil.
    return c15 + Spaces(5) + R(A(it.qty), 10) + QStringLiteral("  ") + L(it.name.left(50), 50) + QStringLiteral(" ") +
           R(A(it.rate), 13) + QStringLiteral(" ") + R(A(it.amount), 18) + counterfoilAt(m_bodyLines);
}

void Nuvik::fillBody()
{
    for (; m_bodyLines < capacity(); ++m_bodyLines)
        WriteLine(c15 + Spaces(100) + counterfoilAt(m_bodyLines));
}

QString Nuvik::carry(const QString& caption) const
{
    return c15 + Spaces(5) + R(caption + A(m_runQty), 10) + QStringLiteral("  ") + Spaces(50) + QStringLiteral(" ") +
           R(caption, 13) + QStringLiteral(" ") + R(A(m_runAmt), 18);
}

void Nuvik::pageBreak()
{
    WriteLine(carry(QStringLiteral("C/F ")));
    WriteLine(c15 + Spaces(100) + counterfoil(A(m_netTotal)));
    blankLines(5);
    WriteLine(c15 + pageNoText(98));
    nextPage();
    customerBlock();
    WriteLine(carry(QStringLiteral("B/F ")));
    // The B/F line is the first of the new body, so the count goes on from 1.
    m_bodyLines = 1;
}

void Nuvik::footer()
{
    const QString inWords = words(m_netTotal);
    const double disc = docAmount("DiscVal");
    // The "_" marks words that go on in the next line, which has room for 62 more characters
    // beside a discount and 77 without one.
    WriteLine(c15 + Spaces(11) + L(inWords.left(65), 65) +
              (inWords.size() > 65 ? QStringLiteral("_") : QStringLiteral(" ")) + Spaces(5) + R(A(m_runAmt), 18));
    if (disc > 0)
        WriteLine(c15 + Spaces(5) + L(inWords.mid(65, 62), 62) + R(QStringLiteral("Disc : "), 15) + R(A(disc), 18) +
                  counterfoil(A(m_netTotal)));
    else
        WriteLine(c15 + Spaces(5) + L(inWords.mid(65, 77), 77) + Spaces(18) + counterfoil(A(m_netTotal)));
    // Writes its line even when the amount is not above zero, so that the net amount below keeps
    // its place on the form.
    auto charge = [this](const QString& lead, const char* caption, const char* column) {
        const double v = docAmount(column);
        WriteLine(lead + Spaces(67) + (v > 0 ? R(QString::fromLatin1(caption), 15) + R(A(v), 18) : QString()));
    };
    charge(c15, "STax : ", "STaxVal");
    charge(QString(), "Add Other : ", "AddOthVal");
    charge(QString(), "Less Other : ", "LessOthVal");
    WriteLine();
    WriteLine(Spaces(82) + R(A(m_netTotal), 18));
    WriteLine(c15 + (m_pageNo > 1 ? pageNoText(98) : Spaces(98)));
    writeBottomMargin(m_marginLine);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Nuvik>(st, req); }

}  // namespace MdlRetlNuvik
