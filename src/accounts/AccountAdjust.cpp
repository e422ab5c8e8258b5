/*
 * Settles a party's open debit items against its open credit items, takes such settlements back,
 * and rebuilds the items from the books. LoadPartyItems fills a State from AgA1 (items) and AgA2
 * (amounts adjusted against them), and the tick and amount functions change that State in memory.
 * The first unadjusted row ticked becomes the anchor, and ticked rows of the other side settle it.
 * CheckSettlement is meant to pass before PostSettlement writes. PostSettlement, RemoveAdjustments
 * and ResetPartyItems each write inside one transaction, and the first compares its amounts with
 * the database again because the State may be out of date.
 */
#include "accounts/AccountAdjust.h"

#include "accounts/BillWise.h"
#include "core/FurModTemp.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/SqlText.h"

#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>
#include <cmath>

namespace AccountAdjust {

namespace {

// Sums are rounded after each addition, so that the tests for zero and equality further down are
// not upset by binary remainders such as that of 0.1 + 0.2.
double amt2(double v) { return LibFun01::RoundAmount(v); }

// "ActGrpType NOT IN (?, ...)" of the group types that settle no bills, with
// the types bound after the caller's values.
QString notPartyTypes(QVariantList& params)
{
    // The constant holds the types quoted, as for literal SQL; bound values must not carry the
    // quotes. A list "'A','B'" gives the parameters A and B and two placeholders. As they are
    // appended to params, the clause has to stand after all the caller's own placeholders.
    const QStringList quoted = MdlMisc::kNoBillWiseGroupTypes.split(QLatin1Char(','));
    for (QString t : quoted)
        params << t.remove(QLatin1Char('\'')).trimmed();
    return QStringLiteral("ActGrpMst.ActGrpType NOT IN (") + SqlText::placeholders(quoted.size()) + QLatin1Char(')');
}

// Goes with prefixKey, which folds the bound value as this folds the column: " ab" and "AB" match,
// and a NULL column matches an empty prefix. A null QString would bind as SQL NULL, which equals
// nothing, hence notNull there.
const QString kPrefixMatch = QStringLiteral("upper(trim(coalesce(DocPref, ''))) = ?");

QString prefixKey(const QString& docPref) { return SqlText::notNull(docPref.trimmed().toUpper()); }

// What another workstation changed since the party was loaded.
DbError changedMeanwhile(const QString& step)
{
    // Thrown from PostSettlement before its commit is reached, so a settlement is not kept in
    // part.
    return DbError(DbError::Kind::Concurrency, step, QString(),
                   QStringLiteral("The party's bill-wise items were changed meanwhile."));
}

// Hands an adjustment's amount back to the document that made it: its own
// item at this location grows, or a new item dated and numbered like it.
void ReleaseAdjustment(Connection& yr, int newId, int locId, const BillWise::Adjustment& a)
{
    // Hands back the full adjusted amount but leaves the AgA2 row in place; the caller deletes it
    // in the same transaction.
    BillWise::HandBack(yr, a, a.adjAmt, LibFun01::Spaces(8) + a.ext, newId, locId,
                       QStringLiteral("Release adjustment"));
}

// A row from a query whose first columns are the id, DocDate, DocId, DocPref
// and DocNo.
ListRow listRow(const QSqlQuery& q)
{
    // The amounts are left to the caller, since the queries carry different ones from column 5 on.
    ListRow r;
    r.id = q.value(0).toLongLong();
    r.date = toDate(q.value(1));
    r.docId = q.value(2).toInt();
    r.docPref = SqlText::text(q.value(3));
    r.docNo = q.value(4).toLongLong();
    return r;
}

Side other(Side s) { return s == Side::Debit ? Side::Credit : Side::Debit; }

bool anyTicked(const QList<ListRow>& rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const ListRow& r) { return r.ticked; });
}

bool validRow(const QList<ListRow>& rows, int row) { return row >= 0 && row < rows.size(); }

}  // namespace

// --- texts

QString DocNoText(const ListRow& r) { return BillWise::DocNoText(r.docId, r.docPref, r.docNo); }

QString TypeText(const ListRow& r) { return FurModTemp::DocTypeCode(r.docId); }

// --- parties

