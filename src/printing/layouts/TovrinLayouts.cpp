// The two Tovrin layouts: one set of blocks on an 80- or a 50-column form.
#include "printing/layouts/SecondFamilyBlocks.h"
#include "printing/layouts/mdlTovrin5X6.h"
#include "printing/layouts/mdlTovrin8X6.h"

#include "core/LibFun01.h"

namespace {

using namespace TextBill;

const QString kLabel = QStringLiteral("(Printing) ");

// Takes the form as an argument because it runs before the base class is built, when m_narrow has
// no value yet.
Params params(bool narrow)
{
    Params p = SecondFamilyParams(narrow ? QStringLiteral("Tovrin5X6.txt") : QStringLiteral("Tovrin8X6.txt"), 20, 5);
    p.breakRuleWidth = narrow ? 50 : 80;
    p.pageNoBlanks = narrow ? 16 : 45;  // the narrow page number ends at 81 condensed columns
    return p;
}

// PrintDetails has to run before PrintRFooter: it zeroes the totals at the start of the body,
// carryLine prints them at a page break, and PrintRFooter works the net amount out of them.
class Tovrin : public SecondFamily {
public:
    Tovrin(AppState& st, bool narrow) : SecondFamily(st, params(narrow), kLabel), m_narrow(narrow) {}

protected:
    void PrintRHeadS() override;
    void PrintDetails() override;
    void PrintRFooter() override;
    QString carryLine(const QString& caption) const override;
    // On the narrow form the older kinds' 80-column blocks print condensed,
    // over this layout's own column captions.
    void PrintRHeadSR() override
    {
        // The qualified call reaches the base block; an unqualified one would come back to this
        // override without end. The same holds for the overrides below that use olderBlock.
        olderBlock([this] { SecondFamily::PrintRHeadSR(); });
    }
    void PrintRheadG() override
    {
        olderBlock([this] { SecondFamily::PrintRheadG(); });
    }
    void PrintRHeadD() override
    {
        olderBlock([this] { SecondFamily::PrintRHeadD(); });
    }
    void PrintRHeadP() override
    {
        olderBlock([this] { SecondFamily::PrintRHeadP(); });
    }
    void PrintRFooterGD() override
    {
        olderBlock([this] { SecondFamily::PrintRFooterGD(); });
    }
    QString columnCaptions(bool challan) const override;
    void continuedHeader() override
    {
        olderBlock([this] { SecondFamily::continuedHeader(); });
    }

private:
    // The width is meant for normal pitch, so a rule that follows condensed text needs kNormal in
    // front or it comes out short.
    QString rule() const { return Rule(m_narrow ? 50 : 80); }
    // Lines of the narrow form open condensed with a two-column indent.
    QString lead() const { return m_narrow ? kCondensed + QStringLiteral("  ") : QStringLiteral(" "); }
    QString columns(const QStringList& values) const;
    void writeItem(const QSqlRecord& r, bool more);
    void olderBlock(const std::function<void()>& block)
    {
        if (m_narrow)
            writeCondensed(block);
        else
            block();
    }
    QString captions() const;

