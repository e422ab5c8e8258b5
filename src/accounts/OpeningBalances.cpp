#include "accounts/OpeningBalances.h"

#include "accounts/LibFin01.h"
#include "core/LXUtil05.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/SqlText.h"

#include <QSet>

#include <optional>

#include <cmath>

namespace OpeningBalances {

namespace {

using SqlText::text;

const QString kStep = QStringLiteral("Opening balance");

// A summed amount as the window shows it; "" when there is nothing to sum.
QString amountText(const QVariant& v) { return v.isNull() ? QString() : LibFun01::FormatAmount(v.toDouble()); }

// The columns of an account the opening balances' difference account is written with.
const QStringList kAccountColumns = {
    QStringLiteral("ActId"),       QStringLiteral("NewId"),   QStringLiteral("OldId"),    QStringLiteral("LocId"),
    QStringLiteral("ActName"),     QStringLiteral("ActType"), QStringLiteral("ActGrpId"), QStringLiteral("ActUsrCode1"),
    QStringLiteral("ActUsrCode2"), QStringLiteral("Mstts"),   QStringLiteral("UserId")};

// The rows of the company and year; callers add their own conditions.
SqlText::Where yearRows(const AppState& st)
{
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId).add(QStringLiteral("OldId = ?"), st.gintOldId);
    return w;
}

// The same without the rows of the two system accounts.
SqlText::Where enteredRows(const AppState& st)
{
    return yearRows(st)
        .add(QStringLiteral("ActId <> ?"), kDifferenceAccount)
        .add(QStringLiteral("ActId <> ?"), kStockAccount);
}

// The opening-balance rows that match, in stored order.
QSqlQuery opBalRows(Connection& cn, const QString& columns, const SqlText::Where& w)
{
    return cn.exec(QStringLiteral("Select %1 from OpBal%2 order by OpBalId").arg(columns, w.sql()), w.params, kStep);
}

void insertSystemAccount(Connection& mst, AppState& st, long long actId, const QString& name, const QString& code)
{
    Transaction t(mst);
    mst.execute(
        SqlText::insert(QStringLiteral("ActMst"),
                        {QStringLiteral("ActId"), QStringLiteral("NewId"), QStringLiteral("OldId"),
                         QStringLiteral("ActName"), QStringLiteral("ActType"), QStringLiteral("ActGrpId"),
                         QStringLiteral("ActUsrCode1"), QStringLiteral("ActUsrCode2"), QStringLiteral("Mstts")}),
        {actId, st.gintNewId, st.gintOldId, name, QStringLiteral("ASST"), 19, code, 0, 0}, kStep);
    t.commit();
}

struct StoredRow {
    long long actId = 0;
    double opAmt = 0;
    QDate docDate;
};

QList<StoredRow> rowsOfCost(Connection& cn, AppState& st, long long costId)
{
    QList<StoredRow> out;
    QSqlQuery q =
        opBalRows(cn, QStringLiteral("ActId, OpAmt, DocDate"), yearRows(st).add(QStringLiteral("CostId = ?"), costId));
    while (q.next())
        out << StoredRow{q.value(0).toLongLong(), q.value(1).toDouble(), toDate(q.value(2))};
    return out;
}

void insertRow(Connection& cn, AppState& st, long long costId, long long actId, double opAmt, const QString& remark)
{
    const long long id = cn.nextKey(QStringLiteral("OpBal"), QStringLiteral("OpBalId"), kStep);
    cn.execute(SqlText::insert(QStringLiteral("OpBal"),
                               {QStringLiteral("OpBalId"), QStringLiteral("NewId"), QStringLiteral("OldId"),
                                QStringLiteral("LocId"), QStringLiteral("CostId"), QStringLiteral("UserId"),
                                QStringLiteral("SttsId"), QStringLiteral("DocPref"), QStringLiteral("DocNo"),
                                QStringLiteral("DocDate"), QStringLiteral("ActId"), QStringLiteral("OpAmt"),
                                QStringLiteral("OpRmk")}),
               {id, st.gintNewId, st.gintOldId, st.gintLocId, costId, st.gintUserId, st.gstrSttsId, QStringLiteral(""),
                0, st.gdtFrDate, actId, opAmt, SqlText::notNull(remark)},
               kStep);
}

BillWiseStep billWiseStep(AppState& st, long long actId, bool credit, double amount, long long file1Id,
                          const QString& stts)
{
    BillWiseStep b;
    b.actId = actId;
    b.svActEff = credit ? QStringLiteral("2") : QStringLiteral("1");
    b.actEff = credit ? QStringLiteral("1") : QStringLiteral("2");
    b.file1Id = file1Id;
    b.amount = amount;
    b.stts = stts;
    b.docDate = st.gdtFrDate;
    b.dueDate = QDate::currentDate();
    return b;
}

}  // namespace

