/*
 * Brings a company's year and master databases back into agreement: missing batch movements are
 * written, rows that nothing refers to are deleted, and default accounts and ids are filled in.
 * Run drives most of the steps inside one transaction per database and commits the year before the
 * masters, with a PendingRun mark covering the gap between them. The steps work by SQL on the
 * connections held in AppState, so the order of calls matters: orphan batches go before the batch
 * register is read, and that register then serves both document lines and opening stock. Progress
 * is reported through a callback that can stop the work by exception. The sales posting, product
 * rate, patient name and structure routines stand outside Run and are called on their own.
 */
#include "admin/DataRepair.h"

#include "admin/LXUtil04.h"

#include "core/Databases.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/PendingRun.h"
#include "core/Schema.h"
#include "stock/LibPrdEnt.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/TradeRecords.h"

#include "trade/DocRows.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace DataRepair {

namespace {

namespace TR = TradeRecords;

// Spliced into both the document count and the line query of UpdatePrdEntEntry, so the progress
// maximum and the loop cover the same kinds of document.
const QString kBatchDocKinds = QStringLiteral("92,93,210,94,95,96,97");

// An empty callback is skipped and the work goes on. A callback that returns false ends it by
// throwing Cancelled, which in Run leaves before either commit is reached.
void advance(const Progress& pg, int value, int maximum)
{
    if (pg && !pg(value, maximum))
        throw Cancelled{};
}

// A batch movement's rate, unit, base quantity, base rate and MRP from the
// row's columns at rateAt on, its cost centre and user at costAt on.
void putRates(TR::BatchMove& m, const QSqlRecord& r, int rateAt, int costAt)
{
    // Reads five neighbouring columns from rateAt and two from costAt by position, so a query
    // feeding this must keep them adjacent and in this order. Document lines pass 7 and 17,
    // opening stock passes 5 and 11.
    m.prdRate = LibFun01::Val(r.value(rateAt));
    m.unitId = r.value(rateAt + 1).toLongLong();
    m.basQty = LibFun01::Val(r.value(rateAt + 2));
    m.basRate = LibFun01::Val(r.value(rateAt + 3));
    m.mrpRate = LibFun01::Val(r.value(rateAt + 4));
    m.costId = r.value(costAt).toLongLong();
    m.userId = r.value(costAt + 1).toInt();
}

// Copies the remaining rows into memory and leaves the query at its end, so the caller can write
// on the same connection while walking the list.
QList<QSqlRecord> records(QSqlQuery& q)
{
    QList<QSqlRecord> out;
    while (q.next())
        out << q.record();
    return out;
}

// Goes through formatted text and back to a number, so the stored figure carries the rounding of
// FormatAmount at two decimals.
double rounded(double v) { return LibFun01::FormatAmount(v, 2).toDouble(); }

// The batch register of the company, looked up as the repair matches lines:
// product, batch number trimmed and upper-cased, expiry as a date. A line
// whose expiry is no date matches on product and number alone, so it finds
// the batch an earlier run made for it instead of adding one each run.
class Batches {
public:
    Batches(const AppState& st, Connection& yr) : m_st(st), m_yr(yr)
    {
        // The ascending order matters: remember keeps the first id it sees for a key, so among
        // duplicate batches the one with the lowest PrdEntId is used.
        QSqlQuery q = yr.exec(
            QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt where NewId = ? order by PrdEntId"),
            {st.gintNewId}, step());
        while (q.next())
            remember(q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), expiryOf(q.value(3)));
    }