QList<Party> Parties(Connection& mst, int newId)
{
    // newId comes first because its placeholder stands before those of the type list.
    QVariantList params{newId};
    const QString types = notPartyTypes(params);
    QSqlQuery q = mst.exec(QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst, ActGrpMst WHERE "
                                          "ActMst.NewId = ? AND ActMst.ActGrpId = ActGrpMst.ActGrpId AND ") +
                               types + QStringLiteral(" ORDER BY ActMst.ActName"),
                           params, QStringLiteral("LoadParties"));
    QList<Party> out;
    while (q.next())
        out << Party{q.value(0).toLongLong(), SqlText::text(q.value(1))};
    return out;
}

// Applies the group test of Parties to one account, without the NewId filter. A group whose type
// is NULL fails NOT IN in SQL, so its accounts do not count as parties.
bool IsParty(Connection& mst, long long actId)
{
    QVariantList params{actId};
    const QString types = notPartyTypes(params);
    return mst.exists(QStringLiteral("SELECT ActGrpMst.ActGrpId FROM ActMst, ActGrpMst WHERE ActMst.ActGrpId = "
                                     "ActGrpMst.ActGrpId AND ActMst.ActId = ? AND ") +
                          types,
                      params, QStringLiteral("Party group"));
}

// --- loading

State LoadPartyItems(Connection& yr, int newId, long long actId, QStringList* negatives)
{
    // An item's outstanding amount is its DocAmt less the sum of its adjustments. An item of 1,000
    // with 300 adjusted is listed twice: as pending with 700, and among the bills with amount 300
    // and oriAmt 1,000. Fully adjusted, it appears in the bills alone; with nothing adjusted, in
    // the pending list alone.
    State s;
    s.actId = actId;
    QSqlQuery q = yr.exec(QStringLiteral("SELECT a.AgA1Id, a.DocDate, a.DocId, a.DocPref, a.DocNo, a.ActEffect, "
                                         "a.DocAmt, (SELECT sum(b.AdjAmt) FROM AgA2 b WHERE b.NewId = ? AND "
                                         "b.AgA1Id = a.AgA1Id) FROM AgA1 a WHERE a.NewId = ? AND a.ActId = ? "
                                         "ORDER BY a.DocDate, a.AgA1Id"),
                          {newId, newId, actId}, QStringLiteral("LoadPartyItems"));
    while (q.next()) {
        ListRow r = listRow(q);
        const QString side = SqlText::text(q.value(5)).trimmed();
        const double docAmt = amt2(q.value(6).toDouble());
        const double adjusted = amt2(q.value(7).toDouble());
        const double outstanding = amt2(docAmt - adjusted);
        // More adjusted than the document is worth, say 1,200 against 1,000: the item goes into no
        // list, and is named to the caller if a list for such texts was passed.
        if (outstanding < 0) {
            if (negatives)
                *negatives << QStringLiteral("Negative differnce found for ") + r.docPref + QString::number(r.docNo);
            continue;
        }
        // ActEffect "1" is a debit and "2" a credit. The row is copied because r may still go into
        // the bills with other amounts.
        if (outstanding > 0 && (side == QLatin1String("1") || side == QLatin1String("2"))) {
            ListRow pending = r;
            pending.amount = pending.oriAmt = outstanding;
            (side == QLatin1String("1") ? s.debits : s.credits) << pending;
        }
        // Both values are rounded, so they differ exactly when something was adjusted. Here amount
        // is what a removal would free, not what is still open.
        if (outstanding != docAmt) {
            r.amount = adjusted;
            r.oriAmt = docAmt;
            s.bills << r;
        }
    }
    s.debitsEnabled = !s.debits.isEmpty();
    s.creditsEnabled = !s.credits.isEmpty();
    s.billsEnabled = !s.bills.isEmpty();
    return s;
}

// The row ids are AgA2Ids here, not AgA1Ids as in the other lists; RemoveAdjustments relies on
// that when it reads the ticked rows again.
QList<ListRow> AdjustmentDetail(Connection& yr, int newId, long long agA1Id)
{
    QList<ListRow> out;
    QSqlQuery q = yr.exec(QStringLiteral("SELECT AgA2Id, DocDate, DocId, DocPref, DocNo, AdjAmt FROM AgA2 WHERE "
                                         "NewId = ? AND AgA1Id = ? ORDER BY DocDate, AgA2Id"),
                          {newId, agA1Id}, QStringLiteral("LoadAdjustmentDetail"));
    while (q.next()) {
        ListRow r = listRow(q);
        r.amount = r.oriAmt = amt2(q.value(5).toDouble());
        out << r;
    }
    return out;
}

