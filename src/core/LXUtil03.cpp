/*
 * Restores the factory rows of one form definition and removes engine rows that have lost their
 * document. ResetFormDef2 builds a settings database in memory, reads the definition's rows from
 * it and puts them in place of the stored ones. The stock and accounts checks share one path:
 * their query lists headers with link and document, readLinked brings that down to one entry per
 * header, and removeUnowned deletes through the function it is handed. The checks open no
 * transaction themselves, so after Cancelled or a database error the deletes done so far are the
 * caller's to roll back.
 */
#include "core/LXUtil03.h"

#include "core/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace LXUtil03 {

// Each call opens a new SQLite database in memory and lets Schema build it in full for the company
// and year ids of st. Such a database is gone once its connection closes, so callers must read
// what they need first.
ConnectionPtr FreshSettings(const AppState& st)
{
    ConnectionPtr tpl = Connection::openSqlite(QStringLiteral(":memory:"), true);
    Schema::Context ctx;
    ctx.newId = st.gintNewId;
    ctx.oldId = st.gintOldId;
    Schema::update(*tpl, Schema::definition(QStringLiteral("settings")), ctx, Schema::Mode::Full);
    return tpl;
}

// The factory rows are read completely before the stored ones are deleted, so a failure while the
// template is built or read leaves the settings as they were. st.gcnSet must be set before the
// call.
void ResetFormDef2(AppState& st, int formDef1Id)
{
    // The factory rows are those a new settings database is made with.
    ConnectionPtr tpl = FreshSettings(st);

    // The stored table may have other columns than the fresh one. A factory column is written only
    // if its name, compared without case, is in this list.
    const QStringList own = st.gcnSet->columnNames(QStringLiteral("FormDef2"));
    QList<QSqlRecord> rows;
    QSqlQuery q = tpl->exec(QStringLiteral("SELECT * FROM FormDef2 WHERE FormDef1Id = ? ORDER BY FormDef2Id"),
                            {formDef1Id}, QStringLiteral("ResetFormDef2"));
    while (q.next())
        rows << q.record();
    // A statement still active would hold on to the connection, so it is finished before the
    // close. The records in rows are copies and stay readable.
    q.finish();
    tpl->close();

    Connection& cn = *st.gcnSet;
    Transaction tr(cn);
    cn.exec(QStringLiteral("DELETE FROM FormDef2 WHERE FormDef1Id = ?"), {formDef1Id}, QStringLiteral("ResetFormDef2"));
    // Read after the delete, so ids freed at the top are used again. If 40 is the highest id left,
    // the rows get 41, 42 and so on; in an empty table max is null, which reads as 0, and the
    // first row gets 1.
    long long id = cn.value(QStringLiteral("SELECT max(FormDef2Id) FROM FormDef2")).toLongLong();
    for (const QSqlRecord& r : rows) {
        QStringList cols;
        QVariantList values;
        for (int i = 0; i < r.count(); ++i) {
            const QString col = r.fieldName(i);
            bool present = false;
            for (const QString& o : own)
                present = present || o.compare(col, Qt::CaseInsensitive) == 0;
            if (!present)
                continue;
            cols << col;
            // Only the key is new. FormDef1Id is copied like the other columns, and the select has
            // already fixed it to the definition being reset.
            values << (col.compare(QLatin1String("FormDef2Id"), Qt::CaseInsensitive) == 0 ? QVariant(++id)
                                                                                          : r.value(i));
        }
        QStringList marks;
        // One placeholder for each column kept: three columns give VALUES (?, ?, ?).
        for (qsizetype i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        cn.exec(QStringLiteral("INSERT INTO FormDef2 (%1) VALUES (%2)")
                    .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values, QStringLiteral("ResetFormDef2"));
    }
    tr.commit();
}

namespace {

// Stock-journal kinds of the batch model.
const QString kAmberStockKinds = QStringLiteral("95,93,210,96,94,92,97");
// Voucher kinds of trade documents (File1.DocId is text).
const QString kTradeVoucherKinds = QStringLiteral(
    "'2','5','7','14','87','93','108','110','112','114','116','118','120','122','124','135','141','142','146','148',"
    "'162','163','165','186','210','224','228','263','1','6','8','13','86','92','107','109','111','113','115','117',"
    "'119','121','123','134','150','151','170','225','229','11','80','90','96','142','12','81','91','97'");
constexpr int kModelAmber = 57;

// Turns a false answer of the callback into an exception, which ends the run from inside the
// loops. Without a callback nothing is reported and the run cannot be cancelled here.
void advance(const Progress& pg, int value, int maximum)
{
    if (pg && !pg(value, maximum))
        throw Cancelled{};
}

// Lines go before their header, so no SF2 row is left naming a header that is already deleted.
void deleteJournal(Connection& cn, long long sf1Id, const QString& step)
{
    cn.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {sf1Id}, step);
    cn.execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {sf1Id}, step);
}

