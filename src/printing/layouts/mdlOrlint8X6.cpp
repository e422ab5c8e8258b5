#include "printing/layouts/mdlOrlint8X6.h"

#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "printing/layouts/PartsLayout.h"

namespace mdlOrlint8X6 {

namespace {

using namespace TextBill;
using LibFun01::FormatAmount;


Params orlintParams()
{
    Params p;
    p.fileName = QStringLiteral("Orlint.txt");
    p.salesKinds = {93, 210, 12};
    p.headFootLines = 23;
    p.pageBreakKinds = {93, 210, 11};
    p.breakBlankLines = 8;
    p.bottomMarginLine = kNormal;
    return p;
}

class Orlint : public PartsLayout {
public:
    explicit Orlint(AppState& st)
        : PartsLayout(st, orlintParams(),
                      {QStringLiteral("Print RHeadSR "), QStringLiteral("Print RHEadG "),
                       QStringLiteral("Print RHeadD "), QStringLiteral("Print RHeadP "),
                       QStringLiteral("Print RFootGD ")},
                      QStringLiteral("Print Details "))
    {
    }

protected:
    void PrintRHeadS() override;
    void PrintRFooter() override;
    QString itemLine(const QSqlRecord& r, const ProductParts& parts, const QString& unit, double amount) override;
};

void Orlint::PrintRHeadS()
{
    const QString label = QStringLiteral("Print RHeadS ");
    const QStringList party = partyLines(label);
    const QString name = readParty(label).name;
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    QString payTerm;
    if (docId() == 93 || docId() == 210)
        payTerm = MdlMisc::IsAccountOfGroupType(*m_st.gcnMst, docId64("Act1Id"), QStringLiteral("'CASH'"))
                      ? QStringLiteral("CASH")
                      : QStringLiteral("CREDIT");
    const QString b = QStringLiteral(" ");
    WriteLine(Rule());
    WriteLine(kDoubleWidth + kCondensed + b + m_st.gstrCompName);
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1, 32) + QStringLiteral("  ") +
              L(QStringLiteral("Inv. No:") + docText("DocPref") + docText("DocNo"), 17) + b +
              L(QStringLiteral("Date:") + docDate("DocDate"), 15) + b + L(QStringLiteral("TERM:") + payTerm, 11));
    WriteLine(b + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") + L(QStringLiteral("Name: ") + name, 45));
    for (const QString& line : party)
        WriteLine(line);
    WriteLine(kNormal + Rule());
    WriteLine(kCondensed + b + L(QStringLiteral("Sr No"), 5) + b + L(QStringLiteral("MFR BY"), 6) + b +
              L(QStringLiteral("Medicine Name"), 40) + b + L(QStringLiteral("Unit"), 5) + b +
              L(QStringLiteral("Batch No"), 12) + b + L(QStringLiteral("Exp.Date"), 8) + b +
              R(QStringLiteral("MRP Rate"), 8) + b + R(QStringLiteral("Qty"), 6) + b + R(QStringLiteral("Fr Qty"), 6) +
              b + R(QStringLiteral("Rate"), 8) + b + R(QStringLiteral("Tax Rt"), 6) + b + R(QStringLiteral("Amount"), 10));
    WriteLine(kNormal + Rule());
}

QString Orlint::itemLine(const QSqlRecord& r, const ProductParts& parts, const QString& unit, double amount)
{
    const QString b = QStringLiteral(" ");
    return kCondensed + b + serial(r) + b + L(parts.name4.left(6), 6) + b +
           L(parts.found ? parts.text123().left(40) : QString(), 40) + b + L(unit, 5) + b +
           L(Text(r, "RgEntNo").left(10), 12) + b + L(ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MM/yyyy")), 8) +
           R(FormatAmount(Number(r, "MrpRate")), 9) + b + R(FormatAmount(Number(r, "Qty")), 6) + b +
           R(FormatAmount(Number(r, "Qty1")), 6) + b + R(FormatAmount(Number(r, "Rate")), 8) + b + taxRate(r) + b +
           R(FormatAmount(amount), 10);
}

void Orlint::PrintRFooter()
{
    const QString type = docText("STaxType");
    const QString caption = type == QLatin1String("2")   ? QStringLiteral("LST ")
                            : type == QLatin1String("3") ? QStringLiteral("CST ")
                            : type == QLatin1String("4") ? QStringLiteral("RST ")
                                                         : QStringLiteral("VAT ");
    computeNet();
    const QString b = QStringLiteral(" ");
    WriteLine(kNormal + Rule());
    WriteLine(kNormal + b + L(QStringLiteral("Discount"), 10) + QStringLiteral(": ") +
              R(FormatAmount(docAmount("DiscVal")), 10) + QStringLiteral("  ") + L(caption, 10) + QStringLiteral(": ") +
              R(FormatAmount(docAmount("TOTVal") + docAmount("STaxVal")), 10) + b + kCondensed +
              R(QStringLiteral("  Total:  "), 8) + totals(6));
    WriteLine(kNormal + b + L(QStringLiteral("Add Other: "), 12) + R(FormatAmount(docAmount("AddOthVal")), 10) +
              QStringLiteral("  ") + L(QStringLiteral("Less Other: "), 12) +
              R(FormatAmount(docAmount("LessOthVal")), 10) + QStringLiteral("  ") +
              L(QStringLiteral("Net Amount: "), 12) + R(FormatAmount(dblNetAmt), 10));
    writeClose();
}

}  // namespace

void Printing(AppState& st)
{
    Orlint layout(st);
    layout.Printing();
}

}  // namespace mdlOrlint8X6
