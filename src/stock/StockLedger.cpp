/*
 * Turns stock-journal rows into product ledgers with a running balance, then into value lists for
 * a work table. A run first reads the products' master rows and opening rates; after that, each
 * piece fetches its journal lines and opening quantities and merges them product by product. The
 * merge relies on products, sums and journal lines all being in ascending product id, so lists are
 * sorted before they meet. Lines come either by product or from one read of the whole period,
 * chosen by counting. The state that pieces share sits behind one pointer, and the row builders
 * depend on the column order of their table.
 */
#include "stock/StockLedger.h"

#include "core/FileStatement.h"
#include "core/FurModTemp.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>

using SqlText::Where;

namespace StockLedger {

namespace {
const QString kStep = QStringLiteral("InsertStockRecords");
}

int ReportUnit(int unitChoice, int second, int third)
{
    // Any choice other than 1 or 2 means the base unit, and so does a unit id of 0 or less: second
    // 5 and third 0 give 5 for choice 1 but 0 for choice 2.
    const int u = unitChoice == 1 ? second : unitChoice == 2 ? third : 0;
    return u > 0 ? u : 0;
}

namespace {

// Beyond this many products a list of ids costs more than reading the
// company's rows and keeping the wanted ones.
constexpr qsizetype kIdList = 500;

// The condition may let through more products than were asked for, so callers must match the rows
// by id. An empty list adds nothing, 500 ids still go in as a list, and 501 ids narrow to the
// company alone, or to nothing when no company column is given. newId is read in that company
// branch alone, so a caller passing an empty column can pass 0 for it.
void addProducts(Where& w, const QString& column, const QList<long long>& prdIds, const QString& companyColumn,
                 int newId)
{
    if (prdIds.isEmpty())
        return;  // every product
    if (prdIds.size() == 1)
        w.add(column + QStringLiteral(" = ?"), prdIds.constFirst());
    else if (prdIds.size() <= kIdList)
        w.addIn(column, prdIds);
    else if (!companyColumn.isEmpty())
        w.add(companyColumn + QStringLiteral(" = ?"), newId);
}

// The found flag tells a real row whose rates are 0 from the default value a hash lookup returns
// for a product without a row.
struct OpeningRow {
    double rate = 0;
    double basRate = 0;
    int unitId = 0;
    bool found = false;
};

// Zeros stand for a product without any opening-stock row; build() copies both values onto the
// opening line as they are.
struct FirstOpening {
    int docId = 0;
    int unitId = 0;
};

struct Openings {
    QHash<long long, OpeningRow> rates;
    QHash<long long, FirstOpening> firsts;
};

// In one read of the products' opening-stock rows of the company: the
// opening rate from the first row of the year of kinds 84, 85, 98 or 99,
// and the kind and unit of the first row of any year.
Openings readOpenings(const AppState& st, const QList<long long>& prdIds)
{
    // No year condition goes into the statement, because the first row of any year is wanted as
    // well; the year is tested row by row below.
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    addProducts(w, QStringLiteral("PrdId"), prdIds, QString(), 0);
    // Kept prepared: on the server a fresh statement costs two more round trips.
    QSqlQuery& q =
        StockSql::year(st).execKept(QStringLiteral("SELECT PrdId, DocId, UnitId, OldId, Rate, BasRate FROM OpStk") +
                                        w.sql() + QStringLiteral(" ORDER BY PrdId, OpStkId"),
                                    w.params, QStringLiteral("GetOpStkRate"));
    Openings out;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        // The rows come by OpStkId within a product, so the first one met wins. A product whose
        // first row belongs to another year takes its kind and unit from that row, and its rate
        // from a later row that qualifies.
        if (!out.firsts.contains(prdId))
            out.firsts.insert(prdId, {q.value(1).toInt(), q.value(2).toInt()});
        // A Null kind or year is tested before its number is read, since a Null would read as 0
        // and could pass for a real value. Once a product has its rate, its later rows are passed
        // over.
        if (out.rates.contains(prdId) || q.value(1).isNull() || q.value(3).isNull() ||
            q.value(3).toLongLong() != st.gintOldId)
            continue;
        const int docId = q.value(1).toInt();
        if (docId == 84 || docId == 85 || docId == 98 || docId == 99)
            out.rates.insert(prdId, {StockSql::num(q.value(4)), StockSql::num(q.value(5)), q.value(2).toInt(), true});
    }
    // The statement stays prepared for the next call, so its cursor is released here rather than
    // by a destructor.
    q.finish();
    return out;
}

// The converter is touched just for a found row and a unit other than 0. The base rate is taken as
// stored, while the other rate is converted from the unit of the opening row, not from the
// product's base unit.
double rateOf(const OpeningRow& r, int unitId, StockQuery::Converter& conv)
{
    if (!r.found)
        return 0;
    if (unitId == 0)
        return r.basRate;
    return LibStk01::ConvertRate(conv, r.unitId, unitId, 1, r.rate, 0);
}

}  // namespace

