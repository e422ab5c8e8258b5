#include "accounts/LedgerBook.h"

#include "core/FileStatement.h"

#include "core/BulkInsert.h"
#include "core/FurModTemp.h"
#include "core/LibActBal02.h"
#include "core/LibFun01.h"
#include "core/ReportRun.h"

#include <QSqlQuery>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace LedgerBook {

namespace {

const QString kLedgerStep = QStringLiteral("Ledger");
constexpr int kVoucherModule = 14;

// Only the voucher kinds keep a cheque number on their lines; the lines of a
// trade document's voucher hold their posting kind there.
bool linesHoldCheques(int docId)
{
    return docId == 15 || docId == 16 || (docId >= 62 && docId <= 71) || (docId >= 136 && docId <= 139);
}

// The accounts' names as the rows give them, cut once for a run: at most
// 100 characters as a particular, 50 as a bank.
class ShownNames {
public:
    explicit ShownNames(const QHash<long long, QString>& names) : m_places(names.keys())
    {
        m_names.resize(static_cast<std::size_t>(m_places.size()));
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            m_names[static_cast<std::size_t>(m_places.of(it.key()))] = {it->left(100), it->left(50)};
    }
    const QString& name(long long actId) const { return find(actId).name; }
    const QString& bank(long long actId) const { return find(actId).bank; }

private:
    struct Shown {
        QString name, bank;
    };
    const Shown& find(long long actId) const
    {
        static const Shown none;
        const qsizetype at = actId > 0 ? m_places.of(actId) : -1;
        return at < 0 ? none : m_names[static_cast<std::size_t>(at)];
    }
    // Every row looks a name up: by the account's place.
    ActBal::AccountPlaces m_places;
    std::vector<Shown> m_names;
};

// Document type codes by kind, made once a run instead of once a row; the
// kinds, all small, by their number.
class TypeCodes {
public:
    const QString& of(int docId)
    {
        if (docId >= 0 && docId < kSmall) {
            Code& c = m_small[static_cast<std::size_t>(docId)];
            if (!c.made) {
                c.code = FurModTemp::DocTypeCode(docId).left(10);
                c.made = true;
            }
            return c.code;
        }
        auto it = m_codes.constFind(docId);
        if (it == m_codes.cend())
            it = m_codes.insert(docId, FurModTemp::DocTypeCode(docId).left(10));
        return *it;
    }

private:
    static constexpr int kSmall = 512;
    struct Code {
        QString code;
        bool made = false;
    };
    std::vector<Code> m_small = std::vector<Code>(kSmall);
    QHash<int, QString> m_codes;
};

// The prefix and number as one text of at most 20, written into the row's
// own text: a row written over keeps its memory, and a text shared by the
// voucher's every account was counted up and down far apart in memory.
void putDocNo(QString& to, const QString& pref, long long no)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, no).ptr;
    constexpr qsizetype kWidth = 20;
    const qsizetype head = std::min(pref.size(), kWidth);
    const qsizetype tail = std::min<qsizetype>(end - digits, kWidth - head);
    to.resize(head + tail);
    QChar* out = to.data();
    std::copy(pref.constData(), pref.constData() + head, out);
    for (qsizetype k = 0; k < tail; ++k)
        out[head + k] = QLatin1Char(digits[k]);
}

