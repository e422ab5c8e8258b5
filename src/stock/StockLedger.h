// The stock ledger of one product, or of many at once, between two dates: an
// opening line, then each stock-journal line with its document, party,
// receipt or issue, rate and running balance, in the unit chosen for the
// product. Read in one query over the journal with the openings, party names
// and conversions read once for the run; written as a run of the work table
// StkLdgr.
#pragma once

#include "core/AppState.h"
#include "core/SqlText.h"
#include "stock/StockQuery.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace StockLedger {

// The report unit of a product for a unit choice (0 "Base Unit", 1 "Second
// Unit", 2 "Third Unit"): 0 for the base unit, else the product's second or
// third unit, 0 when it has none.
int ReportUnit(int unitChoice, int second, int third);

struct Choice {
    long long prdId = 0;
    QDate frDate;
    QDate toDate;
    int gdnId = 0;  // 0: every godown
    int unitChoice = 0;
};

struct Line {
    QDate docDate;
    QString docNo;
    QString docType;
    QString partyName;
    double opQty = 0;
    // Null on a line whose kind neither receives nor issues stock.
    QVariant clStk;
    QVariant rctQty;
    QVariant isuQty;
    double rate = 0;
    long long trnId = -1;  // the journal header SF1Id; -1 on the opening line
    int docId = 0;         // on the opening line the first opening-stock row's kind
    int docUnitId = 0;     // the line's unit; on the opening line that row's unit
};

// A journal or document line of a ledger, as read.
struct Movement {
    long long prdId = 0;
    QDate docDate;
    QString docNo;
    long long partyId = 0;
    int docId = 0;
    long long trnId = 0;
    int unitId = 0;
    double qty = 0;     // in the line's unit
    double basQty = 0;  // in the base unit
    double rate = 0;    // per unit of the line
    double basRate = 0;
};

// The journal lines (SF1 with SF2) meeting the conditions, in product, date
// and document order. Throws DbError.
std::vector<Movement> JournalMovements(const AppState& st, const SqlText::Where& w, const QString& step);
// The same into moves (cleared first), whose room a caller reading piece
// after piece keeps; on the server in batches, as a long read. Throws DbError.
void JournalMovements(const AppState& st, const SqlText::Where& w, const QString& step, std::vector<Movement>& moves);
// The statement both run.
QString JournalMovementsText(const SqlText::Where& w);

// Every product's journal lines of a period (w names no product) in
// JournalMovements' order, read by the journal's date index without a sort
// (the order the rows come in is not relied on) and put in product order here: by the product's index each line and its
// header are a seek apart, and the file's sort of a year's lines spills to disk. Throws DbError.
std::vector<Movement> PeriodMovements(const AppState& st, const SqlText::Where& w, const QString& step);
// The statement it runs.
QString PeriodMovementsText(const SqlText::Where& w);
// The lines of these products (ascending ids) out of PeriodMovements' list,
// into out (cleared first).
void MovementsOf(const std::vector<Movement>& all, const QList<long long>& prdIds, std::vector<Movement>& out);
// The journal lines of a list's pieces. The first page's piece reads its
// products' lines by their index. A later piece, or the whole run, takes them
// out of one read of the period's lines, kept for the pieces after it, when
// the products it and the pieces after it still need hold a large enough
// share of the journal's lines (as the kept positions count them, once a list);
// else by their index too. The period's lines are let go once every product
// has had its own.
class PieceLines {
public:
    // byIndex(ids, out): the lines of these products (ascending ids) into out
    // (cleared first) by their index; period(): the period's lines
    // (PeriodMovements). prdIds: every product of the list, ascending.
    using ByIndex = std::function<void(const QList<long long>&, std::vector<Movement>&)>;
    using Period = std::function<std::vector<Movement>()>;
    PieceLines(const AppState& st, const QList<long long>& prdIds, ByIndex byIndex, Period period);
    // The lines of a piece's products (ascending ids) into out (cleared
    // first). late: a piece made after the first page. Throws DbError.
    void take(const QList<long long>& ids, bool late, std::vector<Movement>& out);
    bool held() const { return m_all.has_value(); }
    // How often the period's lines were read.
    int periodReads() const { return m_periodReads; }

private:
    bool periodPays(const QList<long long>& ids);

    const AppState& m_st;
    ByIndex m_byIndex;
    Period m_period;
    QList<long long> m_ids;
    QSet<long long> m_left;                              // the products not made yet
    std::optional<QHash<long long, qsizetype>> m_lines;  // the journal's lines of the list's products
    qsizetype m_allLines = 0;                            // and of every product
    std::optional<std::vector<Movement>> m_all;
    int m_periodReads = 0;
};
// Whether products holding `lines` of the journal's `all` lines read theirs
// out of one read of the period's lines rather than by their index.
bool PeriodPays(qsizetype lines, qsizetype all);

