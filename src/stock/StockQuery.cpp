#include "stock/StockQuery.h"

#include "core/FileStatement.h"
#include "stock/StockSql.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

namespace StockQuery {

namespace {

std::vector<UnitSums> readSums(QSqlQuery& q)
{
    std::vector<UnitSums> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toInt(), StockSql::num(q.value(2)),
                       StockSql::num(q.value(3)), StockSql::num(q.value(4))});
    return out;
}

struct Sql {
    QString text;
    QVariantList params;
};

// The kinds and dates a header must have, on SF1 columns (or those of the
// table named, the kept rows' DocId and DocDate).
Sql kindCondition(const Journal& j, const QList<int>& dated, const QString& t = QStringLiteral("SF1."))
{
    Sql c;
    if (!dated.isEmpty()) {
        c.text = t + QStringLiteral("DocId IN (") + SqlText::placeholders(dated.size()) + QLatin1Char(')');
        for (int id : dated)
            c.params << id;
        if (j.from.isValid()) {
            c.text += QStringLiteral(" AND ") + t + QStringLiteral("DocDate >= ?");
            c.params << j.from;
        }
        if (j.before.isValid()) {
            c.text += QStringLiteral(" AND ") + t + QStringLiteral("DocDate < ?");
            c.params << j.before;
        }
    }
    if (j.withAlwaysInward) {
        c.text = c.text.isEmpty()
                     ? t + QStringLiteral("DocId = ?")
                     : QStringLiteral("((") + c.text + QStringLiteral(") OR ") + t + QStringLiteral("DocId = ?)");
        c.params << StockMath::kAlwaysInwardDocId;
    }
    return c;
}

// Headers of the company and year (and location) meeting a kind condition.
SqlText::Where headerWhere(const Journal& j, const Sql& kinds)
{
    SqlText::Where w;
    w.add(QStringLiteral("SF1.NewId = ?"), j.newId);
    w.add(QStringLiteral("SF1.OldId = ?"), j.oldId);
    w.addIfPositive(QStringLiteral("SF1.LocId"), j.locId);
    if (!kinds.text.isEmpty())
        w.conds << kinds.text;
    w.params << kinds.params;
    return w;
}

// The product condition of a position: one product, or a list.
void addProducts(SqlText::Where& w, const Journal& j, const QString& column)
{
    if (j.prdIds.isEmpty())
        w.add(column + QStringLiteral(" = ?"), j.prdId);
    else
        w.addIn(column, j.prdIds);
}

// The product, company and year of a position, and its godown and location
// when above 0, on the columns named (year: the prefix of NewId and OldId).
SqlText::Where positionWhere(const Journal& j, const QString& prd, const QString& year, const QString& gdn,
                             const QString& loc)
{
    SqlText::Where w;
    addProducts(w, j, prd);
    w.add(year + QStringLiteral("NewId = ?"), j.newId);
    w.add(year + QStringLiteral("OldId = ?"), j.oldId);
    w.addIfPositive(gdn, j.gdnId);
    w.addIfPositive(loc, j.locId);
    return w;
}

// The opening rows of a position, first of a UNION ALL (source 0).
Sql openingRows(const Journal& j)
{
    const SqlText::Where w =
        positionWhere(j, QStringLiteral("PrdId"), QString(), QStringLiteral("GdnId"), QStringLiteral("LocId"));
    return {QStringLiteral("SELECT 0, PrdId, UnitId, 0, BasQty, Qty, Qty1 FROM OpStk") + w.sql() +
                QStringLiteral(" UNION ALL "),
            w.params};
}

// One product (or a few): its lines joined to their headers, summed by unit and kind;
// the kinds are told apart afterwards, over these few sums. Kind lists in
// the statement would make SQLite build a temporary table for each at every
// call, which costs more than the whole look-up. Not grouped: each line
// with its header's kind, the lines first and each header by its key, for
// the caller to sum (on the file, SQLite's grouping sorts every line).
Sql journalOfProduct(const Journal& j, bool opening, bool grouped = true, bool headerIndex = false)
{
    Sql out;
    if (opening)
        out = openingRows(j);
    SqlText::Where w = positionWhere(j, QStringLiteral("SF2.PrdId"), QStringLiteral("SF1."),
                                     QStringLiteral("SF2.PGdnId"), QStringLiteral("SF1.LocId"));
    QStringList range;
    QVariantList rangeParams;
    if (j.from.isValid()) {
        range << QStringLiteral("SF1.DocDate >= ?");
        rangeParams << j.from;
    }
    if (j.before.isValid()) {
        range << QStringLiteral("SF1.DocDate < ?");
        rangeParams << j.before;
    }
    if (!range.isEmpty()) {
        QString cond = range.join(QStringLiteral(" AND "));
        if (j.withAlwaysInward) {
            cond = QStringLiteral("((") + cond + QStringLiteral(") OR SF1.DocId = ?)");
            rangeParams << StockMath::kAlwaysInwardDocId;
        }
        w.conds << cond;
        w.params << rangeParams;
    }
    if (grouped)
        out.text += QStringLiteral("SELECT 1, SF2.PrdId, SF2.UnitId, SF1.DocId, sum(coalesce(SF2.BasQty, 0)), "
                                   "sum(coalesce(SF2.Qty, 0)), sum(coalesce(SF2.Qty1, 0)) FROM SF2 INNER JOIN SF1 ON "
                                   "SF1.SF1Id = SF2.SF1Id") +
                    w.sql() + QStringLiteral(" GROUP BY SF2.PrdId, SF2.UnitId, SF1.DocId");
    else
        out.text += QStringLiteral("SELECT 1, SF2.PrdId, SF2.UnitId, SF1.DocId, SF2.BasQty, SF2.Qty, SF2.Qty1 FROM SF2 "
                                   "CROSS JOIN SF1 ") +
                    (headerIndex ? QStringLiteral("INDEXED BY SF1_Stock ") : QString()) +
                    QStringLiteral("ON SF1.SF1Id = SF2.SF1Id") + w.sql();
    out.params << w.params;
    return out;
}

// Folds rows of (source, product, unit, kind, sums) into signed sums by
// product and unit: opening rows as they are, 147 inward, the listed kinds
// by their direction, any other kind left out.
class KindFold {
public:
    explicit KindFold(const Journal& j) : m_j(j) {}
    void add(bool opening, int docId, long long prdId, int unitId, double bas, double qty, double free)
    {
        double sign = 0;
        if (opening || (m_j.withAlwaysInward && docId == StockMath::kAlwaysInwardDocId) || m_j.inward.contains(docId))
            sign = 1;
        else if (m_j.outward.contains(docId))
            sign = -1;
        if (sign == 0)
            return;
        auto it = std::find_if(m_out.begin(), m_out.end(),
                               [&](const UnitSums& u) { return u.prdId == prdId && u.unitId == unitId; });
        if (it == m_out.end()) {
            m_out.push_back({prdId, unitId, 0, 0, 0});
            it = m_out.end() - 1;
        }
        it->bas += sign * bas;
        it->qty += sign * qty;
        it->free += sign * free;
    }
    std::vector<UnitSums> take() { return std::move(m_out); }

private:
    const Journal& m_j;
    std::vector<UnitSums> m_out;
};

std::vector<UnitSums> foldKinds(QSqlQuery& q, const Journal& j)
{
    KindFold fold(j);
    while (q.next())
        fold.add(q.value(0).toInt() == 0, q.value(3).toInt(), q.value(1).toLongLong(), q.value(2).toInt(),
                 StockSql::num(q.value(4)), StockSql::num(q.value(5)), StockSql::num(q.value(6)));
    return fold.take();
}

// Whether the year has the narrow header index SF1 Stock (SF1Id, NewId,
// OldId, LocId, DocId, DocDate): SQLite takes the table's key otherwise,
// whose rows are several times wider.
bool hasHeaderIndex(Connection& cnYear)
{
    return cnYear.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'SF1_Stock'"), {},
                         QStringLiteral("Stock position"));
}

