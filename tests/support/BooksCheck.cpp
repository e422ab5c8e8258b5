/*
 * Checks a year's books against themselves and returns each disagreement as a line of text, so an
 * empty list means that the checks run found nothing. Faults joins the separate checks: vouchers
 * that balance, documents against their journal, batch rows and voucher, open items, references to
 * missing rows, stock sums, godowns, returns and the kept totals. The year's rows come over
 * gcnYear, while product and account facts come over gcnMst, so the two are matched in memory and
 * not by a join. Nothing is written, and no state is shared between checks. NumberFaults stands
 * apart and has to be called for itself.
 */
#include "support/BooksCheck.h"

#include "core/Connection.h"
#include "core/MdlMisc.h"
#include "core/Options.h"
#include "stock/mdlPhrmTmp.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace BooksCheck {
namespace {

// Half of the second decimal: a difference counts as a fault only beyond it. It serves quantities
// as well as amounts, so 10.001 against 10.004 passes and 10.00 against 10.01 does not.
constexpr double kPaisa = 0.005;
// The MdlId under which MdlsDefM links a document, unless its kind is in kGeneralLinkKinds. Within
// either module EngnId 1 leads to the voucher and EngnId 2 to the stock journal.
constexpr int kSalesLink = 20;
constexpr int kQuotation = 77;
// The standard bill and the general challan link their rows in the general module.
constexpr int kGeneralLink = 2;
const QList<int> kGeneralLinkKinds{7, 10};
// Sales documents that carry a voucher (a challan has none).
const QList<int> kWithVoucher{7, 93, 97, 210};
// Sales and inward documents that post a party bill.
const QList<int> kPartyBills{7, 92, 93, 96, 97, 210};

// A NULL counts as zero, so rows without a quantity or amount can be summed with the rest.
double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
QString amount(double v) { return QString::number(v, 'f', 2); }

// Gives kind, prefix and number as the fault texts show them: kind 93, prefix "A " and number 17
// become "93 A/17".
QString docName(const QVariant& docId, const QVariant& pref, const QVariant& no)
{
    return QStringLiteral("%1 %2/%3").arg(docId.toString(), pref.toString().trimmed(), no.toString());
}

// Ids of the rows the query selects (first column) as faults in the given words.
QStringList listed(Connection& cn, const QString& sql, const QString& words, const QVariantList& params = {})
{
    // The query must select two columns: the first fills %1 and the second %2 of the words. Both
    // are filled in one call, so a percent sign in the first value is not taken for a place to
    // fill.
    QStringList out;
    QSqlQuery q = cn.exec(sql, params);
    while (q.next())
        out << words.arg(q.value(0).toString(), q.value(1).toString());
    return out;
}

// One row reduced to what is compared between a document and its journal. DocumentFaults also
// loads batch rows into it, with srNo 0 and the SPDetId in prdId.
struct Line {
    int srNo = 0;
    long long prdId = 0;
    double basQty = 0;
    // The quantity comes last in the order so that rows sharing a serial number and product still
    // line up by size when two lists are sorted and compared pair by pair.
    bool operator<(const Line& o) const { return std::tie(srNo, prdId, basQty) < std::tie(o.srNo, o.prdId, o.basQty); }
};

// Takes its lists by value because it sorts them, so the order the rows were read in does not
// matter. Serial number and product must agree exactly and the quantity within kPaisa; one row
// more on either side makes the lists differ.
bool sameLines(QList<Line> a, QList<Line> b)
{
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].srNo != b[i].srNo || a[i].prdId != b[i].prdId || std::abs(a[i].basQty - b[i].basQty) > kPaisa)
            return false;
    return true;
}

// Rows of a table grouped by a parent column.
QHash<long long, QList<Line>> linesBy(Connection& yr, const QString& sql)
{
    // The columns are read by position: parent id, serial number, product, quantity. Further
    // columns are ignored, which lets a statement select one just to order by it.
    QHash<long long, QList<Line>> out;
    QSqlQuery q = yr.exec(sql);
    while (q.next())
        out[q.value(0).toLongLong()] << Line{q.value(1).toInt(), q.value(2).toLongLong(), num(q.value(3))};
    return out;
}

// The products kept by batch.
QSet<long long> batchKept(AppState& st)
{
    // PrdMst is read over the master connection, so callers test their year rows against this set
    // instead of joining the table.
    QSet<long long> out;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT PrdId FROM PrdMst WHERE trim(PrdNoCtrl) = '1'"));
    while (q.next())
        out.insert(q.value(0).toLongLong());
    return out;
}

}  // namespace

// Runs the checks on one year and joins their results in a fixed order. The batch balances are
// added only where stock may not go below zero, since otherwise a negative batch is an allowed
// state and no fault.
QStringList Faults(AppState& st, NegativeStock negative)
{
    Connection& yr = *st.gcnYear;
    QStringList out = VoucherFaults(yr) + DocumentFaults(st) + OpenItemFaults(st) + LinkFaults(yr) + StockFaults(st) +
                      GodownFaults(yr) + ReturnFaults(yr) + KeptFaults(yr);
    // Only AsCompany reads the company's option; any other value decides by itself, so a test can
    // force the batch check on or off whatever the option says.
    const bool allowed =
        negative == NegativeStock::AsCompany ? NegativeStockAllowed(st) : negative == NegativeStock::Allowed;
    if (!allowed)
        out += BatchFaults(yr);
    return out;
}

