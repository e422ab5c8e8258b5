#include "accounts/VoucherRegisters.h"

#include "core/KindRows.h"

#include "accounts/LedgerBook.h"
#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "core/ReportRun.h"
#include "core/ServerStatement.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace VoucherRegisters {

namespace {

const QString kStep = QStringLiteral("Register");

const QList<Member>& members()
{
    static const QList<Member> all{
        {Kind::Journal,
         QStringLiteral("frmJVRegRpt"),
         QStringLiteral("J V  Register "),
         {QStringLiteral("64"), QStringLiteral("69")},
         QStringLiteral("RptJVReg"),
         QStringLiteral("J  V  Register  "),
         QStringLiteral("(Info Temp) ")},
        {Kind::DebitNote,
         QStringLiteral("frmDebitNoteRegRpt"),
         QStringLiteral("Debit Note Register "),
         {QStringLiteral("65"), QStringLiteral("70")},
         QStringLiteral("RptDebitNoteReg"),
         QStringLiteral("Debit Note Register  "),
         QStringLiteral("(InfoTemp) ")},
        {Kind::CreditNote,
         QStringLiteral("frmCreditNoteRegRpt"),
         QStringLiteral("Credit Note Register "),
         {QStringLiteral("66"), QStringLiteral("71")},
         QStringLiteral("RptCreditNoteReg"),
         QStringLiteral("Credit Note Register  "),
         QStringLiteral("(Info Temp) ")},
        {Kind::DayBook,
         QStringLiteral("frmDayBookRpt"),
         QStringLiteral("Day Book"),
         {},
         QStringLiteral("RptDayBook"),
         QStringLiteral("Day Book  "),
         QStringLiteral("(Into Temp) ")},
    };
    return all;
}

const ReportRun::Table& RunTable()
{
    static const ReportRun::Table table{QStringLiteral("JVTempReg"), QStringLiteral("TempId"), QStringLiteral("RowNo"),
                                        ReportRun::Names({"SrNo", "File1Id", "DocId", "DocDate", "DocNo", "Particuler",
                                                          "DocRmk", "DrAmt", "CrAmt", "OpAmt"})};
    return table;
}

}  // namespace

const Member& MemberOf(Kind kind) { return KindRows::rowOf(members(), kind); }

Listing::Listing(Kind kind, QHash<long long, QString> names) : m_kind(kind), m_names(std::move(names))
{
    // Cut once to the run's width, not once a row.
    for (QString& name : m_names)
        if (name.size() > 200)
            name.truncate(200);
}

ListingQuery listingQuery(const AppState& st, const Ask& ask, bool headersAlone)
{
    const Member& m = MemberOf(ask.kind);
    Connection& yr = *st.gcnYear;
    // The server joins a few days' vouchers to their lines by the lines'
    // index (its planner would hash every line of the year for them).
    const bool byIndex = yr.isServer() && ask.from.daysTo(ask.to) < 31;
    QString sql =
        QStringLiteral("Select File1.File1Id, File1.DocId, File1.DocPref, File1.DocNo, File1.DocDate, File1.ActId, "
                       "File1.ActEffect, File1.DocAmt, File1.DocRmk") +
        (headersAlone ? QStringLiteral(" from File1")
         : byIndex    ? QStringLiteral(", File2.File2Id, File2.ActId, File2.Amt from File1 left join lateral (Select "
                                          "File2Id, ActId, Amt from File2 where File2.File1Id = File1.File1Id offset 0) "
                                          "File2 on true")
                      : QStringLiteral(", File2.File2Id, File2.ActId, File2.Amt from File1 left join File2 on "
                                          "File2.File1Id = File1.File1Id")) +
        QStringLiteral(" where File1.NewId = ? and File1.OldId = ? and File1.SttsId = ? and "
                       "File1.DocDate >= ? and File1.DocDate <= ?");
    QVariantList params{st.gintNewId, st.gintOldId, st.gstrSttsId, yr.bindable(ask.from), yr.bindable(ask.to)};
    if (!m.docIds.isEmpty()) {
        sql += QStringLiteral(" and File1.DocId in (") + SqlText::placeholders(m.docIds.size()) + QLatin1Char(')');
        for (const QString& id : m.docIds)
            params << id;
    }
    if (ask.byPrefix) {
        sql += QStringLiteral(" and upper(trim(coalesce(File1.DocPref, ''))) = ?");
        params << ask.prefix.trimmed().toUpper();
    }
    // The server is asked for the day book index's order alone (see
    // Listing::read); the file's index and its lines' give the whole order.
    sql += QStringLiteral(" order by File1.DocDate, File1.DocPref, File1.DocNo");
    if (!yr.isServer())
        sql += headersAlone ? QStringLiteral(", File1.File1Id") : QStringLiteral(", File1.File1Id, File2.File2Id");
    return {sql, params};
}

