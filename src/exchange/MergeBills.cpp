// Copying the source year's bills (sales, purchases and their returns) and
// opening balances into the open year: each document with its lines, stock
// journal, batch rows, a one-line voucher, the party's open item and its two
// links, masters carried by name. Each source table is read once a family.
#include "exchange/MergeRun.h"

#include "accounts/BillWise.h"
#include "accounts/OpeningBalances.h"
#include "accounts/VoucherRecords.h"
#include "core/BillAmount.h"
#include "core/LibFun01.h"
#include "trade/DocRows.h"
#include "core/RowBatch.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QSet>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace CompanyMerge {

namespace {

// Copies the source's value of each listed column as stored (Null kept), and
// of each text column as text (Null becomes empty), into a record. The plan
// is made once for a family's rows, which share one shape.
template <class R>
class ColumnCopy {
public:
    // Visits the columns of an empty record just to learn their names and order, and stores one
    // step for each. A name in both lists is copied as stored. A column in neither list is marked
    // to be skipped, so the record keeps its own value there until the caller sets it.
    ColumnCopy(const ColumnIndex& columns, const QStringList& stored, const QStringList& texts)
    {
        R probe;
        R::columns(probe, [&](const char* name, auto&) {
            const QString n = QString::fromLatin1(name);
            const bool asText = !stored.contains(n, Qt::CaseInsensitive) && texts.contains(n, Qt::CaseInsensitive);
            const bool copied = asText || stored.contains(n, Qt::CaseInsensitive);
            m_plan.push_back({copied ? columns.of(n) : kSkip, asText});
        });
    }