double OpStkRate(const AppState& st, long long prdId, int unitId)
{
    // The converter is built for this one product. A product without a qualifying row gets a
    // default OpeningRow from the lookup, which rateOf() turns into 0.
    StockQuery::Converter conv(&StockSql::masters(st), st.gintNewId, prdId);
    return rateOf(readOpenings(st, {prdId}).rates.value(prdId), unitId, conv);
}

QHash<long long, double> OpStkRates(const AppState& st, const QHash<long long, int>& units,
                                    const std::function<StockQuery::Converter(long long)>& converterOf)
{
    const QList<long long> ids = units.keys();
    // Above 500 products an empty list is passed, which reads the openings of all of the company's
    // products; the lookup in units below then drops those nobody asked for.
    const QHash<long long, OpeningRow> rows = readOpenings(st, ids.size() <= kIdList ? ids : QList<long long>{}).rates;
    QHash<long long, double> out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        auto u = units.constFind(it.key());
        if (u == units.cend())
            continue;
        // Handled before converterOf is called, so a product shown in its base unit costs no
        // converter.
        if (u.value() == 0) {
            out.insert(it.key(), it.value().basRate);
            continue;
        }
        StockQuery::Converter conv = converterOf(it.key());
        out.insert(it.key(), rateOf(it.value(), u.value(), conv));
    }
    return out;
}

Ledger Build(const AppState& st, const Choice& c)
{
    // No ledger comes back when the product has no master row, as a lone product that has one
    // keeps its ledger even without lines. The caller then gets a ledger with just the id filled
    // in.
    QList<Ledger> many = BuildMany(st, c, {c.prdId});
    if (!many.isEmpty())
        return many.takeFirst();
    Ledger led;
    led.prdId = c.prdId;
    return led;
}

QList<Ledger> Heads(const AppState& st, const QList<long long>& prdIds, int unitChoice)
{
    // This must come before addProducts(), where an empty list means no condition and would read
    // every product.
    if (prdIds.isEmpty())
        return {};
    const QSet<long long> wanted(prdIds.begin(), prdIds.end());
    Connection& mst = StockSql::masters(st);
    Where pw;
    addProducts(pw, QStringLiteral("PrdMst.PrdId"), prdIds, QStringLiteral("PrdMst.NewId"), st.gintNewId);
    // The short names of the product's three units joined in (UnitMst is
    // keyed by UnitId), read with the product, so a renamed unit shows at
    // once; kept prepared, as on the server a fresh statement costs two more
    // round trips.
    QSqlQuery& p =
        mst.execKept(QStringLiteral("SELECT PrdMst.PrdId, PrdMst.PrdName, PrdMst.PrdUnit1Id, PrdMst.PrdUnit1Id2, "
                                    "PrdMst.PrdUnit1Id3, PrdGrpMst.PrdGrpName, PrdGrpMn.PrdGrpMnName, U1.UnitSName, "
                                    "U2.UnitSName, U3.UnitSName FROM PrdMst LEFT JOIN PrdGrpMst ON "
                                    "PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId LEFT JOIN PrdGrpMn ON PrdGrpMn.PrdGrpMnId = "
                                    "PrdGrpMst.PrdGrpMnId LEFT JOIN UnitMst U1 ON U1.UnitId = PrdMst.PrdUnit1Id "
                                    "LEFT JOIN UnitMst U2 ON U2.UnitId = PrdMst.PrdUnit1Id2 LEFT JOIN UnitMst U3 ON "
                                    "U3.UnitId = PrdMst.PrdUnit1Id3") +
                         pw.sql() + QStringLiteral(" ORDER BY PrdMst.PrdId"),
                     pw.params, kStep);
    QList<Ledger> out;
    while (p.next()) {
        const long long id = p.value(0).toLongLong();
        // Drops the extra products a company-wide read brings. Repeated rows of one product are
        // adjacent because of the ORDER BY, so comparing with the last ledger kept is enough to
        // keep one head a product.
        if (!wanted.contains(id) || (!out.isEmpty() && out.constLast().prdId == id))
            continue;
        Ledger led;
        led.prdId = id;
        led.prdName = SqlText::text(p.value(1));
        led.baseUnit = p.value(2).toInt();
        const int second = p.value(3).toInt();
        const int third = p.value(4).toInt();
        led.unitId = ReportUnit(unitChoice, second, third);
        led.subGroup = SqlText::text(p.value(5)).trimmed().toUpper();
        led.mainGroup = SqlText::text(p.value(6)).trimmed().toUpper();
        // The report unit's name, else the base unit's.
        const int shown = led.unitId != 0 ? led.unitId : led.baseUnit;
        // Columns 7, 8 and 9 hold the short names of the first, second and third unit. With units
        // 3, 5 and 7 and choice 2, unitId is 7 and the name comes from column 9; with choice 0
        // unitId is 0, shown is 3 and column 7 is read.
        const int column = shown == led.baseUnit ? 7 : shown == second ? 8 : 9;
        led.unitName = SqlText::text(p.value(column));
        out.append(led);
    }
    p.finish();
    return out;
}