void deleteVoucher(Connection& cn, long long file1Id, const QString& step)
{
    cn.execute(QStringLiteral("Delete from File2 where File1Id = ?"), {file1Id}, step);
    cn.execute(QStringLiteral("Delete from File1 where File1Id = ?"), {file1Id}, step);
}

// An engine header with its first link (if any) and the linked document.
struct Linked {
    long long id = 0;
    QString ownNo;  // the header's trimmed prefix and number
    long long linkId = 0;
    bool docThere = false;
    QString docNo;  // the document's prefix and number
};

// One row per header, oldest first: the first link read is the one looked at.
QList<Linked> readLinked(Connection& cn, const QString& sql, const QVariantList& params, const QString& step)
{
    QList<Linked> out;
    QSqlQuery q = cn.exec(sql, params, step);
    long long last = -1;
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        // Further links of a header show up as repeated rows and are skipped. This needs the query
        // to sort by header id and then by link id, as both callers do: a header's rows lie
        // together and its lowest MdlDefMId comes first.
        if (id == last)
            continue;
        last = id;
        Linked l;
        l.id = id;
        // A prefix "AB " and number 12 give "AB12".
        l.ownNo = q.value(1).toString().trimmed() + QString::number(q.value(2).toLongLong());
        l.linkId = q.value(3).isNull() ? 0 : q.value(3).toLongLong();
        // The left join gives a null SPId when the link names a document that no longer exists.
        l.docThere = !q.value(4).isNull() && q.value(4).toLongLong() > 0;
        l.docNo = q.value(5).toString() + QString::number(q.value(6).toLongLong());
        out << l;
    }
    return out;
}

// The headers sql reads for the open company and year: those without a link
// go with their lines; with a link to a document that is gone (or numbered
// otherwise), the link goes too.
void removeUnowned(const AppState& st, Connection& cn, const QString& sql, const Progress& pg, const QString& step,
                   void (*remove)(Connection&, long long, const QString&))
{
    // The whole list is in memory before the first delete, so the deletes cannot disturb a select
    // that is still running.
    const QList<Linked> rows = readLinked(cn, sql, {st.gintNewId, st.gintOldId}, step);
    int n = 0;
    advance(pg, 0, int(rows.size()));
    for (const Linked& l : rows) {
        if (l.linkId == 0) {
            remove(cn, l.id, step);
        } else if (!l.docThere || l.docNo != l.ownNo) {
            // A header "A12" whose document now reads "A13" counts as unowned, just as if the
            // document were gone.
            remove(cn, l.id, step);
            cn.execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {l.linkId}, step);
        }
        advance(pg, ++n, int(rows.size()));
    }
}

}  // namespace

