#include "printing/ReportBuilder.h"

#include <QDate>
#include <cstring>

namespace ReportBuilder {

TypedRows::TypedRows(int fields) { addFields(fields); }

void TypedRows::addFields(int count, bool lookedUp)
{
    const std::size_t from = m_columns.size();
    m_columns.resize(from + std::size_t(qMax(0, count)));
    for (std::size_t i = from; i < m_columns.size(); ++i)
        m_columns[i].lookedUp = lookedUp;
}

void TypedRows::append(int field, const QVariant& v)
{
    Column& c = m_columns[std::size_t(field)];
    const auto put = [&c](Kind k, quint64 bits) {
        c.kinds.push_back(k);
        c.bits.push_back(bits);
    };
    switch (v.typeId()) {
    case QMetaType::UnknownType: put(Invalid, 0); return;
    case QMetaType::LongLong:
        if (v.isNull())
            break;
        put(Integer, quint64(v.toLongLong()));
        return;
    case QMetaType::Int:
        if (v.isNull())
            break;
        put(Whole, quint64(qint64(v.toInt())));
        return;
    case QMetaType::Double: {
        if (v.isNull())
            break;
        const double d = v.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        put(Real, bits);
        return;
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            break;
        put(Date, quint64(d.toJulianDay()));
        return;
    }
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull()) {
            put(NullText, 0);
            return;
        }
        // The file gives an equal text as the one before it, and a look-up
        // the same text for the same key: each is kept once.
        const void* data = s.constData();
        if (data == c.lastText) {
            put(Text, quint64(c.texts.size() - 1));
            return;
        }
        if (!c.texts.isEmpty() && c.texts.last() == s) {
            put(Text, quint64(c.texts.size() - 1));
            return;
        }
        const auto it = c.textAt.constFind(data);
        if (it != c.textAt.constEnd()) {
            put(Text, *it);
            return;
        }
        const quint32 at = quint32(c.texts.size());
        c.texts << s;
        c.lastText = data;
        if (c.lookedUp)
            c.textAt.insert(data, at);
        put(Text, at);
        return;
    }
    default: break;
    }
    put(Other, quint64(c.others.size()));
    c.others << v;
}

void TypedRows::append(const QVariantList& row)
{
    for (int i = 0; i < row.size() && i < fieldCount(); ++i)
        append(i, row.at(i));
}

void TypedRows::done()
{
    qsizetype n = m_columns.empty() ? 0 : m_columns.front().count();
    for (const Column& c : m_columns)
        n = qMin(n, c.count());
    m_size = n;
}

QVariant TypedRows::value(qsizetype row, int field) const
{
    if (field < 0 || std::size_t(field) >= m_columns.size())
        return {};
    const Column& c = m_columns[std::size_t(field)];
    if (row < 0 || row >= c.count())
        return {};
    const quint64 bits = c.bits[std::size_t(row)];
    switch (Kind(c.kinds[std::size_t(row)])) {
    case Invalid: return {};
    case NullText: return QVariant(QMetaType::fromType<QString>());
    case Integer: return QVariant(qlonglong(bits));
    case Whole: return QVariant(int(qint64(bits)));
    case Real: {
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return QVariant(d);
    }
    case Date: return QVariant(QDate::fromJulianDay(qint64(bits)));
    case Text: return QVariant(c.texts.at(qsizetype(bits)));
    case Other: return c.others.at(qsizetype(bits));
    }
    return {};
}

void TypedRows::keepOnly(qsizetype from, const QList<bool>& keep)
{
    for (Column& c : m_columns) {
        qsizetype to = from;
        for (qsizetype r = from; r < c.count(); ++r) {
            if (r - from < keep.size() && !keep[r - from])
                continue;
            c.kinds[std::size_t(to)] = c.kinds[std::size_t(r)];
            c.bits[std::size_t(to)] = c.bits[std::size_t(r)];
            ++to;
        }
        c.kinds.resize(std::size_t(to));
        c.bits.resize(std::size_t(to));
    }
}

void TypedRows::truncate(qsizetype n)
{
    for (Column& c : m_columns) {
        if (c.count() > n) {
            c.kinds.resize(std::size_t(n));
            c.bits.resize(std::size_t(n));
        }
    }
    m_size = qMin(m_size, n);
}

QList<QVariantList> TypedRows::lists(qsizetype from, int fields) const
{
    const int n = fields < 0 ? fieldCount() : qMin(fields, fieldCount());
    qsizetype end = m_columns.empty() ? 0 : m_size;
    if (fields >= 0 && n > 0) {
        end = m_columns.front().count();
        for (int f = 0; f < n; ++f)
            end = qMin(end, m_columns[std::size_t(f)].count());
    }
    QList<QVariantList> out;
    out.reserve(qMax<qsizetype>(0, end - from));
    for (qsizetype r = from; r < end; ++r) {
        QVariantList row;
        row.reserve(n);
        for (int f = 0; f < n; ++f)
            row << value(r, f);
        out << std::move(row);
    }
    return out;
}

}  // namespace ReportBuilder
