/*
 * Serves four kinds of master with one set of queries, steered by a Def that supplies table,
 * columns, widths and messages. Names from the Def are built into the SQL text, while values are
 * bound as parameters. Before a save the caller runs validate(), and before a delete usedBy(),
 * because save() and remove() do neither check themselves. Master rows are on the gcnMst
 * connection, and the tables searched for usage are on gcnYear.
 */
#include "masters/SmallMasters.h"

#include "core/SqlText.h"
#include "core/LibFun01.h"

#include <QPair>
#include <algorithm>

namespace SmallMasters {

namespace {

// A master whose columns are named after its stem (GdnMst, GdnId, GdnCode,
// GdnName), whose messages name its noun, and whose id the tables of the open
// year keep in column usedAs.
Def named(Kind kind, const char* stem, const char* noun, const QStringList& usedIn, const char* usedAs)
{
    const QString st = QString::fromLatin1(stem);
    const QString n = QString::fromLatin1(noun);
    // Members not set below keep the defaults of Def: rows per company, codes cut to 20 characters
    // and names to 50.
    Def d;
    d.kind = kind;
    d.table = st + QStringLiteral("Mst");
    d.keyColumn = st + QStringLiteral("Id");
    d.codeColumn = st + QStringLiteral("Code");
    d.nameColumn = st + QStringLiteral("Name");
    for (const QString& table : usedIn)
        d.usage.append({table, QString::fromLatin1(usedAs)});
    d.msgNoRecord = QStringLiteral("There is no record in the %1 master").arg(n);
    d.msgEnterName = QStringLiteral("Enter %1 Name.").arg(n);
    d.msgNameExists = QStringLiteral("%1 Name already exist.").arg(n);
    d.msgSaved = QStringLiteral("%1 Entry Saved.").arg(n);
    return d;
}

// Terms follow the naming pattern but not the storage rules. The emptied codeColumn makes list()
// and read() select '' and codeTaken() answer false; perCompany off drops the NewId condition from
// list() and taken().
Def makeTerm()
{
    Def d = named(Kind::Term, "Term", "Term", {QStringLiteral("SPTerm")}, "TermId");
    d.codeColumn.clear();
    d.perCompany = false;
    d.codeWidth = 0;
    d.nameWidth = 0;
    d.blankNameIsEmpty = false;
    d.msgNameExists = QStringLiteral("Term Name already exist");
    return d;
}

QString cut(const QString& text, int width) { return width > 0 ? text.left(width) : text; }

// Another row (not id) whose column, trimmed and upper-cased, is the text.
bool taken(AppState& st, const Def& d, const QString& column, long long id, const QString& text)
{
    // For a godown's code this becomes SELECT GdnId FROM GdnMst WHERE GdnId <> ? AND
    // upper(trim(GdnCode)) = ?. The parameters must keep the order of the placeholders, so the
    // company id is added last, along with its condition.
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> ? AND upper(trim(%3)) = ?").arg(d.keyColumn, d.table, column);
    QVariantList params{id, text.trimmed().toUpper()};
    if (d.perCompany) {
        sql += QStringLiteral(" AND NewId = ?");
        params << st.gintNewId;
    }
    return st.gcnMst->exists(sql, params, QStringLiteral("Validating"));
}

// The columns a save writes besides the key, with their values.
QList<QPair<QString, QVariant>> columnsOf(AppState& st, const Def& d, const QString& code, const QString& name)
{
    // An empty string, not a null one: Qt binds a null QString as SQL NULL, while this stores
    // empty text.
    const QString blank = QStringLiteral("");
    switch (d.kind) {
    case Kind::Godown:
    case Kind::CostCentre: {
        const QString stem = d.kind == Kind::Godown ? QStringLiteral("Gdn") : QStringLiteral("Cost");
        // save() writes this whole set for an edit as well as for a new row, so the row takes the
        // current company, location and user each time.
        return {{QStringLiteral("NewId"), st.gintNewId},  {QStringLiteral("LocId"), st.gintLocId},
                {d.codeColumn, cut(code, d.codeWidth)},   {d.nameColumn, cut(name, d.nameWidth)},
                {stem + QStringLiteral("Rmk"), blank},    {stem + QStringLiteral("Ext"), blank},
                {QStringLiteral("UserId"), st.gintUserId}};
    }
    case Kind::Area:
        return {{QStringLiteral("NewId"), st.gintNewId}, {d.codeColumn, cut(code, d.codeWidth)},
                {d.nameColumn, cut(name, d.nameWidth)},  {QStringLiteral("AreaExt1"), blank},
                {QStringLiteral("AreaExt2"), blank},     {QStringLiteral("AreaExt3"), 0},
                {QStringLiteral("AreaExt4"), 0.0}};
    case Kind::Term: return {{d.nameColumn, name}};
    }
    return {};
}

}  // namespace

const Def& def(Kind kind)
{
    // The statics are built on the first call and live until the program ends, so callers may keep
    // the reference returned.
    static const Def godown = named(Kind::Godown, "Gdn", "Godown",
                                    {QStringLiteral("SP"), QStringLiteral("SF1"), QStringLiteral("OpStk")}, "GdnId");
    static const Def cost = named(Kind::CostCentre, "Cost", "Cost",
                                  {QStringLiteral("SP"), QStringLiteral("SF1"), QStringLiteral("File1"),
                                   QStringLiteral("OpBal"), QStringLiteral("OpStk")},
                                  "CostId");
    // A bill keeps its area's id as text; usedBy reads it by its leading number.
    static const Def area = named(Kind::Area, "Area", "Area", {QStringLiteral("SP")}, "RemvTime");
    static const Def term = makeTerm();
    switch (kind) {
    case Kind::Godown: return godown;
    case Kind::CostCentre: return cost;
    case Kind::Area: return area;
    case Kind::Term: break;
    }
    return term;
}

QList<Row> list(AppState& st, Kind kind, int locId)
{
    const Def& d = def(kind);
    // The literal '' stands in for a missing code column, so the name is at index 2 for every
    // kind.
    const QString code = d.codeColumn.isEmpty() ? QStringLiteral("''") : d.codeColumn;
    QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4").arg(d.keyColumn, code, d.nameColumn, d.table);
    QVariantList params;
    if (d.perCompany) {
        sql += QStringLiteral(" WHERE NewId = ?");
        params << st.gintNewId;
        // The location condition starts with AND and so needs the WHERE added just before. Areas
        // are left out because columnsOf() writes no LocId for them.
        if (locId > 0 && (kind == Kind::Godown || kind == Kind::CostCentre)) {
            sql += QStringLiteral(" AND LocId = ?");
            params << locId;
        }
    }
    // For terms this order is final. For the others it settles ties: the stable sort below
    // compares without case, so "Main" and "MAIN" stay in id order.
    sql += QStringLiteral(" ORDER BY %1").arg(d.keyColumn);
    QSqlQuery q = st.gcnMst->exec(sql, params, QStringLiteral("Show List"));
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2))});
    // Names sort as the user reads them, the same on both back ends.
    if (d.perCompany)
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
        });
    return rows;
}

