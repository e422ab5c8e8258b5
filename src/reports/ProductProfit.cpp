#include "reports/ProductProfit.h"

#include "core/FileStatement.h"
#include "core/FurModTemp.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/GroupedLedger.h"
#include "stock/LibStk01.h"
#include "stock/PieceRunner.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "stock/StockValuation.h"
#include "reports/YearDocs.h"

#include <QSqlQuery>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>

using SqlText::Where;
using StockSql::num;

namespace ProductProfit {

namespace {

const QString kStep = QStringLiteral("Processing");

// Beyond this many products a list of ids costs more than the company's rows.
constexpr qsizetype kIdList = 500;

void addProducts(Where& w, const QString& column, const QList<long long>& prdIds)
{
    if (prdIds.size() <= kIdList)
        w.addIn(column, prdIds);
}

// The product's first opening-stock row of the company (any year), and its
// first of the open year.
struct Opening {
    bool any = false;
    int docId = 0;
    int unitId = 0;
    double value = 0;  // (Rate x Qty + TaxVal) / Qty, to the paisa
    bool inYear = false;
    double rate = 0;
    double basRate = 0;
};

QHash<long long, Opening> openings(const AppState& st, const QList<long long>& prdIds)
{
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    addProducts(w, QStringLiteral("PrdId"), prdIds);
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT PrdId, OldId, DocId, UnitId, Rate, BasRate, Qty, TaxVal FROM OpStk") + w.sql() +
            QStringLiteral(" ORDER BY PrdId, OpStkId"),
        w.params, kStep);
    QHash<long long, Opening> out;
    while (q.next()) {
        Opening& o = out[q.value(0).toLongLong()];
        if (!o.any) {
            o.any = true;
            o.docId = q.value(2).toInt();
            o.unitId = q.value(3).toInt();
            const double qty = num(q.value(6));
            o.value = qty == 0 ? 0 : LibFun01::RoundAmount((num(q.value(4)) * qty + num(q.value(7))) / qty, 2);
        }
        if (!o.inYear && q.value(1).toInt() == st.gintOldId) {
            o.inYear = true;
            o.rate = num(q.value(4));
            o.basRate = num(q.value(5));
        }
    }
    return out;
}

// A document line of the sales or purchase kinds, with its document.
struct DocLine {
    long long prdId = 0;
    long long spId = 0;
    long long spDetId = 0;
    QDate docDate;
    QString docNo;
    long long partyId = 0;
    int docId = 0;
    int unitId = 0;
    NetLine net;
};

}  // namespace
}  // namespace ProductProfit

Q_DECLARE_TYPEINFO(ProductProfit::DocLine, Q_RELOCATABLE_TYPE);

namespace ProductProfit {
namespace {

// The lines in the order a product's rows take them; a date-less line
// comes first, as the file sorts its Null.
bool lineOrder(const DocLine& a, const DocLine& b)
{
    return std::tie(a.prdId, a.docDate, a.spId, a.spDetId) < std::tie(b.prdId, b.docDate, b.spId, b.spDetId);
}

// How far a read of document lines reaches: one product's lines; a few
// products', reached by their product's index; or a period's lines of many
// products, which come in batches on the server.
enum class Reach { OneProduct, ByProduct, Period };

// The statement of the lines by the conditions. byProduct: the conditions
// name a few products, whose lines are reached by their product's index.
QString linesText(const AppState& st, Where& cond, bool byProduct)
{
    // The file would otherwise walk the whole year's bills for a piece's
    // products, and the server hash them all: each line reaches its bill by
    // the key. On the server a look-up per line that cannot be flattened
    // into a join: a join's plan, kept once the statement is prepared, may
    // turn to filtering every pair of the products' lines and the period's
    // bills.
    const bool server = StockSql::year(st).isServer();
    if (byProduct && !server)
        cond.add(QStringLiteral("SP.SPId = SPDet.SPId"));
    return QStringLiteral("SELECT SPDet.PrdId, SP.SPId, SP.DocDate, SP.DocPref, SP.DocNo, SP.CNTId, SP.DocId, "
                          "SPDet.UnitId, SPDet.Rate, SPDet.Qty, SPDet.Qty1, SPDet.Disc1Val, SPDet.Disc3Val, "
                          "SPDet.ExPUnit, SP.DiscRate, SP.STaxRate, SP.AddOthRate, SP.LessOthRate, SPDet.SPDetId ") +
           (!byProduct ? QStringLiteral("FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId")
            : server   ? QStringLiteral("FROM SPDet CROSS JOIN LATERAL "
                                          "(SELECT * FROM SP WHERE SP.SPId = SPDet.SPId OFFSET 0) SP")
                       : QStringLiteral("FROM SPDet CROSS JOIN SP")) +
           cond.sql();
}

// The lines by product, date, document and line.
QList<DocLine> docLines(const AppState& st, const Where& w, Reach reach)
{
    const bool byProduct = reach == Reach::ByProduct;
    QList<DocLine> out;
    Where cond = w;
    const QString text = linesText(st, cond, byProduct);
    long long lastSpId = 0;
    QString lastDocNo;
    // Straight from the file's statement on the embedded back end: a year's
    // sales lines are read a value per column and line. They are put in
    // order here: the file's sort of a year's lines takes ten times as long.
    const auto each = [&](const auto& q) {
        DocLine& l = out.emplace_back();
        l.prdId = q.integer(0);
        l.spId = q.integer(1);
        l.docDate = q.date(2);
        // A bill's lines share its number.
        if (out.size() == 1 || l.spId != lastSpId) {
            lastSpId = l.spId;
            lastDocNo = q.text(3) + QLatin1Char(' ') + q.text(4);
        }
        l.docNo = lastDocNo;
        l.partyId = q.integer(5);
        l.docId = int(q.integer(6));
        l.unitId = int(q.integer(7));
        l.net = {q.real(8),  q.real(9),  q.real(10), q.real(11), q.real(12),
                 q.real(13), q.real(14), q.real(15), q.real(16), q.real(17)};
        l.spDetId = q.integer(18);
    };
    if (reach == Reach::Period)
        FileStatement::eachRowOfALongRead(StockSql::year(st), text, cond.params, kStep, each);
    else
        FileStatement::eachRow(StockSql::year(st), text, cond.params, kStep, each);
    std::sort(out.begin(), out.end(), lineOrder);
    return out;
}

QString typeCode(int docId) { return FurModTemp::GetDocType(docId).trimmed().toUpper(); }

// A product of the run: what its rows share, made once.
struct Product {
    Row head;  // as every row of the product gives it
    // As the run stores them: never Null, cut to the column.
    QString name, subGroup, mainGroup, unit;
    // As the list shows them.
    QString listName, listSubGroup, listMainGroup;
    int baseUnit = 0;
};

QString stored(const QString& s, qsizetype width) { return SqlText::notNull(s.left(width)); }

Product productOf(const Row& head, int baseUnit)
{
    Product p;
    p.head = head;
    p.name = stored(head.prdName, 100);
    p.subGroup = stored(head.subGroup, 100);
    p.mainGroup = stored(head.mainGroup, 100);
    p.unit = stored(head.unit, 10);
    p.listName = p.name.trimmed();
    p.listSubGroup = p.subGroup.trimmed();
    p.listMainGroup = p.mainGroup.trimmed();
    p.baseUnit = baseUnit;
    return p;
}

// A row of the run as made, its product's texts by index: a year's run holds
// a row per line.
struct Line {
    enum Null : quint8 { ClStk = 1, RctQty = 2, IsuQty = 4 };
    qsizetype product = 0;
    int docId = 0;
    int docUnitId = 0;
    quint8 nulls = 0;
    QDate docDate;
    QString docNo, docType, partyName;
    long long trnId = 0;
    double opQty = 0, clStk = 0, rctQty = 0, isuQty = 0, rate = 0, profit = 0;
};

}  // namespace
}  // namespace ProductProfit