// Adds the header's own amount to the side its ActEffect names and the File2 rows to theirs, then
// compares the sides. A header debit of 100 with File2 credits of 60 and 40 gives 100 on both. The
// left join keeps a voucher without File2 rows in the result: its sums are zero, so it is a fault
// as soon as its header has an amount.
QStringList VoucherFaults(Connection& yr)
{
    QStringList out;
    QSqlQuery q = yr.exec(
        QStringLiteral("SELECT File1.File1Id, File1.DocId, File1.DocPref, File1.DocNo, File1.ActEffect, File1.DocAmt, "
                       "sum(CASE WHEN File2.ActEffect = '1' THEN File2.Amt ELSE 0 END), "
                       "sum(CASE WHEN File2.ActEffect = '2' THEN File2.Amt ELSE 0 END) "
                       "FROM File1 LEFT JOIN File2 ON File2.File1Id = File1.File1Id "
                       "GROUP BY File1.File1Id, File1.DocId, File1.DocPref, File1.DocNo, File1.ActEffect, File1.DocAmt "
                       "ORDER BY File1.File1Id"));
    while (q.next()) {
        // Any header effect but 1 puts the header on the credit side, whereas a File2 row counts
        // only when its effect is 1 or 2.
        const bool debit = q.value(4).toString().trimmed() == QLatin1String("1");
        const double head = num(q.value(5));
        const double debits = num(q.value(6)) + (debit ? head : 0);
        const double credits = num(q.value(7)) + (debit ? 0 : head);
        if (std::abs(debits - credits) > kPaisa)
            out << QStringLiteral("Voucher %1 (%2): debits %3, credits %4")
                       .arg(q.value(0).toString(), docName(q.value(1), q.value(2), q.value(3)), amount(debits),
                            amount(credits));
    }
    return out;
}

// Loads lines, journals, batch rows and links into hashes keyed by document first, then walks the
// documents once and looks each up, instead of running several queries per document. For each it
// tests that there are lines, that the journal moves what the lines say, that the batch rows name
// the right lines and that the voucher is there and linked.
QStringList DocumentFaults(AppState& st)
{
    Connection& yr = *st.gcnYear;
    const QSet<long long> batched = batchKept(st);
    const auto lines =
        linesBy(yr, QStringLiteral("SELECT SPId, SrNo, PrdId, BasQty, SPDetId FROM SPDet ORDER BY SPDetId"));
    // The lines of batch-controlled products, and every line (kinds that
    // name a batch on every line, as the purchase with a godown on each line).
    QHash<long long, QList<long long>> detIds, allDetIds;
    {
        QSqlQuery q = yr.exec(QStringLiteral("SELECT SPId, SPDetId, PrdId FROM SPDet"));
        while (q.next()) {
            // Both lists hold SPDetIds, because the batch rows are matched to the exact line they
            // name and not merely counted.
            allDetIds[q.value(0).toLongLong()] << q.value(1).toLongLong();
            if (batched.contains(q.value(2).toLongLong()))
                detIds[q.value(0).toLongLong()] << q.value(1).toLongLong();
        }
    }
    // Keyed by the journal's SF1Id and not by document; the way from a document to its journal is
    // the engine 2 link in linksOf.
    const auto journal = linesBy(yr, QStringLiteral("SELECT SF1Id, SrNo, PrdId, BasQty FROM SF2"));
    // An opening movement (kind 99) names its opening row in SPId, not a document.
    const auto batchRows =
        linesBy(yr, QStringLiteral("SELECT SPId, 0, SPDetId, BasQty FROM PrdEntDet WHERE SPId > 0 AND DocId <> 99"));
    // Module -> SPId -> engine -> its row.
    QHash<int, QHash<long long, QHash<int, long long>>> linksOf;
    {
        QSqlQuery q =
            yr.exec(QStringLiteral("SELECT MdlId, MdlFrTrnId, EngnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId IN (?, ?)"),
                    {kSalesLink, kGeneralLink});
        while (q.next())
            linksOf[q.value(0).toInt()][q.value(1).toLongLong()].insert(q.value(2).toInt(), q.value(3).toLongLong());
    }

    // A bill made from challans that moved their goods (the pharmacy bill's
    // kind 95 in its header or, from the main sales window, on its lines; the
    // standard bill's kind 10) moves only what goes beyond them: its journal,
    // by product, is its lines less the challans'.
    QHash<long long, QList<long long>> challanOf;
    {
        // Maps a bill to its challans, taken from the bill's DCGRN or from LnkTrnId on its lines.
        // Only challans with UpStk 1 are wanted: a bill over a challan that moved nothing must
        // move all its goods itself, and is then compared line by line.
        QSqlQuery q = yr.exec(QStringLiteral(
            "SELECT b.SPId, c.SPId FROM SP b INNER JOIN SP c ON c.SPId = b.DCGRN WHERE ((b.DocId = 93 AND c.DocId = "
            "95) OR (b.DocId = 7 AND c.DocId = 10)) AND c.UpStk = '1' UNION SELECT b.SPId, c.SPId FROM SP b INNER "
            "JOIN SPDet d ON d.SPId = b.SPId INNER JOIN SP c ON c.SPId = d.LnkTrnId WHERE b.DocId = 93 AND c.DocId "
            "= 95 AND c.UpStk = '1'"));
        while (q.next()) {
            QList<long long>& of = challanOf[q.value(0).toLongLong()];
            if (!of.contains(q.value(1).toLongLong()))
                of << q.value(1).toLongLong();
        }
    }
    // Adds the rows into sums by product with the given sign, so lines, challans and journal can
    // be set off against each other whatever their serial numbers.
    const auto byProduct = [](const QList<Line>& rows, double sign, QHash<long long, double>& sums) {
        for (const Line& l : rows)
            sums[l.prdId] += sign * l.basQty;
    };

    // Gathers the faults of all documents; one document can add several, as a failed test does not
    // stop the tests after it.
    QStringList out;
    // A quotation moves no stock and posts nothing, whatever its UpStk says.
    QSqlQuery q = yr.exec(
        QStringLiteral("SELECT SP.SPId, SP.DocId, SP.DocPref, SP.DocNo, SP.UpStk, SP.File1Id, File1.File1Id FROM SP "
                       "LEFT JOIN File1 ON File1.File1Id = SP.File1Id WHERE SP.DocId <> ? ORDER BY SP.SPId"),
        {kQuotation});
    while (q.next()) {
        const long long spId = q.value(0).toLongLong();
        const int docId = q.value(1).toInt();
        const QString name =
            QStringLiteral("Document %1 (%2)").arg(spId).arg(docName(q.value(1), q.value(2), q.value(3)));
        const QList<Line> own = lines.value(spId);
        // A module without links yields an empty hash here, and the lookups below then give 0,
        // which reads as no link.
        const auto& links = linksOf[kGeneralLinkKinds.contains(docId) ? kGeneralLink : kSalesLink];
        if (own.isEmpty())
            out << name + QStringLiteral(": no lines");
        // Only a document that updates stock is held to a journal. One with another UpStk still
        // has its lines, batch rows and voucher tested below.
        if (q.value(4).toString().trimmed() == QLatin1String("1")) {
            // Engine 2 is the stock journal. A missing link and a link naming journal 0 both come
            // out as 0 and are reported alike for a document that moves stock.
            const long long sf1Id = links.value(spId).value(2);
            if (sf1Id <= 0) {
                out << name + QStringLiteral(": moves stock but has no stock journal link");
            } else if (challanOf.contains(spId)) {
                // What is left per product after lines less challans less journal must be zero.
                // With 10 on the bill, 8 on its challan and 2 in the journal, 10 - 8 - 2 = 0
                // passes. With 5 in the journal -3 is left, and the sign is turned for the text so
                // that it tells of 3.00 moved too much.
                QHash<long long, double> diff;
                byProduct(own, 1, diff);
                for (const long long challan : challanOf.value(spId))
                    byProduct(lines.value(challan), -1, diff);
                byProduct(journal.value(sf1Id), -1, diff);
                for (auto it = diff.cbegin(); it != diff.cend(); ++it)
                    if (std::abs(it.value()) > kPaisa)
                        out << name + QStringLiteral(": product %1 moves %2 beside its challan's lines")
                                          .arg(it.key())
                                          .arg(amount(-it.value()));
            } else if (!sameLines(own, journal.value(sf1Id)))
                out << name + QStringLiteral(": %1 lines but stock journal %2 has %3 lines, or they differ")
                                  .arg(own.size())
                                  .arg(sf1Id)
                                  .arg(journal.value(sf1Id).size());
        }
        // One batch row for each line of a batch-controlled product, or for
        // each line of the document.
        QList<long long> wanted = detIds.value(spId);
        // The second accepted answer: some kinds write a batch row for each line, whether or not
        // the product is kept by batch.
        QList<long long> every = allDetIds.value(spId);
        QList<long long> got;
        for (const Line& b : batchRows.value(spId))
            if (b.prdId > 0 || !challanOf.contains(spId))  // a challan's goods come back on no line
                got << b.prdId;                            // the SPDetId, kept in the product's place
        std::sort(wanted.begin(), wanted.end());
        std::sort(every.begin(), every.end());
        std::sort(got.begin(), got.end());
        // A fault only if the batch rows match neither list. The ids are compared, so the two
        // counts in the text can be equal when a batch row names the wrong line.
        if (wanted != got && every != got)
            out << name + QStringLiteral(": %1 batch-controlled lines but %2 batch rows")
                              .arg(wanted.size())
                              .arg(got.size());
        // The query's last column comes from the joined File1 row, so NULL there means that no
        // voucher has the document's File1Id. Where the voucher exists, the engine 1 link must
        // name the same one, since the document holds the reference in both places.
        if (kWithVoucher.contains(docId)) {
            if (q.value(6).isNull())
                out << name + QStringLiteral(": its voucher %1 is missing").arg(q.value(5).toLongLong());
            else if (links.value(spId).value(1) != q.value(6).toLongLong())
                out << name + QStringLiteral(": no voucher link to voucher %1").arg(q.value(6).toLongLong());
        }
    }
    return out;
}

