/*
 * Reads a company's products, sorts them by upper-cased name and answers searches from memory.
 * Results are row numbers, positions in the sorted entries, so they have meaning only with the
 * index that produced them. Name prefix and exact name searches use binary search on that order;
 * the others walk the entries. ProductLookup::shared() keeps one index behind a mutex and builds
 * another when the connection, company, generation, count or highest id differs, while callers
 * holding an older index can go on using it.
 */
#include "masters/ProductIndex.h"

#include "core/Msg.h"

#include <QAtomicInt>
#include <QSqlQuery>
#include <QStringMatcher>
#include <algorithm>
#include <mutex>

SearchPattern SearchPattern::parse(const QString& typed)
{
    SearchPattern p;
    const QString t = typed.trimmed().toUpper();
    if (t.isEmpty())
        return p;
    if (t.startsWith(QLatin1Char('*'))) {
        p.text = t.mid(1);
        p.kind =
            p.text.contains(QLatin1Char('?')) || p.text.contains(QLatin1Char('*')) ? Kind::Invalid : Kind::Contains;
        return p;
    }
    int k = 0;
    while (k < t.size() && t.at(k) == QLatin1Char('?'))
        ++k;
    p.text = t.mid(k);
    p.skip = k;
    if (p.text.contains(QLatin1Char('?')) || p.text.contains(QLatin1Char('*'))) {
        p.kind = Kind::Invalid;
        return p;
    }
    p.kind = k > 0 ? Kind::Skip : Kind::Prefix;
    return p;
}

bool SearchPattern::matches(const QString& key) const
{
    switch (kind) {
    case Kind::All: return true;
    case Kind::Prefix: return key.startsWith(text);
    case Kind::Contains: return key.contains(text);
    // The clamp keeps the start inside the key, so a key shorter than the skip leaves an empty
    // rest. With skip 2 and "ABC", the key "XYABC" matches and "XYABCD" does not.
    case Kind::Skip: return QStringView(key).mid(qMin<qsizetype>(skip, key.size())) == text;
    case Kind::Invalid: return false;
    }
    return false;
}

ProductIndex::ProductIndex(std::vector<ProductEntry> entries) : m_entries(std::move(entries))
{
    // The binary searches below need this order on nameKey. Equal names are ordered by id,
    // whatever order the database returned.
    std::sort(m_entries.begin(), m_entries.end(), [](const ProductEntry& a, const ProductEntry& b) {
        const int c = a.nameKey.compare(b.nameKey);
        return c != 0 ? c < 0 : a.prdId < b.prdId;
    });
}

const std::vector<int>& ProductIndex::byCode() const
{
    // The first search by code sorts, and other threads arriving meanwhile wait for it. The stable
    // sort starts from name order, so equal codes stay in name order.
    std::call_once(m_byCodeOnce, [this] {
        m_byCode.resize(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i)
            m_byCode[i] = static_cast<int>(i);
        std::stable_sort(m_byCode.begin(), m_byCode.end(),
                         [this](int a, int b) { return m_entries[size_t(a)].codeKey < m_entries[size_t(b)].codeKey; });
    });
    return m_byCode;
}

std::shared_ptr<const ProductIndex> ProductIndex::load(Connection& cnMst, int newId)
{
    std::vector<ProductEntry> v;
    v.reserve(size_t(std::max(0, cnMst
                                     .value(QStringLiteral("SELECT count(*) FROM PrdMst WHERE NewId = ?"), {newId},
                                            QStringLiteral("Product list"))
                                     .toInt())));
    // Left joins keep a product that lacks a part 2, part 4 or first unit; its pack, maker or unit
    // name is then empty.
    QSqlQuery q = cnMst.exec(
        QStringLiteral("SELECT PrdMst.PrdId, PrdMst.PrdName, PrdMst.PrdCode, PrdMst.PrdSpec, PrdMst.PrdUnit1Id, "
                       "PrdMst.PrdNoCtrl, PrdMst2.PrdName2, PrdMst4.PrdName4, UnitMst.UnitSName FROM PrdMst "
                       "LEFT JOIN PrdMst2 ON PrdMst2.PrdId2 = PrdMst.PrdId2 "
                       "LEFT JOIN PrdMst4 ON PrdMst4.PrdId4 = PrdMst.PrdId4 "
                       "LEFT JOIN UnitMst ON UnitMst.UnitId = PrdMst.PrdUnit1Id WHERE PrdMst.NewId = ?"),
        {newId}, QStringLiteral("Product list"));
    while (q.next()) {
        ProductEntry e;
        e.prdId = q.value(0).toLongLong();
        e.name = q.value(1).toString().trimmed();
        e.nameKey = e.name.toUpper();
        e.code = q.value(2).toString().trimmed();
        e.codeKey = e.code.toUpper();
        e.description = q.value(3).toString();
        e.unit1Id = q.value(4).toInt();
        e.noCtrl = q.value(5).toString().trimmed();
        e.pack = q.value(6).toString();
        e.maker = q.value(7).toString();
        e.unitName = q.value(8).toString();
        v.push_back(std::move(e));
    }
    return std::make_shared<const ProductIndex>(std::move(v));
}

