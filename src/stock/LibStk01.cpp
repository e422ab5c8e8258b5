/*
 * Works out stock positions and movements, converts quantities and rates between units, and totals
 * a bill. A stock figure is first described as a StockQuery::Journal, then read as sums per unit,
 * brought to one unit by a Converter and reduced to a number by the mode. Calls for named products
 * do this directly; calls for all products go through Figures, where position() and movements()
 * only register requests and the first answer() reads them together. Some entry points show a
 * database failure and give 0, while the Read variants, GetPositions and Figures let it reach the
 * caller.
 */
#include "stock/LibStk01.h"
#include "stock/NetAmount.h"

#include "core/LibFun01.h"
#include "stock/StockMath.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "stock/UnitGraph.h"

#include <QSqlQuery>
#include <cmath>
#include <optional>
#include <unordered_map>

using SqlText::Where;
using StockMath::Quantity;

namespace LibStk01 {

namespace {

const QString kInfoTitle = QStringLiteral("Information Message");

// Runs a step, showing "<label><number> <description>" at each failure and
// trying again up to `tries` times. False when every try failed.
template <typename F>
bool retried(const QString& label, F&& step, int tries = kGetPosTries)
{
    // Only DbError is caught; any other exception leaves at once. The step may run several times,
    // so it must be repeatable, and each failed try shows its own message.
    for (int attempt = 1; attempt <= tries; ++attempt) {
        try {
            step();
            return true;
        } catch (const DbError& e) {
            StockSql::report(e.userText(label, DbError::Form::Numbered), kInfoTitle);
        }
    }
    return false;
}

// Runs a step once; a failure is shown and the step counts as not done.
template <typename F>
bool reported(const QString& label, F&& step)
{
    // After a failure the variables the step fills keep their earlier values, so callers set them
    // to a usable default first.
    return retried(label, step, 1);
}

// The inward and outward kinds of the application; 147 is left to its own
// rule so that a list naming it does not count it twice.
void stockKinds(const AppState& st, QList<int>& in, QList<int>& out)
{
    in = StockSql::parseIds(st.gstrStkInDocIds);
    out = StockSql::parseIds(st.gstrStkOutDocIds);
    in.removeAll(StockMath::kAlwaysInwardDocId);
    out.removeAll(StockMath::kAlwaysInwardDocId);
}

// Gives the first day that no longer counts. For 1 to 30 April an opening counts lines before 1
// April, and a closing counts lines before 1 May, so that 30 April itself is included.
QDate positionBound(const QString& kind, const QDate& frDate, const QDate& toDate)
{
    return kind == QLatin1String("OP") ? frDate : StockSql::dayAfter(toDate);
}

// DocIds of DocIdDef whose trimmed, upper-cased DocType is one of the codes.
QList<int> kindsOfTypes(const AppState& st, const QStringList& types)
{
    QList<int> ids;
    if (types.isEmpty())
        return ids;
    // Only the column is trimmed and upper-cased in the query; the codes are bound as they are, so
    // callers must pass them already trimmed and in upper case.
    QVariantList params;
    for (const QString& t : types)
        params << t;
    QSqlQuery q =
        StockSql::kinds(st).exec(QStringLiteral("SELECT DocId FROM DocIdDef WHERE upper(trim(DocType)) IN (") +
                                     SqlText::placeholders(types.size()) + QLatin1Char(')'),
                                 params, QStringLiteral("Document kinds"));
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// "'SALE', 'PURC'" as upper-cased codes.
QStringList typeCodes(const QString& quoted)
{
    QStringList out;
    // Quotes go before the trim, so blanks inside them are dropped too: "'sale ', 'PURC',," gives
    // SALE and PURC.
    for (QString part : quoted.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part.remove(QLatin1Char('\''));
        part.remove(QLatin1Char('"'));
        part = part.trimmed().toUpper();
        if (!part.isEmpty())
            out << part;
    }
    return out;
}

// Movement of the product's lines of the kinds in the date range, in the unit.
Quantity movement(const AppState& st, Connection& cnYear, const QList<int>& kinds, const QDate& frDate,
                  const QDate& toDate, long long prdId, int newId, int oldId, int gdnId, int locId, int unitId,
                  const QString& label)
{
    // All kinds are listed as inward, whatever their direction, so that issues add up instead of
    // being taken off receipts. A unit id of 0 or less asks for the bas sums, a real unit for the
    // qty sums that are converted afterwards.
    const StockQuery::Journal jq{.newId = newId,
                                 .oldId = oldId,
                                 .prdId = prdId,
                                 .gdnId = gdnId,
                                 .locId = locId,
                                 .inward = kinds,
                                 .from = frDate,
                                 .before = StockSql::dayAfter(toDate),
                                 .bas = unitId <= 0,
                                 .qty = unitId > 0};
    std::vector<StockQuery::UnitSums> rows;
    // A failed read is shown and leaves rows empty, so the movement is then worked out from no
    // rows.
    reported(label, [&] { rows = StockQuery::journalSums(cnYear, jq); });
    StockQuery::Converter conv(st.gcnMst.get(), newId, prdId);
    return StockQuery::inUnit(rows, unitId, conv);
}

}  // namespace

namespace {

// The journal query of a position; nothing for a kind or mode that names none.
std::optional<StockQuery::Journal> positionJournal(const AppState& st, const Position& p)
{
    const QString k = p.kind.trimmed().toUpper();
    // Any other kind names no position; the batch balance answers it the same way.
    if ((k != QLatin1String("OP") && k != QLatin1String("CL")) || p.mode < 0 || p.mode > 2)
        return std::nullopt;
    // No starting date is set, because a position accumulates everything before its bound. The
    // free sums are read only for modes 1 and 2.
    StockQuery::Journal jq{.newId = p.newId,
                           .oldId = p.oldId,
                           .prdId = p.prdId,
                           .gdnId = p.gdnId,
                           .locId = p.locId,
                           .withAlwaysInward = true,
                           .before = positionBound(k, p.frDate, p.toDate),
                           .bas = p.unitId <= 0,
                           .qty = p.unitId > 0,
                           .free = p.mode != 0,
                           .kept = p.kept};
    // Takes the always-inward kind out of both lists; withAlwaysInward above brings it in once by
    // its own rule.
    stockKinds(st, jq.inward, jq.outward);
    return jq;
}

// The product comes as its own argument, not from p, because GetPositions uses one p for many
// products. Free quantities are converted under the same condition that had them read, a mode
// other than 0.
double positionOf(const AppState& st, const Position& p, long long prdId, const std::vector<StockQuery::UnitSums>& rows)
{
    StockQuery::Converter conv(st.gcnMst.get(), p.newId, prdId);
    return StockMath::positionByMode(StockQuery::inUnit(rows, p.unitId, conv, p.mode != 0), p.mode);
}

}  // namespace

double GetPos(const AppState& st, Connection& cnYear, const Position& p)
{
    std::optional<StockQuery::Journal> jq = positionJournal(st, p);
    if (!jq)
        return 0;
    // The kept positions less the few later headers' lines up to the end of
    // what the year holds; else the positions kept by month before the
    // date's month and by day in it (or through it, less its days from the
    // date on): about a row a month and a day of half a month, however many
    // lines the product has.
    std::vector<StockQuery::UnitSums> rows;
    // The assignment to rows is the last thing a try does, so when every try fails it is still
    // empty and the position is worked out from no rows.
    retried(QStringLiteral("GetPos "), [&] {
        if (StockQuery::keptPositionFits(cnYear, *jq)) {
            jq->prdIds = {p.prdId};
            jq->kept = true;
        } else {
            jq->byDay = true;
        }
        rows = StockQuery::positionSums(cnYear, *jq);
    });
    return positionOf(st, p, p.prdId, rows);
}

QHash<long long, double> GetPositions(const AppState& st, Connection& cnYear, const Position& p,
                                      const QList<long long>& prdIds)
{
    QHash<long long, double> out;
    // Zeros go in first, so a listed product without lines still has an entry. Repeated ids fall
    // together: 7, 7, 9 gives two entries.
    for (long long id : prdIds)
        out.insert(id, 0.0);
    std::optional<StockQuery::Journal> jq = positionJournal(st, p);
    if (!jq || out.isEmpty())
        return out;
    // The keys are used rather than the caller's list, so each product is asked for once.
    jq->prdIds = out.keys();
    // The listed products' lines summed as GetPos sums a product's lines
    // when it reads them, by the same indexes.
    std::unordered_map<long long, std::vector<StockQuery::UnitSums>> byProduct;
    // Unlike in GetPos nothing is caught here: a failed read reaches the caller instead of passing
    // for zero stock.
    for (const StockQuery::UnitSums& u : StockQuery::positionSums(cnYear, *jq))
        byProduct[u.prdId].push_back(u);
    for (const auto& [prdId, rows] : byProduct)
        out.insert(prdId, positionOf(st, p, prdId, rows));
    return out;
}

namespace {

// One figure per product from its sums, in the product's unit of the unit
// kind: units and conversions are read once for all products, and only when
// some row needs them.
QHash<long long, double> perProduct(const AppState& st, std::vector<StockQuery::UnitSums> rows, int newId, int unitKind,
                                    int mode, bool position)
{
    QHash<long long, double> out;
    // Brings each product's rows together for the loop below. The sort is stable, so opening rows
    // stay ahead of the journal rows they were placed before.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StockQuery::UnitSums& a, const StockQuery::UnitSums& b) { return a.prdId < b.prdId; });
    // With another unit kind and mode 0 the base sums are the answer and no unit has to be looked
    // up. Any other mode needs the product's base unit to judge whether its free quantities must
    // be converted.
    const bool needUnits = unitKind == 1 || unitKind == 2 || mode != 0;
    QHash<long long, StockQuery::ProductUnits> units;
    if (needUnits && !rows.empty())
        units = StockQuery::productUnits(StockSql::masters(st), newId);
    std::unordered_map<long long, UnitGraph> graphs;
    bool graphsLoaded = false;

    size_t i = 0;
    // Each turn takes the run of rows from i up to end that belong to one product: products 5, 5,
    // 8 give the runs 0 to 2 and 2 to 3, the end not included.
    while (i < rows.size()) {
        size_t end = i;
        const long long prdId = rows[i].prdId;
        while (end < rows.size() && rows[end].prdId == prdId)
            ++end;
        const std::vector<StockQuery::UnitSums> mine(rows.begin() + long(i), rows.begin() + long(end));
        const StockQuery::ProductUnits pu = units.value(prdId);
        int unitId = 0;
        if (unitKind == 1)
            unitId = pu.second;
        else if (unitKind == 2)
            unitId = pu.third;
        // A negative unit id is treated as no unit, and 0 asks for the base figure.
        if (unitId < 0)
            unitId = 0;
        // The converter gets no connection, so its base unit and, where needed, its graph have to
        // be handed to it here; this keeps the loop from querying once per product.
        StockQuery::Converter conv(nullptr, newId, prdId);
        conv.setBaseUnit(pu.base);
        if (StockQuery::needsConversion(mine, unitId, mode != 0, pu.base)) {
            // The graphs of all products are loaded at the first product that needs one, and not
            // at all when none does.
            if (!graphsLoaded) {
                graphs = UnitGraphs::loadAll(StockSql::masters(st), newId);
                graphsLoaded = true;
            }
            auto g = graphs.find(prdId);
            // A product without conversions gets an empty graph, as the converter has no
            // connection to look for one.
            conv.setGraph(g == graphs.end() ? UnitGraph() : g->second);
        }
        const Quantity q = StockQuery::inUnit(mine, unitId, conv, mode != 0);
        out.insert(prdId, position ? StockMath::positionByMode(q, mode) : StockMath::movementByMode(q, mode));
        i = end;
    }
    return out;
}

// A pass over the journal of every product with the sums the unit kind and
// the mode need.
StockQuery::Journal allProducts(int newId, int oldId, int gdnId, int locId, int unitKind, int mode)
{
    // Leaves the product, kinds and dates for the caller to fill or leave open. The base sums are
    // read even when a second or third unit is wanted, because a product lacking that unit falls
    // back to its base figure in perProduct.
    return {.newId = newId,
            .oldId = oldId,
            .gdnId = gdnId,
            .locId = locId,
            .bas = true,
            .qty = unitKind == 1 || unitKind == 2,
            .free = mode != 0};
}

}  // namespace

// Reads nothing yet. Dates, location, unit kind and mode are shared by all figures of the object;
// a figure adds only its godown and its kind or kinds.
Figures::Figures(const AppState& st, Connection& cnYear, const QDate& frDate, const QDate& toDate, int newId, int oldId,
                 int locId, int unitKind, int mode)
    : m_st(st), m_cnYear(cnYear), m_frDate(frDate), m_toDate(toDate), m_newId(newId), m_oldId(oldId), m_locId(locId),
      m_unitKind(unitKind), m_mode(mode)
{
}

// Registers a position and returns the index to pass to answer(). A kind or mode that names no
// position still takes an index, with no journal behind it, so the numbering stays in step with
// the calls.
int Figures::position(const QString& kind, int gdnId)
{
    Figure f;
    const QString k = kind.trimmed().toUpper();
    if ((k == QLatin1String("OP") || k == QLatin1String("CL")) && m_mode >= 0 && m_mode <= 2) {
        StockQuery::Journal jq = allProducts(m_newId, m_oldId, gdnId, m_locId, m_unitKind, m_mode);
        stockKinds(m_st, jq.inward, jq.outward);
        jq.withAlwaysInward = true;
        jq.before = positionBound(k, m_frDate, m_toDate);
        f.journal = jq;
        f.position = true;
    }
    m_figures.push_back(std::move(f));
    return int(m_figures.size()) - 1;
}

// Like position(), this must come before the first answer(): the journals are read only once, and
// a figure registered later would have no rows. An empty kind list registers a figure without a
// journal.
int Figures::movements(const QList<int>& kinds, int gdnId)
{
    Figure f;
    if (!kinds.isEmpty()) {
        StockQuery::Journal jq = allProducts(m_newId, m_oldId, gdnId, m_locId, m_unitKind, m_mode);
        jq.inward = kinds;
        jq.from = m_frDate;
        jq.before = StockSql::dayAfter(m_toDate);
        f.journal = jq;
    }
    m_figures.push_back(std::move(f));
    return int(m_figures.size()) - 1;
}

QHash<long long, double> Figures::answer(int index)
{
    if (!m_read) {
        QList<StockQuery::Journal> journals;
        // Holds the figure behind each journal, since figures without one are left out of the
        // read. With figures 0, 1, 2 and none for 1, it becomes 0, 2, and sums[1] belongs to
        // figure 2.
        std::vector<size_t> at;
        for (size_t i = 0; i < m_figures.size(); ++i) {
            if (m_figures[i].journal) {
                journals << *m_figures[i].journal;
                at.push_back(i);
            }
        }
        // Every figure's journal in one pass over the lines (see StockQuery::journalSums).
        std::vector<std::vector<StockQuery::UnitSums>> sums;
        if (!journals.isEmpty())
            sums = StockQuery::journalSumsOfAll(m_cnYear, journals);
        // Opening stock is kept by godown, so an opening and a closing position of the same godown
        // share one read.
        std::unordered_map<int, std::vector<StockQuery::UnitSums>> openings;
        for (size_t k = 0; k < at.size(); ++k) {
            Figure& f = m_figures[at[k]];
            if (!f.position) {
                f.rows = std::move(sums[k]);
                continue;
            }
            // A position adds the opening stock of its godown ahead of its lines.
            const int gdnId = f.journal->gdnId;
            auto o = openings.find(gdnId);
            if (o == openings.end())
                o = openings.emplace(gdnId, StockQuery::openingSums(m_cnYear, m_newId, m_oldId, 0, gdnId, m_locId))
                        .first;
            // Copied, not moved, because another position of this godown may still need the same
            // opening rows.
            f.rows = o->second;
            f.rows.insert(f.rows.end(), sums[k].begin(), sums[k].end());
        }
        // Set only after everything has been read, so a read that throws is tried again by the
        // next answer().
        m_read = true;
    }
    Figure& f = m_figures.at(size_t(index));
    // No journal gives an empty hash, not a list of zeros.
    if (!f.journal)
        return {};
    // The rows are moved out, so each index can be answered only once.
    return perProduct(m_st, std::move(f.rows), m_newId, m_unitKind, m_mode, f.position);
}

// A product without opening stock or lines is missing from the result, where GetPositions would
// give 0 for it; read it with a default.
QHash<long long, double> StockPositions(const AppState& st, const QDate& frDate, const QDate& toDate,
                                        Connection& cnYear, const QString& kind, int newId, int oldId, int gdnId,
                                        int locId, int unitKind, int mode)
{
    Figures f(st, cnYear, frDate, toDate, newId, oldId, locId, unitKind, mode);
    return f.answer(f.position(kind, gdnId));
}

// IN and OUT must match exactly. Any other text is taken as a list of document types, so "in"
// would be looked up as a type called IN, while "'SALE','SLRT'" gives the kinds of both types.
QList<int> MovementKinds(const AppState& st, const QString& kinds)
{
    if (kinds == QLatin1String("IN"))
        return StockSql::parseIds(st.gstrStkInDocIds);
    if (kinds == QLatin1String("OUT"))
        return StockSql::parseIds(st.gstrStkOutDocIds);
    return kindsOfTypes(st, typeCodes(kinds));
}

// Counts only lines dated within the range, both days included, and adds no opening stock.
QHash<long long, double> StockMovements(const AppState& st, const QDate& frDate, const QDate& toDate,
                                        Connection& cnYear, int newId, int oldId, const QList<int>& kinds, int gdnId,
                                        int locId, int unitKind, int mode)
{
    Figures f(st, cnYear, frDate, toDate, newId, oldId, locId, unitKind, mode);
    return f.answer(f.movements(kinds, gdnId));
}

double P_ReclssType(const AppState& st, const QDate& frDate, const QDate& toDate, long long prdId, Connection& cnYear,
                    int newId, int oldId, const QString& kinds, int gdnId, int locId, int unitId, int mode)
{
    const QString label = QStringLiteral("P_ReclssType ");
    QList<int> ids;
    if (!reported(label, [&] { ids = MovementKinds(st, kinds); }))
        return 0;
    // Types that match no document kind end here with 0, before the journal is read.
    if (ids.isEmpty())
        return 0;
    const Quantity q = movement(st, cnYear, ids, frDate, toDate, prdId, newId, oldId, gdnId, locId, unitId, label);
    return StockMath::movementByMode(q, mode);
}

double P_ReclssQty(const AppState& st, const QDate& frDate, const QDate& toDate, long long prdId, Connection& cnYear,
                   const QString& cls, int newId, int oldId, int gdnId, int locId, int unitId)
{
    // Translates a class into the document type to look up: "grn" is upper-cased to GRN, becomes
    // MRNS, and DocIdDef then gives its DocIds. A class neither listed here nor tested below
    // leaves ids empty and gives 0.
    static const QHash<QString, QString> typeOfClass{
        {QStringLiteral("PUR"), QStringLiteral("PURC")},  {QStringLiteral("SAL"), QStringLiteral("SALE")},
        {QStringLiteral("DC"), QStringLiteral("DLCH")},   {QStringLiteral("GRN"), QStringLiteral("MRNS")},
        {QStringLiteral("PRET"), QStringLiteral("PRRT")}, {QStringLiteral("SRET"), QStringLiteral("SLRT")}};
    const QString label = QStringLiteral("P_ReclssQty ");
    const QString c = cls.trimmed().toUpper();
    QList<int> ids;
    if (c == QLatin1String("REC") || c == QLatin1String("STKIN")) {
        ids = StockSql::parseIds(st.gstrStkInDocIds);
    } else if (c == QLatin1String("ISS") || c == QLatin1String("STKOUT")) {
        ids = StockSql::parseIds(st.gstrStkOutDocIds);
    } else if (typeOfClass.contains(c)) {
        // Only this branch reads the database, so only it needs the failure shown; the others
        // parse id lists already held in the state.
        if (!reported(label, [&] { ids = kindsOfTypes(st, {typeOfClass.value(c)}); }))
            return 0;
    }
    if (ids.isEmpty())
        return 0;
    return movement(st, cnYear, ids, frDate, toDate, prdId, newId, oldId, gdnId, locId, unitId, label).total;
}

double GetCnvQty(Connection& cnMst, int newId, long long prdId, int frUnitId, int toUnitId, double qty)
{
    StockQuery::Converter conv(&cnMst, newId, prdId);
    return conv.convert(frUnitId, toUnitId, qty);
}

double GetCnvQty(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty)
{
    StockQuery::Converter conv(st.gcnMst.get(), newId, prdId);
    return conv.convert(frUnitId, toUnitId, qty);
}

// Goes through convertOrThrow, so a failed conversion reaches the caller as an error and cannot be
// mistaken for a quantity.
double ReadCnvQty(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty)
{
    StockQuery::Converter conv(st.gcnMst.get(), newId, prdId);
    return conv.convertOrThrow(frUnitId, toUnitId, qty);
}

namespace {

double convertRateOrThrow(Connection* cnMst, int newId, long long prdId, int frUnitId, int toUnitId, double qty,
                          double rate, int decimals)
{
    StockQuery::Converter conv(cnMst, newId, prdId);
    return ConvertRate(conv, frUnitId, toUnitId, qty, rate, decimals);
}

double convertRate(Connection* cnMst, int newId, long long prdId, int frUnitId, int toUnitId, double qty, double rate,
                   int decimals)
{
    StockQuery::Converter conv(cnMst, newId, prdId);
    return ShownConvertRate(conv, frUnitId, toUnitId, qty, rate, decimals);
}

}  // namespace

double ConvertRate(StockQuery::Converter& conv, int frUnitId, int toUnitId, double qty, double rate, int decimals)
{
    // Within one unit the rate is only rounded; qty is not used and no conversion is looked up.
    if (frUnitId == toUnitId)
        return LibFun01::RoundAmount(rate, decimals);
    // This is the whole of qty expressed in the target unit, and the rate is divided by it. With
    // 12 pieces to a box, qty 1 from box to piece gives 12, and 120 a box becomes 10 a piece. Pass
    // qty 1 for a rate per unit, as qty 2 would divide by 24.
    const double f = conv.convertOrThrow(frUnitId, toUnitId, qty);
    // Avoids a division by zero; the rate then goes back as it came, not even rounded.
    if (f == 0)
        return rate;
    return LibFun01::RoundAmount(rate / f, decimals);
}

double ShownConvertRate(StockQuery::Converter& conv, int frUnitId, int toUnitId, double qty, double rate, int decimals)
{
    try {
        return ConvertRate(conv, frUnitId, toUnitId, qty, rate, decimals);
    } catch (const DbError& e) {
        // A rate that could not be converted must not pass for a converted
        // one: callers see 0 and ask for a rate.
        StockSql::report(e.userText(QStringLiteral("(Conversion rate) "), DbError::Form::Described),
                         QStringLiteral("Information message"));
        return 0;
    }
}

double ConvertRate(Connection& cnMst, int newId, long long prdId, int frUnitId, int toUnitId, double qty, double rate,
                   int decimals)
{
    return convertRate(&cnMst, newId, prdId, frUnitId, toUnitId, qty, rate, decimals);
}

double ConvertRate(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty, double rate,
                   int decimals)
{
    return convertRate(st.gcnMst.get(), newId, prdId, frUnitId, toUnitId, qty, rate, decimals);
}

// For callers that must stop on a failure: the error reaches them, where the ConvertRate overloads
// taking a connection or the state show it and give 0.
double ReadConvertRate(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty,
                       double rate, int decimals)
{
    return convertRateOrThrow(st.gcnMst.get(), newId, prdId, frUnitId, toUnitId, qty, rate, decimals);
}

double GetFactor(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId)
{
    // Equal units give 0 as well, not 1. The result is therefore 0 for a missing unit, for equal
    // units and after a failure, and must be tested before dividing by it.
    if (frUnitId <= 0 || toUnitId <= 0 || frUnitId == toUnitId)
        return 0;
    try {
        return UnitGraphs::load(StockSql::masters(st), newId, prdId).storedFactor(frUnitId, toUnitId);
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("(GetFactor) "), DbError::Form::Plain), kInfoTitle);
        return 0;
    }
}

