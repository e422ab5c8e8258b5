// Batch balances and batch rates summed from the batch movements (PrdEntDet),
// the checks that keep a batch from going negative, the last-transaction rate
// of a party, and the tax arithmetic of a line.
#pragma once

#include "core/AppState.h"
#include "core/SqlText.h"
#include "stock/StockMath.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

namespace mdlPhrmTmp {

// Document kinds of the batch routines.
inline const QList<int> kBatchOpening{99};
inline const QList<int> kBatchInward{92, 94, 96, 101, 117, 119, 192};
inline const QList<int> kBatchOutward{93, 95, 97, 100, 118, 120, 191, 210};
// Kinds whose movements belong to a stock journal document alone (no SP
// row): the stock adjustments with batches.
inline const QList<int> kBatchJournalOnly{100, 101};
inline const QList<int> kBatchRateKinds{92, 94, 96, 99, 101, 117, 119, 192};
// The order that puts a batch's latest inward row first: its date, then its
// rates (a Null last, as the file sorts one), then the last written. p: the
// columns' prefix; rate: the rate columns' stem (Rate1, Rate2).
inline QString LatestMoveOrder(const QString& p = {}, const QString& rate = QStringLiteral("Rate"))
{
    return p + QStringLiteral("DocDate DESC, ") + p + rate + QStringLiteral("1 DESC NULLS LAST, ") + p + rate +
           QStringLiteral("2 DESC NULLS LAST, ") + p + QStringLiteral("PrdEntDetId DESC");
}
// `column IN (...)` with the kinds written as constants: the server's
// planner takes the partial index PrdEntDet BatchInward (year.schema) only
// for a condition it can see implies the index's own, in a plan made once
// for any values too.
inline QString KindsCondition(const QString& column, const QList<int>& kinds)
{
    QStringList texts;
    for (int k : kinds)
        texts << QString::number(k);
    return column + QStringLiteral(" IN (") + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}
// The condition of that index itself.
inline QString BatchInwardCondition() { return KindsCondition(QStringLiteral("DocId"), kBatchRateKinds); }
inline const QList<int> kBatchInRateKinds{92, 94, 96, 99, 101, 117, 119};
inline const QList<int> kBatchPurKinds{92, 94, 96};
inline const QList<int> kBatchSalKinds{93, 95, 97, 210};

// One part of the batch's balance, Sum(BasQty): part 1 the opening rows
// (whatever their date), 2 the inward rows, 3 the outward rows, the last two
// only of documents with SP.UpStk '1' and dated before the date (kind "OP")
// or on or before it ("CL"; any other kind gives 0). Godown and location
// apply when above 0; a unit above 0 converts from the product's first unit.
// A failure shows the "(Bal Qty) " box and the part counts 0.
double GetBatchBalQty(const AppState& st, Connection& cnYear, int part, int newId, int oldId, long long prdEntId,
                      const QDate& date, int gdnId, int locId, int unitId, const QString& kind);

// The three parts at once, in base units (one query). Failures reach the caller.
StockMath::BatchBalance BalanceOfBatch(Connection& cnYear, int newId, int oldId, long long prdEntId, const QDate& date,
                                       int gdnId, int locId, const QString& kind);
// How balances are summed: afresh from the movements (reports: their figures
// stay exactly as summed), or from the sums the year keeps by triggers
// (BatchBal, and by month BatchMon), less the months after the date's and
// the few rows of its month a balance to the date leaves out, so that a
// save's check, a bill's load or a pop-up costs the same at any date however
// many movements the batches have. Kept parts are rounded to 9 decimals.
enum class Read { Fresh, Kept };
// The balances of every batch of a product (prdId 0: of every product, read
// fresh), in base units, keyed by PrdEntId; batches without rows are absent.
QHash<long long, StockMath::BatchBalance> BatchBalances(Connection& cnYear, int newId, int oldId, long long prdId,
                                                        const QDate& date, int gdnId, int locId, const QString& kind,
                                                        Read read = Read::Fresh);
// The balances of the listed batches, in one query, as BalanceOfBatch gives
// each; batches without rows are absent.
QHash<long long, StockMath::BatchBalance> BatchBalances(Connection& cnYear, int newId, int oldId,
                                                        const QList<long long>& prdEntIds, const QDate& date, int gdnId,
                                                        int locId, const QString& kind, Read read = Read::Fresh);
// The statements of a kept read (of the listed batches, or of a product's
// when prdId is above 0) with their values, for a look at their plans; with
// server as the server runs them (the three parts that it joins into one
// statement; the file's four: the kept months apart).
QStringList KeptBatchBalancesText(int newId, int oldId, const QList<long long>& prdEntIds, long long prdId,
                                  const QDate& date, int gdnId, int locId, const QString& kind,
                                  QList<QVariantList>& params, bool server = false);
// The one statement the server runs for a kept read of the listed batches,
// its three parts joined, with its values (empty when nothing is read).
QString KeptBatchBalancesServerText(int newId, int oldId, const QList<long long>& prdEntIds, const QDate& date,
                                    int gdnId, int locId, const QString& kind, QVariantList& params);
// The statement BatchBalances runs for the listed batches, with its values.
QString BatchBalancesText(int newId, int oldId, const QList<long long>& prdEntIds, const QDate& date, int gdnId,
                          int locId, const QString& kind, QVariantList& params);
// The same parts over the rows of one document (its SPId, of the given kinds)
// only: what that document moved in those batches, counted as the balances
// count it.
QHash<long long, StockMath::BatchBalance> DocBatchMoves(Connection& cnYear, int newId, int oldId,
                                                        const QList<long long>& prdEntIds, long long spId,
                                                        const QList<int>& docKinds, const QDate& date, int gdnId,
                                                        int locId, const QString& kind);
// A read sent with a kept balance read, in the same statement on the server
// (alone on the file): its rows, of five columns (a batch, a kind and three
// figures), go one by one to row.
struct AlongRead {
    QString sql;
    QVariantList params;
    std::function<void(long long prdEntId, int docId, double a, double b, double c)> row;
};
// BatchBalances of a product's batches, Read::Kept, with along read with them.
QHash<long long, StockMath::BatchBalance> KeptBalancesOfProduct(Connection& cnYear, int newId, int oldId,
                                                                long long prdId, const QDate& date, int gdnId,
                                                                int locId, const QString& kind, const AlongRead& along);
// The kept balances of the listed batches (BatchBalances, Read::Kept) and
// what document spId moved in them (DocBatchMoves), read together: one
// statement on the server.
struct KeptWithDoc {
    QHash<long long, StockMath::BatchBalance> balances, docMoves;
};
KeptWithDoc KeptBalancesWithDocMoves(Connection& cnYear, int newId, int oldId, const QList<long long>& prdEntIds,
                                     long long spId, const QList<int>& docKinds, const QDate& date, int gdnId,
                                     int locId, const QString& kind);

// part 1 the inward and part 2 the outward quantity dated frDate to toDate;
// part 3 the balance at the start of frDate (the opening rows, and when
// frDate is not the year's first day the movements before it). A failure
// shows the "(Receive/Issue Qty) " box and gives 0.
double GetBatchRecIss(const AppState& st, Connection& cnYear, int newId, int oldId, int gdnId, int locId,
                      long long prdId, const QDate& frDate, const QDate& toDate, long long prdEntId, int part,
                      int unitId);

// May the listed documents' quantity of the batch become qty (billed plus
// free in unitId; 0 tests removing the line) without the batch going
// negative on any later outward date? Says "Stock of batch No. ..." and
// gives false at the first such date.
bool AllowEditDel(const AppState& st, Connection& cnYear, int newId, int oldId, const QDate& date, int gdnId, int locId,
                  int unitId, long long prdId, long long prdEntId, const QString& spIds, int docId, double qty);

// AllowEditDel for a stock journal document (the batch adjustments), named
// by its SF1Id, without the box: its text, empty when allowed (the check
// runs inside the deleting transaction too, where no box may wait).
QString EditDelJournalRefusal(const AppState& st, Connection& cnYear, int newId, int oldId, const QDate& date,
                              int gdnId, int locId, int unitId, long long prdId, long long prdEntId, long long sf1Id,
                              int docId, double qty);

// May an inward document's batch quantity move from oldDate to newDate?
// Earlier is always allowed; later must not leave an outward date in between
// below 0. unitId, prdId and docId are not read.
bool AllowDateChange(const AppState& st, Connection& cnYear, int newId, int oldId, const QDate& oldDate,
                     const QDate& newDate, int gdnId, int locId, int unitId, long long prdId, long long prdEntId,
                     const QString& spId, int docId);

// A batch in a godown that a document moves, and the quantity (base units)
// the document is to hold of it there: 0 to test its removal.
struct DocBatch {
    long long prdEntId = 0;
    int gdnId = 0;
    double newQty = 0;
};
// AllowEditDel and AllowDateChange over all of a document's batches, each
// batch's movements read in one query; the index of the first batch
// refused, -1 when none is. No box: NegativeBatchText gives the refusal.
int FirstRefusedEdit(Connection& cnYear, int newId, int oldId, int locId, long long spId, const QDate& date,
                     const QList<DocBatch>& batches);
int FirstRefusedDateChange(Connection& cnYear, int newId, int oldId, int locId, long long spId, const QDate& oldDate,
                           const QDate& newDate, const QList<DocBatch>& batches);
// "Stock of batch No. " with the batch's number and expiry and " will go negative.".
QString NegativeBatchText(Connection& cnYear, long long prdEntId);

// A rate of the batch's newest inward movement (by date, then Rate1 and
// Rate2 highest): selector 1 PrdRate, 2 MRPRate, 3 Rate1, 4 Rate2, other 0;
// converted into the unit when it differs. A failure shows "(Reading batch
// rate) " and gives 0.
double GetBatchRate(const AppState& st, Connection& cnYear, int newId, int oldId, long long prdEntId, const QDate& date,
                    int unitId, int gdnId, int locId, int selector);
// Several rates of that one movement at once, in the order of the selectors.
QList<double> GetBatchRates(const AppState& st, Connection& cnYear, int newId, int oldId, long long prdEntId,
                            const QDate& date, int unitId, int gdnId, int locId, const QList<int>& selectors);
// As GetBatchRates, for a save: a failed read or conversion throws DbError,
// so the save stops instead of writing 0.
QList<double> ReadBatchRates(const AppState& st, Connection& cnYear, int newId, int oldId, long long prdEntId,
                             const QDate& date, int unitId, int gdnId, int locId, const QList<int>& selectors);
// ReadBatchRates for all of a save's lines in one query: by (batch, unit)
// the rates each would read alone on that date, godown and location (0s for
// a batch 0 or one without an inward movement).
using BatchUnit = std::pair<long long, int>;
QHash<BatchUnit, QList<double>> ReadBatchRatesOf(const AppState& st, Connection& cnYear, int newId, int oldId,
                                                 const QDate& date, int gdnId, int locId, const QList<int>& selectors,
                                                 const QList<BatchUnit>& lines);
// The batches' movements of the kinds with the conditions of rest (its
// values in params): on the server one SELECT of the columns a kind, joined
// by UNION ALL. With the kind fixed the index BatchKind reaches only a
// batch's movements of that kind, where a list of kinds left the server
// reading every movement of the batch (a busy batch's sales too) and testing
// each for its kind. The rate kinds (kBatchRateKinds) are one SELECT by the
// partial index BatchInward, which holds those rows alone: one descent a
// batch. The file takes the kinds as one list and steps through both lists
// in the index itself.
QString MovesByKindText(const QString& columns, const QList<long long>& batches, const QList<int>& kinds,
                        const SqlText::Where& rest, bool server, QVariantList& params);
// BasRate of each batch's first written movement of the kinds, with the
// conditions of rest; a batch without one is left out. Read a kind at a
// time on the server (MovesByKindText), planned once for any values: a busy
// batch's sales are never read.
QHash<long long, double> FirstMoveBasRates(Connection& cnYear, const QList<long long>& batches, const QList<int>& kinds,
                                           const SqlText::Where& rest, const QString& step);
// Its statement and values.
QString FirstMoveBasRatesText(const QList<long long>& batches, const QList<int>& kinds, const SqlText::Where& rest,
                              bool server, QVariantList& params);
// The statement of ReadBatchRatesOf and its values (on the server the batches
// go as one bound array).
QString BatchRatesOfText(int newId, int oldId, const QDate& date, int gdnId, int locId, const QList<int>& selectors,
                         const QList<long long>& batches, bool server, QVariantList& params);

// A rate of the batch's latest inward movement up to the date: kind 1
// MRPRate, 2 Rate1, 3 Rate2 (other 0), rounded to two decimals.
double GetBatchInRate(Connection& cnYear, int newId, int oldId, long long prdId, long long prdEntId, const QDate& date,
                      int gdnId, int locId, int kind);

// BasRate of the batch's first purchase movement (92, 94, 96) up to the date;
// for batch 0 the product's latest purchase-type line. Failures reach the caller.
double GetBatchPurRate(Connection& cnYear, int newId, int oldId, long long prdId, long long prdEntId, const QDate& date,
                       int gdnId, int locId);
// BasRate of the batch's first sales movement (93, 95, 97, 210) up to the date.
double GetBatchSalRate(Connection& cnYear, int newId, int oldId, long long prdId, long long prdEntId, const QDate& date,
                       int gdnId, int locId);

// MRP of the product's newest purchase (92) up to the date in the unit; else
// the opening stock's Rate3. prtyId is not read.
double GetMRPfrPur(Connection& cnSys, Connection& cnMst, Connection& cnYear, int newId, int oldId, const QDate& date,
                   long long prdId, long long prtyId, int gdnId, int locId, int unitId);

// Rate proposed for a party: the master rate when the company's option 11 is
// 2, else from the product's last line of the listed kinds up to the date
// (kind 1 sale rate by party and company type, kind 2 MRP), in the unit.
double GetPrtyLstRate(Connection& cnSys, Connection& cnMst, Connection& cnYear, int newId, int oldId, const QDate& date,
                      long long prdId, const QString& docIds, long long prtyId, int gdnId, int locId, int unitId,
                      int kind);

// Kinds 1 and 2 of GetPrtyLstRate from one read of the company's options and
// of that line (a line's fill wants both); a part not asked for stays 0.
struct PartyLastRates {
    double rate = 0;
    double mrp = 0;
};
enum class LastRateParts { Rate = 1, Mrp = 2, Both = 3 };
PartyLastRates GetPrtyLstRates(Connection& cnSys, Connection& cnMst, Connection& cnYear, int newId, int oldId,
                               const QDate& date, long long prdId, const QString& docIds, long long prtyId, int gdnId,
                               int locId, int unitId, LastRateParts parts = LastRateParts::Both);

// First character of ActDet.MWLL as a number (1 super stockist, 2 stockist,
// 3 retail shop, 4 end customer); 0 without a row.
int GetPartyType(Connection& cnMst, long long actId);
// Character 10 of the company's NewRes1 (1 super stockist, 2 stockist, 3 retail shop).
int GetCompType(Connection& cnSys, int newId);
// What the windows that read the company type say when it is not set.
inline const QString MsgNoCompanyType = QStringLiteral("Company type is not defined.");
inline const QString TitleNoCompanyType = QStringLiteral("Message");

// Tax of an amount (type 6: contained in it), or with no rate the rate
// worked back from the value. A division by zero shows "Error while
// calculating tax." and gives 0.
double CalTaxAmt(double amount, double taxRate, double taxVal, int taxType);
// The rate net of an included tax (type 6); other types give the rate.
double CalRateExTax(double rate, double qty, double taxRate, double taxVal, int taxType);
// 1 "VATE", 2 "CST", 3 "LST", 4 "RST", 5 "Service Tax", 6 "RSTI"; else "".
QString TaxTypeName(int code);

}  // namespace mdlPhrmTmp
