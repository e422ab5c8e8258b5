/*
 * Builds the trial balance, receipts and payments, profit and loss and balance sheet from account
 * balances, and keeps finished statements as numbered runs in work tables. The accounts are read
 * in group order and sorted by kindOf into those that make the profit and those that stay on the
 * books; their figures are debit less credit, so a credit is negative until a layout turns its
 * sign. Statement rows have two sides, and a line with account id 0 counts towards the totals
 * while an account's detail line does not. WriteStatementRun and Walk both rely on that mark when
 * they add up a section.
 */
#include "accounts/FinalAccounts.h"

#include "core/ActBal.h"
#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "core/ReportRun.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace FinalAccounts {
namespace {

const QString kStep = QStringLiteral("Final accounts");
// The first two are group ids, the last two account ids.
constexpr long long kCapitalGroup = 1;
constexpr long long kDirectExpenses = 8;
constexpr long long kOpBalDifference = 13;
constexpr long long kClosingStock = 14;

// A SUM over no rows is NULL and counts as zero here.
double num(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }
double round2(double v) { return LibFun01::RoundAmount(v, 2); }

// Where an account's figures go in the statements.
enum class Kind { Purchase, Group8, Sales, Expense, Income, Books };

struct Account {
    long long actId = 0;
    long long grpId = 0;
    QString name;
    QString grpName;
    QString grpType;
    Kind kind = Kind::Books;
};

Kind kindOf(long long grpId, const QString& type)
{
    // The group id is tested before the type, so group 8 keeps its own kind even if its type is
    // EXPN or PURC.
    if (grpId == kDirectExpenses)
        return Kind::Group8;
    // Case and outer blanks do not matter: " sale" counts as SALE.
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("PURC"))
        return Kind::Purchase;
    if (t == QLatin1String("SALE"))
        return Kind::Sales;
    if (t == QLatin1String("EXPN"))
        return Kind::Expense;
    if (t == QLatin1String("INCO"))
        return Kind::Income;
    // Any other type, or none because the group row is missing, leaves the account out of the
    // profit.
    return Kind::Books;
}

// Every account of the company with its group, by group and name.
QList<Account> accounts(AppState& st)
{
    // The left join keeps accounts whose group row is missing. The order by group matters:
    // groupsOf starts a new group whenever the id changes, so unsorted accounts would split a
    // group in two.
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT a.ActId, a.ActGrpId, a.ActName, g.ActGrpName, g.ActGrpType FROM ActMst a LEFT JOIN "
                       "ActGrpMst g ON g.ActGrpId = a.ActGrpId WHERE a.NewId = ? ORDER BY a.ActGrpId, a.ActName"),
        {st.gintNewId}, kStep);
    QList<Account> out;
    while (q.next()) {
        Account a;
        a.actId = q.value(0).toLongLong();
        a.grpId = q.value(1).toLongLong();
        a.name = q.value(2).toString();
        a.grpName = q.value(3).toString();
        a.grpType = q.value(4).toString();
        a.kind = kindOf(a.grpId, a.grpType);
        out.append(a);
    }
    return out;
}

QHash<long long, double> balancesAt(AppState& st, const QDate& date, ActBal::Upto upto, long long costId)
{
    // An account without an entry reads as 0 through value(), so callers need no test for it.
    QHash<long long, double> out;
    for (const ActBal::AccountBalance& b : ActBal::Balances(*st.gcnYear, date, upto, YearBooks(st, costId)))
        out.insert(b.actId, b.balance);
    return out;
}

// Debit less credit of every account in the period; the opening balance
// counts when the period starts on the year's first day.
QHash<long long, double> periodAmounts(AppState& st, const QDate& from, const QDate& to, long long costId)
{
    QHash<long long, double> out = balancesAt(st, to, ActBal::Upto::Through, costId);
    // From the first day on, the balance through the end date is already the answer, opening
    // balance included.
    if (from <= st.gdtFrDate)
        return out;
    const QHash<long long, double> before = balancesAt(st, from, ActBal::Upto::Before, costId);
    // A balance of 500 before the period and 800 at its end leaves 300. An account found only in
    // the earlier balances is added here as 0 less its balance.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        out[it.key()] = round2(out.value(it.key()) - it.value());
    return out;
}

