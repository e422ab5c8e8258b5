#include "printing/layouts/PartsLayout.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"

namespace TextBill {

using LibFun01::FormatAmount;
using LibFun01::Spaces;

void PartsLayout::PrintDetails()
{
    const QList<QSqlRecord> rows = readLines(m_detailsLabel);
    dblTotQty = dblTotFree = dblTotAmt = dblTotDisc = dblTotTax = 0;
    writeBody(rows, 16, [this](const QSqlRecord& r) {
        const QString unit = UnitShortName(*m_st.gcnMst, r);
        const double amount = BillAmount::LineAmount(r);
        dblTotQty += Number(r, "Qty");
        dblTotFree += Number(r, "Qty1");
        dblTotAmt += amount;
        dblTotDisc += Number(r, "Disc1Val");
        dblTotTax += BillAmount::LineTax(r);
        ProductParts parts;
        Trap(m_detailsLabel, [&] { parts = ReadProductParts(*m_st.gcnMst, r); });
        WriteLine(itemLine(r, parts, unit, amount));
        return parts.found ? parts.text123() : QString();
    });
}

QString PartsLayout::carryLine(const QString& caption) const
{
    return kCondensed + R(caption, 92) + R(FormatAmount(dblTotQty), 6) + QStringLiteral(" ") +
           R(FormatAmount(dblTotFree), 6) + Spaces(17) + R(FormatAmount(dblTotAmt), 10);
}

QStringList PartsLayout::partyLines(const QString& label) const
{
    return PartyNumberLines(m_st, ReadPartyNumbers(*m_st.gcnMst, docId64("Act1Id"), label), docText("DispThrough"));
}

QString PartsLayout::totals(int qtyWidth) const
{
    return R(FormatAmount(dblTotQty), qtyWidth) + QStringLiteral(" ") + R(FormatAmount(dblTotFree), 6) + Spaces(17) +
           R(FormatAmount(dblTotAmt), 10);
}

void PartsLayout::writeClose()
{
    WriteLine(kNormal + Rule());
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
    for (int i = 0; i < m_bottom; ++i)
        WriteLine(kNormal);
}

}  // namespace TextBill