// Looks for party bills that have a voucher but neither an AgA1 nor an AgA2 row for the same
// document and account. The missing row is a fault only if the account is settled bill by bill,
// which the master connection has to tell, so the SQL finds the candidates and the loop drops the
// accounts that need no item.
QStringList OpenItemFaults(AppState& st)
{
    Connection& yr = *st.gcnYear;
    // Matches an item to its document by kind, number, account and prefix, as no document id is
    // compared. Prefixes agree regardless of case and outer blanks, and a NULL prefix equals an
    // empty one.
    const QString sameDoc =
        QStringLiteral("i.DocId = SP.DocId AND i.DocNo = SP.DocNo AND i.ActId = SP.Act1Id AND "
                       "upper(trim(coalesce(i.DocPref, ''))) = upper(trim(coalesce(SP.DocPref, '')))");
    QVariantList kinds;
    QStringList marks;
    // One placeholder per kind, in step with the bound values, so kPartyBills can grow without a
    // change to the statement.
    for (int k : kPartyBills) {
        kinds << k;
        marks << QStringLiteral("?");
    }
    QSqlQuery q = yr.exec(QStringLiteral("SELECT SP.SPId, SP.DocId, SP.DocPref, SP.DocNo, SP.Act1Id FROM SP WHERE "
                                         "SP.DocId IN (%2) AND SP.File1Id > 0 AND NOT EXISTS (SELECT 1 "
                                         "FROM AgA1 i WHERE %1) AND NOT EXISTS (SELECT 1 FROM AgA2 i WHERE %1) "
                                         "ORDER BY SP.SPId")
                              .arg(sameDoc, marks.join(QStringLiteral(", "))),
                          kinds);
    // Remembers the answer per account, so an account with many such bills is looked up in the
    // master only once.
    QHash<long long, bool> settles;
    QStringList out;
    while (q.next()) {
        const long long actId = q.value(4).toLongLong();
        // Negated: true means that the account is in none of the group types without bill-wise
        // items, and so must have one.
        if (!settles.contains(actId))
            settles.insert(actId, !MdlMisc::IsAccountOfGroupType(*st.gcnMst, actId, MdlMisc::kNoBillWiseGroupTypes));
        if (settles.value(actId))
            out << QStringLiteral("Document %1 (%2): a party bill without its open item")
                       .arg(q.value(0).toLongLong())
                       .arg(docName(q.value(1), q.value(2), q.value(3)));
    }
    return out;
}