namespace {

// The rows of the listing's statement held while the rest of their run of
// rows equal on date, prefix and number comes: each voucher's header once
// (read from its first row, as the listing reads it), then its lines.
struct HeldVoucher {
    long long file1Id = 0, docId = 0, docNo = 0, actId = 0;
    QString docPref, effect, rmk;
    QDate day;
    double docAmt = 0;
    bool prefNull = false, noNull = false;
};
struct HeldLine {
    std::size_t voucher = 0;
    long long file2Id = 0, lineAct = 0;
    double amt = 0;
    bool lineNull = false;
};
// A held row read back as the statement's row.
struct HeldRow {
    const HeldVoucher& v;
    const HeldLine& l;
    long long integer(int c) const
    {
        switch (c) {
        case 0: return v.file1Id;
        case 1: return v.docId;
        case 3: return v.docNo;
        case 5: return v.actId;
        case 9: return l.file2Id;
        case 10: return l.lineAct;
        default: return 0;
        }
    }
    QString text(int c) const { return c == 2 ? v.docPref : c == 6 ? v.effect : c == 8 ? v.rmk : QString(); }
    QDate date(int) const { return v.day; }
    double real(int c) const { return c == 7 ? v.docAmt : c == 11 ? l.amt : 0.0; }
    bool isNull(int c) const { return c == 2 ? v.prefNull : c == 3 ? v.noNull : c == 9 ? l.lineNull : false; }
};

// A listing row's header fields.
template <typename Columns>
HeldVoucher heldVoucher(const Columns& q)
{
    HeldVoucher v;
    v.file1Id = q.integer(0);
    v.day = q.date(4);
    v.prefNull = q.isNull(2);
    v.docPref = q.text(2);
    v.noNull = q.isNull(3);
    v.docNo = q.integer(3);
    v.docId = q.integer(1);
    v.actId = q.integer(5);
    v.effect = q.text(6);
    v.rmk = q.text(8);
    v.docAmt = q.real(7);
    return v;
}
// Equal on date, prefix and number: the day book index's order ties them.
bool sameNumber(const HeldVoucher& a, const HeldVoucher& b)
{
    return a.day == b.day && a.prefNull == b.prefNull && a.docPref == b.docPref && a.noNull == b.noNull &&
           a.docNo == b.docNo;
}

// The statement's rows in the server's order (the day book index's alone)
// handed on in the listing's: each run of rows equal on date, prefix and
// number (a voucher's lines, now and then more than one voucher) by voucher,
// then line, a voucher without lines after (as the server puts a null).
class TiedRuns {
public:
    template <typename Columns, typename Each>
    void add(const Columns& q, Each&& each)
    {
        const long long file1Id = q.integer(0);
        if (m_vouchers.empty() || m_vouchers.back().file1Id != file1Id) {
            HeldVoucher v = heldVoucher(q);
            if (!m_vouchers.empty() && !sameNumber(v, m_vouchers.front()))
                flush(each);
            m_vouchers.push_back(std::move(v));
        }
        HeldLine& l = m_lines.emplace_back();
        l.voucher = m_vouchers.size() - 1;
        l.lineNull = q.isNull(9);
        l.file2Id = q.integer(9);
        l.lineAct = q.integer(10);
        l.amt = q.real(11);
    }
    template <typename Each>
    void flush(Each&& each)
    {
        const auto before = [this](const HeldLine& a, const HeldLine& b) {
            return std::tie(m_vouchers[a.voucher].file1Id, a.lineNull, a.file2Id) <
                   std::tie(m_vouchers[b.voucher].file1Id, b.lineNull, b.file2Id);
        };
        if (!std::is_sorted(m_lines.cbegin(), m_lines.cend(), before))
            std::stable_sort(m_lines.begin(), m_lines.end(), before);
        for (const HeldLine& l : m_lines)
            each(HeldRow{m_vouchers[l.voucher], l});
        m_lines.clear();
        m_vouchers.clear();
    }

private:
    std::vector<HeldVoucher> m_vouchers;
    std::vector<HeldLine> m_lines;
};

// Most of the year's day book on the server: the vouchers in the day book
// index's order, then every line of the year as its table holds it, each
// kept for its voucher (those of other vouchers dropped), the rows handed
// on in the listing's order: a run of equal numbers by voucher, a voucher's
// lines by id, a voucher without lines as one row without a line. The
// server neither joins nor sorts, and sends a header's columns once. In a
// read of its own the lines come over a session of their own in the read's
// snapshot, so that the server reads them while it reads the vouchers; the
// lines that come meanwhile are kept as they are until every voucher is in.
template <typename Each>
void dayBookApart(Connection& yr, const LongRead& read, const ListingQuery& headers, Each&& each)
{
    const QString linesSql = QStringLiteral("Select File1Id, File2Id, ActId, Amt from File2");
    const ConnectionPtr beside = read.own() ? yr.openInSnapshot(yr.exportSnapshot(kStep), kStep) : nullptr;
    struct Closed {
        const ConnectionPtr& c;
        ~Closed()
        {
            if (c)
                c->close();
        }
    } closed{beside};
    struct Early {
        long long file1Id, file2Id, actId;
        double amt;
    };
    std::vector<Early> early;
    std::optional<ServerStatement> besideLines;
    bool linesLeft = false;
    if (beside) {
        // In one server process, as the read's own statements.
        besideLines.emplace(*beside, linesSql, QVariantList(), kStep, ServerStatement::Sent::Plain,
                            ServerStatement::Fetch::InBatches,
                            QByteArrayList{QByteArrayLiteral("max_parallel_workers_per_gather = 0")});
        linesLeft = true;
    }
    std::vector<HeldVoucher> vouchers;
    FileStatement::eachRowOfALongRead(yr, headers.sql, headers.params, kStep, [&](const auto& q) {
        vouchers.push_back(heldVoucher(q));
        // A few lines a voucher, so that neither session waits on its batch.
        for (int i = 0; linesLeft && i < 4; ++i) {
            linesLeft = besideLines->next();
            if (linesLeft && !besideLines->isNull(0))
                early.push_back(
                    {besideLines->integer(0), besideLines->integer(1), besideLines->integer(2), besideLines->real(3)});
        }
    });
    for (auto run = vouchers.begin(); run != vouchers.end();) {
        const auto end = std::find_if(run, vouchers.end(), [&](const HeldVoucher& v) { return !sameNumber(v, *run); });
        if (end - run > 1)
            std::sort(run, end, [](const HeldVoucher& a, const HeldVoucher& b) { return a.file1Id < b.file1Id; });
        run = end;
    }
    std::vector<std::pair<long long, std::size_t>> byId;
    byId.reserve(vouchers.size());
    for (std::size_t i = 0; i < vouchers.size(); ++i)
        byId.emplace_back(vouchers[i].file1Id, i);
    std::sort(byId.begin(), byId.end());
    std::vector<HeldLine> lines;
    std::size_t next = 0;
    const auto take = [&](long long file1Id, long long file2Id, long long actId, double amt) {
        // The lines mostly come in their vouchers' order: this voucher or the next first.
        if (next >= byId.size() || byId[next].first != file1Id) {
            if (next + 1 < byId.size() && byId[next + 1].first == file1Id) {
                ++next;
            } else {
                const auto it =
                    std::lower_bound(byId.cbegin(), byId.cend(), std::pair<long long, std::size_t>(file1Id, 0));
                next = static_cast<std::size_t>(it - byId.cbegin());
                if (it == byId.cend() || it->first != file1Id)
                    return;
            }
        }
        HeldLine& l = lines.emplace_back();
        l.voucher = byId[next].second;
        l.file2Id = file2Id;
        l.lineAct = actId;
        l.amt = amt;
    };
    const auto takeRow = [&](const auto& q) {
        if (!q.isNull(0))
            take(q.integer(0), q.integer(1), q.integer(2), q.real(3));
    };
    if (beside) {
        for (const Early& l : early)
            take(l.file1Id, l.file2Id, l.actId, l.amt);
        early = std::vector<Early>();
        while (linesLeft && (linesLeft = besideLines->next()))
            takeRow(*besideLines);
        besideLines.reset();
    } else {
        FileStatement::eachRowOfALongRead(yr, linesSql, {}, kStep, takeRow);
    }
    // Gathered by voucher in the listing's order (counted into place), each
    // voucher's by id.
    std::vector<std::size_t> first(vouchers.size() + 1, 0);
    for (const HeldLine& l : lines)
        ++first[l.voucher + 1];
    for (std::size_t v = 1; v < first.size(); ++v)
        first[v] += first[v - 1];
    std::vector<HeldLine> gathered(lines.size());
    {
        std::vector<std::size_t> at(first.cbegin(), first.cend() - 1);
        for (const HeldLine& l : lines)
            gathered[at[l.voucher]++] = l;
    }
    lines = std::vector<HeldLine>();
    HeldLine none;
    none.lineNull = true;
    const auto byLineId = [](const HeldLine& a, const HeldLine& b) { return a.file2Id < b.file2Id; };
    for (std::size_t v = 0; v < vouchers.size(); ++v) {
        const auto begin = gathered.begin() + static_cast<std::ptrdiff_t>(first[v]);
        const auto end = gathered.begin() + static_cast<std::ptrdiff_t>(first[v + 1]);
        if (begin == end) {
            none.voucher = v;
            each(HeldRow{vouchers[v], none});
            continue;
        }
        if (!std::is_sorted(begin, end, byLineId))
            std::sort(begin, end, byLineId);
        for (auto l = begin; l != end; ++l)
            each(HeldRow{vouchers[v], *l});
    }
}

}  // namespace

