#include "printing/layouts/MdlCalverra.h"

#include "core/LibFun01.h"
#include "core/Connection.h"
#include "printing/layouts/PartsLayout.h"

namespace MdlCalverra {

namespace {

using namespace TextBill;
using LibFun01::FormatAmount;


Params calverraParams()
{
    Params p;
    p.fileName = QStringLiteral("Calverra.txt");
    p.salesKinds = {93, 12};
    p.headFootLines = 23;
    p.pageBreakKinds = {93, 11};
    p.breakBlankLines = 8;
    p.bottomMarginLine = kNormal;
    return p;
}

class Calverra : public PartsLayout {
public:
    explicit Calverra(AppState& st)
        : PartsLayout(st, calverraParams(),
                      {QStringLiteral("(PrintRHeadSR) "), QStringLiteral("(PrintRheadG) "),
                       QStringLiteral("(PrintRHeadD) "), QStringLiteral("(PrintRHeadP) "),
                       QStringLiteral("(PrintRFooterGD) ")},
                      QStringLiteral("(Print Detail) "))
    {
    }

protected:
    void PrintRHeadS() override;
    void PrintRFooter() override;
    QString itemLine(const QSqlRecord& r, const ProductParts& parts, const QString& unit, double amount) override;
};

void Calverra::PrintRHeadS()
{
    const QString label = QStringLiteral("(PrintRHeadS) ");
    const QStringList party = partyLines(label);
    const QString name = readParty(label).name;
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    const QString b = QStringLiteral(" ");
    const QDate docDate = toDate(m_doc.value(QStringLiteral("DocDate")));
    const QString due =
        docDate.isValid() ? DateText(docDate.addDays(static_cast<qint64>(LibFun01::Val(docText("DueDays"))))) : QString();
    WriteLine(Rule());
    WriteLine(kDoubleWidth + kCondensed + b + L(m_st.gstrCompName, 45) + L(QStringLiteral("TAX INVOICE"), 12));
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1, 32) + QStringLiteral("  ") +
              L(QStringLiteral("Inv. No:") + docText("DocPref") + docText("DocNo"), 24) + b +
              L(QStringLiteral("Bill Date:") + this->docDate("DocDate"), 20));
    WriteLine(b + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") + L(QStringLiteral("Name: ") + name, 27) + b +
              L(QStringLiteral("Due Dt:") + due, 17));
    for (const QString& line : party)
        WriteLine(line);
    WriteLine(kNormal + Rule());
    WriteLine(kCondensed + b + L(QStringLiteral("Sr No"), 5) + b + L(QStringLiteral("MFR BY"), 6) + b +
              L(QStringLiteral("Medicine Name"), 40) + b + L(QStringLiteral("Unit"), 5) + b +
              L(QStringLiteral("Batch No"), 12) + b + L(QStringLiteral("Exp.Date"), 9) + b +
              R(QStringLiteral("MRP Rate"), 9) + b + R(QStringLiteral("Qty"), 6) + b + R(QStringLiteral("Free"), 6) + b +
              R(QStringLiteral("Rate"), 8) + b + R(QStringLiteral("Tax"), 6) + b + R(QStringLiteral("Amount"), 10));
    WriteLine(kNormal + Rule());
}

QString Calverra::itemLine(const QSqlRecord& r, const ProductParts& parts, const QString& unit, double amount)
{
    const QString b = QStringLiteral(" ");
    return kCondensed + b + serial(r) + b + L(parts.name4.left(6), 6) + b +
           L(parts.found ? parts.text123().left(40) : QString(), 40) + b + L(unit, 5) + b + L(Text(r, "RgEntNo"), 12) +
           b + L(ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MMM/yyyy")), 9) + b +
           R(FormatAmount(Number(r, "MrpRate")), 9) + b + R(FormatAmount(Number(r, "Qty")), 6) + b +
           R(FormatAmount(Number(r, "Qty1")), 6) + b + R(FormatAmount(Number(r, "Rate")), 8) + b + taxRate(r) + b +
           R(FormatAmount(amount), 10);
}

void Calverra::PrintRFooter()
{
    const QString type = docText("STaxType");
    const QString caption = type == QLatin1String("1")   ? QStringLiteral("Total VAT ")
                            : type == QLatin1String("2") ? QStringLiteral("LST ")
                            : type == QLatin1String("3") ? QStringLiteral("CST ")
                            : type == QLatin1String("4") ? QStringLiteral("RST ")
                                                         : QStringLiteral("VAT ");
    dblTotTax += docAmount("STaxVal") + docAmount("TOTVal");
    dblTotDisc += docAmount("DiscVal");
    computeNet();
    const QString b = QStringLiteral(" ");
    WriteLine(kNormal + Rule());
    WriteLine(kNormal + b + L(QStringLiteral("Discount"), 10) + QStringLiteral(": ") +
              R(FormatAmount(dblTotDisc), 10) + QStringLiteral("  ") + L(caption, 10) + QStringLiteral(": ") +
              R(FormatAmount(dblTotTax), 10) + b + kCondensed + R(QStringLiteral("  Item :  "), 10) + totals(8));
    WriteLine(kNormal + b + L(QStringLiteral("Add Other : "), 12) + R(FormatAmount(docAmount("AddOthVal")), 10) +
              QStringLiteral("  ") + L(QStringLiteral("Less Other: "), 12) +
              R(FormatAmount(docAmount("LessOthVal")), 10) + QStringLiteral("  ") +
              L(QStringLiteral("Net Amount: "), 12) + R(FormatAmount(dblNetAmt), 10));
    writeClose();
}

}  // namespace

void Printing(AppState& st)
{
    Calverra layout(st);
    layout.Printing();
}

}  // namespace MdlCalverra