// Runs a table of statements, each of which selects rows whose reference finds no row in the table
// it names. Columns tested with "> 0" take zero as naming nothing, so those rows are passed over.
QStringList LinkFaults(Connection& yr)
{
    struct Check {
        const char* sql;
        const char* words;
    };
    // Each statement selects the row's own id and then the id it fails to find, in the order of %1
    // and %2 in its words. A new check needs no more than another pair here.
    const Check checks[] = {
        {"SELECT SPDetId, SPId FROM SPDet WHERE SPId NOT IN (SELECT SPId FROM SP)", "Line %1: document %2 is missing"},
        {"SELECT SF2Id, SF1Id FROM SF2 WHERE SF1Id NOT IN (SELECT SF1Id FROM SF1)",
         "Stock journal line %1: journal %2 is missing"},
        {"SELECT File2Id, File1Id FROM File2 WHERE File1Id NOT IN (SELECT File1Id FROM File1)",
         "Voucher line %1: voucher %2 is missing"},
        // Opening-stock batch rows name their OpStk row, the others their document.
        {"SELECT PrdEntDetId, SPId FROM PrdEntDet WHERE SPId > 0 AND DocId NOT IN (84, 85, 98, 99) AND SPId NOT IN "
         "(SELECT SPId FROM SP)",
         "Batch row %1: document %2 is missing"},
        {"SELECT PrdEntDetId, SPId FROM PrdEntDet WHERE SPId > 0 AND DocId IN (84, 85, 98, 99) AND SPId NOT IN "
         "(SELECT OpStkId FROM OpStk)",
         "Batch row %1: opening-stock row %2 is missing"},
        {"SELECT PrdEntDetId, SPDetId FROM PrdEntDet WHERE SPDetId > 0 AND SPDetId NOT IN (SELECT SPDetId FROM "
         "SPDet)",
         "Batch row %1: line %2 is missing"},
        {"SELECT PrdEntDetId, SF2Id FROM PrdEntDet WHERE SF2Id > 0 AND SF2Id NOT IN (SELECT SF2Id FROM SF2)",
         "Batch row %1: stock journal line %2 is missing"},
        {"SELECT PrdEntDetId, PrdEntId FROM PrdEntDet WHERE PrdEntId NOT IN (SELECT PrdEntId FROM PrdEnt)",
         "Batch row %1: batch %2 is missing"},
        {"SELECT SPId, LinkId FROM SP WHERE LinkId > 0 AND LinkId NOT IN (SELECT SPId FROM SP)",
         "Document %1: its linked document %2 is missing"},
        {"SELECT SPId, File1Id FROM SP WHERE File1Id > 0 AND File1Id NOT IN (SELECT File1Id FROM File1)",
         "Document %1: its voucher %2 is missing"},
        {"SELECT MdlDefMId, MdlFrTrnId FROM MdlsDefM WHERE MdlId = 20 AND MdlFrTrnId NOT IN (SELECT SPId FROM SP)",
         "Link %1: document %2 is missing"},
        {"SELECT MdlDefMId, EngnFrTrnId FROM MdlsDefM WHERE EngnId = 1 AND EngnFrTrnId NOT IN (SELECT File1Id FROM "
         "File1)",
         "Link %1: voucher %2 is missing"},
        // A document kept out of stock ("Don't Update Stock", a purchase of its
        // goods received notes) keeps its stock link naming journal 0, as the
        // saves, the reprocess and the merge write it: what reads a link takes
        // that as no journal, just as a missing link.
        {"SELECT MdlDefMId, EngnFrTrnId FROM MdlsDefM WHERE EngnId = 2 AND EngnFrTrnId NOT IN (SELECT SF1Id FROM SF1) "
         "AND NOT (EngnFrTrnId = 0 AND MdlId IN (2, 20) AND MdlFrTrnId IN (SELECT SPId FROM SP WHERE trim(UpStk) = "
         "'2'))",
         "Link %1: stock journal %2 is missing"},
        {"SELECT AgA1Id, File1Id FROM AgA1 WHERE File1Id > 0 AND File1Id NOT IN (SELECT File1Id FROM File1)",
         "Bill-wise item %1: voucher %2 is missing"},
        {"SELECT AgA2Id, AgA1Id FROM AgA2 WHERE AgA1Id NOT IN (SELECT AgA1Id FROM AgA1)",
         "Bill-wise adjustment %1: item %2 is missing"},
    };
    QStringList out;
    for (const Check& c : checks)
        out += listed(yr, QString::fromLatin1(c.sql), QString::fromLatin1(c.words));
    return out;
}

