/*
 * Copies master rows of a source company into the open company, matching them by name rather than
 * by id, and also finds the source and writes the run log. A caller turns a folder into a Place
 * with placeOf, lists its company years with companies, opens one with open and hands it to
 * copyMasters, which runs the steps in one transaction. Each step reads source rows, asks a Names
 * object for the target id of a name and inserts a row when the answer is 0. The shared Run
 * carries the Names objects, both master connections, progress and log lines, so ids found in one
 * step serve later ones.
 */
#include "exchange/CompanyMerge.h"
#include "exchange/MergeRun.h"

#include "core/Databases.h"
#include "core/Schema.h"
#include "core/SqlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace CompanyMerge {

namespace {

// The masters whose rows are matched by name, each as table, key column, name column and company
// column. An empty company column means the table is not split by company, so Names::loadTarget
// then reads it without a filter.
const QList<NameTable>& nameTables()
{
    // Built on the first call and kept for the life of the program, which is why nameTable can
    // hand out references into it.
    static const QList<NameTable> all = [] {
        QList<NameTable> v = {
            {"ActGrpMst", "ActGrpId", "ActGrpName", "NewId"},
            {"ActMst", "ActId", "ActName", "NewId"},
            {"TermMst", "TermId", "TermName", ""},
            {"UnitMst", "UnitId", "UnitName", ""},
            {"PrdFld", "PrdFldId", "PrdFldName", "NewId"},
            {"PrdMst", "PrdId", "PrdName", "NewId"},
            {"PrdGrpMst", "PrdGrpId", "PrdGrpName", "NewId"},
            {"PrdGrpMn", "PrdGrpMnId", "PrdGrpMnName", "NewId"},
            {"LocMst", "LocId", "LocName", "NewId"},
            {"GdnMst", "GdnId", "GdnName", "NewId"},
            {"CostMst", "CostId", "CostName", "NewId"},
            {"CountryMst", "CountryId", "CountryName", ""},
            {"StateMst", "StateId", "StateName", ""},
            {"CityMst", "CityId", "CityName", ""},
        };
        // The five product part tables differ only by their number: n = 3 gives PrdMst3 with
        // PrdId3 and PrdName3.
        for (int n = 1; n <= 5; ++n)
            v.append({QStringLiteral("PrdMst%1").arg(n), QStringLiteral("PrdId%1").arg(n),
                      QStringLiteral("PrdName%1").arg(n), QStringLiteral("NewId")});
        return v;
    }();
    return all;
}

}  // namespace

// Looks the table up by its exact, case-sensitive name. An unknown name throws, so a caller gets a
// real entry or none at all; a new master has to be listed in nameTables before a step can use it.
const NameTable& nameTable(const QString& table)
{
    for (const NameTable& t : nameTables())
        if (t.table == table)
            return t;
    throw DbError(DbError::Kind::Other, QStringLiteral("Merge"), {}, QStringLiteral("No name table ") + table);
}

// The form in which names are compared: " Cash " and "CASH" both become "CASH". Spaces inside the
// name still count, so "Cash  A" and "Cash A" stay different.
QString key(const QString& name) { return name.trimmed().toUpper(); }

// A column the record lacks gives an invalid value instead of an error, so a source table with
// fewer columns can still be read; idOf turns that value into 0.
QVariant field(const QSqlRecord& r, const QString& column)
{
    const int i = r.indexOf(column);
    return i < 0 ? QVariant() : r.value(i);
}

// Remembers each looked-up position so that reading many rows searches the record shape once per
// column. A missing column is remembered too, as the -1 of indexOf, and callers have to expect it.
int ColumnIndex::of(const QString& column) const
{
    auto it = m_pos.constFind(column);
    if (it == m_pos.constEnd())
        it = m_pos.insert(column, m_shape.indexOf(column));
    return *it;
}

QString textOf(const QSqlRecord& r, const QString& column) { return SqlText::notNull(SqlText::text(field(r, column))); }

// Reads an id whatever type the driver returned it as. Text is tried first, which keeps large
// whole numbers exact; a value such as "12.0" fails there and goes through double to 12. Null,
// empty or non-numeric values give 0, which the callers treat as no id.
long long idOf(const QVariant& v)
{
    bool ok = false;
    const long long id = v.toString().trimmed().toLongLong(&ok);
    return ok ? id : static_cast<long long>(v.toDouble());
}

// One text key for a document. The unit separator keeps the pieces from running together: prefix
// "A1" with number 2 and prefix "A" with number 12 would otherwise both end in "A12". The prefix
// is compared like a name, trimmed and in upper case.
QString docKey(long long docId, const QString& prefix, long long docNo)
{
    return QString::number(docId) + QLatin1Char('\x1f') + key(prefix) + QLatin1Char('\x1f') + QString::number(docNo);
}

// Fills the map of target names to ids on first use. It is not read again, so a step that inserts
// a row must also pass it to add, or a later find would miss it.
void Names::loadTarget()
{
    if (m_targetRead)
        return;
    m_targetRead = true;
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(m_t.key, m_t.name, m_t.table);
    QVariantList params;
    // With a company column, only rows of the open company count as matches; the same name under
    // another company does not stop a row from being added.
    if (!m_t.company.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(m_t.company);
        params << m_run.st.gintNewId;
    }
    // The order decides which row wins when a name occurs twice: the first one is kept below, so
    // rows 7 and 12 both named "Cash" resolve to 7.
    sql += QStringLiteral(" ORDER BY ") + m_t.key;
    QSqlQuery q = m_run.mst().exec(sql, params, m_run.stepTitle);
    while (q.next()) {
        const QString k = key(q.value(1).toString());
        if (!m_byName.contains(k))
            m_byName.insert(k, q.value(0).toLongLong());
    }
}