void EnsureDifferenceAccount(AppState& st)
{
    Connection& mst = *st.gcnMst;
    if (mst.exists(QStringLiteral("Select ActId from ActMst where ActId = 13 And NewId = ?"), {st.gintNewId}, kStep))
        return;
    Transaction t(mst);
    mst.execute(SqlText::insert(QStringLiteral("ActMst"), kAccountColumns),
                {kDifferenceAccount, st.gintNewId, st.gintOldId, st.gintLocId,
                 QStringLiteral("OPENING BALANCE DIFFERENCE"), QStringLiteral(""), 19, QStringLiteral(""), 0, 0,
                 st.gintUserId},
                kStep);
    t.commit();
}

void EnsureSystemAccounts(AppState& st)
{
    Connection& mst = *st.gcnMst;
    if (!mst.exists(QStringLiteral("Select ActId from ActMst where ActId = 14"), {}, kStep))
        insertSystemAccount(mst, st, kStockAccount, QStringLiteral("Closing Stock Value"), QStringLiteral("CLSTK"));
    if (!mst.exists(QStringLiteral("Select ActId from ActMst where ActId = 13"), {}, kStep))
        insertSystemAccount(mst, st, kDifferenceAccount, QStringLiteral("Opening Balance Difference"),
                            QStringLiteral("OPBDIF"));
}

QStringList CostNames(AppState& st)
{
    QStringList out;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select CostName from CostMst where NewId "
                                                 "= ? And LocId = ? Order by CostName"),
                                  {st.gintNewId, st.gintLocId}, kStep);
    while (q.next())
        out << text(q.value(0));
    return out;
}

long long FindCostId(AppState& st, const QString& name)
{
    const QVariant v = st.gcnMst->value(QStringLiteral("Select CostId from CostMst where NewId = ? And LocId = ? "
                                                       "And upper(trim(CostName)) = ?"),
                                        {st.gintNewId, st.gintLocId, name.trimmed().toUpper()}, kStep);
    return qRound64(LibFun01::Val(v));
}

QList<Account> Accounts(AppState& st)
{
    QList<Account> out;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select ActId, ActName from ActMst where NewId = ? order by ActName"),
                                  {st.gintNewId}, kStep);
    while (q.next())
        out << Account{q.value(0).toLongLong(), text(q.value(1)), QString()};
    return out;
}

long long FindAccountByCode(AppState& st, const QString& code)
{
    const QVariant v = st.gcnMst->value(QStringLiteral("Select ActId from ActMst where NewId = ? And "
                                                       "upper(trim(ActUsrCode1)) = ? order by ActId"),
                                        {st.gintNewId, code.trimmed().toUpper()}, kStep);
    return qRound64(LibFun01::Val(v));
}

long long FindAccountByName(AppState& st, const QString& name)
{
    const QVariant v = st.gcnMst->value(QStringLiteral("Select ActId from ActMst where NewId = ? And "
                                                       "upper(trim(ActName)) = ? order by ActId"),
                                        {st.gintNewId, name.trimmed().toUpper()}, kStep);
    return qRound64(LibFun01::Val(v));
}

QString AccountCode(AppState& st, long long actId)
{
    return text(st.gcnMst->value(QStringLiteral("Select ActUsrCode1 from ActMst where ActId = ?"), {actId}, kStep));
}

QString AccountName(AppState& st, long long actId)
{
    return text(st.gcnMst->value(QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId}, kStep));
}

bool IsPartyLike(AppState& st, long long actId)
{
    return !MdlMisc::IsAccountOfGroupType(*st.gcnMst, actId, MdlMisc::kNoBillWiseGroupTypes);
}

