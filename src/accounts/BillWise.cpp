#include "accounts/BillWise.h"

#include "core/KeptRead.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/SqlText.h"
#include "printing/mdlTextPrint.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

namespace BillWise {

namespace {

double round2(double v) { return LibFun01::RoundAmount(v); }

const QString kGiveBack = QStringLiteral("Give back adjusted amount");

// An empty text that binds as '' rather than Null, so opening items (empty
// prefix) match on both back ends.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// A document's rows: company, location, kind, prefix (trimmed, any case),
// number and party; with a side, only that side's rows.
struct DocMatch {
    QString where;
    QVariantList params;
};

DocMatch docMatch(int newId, int locId, int docId, const QString& docPref, long long docNo, long long actId,
                  const QString& side = QString())
{
    DocMatch m;
    m.where = QStringLiteral("NewId = ? AND LocId = ? AND DocId = ? AND "
                             "upper(trim(coalesce(DocPref, ''))) = ? "
                             "AND DocNo = ? AND ActId = ?");
    m.params = {newId, locId, docId, text(docPref.trimmed().toUpper()), docNo, actId};
    if (!side.isNull()) {
        m.where += QStringLiteral(" AND ActEffect = ?");
        m.params << text(side.trimmed());
    }
    return m;
}

DocMatch docMatch(const BillDoc& d, bool ownSide)
{
    return docMatch(d.newId, d.locId, d.docId, d.docPref, d.docNo, d.actId, ownSide ? text(d.svActEff) : QString());
}

// First item of a document and side; 0 when none.
long long firstItem(Connection& cn, const DocMatch& m)
{
    return cn
        .value(QStringLiteral("SELECT AgA1Id FROM AgA1 WHERE ") + m.where + QStringLiteral(" ORDER BY AgA1Id"),
               m.params, QStringLiteral("Find bill-wise item"))
        .toLongLong();
}

// An item read from its first columns: AgA1Id, DocDate, DocId, DocPref,
// DocNo and ActEffect.
PendingItem itemOf(const QSqlQuery& q)
{
    PendingItem p;
    p.agA1Id = q.value(0).toLongLong();
    p.docDate = toDate(q.value(1));
    p.docId = q.value(2).toInt();
    p.docPref = q.value(3).toString();
    p.docNo = q.value(4).toLongLong();
    p.actEffect = q.value(5).toString();
    return p;
}

QList<PendingItem> readPending(Connection& cn, int newId, long long actId, const QString& actEff)
{
    QList<PendingItem> out;
    KeptRead::EachRow(cn,
                      QStringLiteral("SELECT a.AgA1Id, a.DocDate, a.DocId, a.DocPref, a.DocNo, "
                                     "a.ActEffect, a.DocAmt, "
                                     "(SELECT sum(b.AdjAmt) FROM AgA2 b WHERE b.NewId = a.NewId AND "
                                     "b.AgA1Id = a.AgA1Id) "
                                     "FROM AgA1 a WHERE a.ActId = ? AND a.ActEffect = ? AND a.NewId = ? "
                                     "ORDER BY a.DocDate, a.AgA1Id"),
                      {actId, text(actEff), newId}, QStringLiteral("Read pending bill-wise items"),
                      [&](const QSqlQuery& q) {
                          PendingItem p = itemOf(q);
                          p.outstanding = round2(q.value(6).toDouble() - q.value(7).toDouble());
                          if (p.outstanding > 0)
                              out.append(p);
                      });
    return out;
}

// Another workstation may have settled an item since the dialog loaded it.
// The items the rows settle are locked (a no-op update holds their rows on
// the server) and what is left on each read again, all at once, so that no
// save settles one beyond its amount; only those items are read. Gives the
// adjustments of the rows that are stored, by id, with their item.
QHash<long long, long long> checkStillOpen(Connection& cn, int newId, const QList<AdjRow>& rows)
{
    const QString step = QStringLiteral("Saving bill wise");
    QList<long long> items, adjustments;
    for (const AdjRow& r : rows) {
        if (r.adjusted <= 0)
            continue;
        if (!items.contains(r.agA1Id))
            items << r.agA1Id;
        if (r.agA2Id > 0 && !adjustments.contains(r.agA2Id))
            adjustments << r.agA2Id;
    }
    const bool server = cn.isServer();
    struct Left {
        double docAmt = 0, adjusted = 0;
    };
    QHash<long long, Left> open;
    SqlText::inSlices(items, server, [&](const QList<long long>& ids) {
        SqlText::Where w;
        w.addIds(QStringLiteral("AgA1Id"), ids, server);
        cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = DocAmt") + w.sql(), w.params, step);
        SqlText::Where a;
        a.addIds(QStringLiteral("a.AgA1Id"), ids, server);
        QSqlQuery q = cn.exec(QStringLiteral("SELECT a.AgA1Id, a.DocAmt, (SELECT sum(b.AdjAmt) FROM AgA2 b WHERE "
                                             "b.NewId = ? AND b.AgA1Id = a.AgA1Id) FROM AgA1 a") +
                                  a.sql(),
                              QVariantList{newId} + a.params, step);
        while (q.next())
            open.insert(q.value(0).toLongLong(), {q.value(1).toDouble(), q.value(2).toDouble()});
    });
    struct Stored {
        long long agA1Id = 0;
        double adjAmt = 0;
    };
    QHash<long long, Stored> stored;
    SqlText::inSlices(adjustments, server, [&](const QList<long long>& ids) {
        SqlText::Where w;
        w.addIds(QStringLiteral("AgA2Id"), ids, server);
        QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA2Id, AgA1Id, AdjAmt FROM AgA2") + w.sql(), w.params, step);
        while (q.next())
            stored.insert(q.value(0).toLongLong(), {q.value(1).toLongLong(), q.value(2).toDouble()});
    });
    for (const AdjRow& r : rows) {
        if (r.adjusted <= 0)
            continue;
        double left = 0;
        if (const auto it = open.constFind(r.agA1Id); it != open.cend()) {
            const auto mine = stored.constFind(r.agA2Id);
            const double own = mine != stored.cend() && mine->agA1Id == r.agA1Id ? mine->adjAmt : 0;
            left = round2(it->docAmt - it->adjusted + own);
        }
        if (round2(r.adjusted - left) > 0)
            throw DbError(DbError::Kind::Concurrency, step, QString(),
                          QStringLiteral("Only %1 is left to adjust on %2 of %3.")
                              .arg(LibFun01::FormatAmount(left),
                                   r.docId == kOpeningDocId ? QStringLiteral("the opening balance")
                                                            : DocNoText(r.docId, r.docPref, r.docNo),
                                   r.docDate.toString(QStringLiteral("dd-MM-yyyy"))));
    }
    QHash<long long, long long> out;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        out.insert(it.key(), it->agA1Id);
    return out;
}

// Whether two rows name the same item (or adjustment): each then sees what
// the rows before it wrote, so they are checked one at a time.
bool sharesItems(const QList<AdjRow>& rows)
{
    QSet<long long> items, adjustments;
    for (const AdjRow& r : rows) {
        if (r.adjusted == 0 && r.agA2Id == 0)
            continue;
        if (items.contains(r.agA1Id) || (r.agA2Id != 0 && adjustments.contains(r.agA2Id)))
            return true;
        items.insert(r.agA1Id);
        if (r.agA2Id != 0)
            adjustments.insert(r.agA2Id);
    }
    return false;
}

AdjRow rowOf(const PendingItem& p)
{
    AdjRow r;
    static_cast<DocRef&>(r) = p;
    r.agA1Id = p.agA1Id;
    r.actEffect = p.actEffect;
    r.amount = p.outstanding;
    return r;
}

}  // namespace

long long AddItem(Connection& cn, const Item& i, const QDate& today, SaveKeys* keys)
{
    static const QString sql = SqlText::insert(
        QStringLiteral("AgA1"),
        {QStringLiteral("AgA1Id"),  QStringLiteral("NewId"),     QStringLiteral("OldId"),   QStringLiteral("LocId"),
         QStringLiteral("DocId"),   QStringLiteral("File1Id"),   QStringLiteral("DocPref"), QStringLiteral("DocNo"),
         QStringLiteral("DocDate"), QStringLiteral("DueDate"),   QStringLiteral("DocAmt"),  QStringLiteral("GrpId"),
         QStringLiteral("ActId"),   QStringLiteral("ActEffect"), QStringLiteral("DocRmk"),  QStringLiteral("AgA1Ext"),
         QStringLiteral("MOut"),    QStringLiteral("WID"),       QStringLiteral("EDT"),     QStringLiteral("MDT"),
         QStringLiteral("LocIdD"),  QStringLiteral("LocIdS")});
    const QString step = QStringLiteral("Add bill-wise item");
    const long long id = keys ? keys->take(QStringLiteral("AgA1"), QStringLiteral("AgA1Id"))
                              : cn.nextKey(QStringLiteral("AgA1"), QStringLiteral("AgA1Id"), step);
    cn.execute(sql,
               {id,
                i.newId,
                i.oldId,
                i.locId,
                i.docId,
                i.file1Id,
                text(i.docPref),
                i.docNo,
                i.docDate,
                i.dueDate,
                round2(i.docAmt),
                i.grpId,
                i.actId,
                text(i.actEffect),
                text(i.docRmk),
                text(i.ext),
                0,
                0,
                today,
                today,
                0,
                0},
               step);
    return id;
}

QList<Adjustment> ReadAdjustments(Connection& cn, AdjustmentsOf of, long long id)
{
    QList<Adjustment> out;
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                               "DueDate, File1Id, GrpId, ActId, ActEffect, AdjAmt, AgA2Ext FROM AgA2 WHERE ") +
                    (of == AdjustmentsOf::Item ? QStringLiteral("AgA1Id") : QStringLiteral("AgA2Id")) +
                    QStringLiteral(" = ? ORDER BY AgA2Id"),
                {id}, QStringLiteral("Read adjustments"));
    while (q.next()) {
        Adjustment a;
        a.agA2Id = q.value(0).toLongLong();
        a.agA1Id = q.value(1).toLongLong();
        a.newId = q.value(2).toInt();
        a.oldId = q.value(3).toInt();
        a.locId = q.value(4).toInt();
        a.docId = q.value(5).toInt();
        a.docPref = SqlText::text(q.value(6));
        a.docNo = q.value(7).toLongLong();
        a.docDate = toDate(q.value(8));
        a.dueDate = toDate(q.value(9));
        a.file1Id = q.value(10).toLongLong();
        a.grpId = q.value(11).toLongLong();
        a.actId = q.value(12).toLongLong();
        a.actEffect = SqlText::text(q.value(13));
        a.adjAmt = q.value(14).toDouble();
        a.ext = SqlText::text(q.value(15));
        out.append(a);
    }
    return out;
}

