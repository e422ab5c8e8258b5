/*
 * Builds the whole receipt in memory as a list of lines from the bill StdBillShown reads, then
 * hands the list back to StdBillShown to write and send. Quantities and line totals are summed
 * while the items are laid out, and the bill's own additions and deductions then turn that sum
 * into the amount at the foot.
 */
#include "printing/layouts/PrintRetlBill.h"

#include "core/LibFun01.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/StdBillShown.h"

namespace PrintRetlBill {

using namespace RetailBill;
using LibFun01::Spaces;
using TextBill::PlainNumber;

void Printing(AppState& st, const PrintRequest& req)
{
    StdBillShown::Bill b;
    if (!StdBillShown::ReadForPrint(st, req, b))
        return;
    const QString rule = c15 + TextBill::Rule(75);
    QStringList out;
    out << Spaces(qMax(0, 20 - static_cast<int>(st.gstrCompName.size()))) + c14 + st.gstrCompName;
    out << C(st.gstrCompAdd1, 40) << C(st.gstrCompAdd2, 40)
        << C(st.gstrCompCity + QStringLiteral(" - ") + st.gstrCompPin, 40);
    out << rule;
    out << QStringLiteral("  Bill No.:") + b.docPref + QLatin1Char(' ') + b.docNo + Spaces(20) +
               QStringLiteral("Date: ") + Date(b.docDate);
    out << QStringLiteral("  CASH");
    out << rule;
    out << c15 + QStringLiteral(" Sr ") + L(QStringLiteral("ITEM"), 30) + R(QStringLiteral("QTY"), 10) +
               R(QStringLiteral("RATE"), 10) + R(QStringLiteral("MRP"), 10) + R(QStringLiteral("AMOUNT"), 10);
    out << rule;
    double qtyTotal = 0;
    double amountTotal = 0;
    int i = 0;
    for (const StdBillShown::Line& l : b.lines) {
        ++i;
        out << c15 + L(QStringLiteral(" ") + QString::number(i), 3) + QLatin1Char(' ') + L(l.name.left(30), 30) +
                   R(A(l.qty), 10) + R(PlainNumber(l.rate), 10) + Spaces(10) + R(PlainNumber(l.total), 10);
        // A 70-character name puts 30 characters on the item line and the pieces from 30 and 60
        // below it, indented by four to stay under ITEM.
        for (int at = 30; at < l.name.size(); at += 30)
            out << c15 + Spaces(4) + L(l.name.mid(at, 30), 30);
        amountTotal += l.total;
        qtyTotal += l.qty;
    }
    // Up to here amountTotal is the plain sum of the line totals, so this must come after the loop
    // and before both amounts below. Lines of 500 with discVal 50, sTaxVal 20, loVal 5 and the
    // rest 0 give 465.
    amountTotal = amountTotal - b.discVal + b.sTaxVal + b.aoVal - b.loVal + b.roundOff;
    out << rule;
    // 74 is the width of an item row (3 + 1 + 30 + 4 x 10), so the totals end where the AMOUNT
    // column ends.
    out << c15 + R(QStringLiteral("  ITEMS: ") + QString::number(i) + QStringLiteral("   Total Qty: ") +
                       PlainNumber(qtyTotal) + QStringLiteral("   Total Amt: ") + PlainNumber(amountTotal),
                   74);
    out << rule;
    out << c15 + R(QStringLiteral("Amount Received: ") + PlainNumber(amountTotal), 74);
    out << c18 + QStringLiteral("  Thank You Visit Again") << c18 + QStringLiteral("  Open 9:00 AM to 9:00 PM")
        << c18 + QStringLiteral("  Have A Nice Day");
    out << QString() << QString() << QString();
    StdBillShown::WriteAndSend(st, QStringLiteral("SalesBill99.txt"), out);
}

}  // namespace PrintRetlBill
