/*
 * Prints a sales invoice as text lines and keeps its own count of body and footer lines to decide
 * where a page ends. The header must run first, because it sets the running count that the page
 * test reads. The details send sold and returned lines through bodyLine and add up quantities,
 * amounts and two tax slabs in member fields, which the footer then prints through footerLine.
 * Both line writers end in isPageBreak, which can close the page with a carry line and start the
 * next one with a new header.
 */
#include "printing/layouts/mdSendra8X6.h"

#include "core/BillAmount.h"
#include "core/Connection.h"
#include "core/LibFun01.h"
#include "printing/BillPrint.h"
#include "printing/layouts/PharmacyFields.h"

#include <QSqlQuery>

namespace mdSendra8X6 {

namespace {

using namespace TextBill;
using BillPrint::SignedText;

const QString kCertificate =
    QStringLiteral("I /We hereby certify that my/our registration certificate under "
                   "B.S.T Act 1959 is in force on the date on which the sale of goods specified in this Tax Invoice .");

// The amount column: the Part's 15 columns would take the caption line to
// 139 condensed columns, past the 8-inch line; an amount never needs more
// than 13.
constexpr int kAmountWidth = 13;

Params params()
{
    return {.fileName = QStringLiteral("Sendra.txt"),
            .salesKinds = {93, 12},
            .olderKinds = false,
            .headFootLines = 13,
            .bottomMarginLine = kNormal};
}

// An invalid date gives an empty string, so a caption such as Due Date prints with nothing after
// it.
QString dashDate(const QVariant& v)
{
    const QDate d = toDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

struct Slab {
    double basic = 0;
    double tax = 0;
};

class Sendra : public Engine {
public:
    explicit Sendra(AppState& st) : Engine(st, params()) {}

protected:
    void PrintRHeadS() override;
    void PrintDetails() override;
    void PrintRFooter() override;

private:
    // The layout's own page accounting: a body line and a footer line.
    void bodyLine(const QString& line);
    void footerLine(const QString& line);
    void isPageBreak();
    void PageBVreakS1();
    QString carry(const QString& caption) const;
    // The item line and its continuation lines; gives the line amount.
    double writeItem(const QSqlRecord& r);

    int intCumLines = 0;
    int intFirstFixedLines = 0;
    int m_pageNo = 0;
    // These sums start at zero with the object and no method resets them, so one object can total
    // one document only.
    double dblTotQty = 0, dblTotFree = 0, dblTotAmt = 0, dblItemCount = 0, dblRetQty = 0, dblRetAmt = 0;
    Slab m_slab5, m_slab125;
};

// The line is written and counted before the page test, so a break falls after it. Challan and
// continuation lines must come through here too, or the page count would run short.
void Sendra::bodyLine(const QString& line)
{
    WriteLine(line);
    ++intLineNo;
    ++intCumLines;
    isPageBreak();
}

// Raises intFixedLines instead of intLineNo, so a footer line takes one from the room left on the
// page, and the footer itself can cause a break.
void Sendra::footerLine(const QString& line)
{
    WriteLine(line);
    ++intFixedLines;
    isPageBreak();
}

// Each call follows a rise of one in intLineNo or intFixedLines, so a sum that starts below the
// page length cannot step over it. At equality the sum is intPageLines, and the second condition
// then asks whether intCumLines is more than a page. With 36 page lines, 22 fixed lines and no
// margins, the 14th body line gives 26 + 14 = 40, which is more than 36, and the page breaks.
void Sendra::isPageBreak()
{
    if (intLineNo == intPageLines - intFixedLines && intLineNo + intFixedLines < intCumLines)
        PageBVreakS1();
}

QString Sendra::carry(const QString& caption) const
{
    return kCondensed + R(caption, 92) + R(FormatAmount(dblTotQty), 6) + QStringLiteral(" ") +
           R(FormatAmount(dblTotFree), 6) + Spaces(17) + R(FormatAmount(dblTotAmt), 10);
}

// Uses WriteLine directly, since bodyLine or footerLine would run the page test again in the
// middle of a break. The page number is printed before PrintRHeadS raises it, and the counters are
// set last because the header puts intLineNo back to 0.
void Sendra::PageBVreakS1()
{
    WriteLine(kNormal + Rule());
    WriteLine(carry(QStringLiteral(" C/F ")));
    WriteLine(kNormal + Rule());
    WriteLine(kCondensed + Spaces(45) + R(QStringLiteral("Page No ") + QString::number(m_pageNo), 57) + kNormal);
    writeBottomMargin(kNormal);
    PrintRHeadS();
    WriteLine(carry(QStringLiteral(" B/F ")));
    intCumLines += 17;
    // Drops the footer lines counted on the closed page, so a break inside the footer does not
    // take their count onto the new one.
    intFixedLines = intFirstFixedLines + 1;
    intLineNo = 1;
}

void Sendra::PrintRHeadS()
{
    if (m_pageNo == 0) {
        intFirstFixedLines = intFixedLines;
        intCumLines = m_top + m_bottom + 26;
    }
    QString name, address, city;
    const long long actId = docId64("Act1Id");
    QSqlQuery q = m_st.gcnMst->exec(QStringLiteral("Select * from ActDet, ActMst where ActMst.ActId = ActDet.ActId "
                                                   "and ActMst.ActId = ?"),
                                    {actId}, QStringLiteral("Party"));
    // Without a matching ActDet row the join returns nothing; the name then comes from actMst
    // alone, and address and city stay blank.
    if (q.next()) {
        const QSqlRecord r = q.record();
        name = Text(r, "ActName");
        address = Text(r, "MAdd1") + QLatin1Char(',') + Text(r, "MAdd2") + QLatin1Char(',') + Text(r, "MAdd3");
        city = Text(r, "MCity");
    } else {
        name = LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("select ActName from actMst where ActID = ?"), {actId})
                   .toString();
    }
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    ++m_pageNo;
    intLineNo = 0;
    const QDate docDate = toDate(m_doc.value(QStringLiteral("DocDate")));
    // The text of DueDays is cut to whole days and added to the document date. An invalid document
    // date leaves this blank, as there is nothing to count from.
    const QString due = docDate.isValid()
                            ? dashDate(docDate.addDays(static_cast<qint64>(LibFun01::Val(docText("DueDays")))))
                            : QString();
    const QString b = QStringLiteral(" ");
    WriteLine(kDoubleWidth + kCondensed + b + m_st.gstrCompName);
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1, 32) + QStringLiteral("  ") +
              L(QStringLiteral("Bill No:") + docText("DocPref") + docText("DocNo"), 17) + b +
              L(QStringLiteral("To,"), 3) + b + L(QStringLiteral("VAT INVOICE"), 12));
    WriteLine(kNormal + b + L(m_st.gstrCompAdd2, 49) + QStringLiteral("  ") + L(name, 45));
    WriteLine(kNormal + b + L(m_st.gstrCompCity + QStringLiteral(" - ") + m_st.gstrCompPin, 32) +
              L(QStringLiteral("Date") + dashDate(m_doc.value(QStringLiteral("DocDate"))), 17));
    WriteLine(kNormal + b +
              L(QStringLiteral("Phone : ") + m_st.gstrCompPhone + QStringLiteral(", ") + m_st.gstrCompExtra2, 32) +
              L(QStringLiteral("Due Date") + due, 17) + L(address, 45));
    WriteLine(kNormal + b + L(QStringLiteral("VAT") + m_st.gstrSSTNo, 32) + QStringLiteral("  ") +
              L(QStringLiteral("Drug Lic:") + m_st.gstrExRegNo, 17) + b + L(city, 15));
    WriteLine(kNormal + Rule());
    WriteLine(kCondensed + L(QStringLiteral(" MFG  "), 5) + L(QStringLiteral("Product"), 40) + b +
              L(QStringLiteral("PKG"), 5) + b + L(QStringLiteral("Batch No"), 10) + b +
              L(QStringLiteral("Exp. Date"), 12) + b + R(QStringLiteral("MRP"), 10) + b + R(QStringLiteral("Qty"), 8) +
              b + R(QStringLiteral("F Qty"), 8) + b + R(QStringLiteral("Rate"), 12) + b + R(QStringLiteral("Tax%"), 5) +
              b + R(QStringLiteral("Amount"), kAmountWidth));
    WriteLine(kNormal + Rule());
}

