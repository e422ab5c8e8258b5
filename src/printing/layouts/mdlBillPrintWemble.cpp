/*
 * Builds a whole invoice as a list of text lines and hands it over in one call at the end; when
 * ReadForPrint fails, nothing is sent. The bill comes from StdBillShown, while the party's name
 * and address are read here by partyOf. Item lines are padded to a fixed body height, and the
 * footer sets the amount in words beside a list of sums that varies in length. Brand line, firm
 * name and city of jurisdiction are fixed texts, whereas the letterhead uses the company settings.
 */
#include "printing/layouts/mdlBillPrintWemble.h"

#include "core/Connection.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "printing/layouts/RetailBill.h"
#include "printing/layouts/StdBillShown.h"
#include "printing/mdlTextPrint.h"

#include <QSqlQuery>

#include <cmath>

namespace mdlBillPrintWemble {
namespace {

using namespace RetailBill;
using LibFun01::Spaces;

// The seller's own texts on its stationery.
const QString kBrandLine = QStringLiteral("Distributors of Nirvaka uPVC Pipes, Plumbing Pipes and Fittings");
const QString kFirm = QStringLiteral(" M/s. Wemble Pipe & Fittings");
const QString kCity = QStringLiteral("Pune");

// A minimum, not a limit: a bill with more items prints them all and becomes longer.
constexpr int kBodyLines = 33;

void showError(const DbError& e)
{
    Msg::show({QStringLiteral("Error"), QString::number(e.number()) + QLatin1Char('\n') + e.description(),
               Msg::Icon::Critical});
}

struct Party {
    QString name, add1, add2, city, pin;
};

// A database error is shown and then passed over, so the bill still prints. The name is read
// first, so it can be present with a blank address; a missing ActDet row also leaves the address
// blank, but without a message.
Party partyOf(AppState& st, long long actId)
{
    Party p;
    try {
        p.name = st.gcnMst
                     ->value(QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId},
                             QStringLiteral("Printing"))
                     .toString();
        QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select MAdd1, MAdd2, MCity, MPin from ActDet where ActId = ?"),
                                      {actId}, QStringLiteral("Printing"));
        if (q.next()) {
            p.add1 = q.value(0).toString();
            p.add2 = q.value(1).toString();
            p.city = q.value(2).toString();
            p.pin = q.value(3).toString();
        }
    } catch (const DbError& e) {
        showError(e);
    }
    return p;
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req)
{
    StdBillShown::Bill b;
    if (!StdBillShown::ReadForPrint(st, req, b))
        return;
    const Party party = partyOf(st, b.partyId);
    const QString rule = c15 + TextBill::Rule(75);
    QStringList out;
    out << QString();
    // The name centred by half its length, as printed condensed at double size.
    const int lead = static_cast<int>(std::nearbyint((75.0 - st.gstrCompName.size() / 2.0) / 2.0));
    // A name of 30 characters counts as 15 columns and gets (75 - 15) / 2 = 30 blanks. In its
    // default mode nearbyint rounds halves to even, so 20 characters give 32.5 and then 32. The
    // qMax covers names of more than 150 characters, where the result turns negative.
    out << c15 + Spaces(qMax(0, lead)) + st.gstrCompName;
    out << c15 + C(st.gstrCompAdd1 + QLatin1Char(' ') + st.gstrCompAdd2, 75);
    out << c15 + C(st.gstrCompCity + QLatin1Char('-') + st.gstrCompPin + QStringLiteral(", ") + st.gstrCompState +
                       QStringLiteral(", ") + st.gstrCompExtra1 + QStringLiteral(". Phone: ") + st.gstrCompPhone +
                       QStringLiteral(", ") + st.gstrCompExtra2,
                   75);
    out << Spaces(5) + c15 + kBrandLine;
    out << Spaces(20) + c15 + QStringLiteral("INVOICE CUM DELIVERY CHALLAN");
    out << rule;
    out << c15 + L(QStringLiteral(" M/s. ") + party.name, 50) + QStringLiteral("   Bill No. :") + b.docPref +
               QLatin1Char(' ') + b.docNo;
    out << c15 + L(QStringLiteral("      ") + party.add1, 50);
    out << c15 + L(QStringLiteral("      ") + party.add2, 50) + QStringLiteral("   Date     :") + Date(b.docDate);
    out << c15 + L(QStringLiteral("      ") + party.city + QLatin1Char(' ') + party.pin, 50);
    out << rule;
    out << c15 + R(QStringLiteral("Sr"), 3) + L(QStringLiteral(" Particulars"), 37) + R(QStringLiteral("Qty"), 4) +
               R(QStringLiteral("Rate"), 9) + R(QStringLiteral("Discount"), 9) + R(QStringLiteral("Amount"), 12);
    out << rule;
    // Under the captions: the quantity, the rate, the discount and the
    // line's total (amount less discount), which add up to the gross.
    int written = 0;
    for (const StdBillShown::Line& l : b.lines) {
        // Lines without a name are left out and do not count towards the body height. The printed
        // number is the line's own, so the sequence may show gaps.
        if (l.name.isEmpty())
            continue;
        // The widths come to 74 columns as in the captions: 1 + 2 + 1 + 36 for number and name
        // equals the 3 + 37 there.
        out << c15 + QLatin1Char(' ') + L(QString::number(l.sr), 2) + QLatin1Char(' ') + L(l.name, 36) +
                   R(TextBill::PlainNumber(l.qty), 4) + R(A(l.rate), 9) + R(A(l.discVal), 9) + R(A(l.total), 12);
        ++written;
    }
    for (; written < kBodyLines; ++written)
        out << QString();
    const QString words = mdlTextPrint::KvToWords(b.net, mdlTextPrint::kIndianWords);
    out << rule;
    out << c15 + L(QStringLiteral(" C.S.T.No.") + st.gstrCSTNo, 50) + QStringLiteral(" Gross     :") +
               R(A(b.gross), 12);
    out << c15 + L(QStringLiteral(" B.S.T.No.") + st.gstrSSTNo, 50) + QStringLiteral(" Discount  :") +
               R(QStringLiteral("-") + A(b.discVal), 12);
    // The footer tax and the less-other value on lines of their own where the
    // bill has them, and the bill's own round-off: the figures add up to the net.
    QStringList sums{QStringLiteral(" Transport :") + R(A(b.aoVal), 12)};
    // Prepended so that tax stands above transport; a zero value adds no row.
    if (b.sTaxVal != 0)
        sums.prepend(QStringLiteral(" Tax       :") + R(A(b.sTaxVal), 12));
    if (b.loVal != 0)
        sums << QStringLiteral(" Less      :") + R(QStringLiteral("-") + A(b.loVal), 12);
    sums << QStringLiteral(" Round Off :") + R(A(b.roundOff), 12);
    const QStringList left{QStringLiteral(" Rs. ") + words.left(45), QStringLiteral("     ") + words.mid(45)};
    // There are two to four sums but two lines of words. Transport and round-off are in the list
    // in any case, so both word lines print. Past the end of the words value(i) gives an empty
    // string, where an index would be out of range: with tax and less, rows three and four have a
    // blank left side.
    for (int i = 0; i < sums.size(); ++i)
        out << c15 + L(left.value(i), 50) + sums[i];
    out << rule;
    out << c15 + R(QStringLiteral("  Net Amt :   ") + A(b.net) + QLatin1Char(' '), 75);
    out << c15 + L(QStringLiteral(" Order No  :") + b.orderNo, 20) +
               L(QStringLiteral("  Dated :") + Date(b.orderDate), 20) + QStringLiteral(" Dispatch To : ") +
               b.destination;
    out << c15 + L(QStringLiteral(" Challan No:") + b.dcNo, 20) + L(QStringLiteral("  Dated :") + Date(b.dcDate), 20) +
               QStringLiteral(" Throught    : ") + b.dispThrough;
    out << rule;
    out << c15 + QStringLiteral(" Payment must be made within 8 days,           ") + kFirm;
    out << c15 + QStringLiteral(" afterwords int. will be charged at 24%");
    out << c15 + QStringLiteral(" I/We hereby certify that my/our registration ");
    out << c15 + QStringLiteral(" certificate under the Bombay Sales Tax Act 1959 is in ");
    out << c15 + QStringLiteral(" force on the date on which the sale of the goods ");
    out << c15 + QStringLiteral(" specified in this Bills/Cash Memo is made by me/us.");
    out << c15 + QStringLiteral(" Subject to ") + kCity + QStringLiteral(" Jurisdiction only.") +
               QStringLiteral("                     Signature");
    out << rule;
    out << QString();
    StdBillShown::WriteAndSend(st, QStringLiteral("SalesBillWemble.txt"), out);
}

}  // namespace mdlBillPrintWemble
