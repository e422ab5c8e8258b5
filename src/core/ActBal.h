// The account balance engine: every balance, ledger opening and trial-balance
// figure is worked out here from the opening balances (OpBal) and the
// vouchers (File1 headers and File2 lines, a line counting under its
// header's date and cost centre). Nothing is stored or cached; each request
// is one aggregate query, so the cost does not grow with the calls a report
// makes per voucher. Debits count positive.
#pragma once

#include "core/Connection.h"
#include "core/DocRef.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace ActBal {

// Which vouchers a balance counts by their date.
enum class Upto {
    Before,   // dated before the date ("OP")
    Through,  // dated on or before the date ("CL")
    All,      // every voucher of the year (any other kind)
};
// "OP" and "CL" in any case; anything else counts every voucher.
Upto UptoOf(const QString& kind);

// The books asked about: company, year, the live status of the rows, and the
// cost centre (0 for all of them).
struct Books {
    int newId = 0;
    int oldId = 0;
    QString sttsId = QStringLiteral("1");
    long long costId = 0;
    // The year's days, which let Balances choose the cheaper of its two ways
    // (see there); either may stay empty.
    QDate yearStart;
    QDate yearEnd;
};

// The balance of one account: its opening plus the debits less the credits
// of the vouchers the date chooses. Not rounded. Throws DbError.
double Balance(Connection& yr, long long actId, const QDate& date, Upto upto, const Books& books);

struct AccountBalance {
    long long actId = 0;
    double balance = 0;  // rounded to two decimals
};
// The balances of the accounts that have an opening row or voucher rows, in
// account order, each as Balance gives it rounded to two decimals (an account
// whose rows all fall outside may be listed with 0). One query: for one cost
// centre or a date in the year's first half it adds up the lines of the
// vouchers chosen; otherwise (or without the year's days) it takes every line
// and subtracts those of the vouchers left out, the shorter sum there.
// Throws DbError.
QList<AccountBalance> Balances(Connection& yr, const QDate& date, Upto upto, const Books& books);
// The statement Balances runs on the file or the server, with its values.
struct BalancesRead {
    QString sql;
    QVariantList params;
    // Every part of it reads its rows in account order from an index (every
    // line summed, the vouchers left out taken back).
    bool byAccountIndexes = false;
};
BalancesRead BalancesReadText(const QDate& date, Upto upto, const Books& books, bool server);
// What Balances's statement runs under on the server: in one server process
// (its workers shared the server's cores for no gain), no join hashed, and
// when every part reads by an account-ordered index each summed as its rows
// come, none hashed.
class BalancesServerRead : public LongRead {
public:
    BalancesServerRead(Connection& yr, const BalancesRead& read);
};

// The four figures of an account over a period: the balance before the from
// date, the debit and credit totals of the vouchers dated from the from date
// to the to date (both included, no opening), and the balance through the
// to date; each as Balance and PeriodTotal give it, rounded to two decimals.
struct PeriodBalance {
    long long actId = 0;
    double opening = 0;
    double debit = 0;
    double credit = 0;
    double closing = 0;
};
// Every account that has an opening row or voucher rows, in account order.
// One query: the lines of every voucher, less those of the vouchers outside
// the period (or whose header is gone), each of those counted where its date
// puts it. Throws DbError.
QList<PeriodBalance> PeriodBalances(Connection& yr, const QDate& from, const QDate& to, const Books& books);
// The statement PeriodBalances runs on the file or the server, with its values.
BalancesRead PeriodBalancesReadText(const QDate& from, const QDate& to, const Books& books, bool server);

// Which vouchers a period total counts.
enum class Period {
    Range,  // dated from the from date to the to date, both included
    Month,  // dated in the calendar month of the from date
    All,    // every voucher of the year
};
enum class Side { Debit, Credit };

struct PeriodAsk {
    Side side = Side::Debit;
    Period period = Period::Range;
    QDate from;
    QDate to;
    // The debit or credit part of the opening counts when the from date is
    // the first day of the year (yearStart); a null yearStart never counts it.
    QDate yearStart;
};
// The debit (or credit) total of one account in a period, a positive amount,
// not rounded. Throws DbError.
double PeriodTotal(Connection& yr, long long actId, const PeriodAsk& ask, const Books& books);

// The debit and credit totals of a period for each of the accounts given,
// with the opening's debit and credit parts (each opening row by its sign)
// counted when the period starts on the year's first day (books.yearStart).
struct Movement {
    long long actId = 0;
    QDate date;  // the day, when asked by day (the opening counts on the from date)
    double debit = 0;
    double credit = 0;
};
// One grouped query for all the accounts: by account, or by account and day
// in date order. Accounts and days without an amount get no row. Not
// rounded. Throws DbError.
QList<Movement> Movements(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                          bool byDay, const Books& books);

// What an amount moves its account by, debits positive: the amount for the
// effect "1", less it for "2", else nothing.
double Signed(const QString& effect, double amount);