Q_DECLARE_TYPEINFO(ProductProfit::Line, Q_RELOCATABLE_TYPE);

namespace ProductProfit {
namespace {

QVariant quantity(const Line& l, Line::Null n, double v) { return l.nulls & n ? QVariant() : QVariant(v); }

Row rowOf(const Product& p, const Line& l)
{
    Row r = p.head;
    r.opQty = l.opQty;
    r.docDate = l.docDate;
    r.docNo = l.docNo;
    r.docType = l.docType;
    r.partyName = l.partyName;
    r.clStk = quantity(l, Line::ClStk, l.clStk);
    r.rctQty = quantity(l, Line::RctQty, l.rctQty);
    r.isuQty = quantity(l, Line::IsuQty, l.isuQty);
    r.rate = l.rate;
    r.profit = l.profit;
    r.trnId = l.trnId;
    r.docId = l.docId;
    r.docUnitId = l.docUnitId;
    return r;
}

double lineProfit(const Line& l, Mode mode)
{
    if (mode == Mode::AllTransactions)
        return l.profit;
    return l.isuQty * l.rate - l.rctQty * l.profit;
}

// A row's value in column `field` of Table(), as the run stores it, in its
// own kind: a report over a year's run takes a million of them.
void column(const Product& p, const Line& l, Mode mode, int field, ReportBuilder::RowSource::Typed& out)
{
    const auto whole = [&out](int type, qint64 v) {
        out.type = type;
        out.whole = v;
    };
    const auto real = [&out](double v) {
        out.type = QMetaType::Double;
        out.real = v;
    };
    const auto text = [&out](const QString& v) {
        out.type = QMetaType::QString;
        out.text = v;
    };
    // A line's text as stored: its own when it fits, without a copy cut from it.
    const auto cut = [&](const QString& v, qsizetype width) {
        if (v.isNull() || v.size() > width)
            text(stored(v, width));
        else
            text(v);
    };
    const auto quantity = [&](Line::Null n, double v) {
        if (l.nulls & n)
            out.type = QMetaType::UnknownType;
        else
            real(v);
    };
    switch (field) {
    case 0: return whole(QMetaType::LongLong, p.head.prdId);
    case 1: return text(p.name);
    case 2: return text(p.subGroup);
    case 3: return text(p.mainGroup);
    case 4:
        if (l.docDate.isValid()) {
            out.type = QMetaType::QDate;
            out.day = l.docDate.toJulianDay();
        } else {
            out.type = QMetaType::User;
            out.other = l.docDate;
        }
        return;
    case 5: return cut(l.docNo, 50);
    case 6: return cut(l.docType, 5);
    case 7: return cut(l.partyName, 100);
    case 8: return real(l.opQty);
    case 9: return quantity(Line::ClStk, l.clStk);
    case 10: return quantity(Line::RctQty, l.rctQty);
    case 11: return quantity(Line::IsuQty, l.isuQty);
    case 12: return real(l.rate);
    case 13: return real(l.profit);
    case 14: return whole(QMetaType::LongLong, l.trnId);
    case 15: return whole(QMetaType::Int, l.docId);
    case 16: return whole(QMetaType::Int, 0);
    case 17: return whole(QMetaType::Int, l.docUnitId);
    case 18: return text(p.unit);
    case 19: return real(lineProfit(l, mode));
    default: out.type = QMetaType::UnknownType; return;
    }
}

QVariant valueOf(const ReportBuilder::RowSource::Typed& t)
{
    switch (t.type) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Int: return int(t.whole);
    case QMetaType::LongLong: return qlonglong(t.whole);
    case QMetaType::Double: return t.real;
    case QMetaType::QDate: return QDate::fromJulianDay(t.day);
    case QMetaType::QString: return t.text;
    default: return t.other;
    }
}

// The lines of one product in a list ordered by product: [from, to).
template <typename List, typename Id>
std::pair<qsizetype, qsizetype> linesOf(const List& list, qsizetype from, long long prdId, Id idOf)
{
    const auto size = qsizetype(list.size());
    while (from < size && idOf(list[from]) < prdId)
        ++from;
    qsizetype to = from;
    while (to < size && idOf(list[to]) == prdId)
        ++to;
    return {from, to};
}

// The lines of the products (head: SF1 or SP, line: SF2 or SPDet) of the
// company and year in the period, but for the revised-purchase-rate kind 147.
Where periodLines(const AppState& st, const Choice& c, const QList<long long>& prdIds, const QString& head,
                  const QString& line)
{
    Where w;
    addProducts(w, line + QStringLiteral(".PrdId"), prdIds);
    YearDocs::addPeriod(w, st, head + QLatin1Char('.'), c.frDate, c.toDate);
    w.add(head + QStringLiteral(".DocId <> 147"));
    return w;
}

// The chosen party's bills.
void addParty(Where& w, const Choice& c)
{
    switch (c.party) {
    case Party::Customer: w.add(QStringLiteral("SP.CNTId = ?"), c.custId); break;
    case Party::Doctor: w.add(QStringLiteral("SP.SPId IN (SELECT SPId FROM PatInfo WHERE DrName = ?)"), c.name); break;
    case Party::Patient:
        w.add(QStringLiteral("SP.SPId IN (SELECT SPId FROM PatInfo WHERE PatName = ?)"), c.name);
        break;
    case Party::None: break;
    }
}

// The sales lines of the period's chosen party's bills of a few products.
Where periodSales(const AppState& st, const Choice& c, const QList<long long>& prdIds)
{
    Where w = periodLines(st, c, prdIds, QStringLiteral("SP"), QStringLiteral("SPDet"));
    addParty(w, c);
    return w;
}

// What the rows of every product share, read once for the run: the heads,
// the stock before the start, the opening-stock rows and the rates that do
// not hang on the period's lines.
struct Maker {
    const AppState& st;
    Choice c;
    QList<long long> prdIds;
    QList<StockLedger::Ledger> heads;  // product id order
    std::vector<Product> products;     // the heads', in the same order
    // The stock before the start and the opening-stock rows of products.
    struct Openings {
        QHash<long long, double> qty;
        QHash<long long, Opening> rows;
    };
    // Of every product, for the whole run and a list's later pieces: one
    // pass over the journal costs less than a few pieces' passes over their
    // products' lines.
    mutable std::optional<Openings> all;
    // A bill as a few products' lines take it, read once for every piece.
    struct Bill {
        QDate docDate;
        QString docNo;
        long long partyId = 0;
        int docId = 0;
        bool sale = false;      // a sale of the period, of the party chosen
        bool purchase = false;  // a purchase up to the end, for the revised purchase rate
        double discRate = 0, sTaxRate = 0, addOthRate = 0, lessOthRate = 0;
    };
    mutable std::optional<QHash<long long, Bill>> bills;
    // All transactions: how the pieces take their journal lines, made when the first asks.
    mutable std::optional<StockLedger::PieceLines> journal;
    QHash<long long, double> lastRates;  // all transactions from past the year's first day
    QHash<long long, double> costs;      // as per sales at a rate of the valuation
    StockLedger::Directions dir;
    // Read once, when a line first needs them.
    mutable StockQuery::Conversions conversions;