QList<Row> locations(AppState& st)
{
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT LocId, LocName FROM LocMst WHERE NewId = ? ORDER BY LocName"),
                                  {st.gintNewId}, QStringLiteral("Populating"));
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), QString(), SqlText::text(q.value(1))});
    return rows;
}

Row read(AppState& st, Kind kind, long long id)
{
    const Def& d = def(kind);
    const QString code = d.codeColumn.isEmpty() ? QStringLiteral("''") : d.codeColumn;
    // No company condition is needed to find the row, since new ids are taken over the whole table
    // and not per company.
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 = ?").arg(d.keyColumn, code, d.nameColumn, d.table), {id},
        QStringLiteral("Loading"));
    if (!q.next())
        return {};
    return {q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2))};
}

bool codeTaken(AppState& st, Kind kind, long long id, const QString& code)
{
    const Def& d = def(kind);
    // A blank code never counts as taken, so several rows may go without one.
    if (d.codeColumn.isEmpty() || code.trimmed().isEmpty())
        return false;
    return taken(st, d, d.codeColumn, id, code);
}

bool nameTaken(AppState& st, Kind kind, long long id, const QString& name)
{
    const Def& d = def(kind);
    return taken(st, d, d.nameColumn, id, name);
}

Refusal validate(AppState& st, Kind kind, long long id, const QString& code, const QString& name)
{
    const Def& d = def(kind);
    if (codeTaken(st, kind, id, code))
        return {Refusal::Code, MsgCodeExists};
    // Terms refuse only a name of no length, so a single blank passes here for them, but not for
    // the other kinds.
    if (d.blankNameIsEmpty ? name.trimmed().isEmpty() : name.isEmpty())
        return {Refusal::Name, d.msgEnterName};
    if (nameTaken(st, kind, id, name))
        return {Refusal::Name, d.msgNameExists};
    // A default Refusal has field None and tests as false, which is how the caller knows that the
    // save may go on.
    return {};
}

long long save(AppState& st, Kind kind, long long id, const QString& code, const QString& name)
{
    const Def& d = def(kind);
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    const auto cols = columnsOf(st, d, code, name);
    // names and values run in parallel and leave out the key, because its place differs: first in
    // an insert, last in an update, after the values of the columns being set.
    QVariantList values;
    QStringList names;
    for (const auto& c : cols) {
        names << c.first;
        values << c.second;
    }
    if (id == 0) {
        // The id is taken inside the transaction that also inserts the row. If none could be had,
        // the return below skips both the insert and the commit.
        id = LibFun01::NextId(cn, d.table, d.keyColumn);
        if (id <= 0)
            return 0;
        names.prepend(d.keyColumn);
        values.prepend(id);
        cn.execute(SqlText::insert(d.table, names), values, QStringLiteral("Saving"));
    } else {
        values << id;
        cn.execute(SqlText::update(d.table, names, d.keyColumn), values, QStringLiteral("Saving"));
    }
    tr.commit();
    return id;
}

QString usedBy(AppState& st, Kind kind, long long id)
{
    const Def& d = def(kind);
    Connection& cn = *st.gcnYear;
    for (const Usage& u : d.usage) {
        // The distinct texts are compared here and not in SQL, because a text may hold more than
        // the number: for id 5, "5" and "5 North" both count as use, while "15" does not.
        if (kind == Kind::Area) {
            // The area id is kept as text; it counts by its leading number.
            QSqlQuery q =
                cn.exec(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL").arg(u.column, u.table), {},
                        QStringLiteral("Validating"));
            while (q.next())
                if (LibFun01::Val(q.value(0).toString()) == static_cast<double>(id))
                    return u.table;
            continue;
        }
        // The search stops at the first table with a match. For godown 7 it asks SP, then SF1,
        // then OpStk for a row with GdnId = 7, and names the one that has it.
        if (cn.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(u.table, u.column), {id},
                      QStringLiteral("Validating")))
            return u.table;
    }
    return {};
}

void remove(AppState& st, Kind kind, long long id)
{
    const Def& d = def(kind);
    Transaction tr(*st.gcnMst);
    st.gcnMst->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.table, d.keyColumn), {id},
                       QStringLiteral("Deleting"));
    tr.commit();
}

}  // namespace SmallMasters
