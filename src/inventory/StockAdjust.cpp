/*
 * Saves, loads, checks and deletes stock shortage and excess documents: a header row in SF1, its
 * lines in SF2 and, for the kinds that keep batches, movements in PrdEntDet. A Kind carries the
 * differences between the four windows, so the same code serves them all. A save goes from Check
 * to Writer::run, which repeats the product and stock tests inside its own write transaction
 * before it touches a row. The stock tests compare what the lines need with what the stored
 * document already holds, both in base units and by godown. Refusals travel as data and are shown
 * after the transaction has ended, since a box waits for the user while a lock would hold up other
 * workstations.
 */
#include "inventory/StockAdjust.h"

#include "inventory/StockDocSave.h"

#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <algorithm>

namespace StockAdjust {
namespace {

namespace TR = TradeRecords;

const QString kStep = QStringLiteral("Saving");
const QString kCheckStep = QStringLiteral("Validating");
const QString kExpiryFormat = QStringLiteral("dd/MMM/yyyy");
// Quantities are sums of doubles, so comparisons allow this much slack: 0.1 + 0.2 comes out
// slightly above 0.3, and without the slack a need of exactly what is held would count as more.
constexpr double kTiny = 1e-9;

// The value goes through its formatted text and back, so the figure that is stored or shown in the
// grid is the rounded one and not the raw product of a conversion.
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }

// Most settings follow from the two flags; a few hang on one docId. For example out = true with
// batches = true gives rate kind 2, the batch report viewer and no question on closing, while
// localLists stays false because that belongs to ShortPlain alone.
Kind make(int docId, const char* window, bool out, bool batches)
{
    Kind k;
    k.docId = docId;
    k.window = QString::fromLatin1(window);
    k.out = out;
    k.batches = batches;
    k.caption = out ? QStringLiteral("Shortage of Stock") : QStringLiteral("Excess Of Stock");
    k.rateKind = out ? 2 : 1;
    k.unitsOfProduct = !batches;
    k.rateFollowsUnit = !batches;
    k.localLists = docId == ShortPlain;
    k.askClose = !batches;
    // Read by Series: the excess windows browse documents of the current status, the shortage
    // windows browse them whatever their status.
    k.liveOnly = !out;
    k.defaultDates = docId == ExcsBatch;
    k.firstListEntries = !batches;
    k.numberBeforePassword = docId == ExcsPlain;
    k.plainFont = !batches;
    k.deleteQuestion = docId == ShortBatch ? QStringLiteral("Are you sure to delete the bill?")
                                           : QStringLiteral("Are you sure to delete the stock entry?");
    k.viewer = batches ? QStringLiteral("RptPhrmStock") : QStringLiteral("RptStock");
    k.reportCaption = out ? QStringLiteral("Shortage Stock Report") : QStringLiteral("Excess Stock Report");
    return k;
}

// The conditions shared by the queries over one kind's documents. Callers add their own conditions
// after these, and the parameters are bound in the order they were added.
SqlText::Where seriesWhere(AppState& st, const Kind& k)
{
    SqlText::Where w;
    w.add(QStringLiteral("DocId = ?"), k.docId);
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("OldId = ?"), st.gintOldId);
    return w;
}

// Numbering a new document, proposing a number and finding one all build their series here, so the
// three agree on which documents share a run of numbers.
DocNo::Series seriesOf(AppState& st, const Kind& k, const QString& prefix)
{
    return {DocNo::DocTable::SF1, st.gintNewId, st.gintOldId, prefix, k.docId};
}

// A line's quantity and rate in the product's first unit; a line or a
// product without a unit keeps its own.
DocRows::Base baseOf(AppState& st, const TradeLine& l, int baseUnit)
{
    // An empty cell counts as 0 for the unit, the quantity and the rate alike.
    const int unitId = static_cast<int>(l.unitId.value_or(0));
    const double qty = l.qty.value_or(0);
    const double rate = l.rate.value_or(0);
    // With either unit missing there is nothing to convert between, so 5 at 20 stays 5 at 20.
    if (unitId <= 0 || baseUnit <= 0)
        return {qty, rate};
    return DocRows::InBaseUnit(st, l.prdId(), unitId, baseUnit, qty, rate, 0);
}

// The ids are gathered once each for a single query, and no lines means no query. A product absent
// from the result is what unknownProduct later refuses.
QHash<long long, int> baseUnits(AppState& st, const QList<TradeLine>& lines, const QString& step)
{
    QVariantList ids;
    for (const TradeLine& l : lines)
        if (!ids.contains(l.prdId()))
            ids << l.prdId();
    return ids.isEmpty() ? QHash<long long, int>() : DocRows::BaseUnits(*st.gcnMst, ids, step);
}

// Each line's batch by product, number and expiry, found as GetPrdEntId
// finds one (the first by id), the products' batches read at once; 0 where
// there is none.
QList<long long> batchesOf(AppState& st, Connection& yr, const QList<TradeLine>& lines, const QString& step)
{
    // The result has one entry per line, also for lines without a product, so that index i here
    // and index i in the lines mean the same row.
    QList<long long> out(lines.size(), 0);
    QVariantList prdIds;
    for (const TradeLine& l : lines)
        if (l.isProduct() && !prdIds.contains(l.prdId()))
            prdIds << l.prdId();
    const LibPrdEnt::Batches batches(yr, st.gintNewId, prdIds, step);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isProduct())
            out[i] = batches.find(lines[i].prdId(), lines[i].batch, DocRows::ExpiryText(lines[i].expiry));
    return out;
}

