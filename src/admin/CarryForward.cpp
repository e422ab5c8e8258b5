// The three carry-forward steps. Each loads the next year's rows it may
// touch once, works out the new figures in memory from one grouped read of
// the open year, and writes back only what changed: the rows removed or
// rewritten are deleted by key, and the rewritten and new rows inserted in
// bulk.
#include "admin/YearEnd.h"

#include "core/ActBal.h"
#include "core/BulkInsert.h"
#include "core/LibFun01.h"
#include "core/PendingRun.h"
#include "core/SqlText.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "stock/LibStk01.h"
#include "stock/StockValuation.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace YearEnd {

namespace {

// Null counts as 0, which also covers a max or a single value read from no row.
double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
QString trimmedUpper(const QVariant& v) { return SqlText::text(v).trimmed().toUpper(); }

// Maps the schema's type word to the type used for comparing and binding. A word not listed here
// is treated as a whole number, so a new fractional or text type must be added above the last
// return.
int metaType(const QString& schemaType)
{
    if (schemaType == QLatin1String("text") || schemaType == QLatin1String("memo"))
        return QMetaType::QString;
    if (schemaType == QLatin1String("date"))
        return QMetaType::QDate;
    if (schemaType == QLatin1String("double") || schemaType == QLatin1String("single") ||
        schemaType == QLatin1String("currency") || schemaType == QLatin1String("decimal"))
        return QMetaType::Double;
    // No fixed type is given for these: TableRows::same then compares them as text, and bindable
    // passes them on as they were read.
    if (schemaType == QLatin1String("datetime") || schemaType == QLatin1String("bool"))
        return QMetaType::UnknownType;
    return QMetaType::LongLong;
}

// The next year's rows of one table that a step may change, with every
// column of the table's structure, so that a rewritten row keeps the values
// the step does not set.
class TableRows {
public:
    // The table must be in the year schema and have a key. The condition sets the step's reach:
    // rows outside it are neither seen nor changed, but they still count for the next free key.
    TableRows(Connection& cn, const QString& table, const QString& where, const QVariantList& params,
              const QString& step)
        : m_cn(cn), m_table(table), m_step(step)
    {
        const Schema::Table* t = Schema::definition(QStringLiteral("year")).table(table);
        for (const Schema::Column& c : t->columns) {
            // Lower case, so that column names are found whatever their case.
            m_index.insert(c.name.toLower(), m_columns.size());
            m_columns.append({c.name, metaType(c.type)});
        }
        m_key = t->key.value(0);
        QStringList names;
        for (const BulkInsert::Column& c : std::as_const(m_columns))
            names << c.name;
        // The key order matters to the callers: they index the first row of a duplicated identity,
        // which is therefore the one with the lowest key.
        QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                  .arg(names.join(QStringLiteral(", ")), table, where, m_key),
                              params, step);
        while (q.next()) {
            QVariantList r;
            r.reserve(m_columns.size());
            for (qsizetype i = 0; i < m_columns.size(); ++i)
                r.append(q.value(int(i)));
            m_rows.append(r);
            m_state.append(State::Same);
        }
        // Taken over the whole table and not just the loaded rows, so that a new key cannot meet a
        // row outside the condition. An empty table gives Null, hence 0, and the first key is 1.
        m_nextKey = cn.value(QStringLiteral("SELECT max(%1) FROM %2").arg(m_key, table), {}, step).toLongLong() + 1;
    }

    // Counts removed and dropped rows too. Rows are never taken out of the list, so an index held
    // by a caller stays valid through add and remove; loops over it must ask gone.
    qsizetype size() const { return m_rows.size(); }
    bool removed(qsizetype r) const { return m_state[r] == State::Removed; }
    QVariant get(qsizetype r, const QString& column) const { return m_rows[r][col(column)]; }
    double amount(qsizetype r, const QString& column) const { return num(get(r, column)); }
    long long id(qsizetype r) const { return get(r, m_key).toLongLong(); }

    // Sets a value; a row is rewritten only when a value really changes.
    void set(qsizetype r, const QString& column, const QVariant& v)
    {
        // A new row stays New when set, as it is inserted anyway. A removed row stays removed:
        // setting its values does not bring it back, so callers check gone or add another row.
        QVariant& cell = m_rows[r][col(column)];
        if (same(cell, v, m_columns[col(column)].type))
            return;
        cell = v;
        if (m_state[r] == State::Same)
            m_state[r] = State::Changed;
    }
    // A new row with the next key; the columns not given stay Null.
    qsizetype add(const QVariantMap& values)
    {
        // Starts with Null in every column, then the given values. The key is set last, so a key
        // among the values would be replaced. The returned index can be used at once with id, so
        // other new rows can refer to this one before anything is written.
        QVariantList r(m_columns.size());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            r[col(it.key())] = it.value();
        r[col(m_key)] = m_nextKey++;
        m_rows.append(r);
        m_state.append(State::New);
        return m_rows.size() - 1;
    }
    void remove(qsizetype r)
    {
        // A row that was never in the table needs no delete and becomes Dropped, which write
        // passes over. A loaded row, changed or not, becomes Removed and is deleted by its key.
        if (m_state[r] == State::New)
            m_state[r] = State::Dropped;
        else if (m_state[r] != State::Dropped)
            m_state[r] = State::Removed;
    }
    // True for rows that will not be in the table after write, whether loaded or added in this
    // run.
    bool gone(qsizetype r) const { return m_state[r] == State::Removed || m_state[r] == State::Dropped; }

    // Deletes the removed and rewritten rows by key and inserts the rewritten
    // and new ones. Gives the number of rows written or removed.
    int write()
    {
        // A changed row goes into both lists: it is deleted and then inserted again with the same
        // key, so rows that refer to it keep their link. The deletes must run first, or the insert
        // would meet the old key.
        QList<long long> drop;
        QList<qsizetype> put;
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            switch (m_state[r]) {
            case State::Removed: drop << id(r); break;
            case State::Changed:
                drop << id(r);
                put << r;
                break;
            case State::New: put << r; break;
            default: break;
            }
        }
        // Keeps the number of bound values in one statement within bounds: 1,201 keys go in
        // statements of 500, 500 and 201.
        constexpr qsizetype chunk = 500;
        for (qsizetype from = 0; from < drop.size(); from += chunk) {
            const QList<long long> part = drop.mid(from, chunk);
            QVariantList params;
            for (long long k : part)
                params << k;
            m_cn.execute(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                             .arg(m_table, m_key, SqlText::placeholders(part.size())),
                         params, m_step);
        }
        // The rows are bound in the order of m_columns, the same order the constructor read them
        // in. Columns the step does not know are carried over this way.
        if (!put.isEmpty())
            BulkInsert::Insert(
                m_cn, m_table, m_columns, put.size(),
                [&](qsizetype i, QVariantList& p) {
                    const QVariantList& r = m_rows[put[i]];
                    for (qsizetype c = 0; c < r.size(); ++c)
                        p << bindable(r[c], m_columns[c].type);
                },
                m_step);
        // A rewritten row counts once although it was deleted and inserted; unchanged and dropped
        // rows do not count. A run that changes nothing therefore gives 0.
        int n = 0;
        for (qsizetype r = 0; r < m_rows.size(); ++r)
            if (m_state[r] == State::Removed || m_state[r] == State::Changed || m_state[r] == State::New)
                ++n;
        return n;
    }

private:
    // Same and Dropped cause no write. Changed and Removed stand for rows in the table, New for
    // one that is not there yet.
    enum class State { Same, Changed, New, Removed, Dropped };

    int col(const QString& name) const
    {
        // The name must be a column of the table's structure; the assertion checks this only in
        // builds that have assertions on.
        const auto it = m_index.constFind(name.toLower());
        Q_ASSERT(it != m_index.cend());
        return it.value();
    }
    static bool same(const QVariant& a, const QVariant& b, int type)
    {
        // Null and 0, or Null and an empty text, count as different, so putting 0 into a Null
        // column rewrites the row.
        if (a.isNull() != b.isNull())
            return false;
        if (a.isNull())
            return true;
        // Compared in the column's own type, because the file may give back a number or date in
        // another form than the one being set. Doubles are compared exactly: 10.5 against
        // 10.5000001 is a change.
        switch (type) {
        case QMetaType::Double: return a.toDouble() == b.toDouble();
        case QMetaType::LongLong: return a.toLongLong() == b.toLongLong();
        case QMetaType::QDate: return toDate(a) == toDate(b);
        default: return a.toString() == b.toString();
        }
    }
    // Dates read back from the embedded file are texts; a date column gets a date.
    static QVariant bindable(const QVariant& v, int type)
    {
        // Needed because whole rows are written back: a date the step never touched is still in
        // the form it was read in.
        if (type == QMetaType::QDate && !v.isNull() && v.typeId() != QMetaType::QDate)
            return toDate(v);
        return v;
    }

    // Held by reference, so the connection must outlive the object.
    Connection& m_cn;
    QString m_table;
    QString m_step;
    QString m_key;
    // The columns in schema order; each list in m_rows and the index in m_index follow this order.
    QList<BulkInsert::Column> m_columns;
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
    // Runs parallel to m_rows: each row appended there needs its state appended here.
    QList<State> m_state;
    long long m_nextKey = 1;
};

void advance(const Progress& p, int value, int maximum)
{
    // Without a callback the run cannot be cancelled. The exception passes through the steps to
    // the caller, leaving before the commit in CarryForward or CarryBatchStock.
    if (p.advance && !p.advance(value, maximum))
        throw Cancelled{};
}

