// Stock position and movements summed from the opening stock and the stock
// journal (no balance is stored anywhere), unit conversion of quantities and
// rates, and the stock hooks the saves call.
#pragma once

#include "core/AppState.h"
#include "stock/StockQuery.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace LibStk01 {

// How often GetPos runs a failing query before that part counts as 0 (the
// box shows at every try).
inline constexpr int kGetPosTries = 3;

// Stock of one product: every opening-stock row of the company and year,
// every journal line of kind 147 whatever its date, plus the lines of the
// inward kinds (st.gstrStkInDocIds) less those of the outward kinds
// (st.gstrStkOutDocIds) dated before frDate (kind "OP") or on or before
// toDate ("CL"; case ignored; any other kind gives 0). Godown, location and
// unit apply when above 0. Unit 0 answers base units; another unit takes
// each row in its own unit when that is the unit asked, else converted.
// Mode 0 billed plus free, 1 billed only, 2 free only, other 0.
struct Position {
    long long prdId = 0;
    QString kind = QStringLiteral("CL");
    QDate frDate;
    QDate toDate;
    int newId = 0;
    int oldId = 0;
    int gdnId = 0;
    int locId = 0;
    int unitId = 0;
    int mode = 0;
    // A save's check: from the positions the year keeps by trigger (PrdPos),
    // less the lines dated after toDate, in place of every line summed.
    bool kept = false;
    // The company and year's own: its year start up to toDate.
    static Position of(const AppState& st, long long prdId, const QDate& toDate)
    {
        return {.prdId = prdId, .frDate = st.gdtFrDate, .toDate = toDate, .newId = st.gintNewId, .oldId = st.gintOldId};
    }
};
double GetPos(const AppState& st, Connection& cnYear, const Position& p);
// GetPos of each of the products (p.prdId is not read) in one query; a
// product without rows answers 0. A failing read throws DbError: a check
// that reads it never goes on with a fallback 0.
QHash<long long, double> GetPositions(const AppState& st, Connection& cnYear, const Position& p,
                                      const QList<long long>& prdIds);

// GetPos of every product with stock rows, in one pass over the journal:
// unitKind 0 the base unit, 1 each product's second unit, 2 its third (a
// product without that unit answers base units). Products without rows are
// absent (their stock is 0).
QHash<long long, double> StockPositions(const AppState& st, const QDate& frDate, const QDate& toDate,
                                        Connection& cnYear, const QString& kind, int newId, int oldId, int gdnId,
                                        int locId, int unitKind, int mode);

// The document kinds of a kinds text of P_ReclssType: "IN", "OUT" or quoted
// type codes. Throws DbError.
QList<int> MovementKinds(const AppState& st, const QString& kinds);

// P_ReclssType of every product with lines of the kinds, in one pass over the
// journal; unit kind as StockPositions. Products without lines are absent.
// Throws DbError.
QHash<long long, double> StockMovements(const AppState& st, const QDate& frDate, const QDate& toDate,
                                        Connection& cnYear, int newId, int oldId, const QList<int>& kinds, int gdnId,
                                        int locId, int unitKind, int mode);

// Several figures of StockPositions and StockMovements over one period, unit
// kind and mode, each with its own godown, from one pass over the journal
// for them all: each answers as its routine would.
class Figures {
public:
    Figures(const AppState& st, Connection& cnYear, const QDate& frDate, const QDate& toDate, int newId, int oldId,
            int locId, int unitKind, int mode);
    // Adds a figure and gives its index for answer().
    int position(const QString& kind, int gdnId);
    int movements(const QList<int>& kinds, int gdnId);
    // A figure by product; the first answer makes the pass. Throws DbError.
    QHash<long long, double> answer(int index);

private:
    struct Figure {
        std::optional<StockQuery::Journal> journal;  // none: the figure takes no line
        bool position = false;
        std::vector<StockQuery::UnitSums> rows;
    };
    const AppState& m_st;
    Connection& m_cnYear;
    QDate m_frDate;
    QDate m_toDate;
    int m_newId;
    int m_oldId;
    int m_locId;
    int m_unitKind;
    int m_mode;
    std::vector<Figure> m_figures;
    bool m_read = false;
};