// A product or a batch in a godown.
using Place = std::pair<long long, long long>;

// What the stored document holds, in base units: by product and by batch,
// each in the godown its rows name.
struct Held {
    QHash<Place, double> byProduct;
    QHash<Place, double> byBatch;
    // Lets excessRefusal name the product of a batch that the edited lines no longer mention.
    QHash<long long, long long> productOfBatch;
    QDate docDate;
};
// An id of 0 or less gives an empty Held, so nothing is counted back. Two stored lines of one
// product in one godown, 3 and 5 in base units, come out as a single 8.
Held heldBy(AppState& st, long long sf1Id)
{
    Held h;
    if (sf1Id <= 0)
        return h;
    Connection& yr = *st.gcnYear;
    h.docDate = yr.value(QStringLiteral("SELECT DocDate FROM SF1 WHERE SF1Id = ?"), {sf1Id}, kCheckStep).toDate();
    QSqlQuery q =
        yr.exec(QStringLiteral("SELECT PrdId, PGdnId, sum(BasQty) FROM SF2 WHERE SF1Id = ? GROUP BY PrdId, PGdnId"),
                {sf1Id}, kCheckStep);
    // Added rather than assigned: a godown of NULL and one of 0 are separate groups in the query
    // but the same key here.
    while (q.next())
        h.byProduct[{q.value(0).toLongLong(), q.value(1).toLongLong()}] += LibFun01::Val(q.value(2));
    // The conditions on SF1Id and SPId are those Writer::run and Delete use to remove movements,
    // so what is counted back is exactly what a rewrite takes away. The join supplies the product
    // of each batch.
    QSqlQuery b = yr.exec(QStringLiteral("SELECT d.PrdEntId, e.PrdId, d.GdnId, sum(d.BasQty) FROM PrdEntDet d, PrdEnt "
                                         "e WHERE d.SF1Id = ? AND d.SPId = 0 AND e.PrdEntId = d.PrdEntId "
                                         "GROUP BY d.PrdEntId, e.PrdId, d.GdnId"),
                          {sf1Id}, kCheckStep);
    while (b.next()) {
        h.byBatch[{b.value(0).toLongLong(), b.value(2).toLongLong()}] += LibFun01::Val(b.value(3));
        h.productOfBatch.insert(b.value(0).toLongLong(), b.value(1).toLongLong());
    }
    return h;
}

// The stock of each product in the godown (0 every godown), in one query.
QHash<long long, double> productStocks(AppState& st, const QList<long long>& prdIds, long long gdnId)
{
    if (prdIds.isEmpty())
        return {};
    // The stock is taken at the end date gdtToDate and not at the document's date, so movements
    // dated after the document count as well.
    LibStk01::Position p = LibStk01::Position::of(st, 0, st.gdtToDate);
    p.gdnId = static_cast<int>(gdnId);
    p.kept = true;
    return LibStk01::GetPositions(st, *st.gcnYear, p, prdIds);
}

// Why a document may not be saved or deleted: the boxes to show (after any
// transaction), the line to go back to.
struct Refusal {
    QList<Msg::Box> boxes;
    // Stays -1 when the reason belongs to no line, such as a missing godown.
    int row = -1;
    bool refused() const { return !boxes.isEmpty(); }
};

// Builds the usual refusal of one box with an OK button. It shows nothing itself, so it can be
// called while a transaction is open.
Refusal refusal(const QString& text, const QString& title, int row = -1, Msg::Icon icon = Msg::Icon::Information)
{
    Refusal f;
    f.boxes << Msg::Box{title, text, icon, Msg::Ok, Msg::Ok};
    f.row = row;
    return f;
}

Refusal overBalance(int row) { return refusal(MsgOverBalance, QStringLiteral("Message"), row, Msg::Icon::Critical); }

// What the lines ask of each product and batch in the header's godown, in
// base units, with the first line of each, in line order.
struct Need {
    QList<long long> products, batches;  // each once, in line order
    QHash<long long, double> product, batch;
    QHash<long long, int> productRow, batchRow;
    int unknownBatchRow = -1;  // the first line whose batch does not exist
};
Need needOf(AppState& st, const Input& in, const QHash<long long, int>& units, const QList<long long>& batches)
{
    Need n;
    for (int r = 0; r < in.lines.size(); ++r) {
        const TradeLine& l = in.lines[r];
        if (!l.isProduct())
            continue;
        const double q = baseOf(st, l, units.value(l.prdId())).qty;
        if (!n.productRow.contains(l.prdId())) {
            n.productRow.insert(l.prdId(), r);
            n.products << l.prdId();
        }
        n.product[l.prdId()] += q;
        // Without batches the batch lists stay empty, and the batch tests further on then loop
        // over nothing.
        if (!in.kind->batches)
            continue;
        const long long b = batches.value(r);
        // The product's need has been counted by now; only the batch part of the line is left out.
        // Shortages refuse on this row, while the excess test does not look at it.
        if (b <= 0) {
            if (n.unknownBatchRow < 0)
                n.unknownBatchRow = r;
            continue;
        }
        if (!n.batchRow.contains(b)) {
            n.batchRow.insert(b, r);
            n.batches << b;
        }
        n.batch[b] += q;
    }
    return n;
}