// What a row reads of a voucher's header and of its lines, from postings
// and from the store alike (the store keeps an effect as a character, its
// texts apart).
using StoredVoucher = ActBal::PostingStore::Voucher;
using StoredLine = ActBal::PostingStore::Line;
char headerEffect(const ActBal::PostingHeader& h) { return ActBal::PostingStore::effectCode(h.headerEffect); }
char headerEffect(const StoredVoucher& v) { return v.effect; }
char lineEffect(const ActBal::PostingLine& l) { return ActBal::PostingStore::effectCode(l.lineEffect); }
char lineEffect(const StoredLine& l) { return l.effect; }
const QDate& dateOf(const ActBal::PostingHeader& h) { return h.docDate; }
QDate dateOf(const StoredVoucher& v) { return v.docDate(); }
const QString& prefixOf(const ActBal::PostingHeader& h) { return h.docPref; }
const QString& prefixOf(const StoredVoucher& v) { return v.docPref(); }
const QString& headerRemark(const ActBal::PostingHeader& h) { return h.rmk1; }
const QString& headerRemark(const StoredVoucher& v) { return v.remark(); }
const QString& headerCheque(const ActBal::PostingHeader& h) { return h.chq1; }
const QString& headerCheque(const StoredVoucher& v) { return v.cheque(); }
long long headerBank(const ActBal::PostingHeader& h) { return h.drawnBank1; }
long long headerBank(const StoredVoucher& v) { return v.drawnBank(); }
const QString& lineRemark(const ActBal::PostingLine& l) { return l.rmk2; }
const QString& lineRemark(const StoredLine& l) { return l.remark(); }
const QString& lineCheque(const ActBal::PostingLine& l) { return l.chq2; }
const QString& lineCheque(const StoredLine& l) { return l.cheque(); }
long long lineBank(const ActBal::PostingLine& l) { return l.drawnBank2; }
long long lineBank(const StoredLine& l) { return l.drawnBank(); }

// The sum of two amounts as RoundAmount rounds it to two decimals. Two
// amounts that are whole paise (as a running balance and a rounded amount
// are) add as whole paise: the nearest double to their sum, which is what
// the rounded sum's text reads back as, without formatting a large balance.
double roundedSum(double a, double b)
{
    constexpr double kPaise = 100, kBound = 1e13;
    const double pa = std::nearbyint(a * kPaise);
    const double pb = std::nearbyint(b * kPaise);
    if (std::abs(pa) < kBound && std::abs(pb) < kBound && pa / kPaise == a && pb / kPaise == b) {
        const double sum = pa + pb;
        return sum == 0 ? 0.0 : sum / kPaise;
    }
    return LibFun01::RoundAmount(a + b, 2);
}

// The account's own amount on the side it falls.
void putAmount(Row& r, double own, double& balance)
{
    own = LibFun01::RoundAmount(own, 2);
    r.DrAmt = own > 0 ? own : 0;
    r.CrAmt = own < 0 ? -own : 0;
    balance = roundedSum(balance, own);
    r.BalAmt = balance;
}

// What the ledgers of a run share: the type codes.
class RunTexts {
public:
    const QString& type(int docId) { return m_types.of(docId); }

private:
    TypeCodes m_types;
};

// A text into a row written over: left as it is when it holds the very same
// text already (the row before often named the same account or kind), as a
// copy counts its references up and down. Null stays apart from empty: a
// null text is written as Null.
Q_ALWAYS_INLINE void take(QString& to, const QString& from)
{
    if (to.constData() != from.constData() || to.size() != from.size() || to.isNull() != from.isNull())
        to = from;
}
Q_ALWAYS_INLINE void blank(QString& to)
{
    if (!to.isNull())
        to = QString();
}

// A text as a row gives it, at most n characters: the text itself, shared,
// when it is no longer (a row's texts are mostly so). Trimmed as well, by
// shown, when an end is blank.
void cut(QString& to, const QString& from, qsizetype n)
{
    if (from.size() <= n)
        take(to, from);
    else
        to = from.left(n);
}
void shown(QString& to, const QString& from, qsizetype n)
{
    if (!from.isEmpty() && (from.front().isSpace() || from.back().isSpace()))
        to = from.trimmed().left(n);
    else
        cut(to, from, n);
}
bool isBlank(const QString& text) { return text.isEmpty() || (text.front().isSpace() && text.trimmed().isEmpty()); }

