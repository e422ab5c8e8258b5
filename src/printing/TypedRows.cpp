/*
 * Stores report rows column by column: a cell is a kind and 64 bits, which hold a number or day
 * itself or an index into the column's list of texts or other values. Cells are appended per
 * field, so columns can differ in length while a row is being filled; done() then sets the row
 * count to the shortest column. value(), typed() and lists() turn cells back into values.
 * Dropping, sorting and cutting rows move kinds and bits and leave the text lists alone, so stored
 * indexes stay valid.
 */
#include "printing/ReportBuilder.h"

#include <QDate>
#include <cstring>

namespace ReportBuilder {

TypedRows::TypedRows(int fields) { addFields(fields); }

// New columns go after the present ones and start empty, so done() counts no rows until they are
// filled too. A negative count adds nothing, and lookedUp marks just the columns added by this
// call.
void TypedRows::addFields(int count, bool lookedUp)
{
    const std::size_t from = m_columns.size();
    m_columns.resize(from + std::size_t(qMax(0, count)));
    for (std::size_t i = from; i < m_columns.size(); ++i)
        m_columns[i].lookedUp = lookedUp;
}

void TypedRows::append(int field, const QVariant& v)
{
    // A null number or invalid date leaves the switch and is kept whole as Other, so its type
    // survives; a null text becomes NullText in appendText.
    switch (v.typeId()) {
    case QMetaType::UnknownType: appendCell(field, {Invalid, 0}); return;
    case QMetaType::LongLong:
        if (v.isNull())
            break;
        appendInteger(field, v.toLongLong());
        return;
    case QMetaType::Int:
        if (v.isNull())
            break;
        appendInt(field, v.toInt());
        return;
    case QMetaType::Double:
        if (v.isNull())
            break;
        appendReal(field, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            break;
        appendDate(field, d);
        return;
    }
    case QMetaType::QString: appendText(field, *static_cast<const QString*>(v.constData())); return;
    default: break;
    }
    Column& c = m_columns[std::size_t(field)];
    // The index is the list's size before v is added, which is the place v gets.
    appendCell(field, {Other, quint64(c.others.size())});
    c.others << v;
}

TypedRows::Cell TypedRows::last(int field) const
{
    const Column& c = m_columns[std::size_t(field)];
    return c.kinds.empty() ? Cell{} : Cell{c.kinds.back(), c.bits.back()};
}

void TypedRows::appendDate(int field, const QDate& d) { appendCell(field, {Date, quint64(d.toJulianDay())}); }

// Matches by the address of the string's shared data first, then by comparing with the last text.
// The stored copy keeps that data alive, so the address cannot pass to another text. In a column
// that is not looked up, A, B, A stores three texts; A, A, B stores two.
void TypedRows::appendText(int field, const QString& s)
{
    Column& c = m_columns[std::size_t(field)];
    if (s.isNull())
        return appendCell(field, {NullText, 0});
    // The file gives an equal text as the one before it, and a look-up
    // the same text for the same key: each is kept once.
    const void* data = s.constData();
    if (data == c.lastText || (!c.texts.isEmpty() && c.texts.last() == s))
        return appendCell(field, {Text, quint64(c.texts.size() - 1)});
    const auto it = c.textAt.constFind(data);
    // A hit here leaves lastText alone, because lastText must belong to the last entry of texts,
    // not to the last cell.
    if (it != c.textAt.constEnd())
        return appendCell(field, {Text, *it});
    const quint32 at = quint32(c.texts.size());
    c.texts << s;
    c.lastText = data;
    if (c.lookedUp)
        c.textAt.insert(data, at);
    appendCell(field, {Text, at});
}

namespace {

// FNV-1a over the bytes, with the high bits folded into the low ones at the end. The low bits
// choose the slot and the upper 32 are its tag. The cast keeps bytes above 127 from being
// sign-extended.
quint64 bytesHash(std::string_view s)
{
    quint64 h = 14695981039346656037ULL;
    for (const char ch : s) {
        h ^= quint64(static_cast<unsigned char>(ch));
        h *= 1099511628211ULL;
    }
    return h ^ (h >> 29);
}

}  // namespace

// Avoids decoding repeated texts: it tries the bytes of the previous call, then a hash table of
// bytes seen before, and decodes when both miss.
void TypedRows::appendUtf8(int field, std::string_view utf8)
{
    Column& c = m_columns[std::size_t(field)];
    const auto n = qsizetype(utf8.size());
    // hasLastBytes tells "nothing appended yet" from an empty last text, both of which have size
    // 0. lastBytesAt is needed because a table hit may point to an older text than the last one.
    if (c.hasLastBytes && c.lastBytes.size() == n &&
        std::memcmp(c.lastBytes.constData(), utf8.data(), utf8.size()) == 0)
        return appendCell(field, {Text, c.lastBytesAt});
    // Room for a year's batch numbers; once full, a column whose texts came
    // again less than once in four is not worth the look-ups.
    constexpr qsizetype kMostKept = 1 << 16;
    constexpr std::size_t kMostBytes = std::size_t(4) << 20;
    quint32 at = 0;
    bool found = false;
    Column::KeptBytes* open = nullptr;
    const quint64 hash = c.bytesKept ? bytesHash(utf8) : 0;
    const auto tag = quint32(hash >> 32);
    if (c.bytesKept) {
        ++c.bytesAsked;
        // The size must stay a power of two, since the mask below replaces a division; growth
        // doubles it.
        if (c.bytesSlots.empty())
            c.bytesSlots.resize(1024);
        const std::size_t mask = c.bytesSlots.size() - 1;
        // Linear probing that wraps at the end. It stops because at least half of the slots are
        // free.
        for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
            Column::KeptBytes& slot = c.bytesSlots[i];
            // slot.at is the text's index plus one, so 0 can mark a free slot. The free slot found
            // here is where a new text is entered below.
            if (slot.at == 0) {
                open = &slot;
                break;
            }
            if (slot.hash != tag)
                continue;
            // A place packs the offset into bytesKeptText in the upper 32 bits and the length in
            // the lower 32. An equal tag is just a hint; length and bytes decide.
            const quint64 place = c.bytesOf[slot.at - 1];
            if (quint32(place) == utf8.size() &&
                std::memcmp(c.bytesKeptText.data() + (place >> 32), utf8.data(), utf8.size()) == 0) {
                at = slot.at - 1;
                found = true;
                ++c.bytesFound;
                break;
            }
        }
    }
    if (!found) {
        at = quint32(c.texts.size());
        // An empty text is empty, not null, whatever its bytes' address.
        c.texts << (n == 0 ? QStringLiteral("") : QString::fromUtf8(utf8.data(), n));
        // appendText's quick match is by the data of the column's last text.
        c.lastText = c.texts.last().constData();
        if (c.bytesKept) {
            if (c.bytesCount < kMostKept && c.bytesKeptText.size() + utf8.size() <= kMostBytes) {
                // bytesOf is indexed like texts. Texts that came through appendText or were not
                // kept leave zero entries, which no slot refers to.
                c.bytesOf.resize(std::size_t(at) + 1);
                c.bytesOf[at] = (quint64(c.bytesKeptText.size()) << 32) | quint64(utf8.size());
                // The slot is written before any growth, as open points into the table that growth
                // replaces.
                c.bytesKeptText.append(utf8);
                *open = {tag, at + 1};
                // At most half full, so that a search ends soon at a free slot.
                if (++c.bytesCount * 2 > qsizetype(c.bytesSlots.size())) {
                    // With 1024 slots the 513th kept text doubles the table. A slot holds just the
                    // upper half of the hash, so the hash is computed again from the kept bytes to
                    // find the new position; the tag stays the same.
                    std::vector<Column::KeptBytes> slots(c.bytesSlots.size() * 2);
                    const std::size_t mask = slots.size() - 1;
                    for (const Column::KeptBytes& k : c.bytesSlots) {
                        if (k.at == 0)
                            continue;
                        const quint64 place = c.bytesOf[k.at - 1];
                        const quint64 h = bytesHash(
                            std::string_view(c.bytesKeptText.data() + (place >> 32), std::size_t(quint32(place))));
                        std::size_t i = std::size_t(h) & mask;
                        while (slots[i].at != 0)
                            i = (i + 1) & mask;
                        slots[i] = k;
                    }
                    c.bytesSlots = std::move(slots);
                }
            } else if (c.bytesFound * 4 < c.bytesAsked) {
                // For example 100 hits in 500 look-ups (400 < 500) ends the table for this column.
                // Cells keep their meaning, as they index texts. With enough hits the full table
                // goes on serving look-ups but takes no new texts.
                c.bytesKept = false;
                c.bytesSlots = {};
                c.bytesOf = {};
                c.bytesKeptText = {};
            }
        }
    }
    c.lastBytes.resize(n);
    if (n > 0)
        std::memcpy(c.lastBytes.data(), utf8.data(), utf8.size());
    c.lastBytesAt = at;
    c.hasLastBytes = true;
    appendCell(field, {Text, at});
}

