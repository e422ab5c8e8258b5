// The GSTR-3B summary: the period's taxable amounts and taxes of purchases
// and sales, rate by rate and kind by kind, with the difference of output
// less input tax, as the rows of a run of the work table Tax3B.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "tax/ListReportData.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace Gstr3B {

// What the GST reports window hands over. modelGroup is the window's model
// group: "AMBER", "STD", "RETAIL" or "WIP"; any other computes nothing. The
// section (a godown id, 0 for all) and the two tax-system codes matter to the
// RETAIL model only; sectionText is the section list's text, shown in the title.
struct Params {
    QDate from;
    QDate to;
    QString modelGroup = QStringLiteral("AMBER");
    long long sectionGdnId = 0;
    QString sectionText;
    int taxSystem1 = 0;
    int taxSystem2 = 0;
};

// The eight amount columns in order: CGSTBasic, CGSTVal, SGSTBasic, SGSTVal,
// IGSTBasic, IGSTVal, CESSBasic, CESSVal.
inline constexpr int kAmounts = 8;

struct Row {
    QString description;
    std::array<double, kAmounts> amounts{};
};

// The rows of the summary in order, amounts at two decimals. The sums are one
// grouped query per document kind. Throws DbError.
QList<Row> Compute(AppState& st, const Params& p);

// The work table's columns after the run id and row number, as the list shows them.
const QStringList& Columns();

// Writes the rows as a new run of Tax3B under an id taken under the work
// database's write lock, so two workstations never share one; returns it.
long long WriteRun(Connection& datWk, const QList<Row>& rows);
// The rows of a run in order, with the list's column names.
ListReportData::Table ReadRun(Connection& datWk, long long runId);
void DeleteRun(Connection& datWk, long long runId);

// "GSTR - 3B report from 01-May-2026 to 31-May-2026 Section = ..."
QString Title(const Params& p);

}  // namespace Gstr3B
