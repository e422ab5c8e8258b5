/*
 * Prints a pharmacy counter bill as fixed-width text with printer mode codes between the columns.
 * Printing hands the class to PrintWith; the FirstFamily base reads the lines and runs the body,
 * and the overrides here supply the text. PrintDetails clears the quantity and amount totals and
 * lets writeBody call writeItem, which adds each line to them. carryLine and PrintRFooter read
 * those totals, so they are right only after the lines before them have been written. Heading,
 * item, carry and total lines share column positions and have to change together.
 */
#include "printing/layouts/mdlCntr8X6Ph.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"
#include "printing/layouts/FirstFamilyBlocks.h"
#include "printing/layouts/PharmacyFields.h"
#include "printing/mdlTextPrint.h"

#include <cmath>

namespace mdlCntr8X6Ph {

namespace {

using namespace TextBill;

Params params()
{
    // Designated initialisers must follow the order in which Params declares its members, so a new
    // setting cannot simply go at the end.
    return {.fileName = QStringLiteral("Cntr8X6.txt"),
            .salesKinds = {93, 210, 12},
            .headFootLines = 22,
            .pageBreakKinds = {93, 210, 11},
            .breakBlankLines = 8};
}

QString centre78(const QString& text) { return mdlTextPrint::KvSpcmnge(78, text, mdlTextPrint::kCentre); }

class Cntr8X6 : public FirstFamily {
public:
    explicit Cntr8X6(AppState& st) : FirstFamily(st, params(), PrintLabels()) {}

protected:
    void PrintRHeadS() override;
    void PrintDetails() override;
    void PrintRFooter() override;
    QString carryLine(const QString& caption) const override;

private:
    QString writeItem(const QSqlRecord& r);
};

void Cntr8X6::PrintRHeadS()
{
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    // The name prints double width and condensed, 1.2 columns a character.
    const int width = qRound(1.2 * m_st.gstrCompName.size());
    // A name of 20 characters takes 24 columns and leaves 54, so it starts after 27 blanks. Past
    // 65 characters the difference is negative, and qMax starts the name at the left edge.
    const int indent = qMax(0, static_cast<int>(std::floor((78 - width) / 2.0)));
    WriteLine(kNormal + Spaces(indent) + kDoubleWidth + kCondensed + m_st.gstrCompName + kNormal);
    WriteLine(kNormal + centre78(m_st.gstrCompAdd1 + QStringLiteral(", ") + m_st.gstrCompAdd2));
    WriteLine(kNormal + centre78(m_st.gstrCompCity + QStringLiteral("  Ph : ") + m_st.gstrCompPhone +
                                 QStringLiteral(", ") + m_st.gstrCompExtra2));
    writeSalesTitle();
    WriteLine(kNormal + Rule());
    // The doctor's name is read from VehNo and the patient's, below, from TPTName.
    WriteLine(kNormal + QStringLiteral("  ") + L(QStringLiteral("Dr. Name    : ") + docText("VehNo"), 50) +
              QStringLiteral("  ") + L(QStringLiteral("DocNo: ") + docText("DocPref") + docText("DocNo"), 25));
    WriteLine(kNormal + QStringLiteral("  ") + L(QStringLiteral("Patient Name: ") + docText("TPTName"), 50) +
              QStringLiteral("  ") + L(QStringLiteral("Dated: ") + docDate("DocDate"), 25));
    WriteLine(kNormal + Rule());
    const QString b = QStringLiteral(" ");
    // Each caption has the width of its field in writeItem; the first five columns cover the
    // blank, the three-column serial and the blank after it. Both lines come to 133 condensed
    // columns.
    WriteLine(kCondensed + L(QStringLiteral(" Sr  "), 5) + L(QStringLiteral("Medicine Name"), 40) + b +
              L(QStringLiteral("Unit"), 5) + b + L(QStringLiteral("Batch No"), 10) + b +
              L(QStringLiteral("Exp. Date"), 12) + b + R(QStringLiteral("MRP Rate"), 10) + b +
              R(QStringLiteral("Qty"), 8) + b + R(QStringLiteral("Rate"), 12) + b + R(QStringLiteral("Tax Rate"), 8) +
              b + R(QStringLiteral("Amount"), 15));
    WriteLine(kNormal + Rule());
}

// Returns the full product name to writeBody, while the printed line holds at most its first 40
// characters.
QString Cntr8X6::writeItem(const QSqlRecord& r)
{
    const QString b = QStringLiteral(" ");
    const QString name = productName(r);
    const QString unit = unitShortName(r);
    const double qty = Number(r, "Qty");
    const double amount = BillAmount::LineAmount(r);
    dblTotQty += qty;
    dblTotAmt += amount;
    WriteLine(kCondensed + b + L(Text(r, "SrNo"), 3) + b + L(name.left(40), 40) + b + L(unit, 5) + b +
              L(Text(r, "RgEntNo"), 10) + b + L(Text(r, "RgPgNo"), 12) + b + R(FormatAmount(Number(r, "MrpRate")), 10) +
              b + R(FormatAmount(qty), 8) + b + R(FormatAmount(Number(r, "Rate")), 12) + b +
              R(FormatAmount(Number(r, "ExRate")) + QStringLiteral(" %"), 8) + b + R(FormatAmount(amount), 15));
    return name;
}

void Cntr8X6::PrintDetails()
{
    // Lines print in the order they were stored.
    const QList<QSqlRecord> rows = readLines(QStringLiteral("Print Details "), QStringLiteral("SPDetId"));
    // writeItem only adds, so the totals have to be cleared before writeBody starts.
    dblTotQty = 0;
    dblTotAmt = 0;
    writeBody(rows, 7, [this](const QSqlRecord& r) { return writeItem(r); });
}

// The caption's 87 columns and the quantity's 8 end at column 95, where the Qty field of writeItem
// also ends, so the total stands under its column.
QString Cntr8X6::carryLine(const QString& caption) const
{
    // 24 normal columns after the 96 condensed ones end the line at the
    // 80th column; 25 would run one past the form.
    return kCondensed + R(caption, 87) + R(FormatAmount(dblTotQty), 8) + QStringLiteral(" ") + kNormal +
           R(FormatAmount(dblTotAmt), 24);
}

void Cntr8X6::PrintRFooter()
{
    // Has to run before the total line, which prints dblNetAmt and not the running dblTotAmt.
    computeNet();
    const QString& cert = kVatCertificate;
    WriteLine(kNormal + Rule());
    WriteLine(kCondensed + L(QStringLiteral("  ") + cert.left(68), 77) + R(QStringLiteral("  Total : "), 10) +
              R(FormatAmount(dblTotQty), 8) + QStringLiteral(" ") + kNormal + R(FormatAmount(dblNetAmt), 22));
    // The total line took the first 68 characters of the certificate. The loop goes on at 68, 202
    // and 336 and stops at 470, so it writes three lines even for a short text, and anything past
    // character 470 is left off.
    for (int from = 68; from < 470; from += 134)
        WriteLine(kCondensed + QStringLiteral("  ") + L(cert.mid(from, 134), 135));
    writeClose();
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Cntr8X6>(st, req); }

}  // namespace mdlCntr8X6Ph
