/*
 * Prints a sales bill whose item lines carry maker, batch, expiry, free quantity and tax rate.
 * Calverra fills in the sales header, the item line and the footer of PartsLayout, and gives the
 * base its file name, document kinds and line counts through calverraParams(). The captions and
 * itemLine() share one set of widths, and the footer works on totals held in the base class.
 */
#include "printing/layouts/MdlCalverra.h"

#include "core/LibFun01.h"
#include "core/Connection.h"
#include "printing/layouts/PartsLayout.h"

namespace MdlCalverra {

namespace {

using namespace TextBill;

Params calverraParams()
{
    return {.fileName = QStringLiteral("Calverra.txt"),
            .salesKinds = {93, 12},
            .headFootLines = 23,
            .pageBreakKinds = {93, 11},
            .breakBlankLines = 8,
            .bottomMarginLine = kNormal};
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
    QString name;
    // openHeader() fills name as well as returning the party lines, so it has to run before name
    // is printed beside the second address line.
    const QStringList party = openHeader(QStringLiteral("(PrintRHeadS) "), name);
    const QString b = QStringLiteral(" ");
    // This local hides the inherited docDate() method, which is why the bill date below is asked
    // for through this->.
    const QDate docDate = toDate(m_doc.value(QStringLiteral("DocDate")));
    // The due date is the bill date plus the whole days of DueDays: 20 January and 15 give 4
    // February. A bill without a valid date leaves it blank.
    const QString due = docDate.isValid()
                            ? DateText(docDate.addDays(static_cast<qint64>(LibFun01::Val(docText("DueDays")))))
                            : QString();
    WriteLine(Rule());
    WriteLine(kDoubleWidth + kCondensed + b + L(m_st.gstrCompName, 45) + L(QStringLiteral("TAX INVOICE"), 12));
    // Goes back to normal print after the double-width name. This line and the next each add up to
    // 80 columns, here 1+32+2+24+1+20.
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1, 32) + QStringLiteral("  ") +
              L(QStringLiteral("Inv. No:") + docText("DocPref") + docText("DocNo"), 24) + b +
              L(QStringLiteral("Bill Date:") + this->docDate("DocDate"), 20));
    WriteLine(b + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") + L(QStringLiteral("Name: ") + name, 27) + b +
              L(QStringLiteral("Due Dt:") + due, 17));
    for (const QString& line : party)
        WriteLine(line);
    writeCaptions({QStringLiteral("Sr No"), QStringLiteral("MFR BY"), QStringLiteral("Medicine Name"),
                   QStringLiteral("Unit"), QStringLiteral("Batch No"), QStringLiteral("Exp.Date"),
                   QStringLiteral("MRP Rate"), QStringLiteral("Qty"), QStringLiteral("Free"), QStringLiteral("Rate"),
                   QStringLiteral("Tax"), QStringLiteral("Amount")},
                  {5, 6, 40, 5, 12, 9, 9, 6, 6, 8, 6, 10}, 6);
}

// RgEntNo prints under Batch No, and RgPgNo, as month and year, under Exp.Date. A product whose
// parts were not found leaves its name blank, but the row still prints with its figures.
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
    // Both totals are added to, so what they already hold stays in; running this twice for one
    // document would count its amounts twice.
    dblTotTax += docAmount("STaxVal") + docAmount("TOTVal");
    dblTotDisc += docAmount("DiscVal");
    writeFooter(dblTotDisc, taxCaption(QStringLiteral("Total VAT ")), dblTotTax, R(QStringLiteral("  Item :  "), 10), 8,
                QStringLiteral("Add Other : "));
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Calverra>(st, req); }

}  // namespace MdlCalverra
