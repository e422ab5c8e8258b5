// One customer's counter slip made into a cash bill (DocId 93): its header
// and lines, stock journal, batch movements, cash voucher, its open item
// when the party account settles bills, document links, the patient row's
// link, and the slip's billed mark, all committed
// together or not at all. The slip is taken under the work database's write
// lock and the bill numbered under the year's, so two counters finalising at
// once never take the same slip or the same number.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"
#include "counter/CounterSlips.h"
#include "trade/DocChecks.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace CounterBill {

inline constexpr int kDocId = 93;
// SP.RemvTime of a bill the counter writes: the sales window writes a number
// there, so the repairs can tell the counter's bills apart.
inline const QString kSavedMark = QStringLiteral("00:00");

struct Input {
    QDate date;                       // the counter date, inside the year
    long long salCntId = 0;           // the slip
    long long custNo = 0;             // its customer number, for the messages
    QList<CounterSlips::Line> lines;  // in grid order; SrNo is the running number
    CounterSlips::Footer footer;
    QString narration;
    QString patName;
    QString drName;
    long long drActId = 0;
    // Points a test may stop at (by throwing DbError).
    enum class Probe { SlipTaken, Numbered, LinesWritten, OpenItemWritten, BeforeCommit, BillCommitted };
    std::function<void(Probe)> probe;
    double gross() const;
    double net() const { return CounterSlips::Net(footer, gross()); }
};

// A check that refused: its box and the line to select (-1 none).
struct Refusal {
    Msg::Box box;
    int line = -1;
};
// What the checks read that the bill's save needs again: the first unit of
// each product of the lines checked. The save takes them only for lines of
// the same products; lines changed since are read afresh.
struct Checked {
    QList<long long> prdIds;  // the lines' products, in their order
    QHash<long long, int> firstUnits;
};
// The checks before a bill is written; nothing when it may go on. Fills
// checked, when given, for Finalise.
std::optional<Refusal> Validate(AppState& st, const Input& in, Checked* checked = nullptr);

// Repaired: the slip's bill stood already (the counter stopped between the
// bill's commit and the slip's); the slip is marked billed, no bill written.
// Short: a batch no longer holds what a line takes (another counter billed
// it since the checks); nothing written, the slip stays open.
enum class Status { Saved, Taken, Repaired, Short, Busy, Failed };
struct Result : DocChecks::SaveStatus<Status> {
    int line = -1;  // the short line
    long long spId = 0;
    long long docNo = 0;
    long long sf1Id = 0;
    long long file1Id = 0;
    double net = 0;  // the bill's net amount, as its print says it in words
};

using DocChecks::TitleMessage;
// The slip was billed at another counter meanwhile.
QString TakenText(long long custNo);

// Writes the bill under the save policy; a failure shows its box and leaves
// the slip open and no bill. On success sets gdtDocDate.
Result Finalise(AppState& st, const Input& in, const Checked* checked = nullptr);

// The bill and the slip live in two databases, committed one after the
// other: a counter stopped between the two leaves the bill standing and its
// slip open. These find such slips by the bill their patient row names.
struct Repaired {
    long long custNo = 0;
    long long docNo = 0;  // the bill that stood
    double net = 0;
};
QString RepairedText(long long custNo, long long docNo);
// Marks billed, with their bills' nets, the open slips of the date whose
// bills stand, in one transaction; what it marked. Throws DbError.
QList<Repaired> CloseBilledSlips(AppState& st, const QDate& date);

}  // namespace CounterBill