// One account's ledger rows, its vouchers added in order, made into rows.
// A list that is the caller's alone has its rows written over in place and
// cut to the ledger's length at the end: a book of every account makes one
// ledger after another in one list, and a row made afresh costs more than
// one written over.
class Ledger {
public:
    Ledger(const Ask& ask, double opening, const ShownNames& names, RunTexts& texts, QList<Row>& rows)
        : m_ask(ask), m_names(names), m_texts(texts), m_balance(opening), m_rows(rows)
    {
        if (!m_rows.isDetached())
            m_rows.clear();
        Row& open = next();
        open.DocDate = ask.from;
        blank(open.DocNo);
        blank(open.DocType);
        open.DocIND = QStringLiteral("0");
        open.Particulars = QStringLiteral("Opening Balance");
        blank(open.Narration);
        blank(open.ChNo);
        blank(open.ChBank);
        open.DrAmt = opening >= 0 ? opening : 0;
        open.CrAmt = opening < 0 ? -opening : 0;
        if (ask.book != Book::Bank) {
            put(open.DocPref, QStringLiteral(""));  // empty, not Null
            put(open.DocNoRpt, 0);
        } else {
            numbered(open, false);
        }
    }
    ~Ledger()
    {
        if (m_used < m_rows.size())
            m_rows.resize(m_used);
    }
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    void reserve(qsizetype rows) { m_rows.reserve(rows + 1); }

    // A voucher of the account: its header and its count lines, of which the
    // account's postings are every one when the header names the account,
    // else those that name it. The header and lines are postings, or a
    // stored voucher and its lines (read alike, as headerRemark and the
    // others read them).
    template <typename Header, typename Line>
    void voucher(const Header& h, const Line* lines, qsizetype count);

private:
    // The next row, its numbers as a new row's: a new one, or one of the
    // list's own rows whose texts and report number (DocPref, DocNoRpt) its
    // maker writes over, every one of them (blank() for a text a new row
    // leaves null; numbered() for the report number).
    Row& next()
    {
        if (m_used == m_rows.size()) {
            ++m_used;
            return m_rows.emplace_back();
        }
        Row& r = m_rows.data()[m_used++];
        r.PageNo = 1;
        r.DocDate = QDate();
        r.InnerCol = 0;
        r.DrAmt = 0;
        r.CrAmt = 0;
        r.BalAmt = 0;
        r.TrnId = 0;
        r.DocId = 0;
        r.MdlId = 0;
        r.RowNo = 0;
        return r;
    }

    // A value into a variant, in place when it holds one of the type.
    template <typename T>
    static void put(QVariant& v, const T& value)
    {
        if (v.isNull())
            v = QVariant::fromValue(value);
        else
            v.setValue(value);
    }

    // The row's report number: the voucher's, or none (Null). Written over
    // in place where the variant holds a value of the type: making variants
    // afresh was a good part of a row's cost.
    static void numbered(Row& r, bool shown, const QString& pref = QString(), long long no = 0)
    {
        if (shown) {
            put(r.DocPref, pref);
            put(r.DocNoRpt, no);
            return;
        }
        if (r.DocPref.isValid())
            r.DocPref = QVariant();
        if (r.DocNoRpt.isValid())
            r.DocNoRpt = QVariant();
    }

    // The voucher's row, added.
    template <typename Header>
    Row& voucherRow(const Header& h)
    {
        Row& r = next();
        r.DocDate = dateOf(h);
        const QString& pref = prefixOf(h);
        putDocNo(r.DocNo, pref, h.docNo);
        take(r.DocType, m_texts.type(h.docId));
        r.DocIND = QStringLiteral(" ");
        r.TrnId = h.file1Id;
        r.DocId = h.docId;
        r.MdlId = kVoucherModule;
        numbered(r, m_ask.book == Book::Ledger, pref, h.docNo);
        return r;
    }

    Ask m_ask;
    const ShownNames& m_names;
    RunTexts& m_texts;
    double m_balance;
    QList<Row>& m_rows;
    qsizetype m_used = 0;  // rows of the list that are the ledger's
};