// billRow must be the row in s.bills whose adjustments are passed, because TickAdjustment later
// ticks that bill by this number.
void ShowDetail(State& s, int billRow, QList<ListRow> detail)
{
    s.detail = std::move(detail);
    s.detailBill = billRow;
    s.detailEnabled = !s.detail.isEmpty();
}

// --- edit state

void ClearEditState(State& s)
{
    // s.anchor keeps its old number, which does no harm: with both anchor flags off AnchorSide
    // gives false and the number is not used. Ticks and enabled flags are left alone too.
    s.editRow = -1;
    s.debitAnchor = s.creditAnchor = s.removeBills = s.removeAdjustments = false;
}

QList<ListRow>& ListOf(State& s, Side side) { return side == Side::Debit ? s.debits : s.credits; }

const QList<ListRow>& ListOf(const State& s, Side side) { return side == Side::Debit ? s.debits : s.credits; }

bool AnchorSide(const State& s, Side* side)
{
    // On false, *side is not written. Callers pass an uninitialised variable, so they have to test
    // the result before they read it.
    if (!s.debitAnchor && !s.creditAnchor)
        return false;
    *side = s.debitAnchor ? Side::Debit : Side::Credit;
    return true;
}

// Adds up all rows, ticked or not, unlike the sums in the settlement checks.
double Total(const QList<ListRow>& rows)
{
    double sum = 0;
    for (const ListRow& r : rows)
        sum = amt2(sum + r.amount);
    return sum;
}

// The first tick picks the anchor: ticking debit row 2 sets anchor to 2, locks the debit list and
// opens the credit list for the rows that settle it. Once there is an anchor, and on unticking,
// only the row's mark changes.
void TickUnadjusted(State& s, Side side, int row, bool on)
{
    QList<ListRow>& rows = ListOf(s, side);
    if (!validRow(rows, row))
        return;
    rows[row].ticked = on;
    Side anchorSide;
    if (!on || AnchorSide(s, &anchorSide))
        return;
    s.anchor = row;
    (side == Side::Debit ? s.debitsEnabled : s.creditsEnabled) = false;
    (side == Side::Debit ? s.creditsEnabled : s.debitsEnabled) = true;
    s.billsEnabled = s.detailEnabled = false;
    // Enabled although nothing is ticked on the other side yet; CheckSettlement refuses that case.
    s.adjustEnabled = true;
    (side == Side::Debit ? s.debitAnchor : s.creditAnchor) = true;
}

// Several bills can be ticked for removal, and the flags follow whether one is still ticked.
void TickBill(State& s, int row, bool on)
{
    if (!validRow(s.bills, row))
        return;
    s.bills[row].ticked = on;
    s.removeBills = anyTicked(s.bills);
    s.removeEnabled = s.removeBills;
}

// Ticking a single adjustment switches to removing adjustments: the other lists are locked, so
// that this cannot be mixed with a settlement or with the removal of whole bills.
void TickAdjustment(State& s, int row, bool on)
{
    if (!validRow(s.detail, row))
        return;
    s.detail[row].ticked = on;
    if (!anyTicked(s.detail)) {
        s.removeEnabled = false;
        return;
    }
    s.removeAdjustments = true;
    s.removeEnabled = true;
    s.debitsEnabled = s.creditsEnabled = s.billsEnabled = false;
    // Leaves just the bill that the shown detail belongs to ticked.
    for (int i = 0; i < s.bills.size(); ++i)
        s.bills[i].ticked = i == s.detailBill;
    // removeBills has to go off, as the bill was ticked just above: otherwise RemoveAdjustments
    // would release all of that bill's adjustments instead of the ticked ones.
    s.debitAnchor = s.creditAnchor = s.removeBills = false;
}

// The anchor's own amount is fixed; what can be typed is how much each ticked row of the other
// side contributes. The order of the tests matters, as anchorSide is set only when AnchorSide
// gives true.
bool CanEditAmount(const State& s, Side side, int row)
{
    Side anchorSide;
    const QList<ListRow>& rows = ListOf(s, side);
    return AnchorSide(s, &anchorSide) && anchorSide == other(side) && validRow(rows, row) && rows[row].ticked;
}

