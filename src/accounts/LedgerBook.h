// The ledger of one account over a period as rows of the work table ActLedg:
// the opening row from the balance engine's balance before the period, then
// one row per voucher (or a header with one inner row per line), the running
// balance moved by the account's own postings. The ledger window, its screen,
// its text print and its report files all read these rows.
#pragma once

#include "core/ActBal.h"
#include "core/AppState.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace LedgerBook {

// One ActLedg row (the run id and row number are given when it is written).
struct Row {
    int PageNo = 1;
    QDate DocDate;  // null on inner rows
    QString DocNo;
    QString DocType;
    QString DocIND;
    QString Particulars;
    double InnerCol = 0;
    QString Narration;
    QString ChNo;
    QString ChBank;
    double DrAmt = 0;
    double CrAmt = 0;
    double BalAmt = 0;
    long long TrnId = 0;
    int DocId = 0;
    int MdlId = 0;
    QVariant DocPref;     // null on a group's first inner row
    QVariant DocNoRpt;    // likewise
    long long RowNo = 0;  // as read back
};

// Which book the rows are for. The bank book leaves the report's number
// columns (DocPref, DocNoRpt) empty, tells a voucher row's narration and
// cheque from its header alone, and gives the remark and cheque of a group
// on its first inner row only.
enum class Book { Ledger, Bank };

struct Ask {
    long long actId = 0;
    QDate from;
    QDate to;
    long long costId = 0;  // 0: every cost centre
    Book book = Book::Ledger;
};

// The rows of a ledger: the opening row, then the postings (in the order
// the engine gives them) voucher by voucher. Names are the accounts' names
// by id. Pure: no database.
QList<Row> Rows(const Ask& ask, double opening, const QList<ActBal::Posting>& postings,
                const QHash<long long, QString>& names);

// An amount as the books show it plainly: rounded to two decimals, without
// trailing zeros ("1500", "12.5").
QString PlainAmount(double value);

// Every account name of the company, by id (gcnMst). Throws DbError.
QHash<long long, QString> AccountNames(Connection& mst, int newId);

// The company's accounts whose group is of the type ("CASH", "BANK") by
// name, and the one whose code (ActUsrCode1) or name is the text (trimmed,
// any case; 0 when none). Throws DbError.
QList<QPair<long long, QString>> AccountsOfType(Connection& mst, int newId, const QString& groupType);
enum class Key { Code, Name };
long long FindAccountOfType(Connection& mst, int newId, const QString& groupType, Key key, const QString& text);
// The account's address line and office phone as the printed ledger heads
// them, blank-separated; empty unless all four are stored.
QString PrintAddress(Connection& mst, long long actId);

using Progress = std::function<void(int done, int total)>;

// The rows of the ledger as ProsLedg writes them, nothing written: the
// opening from the balance engine, the period's postings in one query, the
// names read once. Throws DbError.
QList<Row> Build(AppState& st, const Ask& ask);

// The rows of the ledger made as a screen asks for them, the rows Build
// makes in its order: first the opening and the period's first days (a
// thirty-second of it, read through those days' vouchers), then the rest
// of the period in one read. The preview shows the first page before the
// year is read. Throws DbError.
class Growing {
public:
    Growing(AppState& st, const Ask& ask);
    Growing(const Growing&) = delete;
    Growing& operator=(const Growing&) = delete;
    ~Growing();

    // Makes the next part's rows; false once the ledger is whole. A part
    // that fails leaves the ledger broken: its rows so far stay, no more come.
    bool more();
    bool whole() const { return m_part == Part::Whole; }
    bool broken() const { return m_part == Part::Broken; }
    // The rows made so far, the rows of the first days first.
    const QList<Row>& rows() const { return m_rows; }
    // The last day of the first part.
    static QDate FirstPartEnd(const QDate& from, const QDate& to);

private:
    enum class Part { First, Rest, Whole, Broken };
    struct Making;
    AppState& m_st;
    Ask m_ask;
    Part m_part = Part::First;
    QList<Row> m_rows;
    std::unique_ptr<Making> m_making;
};

