/*
 * Prints the item lines, carry lines and footer shared by the tax invoices built on it.
 * PrintDetails() reads the rows and adds up the totals as it writes each line through the
 * subclass's itemLine(); carryLine() and writeFooter() print those totals, so they show what has
 * been added by then. openHeader() and writeCaptions() are blocks for a subclass's header, and
 * writeFooter() ends in writeClose().
 */
#include "printing/layouts/PartsLayout.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"

namespace TextBill {

using LibFun01::FormatAmount;
using LibFun01::Spaces;

void PartsLayout::PrintDetails()
{
    const QList<QSqlRecord> rows = readLines(m_detailsLabel);
    // The totals are members and the callback below only adds to them, so a second run would
    // otherwise start from the old sums.
    dblTotQty = dblTotFree = dblTotAmt = dblTotDisc = dblTotTax = 0;
    writeBody(rows, 16, [this](const QSqlRecord& r) {
        const QString unit = unitShortName(r);
        const double amount = BillAmount::LineAmount(r);
        dblTotQty += Number(r, "Qty");
        dblTotFree += Number(r, "Qty1");
        dblTotAmt += amount;
        dblTotDisc += Number(r, "Disc1Val");
        dblTotTax += BillAmount::LineTax(r);
        // Declared outside the Trap call, so a row whose product is not found keeps empty parts
        // and its line and amounts are still printed.
        ProductParts parts;
        Trap(m_detailsLabel, [&] { parts = productParts(r); });
        WriteLine(itemLine(r, parts, unit, amount));
        return parts.found ? parts.text123() : QString();
    });
}

QString PartsLayout::carryLine(const QString& caption) const
{
    // The widths 92 + 6 + 1 + 6 + 17 + 10 make 132 columns. writeFooter() uses the same widths
    // after the quantity, so a change here belongs there as well.
    return kCondensed + R(caption, 92) + R(FormatAmount(dblTotQty), 6) + QStringLiteral(" ") +
           R(FormatAmount(dblTotFree), 6) + Spaces(17) + R(FormatAmount(dblTotAmt), 10);
}

QStringList PartsLayout::openHeader(const QString& label, QString& name)
{
    const QStringList party =
        PartyNumberLines(m_st, ReadPartyNumbers(*m_st.gcnMst, docId64("Act1Id"), label), docText("DispThrough"));
    name = readParty(label).name;
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    return party;
}

void PartsLayout::writeCaptions(const QStringList& captions, const QList<int>& widths, int firstRight)
{
    // The widths list needs an entry for each caption, as both are read by one index. With widths
    // 5 and 30 and firstRight 1, the first caption is left-aligned in 5, the second right-aligned
    // in 30, each after one blank.
    QString line = kCondensed;
    for (qsizetype i = 0; i < captions.size(); ++i)
        line += QStringLiteral(" ") + (i < firstRight ? L(captions[i], widths[i]) : R(captions[i], widths[i]));
    WriteLine(kNormal + Rule());
    WriteLine(line);
    WriteLine(kNormal + Rule());
}

QString PartsLayout::taxCaption(const QString& vat) const
{
    const QString type = docText("STaxType");
    return type == QLatin1String("1") ? vat : TaxWord(type);
}

void PartsLayout::writeFooter(double discount, const QString& tax, double taxAmount, const QString& totalsLead,
                              int qtyWidth, const QString& addCaption)
{
    // Comes first because dblNetAmt is printed below.
    computeNet();
    const QString b = QStringLiteral(" ");
    WriteLine(kNormal + Rule());
    WriteLine(kNormal + b + L(QStringLiteral("Discount"), 10) + QStringLiteral(": ") + R(FormatAmount(discount), 10) +
              QStringLiteral("  ") + L(tax, 10) + QStringLiteral(": ") + R(FormatAmount(taxAmount), 10) + b +
              kCondensed + totalsLead + R(FormatAmount(dblTotQty), qtyWidth) + b + R(FormatAmount(dblTotFree), 6) +
              Spaces(17) + R(FormatAmount(dblTotAmt), 10));
    WriteLine(kNormal + b + L(addCaption, 12) + R(FormatAmount(docAmount("AddOthVal")), 10) + QStringLiteral("  ") +
              L(QStringLiteral("Less Other: "), 12) + R(FormatAmount(docAmount("LessOthVal")), 10) +
              QStringLiteral("  ") + L(QStringLiteral("Net Amount: "), 12) + R(FormatAmount(dblNetAmt), 10));
    writeClose();
}

void PartsLayout::writeClose()
{
    WriteLine(kNormal + Rule());
    // The words get 45 characters here and 76 in the next line; what goes beyond 121 is not
    // printed.
    WriteLine(QStringLiteral("  Amount Chargable (In Words) : ") + L(strAmtWords.left(45), 47));
    WriteLine(QStringLiteral("  ") + L(strAmtWords.mid(45, 76), 76));
    WriteLine(QStringLiteral("  ") + kCondensed +
              L(QStringLiteral("Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction"), 45) +
              QStringLiteral("  ") + kNormal + R(m_st.gstrCompName + QStringLiteral("  "), 50));
    WriteLine(Rule());
    // The certificate in four pieces cut where the words end.
    const QList<std::pair<int, int>> pieces = {{0, 129}, {129, 132}, {261, 131}, {392, 130}};
    for (const auto& [from, count] : pieces)
        WriteLine(kCondensed + QStringLiteral("  ") + L(kVatCertificate.mid(from, count), 132));
    writeBottomMargin(kNormal);
}

}  // namespace TextBill