// A position from the year's start read from the kept rows, in the shape of
// journalOfProduct's: the opening rows, the always-inward kind whatever its
// date from the kept positions, and every other kind from the positions kept
// by month and by day (PrdMon and PrdDay by their keys: product, company,
// year, then date): the months before the bound's and that month's days
// before it, or, nearer the month's end, the months up to its end less its
// days from the bound on (rows signed -1). So a position reads about a row a
// month and a row a day of half a month, however long the year. Not
// grouped: the caller sums the rows (SQLite would sort them for the
// grouping).
Sql keptByDay(const Journal& j, bool grouped)
{
    Sql out = openingRows(j);
    const auto kept = [&](const QString& table, QString cond, QVariantList params, bool less = false) {
        SqlText::Where w =
            positionWhere(j, QStringLiteral("PrdId"), QString(), QStringLiteral("PGdnId"), QStringLiteral("LocId"));
        w.conds << cond;
        w.params << params;
        const QString sign = less ? QStringLiteral("-") : QString();
        out.text += QStringLiteral("SELECT 1, PrdId, UnitId, DocId, ") +
                    (grouped ? QStringLiteral("%1sum(BasQty), %1sum(Qty), %1sum(Qty1) FROM ")
                             : QStringLiteral("%1BasQty, %1Qty, %1Qty1 FROM "))
                        .arg(sign) +
                    table + w.sql() + (grouped ? QStringLiteral(" GROUP BY PrdId, UnitId, DocId") : QString());
        out.params << w.params;
    };
    // The dated rows, the always-inward kind left out where the kept positions give it.
    const auto dated = [&](const QString& table, QString cond, QVariantList params, bool less = false) {
        if (j.withAlwaysInward) {
            cond += QStringLiteral(" AND DocId <> ?");
            params << StockMath::kAlwaysInwardDocId;
        }
        kept(table, cond, params, less);
    };
    if (j.withAlwaysInward) {
        kept(QStringLiteral("PrdPos"), QStringLiteral("DocId = ?"), {StockMath::kAlwaysInwardDocId});
        out.text += QStringLiteral(" UNION ALL ");
    }
    const QDate month(j.before.year(), j.before.month(), 1);
    const QDate next = month.addMonths(1);
    if (month.daysTo(j.before) <= j.before.daysTo(next)) {
        dated(QStringLiteral("PrdMon"), QStringLiteral("MonDate < ?"), {month});
        if (month < j.before) {
            out.text += QStringLiteral(" UNION ALL ");
            dated(QStringLiteral("PrdDay"), QStringLiteral("DocDate >= ? AND DocDate < ?"), {month, j.before});
        }
    } else {
        dated(QStringLiteral("PrdMon"), QStringLiteral("MonDate < ?"), {next});
        out.text += QStringLiteral(" UNION ALL ");
        dated(QStringLiteral("PrdDay"), QStringLiteral("DocDate >= ? AND DocDate < ?"), {j.before, next}, true);
    }
    return out;
}

// The position's statement on the file, ungrouped and stepped without a
// value object per column: the lines summed here by product, unit and kind
// in the order the grouped statement gives its groups (Null first), then
// folded as its rows are.
std::vector<UnitSums> positionSumsOnFile(Connection& cnYear, const Journal& j, const Sql& sql)
{
    struct Key {
        long long prdId;
        bool unitSet;
        long long unitId;
        bool docSet;
        long long docId;
        auto operator<=>(const Key&) const = default;
    };
    struct Sums {
        double bas = 0, qty = 0, free = 0;
    };
    KindFold fold(j);
    std::map<Key, Sums> lines;
    FileStatement::eachRow(cnYear, sql.text, sql.params, QStringLiteral("Stock position"), [&](const auto& q) {
        const double bas = q.real(4), qty = q.real(5), free = q.real(6);
        if (q.integer(0) == 0) {
            fold.add(true, int(q.integer(3)), q.integer(1), int(q.integer(2)), bas, qty, free);
            return;
        }
        Sums& s = lines[{q.integer(1), !q.isNull(2), q.integer(2), !q.isNull(3), q.integer(3)}];
        s.bas += bas;
        s.qty += qty;
        s.free += free;
    });
    for (const auto& [k, s] : lines)
        fold.add(false, int(k.docId), k.prdId, int(k.unitId), s.bas, s.qty, s.free);
    return fold.take();
}

QList<int> datedKinds(const Journal& j)
{
    QList<int> dated = j.inward;
    for (int id : j.outward)
        if (!dated.contains(id))
            dated << id;
    return dated;
}

// Whether a journal takes any line at all.
bool takesLines(const Journal& j) { return !datedKinds(j).isEmpty() || j.withAlwaysInward; }

// The sign of a journal's line: -1 for its outward kinds, else 1.
Sql signOf(const Journal& j, const QString& t = QStringLiteral("SF1."))
{
    if (j.outward.isEmpty())
        return {QStringLiteral("1"), {}};
    Sql out{
        QStringLiteral("CASE WHEN %1DocId IN (%2) THEN -1 ELSE 1 END").arg(t, SqlText::placeholders(j.outward.size())),
        {}};
    for (int id : j.outward)
        out.params << id;
    return out;
}

// The sign of a line the condition takes, else Null.
Sql flagOf(const Sql& cond, const Sql& sign)
{
    return {QStringLiteral("CASE WHEN ") + cond.text + QStringLiteral(" THEN ") + sign.text + QStringLiteral(" END"),
            cond.params + sign.params};
}