// ---------------------------------------------------------------- balances

const QString kBalStep = QStringLiteral("Updating");

// The generation and the update carry alike, so that an update with nothing
// changed gives the generation's openings.
int CarryAccountBalances(AppState& st, Connection& next, const NextYear& ny, const Progress& progress,
                         bool& noCostCentre)
{
    Connection& mst = *st.gcnMst;
    // The cost centres of the open location. Their order counts: the first one takes the part of
    // the profit that the books do not show.
    QList<long long> costs;
    {
        QSqlQuery q =
            mst.exec(QStringLiteral("SELECT CostId FROM CostMst WHERE NewId = ? AND LocId = ? ORDER BY CostId"),
                     {st.gintNewId, st.gintLocId}, kBalStep);
        while (q.next())
            costs << q.value(0).toLongLong();
    }
    // Without a cost centre there is nothing to carry a balance by, so the next year's openings
    // are left as they are and the caller is told through the flag.
    if (costs.isEmpty()) {
        noCostCentre = true;
        return 0;
    }
    QList<long long> accounts;
    // Kept apart from accounts: these balances are summed into the profit of a cost centre and get
    // no opening of their own.
    QSet<long long> resultAccounts;  // income, expenses, sales and purchases: closed into the profit
    long long capital = 0;           // the first account of group 1
    {
        QSqlQuery q =
            mst.exec(QStringLiteral("SELECT ActMst.ActId, ActGrpMst.ActGrpId, CASE WHEN upper(trim(coalesce("
                                    "ActGrpType, ''))) IN ('INCO', 'EXPN', 'SALE', 'PURC') THEN 1 ELSE 0 END "
                                    "FROM ActMst INNER JOIN "
                                    "ActGrpMst ON ActMst.ActGrpId = ActGrpMst.ActGrpId WHERE ActMst.NewId = ? "
                                    "ORDER BY ActMst.ActId"),
                     {st.gintNewId}, kBalStep);
        while (q.next()) {
            const long long actId = q.value(0).toLongLong();
            // The flag comes from the group type, compared trimmed and in upper case in the query.
            if (q.value(2).toInt() == 1) {
                resultAccounts.insert(actId);
                continue;
            }
            // Account 13 is the balancing below, never a carried balance.
            if (actId == 13)
                continue;
            accounts << actId;
            // Accounts come in key order, so this is the lowest ActId of group 1. It stays 0 when
            // there is none, and then no profit is added.
            if (capital == 0 && q.value(1).toLongLong() == 1)
                capital = actId;
        }
    }
    // The profit the final accounts stored (positive for a profit) is added
    // once, as a credit to the capital account: each cost centre takes the
    // profit its own books show, and the first the rest (the stock values),
    // so that the openings balance with nothing left to account 13.
    QHash<long long, double> profitIn;  // cost centre -> profit added there
    // Without a capital account the profit is not read, and whatever does not balance goes to
    // account 13 at the end.
    const bool addProfit = capital > 0;
    const double profit =
        addProfit ? num(st.gcnSet->value(QStringLiteral("SELECT Prof FROM StkSet WHERE NewId = ? AND OldId = ?"),
                                         {st.gintNewId, st.gintOldId}, kBalStep))
                  : 0.0;

    QHash<long long, QHash<long long, double>> balances;  // cost centre -> account -> closing
    double booked = 0;
    for (long long costId : std::as_const(costs)) {
        // The books are narrowed to one cost centre, so each pass gives the closing balances of
        // that centre alone.
        ActBal::Books books{.newId = st.gintNewId,
                            .oldId = st.gintOldId,
                            .sttsId = st.gstrSttsId,
                            .costId = costId,
                            .yearStart = st.gdtFrDate,
                            .yearEnd = st.gdtToDate};
        QHash<long long, double>& b = balances[costId];
        double result = 0;
        for (const ActBal::AccountBalance& a :
             ActBal::Balances(*st.gcnYear, st.gdtToDate, ActBal::Upto::Through, books)) {
            // All accounts are stored, the result accounts as well; the carrying loop below picks
            // only those in accounts.
            b.insert(a.actId, a.balance);
            if (resultAccounts.contains(a.actId))
                result += a.balance;
        }
        if (addProfit) {
            // Credits are negative in these balances, so the sign is turned. Income of -1,000 and
            // expenses of 600 sum to -400, which is a profit of 400.
            profitIn.insert(costId, -result);
            booked += -result;
        }
    }
    if (addProfit)
        profitIn[costs.first()] += profit - booked;

    // The rows of the next year for the whole company, those of other locations' cost centres
    // included; the loops below change only the centres in costs.
    TableRows op(next, QStringLiteral("OpBal"), QStringLiteral("NewId = ? AND OldId = ?"), {st.gintNewId, ny.oldId},
                 kBalStep);
    QHash<QPair<long long, long long>, qsizetype> found;  // (cost centre, account) -> first row
    // The first row of a pair is the one to be updated; a later duplicate is not indexed and stays
    // as it is.
    for (qsizetype r = 0; r < op.size(); ++r) {
        const QPair<long long, long long> k{op.get(r, QStringLiteral("CostId")).toLongLong(),
                                            op.get(r, QStringLiteral("ActId")).toLongLong()};
        if (!found.contains(k))
            found.insert(k, r);
    }
    // Numbering goes on after the highest automatic row; with none the result is Null, so the
    // first new row gets 1.
    long long docNo = next.value(QStringLiteral("SELECT max(DocNo) FROM OpBal WHERE NewId = ? AND OldId = ? AND "
                                                "upper(trim(DocPref)) = 'AUTO'"),
                                 {st.gintNewId, ny.oldId}, kBalStep)
                          .toLongLong();
    // The day one year after the open year's start.
    const QDate docDate = st.gdtFrDate.addYears(1);
    // docNo is held by reference and raised on each call, so this must be called only for a row
    // that is really added, or numbers would be skipped.
    auto newRow = [&](long long costId, long long actId, double amount) {
        return QVariantMap{{QStringLiteral("NewId"), st.gintNewId},
                           {QStringLiteral("OldId"), ny.oldId},
                           {QStringLiteral("SttsId"), QStringLiteral("1")},
                           {QStringLiteral("DocPref"), QStringLiteral("Auto")},
                           {QStringLiteral("DocNo"), ++docNo},
                           {QStringLiteral("LocId"), st.gintLocId},
                           {QStringLiteral("DocDate"), docDate},
                           {QStringLiteral("ActId"), actId},
                           {QStringLiteral("OpAmt"), amount},
                           {QStringLiteral("OpRmk"), QString(QLatin1String(""))},
                           {QStringLiteral("UserId"), st.gintUserId},
                           {QStringLiteral("CostId"), costId},
                           {QStringLiteral("OpExt"), QString(QLatin1String(""))}};
    };

    int done = 0;
    for (long long actId : std::as_const(accounts)) {
        for (long long costId : std::as_const(costs)) {
            // Profit is a credit, so it is subtracted, and from the capital account only. Capital
            // of -5,000 with a share of 550 opens at -5,550. The rounding to 2 places also lets
            // tiny remainders count as zero in the next test.
            const double amount = LibFun01::RoundAmount(
                balances[costId].value(actId) - (actId == capital ? profitIn.value(costId) : 0.0), 2);
            const auto it = found.constFind({costId, actId});
            // A zero balance has no row: one left by an earlier run is removed, and none is added.
            if (amount == 0) {
                if (it != found.cend())
                    op.remove(it.value());
                continue;
            }
            // The index of the added row is kept in found, as for a loaded one.
            if (it == found.cend()) {
                found.insert({costId, actId}, op.add(newRow(costId, actId, amount)));
                continue;
            }
            const qsizetype r = it.value();
            // The number, prefix and status of an existing row are left alone; only the carried
            // fields are set, and set ignores those that already agree.
            op.set(r, QStringLiteral("LocId"), st.gintLocId);
            op.set(r, QStringLiteral("DocDate"), docDate);
            op.set(r, QStringLiteral("OpAmt"), amount);
            op.set(r, QStringLiteral("OpRmk"), QString(QLatin1String("")));
            op.set(r, QStringLiteral("UserId"), st.gintUserId);
            op.set(r, QStringLiteral("OpExt"), QString(QLatin1String("")));
        }
        advance(progress, ++done, int(accounts.size()));
    }

    // Each cost centre's openings balance through account 13.
    QHash<long long, double> sums;
    // Summed over every row that will remain, not only over those carried above. An opening
    // entered for an account outside the loop is therefore balanced too.
    for (qsizetype r = 0; r < op.size(); ++r)
        if (!op.gone(r) && op.get(r, QStringLiteral("ActId")).toLongLong() != 13)
            sums[op.get(r, QStringLiteral("CostId")).toLongLong()] += op.amount(r, QStringLiteral("OpAmt"));
    // An imbalance goes to account 13 with the opposite sign: openings that sum to 120 give it
    // -120, so that the centre's rows add up to zero.
    for (long long costId : std::as_const(costs)) {
        const double sum = sums.value(costId);
        const auto it = found.constFind({costId, 13});
        if (LibFun01::RoundAmount(sum, 2) == 0) {
            // A balancing row of an earlier run goes when nothing is left to balance.
            if (it != found.cend() && !op.gone(it.value()))
                op.remove(it.value());
            continue;
        }
        if (it == found.cend() || op.gone(it.value()))
            found.insert({costId, 13}, op.add(newRow(costId, 13, -sum)));
        else
            op.set(it.value(), QStringLiteral("OpAmt"), -sum);
    }
    // The only place where this step writes; up to here the changes are in memory.
    return op.write();
}