    // Returns the id of the matching batch, and inserts one when there is none. The new batch is
    // remembered at once, so a later line with the same product, number and expiry gets the same
    // id instead of a second batch.
    long long find(long long prdId, const QString& no, const QVariant& expiry)
    {
        const QDate exp = expiryOf(expiry);
        const QString number = no.trimmed().toUpper();
        // A key that is absent yields 0, which the test below treats as not found. With a valid
        // expiry only the exact date counts: if number AB1 is held for March and the line says
        // April, a new batch is added.
        const long long id =
            exp.isValid() ? m_byKey.value(key(prdId, number, exp)) : m_byNo.value(key(prdId, number, QDate()));
        if (id > 0)
            return id;
        TR::Batch b;
        b.prdEntId = m_yr.nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"), step());
        b.newId = m_st.gintNewId;
        b.prdId = prdId;
        b.rgEntNo = no.trimmed();
        // A line without a usable expiry gets today's date in its new batch. The batch is
        // remembered under that date and also by number alone, and the second entry is what the
        // next undated line finds.
        const QDate stored = exp.isValid() ? exp : QDate::currentDate();
        b.rgPgNo = stored.toString(QStringLiteral("dd/MMM/yyyy"));
        b.prdExt3 = QString();
        b.prdExt4 = QString();
        b.prdExt5 = QString();
        TR::Insert(m_yr, QStringLiteral("PrdEnt"), b, step());
        remember(*b.prdEntId, prdId, no, stored);
        return *b.prdEntId;
    }

    // The step label handed to the database calls, shared with UpdatePrdEntEntry so that both
    // report under the same text.
    static QString step() { return QStringLiteral("Updating Entries"); }

private:
    // Takes a real date value as it is and parses anything else as text. The result may be an
    // invalid date, which find reads as having no expiry.
    static QDate expiryOf(const QVariant& v)
    {
        return v.typeId() == QMetaType::QDate ? v.toDate() : LibPrdEnt::ExpiryDate(v.toString());
    }
    // The separator keeps neighbouring parts from running together: product 1 with number 23 and
    // product 12 with number 3 would otherwise both begin with 123. An invalid date adds an empty
    // last part, the form used for keys in m_byNo.
    static QString key(long long prdId, const QString& number, const QDate& exp)
    {
        return QString::number(prdId) + QLatin1Char('\x1f') + number + QLatin1Char('\x1f') + exp.toString(Qt::ISODate);
    }
    // Files the batch under its full key and under product and number alone. Neither entry is
    // replaced once set, so the earliest batch keeps both places.
    void remember(long long id, long long prdId, const QString& no, const QDate& exp)
    {
        const QString number = no.trimmed().toUpper();
        if (!m_byKey.contains(key(prdId, number, exp)))
            m_byKey.insert(key(prdId, number, exp), id);
        if (!m_byNo.contains(key(prdId, number, QDate())))
            m_byNo.insert(key(prdId, number, QDate()), id);
    }

    // Both references are kept for the life of the object, so the state and the connection must
    // outlive it.
    const AppState& m_st;
    Connection& m_yr;
    // Product, number and expiry to PrdEntId, consulted when the line has a valid date.
    QHash<QString, long long> m_byKey;
    // Product and number to the first PrdEntId seen with them, whatever its expiry, consulted when
    // the line has no valid date.
    QHash<QString, long long> m_byNo;
};

}  // namespace

// Movements of kinds 99, 100 and 101 are kept without a line to match, since opening stock is
// written with SPDetId 0. For other kinds a line id of 0 counts as no link, even if SPDet holds
// such a row. Neither delete is limited to the open company.
void RemoveOrphanBatches(Connection& cnYear)
{
    const QString step = QStringLiteral("Updating Batch Nos");
    // Movements first, so a batch left without any goes in the same run.
    cnYear.execute(
        QStringLiteral("Delete from PrdEntDet where DocId not in (99, 100, 101) and not exists "
                       "(Select 1 from SPDet where SPDet.SPDetId = PrdEntDet.SPDetId and SPDet.SPDetId > 0)"),
        {}, step);
    cnYear.execute(QStringLiteral("Delete from PrdEnt where not exists (Select 1 from PrdEntDet where "
                                  "PrdEntDet.PrdEntId = PrdEnt.PrdEntId)"),
                   {}, step);
}

