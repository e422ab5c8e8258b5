#include "exchange/TallyXml.h"

#include "core/LXUtil01.h"
#include "core/LibFun01.h"

#include <charconv>
#include <cmath>
#include <cstring>

// The file is made as its bytes straight away: a month of bills is tens of
// megabytes, and a list of line strings cost more than the writing itself.
// The tags are constant UTF-8 text, appended to one buffer reserved for a
// megabyte and a line, so that a pair costs no allocation of its own.
TallyXml::TallyXml() { m_bytes.reserve((1 << 20) + (1 << 16)); }

namespace {

constexpr char kBlanks[] = "                                                                ";
constexpr qsizetype kMostBlanks = sizeof(kBlanks) - 1;

// Copies each piece after the other from out on; gives where the last ended.
char* put(char* out, QByteArrayView piece)
{
    std::memcpy(out, piece.data(), std::size_t(piece.size()));
    return out + piece.size();
}

char* blanked(char* out, int n)
{
    std::memset(out, ' ', std::size_t(n));
    return out + n;
}

}  // namespace

QByteArray TallyXml::blanks(int n)
{
    // Most gaps are a few blanks: those are not copied.
    return n <= kMostBlanks ? QByteArray::fromRawData(kBlanks, n) : QByteArray(n, ' ');
}

char* TallyXml::room(qsizetype n)
{
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + n);
    return m_bytes.data() + at;
}

void TallyXml::line(int indent, QByteArrayView utf8)
{
    char* out = room(indent + utf8.size() + 2);
    out = blanked(out, indent);
    out = put(out, utf8);
    put(out, "\r\n");
    sendFull();
}

void TallyXml::line(int indent, const QString& text) { line(indent, QByteArrayView(text.toUtf8())); }

void TallyXml::line(int indent, const char* utf8) { line(indent, QByteArrayView(utf8)); }

void TallyXml::block(const QByteArray& lines)
{
    m_bytes.append(lines);
    sendFull();
}

QByteArray TallyXml::made(const std::function<void(TallyXml&)>& write)
{
    TallyXml x;
    write(x);
    return QByteArray(x.m_bytes.constData(), x.m_bytes.size());  // without the megabyte's room
}

bool TallyXml::flush()
{
    if (m_sink && !m_bytes.isEmpty()) {
        if (!m_refused && m_sink->write(m_bytes) != m_bytes.size())
            m_refused = true;
        m_bytes.truncate(0);  // keeps its room for the next megabyte
    }
    return !m_refused;
}

void TallyXml::pair(int indent, QByteArrayView tag, QByteArrayView utf8)
{
    char* out = room(indent + 2 * tag.size() + utf8.size() + 7);
    out = blanked(out, indent);
    *out++ = '<';
    out = put(out, tag);
    *out++ = '>';
    out = put(out, utf8);
    out = put(out, "</");
    out = put(out, tag);
    put(out, ">\r\n");
    sendFull();
}

void TallyXml::values(int indent, const QStringList& tags, const QString& text)
{
    const QByteArray v = text.toUtf8();
    for (const QString& t : tags)
        pair(indent, QByteArrayView(t.toUtf8()), v);
}

void TallyXml::values(int indent, std::initializer_list<const char*> tags, const char* utf8)
{
    for (const char* t : tags)
        pair(indent, t, QByteArrayView(utf8));
}

void TallyXml::flag(int indent, const QString& tag, bool yes) { values(indent, {tag}, yesNo(yes)); }

void TallyXml::empties(int indent, const QStringList& tags)
{
    for (const QString& t : tags)
        line(indent, QStringLiteral("<%1 />").arg(t));
}

void TallyXml::languageName(int indent, const QString& name)
{
    line(indent, QStringLiteral("<LANGUAGENAME.LIST>"));
    line(indent + 2, QStringLiteral("<NAME.LIST TYPE=\"String\">"));
    line(indent + 2, QStringLiteral("<NAME>%1</NAME>").arg(name));
    line(indent + 2, QStringLiteral("</NAME.LIST>"));
    line(indent, QStringLiteral("</LANGUAGENAME.LIST>"));
}

void TallyXml::openMessage() { line(4, QStringLiteral("<TALLYMESSAGE xmlns:UDF=\"TallyUDF\">")); }

void TallyXml::closeMessage() { line(4, QStringLiteral("</TALLYMESSAGE>")); }