double Sendra::writeItem(const QSqlRecord& r)
{
    const QString b = QStringLiteral(" ");
    const ProductParts parts = productParts(r);
    const QString text = parts.found ? parts.text123() : QString();
    const double amount = BillAmount::LineAmount(r);
    bodyLine(kCondensed + b + L(parts.name4.left(3), 3) + b + L(text.left(40), 40) + b + L(parts.name2.left(5), 5) + b +
             L(Text(r, "RgEntNo"), 10) + b + L(ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MM/yyyy")), 12) +
             R(FormatAmount(Number(r, "MrpRate")), 10) + b + R(FormatAmount(Number(r, "Qty")), 8) + b +
             R(FormatAmount(Number(r, "Qty1")), 8) + b + R(FormatAmount(Number(r, "Rate")), 12) + b +
             R(PlainNumber(Number(r, "ExRate")) + QStringLiteral("%"), 5) + b + R(FormatAmount(amount), kAmountWidth));
    // The first 40 characters stand in the item line and the rest follows in pieces of 38. A text
    // of 100 characters takes three lines of 40, 38 and 22, and a continuation line may itself end
    // the page.
    for (QString rest = text.mid(40); !rest.isEmpty(); rest = rest.mid(38))
        bodyLine(Spaces(16) + L(rest.left(38), 38));
    return amount;
}

void Sendra::PrintDetails()
{
    const QString order = QStringLiteral("SrNo, LnkDocNo");
    QString strLnkDocNo;
    for (const QSqlRecord& r : readLinesOf(docId64("SpId"), QString(), order)) {
        ++dblItemCount;
        const double rate = Number(r, "ExRate");
        // Both rates have exact binary values, so testing for equality works. A line at another
        // rate still counts in the totals but in neither slab.
        if (rate == 5 || rate == 12.5) {
            Slab& slab = rate == 5 ? m_slab5 : m_slab125;
            slab.basic += BillAmount::LineTaxable(r);
            slab.tax += BillAmount::LineTax(r);
        }
        // A line billed directly holds a blank for its challan.
        const QString lnkDocNo = Text(r, "LnkDocNo").trimmed();
        // The number starts empty, so direct lines at the top of the bill get no challan line.
        // Only neighbouring lines are compared: challans 7, 7, 8, 7 give three challan lines.
        if (lnkDocNo != strLnkDocNo) {
            strLnkDocNo = lnkDocNo;
            bodyLine(kCondensed + QStringLiteral(" ") + L(QStringLiteral("Dc No"), 5) + R(strLnkDocNo, 5) +
                     QStringLiteral(" ") + L(QStringLiteral("DcDate"), 6) + QStringLiteral(" ") +
                     L(dashDate(r.value(QStringLiteral("DCDateNew"))), 10));
        }
        // Added before writeItem because that call may break the page, and the C/F line must
        // include the item just printed. A break on the challan line above carries the earlier
        // items only.
        dblTotQty += Number(r, "Qty");
        dblTotFree += Number(r, "Qty1");
        dblTotAmt += BillAmount::LineAmount(r);
        writeItem(r);
    }
    const long long linkId = docId64("LinkId");
    if (linkId <= 0)
        return;
    bodyLine(kCondensed + QStringLiteral(" ") + L(QStringLiteral("Return Item"), 15) + Rule(65));
    // Returned lines go into their own sums and leave the item count, the slabs and the sold
    // totals as they are.
    for (const QSqlRecord& r : readLinesOf(linkId, QString(), order)) {
        dblRetQty += Number(r, "Qty");
        dblRetAmt += writeItem(r);
    }
}

void Sendra::PrintRFooter()
{
    // Sold lines of 1000, a footer value of 50 and returns of 200 give a net of 850.
    const double net = dblTotAmt + BillAmount::Footer(m_doc) - dblRetAmt;
    const QString words = AmountInWords(net);
    const QString b = QStringLiteral(" ");
    footerLine(kNormal + Rule());
    footerLine(kNormal + L(QStringLiteral("TAX%"), 10) + L(QStringLiteral("Basic"), 10) +
               L(QStringLiteral("TaxAmt"), 10));
    footerLine(kNormal + Rule(30));
    footerLine(kNormal + L(QStringLiteral("5%"), 10) + L(FormatAmount(m_slab5.basic), 10) +
               L(FormatAmount(m_slab5.tax), 10));
    footerLine(kNormal + L(QStringLiteral("12.5%"), 10) + L(FormatAmount(m_slab125.basic), 10) +
               L(FormatAmount(m_slab125.tax), 10));
    footerLine(kNormal + Rule());
    footerLine(kCondensed + b + L(QStringLiteral("Items"), 5) + b + L(SignedText(dblItemCount), 4) + b +
               L(QStringLiteral("Sales Return Qty"), 16) + b + R(SignedText(dblRetQty), 10) + b +
               L(QStringLiteral("Total Qty"), 9) + R(SignedText(dblTotQty), 10));
    footerLine(Rule());
    footerLine(QStringLiteral("  ") + kCondensed + QStringLiteral("In Words:") + L(words.left(80), 80));
    footerLine(QStringLiteral("  ") + kCondensed +
               L(QStringLiteral("Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction"), 45) +
               QStringLiteral("  ") + kNormal + R(m_st.gstrCompName + QStringLiteral("  "), 50));
    footerLine(Rule());
    // The text has 161 characters and position 129 is the end of the word "goods", so the second
    // line takes the other 32. A changed text needs a new cut point, or a word may be split.
    footerLine(kCondensed + QStringLiteral("  ") + L(kCertificate.left(129), 132));
    footerLine(kCondensed + QStringLiteral("  ") + L(kCertificate.mid(129), 132));
    writeBottomMargin(kNormal);
    for (int n = intPageLines - (intFixedLines + intLineNo); n > 0; --n)
        WriteLine(kNormal);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Sendra>(st, req); }

}  // namespace mdSendra8X6