// Every product: one pass over the lines, each joined to its header by the
// header's key; the join keeps SF2 as the outer loop, so with the covering
// index the pass runs in product order and needs no sort. The header is
// found by its key, never through a table of chosen headers: SQLite judged
// such a table small when an index of SF1 matched the company and year, and
// then scanned it whole for every line.
// Several journals (their kinds, dates and godown apart) share the pass: each
// line carries one sign per journal, Null where that journal does not take it,
// so that each sum adds the same lines in the same order as a pass of its own.
Sql journalOfAll(const QList<Journal>& js, bool ordered)
{
    const Journal& j = js.first();
    const bool oneGodown = std::all_of(js.begin(), js.end(), [&](const Journal& o) { return o.gdnId == j.gdnId; });
    Sql out;
    QStringList flags;
    QStringList conds;
    QVariantList condParams;
    for (const Journal& f : js) {
        Sql cond = kindCondition(f, datedKinds(f));
        if (!oneGodown && f.gdnId > 0) {
            cond.text = QLatin1Char('(') + cond.text + QStringLiteral(") AND SF2.PGdnId = ?");
            cond.params << f.gdnId;
        }
        const Sql sign = signOf(f);
        if (js.size() == 1) {
            flags << sign.text;
            out.params << sign.params;
            conds << cond.text;
        } else {
            const Sql flag = flagOf(cond, sign);
            flags << flag.text;
            out.params << flag.params;
            conds << QLatin1Char('(') + cond.text + QLatin1Char(')');
        }
        condParams << cond.params;
    }
    Sql kinds{conds.join(QStringLiteral(" OR ")), condParams};
    if (conds.size() > 1)
        kinds.text = QLatin1Char('(') + kinds.text + QLatin1Char(')');
    SqlText::Where w = headerWhere(j, kinds);
    w.conds.prepend(QStringLiteral("SF1.SF1Id = SF2.SF1Id"));
    if (oneGodown)
        w.addIfPositive(QStringLiteral("SF2.PGdnId"), j.gdnId);
    QStringList sums;
    QStringList columns;
    for (int i = 0; i < flags.size(); ++i) {
        auto sum = [&](bool wanted, const QString& col) {
            return wanted ? QStringLiteral("sum(l.f%1 * coalesce(l.%2, 0))").arg(i).arg(col) : QStringLiteral("0");
        };
        sums << sum(j.bas, QStringLiteral("BasQty")) << sum(j.qty, QStringLiteral("Qty"))
             << sum(j.free, QStringLiteral("Qty1"));
        columns << flags[i] + QStringLiteral(" AS f") + QString::number(i);
    }
    out.text = QStringLiteral("SELECT l.PrdId, l.UnitId, ") + sums.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM (SELECT SF2.PrdId, SF2.UnitId, SF2.BasQty, SF2.Qty, SF2.Qty1, ") +
               columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM SF2 CROSS JOIN SF1") + w.sql() +
               (ordered ? QStringLiteral(") AS l GROUP BY l.PrdId, l.UnitId")
                        : QStringLiteral(") AS l GROUP BY l.PrdId + 0, l.UnitId"));
    out.params << w.params;
    return out;
}

Sql openingOf(int newId, int oldId, long long prdId, int gdnId, int locId)
{
    SqlText::Where w;
    if (prdId > 0)
        w.add(QStringLiteral("PrdId = ?"), prdId);
    w.add(QStringLiteral("NewId = ?"), newId);
    w.add(QStringLiteral("OldId = ?"), oldId);
    w.addIfPositive(QStringLiteral("GdnId"), gdnId);
    w.addIfPositive(QStringLiteral("LocId"), locId);
    return {QStringLiteral("SELECT PrdId, UnitId, sum(coalesce(BasQty, 0)), sum(coalesce(Qty, 0)), "
                           "sum(coalesce(Qty1, 0)) FROM OpStk") +
                w.sql() + QStringLiteral(" GROUP BY PrdId, UnitId"),
            w.params};
}

// Each header's signs in the journals, by its key: in a table over the
// keys' range when they are dense (as the next-id numbering makes them),
// so that a line finds them in one read, else by the keys sorted.
class HeaderSigns {
public:
    explicit HeaderSigns(size_t journals) : m_n(journals) {}
    void add(long long id, const std::vector<signed char>& signs)
    {
        m_keys.push_back(id);
        m_signs.insert(m_signs.end(), signs.begin(), signs.end());
    }
    bool empty() const { return m_keys.empty(); }
    void index()
    {
        const auto [lo, hi] = std::minmax_element(m_keys.begin(), m_keys.end());
        m_min = *lo;
        const long long range = *hi - m_min + 1;
        if (range <= 4 * (long long)m_keys.size() + 4096) {
            m_dense.assign(size_t(range) * m_n, 0);
            // A key met twice keeps its first row, as the sorted keys do.
            for (size_t i = m_keys.size(); i-- > 0;)
                std::copy_n(m_signs.begin() + long(i * m_n), m_n,
                            m_dense.begin() + long(size_t(m_keys[i] - m_min) * m_n));
            return;
        }
        std::vector<size_t> order(m_keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_keys[a] < m_keys[b]; });
        std::vector<long long> keys;
        std::vector<signed char> signs;
        for (size_t i : order) {
            keys.push_back(m_keys[i]);
            signs.insert(signs.end(), m_signs.begin() + long(i * m_n), m_signs.begin() + long((i + 1) * m_n));
        }
        m_keys = std::move(keys);
        m_signs = std::move(signs);
    }
    // The header's signs, one a journal (0: not taken); nullptr for none.
    const signed char* find(long long id) const
    {
        if (!m_dense.empty())
            return id < m_min || size_t(id - m_min) >= m_dense.size() / m_n ? nullptr
                                                                            : &m_dense[size_t(id - m_min) * m_n];
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), id);
        return it == m_keys.end() || *it != id ? nullptr : &m_signs[size_t(it - m_keys.begin()) * m_n];
    }

private:
    size_t m_n;
    std::vector<long long> m_keys;
    std::vector<signed char> m_signs;
    std::vector<signed char> m_dense;
    long long m_min = 0;
};

// A journal's sums of one product and unit, and whether it took any row.
struct Group {
    bool taken = false;
    double bas = 0, qty = 0, free = 0;
};

// Adds a row to the groups of the journals that take it (one group a
// journal): each by its sign there (0: not taken), in the journal's godown
// when it names one (a godown's id is above 0, so a Null one read as 0 is
// never it).
template <class SignOf>
void addSigned(Group* groups, const QList<Journal>& js, long long gdn, double bas, double qty, double free,
               SignOf&& signOf)
{
    for (qsizetype k = 0; k < js.size(); ++k) {
        const signed char sign = signOf(size_t(k));
        if (sign == 0)
            continue;
        const int want = js[k].gdnId;
        if (want > 0 && gdn != want)
            continue;
        Group& g = groups[k];
        g.taken = true;
        g.bas += sign * bas;
        g.qty += sign * qty;
        g.free += sign * free;
    }
}

// A kind's sign in a journal, as the pass signs a line: its outward kinds
// -1, its inward ones (and the always-inward kind when it takes that) 1,
// any other 0.
signed char kindSign(const Journal& f, int docId)
{
    if (f.outward.contains(docId))
        return -1;
    return f.inward.contains(docId) || (f.withAlwaysInward && docId == StockMath::kAlwaysInwardDocId) ? 1 : 0;
}

// The pass over every product on the embedded file, without its join: each
// header's sign in every journal read once (the same conditions as the
// statement's, on the headers alone), then the lines in the order of the
// covering index, each summed to its product and unit in that order, as
// the statement's sum() adds them, so the sums come out the same.
void foldOnFile(Connection& cnYear, const QList<Journal>& js, const std::vector<size_t>& at,
                std::vector<std::vector<UnitSums>>& out)
{
    const Journal& j = js.first();
    const size_t n = size_t(js.size());
    QStringList flags;
    QVariantList params;
    for (const Journal& f : js) {
        const Sql flag = flagOf(kindCondition(f, datedKinds(f)), signOf(f));
        flags << flag.text;
        params << flag.params;
    }
    const SqlText::Where w = headerWhere(j, {});
    params << w.params;
    HeaderSigns headers(n);
    std::vector<signed char> signs(n);
    FileStatement::eachRow(cnYear,
                           QStringLiteral("SELECT SF1.SF1Id, ") + flags.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM SF1") + w.sql(),
                           params, QStringLiteral("Stock journal"), [&](const auto& q) {
                               if (q.isNull(0))
                                   return;
                               bool any = false;
                               for (size_t k = 0; k < n; ++k) {
                                   signs[k] = static_cast<signed char>(q.whole(int(k) + 1));  // Null: 0
                                   any = any || signs[k] != 0;
                               }
                               if (any)
                                   headers.add(q.integer(0), signs);
                           });
    if (headers.empty())
        return;
    headers.index();

    std::vector<Group> sums(n);
    bool open = false;
    bool prdNull = false, unitNull = false;
    long long prdId = 0, unitId = 0;
    auto close = [&] {
        for (size_t k = 0; k < n; ++k) {
            Group& g = sums[k];
            if (g.taken)
                out[at[k]].push_back({prdId, int(unitId), j.bas ? g.bas : 0, j.qty ? g.qty : 0, j.free ? g.free : 0});
            g = Group();
        }
    };
    // Only the columns the journals need, each read bare: the pass steps
    // every line of the year, and a column's type asked besides its value
    // cost as much as the step.
    const bool byGodown = std::any_of(js.begin(), js.end(), [](const Journal& o) { return o.gdnId > 0; });
    QString columns = QStringLiteral("SF2.PrdId, SF2.UnitId, SF2.SF1Id");
    int next = 3;
    const auto column = [&](bool wanted, const char* name) {
        if (!wanted)
            return -1;
        columns += QStringLiteral(", SF2.") + QLatin1String(name);
        return next++;
    };
    const int gdnAt = column(byGodown, "PGdnId");
    const int basAt = column(j.bas, "BasQty");
    const int qtyAt = column(j.qty, "Qty");
    const int freeAt = column(j.free, "Qty1");
    FileStatement::eachRow(
        cnYear, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM SF2 ORDER BY SF2.PrdId, SF2.UnitId"), {},
        QStringLiteral("Stock journal"), [&](const auto& q) {
            const long long p = q.whole(0);
            const long long u = q.whole(1);
            // Null reads as 0: only a 0 is asked whether it was Null.
            const bool pn = p == 0 && q.isNull(0);
            const bool un = u == 0 && q.isNull(1);
            if (!open || pn != prdNull || un != unitNull || p != prdId || u != unitId) {
                if (open)
                    close();
                open = true;
                prdNull = pn;
                unitNull = un;
                prdId = p;
                unitId = u;
            }
            const long long sf1 = q.whole(2);
            if (sf1 == 0 && q.isNull(2))
                return;
            const signed char* header = headers.find(sf1);
            if (!header)
                return;
            addSigned(sums.data(), js, gdnAt < 0 ? 0 : q.whole(gdnAt), basAt < 0 ? 0.0 : q.number(basAt),
                      qtyAt < 0 ? 0.0 : q.number(qtyAt), freeAt < 0 ? 0.0 : q.number(freeAt),
                      [&](size_t k) { return header[k]; });
        });
    if (open)
        close();
}