// Adds a movement for each document line and each opening stock row of a batch product that has
// none yet. It opens no transaction itself, so a caller that wants a cancelled pass undone must
// hold one, as Run does.
void UpdatePrdEntEntry(const AppState& st, const Progress& pg)
{
    Connection& yr = *st.gcnYear;
    const QString step = Batches::step();
    Batches batches(st, yr);
    // Lines and opening rows of products outside this set are passed over without touching the
    // batch register.
    const QSet<long long> byBatch = DocRows::BatchProducts(*st.gcnMst, step);

    // Document and line id pairs that already have a movement. New pairs are added as they are
    // written, so a pair is written once in a pass.
    QSet<QPair<long long, long long>> lineMoves;
    // Opening movements carry the OpStkId in their SPId column, so these ids are OpStk rows and
    // not documents. They need a set of their own because the two kinds of id can coincide.
    QSet<long long> openingMoves;
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select SPId, SPDetId, DocId from PrdEntDet"), {}, step);
        while (q.next()) {
            lineMoves.insert({q.value(0).toLongLong(), q.value(1).toLongLong()});
            if (q.value(2).toInt() == 99)
                openingMoves.insert(q.value(0).toLongLong());
        }
    }
    const int docs =
        yr.value(QStringLiteral("Select count(SPId) from SP where DocId in (%1) and NewId = ?").arg(kBatchDocKinds),
                 {st.gintNewId}, step)
            .toInt();
    const int openings = yr.value(QStringLiteral("Select count(OpStkId) from OpStk where DocId = 99 and NewId = ?"),
                                  {st.gintNewId}, step)
                             .toInt();
    // Progress counts documents first and opening rows after them: with 3 documents and 2 opening
    // rows the maximum is 5, and the second loop starts from 3.
    const int maximum = docs + openings;
    int done = 0;
    advance(pg, 0, maximum);

    // Writes a movement: the columns every added movement shares, and the
    // batch's rates of its latest inward movement up to the date.
    const auto add = [&](TR::BatchMove m) {
        m.prdEntDetId = yr.nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"), step);
        m.newId = st.gintNewId;
        m.oldId = st.gintOldId;
        m.locId = st.gintLocId;
        m.qty1 = 0.0;
        m.qty2 = 0.0;
        m.qty3 = 0.0;
        m.ext = QString();
        // The caller must have set the batch, date, unit and godown, because they are dereferenced
        // here. Reading before the insert keeps the new movement from supplying its own rates.
        const QList<double> r = mdlPhrmTmp::ReadBatchRates(st, yr, st.gintNewId, st.gintOldId, *m.prdEntId, *m.docDate,
                                                           int(*m.unitId), int(*m.gdnId), st.gintLocId, {3, 4});
        // A rate missing from the list reads as 0, so a short result stores zero instead of
        // failing.
        m.rate1 = rounded(r.value(0));
        m.rate2 = rounded(r.value(1));
        TR::Insert(yr, QStringLiteral("PrdEntDet"), m, step);
    };

    // Sorting by SPId first keeps the lines of a document together, which the document count in
    // the loop depends on. putRates, too, relies on the column positions of this list.
    QSqlQuery lq = yr.exec(
        QStringLiteral("Select d.SPDetId, d.SPId, d.PrdId, d.RgEntNo, d.RgPgNo, d.Qty, d.Qty1, d.Rate, d.UnitId, "
                       "d.BasQty, d.BasRate, d.MRPRate, d.PGdnId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, "
                       "SP.CostId, SP.UserId from SP join SPDet d on d.SPId = SP.SPId where SP.DocId in (%1) and "
                       "SP.NewId = ? order by SP.SPId, d.SPDetId")
            .arg(kBatchDocKinds),
        {st.gintNewId}, step);
    // Read whole before writing: the server driver drops an open result.
    const QList<QSqlRecord> lines = records(lq);
    long long lastDoc = -1;
    for (const QSqlRecord& l : lines) {
        const long long spId = l.value(1).toLongLong();
        // A document is counted when the first line of the next one appears, so the very first
        // line reports nothing and the last document is left to the assignment after the loop.
        if (spId != lastDoc && lastDoc >= 0)
            advance(pg, std::min(++done, docs), maximum);
        lastDoc = spId;
        const long long spDetId = l.value(0).toLongLong();
        const long long prdId = l.value(2).toLongLong();
        if (!byBatch.contains(prdId))
            continue;
        const long long prdEntId = batches.find(prdId, l.value(3).toString(), l.value(4));
        if (lineMoves.contains({spId, spDetId}))
            continue;
        TR::BatchMove m;
        m.prdEntId = prdEntId;
        m.gdnId = l.value(12).toLongLong();
        m.spId = spId;
        m.spDetId = spDetId;
        // EngnId 2 links a document to its SF1 row, the same link RemoveEmptyDocs follows.
        // Ordering by MdlDefMId makes the choice steady when a document has several links.
        const long long sf1Id = yr.value(QStringLiteral("Select EngnFrTrnId from MdlsDefM where MdlId = 20 and "
                                                        "EngnId = 2 and MdlFrTrnId = ? order by MdlDefMId"),
                                         {spId}, step)
                                    .toLongLong();
        m.sf1Id = sf1Id;
        // The SF2 row is looked up only for a positive SF1 id. A document without such a link gets
        // 0 here.
        m.sf2Id = sf1Id > 0
                      ? yr.value(QStringLiteral("Select SF2Id from SF2 where SF1Id = ? order by SF2Id"), {sf1Id}, step)
                            .toLongLong()
                      : 0;
        m.docId = l.value(13).toInt();
        const QDate docDate = toDate(l.value(14));
        m.docDate = docDate;
        m.docPref = l.value(15).toString();
        m.docNo = l.value(16).toLongLong();
        // The movement carries both line quantities as one figure: Qty 10 and Qty1 2 give 12. The
        // separate quantity columns of the movement are set to zero in add.
        m.prdQty = LibFun01::Val(l.value(5)) + LibFun01::Val(l.value(6));
        putRates(m, l, 7, 17);
        add(m);
        lineMoves.insert({spId, spDetId});
    }
    // Sets the count to the full number of documents, because the join skips those without lines.
    // With 3 documents of which one is empty, the loop reports 1 and this brings it to 3.
    done = docs;
    advance(pg, done, maximum);

    // The column order differs from the line query: rates start at 5 and cost centre and user at
    // 11. Rate3 stands in the fifth rate place, so it becomes the movement's MRP.
    QSqlQuery oq =
        yr.exec(QStringLiteral("Select OpStkId, PrdId, PrdExt1, PrdExt2, Qty, Rate, UnitId, BasQty, BasRate, "
                               "Rate3, GdnId, CostId, UserId from OpStk where DocId = 99 and NewId = ? "
                               "order by OpStkId"),
                {st.gintNewId}, step);
    const QList<QSqlRecord> opRows = records(oq);
    for (const QSqlRecord& o : opRows) {
        const long long opStkId = o.value(0).toLongLong();
        if (!byBatch.contains(o.value(1).toLongLong())) {
            // Rows of other products still count, otherwise the progress would end short of its
            // maximum.
            advance(pg, std::min(++done, maximum), maximum);
            continue;
        }
        const long long prdEntId = batches.find(o.value(1).toLongLong(), o.value(2).toString(), o.value(3));
        if (!openingMoves.contains(opStkId)) {
            TR::BatchMove m;
            m.prdEntId = prdEntId;
            m.gdnId = o.value(10).toLongLong();
            // The opening row's own id goes into SPId with a line id of 0. Together with DocId 99
            // this is how later runs, and RemoveDupOpStkRows, recognise the movement.
            m.spId = opStkId;
            m.spDetId = 0;
            m.sf1Id = 0;
            m.sf2Id = 0;
            m.docId = 99;
            // Opening rows are read without a date of their own, so the movement takes the first
            // day of the financial period. The batch rates are then looked up as of that day.
            m.docDate = st.gdtFrDate;
            m.docPref = QString();
            m.docNo = 0;
            m.prdQty = LibFun01::Val(o.value(4));
            putRates(m, o, 5, 11);
            add(m);
            openingMoves.insert(opStkId);
        }
        advance(pg, std::min(++done, maximum), maximum);
    }
}

