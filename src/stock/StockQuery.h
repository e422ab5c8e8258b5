// The aggregate queries behind the stock position and movements, and the
// conversion of their sums into the unit asked. One query per question:
// the journal is summed by product and unit in the database, and only those
// few sums are converted here.
#pragma once

#include "core/Connection.h"
#include "stock/StockMath.h"
#include "stock/UnitGraph.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StockQuery {

// Sums of one product's rows in one unit: base quantity, quantity and free
// quantity, with outward rows already negative.
struct UnitSums {
    long long prdId = 0;
    int unitId = 0;
    double bas = 0;
    double qty = 0;
    double free = 0;
    int gdnId = 0;  // the godown, of sums by godown (keptSumsByGodown); else 0
};

struct Journal {
    int newId = 0;
    int oldId = 0;
    long long prdId = 0;           // 0: every product
    QList<long long> prdIds = {};  // for positionSums: these products, in place of prdId
    int gdnId = 0;
    int locId = 0;
    QList<int> inward = {};         // counted as they are
    QList<int> outward = {};        // counted negative
    bool withAlwaysInward = false;  // kind 147 inward whatever its date
    QDate from = {};                // DocDate >= from, when valid
    QDate before = {};              // DocDate < before, when valid
    // The sums the pass over every product needs; the others come back 0.
    bool bas = true;
    bool qty = true;
    bool free = true;
    // positionSums of listed products from the start of the year (no from):
    // the year's kept positions (PrdPos) less the lines whose header is dated
    // on or after before, or undated; sums rounded to 9 decimals.
    bool kept = false;
    // positionSums from the start of the year (no from), when kept is not
    // taken: the kept positions of the always-inward kind, the positions kept
    // by month (PrdMon) of the months before that of `before` and those kept
    // by day (PrdDay) of its month dated before it (or, in the month's later
    // half, the months through its month less its days from `before` on);
    // sums rounded as kept's.
    bool byDay = false;
};

// Adds quantities to the sums of their unit, making that row when missing.
void addTo(std::vector<UnitSums>& sums, long long prdId, int unitId, double bas, double qty);

// Journal lines (SF2 with their SF1 header) summed by product and unit.
// One product: the lines by the covering index SF2 (PrdId, UnitId, SF1Id,
// ...), each header by its key. Every product: one pass over SF2 in product
// order, each line's header found by its key and kept when it is chosen.
std::vector<UnitSums> journalSums(Connection& cnYear, const Journal& j);
// Journals of every product (prdId 0) that differ only in their kinds, dates
// and godown, in that one pass: the sums of each, as journalSums answers it.
// When the dates of every journal take only a few headers, or leave out only
// a few (and the undated), the pass is spared (unless fewFirst is off): the
// sums come from those headers' lines, or from the kept positions (PrdPos)
// less theirs, rounded as kept positions are. Other dates read their whole
// months from the positions kept by month (PrdMon) and the days of the
// months they take in part from those kept by day (PrdDay), rounded so too,
// where those rows are well under a row a line; else they run the pass.
std::vector<std::vector<UnitSums>> journalSumsOfAll(Connection& cnYear, const QList<Journal>& js, bool fewFirst = true);
// Such journals from the kept rows alone (the months kept and the days of
// the months taken in part, as journalSumsOfAll reads them), summed by
// product, godown and unit; nothing when those rows are not well under a
// row a line, as there.
std::optional<std::vector<std::vector<UnitSums>>> keptSumsByGodown(Connection& cnYear, const QList<Journal>& js);
// The statements of that choice for one journal, for a look at their
// plans: the look-up of the headers its dates take (up to one past the
// few), of those they leave out, and the read of the lines of the headers
// (with asArray the keys as one bound array, the server's form).
QStringList fewHeadersText(const Journal& j, const QList<long long>& headers, bool asArray,
                           QList<QVariantList>& params);
// The statement of the kept rows that answer such journals when their dates
// take or leave out more than a few headers (the positions kept by month
// and by day inside their dates, the kept positions for what no date
// bounds; grouped: the server's form), for a look at its plan.
QString keptRowsText(const QList<Journal>& js, bool grouped, QVariantList& params);
// The statement of that pass over every product and its bound values, for a
// look at the database's plan.
QString journalOfAllText(Connection& cnYear, const Journal& j, QVariantList& params);

