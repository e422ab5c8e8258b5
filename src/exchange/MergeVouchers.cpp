// The copy of the source's vouchers: cash deposits with their notes and cash
// withdrawals, and receipts, payments, journals, debit and credit notes with
// their sub-lines and the parties' open items. Each source table is read
// once for the family; the masters travel by name.
#include "accounts/BillWise.h"
#include "accounts/VoucherRecords.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "exchange/MergeRun.h"

#include <QSet>

namespace CompanyMerge {

namespace {

const QString kStep = QStringLiteral("Validating 4th Part");

// A source query's rows with their columns found once; a column the source
// lacks reads as Null.
class SourceRows {
public:
    // The query runs here, in the initialiser list. m_q must stay declared before m_rec, because
    // members initialise in declaration order and m_rec is taken from m_q.
    SourceRows(Connection& cn, const QString& sql, const QVariantList& params)
        : m_q(cn.exec(sql, params, kStep)), m_rec(m_q.record())
    {
    }
    bool next() { return m_q.next(); }
    QVariant value(const QString& column)
    {
        // Caches the column's position, including the -1 that indexOf gives for an absent one, so
        // the record is searched once per column name and not once per row.
        auto it = m_at.find(column);
        if (it == m_at.end())
            it = m_at.insert(column, m_rec.indexOf(column));
        return *it < 0 ? QVariant() : m_q.value(*it);
    }
    long long id(const QString& column) { return idOf(value(column)); }
    QString text(const QString& column) { return SqlText::notNull(SqlText::text(value(column))); }
    QDate date(const QString& column) { return toDate(value(column)); }
    double amount(const QString& column) { return value(column).toDouble(); }

private:
    QSqlQuery m_q;
    QSqlRecord m_rec;
    QHash<QString, int> m_at;
};

// The family's source vouchers: the source company's and year's headers of
// the family's kinds dated within the open year (alias h).
struct Window {
    QString where;
    QVariantList params;
};

// The condition and its parameters suit any query that names File1 as h. Parameters are
// positional: the two company ids, the kinds, then the two dates, so reordering the condition
// means reordering them too.
Window windowOf(const Run& r, const DocFamily& f)
{
    QVariantList kinds;
    for (int id : f.docIds)
        kinds << QString::number(id);
    Window w;
    // The upper date is exclusive: for a year ending 31 March the bound value is 1 April, so 31
    // March 18:30 passes and 1 April does not.
    w.where = QStringLiteral("h.NewId = ? AND h.OldId = ? AND h.DocId IN (%1) AND h.DocDate >= ? AND h.DocDate < ?")
                  .arg(SqlText::placeholders(kinds.size()));
    w.params << r.src.company.newId << r.src.company.oldId;
    w.params += kinds;
    // The day after the last, so that a date stored with a time still counts.
    w.params << r.st.gdtFrDate << r.st.gdtToDate.addDays(1);
    return w;
}

// What a source line is, with the source's ids.
struct SourceLine {
    long long file2Id = 0;
    Voucher::Line line;
    long long aCostId = 0;
};

struct SourceVoucher {
    Voucher::Header header;  // the source's ids
    QList<SourceLine> lines;
};

// The open company's accounts: group, group type and name, read once.
struct Account {
    long long grpId = 0;
    bool settlesBills = true;
    QString name;
};

QHash<long long, Account> accountsOf(Run& r)
{
    QStringList noBills;
    // The list is comma-separated text with quoted items; each is trimmed and unquoted so that it
    // compares with ActGrpType, as 'X', 'Y' becomes X and Y.
    for (const QString& t : MdlMisc::kNoBillWiseGroupTypes.split(QLatin1Char(',')))
        noBills << t.trimmed().remove(QLatin1Char('\''));
    QHash<long long, Account> out;
    QSqlQuery q = r.mst().exec(QStringLiteral("SELECT a.ActId, a.ActGrpId, g.ActGrpType, a.ActName FROM ActMst a LEFT "
                                              "JOIN ActGrpMst g ON g.ActGrpId = a.ActGrpId WHERE a.NewId = ?"),
                               {r.st.gintNewId}, kStep);
    while (q.next())
        out.insert(q.value(0).toLongLong(),
                   {q.value(1).toLongLong(), !noBills.contains(q.value(2).toString()), q.value(3).toString()});
    return out;
}

// Builds the keys of the vouchers already in the open company and year, through docKey from kind,
// prefix and number. run builds a source header's key the same way; if the two differed, a second
// copy would insert the same vouchers again.
QSet<QString> existingVouchers(Run& r, const DocFamily& f)
{
    QVariantList params{r.st.gintNewId, r.st.gintOldId};
    for (int id : f.docIds)
        params << QString::number(id);
    QSqlQuery q = r.year().exec(
        QStringLiteral("SELECT DocId, DocPref, DocNo FROM File1 WHERE NewId = ? AND OldId = ? AND DocId IN (%1)")
            .arg(SqlText::placeholders(f.docIds.size())),
        params, kStep);
    QSet<QString> keys;
    while (q.next())
        keys.insert(docKey(q.value(0).toString().trimmed().toInt(), SqlText::text(q.value(1)), idOf(q.value(2))));
    return keys;
}

// An amount on a party: the voucher's postings on one account and side
// become one open item, so a second line on the same party adds to the
// first instead of being lost.
struct PartyAmount {
    long long actId = 0;
    QString effect;
    double amt = 0;
};

void post(QList<PartyAmount>& postings, long long actId, const QString& actEffect, double amt)
{
    // Whatever is not Debit after trimming counts as Credit, so padded values still meet in one
    // posting.
    const QString effect = actEffect.trimmed() == Voucher::Debit ? Voucher::Debit : Voucher::Credit;
    // For example, a header of 500 debit on account 7 with lines of 200 and 300 credit on account
    // 9 leaves two postings: 7 debit 500 and 9 credit 500. The same account on the other side
    // stays a separate posting.
    for (PartyAmount& p : postings)
        if (p.actId == actId && p.effect == effect) {
            p.amt = LibFun01::RoundAmount(p.amt + amt);
            return;
        }
    postings.append({actId, effect, LibFun01::RoundAmount(amt)});
}

// Handles one family per object: run reads the source into memory, write inserts each voucher and
// openItem its parties' items. With cash set, lines go to the fixed cash account, File3 is not
// read and no open item arises; without it, File4 is not read. r and f are held by reference and
// must outlive the object.
class VoucherCopy {
public:
    VoucherCopy(Run& r, const DocFamily& f, bool cash) : r(r), f(f), cash(cash) {}