// Deletes documents that have no lines, together with the postings, movements and links that hang
// on them. It covers the whole year database, not just the open company.
void RemoveEmptyDocs(Connection& cnYear)
{
    const QString step = QStringLiteral("Removing empty documents");
    QList<long long> empty;
    QSqlQuery q = cnYear.exec(
        QStringLiteral("Select SPId from SP where not exists (Select 1 from SPDet where SPDet.SPId = SP.SPId)"), {},
        step);
    // The ids are gathered before the first delete, so the query is finished when its tables start
    // to change.
    while (q.next())
        empty << q.value(0).toLongLong();
    // "in": a document with repeated links loses every engine row they name.
    const QString voucher = QStringLiteral("(Select EngnFrTrnId from MdlsDefM where MdlFrTrnId = ? and EngnId = 1)");
    // EngnId separates the two posting engines: 1 leads to File1 and File2, 2 leads to SF1 and
    // SF2. Without it an id from one engine could delete an unrelated row of the other.
    const QString journal = QStringLiteral("(Select EngnFrTrnId from MdlsDefM where MdlFrTrnId = ? and EngnId = 2)");
    for (const long long n : empty) {
        // Detail rows go before their headers, and the links in MdlsDefM stay until the four
        // posting deletes are done, because the subqueries read them. Removing the links first
        // would leave the postings behind.
        cnYear.execute(QStringLiteral("Delete from File2 where File1Id in ") + voucher, {n}, step);
        cnYear.execute(QStringLiteral("Delete from File1 where File1Id in ") + voucher, {n}, step);
        cnYear.execute(QStringLiteral("Delete from SF2 where SF1Id in ") + journal, {n}, step);
        cnYear.execute(QStringLiteral("Delete from SF1 where SF1Id in ") + journal, {n}, step);
        // Kind 99 is spared because its SPId is an OpStkId: an empty document 12 must not take the
        // opening movement of stock row 12 with it.
        cnYear.execute(QStringLiteral("Delete from PrdEntDet where SPId = ? and DocId <> 99"), {n}, step);
        cnYear.execute(QStringLiteral("Delete from MdlsDefM where MdlFrTrnId = ?"), {n}, step);
        cnYear.execute(QStringLiteral("Delete from SP where SPId = ?"), {n}, step);
    }
}

