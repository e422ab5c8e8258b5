// The counter's day slips: one SalCnt row per walk-in customer and its
// SalCntDet lines, kept in the shared work database so that every counter
// sees the same slips, customer numbers and day total. Making a slip (with
// its patient row), storing and deleting lines, the lists the counter shows,
// its line and footer arithmetic, and the batches a counter line may take.
#pragma once

#include "core/AppState.h"
#include "core/DocFrame.h"
#include "trade/TradeFooter.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace CounterSlips {

inline const QString Billed = QStringLiteral("1");
inline const QString Open = QStringLiteral("2");

// A stored slip line, as SalCntDet holds it.
struct Line {
    long long salCntDetId = 0;  // 0: not stored yet
    long long salCntId = 0;     // 0: not bound to a slip
    long long custNo = 0;       // the slip's customer number (read only)
    long long srNo = 0;
    long long prdId = 0;
    QString batchNo;
    QString expDate;  // dd/MMM/yyyy
    double qty = 0, qty1 = 0, totQty = 0;
    long long unitId = 0;
    double rate = 0, mrpRate = 0, basMrp = 0, basQty = 0, basRate = 0;
    double disc1Rate = 0, disc1Val = 0;
    int taxType = 0;
    double taxRate = 0, taxVal = 0;
    long long prdEntId = 0;
    QString noCtrl;  // "1": under batch control
    bool batchControl() const { return noCtrl == QLatin1String("1"); }
    double amount() const { return qty * rate; }
    // Sold at its MRP, the line's tax is inside its rate: never more than the MRP.
    bool taxInside() const;
    double total() const { return qty * rate - disc1Val + (taxInside() ? 0 : taxVal); }
};

// A rate at the MRP holds the tax.
bool TaxInside(double rate, double mrp);

// --- products

// The product's first unit; 0 when there is no such product.
long long FirstUnit(AppState& st, long long prdId);

// A product as a new counter line takes it: its names, its first unit with
// that unit's short name (empty when the unit is gone) and its batch
// control; found false when no product has the id.
struct Product {
    bool found = false;
    QString name;
    QString code;
    long long unitId = 0;
    QString unitName;
    QString noCtrl;
};
Product ProductForLine(AppState& st, long long prdId);

// --- slips

// The lowest positive number no open slip of the date holds.
long long CustomerNo(Connection& wk, const QDate& date);

struct Patient {
    QString patName;
    QString drName;
    QString add1, add2, add3, city;
};
// The patient dialog's row (PatInfo), its texts stored with a blank first:
// added under patInfoId, or rewritten when exists. Inside the caller's
// transaction.
void WritePatient(Connection& yr, long long patInfoId, bool exists, long long spId, long long custNo, const QDate& date,
                  const Patient& p, const QString& step);
// The patient of a saved bill as the dialog shows it (texts trimmed); false
// when the bill has none.
bool FindBillPatient(Connection& yr, long long spId, Patient& out);
// The dialog's bill mode: the saved bill's row rewritten, or added, in one
// transaction, with no customer number; gives its PatInfoId.
long long SaveBillPatient(Connection& yr, long long spId, const QDate& date, const Patient& p);

struct MadeSlip {
    long long salCntId = 0;
    long long patInfoId = 0;
    long long custNo = 0;
    long long dayNo = 0;
};
// The patient dialog's save: the slips of other dates go, the patient row
// and the new open slip are written, all or nothing. shownCustNo is the
// number the dialog showed (kept in the patient row); the slip takes the
// number free at the moment of writing. Throws DbError.
MadeSlip MakeSlip(AppState& st, const QDate& date, const Patient& p, long long shownCustNo);

struct Slip {
    long long salCntId = 0;
    long long custNo = 0;
    QString patName;
    QString drName;
    long long drActId = 0;
    long long patInfoId = 0;
};
// The open slip of the date with that customer number.
std::optional<Slip> OpenSlip(Connection& wk, const QDate& date, long long custNo);

// An open slip as the counter lists it, with the amount of its stored lines.
struct OpenItem {
    long long custNo = 0;
    QString patName;
    double amount = 0;
    long long salCntId = 0;
};
QList<OpenItem> OpenSlips(Connection& wk, const QDate& date);
// Sum of the net amounts of the date's billed slips.
double DayBilledTotal(Connection& wk, const QDate& date);

// --- lines