    // whole: the stock before the start of every product in one pass over
    // the journal; else of each piece's products when it is made.
    Maker(const AppState& s, const Choice& ch, bool whole)
        : st(s), c(ch), prdIds(StockLedgerTree::ProductsOf(s, ch.subGroupIds)), heads(StockLedger::Heads(s, prdIds, 0)),
          conversions(StockSql::masters(s), s.gintNewId)
    {
        if (heads.isEmpty())
            return;
        products.reserve(size_t(heads.size()));
        for (const StockLedger::Ledger& h : std::as_const(heads)) {
            Row head;
            head.prdId = h.prdId;
            head.prdName = h.prdName.trimmed().toUpper();
            head.subGroup = h.subGroup;
            head.mainGroup = h.mainGroup;
            head.unit = h.unitName;
            products.push_back(productOf(head, h.baseUnit));
        }
        if (whole)
            all = openingsOf({});
        dir = StockLedger::Directions::of(st);
        if (c.mode == Mode::AllTransactions) {
            // Past the year's first day the opening is valued at the latest purchase before it.
            if (c.frDate != st.gdtFrDate)
                lastRates = StockValuation::Rates(
                    st, {.date = c.frDate, .basis = StockValuation::Basis::LastPurchase, .lineOf147 = false});
        } else if (c.basis != RateBasis::RevisedPurchase) {
            costs = StockValuation::Rates(st, {.date = c.toDate,
                                               .basis = c.basis == RateBasis::LastPurchase
                                                            ? StockValuation::Basis::LastPurchase
                                                            : StockValuation::Basis::MasterPurchase,
                                               .lineOf147 = false});
        }
    }

    // The openings of the products (empty: of all).
    Openings openingsOf(const QList<long long>& ids) const
    {
        Openings o;
        o.rows = openings(st, ids.isEmpty() ? prdIds : ids);
        if (ids.isEmpty() || ids.size() > kIdList) {
            // Every product's in one pass over the journal.
            o.qty = LibStk01::StockPositions(st, c.frDate, c.toDate, StockSql::year(st), QStringLiteral("OP"),
                                             st.gintNewId, st.gintOldId, 0, st.gintLocId, 0, 0);
            return o;
        }
        LibStk01::Position p{.kind = QStringLiteral("OP"),
                             .frDate = c.frDate,
                             .toDate = c.toDate,
                             .newId = st.gintNewId,
                             .oldId = st.gintOldId,
                             .locId = st.gintLocId};
        o.qty = LibStk01::GetPositions(st, StockSql::year(st), p, ids);
        return o;
    }

    // The lines of the products at these indexes of heads (ascending), or
    // of every product, appended product by product. withBills: a list's
    // later piece, whose products' lines take their bills from those read
    // once for all pieces (the first piece, for the first page, waits for no
    // more than its own); sharedOpenings: its openings too, from the pass
    // over every product (a piece made after the first page, which a small
    // year makes of a few pieces and need not wait for that pass).
    void rows(const QList<qsizetype>& which, QList<Line>& out, bool withBills = false,
              bool sharedOpenings = false) const
    {
        if (which.isEmpty())
            return;
        const bool every = which.size() == heads.size();
        QList<long long> ids;
        if (!every) {
            ids.reserve(which.size());
            for (qsizetype i : which)
                ids << heads.at(i).prdId;
        }
        if ((every || sharedOpenings) && !all)
            all = openingsOf({});
        const Openings o = every || sharedOpenings ? *all : openingsOf(ids);
        const QList<long long>& queried = every ? prdIds : ids;
        if (c.mode == Mode::AllTransactions)
            allTransactions(which, o, sharedOpenings, out);
        else
            asPerSales(which, queried, !every && ids.size() <= kIdList, withBills, o, out);
    }
    QList<qsizetype> every() const
    {
        QList<qsizetype> all(heads.size());
        std::iota(all.begin(), all.end(), 0);
        return all;
    }