std::vector<int> ProductIndex::containing(const QString& text, int limit) const
{
    const QString t = text.trimmed().toUpper();
    std::vector<int> out;
    const size_t max = limit > 0 ? size_t(limit) : m_entries.size();
    out.reserve(std::min<size_t>(max, t.isEmpty() ? m_entries.size() : 256));
    if (t.size() <= 1) {
        for (size_t i = 0; i < m_entries.size() && out.size() < max; ++i) {
            if (t.isEmpty() || m_entries[i].nameKey.contains(t.front()))
                out.push_back(static_cast<int>(i));
        }
        return out;
    }
    // One matcher for the whole pass: its table is built once, not per product.
    const QStringMatcher matcher(t, Qt::CaseSensitive);
    for (size_t i = 0; i < m_entries.size() && out.size() < max; ++i) {
        if (matcher.indexIn(m_entries[i].nameKey) >= 0)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<int> ProductIndex::startingWith(const QString& text, int limit) const
{
    const QString t = text.trimmed().toUpper();
    std::vector<int> out;
    const size_t max = limit > 0 ? size_t(limit) : m_entries.size();
    // Keys with a common prefix lie side by side, so the loop starts at the first key not below
    // the text and stops at the first without the prefix. An empty text starts at row 0.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), t,
                               [](const ProductEntry& e, const QString& key) { return e.nameKey < key; });
    for (; it != m_entries.end() && out.size() < max && it->nameKey.startsWith(t); ++it)
        out.push_back(static_cast<int>(it - m_entries.begin()));
    return out;
}

std::vector<int> ProductIndex::matching(const SearchPattern& p, bool byCode) const
{
    std::vector<int> out;
    if (p.kind == SearchPattern::Kind::Invalid)
        return out;
    // Only the name order allows the binary search; a prefix on the code is tested product by
    // product.
    if (!byCode && p.kind == SearchPattern::Kind::Prefix)
        return startingWith(p.text);
    const std::vector<int>* order = byCode ? &this->byCode() : nullptr;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int row = order ? (*order)[i] : static_cast<int>(i);
        const ProductEntry& e = m_entries[size_t(row)];
        if (p.matches(byCode ? e.codeKey : e.nameKey))
            out.push_back(row);
    }
    return out;
}

// The rows must come from this same index and keep their order. Rows are only dropped, so this
// suits a text that grows, as from "SO" to "SOA", not one that is shortened.
std::vector<int> ProductIndex::narrow(const std::vector<int>& rows, const QString& text) const
{
    const QString t = text.trimmed().toUpper();
    std::vector<int> out;
    out.reserve(rows.size());
    const QStringMatcher matcher(t, Qt::CaseSensitive);
    for (int r : rows) {
        if (matcher.indexIn(m_entries[size_t(r)].nameKey) >= 0)
            out.push_back(r);
    }
    return out;
}

int ProductIndex::findName(const QString& name) const
{
    const QString t = name.trimmed().toUpper();
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), t,
                               [](const ProductEntry& e, const QString& key) { return e.nameKey < key; });
    // The first key not below the name may be a different name, hence the equality test. If ids 7
    // and 12 share a name, the row of 7 is returned.
    return it != m_entries.end() && it->nameKey == t ? static_cast<int>(it - m_entries.begin()) : -1;
}

int ProductIndex::findId(long long prdId) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].prdId == prdId)
            return static_cast<int>(i);
    }
    return -1;
}

namespace ProductLookup {

namespace {

struct Cache {
    // Weak, so the cache does not keep the connection alive; once that is destroyed, lock() gives
    // null and cannot match a new connection.
    std::weak_ptr<Connection> cn;
    int newId = -1;
    int generation = -1;
    long long count = -1;
    long long maxId = -1;
    std::shared_ptr<const ProductIndex> index;
};

std::mutex g_mutex;
Cache g_cache;
QAtomicInt g_generation{0};

}  // namespace

std::shared_ptr<const ProductIndex> shared(AppState& st)
{
    if (!st.gcnMst || !st.gcnMst->isOpen())
        return std::make_shared<const ProductIndex>(std::vector<ProductEntry>{});
    std::lock_guard lock(g_mutex);
    try {
        // Products another window or workstation added show in the count or the highest id.
        QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT count(*), max(PrdId) FROM PrdMst WHERE NewId = ?"),
                                      {st.gintNewId}, QStringLiteral("Product list"));
        const long long count = q.next() ? q.value(0).toLongLong() : 0;
        const long long maxId = q.value(1).toLongLong();
        // Read before loading, like the count and highest id: an invalidate() during the load
        // leaves the older number in the cache, so the next call loads again.
        const int gen = g_generation.loadRelaxed();
        if (g_cache.index && g_cache.cn.lock() == st.gcnMst && g_cache.newId == st.gintNewId &&
            g_cache.generation == gen && g_cache.count == count && g_cache.maxId == maxId)
            return g_cache.index;
        // If load() throws, the cache keeps its earlier state. The empty index returned below is
        // not stored, so the next call tries again.
        g_cache.index = ProductIndex::load(*st.gcnMst, st.gintNewId);
        g_cache.cn = st.gcnMst;
        g_cache.newId = st.gintNewId;
        g_cache.generation = gen;
        g_cache.count = count;
        g_cache.maxId = maxId;
        return g_cache.index;
    } catch (const DbError& e) {
        Msg::error(e.userText(QStringLiteral("Product list")));
        return std::make_shared<const ProductIndex>(std::vector<ProductEntry>{});
    }
}

// Drops nothing itself: the raised number makes the next shared() see a mismatch. A rename depends
// on this, since it changes neither the count nor the highest id.
void invalidate() { g_generation.fetchAndAddRelaxed(1); }

}  // namespace ProductLookup
