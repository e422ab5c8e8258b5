/*
 * Looks up the accounts, godowns and other masters a trade document names, finds documents in the
 * year's database, and keeps the link rows that tie a document to its voucher and stock journal.
 * Typed names and codes are matched trimmed and in upper case, and a missing id comes back as 0,
 * which the callers read as none. LinksOf gives the link ids of a saved document; WriteLink and
 * WriteLinks then update those rows or add new ones, and DeleteWritten needs the same ids to find
 * what a save wrote.
 */
#include "trade/TradeDoc.h"

#include "core/LibFun01.h"
#include "core/RowBatch.h"
#include "core/SaveKeys.h"
#include "core/SqlText.h"
#include "stock/StockSql.h"
#include "trade/DocRows.h"

#include <QSqlQuery>

namespace TradeDoc {
namespace {

const QString kCheckStep = QStringLiteral("Sales header");
const QString kDocStep = QStringLiteral("Sales document");
const QString kSaveStep = QStringLiteral("Saving");

// The queries put upper(trim(...)) around the column, so the typed text must be folded the same
// way before it is bound, or nothing matches.
QString key(const QString& s) { return s.trimmed().toUpper(); }

long long num(const QVariant& v) { return v.isNull() ? 0 : static_cast<long long>(LibFun01::Val(v)); }

const QString kCashTypes = QStringLiteral("('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH')");
const QString kCreditTypes = QStringLiteral("('ASST', 'LIAB', 'EMPY', 'PRTY')");

// The type CASH passes only when cash is true; the other four pass either way. An account whose
// group row is missing does not fit, because the join then gives no row.
bool fits(AppState& st, long long actId, bool cash)
{
    return st.gcnMst->exists(QStringLiteral("SELECT ActGrpMst.ActGrpId FROM ActMst, ActGrpMst WHERE "
                                            "ActMst.ActGrpId = ActGrpMst.ActGrpId AND ActId = ? AND ActGrpType IN ") +
                                 (cash ? kCashTypes : kCreditTypes),
                             {actId}, kCheckStep);
}

Party party(AppState& st, long long actId, bool cash, bool checkFit)
{
    Party p;
    // Both early returns give the empty Party, so actId stays 0 when the account is not found.
    if (actId <= 0)
        return p;
    // The left join keeps an account that has no ActDet row; its area then reads as 0.
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT ActMst.ActUsrCode1, ActMst.ActName, ActDet.MWLL, ActDet.MType, ActDet.AreaId "
                       "FROM ActMst LEFT JOIN ActDet ON ActMst.ActId = ActDet.ActId WHERE ActMst.ActId = ?"),
        {actId}, kCheckStep);
    if (!q.next())
        return p;
    p.actId = actId;
    p.code = SqlText::text(q.value(0));
    p.name = SqlText::text(q.value(1));
    p.partyType = static_cast<int>(LibFun01::Val(q.value(2)));
    p.mType = SqlText::text(q.value(3));
    p.areaId = num(q.value(4));
    // An account of the wrong group is still returned in full with fits false, which lets a caller
    // tell it from an unknown account. Without checkFit, fits is true and no second query runs.
    p.fits = !checkFit || fits(st, actId, cash);
    return p;
}

long long idByName(AppState& st, const QString& table, const QString& idCol, const QString& nameCol,
                   const QString& name)
{
    // The table and column names become part of the SQL text, so they must be fixed names from the
    // code; only the name looked up is bound as a value.
    return num(st.gcnMst->value(
        QStringLiteral("SELECT %1 FROM %2 WHERE NewId = ? AND upper(trim(%3)) = ?").arg(idCol, table, nameCol),
        {st.gintNewId, key(name)}, kCheckStep));
}

}  // namespace

Party PartyByCode(AppState& st, const QString& code, bool cash)
{
    // Ordering by ActId puts the lowest id first when two accounts share a code.
    const long long id = num(st.gcnMst->value(
        QStringLiteral("SELECT ActId FROM ActMst WHERE NewId = ? AND upper(trim(ActUsrCode1)) = ? ORDER BY ActId"),
        {st.gintNewId, key(code)}, kCheckStep));
    return party(st, id, cash, true);
}

Party PartyByName(AppState& st, const QString& name, bool cash)
{
    const long long id = num(st.gcnMst->value(
        QStringLiteral("SELECT ActId FROM ActMst WHERE NewId = ? AND upper(trim(ActName)) = ? ORDER BY ActId"),
        {st.gintNewId, key(name)}, kCheckStep));
    return party(st, id, cash, true);
}

QString TransferText(int mOut, const QDate& mdt)
{
    // Only an mOut of 1 counts as transferred. An invalid date formats as empty text, so the
    // sentence then ends after "on".
    if (mOut == 1)
        return QStringLiteral("Transfered to server on ") + mdt.toString(QStringLiteral("dd-MM-yyyy"));
    return QStringLiteral("Not transfered to server.");
}

// The group check is skipped here, so the cash argument has no effect and fits is true for an
// account that exists.
Party PartyById(AppState& st, long long actId) { return party(st, actId, false, false); }