// Values beyond the last column are ignored; a short row leaves the later columns one cell behind.
void TypedRows::append(const QVariantList& row)
{
    for (int i = 0; i < row.size() && i < fieldCount(); ++i)
        append(i, row.at(i));
}

// Columns of 5, 5 and 4 cells give 4 rows: a row counts once all columns have it.
void TypedRows::done()
{
    qsizetype n = m_columns.empty() ? 0 : m_columns.front().count();
    for (const Column& c : m_columns)
        n = qMin(n, c.count());
    m_size = n;
}

// Checks against the column's own length, not m_size, so cells can be read before done(). Anything
// out of range gives an invalid QVariant.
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

// Sets the type and the one member that goes with it; the other members of out keep what they
// held, so type must be looked at first.
void TypedRows::typed(qsizetype row, int field, Typed& out) const
{
    if (field < 0 || std::size_t(field) >= m_columns.size() || row < 0 ||
        row >= m_columns[std::size_t(field)].count()) {
        out.type = QMetaType::UnknownType;
        return;
    }
    const Column& c = m_columns[std::size_t(field)];
    const quint64 bits = c.bits[std::size_t(row)];
    switch (Kind(c.kinds[std::size_t(row)])) {
    case Invalid: out.type = QMetaType::UnknownType; return;
    case Integer:
        out.type = QMetaType::LongLong;
        out.whole = qint64(bits);
        return;
    case Whole:
        out.type = QMetaType::Int;
        out.whole = qint64(int(qint64(bits)));
        return;
    case Real:
        out.type = QMetaType::Double;
        std::memcpy(&out.real, &bits, sizeof out.real);
        return;
    case Date:
        out.type = QMetaType::QDate;
        out.day = qint64(bits);
        return;
    case Text:
        out.type = QMetaType::QString;
        out.text = c.texts.at(qsizetype(bits));
        return;
    case NullText:
    case Other: break;
    }
    // Null texts and everything kept as Other are handed over as a QVariant under the type User.
    out.type = QMetaType::User;
    out.other = value(row, field);
}