QList<Row> StoredRows(AppState& st, long long costId)
{
    QList<Row> out;
    QSqlQuery q = opBalRows(*st.gcnYear, QStringLiteral("ActId, OpAmt, OpRmk"),
                            enteredRows(st).add(QStringLiteral("CostId = ?"), costId));
    while (q.next()) {
        Row r;
        r.actId = q.value(0).toLongLong();
        const double amt = q.value(1).toDouble();
        r.amount = std::abs(amt);
        r.credit = amt < 0;
        r.remark = text(q.value(2));
        r.hasAmount = r.hasSide = true;
        out << r;
    }
    q.finish();
    for (Row& r : out) {
        r.code = AccountCode(st, r.actId);
        r.name = AccountName(st, r.actId);
    }
    return out;
}

QString StoredStockValue(AppState& st, long long costId)
{
    const SqlText::Where w =
        yearRows(st).add(QStringLiteral("ActId = ?"), kStockAccount).add(QStringLiteral("CostId = ?"), costId);
    return amountText(st.gcnYear->value(QStringLiteral("Select Sum(OpAmt) from OpBal") + w.sql(), w.params, kStep));
}

QString OpeningStockValue(AppState& st)
{
    const SqlText::Where w = yearRows(st);
    return amountText(
        st.gcnYear->value(QStringLiteral("Select Sum(Qty * Rate) from OpStk") + w.sql(), w.params, kStep));
}

Totals CalcTotals(const QList<Row>& rows, const QString& stockText)
{
    Totals t;
    for (const Row& r : rows)
        (r.credit ? t.cr : t.dr) += r.amount;
    t.difference = LibFun01::RoundAmount(t.cr - (t.dr + LibFun01::Val(stockText)));
    return t;
}

BillWise::BillDoc OpeningItem(AppState& st, const BillWiseStep& b)
{
    return BillWise::DocItem(
        st, b.actId, b.svActEff,
        {BillWise::kOpeningDocId, QStringLiteral(""), 0, b.docDate, b.dueDate, b.file1Id, b.amount});
}

QList<BillWiseStep> BillWiseSteps(AppState& st, long long costId, const QList<Row>& rows)
{
    Connection& cn = *st.gcnYear;
    const long long rowCost = costId > 0 ? costId : 1;
    QList<BillWiseStep> steps;
    QSet<long long> partiesCleared;
    for (const StoredRow& old : rowsOfCost(cn, st, costId)) {
        if (!IsPartyLike(st, old.actId))
            continue;
        steps << billWiseStep(st, old.actId, old.opAmt < 0, std::abs(old.opAmt), -1, QStringLiteral("3"));
        partiesCleared.insert(old.actId);
    }
    for (const Row& r : rows)
        if (r.actId > 0 && IsPartyLike(st, r.actId))
            steps << billWiseStep(st, r.actId, r.credit, r.amount, 0, QStringLiteral("1"));

    // Opening items carry no cost centre, so removing a party's items also
    // removes those of its rows in other cost centres: they are made again.
    if (!partiesCleared.isEmpty()) {
        QSqlQuery q = opBalRows(
            cn, QStringLiteral("ActId, OpAmt"),
            enteredRows(st).add(QStringLiteral("CostId <> ?"), rowCost).add(QStringLiteral("CostId <> ?"), costId));
        while (q.next()) {
            const long long actId = q.value(0).toLongLong();
            const double opAmt = q.value(1).toDouble();
            if (partiesCleared.contains(actId))
                steps << billWiseStep(st, actId, opAmt < 0, std::abs(opAmt), 0, QStringLiteral("1"));
        }
    }
    return steps;
}

namespace {

// Writes one step on the year connection, inside the caller's transaction. A
// new item takes the settlement it was given onto the items as they are now.
void writeStep(AppState& st, const BillWiseStep& b, const std::optional<BillWise::Loaded>& settled)
{
    Connection& cn = *st.gcnYear;
    const BillWise::BillDoc d = OpeningItem(st, b);
    if (b.stts == QLatin1String("3")) {
        BillWise::DeleteDocumentItems(cn, d);
        return;
    }
    if (!settled)
        return;
    BillWise::Loaded fresh = BillWise::LoadPendingItems(*st.gcnMst, cn, d);
    if (!BillWise::CarrySettlement(*settled, fresh))
        throw DbError(DbError::Kind::Concurrency, kStep, QString(),
                      QStringLiteral("The party's bill-wise items changed while the opening items were settled."));
    if (BillWise::NeedsNegativeRewrite(fresh))
        BillWise::SaveNegative(*st.gcnMst, cn, d);
    else
        BillWise::SaveAdjustments(*st.gcnMst, cn, d, fresh);
}

}  // namespace