// Headers dated on or after the bound (or undated) whose lines a kept
// position takes away one by one: at most this many, else the lines are summed.
constexpr int kFewLaterHeaders = 16;

// The keys of the headers that meet the condition on SF1, by its date
// index, when there are at most the few: the look-up stops one past them.
// Every company's headers count, as the cost does.
Sql headersOf(const Sql& cond)
{
    return {QStringLiteral("SELECT SF1.SF1Id FROM SF1 WHERE ") + cond.text + QStringLiteral(" LIMIT ?"),
            cond.params + QVariantList{kFewLaterHeaders + 1}};
}

std::optional<QList<long long>> fewHeaders(Connection& cnYear, const Sql& cond,
                                           const QString& step = QStringLiteral("Stock journal"))
{
    const Sql sql = headersOf(cond);
    QList<long long> ids;
    QSqlQuery& q = cnYear.execKept(sql.text, sql.params, step);
    while (q.next())
        ids << q.value(0).toLongLong();
    q.finish();
    if (ids.size() > kFewLaterHeaders)
        return std::nullopt;
    return ids;
}

// The headers a journal's dates take (those of the always-inward kind
// with them), or those they leave out (the undated with them); no text when
// the journal has no dates.
Sql datesOf(const Journal& j, bool inside)
{
    QStringList c;
    QVariantList p;
    if (j.from.isValid()) {
        c << (inside ? QStringLiteral("SF1.DocDate >= ?") : QStringLiteral("SF1.DocDate < ?"));
        p << j.from;
    }
    if (j.before.isValid()) {
        c << (inside ? QStringLiteral("SF1.DocDate < ?") : QStringLiteral("SF1.DocDate >= ?"));
        p << j.before;
    }
    if (c.isEmpty())
        return {};
    if (!inside)
        c << QStringLiteral("SF1.DocDate IS NULL");
    QString text = c.join(inside ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    if (inside && j.withAlwaysInward) {
        text = QLatin1Char('(') + text + QStringLiteral(") OR SF1.DocId = ?");
        p << StockMath::kAlwaysInwardDocId;
    }
    return {QLatin1Char('(') + text + QLatin1Char(')'), p};
}

// The lines of the headers, each with its sign in every journal (Null: not
// taken) and then, for a journal read from the kept positions, its sign
// there, dates aside (else 0): columns 8 on. The headers by their keys:
// by their dates SQLite would rather scan a narrow index of every header.
Sql linesOf(const QList<Journal>& js, const std::vector<bool>& kept, const QList<long long>& headers, bool asArray)
{
    QStringList flags;
    Sql out;
    for (qsizetype k = 0; k < js.size(); ++k) {
        Journal j = js[k];
        const Sql flag = flagOf(kindCondition(j, datedKinds(j)), signOf(j));
        j.from = {};
        j.before = {};
        const Sql whole = kept[size_t(k)] ? flagOf(kindCondition(j, datedKinds(j)), signOf(j)) : Sql{"0", {}};
        flags << flag.text << whole.text;
        out.params << flag.params << whole.params;
    }
    const Journal& j = js.first();
    SqlText::Where w;
    w.addIds(QStringLiteral("SF1.SF1Id"), headers, asArray);
    w.add(QStringLiteral("SF1.NewId = ?"), j.newId);
    w.add(QStringLiteral("SF1.OldId = ?"), j.oldId);
    w.addIfPositive(QStringLiteral("SF1.LocId"), j.locId);
    w.add(QStringLiteral("SF2.SF1Id = SF1.SF1Id"));
    out.text = QStringLiteral("SELECT SF2.PrdId, SF2.UnitId, SF2.SF1Id, SF2.PGdnId, SF2.BasQty, SF2.Qty, SF2.Qty1, "
                              "SF2.SF2Id, ") +
               flags.join(QStringLiteral(", ")) + QStringLiteral(" FROM SF1 CROSS JOIN SF2") + w.sql();
    out.params << w.params;
    return out;
}

// Journals over every product whose dates take only a few headers, or leave
// out only a few, answered without the pass over every line: the former
// from those headers' lines, summed in the order of the covering index as
// the pass sums them; the latter from the kept positions (PrdPos, a row a
// product, unit, godown and kind) less the lines of the few headers left
// out, rounded as a kept position is. Nothing when any journal needs the
// pass: the pass answers all of them for the cost of one.
std::optional<std::vector<std::vector<UnitSums>>> fewHeaderSums(Connection& cnYear, const QList<Journal>& js)
{
    // The headers, the kept positions and the headers' lines as of one moment.
    ReadTransaction together(cnYear);
    std::vector<bool> kept;
    QList<long long> headers;  // whose lines are read, each once
    const auto read = [&](const QList<long long>& ids) {
        for (long long id : ids)
            if (!headers.contains(id))
                headers << id;
    };
    // Journals of the same dates (their kinds or godowns apart) look their headers up once.
    std::map<std::pair<QString, QString>, std::optional<QList<long long>>> looked;
    const auto lookUp = [&](const Sql& cond) {
        QStringList values;
        for (const QVariant& v : cond.params)
            values << v.toString();
        const std::pair key{cond.text, values.join(QLatin1Char('\n'))};
        auto it = looked.find(key);
        if (it == looked.end())
            it = looked.emplace(key, fewHeaders(cnYear, cond)).first;
        return it->second;
    };
    for (const Journal& j : js) {
        const Sql in = datesOf(j, true);
        if (std::optional<QList<long long>> ids = in.text.isEmpty() ? std::nullopt : lookUp(in)) {
            kept.push_back(false);
            read(*ids);
            continue;
        }
        const Sql out = datesOf(j, false);
        std::optional<QList<long long>> ids = out.text.isEmpty() ? QList<long long>() : lookUp(out);
        if (!ids)
            return std::nullopt;
        kept.push_back(true);
        read(*ids);
    }
    const size_t n = size_t(js.size());
    struct Key {
        bool prdSet;
        long long prdId;
        bool unitSet;
        long long unitId;
        auto operator<=>(const Key&) const = default;
    };
    struct Sums {
        double bas = 0, qty = 0, free = 0;
        long long lines = 0;
    };
    std::vector<std::map<Key, Sums>> sums(n);
    const auto add = [&](size_t k, const Key& key, double sign, double bas, double qty, double free, long long lines) {
        Sums& s = sums[k][key];
        s.bas += sign * bas;
        s.qty += sign * qty;
        s.free += sign * free;
        s.lines += lines;
    };
    const auto inGodown = [&](size_t k, long long gdn) {
        const int g = js[qsizetype(k)].gdnId;
        return g <= 0 || gdn == g;
    };

    if (std::find(kept.begin(), kept.end(), true) != kept.end()) {
        const Journal& j = js.first();
        SqlText::Where w;
        w.add(QStringLiteral("NewId = ?"), j.newId);
        w.add(QStringLiteral("OldId = ?"), j.oldId);
        w.addIfPositive(QStringLiteral("LocId"), j.locId);
        FileStatement::eachRow(
            cnYear,
            QStringLiteral("SELECT PrdId, UnitId, PGdnId, DocId, BasQty, Qty, Qty1, Lines FROM PrdPos") + w.sql(),
            w.params, QStringLiteral("Stock journal"), [&](const auto& q) {
                const int docId = int(q.whole(3));
                for (size_t k = 0; k < n; ++k) {
                    const Journal& f = js[qsizetype(k)];
                    if (!kept[k] || !inGodown(k, q.whole(2)))
                        continue;
                    if (const signed char sign = kindSign(f, docId))
                        add(k, {true, q.whole(0), true, q.whole(1)}, sign, q.number(4), q.number(5), q.number(6),
                            q.whole(7));
                }
            });
    }

    if (!headers.isEmpty()) {
        struct Line {
            Key key;
            long long sf1Id, gdn, sf2Id;
            double bas, qty, free;
            std::vector<signed char> signs;
        };
        std::vector<Line> lines;
        const Sql sql = linesOf(js, kept, headers, cnYear.isServer());
        FileStatement::eachRow(cnYear, sql.text, sql.params, QStringLiteral("Stock journal"), [&](const auto& q) {
            Line l{{!q.isNull(0), q.whole(0), !q.isNull(1), q.whole(1)},
                   q.whole(2),
                   q.whole(3),
                   q.whole(7),
                   q.number(4),
                   q.number(5),
                   q.number(6),
                   std::vector<signed char>(2 * n)};
            for (size_t c = 0; c < 2 * n; ++c)
                l.signs[c] = static_cast<signed char>(q.whole(8 + int(c)));  // Null: 0
            lines.push_back(std::move(l));
        });
        // In the order of the covering index, so that each sum adds its lines
        // as the pass adds them.
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return std::tie(a.key, a.sf1Id, a.gdn, a.bas, a.qty, a.free, a.sf2Id) <
                   std::tie(b.key, b.sf1Id, b.gdn, b.bas, b.qty, b.free, b.sf2Id);
        });
        for (const Line& l : lines) {
            for (size_t k = 0; k < n; ++k) {
                if (!inGodown(k, l.gdn))
                    continue;
                const int sign = l.signs[2 * k];
                if (!kept[k]) {
                    if (sign != 0)
                        add(k, l.key, sign, l.bas, l.qty, l.free, 1);
                    continue;
                }
                // What the kept positions hold of the line, less what the
                // journal takes of it. They hold no line without a product,
                // and a line without a unit under unit 0.
                const int whole = l.signs[2 * k + 1];
                if (l.key.prdSet && whole != sign)
                    add(k, {true, l.key.prdId, true, l.key.unitId}, double(sign - whole), l.bas, l.qty, l.free,
                        (sign != 0 ? 1 : 0) - (whole != 0 ? 1 : 0));
            }
        }
    }
    together.commit();

    std::vector<std::vector<UnitSums>> out(n);
    for (size_t k = 0; k < n; ++k) {
        const Journal& j = js[qsizetype(k)];
        for (const auto& [key, s] : sums[k]) {
            // A product and unit whose every line the dates leave out has none.
            if (s.lines <= 0)
                continue;
            const auto value = [&](bool wanted, double v) {
                return !wanted ? 0.0 : kept[k] ? StockMath::keptRounded(v) : v;
            };
            out[k].push_back(
                {key.prdId, int(key.unitId), value(j.bas, s.bas), value(j.qty, s.qty), value(j.free, s.free)});
        }
    }
    return out;
}