void Listing::read(AppState& st, const Ask& ask)
{
    if (m_stopped)
        return;
    Connection& yr = *st.gcnYear;
    const ListingQuery q = listingQuery(st, ask);
    const bool dayBook = m_kind == Kind::DayBook;
    long long last = 0;
    bool any = false;
    // A read that fails adds nothing.
    const qsizetype rowsBefore = m_rows.size(), vouchersBefore = m_vouchers.size();
    const Run runBefore = m_run;
    auto each = [&](const auto& q) {
        if (m_stopped)
            return;
        const long long id = q.integer(0);
        if (!any || id != last) {
            any = true;
            last = id;
            ++m_run.vouchers;
            ListedVoucher v;
            v.file1Id = id;
            v.docId = dayBook ? int(q.integer(1)) : 0;
            v.date = q.date(4);
            const QString docPref = q.text(2);
            // The lines share one number text; the header's is the same unless the prefix has spaces.
            const QString number = QString::number(q.integer(3));
            const QString pref = docPref.trimmed();
            if (dayBook) {
                v.srNo = m_run.vouchers;
                v.lineNumber = docPref + number;
                v.number = pref.size() == docPref.size() ? v.lineNumber : pref + number;
            } else {
                v.number = pref + number;
            }
            v.rmk = q.text(8).left(255);
            const QString effect = q.text(6).trimmed();
            v.side = effect == QLatin1String("1") ? '1' : effect == QLatin1String("2") ? '2' : 0;
            m_vouchers.append(std::move(v));
            m_rows.append({qint32(m_vouchers.size() - 1), true, q.integer(5), q.real(7)});
            if (q.isNull(9)) {
                m_run.withoutLines.append(id);
                m_stopped = !dayBook;
                return;
            }
        }
        if (!q.isNull(9))
            m_rows.append({qint32(m_vouchers.size() - 1), false, q.integer(10), q.real(11)});
    };
    try {
        // On the server the vouchers in the day book index's order, each
        // joined to its lines by theirs: nothing of the year is sorted.
        const LongRead read(yr, LongRead::Workers::None);
        // Straight from the statement into the rows, on the file and the server: a year is a million lines.
        if (!yr.isServer()) {
            FileStatement::eachRowOfALongRead(yr, q.sql, q.params, kStep, each);
        } else if (dayBook && !ask.byPrefix && st.gdtFrDate.isValid() && st.gdtToDate.isValid() &&
                   ask.from.daysTo(ask.to) * 2 >= st.gdtFrDate.daysTo(st.gdtToDate)) {
            dayBookApart(yr, read, listingQuery(st, ask, true), each);
        } else {
            // Put in order here, which spares the server sorting the period's every row.
            TiedRuns tied;
            FileStatement::eachRowOfALongRead(yr, q.sql, q.params, kStep,
                                              [&](const auto& row) { tied.add(row, each); });
            tied.flush(each);
        }
    } catch (...) {
        m_rows.resize(rowsBefore);
        m_vouchers.resize(vouchersBefore);
        m_run = runBefore;
        m_stopped = false;
        throw;
    }
}