// Holds the application state by reference, so that state must outlive the Pieces object. The two
// callbacks given to lines capture this, so the object must stay at one address, which the owning
// pointer ensures. The order of the members matters too: heads must be declared before lines,
// whose initializer reads it.
struct Pieces::Shared {
    const AppState& st;
    Choice c;
    QList<Ledger> heads;
    bool one = false;
    // Every product's opening, once a piece too large for a list of ids asks.
    std::optional<QHash<long long, double>> openings;
    QHash<long long, OpeningRow> rates;
    QHash<long long, FirstOpening> firsts;
    Directions dir;
    StockQuery::Conversions conversions;
    std::vector<Movement> moves;  // the last piece's journal lines
    PieceLines lines;

    Shared(const AppState& s, const Choice& ch, const QList<long long>& prdIds)
        : st(s), c(ch), heads(Heads(s, prdIds, ch.unitChoice)), one(prdIds.size() == 1),
          conversions(StockSql::masters(s), s.gintNewId), lines(s, idsOf(heads), byIndex(), periodLines())
    {
        // The flag for a lone product was set from the ids asked for, not from the heads found:
        // two ids of which one is in the master still follow the rules for many.
        if (heads.isEmpty())
            return;
        QList<long long> order;
        for (const Ledger& h : heads)
            order << h.prdId;
        // With more than 500 heads the openings of all products are read and kept; the surplus is
        // harmless because they are looked up by id.
        Openings o = readOpenings(st, order.size() <= kIdList ? order : QList<long long>{});
        rates = std::move(o.rates);
        firsts = std::move(o.firsts);
        dir = Directions::of(st);
    }

    static QList<long long> idsOf(const QList<Ledger>& heads)
    {
        QList<long long> ids;
        ids.reserve(heads.size());
        for (const Ledger& h : heads)
            ids << h.prdId;
        return ids;
    }
    // The journal lines of the range, of every product.
    void period(Where& w) const
    {
        w.add(QStringLiteral("SF1.NewId = ?"), st.gintNewId);
        w.add(QStringLiteral("SF1.OldId = ?"), st.gintOldId);
        w.add(QStringLiteral("SF1.DocDate >= ?"), c.frDate);
        // The upper bound is the day after the last date, excluded, so a row stamped with a time
        // on the last day still counts: up to 31 March becomes before 1 April.
        w.add(QStringLiteral("SF1.DocDate < ?"), StockSql::dayAfter(c.toDate));
        w.addIfPositive(QStringLiteral("SF1.LocId"), st.gintLocId);
        w.addIfPositive(QStringLiteral("SF2.PGdnId"), c.gdnId);
    }
    PieceLines::ByIndex byIndex() const
    {
        return [this](const QList<long long>& ids, std::vector<Movement>& out) {
            Where w;
            // For more than 500 ids no product condition is added and the period's lines of other
            // products come along; the merge in build() steps over them.
            addProducts(w, QStringLiteral("SF2.PrdId"), ids, QString(), 0);
            period(w);
            JournalMovements(st, w, kStep, out);
        };
    }
    PieceLines::Period periodLines() const
    {
        return [this] {
            Where w;
            period(w);
            return PeriodMovements(st, w, kStep);
        };
    }