// The kept rows that answer journals over every product whatever their
// dates: for the journals with dates, their whole months from the positions
// kept by month (PrdMon) and the days of the months they take in part from
// the positions kept by day (PrdDay, by its key: each product's days of the
// part), both part 0; the kept positions (PrdPos, part 1) for what no date
// bounds, the always-inward kind whatever its date and a journal without
// dates whole (its undated headers with it). Each row with its kind and, for
// each of the journals' date ranges, whether it belongs to it (1 on the kept
// positions); the kinds are signed afterwards, by a table. Grouped on the
// server; as kept on the file, where grouping would sort every row.
struct KeptRows {
    Sql sql;
    std::vector<int> rangeOf;  // each journal's range column (from 8), -1: none
    long long edgeDays = 0;    // the days read by day, over every range
    int monthReads = 0;        // the pieces of months, each a read of every month kept
};

// Days as numbers, an open end beyond any date.
constexpr qint64 kOpenLow = std::numeric_limits<qint64>::min();
constexpr qint64 kOpenHigh = std::numeric_limits<qint64>::max();

struct Span {
    qint64 lo, hi;  // [lo, hi)
    bool empty() const { return lo >= hi; }
};

// A range's whole months and the days of the months it takes in part.
struct RangeParts {
    Span months;
    std::vector<Span> days;
};

RangeParts partsOf(const QDate& from, const QDate& before)
{
    const qint64 lo = from.isValid() ? from.toJulianDay() : kOpenLow;
    const qint64 hi = before.isValid() ? before.toJulianDay() : kOpenHigh;
    const QDate first = from.isValid() && from.day() != 1 ? QDate(from.year(), from.month(), 1).addMonths(1) : from;
    const Span months{first.isValid() ? first.toJulianDay() : kOpenLow,
                      before.isValid() ? QDate(before.year(), before.month(), 1).toJulianDay() : kOpenHigh};
    if (months.empty())
        return {{0, 0}, {{lo, hi}}};
    RangeParts out{months, {}};
    for (const Span d : {Span{lo, months.lo}, Span{months.hi, hi}})
        if (!d.empty())
            out.days.push_back(d);
    return out;
}

// The pieces the spans cut the days into, each with the spans (by their
// owner) it lies in; pieces in none are left out.
std::vector<std::pair<Span, std::vector<bool>>> pieces(const std::vector<std::vector<Span>>& owners)
{
    std::vector<qint64> cuts;
    for (const auto& spans : owners)
        for (const Span& s : spans)
            cuts.insert(cuts.end(), {s.lo, s.hi});
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<std::pair<Span, std::vector<bool>>> out;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Span piece{cuts[i], cuts[i + 1]};
        std::vector<bool> in(owners.size());
        bool any = false;
        for (size_t o = 0; o < owners.size(); ++o)
            for (const Span& s : owners[o])
                if (s.lo <= piece.lo && piece.hi <= s.hi)
                    in[o] = any = true;
        if (any)
            out.emplace_back(piece, in);
    }
    return out;
}

KeptRows keptRowsOf(const QList<Journal>& js, bool grouped)
{
    const Journal& j = js.first();
    const bool oneGodown = std::all_of(js.begin(), js.end(), [&](const Journal& o) { return o.gdnId == j.gdnId; });
    const auto dated = [](const Journal& f) { return f.from.isValid() || f.before.isValid(); };
    KeptRows out;
    QList<std::pair<QDate, QDate>> ranges;
    bool whole = false, always = false;
    for (const Journal& f : js) {
        always = always || f.withAlwaysInward;
        if (!dated(f)) {
            whole = true;
            out.rangeOf.push_back(-1);
            continue;
        }
        const std::pair range{f.from, f.before};
        if (!ranges.contains(range))
            ranges << range;
        out.rangeOf.push_back(int(ranges.indexOf(range)));
    }
    std::vector<std::vector<Span>> months, days;
    for (const auto& [from, before] : ranges) {
        RangeParts p = partsOf(from, before);
        months.push_back(p.months.empty() ? std::vector<Span>{} : std::vector<Span>{p.months});
        days.push_back(std::move(p.days));
    }
    QStringList selects, rangeColumns;
    for (qsizetype r = 0; r < ranges.size(); ++r)
        rangeColumns << QStringLiteral("l.r") + QString::number(r);
    const auto common = [&](SqlText::Where w) {
        w.add(QStringLiteral("NewId = ?"), j.newId);
        w.add(QStringLiteral("OldId = ?"), j.oldId);
        w.addIfPositive(QStringLiteral("LocId"), j.locId);
        if (oneGodown)
            w.addIfPositive(QStringLiteral("PGdnId"), j.gdnId);
        return w;
    };
    const auto select = [&](const QString& part, const std::vector<bool>& in, const QString& table,
                            const SqlText::Where& w) {
        QString text = QStringLiteral("SELECT PrdId, UnitId, PGdnId, DocId, %1 AS Part, BasQty, Qty, Qty1").arg(part);
        for (size_t r = 0; r < in.size(); ++r)
            text += QStringLiteral(", %1 AS r%2").arg(in[r] ? 1 : 0).arg(r);
        selects << text + QStringLiteral(" FROM ") + table + w.sql();
        out.sql.params << w.params;
    };
    const auto bounded = [](SqlText::Where& w, const QString& column, const Span& s) {
        if (s.lo != kOpenLow)
            w.add(column + QStringLiteral(" >= ?"), QDate::fromJulianDay(s.lo));
        if (s.hi != kOpenHigh)
            w.add(column + QStringLiteral(" < ?"), QDate::fromJulianDay(s.hi));
    };
    for (const auto& [span, in] : pieces(months)) {
        SqlText::Where w = common({});
        bounded(w, QStringLiteral("MonDate"), span);
        select(QStringLiteral("0"), in, QStringLiteral("PrdMon"), w);
        ++out.monthReads;
    }
    for (const auto& [span, in] : pieces(days)) {
        // Each product's days by the key; a scan would step every day of the year.
        SqlText::Where w;
        w.conds << QStringLiteral("PrdId IN (SELECT PrdId FROM PrdPos WHERE NewId = ? AND OldId = ?)");
        w.params << j.newId << j.oldId;
        w = common(w);
        bounded(w, QStringLiteral("DocDate"), span);
        select(QStringLiteral("0"), in, QStringLiteral("PrdDay"), w);
        out.edgeDays += span.hi - span.lo;
    }
    if (whole || always) {
        SqlText::Where w = common({});
        if (!whole)
            w.add(QStringLiteral("DocId = ?"), StockMath::kAlwaysInwardDocId);
        select(QStringLiteral("1"), std::vector<bool>(size_t(ranges.size()), true), QStringLiteral("PrdPos"), w);
    }
    out.sql.text = selects.join(QStringLiteral(" UNION ALL "));
    if (grouped) {
        const QString r =
            rangeColumns.isEmpty() ? QString() : QStringLiteral(", ") + rangeColumns.join(QStringLiteral(", "));
        out.sql.text = QStringLiteral("SELECT l.PrdId, l.UnitId, l.PGdnId, l.DocId, l.Part, sum(l.BasQty), sum(l.Qty), "
                                      "sum(l.Qty1)") +
                       r + QStringLiteral(" FROM (") + out.sql.text +
                       QStringLiteral(") AS l GROUP BY l.PrdId, l.UnitId, l.PGdnId, l.DocId, l.Part") + r;
    }
    return out;
}