// Keeps the movement with the lowest PrdEntDetId for each opening row of the open company and
// year: of ids 7, 9 and 12 sharing one SPId, 7 stays.
void RemoveDupOpStkRows(const AppState& st)
{
    // Movements written without their OpStk row's id (0) are not repeats of
    // one another: each is opening stock of its own.
    st.gcnYear->execute(
        QStringLiteral("Delete from PrdEntDet where NewId = ? and OldId = ? and DocId = 99 and SPId > 0 and exists "
                       "(Select 1 from PrdEntDet k where k.NewId = PrdEntDet.NewId and k.OldId = PrdEntDet.OldId and "
                       "k.DocId = 99 and k.SPId = PrdEntDet.SPId and k.PrdEntDetId < PrdEntDet.PrdEntDetId)"),
        {st.gintNewId, st.gintOldId}, QStringLiteral("Removing repeated opening stock"));
}

// Adds fixed groups and accounts by id. A row that already has the id is left as it stands,
// whatever its name or company, so running this again adds nothing.
void AddDefaultAccounts(const AppState& st)
{
    Connection& mst = *st.gcnMst;
    const QString step = QStringLiteral("Updating accounts");
    const QDate today = QDate::currentDate();
    // Table and key names are spliced into the statement and only the id is bound, so pass
    // literals here and not data.
    const auto missing = [&](const char* table, const char* key, int id) {
        return !mst.exists(
            QStringLiteral("Select 1 from %1 where %2 = ?").arg(QLatin1String(table), QLatin1String(key)), {id}, step);
    };
    if (missing("ActGrpMst", "ActGrpId", 23))
        mst.execute(QStringLiteral("Insert into ActGrpMst (ActGrpId, NewId, OldId, LocId, ActGrpName, ActGrpType, "
                                   "ActGrpCode, ActMnGrpId, ActGrpExt, UserId) values (23, ?, ?, 0, 'Salesmen', "
                                   "'EMPY', 'SM01', 0, '', 0)"),
                    {st.gintNewId, st.gintOldId}, step);
    // Accounts 27 and 28 below belong to this group, so it is put in place before them. Groups and
    // accounts number separately, so group 24 and account 24 do not clash.
    if (missing("ActGrpMst", "ActGrpId", 24))
        mst.execute(QStringLiteral("Insert into ActGrpMst (ActGrpId, NewId, OldId, LocId, ActGrpName, ActGrpType, "
                                   "ActGrpCode, ActMnGrpId, ActGrpExt, UserId, MOut, WID, EDT, MDT, LocIdD, LocIdS, "
                                   "ActGrpIdOL, CWId) values (24, ?, ?, 0, 'Duties & Taxes', 'LIAB', 'DT', 0, '', 0, "
                                   "0, 0, ?, ?, 0, 0, 0, 0)"),
                    {st.gintNewId, st.gintOldId, today, today}, step);
    // One row for ActMst; grp is the ActGrpId the account is filed under, and an empty type is
    // stored as it is. The texts are read as Latin-1, so keep them within that character set.
    struct Account {
        int id;
        const char* name;
        const char* type;
        int grp;
        const char* code;
    };
    static constexpr Account kAccounts[] = {{24, "Interest on Excise", "EXPN", 8, "INT"},
                                            {25, "Profit & Loss Account", "", 0, "PNL"},
                                            {26, "Rounding", "", 8, "RND"},
                                            {27, "VAT", "", 24, "VAT"},
                                            {28, "Excise", "", 24, "EX"},
                                            {29, "TDS", "", 8, "TDS"},
                                            {30, "Patti Account", "", 7, "PATTI"}};
    for (const Account& a : kAccounts)
        if (missing("ActMst", "ActId", a.id))
            mst.execute(QStringLiteral("Insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, "
                                       "ActUsrCode1, ActUsrCode2, Mstts, UserId, MOut, WID, EDT, MDT, LocIdD, LocIdS, "
                                       "ActIdOL) values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, 0, ?, ?, 0, 0, 0)"),
                        {a.id, st.gintNewId, st.gintOldId, st.gintLocId, QString::fromLatin1(a.name),
                         QString::fromLatin1(a.type), a.grp, QString::fromLatin1(a.code), st.gintUserId, today, today},
                        step);
}