// Gives 0 when the target has no such name, which the copy steps read as "add it".
long long Names::find(const QString& name)
{
    loadTarget();
    return m_byName.value(key(name), 0);
}

// Gives the name behind a source id, reading the whole source table once on first use. There is no
// company filter here, since the lookup is by key. A false result leaves name as it was.
bool Names::sourceName(long long srcId, QString& name)
{
    if (!m_sourceRead) {
        m_sourceRead = true;
        // A source without this table leaves the map empty, so its ids are all reported as unknown
        // instead of the query failing.
        if (m_run.srcMst().tableExists(m_t.table)) {
            QSqlQuery q = m_run.srcMst().exec(QStringLiteral("SELECT %1, %2 FROM %3").arg(m_t.key, m_t.name, m_t.table),
                                              {}, m_run.stepTitle);
            while (q.next())
                m_sourceNames.insert(q.value(0).toLongLong(), SqlText::notNull(SqlText::text(q.value(1))));
        }
    }
    const auto it = m_sourceNames.constFind(srcId);
    if (it == m_sourceNames.constEnd())
        return false;
    name = *it;
    return true;
}

// Turns a source id into a target id by way of the name: source group 45 named "Debtors" becomes
// 52 if the target holds "Debtors" as 52. An id unknown to the source, or a name the target lacks,
// gives 0.
long long Names::translate(const QVariant& srcId)
{
    const long long id = idOf(srcId);
    const auto known = m_translated.constFind(id);
    if (known != m_translated.constEnd())
        return *known;
    QString name;
    const long long found = sourceName(id, name) ? find(name) : 0;
    // The 0 of a failed lookup is remembered as well, so the master referred to should have its
    // rows in place before the first translate of their ids.
    m_translated.insert(id, found);
    return found;
}

// Hands out new keys from memory after reading the highest one once. With a maximum of 12 and a
// floor of 31 the ids are 31, 32 and so on; with a maximum of 40 they start at 41. An empty table
// gives a null maximum, read as 0, so counting starts at 1.
long long Names::next(long long floor)
{
    // The maximum is taken over the whole table, not just the open company's rows, because the
    // companies share one key column.
    if (m_next == 0)
        m_next = idOf(m_run.mst().value(QStringLiteral("SELECT max(%1) FROM %2").arg(m_t.key, m_t.table), {},
                                        m_run.stepTitle)) +
                 1;
    m_next = std::max(m_next, floor);
    return m_next++;
}