    int run()
    {
        if (f.docIds.isEmpty())
            return 0;
        Connection& yr = r.year();
        Transaction t(yr);
        // The lock comes before the existing vouchers are read, so that the duplicate check and
        // the keys drawn later rest on the same state of the year's data.
        yr.lockForWrite(kStep);
        r.row(0, 0);
        const Window w = windowOf(r, f);
        const QList<SourceVoucher> vouchers = readSource(w);
        const QSet<long long> owned = tradeVouchers(w);
        QSet<QString> existing = existingVouchers(r, f);
        accounts = accountsOf(r);
        int n = 0, done = 0;
        for (const SourceVoucher& s : vouchers) {
            const Voucher::Header& h = s.header;
            const QString k = docKey(h.docId, h.docPref, h.docNo);
            // Skips a header that a trade document owns or whose key is already present. The key
            // joins the set after writing, so of two source vouchers with the same kind, prefix
            // and number, the one with the lower File1Id is copied.
            if (!owned.contains(h.file1Id) && !existing.contains(k)) {
                write(s);
                existing.insert(k);
                ++n;
            }
            // Progress counts skipped vouchers too, while the result counts written ones: with 10
            // read, 3 owned and 2 others existing, progress ends at 10 of 10 and 5 is returned.
            r.row(++done, int(vouchers.size()));
        }
        t.commit();
        return n;
    }

private:
    Run& r;
    const DocFamily& f;
    bool cash;
    QHash<long long, Account> accounts;
    QHash<long long, QList<Voucher::SubLine>> subLines;  // by the source File2Id
    QHash<long long, QList<Voucher::Note>> notes;        // by the source File1Id

    // The rows of a table under the family's source headers, in key order.
    SourceRows rowsOf(const Window& w, const QString& table)
    {
        // A table read here must have a key named after itself, as File2 has File2Id, and a
        // File1Id to join on. The join supplies alias h, which the window's condition needs.
        return SourceRows(*r.srcYear,
                          QStringLiteral("SELECT x.* FROM %1 x JOIN File1 h ON h.File1Id = x.File1Id WHERE %2 ORDER BY "
                                         "x.%1Id")
                              .arg(table, w.where),
                          w.params);
    }