    // The openings of the heads (in product id order) on the from date: one
    // product by its own position query; a piece by the position query over
    // its own products, so the first page does not wait for a pass over the
    // whole journal; more products than a list of ids holds by that pass,
    // made once.
    QHash<long long, double> openingsOf(const QList<Ledger>& piece)
    {
        // Reads the first head without a check, so the piece must not be empty; build() returns
        // early for an empty one.
        if (one) {
            LibStk01::Position pos{.prdId = piece.constFirst().prdId,
                                   .kind = QStringLiteral("OP"),
                                   .frDate = c.frDate,
                                   .toDate = c.toDate,
                                   .newId = st.gintNewId,
                                   .oldId = st.gintOldId,
                                   .gdnId = c.gdnId,
                                   .locId = st.gintLocId,
                                   .unitId = piece.constFirst().unitId,
                                   .mode = 0};
            return {{pos.prdId, LibStk01::GetPos(st, StockSql::year(st), pos)}};
        }
        // Once the full pass has been made, smaller pieces use it as well. The map returned may
        // hold products outside the piece, so the caller looks up by id and takes a missing one as
        // 0.
        if (openings || piece.size() > kIdList) {
            if (!openings)
                openings = LibStk01::StockPositions(st, c.frDate, c.toDate, StockSql::year(st), QStringLiteral("OP"),
                                                    st.gintNewId, st.gintOldId, c.gdnId, st.gintLocId, c.unitChoice, 0);
            return *openings;
        }
        StockQuery::Journal jq;
        jq.newId = st.gintNewId;
        jq.oldId = st.gintOldId;
        jq.gdnId = c.gdnId;
        jq.locId = st.gintLocId;
        for (const Ledger& h : piece)
            jq.prdIds << h.prdId;
        // Kind 147 counts by its own rule, whatever the lists say.
        jq.inward = StockSql::parseIds(st.gstrStkInDocIds);
        jq.outward = StockSql::parseIds(st.gstrStkOutDocIds);
        jq.inward.removeAll(StockMath::kAlwaysInwardDocId);
        jq.outward.removeAll(StockMath::kAlwaysInwardDocId);
        jq.withAlwaysInward = true;
        jq.before = c.frDate;
        jq.free = false;
        std::vector<StockQuery::UnitSums> sums = StockQuery::positionSums(StockSql::year(st), jq);
        // The walk below moves forward only, so the sums must be in the same product order as the
        // heads. The stable sort keeps the rows of one product in the order they were read.
        std::stable_sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.prdId < b.prdId; });
        QHash<long long, double> out;
        size_t r = 0;
        for (const Ledger& h : piece) {
            // Finds the run of sums of this head, from r up to end. With heads 3, 5 and 7 and sums
            // for 3, 3 and 7, head 3 takes rows 0 and 1, head 5 finds none and is left out, and
            // head 7 takes row 2.
            while (r < sums.size() && sums[r].prdId < h.prdId)
                ++r;
            size_t end = r;
            while (end < sums.size() && sums[end].prdId == h.prdId)
                ++end;
            if (end == r)
                continue;
            const std::vector<StockQuery::UnitSums> mine(sums.begin() + long(r), sums.begin() + long(end));
            StockQuery::Converter conv = conversions.converter(h.prdId, h.baseUnit);
            out.insert(h.prdId, StockQuery::inUnit(mine, h.unitId, conv, false).total);
            r = end;
        }
        return out;
    }
};

// The heads and opening rates are read right here, so a database error surfaces on construction;
// the journal lines wait for build().
Pieces::Pieces(const AppState& st, const Choice& c, const QList<long long>& prdIds)
    : d(std::make_unique<Shared>(st, c, prdIds))
{
}

// Defined here because Shared is an incomplete type in the header, and unique_ptr needs the
// complete type to destroy it.
Pieces::~Pieces() = default;

const QList<Ledger>& Pieces::heads() const { return d->heads; }

