#include "printing/mdlTextPrint.h"

#include <cmath>

#include "core/LibFun01.h"
#include "core/Msg.h"

#include <QStringList>

namespace mdlTextPrint {

namespace {

void wrongAlignment()
{
    Msg::show({QStringLiteral("Error"), QStringLiteral("Alignment value is wrong 0=Left , 1=Right , 2=Center"),
               Msg::Icon::Critical});
}

bool isTensPlace(int place)
{
    return place == 2 || place == 5 || place == 7 || place == 9 || place == 11 || place == 13;
}

QString scaleWord(int place)
{
    switch (place) {
    case 12: return QStringLiteral(" Kharab ");
    case 10: return QStringLiteral(" Arab ");
    case 8: return QStringLiteral(" Crore ");
    case 6: return QStringLiteral(" Lakh ");
    case 4: return QStringLiteral(" Thousand ");
    case 3: return QStringLiteral(" Hundred ");
    default: return {};
    }
}

}  // namespace

QString KvSpcmnge(int width, const QString& text, int alignment)
{
    width = qMax(width, 0);
    switch (alignment) {
    case kLeft: return LibFun01::PadText(text, width, QStringLiteral("L"));
    case kRight: return LibFun01::PadText(text, width, QStringLiteral("R"));
    case kCentre: {
        const QString used = text.left(width);
        const int d = width - int(used.size());
        return LibFun01::Spaces(d / 2) + used + LibFun01::Spaces(d - d / 2);
    }
    default: wrongAlignment(); return {};
    }
}

Placed KVSpcMngW(const std::function<double(const QString&)>& measure, double x, double width, const QString& text,
                 int alignment)
{
    const double w = measure(text);
    if (w < width) {
        switch (alignment) {
        case kLeft: return {text, x};
        case kRight: return {text, x + width - w};
        case kCentre: return {text, x + (width - w) / 2};
        default: wrongAlignment(); return {QString(), x};
        }
    }
    // The first beginning whose width (to a whole unit) reaches the column;
    // one character less when it goes past it.
    for (qsizetype n = 1; n <= text.size(); ++n) {
        const double pw = std::round(measure(text.left(n)));
        if (pw >= width)
            return {pw > width ? text.left(n - 1) : text.left(n), x};
    }
    return {text, x};
}

QString KvcndSpcMng(int widthInPairs, const QString& text, int alignment)
{
    if (alignment != kLeft && alignment != kRight && alignment != kCentre) {
        wrongAlignment();
        return {};
    }
    QString t = text;
    if (t.size() % 2 != 0)
        t = alignment == kLeft ? t + QLatin1Char(' ') : QLatin1Char(' ') + t;
    const int free = qMax(widthInPairs - int(t.size() / 2), 0);
    switch (alignment) {
    case kLeft: return t + LibFun01::Spaces(2 * free);
    case kRight: return LibFun01::Spaces(2 * free) + t;
    default: return LibFun01::Spaces(free) + t + LibFun01::Spaces(free);
    }
}

QString LftPad(int width, const QString& text, const QString& fill)
{
    width = qMax(width, 0);
    if (text.size() > width)
        return text.left(width);
    return LibFun01::RepeatText(fill, width - int(text.size())) + text;
}

QString RhtPad(int width, const QString& text, const QString& fill)
{
    width = qMax(width, 0);
    if (text.size() > width)
        return text.left(width);
    return text + LibFun01::RepeatText(fill, width - int(text.size()));
}

QString KvRemSpc(const QString& text)
{
    QString t = text;
    for (qsizetype i = t.indexOf(QLatin1Char('\r')); i >= 0; i = t.indexOf(QLatin1Char('\r')))
        t.replace(i, qMin<qsizetype>(2, t.size() - i), QStringLiteral(" "));
    return t;
}

QString ToWd(int number, int place)
{
    static const QStringList tens = {QStringLiteral("Twenty-"), QStringLiteral("Thirty-"), QStringLiteral("Fourty-"),
                                     QStringLiteral("Fifty-"),  QStringLiteral("Sixty-"),  QStringLiteral("Seventy-"),
                                     QStringLiteral("Eighty-"), QStringLiteral("Ninety-")};
    static const QStringList teens = {
        QStringLiteral("Ten"),      QStringLiteral("Eleven"),  QStringLiteral("Twelve"),  QStringLiteral("Thirteen"),
        QStringLiteral("Fourteen"), QStringLiteral("Fifteen"), QStringLiteral("Sixteen"), QStringLiteral("Seventeen"),
        QStringLiteral("Eighteen"), QStringLiteral("Nineteen")};
    static const QStringList units = {QStringLiteral("One"),   QStringLiteral("Two"),   QStringLiteral("Three"),
                                      QStringLiteral("Four"),  QStringLiteral("Five"),  QStringLiteral("Six"),
                                      QStringLiteral("Seven"), QStringLiteral("Eight"), QStringLiteral("Nine")};
    if (isTensPlace(place)) {
        if (number >= 2 && number <= 9)
            return tens[number - 2];
        if (number >= 10 && number <= 19)
            return teens[number - 10];
        return {};
    }
    return number >= 1 && number <= 9 ? units[number - 1] : QString();
}

QString ToText(const QString& digits)
{
    QString result;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        int place = n - i;
        const int d = digits.at(i).digitValue();
        if (d > 0) {
            int number = d;
            const int wordPlace = place;
            if (d == 1 && isTensPlace(place) && i + 1 < n) {
                // 10 to 19 take the next digit with them.
                number = 10 + qMax(digits.at(i + 1).digitValue(), 0);
                ++i;
                --place;
            }
            result += QLatin1Char(' ') + ToWd(number, wordPlace) + scaleWord(place);
        } else if (place == 12 || place == 10 || place == 8 || place == 6 || place == 4) {
            // 20,000: the tens digit names the thousands.
            if (i > 0 && digits.at(i - 1).digitValue() > 0)
                result += scaleWord(place);
        }
    }
    return result;
}