// ------------------------------------------------------------------- stock

const QString kStkStep = QStringLiteral("Updating Product Balances");

StockValuation::Basis basisOf(RateBy r)
{
    // The purchase basis is also the outcome for a value not listed, since LastPurchase leaves the
    // switch for the last return.
    switch (r) {
    case RateBy::LastSales: return StockValuation::Basis::LastSales;
    case RateBy::MasterPurchase: return StockValuation::Basis::MasterPurchase;
    case RateBy::MasterSales: return StockValuation::Basis::MasterSales;
    case RateBy::LastRevisedPurchase: return StockValuation::Basis::LandedPurchase;
    case RateBy::LastPurchase: break;
    }
    return StockValuation::Basis::LastPurchase;
}

// The godowns of the open location, by name.
QList<int> locationGodowns(AppState& st, const QString& step)
{
    // The order by name is used by CarryBatches, where the first godown with a rate decides the
    // rate of a batch that was not received in any of them.
    QList<int> out;
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT GdnId FROM GdnMst WHERE NewId = ? AND LocId = ? ORDER BY GdnName, GdnId"),
        {st.gintNewId, st.gintLocId}, step);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// Rates in percent; 0 means that no positive rate was found.
struct TaxRates {
    double tax = 0, sgst = 0, igst = 0, cess = 0;
};

// The latest positive rate of each tax in the product's general rate
// history up to the date, in its first unit.
QHash<long long, TaxRates> taxRates(AppState& st, const QHash<long long, int>& units, const QDate& upto)
{
    // Read in ascending date order, so that a later rate overwrites an earlier one; on equal dates
    // the higher key wins.
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT PrdId, UnitId, TaxRate, SGSTRate, IGSTRate, CESSRate FROM PrtyWRate WHERE NewId = ? "
                       "AND trim(RateType) = '1' AND trim(DefType) = '1' AND RateDate <= ? "
                       "ORDER BY PrdId, RateDate, PrtyWRateId"),
        {st.gintNewId, upto}, kStkStep);
    QHash<long long, TaxRates> out;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        // Rates kept in another unit, and products outside the step's list, are passed over.
        if (!units.contains(prdId) || q.value(1).toInt() != units.value(prdId))
            continue;
        TaxRates& t = out[prdId];
        // Each tax is taken on its own and a zero does not clear it. With 12 in April and 0 in
        // June the result stays 12, even if that June row brings a new cess rate.
        auto take = [&](double& into, int c) {
            if (num(q.value(c)) > 0)
                into = num(q.value(c));
        };
        take(t.tax, 2);
        take(t.sgst, 3);
        take(t.igst, 4);
        take(t.cess, 5);
    }
    return out;
}

// What the update copies beside the rate: the MRP, the second discount
// (rate and amount) and the tax kind.
struct LineExtras {
    // rate1 is the second discount's rate, rate2 its amount and rate3 the MRP. They go into
    // columns Rate1 to Rate3 of the opening stock under the same numbers.
    double rate1 = 0, rate2 = 0, rate3 = 0;
    QString taxType = QStringLiteral("0");
};

// The first character of a tax-kind text as a number, in text.
QString taxKind(const QVariant& v) { return QString::number(SqlText::text(v).trimmed().left(1).toInt()); }

// Per product and godown, the latest purchase line up to the year's end;
// for a product without one, its latest opening-stock row of any godown
// (godown 0).
QHash<QPair<long long, int>, LineExtras> lastPurchaseExtras(AppState& st)
{
    // Both kinds of source share one hash: purchase lines under their own godown, opening rows
    // under godown 0. The caller asks for the godown first and then for 0.
    QHash<QPair<long long, int>, LineExtras> out;
    SqlText::Where w;
    w.add(QStringLiteral("SP.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SP.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SP.DocDate <= ?"), st.gdtToDate);
    w.add(QStringLiteral("SP.LocId = ?"), st.gintLocId);
    w.addIn(QStringLiteral("SP.DocId"), StockValuation::PurchaseKinds());
    // The window numbers the lines of each product and godown from the latest back, with document
    // and line keys deciding between equal dates. Only number 1 is kept, so the database returns
    // one row per pair.
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT PrdId, PGdnId, Disc2Rate, Disc2Val, MRPRate, PrdExt5 FROM (SELECT SPDet.PrdId, "
                       "SPDet.PGdnId, SPDet.Disc2Rate, SPDet.Disc2Val, SPDet.MRPRate, SPDet.PrdExt5, row_number() "
                       "OVER (PARTITION BY SPDet.PrdId, SPDet.PGdnId ORDER BY SP.DocDate DESC, SP.SPId DESC, "
                       "SPDet.SPDetId DESC) AS Nth FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId") +
            w.sql() + QStringLiteral(") Lines WHERE Nth = 1"),
        w.params, kStkStep);
    while (q.next())
        out.insert({q.value(0).toLongLong(), q.value(1).toInt()},
                   {num(q.value(2)), num(q.value(3)), num(q.value(4)), taxKind(q.value(5))});
    // Read for every product with an opening row, whether or not it has purchase lines; the choice
    // between the two is left to the look-up in CarryProductStock.
    QSqlQuery o = st.gcnYear->exec(
        QStringLiteral("SELECT PrdId, Rate1, Rate2, Rate3, TaxType FROM OpStk WHERE NewId = ? AND OldId = ? ORDER BY "
                       "PrdId, OpStkId DESC"),
        {st.gintNewId, st.gintOldId}, kStkStep);
    long long last = 0;
    while (o.next()) {
        // The rows of a product come together with the highest OpStkId first, so the first one is
        // taken and the others are skipped.
        const long long prdId = o.value(0).toLongLong();
        if (prdId == last)
            continue;
        last = prdId;
        out.insert({prdId, 0}, {num(o.value(1)), num(o.value(2)), num(o.value(3)), taxKind(o.value(4))});
    }
    return out;
}

// The company's stocked products (service items left out) kept by batch, by
// id, or not, by name; each product's first unit into units.
struct StockedProduct {
    // What both stock steps need of a product: its key, its first unit and the name shown as
    // progress.
    long long prdId;
    int unitId;
    QString name;
};
QList<StockedProduct> stockedProducts(const AppState& st, bool byBatch, QHash<long long, int>& units,
                                      const QString& step)
{
    // PrdNoCtrl decides the step: products with 1 are carried by CarryBatches, the others by
    // CarryProductStock. The two conditions exclude each other, so a product is not carried twice
    // in one run. Missing values are read as empty text, which means no batch control.
    const QString sql =
        QStringLiteral("SELECT PrdId, PrdUnit1Id, PrdName FROM PrdMst WHERE NewId = ? AND "
                       "trim(coalesce(PrdType, '')) <> '4' AND trim(coalesce(PrdNoCtrl, '')) ") +
        (byBatch ? QStringLiteral("= '1' ORDER BY PrdId") : QStringLiteral("<> '1' ORDER BY PrdName, PrdId"));
    QList<StockedProduct> out;
    QSqlQuery q = st.gcnMst->exec(sql, {st.gintNewId}, step);
    while (q.next()) {
        out.append({q.value(0).toLongLong(), q.value(1).toInt(), SqlText::text(q.value(2)).trimmed()});
        // Added to the caller's hash, which later also serves as the test whether a product
        // belongs to the step.
        units.insert(out.last().prdId, out.last().unitId);
    }
    return out;
}