// Works on a copy of the heads sorted by product id, gathers lines, party names and openings for
// all of them, then makes the ledgers in one forward walk over the lines. Each call overwrites the
// shared buffer of movements, so nothing returned may refer into it.
QList<Ledger> Pieces::build(const QList<Ledger>& wanted, bool late)
{
    if (wanted.isEmpty())
        return {};
    const AppState& st = d->st;
    const Choice& c = d->c;
    Connection& mst = StockSql::masters(st);
    // The journal is read in product order; the ledgers go back in the order asked.
    QList<Ledger> heads = wanted;
    // The line reader, the openings and the walk below all need ascending ids; a caller's own
    // order, such as by name, would make them miss lines.
    std::stable_sort(heads.begin(), heads.end(), [](const Ledger& a, const Ledger& b) { return a.prdId < b.prdId; });
    QList<long long> ids;
    ids.reserve(heads.size());
    for (const Ledger& h : heads)
        ids << h.prdId;
    // The buffer may hold lines of products outside this piece, and their parties need no name.
    const QSet<long long> known(ids.begin(), ids.end());

    // One room for every piece's lines: a year's pieces need not each take fresh memory.
    std::vector<Movement>& moves = d->moves;
    d->lines.take(ids, late, moves);
    QSet<long long> parties;
    for (const Movement& m : moves)
        if (m.partyId > 0 && known.contains(m.prdId))
            parties.insert(m.partyId);

    const QHash<long long, QString> names = StockSql::partyNames(st, parties);
    const QHash<long long, double> openings = d->openingsOf(heads);
    auto partyOf = [&](const Movement& m, const QString& docType) { return PartyOf(docType, names.value(m.partyId)); };

    QHash<long long, qsizetype> at;
    QList<Ledger> out;
    out.reserve(heads.size());
    size_t r = 0;
    for (const Ledger& head : heads) {
        const long long id = head.prdId;
        // Here r passes the lines of products not asked for, and end stops after this product's
        // own. When end equals r the product has no line in the range.
        while (r < moves.size() && moves[r].prdId < id)
            ++r;
        size_t end = r;
        while (end < moves.size() && moves[end].prdId == id)
            ++end;
        const double opQty = openings.value(id);
        // A lone product keeps its ledger even when it is empty, whereas one of many is dropped.
        if (!d->one && opQty == 0 && end == r)
            continue;
        Ledger led = head;
        led.opQty = opQty;
        // One product reads its own conversions; many read every product's once.
        StockQuery::Converter conv =
            d->one ? StockQuery::Converter(&mst, st.gintNewId, id) : d->conversions.converter(id, led.baseUnit);
        // Without an opening quantity there is no opening line, and the running balance starts
        // from 0.
        if (opQty != 0) {
            const FirstOpening first = d->firsts.value(id);
            Line open = OpeningLine(c.frDate, opQty, rateOf(d->rates.value(id), led.unitId, conv),
                                    QStringLiteral("Opening Stock"));
            open.docId = first.docId;
            open.docUnitId = first.unitId;
            led.lines.append(std::move(open));
        }
        // The span views the shared buffer without copying it, which holds because moves does not
        // change during the loop. It may be empty, leaving the ledger with its opening line alone.
        led.lines = Running(std::span<const Movement>(moves).subspan(r, end - r), opQty, led.unitId, d->dir, conv,
                            partyOf, std::move(led.lines));
        r = end;
        at.insert(id, out.size());
        out.append(std::move(led));
    }
    // None or one ledger is already in the order asked.
    if (out.size() < 2)
        return out;
    // Back in the order asked.
    QList<Ledger> ordered;
    ordered.reserve(out.size());
    for (const Ledger& h : wanted) {
        // A head that gave no ledger is not in the index and is passed over.
        const auto it = at.constFind(h.prdId);
        if (it != at.constEnd() && out[*it].prdId == h.prdId)
            ordered.append(std::move(out[*it]));
    }
    return ordered;
}

int Pieces::periodReads() const { return d->lines.periodReads(); }

QList<Ledger> BuildMany(const AppState& st, const Choice& c, const QList<long long>& prdIds)
{
    Pieces pieces(st, c, prdIds);
    // The piece equals the whole list, so the single read of the period may be chosen even though
    // late is left false.
    return pieces.build(pieces.heads());
}

namespace {
// readMovement() and docNoOf() fetch these columns by position, and PeriodMovementsText() adds one
// more as column 12, so a column inserted here shifts all of them.
const QString kMovementColumns =
    QStringLiteral("SELECT SF2.PrdId, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, SF1.DocId, "
                   "SF2.Rate, SF2.UnitId, SF2.BasQty, SF2.BasRate, SF1.SF1Id");

// Works on any row type offering integer(), real() and date(). The document number is left to the
// caller, because the period read can often take it from the line before.
template <typename Row>
void readMovement(const Row& q, Movement& m)
{
    m.prdId = q.integer(0);
    m.docDate = q.date(1);
    m.partyId = q.integer(4);
    m.qty = q.real(5);
    m.docId = int(q.integer(6));
    m.rate = q.real(7);
    m.unitId = int(q.integer(8));
    m.basQty = q.real(9);
    m.basRate = q.real(10);
    m.trnId = q.integer(11);
}

template <typename Row>
QString docNoOf(const Row& q)
{
    // The prefix S with number 12 gives "S 12"; an empty prefix leaves the space in front.
    return q.text(2) + QLatin1Char(' ') + q.text(3);
}
}  // namespace

QString JournalMovementsText(const SqlText::Where& w)
{
    // The running balance is built in this order, so header and line ids follow the date to keep
    // documents of one day, and lines of one document, in a fixed sequence.
    return kMovementColumns + QStringLiteral(" FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id") + w.sql() +
           QStringLiteral(" ORDER BY SF2.PrdId, SF1.DocDate, SF1.SF1Id, SF2.SF2Id");
}

QString PeriodMovementsText(const SqlText::Where& w)
{
    // The line id comes along as column 12 since the sort is made in memory and needs it as its
    // last key.
    return kMovementColumns + QStringLiteral(", SF2.SF2Id FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id") + w.sql();
}