    QList<SourceVoucher> readSource(const Window& w)
    {
        Connection& src = *r.srcYear;
        QList<SourceVoucher> vouchers;
        // Position of each header in vouchers by its File1Id. Positions are kept instead of
        // pointers, since appending may move the list's elements.
        QHash<long long, qsizetype> at;
        SourceRows hs(
            src, QStringLiteral("SELECT h.* FROM File1 h WHERE ") + w.where + QStringLiteral(" ORDER BY h.File1Id"),
            w.params);
        while (hs.next()) {
            Voucher::Header h;
            h.file1Id = hs.id(QStringLiteral("File1Id"));
            h.docId = hs.text(QStringLiteral("DocId")).trimmed().toInt();
            h.docPref = hs.text(QStringLiteral("DocPref"));
            h.docNo = hs.id(QStringLiteral("DocNo"));
            h.docDate = hs.date(QStringLiteral("DocDate"));
            h.docTime = hs.text(QStringLiteral("DocTime"));
            h.sManId = hs.id(QStringLiteral("SManId"));
            h.actId = hs.id(QStringLiteral("ActId"));
            h.actEffect = hs.text(QStringLiteral("ActEffect"));
            h.docAmt = hs.amount(QStringLiteral("DocAmt"));
            h.docRmk = hs.text(QStringLiteral("DocRmk"));
            h.chqNo = hs.text(QStringLiteral("ChqNo"));
            h.chqDate = hs.date(QStringLiteral("ChqDate"));
            h.drawnBank = hs.id(QStringLiteral("DrawnBank"));
            h.costId = hs.id(QStringLiteral("CostId"));
            h.lnId = hs.id(QStringLiteral("LnId"));
            h.linkId = hs.id(QStringLiteral("LinkId"));
            at.insert(h.file1Id, vouchers.size());
            vouchers.append({h, {}});
        }
        if (vouchers.isEmpty())
            return vouchers;

        SourceRows ls = rowsOf(w, QStringLiteral("File2"));
        while (ls.next()) {
            const auto v = at.constFind(ls.id(QStringLiteral("File1Id")));
            if (v == at.constEnd())
                continue;
            SourceLine l;
            l.file2Id = ls.id(QStringLiteral("File2Id"));
            l.line.actId = ls.id(QStringLiteral("ActId"));
            l.line.actEffect = ls.text(QStringLiteral("ActEffect"));
            l.line.amt = ls.amount(QStringLiteral("Amt"));
            l.line.docRmk = ls.text(QStringLiteral("DocRmk"));
            l.line.chqNo = ls.text(QStringLiteral("ChqNo"));
            l.line.chqDate = ls.date(QStringLiteral("ChqDate"));
            l.line.drawnBank = ls.id(QStringLiteral("DrawnBank"));
            l.aCostId = ls.id(QStringLiteral("ACostId"));
            vouchers[*v].lines.append(l);
        }
        if (!cash) {
            SourceRows ss = rowsOf(w, QStringLiteral("File3"));
            // Keyed by the source line, because the new File2Id is known only once write has
            // inserted the line.
            while (ss.next())
                subLines[ss.id(QStringLiteral("File2Id"))].append(
                    {ss.id(QStringLiteral("PersId")), ss.text(QStringLiteral("ActEffect")),
                     ss.amount(QStringLiteral("Amt")), ss.text(QStringLiteral("ChqNo")),
                     ss.date(QStringLiteral("ChqDate")), ss.id(QStringLiteral("DrawnBank"))});
        }
        if (f.docIds.contains(Voucher::KindCashDeposit) && cash) {
            SourceRows ns = rowsOf(w, QStringLiteral("File4"));
            while (ns.next())
                notes[ns.id(QStringLiteral("File1Id"))].append(
                    {ns.id(QStringLiteral("Note")), ns.amount(QStringLiteral("Nos"))});
        }
        return vouchers;
    }

    // The source headers that a trade document of the source owns.
    QSet<long long> tradeVouchers(const Window& w)
    {
        const QList<int> modules = r.tradeModules();
        QVariantList params;
        for (int m : modules)
            params << m;
        // The module ids go first because their placeholders stand before the window's in the
        // statement.
        params += w.params;
        QSqlQuery q = r.srcYear->exec(
            QStringLiteral("SELECT m.EngnFrTrnId FROM MdlsDefM m WHERE m.MdlId IN (%1) AND m.EngnId = 1 AND "
                           "m.EngnFrTrnId IN (SELECT h.File1Id FROM File1 h WHERE %2)")
                .arg(SqlText::placeholders(modules.size()), w.where),
            params, kStep);
        QSet<long long> ids;
        while (q.next())
            ids.insert(q.value(0).toLongLong());
        return ids;
    }