    // late: a piece made after the first page, which may take its lines from one read of the period's.
    void allTransactions(const QList<qsizetype>& which, const Openings& o, bool late, QList<Line>& out) const;
    void asPerSales(const QList<qsizetype>& which, const QList<long long>& ids, bool byProduct, bool withBills,
                    const Openings& o, QList<Line>& out) const;
    void readBills() const;
    void productLines(const QList<long long>& ids, QList<DocLine>& sales, QList<DocLine>& purchases) const;
};

void Maker::allTransactions(const QList<qsizetype>& which, const Openings& o, bool late, QList<Line>& out) const
{
    if (!journal) {
        QList<long long> listed;
        listed.reserve(heads.size());
        for (const StockLedger::Ledger& h : heads)
            listed << h.prdId;
        journal.emplace(
            st, listed,
            [this](const QList<long long>& piece, std::vector<StockLedger::Movement>& out) {
                StockLedger::JournalMovements(
                    st, periodLines(st, c, piece, QStringLiteral("SF1"), QStringLiteral("SF2")), kStep, out);
            },
            [this] {
                return StockLedger::PeriodMovements(
                    st, periodLines(st, c, prdIds, QStringLiteral("SF1"), QStringLiteral("SF2")), kStep);
            });
    }
    QList<long long> wanted;
    wanted.reserve(which.size());
    for (qsizetype index : which)
        wanted << heads.at(index).prdId;
    std::vector<StockLedger::Movement> moves;
    journal->take(wanted, late, moves);
    QSet<long long> parties;
    for (const StockLedger::Movement& m : moves)
        parties.insert(m.partyId);
    const QHash<long long, QString> names = StockSql::partyNames(st, parties);
    static const QString opst = QStringLiteral("OPST"), sale = QStringLiteral("SALE"), purc = QStringLiteral("PURC");
    static const QString opening = QStringLiteral("Opening Stock");

    out.reserve(out.size() + qsizetype(moves.size()) + which.size());
    qsizetype at = 0;
    for (qsizetype index : which) {
        const long long prdId = heads.at(index).prdId;
        const auto [from, to] = linesOf(moves, at, prdId, [](const StockLedger::Movement& m) { return m.prdId; });
        at = to;
        const double open = o.qty.value(prdId);
        double bal = open;
        const Opening op = o.rows.value(prdId);
        if (open != 0) {
            Line& r = out.emplace_back();
            const double rate = lastRates.value(prdId) != 0 ? lastRates.value(prdId) : op.basRate;
            r.product = index;
            r.opQty = open;
            r.docDate = c.frDate;
            r.docType = opst;
            r.partyName = opening;
            r.clStk = open;
            r.rate = rate;
            r.profit = -(open * rate);
            r.trnId = -1;
            r.docId = op.docId;
            r.docUnitId = op.unitId;
        }
        for (qsizetype i = from; i < to; ++i) {
            const StockLedger::Movement& m = moves[size_t(i)];
            const QString type = typeCode(m.docId);
            if (type != sale && type != purc)
                continue;
            Line& r = out.emplace_back();
            r.product = index;
            r.opQty = open;
            r.docDate = m.docDate;
            r.docNo = m.docNo;
            r.docType = type == sale ? sale : purc;
            r.partyName = names.value(m.partyId);
            // In base units, as the opening: lines entered in other units keep one balance.
            r.rate = m.basRate;
            r.trnId = m.trnId;
            r.docId = m.docId;
            r.docUnitId = m.unitId;
            if (dir.inward.contains(m.docId)) {
                bal += m.basQty;
                r.clStk = bal;
                r.rctQty = m.basQty;
                r.profit = -(m.basQty * m.basRate);
            } else if (dir.outward.contains(m.docId)) {
                bal -= m.basQty;
                r.clStk = bal;
                r.isuQty = m.basQty;
                r.profit = m.basQty * m.basRate;
            } else {
                r.nulls = Line::ClStk | Line::RctQty | Line::IsuQty;
            }
        }
    }
}

void Maker::readBills() const
{
    // Every bill up to the end, each marked as the period's sales and the
    // purchases of the revised rate would choose it.
    Where sale;
    sale.add(QStringLiteral("SP.DocDate >= ?"), c.frDate);
    sale.add(QStringLiteral("SP.DocId <> 147"));
    addParty(sale, c);
    Where w;
    YearDocs::addUpTo(w, st, QStringLiteral("SP."), c.toDate);
    const bool revised = c.basis == RateBasis::RevisedPurchase;
    QHash<long long, Bill> out;
    // Every bill of the year up to the end: on the server in batches.
    FileStatement::eachRowOfALongRead(
        StockSql::year(st),
        QStringLiteral("SELECT SP.SPId, SP.DocDate, SP.DocPref, SP.DocNo, SP.CNTId, SP.DocId, "
                       "SP.DiscRate, SP.STaxRate, SP.AddOthRate, SP.LessOthRate, CASE WHEN ") +
            sale.conditions() + QStringLiteral(" THEN 1 ELSE 0 END FROM SP") + w.sql(),
        sale.params + w.params, kStep, [&](const auto& q) {
            Bill b;
            b.docId = int(q.integer(5));
            b.sale = q.integer(10) != 0 && typeCode(b.docId) == QLatin1String("SALE");
            b.purchase = revised && PurchaseKinds().contains(b.docId);
            if (!b.sale && !b.purchase)
                return;
            b.docDate = q.date(1);
            b.docNo = q.text(2) + QLatin1Char(' ') + q.text(3);
            b.partyId = q.integer(4);
            b.discRate = q.real(6);
            b.sTaxRate = q.real(7);
            b.addOthRate = q.real(8);
            b.lessOthRate = q.real(9);
            out.insert(q.integer(0), std::move(b));
        });
    bills = std::move(out);
}

// The sales and purchase lines of a few products, as docLines gives them:
// the lines from the product's index alone, their bills from those read once.
void Maker::productLines(const QList<long long>& ids, QList<DocLine>& sales, QList<DocLine>& purchases) const
{
    if (!bills)
        readBills();
    QVariantList params;
    const QString text = PieceLinesText(ids, params);
    // Up to a few hundred products' lines of the year: on the server in batches.
    FileStatement::eachRowOfALongRead(StockSql::year(st), text, params, kStep, [&](const auto& q) {
        const auto it = bills->constFind(q.integer(1));
        if (it == bills->constEnd())
            return;
        const Bill& b = *it;
        DocLine l;
        l.prdId = q.integer(0);
        l.spId = it.key();
        l.docDate = b.docDate;
        l.docNo = b.docNo;
        l.partyId = b.partyId;
        l.docId = b.docId;
        l.unitId = int(q.integer(2));
        l.net = {q.real(3), q.real(4),  q.real(5),  q.real(6),    q.real(7),
                 q.real(8), b.discRate, b.sTaxRate, b.addOthRate, b.lessOthRate};
        l.spDetId = q.integer(9);
        if (b.purchase)
            purchases.append(l);
        if (b.sale)
            sales.append(std::move(l));
    });
    for (QList<DocLine>* lines : {&sales, &purchases})
        std::sort(lines->begin(), lines->end(), lineOrder);
}

void Maker::asPerSales(const QList<qsizetype>& which, const QList<long long>& ids, bool byProduct, bool withBills,
                       const Openings& o, QList<Line>& out) const
{
    QList<DocLine> sales, purchases;
    if (byProduct && withBills) {
        productLines(ids, sales, purchases);
    } else {
        sales = docLines(st, periodSales(st, c, ids), byProduct ? Reach::ByProduct : Reach::Period);
        sales.removeIf([](const DocLine& l) { return typeCode(l.docId) != QLatin1String("SALE"); });
        if (c.basis == RateBasis::RevisedPurchase) {
            Where p;
            addProducts(p, QStringLiteral("SPDet.PrdId"), ids);
            YearDocs::addUpTo(p, st, QStringLiteral("SP."), c.toDate);
            p.addIn(QStringLiteral("SP.DocId"), PurchaseKinds());
            purchases = docLines(st, p, byProduct ? Reach::ByProduct : Reach::Period);
        }
    }
    QSet<long long> parties;
    for (const DocLine& l : std::as_const(sales))
        parties.insert(l.partyId);
    const QHash<long long, QString> names = StockSql::partyNames(st, parties);
    static const QString sale = QStringLiteral("SALE");

    out.reserve(out.size() + sales.size());
    qsizetype at = 0, pAt = 0;
    for (qsizetype index : which) {
        const Product& h = products[size_t(index)];
        const long long prdId = h.head.prdId;
        const auto [from, to] = linesOf(sales, at, prdId, [](const DocLine& l) { return l.prdId; });
        at = to;
        const auto [pFrom, pTo] = linesOf(purchases, pAt, prdId, [](const DocLine& l) { return l.prdId; });
        pAt = pTo;
        const double open = o.qty.value(prdId);
        const Opening op = o.rows.value(prdId);
        double bal = open;
        qsizetype latest = pFrom;  // purchases before it are dated on or before the sale
        // Only a line in another unit needs the company's conversions read.
        std::optional<StockQuery::Converter> converter;
        const auto conv = [&]() -> StockQuery::Converter& {
            if (!converter)
                converter = conversions.converter(prdId, h.baseUnit);
            return *converter;
        };
        // A product twice on a bill sells at the net rate of its last line
        // there: the bill's lines of the product lie together, in line order.
        double billNet = 0;
        for (qsizetype i = from; i < to; ++i) {
            const DocLine& l = sales.at(i);
            if (i == from || sales.at(i - 1).spId != l.spId) {
                qsizetype last = i;
                while (last + 1 < to && sales.at(last + 1).spId == l.spId)
                    ++last;
                billNet = NetRate(sales.at(last).net);
            }
            Line& r = out.emplace_back();
            r.product = index;
            r.opQty = open;
            r.docDate = l.docDate;
            r.docNo = l.docNo;
            r.docType = sale;
            r.partyName = names.value(l.partyId);
            r.trnId = l.spId;
            r.docId = l.docId;
            r.docUnitId = l.unitId;
            r.rate = billNet;
            bal -=
                l.unitId == h.baseUnit || h.baseUnit == 0 ? l.net.qty : conv().convert(l.unitId, h.baseUnit, l.net.qty);
            r.clStk = bal;
            r.rctQty = l.net.qty + l.net.free;
            r.isuQty = l.net.qty + l.net.free;
            double cost = 0;
            if (c.basis == RateBasis::RevisedPurchase) {
                while (latest < pTo && purchases.at(latest).docDate <= l.docDate)
                    ++latest;
                if (latest > pFrom) {
                    const DocLine& p = purchases.at(latest - 1);
                    cost = NetRate(p.net);
                    if (p.unitId != l.unitId)
                        cost = LibStk01::ConvertRate(conv(), p.unitId, l.unitId, 1, cost, 0);
                } else {
                    cost = op.value;
                }
            } else {
                cost = costs.value(prdId);
            }
            r.profit = cost != 0 ? cost : op.rate;
        }
    }
}

}  // namespace

