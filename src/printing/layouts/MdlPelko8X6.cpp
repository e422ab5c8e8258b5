/*
 * Prints sales bills as tax invoices by replacing the sales header, item line, page break and
 * footer of the inherited 8x6 bill. salesHeader() opens the document, count() adds up gross and
 * litres item by item, salesPageBreak() carries the running totals onto a new page, and
 * salesFooter() prints the sums beside the certificate. Page filling rests on declared line
 * counts, so headerLines(), footerLines() and breakBlankLines() must agree with what the methods
 * really write.
 */
#include "printing/layouts/MdlPelko8X6.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "printing/layouts/TextBillEngine.h"

#include <QSqlQuery>

namespace MdlPelko8X6 {

using namespace RetailBill;
using LibFun01::Spaces;
using TextBill::Rule;

namespace {

// salesFooter() prints this in six pieces of 80 characters, so up to 480 fit and anything longer
// would be cut off without notice.
const QString kCertificate = QStringLiteral("I /We hereby certify that my/our registration  certificate under"
                                            "the Maharashtra Value Added  Tax Act 2005 is in force on the date "
                                            "on which the sale of goods specified in this Tax Invoice made by me/us"
                                            "and that the transaction of sale covered by this tax invoice has beed "
                                            "effected by me/us and it shall be accounted for in the turnover of sales "
                                            "while filling of return and the due tax. If any, payable on the sale has "
                                            "been paid or shall be paid.");

// The quantity and litre totals as plain numbers in a field of `width`.
QString plainField(double value, int width) { return TextBill::PlainNumber(value).left(width).leftJustified(width); }

}  // namespace

// The 52 characters here and the fields of 42 and 43 on the footer's last line make up its 137
// condensed columns; a longer text would push that line over.
const QString kSecondCreditLine = QStringLiteral("  KvTrade retail billing (www.korvane.in 020-256789)");

TaxInvoice8X6::TaxInvoice8X6(AppState& st) : Bill8X6(st, QStringLiteral("Dunmo8X6.txt")) {}

// Every page holds 36 lines: a return's first page has the 8-line header of
// the plain bill, its later pages the tax-invoice header.
int TaxInvoice8X6::fixedLines(bool firstPage) const
{
    // The conditional applies to the header alone and the footer is added to either result: a
    // return's first page takes 8+15=23 lines, other pages 12+15=27 unless a subclass overrides
    // the counts.
    return (firstPage && kind() == 11 ? 8 : headerLines()) + footerLines();
}

// Runs once for a document. Later pages call taxHeader() directly, so startTotals() is not
// repeated in the middle of a bill.
void TaxInvoice8X6::salesHeader()
{
    startPage();
    m_party = accountName(m_doc.value(QStringLiteral("CNTId")));
    startTotals();
    taxHeader();
}

void TaxInvoice8X6::taxHeader()
{
    AppState& s = m_st;
    // Double-width characters take two columns each, so a name of n characters is centred in 80
    // columns by 40-n blanks: 20 characters get 20 blanks before them.
    WriteLine(Spaces(40 - int(s.gstrCompName.size())) + c14 + s.gstrCompName);
    WriteLine(c18 + C(s.gstrCompAdd1 + QStringLiteral(" ") + s.gstrCompAdd2, 80));
    WriteLine(C(s.gstrCompCity + QStringLiteral("-") + s.gstrCompPin + QStringLiteral(", ") + s.gstrCompState +
                    QStringLiteral(", ") + s.gstrCompExtra1 + QStringLiteral(". Phone: ") + s.gstrCompPhone +
                    QStringLiteral(", ") + s.gstrCompExtra2,
                80));
    WriteLine(Rule());
    WriteLine(c14 + C(QStringLiteral("TAX INVOICE"), 40));
    const QString name = accountName(m_doc.value(QStringLiteral("CNTId")));
    WriteLine(QStringLiteral("  ") + L(QStringLiteral("M/s. ") + name, 32) + QStringLiteral(" Bill No : ") +
              L(docNumber(), 10) + QStringLiteral("   ") + QStringLiteral(" D.C. No.: ") + doc("DcNo"));
    QSqlQuery buyer = s.gcnMst->exec(QStringLiteral("Select MAdd1, MCity, CSTNo, BSTNo from ActDet where ActId = ?"),
                                     {m_doc.value(QStringLiteral("CNTId"))}, QStringLiteral("Printing"));
    const bool found = buyer.next();
    // With or without a buyer row the left cell is 34 columns wide, which keeps the bill details
    // on the right in place. Without a row, value() gives an invalid variant whose empty text is
    // not used.
    auto field = [&](const QString& text) { return found ? QStringLiteral("  ") + L(text, 32) : Spaces(34); };
    const QString dash = QStringLiteral("dd-MM-yyyy");
    WriteLine(field(buyer.value(0).toString()) + QStringLiteral(" Date    : ") + docDate(dash) + QStringLiteral("   ") +
              QStringLiteral(" D.C.Date: ") +
              (doc("DcNo").isEmpty() ? QString() : Date(m_doc.value(QStringLiteral("DcDate")), dash)));
    const QDate date = toDate(m_doc.value(QStringLiteral("DocDate")));
    WriteLine(field(buyer.value(1).toString()) + QStringLiteral(" Due Date: ") +
              Date(date.addDays(int(docAmount("DueDays"))), dash) + QStringLiteral("   ") +
              QStringLiteral(" Truck No: ") + L(doc("DispThrough"), 10));
    // Either branch writes exactly one line, keeping the header at 12, and both put 58 columns
    // before the destination label.
    if (found)
        WriteLine(
            QStringLiteral("  ") +
            L(QStringLiteral("CST:") + buyer.value(2).toString() + QStringLiteral(" BST:") + buyer.value(3).toString(),
              32) +
            Spaces(21) + QStringLiteral("   ") + QStringLiteral(" Destination: ") + L(doc("Destination"), 10));
    else
        WriteLine(Spaces(55) + QStringLiteral("   ") + QStringLiteral(" Destinatn: ") + L(doc("Destination"), 10));
    WriteLine(Rule());
    WriteLine(taxHeads());
    WriteLine(c18 + Rule());
}

// The caption widths match the fields of itemText(), 77 columns in each; a subclass that changes
// the item line needs its own captions.
QString TaxInvoice8X6::taxHeads() const
{
    const QString b = QStringLiteral(" ");
    return c18 + QStringLiteral("  Sr ") + L(QStringLiteral("PARTICULARS"), 30) + b + R(QStringLiteral("QTY"), 6) + b +
           L(QStringLiteral("UNIT"), 4) + b + R(QStringLiteral("LTR"), 7) + b + R(QStringLiteral("RATE"), 8) + b +
           R(QStringLiteral("AMOUNT"), 12);
}

// The amount is quantity times rate, the same product count() adds to m_gross, so the printed
// lines add up to the footer's Total before discount. The name is cut at the 30 characters that
// nameWidth() reports.
QString TaxInvoice8X6::itemText(const Item& item)
{
    const QString b = QStringLiteral(" ");
    return b + R(QString::number(m_serial), 3) + b + L(item.name.left(30), 30) + b + R(A(item.qty), 6) + b +
           L(unitName(item.row.value(QStringLiteral("UnitId"))), 4) + b + R(A(TextBill::Number(item.row, "Qty2")), 7) +
           b + R(A(item.rate), 8) + b + R(A(item.qty * item.rate), 12);
}

void TaxInvoice8X6::count(const Item& item)
{
    Job::count(item);
    m_gross += item.qty * item.rate;
    m_litres += TextBill::Number(item.row, "Qty2");
}

// The carried-forward block takes three lines, the blank ones and the page number: 3+11+1=15, the
// same as the footer, so broken and last pages come out equally long. A subclass with another
// footer height must adjust breakBlankLines() with it.
bool TaxInvoice8X6::salesPageBreak()
{
    WriteLine(c18 + Rule());
    WriteLine(carryLine(QStringLiteral(" C/F ")));
    WriteLine(Rule());
    blankLines(breakBlankLines());
    WriteLine(c15 + Spaces(45) + pageNoText(57) + c18);
    nextPage();
    taxHeader();
    WriteLine(carryLine(QStringLiteral(" B/F ")));
    // The brought-forward line already takes one body line of the new page.
    m_bodyLines = 1;
    // Worked out again because a return's first page counts a header of 8 lines, while the pages
    // after it carry the one of 12.
    m_fixed = m_top + m_bottom + fixedLines(false);
    return true;
}

QString TaxInvoice8X6::taxLabel() const
{
    const QString type = doc("STaxType");
    if (type == QLatin1String("1"))
        return QStringLiteral("VAT ") + doc("STaxRate").trimmed() + QStringLiteral(" %");
    if (type == QLatin1String("2"))
        return QStringLiteral("CST");
    if (type == QLatin1String("3"))
        return QStringLiteral("LST");
    if (type == QLatin1String("4"))
        return QStringLiteral("RST");
    // Another type has no label of its own: nothing is carried from an earlier print.
    return {};
}

// The tax label stands in only when CapSet has no row; a row with an empty caption prints as
// empty.
QString TaxInvoice8X6::extraCaption() const
{
    QSqlQuery q = m_st.gcnSet->exec(QStringLiteral("Select FldCap3 from CapSet where NewId = ? And DocId = 7"),
                                    {m_st.gintNewId}, QStringLiteral("Printing"));
    return q.next() ? q.value(0).toString() : taxLabel();
}

QString TaxInvoice8X6::headLine(const char* column) const
{
    // A column name cannot be a bound parameter, so it is placed in the SQL text; salesFooter()
    // passes the literals Line1 and Line2.
    return LibFun01::GetScalar(
               *m_st.gcnSet,
               QStringLiteral("Select %1 from RptHead where NewId = ? and DocId = 7").arg(QLatin1String(column)),
               {m_st.gintNewId})
        .toString();
}

// Writes 15 lines before the bottom margin, the number footerLines() declares. The empty line and
// the certificate's last piece count too, so none may be dropped when it has nothing to show.
void TaxInvoice8X6::salesFooter()
{
    auto piece = [](int k) {
        return c18 + QStringLiteral("  ") + c15 + L(kCertificate.mid(80 * (k - 1), 80), 80) + QStringLiteral("  ");
    };
    const QString b = QStringLiteral(" ");
    WriteLine(c18 + Rule());
    WriteLine(piece(1) + c18 + QStringLiteral(" Total        :") + R(A(m_gross), 12));
    WriteLine(piece(2) + c18 + b + L(QStringLiteral("Discount     :"), 14) + R(A(m_discTotal), 12));
    WriteLine(piece(3) + c18 + b + L(taxLabel(), 14) + R(A(docAmount("STaxVal")), 12));
    WriteLine(piece(4) + c18 + b + L(extraCaption(), 14) + R(A(docAmount("AddOthVal")), 12));
    WriteLine(piece(5) + c18 + b + L(QStringLiteral("Net Amount   :"), 14) + R(A(m_netTotal), 12));
    WriteLine(piece(6) + c18);
    WriteLine(c18 + Rule());
    WriteLine(c18 + QStringLiteral("  ") + c15 + L(m_st.gstrCSTNo, 37) + QStringLiteral("   ") + L(m_st.gstrSSTNo, 37) +
              QStringLiteral("  "));
    WriteLine(c18 + QStringLiteral("  Total:Qty=") + plainField(m_runQty, 6) + QStringLiteral(",Ltr=") +
              plainField(m_litres, 7) + R(QStringLiteral("For ") + m_st.gstrCompName, 45));
    WriteLine();
    WriteLine(c18 + Spaces(19) + L(headLine("Line1"), 33));
    WriteLine(c18 + QStringLiteral("  ") + QStringLiteral("Customer's Sign: ") + L(headLine("Line2"), 33) +
              QStringLiteral("     Authorised Signatory"));
    WriteLine(c18 + Rule());
    // The page number keeps to the 137 condensed columns of the line, so the
    // printer does not wrap it onto a line of its own.
    WriteLine(c15 + kSecondCreditLine + R(QStringLiteral("E. & O.E."), 42) +
              (m_pageNo > 1 ? pageNoText(43) : QString()) + c18);
    blankLines(m_bottom);
}

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<TaxInvoice8X6>(st, req); }

}  // namespace MdlPelko8X6