int CarryProductStock(AppState& st, Connection& next, const NextYear& ny, RateBy rateBy, Mode mode,
                      const Progress& progress)
{
    QHash<long long, int> units;
    // Only products without batch control; units is filled by the same call and must be complete
    // before taxRates uses it.
    const QList<StockedProduct> products = stockedProducts(st, false, units, kStkStep);
    const QList<int> godowns = locationGodowns(st, kStkStep);
    // Returns before the next year's rows are loaded, so existing opening stock stays untouched
    // when there is nothing to carry.
    if (products.isEmpty() || godowns.isEmpty())
        return 0;

    // Closing stock and rate by godown: one pass of the stock library and
    // one rate look-up per godown (the master rates are the same in each).
    const StockValuation::Basis basis = basisOf(rateBy);
    // The two master rates do not depend on a godown, so they are looked up with godown 0. The
    // other bases are asked for each godown, as the same product may have been bought or sold at
    // another rate there.
    const bool byGodown = basis != StockValuation::Basis::MasterPurchase && basis != StockValuation::Basis::MasterSales;
    QHash<int, QHash<long long, double>> stock;
    QHash<int, QHash<long long, double>> rates;
    for (int gdnId : std::as_const(godowns)) {
        stock[gdnId] = LibStk01::StockPositions(st, st.gdtFrDate, st.gdtToDate, *st.gcnYear, QStringLiteral("CL"),
                                                st.gintNewId, st.gintOldId, gdnId, st.gintLocId, 0, 0);
        if (byGodown || rates.isEmpty())
            rates[gdnId] = StockValuation::Rates(
                st, {.date = st.gdtToDate, .gdnId = byGodown ? gdnId : 0, .basis = basis, .lineOf147 = false});
        else
            rates[gdnId] = rates.cbegin().value();
    }
    // Stays 0 when the rows are generated; the update puts in the company's lowest cost centre.
    long long costId = 0;
    QHash<long long, TaxRates> taxes;
    QHash<QPair<long long, int>, LineExtras> extras;
    // Only the last-purchase basis brings discounts, MRP and tax kind along. With another basis
    // the hash stays empty, and the look-ups below give zeros and tax kind 0.
    if (mode == Mode::Update && rateBy == RateBy::LastPurchase)
        extras = lastPurchaseExtras(st);
    if (mode == Mode::Update) {
        Connection& mst = *st.gcnMst;
        costId = mst.value(QStringLiteral("SELECT min(CostId) FROM CostMst WHERE NewId = ?"), {st.gintNewId}, kStkStep)
                     .toLongLong();
        taxes = taxRates(st, units, st.gdtToDate);
    }

    // Loaded for the whole company and year. Rows of other godowns are in memory as well, but the
    // loop below reaches only the godowns of the open location.
    TableRows op(next, QStringLiteral("OpStk"), QStringLiteral("NewId = ? AND OldId = ?"), {st.gintNewId, ny.oldId},
                 kStkStep);
    QHash<QPair<long long, int>, qsizetype> found;
    for (qsizetype r = 0; r < op.size(); ++r) {
        const QPair<long long, int> k{op.get(r, QStringLiteral("PrdId")).toLongLong(),
                                      op.get(r, QStringLiteral("GdnId")).toInt()};
        if (!found.contains(k))
            found.insert(k, r);
    }
    // New rows are numbered on from the highest SrNo of the next year.
    long long srNo = next.value(QStringLiteral("SELECT max(SrNo) FROM OpStk WHERE NewId = ? AND OldId = ?"),
                                {st.gintNewId, ny.oldId}, kStkStep)
                         .toLongLong();
    const QString empty(QLatin1String(""));
    const QDate today = QDate::currentDate();

    int done = 0;
    for (const StockedProduct& p : products) {
        for (int gdnId : std::as_const(godowns)) {
            // A product missing from the stock positions reads as 0 and is treated as having no
            // stock.
            const double qty = stock[gdnId].value(p.prdId);
            auto it = found.constFind({p.prdId, gdnId});
            if (qty == 0) {
                // An opening row from an earlier run is removed when the product has since run out
                // in this godown.
                if (it != found.cend())
                    op.remove(it.value());
                continue;
            }
            const double rate = rates[gdnId].value(p.prdId);
            // A new row gets only its identity here; the other columns follow through set, as they
            // do for a found row. The row is not entered in found, so the iterator still tells new
            // from old further down.
            const qsizetype r = it != found.cend() ? it.value()
                                                   : op.add({{QStringLiteral("NewId"), st.gintNewId},
                                                             {QStringLiteral("OldId"), ny.oldId},
                                                             {QStringLiteral("SrNo"), ++srNo},
                                                             {QStringLiteral("PrdId"), p.prdId}});
            // UnitId is the product's first unit and no conversion takes place, so Qty equals
            // BasQty and Rate equals BasRate.
            const QVariantMap values{{QStringLiteral("DocId"), 99},
                                     {QStringLiteral("LocId"), st.gintLocId},
                                     {QStringLiteral("GdnId"), gdnId},
                                     {QStringLiteral("UnitId"), p.unitId},
                                     {QStringLiteral("Qty"), qty},
                                     {QStringLiteral("BasQty"), qty},
                                     {QStringLiteral("Rate"), rate},
                                     {QStringLiteral("BasRate"), rate},
                                     {QStringLiteral("RefId"), QStringLiteral("1")},
                                     {QStringLiteral("Rmk"), empty},
                                     {QStringLiteral("PrdExt1"), empty},
                                     {QStringLiteral("PrdExt2"), empty},
                                     {QStringLiteral("PrdExt3"), empty},
                                     {QStringLiteral("PrdExt4"), empty},
                                     {QStringLiteral("PrdExt5"), empty},
                                     {QStringLiteral("UserId"), st.gintUserId},
                                     {QStringLiteral("CostId"), costId}};
            // Going through set keeps a row with the same figures unwritten, so a repeated run
            // rewrites only what moved.
            for (auto v = values.cbegin(); v != values.cend(); ++v)
                op.set(r, v.key(), v.value());
            if (mode == Mode::Update) {
                // A product without a rate history gives zero for each tax.
                const TaxRates t = taxes.value(p.prdId);
                // The latest purchase in this very godown, else the product's opening row kept
                // under godown 0, else the defaults.
                const LineExtras x = extras.value({p.prdId, gdnId}, extras.value({p.prdId, 0}));
                const QVariantMap more{{QStringLiteral("TaxRate"), t.tax},   {QStringLiteral("SGSTRate"), t.sgst},
                                       {QStringLiteral("IGSTRate"), t.igst}, {QStringLiteral("CESSRate"), t.cess},
                                       {QStringLiteral("Rate1"), x.rate1},   {QStringLiteral("Rate2"), x.rate2},
                                       {QStringLiteral("Rate3"), x.rate3},   {QStringLiteral("Rate4"), 0.0},
                                       {QStringLiteral("Rate5"), 0.0},       {QStringLiteral("TaxType"), x.taxType},
                                       {QStringLiteral("TaxVal"), 0.0},      {QStringLiteral("Qty1"), 0.0},
                                       {QStringLiteral("SGSTVal"), 0.0},     {QStringLiteral("IGSTVal"), 0.0},
                                       {QStringLiteral("CESSVal"), 0.0},     {QStringLiteral("MOut"), 0},
                                       {QStringLiteral("WID"), 0},           {QStringLiteral("LocIdD"), 0},
                                       {QStringLiteral("LocIdS"), 0}};
                for (auto v = more.cbegin(); v != more.cend(); ++v)
                    op.set(r, v.key(), v.value());
                // The change dates move only with a row that changed.
                if (it == found.cend() || op.get(r, QStringLiteral("EDT")).isNull()) {
                    // Taken by a row just added or one that has no EDT yet. A row that already has
                    // a date keeps both dates, even when its figures were set anew.
                    op.set(r, QStringLiteral("EDT"), today);
                    op.set(r, QStringLiteral("MDT"), today);
                }
            }
        }
        advance(progress, ++done, int(products.size()));
    }
    return op.write();
}

// --------------------------------------------------------------- bill-wise

const QString kBillStep = QStringLiteral("Updating Account Adjustments");

// A document's keys: company, year, kind, prefix, number, account, location.
QString docKey(const QVariant& newId, const QVariant& oldId, const QVariant& docId, const QVariant& pref,
               const QVariant& docNo, const QVariant& actId, const QVariant& locId)
{
    // One comparable text for a document: prefix trimmed and in upper case, Null numbers as 0.
    // Callers that only ask whether a document exists pass 0 for account and location on both
    // sides, because SP knows a document without them.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(newId.toLongLong())
        .arg(oldId.toLongLong())
        .arg(docId.toLongLong())
        .arg(trimmedUpper(pref))
        .arg(docNo.toLongLong())
        .arg(actId.toLongLong())
        .arg(locId.toLongLong());
}

// The next year's open items (a1) and the adjustments against them (a2), held in memory and linked
// both by document and by item. The invariant is that money moves between the two and is not lost:
// what an adjustment gives up is added to an item of the document that made it.
class BillWiseCarry {
public:
    // Loaded for the company without regard to the year, because an item keeps the OldId of the
    // year its document comes from.
    BillWiseCarry(Connection& next, int newId)
        : a1(next, QStringLiteral("AgA1"), QStringLiteral("NewId = ?"), {newId}, kBillStep),
          a2(next, QStringLiteral("AgA2"), QStringLiteral("NewId = ?"), {newId}, kBillStep)
    {
        for (qsizetype r = 0; r < a1.size(); ++r)
            indexItem(r);
        for (qsizetype r = 0; r < a2.size(); ++r) {
            // Each adjustment is reachable in two ways: by the document that made it, and by the
            // item it settles.
            byMaker[key(a2, r)].append(r);
            against[a2.get(r, QStringLiteral("AgA1Id")).toLongLong()].append(r);
        }
    }

    // Items with what is still open of a document in DocAmt. Change the rows through the methods
    // below where links matter, and call indexItem after adding one.
    TableRows a1;
    // Adjustments: AdjAmt is the sum that the row's document settles against the item AgA1Id.
    TableRows a2;

    static QString key(const TableRows& t, qsizetype r)
    {
        // Items and adjustments carry the same key columns, so the two tables can be matched by
        // this text.
        return docKey(t.get(r, QStringLiteral("NewId")), t.get(r, QStringLiteral("OldId")),
                      t.get(r, QStringLiteral("DocId")), t.get(r, QStringLiteral("DocPref")),
                      t.get(r, QStringLiteral("DocNo")), t.get(r, QStringLiteral("ActId")),
                      t.get(r, QStringLiteral("LocId")));
    }
    static QString effect(const TableRows& t, qsizetype r)
    {
        // The side of the row; trimmed, so that padding in the stored text does not split one side
        // into two.
        return SqlText::text(t.get(r, QStringLiteral("ActEffect"))).trimmed();
    }

    // The three look-ups give only rows that still stand, as new lists, so the caller may remove
    // rows while going through them.
    QList<qsizetype> items(const QString& k) const { return live(a1, byDoc.value(k)); }
    QList<qsizetype> made(const QString& k) const { return live(a2, byMaker.value(k)); }
    QList<qsizetype> settledAgainst(long long aga1Id) const { return live(a2, against.value(aga1Id)); }