QStringList TallyXml::lines() const
{
    QStringList out = QString::fromUtf8(m_bytes).split(QStringLiteral("\r\n"));
    out.removeLast();  // after the last line's end
    return out;
}

QString TallyXml::name(const QString& stored)
{
    QString n = LXUtil01::RemSpclChr(stored);
    n.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    n.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return n;
}

QString TallyXml::text(const QString& value)
{
    return value.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

QString TallyXml::amount(double v) { return LibFun01::FormatAmount(v); }

QString TallyXml::negated(double v) { return QString::fromLatin1(number(-LibFun01::RoundAmount(v, 2))); }

QByteArray TallyXml::number(double v)
{
    if (v == 0)
        return QByteArrayLiteral("0");
    // A figure whose shortest exact form has at most 15 digits and is written
    // without an exponent is what 'g' with 15 digits writes: the nearest
    // 15-digit decimal, its trailing zeros dropped. Any other goes the long way.
    const double size = std::fabs(v);
    if (size >= 1e-4 && size < 1e15) {
        char out[32];
        const std::to_chars_result r = std::to_chars(out, out + sizeof out, v);
        if (r.ec == std::errc()) {
            int digits = 0;
            bool exponent = false;
            for (const char* c = out; c != r.ptr; ++c) {
                exponent = exponent || *c == 'e';
                // Leading zeros are no digits of the figure.
                if (*c >= '0' && *c <= '9' && (digits > 0 || *c != '0'))
                    ++digits;
            }
            if (!exponent && digits <= 15)
                return QByteArray(out, r.ptr - out);
        }
    }
    return QByteArray::number(v, 'g', 15);
}

void TallyXml::blankPairs(int indent, const QStringList& tags, int gap)
{
    const QByteArray b = blanks(gap);
    for (const QString& t : tags)
        pair(indent, QByteArrayView(t.toUtf8()), b);
}

void TallyXml::blankPairs(int indent, std::initializer_list<const char*> tags, int gap)
{
    const QByteArray b = blanks(gap);
    for (const char* t : tags)
        pair(indent, t, b);
}

const std::array<const char*, 23>& TallyXml::standardListTags()
{
    static constexpr std::array<const char*, 23> lists{"SERVICETAXDETAILS.LIST",     "BANKALLOCATIONS.LIST",
                                                       "BILLALLOCATIONS.LIST",       "INTERESTCOLLECTION.LIST",
                                                       "OLDAUDITENTRIES.LIST",       "ACCOUNTAUDITENTRIES.LIST",
                                                       "AUDITENTRIES.LIST",          "INPUTCRALLOCS.LIST",
                                                       "DUTYHEADDETAILS.LIST",       "EXCISEDUTYHEADDETAILS.LIST",
                                                       "RATEDETAILS.LIST",           "SUMMARYALLOCS.LIST",
                                                       "STPYMTDETAILS.LIST",         "EXCISEPAYMENTALLOCATIONS.LIST",
                                                       "TAXBILLALLOCATIONS.LIST",    "TAXOBJECTALLOCATIONS.LIST",
                                                       "TDSEXPENSEALLOCATIONS.LIST", "VATSTATUTORYDETAILS.LIST",
                                                       "COSTTRACKALLOCATIONS.LIST",  "REFVOUCHERDETAILS.LIST",
                                                       "INVOICEWISEDETAILS.LIST",    "VATITCDETAILS.LIST",
                                                       "ADVANCETAXDETAILS.LIST"};
    return lists;
}

const QStringList& TallyXml::standardLists()
{
    static const QStringList lists = [] {
        QStringList out;
        for (const char* t : standardListTags())
            out << QString::fromLatin1(t);
        return out;
    }();
    return lists;
}

TallyNames DistinctTallyNames(const QList<std::pair<long long, QString>>& rows, const QString& noteForm)
{
    TallyNames out;
    QHash<QString, QString> taken;  // upper-cased name written: the stored name that took it
    for (const auto& [id, stored] : rows) {
        const QString safe = TallyXml::name(stored);
        QString name = safe;
        for (int n = 2; taken.contains(name.trimmed().toUpper()); ++n)
            name = QStringLiteral("%1 (%2)").arg(safe.trimmed()).arg(n);
        if (name != safe)
            out.notes << noteForm.arg(stored, name, taken.value(safe.trimmed().toUpper()));
        taken.insert(name.trimmed().toUpper(), stored);
        out.byId.insert(id, name);
    }
    return out;
}
