// Captions of the extra footer fields of text bills, per company and
// document kind (CapSet.FldCap2 to FldCap5).
#pragma once

#include "core/Connection.h"

#include <array>

#include <QString>

namespace CapSet {

using Captions = std::array<QString, 4>;

// The four captions; empty ones without a row.
Captions Read(Connection& set, int newId, int docId);

// Adds or updates the row of the company and kind, FldCap1 empty.
void Save(Connection& set, int newId, int docId, const Captions& captions);

}  // namespace CapSet