// Sums the same movements twice, from the stock journal and from the batch rows, per kind, product
// and godown, and reports where the sums part. Opening rows are compared with their own batch
// movements in a separate statement, since those name an OpStk row.
QStringList StockFaults(AppState& st)
{
    Connection& yr = *st.gcnYear;
    const QSet<long long> batched = batchKept(st);
    // Kind, product and godown; the movements of a document that moves no stock left out on both sides.
    using Key = std::tuple<int, long long, long long>;
    // A key seen on one side only starts with zero on the other, so stock moved in the journal
    // without any batch row, or the reverse, shows as a difference.
    QMap<Key, std::pair<double, double>> sums;  // journal, batches
    QVariantList params;
    // Returns the placeholders for a list and also appends its values to params. The calls must
    // therefore be made in the order in which their placeholders stand in the statement.
    const auto marks = [&params](const QList<int>& kinds) {
        QStringList m;
        for (int k : kinds) {
            params << k;
            m << QStringLiteral("?");
        }
        return m.join(QStringLiteral(", "));
    };
    {
        // Only the kinds that keep batches: the others move a batch-kept product by its journal alone.
        params = {kSalesLink};
        // Called with kSalesLink already in params, because the link's MdlId placeholder stands
        // before the list of kinds in the statement.
        const QString kinds = marks(mdlPhrmTmp::kBatchInward + mdlPhrmTmp::kBatchOutward);
        // A journal line's own godown is used if it has one, else the journal header's. The left
        // joins keep a journal that no sales link leads to a document, as the batch adjustments'
        // would be; a linked document has to have UpStk 1.
        QSqlQuery q = yr.exec(
            QStringLiteral(
                "SELECT SF1.DocId, SF2.PrdId, CASE WHEN coalesce(SF2.PGdnId, 0) > 0 THEN SF2.PGdnId ELSE "
                "coalesce(SF1.GdnId, 0) END, sum(coalesce(SF2.BasQty, 0)) FROM SF2 JOIN SF1 ON SF1.SF1Id = SF2.SF1Id "
                "LEFT JOIN MdlsDefM m ON m.MdlId = ? AND m.EngnId = 2 AND m.EngnFrTrnId = SF1.SF1Id LEFT JOIN SP ON "
                "SP.SPId = m.MdlFrTrnId WHERE SF1.DocId IN (%1) AND (SP.SPId IS NULL OR trim(SP.UpStk) = '1') GROUP BY "
                "SF1.DocId, SF2.PrdId, CASE WHEN coalesce(SF2.PGdnId, 0) > 0 THEN SF2.PGdnId ELSE coalesce(SF1.GdnId, "
                "0) "
                "END")
                .arg(kinds),
            params);
        // The filter on batch-kept products is applied here because PrdMst is not on this
        // connection.
        while (q.next())
            if (batched.contains(q.value(1).toLongLong()))
                sums[{q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toLongLong()}].first += num(q.value(3));
    }
    {
        // Emptied first: the values bound to the journal's statement would otherwise shift those
        // of this one.
        params.clear();
        const QString kinds = marks(mdlPhrmTmp::kBatchInward + mdlPhrmTmp::kBatchOutward);
        // Kept as a statement after kinds, not written inside the arg call, where the order of
        // evaluating the two would not be fixed and the values could be bound the wrong way round.
        const QString journalOnly = marks(mdlPhrmTmp::kBatchJournalOnly);
        // Kinds in kBatchJournalOnly count without a document; the others count only if their SP
        // row has UpStk 1, which mirrors the condition on the journal side.
        QSqlQuery q =
            yr.exec(QStringLiteral("SELECT d.DocId, e.PrdId, coalesce(d.GdnId, 0), sum(coalesce(d.BasQty, 0)) "
                                   "FROM PrdEntDet d JOIN PrdEnt e ON e.PrdEntId = d.PrdEntId LEFT JOIN SP ON "
                                   "SP.SPId = d.SPId AND d.SPId > 0 WHERE d.DocId IN (%1) AND (d.DocId IN "
                                   "(%2) OR trim(SP.UpStk) = '1') GROUP BY d.DocId, e.PrdId, "
                                   "coalesce(d.GdnId, 0)")
                        .arg(kinds, journalOnly),
                    params);
        while (q.next())
            if (batched.contains(q.value(1).toLongLong()))
                sums[{q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toLongLong()}].second += num(q.value(3));
    }
    // An opening row's batch movement names it, in its godown.
    params.clear();
    // The smallest and the largest godown both equal to the row's own means that all its movements
    // lie there. listed takes params by reference, so the marks call among the arguments has
    // filled it before the query runs.
    QStringList out = listed(
        yr,
        QStringLiteral("SELECT o.OpStkId, o.GdnId FROM OpStk o JOIN PrdEntDet d ON d.SPId = o.OpStkId AND d.DocId "
                       "IN (%1) GROUP BY o.OpStkId, o.GdnId, o.BasQty HAVING min(d.GdnId) <> o.GdnId OR max(d.GdnId) "
                       "<> o.GdnId OR abs(sum(coalesce(d.BasQty, 0)) - coalesce(o.BasQty, 0)) > 0.005 ORDER BY "
                       "o.OpStkId")
            .arg(marks(mdlPhrmTmp::kBatchOpening)),
        QStringLiteral("Opening row %1 in godown %2: its batch movements differ"), params);
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (std::abs(it.value().first - it.value().second) > kPaisa)
            out << QStringLiteral("Product %1 in godown %2, kind %3: stock journal %4, batch movements %5")
                       .arg(std::get<1>(it.key()))
                       .arg(std::get<2>(it.key()))
                       .arg(std::get<0>(it.key()))
                       .arg(amount(it.value().first), amount(it.value().second));
    return out;
}

// Follows each batch in a godown and location through the days and reports the first day on which
// its balance is below zero. Movements of one day are netted, so opening 5 with 8 out and 4 in on
// the same day ends at 1 and passes, while 8 out alone gives -3.00 and a fault.
QStringList BatchFaults(Connection& yr)
{
    // Movements by batch, godown and location, day by day; opening rows first.
    QSqlQuery q = yr.exec(QStringLiteral(
        "SELECT PrdEntDet.PrdEntId, PrdEntDet.GdnId, PrdEntDet.LocId, PrdEntDet.DocDate, PrdEntDet.DocId, SP.UpStk, "
        "sum(coalesce(PrdEntDet.BasQty, 0)) FROM PrdEntDet LEFT JOIN SP ON SP.SPId = PrdEntDet.SPId "
        "GROUP BY PrdEntDet.PrdEntId, PrdEntDet.GdnId, PrdEntDet.LocId, PrdEntDet.DocDate, PrdEntDet.DocId, SP.UpStk"));
    // The location is part of the key though the fault text leaves it out, so one batch and godown
    // can be reported twice, once for each of two locations.
    struct Key {
        long long prdEntId, gdnId, locId;
        bool operator<(const Key& o) const
        {
            return std::tie(prdEntId, gdnId, locId) < std::tie(o.prdEntId, o.gdnId, o.locId);
        }
    };
    QMap<Key, double> opening;
    // QMap keeps its dates in ascending order, and the running balance below depends on that,
    // because the query itself has no ORDER BY.
    QMap<Key, QMap<QDate, double>> days;
    while (q.next()) {
        const Key k{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
        const int docId = q.value(4).toInt();
        const double qty = num(q.value(6));
        // Tested before UpStk, since the SPId of an opening movement is an OpStk id and says
        // nothing about a document. The opening counts ahead of every day, whatever its own date.
        if (mdlPhrmTmp::kBatchOpening.contains(docId)) {
            opening[k] += qty;
            continue;
        }
        // The batch adjustments have no SP row: their movements always count.
        if (!mdlPhrmTmp::kBatchJournalOnly.contains(docId) && q.value(5).toString().trimmed() != QLatin1String("1"))
            continue;
        // Inward kinds add to the day and outward kinds take away; a kind in neither list leaves
        // the balance as it is.
        if (mdlPhrmTmp::kBatchInward.contains(docId))
            days[k][toDate(q.value(3))] += qty;
        else if (mdlPhrmTmp::kBatchOutward.contains(docId))
            days[k][toDate(q.value(3))] -= qty;
    }
    QStringList out;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        // A batch with no opening row starts from zero.
        double balance = opening.value(it.key());
        for (auto d = it.value().cbegin(); d != it.value().cend(); ++d) {
            balance += d.value();
            if (balance < -kPaisa) {
                out << QStringLiteral("Batch %1 in godown %2: %3 on %4")
                           .arg(it.key().prdEntId)
                           .arg(it.key().gdnId)
                           .arg(amount(balance), d.key().toString(Qt::ISODate));
                // Stops at the first bad day, as the later ones would mostly repeat the same
                // shortage.
                break;
            }
        }
    }
    return out;
}