const QList<int>& PurchaseKinds() { return StockValuation::PurchaseKinds(); }

const QList<int>& SalesKinds()
{
    static const QList<int> k{2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118, 120, 122, 124,
                              135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224, 228, 259, 263};
    return k;
}

double NetRate(const NetLine& l)
{
    const double units = l.qty + l.free;
    if (units == 0)
        return 0;
    const double amount = l.rate * l.qty - l.disc1Val - l.disc3Val + l.exPUnit;
    const double discount = amount * l.discRate / 100;
    const double tax = (amount - discount) * l.sTaxRate / 100;
    const double addOther = (amount - discount + tax) * l.addOthRate / 100;
    const double gross = amount - discount + tax + addOther;
    const double lessOther = gross * l.lessOthRate / 100;
    return (gross - lessOther) / units;
}

double CalcNetRate(const AppState& st, const QDate& date, long long prdId, const QList<int>& kinds, long long spId,
                   const QString& kindWord, int unitId)
{
    Where w;
    w.add(QStringLiteral("SPDet.PrdId = ?"), prdId);
    if (spId >= 1) {
        w.add(QStringLiteral("SP.SPId = ?"), spId);
    } else {
        YearDocs::addUpTo(w, st, QStringLiteral("SP."), date);
        w.addIn(QStringLiteral("SP.DocId"), kinds);
    }
    const QList<DocLine> lines = docLines(st, w, Reach::OneProduct);
    if (lines.isEmpty()) {
        if (kindWord.trimmed().compare(QLatin1String("Pur"), Qt::CaseInsensitive) != 0)
            return 0;
        return openings(st, {prdId}).value(prdId).value;
    }
    const DocLine& l = lines.constLast();
    const double rate = NetRate(l.net);
    if (l.unitId == unitId)
        return rate;
    return LibStk01::ConvertRate(st, st.gintNewId, prdId, l.unitId, unitId, 1, rate, 0);
}

