/*
 * Prints a bill as one unpaged run of text, with a title by document kind, two-column header
 * lines, an item table and a closing block. PrintDetails starts the line count and both sums
 * afresh and the footer reads those sums, so the footer has to come after it. Header lines are
 * built by twoColumns from a left part of 42 columns, while the item table and its totals are 77
 * columns wide. A quotation takes the same path but leaves the footer early, before the terms of
 * sale.
 */
#include "printing/layouts/mdlBillPrintDb.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"
#include "printing/layouts/FirstFamilyBlocks.h"

namespace mdlBillPrintDb {

namespace {

using namespace TextBill;

// The body is padded to this many lines.
constexpr int kBodyLines = 25;
constexpr int kQuotation = 77;

Params params()
{
    Params p;
    p.fileName = QStringLiteral("pur.txt");
    p.readsMargins = false;
    // A quotation prints as a sales bill under its own title.
    p.salesKinds = {7, 12, 77, 93, 210};
    return p;
}

FirstFamilyLabels labels()
{
    return {QStringLiteral("Print RHeadSR "), QStringLiteral("Print RHeadG "), QStringLiteral("Print RHeadD "),
            QStringLiteral("Print RHeadP "), QStringLiteral("Print RFooterGD ")};
}

class BillPrintDb : public FirstFamily {
public:
    explicit BillPrintDb(AppState& st) : FirstFamily(st, params(), labels()) {}

protected:
    void PrintRHeadS() override;
    void PrintDetails() override;
    void PrintRFooter() override;
    QString columnCaptions(bool) const override;
    QString footerTotalLine() const override;

private:
    // The two-column line: a left column of 42, the caption in 18, the
    // separator and the value in 18.
    static QString twoColumns(const QString& leftColumn, const QString& caption, const QString& value,
                              const QString& separator = QStringLiteral(": "));
    static QString leftColumn(const QString& text) { return QStringLiteral("  ") + L(text, 38) + QStringLiteral("  "); }
};

// The flag is ignored, so both cases get the same captions. The widths 5, 40, 7, 12 and 13 add up
// to 77 and match the item lines in PrintDetails.
QString BillPrintDb::columnCaptions(bool) const
{
    return R(QStringLiteral(" Sr "), 5) + L(QStringLiteral("Particulars"), 40) + R(QStringLiteral("Qty"), 7) +
           R(QStringLiteral("Rate"), 12) + R(QStringLiteral("Amount"), 13);
}

// The first 45 columns cover number and name, so the quantity total falls under Qty. PrintRFooter
// in this class writes its own Gross line instead of this one.
QString BillPrintDb::footerTotalLine() const
{
    return R(QStringLiteral("Total : "), 45) + R(FormatAmount(dblTotQty), 7) + R(QStringLiteral("Net Amount : "), 12) +
           R(FormatAmount(dblTotAmt), 13);
}

// The left part must arrive 42 columns wide, since nothing here pads it; 18, 2 and 18 more bring
// the line to 80.
QString BillPrintDb::twoColumns(const QString& leftColumn, const QString& caption, const QString& value,
                                const QString& separator)
{
    return leftColumn + L(caption, 18) + separator + L(value, 18);
}

void BillPrintDb::PrintRHeadS()
{
    const Party p = readParty(QStringLiteral("Print RHeadS "));
    WriteLine();
    // A kind that is not tested here prints no title line, and its head is one line shorter.
    if (docId() == 7)
        WriteLine(Spaces(25) + kDoubleWidth + QStringLiteral("SALES INVOICE"));
    else if (docId() == 12)
        WriteLine(Spaces(25) + kDoubleWidth + QStringLiteral("PURCHASE RETURN"));
    else if (docId() == kQuotation)
        WriteLine(Spaces(25) + kDoubleWidth + QStringLiteral("QUOTATION"));
    WriteLine(Rule());
    WriteLine(companyLine());
    WriteLine(kNormal + twoColumns(leftColumn(m_st.gstrCompAdd1), QStringLiteral("DocNo"), docNumber()));
    WriteLine(twoColumns(leftColumn(m_st.gstrCompAdd2), QStringLiteral("Dated"), docDate("DocDate")));
    WriteLine(twoColumns(leftColumn(cityText()), QStringLiteral("Delivery Note"),
                         docText("DcNo") + QLatin1Char(' ') + docDateIf("DcDate", "DcNo")));
    WriteLine(twoColumns(leftColumn(phoneText()), QStringLiteral("Terms Of Payment"), docText("DueDays")));
    WriteLine(twoColumns(Rule(40) + QStringLiteral("  "), QStringLiteral("Buyer's Order No"), docText("PONo"),
                         QStringLiteral(":  ")));
    WriteLine(
        twoColumns(leftColumn(QStringLiteral("Consignee")), QStringLiteral("Dated"), docDateIf("PODate", "PONo")));
    WriteLine(twoColumns(leftColumn(QStringLiteral(" M/s. ") + p.name), QStringLiteral("Dispatch Doc No"),
                         docText("DispDocNo")));
    const QStringList address = addressLines(p);
    const QStringList captions = {QStringLiteral("Dated"), QStringLiteral("Dispatch Through"),
                                  QStringLiteral("Destination")};
    const QStringList values = {docDateIf("DispDocDate", "DispDocNo"), docText("DispThrough"), docText("Destination")};
    // Without a detail record the left side is 42 blanks, which keeps the captions in place. The
    // address list is indexed only when hasDet is set, and must then hold at least three entries.
    for (int i = 0; i < 3; ++i)
        WriteLine(twoColumns(p.hasDet ? leftColumn(address[i]) : Spaces(42), captions[i], values[i]));
    const QString terms = docText("TermsDelevary");
    WriteLine(twoColumns(Spaces(42), QStringLiteral("Terms of Delivery"), terms.left(18)));
    // The value column holds 18 characters and the rest goes on a line of its own, so terms of 30
    // characters print as 18 and 12. Shorter terms add no line.
    if (terms.size() > 18)
        WriteLine(Spaces(50) + terms.mid(18));
    writeColumnCaptions(false);
}

void BillPrintDb::PrintDetails()
{
    const QList<QSqlRecord> rows = readLines(QStringLiteral("Print Details "));
    // Starts at 1 because it holds the number of the next body line, not the count of lines
    // written.
    intLineNo = 1;
    dblTotAmt = 0;
    dblTotQty = 0;
    for (const QSqlRecord& r : rows) {
        const QString name = productName(r);
        const double qty = Number(r, "Qty");
        const double rate = Number(r, "Rate");
        const double amount = BillAmount::LineAmount(r);
        dblTotAmt += amount;
        dblTotQty += qty;
        WriteLine(QStringLiteral("  ") + L(Text(r, "SrNo"), 2) + QStringLiteral(" ") + L(name.left(40), 40) +
                  R(FormatAmount(qty), 7) + R(FormatAmount(rate), 12) + R(FormatAmount(amount), 13));
        // A name of 60 characters takes one more line with its last 20. These lines must be
        // counted as well, or the padding below would make the body too long.
        for (QString rest = name.mid(40); !rest.isEmpty(); rest = rest.mid(38)) {
            WriteLine(Spaces(6) + L(rest.left(38), 38));
            ++intLineNo;
        }
        ++intLineNo;
    }
    // Three items, one of them with a continuation line, leave intLineNo at 5, and 21 blank lines
    // bring the body to 25. A longer body gets no padding and pushes the footer down.
    for (; intLineNo <= kBodyLines; ++intLineNo)
        WriteLine();
    WriteLine(Rule());
}

void BillPrintDb::PrintRFooter()
{
    // Has to run before dblNetAmt and strAmtWords are used below.
    computeNet();
    WriteLine(R(QStringLiteral("Total : "), 45) + R(FormatAmount(dblTotQty), 7) + R(QStringLiteral("Gross : "), 12) +
              R(FormatAmount(dblTotAmt), 13));
    WriteLine(Rule());
    // Indent and text fill the 45 columns in the second and third rows, as 2 + 43 and 3 + 42. One
    // index walks this list and the amounts together, so both need the same number of entries.
    const QStringList words = {
        QStringLiteral("  Amount Chargable (In Words)"), QStringLiteral("  ") + strAmtWords.left(43),
        QStringLiteral("   ") + strAmtWords.mid(43, 42), QStringLiteral("   ") + strAmtWords.mid(85)};
    const QList<std::pair<QString, double>> amounts = {
        {QStringLiteral("  Discount Value"), docAmount("DiscVal")},
        {QStringLiteral("  Sales Tax Value"), docAmount("STaxVal")},
        {QStringLiteral("  Add Other Value"), docAmount("AddOthVal")},
        {QStringLiteral("  Less Other Val"), docAmount("LessOthVal")},
    };
    for (qsizetype i = 0; i < amounts.size(); ++i)
        WriteLine(L(words[i], 45) + L(amounts[i].first, 18) + R(FormatAmount(amounts[i].second), 14));
    const bool quotation = docId() == kQuotation;
    WriteLine(L(quotation ? QString() : QStringLiteral("  Received in good condition"), 45) + Rule(33));
    WriteLine(Spaces(45) + L(QStringLiteral("  Net Amount"), 18) + R(FormatAmount(dblNetAmt), 14));
    WriteLine(Rule());
    if (quotation) {
        // A quotation sells nothing yet: no terms of sale and no invoice declaration.
        writeSignature();
        WriteLine(Rule());
        return;
    }
    for (const QString& text :
         {QStringLiteral("  Once sold will not be taken back. 24% interest p.a. after"),
          QStringLiteral("  30 days of due date. Warranty void if cheque bounces "),
          QStringLiteral("  or signature removed from our product. "),
          QStringLiteral("  Local Sales tax No. : ") + m_st.gstrSSTNo,
          QStringLiteral("  Inter State Sales tax No. : ") + m_st.gstrCSTNo, QStringLiteral("  Declaration : "),
          QStringLiteral("  We declare that this invoice shows the actual price of"),
          QStringLiteral("  the goods described and that all particulars are true and correct")})
        WriteLine(kCondensed + text);
    writeSignature();
    WriteLine(Rule());
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<BillPrintDb>(st, req); }

}  // namespace mdlBillPrintDb
