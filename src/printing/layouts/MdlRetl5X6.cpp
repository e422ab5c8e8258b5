/*
 * Prints a narrow cash, card or credit memo with condensed item lines and fixed terms of sale at
 * the foot. print() first gathers customer, memo title and salesman, since the header prints the
 * first two on each page and the footer the third. It then sets the totals and passes the items to
 * writeItems, which gets item() and pageBreak() as callbacks. The footer's length, the page
 * break's length and the number added to m_fixed depend on each other and have to be changed
 * together.
 */
#include "printing/layouts/MdlRetl5X6.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/TextBillEngine.h"

#include <QSqlQuery>

namespace MdlRetl5X6 {

namespace {

using namespace RetailBill;
using LibFun01::Spaces;

class Retl5X6 : public Job {
public:
    explicit Retl5X6(AppState& st) : Job(st, QStringLiteral("Retl5X6.txt")) {}

protected:
    void print() override;

private:
    void header(bool firstPage);
    QString item(const Item& it) const;
    QString carry(const QString& caption) const;
    void pageBreak();
    void footer();

    QString m_title;
    QString m_customer;
    QString m_salesman;
};

void Retl5X6::print()
{
    // 8 header lines and 15 footer lines, counting one for messageLine and leaving out the bottom
    // margin.
    m_fixed += 23;
    startPage();
    // The customer's name comes from a separate connection that may not be there. Without it, or
    // without a matching row, the name stays empty and the Customer line is printed with its
    // caption alone.
    if (m_st.gcnCnt) {
        QSqlQuery q = m_st.gcnCnt->exec(QStringLiteral("Select FName, MName, LName from CNTMst where CNTId = ?"),
                                        {m_doc.value(QStringLiteral("CNTId"))}, QStringLiteral("Printing"));
        if (q.next())
            m_customer = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') +
                         q.value(2).toString();
    }
    const QString type =
        LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select ActGrpType from ActGrpMst where ActGrpId = ?"),
                            {m_doc.value(QStringLiteral("Grp1Id"))})
            .toString()
            .trimmed()
            .toUpper();
    // The account group's type decides the title after trimming and upper-casing, so " bank "
    // gives CARD MEMO. Any other type, and an empty one, gives CREDIT MEMO.
    m_title = type == QLatin1String("CASH")   ? QStringLiteral("CASH MEMO")
              : type == QLatin1String("BANK") ? QStringLiteral("CARD MEMO")
                                              : QStringLiteral("CREDIT MEMO");
    m_salesman = accountName(m_doc.value(QStringLiteral("SManId")));
    header(true);
    // The running sums must be at zero before writeItems starts, as the carry lines and the
    // footer's quantity are printed from them.
    m_runQty = 0;
    m_runAmt = 0;
    m_discTotal = docAmount("DiscVal");
    // The net amount is built from the document's charges: TOTVal 500, DiscVal 50, STaxVal 20 and
    // no others give 470.
    m_netTotal = -docAmount("DiscVal") + docAmount("STaxVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                 docAmount("TOTVal") + docAmount("SurVal") + docAmount("RoundUp");
    // The six spaces match the columns before the name in item(): two blanks, three for the serial
    // number and one blank. The width of 43 has to agree with the cut made there.
    writeItems(
        43, [this](const Item& it) { return item(it); }, c15 + Spaces(6), [this] { pageBreak(); });
    footer();
}

void Retl5X6::header(bool firstPage)
{
    // The continuation header stands one column further in.
    const QString lead = firstPage ? QStringLiteral(" ") : QStringLiteral("  ");
    WriteLine(companyNameLine(48));
    WriteLine(c18 + C(m_st.gstrCompAdd1 + QStringLiteral(", ") + m_st.gstrCompAdd2, 48));
    WriteLine(c18 + C(m_st.gstrCompCity + QStringLiteral(" - ") + m_st.gstrCompPin + QStringLiteral("  Ph: ") +
                          m_st.gstrCompPhone + QStringLiteral(", ") + m_st.gstrCompExtra2,
                      48));
    // The title field is 11 columns wide, exactly the length of CREDIT MEMO, the longest title;
    // the two shorter ones, of 9 characters, are centred in it.
    WriteLine(lead + QStringLiteral("Bill No.:") + L(docNumber(), 10) + C(m_title, 11) + QStringLiteral(" Date: ") +
              docDate());
    WriteLine(lead + QStringLiteral("Customer : ") + m_customer);
    WriteLine(Rule50());
    const QString b = QStringLiteral(" ");
    WriteLine(c18 + QStringLiteral(" Sr ") + L(QStringLiteral("PARTICULARS"), 25) + b + R(QStringLiteral("QTY"), 4) +
              b + R(QStringLiteral("RATE"), 6) + b + R(QStringLiteral("AMOUNT"), 7));
    WriteLine(c18 + Rule50());
}

QString Retl5X6::item(const Item& it) const
{
    const QString b = QStringLiteral(" ");
    return c15 + QStringLiteral("  ") + R(b + QString::number(m_serial), 3) + b + L(it.name.left(43), 43) + b +
           R(A(it.qty), 8) + b + R(A(it.rate), 11) + b + R(A(it.amount), 12);
}

// The widths 27, 7 and 15 are used again for the footer's total line, so the quantity and amount
// of both stand in the same columns.
QString Retl5X6::carry(const QString& caption) const { return R(caption, 27) + R(A(m_runQty), 7) + R(A(m_runAmt), 15); }

void Retl5X6::pageBreak()
{
    WriteLine(c18 + Rule50());
    WriteLine(carry(QStringLiteral(" C/F ")));
    WriteLine(Rule50());
    WriteLine(pageNoText(48));
    // The four lines above and these 11 make 15, as many as the footer takes, so a broken page is
    // as long as the last one.
    blankLines(11);
    nextPage();
    header(false);
    WriteLine(carry(QStringLiteral(" B/F ")));
    // The B/F line counts as the first body line of the new page.
    m_bodyLines = 1;
}

void Retl5X6::footer()
{
    const QString inWords = words(m_netTotal);
    // The discount is named only when it is above zero, and it shares the 27-column caption field
    // with the word Total.
    const QString discount =
        m_discTotal > 0 ? QStringLiteral("Discount: ") + A(m_discTotal) + QStringLiteral(" ") : QString();
    WriteLine(c18 + Rule50());
    // The amount here is the net total with discount and charges worked in, so it can differ from
    // the sum of the item amounts that the carry lines show.
    WriteLine(R(discount + QStringLiteral(" Total: "), 27) + R(A(m_runQty), 7) + R(A(m_netTotal), 15));
    WriteLine(Rule50());
    WriteLine(QStringLiteral("  ") + c15 + wordsHead(inWords, 80));
    // Characters 81 to 160 of the words; the line is written even if it holds no text, because the
    // footer's length is part of the fixed count.
    WriteLine(QStringLiteral("  ") + c15 + inWords.mid(80, 80));
    messageLine();
    WriteLine(c15 + QStringLiteral(". Goods once sold will not be taken back."));
    WriteLine(c15 + QStringLiteral(". No Complaint will be satlled without bill."));
    WriteLine(c15 + QStringLiteral(". No Guarantee of cloth/ Dry clean is recommended."));
    WriteLine(c15 + QStringLiteral(". Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction."));
    WriteLine(c15 + QStringLiteral(". E & O.E."));
    WriteLine(c15 + QStringLiteral("  ") + L(m_st.gstrSSTNo, 25) + QStringLiteral(" ") + L(m_st.gstrCSTNo, 25) +
              QStringLiteral("     ") + QStringLiteral("Authorised Signature"));
    WriteLine(c18 + QStringLiteral("  Salesman Name : ") + m_salesman);
    WriteLine(c18 + Rule50());
    // The page number appears only if the bill ran over more than one page.
    WriteLine(c15 + kCreditLine + (m_pageNo > 1 ? pageNoText(27) : QString()) + c18);
    blankLines(m_bottom);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Retl5X6>(st, req); }

}  // namespace MdlRetl5X6
