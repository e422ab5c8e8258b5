// The note list of a cash deposit: one row per note of the currency-note
// master (largest first) and a coins row, the count typed on each, the row
// amounts and their total. The deposit window shows and edits these rows.
#pragma once

#include "accounts/VoucherRecords.h"
#include "core/Connection.h"

#include <QChar>
#include <QList>
#include <QString>

namespace NoteGrid {

// The grid's columns.
enum Col { ColSr = 0, ColNote = 1, ColNos = 2, ColAmount = 3 };

struct Row {
    long long note = 0;  // face value; Voucher::kCoins for coins
    double nos = 0;      // how many notes; for coins the rupees
    bool typed = false;  // the count was typed in (coins then show as an amount)
    bool coins() const { return note == Voucher::kCoins; }
    double amount() const { return coins() ? nos : static_cast<double>(note) * nos; }
    QString noteText() const;
    QString nosText() const;
    QString amountText() const;
};

struct State {
    QList<Row> rows;

    // Every note of the master with a count of 0.
    void fill(const QList<long long>& notes);
    // The rows a saved deposit stored.
    void load(const QList<Voucher::Note>& stored);
    // Adds the notes of the master that no row shows, so a deposit shown
    // with its used notes only can take others.
    void complete(const QList<long long>& notes);

    // Whether the editor of the row's count takes the character: whole
    // numbers of notes, rupees and paise of coins.
    bool accepts(int row, QChar c) const;
    // The count typed into the row's editor (read by its leading number).
    void setNos(int row, const QString& typed);

    double total() const;
    // "#########0.00"; empty without rows.
    QString totalText() const;
    // The rows to store.
    QList<Voucher::Note> notes() const;
};

// The notes of the master, largest first (coins, -1, last). Throws DbError.
QList<long long> ReadNotes(Connection& mst);

}  // namespace NoteGrid