// Lists stock moved in no godown. A batch row must name one itself, while a journal line may leave
// it to its header, so it is a fault only if both are missing, zero or below; StockFaults falls
// back in the same way.
QStringList GodownFaults(Connection& yr)
{
    return listed(yr,
                  QStringLiteral("SELECT PrdEntDetId, DocId FROM PrdEntDet WHERE coalesce(GdnId, 0) <= 0 ORDER BY "
                                 "PrdEntDetId"),
                  QStringLiteral("Batch row %1 (kind %2) moves stock in no godown")) +
           listed(yr,
                  QStringLiteral("SELECT SF2.SF2Id, SF1.DocId FROM SF2 JOIN SF1 ON SF1.SF1Id = SF2.SF1Id WHERE "
                                 "coalesce(SF2.PGdnId, 0) <= 0 AND coalesce(SF1.GdnId, 0) <= 0 ORDER BY SF2.SF2Id"),
                  QStringLiteral("Stock journal line %1 (kind %2) moves stock in no godown"));
}

namespace {

// Rows of a kept table against the same sums taken afresh: both statements
// give the key columns, then the sums; a key on one side only, or a sum that
// differs by more than floating noise, is a fault. A kept row that no
// movement holds is one however empty: its document or line is gone.
QStringList keptDiffer(Connection& yr, const QString& table, const QString& kept, const QString& fresh, int keys,
                       int sums)
{
    using Row = QList<double>;
    // Reads a statement into rows by key, the key columns being joined as text with a slash. Both
    // statements must therefore give their key columns in the same order and in the same written
    // form, or equal rows would not meet.
    const auto read = [&](const QString& sql) {
        QMap<QString, Row> out;
        QSqlQuery q = yr.exec(sql);
        while (q.next()) {
            QStringList key;
            for (int i = 0; i < keys; ++i)
                key << q.value(i).toString();
            Row& r = out[key.join(QLatin1Char('/'))];
            // A new row is filled with zeros by this and one already there is unchanged, so result
            // rows with the same key add up.
            r.resize(sums);
            for (int i = 0; i < sums; ++i)
                r[i] += num(q.value(keys + i));
        }
        return out;
    };
    const QMap<QString, Row> k = read(kept), f = read(fresh);
    QStringList out;
    QSet<QString> all;
    for (auto it = k.cbegin(); it != k.cend(); ++it)
        all.insert(it.key());
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        all.insert(it.key());
    // Sorted as text, so the faults come in the same order on every run, though key 10 stands
    // before key 2.
    QStringList sorted(all.begin(), all.end());
    sorted.sort();
    for (const QString& key : sorted) {
        if (!f.contains(key)) {
            out << QStringLiteral("%1 %2: kept, no movements").arg(table, key);
            continue;
        }
        // A key the kept table lacks counts as zeros there. The statements in KeptFaults end with
        // a row count of at least 1, so such a key is always reported, even if its quantities
        // cancel out.
        const Row a = k.value(key, Row(sums, 0.0)), b = f.value(key);
        // The allowance grows with the sum, since rounding does too: 0.000001 for sums up to 1,
        // and 0.05 for a sum of 50,000.
        for (int i = 0; i < sums; ++i)
            if (std::abs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::abs(b[i]))) {
                // Seventeen significant digits tell any two doubles apart, so a tiny difference is
                // visible in the text. Only the first differing sum of a key is named.
                out << QStringLiteral("%1 %2: kept %3, movements %4")
                           .arg(table, key, QString::number(a[i], 'g', 17), QString::number(b[i], 'g', 17));
                break;
            }
    }
    return out;
}

// The first day of a date column's month, as text in the form the kept rows' dates read back.
QString monthOf(const Connection& yr, const QString& column)
{
    // Turns 2026-05-25 into 2026-05-01. The server formats a date, while the other database cuts
    // the first seven characters, which relies on dates stored as text beginning with year and
    // month.
    return yr.isServer() ? QStringLiteral("to_char(%1, 'YYYY-MM') || '-01'").arg(column)
                         : QStringLiteral("substr(%1, 1, 7) || '-01'").arg(column);
}

}  // namespace

