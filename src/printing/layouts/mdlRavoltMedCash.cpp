/*
 * Prints a narrow cash memo directly on the Engine base, without the item or footer helpers of the
 * other layouts. PrintRHeadS writes the shop's heading through PrintCompHead and then the patient,
 * PrintDetails prints the items and gathers the amount and discount totals, and PrintRFooter turns
 * those into the closing figures. Rules are 45 normal columns wide, while most text is condensed,
 * and 76 condensed characters fit that same width.
 */
#include "printing/layouts/mdlRavoltMedCash.h"

#include "core/BillAmount.h"
#include "core/Connection.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "printing/layouts/PharmacyFields.h"
#include "printing/mdlTextPrint.h"

#include <QSqlQuery>

#include <cmath>

namespace mdlRavoltMedCash {

namespace {

using namespace TextBill;

Params params()
{
    return {.fileName = QStringLiteral("RavoltMedCash.txt"), .salesKinds = {93, 210, 12}, .olderKinds = false};
}

// Takes the text before the width, as L and R do here, whereas KvSpcmnge wants the width first.
QString C(const QString& text, int width) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kCentre); }

class RavoltMedCash : public Engine {
public:
    explicit RavoltMedCash(AppState& st) : Engine(st, params()) {}

protected:
    void PrintRHeadS() override;
    void PrintDetails() override;
    void PrintRFooter() override;
    void beforeCopy(const QString& port) override;

private:
    void PrintCompHead();
    double dblTotAmt = 0;
    double dblTotDisc = 0;
};

void RavoltMedCash::PrintCompHead()
{
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    // The name prints double width and condensed, 6/5 of a column a character.
    const int width = qRound(6.0 * m_st.gstrCompName.size() / 5.0);
    // A name of 30 characters takes 36 of the 45 columns and starts after 4 blanks, the half being
    // rounded down. A name too wide for the memo starts at the left edge.
    const int indent = qMax(0, static_cast<int>(std::floor((45 - width) / 2.0)));
    WriteLine(kCondensed + L(m_st.gstrCSTNo, 30) + C(QStringLiteral("CASH-MEMO"), 12) + R(m_st.gstrSSTNo, 30));
    WriteLine(kNormal + Spaces(indent) + kDoubleWidth + kCondensed + m_st.gstrCompName + kNormal);
    WriteLine(C(QStringLiteral("(Chemist & Drugist)"), 45));
    WriteLine(kCondensed + C(m_st.gstrCompAdd1 + QStringLiteral(" ") + m_st.gstrCompAdd2, 70));
    WriteLine(kCondensed +
              C(m_st.gstrCompCity + QStringLiteral("-") + m_st.gstrCompPin + QStringLiteral(", ") +
                    QStringLiteral(". Phone: ") + m_st.gstrCompPhone + QStringLiteral(", ") + m_st.gstrCompExtra2,
                70));
    WriteLine(kNormal + Rule(45));
}

void RavoltMedCash::PrintRHeadS()
{
    // Comes first because it also writes the top margin.
    PrintCompHead();
    QString patient, address, city, doctor;
    // A bill may have several patient rows; the one with the lowest PatInfoId is used. Without a
    // row the four texts stay empty and their captions still print.
    QSqlQuery q = m_st.gcnYear->exec(
        QStringLiteral("Select PatName, PatAdd1, PatCity, DrName from PatInfo where SPId = ? Order by PatInfoId"),
        {docId64("SpId")}, QStringLiteral("Patient"));
    if (q.next()) {
        const QSqlRecord r = q.record();
        patient = Text(r, "PatName");
        address = Text(r, "PatAdd1");
        city = Text(r, "PatCity");
        doctor = Text(r, "DrName");
    }
    const QString lead = kCondensed + Spaces(5);
    WriteLine(lead + L(QStringLiteral("No.: ") + docText("DocPref") + docText("DocNo"), 50) +
              R(QStringLiteral("Date: ") + docDate("DocDate"), 16));
    WriteLine(lead + QStringLiteral("Patient: ") + patient);
    WriteLine(lead + QStringLiteral("Address: ") + address + QStringLiteral(" ") + city);
    WriteLine(lead + QStringLiteral("Prescribed By: ") + doctor);
    WriteLine(kNormal + Rule(45));
    const QString b = QStringLiteral(" ");
    // The fields add up to 76 condensed columns with Amount in the last 8; the item lines and the
    // footer figures end at the same column.
    WriteLine(kCondensed + Spaces(2) + L(QStringLiteral("Qty"), 8) + Spaces(2) + L(QStringLiteral("Particulars"), 30) +
              b + L(QStringLiteral("Mfg."), 7) + b + L(QStringLiteral("Batch No"), 9) + b +
              L(QStringLiteral("Exp.Dt"), 6) + b + R(QStringLiteral("Amount"), 8));
    WriteLine(kNormal + Rule(45));
}