    // Takes a document out of the next year: its own adjustments go, and
    // what others had settled against its items is open again for them.
    void removeDoc(const QString& k)
    {
        // The document's own adjustments must go first. Otherwise one it made against its own item
        // would be given back below and open a new item for the document being removed.
        for (qsizetype r : made(k))
            a2.remove(r);
        for (qsizetype item : items(k)) {
            // The full amount is given back, so each adjustment ends at zero and disappears
            // together with the item it points to.
            for (qsizetype adj : settledAgainst(a1.id(item)))
                giveBack(adj, a2.amount(adj, QStringLiteral("AdjAmt")));
            a1.remove(item);
        }
    }

    // The adjustment gives up amount, which becomes open again on its
    // maker's own item (made when it has none).
    void giveBack(qsizetype adj, double amount)
    {
        // Example: an adjustment of 300 gives up 100. The maker's open item rises from 50 to 150
        // and the adjustment stays at 200, so the maker's total is 350 before and after.
        const QList<qsizetype> own = items(key(a2, adj));
        if (!own.isEmpty()) {
            a1.set(own.first(), QStringLiteral("DocAmt"), a1.amount(own.first(), QStringLiteral("DocAmt")) + amount);
        } else {
            QVariantMap v;
            // A document that was wholly used up has no item any more, so one is built from the
            // columns both tables share, with amount as its whole open sum.
            for (const char* c : {"NewId", "OldId", "LocId", "DocId", "DocPref", "DocNo", "DocDate", "DueDate",
                                  "File1Id", "GrpId", "ActId", "ActEffect"})
                v.insert(QString::fromLatin1(c), a2.get(adj, QString::fromLatin1(c)));
            v.insert(QStringLiteral("DocAmt"), amount);
            v.insert(QStringLiteral("DocRmk"), QString(QLatin1String("")));
            v.insert(QStringLiteral("AgA1Ext"), a2.get(adj, QStringLiteral("AgA2Ext")));
            // Entered in the index at once, so that a second give-back to the same document adds
            // to this item instead of making another.
            indexItem(a1.add(v));
        }
        const double left = a2.amount(adj, QStringLiteral("AdjAmt")) - amount;
        // Compared after rounding to 2 places, so that a remainder of floating point does not keep
        // an empty adjustment alive.
        if (LibFun01::RoundAmount(left, 2) == 0)
            a2.remove(adj);
        else
            a2.set(adj, QStringLiteral("AdjAmt"), left);
    }

    // Must follow every a1.add, since items and removeDoc find an item only through this index.
    void indexItem(qsizetype r) { byDoc[key(a1, r)].append(r); }

private:
    static QList<qsizetype> live(const TableRows& t, const QList<qsizetype>& rows)
    {
        // The indexes are not cleaned when a row is removed; it is filtered out here instead.
        QList<qsizetype> out;
        for (qsizetype r : rows)
            if (!t.gone(r))
                out << r;
        return out;
    }

    // Document key to its items. Like the two hashes below it holds row indexes, which TableRows
    // keeps valid.
    QHash<QString, QList<qsizetype>> byDoc;
    QHash<QString, QList<qsizetype>> byMaker;
    // Key of the item to the adjustments that settle it.
    QHash<long long, QList<qsizetype>> against;
};

// The rows of the side, and the sum of their column.
double onSide(const TableRows& t, const QList<qsizetype>& rows, const QString& side, const QString& column,
              QList<qsizetype>& out)
{
    // out is appended to, not emptied, so the caller passes an empty list. Rows of the opposite
    // side stay out of both the list and the sum.
    double sum = 0;
    for (qsizetype r : rows)
        if (BillWiseCarry::effect(t, r) == side) {
            out << r;
            sum += t.amount(r, column);
        }
    return sum;
}

int CarryUnadjusted(AppState& st, Connection& next, const Progress& progress)
{
    Connection& yr = *st.gcnYear;
    const int newId = st.gintNewId;
    // Both tables are loaded once; the two passes work on them in memory and the result is written
    // at the end.
    BillWiseCarry b(next, newId);

    // Pass 1: what the open year's vanished documents left in the next year.
    QSet<long long> partyAccounts;
    {
        QSqlQuery q = st.gcnMst->exec(
            QStringLiteral("SELECT ActMst.ActId FROM ActMst INNER JOIN ActGrpMst ON ActMst.ActGrpId = "
                           "ActGrpMst.ActGrpId WHERE ActMst.NewId = ? AND upper(trim(ActGrpType)) IN ('ASST', "
                           "'LIAB', 'EMPY', 'PRTY')"),
            {newId}, kBillStep);
        while (q.next())
            partyAccounts.insert(q.value(0).toLongLong());
    }
    // Account and location are put as 0, since a document counts as present for whichever account
    // its items stand on. stillThere builds its key the same way.
    QSet<QString> documents;
    {
        QSqlQuery q = yr.exec(QStringLiteral("SELECT DISTINCT NewId, OldId, DocId, upper(trim(DocPref)), DocNo FROM SP "
                                             "WHERE NewId = ? AND OldId = ?"),
                              {newId, st.gintOldId}, kBillStep);
        while (q.next())
            documents.insert(docKey(q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), 0, 0));
    }
    // Accounts with an opening balance in the open year. They stand in for documents where an item
    // comes from an opening.
    QSet<long long> openings;
    {
        QSqlQuery q = yr.exec(QStringLiteral("SELECT DISTINCT ActId FROM OpBal WHERE NewId = ? AND OldId = ?"),
                              {newId, st.gintOldId}, kBillStep);
        while (q.next())
            openings.insert(q.value(0).toLongLong());
    }
    auto stillThere = [&](const TableRows& t, qsizetype r) {
        const QVariant docId = t.get(r, QStringLiteral("DocId"));
        // An item with DocId -1 has no document in SP; it stands as long as its account has an
        // opening row.
        if (docId.toInt() == -1)
            return openings.contains(t.get(r, QStringLiteral("ActId")).toLongLong());
        return documents.contains(docKey(t.get(r, QStringLiteral("NewId")), t.get(r, QStringLiteral("OldId")), docId,
                                         t.get(r, QStringLiteral("DocPref")), t.get(r, QStringLiteral("DocNo")), 0, 0));
    };
    auto ofOpenYear = [&](const TableRows& t, qsizetype r) {
        // Confines the clean-up to the open year's documents on the accounts read above. Items of
        // the next year's own documents have another OldId and are not judged here.
        return !t.gone(r) && t.get(r, QStringLiteral("OldId")).toInt() == st.gintOldId &&
               partyAccounts.contains(t.get(r, QStringLiteral("ActId")).toLongLong());
    };
    // The size is asked on each turn, because removeDoc may append items for other documents;
    // those are then examined as well.
    for (qsizetype r = 0; r < b.a1.size(); ++r)
        if (ofOpenYear(b.a1, r) && !stillThere(b.a1, r))
            b.removeDoc(BillWiseCarry::key(b.a1, r));
    // Needed besides the loop above: a document that was settled completely in the next year has
    // adjustments but no item, so only its a2 rows show it.
    for (qsizetype r = 0; r < b.a2.size(); ++r)
        if (ofOpenYear(b.a2, r) && !stillThere(b.a2, r))
            b.removeDoc(BillWiseCarry::key(b.a2, r));

    // Pass 2: every open-year item, at its outstanding amount.
    QHash<long long, double> adjusted;
    {
        // Summed once per item for the company, so that the outstanding amount needs no query of
        // its own.
        QSqlQuery q = yr.exec(QStringLiteral("SELECT AgA1Id, sum(AdjAmt) FROM AgA2 WHERE NewId = ? GROUP BY AgA1Id"),
                              {newId}, kBillStep);
        while (q.next())
            adjusted.insert(q.value(0).toLongLong(), num(q.value(1)));
    }
    QSqlQuery q = yr.exec(QStringLiteral("SELECT AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, DueDate, "
                                         "File1Id, GrpId, ActId, ActEffect, DocAmt, DocRmk, AgA1Ext FROM AgA1 WHERE "
                                         "NewId = ? ORDER BY AgA1Id"),
                          {newId}, kBillStep);
    struct Item {
        QVariantMap v;
        long long id;
    };
    // All items are read before the work starts, so progress can be shown against their number.
    QList<Item> open;
    while (q.next()) {
        QVariantMap v;
        // Same order and number as the columns of the SELECT above; the loop pairs them by
        // position.
        static const char* names[] = {"AgA1Id",    "NewId",   "OldId",   "LocId",   "DocId", "DocPref",
                                      "DocNo",     "DocDate", "DueDate", "File1Id", "GrpId", "ActId",
                                      "ActEffect", "DocAmt",  "DocRmk",  "AgA1Ext"};
        for (int i = 0; i < 16; ++i)
            v.insert(QString::fromLatin1(names[i]), q.value(i));
        open.append({v, q.value(0).toLongLong()});
    }
    int done = 0;
    for (const Item& it : std::as_const(open)) {
        const QVariantMap& v = it.v;
        // An item of 1,000 with 400 adjusted in the open year has 600 outstanding. An item without
        // adjustments is outstanding in full.
        const double outstanding =
            LibFun01::RoundAmount(num(v.value(QStringLiteral("DocAmt"))) - adjusted.value(it.id), 2);
        const QString k =
            docKey(v.value(QStringLiteral("NewId")), v.value(QStringLiteral("OldId")), v.value(QStringLiteral("DocId")),
                   v.value(QStringLiteral("DocPref")), v.value(QStringLiteral("DocNo")),
                   v.value(QStringLiteral("ActId")), v.value(QStringLiteral("LocId")));
        const QString side = SqlText::text(v.value(QStringLiteral("ActEffect"))).trimmed();
        // Settled in the open year: nothing of the document may remain in the next one, and
        // whatever was settled against it there is given back. An item adjusted beyond its amount
        // is negative and matches neither branch, so it is left alone.
        if (outstanding == 0) {
            b.removeDoc(k);
        } else if (outstanding > 0) {
            // Adjustments the document itself made in the next year; they have already used part
            // of what it brought over.
            QList<qsizetype> made;
            const double used = onSide(b.a2, b.made(k), side, QStringLiteral("AdjAmt"), made);
            QList<qsizetype> items;
            const double carried = onSide(b.a1, b.items(k), side, QStringLiteral("DocAmt"), items);
            // What the next year accounts for against what is really outstanding. With 600
            // outstanding, 500 on the item and 300 used, the excess is 200; a negative figure
            // means too little was carried.
            double excess = LibFun01::RoundAmount(carried + used - outstanding, 2);
            // Too much carried: the document's settlements give way first.
            for (qsizetype r : std::as_const(made)) {
                if (excess <= 0)
                    break;
                const double adj = b.a2.amount(r, QStringLiteral("AdjAmt"));
                // Each settlement gives at most its own amount. With an excess of 200, a first one
                // of 150 is removed and a second one of 150 is cut to 100.
                const double cut = std::min(adj, excess);
                excess = LibFun01::RoundAmount(excess - cut, 2);
                if (LibFun01::RoundAmount(adj - cut, 2) == 0)
                    b.a2.remove(r);
                else
                    b.a2.set(r, QStringLiteral("AdjAmt"), adj - cut);
            }
            if (excess > 0 && !items.isEmpty()) {
                // Then its item, and what others settled against it beyond
                // its new amount is theirs again.
                const qsizetype item = items.first();
                // The item takes the excess its settlements could not cover: 500 with 200 left
                // over becomes 300.
                const double amount = LibFun01::RoundAmount(b.a1.amount(item, QStringLiteral("DocAmt")) - excess, 2);
                double room = amount;
                const QList<qsizetype> settled = b.settledAgainst(b.a1.id(item));
                // room is what the reduced item can still bear. With 300 and settlements of 250
                // and 100, the first is kept whole, the second keeps 50 and its maker gets 50
                // back.
                for (qsizetype adj : settled) {
                    const double a = b.a2.amount(adj, QStringLiteral("AdjAmt"));
                    const double keep = std::max(0.0, std::min(a, room));
                    room -= keep;
                    if (LibFun01::RoundAmount(a - keep, 2) != 0)
                        b.giveBack(adj, a - keep);
                }
                // Set after the give-backs, so the item ends at the amount worked out above.
                b.a1.set(item, QStringLiteral("DocAmt"), amount);
            } else if (excess <= 0) {
                // Too little or exactly enough was carried, so the open year's fields are taken
                // over. The key is left out because the next year numbers its items itself.
                QVariantMap values = v;
                values.remove(QStringLiteral("AgA1Id"));
                if (items.isEmpty()) {
                    // The missing part becomes the new item: 600 outstanding with 100 already used
                    // gives an excess of -500 and an item of 500.
                    values.insert(QStringLiteral("DocAmt"), -excess);
                    b.indexItem(b.a1.add(values));
                } else {
                    const qsizetype item = items.first();
                    values.remove(QStringLiteral("NewId"));
                    values.remove(QStringLiteral("OldId"));
                    // excess is zero or negative here, so this raises the item or leaves its
                    // amount: 350 with an excess of -150 becomes 500. Adding to the existing
                    // amount keeps what the document has used out of it.
                    values.insert(QStringLiteral("DocAmt"), b.a1.amount(item, QStringLiteral("DocAmt")) - excess);
                    for (auto c = values.cbegin(); c != values.cend(); ++c)
                        b.a1.set(item, c.key(), c.value());
                }
            }
        }
        advance(progress, ++done, int(open.size()));
    }
    // Rows of both tables together, as the count of the step.
    return b.a1.write() + b.a2.write();
}