// A shortage takes out of the header's godown no more than each product and
// batch holds there, counting back only what the stored document took from
// that godown. Only what the lines take beyond that is read.
Refusal shortageRefusal(AppState& st, const Input& in, const Need& n, const Held& held)
{
    // Tests run from the cheapest to the dearest: an unknown batch needs no query, then the
    // products, then the batches. The first failure in line order is the one reported.
    const long long gdnId = in.header.gdnId;
    // A shortage of a batch that does not exist takes what is not there.
    if (n.unknownBatchRow >= 0)
        return overBalance(n.unknownBatchRow);
    // Keeps the ids that need more than the stored document already took from this godown. With 6
    // stored, a new need of 5 is dropped here, so lowering a shortage goes through even where the
    // present stock is already short.
    const auto beyond = [&](const QList<long long>& ids, const QHash<long long, double>& need,
                            const QHash<Place, double>& had) {
        QList<long long> out;
        for (long long id : ids)
            if (need.value(id) - had.value({id, gdnId}) > kTiny)
                out << id;
        return out;
    };
    const QList<long long> products = beyond(n.products, n.product, held.byProduct);
    const QHash<long long, double> stocks = productStocks(st, products, gdnId);
    // The present stock is already reduced by the stored document, so its share is added back
    // before comparing. With 4 in stock and 6 stored, a need of 9 passes because 4 + 6 = 10, and a
    // need of 11 is refused.
    for (long long prdId : products)
        if (stocks.value(prdId) + held.byProduct.value({prdId, gdnId}) < n.product.value(prdId) - kTiny)
            return overBalance(n.productRow.value(prdId));
    // A product may have enough in total while the chosen batch does not, so the batches get the
    // same test of their own. It is reached once every product has passed.
    const QList<long long> batches = beyond(n.batches, n.batch, held.byBatch);
    // Nothing beyond the stored quantities means the balance query is skipped altogether.
    const auto balances =
        batches.isEmpty()
            ? QHash<long long, StockMath::BatchBalance>()
            : mdlPhrmTmp::BatchBalances(*st.gcnYear, st.gintNewId, st.gintOldId, batches, st.gdtToDate,
                                        static_cast<int>(gdnId), 0, QStringLiteral("CL"), mdlPhrmTmp::Read::Kept);
    for (long long b : batches)
        if (balances.value(b).balance() + held.byBatch.value({b, gdnId}) < n.batch.value(b) - kTiny)
            return overBalance(n.batchRow.value(b));
    return {};
}

// An edited or deleted excess: what it took into each godown and later
// documents used there stays.
Refusal excessRefusal(AppState& st, const Input& in, const Need& n, const Held& held)
{
    // Batches are tested first, then products, as the plain kinds have no batch movements and rely
    // on the product test. Taking in more than before, or the same, passes both without a stock
    // query.
    const Kind& k = *in.kind;
    const Header& h = in.header;
    const QString title = QStringLiteral("Validation message");
    // The lines count in the header's godown only. If the stored document put 10 into godown 1 and
    // the edit moves it to godown 2, this gives 0 for godown 1, so the whole 10 must still be
    // unused there.
    const auto now = [&](const QHash<long long, double>& need, const Place& at) {
        return at.second == h.gdnId ? need.value(at.first) : 0.0;
    };
    for (auto it = held.byBatch.cbegin(); it != held.byBatch.cend(); ++it) {
        const double left = now(n.batch, it.key());
        // The edit leaves at least what was stored at this place, so later documents lose nothing.
        if (left >= it.value() - kTiny)
            continue;
        const long long b = it.key().first;
        // The question is put with the godown and date of the stored document, not those of the
        // edit, because that is where the stock went in. An empty answer means the batch may
        // shrink to the quantity left.
        const QString why = mdlPhrmTmp::EditDelJournalRefusal(st, *st.gcnYear, st.gintNewId, st.gintOldId, held.docDate,
                                                              static_cast<int>(it.key().second), 0, 0,
                                                              held.productOfBatch.value(b), b, h.sf1Id, k.docId, left);
        if (!why.isEmpty()) {
            // The batch may have gone from the grid, in which case there is no line to return to
            // and the row is -1.
            Refusal f = refusal(MsgBatchUsed, title, n.batchRow.value(b, -1));
            // The detailed reason goes in front, so the user reads why before the general message.
            f.boxes.prepend({QStringLiteral("Information message"), why, Msg::Icon::Information, Msg::Ok, Msg::Ok});
            return f;
        }
    }
    // What each godown gives back, by product.
    QMap<long long, QHash<long long, double>> less;
    // Sorted by godown so that each godown costs one stock query, however many products it gives
    // back. A stored 10 against a new 7 in the same godown records 3; unchanged or increased
    // products are not recorded.
    for (auto it = held.byProduct.cbegin(); it != held.byProduct.cend(); ++it)
        if (const double back = it.value() - now(n.product, it.key()); back > kTiny)
            less[it.key().second].insert(it.key().first, back);
    for (auto g = less.cbegin(); g != less.cend(); ++g) {
        const QHash<long long, double> stocks = productStocks(st, g.value().keys(), g.key());
        // The present stock still includes what the document took in, so giving back may not push
        // it below zero: 4 in stock with 5 to give back leaves -1 and is refused, while 4 to give
        // back leaves 0 and passes.
        for (auto it = g.value().cbegin(); it != g.value().cend(); ++it)
            if (stocks.value(it.key()) - it.value() < -kTiny)
                return refusal(MsgBatchUsed, title, n.productRow.value(it.key(), -1));
    }
    return {};
}