void Save(AppState& st, long long costId, const QList<Row>& rows, double difference, const QString& stockText,
          const Settle& settle)
{
    Connection& cn = *st.gcnYear;
    const long long rowCost = costId > 0 ? costId : 1;
    const QList<BillWiseStep> steps = BillWiseSteps(st, costId, rows);

    // The settlements first. Each new item is loaded as the books would stand
    // after the party's earlier steps, which are written and rolled back again
    // at once: no lock is held while the dialog waits for the user. Items of
    // one party never touch another party's, so only its own steps are needed.
    QList<std::optional<BillWise::Loaded>> settled(steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].stts != QLatin1String("1") || !settle)
            continue;
        BillWise::Loaded l;
        {
            Transaction t(cn);
            for (int j = 0; j < i; ++j)
                if (steps[j].actId == steps[i].actId)
                    writeStep(st, steps[j], settled[j]);
            l = BillWise::LoadPendingItems(*st.gcnMst, cn, OpeningItem(st, steps[i]));
            t.rollback();
        }
        if (settle(steps[i], l))
            settled[i] = l;
    }

    // Then everything in one transaction: a failure or a crash leaves the old
    // balances whole.
    Transaction t(cn);
    const QList<StoredRow> oldRows = rowsOfCost(cn, st, costId);
    for (const StoredRow& old : oldRows)
        LibFin01::UpdateAccount(old.actId, 0, 0, old.docDate, st.gintNewId, st.gintOldId, costId, 0, st.gintLocId,
                                QStringLiteral("3"), cn, std::abs(old.opAmt),
                                old.opAmt < 0 ? QStringLiteral("2") : QStringLiteral("1"));
    for (int i = 0; i < steps.size(); ++i)
        if (steps[i].stts == QLatin1String("3"))
            writeStep(st, steps[i], std::nullopt);
    const SqlText::Where cost = yearRows(st).add(QStringLiteral("CostId = ?"), costId);
    cn.execute(QStringLiteral("Delete from OpBal") + cost.sql(), cost.params, kStep);
    for (const Row& r : rows) {
        if (r.actId <= 0)
            continue;
        insertRow(cn, st, rowCost, r.actId, r.credit ? -r.amount : r.amount, r.remark);
        LibFin01::UpdateAccount(r.actId, 0, 0, QDate::currentDate(), st.gintNewId, st.gintOldId, rowCost, 0,
                                st.gintLocId, QStringLiteral("1"), cn, r.amount,
                                r.credit ? QStringLiteral("2") : QStringLiteral("1"));
    }
    for (int i = 0; i < steps.size(); ++i)
        if (steps[i].stts == QLatin1String("1"))
            writeStep(st, steps[i], settled[i]);
    if (difference != 0)
        insertRow(cn, st, costId, kDifferenceAccount, difference, QString());
    const double stock = LibFun01::Val(stockText);
    if (stock > 0)
        insertRow(cn, st, costId, kStockAccount, stock, QString());
    t.commit();
}

Msg::Box SaveErrorBox(const DbError& e)
{
    const QString title = QStringLiteral("Help message - Save bill after some time");
    if (e.isIntegrity() || e.isConcurrency())
        return {title,
                QStringLiteral("Either problem in connection to database OR Someone else on "
                               "network is working on "
                               "same bill OR same data. Please save this bill after some time. "),
                Msg::Icon::Information, Msg::Ok, Msg::Ok};
    if (e.kind() == DbError::Kind::NotOpen)
        return {title, QStringLiteral("Data not saved, try saving later on\n"), Msg::Icon::Information, Msg::Ok,
                Msg::Ok};
    return SaveFailureBox(QStringLiteral("Saving"), e);
}

void CopyAccountsToYear(AppState& st)
{
    LXUtil05::CopyTables(st, {QStringLiteral("ActGrpMst"), QStringLiteral("ActMst")}, QStringLiteral("Copy accounts"));
}

}  // namespace OpeningBalances