double profitOf(const QList<Account>& accts, const QHash<long long, double>& amounts, const StockValues& stock)
{
    double pl = 0;
    for (const Account& a : accts)
        if (a.kind != Kind::Books)
            pl += amounts.value(a.actId);
    // Since pl is debit less credit, a surplus of income makes it negative. Purchases 600,
    // expenses 100 and sales -1000 give pl = -300; with opening stock 50 and closing stock 80 the
    // profit is 80 - 50 + 300 = 330.
    return round2(stock.closing - stock.opening - pl);
}

void tellStep(const std::function<void(const QString&)>& step, const char* text)
{
    // An empty callback may be passed; calling it would throw.
    if (step)
        step(QString::fromLatin1(text));
}

// One group of accounts in query order with the group's total.
struct Group {
    long long grpId = 0;
    QString name;
    // Holds accounts with a zero amount too; the layouts skip them when they write.
    QList<QPair<Account, double>> accounts;
    double total = 0;
};

// The accounts that pass the test, grouped by their group in query order.
QList<Group> groupsOf(const QList<Account>& accts, const QHash<long long, double>& amounts,
                      const std::function<bool(const Account&)>& test)
{
    QList<Group> out;
    for (const Account& a : accts) {
        if (!test(a))
            continue;
        // Comparing with the last group is enough because the accounts arrive sorted by group.
        if (out.isEmpty() || out.last().grpId != a.grpId) {
            Group g;
            g.grpId = a.grpId;
            g.name = a.grpName;
            out.append(g);
        }
        const double amt = amounts.value(a.actId);
        out.last().accounts.append({a, amt});
        out.last().total += amt;
    }
    // Rounding once after adding clears the tiny remainders of binary fractions, so that the
    // layouts can test a total against 0.
    for (Group& g : out)
        g.total = round2(g.total);
    return out;
}

PLRow emptyRow(int srNo, int sec)
{
    PLRow r;
    r.srNo = srNo;
    r.sec = sec;
    return r;
}

void setSide1(PLRow& r, const QString& part, double val, long long grpId, long long actId)
{
    // An actId of 0 marks a line that counts in the section totals. Detail lines pass their
    // account's id, since their group's line already holds their amounts.
    r.part1 = part;
    r.val1 = val;
    r.grpId1 = grpId;
    r.actId1 = actId;
}

void setSide2(PLRow& r, const QString& part, double val, long long grpId, long long actId)
{
    r.part2 = part;
    r.val2 = val;
    r.grpId2 = grpId;
    r.actId2 = actId;
}

// The rows of a profit and loss run as they are laid out: side 1 appends,
// side 2 takes the next row of its section whose side 2 is free.
class PLLayout {
public:
    explicit PLLayout(bool detail) : m_detail(detail) {}