template <typename Header, typename Line>
void Ledger::voucher(const Header& h, const Line* lines, qsizetype count)
{
    const bool bank = m_ask.book == Book::Bank;
    const auto& names = m_names;
    const long long actId = m_ask.actId;
    const bool headerIsAccount = h.headerAct == actId;
    const auto posted = [&](const Line& l) { return headerIsAccount || (l.hasLine && l.lineAct == actId); };
    const bool lineCheques = linesHoldCheques(h.docId);
    // What the voucher moves the account by, summed posting by posting as
    // the engine gives each its own amount (the header's on the first).
    double own = 0;
    qsizetype postings = 0;
    const Line* first = nullptr;
    for (qsizetype k = 0; k < count; ++k) {
        const Line& l = lines[k];
        if (!posted(l))
            continue;
        double one = 0;
        if (headerIsAccount && postings == 0)
            one += ActBal::PostingStore::signedBy(headerEffect(h), h.docAmt);
        if (l.hasLine && l.lineAct == actId)
            one += ActBal::PostingStore::signedBy(lineEffect(l), l.amt);
        own += one;
        if (postings++ == 0)
            first = &l;
    }
    if (postings == 0)
        return;

    Row& r = voucherRow(h);
    if (postings == 1) {
        take(r.Particulars, names.name(headerIsAccount ? first->lineAct : h.headerAct));
        static const QString none;
        const QString& rmk1 = headerRemark(h);
        const QString& chq1 = headerCheque(h);
        shown(r.Narration, isBlank(rmk1) && !bank ? lineRemark(*first) : rmk1, 255);
        cut(r.ChNo, chq1.isEmpty() ? (lineCheques && !bank ? lineCheque(*first) : none) : chq1, 20);
        if (const long long drawn = headerBank(h); drawn > 0)
            take(r.ChBank, names.bank(drawn));
        else if (lineCheques && !bank)
            take(r.ChBank, names.bank(lineBank(*first)));
        else
            blank(r.ChBank);
        putAmount(r, own, m_balance);
        return;
    }

    r.Particulars = QStringLiteral("(As per following detail)");
    shown(r.Narration, headerRemark(h), 255);
    cut(r.ChNo, headerCheque(h), 20);
    take(r.ChBank, names.bank(headerBank(h)));
    putAmount(r, own, m_balance);
    for (const Line* p = first; p != lines + count; ++p) {
        if (!posted(*p))
            continue;
        const bool isFirst = p == first;
        Row& in = next();
        blank(in.DocNo);
        blank(in.DocType);
        in.DocIND = isFirst ? QStringLiteral(" ") : QStringLiteral("1");
        // Under the account's own header a line is told as its other
        // side; a line naming the account is told as the header's.
        take(in.Particulars, names.name(headerIsAccount ? p->lineAct : h.headerAct));
        const bool told = !bank || isFirst;
        if (told)
            shown(in.Narration, lineRemark(*p), 255);
        else
            blank(in.Narration);
        if (lineCheques && told) {
            cut(in.ChNo, lineCheque(*p), 20);
            take(in.ChBank, names.bank(lineBank(*p)));
        } else {
            blank(in.ChNo);
            blank(in.ChBank);
        }
        const char effect = lineEffect(*p);
        const bool debit = effect == '1';
        const bool credit = effect == '2';
        const double amt = debit || credit ? p->amt : 0;
        in.InnerCol = headerIsAccount ? (debit ? -amt : amt) : (debit ? amt : -amt);
        in.TrnId = h.file1Id;
        in.DocId = h.docId;
        in.MdlId = kVoucherModule;
        numbered(in, !isFirst && !bank, prefixOf(h), h.docNo);
    }
}

// A voucher's postings as the engine gives them, [i, end) of the list.
void postingsVoucher(Ledger& ledger, const QList<ActBal::Posting>& postings, qsizetype i, qsizetype end)
{
    ledger.voucher(postings.at(i), postings.constData() + i, end - i);
}

// The vouchers of postings in the engine's order, one after another.
void addVouchers(Ledger& ledger, const QList<ActBal::Posting>& postings)
{
    for (qsizetype i = 0; i < postings.size();) {
        qsizetype end = i + 1;
        while (end < postings.size() && postings.at(end).file1Id == postings.at(i).file1Id)
            ++end;
        postingsVoucher(ledger, postings, i, end);
        i = end;
    }
}

}  // namespace

QList<Row> Rows(const Ask& ask, double opening, const QList<ActBal::Posting>& postings,
                const QHash<long long, QString>& names)
{
    RunTexts texts;
    const ShownNames shown(names);
    QList<Row> rows;
    Ledger ledger(ask, opening, shown, texts, rows);
    ledger.reserve(postings.size());
    addVouchers(ledger, postings);
    return rows;
}

