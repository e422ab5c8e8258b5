// The cash book: a ledger run of a cash account (LedgerBook) read day by day
// or month by month, with a closing balance carried forward and brought
// forward between days or months, and its 80-column text print. The screen
// and the prints walk the same breaks.
#pragma once

#include "accounts/LedgerBook.h"
#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <limits>

namespace CashBook {

enum class Breaks { Daily, Monthly };

// One step of a reading: a row of the run, or a balance line between days or
// months (closing, the blank separator, opening) or at the end (closing).
struct Entry {
    enum Kind { Row, Closing, Separator, Opening } kind = Row;
    int row = -1;        // index of the run's row (Row)
    double balance = 0;  // carried balance, debit positive (Closing, Opening)
};

// The reading of the rows in the order written: a break before a dated row
// whose day (or month) differs from the previous dated row's, never before
// the first voucher row; a closing line at the end. The balance carried is
// that of the last dated row before the break, the opening row carrying the
// opening balance.
QList<Entry> Read(const QList<LedgerBook::Row>& rows, Breaks breaks);

// The same reading of rows that come a part at a time (a ledger made as its
// screen shows it): the entries of the rows added so far, the closing line
// once closed.
class Reading {
public:
    explicit Reading(Breaks breaks) : m_breaks(breaks) {}
    // Reads the rows from the first not read yet to the end of rows, which
    // holds those read before in front.
    void add(const QList<LedgerBook::Row>& rows);
    // The closing line at the end.
    void close();
    const QList<Entry>& entries() const { return m_entries; }

private:
    Breaks m_breaks;
    QList<Entry> m_entries;
    int m_read = 0;
    qint64 m_previous = std::numeric_limits<qint64>::min();
    double m_carried = 0;
};

// The texts of a closing or opening line's debit and credit cells: a closing
// line shows the balance on the side opposite to its own (a debit balance of
// 1500 as "1500.00 Cr" in the credit cell), an opening line on its own side;
// amounts with two decimals when fixed, else as plain numbers.
struct BalanceCells {
    QString debit;
    QString credit;
};
BalanceCells Cells(const Entry& e, bool fixedDecimals);

struct Heading {
    QString accountName;
    QDate from;
    QDate to;
    Breaks breaks = Breaks::Daily;
};
// The text print from the first page (every row is on page 1, so a first
// page above 1 gives ""); CR LF line ends, control characters 14, 15, 18.
QString Print(const AppState& st, const QList<LedgerBook::Row>& rows, const Heading& heading, int firstPage = 1);

}  // namespace CashBook