    void left(int sec, const QString& part, double val, long long grpId = 0)
    {
        // The number goes up before use, so the first row is 1.
        PLRow r = emptyRow(++m_srNo, sec);
        setSide1(r, part, val, grpId, 0);
        m_rows.append(r);
    }
    void leftGroup(int sec, const Group& g)
    {
        ++m_srNo;  // a group takes its number also when it writes nothing
        // A group that nets to zero is left out as a whole, its accounts included, even when
        // detail is asked for.
        if (g.total == 0)
            return;
        PLRow r = emptyRow(m_srNo, sec);
        setSide1(r, g.name, g.total, g.grpId, 0);
        m_rows.append(r);
        if (!m_detail)
            return;
        for (const auto& [a, amt] : g.accounts) {
            // Unlike a group, an account without an amount takes no number.
            if (amt == 0)
                continue;
            PLRow d = emptyRow(++m_srNo, sec);
            setSide1(d, a.name, amt, g.grpId, a.actId);
            m_rows.append(d);
        }
    }
    // Side 2 of a section starts at its first row.
    void startRight(int sec)
    {
        // If the section has no rows yet, the cursor ends past the last row and right() appends
        // one.
        m_cursor = 0;
        while (m_cursor < m_rows.size() && m_rows.at(m_cursor).sec != sec)
            ++m_cursor;
    }
    void right(int sec, const QString& part, double val, long long grpId = 0, long long actId = 0)
    {
        // One step is enough: the cursor only moves forward and stays on the row filled last, so
        // the next one is still free.
        if (m_cursor < m_rows.size() && m_used.contains(m_cursor))
            ++m_cursor;
        // Side 2 is longer than side 1, so it goes on in new rows whose side 1 stays empty.
        if (m_cursor >= m_rows.size()) {
            m_rows.append(emptyRow(++m_srNo, sec));
            m_cursor = m_rows.size() - 1;
        }
        setSide2(m_rows[m_cursor], part, val, grpId, actId);
        m_used.insert(m_cursor);
    }
    void rightGroup(int sec, const Group& g)
    {
        if (g.total == 0)
            return;
        // Credits are negative in the balances, so the sign is turned: sales of -1000 print as
        // 1000.
        right(sec, g.name, -g.total, g.grpId);
        if (!m_detail)
            return;
        for (const auto& [a, amt] : g.accounts)
            if (amt != 0)
                right(sec, a.name, -amt, g.grpId, a.actId);
    }
    const QList<PLRow>& rows() const { return m_rows; }

private:
    bool m_detail;
    QList<PLRow> m_rows;
    // Tells a row just reached by startRight, which is free, from one that right() has already
    // filled.
    QSet<qsizetype> m_used;  // rows whose side 2 is taken
    qsizetype m_cursor = 0;
    int m_srNo = 0;
};

// The rows of a balance sheet: each side fills its rows from the top.
class BSLayout {
public:
    PLRow& slot(bool leftSide)
    {
        // Each side has its own next row, so the third left line and the first right line may be
        // written in either order without moving each other.
        qsizetype& next = leftSide ? m_nextLeft : m_nextRight;
        if (next >= m_rows.size())
            m_rows.append(emptyRow(m_rows.size() + 1, 1));
        // The reference points into m_rows and holds only until another row is appended, so it
        // must be filled at once.
        return m_rows[next++];
    }
    void line(bool leftSide, const QString& part, double val, long long grpId, long long actId)
    {
        PLRow& r = slot(leftSide);
        if (leftSide)
            setSide1(r, part, val, grpId, actId);
        else
            setSide2(r, part, val, grpId, actId);
    }
    // A line on a row of its own at the end.
    void lineAtEnd(bool leftSide, const QString& part, double val)
    {
        // Neither side's next row is moved, so this belongs after the last call of line(), which
        // could otherwise reach this row and overwrite it.
        PLRow r = emptyRow(m_rows.size() + 1, 1);
        if (leftSide)
            setSide1(r, part, val, 0, 0);
        else
            setSide2(r, part, val, 0, 0);
        m_rows.append(r);
    }
    QList<PLRow> rows() const { return m_rows; }

private:
    QList<PLRow> m_rows;
    qsizetype m_nextLeft = 0;
    qsizetype m_nextRight = 0;
};

// Up to 15 significant digits without trailing zeros, so 82.5 prints as "82.5".
QString numberText(double v) { return QString::number(v, 'g', 15); }

// The runs' tables; a new run takes the highest remaining id plus one.
const ReportRun::Table& trialBalanceTable()
{
    // The column names stand in the order in which WriteTrialBalanceRun adds its values; change
    // both together.
    static const ReportRun::Table t{
        .name = QStringLiteral("TBStd"),
        .runColumn = QStringLiteral("TBStdId"),
        .columns = ReportRun::Names({"SrNo", "ActId", "ActGrpId", "Amt", "OpBal", "DrAmt", "CrAmt"}),
        .idAfterDelete = true};
    return t;
}

