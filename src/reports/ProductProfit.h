// Product-wise profit of the chosen sub groups over a period, as rows of the
// work table PrdPrft: every sale and purchase of the stock journal
// ("All Transactions"), or every sales line against a purchase rate
// ("Profit as per Sales"); and the ledger list of the rows with its group and
// product totals. Openings, lines, rates and names are read in a few queries
// for the whole run, whatever the number of products.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"
#include "printing/ReportBuilder.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace ProductProfit {

// The values are the document kinds the list window is handed.
enum class Mode { AllTransactions = 1, AsPerSales = 2 };
enum class RateBasis { LastPurchase, MasterPurchase, RevisedPurchase };
enum class Party { None, Customer, Doctor, Patient };

struct Choice {
    QDate frDate{};
    QDate toDate{};
    QList<long long> subGroupIds{};
    Mode mode = Mode::AsPerSales;
    RateBasis basis = RateBasis::RevisedPurchase;
    Party party = Party::None;
    long long custId = 0;  // Party::Customer
    QString name{};        // the doctor's or patient's name, as stored
};

// One row of PrdPrft. Under "Profit as per Sales" rate is the net selling
// rate and profit the cost rate per unit; under "All Transactions" rate is
// the line's rate and profit the signed value of the row.
struct Row {
    long long prdId = 0;
    QString prdName;  // trimmed and upper-cased, as the groups
    QString subGroup;
    QString mainGroup;
    QDate docDate;
    QString docNo;
    QString docType;
    QString partyName;
    double opQty = 0;
    QVariant clStk;  // null on a line of a kind that moves no stock
    QVariant rctQty;
    QVariant isuQty;
    double rate = 0;
    double profit = 0;
    long long trnId = 0;
    int docId = 0;
    int docUnitId = 0;
    QString unit;
};

// The purchase kinds of the rate look-ups and the sales kinds of the net rate.
const QList<int>& PurchaseKinds();
const QList<int>& SalesKinds();

// A document line as the net rate reads it, with its document's footer rates.
struct NetLine {
    double rate = 0, qty = 0, free = 0, disc1Val = 0, disc3Val = 0, exPUnit = 0;
    double discRate = 0, sTaxRate = 0, addOthRate = 0, lessOthRate = 0;
};
// The line's value after its own discounts and excise and the footer's
// discount, tax, add-other and less-other, each on the running total before
// it, per billed plus free unit; 0 when both quantities are 0.
double NetRate(const NetLine& l);

// The net rate of the product's line in the document spId (its last line
// there), or with spId 0 of its latest line of the kinds dated on or before
// the date; converted into the unit when the line's differs. With kind word
// "Pur" and no line, the value per unit of the product's first opening-stock
// row. Throws DbError.
double CalcNetRate(const AppState& st, const QDate& date, long long prdId, const QList<int>& kinds, long long spId,
                   const QString& kindWord, int unitId);

// The rows of the products of the chosen sub groups, product by product.
// Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

// The statement a later piece of the list reads its products' sales lines
// with (their bills come from a read of the year's bills made once).
QString PieceLinesText(const QList<long long>& prdIds, QVariantList& params);

// The statement the first piece reads its products' sales lines of the
// period with, each with its bill.
QString FirstPieceLinesText(const AppState& st, const Choice& c, const QList<long long>& prdIds, QVariantList& params);

// PrdPrft and its columns after the run and row ids.
const ReportRun::Table& Table();

// " Product wise profit  From : dd/MM/yyyy To : dd/MM/yyyy  ".
QString Heading(const QDate& frDate, const QDate& toDate);

// One row of the ledger list: thirteen cells and how it is drawn.
struct ListRow {
    enum class Kind {
        Blank,
        MainGroup,
        SubGroup,
        Product,
        Line,
        ProductTotal,
        SubGroupTotal,
        MainGroupTotal,
        TotalProfit
    };
    Kind kind = Kind::Line;
    QStringList cells;
    double profit = 0;  // the total's profit, on the closing row
};

// The ledger list, ordered by main group, sub group, product name and row,
// with group headings, product, sub-group and main-group totals and the
// closing total profit, made straight from the books a few products at a
// time in the order it is shown, so the first page waits only for its own
// products. Throws DbError.
class ListPages {
public:
    // firstPiece: the products made for the first page (0: by the mode);
    // later pieces grow.
    ListPages(const AppState& st, const Choice& c, qsizetype firstPiece = 0);
    ~ListPages();
    ListPages(const ListPages&) = delete;
    ListPages& operator=(const ListPages&) = delete;

    // Appends at least n more rows (fewer at the end, which closes with the
    // total profit); true while some remain. Throws DbError.
    bool more(qsizetype n, QList<ListRow>& out);
    bool done() const;
    // How often the pieces read the period's journal lines (all transactions).
    int periodReads() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The run's rows as the report files read them from PrdPrft, made a few
// products at a time in the report's order (main group, sub group, product,
// row) without writing the run: the preview shows its first page once its
// products are made. Throws DbError.
class RunRows : public ReportBuilder::RowSource {
public:
    RunRows(const AppState& st, const Choice& c);
    ~RunRows() override;
    RunRows(const RunRows&) = delete;
    RunRows& operator=(const RunRows&) = delete;

    // The run's columns as the report files name them ("PrdPrft.PrdId", ...).
    static const QStringList& Fields();
    // Makes at least n more rows (every row at once for the most a
    // qsizetype holds); false once every product is made. Throws DbError.
    bool more(qsizetype n);
    qsizetype size() const override;
    QVariant value(qsizetype row, int field) const override;
    void typed(qsizetype row, int field, Typed& out) const override;
    std::optional<double> number(qsizetype row, int field) const override;

private:
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace ProductProfit

// Moved as bytes when a list grows: a year's run holds a row per journal line.
Q_DECLARE_TYPEINFO(ProductProfit::Row, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ProductProfit::ListRow, Q_RELOCATABLE_TYPE);
