// Conversion factors between the units of one product, as its UnitCnv rows
// give them, followed through chains of rows.
#pragma once

#include "core/Connection.h"

#include <optional>
#include <unordered_map>
#include <vector>

struct UnitCnvRow {
    int frUnitId = 0;
    int toUnitId = 0;
    double factor = 0;  // quantity(from) x factor = quantity(to)
};

class UnitGraph {
public:
    UnitGraph() = default;
    // Rows in key order: among chains of the same length the first found
    // along that order wins.
    explicit UnitGraph(std::vector<UnitCnvRow> rows);

    void add(int frUnitId, int toUnitId, double factor);
    bool empty() const { return m_rows.empty(); }
    const std::vector<UnitCnvRow>& rows() const { return m_rows; }

    // The multiplier that takes a quantity in `from` into `to`: 1 for equal
    // units; a from->to row multiplies by its factor, a to->from row divides;
    // otherwise the shortest chain of rows through other units. Nothing when
    // no chain joins the two units. Rows with a zero factor join nothing.
    std::optional<double> factor(int from, int to) const;

    // The factor of the from->to row, else that of the to->from row (as
    // stored, not inverted), else 0.
    double storedFactor(int from, int to) const;

private:
    std::vector<UnitCnvRow> m_rows;
};

namespace UnitGraphs {

// The company's conversion rows of one product (index UnitCnv (NewId, PrdId)).
UnitGraph load(Connection& cnMst, int newId, long long prdId);
// Every product's rows of the company in one query, for reports over many products.
std::unordered_map<long long, UnitGraph> loadAll(Connection& cnMst, int newId);

}  // namespace UnitGraphs
