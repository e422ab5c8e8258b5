// The print setup of list reports, one row of RptPrnSet per report id.
#pragma once

#include "core/Connection.h"

#include <array>
#include <optional>

#include <QString>

struct RptFontSetting {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
};

struct RptPrnSetting {
    QString prnname;
    int orientation = 1;  // 1 portrait, 2 landscape
    double topMargin = 0;
    double leftMargin = 0;
    // Company name, company address, report name, column headings, column details.
    std::array<RptFontSetting, 5> fonts;
    int frPage = 0;
    int toPage = 0;
};

namespace RptPrnSet {

// The stored setup of the report id; a stored empty font name, size 0 or
// flag other than 1 keeps the default of that part. nullopt without a row.
std::optional<RptPrnSetting> Read(Connection& set, int reportId);

// Replaces the report id's row in one transaction.
void Save(Connection& set, int reportId, const RptPrnSetting& s);

}  // namespace RptPrnSet
