// The bill-wise check and repair of the "Update Database" window, and the
// removal of open items dated outside the year. Every open item of a
// document plus what the document adjusted against others must come to the
// document's amount; these steps put the rows back in line with the trade
// documents, the vouchers and the opening balances.
#pragma once

#include "admin/YearEnd.h"
#include "core/AppState.h"
#include "core/DocRef.h"

#include <QDate>
#include <QString>

namespace LXUtil04 {

using Progress = YearEnd::Progress;
using Cancelled = YearEnd::Cancelled;

// A voucher line as the checks of steps 10 to 12 read it.
struct VoucherLine : VoucherRef {
    double docAmt = 0;  // the voucher's total
    long long actId = 0;
    long long grpId = 0;
    QString actEffect;
    double amt = 0;  // the line's amount
};

// Adjustments of a document that go beyond the line amount: the leading
// ones that fit stay, the one that crosses it and all after it go.
void CheckExcessAdj(const AppState& st, int docId, const Progress& pg = {});
void CorrectExcessAdj(const AppState& st, long long actId, double amt, const QString& docPref, long long docNo,
                      int docId);
// A document whose items and adjustments fall short of the line amount gets
// the shortfall on its item (made when it has none).
void CheckShortAdj(const AppState& st, int docId, const Progress& pg = {});
void CorrectShortAdj(const AppState& st, const VoucherLine& line, double shortfall);
// A line whose document has neither item nor adjustment gets an item of
// the line's amount.
void CheckMissingAdj(const AppState& st, int docId, const Progress& pg = {});
void CorrectMissingAdj(const AppState& st, const VoucherLine& line);

// The twelve steps and the closing pass over the company, year and location
// open, in one transaction: a failure or a cancel keeps nothing. The step
// text goes to pg.step ("Checking step 1 of 12..."). Throws DbError or
// Cancelled.
void CheckBillWiseAdjustment(const AppState& st, const Progress& pg = {});

// Open items of the trade kinds dated outside the open year go; what other
// documents adjusted against them returns to those documents' own items.
// Inside the caller's transaction. Gives the number of items removed.
int RemoveLastYearAdjustments(const AppState& st, const LXUtil03::Progress& pg = {});

inline const QString MsgLastYearRemoved = QStringLiteral("Removing of last year bill wise adjustments are removed.");

}  // namespace LXUtil04