// Each kind's sign in a journal (0: not taken), on the kept rows by day and
// on the kept positions, as the pass signs a line: outward first.
struct KindSigns {
    std::vector<signed char> day, pos;
    static signed char at(const std::vector<signed char>& t, long long docId)
    {
        return docId >= 0 && size_t(docId) < t.size() ? t[size_t(docId)] : 0;
    }
};

KindSigns kindSigns(const Journal& f)
{
    KindSigns out;
    const bool dated = f.from.isValid() || f.before.isValid();
    QList<int> kinds = datedKinds(f);
    if (f.withAlwaysInward && !kinds.contains(StockMath::kAlwaysInwardDocId))
        kinds << StockMath::kAlwaysInwardDocId;
    for (int id : kinds) {
        if (id < 0)
            continue;
        // The always-inward kind whatever its date, from the kept positions.
        std::vector<signed char>& t =
            !dated || (f.withAlwaysInward && id == StockMath::kAlwaysInwardDocId) ? out.pos : out.day;
        if (size_t(id) >= t.size())
            t.resize(size_t(id) + 1, 0);
        t[size_t(id)] = kindSign(f, id);
    }
    return out;
}

// Whether the kept rows are few enough beside the journal's lines to be
// read in their place: a kept row costs about one and a half times a line
// of the pass (its kind and range are asked on each row, a line's header
// once). Read: every month kept for each piece of months the ranges cut
// (a piece is a scan of them, by no key of theirs), and the days of the
// months taken in part, about their share of the year's days. By the
// tables' highest row ids on the file, the server's estimates there (none
// yet: the pass).
bool keptRowsPay(Connection& cnYear, const KeptRows& rows)
{
    double months = 0, days = 0, lines = 0;
    if (cnYear.isServer()) {
        QSqlQuery& q = cnYear.execKept(QStringLiteral("SELECT relname, reltuples FROM pg_class WHERE relname IN "
                                                      "('prdmon', 'prdday', 'sf2') AND relkind = 'r' AND "
                                                      "relnamespace = current_schema()::regnamespace"),
                                       {}, QStringLiteral("Stock journal"));
        while (q.next()) {
            const QString name = q.value(0).toString();
            (name == QLatin1String("prdmon")   ? months
             : name == QLatin1String("prdday") ? days
                                               : lines) = std::max(0.0, q.value(1).toDouble());
        }
        q.finish();
    } else {
        const auto highest = [&](const char* table) {
            return cnYear
                .value(QStringLiteral("SELECT max(rowid) FROM %1").arg(QLatin1String(table)), {},
                       QStringLiteral("Stock journal"))
                .toDouble();
        };
        months = highest("PrdMon");
        days = rows.edgeDays > 0 ? highest("PrdDay") : 0;
        lines = highest("SF2");
    }
    const double read = months * double(rows.monthReads) + days * std::min(1.0, double(rows.edgeDays) / 365.0);
    return months > 0 && 3 * read <= 2 * lines;
}

// Journals over every product from the kept rows (keptRowsOf), summed by
// product and unit (and godown, byGodown), rounded as a kept position is.
// They hold no line without a product, and a line without a unit under unit 0.
std::optional<std::vector<std::vector<UnitSums>>> keptRowSums(Connection& cnYear, const QList<Journal>& js,
                                                              bool byGodown)
{
    const size_t n = size_t(js.size());
    std::vector<KindSigns> signs;
    for (const Journal& f : js)
        signs.push_back(kindSigns(f));
    std::vector<std::array<long long, 3>> keys;  // product, unit, godown
    std::vector<Group> groups;                   // n a key
    // Each product's units (and godowns) with their key's place.
    using Sums = std::vector<std::pair<std::pair<long long, long long>, size_t>>;
    std::unordered_map<long long, Sums> byProduct;
    const KeptRows rows = keptRowsOf(js, cnYear.isServer());
    if (!keptRowsPay(cnYear, rows))
        return std::nullopt;
    long long lastPrd = 0;
    Sums* units = nullptr;
    FileStatement::eachRow(cnYear, rows.sql.text, rows.sql.params, QStringLiteral("Stock journal"), [&](const auto& q) {
        const long long prdId = q.whole(0), unitId = q.whole(1), docId = q.whole(3);
        const std::pair<long long, long long> unit{unitId, byGodown ? q.whole(2) : 0};
        const bool pos = q.whole(4) != 0;
        if (!units || prdId != lastPrd) {
            units = &byProduct[prdId];
            lastPrd = prdId;
        }
        auto it = std::find_if(units->begin(), units->end(), [&](const auto& u) { return u.first == unit; });
        if (it == units->end()) {
            units->emplace_back(unit, keys.size());
            it = units->end() - 1;
            keys.push_back({prdId, unit.first, unit.second});
            groups.resize(groups.size() + n);
        }
        addSigned(&groups[it->second * n], js, q.whole(2), q.number(5), q.number(6), q.number(7), [&](size_t k) {
            return pos                                                        ? KindSigns::at(signs[k].pos, docId)
                   : rows.rangeOf[k] < 0 || q.whole(8 + rows.rangeOf[k]) == 0 ? 0
                                                                              : KindSigns::at(signs[k].day, docId);
        });
    });
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<std::vector<UnitSums>> out(n);
    for (size_t i : order)
        for (size_t k = 0; k < n; ++k) {
            const Group& g = groups[i * n + k];
            if (!g.taken)
                continue;
            const Journal& f = js[qsizetype(k)];
            out[k].push_back({keys[i][0], int(keys[i][1]), f.bas ? StockMath::keptRounded(g.bas) : 0,
                              f.qty ? StockMath::keptRounded(g.qty) : 0, f.free ? StockMath::keptRounded(g.free) : 0,
                              int(keys[i][2])});
        }
    return out;
}

}  // namespace