const ReportRun::Table& statementTable()
{
    // Here too the columns follow the order of the values in WriteStatementRun, with Ext last.
    // PLStdDiff goes along as a companion because it holds rows under the same PLStdId.
    static const ReportRun::Table t{.name = QStringLiteral("PLStd"),
                                    .runColumn = QStringLiteral("PLStdId"),
                                    .columns = ReportRun::Names({"SrNo", "Sec", "Part1", "val1", "GrpId1", "ActId1",
                                                                 "Part2", "val2", "GrpId2", "ActId2", "Ext"}),
                                    .companions = {QStringLiteral("PLStdDiff")},
                                    .idAfterDelete = true};
    return t;
}

}  // namespace

ActBal::Books YearBooks(const AppState& st, long long costId)
{
    // Both ways of reading balances here take their books from this, so they agree on company,
    // year and cost id.
    ActBal::Books b{st.gintNewId, st.gintOldId, QStringLiteral("1"), costId, st.gdtFrDate, st.gdtToDate};
    return b;
}

// --- trial balance

QList<TBRow> TrialBalanceRows(AppState& st, const QDate& asOn, long long costId)
{
    const QList<Account> accts = accounts(st);
    const QHash<long long, double> bal = balancesAt(st, asOn, ActBal::Upto::Through, costId);
    QList<TBRow> rows;
    long long srNo = 0;
    // Grouped accounts first, then those without a group.
    for (bool grouped : {true, false}) {
        for (const Account& a : accts) {
            // The query sorts group 0 to the front, hence two passes over the same list to put
            // those accounts last.
            if ((a.grpId != 0) != grouped)
                continue;
            const double amt = bal.value(a.actId);
            if (amt != 0)
                rows.append({srNo, a.actId, a.grpId, amt});
            // Accounts without a balance use up a number as well: if the second of three is zero,
            // the rows are numbered 0 and 2.
            ++srNo;
        }
    }
    return rows;
}

long long WriteTrialBalanceRun(Connection& datWk, long long lastRunId, const QList<TBRow>& rows)
{
    return ReportRun::Replace(datWk, trialBalanceTable(), lastRunId, rows.size(),
                              [&](qsizetype i, QVariantList& params) {
                                  const TBRow& r = rows.at(i);
                                  // Must match the columns of trialBalanceTable one for one.
                                  params << r.srNo << r.actId << r.grpId << r.amt << r.opBal << r.drAmt << r.crAmt;
                              });
}

void DeleteTrialBalanceRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, trialBalanceTable(), runId); }

QList<TBRow> ReadTrialBalanceRun(Connection& datWk, long long runId, const QString& orderBy)
{
    QSqlQuery q = datWk.exec(
        QStringLiteral(
            "SELECT SrNo, ActId, ActGrpId, Amt, OpBal, DrAmt, CrAmt FROM TBStd WHERE TBStdId = ? ORDER BY ") +
            orderBy,
        {runId}, kStep);
    QList<TBRow> out;
    // The fields are filled by position, so the SELECT has to follow the order of TBRow's members.
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), num(q.value(3)),
                    num(q.value(4)), num(q.value(5)), num(q.value(6))});
    return out;
}