template <typename Put>
void Listing::field(qsizetype row, int field, Put&& put) const
{
    const ListedRow& r = m_rows.at(row);
    const ListedVoucher& v = m_vouchers.at(r.voucher);
    const bool dayBook = m_kind == Kind::DayBook;
    // A register leaves the other side's amount and a line's date and number empty.
    auto amount = [&](bool shown) {
        if (shown)
            put(r.amount);
        else if (dayBook)
            put(0.0);
        else
            put(nullptr);
    };
    // A line stands on the other side of its header, whatever its own effect.
    const char debitSide = r.header ? '1' : '2';
    switch (field) {
    case 0: return dayBook ? put(v.srNo) : put(nullptr);
    case 1: return put(v.file1Id);
    case 2: return v.docId > 0 ? put(v.docId) : put(nullptr);
    case 3: return (r.header || dayBook) && v.date.isValid() ? put(v.date) : put(nullptr);
    case 4: {
        if (!r.header && !dayBook)
            return put(nullptr);
        const QString& number = r.header ? v.number : v.lineNumber;
        return number.isEmpty() ? put(nullptr) : put(number);
    }
    case 5: {
        // The name as kept, not a copy a row; put's texts outlive the call.
        static const QString none;
        const auto name = m_names.constFind(r.actId);
        return put(name != m_names.cend() ? *name : none);
    }
    case 6: return put(v.rmk);
    case 7: return amount(v.side == debitSide);
    case 8: return amount(v.side != 0 && v.side != debitSide);
    case 9: return amount(false);
    default: return put(nullptr);
    }
}