void HandBack(Connection& cn, const Adjustment& a, double amount, const QString& ext, int newId, int locId,
              const QString& step)
{
    const DocMatch m = docMatch(newId, locId, a.docId, a.docPref, a.docNo, a.actId, text(a.actEffect));
    if (!RaiseFirstItem(cn, m.where, m.params, amount, step))
        AddItem(cn, ItemOf(a, amount, ext, newId, locId));
}

bool RaiseFirstItem(Connection& cn, const QString& where, const QVariantList& params, double amount,
                    const QString& step)
{
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT AgA1Id, DocAmt FROM AgA1 WHERE ") + where + QStringLiteral(" ORDER BY AgA1Id"),
                params, step);
    if (!q.next())
        return false;
    const long long id = q.value(0).toLongLong();
    const double old = q.value(1).toDouble();
    q.finish();
    cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"), {round2(old + amount), id}, step);
    return true;
}

namespace {

// The item of a document as a BillDoc or an Adjustment names it, in its
// company, year and location.
Item itemOfDoc(const PartyDoc& d, double docAmt, long long grpId, const QString& actEffect, const QString& ext)
{
    Item i;
    static_cast<PartyDoc&>(i) = d;
    i.docAmt = docAmt;
    i.grpId = grpId;
    i.actEffect = actEffect;
    i.ext = ext;
    return i;
}

}  // namespace

