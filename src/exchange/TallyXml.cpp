#include "exchange/TallyXml.h"

#include "core/LXUtil01.h"
#include "core/LibFun01.h"

// The file is made as its bytes straight away: a month of bills is tens of
// megabytes, and a list of line strings cost more than the writing itself.
void TallyXml::line(int indent, const QString& text)
{
    m_bytes.append(indent, ' ');
    m_bytes.append(text.toUtf8());
    m_bytes.append("\r\n");
    sendFull();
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

void TallyXml::pair(int indent, const QString& tag, QByteArrayView text)
{
    const QByteArray t = tag.toUtf8();
    m_bytes.append(indent, ' ');
    m_bytes.append('<').append(t).append('>');
    m_bytes.append(text);
    m_bytes.append("</").append(t).append(">\r\n");
    sendFull();
}

void TallyXml::values(int indent, const QStringList& tags, const QString& text)
{
    const QByteArray v = text.toUtf8();
    for (const QString& t : tags)
        pair(indent, t, v);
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

QString TallyXml::negated(double v)
{
    const double n = -LibFun01::FormatAmount(v).toDouble();
    return QString::number(n == 0 ? 0.0 : n, 'g', 15);
}

void TallyXml::blankPairs(int indent, const QStringList& tags, int blanks)
{
    const QByteArray gap(blanks, ' ');
    for (const QString& t : tags)
        pair(indent, t, gap);
}

const QStringList& TallyXml::standardLists()
{
    static const QStringList lists{
        QStringLiteral("SERVICETAXDETAILS.LIST"),     QStringLiteral("BANKALLOCATIONS.LIST"),
        QStringLiteral("BILLALLOCATIONS.LIST"),       QStringLiteral("INTERESTCOLLECTION.LIST"),
        QStringLiteral("OLDAUDITENTRIES.LIST"),       QStringLiteral("ACCOUNTAUDITENTRIES.LIST"),
        QStringLiteral("AUDITENTRIES.LIST"),          QStringLiteral("INPUTCRALLOCS.LIST"),
        QStringLiteral("DUTYHEADDETAILS.LIST"),       QStringLiteral("EXCISEDUTYHEADDETAILS.LIST"),
        QStringLiteral("RATEDETAILS.LIST"),           QStringLiteral("SUMMARYALLOCS.LIST"),
        QStringLiteral("STPYMTDETAILS.LIST"),         QStringLiteral("EXCISEPAYMENTALLOCATIONS.LIST"),
        QStringLiteral("TAXBILLALLOCATIONS.LIST"),    QStringLiteral("TAXOBJECTALLOCATIONS.LIST"),
        QStringLiteral("TDSEXPENSEALLOCATIONS.LIST"), QStringLiteral("VATSTATUTORYDETAILS.LIST"),
        QStringLiteral("COSTTRACKALLOCATIONS.LIST"),  QStringLiteral("REFVOUCHERDETAILS.LIST"),
        QStringLiteral("INVOICEWISEDETAILS.LIST"),    QStringLiteral("VATITCDETAILS.LIST"),
        QStringLiteral("ADVANCETAXDETAILS.LIST")};
    return lists;
}