QVariant Listing::value(qsizetype row, int field) const
{
    QVariant out;
    this->field(row, field, [&out](const auto& v) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
            out = QVariant::fromValue(v);
    });
    return out;
}

void Listing::values(qsizetype row, const QList<int>& fields, QVariantList& out) const
{
    for (int f : fields) {
        QVariant& to = out[f];
        this->field(row, f, [&to](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
                to = QVariant();
            else
                to = QVariant::fromValue(v);
        });
    }
}

void Listing::typed(qsizetype row, int field, Typed& out) const
{
    this->field(row, field, [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            out.type = QMetaType::UnknownType;
        } else if constexpr (std::is_same_v<T, double>) {
            out.type = QMetaType::Double;
            out.real = v;
        } else if constexpr (std::is_same_v<T, QDate>) {
            out.type = QMetaType::QDate;
            out.day = v.toJulianDay();
        } else if constexpr (std::is_same_v<T, QString>) {
            // The listing's own text, kept as long as its rows.
            out.type = QMetaType::QString;
            out.kept = &v;
        } else {
            out.type = QMetaType::fromType<T>().id();
            out.whole = v;
        }
    });
}

std::optional<double> Listing::number(qsizetype row, int field) const
{
    std::optional<double> out;
    this->field(row, field, [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_arithmetic_v<T>)
            out = double(v);
    });
    return out;
}

void Listing::put(qsizetype row, BulkInsert::Values& values) const
{
    for (int f = 0; f < kRunColumns; ++f)
        field(row, f, [&values](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                values.null();
            else if constexpr (std::is_same_v<T, double>)
                values.real(v);
            else if constexpr (std::is_same_v<T, QDate>)
                values.date(v);
            else if constexpr (std::is_same_v<T, QString>)
                values.text(v);
            else
                values.integer(v);
        });
}