Item OwnItem(const BillDoc& d, double docAmt, long long grpId, const QString& ext)
{
    return itemOfDoc(d, docAmt, grpId, d.svActEff, ext);
}

Item ItemOf(const Adjustment& a, double amount, const QString& ext, int newId, int locId)
{
    Item i = itemOfDoc(a, amount, a.grpId, a.actEffect, ext);
    i.newId = newId;
    i.locId = locId;
    return i;
}

QString DrCr(const QString& actEffect)
{
    return actEffect.trimmed() == QLatin1String("1") ? QStringLiteral("Dr") : QStringLiteral("Cr");
}

QString DocNoText(int docId, const QString& docPref, long long docNo)
{
    return docId == kOpeningDocId ? QString() : docPref + QString::number(docNo);
}

QString Fit8(const QString& s) { return mdlTextPrint::KvSpcmnge(8, s.left(8).trimmed(), mdlTextPrint::kLeft); }

double AdjustedSum(Connection& cn, int newId, long long agA1Id)
{
    return cn
        .value(QStringLiteral("SELECT sum(AdjAmt) FROM AgA2 WHERE NewId = ? AND AgA1Id = ?"), {newId, agA1Id},
               QStringLiteral("Adjusted sum of an item"))
        .toDouble();
}

double Outstanding(Connection& cn, int newId, long long agA1Id)
{
    const double amt = cn.value(QStringLiteral("SELECT DocAmt FROM AgA1 WHERE AgA1Id = ?"), {agA1Id},
                                QStringLiteral("Read bill-wise item"))
                           .toDouble();
    return round2(amt - AdjustedSum(cn, newId, agA1Id));
}