long long PartyGroup(AppState& st, long long actId, const QString& step)
{
    return static_cast<long long>(
        LibFun01::Val(st.gcnMst->value(QStringLiteral("Select ActGrpMst.ActGrpId from ActGrpMst, ActMst where "
                                                      "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActMst.ActId = ?"),
                                       {actId}, step)));
}

CostGdn ComputerCostGdn(AppState& st, const QString& computer)
{
    CostGdn c;
    QSqlQuery q = st.gcnSet->exec(QStringLiteral("SELECT CostId, GdnId FROM LclCostSet WHERE upper(trim(CompName)) = ? "
                                                 "AND NewId = ? ORDER BY LclCostSetId"),
                                  {key(computer), st.gintNewId}, QStringLiteral("Sales lists"));
    // The found flag tells a computer whose row holds ids of 0 from one that has no row; with
    // several rows the lowest LclCostSetId is used.
    if (q.next())
        c = {true, num(q.value(0)), num(q.value(1))};
    return c;
}

long long GodownId(AppState& st, const QString& name)
{
    return idByName(st, QStringLiteral("GdnMst"), QStringLiteral("GdnId"), QStringLiteral("GdnName"), name);
}

long long CostId(AppState& st, const QString& name)
{
    return idByName(st, QStringLiteral("CostMst"), QStringLiteral("CostId"), QStringLiteral("CostName"), name);
}

long long AreaId(AppState& st, const QString& name)
{
    return idByName(st, QStringLiteral("AreaMst"), QStringLiteral("AreaId"), QStringLiteral("AreaName"), name);
}

long long ProductIdByCode(AppState& st, const QString& code)
{
    const QVariant id = StockSql::masters(st).value(
        QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdCode)) = ? ORDER BY PrdId LIMIT 1"),
        {st.gintNewId, code.trimmed().toUpper()}, QStringLiteral("Product code"));
    return id.isValid() && !id.isNull() ? id.toLongLong() : 0;
}

// The prefix as the index SP (DocId, prefix key, ...) holds it, so that the
// year's other bills of the kind are not read; a row without a prefix never
// matched and still does not.
QString NextDocNoText(AppState& st, int docId, const QString& prefix, QVariantList& params)
{
    // The values stand in the order of the question marks below, so a condition added or moved
    // there needs the same change here.
    params = {docId, key(prefix), st.gintNewId, st.gintOldId};
    // The coalesce turns a missing prefix into an empty one, which an empty typed prefix would
    // match; the last condition keeps those rows out.
    return QStringLiteral("SELECT max(DocNo) FROM SP WHERE DocId = ? AND upper(trim(coalesce(DocPref, ''))) = ? AND "
                          "NewId = ? AND OldId = ? AND DocPref IS NOT NULL");
}

// The number follows the highest one in the series, so gaps are not filled: 1, 2 and 5 give 6. An
// empty series has a null maximum, which num turns into 0, and starts at 1. The number is only
// read here, not reserved.
long long NextDocNo(AppState& st, int docId, const QString& prefix)
{
    QVariantList params;
    const QString sql = NextDocNoText(st, docId, prefix, params);
    return num(st.gcnYear->value(sql, params, kDocStep)) + 1;
}

QString FindDocText(AppState& st, int docId, const QString& prefix, long long docNo, QVariantList& params)
{
    params = {docId, key(prefix), st.gintNewId, st.gintOldId, docNo};
    // EXISTS leaves out a header without lines and still gives one row per document, where a join
    // to SPDet would repeat the id for each line.
    return QStringLiteral("SELECT SP.SPId FROM SP WHERE SP.DocId = ? AND upper(trim(coalesce(SP.DocPref, ''))) = ? "
                          "AND SP.NewId = ? AND SP.OldId = ? AND SP.DocNo = ? AND SP.DocPref IS NOT NULL AND "
                          "EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = SP.SPId) ORDER BY SP.SPId");
}

long long FindDoc(AppState& st, int docId, const QString& prefix, long long docNo)
{
    QVariantList params;
    const QString sql = FindDocText(st, docId, prefix, docNo, params);
    return num(st.gcnYear->value(sql, params, kDocStep));
}

DocNumber NumberOf(AppState& st, long long spId)
{
    DocNumber n;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT DocPref, DocNo FROM SP WHERE SPId = ?"), {spId}, kDocStep);
    if (q.next())
        n = {true, SqlText::text(q.value(0)), num(q.value(1))};
    return n;
}

QList<SeriesRow> Series(AppState& st, int docId, const QString& prefix)
{
    SqlText::Where w;
    w.add(QStringLiteral("DocId = ?"), docId);
    // A blank prefix adds no condition, so the list then holds the documents of all prefixes, also
    // those stored without one. NextDocNo and FindDoc differ: there a blank prefix matches only a
    // blank one.
    if (!prefix.trimmed().isEmpty())
        w.add(QStringLiteral("upper(trim(DocPref)) = ?"), key(prefix));
    w.add(QStringLiteral("NewId = ?"), st.gintNewId).add(QStringLiteral("OldId = ?"), st.gintOldId);
    QList<SeriesRow> out;
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT SPId, DocNo FROM SP") + w.sql() + QStringLiteral(" ORDER BY SPId"), w.params, kDocStep);
    while (q.next())
        out.append({q.value(0).toLongLong(), num(q.value(1))});
    return out;
}

