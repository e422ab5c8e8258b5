// The row of a kind in a kind table (a list or array of rows, each with its
// kind): the windows and registers that are one class per table.
#pragma once

#include <iterator>

namespace KindRows {

// The row of the kind; the first row when the table has none of it.
template <typename Rows, typename Kind>
const auto& rowOf(const Rows& rows, Kind kind)
{
    for (const auto& r : rows)
        if (r.kind == kind)
            return r;
    return *std::begin(rows);
}

}  // namespace KindRows