bool hasStockIndex(Connection& cnYear)
{
    if (cnYear.isServer())
        return true;  // the server groups by hashing; order does not matter there
    QSqlQuery idx = cnYear.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                               "upper(tbl_name) = 'SF2'"),
                                {}, QStringLiteral("Stock journal"));
    QStringList names;
    while (idx.next())
        names << idx.value(0).toString();
    for (const QString& name : names) {
        QSqlQuery q = cnYear.exec(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {name},
                                  QStringLiteral("Stock journal"));
        QStringList cols;
        while (q.next())
            cols << q.value(0).toString().toUpper();
        if (cols.size() >= 2 && cols[0] == QLatin1String("PRDID") && cols[1] == QLatin1String("UNITID") &&
            cols.contains(QLatin1String("SF1ID")) && cols.contains(QLatin1String("PGDNID")) &&
            cols.contains(QLatin1String("BASQTY")) && cols.contains(QLatin1String("QTY")) &&
            cols.contains(QLatin1String("QTY1")))
            return true;
    }
    return false;
}

std::vector<UnitSums> journalSums(Connection& cnYear, const Journal& j)
{
    if (!takesLines(j))
        return {};
    if (j.prdId > 0) {
        const Sql sql = journalOfProduct(j, false);
        QSqlQuery q = cnYear.exec(sql.text, sql.params, QStringLiteral("Stock journal"));
        return foldKinds(q, j);
    }
    return journalSumsOfAll(cnYear, {j}).front();
}

std::vector<std::vector<UnitSums>> journalSumsOfAll(Connection& cnYear, const QList<Journal>& js, bool fewFirst)
{
    std::vector<std::vector<UnitSums>> out(size_t(js.size()));
    QList<Journal> taken;
    std::vector<size_t> at;
    for (qsizetype i = 0; i < js.size(); ++i) {
        if (takesLines(js[i])) {
            taken << js[i];
            at.push_back(size_t(i));
        }
    }
    if (taken.isEmpty())
        return out;
    std::optional<std::vector<std::vector<UnitSums>>> few;
    if (fewFirst)
        few = fewHeaderSums(cnYear, taken);
    if (fewFirst && !few)
        few = keptRowSums(cnYear, taken, false);
    if (few) {
        for (size_t k = 0; k < at.size(); ++k)
            out[at[k]] = std::move((*few)[k]);
        return out;
    }
    if (FileStatement::handle(cnYear) && hasStockIndex(cnYear)) {
        foldOnFile(cnYear, taken, at, out);
        return out;
    }
    const Sql sql = journalOfAll(taken, hasStockIndex(cnYear));
    // The first sum that is summed rather than a constant 0 tells a journal's rows.
    const int present = taken.first().bas ? 0 : taken.first().qty ? 1 : 2;
    FileStatement::eachRow(cnYear, sql.text, sql.params, QStringLiteral("Stock journal"), [&](const auto& q) {
        const long long prdId = q.integer(0);
        const int unitId = int(q.integer(1));
        for (size_t k = 0; k < at.size(); ++k) {
            const int c = 2 + 3 * int(k);
            // Null: none of this product's lines in the unit belongs to that journal.
            if (!q.isNull(c + present))
                out[at[k]].push_back({prdId, unitId, q.real(c), q.real(c + 1), q.real(c + 2)});
        }
    });
    return out;
}

std::optional<std::vector<std::vector<UnitSums>>> keptSumsByGodown(Connection& cnYear, const QList<Journal>& js)
{
    return keptRowSums(cnYear, js, true);
}

QStringList fewHeadersText(const Journal& j, const QList<long long>& headers, bool asArray, QList<QVariantList>& params)
{
    const QList<Sql> sql{headersOf(datesOf(j, true)), headersOf(datesOf(j, false)),
                         linesOf({j}, {true}, headers, asArray)};
    QStringList texts;
    params.clear();
    for (const Sql& s : sql) {
        texts << s.text;
        params << s.params;
    }
    return texts;
}

QString keptRowsText(const QList<Journal>& js, bool grouped, QVariantList& params)
{
    const KeptRows rows = keptRowsOf(js, grouped);
    params = rows.sql.params;
    return rows.sql.text;
}

QString journalOfAllText(Connection& cnYear, const Journal& j, QVariantList& params)
{
    const Sql sql = journalOfAll({j}, hasStockIndex(cnYear));
    params = sql.params;
    return sql.text;
}

// Whether a position can be read from the kept sums: listed products, from
// the start of the year up to a bound.
bool keptApplies(const Journal& j) { return j.kept && !j.prdIds.isEmpty() && !j.from.isValid() && j.before.isValid(); }

// Whether a position is read from the positions kept by day: from the start
// of the year up to a bound, a product or listed products.
bool byDayApplies(const Journal& j) { return j.byDay && !j.from.isValid() && j.before.isValid(); }

// Kept sums carry the drift of many additions and takings away: rounded to
// what the lines hold.
std::vector<UnitSums> keptRounded(std::vector<UnitSums> sums)
{
    for (UnitSums& u : sums) {
        u.bas = StockMath::keptRounded(u.bas);
        u.qty = StockMath::keptRounded(u.qty);
        u.free = StockMath::keptRounded(u.free);
    }
    return sums;
}

struct KeptSql {
    Sql opening, kept, outside;
};

// The kept rows of the products (PrdPos by its key), and the lines the
// kept sums hold but the position leaves out: those whose header is dated
// on or after the bound or not dated (SF1 by its date, then their lines),
// the always-inward kind apart. Both grouped by product, unit and kind.
KeptSql keptSql(const Journal& j, bool onFile)
{
    KeptSql out;
    // The opening rows of the products, as the fresh statement reads them (index OpStk (PrdId)).
    const auto ofProducts = [&](const QString& godown) {
        return positionWhere(j, QStringLiteral("PrdId"), QString(), godown, QStringLiteral("LocId"));
    };
    const SqlText::Where o = ofProducts(QStringLiteral("GdnId"));
    out.opening = {QStringLiteral("SELECT PrdId, UnitId, BasQty, Qty, Qty1 FROM OpStk") + o.sql(), o.params};
    const SqlText::Where k = ofProducts(QStringLiteral("PGdnId"));
    out.kept = {QStringLiteral("SELECT PrdId, UnitId, DocId, sum(BasQty), sum(Qty), sum(Qty1) FROM PrdPos") + k.sql() +
                    QStringLiteral(" GROUP BY PrdId, UnitId, DocId"),
                k.params};
    SqlText::Where w;
    w.conds << QStringLiteral("(SF1.DocDate >= ? OR SF1.DocDate IS NULL)");
    w.params << j.before;
    if (j.withAlwaysInward)
        w.add(QStringLiteral("SF1.DocId <> ?"), StockMath::kAlwaysInwardDocId);
    w.add(QStringLiteral("SF1.NewId = ?"), j.newId);
    w.add(QStringLiteral("SF1.OldId = ?"), j.oldId);
    w.addIfPositive(QStringLiteral("SF1.LocId"), j.locId);
    w.add(QStringLiteral("SF2.SF1Id = SF1.SF1Id"));
    // Each header's few lines by SF2 (SF1Id): by the product's index SQLite
    // would read all the product's lines again for every header.
    w.addIn(onFile ? QStringLiteral("+SF2.PrdId") : QStringLiteral("SF2.PrdId"), j.prdIds);
    w.addIfPositive(QStringLiteral("SF2.PGdnId"), j.gdnId);
    out.outside = {QStringLiteral("SELECT SF2.PrdId, coalesce(SF2.UnitId, 0), SF1.DocId, sum(coalesce(SF2.BasQty, 0)), "
                                  "sum(coalesce(SF2.Qty, 0)), sum(coalesce(SF2.Qty1, 0)) FROM SF1 CROSS JOIN SF2") +
                       w.sql() + QStringLiteral(" GROUP BY SF2.PrdId, coalesce(SF2.UnitId, 0), SF1.DocId"),
                   w.params};
    return out;
}