std::vector<Movement> PeriodMovements(const AppState& st, const SqlText::Where& w, const QString& step)
{
    std::vector<Movement> read;
    std::vector<long long> lineIds;
    FileStatement::eachRowOfALongRead(StockSql::year(st), PeriodMovementsText(w), w.params, step, [&](const auto& q) {
        Movement& m = read.emplace_back();
        readMovement(q, m);
        // A header's lines come together and share its number.
        if (read.size() > 1 && read[read.size() - 2].trnId == m.trnId)
            m.docNo = read[read.size() - 2].docNo;
        else
            m.docNo = docNoOf(q);
        lineIds.push_back(q.integer(12));
    });
    // JournalMovements' order: product, date, header, line (a Null sorts first, as 0 does here).
    std::vector<std::uint32_t> order(read.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Movement &x = read[a], &y = read[b];
        return std::tie(x.prdId, x.docDate, x.trnId, lineIds[a]) < std::tie(y.prdId, y.docDate, y.trnId, lineIds[b]);
    });
    std::vector<Movement> out;
    out.reserve(read.size());
    for (std::uint32_t i : order)
        out.push_back(std::move(read[i]));
    return out;
}

// Each search starts where the last product ended, which is why both the list and the ids must
// ascend; an id lower than the one before it would find nothing. A product without lines yields an
// empty range.
void MovementsOf(const std::vector<Movement>& all, const QList<long long>& prdIds, std::vector<Movement>& out)
{
    out.clear();
    auto from = all.begin();
    for (long long id : prdIds) {
        from = std::lower_bound(from, all.end(), id, [](const Movement& m, long long v) { return m.prdId < v; });
        const auto to =
            std::upper_bound(from, all.end(), id, [](long long v, const Movement& m) { return v < m.prdId; });
        out.insert(out.end(), from, to);
        from = to;
    }
}

// Nothing is read yet: the callbacks are stored, and all products of the list count as still to be
// made.
PieceLines::PieceLines(const AppState& st, const QList<long long>& prdIds, ByIndex byIndex, Period period)
    : m_st(st), m_byIndex(std::move(byIndex)), m_period(std::move(period)), m_ids(prdIds),
      m_left(prdIds.begin(), prdIds.end())
{
}

void PieceLines::take(const QList<long long>& ids, bool late, std::vector<Movement>& out)
{
    // Only the sizes are compared, so ids must be distinct products of the list given at
    // construction.
    const bool whole = ids.size() == m_ids.size();
    // Lines already in memory are used whatever the value of late. Otherwise the counts are asked
    // for just when a period read is open to this piece, so a first page does not wait for them.
    if (m_all) {
        MovementsOf(*m_all, ids, out);
    } else if ((late || whole) && periodPays(ids)) {
        ++m_periodReads;
        // A whole run has no later piece, so its lines go straight to the caller and are not kept.
        if (whole) {
            out = m_period();
        } else {
            m_all = m_period();
            MovementsOf(*m_all, ids, out);
        }
    } else {
        m_byIndex(ids, out);
    }
    // Reached after the lines were fetched; a read that throws leaves these products counted as
    // still needed.
    for (long long id : ids)
        m_left.remove(id);
    // The last product made: a year's lines need not stay for a list that is only shown.
    if (m_left.isEmpty())
        m_all.reset();
}

bool PieceLines::periodPays(const QList<long long>& ids)
{
    // The counts are read once and serve all later decisions of this list.
    if (!m_lines) {
        m_lines.emplace();
        // Of the list's products by their key; of more than a list of ids holds, every product's.
        const bool few = m_ids.size() <= kIdList;
        QVariantList params;
        const QString text = StockSql::LinesCountText(few ? m_ids : QList<long long>(), params);
        FileStatement::eachRow(StockSql::year(m_st), text, params, kStep, [&](const auto& q) {
            m_lines->insert(q.integer(0), qsizetype(q.integer(1)));
            m_allLines += qsizetype(q.integer(1));
        });
        // For a short list the loop has summed just the list's own products, so the total is
        // replaced by the sum over the table. For a long list the rows covered all products and
        // the sum is already the total.
        if (few)
            m_allLines = qsizetype(
                StockSql::year(m_st).value(QStringLiteral("SELECT sum(Lines) FROM PrdPos"), {}, kStep).toLongLong());
    }
    // The products this piece and the pieces after it need.
    QSet<long long> needed = m_left;
    // A piece asked for again has left m_left, so its products are put back into the count; being
    // a set, it counts none twice.
    for (long long id : ids)
        needed.insert(id);
    qsizetype lines = 0;
    for (long long id : std::as_const(needed))
        lines += m_lines->value(id);
    // A quarter of the lines is the threshold: of 1000 lines, 250 needed lines choose the period
    // read and 249 do not. No counted lines at all always means reading by index.
    return PeriodPays(lines, m_allLines);
}

// A line by its product's index costs a seek for itself and one for its
// header; the period's come a header and its lines together, in date order.
bool PeriodPays(qsizetype lines, qsizetype all) { return lines > 0 && 4 * lines >= all; }