// Writes the line in its own transaction: its own row when it has one, else
// a new row under the next id and the slip's next line number (both given
// back in the line). BasQty and BasRate are worked out in the product's first
// unit. A line not bound to a slip is not written. Throws DbError.
void SaveLine(AppState& st, Line& l);
void DeleteLine(Connection& wk, long long salCntDetId);

// Lines with a product of every open slip of the date (by customer number,
// then line id), or of one slip (by line id).
QList<Line> DayLines(Connection& wk, const QDate& date);
QList<Line> SlipLines(Connection& wk, long long salCntId);

// What the open slips (of any date) hold of each batch, in base units,
// leaving out one line (0: none).
QHash<long long, double> OnOpenSlips(Connection& wk, const QList<long long>& prdEntIds, long long exceptDetId);

// --- the batch pop-up

struct BatchRow {
    long long prdEntId = 0;
    QString batchNo;
    QString expiry;        // as stored
    double remaining = 0;  // base units, less the other open slips
    double purRate = 0;
    double saleRate = 0;  // the inward MRP in the first unit: the line's rate
    double mrp = 0;
    int taxType = 0;
    double taxRate = 0;
};
struct Batches {
    QString prdName;
    long long unitId = 0;  // the product's first unit
    QString unitName;
    QList<BatchRow> rows;  // only batches with a remaining quantity
};
// The batches a counter line may take: balance up to the date (godown 1 and
// the workstation's location), less what other open slips hold.
Batches BatchesFor(AppState& st, long long prdId, const QDate& date, long long exceptDetId);

// The whole GST each line charges (by line), as its product carries it: the
// rate master's for the line's unit, as a wholesale line takes it, else its
// batch's last inward line's; none for a product without GST, whose line
// keeps the tax of the older kind it was given.
QList<std::optional<double>> GstRates(AppState& st, const QList<Line>& lines, const QDate& date);
// The rate master's read of GstRates for that many products: the company,
// the date and the products as its values (with asArray, the server's form,
// the products as one bound array).
QString MasterRatesText(qsizetype products, bool asArray = false);

// A walk-in customer buys within the state: the GST goes half to CGST and
// half to SGST.
struct GstHalves {
    double rate = 0;  // each half's
    double cgst = 0, sgst = 0;
};
GstHalves LocalHalves(double wholeRate, double taxVal);

// Position 6 of the counter's entry-form option string is "2": tax on the
// rate less discount; anything else taxes the MRP.
bool TaxOnRate(AppState& st);

// --- arithmetic

// Line recomputation: amount, discount value, tax and total from quantity,
// rate, discount percent, tax percent and type. taxOnRate: the tax base is
// quantity x rate less discount, else quantity x MRP. At the MRP the tax is
// taken out of what is billed instead.
struct LineFigures {
    double qty = 0, rate = 0, mrp = 0;
    double discRate = 0, discVal = 0;
    int taxType = 0;
    double taxRate = 0, taxVal = 0;
    double amount = 0, total = 0;
};
double TaxBase(const LineFigures& f, bool taxOnRate);
void Recompute(LineFigures& f, bool taxOnRate);

// The footer: rate and value of discount, tax, add other and less other
// (the counter has no add-on free goods).
using Footer = TradeFooter::Fields;
// Changed field: -1 all, 0 discount rate, 1 discount value, 2 tax rate,
// 3 tax value, 4 add-other rate, 5 add-other value, 6 less-other rate,
// 7 less-other value. A value typed against a base of 0 derives no rate.
void ApplyFooter(Footer& f, double gross, int changed);
double Net(const Footer& f, double gross);

// --- what the counter window keeps

// A grid row: the stored line and what is shown beside it.
struct GridLine {
    Line line;
    QString code, name, unitName;
    double avail = 0;      // what the batch still holds for the line, base units
    double batchRate = 0;  // the batch's selling rate in the first unit
    bool empty() const { return line.prdId <= 0; }
};

// The counter window's state: the frame's (the doctor of the slip billed in
// ids.doctorId, the row last left in lngLastRow) and the counter's own.
struct State : DocFrame::State {
    QList<GridLine> lines;      // the last is always the empty entry row
    QList<OpenItem> openSlips;  // as the list of open slips shows them
    bool started = false;       // Start fixed the date
    bool billing = false;       // one slip's lines are shown for billing
    bool finalised = false;
    Slip slip;         // the slip found for billing (salCntId 0: none); its doctor in ids.doctorId
    int changed = -1;  // the footer box changed last (ApplyFooter)
    double gross = 0;  // the lines' gross as last computed
    bool taxOnRate = false;
};

}  // namespace CounterSlips