// The left joins keep headers without a link (null MdlDefMId) and links without a document (null
// SPId) in the result. The condition on EngnId has to stay in the join: in the where clause it
// would drop the headers without a link, which are among those to be removed.
void CheckStockEntries(const AppState& st, Connection& cn, const Progress& pg)
{
    if (st.gintEditionNo != kModelAmber)
        return;
    const QString step = QStringLiteral("Checking stock entries");
    removeUnowned(st, cn,
                  QStringLiteral("Select SF1.SF1Id, SF1.DocPrefix, SF1.DocNo, m.MdlDefMId, SP.SPId, SP.DocPref, "
                                 "SP.DocNo from SF1 left join MdlsDefM m on m.EngnFrTrnId = SF1.SF1Id and m.EngnId = 2 "
                                 "left join SP on SP.SPId = m.MdlFrTrnId where SF1.NewId = ? and SF1.OldId = ? and "
                                 "SF1.DocId in (%1) order by SF1.DocDate, SF1.SF1Id, m.MdlDefMId")
                      .arg(kAmberStockKinds),
                  pg, step, deleteJournal);
}

// Takes the same route as the stock check, with EngnId 1 and deleteVoucher, but in every edition.
// The constants make ownNo and docNo both "0", so a header goes only for a missing link or
// document.
void CheckAccountEntries(const AppState& st, Connection& cn, const Progress& pg)
{
    const QString step = QStringLiteral("Checking accounts entries");
    // The number is not compared: both sides read the same constants.
    removeUnowned(st, cn,
                  QStringLiteral("Select File1.File1Id, '', 0, m.MdlDefMId, SP.SPId, '', 0 from File1 left join "
                                 "MdlsDefM m on m.EngnFrTrnId = File1.File1Id and m.EngnId = 1 left join SP on "
                                 "SP.SPId = m.MdlFrTrnId where File1.NewId = ? and File1.OldId = ? and File1.DocId "
                                 "in (%1) order by File1.DocDate, File1.File1Id, m.MdlDefMId")
                      .arg(kTradeVoucherKinds),
                  pg, step, deleteVoucher);
}

// The sort puts the links of one document and engine side by side, lowest MdlDefMId first, and
// each link equal to its predecessor is deleted: of links 5, 8 and 9 only 5 stays. No company or
// year is asked for, so the links of the whole database are examined.
void CheckDuplicateEntries(Connection& cn, const Progress& pg)
{
    const QString step = QStringLiteral("Checking duplicate entries");
    // Counts the links of all modules and serves as the maximum of both passes; the position
    // starts again at 0 for the second.
    const int all = cn.value(QStringLiteral("Select count(MdlDefMId) from MdlsDefM"), {}, step).toInt();
    for (const int module : {2, 26}) {
        struct Link {
            long long id, docId, engnFrTrnId;
            int engnId;
        };
        QList<Link> links;
        QSqlQuery q = cn.exec(QStringLiteral("Select MdlDefMId, MdlFrTrnId, EngnId, EngnFrTrnId from MdlsDefM "
                                             "where MdlId = ? order by MdlFrTrnId, EngnId, MdlDefMId"),
                              {module}, step);
        while (q.next())
            links.push_back(
                {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(3).toLongLong(), q.value(2).toInt()});
        if (links.isEmpty())
            return;  // without links of module 2 the repeats of 26 stay too
        advance(pg, 0, all);
        for (int i = 1; i < links.size(); ++i) {
            const Link& l = links[i];
            if (l.docId == links[i - 1].docId && l.engnId == links[i - 1].engnId) {
                // The link must go before the query below, which would otherwise find this very
                // link and keep the engine row.
                cn.execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {l.id}, step);
                // Engine rows the kept link (or any other) still names stay.
                const bool named =
                    cn.exists(QStringLiteral("Select 1 from MdlsDefM where EngnId = ? and EngnFrTrnId = ?"),
                              {l.engnId, l.engnFrTrnId}, step);
                // Engine 1 rows are vouchers and engine 2 rows stock journals. For another engine
                // only the link is deleted.
                if (!named && l.engnId == 1)
                    deleteVoucher(cn, l.engnFrTrnId, step);
                else if (!named && l.engnId == 2)
                    deleteJournal(cn, l.engnFrTrnId, step);
            }
            advance(pg, std::min(i, all), all);
        }
    }
}

}  // namespace LXUtil03