QString PieceLinesText(const QList<long long>& prdIds, QVariantList& params)
{
    Where w;
    w.addIn(QStringLiteral("PrdId"), prdIds);
    params = w.params;
    return QStringLiteral(
               "SELECT PrdId, SPId, UnitId, Rate, Qty, Qty1, Disc1Val, Disc3Val, ExPUnit, SPDetId FROM SPDet") +
           w.sql();
}

QString FirstPieceLinesText(const AppState& st, const Choice& c, const QList<long long>& prdIds, QVariantList& params)
{
    Where w = periodSales(st, c, prdIds);
    const QString text = linesText(st, w, true);
    params = w.params;
    return text;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    const Maker m(st, c, true);
    QList<Line> lines;
    m.rows(m.every(), lines);
    QList<Row> out;
    out.reserve(lines.size());
    for (const Line& l : std::as_const(lines))
        out.append(rowOf(m.products[size_t(l.product)], l));
    return out;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t = [] {
        ReportRun::Table t{QStringLiteral("PrdPrft"),
                           QStringLiteral("PrdPrftId"),
                           QStringLiteral("TempId"),
                           {QStringLiteral("PrdId"),    QStringLiteral("PrdName"),   QStringLiteral("PrdSubGrp"),
                            QStringLiteral("PrdMnGrp"), QStringLiteral("DocDate"),   QStringLiteral("DocNo"),
                            QStringLiteral("DocType"),  QStringLiteral("PartyName"), QStringLiteral("OpQty"),
                            QStringLiteral("ClStk"),    QStringLiteral("RctQty"),    QStringLiteral("IsuQty"),
                            QStringLiteral("Rate"),     QStringLiteral("Profit"),    QStringLiteral("TrnId"),
                            QStringLiteral("DocId"),    QStringLiteral("MdlId"),     QStringLiteral("DocUnitId"),
                            QStringLiteral("Unit"),     QStringLiteral("LineProfit")}};
        // As the rows give their values.
        t.types = {QMetaType::LongLong, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QDate,
                   QMetaType::QString,  QMetaType::QString, QMetaType::QString, QMetaType::Double,  QMetaType::Double,
                   QMetaType::Double,   QMetaType::Double,  QMetaType::Double,  QMetaType::Double,  QMetaType::LongLong,
                   QMetaType::Int,      QMetaType::Int,     QMetaType::Int,     QMetaType::QString, QMetaType::Double};
        return t;
    }();
    return t;
}

QString Heading(const QDate& frDate, const QDate& toDate)
{
    return QStringLiteral(" Product wise profit ") + QStringLiteral(" From : ") +
           frDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" To : ") +
           toDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ");
}

namespace {

enum Col { Date, DocNo, Type, Particulars, RecQty, RecRate, IsuQty, IsuRate, BalQty, Profit, TrnId, DocId, MdlId };

ListRow listRow(ListRow::Kind kind) { return {kind, QStringList(13, QStringLiteral(" ")), 0}; }

QString amount(double v) { return LibFun01::FormatAmount(v); }
QString positive(double v) { return v > 0 ? amount(v) : QStringLiteral(" "); }

ListRow heading(ListRow::Kind kind, const QString& name)
{
    ListRow r = listRow(kind);
    r.cells[Particulars] = name;
    return r;
}

ListRow total(ListRow::Kind kind, const QString& caption, double received, double issued, double profit)
{
    ListRow r = listRow(kind);
    r.cells[Particulars] = caption;
    r.cells[RecQty] = amount(received);
    r.cells[IsuQty] = amount(issued);
    r.cells[Profit] = amount(profit);
    r.profit = profit;
    return r;
}

struct Stored {
    long long prdId = 0;
    QString prdName, subGroup, mainGroup;
    QDate date;
    QString docNo, docType, party;
    double opQty = 0, rct = 0, isu = 0, rate = 0, profit = 0, bal = 0, lineProfit = 0;
    QString trnId, docId, mdlId;
};

// A row as the list lays it out, its texts cut as the run stores them.
void storedOf(const Product& p, const Line& l, Mode mode, Stored& s)
{
    s.prdId = p.head.prdId;
    s.prdName = p.listName;
    s.subGroup = p.listSubGroup;
    s.mainGroup = p.listMainGroup;
    s.date = l.docDate;
    s.docNo = stored(l.docNo, 50);
    s.docType = stored(l.docType, 5);
    s.party = stored(l.partyName, 100).trimmed();
    s.opQty = l.opQty;
    s.rct = l.rctQty;
    s.isu = l.isuQty;
    s.rate = l.rate;
    s.profit = l.profit;
    s.bal = l.clStk;
    s.trnId = QString::number(l.trnId);
    s.docId = QString::number(l.docId);
    s.mdlId = QStringLiteral("0");
    s.lineProfit = lineProfit(l, mode);
}

// The list's rows of stored rows in list order: headings, lines, totals and
// at the end the total profit.
class Layout {
public:
    explicit Layout(Mode mode) : m_mode(mode) {}

