/*
 * Reduces stored state codes and GSTINs to state numbers and works out from them which GST taxes a
 * supply carries. Number does the parsing that the comparison and the party's state build on, and
 * 0 stands for an unknown state throughout. Interstate weighs the company's number against the
 * party's, and its answer fits the flag by which KeepSupplyTaxes rewrites a line's rates. Apart
 * from the sums in Totals and a constant table of names, nothing is kept between calls.
 */
#include "masters/GstStates.h"

#include <QHash>
#include <QSqlQuery>

namespace GstStates {

int Number(const QString& code)
{
    const QString t = code.trimmed();
    int digits = 0;
    // Stops after two digits because a GSTIN goes on with other characters and may hold more
    // digits: "27AAACK1234F1Z5" gives 27, "7-Delhi" gives 7.
    while (digits < t.size() && digits < 2 && t[digits].isDigit())
        ++digits;
    return digits == 0 ? 0 : t.left(digits).toInt();
}

bool SameState(const QString& a, const QString& b)
{
    const int n = Number(a);
    // Two unreadable codes both give 0, so without the check on n they would count as the same
    // state.
    return n > 0 && n == Number(b);
}

QString PlaceOfSupply(int number)
{
    // The names as the offline tool's list spells them.
    static const QHash<int, QString> names{
        {1, QStringLiteral("Jammu & Kashmir")},
        {2, QStringLiteral("Himachal Pradesh")},
        {3, QStringLiteral("Punjab")},
        {4, QStringLiteral("Chandigarh")},
        {5, QStringLiteral("Uttarakhand")},
        {6, QStringLiteral("Haryana")},
        {7, QStringLiteral("Delhi")},
        {8, QStringLiteral("Rajasthan")},
        {9, QStringLiteral("Uttar Pradesh")},
        {10, QStringLiteral("Bihar")},
        {11, QStringLiteral("Sikkim")},
        {12, QStringLiteral("Arunachal Pradesh")},
        {13, QStringLiteral("Nagaland")},
        {14, QStringLiteral("Manipur")},
        {15, QStringLiteral("Mizoram")},
        {16, QStringLiteral("Tripura")},
        {17, QStringLiteral("Meghalaya")},
        {18, QStringLiteral("Assam")},
        {19, QStringLiteral("West Bengal")},
        {20, QStringLiteral("Jharkhand")},
        {21, QStringLiteral("Odisha")},
        {22, QStringLiteral("Chhattisgarh")},
        {23, QStringLiteral("Madhya Pradesh")},
        {24, QStringLiteral("Gujarat")},
        {25, QStringLiteral("Daman & Diu")},
        {26, QStringLiteral("Dadra & Nagar Haveli & Daman & Diu")},
        {27, QStringLiteral("Maharashtra")},
        {29, QStringLiteral("Karnataka")},
        {30, QStringLiteral("Goa")},
        {31, QStringLiteral("Lakshadweep")},
        {32, QStringLiteral("Kerala")},
        {33, QStringLiteral("Tamil Nadu")},
        {34, QStringLiteral("Puducherry")},
        {35, QStringLiteral("Andaman & Nicobar Islands")},
        {36, QStringLiteral("Telangana")},
        {37, QStringLiteral("Andhra Pradesh")},
        {38, QStringLiteral("Ladakh")},
        {97, QStringLiteral("Other Territory")},
    };
    const QString name = names.value(number);
    // Pads to two digits, so 7 becomes "07-Delhi"; 28 is not in the table and gives an empty text.
    return name.isEmpty() ? QString() : QStringLiteral("%1-%2").arg(number, 2, 10, QLatin1Char('0')).arg(name);
}

int PartyState(const QString& stateCode, const QString& gstin)
{
    const int n = Number(stateCode);
    return n > 0 ? n : Number(gstin);
}

int AccountState(Connection& mst, long long actId)
{
    if (actId <= 0)
        return 0;
    // The left join keeps an account that has no ActDet row; its GSTIN then reads as empty and the
    // state code alone decides.
    QSqlQuery q = mst.exec(QStringLiteral("Select ActMst.GSTStateCode, ActDet.Ext6 from ActMst left join ActDet on "
                                          "ActDet.ActId = ActMst.ActId where ActMst.ActId = ?"),
                           {actId}, QStringLiteral("Party's state"));
    return q.next() ? PartyState(q.value(0).toString(), q.value(1).toString()) : 0;
}

bool Interstate(int companyState, int partyState)
{
    return companyState > 0 && partyState > 0 && companyState != partyState;
}

void KeepSupplyTaxes(bool interstate, std::optional<double>& cgst, std::optional<double>& sgst,
                     std::optional<double>& igst)
{
    const double c = cgst.value_or(0);
    const double s = sgst.value_or(0);
    const double i = igst.value_or(0);
    // CGST is not tested here, because a line with only a first rate is the older kind of tax.
    if (s == 0 && i == 0)
        return;  // no GST rate: a tax of the older kind stays as it is
    if (interstate) {
        // Must run before the two rates are cleared: CGST 9 and SGST 9 become IGST 18. An IGST
        // rate already given is kept, not added to.
        if (i == 0 && c + s != 0)
            igst = c + s;
        if (c != 0)
            cgst = 0.0;
        if (s != 0)
            sgst = 0.0;
    } else {
        // The reverse split, IGST 18 into 9 and 9, happens only when neither half is given; IGST
        // is cleared afterwards in either case.
        if (c == 0 && s == 0 && i != 0) {
            cgst = i / 2;
            sgst = i / 2;
        }
        if (i != 0)
            igst = 0.0;
    }
}

void Totals::addLine(double firstTax, double sgstRate, double sgstVal, double igstRate, double igstVal)
{
    // The test looks at the rates, not the values, so a GST line whose tax came to 0 still passes.
    if (sgstRate == 0 && igstRate == 0)
        return;
    cgst += firstTax;
    sgst += sgstVal;
    igst += igstVal;
}

}  // namespace GstStates