// A voucher's header as the postings carry it.
struct PostingHeader : VoucherRef {
    long long headerAct = 0;
    QString headerEffect;
    double docAmt = 0;
    QString rmk1, chq1;
    long long drawnBank1 = 0;
};
// One of its lines (hasLine false, the fields empty: a header without lines).
struct PostingLine {
    bool hasLine = false;
    long long file2Id = 0;
    long long lineAct = 0;
    QString lineEffect;
    double amt = 0;
    QString rmk2, chq2;
    long long drawnBank2 = 0;
};
// One row of an account's postings: a voucher line with its header, or a
// header without lines.
struct Posting : PostingHeader, PostingLine {
    // What the row moves the account by, debits positive: the header amount
    // when the header names the account (on the voucher's first row only),
    // plus the line amount when the line names it. Summed over the rows of a
    // period and added to the balance before the period, it gives the
    // balance through the period's last day.
    double own = 0;
};
// The postings of the account from the from date to the to date, both
// included, for the same vouchers Balance counts: every row of a voucher
// whose header names the account, and the lines naming it of the other
// vouchers; by date, voucher and line. One query. Throws DbError.
QList<Posting> Postings(Connection& yr, long long actId, const QDate& from, const QDate& to, const Books& books);
// The same for a few days (the first days of a ledger shown before the
// rest): the account's lines under other headers found through the days'
// vouchers rather than among all the account's lines of the year.
QList<Posting> PostingsOfAFewDays(Connection& yr, long long actId, const QDate& from, const QDate& to,
                                  const Books& books);
// Its statement on the file or the server, with its values into params.
QString PostingsOfAFewDaysText(long long actId, const QDate& from, const QDate& to, const Books& books, bool server,
                               QVariantList& params);
// The postings of each of the accounts as Postings gives them, a voucher at
// a time: each(actId, postings) gets the account's postings of one voucher,
// and the calls for one account come in the order Postings gives (those of
// different accounts may interleave). A short list of accounts is read by
// its ids in one query ordered by account; a long one in one pass over the
// vouchers of the period in date order (see PostingStore). Throws DbError.
using VoucherPostings = std::function<void(long long actId, const QList<Posting>& postings)>;
void EachVoucherPostings(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                         const Books& books, const VoucherPostings& each);

// The statement of EachVoucherPostings for a short list of accounts, and
// its values into params: ordered by account, date, voucher and line.
QString PostingsInOrderText(const QList<long long>& actIds, const QDate& from, const QDate& to, const Books& books,
                            QVariantList& params);
// One account's postings as that statement reads them, in no order: the
// server's read of one account, which the program puts in order itself.
QString PostingsAsFoundText(long long actId, const QDate& from, const QDate& to, const Books& books,
                            QVariantList& params);
// What that read runs under on the server: by indexes, in one server process
// (workers handing the rows on to it took longer than it alone), each line's
// header looked up straight (each is looked up once).
class OneAccountRead : public LongRead {
public:
    explicit OneAccountRead(Connection& yr);
};

// The reads of a long list's postings (PostingStore): the period's headers
// in date order (on the server by date alone; or, over the whole year on
// the embedded file, in the table's order with each date's length), then
// their lines in the order
// kept, every line of the file (when the period holds most of its vouchers;
// no values bound; on the server in the table's order, put in order by the
// store) or the period's (the headers' values bound).
struct StoreReads {
    QString headers, yearHeaders, allLines, periodLines;
    QVariantList params;
};
StoreReads StoreReadTexts(const QDate& from, const QDate& to, const Books& books, bool server = false);
// How many vouchers the file holds, which the store weighs its period's
// against to choose between those reads (either gives the same postings):
// on the server the count its statistics keep when they have one (counting
// the table is a scan the store's read would wait for), else counted.
long long FileVoucherCount(Connection& yr);

// The places 0, 1, ... of the different account ids of a list, in the order
// they first come; -1 for an id not in it. Looked up in a table when the
// ids are small, as they are: a long list's every line looks one up.
class AccountPlaces {
public:
    AccountPlaces() = default;
    explicit AccountPlaces(const QList<long long>& actIds);
    qsizetype size() const { return m_places.size(); }
    qsizetype of(long long actId) const
    {
        if (!m_table.empty())
            return actId >= 0 && static_cast<std::size_t>(actId) < m_table.size()
                       ? m_table[static_cast<std::size_t>(actId)]
                       : -1;
        const auto it = m_places.constFind(actId);
        return it == m_places.cend() ? -1 : *it;
    }

private:
    QHash<long long, qsizetype> m_places;
    std::vector<qsizetype> m_table;
};

// The postings of many accounts read at once and kept, so that the
// accounts' ledgers can be made one after another without holding the rows
// of all of them. A long list of accounts is read in one pass over the
// vouchers of the period in date order, each voucher and its lines read and
// kept once for all the accounts they name, which spares sorting every
// posting of the year by account.
class PostingStore {
public:
    // Throws DbError.
    PostingStore(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                 const Books& books);
    // Its vouchers point at its lines.
    PostingStore(const PostingStore&) = delete;
    PostingStore& operator=(const PostingStore&) = delete;

