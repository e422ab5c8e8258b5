// Financial-year generation and the carry-forward of closing figures into
// the next year: account balances, product stock and open bill-wise items.
// Each step reads the open year through one grouped query (the balance
// engine, the stock library) and rewrites the next year's rows in bulk; a
// run is one transaction on the next year's database, so a failure leaves
// that year as it was.
#pragma once

#include "core/AppState.h"
#include "core/LXUtil03.h"
#include "core/Schema.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace YearEnd {

struct Period {
    QDate fr;
    QDate to;
};

// The year after the open one (to the closing date when given), and the one before it.
Period NextPeriod(const AppState& st, const std::optional<QDate>& closeOn = std::nullopt);
Period PreviousPeriod(const AppState& st);
// " dd-MMM-yyyy To dd-MMM-yyyy".
QString PeriodText(const Period& p);

// Why a period cannot be generated.
enum class Refusal { None, Negative, Exists };
// Without overwrite, a year of the company with exactly this period, or
// starting or ending inside it, refuses. Throws DbError.
Refusal CheckNewYear(Connection& sys, int newId, const Period& p, bool overwrite);

// Opens a year's database, made with its full structure when missing.
ConnectionPtr CreateYearDb(const AppState& st, const QString& dbName, const Schema::Context& ctx);
// Empties a year's database to a fresh year, inside the caller's transaction.
void EmptyYearDb(Connection& cn, const Schema::Context& ctx);
// Removes a year database made by a run that then failed.
void DropYearDb(const AppState& st, const QString& dbName);

// The year that starts the day after the open year ends.
struct NextYear {
    int oldId = 0;
    QString dbName;
    QDate fr;
    QDate to;
};
enum class Found { Ok, NotGenerated, FileMissing };
// Finds the next year of the open company; with two rows for one year the
// latest made. Throws DbError.
Found FindNextYear(const AppState& st, NextYear& out);
// The year that ends the day before the open year starts. Throws DbError.
Found FindPreviousYear(const AppState& st, NextYear& out);
// Shows the box of a failed look-up.
void ShowNotFound(Found f, const QString& dbName);

// "Get Rate by" of the stock step.
enum class RateBy { LastPurchase, LastSales, MasterPurchase, MasterSales, LastRevisedPurchase };

// The steps to run, in this order.
struct Carry {
    bool balances = false;
    bool stock = false;
    bool unadjusted = false;
    RateBy rateBy = RateBy::LastPurchase;
};

// Generation carries accounts 13 and 14, credits the profit once to the
// first capital account (group 1) and carries the batch-wise stock with the
// product stock; the update leaves all that out and writes the fuller stock
// rows.
enum class Mode { Generate, Update };

// Progress of a step: the text of the step starting (empty: none), then
// the value and maximum of the bar. Gives false to cancel the run.
struct Progress {
    std::function<void(const QString&)> step;
    std::function<bool(int value, int maximum)> advance;
};

struct Counts {
    bool noCostCentre = false;
    int balanceRows = 0;  // next-year opening balances written or removed
    int stockRows = 0;
    int items = 0;
};

// Thrown by a cancelled run: nothing of it is kept.
using Cancelled = LXUtil03::Cancelled;

// Runs the ticked steps into the next year in one transaction on its
// database. Throws DbError or Cancelled, leaving the next year as it was.
Counts CarryForward(AppState& st, Connection& next, const NextYear& ny, const Carry& c, Mode mode,
                    const Progress& progress = {});

struct Generation {
    bool previous = false;
    Period period;
    bool overwrite = false;
    // The year's database is there already and overwrite is off: keep its
    // data (true) or replace it by a fresh year.
    std::function<bool()> keepExisting;
    Carry carry;
};

struct Generated {
    int oldId = 0;
    QString dbName;
    Counts counts;
};

// Adds the year's OldMst row, makes its database and, for the next year,
// runs the carry; the row, the database and the carried rows are kept
// together or not at all. The caller checks the period first. Throws
// DbError or Cancelled.
Generated Generate(AppState& st, const Generation& g, const Progress& progress = {});

// Carries the open year into the already generated next year again. Throws
// DbError or Cancelled.
Counts UpdateNextYear(AppState& st, const NextYear& ny, const Carry& c, const Progress& progress = {});

// A batch: the product, the batch number trimmed in any case, and the
// expiry as the batch register keeps it. Batches of one number with two
// expiries stay two.
QString BatchIdentity(long long prdId, const QVariant& no, const QVariant& expiry);

// The batch-wise stock: every batch of the products under batch control,
// by godown of the location, carried into the next year's opening stock
// (OpStk and its opening movement, kind 99, with the batch row PrdEnt). A
// batch number whose balance is gone loses its opening rows; its batch row
// stays. The next year commits in one transaction, then the godown fix-up in
// the masters; a run that stopped between the two is completed by the next
// run, which says so. Gives the rows written or removed. Throws DbError or
// Cancelled.
int CarryBatchStock(AppState& st, Connection& next, const NextYear& ny, RateBy rateBy, const Progress& progress = {});
// The same into the next year's database, opened here.
int UpdateBatchStock(AppState& st, const NextYear& ny, RateBy rateBy, const Progress& progress = {});
// The same from the previous year (opened here) into the open year.
int UpdateBatchStockFrom(AppState& st, const NextYear& previous, RateBy rateBy, const Progress& progress = {});

// Adds the batch rows (PrdEnt) and batch movements (PrdEntDet) missing for
// the lines of the open year's batch documents, in one transaction on the
// open year; rows there are left as they are. Gives the rows added. Throws
// DbError or Cancelled.
int RebuildBatchRows(AppState& st, const Progress& progress = {});

// The box of a failed or cancelled run, which kept nothing: what happened,
// then that the years are as they were.
void ShowFailed(const QString& what);

}  // namespace YearEnd