long long PartyGroup(Connection& mst, long long actId)
{
    return mst
        .value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {actId}, QStringLiteral("Party group"))
        .toLongLong();
}

QString PartyName(Connection& mst, long long actId)
{
    return mst
        .value(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"), {actId}, QStringLiteral("Party name"))
        .toString();
}

long long OwnItemId(Connection& cn, const BillDoc& d) { return firstItem(cn, docMatch(d, true)); }

QList<PendingItem> PendingItems(Connection& cn, int newId, long long actId, const QString& actEff)
{
    return readPending(cn, newId, actId, actEff);
}

Loaded LoadPendingItems(Connection& mst, Connection& cn, const BillDoc& d)
{
    Loaded l;
    l.mode = Mode::New;
    l.actName = PartyName(mst, d.actId);
    l.preAmt = d.amt;
    for (const PendingItem& p : readPending(cn, d.newId, d.actId, d.actEff))
        l.rows.append(rowOf(p));
    l.total = round2(d.amt);
    AutoAdjust(l.rows, l.total);
    return l;
}

namespace {

// What other documents adjusted against the document's own item.
double adjustedByOthers(Connection& cn, const BillDoc& d, const DocMatch& own)
{
    return round2(cn.value(QStringLiteral("SELECT sum(AdjAmt) FROM AgA2 WHERE NewId = ? AND AgA1Id IN "
                                          "(SELECT AgA1Id FROM AgA1 WHERE ") +
                               own.where + QStringLiteral(")"),
                           QVariantList{d.newId} + own.params, QStringLiteral("Adjusted by other documents"))
                      .toDouble());
}

}  // namespace

Loaded UpdateAgA(Connection& mst, Connection& cn, const BillDoc& d)
{
    Loaded l;
    l.mode = Mode::Edit;
    l.hasAdjBy = true;
    const auto step = [&l](const std::function<void()>& f) {
        try {
            f();
        } catch (const DbError& e) {
            l.errors << e.userText(QStringLiteral("(UpdateAgA) "), DbError::Form::Plain);
        }
    };
    step([&] { l.actName = PartyName(mst, d.actId); });
    const DocMatch own = docMatch(d, true);
    step([&] {
        l.preAmt =
            cn.value(QStringLiteral("SELECT DocAmt FROM AgA1 WHERE ") + own.where + QStringLiteral(" ORDER BY AgA1Id"),
                     own.params, QStringLiteral("Previous amount"))
                .toDouble();
    });
    step([&] {
        struct OwnAdj {
            long long agA2Id, agA1Id;
            double adjAmt;
        };
        QList<OwnAdj> adjs;
        QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA2Id, AgA1Id, AdjAmt FROM AgA2 WHERE ") + own.where +
                                  QStringLiteral(" ORDER BY DocDate, AgA2Id"),
                              own.params, QStringLiteral("Read the document's adjustments"));
        while (q.next())
            adjs.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toDouble()});
        for (const OwnAdj& a : adjs) {
            l.preAmt = round2(l.preAmt + a.adjAmt);
            QSqlQuery it = cn.exec(QStringLiteral("SELECT AgA1Id, DocDate, DocId, DocPref, "
                                                  "DocNo, ActEffect, DocAmt "
                                                  "FROM AgA1 WHERE AgA1Id = ?"),
                                   {a.agA1Id}, QStringLiteral("Read the settled item"));
            if (!it.next())
                continue;
            AdjRow r = rowOf(itemOf(it));
            const double docAmt = it.value(6).toDouble();
            r.amount = round2(a.adjAmt + docAmt - AdjustedSum(cn, d.newId, r.agA1Id));
            r.adjusted = round2(a.adjAmt);
            r.storedAdj = a.adjAmt;
            r.agA2Id = a.agA2Id;
            l.rows.append(r);
        }
    });
    step([&] {
        for (const PendingItem& p : readPending(cn, d.newId, d.actId, d.actEff)) {
            const bool listed =
                std::any_of(l.rows.cbegin(), l.rows.cend(), [&p](const AdjRow& r) { return r.agA1Id == p.agA1Id; });
            if (!listed)
                l.rows.append(rowOf(p));
        }
    });
    step([&] { l.adjBy = adjustedByOthers(cn, d, own); });
    l.total = round2(d.amt);
    return l;
}

