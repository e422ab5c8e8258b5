/*
 * Turns bytes of unknown encoding into text. decode() goes by a byte order mark if there is one,
 * then tries UTF-8, and falls back to Windows-1252, which has a character for each byte value.
 */
#include "core/ForeignText.h"

#include <QStringDecoder>

namespace ForeignText {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their
// own code point, as Windows reads them.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString windows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // char may be signed, so the cast keeps 0x80 from turning negative; it then picks entry 0,
        // the euro sign.
        const auto b = static_cast<unsigned char>(ch);
        out += QChar(b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes)
{
    QStringDecoder d(encoding, QStringConverter::Flag::Stateless);
    return d.decode(bytes);
}

}  // namespace

QString decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, bytes.mid(2));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The QString type matters: decode() returns a lazy result, and hasError() is only meaningful
    // once the conversion has run.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? windows1252(bytes) : text;
}

}  // namespace ForeignText