QString PlainAmount(double value) { return QString::number(LibFun01::RoundAmount(value, 2), 'g', 15); }

QHash<long long, QString> AccountNames(Connection& mst, int newId)
{
    QHash<long long, QString> names;
    // Kept prepared: every book and day book reads the names first.
    QSqlQuery& q =
        mst.execKept(QStringLiteral("Select ActId, ActName from ActMst where NewId = ?"), {newId}, kLedgerStep);
    while (q.next())
        names.insert(q.value(0).toLongLong(), q.value(1).toString());
    q.finish();
    return names;
}

QList<QPair<long long, QString>> AccountsOfType(Connection& mst, int newId, const QString& groupType)
{
    QSqlQuery q = mst.exec(QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                          "ActMst.ActGrpId = ActGrpMst.ActGrpId And ActGrpType = ? order by ActName"),
                           {newId, groupType}, kLedgerStep);
    QList<QPair<long long, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

long long FindAccountOfType(Connection& mst, int newId, const QString& groupType, Key key, const QString& text)
{
    const QVariant v = mst.value(QStringLiteral("Select ActId from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                                "ActMst.ActGrpId = ActGrpMst.ActGrpId And ActGrpType = ? And "
                                                "upper(trim(%1)) = ? order by ActId")
                                     .arg(key == Key::Name ? QStringLiteral("ActName") : QStringLiteral("ActUsrCode1")),
                                 {newId, groupType, text.trimmed().toUpper()}, kLedgerStep);
    return qRound64(LibFun01::Val(v));
}

QString PrintAddress(Connection& mst, long long actId)
{
    QSqlQuery q = mst.exec(QStringLiteral("Select MAdd1, MAdd2, MCity, MPhoneO from ActDet where ActId = ?"), {actId},
                           QStringLiteral("(Printing) "));
    if (!q.next())
        return {};
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        if (q.value(i).isNull())
            return {};
        parts << q.value(i).toString();
    }
    return parts.join(QLatin1Char(' '));
}

namespace {

ActBal::Books booksOf(const AppState& st, long long costId)
{
    ActBal::Books books;
    books.newId = st.gintNewId;
    books.oldId = st.gintOldId;
    books.sttsId = st.gstrSttsId;
    books.costId = costId;
    return books;
}

}  // namespace

namespace {

double openingOf(AppState& st, const Ask& ask)
{
    return LibActBal02::LXActBal(ask.actId, ask.from, QStringLiteral("OP"), *st.gcnYear, *st.gcnMst, st.gintNewId,
                                 st.gintOldId, st.gstrSttsId, ask.costId);
}

// The account's vouchers from the from date to the to date added to the
// ledger as they come, so the postings are never held.
void addPeriod(AppState& st, const Ask& ask, const QDate& from, const QDate& to, Ledger& ledger)
{
    ActBal::EachVoucherPostings(*st.gcnYear, {ask.actId}, from, to, booksOf(st, ask.costId),
                                [&](long long, const QList<ActBal::Posting>& postings) {
                                    postingsVoucher(ledger, postings, 0, postings.size());
                                });
}

}  // namespace

QList<Row> Build(AppState& st, const Ask& ask)
{
    const double opening = openingOf(st, ask);
    const ShownNames names(AccountNames(*st.gcnMst, st.gintNewId));
    RunTexts texts;
    QList<Row> rows;
    Ledger ledger(ask, opening, names, texts, rows);
    addPeriod(st, ask, ask.from, ask.to, ledger);
    return rows;
}

// The ledger's state between its parts.
struct Growing::Making {
    Making(const QHash<long long, QString>& accountNames, const Ask& ask, double opening, QList<Row>& rows)
        : names(accountNames), ledger(ask, opening, names, texts, rows)
    {
    }
    ShownNames names;
    RunTexts texts;
    Ledger ledger;
};

Growing::Growing(AppState& st, const Ask& ask) : m_st(st), m_ask(ask) {}

Growing::~Growing() = default;