QString TowMillion(const QString& digits)
{
    static const QStringList scales = {QString(),
                                       QStringLiteral(" Thousand "),
                                       QStringLiteral(" Million "),
                                       QStringLiteral(" Billion "),
                                       QStringLiteral(" Trillion "),
                                       QStringLiteral(" Quadrillion "),
                                       QStringLiteral(" Quintillion "),
                                       QStringLiteral(" Sixtillion ")};
    QString result;
    int k = 0;
    for (qsizetype end = digits.size(); end > 0; end -= 3, ++k) {
        const qsizetype start = qMax<qsizetype>(end - 3, 0);
        const QString words = ToText(digits.mid(start, end - start));
        if (!words.isEmpty())
            result = words + scales[qMin(k, int(scales.size()) - 1)] + result;
    }
    return result;
}

QString KvToWords(double amount, int wordsSystem)
{
    // Rounded once, to paise, where every amount is rounded: 10.995 is
    // Rupees Eleven, not Rupees Ten.
    const QString fixed = LibFun01::FormatAmount(qAbs(amount), 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString rupeeDigits = fixed.left(point);
    const QString paiseDigits = fixed.mid(point + 1) == QLatin1String("00") ? QString() : fixed.mid(point + 1);
    if (fixed == QLatin1String("0.00"))
        return QStringLiteral("Zero Ruppes");

    const QString paiseWords = ToText(paiseDigits);
    QString result;
    if (wordsSystem == kIndianWords) {
        const QString rupeeWords = ToText(rupeeDigits);
        if (!rupeeWords.isEmpty() && !paiseWords.isEmpty())
            result =
                QStringLiteral("Rupees ") + rupeeWords.trimmed() + QStringLiteral(" And Paise ") + paiseWords.trimmed();
        else if (!paiseWords.isEmpty())
            result = QStringLiteral("Paise ") + paiseWords.trimmed();
        else
            result = QStringLiteral("Rupees ") + rupeeWords.trimmed();
    } else if (wordsSystem == kMillionWords) {
        const QString rupeeWords = TowMillion(rupeeDigits);
        if (!rupeeWords.isEmpty() && !paiseWords.isEmpty())
            result = rupeeWords + QStringLiteral(" and ") + paiseWords;
        else if (!paiseWords.isEmpty())
            result = paiseWords;
        else
            result = rupeeWords;
    } else {
        return QStringLiteral("Conversion Value is incorrect");
    }
    return amount < 0 ? QStringLiteral("Negative ") + result : result;
}

}  // namespace mdlTextPrint