QString GetUnit(const AppState& st, long long prdId, int which)
{
    QString column;
    // A column name cannot be bound as a parameter, so it is chosen from these fixed names and put
    // into the text, while the product id is bound. Any other number gives an empty name without a
    // query.
    switch (which) {
    case 1: column = QStringLiteral("PrdUnit1Id"); break;
    case 2: column = QStringLiteral("PrdUnit1Id2"); break;
    case 3: column = QStringLiteral("PrdUnit1Id3"); break;
    default: return QString();
    }
    QString name;
    reported(QStringLiteral("GetUnit "), [&] {
        const QVariant v = StockSql::masters(st).value(
            QStringLiteral("SELECT UnitMst.UnitSName FROM PrdMst INNER JOIN UnitMst ON UnitMst.UnitId = PrdMst.%1 "
                           "WHERE PrdMst.PrdId = ?")
                .arg(column),
            {prdId}, QStringLiteral("GetUnit"));
        name = v.isNull() ? QString() : v.toString();
    });
    return name;
}

void UpdateStock(long long, const QDate&, int, int, int, int, int, const QString&, Connection&, double, const QString&)
{
}

double NetAmountOf(const NetParts& p)
{
    // A bill without lines is worth 0, even when its header carries tax or other charges.
    if (p.lines == 0)
        return 0;
    double total = p.lineSum - p.discVal + p.sTaxVal + p.totVal + p.addOthVal - p.lessOthVal + p.roundUp;
    // The amounts are kept to paise first, as the bill keeps them, then
    // to rupees when the document carries no round-off of its own.
    if (p.roundUp == 0)
        total = std::round(LibFun01::RoundAmount(total, 2));
    return LibFun01::RoundAmount(total, 2);
}

