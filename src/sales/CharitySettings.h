// The charity scheme's settings (CharitySet, one row): whether the charity
// discount applies and the service charges, in percent, for card holders and
// for other customers. The sales bill reads them.
#pragma once

#include "core/Connection.h"

#include <optional>

namespace CharitySettings {

struct Charity {
    bool discReq = false;
    double serChargeCard = 0;
    double serChargeOth = 0;
};

// The first stored row; nothing when the table is empty.
std::optional<Charity> Load(Connection& set);
// Replaces every row by the one row (CSId 1), in one transaction.
void Save(Connection& set, const Charity& c);

}  // namespace CharitySettings
