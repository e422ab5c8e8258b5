/*
 * Prints a pharmacy tax invoice by filling in the three parts that PartsLayout leaves to it: the
 * sales heading, the item line and the footer. The base reads the lines and passes itemLine the
 * product parts, unit and amount it has already worked out, so nothing is queried or totalled per
 * line here. The heading's captions and the fields of itemLine describe the same columns and have
 * to be changed together.
 */
#include "printing/layouts/mdlOrlint8X6.h"

#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "printing/layouts/PartsLayout.h"

namespace mdlOrlint8X6 {

namespace {

using namespace TextBill;

Params orlintParams()
{
    return {.fileName = QStringLiteral("Orlint.txt"),
            .salesKinds = {93, 210, 12},
            .headFootLines = 23,
            .pageBreakKinds = {93, 210, 11},
            .breakBlankLines = 8,
            .bottomMarginLine = kNormal};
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
    QString name;
    // Has to come before the company lines: it fills in name, which is printed beside the second
    // address line, and returns the party lines, which are held back until after that.
    const QStringList party = openHeader(QStringLiteral("Print RHeadS "), name);
    QString payTerm;
    // Kinds 93 and 210 print CASH if the account in Act1Id belongs to a group of type CASH, and
    // CREDIT otherwise. Other kinds print the TERM: caption with nothing after it.
    if (docId() == 93 || docId() == 210)
        payTerm = MdlMisc::IsAccountOfGroupType(*m_st.gcnMst, docId64("Act1Id"), QStringLiteral("'CASH'"))
                      ? QStringLiteral("CASH")
                      : QStringLiteral("CREDIT");
    const QString b = QStringLiteral(" ");
    WriteLine(Rule());
    WriteLine(kDoubleWidth + kCondensed + b + m_st.gstrCompName);
    // The fields add up to 1 + 32 + 2 + 17 + 1 + 15 + 1 + 11 = 80 columns, and TERM:CREDIT fills
    // its 11 exactly, so no field can grow unless another shrinks.
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1, 32) + QStringLiteral("  ") +
              L(QStringLiteral("Inv. No:") + docText("DocPref") + docText("DocNo"), 17) + b +
              L(QStringLiteral("Date:") + docDate("DocDate"), 15) + b + L(QStringLiteral("TERM:") + payTerm, 11));
    WriteLine(b + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") + L(QStringLiteral("Name: ") + name, 45));
    for (const QString& line : party)
        WriteLine(line);
    // Captions and widths are matched by position, twelve of each.
    writeCaptions({QStringLiteral("Sr No"), QStringLiteral("MFR BY"), QStringLiteral("Medicine Name"),
                   QStringLiteral("Unit"), QStringLiteral("Batch No"), QStringLiteral("Exp.Date"),
                   QStringLiteral("MRP Rate"), QStringLiteral("Qty"), QStringLiteral("Fr Qty"), QStringLiteral("Rate"),
                   QStringLiteral("Tax Rt"), QStringLiteral("Amount")},
                  {5, 6, 40, 5, 12, 8, 8, 6, 6, 8, 6, 10}, 6);
}

QString Orlint::itemLine(const QSqlRecord& r, const ProductParts& parts, const QString& unit, double amount)
{
    const QString b = QStringLiteral(" ");
    // A product whose parts are not found prints a blank name. The batch is cut to 10 characters
    // inside a 12-column field. The MRP field has no blank before it but is 9 wide against a
    // caption of 8, so its first column serves as the gap.
    return kCondensed + b + serial(r) + b + L(parts.name4.left(6), 6) + b +
           L(parts.found ? parts.text123().left(40) : QString(), 40) + b + L(unit, 5) + b +
           L(Text(r, "RgEntNo").left(10), 12) + b + L(ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MM/yyyy")), 8) +
           R(FormatAmount(Number(r, "MrpRate")), 9) + b + R(FormatAmount(Number(r, "Qty")), 6) + b +
           R(FormatAmount(Number(r, "Qty1")), 6) + b + R(FormatAmount(Number(r, "Rate")), 8) + b + taxRate(r) + b +
           R(FormatAmount(amount), 10);
}

// TOTVal and STaxVal are added together and print as one tax figure under the VAT caption.
void Orlint::PrintRFooter()
{
    // The fitting cuts the caption to "  Total:".
    writeFooter(docAmount("DiscVal"), taxCaption(QStringLiteral("VAT ")), docAmount("TOTVal") + docAmount("STaxVal"),
                R(QStringLiteral("  Total:  "), 8), 6, QStringLiteral("Add Other: "));
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Orlint>(st, req); }

}  // namespace mdlOrlint8X6
