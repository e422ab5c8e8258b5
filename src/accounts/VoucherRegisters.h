// The voucher registers (journal vouchers, debit notes, credit notes), the
// day book and the income and expense summaries: runs of the work table
// JVTempReg. The registers differ only by their voucher kinds, so one fill
// serves them all from a table of members; each run is read from the
// vouchers in one joined query and written in one transaction.
#pragma once

#include "core/AppState.h"
#include "core/BulkInsert.h"
#include "printing/ReportBuilder.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace VoucherRegisters {

enum class Kind { Journal, DebitNote, CreditNote, DayBook };

// What a register window is: its caption, kinds, report file and title.
struct Member {
    Kind kind;
    QString window;
    QString caption;
    QStringList docIds;  // empty: every kind (the day book)
    QString report;      // the report file without ".rpt"
    QString title;       // RptTitle's opening words
    QString fillLabel;   // the error box of the fill
};
const Member& MemberOf(Kind kind);

struct Ask {
    Kind kind = Kind::Journal;
    QDate from;
    QDate to;
    bool byPrefix = false;  // the day book's "Filter on Prefix"
    QString prefix;
};

// One JVTempReg row. The registers leave the other side's amount and the
// date and number of a line row empty (null); the day book fills them.
struct Row {
    int SrNo = 0;
    long long File1Id = 0;
    int DocId = 0;
    QDate DocDate;
    QString DocNo;
    QString Particuler;
    QString DocRmk;
    QVariant DrAmt;
    QVariant CrAmt;
    QVariant OpAmt;
};

// The statement that lists the vouchers of an ask, with its values.
struct ListingQuery {
    QString sql;
    QVariantList params;
};
// headersAlone: the vouchers' columns alone, without their lines.
ListingQuery listingQuery(const AppState& st, const Ask& ask, bool headersAlone = false);

struct Run {
    long long runId = 0;  // 0: nothing was written
    int vouchers = 0;     // vouchers listed
    // The vouchers found without lines: a register stops at the first (its
    // rows up to there are kept); the day book lists each header and goes on.
    QList<long long> withoutLines;
};

// The rows of a register's or the day book's vouchers, kept compact: each
// voucher's number, date and narration once, each row its voucher, account
// and amount. A row's values (in the order of RunFields) are made when they
// are asked for, by the rules of the run: a voucher's header row, then its
// lines on the other side.
struct ListedVoucher {
    long long file1Id = 0;
    QDate date;
    QString number;      // the header row's
    QString lineNumber;  // the day book's line rows'
    QString rmk;
    int srNo = 0;
    int docId = 0;
    char side = 0;  // '1' debit, '2' credit
};
struct ListedRow {
    qint32 voucher = 0;
    bool header = false;
    long long actId = 0;
    double amount = 0;
};

}  // namespace VoucherRegisters

// A year's day book is a million rows: they grow by moving memory.
Q_DECLARE_TYPEINFO(VoucherRegisters::ListedVoucher, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(VoucherRegisters::ListedRow, Q_PRIMITIVE_TYPE);

namespace VoucherRegisters {

class Listing : public ReportBuilder::RowSource {
public:
    Listing(Kind kind, QHash<long long, QString> names);
    qsizetype size() const override { return m_rows.size(); }
    QVariant value(qsizetype row, int field) const override;
    void values(qsizetype row, const QList<int>& fields, QVariantList& out) const override;
    void typed(qsizetype row, int field, Typed& out) const override;
    // An amount or a number as value() gives it, without a QVariant.
    std::optional<double> number(qsizetype row, int field) const override;
    // The row's values as the run's columns after its run and row numbers.
    void put(qsizetype row, BulkInsert::Values& values) const;
    // Appends the rows of the live vouchers of the ask of the open company
    // and year, by date, prefix, number and id, the day book's numbered on
    // from the rows before. One query. A register stops at its first
    // voucher without lines (its rows up to there are kept). Throws DbError.
    void read(AppState& st, const Ask& ask);
    // The vouchers listed so far and those found without lines.
    const Run& run() const { return m_run; }

private:
    static constexpr int kRunColumns = 10;
    // Gives put the field's value typed (nullptr for Null).
    template <typename Put>
    void field(qsizetype row, int field, Put&& put) const;
    Kind m_kind;
    QHash<long long, QString> m_names;
    QList<ListedVoucher> m_vouchers;
    QList<ListedRow> m_rows;
    Run m_run;
    bool m_stopped = false;
};

// Deletes lastRunId's rows and writes the ask's run in one transaction; a
// period without vouchers writes nothing (runId 0). Throws DbError.
Run Fill(AppState& st, const Ask& ask, long long lastRunId);

// The day book read a few days at a time, in the order it is shown: each
// read is one query over the next days of the ask, so the first page's rows
// exist long before the year's. The rows and messages are those of Fill.
class DayBookReader {
public:
    DayBookReader(AppState& st, const Ask& ask);
    // Reads the rows of the next days, at least `rows` of them unless the
    // period ends first; false when nothing remains. Throws DbError.
    bool next(qsizetype rows);
    bool atEnd() const { return m_next > m_ask.to; }
    // The rows read so far, which grow with next().
    std::shared_ptr<const Listing> rows() const { return m_rows; }
    // The vouchers listed so far and those found without lines.
    const Run& run() const { return m_rows->run(); }

private:
    AppState& m_st;
    Ask m_ask;
    std::shared_ptr<Listing> m_rows;
    QDate m_next;
    qint64 m_days = 1;
};

// The run table's columns as a report names them ("JVTempReg.SrNo" ...) and a
// row's values in that order, as the run holds them.
const QStringList& RunFields();
void AppendValues(const Row& r, QVariantList& values);

// Writes rows as a new run after deleting lastRunId's; gives its id.
long long WriteRun(Connection& datWk, long long lastRunId, const QList<Row>& rows);
void DeleteRun(Connection& datWk, long long runId);
// The rows of a run in the order written.
QList<Row> ReadRun(Connection& datWk, long long runId);

// The income and expense summaries: per account of the group type, its
// opening amounts dated in the period and the totals of the period's
// payment vouchers it heads.
enum class Summary { Income, Expense };
struct SummaryRun {
    long long runId = 0;
    bool found = false;       // an opening amount or a voucher in the period
    bool noAccounts = false;  // the company has no account of the type
    bool missingLines = false;
};
SummaryRun FillSummary(AppState& st, Summary which, const QDate& from, const QDate& to, long long lastRunId);

}  // namespace VoucherRegisters

Q_DECLARE_TYPEINFO(VoucherRegisters::Row, Q_RELOCATABLE_TYPE);