// Replaces a cost centre or godown id of zero or below with 1 in each listed table and column. A
// Null fails the comparison and stays Null. A new pair in the list needs no other change.
void SetDefaultCostGdn(Connection& cnYear)
{
    static const char* const kColumns[][2] = {{"OpBal", "CostId"}, {"File1", "CostId"}, {"File2", "ACostId"},
                                              {"OpStk", "CostId"}, {"OpStk", "GdnId"},  {"SF1", "CostId"},
                                              {"SF1", "GdnId"},    {"SF2", "PGdnId"},   {"SP", "CostId"},
                                              {"SP", "GdnId"},     {"SPDet", "PGdnId"}};
    for (const auto& c : kColumns)
        cnYear.execute(
            QStringLiteral("Update %1 set %2 = 1 where %2 <= 0").arg(QLatin1String(c[0]), QLatin1String(c[1])), {},
            QStringLiteral("Updating data"));
}

// Only lines whose PrdExt5 is an empty string are marked, so a value already there is kept, and a
// Null does not match either.
void MarkTaxedLines(Connection& cnYear)
{
    cnYear.execute(QStringLiteral("Update SPDet set PrdExt5 = '1' where PrdExt5 = '' and ExRate > 0"), {},
                   QStringLiteral("Updating data"));
}

void RemoveForeignGdnCost(const AppState& st)
{
    const QString step = QStringLiteral("Removing Godown/Cost");
    // The server's repair first gives every godown and cost centre of the
    // masters the open company's id, so it removes none of them.
    const bool server = st.backEnd() == BackEnd::Server;
    for (const char* table : {"GdnMst", "CostMst"}) {
        const QString t = QLatin1String(table);
        // On the server, rows of other companies are taken over by the open one; on the other back
        // end they are deleted. In both cases a row whose NewId is Null fails the comparison and
        // is untouched.
        if (server)
            st.gcnMst->execute(QStringLiteral("Update %1 set NewId = ? where NewId <> ?").arg(t),
                               {st.gintNewId, st.gintNewId}, step);
        else
            st.gcnMst->execute(QStringLiteral("Delete from %1 where NewId <> ?").arg(t), {st.gintNewId}, step);
    }
}