// Opening-stock rows (whatever their date) summed by product and unit
// (index OpStk (PrdId) for one product).
std::vector<UnitSums> openingSums(Connection& cnYear, int newId, int oldId, long long prdId, int gdnId, int locId);

// Opening stock and journal of one product (j.prdId above 0), or of the
// products of j.prdIds, in one query.
std::vector<UnitSums> positionSums(Connection& cnYear, const Journal& j);
// Whether a position is read for less from the kept positions (j.kept) than
// by summing its lines: on the file, from the start of the year to a bound
// on or after which the year holds only a few headers or undated ones (a
// bill of the day, the stock at the year's end), however many lines the
// products have.
bool keptPositionFits(Connection& cnYear, const Journal& j);
// The file's statements of a kept position (its kept rows, then the lines
// dated outside its range) and their values, for a look at their plans.
QStringList keptPositionText(const Journal& j, QList<QVariantList>& params);
// The file's statement of a position read by day (j.byDay) and its values,
// for a look at its plan.
QString positionByDayText(const Journal& j, QVariantList& params);
// The statement positionSums steps on the embedded file and its bound
// values, for a look at the database's plan.
QString positionText(Connection& cnYear, const Journal& j, QVariantList& params);

// Whether the year database has the covering index of SF2 (PrdId, UnitId,
// then SF1Id, PGdnId, BasQty, Qty, Qty1) that lets the pass over every
// product run in index order without sorting. Without it that pass reads the
// table and sorts: an index scan that fetches every row would be far slower.
bool hasStockIndex(Connection& cnYear);

struct ProductUnits {
    int base = 0;    // PrdUnit1Id
    int second = 0;  // PrdUnit1Id2
    int third = 0;   // PrdUnit1Id3
};
QHash<long long, ProductUnits> productUnits(Connection& cnMst, int newId);

// Quantity conversion of one product with the rules of GetCnvQty. Reads the
// product's conversions and base unit on first need. A missing chain shows
// the GetCnvQty box once per pair of units and converts to 0.
class Converter {
public:
    Converter(Connection* cnMst, int newId, long long prdId) : m_cn(cnMst), m_newId(newId), m_prdId(prdId) {}

    void setGraph(UnitGraph g) { m_graph = std::move(g); }
    void setBaseUnit(int unitId) { m_base = unitId; }

    // Failures to read show the GetCnvQty box and give 0.
    double convert(int from, int to, double qty);
    // Failures to read reach the caller.
    double convertOrThrow(int from, int to, double qty);
    // The product's first unit; 0 when it has none or it cannot be read.
    int baseUnit();
    // The factor of the from->to row, else of the to->from row, as stored.
    double storedFactor(int from, int to) { return graph().storedFactor(from, to); }

private:
    const UnitGraph& graph();

    Connection* m_cn;
    int m_newId;
    long long m_prdId;
    std::optional<UnitGraph> m_graph;
    std::optional<int> m_base;
    QSet<std::pair<int, int>> m_reported;
    bool m_readFailed = false;
};

// The converters of many products, their conversions read in one query on
// first need, for reports over many products.
class Conversions {
public:
    Conversions(Connection& cnMst, int newId) : m_cn(cnMst), m_newId(newId) {}
    Converter converter(long long prdId, int baseUnit);

private:
    Connection& m_cn;
    int m_newId;
    std::optional<std::unordered_map<long long, UnitGraph>> m_graphs;
};

// The sums as one quantity in the unit: unit 0 (or less) takes the base
// quantities, and the free quantities converted from their own unit into the
// base unit when wantFree; another unit takes each row's quantities in it.
StockMath::Quantity inUnit(const std::vector<UnitSums>& rows, int unitId, Converter& conv, bool wantFree = true);

// Whether inUnit will need the product's conversions.
bool needsConversion(const std::vector<UnitSums>& rows, int unitId, bool wantFree, int baseUnit);

}  // namespace StockQuery