namespace {

// Groups and accounts keep ids 1 to 30 for the system's own rows.
constexpr long long FirstFreeAccountId = 31;

// Adds the account groups whose names the open company lacks and leaves existing ones unchanged.
// It has to run before copyAccounts, which translates each account's group by name.
void copyGroups(Run& r)
{
    r.start(QStringLiteral("Account Group Master"));
    const Rows rows = r.sourceRows(QStringLiteral("ActGrpMst"), QStringLiteral("NewId"), QStringLiteral("ActGrpId"));
    r.row(0, int(rows.size()));
    Names& groups = r.namesOf(QStringLiteral("ActGrpMst"));
    QSet<QString> codes;
    // Codes are compared only in a merge, and against the groups of all companies, as the query
    // has no company filter.
    if (r.merge()) {
        QSqlQuery q = r.mst().exec(QStringLiteral("SELECT ActGrpCode FROM ActGrpMst"), {}, r.stepTitle);
        // A code that is Null is no code a new group could collide with.
        while (q.next())
            if (!q.value(0).isNull())
                codes.insert(q.value(0).toString());
    }
    int n = 0, done = 0;
    for (const QSqlRecord& s : rows) {
        const QString name = textOf(s, QStringLiteral("ActGrpName"));
        // A name already present is skipped, whether it was in the target before or came from an
        // earlier source row of this run.
        if (groups.find(name) == 0) {
            const long long id = groups.next(FirstFreeAccountId);
            QString code = textOf(s, QStringLiteral("ActGrpCode"));
            QStringList cols = {"ActGrpId",   "NewId",      "OldId",     "ActGrpName",
                                "ActGrpType", "ActGrpCode", "ActGrpExt", "UserId"};
            if (r.merge()) {
                // A new group keeps its own code unless that is taken: "AG" is written as "AG1"
                // when "AG" is already in use. The code written is then noted for the groups that
                // follow.
                if (codes.contains(code))
                    code += QLatin1Char('1');
                codes.insert(code);
            }
            QVariantList vals = {id,   r.st.gintNewId, r.st.gintOldId, name, textOf(s, QStringLiteral("ActGrpType")),
                                 code, QString(""),    r.st.gintUserId};
            // Outside a merge the main group link is written explicitly as 0; in a merge the
            // column is left out of the insert.
            if (!r.merge()) {
                cols << QStringLiteral("MnGrpId");
                vals << 0;
            }
            r.insert(QStringLiteral("ActGrpMst"), cols, vals);
            // Without this a second source group of the same name would be inserted again, and the
            // accounts step would not find the new id.
            groups.add(name, id);
            ++n;
        }
        // Skipped rows count as well, so progress reaches the total even when nothing is added.
        r.row(++done, int(rows.size()));
    }
    r.count(QStringLiteral("Account Groups Merged : "), n);
    r.end(r.stepTitle);
}

// The ActDet columns that copyAccounts copies as text through textOf. Each entry is used as the
// column name on both sides, so it has to exist in the target table.
const QStringList& detailTexts()
{
    static const QStringList v = {
        "MName",    "MSirName", "MAdd1",    "MAdd2",    "MAdd3", "MCity", "MPin",    "MState",  "MCountry", "MPhoneO",
        "MPhoneO1", "MPhoneO2", "MPhoneO3", "MPhoneO4", "MWLL",  "MFax",  "MPhoneR", "MMobile", "MEmail",   "MURL",
        "CSTNo",    "BSTNo",    "ExRegNo",  "ECCNo",    "ExRng", "ExCom", "ExDiv",   "MType",   "DLNo"};
    return v;
}

// The ActDet columns that go through Run::typed instead of textOf, because they hold something
// other than text.
const QStringList& detailValues()
{
    static const QStringList v = {"MCityId", "MStateId", "MCountryId", "EDT",    "MDT",
                                  "LocIdD",  "LocIdS",   "LocId",      "ActIdOL"};
    return v;
}

// Adds accounts missing by name and, in a merge, also gives accounts a detail row when they have
// none. An existing account's own ActMst row is not touched.
void copyAccounts(Run& r)
{
    r.start(QStringLiteral("Account Master"));
    const Rows rows = r.sourceRows(QStringLiteral("ActMst"), QStringLiteral("NewId"), QStringLiteral("ActId"));
    r.row(0, int(rows.size()));
    Names& accounts = r.namesOf(QStringLiteral("ActMst"));
    Names& groups = r.namesOf(QStringLiteral("ActGrpMst"));
    QHash<long long, Rows> details;
    // Target account ids that already have an ActDet row. It is kept up to date during the loop so
    // that an account does not get a second one.
    QSet<long long> withDetails;
    if (r.merge()) {
        details = r.sourceRowsBy(QStringLiteral("ActDet"), QStringLiteral("ActId"), QStringLiteral("ActId"));
        QSqlQuery q = r.mst().exec(QStringLiteral("SELECT ActId FROM ActDet"), {}, r.stepTitle);
        while (q.next())
            withDetails.insert(q.value(0).toLongLong());
    }
    int n = 0, done = 0;
    for (const QSqlRecord& s : rows) {
        const QString name = textOf(s, QStringLiteral("ActName"));
        long long id = accounts.find(name);
        // An account that already exists is finished here outside a merge; in a merge it goes on,
        // since its details may still be missing.
        if (id == 0 || r.merge()) {
            if (id == 0) {
                id = accounts.next(FirstFreeAccountId);
                QStringList cols = {"ActId",    "NewId",       "OldId",       "ActName", "ActType",
                                    "ActGrpId", "ActUsrCode1", "ActUsrCode2", "Mstts"};
                QVariantList vals = {id,
                                     r.st.gintNewId,
                                     r.st.gintOldId,
                                     name,
                                     textOf(s, QStringLiteral("ActType")),
                                     groups.translate(field(s, QStringLiteral("ActGrpId"))),
                                     textOf(s, QStringLiteral("ActUsrCode1")),
                                     r.typed(QStringLiteral("ActMst"), QStringLiteral("ActUsrCode2"),
                                             field(s, QStringLiteral("ActUsrCode2")), name),
                                     r.typed(QStringLiteral("ActMst"), QStringLiteral("Mstts"),
                                             field(s, QStringLiteral("Mstts")), name)};
                if (r.merge()) {
                    cols << QStringLiteral("LocId") << QStringLiteral("UserId");
                    vals << r.st.gintLocId << r.st.gintUserId;
                }
                r.insert(QStringLiteral("ActMst"), cols, vals);
                accounts.add(name, id);
                ++n;
            }
            // The details are looked up by the source's account id, while id is the target's; the
            // two usually differ. Outside a merge the hash is empty and so is the result.
            const Rows det = details.value(idOf(field(s, QStringLiteral("ActId"))));
            // Details already in the target win over those of the source, and of several source
            // rows the first is taken.
            if (r.merge() && !det.isEmpty() && !withDetails.contains(id)) {
                const QSqlRecord& d = det.first();
                QStringList cols = {QStringLiteral("ActId")};
                QVariantList vals = {id};
                for (const QString& c : detailTexts()) {
                    cols << c;
                    vals << textOf(d, c);
                }
                for (const QString& c : detailValues()) {
                    cols << c;
                    vals << r.typed(QStringLiteral("ActDet"), c, field(d, c), name);
                }
                cols << QStringLiteral("MOut") << QStringLiteral("WID") << QStringLiteral("CWId");
                vals << 0 << 0 << 0;
                r.insert(QStringLiteral("ActDet"), cols, vals);
                // Two source accounts with the same name share one target id; this keeps the
                // second from adding another detail row.
                withDetails.insert(id);
            }
        }
        r.row(++done, int(rows.size()));
    }
    r.count(QStringLiteral("Accounts Merged : "), n);
    r.end(r.stepTitle);
}

// A master copied column by column, its foreign ids translated by name.
struct Simple {
    QString table;
    QString title;
    QString logText;
    QStringList copied;                       // the name among them
    QList<std::pair<QString, QString>> refs;  // column, name table it points to
    QStringList empty;                        // set to the empty text
    // When set, the row also records the current user in UserId; set it only for tables that have
    // that column.
    bool userId = false;
    QString rowKey;  // a key column of its own besides the name table's key
};

// Copies one master as its Simple entry describes. Rows are matched by name, so existing ones are
// left alone and source rows of the same name end up as one. The insert lists are put together in
// step, each column with its value.
void copySimple(Run& r, const Simple& m)
{
    const NameTable& t = nameTable(m.table);
    r.start(m.title);
    const Rows rows = r.sourceRows(m.table, t.company, t.key);
    r.row(0, int(rows.size()));
    Names& own = r.namesOf(m.table);
    int n = 0, done = 0;
    for (const QSqlRecord& s : rows) {
        const QString name = textOf(s, t.name);
        if (own.find(name) == 0) {
            const long long id = own.next();
            QStringList cols = {t.key};
            QVariantList vals = {id};
            // LocMst is the case for this: LocId is the key that names resolve to, while LocPk is
            // counted separately through nextOf.
            if (!m.rowKey.isEmpty()) {
                cols << m.rowKey;
                vals << r.nextOf(m.table, m.rowKey);
            }
            // Tables shared by the companies have no company column to fill, the same test that
            // loadTarget uses for its filter.
            if (!t.company.isEmpty()) {
                cols << t.company;
                vals << r.st.gintNewId;
            }
            for (const QString& c : m.copied) {
                cols << c;
                vals << r.typed(m.table, c, field(s, c), name);
            }
            // A source id means nothing in the target, so it is swapped for the id of the row with
            // the same name. A name the target lacks leaves 0 in the column.
            for (const auto& [column, target] : m.refs) {
                cols << column;
                vals << r.namesOf(target).translate(field(s, column));
            }
            for (const QString& c : m.empty) {
                cols << c;
                // QString("") is empty but not null, unlike QString(), so the column receives an
                // empty text and not Null.
                vals << QString("");
            }
            if (m.userId) {
                cols << QStringLiteral("UserId");
                vals << r.st.gintUserId;
            }
            r.insert(m.table, cols, vals);
            own.add(name, id);
            ++n;
        }
        r.row(++done, int(rows.size()));
    }
    r.count(m.logText, n);
    r.end(m.title);
}

// The entries below are filled by position in the order of Simple's fields; a field inserted in
// the middle of the struct would shift the values after it.
const Simple Terms{"TermMst", "Term Master", "Terms Merged : ", {"TermName"}, {}, {}, false, {}};
const Simple Units{"UnitMst", "Unit Master", "Units Merged : ", {"UnitName", "UnitSName"}, {}, {}, false, {}};
const Simple Fields{
    "PrdFld", "Product Field Master", "Product Fields Merged : ", {"PrdFldName", "PrdFldValId"}, {}, {}, false, {}};
// City, state and country are matched against rows the target already has, as copyMasterSteps does
// not copy those masters; one that is not found becomes 0.
const Simple Locations{"LocMst",
                       "Location Master",
                       "Locations Merged : ",
                       {"LocCode", "LocName", "LocAdd1", "LocAdd2", "LocAdd3", "LocPin", "LocPhone1", "LocPhone2",
                        "LocFax", "LocEmail", "LocHead1", "LocHead2"},
                       {{"LocCityId", "CityMst"}, {"LocStateId", "StateMst"}, {"LocCountryId", "CountryMst"}},
                       {"LocRmk"},
                       true,
                       "LocPk"};
// Needs Locations to have run first, since LocId is translated through the names in LocMst.
const Simple Godowns{"GdnMst",
                     "Godown Master",
                     "Godowns Merged : ",
                     {"GdnCode", "GdnName", "GdnRmk"},
                     {{"LocId", "LocMst"}},
                     {"GdnExt"},
                     true,
                     {}};
// Depends on Locations in the same way as Godowns.
const Simple CostCentres{"CostMst",
                         "Cost Center Master",
                         "Cost Entry Merged : ",
                         {"CostCode", "CostName", "CostRmk"},
                         {{"LocId", "LocMst"}},
                         {"CostExt"},
                         true,
                         {}};

// The product step: products with their groups, parts and the rows they own.
class Products {
public:
    // Keeps a reference to the run, which therefore has to outlive this object.
    explicit Products(Run& r) : r(r) {}