QDate Growing::FirstPartEnd(const QDate& from, const QDate& to) { return from.addDays(from.daysTo(to) / 32); }

bool Growing::more()
{
    try {
        switch (m_part) {
        case Part::First: {
            m_making = std::make_unique<Making>(AccountNames(*m_st.gcnMst, m_st.gintNewId), m_ask,
                                                openingOf(m_st, m_ask), m_rows);
            const QDate end = FirstPartEnd(m_ask.from, m_ask.to);
            const QList<ActBal::Posting> first =
                ActBal::PostingsOfAFewDays(*m_st.gcnYear, m_ask.actId, m_ask.from, end, booksOf(m_st, m_ask.costId));
            addVouchers(m_making->ledger, first);
            m_part = end < m_ask.to ? Part::Rest : Part::Whole;
            break;
        }
        case Part::Rest:
            addPeriod(m_st, m_ask, FirstPartEnd(m_ask.from, m_ask.to).addDays(1), m_ask.to, m_making->ledger);
            m_part = Part::Whole;
            break;
        case Part::Whole:
        case Part::Broken: break;
        }
    } catch (const DbError&) {
        m_part = Part::Broken;
        m_making.reset();
        throw;
    }
    if (m_part != Part::Rest)
        m_making.reset();
    return m_part == Part::Rest;
}

long long ProsLedg(AppState& st, const Ask& ask, long long lastRunId, const Progress& progress, QList<Row>* built)
{
    QList<Row> rows = Build(st, ask);
    if (progress)
        progress(0, static_cast<int>(rows.size()));
    const long long runId = WriteRun(*st.gcnDatWk, lastRunId, rows);
    if (progress)
        progress(static_cast<int>(rows.size()), static_cast<int>(rows.size()));
    if (built)
        *built = std::move(rows);
    return runId;
}

namespace {

ActBal::Books yearBooksOf(const AppState& st, long long costId)
{
    ActBal::Books books = booksOf(st, costId);
    books.yearStart = st.gdtFrDate;
    books.yearEnd = st.gdtToDate;
    return books;
}

QHash<long long, double> openingsOf(AppState& st, const Ask& ask)
{
    QHash<long long, double> openings;
    for (const ActBal::AccountBalance& b :
         ActBal::Balances(*st.gcnYear, ask.from, ActBal::Upto::Before, yearBooksOf(st, ask.costId)))
        openings.insert(b.actId, b.balance);
    return openings;
}

}  // namespace

struct LedgerSet::Shared {
    explicit Shared(const QHash<long long, QString>& accountNames) : names(accountNames) {}
    RunTexts texts;
    ShownNames names;
    // The most rows an account's ledger may have: the list of rows is given
    // that room once rather than grown account by account.
    qsizetype mostRows = 0;
};

namespace {

// The most rows the ledger of any of the accounts may have in the store: a
// row a voucher, and one a posting where it has more.
qsizetype mostRowsOf(const ActBal::PostingStore& store, const QList<long long>& actIds)
{
    qsizetype most = 0;
    for (long long actId : actIds)
        most = std::max(most, store.voucherCount(actId) + store.postingBound(actId));
    return most;
}

}  // namespace

LedgerSet::LedgerSet(AppState& st, const QList<long long>& actIds, const Ask& ask, Reads reads)
    : m_st(st), m_actIds(actIds), m_ask(ask), m_openings(openingsOf(st, ask)),
      m_shared(std::make_unique<Shared>(AccountNames(*st.gcnMst, st.gintNewId)))
{
    if (m_actIds.isEmpty())
        return;
    if (reads == Reads::AllAtOnce) {
        readAll();
        return;
    }
    const QList<long long> first{m_actIds.constFirst()};
    m_first = std::make_unique<ActBal::PostingStore>(*st.gcnYear, first, ask.from, ask.to, yearBooksOf(st, ask.costId));
    m_shared->mostRows = mostRowsOf(*m_first, first);
}

LedgerSet::~LedgerSet() = default;