// The stock tests, on each line's product base unit and stored batch: a
// shortage within what each product and batch holds in its godown; an
// edited or deleted excess that gives back less than later documents used
// of it refused. Shows nothing (it runs inside the save's and the deletion's
// transaction); a failed read throws DbError.
Refusal stockRefusal(AppState& st, const Input& in, const QHash<long long, int>& units, const QList<long long>& batches)
{
    const Kind& k = *in.kind;
    // A new excess only brings stock in, so there is nothing it could take from anyone and no
    // query is made.
    if (!k.out && in.header.newDoc)
        return {};
    const Held held = in.header.newDoc ? Held() : heldBy(st, in.header.sf1Id);
    const Need n = needOf(st, in, units, batches);
    return k.out ? shortageRefusal(st, in, n, held) : excessRefusal(st, in, n, held);
}

// A line whose product is not in the master (its first unit was not found)
// is refused with the grid's own text.
Refusal unknownProduct(const Input& in, const QHash<long long, int>& units)
{
    // Goes by the presence of the product in the hash, not by its unit, since a lookup of a
    // missing product would quietly yield unit 0 and the line would be taken unconverted.
    for (int r = 0; r < in.lines.size(); ++r)
        if (!units.contains(in.lines[r].prdId()))
            return refusal(QStringLiteral("The following product not found in master.\n") + in.lines[r].name,
                           QStringLiteral("Informative message"), r);
    return {};
}

// The boxes of a refusal, shown once nothing is held.
void say(const Refusal& f)
{
    // A refusal that refuses nothing holds no boxes, so callers pass theirs on without testing it
    // first.
    for (const Msg::Box& b : f.boxes)
        Msg::show(b);
}