// Builds the ledger and writes it as a new run, in one transaction that
// first deletes the rows of lastRunId; gives the new run id. The run id and
// row numbers are taken under the work database's write lock, so two
// workstations never share a run. Throws DbError; a failed run writes
// nothing.
// The rows written are given in built when asked, for a book that shows or
// prints its own run without reading it back.
long long ProsLedg(AppState& st, const Ask& ask, long long lastRunId, const Progress& progress = {},
                   QList<Row>* built = nullptr);

// When a set reads the postings of all its accounts: when another account
// than the first is first asked for, the first account's read by its own
// ids at once, so that its ledger comes out without the whole period's
// being read (for a book that sends each ledger as it is made); or all at
// once (for one that waits for the last), which reads the first account's
// postings once only.
enum class Reads { FirstEarly, AllAtOnce };

// The ledgers of many accounts for the period, cost centre and book of the
// ask (its account is not read): the openings from one grouped query of the
// balance engine and the names, read at once; the postings of all the
// accounts from one read (ActBal::PostingStore) when reads says. Each
// account's rows are made when asked for, as ProsLedg builds them, so that a
// book of every account never holds the rows of all of them. Throws
// DbError.
class LedgerSet {
public:
    LedgerSet(AppState& st, const QList<long long>& actIds, const Ask& ask, Reads reads = Reads::FirstEarly);
    LedgerSet(const LedgerSet&) = delete;
    LedgerSet& operator=(const LedgerSet&) = delete;
    ~LedgerSet();

    qsizetype size() const { return m_actIds.size(); }
    // The rows of the i-th account given, in place of what rows held (its
    // memory kept for them: a book of every account makes one ledger after
    // another in one list). Read early, the first call for another account
    // than the first reads every account's postings. Throws DbError.
    void rows(qsizetype i, QList<Row>& rows);

private:
    struct Shared;
    // Every account's postings, read into m_all.
    void readAll();
    // The store holding the i-th account's postings, read now if need be.
    const ActBal::PostingStore& postingsOf(qsizetype i);

    AppState& m_st;
    QList<long long> m_actIds;
    Ask m_ask;
    QHash<long long, double> m_openings;
    // The first account's postings alone until every account's are read.
    std::unique_ptr<ActBal::PostingStore> m_first;
    std::unique_ptr<ActBal::PostingStore> m_all;
    std::unique_ptr<Shared> m_shared;
};

// The ledgers of the accounts, in the order given, as LedgerSet makes them.
// Throws DbError.
QList<QList<Row>> Ledgers(AppState& st, const QList<long long>& actIds, const Ask& ask);

// Writes rows as a new run (after deleting lastRunId's); gives its id.
long long WriteRun(Connection& datWk, long long lastRunId, const QList<Row>& rows);
// Writes each list of rows as a run of its own, in one transaction that
// first deletes lastRunId's rows; gives their ids, in order and consecutive.
QList<long long> WriteRuns(Connection& datWk, long long lastRunId, const QList<QList<Row>>& runs);

// Deletes the rows of a run in one transaction. Throws DbError.
void DeleteRun(Connection& datWk, long long runId);
// Deletes the runs from firstRunId to lastRunId, both included, in one
// transaction. Throws DbError.
void DeleteRuns(Connection& datWk, long long firstRunId, long long lastRunId);

// The rows of a run in the order written. Throws DbError.
QList<Row> ReadRun(Connection& datWk, long long runId);
// At most count rows of a run written after the row numbered afterRowNo, in
// the order written, so that a screen shows the first rows at once. Throws
// DbError.
QList<Row> ReadRunPart(Connection& datWk, long long runId, long long afterRowNo, int count);

}  // namespace LedgerBook

// Lists of rows grow by moving memory, not by copying every row.
Q_DECLARE_TYPEINFO(LedgerBook::Row, Q_RELOCATABLE_TYPE);