Settled SettledOf(Connection& cn, const BillDoc& d)
{
    Settled s;
    const DocMatch own = docMatch(d, true);
    try {
        // Only adjustments whose item is still there, as UpdateAgA lists them.
        QSqlQuery q = cn.exec(QStringLiteral("SELECT AdjAmt FROM AgA2 WHERE ") + own.where +
                                  QStringLiteral(" AND EXISTS (SELECT 1 FROM AgA1 WHERE AgA1.AgA1Id = AgA2.AgA1Id) "
                                                 "ORDER BY DocDate, AgA2Id"),
                              own.params, QStringLiteral("Read the document's adjustments"));
        // Summed in UpdateAgA's row order, rounded as AdjustedTotal rounds.
        while (q.next())
            s.adjusted = round2(s.adjusted + round2(q.value(0).toDouble()));
    } catch (const DbError& e) {
        s.errors << e.userText(QStringLiteral("(UpdateAgA) "), DbError::Form::Plain);
    }
    try {
        s.adjBy = adjustedByOthers(cn, d, own);
    } catch (const DbError& e) {
        s.errors << e.userText(QStringLiteral("(UpdateAgA) "), DbError::Form::Plain);
    }
    s.total = round2(d.amt);
    return s;
}

void AutoAdjust(QList<AdjRow>& rows, double remaining)
{
    remaining = round2(remaining);
    for (AdjRow& r : rows)
        r.adjusted = 0;
    for (AdjRow& r : rows) {
        if (remaining <= 0)
            break;
        const double got = remaining >= r.amount ? r.amount : remaining;
        r.adjusted = got;
        remaining = round2(remaining - got);
    }
}

double AdjustedTotal(const QList<AdjRow>& rows)
{
    double sum = 0;
    for (const AdjRow& r : rows)
        sum = round2(sum + r.adjusted);
    return sum;
}

double Adjusted(const Loaded& l) { return AdjustedTotal(l.rows); }

double UnAdjusted(const Loaded& l) { return round2(l.total - l.adjBy - AdjustedTotal(l.rows)); }

double UnAdjusted(const Settled& s) { return round2(s.total - s.adjBy - s.adjusted); }

void AutoAdjust(Loaded& l) { AutoAdjust(l.rows, l.total - l.adjBy); }

void ClearAdjusted(Loaded& l)
{
    for (AdjRow& r : l.rows)
        r.adjusted = 0;
}

bool NeedsNegativeRewrite(const Loaded& l) { return l.adjBy > l.total; }

bool NeedsNegativeRewrite(const Settled& s) { return s.adjBy > s.total; }

QString CheckTypedAmount(const Loaded& l, int row, double typed)
{
    if (row < 0 || row >= l.rows.size())
        return {};
    if (typed < 0)
        return QStringLiteral("Adjusted amount can not be less than zero.");
    if (typed > l.rows[row].amount)
        return QStringLiteral("Adjusted amount can not be more than Doc Amount.");
    if (typed > l.total)
        return QStringLiteral("Adjusted amount can not be more than Total Amount.");
    double others = 0;
    for (int r = 0; r < l.rows.size(); ++r)
        if (r != row)
            others = round2(others + l.rows[r].adjusted);
    if (round2(others + typed) > round2(l.total - l.adjBy))
        return QStringLiteral("Total Adjusted amount can not be more than Total Amount.");
    return {};
}

bool CarrySettlement(const Loaded& settled, Loaded& fresh)
{
    if (settled.rows.size() != fresh.rows.size() || settled.mode != fresh.mode ||
        round2(settled.total) != round2(fresh.total) || round2(settled.adjBy) != round2(fresh.adjBy))
        return false;
    for (int i = 0; i < fresh.rows.size(); ++i) {
        const AdjRow& a = settled.rows[i];
        AdjRow& b = fresh.rows[i];
        if (a.docId != b.docId || a.docPref != b.docPref || a.docNo != b.docNo || a.docDate != b.docDate ||
            a.actEffect != b.actEffect || round2(a.amount) != round2(b.amount))
            return false;
        b.adjusted = a.adjusted;
    }
    return true;
}

QString ValidateAdjustment(const Loaded& l, int* badRow)
{
    return ValidateAdjustment(l.rows, l.total, l.adjBy, badRow);
}

