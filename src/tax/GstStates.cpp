#include "tax/GstStates.h"

#include <QHash>

namespace GstStates {

int Number(const QString& code)
{
    const QString t = code.trimmed();
    int digits = 0;
    while (digits < t.size() && digits < 2 && t[digits].isDigit())
        ++digits;
    return digits == 0 ? 0 : t.left(digits).toInt();
}

bool SameState(const QString& a, const QString& b)
{
    const int n = Number(a);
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
    return name.isEmpty() ? QString() : QStringLiteral("%1-%2").arg(number, 2, 10, QLatin1Char('0')).arg(name);
}

}  // namespace GstStates
