// The stock ledger of every product of the chosen sub groups: the product
// groups the tree offers, the products of the checked sub groups, and the
// list of a run as the ledger list shows it, with group and product headings
// and the received and issued totals of each product, sub group and main
// group.
#pragma once

#include "core/AppState.h"
#include "stock/StockLedger.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace StockLedgerTree {

struct SubGroup {
    long long id = 0;
    QString name;
};

struct MainGroup {
    long long id = 0;
    QString name;
    QList<SubGroup> subGroups;
};

// The company's main groups by name, each with its sub groups by name. Sub
// groups without a main group of the company are left out. Throws DbError.
QList<MainGroup> Groups(const AppState& st);

// The company's products of the sub groups, by id. Throws DbError.
QList<long long> ProductsOf(const AppState& st, const QList<long long>& subGroupIds);

// The ledgers of the products of the sub groups (none for an empty list).
// Throws DbError.
QList<StockLedger::Ledger> Build(const AppState& st, const StockLedger::Choice& c, const QList<long long>& subGroupIds);

// " Stock Ledger  From : dd/MM/yyyy To : dd/MM/yyyy  " and the godown part,
// the dates in the format given.
QString Heading(const QDate& frDate, const QDate& toDate, int gdnId, const QString& gdnName,
                const QString& dateFormat = QStringLiteral("dd/MM/yyyy"));

// One row of the list: twelve cells and how it is drawn.
struct ListRow {
    enum class Kind { Blank, MainGroup, SubGroup, Product, Line, ProductTotal, SubGroupTotal, MainGroupTotal };
    Kind kind = Kind::Line;
    QStringList cells;
};

// The column captions, widths in twips and alignments (1 right) of the list.
struct Column {
    QString caption;
    int width = 0;
    int alignment = 0;
};
const QList<Column>& Columns();

// The list of run runId of StkLdgr, ordered by main group, sub group, product
// name and row, its dates in the format given. Throws DbError.
QList<ListRow> ListRows(Connection& datWk, long long runId, const QString& dateFormat = QStringLiteral("dd/MM/yyyy"));

// The same list made straight from the journal, a few products at a time in
// the order it is shown, so the first page waits only for its own products.
// nullsLast: the back end sorts a missing group last (the server), as
// ListRows of the run would. Throws DbError.
class ListPages {
public:
    // firstPiece: the most products made for the first page, fewer where
    // their lines fill it twice over; later pieces grow.
    ListPages(const AppState& st, const StockLedger::Choice& c, const QList<long long>& subGroupIds, bool nullsLast,
              const QString& dateFormat = QStringLiteral("dd/MM/yyyy"), qsizetype firstPiece = 8);
    ~ListPages();
    ListPages(const ListPages&) = delete;
    ListPages& operator=(const ListPages&) = delete;

    // Appends at least n more rows (fewer at the end); true while some
    // remain. Throws DbError.
    bool more(qsizetype n, QList<ListRow>& out);
    bool done() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The run's rows as the report reads them from StkLdgr (the columns of
// StockLedger::GroupedTable() and TempId), made a few products at a time in
// the report's order (ListRows' order) without writing the run: the preview
// shows its first page once its products are made. Throws DbError.
class RunRows {
public:
    RunRows(const AppState& st, const StockLedger::Choice& c, const QList<long long>& subGroupIds, bool nullsLast);
    ~RunRows();
    RunRows(const RunRows&) = delete;
    RunRows& operator=(const RunRows&) = delete;

    // The run's columns as the report files name them ("StkLdgr.PrdId", ...).
    static const QStringList& Fields();
    // Makes at least n more rows (every row at once for the most a
    // qsizetype holds); false once every product is made. Throws DbError.
    bool more(qsizetype n);
    qsizetype size() const;
    QVariant value(qsizetype row, int field) const;

private:
    struct State;
    std::unique_ptr<State> d;
};

}  // namespace StockLedgerTree

Q_DECLARE_TYPEINFO(StockLedgerTree::ListRow, Q_RELOCATABLE_TYPE);