QString ValidateAdjustment(const QList<AdjRow>& rows, double total, double adjBy, int* badRow)
{
    if (badRow)
        *badRow = -1;
    const QString notAdjusted = QStringLiteral("Amount is not adjusted properly");
    const double adjust = AdjustedTotal(rows);
    const double unAdjust = round2(total - adjBy - adjust);
    const bool negative = std::any_of(rows.cbegin(), rows.cend(), [](const AdjRow& r) { return r.adjusted < 0; });
    if (unAdjust < 0 || negative)
        return notAdjusted;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].adjusted > rows[i].amount) {
            if (badRow)
                *badRow = i;
            return QStringLiteral("Amount is greater than Doc Amount.");
        }
    }
    if (LibFun01::FormatAmount(unAdjust + adjust + adjBy) != LibFun01::FormatAmount(total))
        return notAdjusted;
    return {};
}

void SaveAdjustments(Connection& mst, Connection& cn, const BillDoc& d, Mode mode, const QList<AdjRow>& rows,
                     double preAmt, double total, double adjBy)
{
    const double unAdjust = round2(total - adjBy - AdjustedTotal(rows));
    const long long grpId = PartyGroup(mst, d.actId);
    Transaction tx(cn);
    const bool oneByOne = sharesItems(rows);
    // The adjustments the rows had stored, as read with their items.
    QHash<long long, long long> kept;
    if (!oneByOne)
        kept = checkStillOpen(cn, d.newId, rows);
    QList<long long> cleared;
    for (const AdjRow& r : rows)
        if (r.adjusted == 0 && r.agA2Id != 0)
            cleared << r.agA2Id;
    if (!oneByOne) {
        SqlText::inSlices(cleared, cn.isServer(), [&](const QList<long long>& ids) {
            SqlText::Where w;
            w.addIds(QStringLiteral("AgA2Id"), ids, cn.isServer());
            cn.execute(QStringLiteral("DELETE FROM AgA2") + w.sql(), w.params,
                       QStringLiteral("Remove a cleared adjustment"));
        });
    }
    for (const AdjRow& r : rows) {
        if (r.adjusted == 0) {
            if (oneByOne && r.agA2Id != 0)
                cn.execute(QStringLiteral("DELETE FROM AgA2 WHERE AgA2Id = ?"), {r.agA2Id},
                           QStringLiteral("Remove a cleared adjustment"));
            continue;
        }
        if (r.adjusted < 0)
            continue;
        long long id = r.agA2Id;
        bool found = false;
        if (oneByOne) {
            checkStillOpen(cn, d.newId, {r});
            found = id > 0 && cn.exists(QStringLiteral("SELECT AgA2Id FROM AgA2 WHERE AgA2Id = ?"), {id},
                                        QStringLiteral("Find adjustment"));
        } else {
            found = id > 0 && kept.contains(id);
        }
        if (!found) {
            id = cn.nextKey(QStringLiteral("AgA2"), QStringLiteral("AgA2Id"));
            cn.execute(QStringLiteral("INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, "
                                      "OldId) VALUES (?, ?, ?, ?)"),
                       {id, r.agA1Id, d.newId, d.oldId}, QStringLiteral("Add adjustment"));
        }
        cn.execute(QStringLiteral("UPDATE AgA2 SET LocId = ?, DocId = ?, DocPref = "
                                  "?, DocNo = ?, DocDate = ?, "
                                  "DueDate = ?, File1Id = ?, GrpId = ?, ActId = ?, "
                                  "ActEffect = ?, AgA2Ext = ?, "
                                  "DocAmt = ?, AdjAmt = ? WHERE AgA2Id = ?"),
                   {d.locId, d.docId, text(d.docPref), d.docNo, d.docDate, d.dueDate, d.file1Id, grpId, d.actId,
                    text(d.svActEff), QStringLiteral(""), round2(total), round2(r.adjusted), id},
                   QStringLiteral("Write adjustment"));
    }

    // How much the own item changes: the change of the amount and of each
    // adjustment this document makes.
    double delta = round2(preAmt - total);
    for (const AdjRow& r : rows)
        delta = round2(delta + round2(r.adjusted - r.storedAdj));

    // A new trade document's save wrote its item already: that item is
    // adjusted like an edited document's.
    const long long own = OwnItemId(cn, d);
    if (mode == Mode::New && own <= 0) {
        if (unAdjust > 0)
            AddItem(cn, OwnItem(d, unAdjust, grpId, LibFun01::Spaces(8)));
        tx.commit();
        return;
    }

    double amount = 0;
    QString ext;
    if (own > 0) {
        KeptRead::EachRow(cn, QStringLiteral("SELECT DocAmt, AgA1Ext FROM AgA1 WHERE AgA1Id = ?"), {own},
                          QStringLiteral("Read the document's item"), [&](const QSqlQuery& q) {
                              amount = round2(q.value(0).toDouble() - delta);
                              ext = q.value(1).toString();
                          });
    }
    if (unAdjust > 0) {
        if (own > 0) {
            cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ?, LocId = ?, DocId "
                                      "= ?, DocPref = ?, DocNo = ?, "
                                      "DocDate = ?, DueDate = ?, File1Id = ?, GrpId "
                                      "= ?, ActId = ?, ActEffect = ?, "
                                      "DocRmk = ?, AgA1Ext = ? WHERE AgA1Id = ?"),
                       {amount, d.locId, d.docId, text(d.docPref), d.docNo, d.docDate, d.dueDate, d.file1Id, grpId,
                        d.actId, text(d.svActEff), QStringLiteral(""), Fit8(ext), own},
                       QStringLiteral("Write the document's item"));
        } else {
            amount = unAdjust;
            AddItem(cn, OwnItem(d, amount, grpId, Fit8(QString())));
        }
    } else if (own > 0) {
        cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"), {amount, own},
                   QStringLiteral("Write the document's item"));
    }
    if (own > 0 && amount == 0)
        cn.execute(QStringLiteral("DELETE FROM AgA1 WHERE AgA1Id = ?"), {own},
                   QStringLiteral("Remove the document's item"));
    tx.commit();
}