    long long account(long long srcId) { return r.namesOf(QStringLiteral("ActMst")).translate(srcId); }
    long long groupOf(long long actId) { return accounts.value(actId).grpId; }
    long long costCentre(long long srcId)
    {
        // When not merging, every cost centre becomes 1 and the source's id is not looked up.
        return r.merge() ? r.namesOf(QStringLiteral("CostMst")).translate(srcId) : 1;
    }

    void write(const SourceVoucher& s)
    {
        Connection& yr = r.year();
        // h starts as a copy of the source header and has its ids replaced one by one; s keeps the
        // source ids, which the notes and r.vouchers still need below.
        Voucher::Header h = s.header;
        h.file1Id = yr.nextKey(QStringLiteral("File1"), QStringLiteral("File1Id"), kStep);
        h.newId = r.st.gintNewId;
        h.oldId = r.st.gintOldId;
        h.sttsId = r.st.gstrSttsId;
        h.locId = r.st.gintLocId;
        h.actId = account(s.header.actId);
        h.grpId = groupOf(h.actId);
        h.drawnBank = cash ? 0 : account(s.header.drawnBank);
        h.costId = costCentre(s.header.costId);
        h.userId = r.st.gintUserId;
        h.file1Ext = QString("");
        Voucher::InsertHeader(yr, h, false);
        r.vouchers.insert(s.header.file1Id, h.file1Id);

        QList<PartyAmount> postings;
        // For a cash voucher the list stays empty, so the last loop writes no open items.
        if (!cash)
            post(postings, h.actId, h.actEffect, h.docAmt);
        for (const SourceLine& sl : s.lines) {
            Voucher::Line l = sl.line;
            l.actId = cash ? Voucher::kCashAccount : account(sl.line.actId);
            l.grpId = cash ? Voucher::kCashGroup : groupOf(l.actId);
            l.drawnBank = account(sl.line.drawnBank);
            // Not merging gives 1, merging a non-cash line translates the centre, and merging a
            // cash line leaves the field as Line initialised it.
            if (!r.merge())
                l.aCostId = 1;
            else if (!cash)
                l.aCostId = costCentre(sl.aCostId);
            const long long file2Id = Voucher::InsertLine(yr, h.file1Id, l, r.runDate);
            if (cash)
                continue;
            post(postings, l.actId, l.actEffect, l.amt);
            for (Voucher::SubLine sub : subLines.value(sl.file2Id)) {
                sub.persId = account(sub.persId);
                sub.drawnBank = account(sub.drawnBank);
                Voucher::InsertSubLine(yr, h.file1Id, file2Id, sub);
            }
        }
        if (h.docId == Voucher::KindCashDeposit && cash)
            for (const Voucher::Note& note : notes.value(s.header.file1Id))
                Voucher::InsertNote(yr, h.file1Id, note);
        // Runs after all lines, when each party's total is final; an item written per line would
        // carry only part of it.
        for (const PartyAmount& p : postings)
            openItem(h, p, s.header.file1Id);
    }

    // The party's amount stands on account, adjusted against nothing.
    void openItem(const Voucher::Header& h, const PartyAmount& p, long long srcFile1Id)
    {
        const auto a = accounts.constFind(p.actId);
        // An account missing from the open company, or in a group type listed as keeping no bills,
        // is passed over without a note.
        if (a == accounts.constEnd() || !a->settlesBills)
            return;
        const QString refusal = BillWise::ValidateAdjustment({}, p.amt, 0);
        // A refusal costs the party its open item but not the voucher, which is already inserted;
        // the note names the voucher and the account.
        if (!refusal.isEmpty()) {
            r.note(QStringLiteral("%1: voucher %2%3 of %4, account \"%5\": %6; no open item written.")
                       .arg(f.title, h.docPref, QString::number(h.docNo),
                            h.docDate.toString(QStringLiteral("dd/MM/yyyy")), a->name, refusal));
            return;
        }
        // An amount of zero or less that was not refused leaves neither an open item nor a note.
        if (p.amt <= 0)
            return;
        const BillWise::BillDoc d = BillWise::DocItem(
            r.st, p.actId, p.effect, {h.docId, h.docPref, h.docNo, h.docDate, r.runDate, h.file1Id, p.amt});
        r.itemWritten(
            srcFile1Id, p.actId, p.effect,
            BillWise::AddItem(r.year(), BillWise::OwnItem(d, p.amt, a->grpId, BillWise::Fit8(QString())), r.runDate),
            p.amt);
    }
};

}  // namespace

int copyCashNotes(Run& r, const DocFamily& f) { return VoucherCopy(r, f, true).run(); }

int copyVouchers(Run& r, const DocFamily& f) { return VoucherCopy(r, f, false).run(); }

}  // namespace CompanyMerge