Run Fill(AppState& st, const Ask& ask, long long lastRunId)
{
    Listing listing(ask.kind, LedgerBook::AccountNames(*st.gcnMst, st.gintNewId));
    listing.read(st, ask);
    Run run = listing.run();
    if (run.vouchers == 0) {
        if (lastRunId > 0)
            DeleteRun(*st.gcnDatWk, lastRunId);
        return run;
    }
    // Each row is bound typed as it is written: a year's day book is a million rows.
    run.runId = ReportRun::ReplaceTyped(*st.gcnDatWk, RunTable(), lastRunId, listing.size(),
                                        [&](qsizetype i, BulkInsert::Values& v) { listing.put(i, v); });
    return run;
}

DayBookReader::DayBookReader(AppState& st, const Ask& ask)
    : m_st(st), m_ask(ask),
      m_rows(std::make_shared<Listing>(Kind::DayBook, LedgerBook::AccountNames(*st.gcnMst, st.gintNewId))),
      m_next(ask.from)
{
    m_ask.kind = Kind::DayBook;
}

bool DayBookReader::next(qsizetype rows)
{
    const qsizetype start = m_rows->size();
    while (!atEnd() && m_rows->size() - start < rows) {
        Ask part = m_ask;
        part.from = m_next;
        part.to = std::min(m_ask.to, m_next.addDays(m_days - 1));
        const qsizetype before = m_rows->size();
        m_rows->read(m_st, part);
        m_next = part.to.addDays(1);
        // The next read spans the days the rows still wanted take at this
        // read's pace, and a quarter more: a page is a read or two.
        const qsizetype got = m_rows->size() - before;
        const double left = double(rows - (m_rows->size() - start));
        if (left > 0)
            m_days = got > 0 ? qint64(std::clamp(std::ceil(left * double(m_days) / double(got) * 1.25), 1.0, 366.0))
                             : std::min<qint64>(m_days * 2, 366);
    }
    return !atEnd();
}

const QStringList& RunFields()
{
    static const QStringList fields = [] {
        QStringList out;
        for (const QString& c : RunTable().columns)
            out << RunTable().name + QLatin1Char('.') + c;
        return out;
    }();
    return fields;
}

void AppendValues(const Row& r, QVariantList& p)
{
    p << (r.SrNo > 0 ? QVariant(r.SrNo) : QVariant()) << r.File1Id << (r.DocId > 0 ? QVariant(r.DocId) : QVariant())
      << (r.DocDate.isValid() ? QVariant(r.DocDate) : QVariant())
      << (r.DocNo.isEmpty() ? QVariant() : QVariant(r.DocNo)) << r.Particuler << r.DocRmk << r.DrAmt << r.CrAmt
      << r.OpAmt;
}

long long WriteRun(Connection& datWk, long long lastRunId, const QList<Row>& rows)
{
    // Each row is bound as it is written: a year's day book is a million rows.
    return ReportRun::Replace(datWk, RunTable(), lastRunId, rows.size(),
                              [&](qsizetype i, QVariantList& p) { AppendValues(rows.at(i), p); });
}

void DeleteRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, RunTable(), runId); }

QList<Row> ReadRun(Connection& datWk, long long runId)
{
    QSqlQuery q = datWk.exec(QStringLiteral("Select SrNo, File1Id, DocId, DocDate, DocNo, Particuler, DocRmk, DrAmt, "
                                            "CrAmt, OpAmt from JVTempReg where TempId = ? order by RowNo"),
                             {runId}, kStep);
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.SrNo = q.value(0).toInt();
        r.File1Id = q.value(1).toLongLong();
        r.DocId = q.value(2).toInt();
        r.DocDate = toDate(q.value(3));
        r.DocNo = q.value(4).toString();
        r.Particuler = q.value(5).toString();
        r.DocRmk = q.value(6).toString();
        for (int c = 7; c <= 9; ++c) {
            QVariant& v = c == 7 ? r.DrAmt : c == 8 ? r.CrAmt : r.OpAmt;
            v = q.value(c).isNull() ? QVariant() : QVariant(q.value(c).toDouble());
        }
        rows.append(std::move(r));
    }
    return rows;
}