void SaveAdjustments(Connection& mst, Connection& cn, const BillDoc& d, const Loaded& l)
{
    SaveAdjustments(mst, cn, d, l.mode, l.rows, l.preAmt, l.total, l.adjBy);
}

void DeleteDocumentItems(Connection& cn, const BillDoc& d)
{
    const DocMatch any = docMatch(d, false);
    cn.execute(QStringLiteral("DELETE FROM AgA2 WHERE ") + any.where, any.params,
               QStringLiteral("Remove the document's adjustments"));

    QList<QPair<long long, QString>> items;
    QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA1Id, AgA1Ext FROM AgA1 WHERE ") + any.where +
                              QStringLiteral(" ORDER BY AgA1Id"),
                          any.params, QStringLiteral("Read the document's items"));
    while (q.next())
        items.append({q.value(0).toLongLong(), q.value(1).toString()});
    q.finish();

    for (const auto& [itemId, itemExt] : items)
        ReleaseItem(cn, itemId, itemExt);
}

void ReleaseItem(Connection& cn, long long agA1Id, const QString& itemExt)
{
    for (const Adjustment& a : ReadAdjustments(cn, AdjustmentsOf::Item, agA1Id)) {
        HandBack(cn, a, a.adjAmt, Fit8(itemExt) + a.ext, a.newId, a.locId, kGiveBack);
        cn.execute(QStringLiteral("DELETE FROM AgA2 WHERE AgA2Id = ?"), {a.agA2Id},
                   QStringLiteral("Remove a later adjustment"));
    }
    cn.execute(QStringLiteral("DELETE FROM AgA1 WHERE AgA1Id = ?"), {agA1Id},
               QStringLiteral("Remove the document's item"));
}

void SaveNegative(Connection& mst, Connection& cn, const BillDoc& d)
{
    Transaction tx(cn);
    const long long own = OwnItemId(cn, d);
    // A negative amount would be given to every walked row; it counts as 0.
    const double newAmt = d.amt > 0 ? round2(d.amt) : 0.0;
    double remaining = newAmt;
    if (own > 0) {
        for (const Adjustment& a : ReadAdjustments(cn, AdjustmentsOf::Item, own)) {
            if (a.adjAmt < remaining) {
                remaining = round2(remaining - a.adjAmt);
                continue;
            }
            HandBack(cn, a, round2(a.adjAmt - remaining), Fit8(a.ext), a.newId, a.locId, kGiveBack);
            cn.execute(QStringLiteral("UPDATE AgA2 SET AdjAmt = ? WHERE AgA2Id = ?"), {remaining, a.agA2Id},
                       QStringLiteral("Cut a later adjustment"));
            if (remaining > 0)
                remaining = 0;
        }
    }
    cn.execute(QStringLiteral("DELETE FROM AgA2 WHERE AdjAmt = 0"), {}, QStringLiteral("Remove empty adjustments"));
    if (own > 0) {
        cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"), {newAmt, own},
                   QStringLiteral("Write the document's item"));
    } else if (newAmt > 0) {
        // Without this the document would keep neither item nor adjustments
        // once its own adjustments go below.
        AddItem(cn, OwnItem(d, newAmt, PartyGroup(mst, d.actId), Fit8(QString())));
    }
    const DocMatch mine = docMatch(d, true);
    cn.execute(QStringLiteral("DELETE FROM AgA2 WHERE ") + mine.where, mine.params,
               QStringLiteral("Remove the document's adjustments"));
    tx.commit();
}