// Clears postings of kinds 93 and 210 in the open company that no MdlsDefM row links to. It opens
// its own transaction and commits once at the end, so a failing statement leaves before anything
// is committed.
void RemoveUnlinkedSalesPostings(const AppState& st)
{
    Connection& yr = *st.gcnYear;
    const QString step = QStringLiteral("CheckFile1-2");
    Transaction tr(yr);
    // File1.DocId is text.
    const QString unlinkedVouchers =
        QStringLiteral("(Select File1Id from File1 where trim(DocId) in ('93', '210') and NewId = ? and not exists "
                       "(Select 1 from MdlsDefM m where m.EngnFrTrnId = File1.File1Id and m.EngnId = 1))");
    // The subquery finds the vouchers through File1, so the detail rows must go first. Once the
    // headers are gone it would select nothing and the File2 rows would remain.
    yr.execute(QStringLiteral("Delete from File2 where File1Id in ") + unlinkedVouchers, {st.gintNewId}, step);
    yr.execute(QStringLiteral("Delete from File1 where File1Id in ") + unlinkedVouchers, {st.gintNewId}, step);
    // Also sweeps headers that have no detail rows, of whatever kind or company, not just those
    // found above.
    yr.execute(QStringLiteral("Delete from File1 where not exists (Select 1 from File2 where File2.File1Id = "
                              "File1.File1Id)"),
               {}, step);
    // The same test for the journal side, but SF1.DocId is compared as a number, and links are
    // looked up under EngnId 2. Here too the detail rows go first.
    const QString unlinkedJournals =
        QStringLiteral("(Select SF1Id from SF1 where DocId in (93, 210) and NewId = ? and not exists "
                       "(Select 1 from MdlsDefM m where m.EngnFrTrnId = SF1.SF1Id and m.EngnId = 2))");
    yr.execute(QStringLiteral("Delete from SF2 where SF1Id in ") + unlinkedJournals, {st.gintNewId}, step);
    yr.execute(QStringLiteral("Delete from SF1 where SF1Id in ") + unlinkedJournals, {st.gintNewId}, step);
    tr.commit();
}

// Deletes party rates quoted in a unit the product does not have, and returns the number of the
// company's products, not of rates removed. Products with a third unit are left alone. With first
// unit 1, second 4 and third 0, rates in 1 and 4 stay and one in 6 goes; with second unit 0 only
// those in 1 stay.
int CorrectProductRates(const AppState& st)
{
    Connection& mst = *st.gcnMst;
    const QString step = QStringLiteral("Checking product rates");
    Transaction tr(mst);
    const int products =
        mst.value(QStringLiteral("Select count(PrdId) from PrdMst where NewId = ?"), {st.gintNewId}, step).toInt();
    // An unset (Null) second or third unit compares to nothing, so its product keeps every rate.
    mst.execute(QStringLiteral("Delete from PrtyWRate where NewId = ? and exists (Select 1 from PrdMst p where "
                               "p.PrdId = PrtyWRate.PrdId and p.NewId = ? and p.PrdUnit1Id3 <= 0 and "
                               "PrtyWRate.UnitId <> p.PrdUnit1Id and (p.PrdUnit1Id2 <= 0 or "
                               "(p.PrdUnit1Id2 > 0 and PrtyWRate.UnitId <> p.PrdUnit1Id2)))"),
                {st.gintNewId, st.gintNewId}, step);
    tr.commit();
    return products;
}