    // Lays out the next row that read(s) gives; false when none was left.
    bool next(const std::function<bool(Stored&)>& read, QList<ListRow>& out)
    {
        return m_walker.next(
            [&](int slot, GroupedLedger::Keys& keys) {
                Stored& s = m_lines[slot];
                if (!read(s))
                    return false;
                keys = {s.prdId, s.subGroup, s.mainGroup};
                return true;
            },
            [&](GroupedLedger::Step step, int slot) { lay(step, m_lines[slot], out); });
    }
    bool atEnd() const { return m_walker.atEnd(); }

    // The closing rows after the last line.
    void close(QList<ListRow>& out) const
    {
        out.append(listRow(ListRow::Kind::Blank));
        ListRow closing = listRow(ListRow::Kind::TotalProfit);
        closing.cells[Particulars] = QStringLiteral(" Total Profit");
        closing.cells[Profit] = amount(m_totalProfit);
        closing.profit = m_totalProfit;
        out.append(std::move(closing));
    }

private:
    void lay(GroupedLedger::Step step, const Stored& s, QList<ListRow>& out)
    {
        using GroupedLedger::Step;
        switch (step) {
        case Step::Blank: out.append(listRow(ListRow::Kind::Blank)); break;
        case Step::MainGroup: out.append(heading(ListRow::Kind::MainGroup, s.mainGroup)); break;
        case Step::SubGroup: out.append(heading(ListRow::Kind::SubGroup, s.subGroup)); break;
        case Step::Product: out.append(heading(ListRow::Kind::Product, s.prdName)); break;
        case Step::Line: {
            double received = 0, recRate = 0, isuRate = 0, shown = 0;
            if (m_mode == Mode::AllTransactions) {
                received = s.docType.trimmed().toUpper() == QLatin1String("OPST") ? s.opQty : s.rct;
                recRate = s.isu == 0 ? s.rate : 0;
                isuRate = s.isu == 0 ? 0 : s.rate;
                m_prdProfit += s.profit;
                m_totalProfit += s.profit;
                shown = m_prdProfit;
            } else {
                received = s.rct;
                recRate = s.profit;
                isuRate = s.rate;
                m_prdProfit += s.lineProfit;
                m_totalProfit += s.lineProfit;
                shown = s.lineProfit;
            }
            ListRow r = listRow(ListRow::Kind::Line);
            r.cells[Date] = dateText(s.date);
            r.cells[DocNo] = s.docNo;
            r.cells[Type] = s.docType;
            r.cells[Particulars] = s.party;
            r.cells[RecQty] = positive(received);
            r.cells[RecRate] = positive(recRate);
            r.cells[IsuQty] = positive(s.isu);
            r.cells[IsuRate] = positive(isuRate);
            r.cells[BalQty] = amount(s.bal);
            r.cells[Profit] = amount(shown);
            r.cells[TrnId] = s.trnId;
            r.cells[DocId] = s.docId;
            r.cells[MdlId] = s.mdlId;
            out.append(std::move(r));
            // The stored quantities, so the opening's is no receipt.
            m_prdRct += s.rct;
            m_subRct += s.rct;
            m_mainRct += s.rct;
            m_prdIsu += s.isu;
            m_subIsu += s.isu;
            m_mainIsu += s.isu;
            break;
        }
        case Step::ProductTotal:
            m_subProfit += m_prdProfit;
            m_mainProfit += m_prdProfit;
            out.append(
                total(ListRow::Kind::ProductTotal, QStringLiteral("Product Total"), m_prdRct, m_prdIsu, m_prdProfit));
            m_prdRct = m_prdIsu = m_prdProfit = 0;
            break;
        case Step::SubGroupTotal:
            out.append(total(ListRow::Kind::SubGroupTotal, QStringLiteral("Sub Group Total"), m_subRct, m_subIsu,
                             m_subProfit));
            m_subRct = m_subIsu = m_subProfit = 0;
            break;
        case Step::MainGroupTotal:
            out.append(total(ListRow::Kind::MainGroupTotal, QStringLiteral("Main Group Total"), m_mainRct, m_mainIsu,
                             m_mainProfit));
            m_mainRct = m_mainIsu = m_mainProfit = 0;
            break;
        }
    }

    QString dateText(const QDate& d)
    {
        auto it = m_dates.constFind(d.toJulianDay());
        if (it == m_dates.constEnd())
            it = m_dates.insert(d.toJulianDay(), d.toString(QStringLiteral("dd-MM-yyyy")));
        return *it;
    }

    Mode m_mode;
    QHash<qint64, QString> m_dates;
    GroupedLedger::Walker m_walker;
    Stored m_lines[2];
    double m_prdRct = 0, m_prdIsu = 0, m_subRct = 0, m_subIsu = 0, m_mainRct = 0, m_mainIsu = 0;
    double m_prdProfit = 0, m_subProfit = 0, m_mainProfit = 0, m_totalProfit = 0;
};

// The list's order: main group, sub group and product name as stored, then
// product id, the order of the run's row ids.
bool listedBefore(const Product& a, const Product& b)
{
    if (const int m = a.mainGroup.compare(b.mainGroup))
        return m < 0;
    if (const int g = a.subGroup.compare(b.subGroup))
        return g < 0;
    if (const int n = a.name.compare(b.name))
        return n < 0;
    return a.head.prdId < b.head.prdId;
}

}  // namespace

// Every transaction is a row: on a big year one product's lines fill the
// first page alone. As per sales a product is a few rows, and a piece's
// reads cost more than its lines: the first piece takes at most 16
// products, fewer where their lines fill the first page twice over (a later
// piece reads every bill of the year once).
namespace {
qsizetype firstPieceOf(Mode mode) { return mode == Mode::AllTransactions ? 1 : 16; }
}  // namespace

namespace {

// The products in list order, made a piece at a time.
struct Listing {
    Maker maker;
    QList<qsizetype> order;  // every head's index, in list order
    PieceRunner runner;