// The inward and outward document kinds of the application state.
struct Directions {
    QSet<int> inward;
    QSet<int> outward;
    static Directions of(const AppState& st);
};

// A line's party: "Excess of Stock" and "Shortage of Stock" for those kinds
// of document, else the name.
QString PartyOf(const QString& docType, const QString& name);

// The opening line of a ledger on its from date.
Line OpeningLine(const QDate& frDate, double opQty, double rate, const QString& party);

// One product's movements after its opening balance, in the unit (0: the
// base quantities and rates as read; else each line converted): receipts of
// the inward kinds, issues of the outward kinds, the running balance; a line
// of any other kind moves nothing. party names each line from its type code.
// The lines follow those of before (an opening line).
QList<Line> Running(std::span<const Movement> moves, double opQty, int unitId, const Directions& dir,
                    StockQuery::Converter& conv,
                    const std::function<QString(const Movement&, const QString& docType)>& party,
                    QList<Line> before = {});

struct Ledger {
    long long prdId = 0;
    QString prdName;
    int unitId = 0;
    double opQty = 0;
    QString subGroup;  // the product's sub group and main group, trimmed and upper-cased
    QString mainGroup;
    QString unitName;  // the short name of the report unit (of the base unit for 0)
    int baseUnit = 0;
    QList<Line> lines;  // the opening line first, when the opening is not 0
};

// The ledgers of the products without their lines, in product id order:
// name, groups, report unit for the unit choice and its short name. Products
// not in the company's master are absent. Throws DbError.
QList<Ledger> Heads(const AppState& st, const QList<long long>& prdIds, int unitChoice);

// The rate of the product's first opening-stock row (kinds 84, 85, 98, 99)
// in the unit: BasRate for unit 0, else its Rate converted and rounded to
// two decimals; 0 without a row. Throws DbError.
double OpStkRate(const AppState& st, long long prdId, int unitId);
// The same for the products of units at once, each in its unit there;
// products without an opening row are absent. converterOf gives the converter
// of a product that needs one. Throws DbError.
QHash<long long, double> OpStkRates(const AppState& st, const QHash<long long, int>& units,
                                    const std::function<StockQuery::Converter(long long)>& converterOf);

// Reads the ledger. A product that is not in the master gives no lines.
// Throws DbError.
Ledger Build(const AppState& st, const Choice& c);

// The ledgers of the products (c.prdId is not read), in product id order,
// from one pass over the journal. A product with neither an opening nor a
// line in the range gives no ledger. Throws DbError.
QList<Ledger> BuildMany(const AppState& st, const Choice& c, const QList<long long>& prdIds);

// The ledgers of many products made a few at a time: what every piece
// shares (the heads, openings, opening rates and conversions) read once,
// each piece's journal lines by one query over its own products, so the
// first ledgers need not wait for the whole journal.
class Pieces {
public:
    // Throws DbError.
    Pieces(const AppState& st, const Choice& c, const QList<long long>& prdIds);
    ~Pieces();
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    // The products' heads in product id order (Heads()).
    const QList<Ledger>& heads() const;
    // The ledgers of these heads, in their order; a product with neither an
    // opening nor a line in the range gives none (but a lone product does).
    // late: a piece made after the first page was shown, which may take its
    // lines from one read of the range's lines (PieceLines). Throws DbError.
    QList<Ledger> build(const QList<Ledger>& heads, bool late = false);
    // How often the period's lines were read.
    int periodReads() const;

private:
    struct Shared;
    std::unique_ptr<Shared> d;
};

// StkLdgr and the rows of a ledger in its column order.
const ReportRun::Table& Table();
QList<QVariantList> Rows(const Ledger& ledger);

// Every column of StkLdgr, as the ledgers by product group fill it: names
// upper-cased, groups, header ids, kinds, units.
const ReportRun::Table& GroupedTable();
QList<QVariantList> GroupedRows(const QList<Ledger>& ledgers);
// What a ledger's rows of GroupedTable() share, as they are stored.
struct GroupedHead {
    GroupedHead() = default;
    explicit GroupedHead(const Ledger& led);
    QVariant prdId, prdName, subGroup, mainGroup, unit;
};
// A line's value in column `column` of GroupedTable(), as it is stored.
QVariant GroupedValue(const GroupedHead& head, const Line& l, int column);

}  // namespace StockLedger

// Moved as bytes when a list grows: a year's ledgers hold a line per journal line.
Q_DECLARE_TYPEINFO(StockLedger::Line, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(StockLedger::Ledger, Q_RELOCATABLE_TYPE);