// An empty text means no objection, which is also the answer for a row that does not exist.
// s.anchor is taken as a row of the other side without a check of the anchor flags, so
// CanEditAmount should hold first.
QString CheckTypedAmount(const State& s, Side side, int row, double typed)
{
    const QList<ListRow>& rows = ListOf(s, side);
    const QList<ListRow>& anchors = ListOf(s, other(side));
    if (!validRow(rows, row) || !validRow(anchors, s.anchor))
        return {};
    typed = amt2(typed);
    // Tested after rounding, so an amount that rounds to zero is refused as well.
    if (typed == 0)
        return QStringLiteral("Amount can not be zero.");
    // The limit is oriAmt, the outstanding amount as loaded, and not the current amount, so a
    // figure lowered earlier can be raised again.
    if (typed > rows[row].oriAmt)
        return QStringLiteral("Amount can not be more than original amount.");
    // The typed amount stands in for the row's stored one. With an anchor of 1,000 and another
    // ticked row of 600, typing 500 gives 1,100 and is refused, while 400 just fits.
    double sum = typed;
    for (int i = 0; i < rows.size(); ++i)
        if (i != row && rows[i].ticked)
            sum = amt2(sum + rows[i].amount);
    if (sum > anchors[s.anchor].amount)
        return side == Side::Credit ? QStringLiteral("Total Amount can not be more than selected Adjusted Dr amount.")
                                    : QStringLiteral("Total Amount can not be more than selected Adjusted Cr amount.");
    return {};
}

// Stores without checking; CheckTypedAmount is the check to make before. oriAmt stays as it was
// and goes on serving as the limit.
void SetAmount(State& s, Side side, int row, double amount)
{
    QList<ListRow>& rows = ListOf(s, side);
    if (validRow(rows, row))
        rows[row].amount = amt2(amount);
}

// --- settling

QString CheckSettlement(const State& s)
{
    // An empty result means the settlement can be posted. It needs a valid anchor and at least one
    // ticked row on the other side.
    const QString nothing = QStringLiteral("You have not selected any record for adjustment.");
    Side anchorSide;
    if (!AnchorSide(s, &anchorSide) || !validRow(ListOf(s, anchorSide), s.anchor))
        return nothing;
    const QList<ListRow>& settled = ListOf(s, other(anchorSide));
    if (!anyTicked(settled))
        return nothing;
    double total = 0;
    for (const ListRow& r : settled)
        if (r.ticked)
            total = amt2(total + r.amount);
    // Less than the anchor is allowed: credits of 400 and 500 against a debit of 1,000 leave 100
    // of it open.
    if (total > ListOf(s, anchorSide)[s.anchor].amount)
        return anchorSide == Side::Credit ? QStringLiteral("Total of Dr amount is more than Adjusted Cr Amount.")
                                          : QStringLiteral("Total of Cr amount is more than Adjusted Dr Amount.");
    return {};
}