    bool m_narrow;
};

// Joins nine fields in the order of captions(), one blank between them. v[0] must come padded to 4
// (narrow) or 5 (wide); the others are fitted here. The narrow widths 4+6+20+4+8+7+5+8+9 give 71,
// the 8 blanks make 79 and the callers' indent of 2 makes 81. The wide form comes to 132 in the
// same way.
QString Tovrin::columns(const QStringList& v) const
{
    const QString b = QStringLiteral(" ");
    if (m_narrow)
        return v[0] + b + L(v[1], 6) + b + L(v[2], 20) + b + L(v[3], 4) + b + L(v[4], 8) + b + L(v[5], 7) + b +
               R(v[6], 5) + b + R(v[7], 8) + b + R(v[8], 9);
    return v[0] + b + L(v[1], 7) + b + L(v[2], 50) + b + L(v[3], 6) + b + L(v[4], 14) + b + L(v[5], 10) + b +
           R(v[6], 8) + b + R(v[7], 10) + b + R(v[8], 12);
}

void Tovrin::PrintRHeadS()
{
    // IssTime is read as the id of the doctor's account: a nonzero number is looked up in ActMst,
    // and zero prints the text in VehNo instead.
    const double doctorId = LibFun01::Val(m_doc.value(QStringLiteral("IssTime")));
    const QString doctor =
        doctorId != 0 ? LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select ActName from ActMst where ActId = ?"),
                                            {qint64(doctorId)})
                            .toString()
                      : docText("VehNo");
    QString term;
    // docId() is the kind whose blocks are used, so a kind mapped to 93 or 210 gets a term too.
    if (docId() == 93 || docId() == 210)
        term = isCashBill() ? QStringLiteral("CASH") : QStringLiteral("CREDIT");
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    WriteLine(rule());
    // Double width ends with the line but condensed stays on, which is why the wide form's next
    // line starts with kNormal.
    WriteLine(kDoubleWidth + kCondensed + QStringLiteral(" ") + m_st.gstrCompName);
    // 32+2+17+1+15+1+11 makes 79 columns. TERM:CREDIT just fills its 11, and longer text is cut.
    const QString add1 = L(m_st.gstrCompAdd1.left(32), 32) + QStringLiteral("  ") +
                         L(QStringLiteral("Inv. No:") + docNoText(), 17) + QStringLiteral(" ") +
                         L(QStringLiteral("Date:") + docDate("DocDate"), 15) + QStringLiteral(" ") +
                         L(QStringLiteral("TERM:") + term, 11);
    WriteLine((m_narrow ? lead() : kNormal + QStringLiteral(" ")) + add1);
    WriteLine(lead() + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") +
              L(QStringLiteral("Pat Name: ") + docText("TPTName"), 45));
    WriteLine(lead() + L(cityText(), 32) + QStringLiteral("  ") + L(QStringLiteral("Dr. Name: ") + doctor, 45));
    WriteLine(lead() + L(phoneText(), 32));
    const QString taxNos = m_st.gstrSSTNo + QStringLiteral(" ") + m_st.gstrCSTNo;
    const QString licence = QStringLiteral("DL No.: ") + m_st.gstrExRegNo;
    const QString carrier = L(QStringLiteral("DEL/TRP.: ") + docText("DispThrough"), 30);
    if (m_narrow) {
        WriteLine(lead() + L(taxNos.left(78), 78));
        WriteLine(lead() + L(licence, 40) + QStringLiteral(" ") + Spaces(8) + carrier);
    } else {
        WriteLine(QStringLiteral(" ") + kCondensed + L(taxNos, 58));
        WriteLine(kNormal + QStringLiteral(" ") + kCondensed + L(licence, 58) + QStringLiteral(" ") + Spaces(30) +
                  carrier);
    }
    WriteLine(kNormal + rule());
    WriteLine(captions());
    WriteLine(kNormal + rule());
}

// Goes through columns() with the indent that writeItem uses, so captions and items stay in line
// when a width changes. The line leaves condensed print on.
QString Tovrin::captions() const
{
    return kCondensed + QStringLiteral("  ") +
           columns({m_narrow ? L(QStringLiteral("SrNo"), 4) : L(QStringLiteral("Sr No"), 5), QStringLiteral("MFR BY"),
                    QStringLiteral("Medicine Name"), QStringLiteral("Unit"), QStringLiteral("Batch No"),
                    m_narrow ? QStringLiteral("Exp.Dt") : QStringLiteral("Exp.Date"), QStringLiteral("Qty"),
                    QStringLiteral("Rate"), QStringLiteral("Amount")});
}

QString Tovrin::columnCaptions(bool challan) const
{
    return m_narrow ? captions() : SecondFamily::columnCaptions(challan);
}

