/*
 * Prints a pharmacy bill of condensed item lines on top of the shared blocks of FirstFamily. The
 * header sets seller and party on the left against document details on the right, then writes the
 * captions. PrintDetails clears the sums and hands the rows and writeItem to writeBody; carryLine
 * and the footer show the sums gathered by then, so the footer has to come after the details.
 * Captions, items, carry line and footer totals share one set of column widths.
 */
#include "printing/layouts/mdlBill8X6.h"

#include "core/BillAmount.h"
#include "printing/layouts/FirstFamilyBlocks.h"
#include "printing/layouts/PharmacyFields.h"

namespace mdlBill8X6 {

namespace {

using namespace TextBill;

// Starts from the defaults of Params, so a setting not named here keeps its default.
Params params()
{
    Params p;
    p.fileName = QStringLiteral("Bill8X6.txt");
    p.salesKinds = {93, 210, 12};
    p.headFootLines = 27;
    p.pageBreakKinds = {93, 210, 11};
    p.breakBlankLines = 10;
    // The batch purchase, goods received note, challan and returns, which the
    // factory settings give this layout, print as their standard kinds.
    p.blocksOf = {{92, 8}, {94, 9}, {95, 10}, {96, 11}, {97, 12}};
    return p;
}

class Bill8X6 : public FirstFamily {
public:
    explicit Bill8X6(AppState& st) : FirstFamily(st, params(), PrintLabels()) {}

protected:
    void PrintRHeadS() override;
    void PrintDetails() override;
    void PrintRFooter() override;
    QString carryLine(const QString& caption) const override;

private:
    // Writes the item line and gives the product name.
    QString writeItem(const QSqlRecord& r);
    double dblTotFree = 0;
};

void Bill8X6::PrintRHeadS()
{
    const QString label = QStringLiteral("Print RHeadS ");
    const Party p = readParty(label);
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    writeSalesTitle();
    WriteLine(Rule());
    WriteLine(companyLine());
    WriteLine(kNormal + pair(m_st.gstrCompAdd1, QStringLiteral("DocNo"), docText("DocPref") + docText("DocNo")));
    WriteLine(pair(m_st.gstrCompAdd2, QStringLiteral("Dated"), docDate("DocDate")));
    WriteLine(pair(cityText(), QStringLiteral("Delivery Note"),
                   docText("DcNo") + QLatin1Char(' ') + docDateIf("DcDate", "DcNo")));
    WriteLine(pair(phoneText(), QStringLiteral("Buyer's Order No"), docText("PONo")));
    WriteLine(rulePair(QStringLiteral("Dated"), docDateIf("PODate", "PONo")));
    WriteLine(pair(QStringLiteral(" M/s. ") + p.name, QStringLiteral("Dispatch Doc No"), docText("DispDocNo")));
    const QString dispDate = docDateIf("DispDocDate", "DispDocNo");
    // The party name above prints in both cases. City and pin need the detail record; without it
    // the left side stays blank, while the dispatch date is still printed.
    if (p.hasDet)
        WriteLine(
            pair(QStringLiteral(" ") + p.city + QStringLiteral(" - ") + p.pin, QStringLiteral("Dated"), dispDate));
    else
        WriteLine(blankPair(QStringLiteral("Dated"), dispDate));
    WriteLine(kNormal + Rule());
    const QString b = QStringLiteral(" ");
    // The widths add up to 133 columns, the same as in writeItem, so a width changed in one must
    // be changed in the other.
    WriteLine(kCondensed + L(QStringLiteral(" Sr  "), 5) + L(QStringLiteral("Medicine Name"), 40) + b +
              L(QStringLiteral("Unit"), 5) + b + L(QStringLiteral("Batch No"), 10) + b +
              L(QStringLiteral("Exp. Date"), 12) + b + R(QStringLiteral("MRP Rate"), 10) + b +
              R(QStringLiteral("Qty"), 8) + b + R(QStringLiteral("Scm"), 8) + b + R(QStringLiteral("Rate"), 12) + b +
              R(QStringLiteral("Amount"), 15));
    WriteLine(kNormal + Rule());
}

// Adds to the sums before the line is written, so a carry line that follows includes this item.
// The line shows 40 characters of the name, while the full name is returned to writeBody.
QString Bill8X6::writeItem(const QSqlRecord& r)
{
    const QString b = QStringLiteral(" ");
    const QString name = productName(r);
    const QString unit = unitShortName(r);
    const double qty = Number(r, "Qty");
    const double free = Number(r, "Qty1");
    const double amount = BillAmount::LineAmount(r);
    dblTotQty += qty;
    dblTotFree += free;
    dblTotAmt += amount;
    WriteLine(kCondensed + b + L(Text(r, "SrNo"), 3) + b + L(name.left(40), 40) + b + L(unit, 5) + b +
              L(Text(r, "RgEntNo"), 10) + b + L(Text(r, "RgPgNo"), 12) + b + R(FormatAmount(Number(r, "MrpRate")), 10) +
              b + R(FormatAmount(qty), 8) + b + R(FormatAmount(free), 8) + b + R(FormatAmount(Number(r, "Rate")), 12) +
              b + R(FormatAmount(amount), 15));
    return name;
}

void Bill8X6::PrintDetails()
{
    const QList<QSqlRecord> rows = readLines(QStringLiteral("Print Details "));
    dblTotQty = 0;
    dblTotFree = 0;
    dblTotAmt = 0;
    writeBody(rows, 7, [this](const QSqlRecord& r) { return writeItem(r); });
}

// Puts each sum under its own column: 87 columns come before Qty, which ends at 95, the free
// quantity ends at 104, and 14 blanks across the rate bring the amount to end at 133.
QString Bill8X6::carryLine(const QString& caption) const
{
    return kCondensed + R(caption, 87) + R(FormatAmount(dblTotQty), 8) + QStringLiteral(" ") +
           R(FormatAmount(dblTotFree), 8) + Spaces(14) + R(FormatAmount(dblTotAmt), 15);
}

void Bill8X6::PrintRFooter()
{
    const QString caption = QStringLiteral("  ") + TaxWord(docText("STaxType"));
    // Must come before the list below, which copies dblNetAmt by value.
    computeNet();
    WriteLine(kNormal + Rule());
    // The 77 and 10 columns make up the 87 before Qty, so the totals stand under the item columns
    // as in carryLine.
    WriteLine(kCondensed + L(QStringLiteral("  ") + kVatCertificate.left(75), 77) +
              R(QStringLiteral("  Total : "), 10) + R(FormatAmount(dblTotQty), 8) + QStringLiteral(" ") +
              R(FormatAmount(dblTotFree), 8) + R(QStringLiteral("Gross : "), 14) + R(FormatAmount(dblTotAmt), 15));
    const QList<std::pair<QString, double>> amounts = {
        {QStringLiteral("  Discount "), docAmount("DiscVal")},
        {caption, docAmount("STaxVal")},
        {QStringLiteral("  Add Other "), docAmount("AddOthVal")},
        {QStringLiteral("  Less Other"), docAmount("LessOthVal")},
        {QStringLiteral("  Net Amount"), dblNetAmt},
    };
    // The line above holds the first 75 characters of the certificate; row 0 takes characters 75
    // to 149 and row 4 takes 375 to 449. Past the end of the text mid gives an empty string, and
    // the row shows its amount alone.
    for (qsizetype i = 0; i < amounts.size(); ++i)
        WriteLine(kCondensed + QStringLiteral("  ") + L(kVatCertificate.mid(75 * (i + 1), 75), 80) +
                  QStringLiteral(" ") + kNormal + L(amounts[i].first, 13) + R(FormatAmount(amounts[i].second), 17));
    writeClose();
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Bill8X6>(st, req); }

}  // namespace mdlBill8X6