// Each settled item becomes an AgA2 row under the anchor, and its own AgA1 row shrinks by the same
// amount. A credit of 400 settled by 250 against a debit of 1,000 adds an adjustment of 250 to the
// debit and leaves the credit at 150. The anchor's DocAmt is not touched; its outstanding amount
// falls through the new adjustment. Without a valid anchor nothing is written.
void PostSettlement(Connection& yr, int newId, int locId, const State& s)
{
    Side anchorSide;
    if (!AnchorSide(s, &anchorSide) || !validRow(ListOf(s, anchorSide), s.anchor))
        return;
    const QString step = QStringLiteral("Adjust");
    const ListRow& anchor = ListOf(s, anchorSide)[s.anchor];
    // The settled items are of the other side: debit items ("1") settle a
    // credit anchor and credit items ("2") a debit one.
    const QString effect = anchorSide == Side::Credit ? QStringLiteral("1") : QStringLiteral("2");
    QList<ListRow> settled;
    double total = 0;
    for (const ListRow& r : ListOf(s, other(anchorSide)))
        if (r.ticked) {
            settled << r;
            total = amt2(total + r.amount);
        }

    Transaction tx(yr);
    // The amounts in s date from loading. The anchor must still exist and have the whole total
    // open, or more would be adjusted against it than it is worth.
    if (!yr.exists(QStringLiteral("SELECT AgA1Id FROM AgA1 WHERE AgA1Id = ?"), {anchor.id}, step) ||
        BillWise::Outstanding(yr, newId, anchor.id) < total)
        throw changedMeanwhile(step);
    for (const ListRow& r : settled) {
        // Read afresh, since a ListRow lacks the due date, the voucher, the group and the account
        // that the adjustment has to keep for a later release.
        QSqlQuery q = yr.exec(QStringLiteral("SELECT OldId, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, GrpId, "
                                             "ActId, DocAmt FROM AgA1 WHERE AgA1Id = ?"),
                              {r.id}, step);
        if (!q.next())
            throw changedMeanwhile(step);
        const int oldId = q.value(0).toInt();
        const int docId = q.value(1).toInt();
        const QString docPref = SqlText::text(q.value(2));
        const long long docNo = q.value(3).toLongLong();
        const QVariantList doc{docId,
                               SqlText::notNull(docPref),
                               docNo,
                               toDate(q.value(4)),
                               toDate(q.value(5)),
                               q.value(6).toLongLong(),
                               q.value(7).toLongLong(),
                               q.value(8).toLongLong()};
        const double docAmt = q.value(9).toDouble();
        q.finish();
        // Not the same as testing docAmt: the item may itself have been an anchor and carry
        // adjustments of its own.
        if (BillWise::Outstanding(yr, newId, r.id) < amt2(r.amount))
            throw changedMeanwhile(step);

        // An earlier part settlement of the same document against this anchor is added to instead
        // of getting a second row: 100 before and 150 now make one row of 250. The prefix is bound
        // after DocNo because kPrefixMatch follows it in the text.
        QSqlQuery found = yr.exec(QStringLiteral("SELECT AgA2Id, AdjAmt FROM AgA2 WHERE NewId = ? AND AgA1Id = ? AND "
                                                 "DocId = ? AND DocNo = ? AND ") +
                                      kPrefixMatch + QStringLiteral(" AND ActEffect = ? ORDER BY AgA2Id"),
                                  {newId, anchor.id, docId, docNo, prefixKey(docPref), effect}, step);
        // Columns and docValues pair up by position. AdjAmt comes last and has no value in
        // docValues, because each branch below appends its own: the new sum or the plain amount.
        const QStringList docColumns{QStringLiteral("AgA1Id"),  QStringLiteral("LocId"),     QStringLiteral("DocId"),
                                     QStringLiteral("DocPref"), QStringLiteral("DocNo"),     QStringLiteral("DocDate"),
                                     QStringLiteral("DueDate"), QStringLiteral("File1Id"),   QStringLiteral("GrpId"),
                                     QStringLiteral("ActId"),   QStringLiteral("ActEffect"), QStringLiteral("AgA2Ext"),
                                     QStringLiteral("AdjAmt")};
        const QVariantList docValues = QVariantList{anchor.id, locId} + doc + QVariantList{effect, QStringLiteral("")};
        if (found.next()) {
            const long long agA2Id = found.value(0).toLongLong();
            const double adjAmt = found.value(1).toDouble();
            found.finish();
            // The key goes last in the values, behind the column values, for the WHERE clause.
            yr.execute(SqlText::update(QStringLiteral("AgA2"), docColumns, QStringLiteral("AgA2Id")),
                       docValues + QVariantList{amt2(adjAmt + r.amount), agA2Id}, step);
        } else {
            found.finish();
            // The values after docValues follow the order AdjAmt, AgA2Id, NewId, OldId, DocAmt.
            // DocAmt gets the anchor's amount from the State, which was loaded as its outstanding
            // amount.
            yr.execute(SqlText::insert(QStringLiteral("AgA2"),
                                       docColumns + QStringList{QStringLiteral("AgA2Id"), QStringLiteral("NewId"),
                                                                QStringLiteral("OldId"), QStringLiteral("DocAmt")}),
                       docValues + QVariantList{amt2(r.amount),
                                                yr.nextKey(QStringLiteral("AgA2"), QStringLiteral("AgA2Id"), step),
                                                newId, oldId, anchor.amount},
                       step);
        }
        // An item of 1,000 with 300 adjusted against it can give 700; its DocAmt then falls to 300
        // and the row stays to carry those adjustments. LoadPartyItems finds nothing outstanding
        // on it and lists it among the bills only. A row that comes down to zero is deleted.
        const double rest = amt2(docAmt - r.amount);
        if (rest == 0)
            yr.execute(QStringLiteral("DELETE FROM AgA1 WHERE AgA1Id = ?"), {r.id}, step);
        else
            yr.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"), {rest, r.id}, step);
    }
    tx.commit();
}