void Tovrin::writeItem(const QSqlRecord& r, bool more)
{
    const QString unit = unitName(r);
    const double qty = Number(r, "Qty");
    const double amount = addGrossLine(r);
    Product p;
    // A failed read is shown and p stays as it was made, so the item line still prints with its
    // quantity and amount.
    Trap(kLabel, [&] { p = product(r); });
    const QString text = p.found ? p.text(QStringLiteral("-"), false, true) : QString();
    const int nameWidth = m_narrow ? 20 : 50;
    // Without a product the wide form cuts the unit to 5, but columns() still pads it to 6, so the
    // columns after it keep their place.
    const int unitWidth = m_narrow ? 4 : (p.found ? 6 : 5);
    WriteLine(kCondensed + QStringLiteral("  ") +
              columns({R(Text(r, "SrNo") + QStringLiteral(" "), m_narrow ? 4 : 5), p.name4.left(m_narrow ? 6 : 7),
                       text.left(nameWidth), unit.left(unitWidth), Text(r, "RgEntNo").left(m_narrow ? 8 : 10),
                       ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MM/yyyy")), FormatAmount(qty),
                       FormatAmount(Number(r, "Rate")), FormatAmount(amount)}));
    ++intLineNo;
    // The rest of the text starts two columns inside the name and ends where the name ends: 16+18
    // equals 14+20 on the narrow form, 18+48 equals 16+50 on the wide one.
    const int piece = m_narrow ? 18 : 48;
    QString rest = text.mid(nameWidth);
    // Text still to come counts as more, so that a page filled here breaks even on the last row.
    isPageBreak(more || !rest.isEmpty());
    // A narrow text of 60 characters prints 20 on the item line, then 18, 18 and 4: four body
    // lines, each counted and tested.
    for (; !rest.isEmpty(); rest = rest.mid(piece)) {
        WriteLine(m_narrow ? lead() + Spaces(14) + L(rest.left(piece), piece)
                           : Spaces(18) + L(rest.left(piece), piece));
        ++intLineNo;
        isPageBreak(more || rest.size() > piece);
    }
}

void Tovrin::PrintDetails()
{
    dblTotQty = 0;
    dblTotFree = 0;
    dblTotAmt = 0;
    const QList<QSqlRecord> rows = readLines(kLabel);
    for (qsizetype i = 0; i < rows.size(); ++i)
        writeItem(rows[i], i + 1 < rows.size());
    // Runs also when readLines gave no rows, so the footer keeps its place on the form.
    fillBody();
}

// The caption decides the kind of line: one that contains B/F brings totals forward, anything else
// is taken as C/F.
QString Tovrin::carryLine(const QString& caption) const
{
    // The narrow form's carry lines stand under its own Qty and Amount.
    if (m_narrow) {
        const QString lead = kCondensed + QStringLiteral("  ");
        // 49+5+1+5 reaches column 60, as 55+5 does in the C/F line below, so the amount stands in
        // the same place on both.
        if (caption.contains(QLatin1String("B/F")))
            return lead + R(caption, 49) + R(FormatAmount(dblTotQty), 5) + QLatin1Char(' ') +
                   R(FormatAmount(dblTotFree), 5) + Spaces(10) + R(FormatAmount(dblTotAmt), 9);
        return lead + R(caption, 55) + R(FormatAmount(dblTotQty), 5) + Spaces(10) + R(FormatAmount(dblTotAmt), 9);
    }
    if (caption.contains(QLatin1String("B/F")))
        return carryTotals(caption);
    // 100 is what stands before Qty in an item line: the indent of 2 and 98 of fields and blanks.
    // The caption text is fixed here, whatever was passed.
    return kCondensed + R(QStringLiteral(" C/F   "), 100) + R(FormatAmount(dblTotQty), 8) + Spaces(12) +
           R(FormatAmount(dblTotAmt), 12);
}

