/*
 * Builds a detail register with a row per line and a summary register with a row per document,
 * both from a query of document headers joined with their lines. build writes the query, Walk lays
 * out the columns and walks the lines in group order, and RunDetail and RunSummary hand it one
 * step for a line and one for the end of a group. Names come from masters read into memory before
 * the walk. Walk reports a group's end only when another begins, so each register closes the last
 * group itself.
 */
#include "tax/DetailSummaryRegister.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"

#include <QSet>
#include <QSqlQuery>

#include <array>

namespace DetailSummaryRegister {

namespace LTR = LineTaxRegister;

const QString kNoLineSalesman =
    QStringLiteral("Lines carry no salesman of their own: the register is grouped by the bill's salesman.");

namespace {

const QString kLabel = QStringLiteral("(PopLv)");

double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString dateText(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd-MMM-yyyy")) : QString();
}

// Amounts keep what the cells show: two decimals.
double shown(double v) { return LibFun01::FormatAmount(v).toDouble(); }

// The query's columns, in select order.
enum Col {
    // Values are read by position, so this order must match the SELECT list in build; a column
    // added to one must go to the same place in the other. Up to RoundUp the values belong to the
    // document's header and repeat on each of its lines; from PrdId to Add1Val they belong to the
    // line.
    DocKey,
    DocDate,
    DocPref,
    DocNo,
    BillNo,
    BillDate,
    Act1Id,
    CNTId,
    SManId,
    DiscVal,
    STaxVal,
    AddOthRate,
    AddOthVal,
    LessOthRate,
    LessOthVal,
    TOTVal,
    RoundUp,
    PrdId,
    RetlCode,
    UnitId,
    Qty4,
    Qty,
    Qty3,
    Rate,
    Disc1Rate,
    Disc1Val,
    Disc2Rate,
    Disc2Val,
    TaxType,
    STRate,
    STVal,
    GdnId,
    Add1Val,
    // Stays last: DetCell numbers its own cells from GroupKey + 1, so that both can share one
    // switch.
    GroupKey,
};

struct Query {
    QString sql, count;
    QVariantList binds;
    QString note;
    bool none = false;  // no kinds for the destination and series: no rows
};

// The group column of a grouping; "" for none. The lines keep no party or
// salesman of their own: the bill's stand for them.
QString groupColumn(const Params& p)
{
    // Product and godown are line columns, so one document can fall into several of those groups;
    // the other three are header columns and keep a document whole. closeDoc in RunSummary deals
    // with the split.
    switch (p.intGrpType) {
    case 1: return QStringLiteral("D.PrdId");
    case 2: return QStringLiteral("S.Act1Id");
    case 3: return QStringLiteral("S.CNTId");
    case 4: return QStringLiteral("S.SManId");
    case 5: return QStringLiteral("D.GdnId");
    default: return QString();
    }
}

Query build(const AppState& st, const Params& p, bool summary)
{
    Query q;
    const QList<int> kinds = DocKinds(p.intOptType, p.intopt);
    q.none = kinds.isEmpty();
    // Kind 5 reads the com tables. The query uses the same column names there apart from the key,
    // so the rest of the text is shared.
    const bool common = p.intOptType == 5;
    const QString key = common ? QStringLiteral("comId") : QStringLiteral("SPId");
    const QString from = common ? QStringLiteral(" FROM com S JOIN comDet D ON S.comId = D.comId")
                                : QStringLiteral(" FROM SP S JOIN SPDet D ON S.SPId = D.SPId");
    SqlText::Where w;
    w.add(QStringLiteral("S.DocDate >= ?"), p.DocDate);
    w.add(QStringLiteral("S.DocDate <= ?"), p.ToDate);
    if (summary) {
        if (p.intCash == 1)
            w.add(QStringLiteral("S.Act1Id = 1"));
        else if (p.intCash == 2)
            w.add(QStringLiteral("S.Act1Id <> 1"));
        // Compares only the first character of SPExt2: paid 1 asks for 1, and any other non-zero
        // value asks for 0. A Null SPExt2 equals neither, so such a bill drops out as soon as
        // either is asked for.
        if (p.intOptType == 2 && p.paid != 0)
            w.add(QStringLiteral("SUBSTR(S.SPExt2, 1, 1) = ?"),
                  p.paid == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Keeps the IN list from being empty. Without kinds q.none is set too, and Walk::run returns
    // before the query is sent.
    w.addIn(QStringLiteral("S.DocId"), kinds.isEmpty() ? QList<int>{-1} : kinds);
    w.add(QStringLiteral("S.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("S.OldId = ?"), st.gintOldId);
    const QString group = groupColumn(p);
    // A group id of zero or less sets no limit here; the registers write their grand total only
    // when it is exactly 0.
    if (!group.isEmpty() && p.lngGrpId > 0)
        w.add(group + QStringLiteral(" = ?"), p.lngGrpId);
    // The request changes only the note: the grouping stays on S.SManId either way.
    if (p.intGrpType == 4 && p.intSalM == 2)
        q.note = kNoLineSalesman;
    // An empty key is a group of its own, sorted first on both back ends.
    const QString groupKey = group.isEmpty() ? QStringLiteral("0") : QStringLiteral("COALESCE(%1, 0)").arg(group);
    // The group key leads the order because Walk::run finds the end of a group by a change of key.
    // Date, number and document key then keep a document's lines together, which RunSummary needs
    // to gather them into one row.
    q.sql = QStringLiteral("SELECT S.%1, S.DocDate, S.DocPref, S.DocNo, S.BillNo, S.BillDate, S.Act1Id, S.CNTId, "
                           "S.SManId, S.DiscVal, S.STaxVal, S.AddOthRate, S.AddOthVal, S.LessOthRate, S.LessOthVal, "
                           "S.TOTVal, S.RoundUp, D.PrdId, D.RetlCode, D.UnitId, D.Qty4, D.Qty, D.Qty3, D.Rate, "
                           "D.Disc1Rate, D.Disc1Val, D.Disc2Rate, D.Disc2Val, D.TaxType, D.STRate, D.STVal, D.GdnId, "
                           "D.Add1Val, %2")
                .arg(key, groupKey) +
            from + w.sql() + QStringLiteral(" ORDER BY %1, S.DocDate, S.DocNo, S.%2, D.SrNo").arg(groupKey, key);
    q.count = QStringLiteral("SELECT COUNT(*)") + from + w.sql();
    q.binds = w.params;
    return q;
}

// The masters a run shows, read once.
struct Masters {
    // Whole masters go into hashes, so a line finds its names without a query of its own. The
    // accounts also give the salesmen's names in RunDetail. An id that is not in a hash yields an
    // empty name.
    QHash<long long, QString> accounts, customers, godowns, products, units;
    QHash<long long, LTR::TaxNos> taxNos;

    // The summary has no product or unit cells, so it passes false and those two hashes stay
    // empty.
    Masters(AppState& st, bool withProducts)
    {
        Connection& mst = *st.gcnMst;
        accounts = LTR::ReadNames(mst, QStringLiteral("SELECT ActId, ActName FROM ActMst"), kLabel);
        taxNos = LTR::ReadTaxNos(mst, kLabel);
        godowns = LTR::ReadNames(mst, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst"), kLabel);
        customers = LTR::ReadNames(*st.gcnCnt, QStringLiteral("SELECT CNTId, FName FROM CntMst"), kLabel);
        if (withProducts) {
            products = LTR::ReadNames(mst, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst"), kLabel);
            units = LTR::ReadNames(mst, QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst"), kLabel);
        }
    }
};

// The party of a line: counter customers for retail and common sales, which
// have no tax numbers; the account and its numbers for the others.
struct Party {
    QString name, lst, cst;
};

Party partyOf(const Masters& m, const Params& p, const QSqlQuery& q)
{
    if (p.intOptType == 1 || p.intOptType == 5)
        return {m.customers.value(q.value(CNTId).toLongLong()), {}, {}};
    const long long id = q.value(Act1Id).toLongLong();
    const LTR::TaxNos nos = m.taxNos.value(id);
    return {m.accounts.value(id), nos.lst, nos.cst};
}

// The walk both registers share: the sub-heading row, then each line in
// query order, with the group's key telling where a group ends.
struct Walk {
    Result r;
    const QList<LTR::ColumnKey>& cat;
    Query query;

    Walk(AppState& st, const Params& p, LTR::Register reg)
        : cat(LTR::CatalogueOf(reg)), query(build(st, p, reg == LTR::Register::Summary))
    {
        // Without a tax details row there is nothing to lay out: the constructor leaves before
        // setting hasColumns, and the Run functions then return the result before reading the
        // masters.
        const LTR::Flags flags = LTR::ReadTaxDetails(*st.gcnYear);
        if (!flags.hasRow)
            return;
        r.hasColumns = true;
        r.layout = LTR::Designng(flags, reg, p.intOptType, 0);
        r.rows.append(LTR::SubHeadingRow(r.layout, reg));
        r.note = query.note;
    }

    // A row of the shown keys' cells; the row text counts every row.
    template <typename Cell>
    LTR::Row row(const Cell& cell, const QSet<QString>& bold = {}) const
    {
        // The number is the count of rows already in r, so a finished row has to be appended
        // before the next is built. The sub-heading is there first, which gives the first row
        // after it the number 1; total rows use up numbers too.
        LTR::Row out{QString::number(r.rows.size()), {}, {}, false};
        out.cells.reserve(r.layout.keys.size());
        // layout.keys holds positions in the catalogue, so the cells follow the layout's order,
        // one for each shown key.
        for (int k : r.layout.keys) {
            const QString& key = cat[k].key;
            out.cells << cell(key);
            if (bold.contains(key))
                out.boldColumns << r.layout.colPos(key);
        }
        return out;
    }

    // Calls line(q) for every query line and group(q) before the first line
    // of each new group; returns whether any line was read.
    template <typename Line, typename Group>
    bool run(AppState& st, const Progress& progress, const Line& line, const Group& group)
    {
        if (!r.hasColumns || query.none)
            return false;
        const int total = progress ? st.gcnYear->value(query.count, query.binds, kLabel).toInt() : 0;
        QSqlQuery q = st.gcnYear->exec(query.sql, query.binds, kLabel);
        bool started = false;
        long long prevGroup = 0;
        int done = 0;
        while (q.next()) {
            const long long g = q.value(GroupKey).toLongLong();
            // group runs when q already stands on the new group's first line, so it must not read
            // the old group's values from q; both registers ignore the argument. Without started,
            // a first key other than 0 would differ from the initial prevGroup and end a group
            // that never began.
            if (started && g != prevGroup)
                group(q);
            line(q);
            started = true;
            prevGroup = g;
            if (progress)
                progress(++done, total);
        }
        // True tells the caller that a last group is still open and has to be closed.
        return started;
    }
};

// --- Detail register.

enum DetSum {
    // Positions in DetTotals; dCount has to stay last, as it sizes the array and bounds the loop
    // that adds a line.
    dPack,
    dQty,
    dFreeQty,
    dDisc1Val,
    dDisc2Val,
    dTaxVal,
    dFooterAdd,
    dFooterLess,
    dRoundAmt,
    dNetAmt,
    dCount
};
using DetTotals = std::array<double, dCount>;

// These keys do two jobs in RunDetail: they find the total for a column, and they name the columns
// set in bold on total rows.
const QHash<QString, int>& detSumKeys()
{
    static const QHash<QString, int> h{
        {QStringLiteral("Pack"), dPack},           {QStringLiteral("Qty"), dQty},
        {QStringLiteral("FreeQty"), dFreeQty},     {QStringLiteral("Disc1Val"), dDisc1Val},
        {QStringLiteral("Disc2Val"), dDisc2Val},   {QStringLiteral("TaxVal"), dTaxVal},
        {QStringLiteral("FooterAdd"), dFooterAdd}, {QStringLiteral("FooterLess"), dFooterLess},
        {QStringLiteral("RoundAmt"), dRoundAmt},   {QStringLiteral("NetAmt"), dNetAmt}};
    return h;
}

// What a detail line shows under a key: a query column, or one of these.
enum DetCell { cSection = GroupKey + 1, cDocNo, cParty, cSMan, cLst, cCst, cNet };

// Values below GroupKey are query columns, and those above it are put together in RunDetail. Key
// names and columns differ in places: BillNo shows the document's own prefix and number, while
// BillNoNew shows the BillNo column. A key not listed here gives a blank cell.
const QHash<QString, int>& detCells()
{
    static const QHash<QString, int> h{{QStringLiteral("SectionName"), cSection},
                                       {QStringLiteral("DocDate"), DocDate},
                                       {QStringLiteral("BillNo"), cDocNo},
                                       {QStringLiteral("BillNoNew"), BillNo},
                                       {QStringLiteral("BillDate"), BillDate},
                                       {QStringLiteral("party"), cParty},
                                       {QStringLiteral("SMan"), cSMan},
                                       {QStringLiteral("LSTNo"), cLst},
                                       {QStringLiteral("CSTNo"), cCst},
                                       {QStringLiteral("PrdCode"), RetlCode},
                                       {QStringLiteral("PrdName"), PrdId},
                                       {QStringLiteral("Pack"), Qty4},
                                       {QStringLiteral("Qty"), Qty},
                                       {QStringLiteral("FreeQty"), Qty3},
                                       {QStringLiteral("Unit"), UnitId},
                                       {QStringLiteral("Rate"), Rate},
                                       {QStringLiteral("Disc1Rate"), Disc1Rate},
                                       {QStringLiteral("Disc1Val"), Disc1Val},
                                       {QStringLiteral("Disc2Rate"), Disc2Rate},
                                       {QStringLiteral("Disc2Val"), Disc2Val},
                                       {QStringLiteral("TaxType"), TaxType},
                                       {QStringLiteral("TaxPer"), STRate},
                                       {QStringLiteral("TaxVal"), STVal},
                                       {QStringLiteral("FooterAddPer"), AddOthRate},
                                       {QStringLiteral("FooterAdd"), AddOthVal},
                                       {QStringLiteral("FooterLessPer"), LessOthRate},
                                       {QStringLiteral("FooterLess"), LessOthVal},
                                       {QStringLiteral("RoundAmt"), RoundUp},
                                       {QStringLiteral("NetAmt"), cNet}};
    return h;
}

// --- Summary register.

enum SumKey {
    // Positions in SumTotals, with SumCount last to size it. The s in sDisc1Val and sDisc2Val
    // keeps them apart from Disc1Val and Disc2Val of Col, an unscoped enum in the same namespace.
    TotPack,
    totQty,
    TotFreeQty,
    Amt,
    sDisc1Val,
    sDisc2Val,
    ServiceBas,
    ServicePer,
    ServiceVal,
    Vat0Bas,
    Vat4Bas,
    Vat4Val,
    Vat5Bas,
    Vat5Val,
    Vat12Bas,
    Vat12Val,
    VatOthBas,
    VatOthVal,
    CSTBas,
    CSTVal,
    AddVal,
    TotTaxVal,
    FDisc1Val,
    FDisc2Val,
    FooterAdd,
    FooterLess,
    AddAmt,
    RoundAmt,
    NetAmt,
    SumCount
};
using SumTotals = std::array<double, SumCount>;

// FooterLess and LessAmt read the same figure, so a layout with both shows it twice.
const QHash<QString, int>& sumKeys()
{
    static const QHash<QString, int> h{
        {QStringLiteral("TotPack"), TotPack},       {QStringLiteral("totQty"), totQty},
        {QStringLiteral("TotFreeQty"), TotFreeQty}, {QStringLiteral("Amt"), Amt},
        {QStringLiteral("Disc1Val"), sDisc1Val},    {QStringLiteral("Disc2Val"), sDisc2Val},
        {QStringLiteral("ServiceBas"), ServiceBas}, {QStringLiteral("ServicePer"), ServicePer},
        {QStringLiteral("ServiceVal"), ServiceVal}, {QStringLiteral("Vat0Bas"), Vat0Bas},
        {QStringLiteral("Vat4Bas"), Vat4Bas},       {QStringLiteral("Vat4Val"), Vat4Val},
        {QStringLiteral("Vat5Bas"), Vat5Bas},       {QStringLiteral("Vat5Val"), Vat5Val},
        {QStringLiteral("Vat12Bas"), Vat12Bas},     {QStringLiteral("Vat12Val"), Vat12Val},
        {QStringLiteral("VatOthBas"), VatOthBas},   {QStringLiteral("VatOthVal"), VatOthVal},
        {QStringLiteral("CSTBas"), CSTBas},         {QStringLiteral("CSTVal"), CSTVal},
        {QStringLiteral("AddVal"), AddVal},         {QStringLiteral("TotTaxVal"), TotTaxVal},
        {QStringLiteral("FDisc1Val"), FDisc1Val},   {QStringLiteral("FDisc2Val"), FDisc2Val},
        {QStringLiteral("FooterAdd"), FooterAdd},   {QStringLiteral("FooterLess"), FooterLess},
        {QStringLiteral("AddAmt"), AddAmt},         {QStringLiteral("LessAmt"), FooterLess},
        {QStringLiteral("RoundAmt"), RoundAmt},     {QStringLiteral("NetAmt"), NetAmt}};
    return h;
}

void add(SumTotals& to, const SumTotals& from)
{
    for (int i = 0; i < SumCount; ++i)
        to[size_t(i)] += from[size_t(i)];
}

}  // namespace

// An intopt of 1 or 2 picks a single document kind and 3 picks the list for both: intOptType 6
// gives 134, 273 or the two together, while 4 gives 272 each time. A number out of range gives an
// empty list, and build then marks the query as none.
QList<int> DocKinds(int intOptType, int intopt)
{
    if (intopt < 1 || intopt > 3)
        return {};
    static const QList<QList<int>> byKind[] = {
        {{135}, {263}, {135, 263}}, {{141}, {272}, {141, 272}}, {{142}, {272}, {141, 272}}, {{272}, {272}, {272}},
        {{274}, {274}, {274}},      {{134}, {273}, {134, 273}}, {{12}, {12}, {12}},         {{10}, {10}, {10}},
        {{273}, {273}, {273}},      {{258}, {258}, {258}}};
    if (intOptType < 1 || intOptType > 10)
        return {};
    return byKind[intOptType - 1].at(intopt - 1);
}

QString KindText(int intOptType)
{
    static const QStringList texts{QStringLiteral(" Sales Cash"),
                                   QStringLiteral(" Sales Credit"),
                                   QStringLiteral(" Sales Cash Return"),
                                   QStringLiteral(" Sales Credit Return"),
                                   QStringLiteral(" Sales common"),
                                   QStringLiteral("Purchase"),
                                   QStringLiteral("Purchase Return"),
                                   QStringLiteral("Delivery Challan"),
                                   QStringLiteral("GRN"),
                                   QStringLiteral("Material receive for Job Work")};
    return intOptType >= 1 && intOptType <= 10 ? texts.at(intOptType - 1) : QString();
}

namespace {

QString period(const Params& p)
{
    return QStringLiteral(" From :- ") + p.DocDate.toString(QStringLiteral("dd-MMM-yyyy")) +
           QStringLiteral("  TO :- ") + p.ToDate.toString(QStringLiteral("dd-MMM-yyyy"));
}

}  // namespace

QString DetailHeading(const Params& p)
{
    static const QStringList groups{QStringLiteral(". Group on: Product"), QStringLiteral(". Group on: Party"),
                                    QStringLiteral(". Group on: Customer"), QStringLiteral(". Group on: Salesman")};
    const QString group = p.intGrpType >= 1 && p.intGrpType <= 4 ? groups.at(p.intGrpType - 1) : QString();
    return QStringLiteral("Detail Report of ") + KindText(p.intOptType) + group + period(p);
}

QString SummaryHeading(const Params& p)
{
    QString title = KindText(p.intOptType);
    // For kind 2 the paid choice replaces the kind's text; with neither a paid choice nor payAll
    // that part of the title is empty.
    if (p.intOptType == 2) {
        title = p.paid == 1   ? QStringLiteral(" Sales Credit(Paid)")
                : p.paid == 2 ? QStringLiteral(" Sales Credit(Un Paid)")
                : p.payAll    ? QStringLiteral(" Sales Credit(Both)")
                              : QString();
    }
    return QStringLiteral("Tax Summery Report of ") + title + period(p);
}

Result RunDetail(AppState& st, const Params& p, const Progress& progress)
{
    Walk walk(st, p, LTR::Register::Detail);
    if (!walk.r.hasColumns)
        return walk.r;
    const Masters m(st, true);
    const QHash<QString, int>& sums = detSumKeys();
    const QSet<QString> bold(sums.keyBegin(), sums.keyEnd());
    DetTotals grp{}, grand{};
    const auto totalRow = [&](const DetTotals& t) {
        walk.r.rows.append(walk.row(
            [&](const QString& key) -> QString {
                const auto it = sums.find(key);
                return it == sums.end() ? QStringLiteral(" ") : LibFun01::FormatAmount(t[size_t(*it)]);
            },
            bold));
    };
    const auto line = [&](const QSqlQuery& q) {
        const Party party = partyOf(m, p, q);
        const QString sman = m.accounts.value(q.value(SManId).toLongLong());
        const QString gdn = m.godowns.value(q.value(GdnId).toLongLong());
        const double qty = num(q.value(Qty)), rate = num(q.value(Rate)), disc1 = num(q.value(Disc1Val)),
                     disc2 = num(q.value(Disc2Val)), stVal = num(q.value(STVal));
        // Rounded to the two decimals of the cell, so that the totals add up what the rows show: a
        // quantity of 1 at 10.333 counts as 10.33.
        const double lineNet = shown(qty * rate - disc1 - disc2 + stVal);
        const double addOth = num(q.value(AddOthVal)), lessOth = num(q.value(LessOthVal)),
                     roundUp = num(q.value(RoundUp));
        DetTotals add{};
        add[dPack] = num(q.value(Qty4));
        add[dQty] = qty;
        add[dFreeQty] = num(q.value(Qty3));
        add[dDisc1Val] = disc1;
        add[dDisc2Val] = disc2;
        add[dTaxVal] = stVal;
        add[dFooterAdd] = addOth;
        add[dFooterLess] = lessOth;
        add[dRoundAmt] = roundUp;
        add[dNetAmt] = lineNet + num(q.value(STaxVal)) + addOth + roundUp - lessOth;
        for (int i = 0; i < dCount; ++i) {
            grp[size_t(i)] += add[size_t(i)];
            grand[size_t(i)] += add[size_t(i)];
        }
        // The totals above already hold this line, so leaving here gives a register of total rows
        // alone.
        if (p.OptDet != 1)
            return;
        const auto amount = [&](int c) { return LibFun01::FormatAmount(num(q.value(c))); };
        walk.r.rows.append(walk.row([&](const QString& key) -> QString {
            const int c = detCells().value(key, -1);
            switch (c) {
            case -1: return QStringLiteral(" ");
            case cSection: return gdn;
            case DocDate:
            case BillDate: return dateText(q.value(c));
            case cDocNo: return (SqlText::text(q.value(DocPref)) + SqlText::text(q.value(DocNo))).trimmed();
            case BillNo: return SqlText::text(q.value(BillNo)).trimmed();
            case cParty: return party.name;
            case cSMan: return sman;
            case cLst: return party.lst;
            case cCst: return party.cst;
            case RetlCode: return SqlText::text(q.value(RetlCode)) + QLatin1Char(' ');
            case PrdId: return m.products.value(q.value(PrdId).toLongLong());
            case UnitId: return m.units.value(q.value(UnitId).toLongLong()) + QLatin1Char(' ');
            // Passing through int drops any decimal part, so the look-up gets plain whole-number
            // text.
            case TaxType:
                return LTR::TaxTypeText(QString::number(int(LibFun01::Val(SqlText::text(q.value(TaxType)))))) +
                       QLatin1Char(' ');
            case cNet: return LibFun01::FormatAmount(lineNet);
            default: return amount(c);
            }
        }));
    };
    const auto group = [&](const QSqlQuery&) {
        // The total is written before the sums are cleared. The grand sums were fed line by line,
        // so clearing grp takes nothing from them.
        totalRow(grp);
        grp = {};
    };
    if (walk.run(st, progress, line, group)) {
        // The last group has no following line to end it. An empty query will do, since group does
        // not look at it.
        group(QSqlQuery());
        // With one group chosen, a grand total would only repeat the group's.
        if (p.lngGrpId == 0)
            totalRow(grand);
    }
    return walk.r;
}

// A row can be written only once its document is complete, so line gathers into doc and closeDoc
// writes it. closeDoc is called from line when the document key changes and from group when the
// group ends.
Result RunSummary(AppState& st, const Params& p, const Progress& progress)
{
    Walk walk(st, p, LTR::Register::Summary);
    if (!walk.r.hasColumns)
        return walk.r;
    const Masters m(st, false);
    const QHash<QString, int>& sums = sumKeys();
    // The document being gathered, with its footer as its lines carry it.
    struct Doc {
        long long key = 0;
        SumTotals t{};
        QString date, no, gdn;
        Party party;
        // Header figures, overwritten by each line rather than summed, as the lines of a document
        // all carry the same ones.
        double discVal = 0, addOthVal = 0, lessOthVal = 0, totVal = 0, sTaxVal = 0;
    } doc;
    SumTotals grp{}, grand{};
    // Tax numbers of the document closed last, which the group row shows; when grouped by party
    // they are that party's own.
    QString grpLst, grpCst;
    // A document split over two groups takes its footer into its first row only.
    QSet<long long> footed;
    // Says whether doc holds lines not yet written. The key alone cannot tell, since an empty Doc
    // has key 0.
    bool open = false;
    enum class Kind { Document, Group, Grand };
    const auto write = [&](Kind kind, const SumTotals& t) {
        walk.r.rows.append(walk.row([&](const QString& key) -> QString {
            static const QSet<QString> blank{QStringLiteral("ExciseDBas"), QStringLiteral("ExciseDPer"),
                                             QStringLiteral("ExciseDVal"), QStringLiteral("ECessVal"),
                                             QStringLiteral("HseVal")};
            if (blank.contains(key))
                return QStringLiteral(" ");
            const auto it = sums.find(key);
            if (it != sums.end())
                return LibFun01::FormatAmount(t[size_t(*it)]);
            if (kind == Kind::Group && key == QLatin1String("LSTNo"))
                return grpLst;
            if (kind == Kind::Group && key == QLatin1String("CSTNo"))
                return grpCst;
            // From here on the cells describe a document, so group and grand rows stop with a
            // blank.
            if (kind != Kind::Document)
                return QStringLiteral(" ");
            if (key == QLatin1String("SectionName"))
                return doc.gdn;
            if (key == QLatin1String("DocDate"))
                return doc.date;
            if (key == QLatin1String("BillNo"))
                return doc.no;
            if (key == QLatin1String("party"))
                return doc.party.name;
            if (key == QLatin1String("LSTNo"))
                return doc.party.lst;
            if (key == QLatin1String("CSTNo"))
                return doc.party.cst;
            return QStringLiteral(" ");
        }));
    };
    const auto closeDoc = [&] {
        SumTotals& t = doc.t;
        // Grouped by product or godown, a document closes once in each group it touches. The first
        // time it takes its footer; after that its net is just its lines, so the grand total does
        // not count the footer again.
        if (!footed.contains(doc.key)) {
            footed.insert(doc.key);
            t[FDisc1Val] = doc.discVal;
            t[FooterAdd] = doc.addOthVal;
            t[AddAmt] = doc.addOthVal + doc.totVal;
            // NetAmt already holds the lines with their tax, say 1050. Additions of 20, a
            // deduction of 5, a totVal of 0, a header tax of 10 and a discount of 15 bring it to
            // 1060.
            t[NetAmt] += doc.addOthVal - doc.lessOthVal + doc.totVal + doc.sTaxVal - doc.discVal;
        } else {
            // line sets these two on doc.t directly, so a later part has to clear them; FDisc1Val,
            // FooterAdd and AddAmt are filled only in the branch above and are still 0.
            t[FooterLess] = 0;
            t[RoundAmt] = 0;
        }
        // write reads doc for the text cells, so the row has to be made before doc is reset, and
        // the tax numbers saved for the group row as well.
        write(Kind::Document, t);
        add(grp, t);
        grpLst = doc.party.lst;
        grpCst = doc.party.cst;
        doc = Doc{};
        open = false;
    };
    const auto line = [&](const QSqlQuery& q) {
        const long long key = q.value(DocKey).toLongLong();
        // The finished document must be written before the statements below overwrite doc with the
        // new one's values.
        if (open && key != doc.key)
            closeDoc();
        open = true;
        doc.key = key;
        doc.party = partyOf(m, p, q);
        // Set again by each line, so a document spread over several godowns shows that of its last
        // line read.
        doc.gdn = m.godowns.value(q.value(GdnId).toLongLong());
        doc.date = dateText(q.value(DocDate));
        doc.no = SqlText::text(q.value(DocPref)) + SqlText::text(q.value(DocNo));
        SumTotals& t = doc.t;
        const double qty = num(q.value(Qty)), rate = num(q.value(Rate)), disc1 = num(q.value(Disc1Val)),
                     disc2 = num(q.value(Disc2Val)), tax = num(q.value(STVal));
        const double net = qty * rate - disc1 - disc2;
        t[TotPack] += num(q.value(Qty4));
        t[totQty] += qty;
        t[TotFreeQty] += num(q.value(Qty3));
        t[Amt] += qty * rate;
        t[sDisc1Val] += disc1;
        t[sDisc2Val] += disc2;
        const QVariant stRate = q.value(STRate);
        // Rates are matched exactly: only 0, 4, 5 and 12.5 have figures of their own here, and a
        // line at another rate, or with a Null one, goes into none of them.
        if (!stRate.isNull()) {
            const double r = stRate.toDouble();
            if (r == 0) {
                t[Vat0Bas] += net + tax;
            } else if (r == 4) {
                t[Vat4Bas] += net + tax;
                t[Vat4Val] += tax;
            } else if (r == 5) {
                t[Vat5Bas] += net + tax;
                t[Vat5Val] += tax;
            } else if (r == 12.5) {
                t[Vat12Bas] += net + tax;
                t[Vat12Val] += tax;
            }
        }
        t[VatOthBas] += net;
        t[VatOthVal] += num(q.value(STaxVal));
        t[CSTBas] += net + tax;
        t[CSTVal] += tax;
        t[TotTaxVal] += tax;
        t[NetAmt] += net + tax;
        t[AddVal] += num(q.value(Add1Val));
        t[FDisc2Val] = disc2;
        // Set, not added: LessOthVal and RoundUp are header values repeated on each line, so
        // summing them would multiply them by the number of lines.
        t[FooterLess] = num(q.value(LessOthVal));
        t[RoundAmt] = num(q.value(RoundUp));
        doc.discVal = num(q.value(DiscVal));
        doc.addOthVal = num(q.value(AddOthVal));
        doc.lessOthVal = num(q.value(LessOthVal));
        doc.totVal = num(q.value(TOTVal));
        doc.sTaxVal = num(q.value(STaxVal));
    };
    // A group ends with its open document's row, then its total.
    const auto group = [&](const QSqlQuery&) {
        // closeDoc adds the document to grp; run after the group row, it would miss this total and
        // land in the next one.
        if (open)
            closeDoc();
        write(Kind::Group, grp);
        // The grand total is built from the group totals, so grp has to be added before it is
        // cleared.
        add(grand, grp);
        grp = {};
    };
    // The walk ends with the last document and its group both open. group closes the two, and the
    // grand total follows unless a single group was asked for.
    if (walk.run(st, progress, line, group)) {
        group(QSqlQuery());
        if (p.lngGrpId == 0)
            write(Kind::Grand, grand);
    }
    return walk.r;
}

}  // namespace DetailSummaryRegister