    // Loads the rows that belong to products into memory, grouped by source id, then goes through
    // the products once and adds those missing by name. Groups and parts are added on the way, as
    // the products need them, so ones used by no new product are not copied.
    void run()
    {
        r.start(QStringLiteral("Product Master"));
        const Rows rows = r.sourceRows(QStringLiteral("PrdMst"), QStringLiteral("NewId"), QStringLiteral("PrdId"));
        r.row(0, int(rows.size()));
        // Grouped by its own key, so a lookup by sub group id gives the row of that group.
        subGroups = r.sourceRowsBy(QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), QStringLiteral("PrdGrpId"));
        sources = r.sourceRowsBy(QStringLiteral("PrdSource"), QStringLiteral("PrdId"), QStringLiteral("PrdSourceId"));
        rates = r.sourceRowsBy(QStringLiteral("PrtyWRate"), QStringLiteral("PrdId"), QStringLiteral("PrtyWRateId"));
        fieldValues =
            r.sourceRowsBy(QStringLiteral("PrdDetFld"), QStringLiteral("PrdId"), QStringLiteral("PrdDetFldId"));
        // These two stay empty outside a merge; addProduct returns before it would use them.
        if (r.merge()) {
            godownRates =
                r.sourceRowsBy(QStringLiteral("PrdGdnRate"), QStringLiteral("PrdId"), QStringLiteral("PGRId"));
            conversions =
                r.sourceRowsBy(QStringLiteral("UnitCnv"), QStringLiteral("PrdId"), QStringLiteral("UnitCnvId"));
        }
        Names& products = r.namesOf(QStringLiteral("PrdMst"));
        int done = 0;
        for (const QSqlRecord& s : rows) {
            const QString name = textOf(s, QStringLiteral("PrdName"));
            if (products.find(name) == 0) {
                const long long id = addProduct(s, name);
                // Registered only after addProduct has written the product and its rows; a later
                // source product of the same name is then skipped with all the rows it owns.
                products.add(name, id);
                ++productCount;
            }
            r.row(++done, int(rows.size()));
        }
        r.sub(-1);
        r.count(QStringLiteral("Product Main Groups Merged : "), mainCount);
        r.count(QStringLiteral("Product Sub Groups Merged : "), subCount);
        for (int p = 0; p < 5; ++p)
            r.count(QStringLiteral("Product Part%1 Merged : ").arg(p + 1), partCount[p]);
        r.count(QStringLiteral("Products Merged : "), productCount);
        r.end(r.stepTitle);
    }

private:
    Run& r;
    // All keyed by source ids: subGroups by the sub group, the others by the product. Looking one
    // up with a target id would pick up another product's rows.
    QHash<long long, Rows> subGroups, sources, rates, fieldValues, godownRates, conversions;
    int mainCount = 0, subCount = 0, productCount = 0;
    // Part n is counted at index n - 1.
    int partCount[5] = {0, 0, 0, 0, 0};