// For reads made outside a save, where no retry or failure box of the save stands around them.
void sayReadFailure(const DbError& e)
{
    Msg::show({QStringLiteral("Information Message"), e.userText(kCheckStep, DbError::Form::Numbered),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

// The document as a deletion sees it: an edit to no lines.
Input deletionOf(const Kind& k, long long sf1Id)
{
    // With no lines every need is 0, so excessRefusal treats the full stored quantity as given
    // back. The kind is kept by pointer and must outlive the returned Input.
    Input in;
    in.kind = &k;
    in.header.newDoc = false;
    in.header.sf1Id = sf1Id;
    return in;
}

// One attempt at writing one document. It gathers rows, keys and new batches as it goes, so a
// repeated attempt needs a new Writer. The input, its kind and the result are used by reference
// and must outlive it.
class Writer : DocWriter<Input, Result> {
public:
    Writer(AppState& st, const Input& in, Result& r) : DocWriter(st, in, r, kStep), k(*in.kind) {}
    // Why the stock tests refused the document under the write lock, shown
    // by the caller once the transaction is gone.
    const Refusal& refusal() const { return m_refusal; }

    // Ends in one of three ways: Saved after the commit, Refused by the product and stock tests,
    // or Deleted when the stored document is gone or was changed. The last two roll back before
    // returning. An edit keeps its header id and replaces its lines and movements whole.
    void run()
    {
        WriteTransaction tr(yr, kStep);
        const long long shown = static_cast<long long>(LibFun01::Val(h.docNo));
        r.docNo = shown;
        r.sf1Id = h.sf1Id;
        if (h.newDoc) {
            // The number on screen may have been used by another workstation since it was
            // proposed. If 12 was shown and 14 comes back, the document is saved as 14 and
            // renumbered tells the caller to say so.
            r.docNo = DocNo::FreeDocNo(yr, seriesOf(st, k, h.docPref), shown);
            r.renumbered = r.docNo != shown;
            if (!stockStillThere(tr))
                return;
            // Its keys at once: a new document deletes none of these rows first.
            keys.readAll(NewDocKeys({.lines = !in.lines.isEmpty(),
                                     .batches = k.batches,
                                     .newBatches = k.batches && !in.lines.isEmpty(),
                                     .links = false,
                                     .stockOnly = true}));
        } else {
            // The document was deleted elsewhere while it was being edited. The changed flag stays
            // unset here, which is how Save tells this case from the next one.
            if (!yr.exists(QStringLiteral("SELECT 1 FROM SF1 WHERE SF1Id = ?"), {h.sf1Id}, kStep)) {
                tr.rollback();
                r.status = Status::Deleted;
                return;
            }
            // Another workstation's save gives the lines new ids.
            QList<long long> ids;
            QSqlQuery q =
                yr.exec(QStringLiteral("SELECT SF2Id FROM SF2 WHERE SF1Id = ? ORDER BY SF2Id"), {h.sf1Id}, kStep);
            while (q.next())
                ids << q.value(0).toLongLong();
            QList<long long> shownIds = h.lineIds;
            // Load lists the ids in the order of the serial numbers, while the query orders them
            // by id, so they are sorted before the two lists are compared.
            std::sort(shownIds.begin(), shownIds.end());
            if (ids != shownIds) {
                tr.rollback();
                r.changed = true;
                r.status = Status::Deleted;
                return;
            }
            // Must come before the deletes below, because the stored lines and movements are what
            // the test counts back.
            if (!stockStillThere(tr))
                return;
            // The new lines take ids above the old ones, so a save always changes them.
            keys.readAll({{QStringLiteral("SF2"), QStringLiteral("SF2Id")},
                          {QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")}});
            // The old rows go out as a whole instead of being matched to the new lines. The header
            // row is kept, so the document's id stays the same for whoever refers to it.
            yr.execute(QStringLiteral("DELETE FROM SF2 WHERE SF1Id = ?"), {h.sf1Id}, kStep);
            yr.execute(QStringLiteral("DELETE FROM PrdEntDet WHERE SF1Id = ? AND SPId = 0"), {h.sf1Id}, kStep);
        }
        probe(Probe::Numbered);
        TR::StockHeader s = TR::StockHeaderOf(st, k.docId, h.docDate, 0, h.gdnId, h.costId);
        s.sf1Id = h.newDoc ? 0 : h.sf1Id;
        // The header comes before the lines because its id, newly given for a new document, is
        // copied into each line and movement from r.sf1Id.
        r.sf1Id = TR::WriteStockHeader(yr, keys, s, h.docPref, r.docNo);
        // For the kinds without batches m_found is empty and the lookup by index gives 0.
        for (int i = 0; i < in.lines.size(); ++i)
            line(in.lines[i], m_found.value(i));
        // The line and movement rows have only been gathered so far; they must reach the database
        // before the commit.
        flushRows();
        probe(Probe::LinesWritten);
        probe(Probe::BeforeCommit);
        tr.commit();
        r.status = Status::Saved;
    }

private:
    // The lines' products and the stock tests, read once under the write
    // lock: no sale saved meanwhile can take what a shortage issues, or use
    // what an edited excess took in, between the test and the write.
    bool stockStillThere(Transaction& tr)
    {
        // Reads the units and batches into members, as line() needs the same values for the rows
        // it writes. The unknown product test goes first because the stock tests rely on the base
        // units.
        m_baseUnit = baseUnits(st, in.lines, kStep);
        m_found = k.batches ? batchesOf(st, yr, in.lines, kStep) : QList<long long>();
        m_refusal = unknownProduct(in, m_baseUnit);
        if (!m_refusal.refused())
            m_refusal = stockRefusal(st, in, m_baseUnit, m_found);
        if (!m_refusal.refused())
            return true;
        // Rolled back here so that the lock is gone by the time the caller shows the refusal. The
        // row goes into the result so that the window can return to the line.
        tr.rollback();
        r.status = Status::Refused;
        r.check.ok = false;
        r.check.row = m_refusal.row;
        return false;
    }

    void line(const TradeLine& l, long long found)
    {
        const long long prdId = l.prdId();
        const DocRows::Base base = baseOf(st, l, m_baseUnit.value(prdId));
        // Taken ahead of the row because the batch movement below carries the same line id, and
        // Load joins the two on it.
        const long long sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
        TR::StockLine s;
        s.sf2Id = sf2Id;
        s.sf1Id = r.sf1Id;
        s.srNo = static_cast<int>(l.sr.value_or(0));
        s.prdId = prdId;
        s.qty = l.qty.value_or(0);
        s.unitId = l.unitId.value_or(0);
        s.rate = l.rate.value_or(0);
        s.sf2Ext = QString();
        // Base figures are stored rounded, while the quantity and rate as typed are stored
        // unchanged beside them.
        s.basQty = money(base.qty);
        s.basRate = money(base.rate);
        s.pGdnId = h.gdnId;
        s.qty1 = 0.0;
        m_stock.add(TR::RowOf(s));
        // Runs on the year's connection, inside the open transaction, so a rollback takes it back
        // together with the rows.
        LibStk01::UpdateStock(prdId, h.docDate, st.gintNewId, st.gintOldId, static_cast<int>(h.costId),
                              static_cast<int>(h.gdnId), st.gintLocId, QStringLiteral("1"), yr, l.qty.value_or(0),
                              k.out ? QStringLiteral("O") : QStringLiteral("I"));
        if (!k.batches)
            return;
        // A batch that exists is left as it is; a new one is added.
        const QString expiry = DocRows::ExpiryText(l.expiry);
        // The expiry is part of the key: number B12 expiring 01/Jan/2026 and B12 expiring
        // 01/Jun/2026 are two batches, while 01/JAN/2026 is the same as the first.
        const QString key = DocRows::BatchKey(prdId, l.batch) + QLatin1Char('|') + expiry.toUpper();
        // Batches met earlier in this save are looked up first. The stored batches were read
        // before the first line was written, so two lines of one new batch both arrive with found
        // = 0, and without this lookup the second would add the batch again.
        long long prdEntId = m_batch.value(key);
        if (prdEntId <= 0)
            prdEntId = found;
        if (prdEntId <= 0) {
            TR::Batch e;
            prdEntId = keys.take(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
            e.prdEntId = prdEntId;
            e.newId = st.gintNewId;
            e.prdId = prdId;
            e.rgEntNo = l.batch;
            e.rgPgNo = expiry;
            e.prdExt3 = QString();
            e.prdExt4 = QString();
            e.prdExt5 = QString();
            // Written at once, unlike the gathered rows, so the batch is in place before the
            // movement that names it is flushed.
            TR::Insert(yr, QStringLiteral("PrdEnt"), e);
        }
        // Remembered for existing batches too, so later lines with the same key settle on the same
        // id.
        m_batch.insert(key, prdEntId);
        // A shortage stores 0 as the rate of its movement and an excess stores the line's rate;
        // the base rate is stored for both. A line of 5 at 20 thus moves out at 0 or in at 20.
        const TR::BatchMove b =
            TR::BatchMoveOf(st, {0, r.sf1Id, k.docId, h.docDate, h.docPref, r.docNo, h.gdnId, h.costId},
                            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, 0, sf2Id,
                            {l.qty.value_or(0), k.out ? 0.0 : l.rate.value_or(0), l.unitId.value_or(0), money(base.qty),
                             money(base.rate), 0.0, 0.0, 0.0, 0.0, QString()});
        m_batches.add(TR::RowOf(b));
    }

    const Kind& k;
    QList<long long> m_found;  // each line's batch as stored before the save
    Refusal m_refusal;
};

}  // namespace

// Built on first use and then kept for the life of the program, so the pointers that KindOf and
// KindOfWindow hand out stay valid. A new kind is added here and, where it differs by its docId,
// in make.
const QList<Kind>& Kinds()
{
    static const QList<Kind> kinds{
        make(ShortBatch, "FrmShortStkPhrm", true, true), make(ExcsBatch, "FrmExcsStkPhrm", false, true),
        make(ShortPlain, "FrmShortStk", true, false), make(ExcsPlain, "FrmExcsStk", false, false)};
    return kinds;
}

// Gives null for a docId that is not one of the four kinds, so the caller has to test the result.
const Kind* KindOf(int docId)
{
    for (const Kind& k : Kinds())
        if (k.docId == docId)
            return &k;
    return nullptr;
}

// Compared without regard to case, with null for a window of another sort.
const Kind* KindOfWindow(const QString& window)
{
    for (const Kind& k : Kinds())
        if (k.window.compare(window, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

double Num(const QVariant& v) { return LibFun01::Val(v); }

namespace {

// A master list of the kind: its table, id and name columns.
struct Master {
    // Table and column names cannot be bound as query parameters, so they are put into the SQL
    // text from these fixed constants; names typed by the user are bound.
    const char* table;
    const char* idCol;
    const char* nameCol;
};
constexpr Master kGodowns{"GdnMst", "GdnId", "GdnName"};
constexpr Master kCosts{"CostMst", "CostId", "CostName"};

// The company's rows, this location's only where the kind says so.
SqlText::Where masterWhere(AppState& st, const Kind& k)
{
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    // Among the four kinds only ShortPlain sets this; the others offer the lists of every
    // location.
    if (k.localLists)
        w.add(QStringLiteral("LocId = ?"), st.gintLocId);
    return w;
}

QList<Item> masterList(AppState& st, const Kind& k, const Master& m)
{
    const SqlText::Where w = masterWhere(st, k);
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("SELECT %1, %2 FROM %3")
                                .arg(QLatin1String(m.idCol), QLatin1String(m.nameCol), QLatin1String(m.table)) +
                            w.sql() + QStringLiteral(" ORDER BY %1").arg(QLatin1String(m.nameCol)),
                        w.params, QStringLiteral("Populating"));
    QList<Item> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

// Trims and capitalises both sides, so "main store " finds "Main Store". It uses the same
// conditions as the list, so a name outside the kind's list is not found, and ordering by id puts
// the oldest of several equal names first.
long long masterId(AppState& st, const Kind& k, const Master& m, const QString& name)
{
    SqlText::Where w = masterWhere(st, k);
    w.add(QStringLiteral("upper(trim(%1)) = ?").arg(QLatin1String(m.nameCol)), name.trimmed().toUpper());
    return static_cast<long long>(LibFun01::Val(
        st.gcnMst->value(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(m.idCol), QLatin1String(m.table)) +
                             w.sql() + QStringLiteral(" ORDER BY %1").arg(QLatin1String(m.idCol)),
                         w.params, kCheckStep)));
}

}  // namespace

QList<Item> Godowns(AppState& st, const Kind& k) { return masterList(st, k, kGodowns); }
QList<Item> CostCentres(AppState& st, const Kind& k) { return masterList(st, k, kCosts); }
long long GodownId(AppState& st, const Kind& k, const QString& name) { return masterId(st, k, kGodowns, name); }
long long CostId(AppState& st, const Kind& k, const QString& name) { return masterId(st, k, kCosts, name); }

// Ordered by id and not by number, so browsing follows the order in which documents were first
// saved. A blank prefix browses all prefixes of the kind.
QList<DocFrame::SeriesRow> Series(AppState& st, const Kind& k, const QString& prefix)
{
    SqlText::Where w = seriesWhere(st, k);
    if (!prefix.trimmed().isEmpty())
        w.add(QStringLiteral("upper(trim(DocPrefix)) = ?"), prefix.trimmed().toUpper());
    if (k.liveOnly)
        w.add(QStringLiteral("SttsId = ?"), static_cast<int>(LibFun01::Val(st.gstrSttsId)));
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("SELECT SF1Id, DocNo FROM SF1") + w.sql() + QStringLiteral(" ORDER BY SF1Id"),
                         w.params, QStringLiteral("Browsing"));
    QList<DocFrame::SeriesRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    return rows;
}

long long NextDocNo(AppState& st, const Kind& k, const QString& prefix)
{
    return DocNo::NextDocNo(*st.gcnYear, seriesOf(st, k, prefix));
}

long long FindDoc(AppState& st, const Kind& k, const QString& prefix, long long docNo)
{
    return DocNo::DocIdOfNo(*st.gcnYear, seriesOf(st, k, prefix), docNo);
}

// A document that no longer exists gives a default Number instead of an error.
DocFrame::Number NumberOf(AppState& st, long long sf1Id)
{
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT DocPrefix, DocNo FROM SF1 WHERE SF1Id = ?"), {sf1Id},
                                   QStringLiteral("Reading"));
    if (!q.next())
        return {};
    return {true, q.value(0).toString(), q.value(1).toLongLong()};
}

// The prefix of the latest document by date, the higher id deciding between two of the same day.
// The kind's first document starts with an empty prefix.
QString DefaultPrefix(AppState& st, const Kind& k)
{
    const SqlText::Where w = seriesWhere(st, k);
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT DocPrefix FROM SF1") + w.sql() +
                                       QStringLiteral(" ORDER BY DocDate DESC, SF1Id DESC"),
                                   w.params, QStringLiteral("SetDefault"));
    return q.next() ? q.value(0).toString() : QString();
}

// Reads the document in one query over its lines and then the names in one query per master table.
// The flag found is set at the very end, so a header without lines returns with its header fields
// filled but counts as not found.
Loaded Load(AppState& st, long long sf1Id)
{
    Loaded d;
    const QString step = QStringLiteral("Loading");
    Connection& yr = *st.gcnYear;
    QSqlQuery h = yr.exec(QStringLiteral("SELECT DocPrefix, DocNo, DocDate, GdnId, CostId FROM SF1 WHERE SF1Id = ?"),
                          {sf1Id}, step);
    if (!h.next())
        return d;
    d.sf1Id = sf1Id;
    d.docPref = h.value(0).toString();
    d.docNo = h.value(1).toLongLong();
    d.docDate = h.value(2).toDate();
    d.gdnId = h.value(3).toLongLong();
    d.costId = h.value(4).toLongLong();
    // Left joins, because the kinds without batches write no movements and their lines would
    // otherwise vanish from the result.
    QSqlQuery q = yr.exec(QStringLiteral("SELECT s.SF2Id, s.SrNo, s.PrdId, s.Qty, s.UnitId, s.Rate, e.PrdEntId, "
                                         "e.RgEntNo, e.RgPgNo FROM SF2 s LEFT JOIN PrdEntDet m ON m.SF1Id = s.SF1Id "
                                         "AND m.SF2Id = s.SF2Id LEFT JOIN PrdEnt e ON e.PrdEntId = m.PrdEntId "
                                         "WHERE s.SF1Id = ? ORDER BY s.SrNo, s.SF2Id"),
                          {sf1Id}, step);
    QList<long long> prdIds, unitIds;
    while (q.next()) {
        TradeLine l;
        l.sr = q.value(1).toInt();
        l.productId = q.value(2).toLongLong();
        l.qty = LibFun01::Val(q.value(3));
        l.unitId = q.value(4).toLongLong();
        l.rate = LibFun01::Val(q.value(5));
        // The amount is worked out again from quantity and rate and is not read from the row: 3 at
        // 12.50 shows 37.50.
        l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
        l.prdEntId = q.value(6).isNull() ? 0LL : q.value(6).toLongLong();
        l.batch = q.value(7).toString();
        // The expiry may arrive as a date or as text, depending on the column. Text that cannot be
        // read as a date is shown as it is stored, so saving the document again does not lose it.
        const QDate e = q.value(8).typeId() == QMetaType::QDate ? q.value(8).toDate()
                                                                : LibPrdEnt::ExpiryDate(q.value(8).toString());
        l.expiry = e.isValid() ? e.toString(kExpiryFormat) : q.value(8).toString();
        // Kept for Writer::run, which compares these ids with the stored ones to notice a save
        // made elsewhere.
        d.lineIds << q.value(0).toLongLong();
        if (!prdIds.contains(l.prdId()))
            prdIds << l.prdId();
        if (!unitIds.contains(l.unitId.value_or(0)))
            unitIds << l.unitId.value_or(0);
        d.lines << l;
    }
    if (d.lines.isEmpty())
        return d;
    const QHash<long long, std::pair<QString, QString>> products =
        DocRows::ProductCodesAndNames(*st.gcnMst, prdIds, step);
    const QHash<long long, QString> units = DocRows::UnitNames(*st.gcnMst, unitIds, step);
    // A product or unit missing from its master leaves the text empty and the line in place.
    for (TradeLine& l : d.lines) {
        l.code = products.value(l.prdId()).first;
        l.name = products.value(l.prdId()).second;
        l.unit = units.value(l.unitId.value_or(0));
    }
    d.found = true;
    return d;
}

// A rateKind of 0 or less means the kind's own: 2 for a shortage, 1 for an excess. The batch kinds
// ask with godown 0 instead of the chosen one.
double RateOf(AppState& st, const Kind& k, long long prdId, int unitId, const QDate& date, long long gdnId,
              int rateKind)
{
    return mdlRptFun::GetPrdRate(*st.gcnMst, date, prdId, unitId, 0, k.batches ? 0 : static_cast<int>(gdnId),
                                 rateKind > 0 ? rateKind : k.rateKind, st.gintNewId, 0);
}

// Sets up a line for a newly chosen product, in its first unit and with quantity 1, so the amount
// equals the rate. It replaces an earlier quantity and rate on that line.
void FillProduct(AppState& st, const Kind& k, TradeLine& l, long long prdId, const QDate& date, long long gdnId)
{
    const QString step = QStringLiteral("Validating");
    l.productId = prdId;
    QSqlQuery p = st.gcnMst->exec(QStringLiteral("SELECT PrdCode, PrdName, PrdUnit1Id FROM PrdMst WHERE PrdId = ?"),
                                  {prdId}, step);
    const bool found = p.next();
    l.code = found ? p.value(0).toString() : QString();
    // A name already in the line is kept, so the caller clears it first when it wants the master's
    // name.
    if (l.name.isEmpty())
        l.name = found ? p.value(1).toString() : QString();
    const long long unitId = found ? p.value(2).toLongLong() : 0;
    l.unitId = unitId;
    l.unit = unitId > 0
                 ? st.gcnMst->value(QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}, step)
                       .toString()
                 : QString();
    l.qty = 1.0;
    l.rate = money(RateOf(st, k, prdId, static_cast<int>(unitId), date, gdnId));
    l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
}

// The tests that need no database: godown, then lines, then quantities, stopping at the first that
// fails. Products and stock are left to Writer::run, where the answer cannot change before the
// rows are written.
CheckResult Check(AppState& st, const Input& in)
{
    CheckResult c;
    c.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, in.header.docDate);
    Refusal f;
    if (in.header.gdnId <= 0) {
        f = refusal(DocChecks::MsgNoGodown, DocChecks::TitleMessage);
        c.focus = DocChecks::Focus::Godown;
    } else if (in.lines.isEmpty()) {
        f = refusal(DocChecks::MsgNoProduct, QStringLiteral("Validation message"));
    }
    // Does not start when the header was refused. An empty quantity counts as 0 and is refused
    // like a negative one.
    for (int r = 0; r < in.lines.size() && !f.refused(); ++r)
        if (in.lines[r].qty.value_or(0) <= 0)
            f = refusal(MsgZeroQty, QStringLiteral("Validation Message"), r);
    say(f);
    c.ok = !f.refused();
    c.row = f.row;
    return c;
}

// A single attempt without Check and without boxes. A refusal reaches the caller only as the
// status and the row; its text is lost with the Writer.
Result Write(AppState& st, const Input& in)
{
    Result r;
    Writer(st, in, r).run();
    return r;
}

// The refusal and the changed flag are kept outside the writing step, because both are reported
// after Run has returned and the Writer is gone by then.
Result Save(AppState& st, Input& in)
{
    Result w;
    bool changed = false;
    Refusal refused;
    StockDocSave::Run<Result>(
        st, in.header, w, [&] { return Check(st, in); },
        [&](Result& r) {
            // Made anew on each call of this step, so rows or batch ids gathered by an earlier
            // attempt do not reach the next; the refusal is overwritten in the same way.
            Writer writer(st, in, r);
            writer.run();
            refused = writer.refusal();
            changed = r.changed;
            // Reported to Run as Failed so that it is not taken for a document really deleted, for
            // which Run is given MsgDeleted. The status is put back to Deleted below, next to a
            // message of its own.
            if (changed)
                r.status = Status::Failed;
        },
        kStep, DocChecks::MsgDeleted, in.kind->defaultDates);
    say(refused);
    if (changed) {
        // Nothing was written: the other workstation's document stands.
        w.changed = true;
        w.status = Status::Deleted;
        Msg::show({QString(), MsgChanged, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        return w;
    }
    return w;
}

// The test made before the user is asked. Deleting a shortage only puts stock back, so it passes
// at once; the empty units and batches are enough because a deletion has no lines. A failed read
// counts as a no.
bool CanDelete(AppState& st, const Kind& k, const Loaded& d)
{
    if (k.out)
        return true;
    try {
        const Refusal f = stockRefusal(st, deletionOf(k, d.sf1Id), {}, {});
        say(f);
        return !f.refused();
    } catch (const DbError& e) {
        sayReadFailure(e);
        return false;
    }
}

// Gives false only for a refusal; an id of 0 or less has nothing stored and counts as done.
// Exceptions are not caught here and pass to the caller, with f's box not shown.
bool Delete(AppState& st, const Kind& k, long long sf1Id)
{
    if (sf1Id <= 0)
        return true;
    Connection& yr = *st.gcnYear;
    const QString step = QStringLiteral("Deleting");
    Refusal f;
    {
        // The inner block ends the transaction before say() is called, while f lives outside it to
        // carry the refusal over.
        WriteTransaction tr(yr, step);
        // The check before the question is asked again here: a sale saved
        // since then may have used the stock this document took in.
        if (!k.out)
            f = stockRefusal(st, deletionOf(k, sf1Id), {}, {});
        if (f.refused()) {
            tr.rollback();
        } else {
            // Read before the deletes, as UpdateStock needs the quantity of each line with the
            // date, godown and cost centre of the header.
            QSqlQuery q = yr.exec(QStringLiteral("SELECT s.PrdId, s.Qty, f.DocDate, f.GdnId, f.CostId FROM SF2 s, "
                                                 "SF1 f WHERE f.SF1Id = s.SF1Id AND s.SF1Id = ?"),
                                  {sf1Id}, step);
            while (q.next())
                LibStk01::UpdateStock(q.value(0).toLongLong(), q.value(2).toDate(), st.gintNewId, st.gintOldId,
                                      q.value(4).toInt(), q.value(3).toInt(), st.gintLocId, QStringLiteral("3"), yr,
                                      LibFun01::Val(q.value(1)), k.out ? QStringLiteral("O") : QStringLiteral("I"));
            yr.execute(QStringLiteral("DELETE FROM SF2 WHERE SF1Id = ?"), {sf1Id}, step);
            yr.execute(QStringLiteral("DELETE FROM SF1 WHERE SF1Id = ?"), {sf1Id}, step);
            // The kinds without batches wrote no movements. The batch itself stays in PrdEnt,
            // since other documents may refer to it.
            if (k.batches)
                yr.execute(QStringLiteral("DELETE FROM PrdEntDet WHERE SF1Id = ? AND SPId = 0"), {sf1Id}, step);
            tr.commit();
        }
    }
    say(f);
    return !f.refused();
}

}  // namespace StockAdjust