    // A voucher's or line's texts, drawn bank and anything else most
    // vouchers leave empty, kept apart from the voucher: a pass over an
    // account's vouchers then touches one cache line a voucher and a few a
    // voucher's lines, and the texts only where a row shows them. Vouchers
    // read one after another with the same texts share one.
    struct Texts {
        QString docPref;
        QString effect;  // an effect other than "1" or "2", as read
        QString remark, cheque;
        long long drawnBank = 0;
        QDate docDate;  // a date kept apart (see Voucher::kDateApart)
    };
    // An effect "1" or "2" is that character; any other is 0, its text in
    // texts.
    static char effectCode(const QString& effect);
    static double signedBy(char effect, double amount)
    {
        return effect == '1' ? amount : effect == '2' ? -amount : 0.0;
    }
    // One of a voucher's lines (hasLine false, the fields empty: a header
    // without lines).
    struct Line {
        long long file2Id = 0;
        long long lineAct = 0;
        double amt = 0;
        const Texts* texts = nullptr;  // never null once stored
        char effect = 0;
        bool hasLine = false;
        const QString& remark() const { return texts->remark; }
        const QString& cheque() const { return texts->cheque; }
        long long drawnBank() const { return texts->drawnBank; }
    };
    // A voucher's header and its lines: the postings' parts, without their
    // amount own. One cache line.
    struct alignas(64) Voucher {
        long long file1Id = 0;
        long long docNo = 0;
        long long headerAct = 0;
        double docAmt = 0;
        const Line* lines = nullptr;   // the first of its lines in the store
        const Texts* texts = nullptr;  // never null once stored
        // The date's day, or kDateApart when it is kept in texts (null, or
        // a day too far off for the field).
        qint32 day = kDateApart;
        int docId = 0;
        int lineCount = 0;
        char effect = 0;
        bool late = false;  // some of its lines came after another voucher's
        static constexpr qint32 kDateApart = std::numeric_limits<qint32>::min();
        QDate docDate() const { return day != kDateApart ? QDate::fromJulianDay(day) : texts->docDate; }
        const QString& docPref() const { return texts->docPref; }
        const QString& remark() const { return texts->remark; }
        const QString& cheque() const { return texts->cheque; }
        long long drawnBank() const { return texts->drawnBank; }
    };

    // The account's vouchers in order, each with all its lines: the
    // account's postings there are every line when the header names it,
    // else the lines that name it.
    using EachVoucherLines = std::function<void(const Voucher& voucher, const Line* lines, qsizetype count)>;
    void eachVoucherLines(long long actId, const EachVoucherLines& each) const;
    // The account's postings a voucher at a time, as EachVoucherPostings
    // hands them over.
    void eachVoucher(long long actId, const std::function<void(const QList<Posting>& postings)>& each) const;
    // How many vouchers the account has postings in, and at most how many
    // postings it has there.
    qsizetype voucherCount(long long actId) const;
    qsizetype postingBound(long long actId) const;

private:
    void add(const QList<Posting>& voucher);
    // The voucher's and a line's parts from the columns read, their texts
    // shared with the last voucher's or line's when the same.
    void putHeader(Voucher& v, PostingHeader&& h);
    void putLine(Line& l, PostingLine&& p);
    // A voucher's or line's texts, its effect's code put in code.
    static Texts textsFrom(char& code, QString&& effect, QString&& remark, QString&& cheque, long long drawnBank);
    const Texts* textsOf(Texts&& t, const Texts*& last);
    static qint64 dayOf(const Voucher& v);
    // A stored line as a posting, without its amount own.
    static void posting(const Voucher& v, const Line& l, Posting& p);
    // Every voucher of the period with its lines; gives them in date order.
    std::vector<const Voucher*> readVouchers(Connection& yr, const StoreReads& reads, bool wholeYear);
    // A new voucher, and a new line of the voucher in hand, kept in blocks
    // that never move (a voucher's lines together in one), so that growing
    // the store never copies what it holds.
    Voucher& newVoucher();
    Line& newLine(Voucher& v);
    // The account's vouchers, [first, second).
    std::pair<const Voucher* const*, const Voucher* const*> vouchersOf(long long actId) const;

    std::vector<std::vector<Voucher>> m_vouchers;
    std::vector<std::vector<Line>> m_lines;
    std::deque<Texts> m_texts;  // never moves what it holds
    const Texts* m_lastHeader = nullptr;
    const Texts* m_lastLine = nullptr;
    // The first account's vouchers in order, then the second's..., each
    // account's from m_first[its index] on.
    AccountPlaces m_index;
    std::vector<std::size_t> m_first;
    std::vector<const Voucher*> m_ofAccounts;
    // Each account's lines in its vouchers, by its index.
    std::vector<qsizetype> m_bound;
};

}  // namespace ActBal

Q_DECLARE_TYPEINFO(ActBal::Posting, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ActBal::PostingStore::Line, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ActBal::PostingStore::Voucher, Q_RELOCATABLE_TYPE);