// ------------------------------------------------------- stock by batch

const QString kBatchStep = QStringLiteral("Updating");

// The latest tax kind of each product: its latest purchase line (kind 92)
// up to the year's end, else its latest opening-stock row of the open year.
QHash<long long, QString> taxKinds(AppState& st)
{
    QHash<long long, QString> out;
    // Ascending keys with overwriting, so the row with the highest OpStkId remains for each
    // product.
    QSqlQuery o = st.gcnYear->exec(
        QStringLiteral("SELECT PrdId, TaxType FROM OpStk WHERE NewId = ? AND OldId = ? AND DocId = 99 ORDER BY PrdId, "
                       "OpStkId"),
        {st.gintNewId, st.gintOldId}, kBatchStep);
    while (o.next())
        out.insert(o.value(0).toLongLong(), taxKind(o.value(1)));
    // Read after the opening rows, so that a purchase line replaces what they gave.
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT PrdId, PrdExt5 FROM (SELECT SPDet.PrdId, SPDet.PrdExt5, row_number() OVER (PARTITION "
                       "BY SPDet.PrdId ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC) AS Nth FROM SP "
                       "INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocId = "
                       "92 AND SP.DocDate <= ?) Lines WHERE Nth = 1"),
        {st.gintNewId, st.gintOldId, st.gdtToDate}, kBatchStep);
    while (q.next()) {
        const QString k = taxKind(q.value(1));
        // A purchase line without a tax kind does not overwrite the kind from the opening stock.
        if (k.toInt() > 0)
            out.insert(q.value(0).toLongLong(), k);
    }
    return out;
}

// The rates of a batch's latest inward movement in a godown, in the
// product's first unit.
struct InwardRates {
    // Zeros stand for a batch with no inward movement in that godown.
    double rate1 = 0, rate2 = 0, mrp = 0;
    long long costId = 0;
};

// The open year's batch movements of the kinds at this location, up to the year's end.
SqlText::Where yearMoves(AppState& st, const QList<int>& kinds)
{
    // The column names carry no table prefix, so the condition fits only queries on PrdEntDet
    // alone.
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("LocId = ?"), st.gintLocId);
    w.add(QStringLiteral("DocDate <= ?"), st.gdtToDate);
    w.addIn(QStringLiteral("DocId"), kinds);
    return w;
}

QHash<QPair<long long, int>, InwardRates> latestInward(AppState& st, const QHash<long long, int>& units,
                                                       const QHash<long long, long long>& productOf)
{
    const SqlText::Where w = yearMoves(st, mdlPhrmTmp::kBatchRateKinds);
    // One row per batch and godown. The order of the latest movement comes from mdlPhrmTmp, so
    // that this bulk read and the single look-ups there share one rule.
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral(
            "SELECT PrdEntId, GdnId, UnitId, Rate1, Rate2, MRPRate, CostId FROM (SELECT PrdEntId, GdnId, "
            "UnitId, Rate1, Rate2, MRPRate, CostId, row_number() OVER (PARTITION BY PrdEntId, GdnId ORDER BY ") +
            mdlPhrmTmp::LatestMoveOrder() + QStringLiteral(") AS Nth FROM PrdEntDet") + w.sql() +
            QStringLiteral(") Moves WHERE Nth = 1"),
        w.params, kBatchStep);
    QHash<QPair<long long, int>, InwardRates> out;
    while (q.next()) {
        const long long prdEntId = q.value(0).toLongLong();
        // Batches of products outside the step are not in productOf and read as 0.
        const long long prdId = productOf.value(prdEntId);
        if (prdId == 0)
            continue;
        const int from = q.value(2).toInt(), to = units.value(prdId);
        // A rate is converted only when it is not zero and the movement's unit and the product's
        // first unit are known and differ; otherwise it is just rounded to 2 places.
        auto inUnit = [&](int c) {
            const double r = num(q.value(c));
            if (from == to || from <= 0 || to <= 0 || r == 0)
                return LibFun01::RoundAmount(r, 2);
            return LibStk01::ReadConvertRate(st, st.gintNewId, prdId, from, to, 1, r, 0);
        };
        out.insert({prdEntId, q.value(1).toInt()}, {inUnit(3), inUnit(4), inUnit(5), q.value(6).toLongLong()});
    }
    return out;
}