// keep is counted from row from, and rows beyond its end are kept. With from 10 and keep {true,
// false, true}, row 12 moves to 11. m_size is not changed here; done() recounts it.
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
        c.kinds.shrink(std::size_t(to));
        c.bits.shrink(std::size_t(to));
    }
}

// order[i] is the old place, relative to from, of the row that moves to from + i: {2, 0, 1} puts
// the third row first. It must hold 0 to n-1 once each, or rows are lost or doubled. The copies
// are needed because writing in place would overwrite cells still to be read.
void TypedRows::reorder(qsizetype from, const std::vector<qsizetype>& order)
{
    const auto n = qsizetype(order.size());
    std::vector<quint8> kinds(order.size());
    std::vector<quint64> bits(order.size());
    for (Column& c : m_columns) {
        if (c.count() < from + n)
            continue;  // not filled yet for these rows
        for (qsizetype i = 0; i < n; ++i) {
            kinds[std::size_t(i)] = c.kinds[std::size_t(from + order[std::size_t(i)])];
            bits[std::size_t(i)] = c.bits[std::size_t(from + order[std::size_t(i)])];
        }
        for (qsizetype i = 0; i < n; ++i) {
            c.kinds[std::size_t(from + i)] = kinds[std::size_t(i)];
            c.bits[std::size_t(from + i)] = bits[std::size_t(i)];
        }
    }
}

void TypedRows::truncate(qsizetype n)
{
    for (Column& c : m_columns) {
        if (c.count() > n) {
            c.kinds.shrink(std::size_t(n));
            c.bits.shrink(std::size_t(n));
        }
    }
    m_size = qMin(m_size, n);
}

// With negative fields all columns are given, up to m_size. Otherwise the first columns are given
// as far as they are themselves filled, which can go past m_size while later columns are still
// empty.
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