    QVariant typed(const QString& table, const QString& column, const QSqlRecord& s, const QString& whose)
    {
        return r.typed(table, column, field(s, column), whose);
    }

    // Relies on the unit step having run; a unit that cannot be matched gives 0.
    long long unit(const QVariant& srcId) { return r.namesOf(QStringLiteral("UnitMst")).translate(srcId); }

    // A master the product points to, found by name or added; a source id
    // that names no source row is noted and gives 0.
    long long findOrAdd(const QString& table, long long srcId, const QString& what, const QString& product,
                        int& counter, const std::function<long long(const QString& name)>& add)
    {
        // Zero or less means the product has no such group or part, so nothing is noted.
        if (srcId <= 0)
            return 0;
        Names& names = r.namesOf(table);
        QString name;
        if (!names.sourceName(srcId, name)) {
            r.note(QStringLiteral("Product \"%1\": its %2 %3 is not in the source; written without one.")
                       .arg(product, what)
                       .arg(srcId));
            return 0;
        }
        // Uses sourceName and find instead of translate, because translate would store a 0 for a
        // name that is about to be added.
        long long id = names.find(name);
        if (id == 0) {
            // The callback inserts the row and returns its id; registering the name and counting
            // it happen here, so a callback must do neither itself.
            id = add(name);
            names.add(name, id);
            ++counter;
        }
        return id;
    }

    // Finds or adds the main group. The code is fetched with its own query, which runs only when a
    // main group is really added.
    long long mainGroup(long long srcId, const QString& product)
    {
        return findOrAdd(QStringLiteral("PrdGrpMn"), srcId, QStringLiteral("main group"), product, mainCount,
                         [&](const QString& name) {
                             const long long id = r.namesOf(QStringLiteral("PrdGrpMn")).next();
                             QString code;
                             if (r.srcMst().tableExists(QStringLiteral("PrdGrpMn")))
                                 code = SqlText::notNull(SqlText::text(r.srcMst().value(
                                     QStringLiteral("SELECT PrdGrpMnCode FROM PrdGrpMn WHERE PrdGrpMnId = ?"), {srcId},
                                     r.stepTitle)));
                             r.insert(QStringLiteral("PrdGrpMn"),
                                      {"PrdGrpMnId", "NewId", "PrdGrpMnName", "PrdGrpMnCode", "PrdGrpMnRmk"},
                                      {id, r.st.gintNewId, name, code, QString("")});
                             return id;
                         });
    }

    // Finds or adds the sub group, and through it the main group. A sub group the target already
    // has keeps the main group it has there.
    long long subGroup(long long srcId, const QString& product)
    {
        return findOrAdd(QStringLiteral("PrdGrpMst"), srcId, QStringLiteral("sub group"), product, subCount,
                         [&](const QString& name) {
                             // The double value() gives an empty record when there is no such row;
                             // its main group id then reads as 0 and its texts come from missing
                             // fields.
                             const QSqlRecord g = subGroups.value(srcId).value(0);
                             // The main group comes first because its target id goes into the sub
                             // group's row.
                             const long long main = mainGroup(idOf(field(g, QStringLiteral("PrdGrpMnId"))), product);
                             const long long id = r.namesOf(QStringLiteral("PrdGrpMst")).next();
                             r.insert(QStringLiteral("PrdGrpMst"),
                                      {"PrdGrpId", "NewId", "PrdGrpName", "PrdGrpMnId", "PrdGrpCode", "PrdGrpRmk"},
                                      {id, r.st.gintNewId, name, main, textOf(g, QStringLiteral("PrdGrpCode")),
                                       textOf(g, QStringLiteral("PrdGrpRmk"))});
                             return id;
                         });
    }