void Tovrin::PrintRFooter()
{
    const QString tax = TaxWord(docText("STaxType"));
    // With a gross of 1000, discount 50, tax 120, 10 added and 5 taken off, the net is 1075.
    dblNetAmt =
        dblTotAmt - docAmount("DiscVal") + docAmount("STaxVal") + docAmount("AddOthVal") - docAmount("LessOthVal");
    strAmtWords = AmountInWords(dblNetAmt);
    const auto fa = [this](const char* column) { return FormatAmount(docAmount(column)); };
    WriteLine(kNormal + rule());
    if (m_narrow) {
        WriteLine(lead() + L(QStringLiteral("Discount: "), 12) + R(fa("DiscVal"), 10) + QStringLiteral(" ") +
                  L(tax + QStringLiteral(": "), 12) + R(fa("STaxVal"), 10) + QStringLiteral(" ") +
                  R(QStringLiteral(" Total: "), 8) + R(FormatAmount(dblTotQty), 5) + Spaces(10) +
                  R(FormatAmount(dblTotAmt), 9));
        WriteLine(lead() + L(QStringLiteral("Add Other: "), 12) + R(fa("AddOthVal"), 10) + QStringLiteral(" ") +
                  L(QStringLiteral("Less Other: "), 12) + R(fa("LessOthVal"), 10) + QStringLiteral(" ") +
                  L(QStringLiteral(" Net Amount: "), 12) + QStringLiteral("  ") + kNormal +
                  R(FormatAmount(dblNetAmt), 10));
        WriteLine(kNormal + rule());
        // The words are split at characters 45 and 121 over three lines, which hold 197 characters
        // in all. An empty part still prints its line, so the footer's length does not depend on
        // the amount.
        WriteLine(lead() + QStringLiteral(" Amount Chargable (In Words) : ") + L(strAmtWords.left(45), 47));
        WriteLine(lead() + QStringLiteral(" ") + L(strAmtWords.mid(45, 76), 76));
        WriteLine(lead() + QStringLiteral(" ") + L(strAmtWords.mid(121, 76), 76));
        WriteLine(lead() + QStringLiteral(" ") +
                  L(QStringLiteral("Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction"), 35) +
                  QStringLiteral("  ") + R(m_st.gstrCompName + QStringLiteral("  "), 40));
    } else {
        // Discount and tax print in normal pitch and the totals after them condensed, so the next
        // line has to switch back.
        WriteLine(kNormal + QStringLiteral(" ") + L(QStringLiteral("Discount"), 10) + QStringLiteral(": ") +
                  R(fa("DiscVal"), 10) + QStringLiteral("  ") + L(tax, 10) + QStringLiteral(": ") +
                  R(fa("STaxVal"), 10) + QStringLiteral("  ") + kCondensed + R(QStringLiteral("  Total:  "), 15) +
                  R(FormatAmount(dblTotQty), 9) + Spaces(12) + R(FormatAmount(dblTotAmt), 12));
        WriteLine(kNormal + QStringLiteral(" ") + L(QStringLiteral("Add Other: "), 12) + R(fa("AddOthVal"), 10) +
                  QStringLiteral("  ") + L(QStringLiteral("Less Other: "), 12) + R(fa("LessOthVal"), 10) +
                  QStringLiteral("  ") + L(QStringLiteral("Net Amount: "), 12) + R(FormatAmount(dblNetAmt), 16));
        WriteLine(kNormal + rule());
        WriteLine(QStringLiteral("  Amount Chargable (In Words) : ") + L(strAmtWords.left(45), 47));
        WriteLine(QStringLiteral("  ") + L(strAmtWords.mid(45, 76), 76));
        WriteLine(QStringLiteral("  ") + L(strAmtWords.mid(121, 76), 76));
        WriteLine(jurisdictionLine());
    }
    WriteLine(kNormal + rule());
    // The margin lines carry kNormal too, so the printer is not left condensed for the next job.
    writeBottomMargin(kNormal);
}

}  // namespace

namespace mdlTovrin8X6 {
// The flag alone sets the two layouts apart. PrintWith builds a new Tovrin for the print, so no
// totals carry over from an earlier bill.
void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Tovrin>(st, req, false); }
}  // namespace mdlTovrin8X6

namespace mdlTovrin5X6 {
void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Tovrin>(st, req, true); }
}  // namespace mdlTovrin5X6