// Recomputes five kept tables from the movements: BatchBal and BatchMon from PrdEntDet, PrdPos,
// PrdDay and PrdMon from SF2 with SF1. Each fresh statement must leave out the same rows and turn
// the same NULLs to zero as the upkeep of its table does, or sound rows would be reported.
QStringList KeptFaults(Connection& yr)
{
    // Marks movements that name no document. The same expression has to stand in both the select
    // list and the GROUP BY, so it is held once.
    const QString noDoc = QStringLiteral("CASE WHEN coalesce(SPId, 0) <= 0 THEN 1 ELSE 0 END");
    // The two numbers after each pair of statements are its key columns and its sums, and must
    // follow any change to the columns: BatchBal has 7 keys, then BasQty and Lines. Kind 99 counts
    // in BatchBal even without a date but is left out of BatchMon. In the PrdMon statement the
    // month replaces %1 in both the select list and the GROUP BY.
    return keptDiffer(
               yr, QStringLiteral("BatchBal"),
               QStringLiteral("SELECT PrdEntId, NewId, OldId, GdnId, LocId, DocId, NoDoc, BasQty, Lines FROM BatchBal"),
               QStringLiteral("SELECT PrdEntId, NewId, OldId, coalesce(GdnId, 0), coalesce(LocId, 0), DocId, ") +
                   noDoc +
                   QStringLiteral(
                       ", sum(coalesce(BasQty, 0)), count(*) FROM PrdEntDet WHERE PrdEntId IS NOT NULL AND NewId "
                       "IS NOT NULL AND OldId IS NOT NULL AND DocId IS NOT NULL AND (DocId = 99 OR DocDate IS NOT "
                       "NULL) GROUP BY PrdEntId, NewId, OldId, coalesce(GdnId, 0), coalesce(LocId, 0), DocId, ") +
                   noDoc,
               7, 2) +
           keptDiffer(
               yr, QStringLiteral("BatchMon"),
               QStringLiteral("SELECT PrdEntId, NewId, OldId, GdnId, LocId, DocId, NoDoc, MonDate, BasQty, Lines FROM "
                              "BatchMon"),
               QStringLiteral("SELECT PrdEntId, NewId, OldId, coalesce(GdnId, 0), coalesce(LocId, 0), DocId, ") +
                   noDoc +
                   QStringLiteral(", %1, sum(coalesce(BasQty, 0)), count(*) FROM PrdEntDet WHERE PrdEntId IS "
                                  "NOT NULL AND NewId IS NOT NULL AND OldId IS NOT NULL AND DocId IS NOT NULL "
                                  "AND DocId <> 99 AND DocDate IS NOT NULL GROUP BY PrdEntId, NewId, OldId, "
                                  "coalesce(GdnId, 0), coalesce(LocId, 0), DocId, ")
                       .arg(monthOf(yr, QStringLiteral("DocDate"))) +
                   noDoc + QStringLiteral(", ") + monthOf(yr, QStringLiteral("DocDate")),
               8, 2) +
           keptDiffer(
               yr, QStringLiteral("PrdPos"),
               QStringLiteral("SELECT PrdId, NewId, OldId, UnitId, PGdnId, LocId, DocId, BasQty, Qty, Qty1, Lines "
                              "FROM PrdPos"),
               QStringLiteral("SELECT SF2.PrdId, SF1.NewId, SF1.OldId, coalesce(SF2.UnitId, 0), "
                              "coalesce(SF2.PGdnId, 0), coalesce(SF1.LocId, 0), SF1.DocId, "
                              "sum(coalesce(SF2.BasQty, 0)), sum(coalesce(SF2.Qty, 0)), "
                              "sum(coalesce(SF2.Qty1, 0)), count(*) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = "
                              "SF2.SF1Id WHERE SF2.PrdId IS NOT NULL AND SF1.NewId IS NOT NULL AND SF1.OldId IS "
                              "NOT NULL AND SF1.DocId IS NOT NULL GROUP BY SF2.PrdId, SF1.NewId, SF1.OldId, "
                              "coalesce(SF2.UnitId, 0), coalesce(SF2.PGdnId, 0), coalesce(SF1.LocId, 0), "
                              "SF1.DocId"),
               7, 4) +
           keptDiffer(
               yr, QStringLiteral("PrdDay"),
               QStringLiteral("SELECT PrdId, NewId, OldId, DocDate, UnitId, PGdnId, LocId, DocId, BasQty, Qty, Qty1, "
                              "Lines FROM PrdDay"),
               QStringLiteral("SELECT SF2.PrdId, SF1.NewId, SF1.OldId, SF1.DocDate, coalesce(SF2.UnitId, 0), "
                              "coalesce(SF2.PGdnId, 0), coalesce(SF1.LocId, 0), SF1.DocId, "
                              "sum(coalesce(SF2.BasQty, 0)), sum(coalesce(SF2.Qty, 0)), "
                              "sum(coalesce(SF2.Qty1, 0)), count(*) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = "
                              "SF2.SF1Id WHERE SF2.PrdId IS NOT NULL AND SF1.NewId IS NOT NULL AND SF1.OldId IS "
                              "NOT NULL AND SF1.DocId IS NOT NULL AND SF1.DocDate IS NOT NULL GROUP BY SF2.PrdId, "
                              "SF1.NewId, SF1.OldId, SF1.DocDate, coalesce(SF2.UnitId, 0), "
                              "coalesce(SF2.PGdnId, 0), coalesce(SF1.LocId, 0), SF1.DocId"),
               8, 4) +
           keptDiffer(yr, QStringLiteral("PrdMon"),
                      QStringLiteral("SELECT PrdId, NewId, OldId, MonDate, UnitId, PGdnId, LocId, DocId, BasQty, Qty, "
                                     "Qty1, Lines FROM PrdMon"),
                      QStringLiteral("SELECT SF2.PrdId, SF1.NewId, SF1.OldId, %1, coalesce(SF2.UnitId, 0), "
                                     "coalesce(SF2.PGdnId, 0), coalesce(SF1.LocId, 0), SF1.DocId, "
                                     "sum(coalesce(SF2.BasQty, 0)), sum(coalesce(SF2.Qty, 0)), "
                                     "sum(coalesce(SF2.Qty1, 0)), count(*) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = "
                                     "SF2.SF1Id WHERE SF2.PrdId IS NOT NULL AND SF1.NewId IS NOT NULL AND SF1.OldId "
                                     "IS NOT NULL AND SF1.DocId IS NOT NULL AND SF1.DocDate IS NOT NULL GROUP BY "
                                     "SF2.PrdId, SF1.NewId, SF1.OldId, %1, coalesce(SF2.UnitId, 0), "
                                     "coalesce(SF2.PGdnId, 0), coalesce(SF1.LocId, 0), SF1.DocId")
                          .arg(monthOf(yr, QStringLiteral("SF1.DocDate"))),
                      8, 4);
}