    // Finds or adds a part in one of the five part tables. n must be 1 to 5: it picks the table,
    // its column names and the counter, so n = 3 uses PrdMst3 and partCount[2].
    long long part(int n, long long srcId, const QString& product)
    {
        const QString table = QStringLiteral("PrdMst%1").arg(n);
        return findOrAdd(table, srcId, QStringLiteral("part %1").arg(n), product, partCount[n - 1],
                         [&](const QString& name) {
                             const long long id = r.namesOf(table).next();
                             r.insert(table,
                                      {QStringLiteral("PrdId%1").arg(n), QStringLiteral("NewId"),
                                       QStringLiteral("PrdName%1").arg(n)},
                                      {id, r.st.gintNewId, name});
                             return id;
                         });
    }

    // Writes one new product in order of dependence: its groups and parts, then the product row,
    // then the rows that carry its new id. Returns that id for run to register.
    long long addProduct(const QSqlRecord& s, const QString& name)
    {
        r.sub(0);
        const long long group = subGroup(idOf(field(s, QStringLiteral("PrdGrpId"))), name);
        r.sub(2);
        long long parts[5];
        for (int n = 1; n <= 5; ++n) {
            parts[n - 1] = part(n, idOf(field(s, QStringLiteral("PrdId%1").arg(n))), name);
            // The five parts report 3 to 7, so the stages after them continue at 8.
            r.sub(n + 2);
        }

        const long long id = r.namesOf(QStringLiteral("PrdMst")).next();
        QStringList cols = {"PrdId", "NewId", "PrdGrpId"};
        QVariantList vals = {id, r.st.gintNewId, group};
        for (const char* c : {"PrdName", "PrdSpec", "PrdCode", "PrdType", "PrdTerifCls", "PrdIdMark", "PrdChaptHead",
                              "PrdNoCtrl", "PrdExt1", "PrdExt2"}) {
            cols << QString::fromLatin1(c);
            vals << textOf(s, QString::fromLatin1(c));
        }
        // These three columns are not text, so they go through typed along with the product's
        // name.
        for (const char* c : {"PrdMinLevel", "PrdMaxLevel", "PrdReOrd"}) {
            cols << QString::fromLatin1(c);
            vals << typed(QStringLiteral("PrdMst"), QString::fromLatin1(c), s, name);
        }
        for (int n = 1; n <= 5; ++n) {
            cols << QStringLiteral("PrdId%1").arg(n);
            vals << parts[n - 1];
        }
        long long unit1 = unit(field(s, QStringLiteral("PrdUnit1Id")));
        // A merged product has to have a first unit, so one that cannot be matched falls back to
        // unit 1. Outside a merge the 0 is kept.
        if (r.merge() && unit1 == 0)
            unit1 = 1;
        cols << QStringLiteral("PrdUnit1Id") << QStringLiteral("PrdUnit1Id2") << QStringLiteral("PrdUnit1Id3");
        vals << unit1;
        // Both branches append exactly two values, for PrdUnit1Id2 and PrdUnit1Id3; the lists
        // would no longer line up otherwise.
        if (r.merge())
            vals << unit(field(s, QStringLiteral("PrdUnit1Id2"))) << unit(field(s, QStringLiteral("PrdUnit1Id3")));
        else
            vals << 0 << 0;
        r.insert(QStringLiteral("PrdMst"), cols, vals);

        // The owned rows are found by the product's source id but written with the new id.
        const long long srcId = idOf(field(s, QStringLiteral("PrdId")));
        Names& accounts = r.namesOf(QStringLiteral("ActMst"));
        // Each copied row gets a fresh key from nextOf, and its supplier is found by name, which
        // requires the accounts step to have run.
        for (const QSqlRecord& x : sources.value(srcId))
            r.insert(QStringLiteral("PrdSource"), {"PrdSourceId", "PrdSourceDt", "PrdId", "ActId", "SupplCode"},
                     {r.nextOf(QStringLiteral("PrdSource"), QStringLiteral("PrdSourceId")),
                      typed(QStringLiteral("PrdSource"), QStringLiteral("PrdSourceDt"), x, name), id,
                      accounts.translate(field(x, QStringLiteral("ActId"))), textOf(x, QStringLiteral("SupplCode"))});
        r.sub(8);
        // The party is translated as above, but the unit is carried over only in a merge;
        // otherwise 0 is written.
        for (const QSqlRecord& x : rates.value(srcId))
            r.insert(QStringLiteral("PrtyWRate"),
                     {"PrtyWRateId", "NewId", "PrdId", "RateType", "UnitId", "RateDate", "ActId", "PurRate", "SalRate"},
                     {r.nextOf(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId")), r.st.gintNewId, id,
                      textOf(x, QStringLiteral("RateType")), r.merge() ? unit(field(x, QStringLiteral("UnitId"))) : 0LL,
                      typed(QStringLiteral("PrtyWRate"), QStringLiteral("RateDate"), x, name),
                      accounts.translate(field(x, QStringLiteral("ActId"))),
                      typed(QStringLiteral("PrtyWRate"), QStringLiteral("PurRate"), x, name),
                      typed(QStringLiteral("PrtyWRate"), QStringLiteral("SalRate"), x, name)});
        r.sub(9);
        // The product field step must come earlier, as the field ids are translated by name here.
        Names& fields = r.namesOf(QStringLiteral("PrdFld"));
        for (const QSqlRecord& x : fieldValues.value(srcId))
            r.insert(QStringLiteral("PrdDetFld"), {"PrdDetFldId", "PrdId", "PrdFldId", "PrdFldVal"},
                     {r.nextOf(QStringLiteral("PrdDetFld"), QStringLiteral("PrdDetFldId")), id,
                      fields.translate(field(x, QStringLiteral("PrdFldId"))), textOf(x, QStringLiteral("PrdFldVal"))});
        r.sub(10);
        // Godown rates and unit conversions belong to a merge only, so any other run ends with
        // stage 10.
        if (!r.merge())
            return id;
        Names& godowns = r.namesOf(QStringLiteral("GdnMst"));
        for (const QSqlRecord& x : godownRates.value(srcId))
            r.insert(
                QStringLiteral("PrdGdnRate"),
                {"PGRId", "NewId", "LocId", "PrdId", "GdnId", "UnitId", "RateDate", "PurRate", "SalRate", "PrdGdnExt"},
                {r.nextOf(QStringLiteral("PrdGdnRate"), QStringLiteral("PGRId")), r.st.gintNewId, r.st.gintLocId, id,
                 godowns.translate(field(x, QStringLiteral("GdnId"))), unit(field(x, QStringLiteral("UnitId"))),
                 typed(QStringLiteral("PrdGdnRate"), QStringLiteral("RateDate"), x, name),
                 typed(QStringLiteral("PrdGdnRate"), QStringLiteral("PurRate"), x, name),
                 typed(QStringLiteral("PrdGdnRate"), QStringLiteral("SalRate"), x, name), QString("")});
        r.sub(11);
        // Both ends of a conversion are translated by unit name, while its factor is carried over
        // through typed.
        for (const QSqlRecord& x : conversions.value(srcId))
            r.insert(QStringLiteral("UnitCnv"), {"UnitCnvId", "NewId", "PrdId", "FrUnitId", "Factor", "ToUnitId"},
                     {r.nextOf(QStringLiteral("UnitCnv"), QStringLiteral("UnitCnvId")), r.st.gintNewId, id,
                      unit(field(x, QStringLiteral("FrUnitId"))),
                      typed(QStringLiteral("UnitCnv"), QStringLiteral("Factor"), x, name),
                      unit(field(x, QStringLiteral("ToUnitId")))});
        r.sub(12);
        return id;
    }
};

// Gives dates such as 05-Apr-2020; an invalid date gives an empty text.
QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); }