namespace {
// Straight from the file's statement on the embedded back end: a year's
// journal is read a piece at a time, a value per column and line.
template <typename Read>
void readJournal(const SqlText::Where& w, std::vector<Movement>& moves, Read&& read)
{
    // Clearing a vector keeps its capacity, so a buffer passed in again is refilled without new
    // memory while it is large enough.
    moves.clear();
    read(JournalMovementsText(w), [&](const auto& q) {
        Movement& m = moves.emplace_back();
        readMovement(q, m);
        m.docNo = docNoOf(q);
    });
}
}  // namespace

std::vector<Movement> JournalMovements(const AppState& st, const SqlText::Where& w, const QString& step)
{
    std::vector<Movement> moves;
    // Room for a fair number of lines up front saves the first rounds of growth.
    moves.reserve(4096);
    readJournal(w, moves, [&](const QString& sql, const auto& each) {
        FileStatement::eachRowKept(StockSql::year(st), sql, w.params, step, each);
    });
    return moves;
}

void JournalMovements(const AppState& st, const SqlText::Where& w, const QString& step, std::vector<Movement>& moves)
{
    // A piece of a list's products is up to a few hundred products' lines of
    // the period: on the server they come in batches.
    readJournal(w, moves, [&](const QString& sql, const auto& each) {
        FileStatement::eachRowOfALongRead(StockSql::year(st), sql, w.params, step, each);
    });
}

Directions Directions::of(const AppState& st)
{
    const QList<int> in = StockSql::parseIds(st.gstrStkInDocIds);
    // The two lists are not checked against each other; a kind in both is settled by Running(),
    // which tests inward first.
    const QList<int> out = StockSql::parseIds(st.gstrStkOutDocIds);
    return {QSet<int>(in.begin(), in.end()), QSet<int>(out.begin(), out.end())};
}

QString PartyOf(const QString& docType, const QString& name)
{
    // Trimmed and upper-cased just for the comparison, so a padded or lower-case code still
    // matches.
    const QString code = docType.trimmed().toUpper();
    return code == QLatin1String("EXSTK")   ? QStringLiteral("Excess of Stock")
           : code == QLatin1String("SHSTK") ? QStringLiteral("Shortage of Stock")
                                            : name;
}

Line OpeningLine(const QDate& frDate, double opQty, double rate, const QString& party)
{
    Line open;
    open.docDate = frDate;
    open.docType = QStringLiteral("OPST");
    open.partyName = party;
    open.opQty = opQty;
    open.clStk = opQty;
    // Receipt and issue are set to 0 because these fields start out as null, which would mark the
    // line as one that moves no stock.
    open.rctQty = 0.0;
    open.isuQty = 0.0;
    open.rate = rate;
    return open;
}

QList<Line> Running(std::span<const Movement> moves, double opQty, int unitId, const Directions& dir,
                    StockQuery::Converter& conv,
                    const std::function<QString(const Movement&, const QString& docType)>& party, QList<Line> before)
{
    QList<Line> lines = std::move(before);
    lines.reserve(lines.size() + qsizetype(moves.size()));
    // The balance starts from opQty and not from the lines in before, so the caller must pass the
    // same opening it put on the opening line. An opening of 10, a receipt of 5 and an issue of 3
    // give 15 and then 12.
    double bal = opQty;
    for (const Movement& m : moves) {
        Line l;
        l.docDate = m.docDate;
        l.docNo = m.docNo;
        l.docType = FurModTemp::GetDocType(m.docId);
        l.partyName = party(m, l.docType);
        l.opQty = opQty;
        l.docId = m.docId;
        l.trnId = m.trnId;
        l.docUnitId = m.unitId;
        // Unit 0 uses the stored base quantity, so conv is not touched; otherwise the quantity
        // goes from the line's own unit to the report unit.
        const double qty = unitId == 0 ? m.basQty : conv.convert(m.unitId, unitId, m.qty);
        // A kind in neither set leaves balance, receipt and issue null and bal unchanged, yet the
        // line is still listed with its rate. The next moving line carries on from the old
        // balance.
        if (dir.inward.contains(m.docId)) {
            bal += qty;
            l.clStk = bal;
            l.rctQty = qty;
            l.isuQty = 0.0;
        } else if (dir.outward.contains(m.docId)) {
            bal -= qty;
            l.clStk = bal;
            l.rctQty = 0.0;
            l.isuQty = qty;
        }
        l.rate = unitId == 0 ? m.basRate : LibStk01::ConvertRate(conv, m.unitId, unitId, 1, m.rate, 0);
        lines.append(std::move(l));
    }
    return lines;
}