std::vector<UnitSums> keptPositionSums(Connection& cnYear, const Journal& j)
{
    const KeptSql sql = keptSql(j, !cnYear.isServer());
    KindFold fold(j);
    const auto add = [&](const Sql& s, double sign) {
        QSqlQuery& q = cnYear.execKept(s.text, s.params, QStringLiteral("Stock position"));
        while (q.next())
            fold.add(false, q.value(2).toInt(), q.value(0).toLongLong(), q.value(1).toInt(),
                     sign * StockSql::num(q.value(3)), sign * StockSql::num(q.value(4)),
                     sign * StockSql::num(q.value(5)));
        q.finish();
    };
    {
        QSqlQuery& q = cnYear.execKept(sql.opening.text, sql.opening.params, QStringLiteral("Stock position"));
        while (q.next())
            fold.add(true, 0, q.value(0).toLongLong(), q.value(1).toInt(), StockSql::num(q.value(2)),
                     StockSql::num(q.value(3)), StockSql::num(q.value(4)));
        q.finish();
    }
    add(sql.kept, 1);
    add(sql.outside, -1);
    return keptRounded(fold.take());
}

bool keptPositionFits(Connection& cnYear, const Journal& j)
{
    if (cnYear.isServer() || j.from.isValid() || !j.before.isValid())
        return false;
    return fewHeaders(cnYear, datesOf(j, false), QStringLiteral("Stock position")).has_value();
}

std::vector<UnitSums> positionSums(Connection& cnYear, const Journal& j)
{
    if (keptApplies(j))
        return keptPositionSums(cnYear, j);
    if (byDayApplies(j)) {
        if (FileStatement::handle(cnYear))
            return keptRounded(positionSumsOnFile(cnYear, j, keptByDay(j, false)));
        const Sql sql = keptByDay(j, true);
        QSqlQuery& q = cnYear.execKept(sql.text, sql.params, QStringLiteral("Stock position"), Connection::Plan::Once);
        std::vector<UnitSums> sums = foldKinds(q, j);
        q.finish();
        return keptRounded(std::move(sums));
    }
    if (FileStatement::handle(cnYear))
        return positionSumsOnFile(cnYear, j, journalOfProduct(j, true, false, hasHeaderIndex(cnYear)));
    const Sql sql = journalOfProduct(j, true);
    // Kept prepared and planned once: a product's position is asked again
    // and again by the product's key, and on the server a fresh statement
    // costs two more round trips.
    QSqlQuery& q = cnYear.execKept(sql.text, sql.params, QStringLiteral("Stock position"), Connection::Plan::Once);
    std::vector<UnitSums> sums = foldKinds(q, j);
    q.finish();
    return sums;
}

QStringList keptPositionText(const Journal& j, QList<QVariantList>& params)
{
    const KeptSql k = keptSql(j, true);
    params = {k.opening.params, k.kept.params, k.outside.params};
    return {k.opening.text, k.kept.text, k.outside.text};
}

QString positionByDayText(const Journal& j, QVariantList& params)
{
    const Sql sql = keptByDay(j, false);
    params = sql.params;
    return sql.text;
}

QString positionText(Connection& cnYear, const Journal& j, QVariantList& params)
{
    const Sql sql = journalOfProduct(j, true, false, hasHeaderIndex(cnYear));
    params = sql.params;
    return sql.text;
}

std::vector<UnitSums> openingSums(Connection& cnYear, int newId, int oldId, long long prdId, int gdnId, int locId)
{
    const Sql sql = openingOf(newId, oldId, prdId, gdnId, locId);
    QSqlQuery q = cnYear.exec(sql.text, sql.params, QStringLiteral("Opening stock"));
    return readSums(q);
}

QHash<long long, ProductUnits> productUnits(Connection& cnMst, int newId)
{
    QHash<long long, ProductUnits> out;
    QSqlQuery q =
        cnMst.exec(QStringLiteral("SELECT PrdId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst WHERE NewId = ?"),
                   {newId}, QStringLiteral("Product units"));
    while (q.next())
        out.insert(q.value(0).toLongLong(), {q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    return out;
}

const UnitGraph& Converter::graph()
{
    if (!m_graph) {
        if (!m_cn)
            throw DbError(DbError::Kind::NotOpen, QStringLiteral("Unit conversions"), QString(),
                          QStringLiteral("The masters database is not open."));
        m_graph = UnitGraphs::load(*m_cn, m_newId, m_prdId);
    }
    return *m_graph;
}

double Converter::convertOrThrow(int from, int to, double qty)
{
    if (from <= 0 || to <= 0 || from == to || qty == 0)
        return qty;
    if (const std::optional<double> f = graph().factor(from, to))
        return qty * *f;
    if (!m_reported.contains({from, to})) {
        m_reported.insert({from, to});
        StockSql::report(QStringLiteral("GetCnvQty 0 No conversion from unit %1 to unit %2 of product %3.")
                             .arg(from)
                             .arg(to)
                             .arg(m_prdId),
                         QStringLiteral("Information Message"));
    }
    return 0;
}

double Converter::convert(int from, int to, double qty)
{
    if (from <= 0 || to <= 0 || from == to || qty == 0)
        return qty;
    if (m_readFailed)
        return 0;
    try {
        return convertOrThrow(from, to, qty);
    } catch (const DbError& e) {
        // Shown once: the other conversions of this call fail the same way.
        StockSql::report(e.userText(QStringLiteral("GetCnvQty "), DbError::Form::Numbered),
                         QStringLiteral("Information Message"));
        m_readFailed = true;
        return 0;
    }
}

int Converter::baseUnit()
{
    if (!m_base) {
        m_base = 0;
        if (m_cn) {
            try {
                m_base = m_cn->value(QStringLiteral("SELECT PrdUnit1Id FROM PrdMst WHERE PrdId = ?"), {m_prdId},
                                     QStringLiteral("Product units"))
                             .toInt();
            } catch (const DbError& e) {
                StockSql::report(e.userText(QStringLiteral("GetCnvQty "), DbError::Form::Numbered),
                                 QStringLiteral("Information Message"));
            }
        }
    }
    return *m_base;
}

void addTo(std::vector<UnitSums>& sums, long long prdId, int unitId, double bas, double qty)
{
    auto it = std::find_if(sums.begin(), sums.end(), [&](const UnitSums& u) { return u.unitId == unitId; });
    if (it == sums.end())
        it = sums.insert(sums.end(), {prdId, unitId, 0, 0, 0});
    it->bas += bas;
    it->qty += qty;
}

Converter Conversions::converter(long long prdId, int baseUnit)
{
    if (!m_graphs)
        m_graphs = UnitGraphs::loadAll(m_cn, m_newId);
    Converter conv(nullptr, m_newId, prdId);
    auto g = m_graphs->find(prdId);
    conv.setGraph(g == m_graphs->end() ? UnitGraph() : g->second);
    conv.setBaseUnit(baseUnit);
    return conv;
}

StockMath::Quantity inUnit(const std::vector<UnitSums>& rows, int unitId, Converter& conv, bool wantFree)
{
    StockMath::Quantity q;
    for (const UnitSums& r : rows) {
        if (unitId <= 0) {
            q.total += r.bas;
            if (!wantFree)
                continue;
            // Free quantities are kept in the line's unit; base-unit answers
            // need them in base units too, or "billed only" would subtract
            // boxes from strips.
            double free = r.free;
            if (free != 0 && r.unitId > 0) {
                const int base = conv.baseUnit();
                if (base > 0 && base != r.unitId)
                    free = conv.convert(r.unitId, base, free);
            }
            q.free += free;
        } else if (r.unitId == unitId) {
            q.total += r.qty;
            q.free += r.free;
        } else {
            q.total += conv.convert(r.unitId, unitId, r.qty);
            if (wantFree)
                q.free += conv.convert(r.unitId, unitId, r.free);
        }
    }
    return q;
}

bool needsConversion(const std::vector<UnitSums>& rows, int unitId, bool wantFree, int baseUnit)
{
    for (const UnitSums& r : rows) {
        if (r.unitId <= 0)
            continue;
        if (unitId > 0 && r.unitId != unitId && (r.qty != 0 || (wantFree && r.free != 0)))
            return true;
        if (unitId <= 0 && wantFree && r.free != 0 && baseUnit > 0 && r.unitId != baseUnit)
            return true;
    }
    return false;
}

}  // namespace StockQuery