// A bare state holding just back end, server and folder, enough to pass to Databases for the
// source. Everything else keeps its default, so nothing of the open company is carried along.
AppState stateAt(const Place& place)
{
    AppState s;
    s.gintBackEnd = static_cast<int>(place.backEnd);
    s.server = place.server;
    s.dataFolder = place.folder;
    return s;
}

}  // namespace

// Whether the folder contains the system file. The listing is compared without regard to case, so
// the file is also found under a differently cased name on a case-sensitive file system.
bool holdsSystemFile(const QString& folder)
{
    // An empty path would make QDir list the current working directory.
    if (folder.isEmpty())
        return false;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    return std::any_of(files.cbegin(), files.cend(),
                       [](const QString& f) { return f.compare(SysFile, Qt::CaseInsensitive) == 0; });
}

// Decides how a chosen folder is to be opened. One that holds the system file is a file-based
// source; otherwise it can still be the open data folder, whose system database is reached through
// the current back end. On false, place is left as it was.
bool placeOf(const AppState& st, const QString& folder, Place& place)
{
    if (holdsSystemFile(folder)) {
        place = Place{BackEnd::Files, {}, QDir(folder).absolutePath()};
        return true;
    }
    // Canonical paths make the comparison see through links and "..", so another spelling of the
    // same folder is recognised.
    if (!st.dataFolder.isEmpty() &&
        QFileInfo(folder).canonicalFilePath() == QFileInfo(st.dataFolder).canonicalFilePath() &&
        Databases::exists(st, Databases::SysDb)) {
        place = Place{st.backEnd(), st.server, st.dataFolder};
        return true;
    }
    return false;
}

// Lists one entry per company and year, sorted by name and start date, so a company with three
// years appears three times. exceptNewId leaves out a company with all its years.
QList<SourceCompany> companies(const Place& place, int exceptNewId)
{
    const AppState at = stateAt(place);
    ConnectionPtr sys = Databases::openExisting(at, Databases::SysDb);
    QSqlQuery q = sys->exec(QStringLiteral("SELECT n.NewId, o.OldId, n.NewName, o.OldFrDt, o.OldToDt FROM NewMst n "
                                           "JOIN OldMst o ON o.NewId = n.NewId WHERE n.NewId <> ? "
                                           "ORDER BY n.NewName, o.OldFrDt"),
                            {exceptNewId}, QStringLiteral("Companies of the source"));
    QList<SourceCompany> v;
    while (q.next())
        v.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(), toDate(q.value(3)),
                  toDate(q.value(4))});
    return v;
}

// Opens the system database, reads the chosen company year from it and then opens that company's
// master. Both connections stay in the returned Source for the run to use.
Source open(const Place& place, int newId, int oldId)
{
    const AppState at = stateAt(place);
    Source s;
    s.place = place;
    s.sys = Databases::openExisting(at, Databases::SysDb);
    QSqlQuery q = s.sys->exec(QStringLiteral("SELECT n.NewName, o.OldFrDt, o.OldToDt FROM NewMst n JOIN OldMst o ON "
                                             "o.NewId = n.NewId WHERE n.NewId = ? AND o.OldId = ?"),
                              {newId, oldId}, QStringLiteral("Source company"));
    s.company.newId = newId;
    s.company.oldId = oldId;
    // Without a matching row the name stays empty and the dates keep their defaults, while the ids
    // are those passed in.
    if (q.next()) {
        s.company.name = q.value(0).toString().trimmed();
        s.company.frDate = toDate(q.value(1));
        s.company.toDate = toDate(q.value(2));
    }
    s.mst = Databases::openExisting(at, Databases::masterDb(newId));
    return s;
}