void RavoltMedCash::PrintDetails()
{
    dblTotAmt = 0;
    const QString b = QStringLiteral(" ");
    for (const QSqlRecord& r : readLines(QString())) {
        const QString unit = unitShortName(r);
        // The memo shows each line before its first discount and takes
        // those discounts off at the foot.
        const double discount = Number(r, "Disc1Val");
        // A line worth 90 after a first discount of 10 prints as 100, and the 10 goes into
        // dblTotDisc for the footer.
        const double amount = BillAmount::LineAmount(r) + discount;
        dblTotAmt += amount;
        dblTotDisc += discount;
        const ProductParts p = productParts(r);
        const QString qty = PlainNumber(Number(r, "Qty"));
        QString text;
        QString qtyColumn;
        // The name parts are joined with hyphens and empty ones skipped, so a product with only
        // its first and third part prints as first-third. The fourth part is left out because it
        // has the Mfg. column to itself. When the parts are not found the name stays blank, and
        // quantity and unit are joined without a space and cut to 8 characters.
        if (p.found) {
            text = p.name1;
            for (const QString& part : {p.name2, p.name3, p.name5})
                if (!part.isEmpty())
                    text += QLatin1Char('-') + part;
            qtyColumn = L(qty + QStringLiteral(" ") + unit, 8);
        } else {
            qtyColumn = R((qty + unit).left(8), 8);
        }
        WriteLine(kCondensed + Spaces(2) + qtyColumn + Spaces(2) + L(text, 30) + b + L(p.name4, 7) + b +
                  L(Text(r, "RgEntNo"), 9) + b + L(ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MMM yy")), 6) + b +
                  R(FormatAmount(amount), 8));
        // A name of 70 characters puts 30 on the item line, then 30 and 10 on lines of their own.
        // These lines carry no mode code and rely on the condensed print the item line switched
        // on.
        for (QString rest = text.mid(30); !rest.isEmpty(); rest = rest.mid(30))
            WriteLine(Spaces(11) + L(rest.left(30), 30));
    }
}

void RavoltMedCash::PrintRFooter()
{
    // The footer amounts are already part of Total, and the line discounts come off after it.
    // Lines of 100 before a discount of 10, with footer amounts of 5, print 105, 10 and 95.
    const double net = dblTotAmt + BillAmount::Footer(m_doc);
    WriteLine(kCondensed + Rule(58) + R(QStringLiteral("   Total: "), 10) + R(FormatAmount(net), 8));
    WriteLine(kCondensed + R(QStringLiteral("Discount: "), 68) + R(FormatAmount(dblTotDisc), 8));
    WriteLine(kCondensed + R(QStringLiteral("Net Total: "), 68) + R(FormatAmount(net - dblTotDisc), 8));
    WriteLine(kNormal + Rule(45));
    WriteLine(kCondensed + Spaces(5) + QStringLiteral("Over Charges through,") +
              R(QStringLiteral("Regd. Pharm's Signature"), 45));
    WriteLine(kCondensed + Spaces(5) + QStringLiteral("if any will be refunded.") + QStringLiteral("(Subject to ") +
              m_st.gstrCompCity + QStringLiteral(" jurisdiction.)"));
    writeBottomMargin(kNormal);
}

// An empty port name means no message is shown.
void RavoltMedCash::beforeCopy(const QString& port)
{
    if (!port.isEmpty())
        Msg::show(
            {QStringLiteral("Information message"), QStringLiteral("Now printing on ") + port, Msg::Icon::Information});
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<RavoltMedCash>(st, req); }

}  // namespace mdlRavoltMedCash