    Listing(const AppState& st, const Choice& c, qsizetype first)
        : maker(st, c, false), order(maker.every()), runner(st, order.size(), first)
    {
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return listedBefore(maker.products[size_t(a)], maker.products[size_t(b)]);
        });
    }

    // The first piece as per sales: of the first `most`, the products whose
    // lines fill `rows` (at least one); else the most.
    PieceRunner::Fit fit(qsizetype rows) const
    {
        if (maker.c.mode != Mode::AsPerSales)
            return {};
        return [this, rows](qsizetype most) {
            QList<long long> ids;
            for (qsizetype h : order.mid(0, most))
                ids << maker.heads.at(h).prdId;
            return StockSql::ProductsFilling(maker.st, ids, rows);
        };
    }

    // The rows of the n heads from list position from, appended to made.
    // late: a piece made after the first page, which shares the openings.
    void makePiece(qsizetype from, qsizetype n, bool late, QList<Line>& made)
    {
        // Each product's rows are made in product id order, then put in list order.
        QList<qsizetype> heads = order.mid(from, n);
        std::sort(heads.begin(), heads.end());
        QList<Line> rows;
        maker.rows(heads, rows, from > 0, late);
        QHash<qsizetype, std::pair<qsizetype, qsizetype>> of;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto it = of.find(rows.at(i).product);
            if (it == of.end())
                of.insert(rows.at(i).product, {i, i + 1});
            else
                it->second = i + 1;
        }
        made.reserve(made.size() + rows.size());
        for (qsizetype h = from; h < from + heads.size(); ++h) {
            const auto it = of.constFind(order.at(h));
            if (it == of.constEnd())
                continue;
            for (qsizetype i = it->first; i < it->second; ++i)
                made.append(std::move(rows[i]));
        }
    }
};

}  // namespace

struct ListPages::State : Listing {
    bool byLines = false;  // the first piece is cut to the lines of the first page
    qsizetype wanted = 0;  // rows the first page asks for
    QList<Line> made;      // the last piece's rows, in list order
    qsizetype at = 0;      // the next row to lay out
    Layout layout;
    bool done = false;

    State(const AppState& st, const Choice& c, qsizetype first)
        : Listing(st, c, first > 0 ? first : firstPieceOf(c.mode)), byLines(first <= 0 && c.mode == Mode::AsPerSales),
          layout(c.mode)
    {
    }

    bool read(Stored& s)
    {
        while (at >= made.size()) {
            if (runner.atEnd())
                return false;
            // The list keeps its rows, not the lines they came from.
            made.clear();
            at = 0;
            const auto [from, n] = runner.take(byLines && wanted > 0 ? fit(2 * wanted) : PieceRunner::Fit{});
            makePiece(from, n, runner.late(), made);
        }
        const Line& l = made.at(at++);
        storedOf(maker.products[size_t(l.product)], l, maker.c.mode, s);
        return true;
    }
};

ListPages::ListPages(const AppState& st, const Choice& c, qsizetype firstPiece)
    : d(std::make_unique<State>(st, c, firstPiece))
{
}

ListPages::~ListPages() = default;

bool ListPages::more(qsizetype n, QList<ListRow>& out)
{
    const qsizetype target = out.size() + n;
    if (!d->runner.late())
        d->wanted = n;
    while (!d->done && out.size() < target)
        if (!d->layout.next([this](Stored& s) { return d->read(s); }, out) || d->layout.atEnd()) {
            // The last line read ahead says the list has ended.
            d->layout.close(out);
            d->done = true;
        }
    d->runner.paged();
    return !d->done;
}

bool ListPages::done() const { return d->done; }

int ListPages::periodReads() const { return d->maker.journal ? d->maker.journal->periodReads() : 0; }

struct RunRows::State : Listing {
    QList<Line> rows;  // in list order

    State(const AppState& st, const Choice& c) : Listing(st, c, firstPieceOf(c.mode)) {}

    // Every row at once, as the pieces would make them, put in list order:
    // counted out by their product's place, each product's rows in the order
    // made (a year's run is a million rows, too many to sort).
    void whole()
    {
        QList<Line> made;
        maker.rows(maker.every(), made);
        QList<qsizetype> rank(order.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            rank[order.at(i)] = i;
        QList<qsizetype> at(order.size() + 1, 0);
        for (const Line& l : std::as_const(made))
            ++at[rank.at(l.product) + 1];
        at[0] = rows.size();
        std::partial_sum(at.begin(), at.end(), at.begin());
        rows.resize(rows.size() + made.size());
        for (Line& l : made)
            rows[at[rank.at(l.product)]++] = std::move(l);
    }
};

RunRows::RunRows(const AppState& st, const Choice& c) : d(std::make_unique<State>(st, c)) {}

RunRows::~RunRows() = default;

const QStringList& RunRows::Fields()
{
    static const QStringList fields = [] {
        QStringList f;
        for (const QString& column : Table().columns)
            f << QStringLiteral("PrdPrft.") + column;
        return f << QStringLiteral("PrdPrft.TempId");
    }();
    return fields;
}

bool RunRows::more(qsizetype n)
{
    State& s = *d;
    return s.runner.more(
        n, {.size = [&] { return s.rows.size(); },
            .make = [&](qsizetype from, qsizetype count, bool late) { s.makePiece(from, count, late, s.rows); },
            .whole = [&] { s.whole(); },
            .fit = s.fit(n)});
}

qsizetype RunRows::size() const { return d->rows.size(); }

QVariant RunRows::value(qsizetype row, int field) const
{
    if (field == Table().columns.size())
        return row + 1;
    Typed t;
    typed(row, field, t);
    return valueOf(t);
}

void RunRows::typed(qsizetype row, int field, Typed& out) const
{
    if (field == Table().columns.size()) {
        out.type = QMetaType::User;
        out.other = value(row, field);
        return;
    }
    const Line& l = d->rows.at(row);
    column(d->maker.products[size_t(l.product)], l, d->maker.c.mode, field, out);
}

std::optional<double> RunRows::number(qsizetype row, int field) const
{
    Typed t;
    typed(row, field, t);
    switch (t.type) {
    case QMetaType::Int:
    case QMetaType::LongLong: return double(t.whole);
    case QMetaType::Double: return t.real;
    default: return std::nullopt;
    }
}

}  // namespace ProductProfit