QString caption(const SourceCompany& c)
{
    return c.name + QStringLiteral("  \n (From ") + dmy(c.frDate) + QStringLiteral("  To ") + dmy(c.toDate) +
           QLatin1Char(')');
}

// Reads rows as records whose fields have plain column names, so that field and textOf can find
// them. The caller's tail supplies everything after the column list and must define the alias:
// with alias "a" it starts like "FROM ActMst a".
Rows readRows(Connection& cn, const QString& table, const QString& alias, const QString& tail,
              const QVariantList& params, const QString& step)
{
    const QStringList columns = cn.columnNames(table);
    QSqlRecord shape;
    QStringList select;
    for (const QString& c : columns) {
        shape.append(QSqlField(c));
        select << alias + QLatin1Char('.') + c;
    }
    Rows rows;
    // No columns to select means no query is run and the result is simply empty.
    if (columns.isEmpty())
        return rows;
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QLatin1Char(' ') + tail, params, step);
    while (q.next()) {
        QSqlRecord r = shape;
        // Fields and selected columns were built in one loop, so position i means the same column
        // in both.
        for (int i = 0; i < columns.size(); ++i)
            r.setValue(i, q.value(i));
        rows << r;
    }
    return rows;
}

// Looks up the start date and database name of one company year. When there is no row, found is
// not set, and callers have to check it before using the rest.
SourceYear yearOf(Connection& sys, int newId, int oldId)
{
    SourceYear y;
    QSqlQuery q = sys.exec(QStringLiteral("SELECT OldFrDt, DbName FROM OldMst WHERE NewId = ? AND OldId = ?"),
                           {newId, oldId}, QStringLiteral("Source year"));
    if (q.next()) {
        y.found = true;
        y.frDate = toDate(q.value(0));
        y.dbName = SqlText::notNull(SqlText::text(q.value(1))).trimmed();
    }
    return y;
}

ConnectionPtr openSourceDb(const Source& src, const QString& fileName)
{
    // The name comes from the source's own rows: only a plain file name of
    // the source folder is opened.
    const QString step = QStringLiteral("Opening the source year");
    // Runs before anything is opened. An empty name is refused here too, which covers a year whose
    // stored database name is blank.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        throw DbError(
            DbError::Kind::Other, step, {},
            QStringLiteral("The source year's database \"%1\" is no file of the source folder.").arg(fileName));
    return Databases::openExisting(stateAt(src.place), fileName);
}

// The order matters because ids are translated by name: accounts need the groups, and products
// need accounts, units and product fields. It starts no transaction of its own, so a caller that
// wants all or nothing must hold one, as copyMasters does.
void copyMasterSteps(Run& r)
{
    copyGroups(r);
    copyAccounts(r);
    copySimple(r, Terms);
    copySimple(r, Units);
    copySimple(r, Fields);
    Products(r).run();
    // Locations come first of these three, as godowns and cost centres refer to them.
    if (r.merge()) {
        copySimple(r, Locations);
        copySimple(r, Godowns);
        copySimple(r, CostCentres);
    }
}

// Runs all master steps on the open company's master database and returns the lines collected for
// the log. The commit comes last, so a step that throws leaves before it.
QStringList copyMasters(AppState& st, const Source& src, Kind kind, const Progress& progress)
{
    Run r(st, src, kind, progress);
    Transaction t(*st.gcnMst);
    // Taken before any name or maximum key is read: Names counts new ids on in memory and would
    // not notice rows another writer added meanwhile.
    st.gcnMst->lockForWrite(QStringLiteral("Merge"));
    copyMasterSteps(r);
    t.commit();
    return r.lines;
}

// The head of the run log: time of the run, source, destination and the destination's financial
// year. The closing empty string leaves a blank line before what follows.
QStringList headerLines(const AppState& st, const QString& caption, const QDateTime& now)
{
    return {QStringLiteral("Import/Merge                Date : ") + dmy(now.date()) + QStringLiteral("  Time : ") +
                now.time().toString(QStringLiteral("HH:mm")),
            QStringLiteral("Merged From (Source) : ") + caption,
            QStringLiteral("Current Company (Destination) : ") + st.gstrCompName,
            QStringLiteral("Current Financial year : From ") + dmy(st.gdtFrDate) + QStringLiteral("  To ") +
                dmy(st.gdtToDate),
            QString()};
}

// The log lies in the open company's data folder, with a separate file for merges so that the two
// kinds of run do not overwrite each other's log.
QString logPath(const AppState& st, Kind kind)
{
    return QDir(st.dataFolder)
        .filePath(kind == Kind::Merge ? QStringLiteral("KMerge.log") : QStringLiteral("KImp.log"));
}

// Replaces the log of the previous run. A file that cannot be opened throws a DbError carrying the
// system's message.
void writeLog(const QString& path, const QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(DbError::Kind::Other, QStringLiteral("Run log"), {}, f.errorString());
    for (const QString& l : lines) {
        f.write(l.toLatin1());
        // The line end is written out in full and the file is opened without the Text flag; with
        // that flag Windows would turn the "\n" into a second "\r\n" pair.
        f.write("\r\n");
    }
}

}  // namespace CompanyMerge
