// Stock movement of the products of chosen sub groups: opening stock before
// a start date, receipts and issues of chosen document types in the period,
// closing stock at its end, and optionally a rate and the sales. Every figure
// comes from one pass over the journal for all products (positions, each
// movement) and one query per rate source, so a run costs the same few
// queries whatever the number of products; it is written as a run of StkMnt,
// which the movement list and the report files read.
#pragma once

#include "core/AppState.h"
#include "stock/StockMath.h"
#include "core/ReportRun.h"
#include "stock/StockValuation.h"

#include <QDate>
#include <QList>
#include <QString>

namespace StockMovement {

using StockMath::Compare;
using StockMath::StockFilter;
enum class MoveFilter { Moved = 0, NonMoving, All };

struct Choice {
    QDate frDate;
    QDate toDate;
    QList<long long> subGroups;  // none: an empty run
    long long sourceId = 0;      // the supplier of PrdSource; 0 every product
    int gdnId = 0;               // 0: every godown
    int unitChoice = 0;          // 0 base, 1 second, 2 third unit
    int mode = 0;                // 0 billed plus free, 1 billed only, 2 free only
    // Receipt and issue types as the transaction options leave them: "IN",
    // "OUT", quoted type codes, or empty for none.
    QString inTypes = QStringLiteral("IN");
    QString outTypes = QStringLiteral("OUT");
    StockFilter stock = StockFilter::All;
    Compare compare = Compare::Equal;
    double quantity = 0;
    MoveFilter moves = MoveFilter::All;
    bool withRate = false;
    StockValuation::Basis basis = StockValuation::Basis::LastPurchase;
    bool salesQty = false;
    // Diagnostic centre: receipts and opening at the main godown, issues at
    // the lab godown, closing over every godown.
    bool diagnostic = false;
    int mainGdnId = 0;
    int labGdnId = 0;
};

struct Row {
    long long prdId = 0;
    QString prdName;  // upper-cased, trimmed
    QString subGroup;
    QString mainGroup;
    QString unit;
    double opQty = 0;
    double rctQty = 0;
    double isuQty = 0;
    double clStk = 0;
    double salQty = 0;
    double salRate = 0;
    double rate = 0;
};

// "IN" and "OUT" when the options chose no type at all; else as they are.
std::pair<QString, QString> TransactionTypes(const QString& inTypes, const QString& outTypes);

// Whether a closing stock passes the closing-stock filter.
bool PassesStock(const Choice& c, double closing);

// The company's suppliers named in PrdSource, by name; one by its name
// (trimmed, any case) that supplies at least one product, 0 when none.
// Throw DbError.
QList<QPair<long long, QString>> Sources(const AppState& st);
long long SourceByName(const AppState& st, const QString& name);
// The products the supplier supplies, by id. Throws DbError.
QList<long long> SourceProducts(const AppState& st, long long sourceId);

// One row per product that passes the filters, in product name order.
// Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

// The closing value: the closing stock at the rate, 0 for no stock or less.
double Value(double clStk, double rate);
double Value(const Row& r);

const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);
// The rows of a run, by main group, sub group and product name.
QList<Row> ReadRun(Connection& datWk, long long runId);

}  // namespace StockMovement
