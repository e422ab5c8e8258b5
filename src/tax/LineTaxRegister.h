// The line-wise tax register: one row per document line of a period and kind,
// with the columns switched on in TaxDetails, the bill's footer values and net
// amount on its first line, and a totals row. Computed from one query over the
// lines joined to their headers, with the masters read once per run.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace LineTaxRegister {

// What the opener hands over.
struct Params {
    QDate FrDate;
    QDate ToDate;
    int intOptType = 1;  // 1 sales, 2 purchases, 3 sales returns, 4 purchase returns, 5 cash memos,
                         // 6 manufacturing purchases, 7 manufacturing sales
    long long lngPartyId = 0;
    QString strPartyName;
};

// --- Column layout, shared with the detail register.

enum class Register { LineWise, Detail, Summary };

struct ColumnKey {
    QString key;  // the flag column of TaxDetails
    QString heading;
    int width = 0;  // twips
    int align = 0;  // 0 left, 1 right, 2 centre
    QString sub;    // the sub-heading row's cell
    bool bold = false;
    bool amount = false;  // a number shown as an amount
    bool detailOnly = false;
};

// The keys of the line-wise and detail registers, in column order.
const QList<ColumnKey>& Catalogue();
// The keys of the summary register, in column order: per-bill totals and
// tax buckets.
const QList<ColumnKey>& SummaryCatalogue();
const QList<ColumnKey>& CatalogueOf(Register reg);

// The one row of TaxDetails: a key is on when its flag is exactly 1.
struct Flags {
    bool hasRow = false;
    QHash<QString, int> values;  // by lower-cased column name
    bool on(const QString& key) const { return values.value(key.toLower()) == 1; }
};
// Throws DbError.
Flags ReadTaxDetails(Connection& year);

struct Layout {
    QList<LvwColumn> columns;       // "Sr.No." (hidden), then one per shown key
    QList<int> keys;                // index in the register's catalogue of each shown key, in column order
    QHash<QString, int> intColPos;  // list column (1-based) of each shown key
    int colPos(const QString& key) const { return intColPos.value(key); }
};
Layout Designng(const Flags& flags, Register reg, int intOptType, int chargeCols);

// --- Rows.

struct Row {
    QString text;  // the hidden first column
    QStringList cells;
    QList<int> boldColumns;  // list columns (1-based) shown bold
    bool bold = false;       // the whole row
};

// Row 1 of the list: each shown key's sub-heading, bold where the catalogue
// says so.
Row SubHeadingRow(const Layout& layout, Register reg);

// Id and name pairs of a two-column query, read once for a run. Throws DbError.
QHash<long long, QString> ReadNames(Connection& cn, const QString& sql, const QString& label);

// The parties' local and central sales-tax numbers (ActDet), by account.
struct TaxNos {
    QString lst, cst;
};
QHash<long long, TaxNos> ReadTaxNos(Connection& mst, const QString& label);

struct Settings {
    int LineTaxMode = 0;
    int ChargeCols = 0;
};
// Positions 25 and 45 of the company's NewRes1. Throws DbError.
Settings GetSetting(AppState& st);

// The kind's title, with " Of " and the party when one is chosen.
QString Title(const Params& p);
// The heading above the list.
QString Heading(const Params& p);
// The register text of a tax type code; "" for any other code.
QString TaxTypeText(const QString& code);

// A run's rows kept compact: each line's amounts and the ids and bill its
// texts come from, the cells made when a row is read. Row 0 is the
// sub-heading row, the last the totals row.
class Rows {
public:
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    Row at(qsizetype i) const;
    Row operator[](qsizetype i) const { return at(i); }
    Row front() const { return at(0); }
    Row back() const { return at(size() - 1); }

    struct Data;
    std::shared_ptr<const Data> d;
};

struct Result {
    bool hasColumns = false;  // false: TaxDetails has no row, nothing else was read
    Layout layout;
    Rows rows;  // the sub-heading row, one row per line, the totals row
    int lines = 0;
};

// A run read a bill at a time, so a window shows its first lines while the
// rest are read: the masters and the line count at once, then the lines.
// Throws DbError.
class Walk {
public:
    // Read in pages (a window) or whole at once (a run, which then need not
    // hold the server's rows on this side).
    enum class Pace { Pages, Whole };
    // On the server a walk in pages reads serverPage lines at a time (0: the
    // window's pages).
    Walk(AppState& st, const Params& p, const std::function<void(int, int)>& progress = {}, Pace pace = Pace::Pages,
         int serverPage = 0);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    bool hasColumns() const;  // false: TaxDetails has no row, nothing else was read
    const Layout& layout() const;
    // Appends the rows of at least `lines` more lines, whole bills at a time:
    // the sub-heading row before the first, the totals row after the last.
    // False once the totals row is out.
    bool next(QList<Row>& rows, qsizetype lines);
    int lines() const;  // walked so far
    // Walks every line of a walk not yet paged and keeps them compact.
    Rows rest();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Everything the window shows. progress(done, total) is called as lines are
// walked. Throws DbError.
Result Run(AppState& st, const Params& p, const std::function<void(int, int)>& progress = {});

}  // namespace LineTaxRegister
