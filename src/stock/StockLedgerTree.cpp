/*
 * Builds the stock ledger list of many products, either from a stored run or straight from ledgers
 * made in pieces. Both ways reduce their input to the same Line struct and pass it through Layout,
 * which adds headings and totals, so the two lists agree as long as headOf, lineOf and
 * listedBefore mirror what the run stores and how ListRows sorts it. Listing holds the sorted
 * product heads and the piece runner; ListPages lays its pieces out as list rows, while RunRows
 * keeps them and answers single cells by row and field.
 */
#include "stock/StockLedgerTree.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/GroupedLedger.h"
#include "stock/PieceRunner.h"
#include "stock/StockSql.h"

#include <QSqlQuery>

#include <algorithm>

using SqlText::Where;

namespace StockLedgerTree {

QList<MainGroup> Groups(const AppState& st)
{
    Connection& mst = StockSql::masters(st);
    QSqlQuery m =
        mst.exec(QStringLiteral(
                     "SELECT PrdGrpMnId, PrdGrpMnName FROM PrdGrpMn WHERE NewId = ? ORDER BY PrdGrpMnName, PrdGrpMnId"),
                 {st.gintNewId}, QStringLiteral("Populating"));
    QList<MainGroup> out;
    // Maps a main group's id to its index in out, so the second query can place each sub group
    // without a search. The groups must all be in before that query is read.
    QHash<long long, qsizetype> at;
    while (m.next()) {
        at.insert(m.value(0).toLongLong(), out.size());
        out.append({m.value(0).toLongLong(), SqlText::text(m.value(1)), {}});
    }
    QSqlQuery s = mst.exec(QStringLiteral("SELECT PrdGrpId, PrdGrpName, PrdGrpMnId FROM PrdGrpMst WHERE NewId = ? "
                                          "ORDER BY PrdGrpName, PrdGrpId"),
                           {st.gintNewId}, QStringLiteral("Populating"));
    while (s.next()) {
        const auto it = at.constFind(s.value(2).toLongLong());
        // Appending in query order keeps each main group's sub groups sorted by name, though the
        // rows of different main groups come interleaved.
        if (it != at.constEnd())
            out[*it].subGroups.append({s.value(0).toLongLong(), SqlText::text(s.value(1))});
    }
    return out;
}

QList<long long> ProductsOf(const AppState& st, const QList<long long>& subGroupIds)
{
    // With no sub group chosen the answer is no products, and no query is run.
    if (subGroupIds.isEmpty())
        return {};
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.addIn(QStringLiteral("PrdGrpId"), subGroupIds);
    QSqlQuery q = StockSql::masters(st).exec(QStringLiteral("SELECT PrdId FROM PrdMst") + w.sql() +
                                                 QStringLiteral(" ORDER BY PrdId"),
                                             w.params, QStringLiteral("InsertStockRecords"));
    QList<long long> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

QList<StockLedger::Ledger> Build(const AppState& st, const StockLedger::Choice& c, const QList<long long>& subGroupIds)
{
    return StockLedger::BuildMany(st, c, ProductsOf(st, subGroupIds));
}

QString Heading(const QDate& frDate, const QDate& toDate, int gdnId, const QString& gdnName, const QString& dateFormat)
{
    return QStringLiteral(" Stock Ledger  From : ") + frDate.toString(dateFormat) + QStringLiteral(" To : ") +
           toDate.toString(dateFormat) + QStringLiteral("  ") +
           (gdnId != 0 ? QStringLiteral(" For Godown ") + gdnName : QStringLiteral(" For All Godowns"));
}

const QList<Column>& Columns()
{
    // The order must match the Col enum, which indexes the cells of a row. The last three columns
    // have width 0: they carry ids with the row without taking up room.
    static const QList<Column> c{{QStringLiteral("Date"), 1100, 0},    {QStringLiteral("Doc No"), 1200, 0},
                                 {QStringLiteral("Type"), 750, 0},     {QStringLiteral("Particulars"), 2500, 0},
                                 {QStringLiteral("Rec Qty"), 1100, 1}, {QStringLiteral("Rec Rate"), 1100, 1},
                                 {QStringLiteral("Isu Qty"), 1100, 1}, {QStringLiteral("Isu Rate"), 1100, 1},
                                 {QStringLiteral("Bal Qty"), 1100, 1}, {QStringLiteral("TrnId"), 0, 0},
                                 {QStringLiteral("DocId"), 0, 0},      {QStringLiteral("MdlId"), 0, 0}};
    return c;
}

namespace {

// Unscoped so that the names serve directly as indexes into ListRow::cells. Adding a column means
// changing this, Columns() and the cell count in row() together.
enum Col { Date, DocNo, Type, Particulars, RecQty, RecRate, IsuQty, IsuRate, BalQty, TrnId, DocId, MdlId };

ListRow row(ListRow::Kind kind)
{
    ListRow r;
    r.kind = kind;
    r.cells = QStringList(12, QStringLiteral(" "));
    return r;
}

// Zero and negative amounts show as a blank cell, yet lay() still adds them to the totals.
QString positive(double v) { return v > 0 ? LibFun01::FormatAmount(v, 2) : QStringLiteral(" "); }

// Unlike a line's cells, a total is formatted even when it is 0.
ListRow total(ListRow::Kind kind, const QString& caption, double received, double issued)
{
    ListRow r = row(kind);
    r.cells[Particulars] = caption;
    r.cells[RecQty] = LibFun01::FormatAmount(received, 2);
    r.cells[IsuQty] = LibFun01::FormatAmount(issued, 2);
    return r;
}

// One ledger line in the form Layout needs, filled by read() from a stored run or by lineOf() from
// a ledger in memory. rct, isu and bal stay QVariant because a null and a 0 are shown differently
// or choose a different rate column.
struct Line {
    long long prdId = 0;
    QString prdName, mainGroup, subGroup, unit;
    QDate date;
    QString docNo, docType, party;
    double opQty = 0;
    QVariant rct, isu, bal;
    double rate = 0;
    QString trnId, docId, mdlId;
};

void read(const QSqlQuery& q, Line& l)
{
    // The positions are those of the SELECT list in ListRows; a column added or moved there must
    // be moved here as well.
    l.prdId = q.value(0).toLongLong();
    l.prdName = SqlText::text(q.value(1));
    l.mainGroup = SqlText::text(q.value(2)).trimmed();
    l.subGroup = SqlText::text(q.value(3)).trimmed();
    l.unit = SqlText::text(q.value(4)).trimmed();
    l.date = toDate(q.value(5));
    l.docNo = SqlText::text(q.value(6));
    l.docType = SqlText::text(q.value(7));
    l.party = SqlText::text(q.value(8)).trimmed();
    l.opQty = StockSql::num(q.value(9));
    l.rct = q.value(10);
    l.isu = q.value(11);
    l.bal = q.value(12);
    l.rate = StockSql::num(q.value(13));
    l.trnId = q.value(14).toString();
    l.docId = q.value(15).toString();
    l.mdlId = q.value(16).toString();
}

// The list's rows of lines in list order: headings, lines and totals.
class Layout {
public:
    explicit Layout(const QString& dateFormat) : m_format(dateFormat) {}

    // Lays out the next line that read(l) gives; false when none was left.
    bool next(const std::function<bool(Line&)>& read, QList<ListRow>& out)
    {
        using GroupedLedger::Step;
        return m_walker.next(
            [&](int slot, GroupedLedger::Keys& keys) {
                Line& l = m_lines[slot];
                if (!read(l))
                    return false;
                // The keys go from the innermost level outwards: product, sub group, main group.
                // The walker compares lines by them to decide which headings and totals are due.
                keys = {l.prdId, l.subGroup, l.mainGroup};
                return true;
            },
            [&](Step step, int slot) { lay(step, m_lines[slot], out); });
    }
    bool atEnd() const { return m_walker.atEnd(); }

private:
    QString dateText(const QDate& d)
    {
        // Many lines share a date, so each day is formatted once and then looked up by its Julian
        // day number.
        auto it = m_dates.constFind(d.toJulianDay());
        if (it == m_dates.constEnd())
            it = m_dates.insert(d.toJulianDay(), d.toString(m_format));
        return *it;
    }

    // Turns one step of the walker into one row. Only a Line step adds to the totals, and it adds
    // to all three levels at once; each total step prints and clears its own level. With two
    // products of one sub group receiving 5 and 7, the product totals are 5 and 7 and the sub
    // group total is 12.
    void lay(GroupedLedger::Step step, const Line& l, QList<ListRow>& out)
    {
        using GroupedLedger::Step;
        switch (step) {
        case Step::Blank: out.append(row(ListRow::Kind::Blank)); break;
        case Step::MainGroup: {
            ListRow r = row(ListRow::Kind::MainGroup);
            r.cells[Particulars] = l.mainGroup;
            out.append(std::move(r));
            break;
        }
        case Step::SubGroup: {
            ListRow r = row(ListRow::Kind::SubGroup);
            r.cells[Particulars] = QStringLiteral("  ") + l.subGroup;
            out.append(std::move(r));
            break;
        }
        case Step::Product: {
            ListRow r = row(ListRow::Kind::Product);
            r.cells[Particulars] = QStringLiteral("    ") + l.prdName;
            r.cells[RecQty] = QStringLiteral(" ") + l.unit;
            out.append(std::move(r));
            break;
        }
        case Step::Line: {
            // An opening line carries its quantity in opQty, so that is what counts as received;
            // other lines use the receipt quantity. The type is trimmed and upper-cased first, so
            // " opst" matches too.
            const double received =
                l.docType.trimmed().toUpper() == QLatin1String("OPST") ? l.opQty : StockSql::num(l.rct);
            const double issued = StockSql::num(l.isu);
            // A line that moves nothing has no issue: its rate stands as an issue rate.
            const bool receipt = !l.isu.isNull() && issued == 0;
            ListRow r = row(ListRow::Kind::Line);
            r.cells[Date] = dateText(l.date);
            r.cells[DocNo] = l.docNo;
            r.cells[Type] = l.docType;
            r.cells[Particulars] = l.party;
            r.cells[RecQty] = positive(received);
            // The line has a single rate, shown in one of the two rate columns. With a rate of
            // 12.5, an issue quantity of 0 puts it under Rec Rate, while a null or a nonzero one
            // puts it under Isu Rate.
            r.cells[RecRate] = positive(receipt ? l.rate : 0);
            r.cells[IsuQty] = positive(issued);
            r.cells[IsuRate] = positive(receipt ? 0 : l.rate);
            // A missing balance gives an empty cell, whereas a balance of 0 is formatted like any
            // other.
            r.cells[BalQty] = l.bal.isNull() ? QString() : LibFun01::FormatAmount(StockSql::num(l.bal), 2);
            r.cells[TrnId] = l.trnId;
            r.cells[DocId] = l.docId;
            r.cells[MdlId] = l.mdlId;
            out.append(std::move(r));
            m_prdRct += received;
            m_subRct += received;
            m_mainRct += received;
            m_prdIsu += issued;
            m_subIsu += issued;
            m_mainIsu += issued;
            break;
        }
        case Step::ProductTotal:
            out.append(total(ListRow::Kind::ProductTotal, QStringLiteral("Product Total"), m_prdRct, m_prdIsu));
            m_prdRct = m_prdIsu = 0;
            break;
        case Step::SubGroupTotal:
            out.append(total(ListRow::Kind::SubGroupTotal, QStringLiteral("Sub Group Total"), m_subRct, m_subIsu));
            m_subRct = m_subIsu = 0;
            break;
        case Step::MainGroupTotal:
            out.append(total(ListRow::Kind::MainGroupTotal, QStringLiteral("Main Group Total"), m_mainRct, m_mainIsu));
            m_mainRct = m_mainIsu = 0;
            break;
        }
    }

    QString m_format;
    QHash<qint64, QString> m_dates;
    GroupedLedger::Walker m_walker;
    // Two slots, because the walker reads a line ahead while the one before it is still needed for
    // its rows.
    Line m_lines[2];
    double m_prdRct = 0, m_prdIsu = 0, m_subRct = 0, m_subIsu = 0, m_mainRct = 0, m_mainIsu = 0;
};

// A ledger's part of its lines as the run stores it and ListRows reads it back.
void headOf(const StockLedger::Ledger& led, Line& l)
{
    // The text is cut before it is trimmed, so a space left at the cut goes too: "KILOGRAMS PER"
    // cut to 10 characters keeps the space after the S, and the trim gives "KILOGRAMS". Names are
    // upper-cased as listedBefore compares them.
    l.prdId = led.prdId;
    l.prdName = SqlText::notNull(led.prdName.trimmed().toUpper());
    l.mainGroup = SqlText::notNull(led.mainGroup.left(100)).trimmed();
    l.subGroup = SqlText::notNull(led.subGroup.left(100)).trimmed();
    l.unit = SqlText::notNull(led.unitName.left(10)).trimmed();
}

// A ledger line so, after its ledger's part (head) made once for its lines.
void lineOf(const Line& head, const StockLedger::Line& s, Line& l)
{
    l.prdId = head.prdId;
    l.prdName = head.prdName;
    l.mainGroup = head.mainGroup;
    l.subGroup = head.subGroup;
    l.unit = head.unit;
    l.date = s.docDate;
    l.docNo = SqlText::notNull(s.docNo);
    l.docType = SqlText::notNull(s.docType.left(5));
    l.party = SqlText::notNull(s.partyName).trimmed();
    l.opQty = s.opQty;
    l.rct = s.rctQty;
    l.isu = s.isuQty;
    l.bal = s.clStk;
    l.rate = s.rate;
    l.trnId = QString::number(s.trnId);
    l.docId = QString::number(s.docId);
    l.mdlId = QStringLiteral("0");
}

// The order of ListRows: main group, sub group and product name as stored
// (a missing group sorts first on the embedded back end, last on the
// server), then product id, which is the order of the run's row ids.
bool listedBefore(const StockLedger::Ledger& a, const StockLedger::Ledger& b, bool nullsLast)
{
    const auto group = [nullsLast](const QString& x, const QString& y) {
        // Decides only when exactly one side is null. For a null x and nullsLast false the test is
        // true and gives -1, so x comes first; with nullsLast true it gives 1. Two nulls fall
        // through and compare equal.
        if (x.isNull() != y.isNull())
            return x.isNull() != nullsLast ? -1 : 1;
        return x.compare(y);
    };
    // Compares the names cut to 100 characters, as headOf does, so groups that differ only beyond
    // that are one group here and the next key decides.
    if (const int m = group(a.mainGroup.left(100), b.mainGroup.left(100)))
        return m < 0;
    if (const int g = group(a.subGroup.left(100), b.subGroup.left(100)))
        return g < 0;
    if (const int n = a.prdName.trimmed().toUpper().compare(b.prdName.trimmed().toUpper()))
        return n < 0;
    // The id settles equal names, so two different products never tie and the lines of one product
    // stay together.
    return a.prdId < b.prdId;
}

}  // namespace

QList<ListRow> ListRows(Connection& datWk, long long runId, const QString& dateFormat)
{
    QSqlQuery q = datWk.exec(
        QStringLiteral("SELECT PrdId, PrdName, PrdMnGrp, PrdSubGrp, Unit, DocDate, DocNo, DocType, PartyName, OpQty, "
                       "RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId FROM StkLdgr WHERE SLId = ? ORDER BY "
                       "PrdMnGrp, PrdSubGrp, PrdName, TempId"),
        {runId}, QStringLiteral("FillList"));
    QList<ListRow> out;
    Layout layout(dateFormat);
    const auto read = [&](Line& l) {
        if (!q.next())
            return false;
        // Qualified because the lambda has the same name and hides the function that fills a Line
        // from the query.
        StockLedgerTree::read(q, l);
        return true;
    };
    // The body is empty because each call appends its rows to out itself, including the closing
    // totals.
    while (layout.next(read, out)) {
    }
    return out;
}

namespace {

// The ledgers in list order, made a piece at a time.
struct Listing {
    // Held by reference, so the AppState must outlive the object.
    const AppState& st;
    StockLedger::Pieces pieces;
    QList<StockLedger::Ledger> order;  // every head, in list order
    PieceRunner runner;

    // Members are initialized in the order they are declared: order copies the heads of pieces,
    // and runner needs the size of order. The sort afterwards keeps that size, so the runner's
    // count stays right.
    Listing(const AppState& st, const StockLedger::Choice& c, const QList<long long>& prdIds, bool nullsLast,
            qsizetype firstPiece)
        : st(st), pieces(st, c, prdIds), order(pieces.heads()), runner(st, order.size(), firstPiece)
    {
        std::stable_sort(order.begin(), order.end(),
                         [nullsLast](const auto& a, const auto& b) { return listedBefore(a, b, nullsLast); });
    }

    // Of the first `most` products, those whose lines fill `rows`.
    PieceRunner::Fit fit(qsizetype rows) const
    {
        return [this, rows](qsizetype most) {
            if (most <= 1)
                return most;
            QList<long long> ids;
            for (const StockLedger::Ledger& h : order.mid(0, most))
                ids << h.prdId;
            return StockSql::ProductsFilling(st, ids, rows);
        };
    }
};

}  // namespace

struct ListPages::State : Listing {
    qsizetype wanted = 0;             // rows the first page asks for
    QList<StockLedger::Ledger> made;  // the last piece's ledgers, in list order
    qsizetype ledger = 0, line = 0;   // the next line to lay out
    Line head;                        // the ledger's part of its lines
    qsizetype headLedger = -1;        // of this ledger
    Layout layout;
    bool done = false;

    State(const AppState& st, const StockLedger::Choice& c, const QList<long long>& prdIds, bool nullsLast,
          const QString& dateFormat, qsizetype firstPiece)
        : Listing(st, c, prdIds, nullsLast, firstPiece), layout(dateFormat)
    {
    }

    // The next line in list order, making the next piece of ledgers when the
    // made ones are laid out.
    bool read(Line& l)
    {
        // Moves on past finished ledgers and those without lines, and loops again after a new
        // piece, which may itself hold no lines. Only when the runner has no products left does it
        // report the end.
        while (ledger >= made.size() || line >= made.at(ledger).lines.size()) {
            if (ledger < made.size()) {
                ++ledger;
                line = 0;
                continue;
            }
            if (runner.atEnd())
                return false;
            // The list keeps its rows, not the ledgers they came from: a year's
            // ledgers need not stay in memory for a list that writes no run.
            made.clear();
            ledger = 0;
            // Ledger indexes restart at 0 with each piece. Without this reset the first ledger of
            // the new piece could be taken for the old ledger 0 and shown under that product's
            // name and groups.
            headLedger = -1;
            // Aims at twice the rows of the first page: for a page of 50, enough products to fill
            // 100 lines. With no page size set, the runner gets an empty Fit.
            const auto [from, n] = runner.take(wanted > 0 ? fit(2 * wanted) : PieceRunner::Fit{});
            made = pieces.build(order.mid(from, n), runner.late());
        }
        const StockLedger::Ledger& led = made.at(ledger);
        // The product's texts are cut, trimmed and upper-cased once per ledger, not once per line.
        if (headLedger != ledger) {
            headOf(led, head);
            headLedger = ledger;
        }
        lineOf(head, led.lines.at(line++), l);
        return true;
    }
};

// Finds and sorts the products here; the ledgers with their lines are built piece by piece from
// more().
ListPages::ListPages(const AppState& st, const StockLedger::Choice& c, const QList<long long>& subGroupIds,
                     bool nullsLast, const QString& dateFormat, qsizetype firstPiece)
    : d(std::make_unique<State>(st, c, ProductsOf(st, subGroupIds), nullsLast, dateFormat, firstPiece))
{
}

// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares it.
ListPages::~ListPages() = default;

bool ListPages::more(qsizetype n, QList<ListRow>& out)
{
    // The target counts from what out already holds. One layout step can append several rows, such
    // as headings before a line, so the page may run past n.
    const qsizetype target = out.size() + n;
    // The page size is noted only while no product has been taken, so later pages leave it
    // unchanged.
    if (d->runner.next() == 0)
        d->wanted = n;
    while (!d->done && out.size() < target)
        if (!d->layout.next([this](Line& l) { return d->read(l); }, out))
            d->done = true;
    // The last line read ahead says the list has ended.
    d->done = d->done || d->layout.atEnd();
    d->runner.paged();
    return !d->done;
}

bool ListPages::done() const { return d->done; }

struct RunRows::State : Listing {
    QList<StockLedger::Ledger> made;              // in list order
    std::vector<StockLedger::GroupedHead> heads;  // of each made ledger
    std::vector<qsizetype> starts;                // each made ledger's first row
    std::vector<qint32> ledgerOf;                 // each row's ledger
    qsizetype rows = 0;

    State(const AppState& st, const StockLedger::Choice& c, const QList<long long>& prdIds, bool nullsLast)
        : Listing(st, c, prdIds, nullsLast, 8)
    {
    }

    void take(QList<StockLedger::Ledger> ledgers)
    {
        for (StockLedger::Ledger& led : ledgers) {
            const auto at = qint32(made.size());
            // The head and the line count must be taken before the ledger is moved into made
            // below, which leaves led without its contents.
            heads.emplace_back(led);
            starts.push_back(rows);
            rows += led.lines.size();
            ledgerOf.insert(ledgerOf.end(), size_t(led.lines.size()), at);
            made.append(std::move(led));
        }
    }
};

RunRows::RunRows(const AppState& st, const StockLedger::Choice& c, const QList<long long>& subGroupIds, bool nullsLast)
    : d(std::make_unique<State>(st, c, ProductsOf(st, subGroupIds), nullsLast))
{
}

RunRows::~RunRows() = default;

const QStringList& RunRows::Fields()
{
    static const QStringList fields = [] {
        QStringList f;
        for (const QString& column : StockLedger::GroupedTable().columns)
            f << QStringLiteral("StkLdgr.") + column;
        // TempId comes after the table's columns, at the index that value() answers by itself.
        return f << QStringLiteral("StkLdgr.TempId");
    }();
    return fields;
}

bool RunRows::more(qsizetype n)
{
    State& s = *d;
    // Both make and whole append through take(), so rows already handed out keep their numbers.
    // whole builds every product in order, not just the remaining ones, so it suits only a run
    // with nothing made yet.
    return s.runner.more(n, {.size = [&] { return s.rows; },
                             .make = [&](qsizetype from, qsizetype count,
                                         bool late) { s.take(s.pieces.build(s.order.mid(from, count), late)); },
                             .whole = [&] { s.take(s.pieces.build(s.order, true)); },
                             .fit = s.fit(n)});
}

qsizetype RunRows::size() const { return d->rows; }

QVariant RunRows::value(qsizetype row, int field) const
{
    // The field after the last table column is TempId, answered as the row number counted from 1.
    if (field == StockLedger::GroupedTable().columns.size())
        return row + 1;
    // The row must be below size(), as the index is not checked. Finding the ledger takes one
    // lookup, however many products there are.
    const qint32 at = d->ledgerOf[size_t(row)];
    return StockLedger::GroupedValue(d->heads[size_t(at)], d->made.at(at).lines.at(row - d->starts[size_t(at)]), field);
}

}  // namespace StockLedgerTree