const ReportRun::Table& Table()
{
    // Built on the first call and shared afterwards. The position of a name is its column number
    // in lineValue(), so the two must change together.
    static const ReportRun::Table t{QStringLiteral("StkLdgr"), QStringLiteral("SLId"), QStringLiteral("TempId"),
                                    ReportRun::Names({"PrdId", "PrdName", "DocDate", "DocNo", "DocType", "PartyName",
                                                      "OpQty", "ClStk", "RctQty", "IsuQty", "Rate"})};
    return t;
}

namespace {
// A quantity left empty is a typed null, which every back end binds.
QVariant quantity(const QVariant& v) { return v.isValid() ? v : QVariant(QMetaType::fromType<double>()); }

// A line's value in the columns of Table() after the product's two.
QVariant lineValue(const Line& l, int column)
{
    switch (column) {
    case 2: return l.docDate;
    case 3: return SqlText::notNull(l.docNo);
    // The type code is cut to five characters in the stored row; the line itself keeps it whole.
    case 4: return l.docType.left(5);
    case 5: return SqlText::notNull(l.partyName);
    case 6: return l.opQty;
    case 7: return quantity(l.clStk);
    case 8: return quantity(l.rctQty);
    case 9: return quantity(l.isuQty);
    case 10: return l.rate;
    default: return {};
    }
}

// The columns of Table() of one line; prdId and prdName are the ledger's, as bound.
void lineRow(QVariantList& r, const QVariant& prdId, const QVariant& prdName, const Line& l)
{
    r << prdId << prdName;
    // Columns 2 to 10 follow the product's two, which makes the eleven values Table() names.
    for (int c = 2; c < 11; ++c)
        r << lineValue(l, c);
}

}  // namespace

namespace {
// A missing text as the table gives it back: a null of its type.
QVariant textOrNull(const QString& s) { return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); }
}  // namespace

// Trims, cuts and converts the texts once a ledger, so its rows can share them. The groups are cut
// to 100 characters and the unit to 10. The name is not cut, and it passes through notNull() where
// the others may stay a typed null.
GroupedHead::GroupedHead(const Ledger& led)
    : prdId(led.prdId), prdName(SqlText::notNull(led.prdName.trimmed().toUpper())),
      subGroup(textOrNull(led.subGroup.left(100))), mainGroup(textOrNull(led.mainGroup.left(100))),
      unit(textOrNull(led.unitName.left(10)))
{
}

// The numbers follow the order of GroupedTable(): 0, 1 and 11 to 17 are answered here, and 2 to 10
// fall through to lineValue(), so both tables store those columns alike.
QVariant GroupedValue(const GroupedHead& head, const Line& l, int column)
{
    switch (column) {
    case 0: return head.prdId;
    case 1: return head.prdName;
    case 11: return head.subGroup;
    case 12: return head.mainGroup;
    case 13: return l.trnId;
    case 14: return l.docId;
    // MdlId is written as 0 in each row, since neither the head nor the line carries a value for
    // it.
    case 15: return 0;
    case 16: return l.docUnitId;
    case 17: return head.unit;
    default: return lineValue(l, column);
    }
}

QList<QVariantList> Rows(const Ledger& ledger)
{
    QList<QVariantList> rows;
    rows.reserve(ledger.lines.size());
    const QVariant prdId = ledger.prdId;
    // The name goes in as read here, whereas the grouped rows trim and upper-case it.
    const QVariant prdName = SqlText::notNull(ledger.prdName);
    for (const Line& l : ledger.lines) {
        QVariantList r;
        r.reserve(Table().columns.size());
        lineRow(r, prdId, prdName, l);
        rows.append(std::move(r));
    }
    return rows;
}

const ReportRun::Table& GroupedTable()
{
    // Fills the same work table as Table(), whose eleven names come first so that columns 0 to 10
    // keep their numbers; the seven more take 11 to 17.
    static const ReportRun::Table t{
        QStringLiteral("StkLdgr"), QStringLiteral("SLId"), QStringLiteral("TempId"),
        Table().columns + ReportRun::Names({"PrdSubGrp", "PrdMnGrp", "TrnId", "DocId", "MdlId", "DocUnitId", "Unit"})};
    return t;
}

QList<QVariantList> GroupedRows(const QList<Ledger>& ledgers)
{
    QList<QVariantList> rows;
    for (const Ledger& led : ledgers) {
        const GroupedHead head(led);
        for (const Line& l : led.lines) {
            QVariantList r;
            r.reserve(GroupedTable().columns.size());
            // Each row gets one value per column, 18 in all, in the order of the names. A ledger
            // without lines adds no row.
            for (int c = 0; c < GroupedTable().columns.size(); ++c)
                r << GroupedValue(head, l, c);
            rows.append(std::move(r));
        }
    }
    return rows;
}

}  // namespace StockLedger