SummaryRun FillSummary(AppState& st, Summary which, const QDate& from, const QDate& to, long long lastRunId)
{
    SummaryRun run;
    const QString type = which == Summary::Income ? QStringLiteral("INCO") : QStringLiteral("EXPN");
    QList<QPair<long long, QString>> accounts;
    QSqlQuery qa = st.gcnMst->exec(QStringLiteral("Select ActMst.ActId, ActMst.ActName from ActMst, ActGrpMst where "
                                                  "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActGrpMst.ActGrpType = ? "
                                                  "and ActMst.NewId = ? order by ActMst.ActId"),
                                   {type, st.gintNewId}, kStep);
    while (qa.next())
        accounts.append({qa.value(0).toLongLong(), qa.value(1).toString()});
    if (accounts.isEmpty()) {
        run.noAccounts = true;
        if (lastRunId > 0)
            DeleteRun(*st.gcnDatWk, lastRunId);
        return run;
    }
    Connection& yr = *st.gcnYear;
    QVariantList ids;
    for (const auto& a : accounts)
        ids << a.first;

    // Opening amounts dated in the period, by account.
    QHash<long long, double> opening;
    {
        QVariantList params{st.gintNewId, st.gintOldId, yr.bindable(from), yr.bindable(to)};
        params += ids;
        QSqlQuery q = yr.exec(QStringLiteral("Select ActId, sum(OpAmt) from OpBal where NewId = ? and OldId = ? and "
                                             "DocDate >= ? and DocDate <= ? and ActId in (") +
                                  SqlText::placeholders(ids.size()) + QStringLiteral(") group by ActId"),
                              params, kStep);
        while (q.next()) {
            opening.insert(q.value(0).toLongLong(), q.value(1).toDouble());
            run.found = true;
        }
    }

    // The payment vouchers the accounts head, each with its lines' total.
    struct Headed {
        QString effect;
        double docAmt = 0;
        double lines = 0;
        int lineCount = 0;
    };
    QHash<long long, QList<Headed>> headed;
    {
        QVariantList params{st.gintNewId, st.gintOldId, st.gstrSttsId, yr.bindable(from), yr.bindable(to)};
        params += ids;
        QSqlQuery q = yr.exec(
            QStringLiteral("Select File1.ActId, File1.File1Id, File1.ActEffect, File1.DocAmt, sum(File2.Amt), "
                           "count(File2.File2Id) from File1 left join File2 on File2.File1Id = File1.File1Id where "
                           "File1.NewId = ? and File1.OldId = ? and File1.SttsId = ? and File1.DocDate >= ? and "
                           "File1.DocDate <= ? and File1.DocId in ('16', '68') and File1.ActId in (") +
                SqlText::placeholders(ids.size()) +
                QStringLiteral(") group by File1.ActId, File1.File1Id, File1.ActEffect, File1.DocAmt "
                               "order by File1.ActId, File1.File1Id"),
            params, kStep);
        while (q.next())
            headed[q.value(0).toLongLong()].append(
                {q.value(2).toString().trimmed(), q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toInt()});
    }

    QList<Row> rows;
    for (const auto& [actId, name] : accounts) {
        const QList<Headed> vouchers = headed.value(actId);
        if (vouchers.isEmpty())
            continue;
        run.found = true;
        double dr = 0;
        double cr = 0;
        bool complete = true;
        for (const Headed& v : vouchers) {
            if (v.effect == QLatin1String("1"))
                dr += v.docAmt;
            else if (v.effect == QLatin1String("2"))
                cr += v.docAmt;
            if (v.lineCount == 0) {
                complete = false;
                break;
            }
            if (v.effect == QLatin1String("1"))
                cr += v.lines;
            else if (v.effect == QLatin1String("2"))
                dr += v.lines;
        }
        if (!complete) {
            run.missingLines = true;
            break;
        }
        Row r;
        r.File1Id = actId;
        r.Particuler = name.left(200);
        r.OpAmt = LibFun01::RoundAmount(opening.value(actId), 2);
        r.DrAmt = LibFun01::RoundAmount(dr, 2);
        r.CrAmt = LibFun01::RoundAmount(cr, 2);
        rows.append(r);
    }
    if (!run.found) {
        if (lastRunId > 0)
            DeleteRun(*st.gcnDatWk, lastRunId);
        return run;
    }
    // An opening amount alone still hands a (possibly empty) run over.
    run.runId = WriteRun(*st.gcnDatWk, lastRunId, rows);
    return run;
}

}  // namespace VoucherRegisters