Names AccountNames(AppState& st)
{
    Names out;
    QSqlQuery g = st.gcnMst->exec(QStringLiteral("SELECT ActGrpId, ActGrpName FROM ActGrpMst"), {}, kStep);
    while (g.next())
        out.groups.insert(g.value(0).toLongLong(), g.value(1).toString());
    // Accounts are limited to the current company, while the groups above are read without that
    // limit.
    QSqlQuery a =
        st.gcnMst->exec(QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE NewId = ?"), {st.gintNewId}, kStep);
    while (a.next())
        out.accounts.insert(a.value(0).toLongLong(), a.value(1).toString());
    return out;
}

QList<TBRow> ReceiptsPaymentsRows(AppState& st, const QDate& from, const QDate& to)
{
    const QList<Account> accts = accounts(st);
    QHash<long long, ActBal::PeriodBalance> figures;
    // Cost id 0 is passed because this report offers no choice of one.
    for (const ActBal::PeriodBalance& b : ActBal::PeriodBalances(*st.gcnYear, from, to, YearBooks(st, 0)))
        figures.insert(b.actId, b);
    QList<TBRow> rows;
    long long srNo = 0;
    for (const Account& a : accts) {
        // An account without a group gets neither a row nor a number.
        if (a.grpId == 0)
            continue;
        const ActBal::PeriodBalance f = figures.value(a.actId);
        // All four figures are tested: an account with 500 in and 500 out closes at 0 but still
        // had movement to show.
        if (f.opening != 0 || f.debit != 0 || f.credit != 0 || f.closing != 0)
            rows.append({srNo, a.actId, a.grpId, f.closing, f.opening, f.debit, f.credit});
        ++srNo;
    }
    return rows;
}

// --- stock values

StockValues LoadStockValues(Connection& set, int newId, int oldId)
{
    QSqlQuery q = set.exec(QStringLiteral("SELECT OpStkVal, ClStkVal FROM StkSet WHERE NewId = ? AND OldId = ?"),
                           {newId, oldId}, kStep);
    // No row has been saved for this company and year, so the default values are returned.
    if (!q.next())
        return {};
    return {num(q.value(0)), num(q.value(1))};
}

void SaveStockValues(Connection& set, int newId, int oldId, const StockValues& values, const double* profit)
{
    Transaction t(set);
    // The lock comes before the look-up, so that no other writer can add the same row between the
    // test and the insert.
    set.lockForWrite(kStep);
    const QVariant id =
        set.value(QStringLiteral("SELECT StkSetId FROM StkSet WHERE NewId = ? AND OldId = ?"), {newId, oldId}, kStep);
    long long setId = 0;
    if (id.isValid() && !id.isNull()) {
        setId = id.toLongLong();
    } else {
        setId = set.nextKey(QStringLiteral("StkSet"), QStringLiteral("StkSetId"), kStep);
        // The new row starts at zero, and the update below then serves new and existing rows
        // alike.
        set.execute(QStringLiteral("INSERT INTO StkSet (StkSetId, NewId, OldId, OpStkValBS, OpStkVal, ClStkVal) "
                                   "VALUES (?, ?, ?, 0, 0, 0)"),
                    {setId, newId, oldId}, kStep);
    }
    set.execute(QStringLiteral("UPDATE StkSet SET OpStkVal = ?, ClStkVal = ? WHERE StkSetId = ?"),
                {values.opening, values.closing, setId}, kStep);
    // A null profit leaves the stored Prof as it was.
    if (profit)
        set.execute(QStringLiteral("UPDATE StkSet SET Prof = ? WHERE StkSetId = ?"), {round2(*profit), setId}, kStep);
    t.commit();
}

double CarriedOpeningStock(Connection& yr, int newId, int oldId)
{
    // The sum is NULL when the account has no opening entry, which num turns into 0.
    return round2(num(yr.value(QStringLiteral("SELECT SUM(OpAmt) FROM OpBal WHERE ActId = ? AND NewId = ? AND "
                                              "OldId = ? AND SttsId = '1'"),
                               {kClosingStock, newId, oldId}, kStep)));
}

// --- profit and loss

QList<PLRow> ProfitLossRows(AppState& st, const ProfitLossAsk& ask)
{
    const auto step = [&](const char* text) { tellStep(ask.step, text); };
    step("Step 1 of 5");
    const QList<Account> accts = accounts(st);
    const QHash<long long, double> amt = periodAmounts(st, ask.from, ask.to, ask.costId);
    // Every kind is picked from the same accounts and amounts, so the groups of one run agree with
    // each other.
    auto of = [&](Kind k) { return groupsOf(accts, amt, [k](const Account& a) { return a.kind == k; }); };

    // Section 1 is finished on both sides before section 2 begins. Were its side 2 laid out later,
    // it could run on into the rows of section 2.
    PLLayout out(ask.detail);
    // Opening stock shares side 1 with the purchases, as both reduce the gross result; a value of
    // zero or less gets no line.
    if (ask.stock.opening > 0)
        out.left(1, QStringLiteral("Opening stock"), ask.stock.opening);
    for (const Group& g : of(Kind::Purchase))
        out.leftGroup(1, g);
    step("Step 2 of 5...");
    // Group 8 is one group whatever its type.
    for (const Group& g : of(Kind::Group8))
        out.leftGroup(1, g);
    step("Step 3 of 5...");
    // Comes after the left side of the section, whose first row it looks for.
    out.startRight(1);
    for (const Group& g : of(Kind::Sales))
        out.rightGroup(1, g);
    if (ask.stock.closing > 0)
        out.right(1, QStringLiteral("Closing stock"), ask.stock.closing);
    step("Step 4 of 5...");
    for (const Group& g : of(Kind::Expense))
        out.leftGroup(2, g);
    step("Step 5 of 5...");
    out.startRight(2);
    for (const Group& g : of(Kind::Income))
        out.rightGroup(2, g);
    // No line for the gross or net profit is laid out; Walk works both out from the rows.
    return out.rows();
}

double NetProfit(AppState& st, const QDate& from, const QDate& to, long long costId, const StockValues& stock)
{
    // Uses the same accounts and period amounts as ProfitLossRows, so both rest on the same
    // figures.
    return profitOf(accounts(st), periodAmounts(st, from, to, costId), stock);
}

// --- balance sheet

BalanceSheet BalanceSheetRows(AppState& st, const BalanceSheetAsk& ask)
{
    const auto step = [&](const char* text) { tellStep(ask.step, text); };
    step("Step 1 of 2 ...");
    const QList<Account> accts = accounts(st);
    // The profit of the year up to the date comes from the same balances.
    const QHash<long long, double> bal = balancesAt(st, ask.asOn, ActBal::Upto::Through, ask.costId);
    BalanceSheet out;
    // The balances run from the year's start, opening balances included, so this is the profit up
    // to the date and not of a shorter period.
    out.profit = profitOf(accts, bal, ask.stock);
    const double p = out.profit;

    QHash<long long, double> shares;
    {
        // A cost id below 1 means no choice, and the shares are then added over all cost ids.
        QSqlQuery q =
            ask.costId < 1
                ? st.gcnMst->exec(QStringLiteral("SELECT ActId, SUM(CapShare) FROM ActExt GROUP BY ActId"), {}, kStep)
                : st.gcnMst->exec(QStringLiteral("SELECT ActId, SUM(CapShare) FROM ActExt WHERE CostId = ? "
                                                 "GROUP BY ActId"),
                                  {ask.costId}, kStep);
        // Shares are cut to single precision here, and the text below prints them with the 7
        // digits that suit it.
        while (q.next())
            shares.insert(q.value(0).toLongLong(), static_cast<float>(num(q.value(1))));
    }

    // Accounts 13 and 14 are left out because the rows at the end stand for them: the opening
    // difference and the closing stock value passed in.
    auto onBooks = [](const Account& a) {
        return a.kind == Kind::Books && a.grpId != 0 && a.actId != kOpBalDifference && a.actId != kClosingStock;
    };
    BSLayout rows;
    // The test admits a single group id, so the list holds one group at most and first() is the
    // whole capital.
    const QList<Group> capital =
        groupsOf(accts, bal, [&](const Account& a) { return onBooks(a) && a.grpId == kCapitalGroup; });
    out.hasCapital = !capital.isEmpty();
    QString capName;
    if (out.hasCapital) {
        capName = capital.first().name;
    } else {
        // The profit needs a line even when no capital account exists, so the name is read from
        // the group itself.
        capName = LibFun01::GetScalar(*st.gcnMst, QStringLiteral("SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = ?"),
                                      {kCapitalGroup})
                      .toString();
    }
    // The capital entry carries the profit whatever the sign of the capital.
    const double capTotal = out.hasCapital ? capital.first().total : 0.0;
    // Capital is a credit and so negative: a total of -5000 with a profit of 330 gives 330 + 5000
    // = 5330.
    const double capital1 = round2(p - capTotal);
    // A loss may cancel the capital exactly; the line is still written, with 0, as long as there
    // is capital to explain.
    if (capital1 != 0 || capTotal != 0) {
        rows.line(true, capName, capital1, kCapitalGroup, 0);
        if (out.hasCapital) {
            for (const auto& [a, b] : capital.first().accounts) {
                if (b == 0)
                    continue;
                const double s = shares.value(a.actId);
                // The share is a percentage: of a profit of 330, an account with 60 gets 198. An
                // account without a share gets 0.
                const double share = p * s / 100;
                // With a balance of -3000 and a share of 198, this prints 3198. The accounts add
                // up to the group's line when their shares total 100.
                rows.line(true, a.name + QStringLiteral(" 's Capital"), round2(-(b - share)), kCapitalGroup, a.actId);
                // This line and the next explain the figure in words; their value is 0 so that
                // nothing is counted twice.
                rows.line(true, QStringLiteral("Balance = ") + LibFun03::DrCrText(b), 0, kCapitalGroup, a.actId);
                // Seven digits hide what single precision adds: a share of 33.33 prints as
                // "33.33".
                const QString sText = QString::number(static_cast<float>(s), 'g', 7);
                rows.line(true,
                          (p >= 0 ? QStringLiteral("Add profit ") : QStringLiteral("Deduct loss ")) + sText +
                              (p >= 0 ? QStringLiteral("% = ") : QStringLiteral("% =")) + numberText(share),
                          0, kCapitalGroup, a.actId);
            }
        }
    }
    // Liability groups first, then the others; each group goes to the side
    // its balance calls for.
    auto isLiab = [](const Account& a) { return a.grpType.trimmed().toUpper() == QLatin1String("LIAB"); };
    for (bool liab : {true, false}) {
        if (!liab)
            step("Step 2 of 2 ...");
        // The capital group is excluded, as it has been written above together with the profit.
        const QList<Group> groups = groupsOf(
            accts, bal, [&](const Account& a) { return onBooks(a) && a.grpId != kCapitalGroup && isLiab(a) == liab; });
        for (const Group& g : groups) {
            if (g.total == 0)
                continue;
            // The sign decides the side, not the type: a liability group with a debit total goes
            // to the right.
            const bool credit = g.total < 0;
            rows.line(credit, g.name, credit ? -g.total : g.total, g.grpId, 0);
            if (!ask.detail)
                continue;
            // Accounts stay on their group's side whatever their own sign. A group of -500 made of
            // -700 and 200 shows 700 and -200 on the left, which add up to its 500.
            for (const auto& [a, b] : g.accounts)
                if (b != 0)
                    rows.line(credit, a.name, credit ? -b : b, g.grpId, a.actId);
        }
    }
    // Accounts without a group stand on their own lines.
    for (const Account& a : accts) {
        const double b = bal.value(a.actId);
        // Accounts of the other kinds are already inside the profit, so only those on the books
        // are listed.
        if (a.grpId != 0 || a.kind != Kind::Books || b == 0)
            continue;
        // The account id is passed as 0 although there is one, so that the line counts in the
        // side's total.
        rows.line(b < 0, a.name, b < 0 ? -b : b, 0, 0);
    }
    // Written even when it is 0, and after all calls of line(), as lineAtEnd needs.
    rows.lineAtEnd(false, QStringLiteral("Closing stock value."), ask.stock.closing);
    const double diff = bal.value(kOpBalDifference);
    // A credit goes to the left as a positive figure, a debit to the right.
    if (diff < 0)
        rows.lineAtEnd(true, QStringLiteral("Opening Balance Difference "), -diff);
    else if (diff > 0)
        rows.lineAtEnd(false, QStringLiteral("Opening Balance Difference "), diff);
    out.rows = rows.rows();
    return out;
}

// --- statement runs

long long WriteStatementRun(Connection& datWk, long long lastRunId, const QList<PLRow>& rows)
{
    // The difference carried into each section from the one before.
    QMap<int, SectionSums> sums;
    for (const PLRow& r : rows) {
        SectionSums& s = sums[r.sec];
        // Detail lines are passed over, because the group line before them already holds their
        // sum.
        if (r.actId1 == 0)
            s.side1 += r.val1;
        if (r.actId2 == 0)
            s.side2 += r.val2;
    }
    return ReportRun::Replace(
        datWk, statementTable(), lastRunId, rows.size(),
        [&](qsizetype i, QVariantList& params) {
            const PLRow& r = rows.at(i);
            // The order must match the columns of statementTable; the empty text at the end fills
            // Ext.
            params << r.srNo << r.sec << r.part1 << r.val1 << r.grpId1 << r.actId1 << r.part2 << r.val2 << r.grpId2
                   << r.actId2 << QStringLiteral("");
        },
        [&](Connection& cn, long long runId, long long) {
            // The first section starts from 0. If it has 650 on side 1 and 1080 on side 2, the row
            // of the second gets 430.
            double carry = 0;
            // QMap walks its keys in ascending order, which makes the entry before this one the
            // preceding section.
            for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
                cn.execute(QStringLiteral("INSERT INTO PLStdDiff (PLStdId, Sec, PreDiff) VALUES (?, ?, ?)"),
                           {runId, it.key(), carry}, kStep);
                carry = round2(it.value().side2 - it.value().side1);
            }
        });
}

void DeleteStatementRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, statementTable(), runId); }

QList<PLRow> ReadStatementRun(Connection& datWk, long long runId)
{
    // Sorting by SrNo brings back the order of the layout, which Walk needs to see each section in
    // one piece.
    QSqlQuery q = datWk.exec(QStringLiteral("SELECT SrNo, Sec, Part1, val1, GrpId1, ActId1, Part2, val2, GrpId2, "
                                            "ActId2 FROM PLStd WHERE PLStdId = ? ORDER BY SrNo, Sec"),
                             {runId}, kStep);
    QList<PLRow> out;
    while (q.next()) {
        PLRow r;
        r.srNo = q.value(0).toInt();
        r.sec = q.value(1).toInt();
        r.part1 = q.value(2).toString();
        r.val1 = num(q.value(3));
        r.grpId1 = q.value(4).toLongLong();
        r.actId1 = q.value(5).toLongLong();
        r.part2 = q.value(6).toString();
        r.val2 = num(q.value(7));
        r.grpId2 = q.value(8).toLongLong();
        r.actId2 = q.value(9).toLongLong();
        out.append(r);
    }
    return out;
}

void Walk(const QList<PLRow>& rows, const StatementWalk& walk)
{
    SectionSums s;
    int sec = 0;
    for (const PLRow& r : rows) {
        // Section 0 stands for no row seen yet, so the first row never closes a section.
        if (sec != 0 && r.sec != sec) {
            s.side1 = round2(s.side1);
            s.side2 = round2(s.side2);
            // The gross callback runs before the entry of the row that opens the new section.
            const double d = round2(s.side2 - s.side1);
            if (walk.gross)
                walk.gross(d, s);
            // The difference is carried as a positive figure: a surplus of 430 opens side 2 with
            // 430, and a loss of 430 opens side 1. With expenses of 100 on side 1 after that
            // surplus, the end callback gets 330.
            s = d >= 0 ? SectionSums{0, d} : SectionSums{-d, 0};
        }
        if (r.actId1 == 0)
            s.side1 += r.val1;
        if (r.actId2 == 0)
            s.side2 += r.val2;
        sec = r.sec;
        if (walk.entry)
            walk.entry(r);
    }
    s.side1 = round2(s.side1);
    s.side2 = round2(s.side2);
    // Runs once, also for an empty list, and its difference includes what earlier sections carried
    // over.
    if (walk.end)
        walk.end(round2(s.side2 - s.side1), s);
}

}  // namespace FinalAccounts