int CarryBatches(AppState& st, Connection& next, const NextYear& ny, RateBy rateBy, const Progress& progress)
{
    const QList<int> godowns = locationGodowns(st, kBatchStep);
    QHash<long long, int> units;
    // true selects the products under batch control, in key order.
    const QList<StockedProduct> products = stockedProducts(st, true, units, kBatchStep);
    struct Batch {
        long long prdEntId;
        QVariant no;
        QVariant expiry;
    };
    QHash<long long, QList<Batch>> batches;  // product -> its open-year batches
    // The way back from a batch to its product, for latestInward; it holds only the batches
    // entered in the hash above.
    QHash<long long, long long> productOf;
    {
        // The key order decides which of several equal batches comes last, and that one lends its
        // number and expiry to the carried row.
        QSqlQuery q = st.gcnYear->exec(
            QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt WHERE NewId = ? ORDER BY PrdEntId"),
            {st.gintNewId}, kBatchStep);
        while (q.next()) {
            const long long prdId = q.value(1).toLongLong();
            // units holds exactly the products of this step, so it serves as the filter.
            if (!units.contains(prdId))
                continue;
            batches[prdId].append({q.value(0).toLongLong(), q.value(2), q.value(3)});
            productOf.insert(q.value(0).toLongLong(), prdId);
        }
    }

    // The closing balances of every batch, one grouped query per godown.
    QHash<int, QHash<long long, StockMath::BatchBalance>> balances;
    QHash<int, QHash<long long, double>> rates;
    const StockValuation::Basis basis = basisOf(rateBy);
    // As in CarryProductStock, the master rates are the same in each godown and are looked up with
    // godown 0.
    const bool byGodown = basis != StockValuation::Basis::MasterPurchase && basis != StockValuation::Basis::MasterSales;
    for (int gdnId : std::as_const(godowns)) {
        balances[gdnId] = mdlPhrmTmp::BatchBalances(*st.gcnYear, st.gintNewId, st.gintOldId, 0, st.gdtToDate, gdnId,
                                                    st.gintLocId, QStringLiteral("CL"));
        if (byGodown || rates.isEmpty())
            rates[gdnId] = StockValuation::Rates(
                st, {.date = st.gdtToDate, .gdnId = byGodown ? gdnId : 0, .basis = basis, .lineOf147 = false});
        else
            rates[gdnId] = rates.cbegin().value();
    }
    const QHash<QPair<long long, int>, InwardRates> inward = latestInward(st, units, productOf);
    // The godowns each batch came into other than by a transfer.
    QSet<QPair<long long, int>> received;
    {
        const SqlText::Where w = yearMoves(st, mdlPhrmTmp::kBatchInRateKinds);
        QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT DISTINCT PrdEntId, GdnId FROM PrdEntDet") + w.sql(),
                                       w.params, kBatchStep);
        while (q.next())
            received.insert({q.value(0).toLongLong(), q.value(1).toInt()});
    }
    const QHash<long long, TaxRates> taxes = taxRates(st, units, st.gdtToDate);
    const QHash<long long, QString> kinds = taxKinds(st);

    // Batches belong to the company and not to a year or location, so they are loaded for the
    // company; opening stock and movements are limited to the open location, which keeps those of
    // other locations out of reach.
    TableRows ent(next, QStringLiteral("PrdEnt"), QStringLiteral("NewId = ?"), {st.gintNewId}, kBatchStep);
    TableRows op(next, QStringLiteral("OpStk"), QStringLiteral("NewId = ? AND OldId = ? AND LocId = ?"),
                 {st.gintNewId, ny.oldId, st.gintLocId}, kBatchStep);
    TableRows mv(next, QStringLiteral("PrdEntDet"),
                 QStringLiteral("NewId = ? AND OldId = ? AND LocId = ? AND DocId = 99"),
                 {st.gintNewId, ny.oldId, st.gintLocId}, kBatchStep);
    // The first, and so the lowest, key stands for an identity that occurs more than once.
    QHash<QString, qsizetype> entOf;
    for (qsizetype r = 0; r < ent.size(); ++r) {
        const QString k = BatchIdentity(ent.get(r, QStringLiteral("PrdId")).toLongLong(),
                                        ent.get(r, QStringLiteral("RgEntNo")), ent.get(r, QStringLiteral("RgPgNo")));
        if (!entOf.contains(k))
            entOf.insert(k, r);
    }
    // The godown is the last part after the separator; the carrying loop reads it back from there,
    // so nothing may be appended behind it.
    auto stockKey = [](const QString& batch, int gdnId) {
        return batch + QLatin1Char('\x1f') + QString::number(gdnId);
    };
    QHash<QString, qsizetype> opOf;
    // Opening stock keeps the batch number in PrdExt1 and the expiry in PrdExt2, so the identity
    // is built from these and matches the one from PrdEnt.
    for (qsizetype r = 0; r < op.size(); ++r) {
        const QString k =
            stockKey(BatchIdentity(op.get(r, QStringLiteral("PrdId")).toLongLong(),
                                   op.get(r, QStringLiteral("PrdExt1")), op.get(r, QStringLiteral("PrdExt2"))),
                     op.get(r, QStringLiteral("GdnId")).toInt());
        if (!opOf.contains(k))
            opOf.insert(k, r);
    }
    QHash<QPair<long long, int>, qsizetype> mvOf;  // (next-year batch, godown) -> movement
    QHash<long long, QList<qsizetype>> mvOfStock;  // OpStkId -> movements
    for (qsizetype r = 0; r < mv.size(); ++r) {
        const QPair<long long, int> k{mv.get(r, QStringLiteral("PrdEntId")).toLongLong(),
                                      mv.get(r, QStringLiteral("GdnId")).toInt()};
        if (!mvOf.contains(k))
            mvOf.insert(k, r);
        // An opening movement holds the key of its opening-stock row in SPId. The clean-up at the
        // end finds the movements of a removed row through this.
        mvOfStock[mv.get(r, QStringLiteral("SPId")).toLongLong()].append(r);
    }

    long long srNo = next.value(QStringLiteral("SELECT max(SrNo) FROM OpStk"), {}, kBatchStep).toLongLong();
    const QString empty(QLatin1String(""));
    const QDate today = QDate::currentDate();
    QSet<qsizetype> carried;  // opening-stock rows that hold a balance now
    // Built without the expiry, so that a batch whose expiry was changed is still recognised by
    // its number in the clean-up.
    QSet<QString> numbers;    // product and batch number of every open-year batch
    int done = 0;
    for (const StockedProduct& p : products) {
        if (progress.step)
            progress.step(QStringLiteral("(%1 of %2) %3").arg(done + 1).arg(products.size()).arg(p.name));
        // Batches of one number and expiry are carried together.
        struct Carried {
            Batch batch;  // the last of them decides number and expiry as stored
            double qty = 0;
            InwardRates in;
        };
        // Batch and godown together make the key, so one batch gives a separate row for each
        // godown.
        QHash<QString, Carried> sums;
        // Keeps the order of first sight. The hash has none that can be relied on, and the new
        // rows should get their numbers in batch and godown order.
        QStringList order;
        for (const Batch& b : batches.value(p.prdId)) {
            numbers.insert(DocRows::BatchKey(p.prdId, SqlText::text(b.no)));
            for (int gdnId : std::as_const(godowns)) {
                const QString k = stockKey(BatchIdentity(p.prdId, b.no, b.expiry), gdnId);
                if (!sums.contains(k))
                    order << k;
                Carried& c = sums[k];
                // Of several batch rows with one identity the quantities add up, 4 and 6 giving
                // 10, while number, expiry and inward rates come from the last row that has them.
                c.batch = b;
                c.qty += balances[gdnId].value(b.prdEntId).balance();
                const auto in = inward.constFind({b.prdEntId, gdnId});
                if (in != inward.cend())
                    c.in = in.value();
            }
        }
        // A batch keeps one rate in every godown: the rate where it was
        // received, else the first godown's that has one, so that stock
        // moved to another godown keeps its cost.
        QHash<QString, double> batchRate;
        for (const Batch& b : batches.value(p.prdId)) {
            // The reference starts at 0 for a new identity and goes on with the rate found so far
            // for a repeated one, so equal batches share one rate.
            double& rate = batchRate[BatchIdentity(p.prdId, b.no, b.expiry)];
            for (int gdnId : std::as_const(godowns))
                if (rate <= 0 && received.contains({b.prdEntId, gdnId}))
                    rate = rates[gdnId].value(p.prdId);
        }
        // Runs only for batches still without a rate. Example: godown A has 0 and B has 25; a
        // batch not received in either gets 25 in both.
        for (auto r = batchRate.begin(); r != batchRate.end(); ++r)
            for (int gdnId : std::as_const(godowns))
                if (r.value() <= 0)
                    r.value() = rates[gdnId].value(p.prdId);
        for (const QString& k : std::as_const(order)) {
            const Carried& c = sums[k];
            // Quantities are kept to 3 places, so a remainder of 0.0004 counts as sold out. Such a
            // batch does not enter carried, and an old opening row of it is left to the clean-up.
            const double qty = LibFun01::RoundAmount(c.qty, 3);
            if (qty == 0)
                continue;
            const int gdnId = k.section(QLatin1Char('\x1f'), -1).toInt();
            const QString bk = BatchIdentity(p.prdId, c.batch.no, c.batch.expiry);
            const QString expiry = DocRows::ExpiryText(c.batch.expiry);
            auto e = entOf.constFind(bk);
            // A batch unknown to the next year is added and entered in entOf, so the next godown
            // of the same batch uses the same row.
            const qsizetype er = e != entOf.cend() ? e.value()
                                                   : entOf
                                                         .insert(bk, ent.add({{QStringLiteral("NewId"), st.gintNewId},
                                                                              {QStringLiteral("PrdId"), p.prdId}}))
                                                         .value();
            // The number is stored as the open year has it; the identity may already match while
            // the stored text differs.
            ent.set(er, QStringLiteral("RgEntNo"), c.batch.no);
            ent.set(er, QStringLiteral("RgPgNo"), expiry);
            for (const char* x : {"PrdExt3", "PrdExt4", "PrdExt5"})
                ent.set(er, QString::fromLatin1(x), empty);

            const double rate = batchRate.value(bk);
            const TaxRates t = taxes.value(p.prdId);
            auto o = opOf.constFind(k);
            // Kept before the insert below, which makes the iterator unusable; the change dates
            // depend on it later.
            const bool added = o == opOf.cend();
            const qsizetype r = !added ? o.value()
                                       : opOf.insert(k, op.add({{QStringLiteral("NewId"), st.gintNewId},
                                                                {QStringLiteral("OldId"), ny.oldId},
                                                                {QStringLiteral("DocId"), 99},
                                                                {QStringLiteral("SrNo"), ++srNo},
                                                                {QStringLiteral("PrdId"), p.prdId}}))
                                             .value();
            // Marks the row as holding a balance, which protects it from the clean-up below.
            carried.insert(r);
            // Quantity and rate are in the product's first unit, so the base figures are equal.
            // The tax value follows from them: 10 pieces at 25 with 12 percent give 30.
            const QVariantMap values{{QStringLiteral("LocId"), st.gintLocId},
                                     {QStringLiteral("GdnId"), gdnId},
                                     {QStringLiteral("Qty"), qty},
                                     {QStringLiteral("BasQty"), qty},
                                     {QStringLiteral("UnitId"), units.value(p.prdId)},
                                     {QStringLiteral("Rate"), rate},
                                     {QStringLiteral("BasRate"), rate},
                                     {QStringLiteral("RefId"), QStringLiteral("1")},
                                     {QStringLiteral("Rmk"), empty},
                                     {QStringLiteral("PrdExt1"), c.batch.no},
                                     {QStringLiteral("PrdExt2"), expiry},
                                     {QStringLiteral("PrdExt3"), empty},
                                     {QStringLiteral("PrdExt4"), empty},
                                     {QStringLiteral("PrdExt5"), empty},
                                     {QStringLiteral("UserId"), st.gintUserId},
                                     {QStringLiteral("CostId"), c.in.costId},
                                     {QStringLiteral("Rate1"), c.in.rate1},
                                     {QStringLiteral("Rate2"), c.in.rate2},
                                     {QStringLiteral("Rate3"), c.in.mrp},
                                     {QStringLiteral("Rate4"), 0.0},
                                     {QStringLiteral("Rate5"), 0.0},
                                     {QStringLiteral("TaxType"), kinds.value(p.prdId, QStringLiteral("0"))},
                                     {QStringLiteral("TaxRate"), t.tax},
                                     {QStringLiteral("TaxVal"), LibFun01::RoundAmount(qty * rate * t.tax / 100, 2)},
                                     {QStringLiteral("Qty1"), 0.0},
                                     {QStringLiteral("SGSTRate"), t.sgst},
                                     {QStringLiteral("IGSTRate"), t.igst},
                                     {QStringLiteral("CESSRate"), t.cess},
                                     {QStringLiteral("SGSTVal"), 0.0},
                                     {QStringLiteral("IGSTVal"), 0.0},
                                     {QStringLiteral("CESSVal"), 0.0},
                                     {QStringLiteral("MOut"), 0},
                                     {QStringLiteral("WID"), 0},
                                     {QStringLiteral("LocIdD"), 0},
                                     {QStringLiteral("LocIdS"), 0}};
            // Values that already agree leave the row unwritten.
            for (auto v = values.cbegin(); v != values.cend(); ++v)
                op.set(r, v.key(), v.value());
            // The change dates move only with a new row, so a second run changes nothing.
            if (added || op.get(r, QStringLiteral("EDT")).isNull()) {
                op.set(r, QStringLiteral("EDT"), today);
                op.set(r, QStringLiteral("MDT"), today);
            }

            // The next year's batch key, not the open year's: the two files number their batches
            // separately. ent.id works for a row added in this run too, as its key is given on
            // adding.
            const QPair<long long, int> mk{ent.id(er), gdnId};
            auto m = mvOf.constFind(mk);
            const qsizetype mr = m != mvOf.cend() ? m.value()
                                                  : mvOf.insert(mk, mv.add({{QStringLiteral("PrdEntId"), ent.id(er)},
                                                                            {QStringLiteral("NewId"), st.gintNewId},
                                                                            {QStringLiteral("OldId"), ny.oldId},
                                                                            {QStringLiteral("DocId"), 99},
                                                                            {QStringLiteral("SPDetId"), 0},
                                                                            {QStringLiteral("SF1Id"), 0},
                                                                            {QStringLiteral("SF2Id"), 0},
                                                                            {QStringLiteral("DocDate"), ny.fr},
                                                                            {QStringLiteral("DocPref"), empty},
                                                                            {QStringLiteral("DocNo"), 0}}))
                                                        .value();
            // SPId ties the movement to its opening row and is set on found rows as well, in case
            // that row was added anew. Quantity and rates repeat the opening row, so that stock by
            // batch and opening stock agree.
            const QVariantMap moved{
                {QStringLiteral("SPId"), op.id(r)},      {QStringLiteral("GdnId"), gdnId},
                {QStringLiteral("LocId"), st.gintLocId}, {QStringLiteral("PrdQty"), qty},
                {QStringLiteral("BasQty"), qty},         {QStringLiteral("UnitId"), units.value(p.prdId)},
                {QStringLiteral("PrdRate"), rate},       {QStringLiteral("BasRate"), rate},
                {QStringLiteral("Qty1"), 0.0},           {QStringLiteral("Qty2"), 0.0},
                {QStringLiteral("Qty3"), 0.0},           {QStringLiteral("Rate1"), c.in.rate1},
                {QStringLiteral("Rate2"), c.in.rate2},   {QStringLiteral("MRPRate"), c.in.mrp},
                {QStringLiteral("CostId"), c.in.costId}, {QStringLiteral("UserId"), st.gintUserId},
                {QStringLiteral("Ext"), empty}};
            for (auto v = moved.cbegin(); v != moved.cend(); ++v)
                mv.set(mr, v.key(), v.value());
        }
        advance(progress, ++done, int(products.size()));
    }

    // Opening stock of an open-year batch number that no balance carries now
    // (sold out, or its expiry changed) goes with its movement; the batch row stays.
    const QSet<int> visited(godowns.cbegin(), godowns.cend());
    for (qsizetype r = 0; r < op.size(); ++r) {
        // Only rows of the visited godowns can be judged, since balances were read for those
        // alone.
        if (carried.contains(r) || op.gone(r) || !visited.contains(op.get(r, QStringLiteral("GdnId")).toInt()))
            continue;
        // A batch number the open year does not know was entered in the next year itself, so its
        // opening stock is kept.
        if (!numbers.contains(DocRows::BatchKey(op.get(r, QStringLiteral("PrdId")).toLongLong(),
                                                SqlText::text(op.get(r, QStringLiteral("PrdExt1"))))))
            continue;
        // The movements go with their opening row; otherwise stock by batch would still show a
        // quantity that the opening stock no longer has.
        for (qsizetype m : mvOfStock.value(op.id(r)))
            mv.remove(m);
        op.remove(r);
    }
    return ent.write() + op.write() + mv.write();
}

}  // namespace

