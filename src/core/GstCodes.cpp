/*
 * Brings typed GST codes into their kept form and tests them against fixed patterns. The GSTIN and
 * invoice number tests judge the text exactly as given, so a typed GSTIN has to pass through Gstin
 * first; the HSN tests strip dots and blanks themselves through HsnDigits.
 */
#include "core/GstCodes.h"

#include <QRegularExpression>
#include <algorithm>

namespace GstCodes {

namespace {

const QString kBase36 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

}  // namespace

QString Gstin(const QString& typed) { return typed.trimmed().toUpper(); }

QChar GstinCheck(const QString& first14)
{
    if (first14.size() < 14)
        return {};
    // The portal's mod-36 sum: every second character counts twice, each
    // product as its base-36 digits added.
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const qsizetype value = kBase36.indexOf(first14[i]);
        if (value < 0)
            return {};
        // A "Z" (35) in an even-numbered place doubles to 70, which adds 70 / 36 + 70 % 36 = 1 +
        // 34 = 35.
        const int product = int(value) * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    // The outer % 36 turns 36 into 0 when the sum is a multiple of 36; without it the index would
    // run past the 36 characters.
    return kBase36[(36 - sum % 36) % 36];
}

bool GstinTakes(const QString& gstin)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]$"));
    // The pattern has to match first: it guarantees that gstin[14] exists.
    return form.match(gstin).hasMatch() && GstinCheck(gstin) == gstin[14];
}

QString HsnDigits(const QString& typed)
{
    QString out;
    for (const QChar c : typed)
        if (c != QLatin1Char('.') && !c.isSpace())
            out += c;
    return out;
}

bool HsnOnlyDigits(const QString& typed)
{
    const QString d = HsnDigits(typed);
    // Compared with '0' to '9' because QChar::isDigit would also take the digits of other scripts.
    return std::all_of(d.cbegin(), d.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool HsnTakes(const QString& typed)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4}|[0-9]{6}|[0-9]{8})$"));
    return form.match(HsnDigits(typed)).hasMatch();
}

bool DocNoTakes(const QString& docNo)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z1-9][A-Za-z0-9/-]{0,15}$"));
    return form.match(docNo).hasMatch();
}

}  // namespace GstCodes