// Adds up all that the returns of kind 96 bring back against each bill of kind 93, by product and
// batch, and reports where this is more than the bill sold. With lines of 6 and 4 sold and returns
// of 7 and 4, 11.00 stands against 10.00. A return whose bill cannot be found is passed over.
QStringList ReturnFaults(Connection& yr)
{
    // The wholesale bills by id and by prefix and number.
    QHash<QString, long long> byNumber;
    {
        // Indexes the bills as "A|17", the form that the text of a return's BillNo is brought to
        // below.
        QSqlQuery q = yr.exec(QStringLiteral("SELECT SPId, DocPref, DocNo FROM SP WHERE DocId = 93"));
        while (q.next())
            byNumber.insert(
                QStringLiteral("%1|%2").arg(q.value(1).toString().trimmed().toUpper()).arg(q.value(2).toLongLong()),
                q.value(0).toLongLong());
    }
    // Product and batch as one key. Batch text is trimmed and put in capitals, so " b1" on a
    // return meets "B1" on the bill.
    const auto key = [](const QVariant& prd, const QVariant& batch) {
        return QStringLiteral("%1|%2").arg(prd.toLongLong()).arg(batch.toString().trimmed().toUpper());
    };
    // Bill, then product and batch, then the quantity returned, gathered over all returns before
    // anything is compared; several small returns can together exceed the bill.
    QHash<long long, QHash<QString, double>> back;
    {
        QSqlQuery q = yr.exec(QStringLiteral("SELECT s.DCGRN, s.BillNo, d.PrdId, d.RgEntNo, d.BasQty FROM SP s JOIN "
                                             "SPDet d ON d.SPId = s.SPId WHERE s.DocId = 96"));
        while (q.next()) {
            // The bill's id in DCGRN is preferred; the typed BillNo is read only when there is
            // none.
            long long bill = q.value(0).toLongLong();
            if (bill <= 0) {
                // "A17", "A 17" and "A-17" name bill 17 of prefix A.
                const QString t = q.value(1).toString().trimmed().toUpper();
                // Walks back over the trailing digits. For "A-17" it stops at 2, leaving "A-" as
                // the prefix, from which the dash is dropped, and 17 as the number.
                qsizetype i = t.size();
                while (i > 0 && t.at(i - 1).isDigit())
                    --i;
                QString prefix = t.left(i);
                if (prefix.endsWith(QLatin1Char(' ')) || prefix.endsWith(QLatin1Char('-')))
                    prefix.chop(1);
                // The number is compared as a number, so "A-017" also finds bill 17. An unknown
                // bill gives 0 and is skipped below.
                bill = byNumber.value(QStringLiteral("%1|%2").arg(prefix.trimmed()).arg(t.mid(i).toLongLong()));
            }
            if (bill > 0)
                back[bill][key(q.value(2), q.value(3))] += num(q.value(4));
        }
    }
    QStringList out;
    for (auto b = back.cbegin(); b != back.cend(); ++b) {
        // The bill's lines are added by the same key, because one batch may be sold on more than
        // one line.
        QHash<QString, double> sold;
        QSqlQuery q = yr.exec(QStringLiteral("SELECT PrdId, RgEntNo, BasQty FROM SPDet WHERE SPId = ?"), {b.key()});
        while (q.next())
            sold[key(q.value(0), q.value(1))] += num(q.value(2));
        // A product or batch that is not on the bill counts as 0 sold, so bringing any of it back
        // is a fault.
        for (auto it = b.value().cbegin(); it != b.value().cend(); ++it)
            if (it.value() > sold.value(it.key()) + kPaisa)
                out << QStringLiteral("Bill %1: %2 of %3 returned, %4 sold")
                           .arg(b.key())
                           .arg(amount(it.value()), it.key(), amount(sold.value(it.key())));
    }
    // The hashes give their entries in no fixed order, so the texts are sorted to make the result
    // repeatable.
    out.sort();
    return out;
}

bool NegativeStockAllowed(AppState& st)
{
    // Below 1 the sales window lets a batch go below zero.
    return Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId).res1Num(8) < 1;
}

// Finds numbers used twice and gaps within a series, which is a kind with its prefix. Numbers 1, 2
// and 5 of kind 93 and prefix A give "Numbers 93 A/3 to 93 A/4 are skipped". A series may begin at
// any number, as nothing before its first one is reported.
QStringList NumberFaults(Connection& yr)
{
    QStringList out;
    QSqlQuery q = yr.exec(QStringLiteral("SELECT DocId, DocPref, DocNo, count(*) FROM SP GROUP BY DocId, DocPref, "
                                         "DocNo ORDER BY DocId, DocPref, DocNo"));
    // Starts empty, which no real series equals since its text has at least a blank, so the first
    // row is not compared with last.
    QString series;
    long long last = 0;
    while (q.next()) {
        const QString s = QStringLiteral("%1 %2").arg(q.value(0).toString(), q.value(1).toString().trimmed());
        const long long no = q.value(2).toLongLong();
        if (q.value(3).toLongLong() > 1)
            out << QStringLiteral("Number %1/%2 is used %3 times").arg(s).arg(no).arg(q.value(3).toLongLong());
        // Relies on the ORDER BY, which brings the numbers of a series together in rising order. A
        // number used twice is a single grouped row, so it does not disturb the test for gaps.
        if (s == series && no != last + 1)
            out << QStringLiteral("Numbers %1/%2 to %1/%3 are skipped").arg(s).arg(last + 1).arg(no - 1);
        series = s;
        last = no;
    }
    return out;
}

}  // namespace BooksCheck
