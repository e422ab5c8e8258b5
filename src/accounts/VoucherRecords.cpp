/*
 * Stores and loads vouchers as rows of File1 to File4, using SQL with bound values on the
 * connection passed in. Read gathers a header, its lines with their personal sub-lines, and its
 * notes into one Record; the insert functions write one row kind each, and the delete functions
 * clear them by File1Id. The header is written under an id the caller has already set, while
 * lines, sub-lines and notes draw their own next key. Header reads and writes share one column
 * list, so its order binds several functions together. No function here starts or commits a
 * transaction; grouping the calls is up to the caller.
 */
#include "accounts/VoucherRecords.h"

#include "core/DocNo.h"
#include "core/SqlText.h"

#include <QSqlQuery>

namespace Voucher {
namespace {

// Passed along with the statements as the name of the step they belong to.
const QString kRecordsStep = QStringLiteral("Voucher");

QString textOf(const QVariant& v) { return SqlText::text(v); }

// The values follow kHeaderColumns position by position, 17 in all. They are bound by place, so a
// swap here would put values into the wrong columns without an error wherever the types allow it.
QVariantList headerValues(const Header& h)
{
    using SqlText::notNull;
    return {h.newId,     h.oldId,     h.sttsId, h.locId,           h.docDate,          h.grpId,
            h.actId,     h.actEffect, h.docAmt, notNull(h.docRmk), notNull(h.chqNo),   h.chqDate,
            h.drawnBank, h.linkId,    h.userId, h.costId,          notNull(h.file1Ext)};
}

// A new column also needs its value in headerValues, a higher mark count in InsertHeader and
// shifted indexes in Read. Names must stay separated by a comma and one space, because
// UpdateHeader splits on exactly that.
const QString kHeaderColumns = QStringLiteral(
    "NewId, OldId, SttsId, LocId, DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, "
    "LinkId, UserId, CostId, File1Ext");

}  // namespace

// Anything but Debit, an empty effect included, gives Debit.
QString Opposite(const QString& effect) { return effect == Debit ? Credit : Debit; }

std::optional<Record> Read(Connection& yr, long long file1Id)
{
    // Indexes 0 to 3 are the id, kind, prefix and number; the 17 shared columns follow at 4 to 20,
    // which puts MOut, EDT and MDT at 21 to 23.
    QSqlQuery q = yr.exec(QStringLiteral("Select File1Id, DocId, DocPref, DocNo, ") + kHeaderColumns +
                              QStringLiteral(", MOut, EDT, MDT from File1 where File1Id = ?"),
                          {file1Id}, kRecordsStep);
    if (!q.next())
        return std::nullopt;
    // SManId, DocTime and LnId are not selected, so these fields keep the defaults of the struct.
    Record r;
    Header& h = r.header;
    h.file1Id = q.value(0).toLongLong();
    // The column holds text, so it is trimmed before conversion; text that is not a number gives
    // 0.
    h.docId = textOf(q.value(1)).trimmed().toInt();
    h.docPref = textOf(q.value(2));
    h.docNo = q.value(3).toLongLong();
    h.newId = q.value(4).toInt();
    h.oldId = q.value(5).toInt();
    h.sttsId = textOf(q.value(6));
    h.locId = q.value(7).toInt();
    h.docDate = toDate(q.value(8));
    h.grpId = q.value(9).toLongLong();
    h.actId = q.value(10).toLongLong();
    h.actEffect = textOf(q.value(11));
    h.docAmt = q.value(12).toDouble();
    h.docRmk = textOf(q.value(13));
    h.chqNo = textOf(q.value(14));
    h.chqDate = toDate(q.value(15));
    h.drawnBank = q.value(16).toLongLong();
    h.linkId = q.value(17).toLongLong();
    h.userId = q.value(18).toInt();
    h.costId = q.value(19).toLongLong();
    h.file1Ext = textOf(q.value(20));
    h.mOut = q.value(21).toInt();
    h.edt = toDate(q.value(22));
    h.mdt = toDate(q.value(23));

    // The left join keeps lines that have no personal account. Their File3Id and PersId come back
    // null and convert to 0, the value callers test with persId > 0. Each joined row becomes one
    // entry in r.lines.
    QSqlQuery l = yr.exec(QStringLiteral("Select l.File2Id, l.GrpId, l.ActId, l.ActEffect, l.Amt, l.ChqNo, l.ChqDate, "
                                         "l.DrawnBank, l.DocRmk, s.File3Id, s.PersId from File2 l left join File3 s "
                                         "on s.File2Id = l.File2Id where l.File1Id = ? order by l.File2Id"),
                          {file1Id}, kRecordsStep);
    while (l.next()) {
        Line line;
        line.file2Id = l.value(0).toLongLong();
        line.grpId = l.value(1).toLongLong();
        line.actId = l.value(2).toLongLong();
        line.actEffect = textOf(l.value(3));
        line.amt = l.value(4).toDouble();
        line.chqNo = textOf(l.value(5));
        line.chqDate = toDate(l.value(6));
        line.drawnBank = l.value(7).toLongLong();
        line.docRmk = textOf(l.value(8));
        line.file3Id = l.value(9).toLongLong();
        line.persId = l.value(10).toLongLong();
        r.lines.append(line);
    }
    QSqlQuery n = yr.exec(QStringLiteral("Select Note, Nos from File4 where File1Id = ? order by File4Id"), {file1Id},
                          kRecordsStep);
    while (n.next())
        r.notes.append({n.value(0).toLongLong(), n.value(1).toDouble()});
    return r;
}

long long FindByNo(Connection& yr, int newId, int oldId, int docId, const QString& docPref, long long docNo)
{
    return DocNo::DocIdOfNo(yr, {DocNo::DocTable::File1, newId, oldId, docPref, docId}, docNo);
}

Origin ReadOrigin(Connection& yr, long long file1Id)
{
    // Only the first row is used, so with several links the one with the lowest MdlDefMId counts.
    // Without a row, linkRowId stays 0 and both isCommission and isTradeDocument answer false.
    QSqlQuery q = yr.exec(QStringLiteral("Select MdlDefMId, MdlId, MdlFrTrnId from MdlsDefM where EngnId = 1 and "
                                         "EngnFrTrnId = ? order by MdlDefMId"),
                          {file1Id}, kRecordsStep);
    Origin o;
    if (q.next()) {
        o.linkRowId = q.value(0).toLongLong();
        o.mdlId = q.value(1).toInt();
        o.trnId = q.value(2).toLongLong();
    }
    return o;
}

// The id, accounts, effect and amount keep their defaults; the caller fills them in before the
// header is inserted.
Header DocHeader(const AppState& st, int docId, const QString& docPref, long long docNo, const QDate& docDate)
{
    Header h;
    h.docId = docId;
    h.docPref = docPref;
    h.docNo = docNo;
    h.newId = st.gintNewId;
    h.oldId = st.gintOldId;
    h.locId = st.gintLocId;
    h.docDate = docDate;
    h.chqDate = QDate::currentDate();
    h.userId = st.gintUserId;
    return h;
}

void InsertHeader(Connection& yr, const Header& h, bool withTransfer)
{
    QString cols = QStringLiteral("File1Id, DocId, DocPref, DocNo, SManId, DocTime, LnId, ") + kHeaderColumns;
    // Seven marks for the columns named here plus 17 for the shared list make 24; withTransfer
    // brings them to 26. Columns, marks and values must grow together and in the same order.
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?") + QStringLiteral(", ?").repeated(17);
    QVariantList vals{h.file1Id,
                      QString::number(h.docId),
                      SqlText::notNull(h.docPref),
                      h.docNo,
                      h.sManId,
                      SqlText::notNull(h.docTime),
                      h.lnId};
    vals += headerValues(h);
    if (withTransfer) {
        cols += QStringLiteral(", MOut, EDT");
        marks += QStringLiteral(", ?, ?");
        vals << h.mOut << h.edt;
    }
    yr.executeAhead(QStringLiteral("Insert into File1 (%1) values (%2)").arg(cols, marks), vals, kRecordsStep);
}

int UpdateHeader(Connection& yr, const Header& h, bool withTransfer)
{
    // The three columns outside the shared list go back to fixed values. DocId, DocPref and DocNo
    // are not in the statement, so a rewritten voucher keeps its kind and number.
    QString sets = QStringLiteral("SManId = 0, DocTime = '00:00', LnId = 0");
    for (const QString& c : kHeaderColumns.split(QStringLiteral(", ")))
        sets += QStringLiteral(", ") + c + QStringLiteral(" = ?");
    QVariantList vals = headerValues(h);
    if (withTransfer) {
        sets += QStringLiteral(", MOut = ?, EDT = ?");
        vals << h.mOut << h.edt;
    }
    // Has to be appended last, because it binds to the mark in the where clause, after those of
    // the set list.
    vals << h.file1Id;
    return yr.execute(QStringLiteral("Update File1 set %1 where File1Id = ?").arg(sets), vals, kRecordsStep);
}

long long InsertLine(Connection& yr, long long file1Id, Line& line, const QDate& today)
{
    // Taken before the insert because the sub-line below refers to it. The new key is also left in
    // the caller's line, replacing the one it held.
    line.file2Id = yr.nextKey(QStringLiteral("File2"), QStringLiteral("File2Id"), kRecordsStep);
    // A line without a cost centre binds a null for ACostId instead of 0.
    yr.execute(QStringLiteral("Insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, "
                              "DrawnBank, DocRmk, File2Ext, ACostId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
               {line.file2Id, file1Id, line.grpId, line.actId, line.actEffect, line.amt, SqlText::notNull(line.chqNo),
                line.chqDate, line.drawnBank, SqlText::notNull(line.docRmk),
                line.aCostId ? QVariant(*line.aCostId) : QVariant()},
               kRecordsStep);
    // Cleared first, so that a line read from an older voucher does not keep its former sub-line
    // id when it has no personal account.
    line.file3Id = 0;
    // The sub-line repeats the line's effect and amount under the personal account, with no cheque
    // number or bank and with today as its cheque date. The line itself carries the under account.
    if (line.persId > 0)
        line.file3Id =
            InsertSubLine(yr, file1Id, line.file2Id, {line.persId, line.actEffect, line.amt, QString(""), today, 0});
    return line.file2Id;
}

long long InsertSubLine(Connection& yr, long long file1Id, long long file2Id, const SubLine& sub)
{
    const long long id = yr.nextKey(QStringLiteral("File3"), QStringLiteral("File3Id"), kRecordsStep);
    // The voucher's File1Id is stored here as well as the line's id, which lets DeleteLines clear
    // File3 without a join.
    yr.execute(QStringLiteral("Insert into File3 (File3Id, File2Id, File1Id, PersId, ActEffect, Amt, ChqNo, ChqDate, "
                              "DrawnBank, File3Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
               {id, file2Id, file1Id, sub.persId, sub.actEffect, sub.amt, SqlText::notNull(sub.chqNo), sub.chqDate,
                sub.drawnBank},
               kRecordsStep);
    return id;
}

void InsertNote(Connection& yr, long long file1Id, const Note& note)
{
    const long long id = yr.nextKey(QStringLiteral("File4"), QStringLiteral("File4Id"), kRecordsStep);
    yr.execute(QStringLiteral("Insert into File4 (File4Id, File1Id, Note, Nos) values (?, ?, ?, ?)"),
               {id, file1Id, note.note, note.nos}, kRecordsStep);
}

void DeleteLines(Connection& yr, long long file1Id)
{
    // Sub-lines go before the lines they point to. A table name cannot be bound as a value, so it
    // is put into the text from this fixed list.
    for (const char* table : {"File3", "File2", "File4"})
        yr.execute(QStringLiteral("Delete from %1 where File1Id = ?").arg(QString::fromLatin1(table)), {file1Id},
                   kRecordsStep);
}

void DeleteVoucher(Connection& yr, long long file1Id)
{
    // The dependent rows go first and the header last, so no line is left pointing to a missing
    // header between the statements.
    DeleteLines(yr, file1Id);
    yr.execute(QStringLiteral("Delete from File1 where File1Id = ?"), {file1Id}, kRecordsStep);
}

}  // namespace Voucher