Counts CarryForward(AppState& st, Connection& next, const NextYear& ny, const Carry& c, Mode mode,
                    const Progress& progress)
{
    Counts n;
    // One transaction around all chosen steps: a cancel or an error in a later step leaves the
    // earlier ones uncommitted as well.
    Transaction tr(next);
    // Shows the step's text and also asks for a cancel, so that a run can stop between two steps.
    auto step = [&](const char* text) {
        if (progress.step)
            progress.step(QString::fromLatin1(text));
        advance(progress, 0, 0);
    };
    if (c.balances) {
        step("Updating Account Balances ...");
        // The flag for a missing cost centre is returned in the counts; the other steps run all
        // the same.
        n.balanceRows = CarryAccountBalances(st, next, ny, progress, n.noCostCentre);
    }
    if (c.stock) {
        step(mode == Mode::Update ? "Updating Product Stock ..." : "Updating Product Balances ...");
        // With Mode::Generate the batch rows are added to this count. That call gets no step
        // callback, so the text above stays in place of one per product, while advance still
        // allows a cancel. With Mode::Update the batches are not carried here.
        n.stockRows = CarryProductStock(st, next, ny, c.rateBy, mode, progress);
        // The products under batch control go batch by batch, in the same run.
        if (mode == Mode::Generate)
            n.stockRows += CarryBatches(st, next, ny, c.rateBy, {.step = {}, .advance = progress.advance});
    }
    if (c.unadjusted) {
        step("Updating Account Adjustments ...");
        n.items = CarryUnadjusted(st, next, progress);
    }
    tr.commit();
    return n;
}

int CarryBatchStock(AppState& st, Connection& next, const NextYear& ny, RateBy rateBy, const Progress& progress)
{
    // Names this kind of run in the pending mark; the same text must be used to look for, set and
    // clear it.
    const QString kind = QStringLiteral("BatchCarry");
    // A run that stopped between its two commits is completed by this one,
    // which carries every batch and fixes the godowns again.
    if (PendingRun::Left(next, kind, st.gintNewId, ny.oldId))
        PendingRun::ShowCompleting(QStringLiteral("The last transfer of the batch stock to the next year"));
    Connection& mst = *st.gcnMst;
    // Two files are changed and each has its own transaction. The godown change is made first, on
    // the connection CarryBatches reads its godowns from, so the corrected ones are already in its
    // list.
    Transaction trMst(mst);
    // The godowns without a location go to the first, and are carried there.
    mst.execute(QStringLiteral("UPDATE GdnMst SET LocId = 1 WHERE LocId <= 0"), {}, kBatchStep);
    Transaction tr(next);
    // A cancel in here leaves before both commits, so neither file keeps a part of the run.
    const int n = CarryBatches(st, next, ny, rateBy, progress);
    // Written inside the next year's transaction, so the mark becomes visible together with the
    // carried stock and not without it.
    PendingRun::Mark(next, kind, st.gintNewId, ny.oldId);
    tr.commit();
    PendingRun::BetweenCommits(kind);
    // The master comes second: if the run stops before this commit, the mark in the next year
    // remains and the following run does the godowns again.
    trMst.commit();
    // Only after both commits, as the mark says that the second one may be outstanding.
    PendingRun::Clear(next, kind, st.gintNewId, ny.oldId);
    return n;
}

}  // namespace YearEnd