void LedgerSet::readAll()
{
    m_all = std::make_unique<ActBal::PostingStore>(*m_st.gcnYear, m_actIds, m_ask.from, m_ask.to,
                                                   yearBooksOf(m_st, m_ask.costId));
    m_first.reset();
    m_shared->mostRows = mostRowsOf(*m_all, m_actIds);
}

const ActBal::PostingStore& LedgerSet::postingsOf(qsizetype i)
{
    if (!m_all && (i != 0 || !m_first))
        readAll();
    return m_all ? *m_all : *m_first;
}

void LedgerSet::rows(qsizetype i, QList<Row>& rows)
{
    const ActBal::PostingStore& postings = postingsOf(i);
    Ask one = m_ask;
    one.actId = m_actIds.at(i);
    Ledger ledger(one, m_openings.value(one.actId), m_shared->names, m_shared->texts, rows);
    ledger.reserve(m_shared->mostRows);
    postings.eachVoucherLines(one.actId,
                              [&](const ActBal::PostingStore::Voucher& v, const ActBal::PostingStore::Line* lines,
                                  qsizetype count) { ledger.voucher(v, lines, count); });
}

QList<QList<Row>> Ledgers(AppState& st, const QList<long long>& actIds, const Ask& ask)
{
    LedgerSet set(st, actIds, ask);
    QList<QList<Row>> ledgers;
    ledgers.reserve(set.size());
    for (qsizetype i = 0; i < set.size(); ++i)
        set.rows(i, ledgers.emplace_back());
    return ledgers;
}

long long WriteRun(Connection& datWk, long long lastRunId, const QList<Row>& rows)
{
    return WriteRuns(datWk, lastRunId, {rows}).constFirst();
}

QList<long long> WriteRuns(Connection& datWk, long long lastRunId, const QList<QList<Row>>& runs)
{
    static const QList<BulkInsert::Column> columns{
        {QStringLiteral("ActLedgId"), QMetaType::LongLong},  {QStringLiteral("PageNo"), QMetaType::Int},
        {QStringLiteral("DocDate"), QMetaType::QDate},       {QStringLiteral("DocNo"), QMetaType::QString},
        {QStringLiteral("DocType"), QMetaType::QString},     {QStringLiteral("DocIND"), QMetaType::QString},
        {QStringLiteral("Particulars"), QMetaType::QString}, {QStringLiteral("InnerCol"), QMetaType::Double},
        {QStringLiteral("Narration"), QMetaType::QString},   {QStringLiteral("ChNo"), QMetaType::QString},
        {QStringLiteral("ChBank"), QMetaType::QString},      {QStringLiteral("DrAmt"), QMetaType::Double},
        {QStringLiteral("CrAmt"), QMetaType::Double},        {QStringLiteral("BalAmt"), QMetaType::Double},
        {QStringLiteral("TrnId"), QMetaType::LongLong},      {QStringLiteral("DocId"), QMetaType::Int},
        {QStringLiteral("MdlId"), QMetaType::Int},           {QStringLiteral("DocPref"), QMetaType::QString},
        {QStringLiteral("DocNoRpt"), QMetaType::LongLong},   {QStringLiteral("RowNo"), QMetaType::LongLong}};
    qsizetype count = 0;
    for (const QList<Row>& run : runs)
        count += run.size();
    // A long run's pages, and the last run's delete, stay in memory rather than spill to the log.
    std::optional<LargePageCache> pages;
    if (count >= ReportRun::kLargeRun && datWk.transactionDepth() == 0)
        pages.emplace(datWk, 512);
    // A run is rebuilt from the books at will, so its commit need not wait for the disk.
    Transaction t(datWk, Connection::Durability::Lazy);
    datWk.lockForWrite(kLedgerStep);
    if (lastRunId > 0)
        datWk.execute(QStringLiteral("Delete from ActLedg where ActLedgId = ?"), {lastRunId}, kLedgerStep);
    const long long firstRunId = datWk.nextKey(QStringLiteral("ActLedg"), QStringLiteral("ActLedgId"), kLedgerStep);
    long long rowNo = datWk.nextKey(QStringLiteral("ActLedg"), QStringLiteral("RowNo"), kLedgerStep);
    QList<long long> ids;
    for (qsizetype k = 0; k < runs.size(); ++k)
        ids << firstRunId + k;
    // The rows are asked for in order: run k's row at of each.
    qsizetype k = 0, at = 0;
    BulkInsert::Insert(
        datWk, QStringLiteral("ActLedg"), columns, count,
        [&](qsizetype, BulkInsert::Values& v) {
            while (at >= runs.at(k).size()) {
                ++k;
                at = 0;
            }
            const Row& r = runs.at(k).at(at++);
            v.integer(ids.at(k));
            v.integer(r.PageNo);
            v.date(r.DocDate);
            v.text(r.DocNo);
            v.text(r.DocType);
            v.text(r.DocIND);
            v.text(r.Particulars);
            v.real(r.InnerCol);
            v.text(r.Narration);
            v.text(r.ChNo);
            v.text(r.ChBank);
            v.real(r.DrAmt);
            v.real(r.CrAmt);
            v.real(r.BalAmt);
            v.integer(r.TrnId);
            v.integer(r.DocId);
            v.integer(r.MdlId);
            v.value(r.DocPref);
            v.value(r.DocNoRpt);
            v.integer(rowNo++);
        },
        kLedgerStep);
    t.commit();
    return ids;
}