double CalculateNetAmount(long long spId, Connection& cnYear)
{
    double total = 0;
    const bool ok = reported(QStringLiteral("Calculate Net Amount "), [&] {
        // Each column is coalesced by itself, because a single Null would make the line's whole
        // expression Null and sum() would leave that line out.
        QSqlQuery lines = cnYear.exec(
            QStringLiteral("SELECT count(*), sum(coalesce(Qty, 0) * coalesce(Rate, 0) - coalesce(Disc1Val, 0) - "
                           "coalesce(Disc3Val, 0) + coalesce(ExPUnit, 0) + coalesce(SGSTVal, 0) + "
                           "coalesce(IGSTVal, 0) + coalesce(CESSVal, 0)) FROM SPDet WHERE SPId = ?"),
            {spId}, QStringLiteral("Calculate Net Amount"));
        NetParts p;
        // An aggregate without GROUP BY returns a row even when nothing matches, so the count has
        // to be tested as well as next().
        if (!lines.next() || lines.value(0).toLongLong() == 0) {
            total = 0;
            return;
        }
        p.lines = lines.value(0).toLongLong();
        p.lineSum = StockSql::num(lines.value(1));
        QSqlQuery head = cnYear.exec(QStringLiteral("SELECT DiscVal, STaxVal, TOTVal, AddOthVal, LessOthVal, RoundUp "
                                                    "FROM SP WHERE SPId = ?"),
                                     {spId}, QStringLiteral("Calculate Net Amount"));
        // Without a header the sum of the lines stands alone, and is rounded to paise at the end
        // but not to rupees.
        if (!head.next()) {
            total = p.lineSum;
            return;
        }
        p.discVal = StockSql::num(head.value(0));
        p.sTaxVal = StockSql::num(head.value(1));
        p.totVal = StockSql::num(head.value(2));
        p.addOthVal = StockSql::num(head.value(3));
        p.lessOthVal = StockSql::num(head.value(4));
        p.roundUp = StockSql::num(head.value(5));
        total = NetAmountOf(p);
    });
    // A failure in either read has been shown by now and gives 0, so a caller cannot tell it from
    // an empty bill by the result.
    return ok ? LibFun01::RoundAmount(total, 2) : 0;
}

}  // namespace LibStk01
