/*
 * Fills a pre-printed form with values at fixed columns, and can follow the sold items with the
 * goods returned against the bill. print() writes the items, then calls fillBody, which inserts
 * the return block before the base class fills up the page. The footer comes last because the
 * return block still changes m_netTotal. m_returning marks the time from which items belong to the
 * return, and count() behaves differently from then on.
 */
#include "printing/layouts/MdlPrintBrisel.h"

#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/TextBillEngine.h"
#include "printing/mdlTextPrint.h"

#include <QSqlQuery>

namespace {

using namespace RetailBill;
using LibFun01::Spaces;

class Brisel : public Job {
public:
    Brisel(AppState& st, bool withReturn) : Job(st, QStringLiteral("BriselBill.txt")), m_withReturn(withReturn) {}

protected:
    void print() override;
    void count(const Item& it) override;
    void fillBody() override;

private:
    void header();
    QString unitOf(const Item& it) const;
    QString item(const Item& it);
    void items(const QList<Item>& list);
    QString carry(const QString& caption) const;
    void pageBreak();
    void returnBlock();
    void footer();

    bool m_withReturn;
    // Set by returnBlock just before the returned items are written and not cleared afterwards.
    bool m_returning = false;
    QString m_party;
    QString m_salesman;
};

void Brisel::print()
{
    // The header takes 9 lines and the footer 3, or 4 with the salesman's line, which gives 12 or
    // 13 before the bottom margin.
    m_fixed += m_withReturn ? 13 : 12;
    m_party = accountName(m_doc.value(QStringLiteral("CNTId")));
    if (m_withReturn)
        m_salesman = accountName(m_doc.value(QStringLiteral("SManId")));
    m_discTotal = docAmount("DiscVal");
    m_netTotal = -docAmount("DiscVal") + docAmount("STaxVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                 docAmount("TOTVal") + docAmount("SurVal") + docAmount("RoundUp");
    startPage();
    header();
    items(readItems());
    fillBody();
    footer();
}

// Sold items are counted by the base class. A returned item lowers the running amount instead, so
// a C/F line inside the return block shows sales less goods taken back: 500 sold and 120 returned
// carries 380. The running quantity is left alone.
void Brisel::count(const Item& it)
{
    if (!m_returning) {
        Job::count(it);
        return;
    }
    m_netTotal -= it.amount;
    m_runAmt -= it.amount;
}

// The return block comes before the filling lines of the last page.
void Brisel::fillBody()
{
    // The m_returning test keeps the return from being printed a second time if this is called
    // again after the block has started.
    if (m_withReturn && !m_returning)
        returnBlock();
    Job::fillBody();
}

void Brisel::header()
{
    WriteLine(c18 + Spaces(43) + docNumber());
    WriteLine(c18 + Spaces(39) + docDate(QStringLiteral("dd-MM-yyyy")));
    // The blank lines move the paper past the form's own print, so their number fixes where the
    // next value lands.
    blankLines(2);
    // Cut where the form ends, 50 columns.
    WriteLine(c18 + Spaces(22) + m_party.left(28));
    blankLines(4);
}

QString Brisel::unitOf(const Item& it) const
{
    QString unit = unitName(it.row.value(QStringLiteral("UnitId")));
    // Only the bill with returns falls back on the product's first unit from PrdMst when the item
    // has no unit name of its own.
    if (unit.isEmpty() && m_withReturn)
        unit =
            unitName(LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select PrdUnit1Id from PrdMst where PrdId = ?"),
                                         {it.row.value(QStringLiteral("PrdId"))}));
    return unit;
}

QString Brisel::item(const Item& it)
{
    const QString b = QStringLiteral(" ");
    // The fields add up to 85 columns: 3 + 3 + 1 + 32 + 1 + 15 + 1 + 14 + 1 + 14. Quantity and
    // unit share the 15-column field, and the name is cut to 30 inside its 32. The first 7 columns
    // equal the indent passed to writeItemList.
    return c15 + Spaces(3) + L(QString::number(m_serial), 3) + b + L(it.name.left(30), 32) + b +
           R(A(it.qty) + b + unitOf(it), 15) + b + R(A(it.rate), 14) + b + R(A(it.amount), 14);
}

void Brisel::items(const QList<Item>& list)
{
    writeItemList(
        list, 32, [this](const Item& it) { return item(it); }, c15 + Spaces(7), [this] { pageBreak(); }, 30);
}

QString Brisel::carry(const QString& caption) const { return c15 + Spaces(55) + L(caption, 15) + R(A(m_runAmt), 15); }

void Brisel::pageBreak()
{
    WriteLine();
    WriteLine(carry(QStringLiteral("C/F")));
    // Together with the empty line and the C/F line this takes 3 or 4 lines, the same as the
    // footer, so the next page's values meet their places on the form.
    blankLines(m_withReturn ? 2 : 1);
    nextPage();
    header();
    WriteLine(carry(QStringLiteral("B/F")));
    m_bodyLines = 1;
}

void Brisel::returnBlock()
{
    const long long returnId = qint64(LibFun01::Val(m_doc.value(QStringLiteral("LinkId"))));
    QSqlQuery q =
        m_st.gcnYear->exec(QStringLiteral("Select * from SP where SPId = ?"), {returnId}, QStringLiteral("Printing"));
    // A LinkId of 0 or one without an SP record means no return: nothing is printed, and
    // m_returning stays false.
    if (returnId == 0 || !q.next())
        return;
    const auto charge = [&q](const char* column) { return TextBill::Number(q.record(), column); };
    m_netTotal -= charge("STaxVal") + charge("AddOthVal") - charge("LessOthVal") + charge("TOTVal") + charge("SurVal") +
                  charge("RoundUp") - charge("DiscVal");
    const QList<Item> returned = readItems(returnId);
    // The two heading lines need at least one item below them on the same page. With a capacity of
    // 20, a page holding 18 lines is filled up and broken, while one holding 17 still has room for
    // both headings and one item.
    if (m_bodyLines >= capacity() - 2) {
        blankLines(capacity() - m_bodyLines);
        pageBreak();
    }
    WriteLine(c18 + C(QString(20, QLatin1Char('-')), 50));
    WriteLine(C(QStringLiteral("    Sales Return    "), 50));
    // These two lines are written directly, not through the item writer, so they are added to the
    // body count by hand.
    m_bodyLines += 2;
    m_returning = true;
    // The returned goods are numbered from 1 again.
    m_serial = 1;
    items(returned);
}

void Brisel::footer()
{
    // The words of the amount as printed, so that figures and words agree.
    const QString inWords = mdlTextPrint::KvToWords(LibFun01::Val(A(m_netTotal)), mdlTextPrint::kIndianWords);
    WriteLine(c15 + R(QStringLiteral("Discount : "), 70) + R(A(m_discTotal), 15));
    // The words are split into two pieces of 45 characters, the first sharing its line with the
    // net amount: 10 + 45 + 15 + 15 = 85 columns. Words beyond 90 characters are cut.
    WriteLine(c15 + Spaces(10) + L(inWords.left(45), 45) + Spaces(15) + R(A(m_netTotal), 15));
    WriteLine(c15 + Spaces(10) + L(inWords.mid(45, 45), 45));
    if (m_withReturn)
        WriteLine(c15 + Spaces(60) + L(m_salesman.left(20), 20));
    writeBottomMargin(c18);
}

}  // namespace

namespace MdlPrintBrisel {

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Brisel>(st, req, false); }

}  // namespace MdlPrintBrisel

namespace MdlBriselSNR {

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Brisel>(st, req, true); }

}  // namespace MdlBriselSNR