// Runs over the whole PatInfo table in one statement, without a company filter. Null columns stay
// Null.
void TrimPatientNames(Connection& cnYear)
{
    cnYear.execute(QStringLiteral("Update PatInfo set CustName = trim(CustName), PatName = trim(PatName), PatAdd1 = "
                                  "trim(PatAdd1), PatCity = trim(PatCity), DrName = trim(DrName)"),
                   {}, QStringLiteral("Checking doctor"));
}

// Runs the repair steps in a fixed order over two databases. An exception from a step, including
// Cancelled, leaves before the first commit.
void Run(const AppState& st, const Progress& pg)
{
    Connection& yr = *st.gcnYear;
    Connection& mst = *st.gcnMst;
    const QString kind = QStringLiteral("DataRepair");
    // A run that stopped between its two commits is completed by this one:
    // every step finds what is still to do.
    if (PendingRun::Left(yr, kind, st.gintNewId, st.gintOldId))
        PendingRun::ShowCompleting(QStringLiteral("The last data repair"));
    Transaction year(yr);
    Transaction masters(mst);
    // Comes before UpdatePrdEntEntry, which reads the batches left here into its register and
    // makes anew those that lines still need.
    RemoveOrphanBatches(yr);
    UpdatePrdEntEntry(st, pg);
    RemoveEmptyDocs(yr);
    // Strips spaces around a stored 92, so that an exact text comparison on DocId finds these
    // rows.
    yr.execute(QStringLiteral("Update File1 set DocId = '92' where trim(DocId) = '92' and DocId <> '92'"), {},
               QStringLiteral("Updating data"));
    RemoveDupOpStkRows(st);
    AddDefaultAccounts(st);
    LXUtil03::CheckStockEntries(st, yr, pg);
    LXUtil03::CheckAccountEntries(st, yr, pg);
    LXUtil03::CheckDuplicateEntries(yr, pg);
    LXUtil04::RemoveLastYearAdjustments(st, pg);
    SetDefaultCostGdn(yr);
    MarkTaxedLines(yr);
    RemoveForeignGdnCost(st);
    yr.execute(QStringLiteral("Delete from SP where SPId = 0"), {}, QStringLiteral("Updating data"));
    yr.execute(QStringLiteral("Delete from SPDet where SPDetId = 0"), {}, QStringLiteral("Updating data"));
    // The mark is written inside the year transaction, so it becomes permanent together with the
    // year's changes. If the run stops before the masters are committed, the mark is still there
    // for the next run to find.
    PendingRun::Mark(yr, kind, st.gintNewId, st.gintOldId);
    year.commit();
    PendingRun::BetweenCommits(kind);
    masters.commit();
    // Cleared only after the masters are committed. Clearing it earlier would lose the record of a
    // half-finished run.
    PendingRun::Clear(yr, kind, st.gintNewId, st.gintOldId);
}

// Brings each open database to its schema definition and returns the descriptions of those that
// failed. An empty list means that no update raised a DbError.
QStringList UpdateStructure(const AppState& st)
{
    const Schema::Context ctx = Schema::Context::of(st.gintNewId, st.gintOldId, st.gdtFrDate, st.gdtToDate);
    // The file name serves only to pick the schema kind; the update itself runs on the connection
    // paired with it, so the two must belong together.
    const std::pair<ConnectionPtr, QString> databases[] = {{st.gcnMst, Databases::masterDb(st.gintNewId)},
                                                           {st.gcnSet, Databases::settingsDb(st.gintNewId)},
                                                           {st.gcnFrmt, Databases::formatDb(st.gintNewId)},
                                                           {st.gcnSec, Databases::usersDb(st.gintNewId)},
                                                           {st.gcnYear, Databases::yearDb(st.gintNewId, st.gintOldId)}};
    QStringList failed;
    for (const auto& [cn, file] : databases) {
        // A database that is not connected is skipped and does not count as a failure.
        if (!cn)
            continue;
        // Caught for each database on its own, so one failure does not keep the rest from being
        // updated. Exceptions other than DbError still leave the function.
        try {
            Schema::update(*cn, Schema::definition(Databases::schemaKind(file)), ctx, Schema::Mode::Full);
        } catch (const DbError& e) {
            failed << e.description();
        }
    }
    return failed;
}

}  // namespace DataRepair