// Undoes settlements either for whole ticked bills or for ticked rows of the shown detail,
// depending on the flags the tick functions set. Each amount is handed back to its document and
// the AgA2 row deleted in one transaction, so that an amount is neither lost nor counted twice if
// a step fails.
void RemoveAdjustments(Connection& yr, int newId, int locId, const State& s)
{
    const QString step = QStringLiteral("Remove");
    Transaction tx(yr);
    if (s.removeBills)
        for (const ListRow& bill : s.bills) {
            if (!bill.ticked)
                continue;
            for (const BillWise::Adjustment& a : BillWise::ReadAdjustments(yr, BillWise::AdjustmentsOf::Item, bill.id))
                ReleaseAdjustment(yr, newId, locId, a);
            // The bill's own AgA1 row stays; without adjustments its full DocAmt is outstanding
            // again.
            yr.execute(QStringLiteral("DELETE FROM AgA2 WHERE AgA1Id = ?"), {bill.id}, step);
        }
    if (s.removeAdjustments)
        for (const ListRow& adj : s.detail) {
            if (!adj.ticked)
                continue;
            // One removed meanwhile was released by whoever removed it.
            for (const BillWise::Adjustment& a : BillWise::ReadAdjustments(yr, BillWise::AdjustmentsOf::Id, adj.id)) {
                ReleaseAdjustment(yr, newId, locId, a);
                yr.execute(QStringLiteral("DELETE FROM AgA2 WHERE AgA2Id = ?"), {a.agA2Id}, step);
            }
        }
    tx.commit();
}

// --- reset

namespace {

// A voucher line (or header) that posts to the party.
struct Posting : VoucherRef {
    // Filled from the voucher's header or from one of its lines, whichever posts to the party.
    long long grpId = 0;
    long long actId = 0;
    QString actEffect;
    double amt = 0;
    QString docRmk;
};

// The trade document's date plus its due days, else the day of the reset.
QDate dueDateOf(Connection& yr, int newId, const Posting& p, const QDate& today)
{
    // A document of 10 April with 30 due days falls due on 10 May. Vouchers with no matching SP
    // row get today.
    QSqlQuery q = yr.exec(QStringLiteral("SELECT DocDate, DueDays FROM SP WHERE DocId = ? AND DocNo = ? AND "
                                         "DocPref = ? AND NewId = ?"),
                          {p.docId, p.docNo, SqlText::notNull(p.docPref), newId}, QStringLiteral("Due date"));
    if (!q.next())
        return today;
    return toDate(q.value(0)).addDays(qint64(LibFun01::Val(q.value(1))));
}

}  // namespace