QString SettleWithoutDialog(Connection& mst, Connection& cn, const BillDoc& d, const QString& stts, bool autoAdjust)
{
    const int status = int(LibFun01::Val(stts));
    if (status == 3) {
        DeleteDocumentItems(cn, d);
        return {};
    }
    if (status != 1 && status != 2)
        return {};
    Loaded l = status == 1 ? LoadPendingItems(mst, cn, d) : UpdateAgA(mst, cn, d);
    if (!l.errors.isEmpty())
        return l.errors.join(QLatin1Char('\n'));
    if (NeedsNegativeRewrite(l)) {
        SaveNegative(mst, cn, d);
        return {};
    }
    if (autoAdjust)
        AutoAdjust(l);
    const QString refusal = ValidateAdjustment(l);
    if (!refusal.isEmpty())
        return refusal;
    SaveAdjustments(mst, cn, d, l);
    return {};
}

void WriteOwnItem(Connection& cn, const BillDoc& d, long long grpId, SaveKeys* keys)
{
    // What others settled against the document and its own first item, in one read.
    const DocMatch mine = docMatch(d, true);
    double settled = 0;
    long long own = 0;
    KeptRead::EachRow(cn,
                      QStringLiteral("SELECT (SELECT sum(AdjAmt) FROM AgA2 WHERE %1), (SELECT AgA1Id FROM AgA1 WHERE "
                                     "%1 ORDER BY AgA1Id LIMIT 1)")
                          .arg(mine.where),
                      mine.params + mine.params, QStringLiteral("Read the document's adjustments"),
                      [&](const QSqlQuery& q) {
                          settled = q.value(0).toDouble();
                          own = q.value(1).toLongLong();
                      });
    const double open = round2(d.amt - settled);
    if (own <= 0) {
        if (open > 0)
            AddItem(cn, OwnItem(d, open, grpId, Fit8(QString())), QDate::currentDate(), keys);
        return;
    }
    if (open == 0 && AdjustedSum(cn, d.newId, own) == 0) {
        cn.execute(QStringLiteral("DELETE FROM AgA1 WHERE AgA1Id = ?"), {own},
                   QStringLiteral("Remove the document's item"));
        return;
    }
    cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ?, DocDate = ?, DueDate = ?, File1Id = ?, GrpId = ? WHERE "
                              "AgA1Id = ?"),
               {open, d.docDate, d.dueDate, d.file1Id, grpId, own}, QStringLiteral("Write the document's item"));
}

void WriteTradeItems(const AppState& st, Connection& cn, const BillDoc& d, long long loadedActId, SaveKeys* keys,
                     const MdlMisc::AccountGroup* known)
{
    const auto settles = [&st](long long actId) {
        return actId > 0 && !MdlMisc::IsAccountOfGroupType(*st.gcnMst, actId, MdlMisc::kNoBillWiseGroupTypes);
    };
    if (loadedActId > 0 && loadedActId != d.actId && settles(loadedActId)) {
        BillDoc left = d;
        left.actId = loadedActId;
        DeleteDocumentItems(cn, left);
    }
    if (d.actId <= 0)
        return;
    // The party's group and whether that group settles bills, in one read
    // unless the document's header read them.
    const MdlMisc::AccountGroup g = known && known->actId == d.actId
                                        ? *known
                                        : MdlMisc::ReadAccountGroup(*st.gcnMst, d.actId, QStringLiteral("Party group"));
    if (!g.found || !g.noBillWise)
        WriteOwnItem(cn, d, g.ownGrpId, keys);
}

BillDoc DocItem(const AppState& st, long long actId, const QString& side, const TradeDoc& t)
{
    BillDoc d;
    static_cast<DocKey&>(d) = t;
    d.newId = st.gintNewId;
    d.oldId = st.gintOldId;
    d.actId = actId;
    d.svActEff = side;
    d.locId = st.gintLocId;
    d.actEff = side == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    d.amt = t.amt;
    return d;
}

BillDoc TradeItem(const AppState& st, long long actId, const TradeDoc& t, bool inward)
{
    return DocItem(st, actId, inward ? QStringLiteral("2") : QStringLiteral("1"), t);
}

}  // namespace BillWise