    // Steps are matched to fields by position alone, so R::columns must visit the fields here in
    // the same order as it did for the constructor.
    void operator()(R& rec, const QSqlRecord& s) const
    {
        std::size_t k = 0;
        R::columns(rec, [&](const char*, auto& v) {
            const Step& step = m_plan[k++];
            if (step.index == kSkip)
                return;
            // A column the source lacks is still assigned: Null for a stored column, empty text
            // for a text column. A source with fewer columns therefore copies without a special
            // case.
            const QVariant value = step.index < 0 ? QVariant() : s.value(step.index);
            TradeRecords::detail::assign(v, step.asText ? QVariant(SqlText::notNull(SqlText::text(value))) : value);
        });
    }

private:
    // Kept apart from -1 on purpose: a skipped field is left untouched, while a field whose source
    // column is absent is overwritten with Null or empty text.
    static constexpr int kSkip = -2;
    struct Step {
        int index;  // -1: the source has no such column
        bool asText;
    };
    std::vector<Step> m_plan;
};

// The open company's accounts: each one's group and whether its group is of
// a kind that keeps no open items (cash, bank, income, expense, sales,
// purchase). Read once, after the masters' step added its accounts.
class Accounts {
public:
    static constexpr long long kCapitalGroup = 1;
    explicit Accounts(Run& r)
    {
        static const QStringList noItems = {QStringLiteral("CASH"), QStringLiteral("BANK"), QStringLiteral("INCO"),
                                            QStringLiteral("EXPN"), QStringLiteral("SALE"), QStringLiteral("PURC")};
        // The left join keeps accounts whose group row is missing. Their type is Null, so they
        // count as accounts that keep open items.
        QSqlQuery q = r.mst().exec(QStringLiteral("SELECT a.ActId, a.ActGrpId, g.ActGrpType FROM ActMst a LEFT JOIN "
                                                  "ActGrpMst g ON g.ActGrpId = a.ActGrpId WHERE a.NewId = ?"),
                                   {r.st.gintNewId}, r.stepTitle);
        while (q.next()) {
            const long long id = q.value(0).toLongLong();
            m_group.insert(id, q.value(1).toLongLong());
            if (!q.value(2).isNull() && noItems.contains(q.value(2).toString()))
                m_noItems.insert(id);
        }
    }
    // An unknown account, such as id 0, gives group 0. It is also absent from the set of accounts
    // without items, so keepsItems() answers true for it.
    long long group(long long actId) const { return m_group.value(actId, 0); }
    bool keepsItems(long long actId) const { return !m_noItems.contains(actId); }
    // The capital is never kept bill by bill: its opening is no open item.
    bool keepsOpeningItems(long long actId) const { return keepsItems(actId) && group(actId) != kCapitalGroup; }

private:
    QHash<long long, long long> m_group;
    QSet<long long> m_noItems;
};

// The party's open item of a copied amount, as the bill-wise dialog stores it
// when nothing is adjusted: the whole amount, when above zero. A negative
// amount is one the dialog refuses; it gets no item and a line in the log.
// The item is kept under the source voucher's id (0 for an opening balance)
// for the settlements step.
void addOpenItem(Run& r, const Accounts& accounts, BillWise::Item item, const QString& what, long long srcFile1Id)
{
    if (!accounts.keepsItems(item.actId))
        return;
    // Rounded before the tests, so an amount that rounds to zero makes neither an item nor a log
    // line.
    const double amount = LibFun01::RoundAmount(item.docAmt);
    if (amount < 0)
        r.note(QStringLiteral("%1 %2: its amount %3 is below zero; no open item was made for it.")
                   .arg(r.stepTitle, what, LibFun01::FormatAmount(amount, 2)));
    if (amount <= 0)
        return;
    item.grpId = accounts.group(item.actId);
    item.ext = LibFun01::Spaces(8);
    const long long id = BillWise::AddItem(r.year(), item);
    // A bill whose source had no voucher arrives with id 0 and is not recorded, as there is no
    // source voucher to know it by. Opening items also carry 0 but are recorded, told apart by
    // their document kind.
    if (srcFile1Id > 0 || item.docId == BillWise::kOpeningDocId)
        r.itemWritten(srcFile1Id, item.actId, item.actEffect, id, amount);
}

// Effects of a bill family: the party's line, the goods' account and line.
struct Posting {
    QString partyEffect;
    long long grpId = 0, actId = 0;
    QString otherEffect;
};

// The party and the goods stand on opposite effects. Sales and purchase returns put the party on
// "1" and the goods on "2"; purchases and sales returns do the reverse. Purchases and their
// returns use account 3 of group 7, sales and their returns account 2 of group 6. carriedLines()
// relies on otherEffect to sign the source's lines.
Posting postingOf(const QString& docType)
{
    if (docType == QLatin1String("PURC"))
        return {QStringLiteral("2"), 7, 3, QStringLiteral("1")};
    if (docType == QLatin1String("SLRT"))
        return {QStringLiteral("2"), 6, 2, QStringLiteral("1")};
    if (docType == QLatin1String("PRRT"))
        return {QStringLiteral("1"), 7, 3, QStringLiteral("2")};
    // Any kind not named above is posted as a sale.
    return {QStringLiteral("1"), 6, 2, QStringLiteral("2")};
}

// The source's documents of the family's kinds dated within the open year,
// and the condition that selects them (on SP as s).
struct Selection {
    QString where;
    QVariantList params;
};

// The values are added in the order of the question marks: company, year, kinds, then the two
// dates. run() and readSourceVouchers() reuse the text and put their own values before or after
// this list, so a new condition here needs its value at the same place.
Selection documentsOf(Run& r, const DocFamily& f)
{
    Selection s;
    s.where = QStringLiteral("s.NewId = ? AND s.OldId = ? AND s.DocId IN (%1) AND s.DocDate >= ? AND s.DocDate < ?")
                  .arg(SqlText::placeholders(f.docIds.size()));
    s.params << r.src.company.newId << r.src.company.oldId;
    for (int id : f.docIds)
        s.params << id;
    // A date stored with a time of day still falls on the year's last day.
    s.params << r.st.gdtFrDate << r.st.gdtToDate.addDays(1);
    return s;
}

// Columns that hold ids of accounts, cost centres or users are left out, since the source's ids
// mean nothing in the open company; copy() fills those. File1Id is listed, but copy() replaces it
// with the id of the new voucher.
const QStringList& headerStored()
{
    static const QStringList c = {
        "DocId",    "DocNo",    "DocDate",    "UpStk",     "DueDays",     "DcDate",     "PODate",  "DispDocDate",
        "BillDate", "DiscRate", "DiscVal",    "STaxType",  "STaxRate",    "STaxVal",    "SurRate", "SurVal",
        "TOTRate",  "TOTVal",   "AddOthRate", "AddOthVal", "LessOthRate", "LessOthVal", "RoundUp", "AmtRct",
        "IssDate",  "RemvDate", "File1Id",    "LRDate",    "FreightVal",  "LinkId",     "DCGRN"};
    return c;
}

const QStringList& headerTexts()
{
    static const QStringList c = {"DocPref",     "DcNo",          "PONo",   "DispThrough", "DispDocNo",
                                  "Destination", "TermsDelevary", "BillNo", "IssTime",     "RemvTime",
                                  "DocRmk",      "VehNo",         "LRNo",   "FreightType", "TPTName"};
    return c;
}

// Copies one family, by a single call of run(). Documents, stock headers, vouchers and new batch
// rows are inserted at once, while the many line rows go through the row batches and are complete
// after the flush at the end of run(). The sets of known documents and batches grow as rows are
// written, so later documents see what earlier ones added.
class Bills {
public:
    Bills(Run& r, const DocFamily& f)
        : r(r), f(f), yr(r.year()), keys(yr, r.stepTitle), accounts(r), post(postingOf(f.docType)),
          lines(yr, QStringLiteral("SPDet"), r.stepTitle), stock(yr, QStringLiteral("SF2"), r.stepTitle),
          moves(yr, QStringLiteral("PrdEntDet"), r.stepTitle), voucherLines(yr, QStringLiteral("File2"), r.stepTitle),
          links(yr, QStringLiteral("MdlsDefM"), r.stepTitle)
    {
    }