// Deletes the party's items and adjustments for the year and writes the items anew from the
// opening balances and vouchers. Settlements made by hand go with the AgA2 rows. The deletes and
// inserts share one transaction, so the old items are given up only when the new ones are
// complete.
void ResetPartyItems(Connection& yr, Connection& mst, const ResetArgs& a)
{
    const QString step = QStringLiteral("ResetPartyItems");
    const long long grpId = BillWise::PartyGroup(mst, a.actId);
    Transaction tx(yr);
    yr.execute(QStringLiteral("DELETE FROM AgA1 WHERE NewId = ? AND ActId = ?"), {a.newId, a.actId}, step);
    yr.execute(QStringLiteral("DELETE FROM AgA2 WHERE NewId = ? AND ActId = ?"), {a.newId, a.actId}, step);

    // One Item serves both loops. What is set here holds throughout; all that varies must be
    // assigned in each pass, or it would keep the value of the item before.
    BillWise::Item item;
    item.newId = a.newId;
    item.oldId = a.oldId;
    item.locId = a.locId;
    item.actId = a.actId;

    // Each cost centre's opening amount is an opening item of its own, as the
    // opening-balance window writes them.
    QList<QPair<double, QString>> openings;
    QSqlQuery op = yr.exec(QStringLiteral("SELECT OpAmt, OpRmk FROM OpBal WHERE NewId = ? AND OldId = ? AND "
                                          "ActId = ? ORDER BY OpBalId"),
                           {a.newId, a.oldId, a.actId}, step);
    while (op.next())
        openings.append({amt2(op.value(0).toDouble()), SqlText::text(op.value(1))});
    // The rows were gathered in a list so that the query is finished before AddItem writes through
    // the same connection. The vouchers below are handled in the same way.
    op.finish();
    for (const auto& [opAmt, opRmk] : openings) {
        if (opAmt == 0)
            continue;
        item.docId = BillWise::kOpeningDocId;
        // An opening belongs to no voucher, so voucher and number are zero, and the group comes
        // from the account master instead of a posting.
        item.file1Id = 0;
        item.docPref = QString();
        item.docNo = 0;
        item.docDate = item.dueDate = a.yearStart;
        item.grpId = grpId;
        // The sign becomes the side and the amount is stored positive: an opening of -500 is a
        // credit item ("2") of 500.
        item.actEffect = opAmt < 0 ? QStringLiteral("2") : QStringLiteral("1");
        item.docAmt = std::abs(opAmt);
        item.docRmk = opRmk.left(50);
        BillWise::AddItem(yr, item, a.today);
    }

    // A voucher posts to the party on its lines, or on its header (the
    // party's own bills): one item per line, or one per voucher.
    QList<Posting> postings;
    // The join gives one row for each voucher line, with the header repeated on each. Lines of
    // other accounts come along when the header is the party's.
    QSqlQuery v = yr.exec(QStringLiteral("SELECT File1.File1Id, File1.DocId, File1.DocPref, File1.DocNo, "
                                         "File1.DocDate, File1.DocAmt, File1.GrpId, File1.ActId, File1.ActEffect, "
                                         "File1.DocRmk, File2.GrpId, File2.ActId, File2.ActEffect, File2.Amt, "
                                         "File2.DocRmk FROM File1, File2 WHERE File1.File1Id = File2.File1Id AND "
                                         "File1.NewId = ? AND (File1.ActId = ? OR File2.ActId = ?) "
                                         "ORDER BY File1.DocDate, File1.File1Id, File2.File2Id"),
                          {a.newId, a.actId, a.actId}, step);
    // A bill of three lines with the party on its header comes back three times; the first row
    // takes the header's DocAmt and the other two are skipped. Without this the bill would be
    // entered three times over.
    QList<long long> headersDone;
    while (v.next()) {
        Posting p;
        p.file1Id = v.value(0).toLongLong();
        p.docId = int(LibFun01::Val(v.value(1)));
        p.docPref = SqlText::text(v.value(2));
        p.docNo = v.value(3).toLongLong();
        p.docDate = toDate(v.value(4));
        // The header takes precedence: if it posts to the party, the amounts of the lines are not
        // used, even where a line names the party too.
        const bool header = v.value(7).toLongLong() == a.actId;
        if (header && headersDone.contains(p.file1Id))
            continue;
        // The header's DocAmt, GrpId, ActId, ActEffect and DocRmk, else the line's.
        p.amt = amt2(v.value(header ? 5 : 13).toDouble());
        p.grpId = v.value(header ? 6 : 10).toLongLong();
        p.actId = v.value(header ? 7 : 11).toLongLong();
        p.actEffect = SqlText::text(v.value(header ? 8 : 12));
        p.docRmk = SqlText::text(v.value(header ? 9 : 14));
        if (header)
            headersDone << p.file1Id;
        postings << p;
    }
    v.finish();
    for (const Posting& p : postings) {
        if (p.amt == 0)
            continue;
        // Copies just the document reference through the shared base. The voucher id and the
        // remaining fields are set one by one, since item still holds those of the posting before.
        static_cast<DocRef&>(item) = p;
        item.file1Id = p.file1Id;
        item.dueDate = dueDateOf(yr, a.newId, p, a.today);
        item.grpId = p.grpId;
        item.actId = p.actId;
        item.actEffect = p.actEffect;
        item.docAmt = p.amt;
        item.docRmk = p.docRmk.left(50);
        BillWise::AddItem(yr, item, a.today);
    }
    tx.commit();
}

}  // namespace AccountAdjust