Links LinksOf(AppState& st, long long spId, int mdlId)
{
    Links l;
    if (spId <= 0)
        return l;
    // Both engines' links in one read: the first of each by its id.
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT EngnId, MdlDefMId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = ? "
                                                  "AND EngnId IN (1, 2) AND MdlFrTrnId = ? ORDER BY EngnId, MdlDefMId"),
                                   {mdlId, spId}, kDocStep);
    // The flags, not the ids, mark an engine as seen, so a first row whose ids read as 0 is not
    // replaced by a later row.
    bool vch = false, stk = false;
    while (q.next()) {
        const int engine = q.value(0).toInt();
        if (engine == 1 && !vch) {
            vch = true;
            l.vchLinkId = num(q.value(1));
            l.file1Id = num(q.value(2));
        } else if (engine == 2 && !stk) {
            stk = true;
            l.stkLinkId = num(q.value(1));
            l.sf1Id = num(q.value(2));
        }
    }
    return l;
}

DocRows::Row LinkRowOf(const AppState& st, long long linkId, const LinkRow& l)
{
    DocRows::Row row;
    // Without an id the key column is left out, so the same row can serve an update, which must
    // not touch the key.
    if (linkId > 0)
        row.set("MdlDefMId", linkId);
    row.set("MdlId", l.mdlId);
    row.set("MdlEntType", QStringLiteral("1"));
    row.set("MdlFrDate", l.frDate);
    row.set("MdlToDate", l.toDate);
    // The from and to columns get the same id, since a link row here covers a single document and
    // a single engine entry.
    row.set("MdlFrTrnId", l.spId);
    row.set("MdlToTrnId", l.spId);
    row.set("EngnId", l.engine);
    row.set("EngnDat", st.gstrEngnDat);
    row.set("EngnEntType", QStringLiteral("1"));
    row.set("EngnFrTrnId", l.engineId);
    row.set("EngnToTrnId", l.engineId);
    return row;
}

namespace {
// An edited document's link written over its row; false when it has none.
bool linkRewritten(AppState& st, Connection& yr, long long linkId, const LinkRow& l)
{
    // An id of 0 runs no statement. An update that finds no row also gives false, so a link whose
    // row has gone is added again under a new id.
    return linkId > 0 &&
           LinkRowOf(st, 0, l).update(yr, QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), linkId) > 0;
}
}  // namespace

void WriteLink(AppState& st, Connection& yr, long long& linkId, const LinkRow& l, SaveKeys* keys)
{
    if (linkRewritten(st, yr, linkId, l))
        return;
    // The caller's linkId is replaced only on this path; a link updated in place keeps its id.
    linkId = keys ? keys->take(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"))
                  : yr.nextKey(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), kSaveStep);
    LinkRowOf(st, linkId, l).insert(yr, QStringLiteral("MdlsDefM"));
}

void WriteLinks(AppState& st, Connection& yr, const QList<std::pair<long long*, LinkRow>>& links, SaveKeys& keys)
{
    // Existing links are updated at once inside the loop, while new ones wait in the batch. For a
    // document with a voucher link but no stock link, the first is updated directly and the second
    // is inserted at the flush.
    RowBatch added(yr, QStringLiteral("MdlsDefM"), kSaveStep);
    for (const auto& [linkId, l] : links) {
        if (linkRewritten(st, yr, *linkId, l))
            continue;
        *linkId = keys.take(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"));
        // The id is already in the caller's variable here, although its row reaches the table only
        // when the batch is sent.
        added.add(LinkRowOf(st, *linkId, l));
    }
    // A few links never fill a batch, so without this call their rows would not be written.
    added.flush();
}

void DeleteWritten(Connection& yr, long long spId, const Links& l, bool withLines)
{
    // An id of 0 skips its statement: a document without a voucher has file1Id 0, and neither
    // File2 nor File1 is touched.
    auto run = [&](const char* sql, long long id) {
        if (id > 0)
            yr.execute(QString::fromLatin1(sql), {id}, QStringLiteral("Deleting"));
    };
    if (withLines) {
        run("Delete from SPDet where SPId = ?", spId);
        run("Delete from SP where SPId = ?", spId);
    }
    // Detail rows go before the row they belong to, SF2 before SF1 and File2 before File1. The ids
    // in l must have been read beforehand, because the link rows that hold them are deleted too.
    run("Delete from PrdEntDet where SPId = ?", spId);
    run("Delete from SF2 where SF1Id = ?", l.sf1Id);
    run("Delete from SF1 where SF1Id = ?", l.sf1Id);
    run("Delete from File2 where File1Id = ?", l.file1Id);
    run("Delete from File1 where File1Id = ?", l.file1Id);
    run("Delete from MdlsDefM where MdlDefMId = ?", l.vchLinkId);
    run("Delete from MdlsDefM where MdlDefMId = ?", l.stkLinkId);
}

}  // namespace TradeDoc
