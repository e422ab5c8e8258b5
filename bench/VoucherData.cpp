/*
 * Builds a year of double-entry vouchers directly in the database tables and hands it out as one
 * shared year per back end. Get() looks the back end up in a process-wide map and, on first use,
 * reads the recipe from the environment and fills the year through YearData::Make, which turns
 * database errors and standard exceptions into the year's error text. The embedded year is
 * generated in place; the server year is copied from template catalogues, which Generate() fills
 * when none can be reused. Generate() commits the masters first and then writes openings, headers
 * and lines in one transaction through row buffers, which must be flushed before the commit
 * because their destructor writes nothing.
 */
#include "VoucherData.h"
#include "SyntheticData.h"
#include "YearData.h"
#include "core/Connection.h"

#include <QCoreApplication>
#include <memory>

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <map>

namespace VoucherData {
namespace {

// Rows of one table written many to a statement.
class Rows {
public:
    // The head is the INSERT text up to and including VALUES. The column count must match both its
    // column list and the size of each added row, as it sets the number of placeholders.
    Rows(Connection& cn, QString head, int columns) : m_cn(cn), m_head(std::move(head)), m_columns(columns) {}
    ~Rows() = default;
    void add(const QVariantList& row)
    {
        // Appends the row's values one after another, so m_vals stays a flat list in the order of
        // the placeholders.
        m_vals += row;
        if (++m_count == kPerStatement)
            flush();
    }
    void flush()
    {
        // Without rows the statement would end at VALUES, which is not valid SQL.
        if (m_count == 0)
            return;
        // For three columns this is "(?,?,?)", repeated below once per buffered row with commas
        // between.
        const QString one =
            QLatin1Char('(') + QStringList(m_columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        m_cn.execute(m_head + QStringList(m_count, one).join(QLatin1Char(',')), m_vals);
        m_vals.clear();
        m_count = 0;
    }

private:
    // Bounds the values bound at once: the widest table here, File1 with 24 columns, reaches 50 *
    // 24 = 1,200.
    static constexpr int kPerStatement = 50;
    Connection& m_cn;
    QString m_head;
    int m_columns;
    QVariantList m_vals;
    int m_count = 0;
};

// One side of a voucher. The amount is positive and effect carries the side: "1" is debit, "2" is
// credit.
struct Posting {
    long long actId;
    const char* effect;
    double amt;
};

}  // namespace

// The random draws are made in a fixed order from one generator, so adding, removing or moving a
// draw changes the data after it even with the same seed.
Counts Generate(AppState& st, const Recipe& r)
{
    Counts n;
    QRandomGenerator rng(r.seed);
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    const int newId = st.gintNewId, oldId = st.gintOldId;
    // Both end dates count: 1 April to 31 March without a leap day is 364 days apart and gives
    // 365.
    const int days = int(st.gdtFrDate.daysTo(st.gdtToDate)) + 1;
    {
        // The masters are on a connection of their own, so they need their own transaction, apart
        // from the year's.
        Transaction t(mst);
        mst.execute(QStringLiteral("INSERT INTO ActGrpMst (ActGrpId, NewId, OldId, ActGrpName, ActGrpType) VALUES "
                                   "(?, ?, ?, 'Bank Accounts', 'BANK')"),
                    {kBankGroup, newId, oldId});
        const QString act = QStringLiteral(
            "INSERT INTO ActMst (ActId, NewId, OldId, ActName, ActUsrCode1, ActGrpId) VALUES (?, ?, ?, ?, ?, ?)");
        mst.execute(act, {kBank, newId, oldId, QStringLiteral("BENCH BANK"), QStringLiteral("BANK"), kBankGroup});
        for (long long e : kExpenses)
            mst.execute(act, {e, newId, oldId, QStringLiteral("EXPENSE %1").arg(e), QStringLiteral("E%1").arg(e), 8});
        // Even parties go into group 4 and odd ones into group 5; the openings below use the same
        // parity for their sign.
        for (int p = 0; p < r.parties; ++p)
            mst.execute(act, {kFirstParty + p, newId, oldId, QStringLiteral("PARTY %1").arg(p, 4, 10, QChar('0')),
                              QStringLiteral("P%1").arg(p), p % 2 == 0 ? 4 : 5});
        // Starts at 2 because centre 1, which the vouchers also use, is expected to exist already.
        for (int c = 2; c <= r.costCentres; ++c)
            mst.execute(QStringLiteral("INSERT INTO CostMst (CostId, NewId, LocId, CostCode, CostName) VALUES (?, ?, "
                                       "1, ?, ?)"),
                        {c, newId, QStringLiteral("C%1").arg(c), QStringLiteral("COST %1").arg(c)});
        t.commit();
    }

    Transaction t(yr);
    Rows openings(yr,
                  QStringLiteral("INSERT INTO OpBal (OpBalId, NewId, OldId, LocId, CostId, UserId, SttsId, DocPref, "
                                 "DocNo, DocDate, ActId, OpAmt) VALUES "),
                  12);
    long long opId = 0;
    // Keys count up from 1, which is why the table has to be empty beforehand.
    auto opening = [&](long long actId, double amt) {
        openings.add({++opId, newId, oldId, 1, 1, 0, QStringLiteral("1"), QString(""), 0, yr.bindable(st.gdtFrDate),
                      actId, amt});
    };
    opening(1, 25000);
    opening(kBank, 150000);
    // Amounts run from 1,000 to 50,999, positive for even parties and negative for odd ones.
    for (int p = 0; p < r.parties; ++p)
        opening(kFirstParty + p, (p % 2 == 0 ? 1 : -1) * (1000.0 + rng.bounded(50000)));
    openings.flush();
    n.openings = opId;

    Rows headers(yr,
                 QStringLiteral("INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, SManId, "
                                "LocId, DocDate, DocTime, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, "
                                "DrawnBank, LnId, LinkId, UserId, CostId, File1Ext) VALUES "),
                 24);
    Rows lines(yr,
               QStringLiteral("INSERT INTO File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, "
                              "DrawnBank, DocRmk, File2Ext) VALUES "),
               11);
    long long lineId = 0;
    // The last number given per document type; a type not yet seen starts at 0, so its first
    // voucher gets 1.
    QHash<int, long long> numbers;
    // Voucher v falls on day (v - 1) * days / vouchers, counted from 0. With 300,000 vouchers over
    // 365 days the first gets day 0 and the last 299,999 * 365 / 300,000 = 364, the final day.
    for (int v = 1; v <= r.vouchers; ++v) {
        // Vouchers come in date order, as a year is entered.
        const QDate date = st.gdtFrDate.addDays(static_cast<qint64>(v - 1) * days / r.vouchers);
        const long long party = kFirstParty + rng.bounded(r.parties);
        // From 100.00 to 20,099.99.
        const double amt = 100 + rng.bounded(20000) + rng.bounded(100) / 100.0;
        // Twelve per cent rounded to two decimals: 250.37 * 12 = 3004.44, rounded to 3004, gives
        // 30.04.
        const double tax = std::round(amt * 12) / 100.0;
        const int kind = rng.bounded(100);
        int docId = 0;
        // The head's amount equals the sum of the other postings, which take the opposite side. A
        // sale of 1,000 has a head of 1,120.50 against 1,000 + 120 + 0.50. A new kind of voucher
        // must balance in the same way.
        Posting head{};
        QList<Posting> other;
        if (kind < 50) {  // a sales bill: party Dr; sales, VAT and rounding Cr
            docId = 93;
            head = {party, "1", amt + tax + 0.5};
            other = {{2, "2", amt}, {27, "2", tax}, {26, "2", 0.5}};
        } else if (kind < 70) {  // a purchase: party Cr; purchase, VAT and rounding Dr
            docId = 97;
            head = {party, "2", amt + tax + 0.5};
            other = {{3, "1", amt}, {27, "1", tax}, {26, "1", 0.5}};
        } else if (kind < 85) {  // a receipt from two parties into cash or the bank
            docId = 67;
            // Drawn independently, so it can be the same party again, who then has two lines in
            // the voucher.
            const long long second = kFirstParty + rng.bounded(r.parties);
            // Odd vouchers go to cash, even ones to the bank.
            head = {v % 2 ? 1 : kBank, "1", amt + 100};
            other = {{party, "2", amt}, {second, "2", 100}};
        } else if (kind < 95) {  // a payment to a party from cash and the bank
            docId = 68;
            head = {party, "1", amt + 100};
            other = {{1, "2", amt}, {kBank, "2", 100}};
        } else {  // a journal spreading a party's charge over the expenses
            docId = 69;
            head = {party, "2", 3 * amt + 10};
            other = {{kExpenses[0], "1", amt}, {kExpenses[1], "1", amt}, {kExpenses[2], "1", amt}, {1, "1", 10}};
        }
        // Needs at least one cost centre, as the remainder divides by it. With three, vouchers 1,
        // 2 and 3 get centres 2, 3 and 1.
        const long long costId = 1 + v % r.costCentres;
        // The values follow the column list of headers exactly; v is the File1Id that the lines
        // below refer to.
        headers.add({v,
                     QString::number(docId),
                     QString(""),
                     ++numbers[docId],
                     newId,
                     oldId,
                     QStringLiteral("1"),
                     0,
                     1,
                     yr.bindable(date),
                     QStringLiteral("00:00"),
                     0,
                     head.actId,
                     QString::fromLatin1(head.effect),
                     head.amt,
                     QString(""),
                     QString(""),
                     yr.bindable(date),
                     0,
                     0,
                     0,
                     0,
                     costId,
                     QString("")});
        for (const Posting& p : other)
            lines.add({++lineId, v, 0, p.actId, QString::fromLatin1(p.effect), p.amt, QString(""), yr.bindable(date), 0,
                       QString(""), QString("")});
    }
    headers.flush();
    lines.flush();
    t.commit();
    n.vouchers = r.vouchers;
    n.lines = lineId;
    return n;
}

// Unset, non-numeric, zero or negative variables are ignored. With KV_BENCH_VOUCHERS at 50,000 and
// KV_BENCH_PG_VOUCHERS at 20,000, the embedded year gets 50,000 and the server year 20,000.
Recipe RecipeFor(int backEnd)
{
    Recipe r;
    if (const int vouchers = qEnvironmentVariableIntValue("KV_BENCH_VOUCHERS"); vouchers > 0)
        r.vouchers = vouchers;
    if (const int vouchers = qEnvironmentVariableIntValue("KV_BENCH_PG_VOUCHERS"); backEnd == 1 && vouchers > 0)
        r.vouchers = vouchers;
    return r;
}

// The default recipe gives vouchers300000-p2000-c3-s7. A new recipe field that affects the data
// belongs here too, or a kept server year with other data would be taken for this one.
QString Key(const Recipe& r)
{
    return QStringLiteral("vouchers%1-p%2-c%3-s%4").arg(r.vouchers).arg(r.parties).arg(r.costCentres).arg(r.seed);
}

namespace {

std::map<int, std::unique_ptr<Year>>& years()
{
    static std::map<int, std::unique_ptr<Year>> y;
    return y;
}

// Closed, and on the server dropped, while the application and its database
// drivers still stand.
void dropYears()
{
    for (auto& [backEnd, y] : years())
        SyntheticData::DropServerCatalogs(y->st);
    years().clear();
}

QString made(const Counts& n)
{
    return QStringLiteral("%1 vouchers, %2 lines, %3 openings").arg(n.vouchers).arg(n.lines).arg(n.openings);
}

void embedded(Year& y, const Recipe& recipe)
{
    // Leaves the temporary folder in place after the run and prints where it is.
    if (qEnvironmentVariableIsSet("KV_BENCH_KEEP")) {
        y.dir.setAutoRemove(false);
        std::fprintf(stderr, "%s\n", qPrintable(y.dir.path()));
    }
    SyntheticData::MakeCompany(y.st, y.dir.path());
    y.counts = Generate(y.st, recipe);
    // Moves the write-ahead log into the database file and empties it, so that later reads do not
    // have to look through the log of the bulk load.
    y.st.gcnYear->execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    std::fprintf(stderr, "voucher year: %s\n", qPrintable(made(y.counts)));
}

// What the server's own vacuum does after a bulk load (the test server runs
// without it): the statistics, and the pages marked all-visible so that an
// index-only read need not visit the table. Run once the year's makers have
// closed: an open connection to a catalogue keeps its new rows from being
// marked.
void vacuum(const ServerInfo& server)
{
    for (const QString& name : SyntheticData::ServerCatalogs(server, server.catalogPrefix)) {
        ConnectionPtr cn = Connection::openPostgres(server, name, false);
        cn->execRaw(QStringLiteral("VACUUM ANALYZE"), QStringLiteral("Synthetic data"));
        cn->close();
    }
}

void server(Year& y, const Recipe& recipe)
{
    YearData::CopyServerYear(y.st, y.dir.path(), Key(recipe), QStringLiteral("server voucher year"),
                             [&](AppState& gen) {
                                 const Counts n = Generate(gen, recipe);
                                 // From here on vacuum() opens its own connections, by the names
                                 // found under the state's prefix.
                                 gen.closeAll();
                                 vacuum(gen.server);
                                 return made(n);
                             });
    // Counted in the copy, because Generate() does not run when the templates are reused.
    y.counts.vouchers = y.st.gcnYear->value(QStringLiteral("SELECT count(*) FROM File1")).toLongLong();
    y.counts.lines = y.st.gcnYear->value(QStringLiteral("SELECT count(*) FROM File2")).toLongLong();
    y.counts.openings = y.st.gcnYear->value(QStringLiteral("SELECT count(*) FROM OpBal")).toLongLong();
}

}  // namespace

Year* Get(int backEnd)
{
    auto& c = years();
    if (auto it = c.find(backEnd); it != c.end())
        return it->second.get();
    // The map is empty just before the first year is added, so the clean-up is registered once.
    if (c.empty())
        qAddPostRoutine(dropYears);
    // Stored before it is made, so a failed year is kept with its error and is still covered by
    // dropYears().
    Year* y = c.emplace(backEnd, std::make_unique<Year>()).first->second.get();
    const Recipe recipe = RecipeFor(backEnd);
    y->error = YearData::Make(y->st, backEnd, QStringLiteral("voucherbench"), [y, backEnd, recipe] {
        if (backEnd == 1)
            server(*y, recipe);
        else
            embedded(*y, recipe);
    });
    if (!y->error.empty())
        std::fprintf(stderr, "voucher year on back end %d: %s\n", backEnd, y->error.c_str());
    return y;
}

// Returns the year even when making it failed; its error then says why.
Year& KeptYear() { return *Get(0); }

}  // namespace VoucherData