    // Gives the number of documents copied; those the open year already holds are passed over and
    // not counted. The order matters: the open year's documents and the key counters must be read
    // before the first copy() uses them.
    int run()
    {
        const Selection sel = documentsOf(r, f);
        const QString step = r.stepTitle;
        const int total = int(
            idOf(r.srcYear->value(QStringLiteral("SELECT count(*) FROM SP s WHERE ") + sel.where, sel.params, step)));
        r.row(0, total);
        // Leaving here spares an empty family the reading of the open year's documents, products
        // and batches.
        if (total == 0)
            return 0;
        readTarget();
        // Lists each table that copy() and copyLine() take new ids for. A table added to either of
        // them belongs here too.
        keys.readAll({{QStringLiteral("SP"), QStringLiteral("SPId")},
                      {QStringLiteral("SF1"), QStringLiteral("SF1Id")},
                      {QStringLiteral("SPDet"), QStringLiteral("SPDetId")},
                      {QStringLiteral("SF2"), QStringLiteral("SF2Id")},
                      {QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId")},
                      {QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")},
                      {QStringLiteral("File1"), QStringLiteral("File1Id")},
                      {QStringLiteral("File2"), QStringLiteral("File2Id")},
                      {QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")}});
        // n counts the documents copied, done those gone through, present ones included. Progress
        // uses done, so it reaches the total even when nothing is new.
        int n = 0, done = 0;
        // Keyed on the source's document id, batch after batch in its order.
        std::optional<long long> after;
        for (;;) {
            QVariantList params = sel.params;
            QString where = sel.where;
            // Continues after the last id read instead of skipping a number of rows. With ids 1 to
            // 4500 and 2000 at a time, the batches end at 2000, 4000 and 4500, and a fourth, empty
            // read ends the loop.
            if (after) {
                where += QStringLiteral(" AND s.SPId > ?");
                params << *after;
            }
            const Rows docs = readRows(*r.srcYear, QStringLiteral("SP"), QStringLiteral("s"),
                                       QStringLiteral("FROM SP s WHERE ") + where +
                                           QStringLiteral(" ORDER BY s.SPId LIMIT %1").arg(r.documentsAtOnce),
                                       params, step);
            if (docs.isEmpty())
                break;
            // The column positions and copy plans are made from the first record and kept for the
            // later batches, which come from the same SELECT and so have the same shape.
            if (!header) {
                header = std::make_unique<ColumnIndex>(docs.first());
                copyHeader = std::make_unique<ColumnCopy<TradeRecords::Header>>(*header, headerStored(), headerTexts());
                // Four columns are taken from the document itself; copy() sets the other stock
                // header fields that it needs from the new document, so that both rows name the
                // same party and places.
                copyStockHeader = std::make_unique<ColumnCopy<TradeRecords::StockHeader>>(
                    *header, QStringList{"DocId", "DocNo", "DocDate", "LinkId"}, QStringList{});
            }
            // The lines of this batch's documents: those up to its last.
            const long long last = idOf(header->value(docs.last(), QStringLiteral("SPId")));
            const QString lineWhere = where + QStringLiteral(" AND s.SPId <= ?");
            QVariantList lineParams = params;
            lineParams << last;
            // Groups the lines under their source document. The order of the query is kept within
            // each group, and it decides the new line numbers: by SrNo in a merge, by line id in
            // an import.
            QHash<long long, Rows> detail;
            for (const QSqlRecord& d :
                 readRows(*r.srcYear, QStringLiteral("SPDet"), QStringLiteral("d"),
                          QStringLiteral("FROM SPDet d JOIN SP s ON s.SPId = d.SPId WHERE ") + lineWhere +
                              (r.merge() ? QStringLiteral(" ORDER BY d.SPId, d.SrNo, d.SPDetId")
                                         : QStringLiteral(" ORDER BY d.SPId, d.SPDetId")),
                          lineParams, step)) {
                if (!line) {
                    line = std::make_unique<ColumnIndex>(d);
                    copyLineColumns = std::make_unique<ColumnCopy<TradeRecords::Line>>(
                        *line,
                        QStringList{"Qty", "Qty1", "Qty2", "Qty3", "Qty4", "RetlCode", "BasQty", "BasRate", "Rate",
                                    "MRPRate", "Disc1Rate", "Disc1Val", "Disc2Rate", "Disc2Val", "ExRate", "ExPUnit"},
                        QStringList{"RgEntNo", "RgPgNo", "PrdExt3", "PrdExt4", "PrdExt5"});
                }
                detail[idOf(line->value(d, QStringLiteral("SPId")))] << d;
            }
            readSourceVouchers(lineWhere, lineParams);
            for (const QSqlRecord& s : docs) {
                const QString k = docKey(idOf(header->value(s, QStringLiteral("DocId"))),
                                         textAt(*header, s, QStringLiteral("DocPref")),
                                         idOf(header->value(s, QStringLiteral("DocNo"))));
                // The key is entered before the copy, so a second source document with the same
                // kind, prefix and number is skipped as well, not just one the open year held
                // before. This is also what makes a repeated run add no bill twice.
                if (!present.contains(k)) {
                    present.insert(k);
                    copy(s, detail.value(idOf(header->value(s, QStringLiteral("SPId")))));
                    ++n;
                }
                r.row(++done, total);
            }
            // Moves on even when the whole batch was already present; otherwise the same batch
            // would be read again without end.
            after = last;
        }
        // Rows may still be waiting in the batches. They must be in the database before run()
        // returns, since the next family or the commit follows it.
        lines.flush();
        stock.flush();
        moves.flush();
        voucherLines.flush();
        links.flush();
        return n;
    }

private:
    // Members are initialised in the order they are declared here, whatever the constructor's list
    // says. The references come first because the keys, the accounts, the posting and the row
    // batches are all built from them.
    Run& r;
    const DocFamily& f;
    Connection& yr;
    SaveKeys keys;
    Accounts accounts;
    Posting post;
    RowBatch lines, stock, moves, voucherLines, links;
    // The source's vouchers of this batch's documents, by the document's id.
    struct SourceVoucher {
        long long file1Id = 0;
        double amount = 0;
    };
    QHash<long long, SourceVoucher> sourceVouchers;
    struct SourceLine {
        long long actId = 0;
        QString effect;
        double amt = 0;
        QString tag;  // ChqNo: which part of the bill it carries
    };
    QHash<long long, QList<SourceLine>> sourceLines;  // by the source's voucher
    QSet<QString> present;                            // documents of the open year, by kind, number and prefix
    QSet<long long> batchControlled;                  // the open company's products kept by batch
    QHash<QString, long long> batches;                // its batches by product, batch number and expiry
    // Where the source rows keep their columns, found with the first rows.
    std::unique_ptr<ColumnIndex> header, line;
    std::unique_ptr<ColumnCopy<TradeRecords::Header>> copyHeader;
    std::unique_ptr<ColumnCopy<TradeRecords::StockHeader>> copyStockHeader;
    std::unique_ptr<ColumnCopy<TradeRecords::Line>> copyLineColumns;

    static QString textAt(const ColumnIndex& columns, const QSqlRecord& s, const QString& column)
    {
        return SqlText::notNull(SqlText::text(columns.value(s, column)));
    }
    double num(const ColumnIndex& columns, const QSqlRecord& s, const QString& column) const
    {
        return LibFun01::Val(columns.value(s, column));
    }

    void readTarget()
    {
        // Limited to the family's own kinds, so equal numbers in other families do not count as
        // present.
        QVariantList params{r.st.gintNewId, r.st.gintOldId};
        for (int id : f.docIds)
            params << id;
        QSqlQuery q = yr.exec(QStringLiteral("SELECT DocId, DocNo, DocPref FROM SP WHERE NewId = ? AND OldId = ? AND "
                                             "DocId IN (%1)")
                                  .arg(SqlText::placeholders(f.docIds.size())),
                              params, r.stepTitle);
        while (q.next())
            present.insert(docKey(idOf(q.value(0)), SqlText::text(q.value(2)), idOf(q.value(1))));
        // The two lists below serve the batch rows, which an import does not write: copyLine()
        // returns before it would use them.
        if (!r.merge())
            return;
        q = r.mst().exec(QStringLiteral("SELECT PrdId, PrdNoCtrl FROM PrdMst WHERE NewId = ?"), {r.st.gintNewId},
                         r.stepTitle);
        while (q.next())
            if (SqlText::text(q.value(1)).trimmed() == QLatin1String("1"))
                batchControlled.insert(q.value(0).toLongLong());
        q = yr.exec(QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt WHERE NewId = ? ORDER BY "
                                   "PrdEntId"),
                    {r.st.gintNewId}, r.stepTitle);
        while (q.next()) {
            const QString k = batchKey(q.value(1).toLongLong(), SqlText::text(q.value(2)), SqlText::text(q.value(3)));
            // Rows come in id order, so when several share product, batch number and expiry the
            // one with the lowest id is used.
            if (!batches.contains(k))
                batches.insert(k, q.value(0).toLongLong());
        }
    }

    // The voucher each source document's save wrote, found through its link:
    // it holds the bill's net as saved, with its taxes and round-off.
    void readSourceVouchers(const QString& where, const QVariantList& params)
    {
        // Refilled for each batch of documents, so the map holds no more than one batch's
        // vouchers.
        sourceVouchers.clear();
        Connection& src = *r.srcYear;
        // A source without these tables is no error. With no vouchers found, netAmount() works the
        // net out from the bill and copy() writes the voucher with a single goods line.
        if (!src.tableExists(QStringLiteral("MdlsDefM")) || !src.tableExists(QStringLiteral("File1")))
            return;
        const QList<int> modules = r.tradeModules();
        // The module numbers go first because their question marks stand ahead of those in the
        // inner SELECT.
        QVariantList p;
        for (int m : modules)
            p << m;
        p += params;
        QSqlQuery q = src.exec(
            QStringLiteral("SELECT m.MdlFrTrnId, f.File1Id, f.DocAmt FROM MdlsDefM m JOIN File1 f ON f.File1Id = "
                           "m.EngnFrTrnId WHERE m.EngnId = 1 AND m.MdlId IN (%1) AND m.MdlFrTrnId IN (SELECT s.SPId "
                           "FROM SP s WHERE %2) ORDER BY m.MdlDefMId")
                .arg(SqlText::placeholders(modules.size()), where),
            p, r.stepTitle);
        while (q.next()) {
            const long long spId = idOf(q.value(0));
            // When several links point from one document to vouchers, the one with the lowest link
            // id is taken.
            if (!sourceVouchers.contains(spId))
                sourceVouchers.insert(spId, {idOf(q.value(1)), LibFun01::Val(q.value(2))});
        }
        q.finish();
        // Their lines, which the merged vouchers carry over.
        sourceLines.clear();
        // An import stops here. Its vouchers keep the amount found above, but carriedLines() then
        // finds no lines, so they get the single goods line.
        if (!r.merge() || sourceVouchers.isEmpty())
            return;
        QList<long long> ids;
        for (const SourceVoucher& v : std::as_const(sourceVouchers))
            ids << v.file1Id;
        SqlText::Where w;
        w.addIn(QStringLiteral("File1Id"), ids);
        QSqlQuery l = src.exec(QStringLiteral("SELECT File1Id, ActId, ActEffect, Amt, ChqNo FROM File2") + w.sql() +
                                   QStringLiteral(" ORDER BY File1Id, File2Id"),
                               w.params, r.stepTitle);
        while (l.next())
            sourceLines[idOf(l.value(0))] << SourceLine{idOf(l.value(1)), SqlText::text(l.value(2)).trimmed(),
                                                        LibFun01::Val(l.value(3)), SqlText::text(l.value(4))};
    }

    // The source voucher's lines on the open company's accounts, when every
    // account is found and they make up the net; else none.
    QList<SourceLine> carriedLines(long long srcFile1Id, double net)
    {
        QList<SourceLine> out = sourceLines.value(srcFile1Id);
        double sum = 0;
        // One account that cannot be translated gives up the whole set. Carrying the rest would
        // leave a voucher whose lines do not add up to its amount.
        for (SourceLine& l : out) {
            l.actId = r.namesOf(QStringLiteral("ActMst")).translate(l.actId);
            if (l.actId <= 0)
                return {};
            // Lines on the goods' side add and lines on the party's side subtract. For a sale with
            // a net of 1180, goods of 1000 and tax of 190 on "2" less a discount of 10 on "1" make
            // 1180.
            sum += l.effect == post.otherEffect ? l.amt : -l.amt;
        }
        // The tolerance absorbs the small errors of adding doubles, while a difference of 0.01
        // still rejects the lines.
        if (out.isEmpty() || std::abs(sum - net) > 0.005)
            return {};
        return out;
    }

    // Batches read from the open year and batches looked up for a copied line both get their key
    // here, so they compare in the same form. The two texts are put in by one arg call, so a "%3"
    // inside a batch number is not taken for a place marker.
    static QString batchKey(long long prdId, const QString& batchNo, const QString& expiry)
    {
        return QStringLiteral("%1|%2|%3").arg(prdId).arg(key(batchNo), key(expiry));
    }

    long long translate(const QString& table, const ColumnIndex& columns, const QSqlRecord& s, const QString& column)
    {
        return r.namesOf(table).translate(columns.value(s, column));
    }

    // The document's net as its save posted it: its voucher's amount; for a
    // document without one, the bill's amount from its stored lines, taxes,
    // footer and round-off.
    double netAmount(const QSqlRecord& s, const Rows& det, long long srcSpId) const
    {
        // The voucher's amount is used as it stands. The computation below is for documents
        // without a voucher, and rounds once at the end, not line by line.
        if (const auto v = sourceVouchers.constFind(srcSpId); v != sourceVouchers.constEnd())
            return v->amount;
        double amount = BillAmount::Footer(s);
        for (const QSqlRecord& d : det)
            amount += BillAmount::LineAmount(d);
        return LibFun01::RoundAmount(amount);
    }

    // Writes one document in full. The new ids are taken before the rows that refer to them, so
    // the document can name its voucher before that voucher is inserted. net is worked out once
    // and serves the voucher, its fallback line and the open item, which therefore agree.
    void copy(const QSqlRecord& s, const Rows& det)
    {
        const bool merge = r.merge();
        const long long srcSpId = idOf(header->value(s, QStringLiteral("SPId")));
        const long long srcFile1Id = sourceVouchers.value(srcSpId).file1Id;
        const double net = netAmount(s, det, srcSpId);
        const QString docPref = textAt(*header, s, QStringLiteral("DocPref"));

        // The source's columns go in first and the open company's ids after them. The other way
        // round, the copied File1Id would overwrite the new one.
        TradeRecords::Header h;
        (*copyHeader)(h, s);
        const long long spId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
        const long long party = translate(QStringLiteral("ActMst"), *header, s, QStringLiteral("Act1Id"));
        const long long second = translate(QStringLiteral("ActMst"), *header, s, QStringLiteral("Act2Id"));
        h.spId = spId;
        h.newId = r.st.gintNewId;
        h.oldId = r.st.gintOldId;
        // An import does not translate these three: it stores 0 here and the fixed id 1 for GdnId
        // and CostId. copyLine() does the same for the line's PGdnId.
        h.sManId = merge ? translate(QStringLiteral("ActMst"), *header, s, QStringLiteral("SManId")) : 0;
        h.sttsId = r.st.gstrSttsId;
        h.locId = r.st.gintLocId;
        h.gdnId = merge ? translate(QStringLiteral("GdnMst"), *header, s, QStringLiteral("GdnId")) : 1;
        h.costId = merge ? translate(QStringLiteral("CostMst"), *header, s, QStringLiteral("CostId")) : 1;
        h.act1Id = party;
        // Groups are looked up from the translated account, not copied, because an account may
        // stand in another group in the open company.
        h.grp1Id = accounts.group(party);
        h.act2Id = second;
        h.grp2Id = accounts.group(second);
        h.cntId = translate(QStringLiteral("ActMst"), *header, s, QStringLiteral("CNTId"));
        h.userId = r.st.gintUserId;
        h.spExt = QString("");
        // The document names its own new voucher, not the source's id.
        const long long file1Id = keys.take(QStringLiteral("File1"), QStringLiteral("File1Id"));
        h.file1Id = file1Id;
        TradeRecords::Insert(yr, QStringLiteral("SP"), h, r.stepTitle);

        // Decides whether the document gets a stock header and stock lines. If not, sf1Id stays 0,
        // and the batch movements and the second link carry that 0.
        const bool movesStock = TradeRecords::Value(h.upStk).trimmed() == QLatin1String("1");
        long long sf1Id = 0;
        if (movesStock) {
            sf1Id = keys.take(QStringLiteral("SF1"), QStringLiteral("SF1Id"));
            TradeRecords::StockHeader sh;
            (*copyStockHeader)(sh, s);
            sh.sf1Id = sf1Id;
            sh.docPrefix = docPref;
            sh.newId = r.st.gintNewId;
            sh.oldId = r.st.gintOldId;
            sh.locId = r.st.gintLocId;
            sh.sManId = h.sManId;
            sh.partyId = party;
            sh.sttsId = 1;
            sh.gdnId = h.gdnId;
            sh.costId = h.costId;
            if (merge)
                sh.userId = r.st.gintUserId;
            sh.sf1Ext = QString("");
            TradeRecords::Insert(yr, QStringLiteral("SF1"), sh, r.stepTitle);
        }

        // Lines are numbered afresh from 1 in the order they were read, so gaps or repeats in the
        // source's numbers disappear.
        int srNo = 0;
        for (const QSqlRecord& d : det)
            copyLine(h, d, ++srNo, sf1Id, movesStock);

        // Remembers which new voucher replaces which source voucher, for use outside this class. A
        // document without a source voucher has no id to enter.
        if (srcFile1Id > 0)
            r.vouchers.insert(srcFile1Id, file1Id);
        // Read once for the document, so the voucher header and its lines carry the same date even
        // when the copy runs past midnight.
        const QDate today = QDate::currentDate();
        Voucher::Header v = Voucher::DocHeader(r.st, TradeRecords::Value(h.docId), docPref,
                                               TradeRecords::Value(h.docNo), TradeRecords::Value(h.docDate));
        v.file1Id = file1Id;
        v.grpId = TradeRecords::Value(h.grp1Id);
        v.actId = party;
        v.actEffect = post.partyEffect;
        v.docAmt = net;
        v.docRmk = textAt(*header, s, QStringLiteral("DocRmk"));
        v.chqDate = today;
        v.costId = TradeRecords::Value(h.costId);
        Voucher::InsertHeader(yr, v, false);

        // The bill's taxes, discounts and round-off stay on their accounts.
        QList<SourceLine> carried = carriedLines(srcFile1Id, net);
        // The fallback puts the whole net on the goods' account, opposite the party, so the
        // voucher still balances.
        if (carried.isEmpty())
            carried << SourceLine{post.actId, post.otherEffect, net, QString("")};
        for (const SourceLine& c : carried) {
            DocRows::Row line;
            line.set("File2Id", keys.take(QStringLiteral("File2"), QStringLiteral("File2Id")));
            line.set("File1Id", file1Id);
            // The goods' account takes its group from the posting; the other carried accounts take
            // the group they have in the open company.
            line.set("GrpId", c.actId == post.actId ? post.grpId : accounts.group(c.actId));
            line.set("ActId", c.actId);
            line.set("ActEffect", c.effect);
            line.set("Amt", c.amt);
            line.set("DocRmk", v.docRmk);
            line.set("ChqNo", c.tag);
            line.set("ChqDate", today);
            line.set("DrawnBank", 0);
            line.set("File2Ext", QString(""));
            // Set for all rows of a merge and left out for all rows of an import, so the rows
            // added to one batch have the same columns.
            if (merge)
                line.set("ACostId", h.costId.value_or(0));
            voucherLines.add(line);
        }

        BillWise::Item item;
        item.newId = r.st.gintNewId;
        item.oldId = r.st.gintOldId;
        item.locId = r.st.gintLocId;
        item.docId = v.docId;
        item.file1Id = file1Id;
        item.docPref = docPref;
        item.docNo = v.docNo;
        item.docDate = v.docDate;
        // The due date counts from the document's date, in whole days: 30 days after 10 April is
        // 10 May. A fraction of a day is cut off.
        item.dueDate = v.docDate.addDays(qint64(LibFun01::Val(header->value(s, QStringLiteral("DueDays")))));
        item.docAmt = net;
        item.actId = party;
        item.actEffect = post.partyEffect;
        // Prefix and number together name the bill in the log line that is written when its amount
        // is below zero.
        addOpenItem(r, accounts, item, (docPref + QString::number(v.docNo)).trimmed(), srcFile1Id);

        const int module = merge ? 20 : 2;
        // Engine 1 links the document to its voucher, engine 2 to its stock header.
        // readSourceVouchers() finds a source's voucher through the same kind of engine 1 link.
        for (const auto& [engine, engineId] : {std::pair<int, long long>{1, file1Id}, {2, sf1Id}}) {
            TradeDoc::LinkRow l{spId, v.docDate, v.docDate, engine, engineId, module};
            links.add(TradeDoc::LinkRowOf(r.st, keys.take(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")), l));
        }
    }

    // Used for both the stock line and the batch movement, so the two agree: 10 billed and 2 free
    // move 12.
    static double movedQty(const TradeRecords::Line& l)
    {
        return TradeRecords::Value(l.qty) + TradeRecords::Value(l.qty1);
    }

    // Writes one line and what hangs on it. The stock line and the batch movement are built from
    // l, so its ids and quantities must be complete before either is made.
    void copyLine(const TradeRecords::Header& h, const QSqlRecord& d, int srNo, long long sf1Id, bool movesStock)
    {
        const bool merge = r.merge();
        TradeRecords::Line l;
        (*copyLineColumns)(l, d);
        // An import takes the line's own quantity and rate as the base ones, whatever the copy
        // above put there.
        if (!merge) {
            l.basQty = l.qty;
            l.basRate = l.rate;
        }
        const long long spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        const long long prdId = translate(QStringLiteral("PrdMst"), *line, d, QStringLiteral("PrdId"));
        l.spDetId = spDetId;
        l.spId = h.spId;
        l.srNo = srNo;
        l.prdId = prdId;
        l.unitId = translate(QStringLiteral("UnitMst"), *line, d, QStringLiteral("UnitId"));
        l.pGdnId = merge ? translate(QStringLiteral("GdnMst"), *line, d, QStringLiteral("PGdnId")) : 1;
        l.spDetExt = QString("");
        lines.add(TradeRecords::RowOf(l));

        long long sf2Id = 0;
        // Without stock movement sf2Id stays 0. The batch part below does not depend on this test,
        // so a batch-kept product still gets its movement row, with 0 for both stock ids.
        if (movesStock) {
            sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
            TradeRecords::StockLine sl = TradeRecords::StockLineOf(l, sf2Id, sf1Id);
            sl.qty = movedQty(l);  // as the saves write it: billed and free
            stock.add(TradeRecords::RowOf(sl));
        }

        if (!merge || !batchControlled.contains(prdId))
            return;
        const QString bk = batchKey(prdId, TradeRecords::Value(l.rgEntNo), TradeRecords::Value(l.rgPgNo));
        long long prdEntId = batches.value(bk, 0);
        // An unknown batch is inserted at once and entered in the map, so the next line with the
        // same product, batch number and expiry reuses it. Its extra texts come from the line that
        // created it; later lines do not change them.
        if (prdEntId == 0) {
            prdEntId = keys.take(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
            TradeRecords::Batch b;
            b.prdEntId = prdEntId;
            b.newId = r.st.gintNewId;
            b.prdId = prdId;
            b.rgEntNo = l.rgEntNo;
            b.rgPgNo = l.rgPgNo;
            b.prdExt3 = l.prdExt3;
            b.prdExt4 = l.prdExt4;
            b.prdExt5 = l.prdExt5;
            TradeRecords::Insert(yr, QStringLiteral("PrdEnt"), b, r.stepTitle);
            batches.insert(bk, prdEntId);
        }
        // The values are matched to the stamp's fields by position, so their order must follow its
        // declaration. They are the new document's ids, not the source's.
        const TradeRecords::MoveStamp doc{TradeRecords::Value(h.spId),    sf1Id,
                                          TradeRecords::Value(h.docId),   TradeRecords::Value(h.docDate),
                                          TradeRecords::Value(h.docPref), TradeRecords::Value(h.docNo),
                                          TradeRecords::Value(h.gdnId),   TradeRecords::Value(h.costId)};
        TradeRecords::MoveValues v;
        // The total moved includes the free quantity, which is also stored by itself in qty1.
        v.prdQty = movedQty(l);
        v.prdRate = l.rate;
        v.unitId = l.unitId;
        v.basQty = l.basQty;
        v.basRate = l.basRate;
        v.qty1 = l.qty1;
        v.rate1 = l.disc2Rate;
        v.rate2 = l.disc2Val;
        v.mrpRate = l.mrpRate;
        v.ext = QString("");
        TradeRecords::BatchMove m =
            TradeRecords::BatchMoveOf(r.st, doc, keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")),
                                      prdEntId, spDetId, sf2Id, v);
        m.qty2 = l.qty2;
        m.qty3 = l.qty3;
        moves.add(TradeRecords::RowOf(m));
    }
};

}  // namespace

// A fresh object for each family reads documents, batches and accounts anew, and so sees the batch
// rows that an earlier family added.
int copyBills(Run& r, const DocFamily& f) { return Bills(r, f).run(); }

int copyOpeningBalances(Run& r, const DocFamily& f)
{
    int n = 0;
    // An invalid first day fails the test below just as one outside the open year does: nothing is
    // copied and the count reported is 0.
    const QDate from = r.srcFrDate;
    // Only a source year that begins within the open year brings its balances.
    if (from.isValid() && from >= r.st.gdtFrDate && from <= r.st.gdtToDate) {
        Connection& yr = r.year();
        const Rows rows = readRows(*r.srcYear, QStringLiteral("OpBal"), QStringLiteral("o"),
                                   QStringLiteral("FROM OpBal o WHERE o.NewId = ? AND o.OldId = ? ORDER BY o.OpBalId"),
                                   {r.src.company.newId, r.src.company.oldId}, r.stepTitle);
        r.row(0, int(rows.size()));
        // An account with an opening balance of its own in the open year gets
        // the source's added to its row of the same cost centre. The rows the
        // source's balances went into carry its mark, so a second run adds
        // nothing.
        const QString mark = QStringLiteral("M%1-%2").arg(r.src.company.newId).arg(r.src.company.oldId);
        QHash<QPair<long long, long long>, std::pair<long long, QString>> held;
        // Kept by account, not by account and cost centre: one marked row is enough to pass over
        // all of the source's balances for that account.
        QSet<long long> copied;
        QSqlQuery q = yr.exec(QStringLiteral("SELECT ActId, CostId, OpBalId, coalesce(OpExt, '') FROM OpBal WHERE "
                                             "NewId = ? AND OldId = ? ORDER BY OpBalId"),
                              {r.st.gintNewId, r.st.gintOldId}, r.stepTitle);
        while (q.next()) {
            const long long actId = q.value(0).toLongLong();
            const QString ext = q.value(3).toString();
            // Compared as whole words between spaces. A plain text search would find "M1-1" inside
            // "M1-12" and take another source's mark for this one.
            if (ext.split(QLatin1Char(' ')).contains(mark))
                copied.insert(actId);
            // Inserting again replaces the entry, so when the open year has several rows for one
            // key the row with the highest id receives the sum.
            held.insert({actId, q.value(1).toLongLong()}, {q.value(2).toLongLong(), ext.trimmed()});
        }
        q.finish();
        // The source may hold several rows of one account and cost centre:
        // they go into one row of their sum.
        using Key = QPair<long long, long long>;
        Names& names = r.namesOf(QStringLiteral("ActMst"));
        // Keeps the translated key of each source row by its position, so the second loop need not
        // translate again.
        std::vector<Key> keyOf;
        QHash<Key, double> total;
        QHash<Key, qsizetype> firstOf;
        for (const QSqlRecord& s : rows) {
            const long long actId = names.translate(field(s, QStringLiteral("ActId")));
            const long long costId =
                r.merge() ? r.namesOf(QStringLiteral("CostMst")).translate(field(s, QStringLiteral("CostId"))) : 1;
            const Key key{actId, costId};
            // The size of keyOf is the current row's position, because the key is pushed at the
            // end of the pass. An existing value is put back unchanged, so the first position
            // stays. Rows A 100, B 50, A -30 give first positions 0 and 1 and totals of 70 and 50.
            firstOf.insert(key, firstOf.value(key, qsizetype(keyOf.size())));
            total[key] += LibFun01::Val(field(s, QStringLiteral("OpAmt")));
            keyOf.push_back(key);
        }
        const Accounts accounts(r);
        SaveKeys keys(yr, r.stepTitle);
        RowBatch balances(yr, QStringLiteral("OpBal"), r.stepTitle);
        int done = 0;
        for (const QSqlRecord& s : rows) {
            // done is both the progress count and the row's position in keyOf, so it may be raised
            // at the end of the pass and nowhere else.
            const Key key = keyOf[size_t(done)];
            const long long actId = key.first;
            const long long costId = key.second;
            const auto own = held.value(key);
            const long long heldId = own.first;
            // A row is passed over when its account has no counterpart in the open company, or
            // when an earlier run already brought that account's balance.
            const bool taken = actId != 0 && !copied.contains(actId);
            const bool first = firstOf.value(key) == done;
            // Counts source rows, not rows written: three rows that share two keys count as 3.
            if (taken)
                ++n;
            if (taken && first && heldId != 0) {
                // Runs once for a key, at its first row, with the whole sum: an own balance of 200
                // and a total of 70 become 270. The text is cut from the front to 50 characters,
                // so the mark just added at its end stays whole.
                yr.execute(
                    QStringLiteral("UPDATE OpBal SET OpAmt = coalesce(OpAmt, 0) + ?, OpExt = ? WHERE OpBalId = ?"),
                    {total.value(key), (own.second + QLatin1Char(' ') + mark).trimmed().right(50), heldId},
                    r.stepTitle);
            }
            // The new row takes its number, date and remark from the first source row of the key,
            // and its amount from all of them.
            if (taken && first && heldId == 0) {
                const QVariant amt = field(s, QStringLiteral("OpAmt"));
                const QVariant docNo = field(s, QStringLiteral("DocNo"));
                const QVariant docDate = field(s, QStringLiteral("DocDate"));
                DocRows::Row row;
                row.set("OpBalId", keys.take(QStringLiteral("OpBal"), QStringLiteral("OpBalId")));
                row.set("NewId", r.st.gintNewId);
                row.set("OldId", r.st.gintOldId);
                row.set("SttsId", r.st.gstrSttsId);
                row.set("LocId", r.st.gintLocId);
                row.set("DocPref", textOf(s, QStringLiteral("DocPref")));
                row.set("DocNo", docNo.isNull() ? QVariant() : QVariant(idOf(docNo)));
                row.set("DocDate", docDate.isNull() ? QVariant() : QVariant(toDate(docDate)));
                row.set("ActId", actId);
                // Null is kept when the first row's amount is Null and the sum is 0. If a later
                // row of the same key brings 40, then 40 is stored.
                row.set("OpAmt", amt.isNull() && total.value(key) == 0.0 ? QVariant() : QVariant(total.value(key)));
                row.set("OpRmk", textOf(s, QStringLiteral("OpRmk")));
                row.set("UserId", r.st.gintUserId);
                row.set("CostId", costId);
                row.set("OpExt", mark);
                balances.add(row);
            }
            // The source's opening item stands beside the open year's own.
            if (taken) {
                // Items are made for each source row, not for the sum. Rows of 100 and -30 on one
                // account give an item of 100 on effect "1" and one of 30 on effect "2".
                const double opAmt = LibFun01::Val(field(s, QStringLiteral("OpAmt")));
                if (actId != OpeningBalances::kDifferenceAccount && accounts.keepsOpeningItems(actId)) {
                    BillWise::Item item;
                    item.newId = r.st.gintNewId;
                    item.oldId = r.st.gintOldId;
                    item.locId = r.st.gintLocId;
                    item.docId = BillWise::kOpeningDocId;
                    item.docDate = r.st.gdtFrDate;
                    item.dueDate = QDate::currentDate();
                    // The sign goes into the effect below, so addOpenItem() does not meet a
                    // negative amount here; a zero balance gets no item.
                    item.docAmt = std::abs(opAmt);
                    item.actId = actId;
                    item.actEffect = opAmt < 0 ? QStringLiteral("2") : QStringLiteral("1");
                    addOpenItem(r, accounts, item, QString(), 0);
                }
            }
            r.row(++done, int(rows.size()));
        }
        balances.flush();
    }
    // Reported even when the source year was passed over, so the log still has this family's count
    // line, then with 0.
    r.count(f.countLine, n);
    return n;
}

}  // namespace CompanyMerge