// Quantity of the product's journal lines dated frDate to toDate (both
// included) of the kinds: "IN" the inward kinds, "OUT" the outward kinds,
// else a list of quoted type codes ("'SALE','PURC'") of DocIdDef. Unit as
// GetPos; mode 1 billed only, 2 free only, any other the total.
double P_ReclssType(const AppState& st, const QDate& frDate, const QDate& toDate, long long prdId, Connection& cnYear,
                    int newId, int oldId, const QString& kinds, int gdnId, int locId, int unitId, int mode);

// Billed-plus-free quantity of the lines of a class: "REC"/"STKIN" inward,
// "ISS"/"STKOUT" outward, "PUR", "SAL", "DC", "GRN", "PRET", "SRET" the kinds
// of DocType PURC, SALE, DLCH, MRNS, PRRT, SLRT. Any other class gives 0.
double P_ReclssQty(const AppState& st, const QDate& frDate, const QDate& toDate, long long prdId, Connection& cnYear,
                   const QString& cls, int newId, int oldId, int gdnId, int locId, int unitId);

// The quantity in the to-unit: unchanged when either unit is 0 or less or
// both are equal; else through the product's UnitCnv rows (direct, reverse,
// then the shortest chain). No chain joining the units shows the GetCnvQty
// box and gives 0.
double GetCnvQty(Connection& cnMst, int newId, long long prdId, int frUnitId, int toUnitId, double qty);
double GetCnvQty(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty);
// As GetCnvQty, for a save: a failed read throws DbError, so the save stops
// instead of writing 0.
double ReadCnvQty(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty);

// A rate per from-unit as a rate per to-unit, rounded to the decimals (two
// for 0 or less): rate / GetCnvQty(qty); a conversion of 0 leaves the rate
// as it was. A failure shows the "(Conversion rate) " box and gives 0.
double ConvertRate(Connection& cnMst, int newId, long long prdId, int frUnitId, int toUnitId, double qty, double rate,
                   int decimals);
double ConvertRate(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty, double rate,
                   int decimals);
// As ConvertRate through a converter the caller keeps for the product (a
// report over many products loads every conversion once). Throws DbError.
double ConvertRate(StockQuery::Converter& conv, int frUnitId, int toUnitId, double qty, double rate, int decimals);
// As ConvertRate(conv, ...), a failure shown as ConvertRate(cnMst, ...) shows
// it and 0 given: for a caller converting several rates of one product.
double ShownConvertRate(StockQuery::Converter& conv, int frUnitId, int toUnitId, double qty, double rate, int decimals);
// As ConvertRate, for a save: a failed read throws DbError.
double ReadConvertRate(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId, double qty,
                       double rate, int decimals);

// Factor of the from->to UnitCnv row, else of the to->from row (not
// inverted), else 0; 0 when either unit is 0 or less or both are equal.
double GetFactor(const AppState& st, int newId, long long prdId, int frUnitId, int toUnitId);

// Short name of the product's first (which 1), second (2) or third (3) unit.
QString GetUnit(const AppState& st, long long prdId, int which);

// Stock is never stored, so the hook the saves and deletions call does nothing.
void UpdateStock(long long prdId, const QDate& date, int newId, int oldId, int costId, int gdnId, int locId,
                 const QString& operation, Connection& cn, double qty, const QString& direction);

// Net amount of one document: its lines' quantity x rate less discounts plus
// taxes, and its footer values and RoundUp; with RoundUp 0 the sum goes to a
// whole number. 0 for a document without lines.
double CalculateNetAmount(long long spId, Connection& cnYear);

}  // namespace LibStk01
