// The bill-wise tax register: the sales or purchase bills of a period, one
// row each, with their taxable values and taxes split by tax type and by the
// four VAT rates of the column choice, and a totals row. One query over the
// lines of the period, walked once; the names of the parties are read after
// the walk in a few grouped look-ups.
#pragma once

#include "core/AppState.h"
#include "tax/TaxDetails.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace TaxRegister {

struct Params {
    QDate FrDate, ToDate;
    int intOptType = 0;        // 1 Sales ... 7 Sales Manufacturing
    long long lngPartyId = 0;  // 0: all parties
    QString strPartyName;
    int lngRGRpt = 0;  // 1: the excise RG-1 form of the sales register
    int abChoice = 0;  // with the A/B switch on: 0 "A", 1 "B", 2 "A && B"
};

struct Column {
    QString key;
    QString caption;
    double width = 0;    // twips
    int alignment = 0;   // 0 left, 1 right, 2 centre
    QString subHeading;  // the cell of the heading row
    bool amount = false;
};

// The name of a transaction kind; "" for a value outside 1 to 7.
QString KindName(int intOptType);
// "Tax Summery Report of Sales Of <party> From :- 01-Apr-2026  TO :- ..." or
// the RG-1 heading.
QString Heading(const Params& p);
// The document kinds of a transaction kind.
QList<int> DocIds(const Params& p, int abSplit);

// The columns the choice shows, after the hidden "Sr.No." column.
QList<Column> Columns(const TaxDetails::Row& choice, const Params& p, int intLocalLevies);

// The bills' rows: a bill's cells are made when its row is read, so a year's
// register keeps its amounts and a window makes the texts of the rows it
// shows.
class Rows {
public:
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Serial number, then the cells.
    QStringList at(qsizetype i) const;
    QStringList operator[](qsizetype i) const { return at(i); }

    class const_iterator {
    public:
        const_iterator(const Rows* rows, qsizetype i) : m_rows(rows), m_i(i) {}
        QStringList operator*() const { return m_rows->at(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const Rows* m_rows;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    struct Data;
    std::shared_ptr<const Data> d;
};

struct Result {
    QList<Column> columns;   // "Sr.No." first
    QStringList headingRow;  // " " then the sub-headings
    Rows rows;               // one per bill
    QStringList totals;      // "Total", then " " or the amount totals
    int bills = 0;
};

// Progress of the walk: bills read of the bills counted.
using Progress = std::function<void(long long done, long long total)>;

// The register read in two parts, so that a window shows the first bills
// while the rest are read: the first bills, then the rest and the totals.
// Throws DbError.
class Walk {
public:
    // The choice must exist (TaxDetails has a row).
    Walk(AppState& st, const Params& p, const TaxDetails::Row& choice, const Progress& progress = {});
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Reads at most `bills` bills, in the rows' order.
    void first(qsizetype bills);
    // Reads the bills left; the totals follow.
    void rest();
    // Every bill read and the totals made.
    bool complete() const;
    // The columns and heading row, the rows read so far, the totals once complete.
    const Result& result() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The register of the period. The choice must exist (TaxDetails has a row).
Result Run(AppState& st, const Params& p, const TaxDetails::Row& choice, const Progress& progress = {});

// The RG-1 column choice: party, excise, cesses and total quantity only.
TaxDetails::Row Rg1Choice();

}  // namespace TaxRegister