void DeleteRuns(Connection& datWk, long long firstRunId, long long lastRunId)
{
    Transaction t(datWk);
    datWk.execute(QStringLiteral("Delete from ActLedg where ActLedgId >= ? and ActLedgId <= ?"),
                  {firstRunId, lastRunId}, kLedgerStep);
    t.commit();
}

void DeleteRun(Connection& datWk, long long runId)
{
    Transaction t(datWk);
    datWk.execute(QStringLiteral("Delete from ActLedg where ActLedgId = ?"), {runId}, kLedgerStep);
    t.commit();
}

namespace {

// A run's rows, straight from the statement: a year's cash book is a hundred thousand rows,
// read down the run's index in its order.
QList<Row> readRows(Connection& datWk, const QString& sql, const QVariantList& params)
{
    const LongRead byIndex(datWk, LongRead::Workers::None, LongRead::Joins::ByIndex, LongRead::Lookups::AsPlanned,
                           LongRead::Groups::AsPlanned, LongRead::Order::ByIndex);
    QList<Row> rows;
    FileStatement::eachRow(datWk, sql, params, kLedgerStep, [&](const auto& q) {
        Row r;
        r.PageNo = int(q.integer(0));
        r.DocDate = q.date(1);
        r.DocNo = q.text(2);
        r.DocType = q.text(3);
        r.DocIND = q.text(4);
        r.Particulars = q.text(5);
        r.InnerCol = q.real(6);
        r.Narration = q.text(7);
        r.ChNo = q.text(8);
        r.ChBank = q.text(9);
        r.DrAmt = q.real(10);
        r.CrAmt = q.real(11);
        r.BalAmt = q.real(12);
        r.TrnId = q.integer(13);
        r.DocId = int(q.integer(14));
        r.MdlId = int(q.integer(15));
        r.DocPref = q.value(16);
        r.DocNoRpt = q.value(17);
        r.RowNo = q.integer(18);
        rows.append(std::move(r));
    });
    return rows;
}

const QString kRunColumns = QStringLiteral(
    "Select PageNo, DocDate, DocNo, DocType, DocIND, Particulars, InnerCol, Narration, ChNo, ChBank, DrAmt, CrAmt, "
    "BalAmt, TrnId, DocId, MdlId, DocPref, DocNoRpt, RowNo from ActLedg where ActLedgId = ? ");

}  // namespace

QList<Row> ReadRun(Connection& datWk, long long runId)
{
    return readRows(datWk, kRunColumns + QStringLiteral("order by ActLedgId, RowNo"), {runId});
}

QList<Row> ReadRunPart(Connection& datWk, long long runId, long long afterRowNo, int count)
{
    return readRows(datWk, kRunColumns + QStringLiteral("and RowNo > ? order by ActLedgId, RowNo limit ?"),
                    {runId, afterRowNo, count});
}

}  // namespace LedgerBook
