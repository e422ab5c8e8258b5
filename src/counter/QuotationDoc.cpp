/*
 * Fills, checks, saves, loads and deletes quotations, held in memory as a Quotation and in the
 * year database as an SP header with SPDet and SPTerm rows. The line editors keep rate and amount
 * in step through one rounding helper, and the save refuses a list that has a zero amount. A save
 * runs the checks, which may change the date, then a Writer that puts header, lines and terms into
 * one transaction; only after success are the new id and number copied back to the caller's
 * quotation. Loading reverses this, taking names from the master database and working the amounts
 * out again.
 */
#include "counter/QuotationDoc.h"

#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "trade/GroupRates.h"
#include "stock/LibStk01.h"
#include "stock/mdlRptFun.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSqlQuery>

namespace QuotationDoc {
namespace {

namespace TR = TradeRecords;

// The step names go along with each database call; kStep also heads the box shown when a save
// fails.
const QString kStep = QStringLiteral("Saving");
const QString kListStep = QStringLiteral("Populating");
const QString kLookStep = QStringLiteral("Validating");
const QString kLoadStep = QStringLiteral("Displaying");

// Rounds by formatting the value as an amount and reading the text back, so figures held in memory
// equal those shown: 33.333 becomes 33.33.
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }

// Expects the id in column 0 and the name in column 1, so each list query must select them in that
// order.
QList<TradeDoc::Item> items(QSqlQuery q)
{
    QList<TradeDoc::Item> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

// A quotation moves no stock: its lines and terms only.
class Writer : DocRowsWriter {
public:
    // The base class is built before the members, so its connection yr is ready when m_terms is
    // bound to it. The quotation, result and probe are held by reference and must outlive the
    // Writer.
    Writer(AppState& st, const Quotation& q, Result& r, const std::function<void(Probe)>& probe)
        : DocRowsWriter(st, kStep), q(q), r(r), probe(probe), m_terms(yr, QStringLiteral("SPTerm"), kStep)
    {
    }

    // The header goes first because it settles r.spId, which each line and term row then carries.
    // Leaving by an exception skips the commit and the Saved status.
    void run()
    {
        WriteTransaction tr(yr, kStep);
        // A false header means no row with that id could be updated, so the save ends as Deleted
        // before any line or term is touched.
        if (!header()) {
            tr.rollback();
            r.status = Status::Deleted;
            return;
        }
        stop(Probe::HeaderWritten);
        // An edited quotation has its old lines and terms removed and the present lists inserted
        // under fresh ids, so rows the user took out need no tracking. A new one has nothing to
        // remove.
        if (!q.newDoc) {
            yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, kStep);
            yr.execute(QStringLiteral("Delete from SPTerm where SPId = ?"), {r.spId}, kStep);
        }
        lines();
        stop(Probe::LinesWritten);
        for (const Term& t : q.terms) {
            DocRows::Row row;
            row.set("SPTermId", keys.take(QStringLiteral("SPTerm"), QStringLiteral("SPTermId")));
            row.set("SPId", r.spId);
            row.set("TermId", t.termId);
            row.set("TermVal", t.value);
            m_terms.add(row);
        }
        // The term rows are gathered in a batch; without this flush before the commit, those still
        // waiting would not be stored.
        m_terms.flush();
        stop(Probe::BeforeCommit);
        tr.commit();
        r.status = Status::Saved;
    }

private:
    void stop(Probe p) const
    {
        // Save's default probe is an empty std::function, and calling one throws, hence the test.
        if (probe)
            probe(p);
    }

    // Builds one header for both cases, then either updates the row of q.spId or inserts a new
    // one. Prefix and number are assigned only for a new quotation. Returns false only when an
    // existing quotation has no positive id or its update fails to find the row.
    bool header()
    {
        const QDate today = QDate::currentDate();
        TR::Header h = TR::HeaderOf(st);
        h.sManId = 0;
        h.gdnId = 0;
        h.docId = Kind;
        h.docDate = q.docDate;
        // The party's group is looked up at each save, since the quotation itself holds only the
        // party's id.
        h.grp1Id = TradeDoc::PartyGroup(st, q.partyId, kStep);
        h.act1Id = q.partyId;
        h.grp2Id = 6;
        h.act2Id = 2;
        h.billNo = q.billNo;
        h.billDate = q.billDate;
        h.docRmk = q.docRmk;
        // Dates that a quotation does not use get today's date, and the texts and amounts below
        // get empty and zero values, so these columns hold the same kind of filler in every
        // quotation.
        for (TR::Col<QDate>* d : {&h.dcDate, &h.poDate, &h.dispDocDate, &h.issDate, &h.remvDate, &h.lrDate})
            *d = today;
        h.issTime = QStringLiteral("00:00");
        h.remvTime = QStringLiteral("00:00");
        for (TR::Col<QString>* t :
             {&h.dueDays, &h.dcNo, &h.poNo, &h.dispThrough, &h.dispDocNo, &h.destination, &h.termsDelevary, &h.sTaxType,
              &h.vehNo, &h.lrNo, &h.freightType, &h.tptName, &h.spExt})
            *t = QString();
        for (TR::Col<double>* z :
             {&h.discRate, &h.discVal, &h.sTaxRate, &h.sTaxVal, &h.surRate, &h.surVal, &h.totRate, &h.totVal,
              &h.addOthRate, &h.addOthVal, &h.lessOthRate, &h.lessOthVal, &h.amtRct, &h.roundUp, &h.freightVal})
            *z = 0.0;
        h.file1Id = 0;
        h.linkId = 0;
        h.dcgrn = 0;
        h.upStk = QStringLiteral("1");
        if (!q.newDoc) {
            r.spId = q.spId;
            h.spId = q.spId;
            return q.spId > 0 && TR::Update(yr, QStringLiteral("SP"), h, kStep);
        }
        const DocNo::Series series{DocNo::DocTable::SP, st.gintNewId, st.gintOldId, q.docPref, Kind};
        // The typed number is only a request: the number free in this prefix and kind is found
        // inside the transaction and returned in r.docNo, which may differ from what the window
        // showed.
        r.docNo = DocNo::FreeDocNo(yr, series, static_cast<long long>(LibFun01::Val(q.docNo)));
        r.spId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
        h.spId = r.spId;
        h.docPref = q.docPref;
        h.docNo = r.docNo;
        TR::Insert(yr, QStringLiteral("SP"), h, kStep);
        return true;
    }

    void lines()
    {
        QVariantList ids;
        // Each product is asked for once, even when several lines name it.
        for (const Line& l : q.lines)
            if (!ids.contains(l.prdId))
                ids << l.prdId;
        const QHash<long long, int> firstUnit = DocRows::BaseUnits(*st.gcnMst, ids, kStep);
        for (int i = 0; i < q.lines.size(); ++i) {
            const Line& l = q.lines[i];
            // The line is stored twice over: as entered, in its own unit, and converted to the
            // product's first unit for BasQty and BasRate. A product missing from the look-up
            // passes 0 as its first unit.
            const DocRows::Base base = DocRows::InBaseUnit(st, l.prdId, static_cast<int>(l.unitId),
                                                           firstUnit.value(l.prdId), l.qty, l.rate, 0);
            const double basQty = base.qty;
            const double basRate = base.rate;
            TR::Line d;
            d.spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
            d.spId = r.spId;
            // Serials follow the grid order from 1 and are renumbered at each save, so removing
            // the second of three lines leaves 1 and 2.
            d.srNo = i + 1;
            d.prdId = l.prdId;
            d.qty = l.qty;
            d.unitId = l.unitId;
            d.rate = l.rate;
            d.basQty = money(basQty);
            d.basRate = money(basRate);
            for (TR::Col<double>* z : {&d.disc1Rate, &d.disc1Val, &d.disc2Rate, &d.disc2Val, &d.exRate, &d.exPUnit,
                                       &d.mrpRate, &d.qty1, &d.qty2, &d.qty3, &d.qty4})
                *z = 0.0;
            d.pGdnId = 0;
            for (TR::Col<QString>* t :
                 {&d.rgEntNo, &d.rgPgNo, &d.prdExt3, &d.prdExt4, &d.prdExt5, &d.retlCode, &d.spDetExt})
                *t = QString();
            m_details.add(TR::RowOf(d));
        }
        flushRows();
    }

    const Quotation& q;
    Result& r;
    const std::function<void(Probe)>& probe;
    RowBatch m_terms;
};

}  // namespace

QList<TradeDoc::Item> Parties(AppState& st)
{
    return items(st.gcnMst->exec(
        QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst, ActGrpMst WHERE ActMst.ActGrpId = "
                       "ActGrpMst.ActGrpId AND ActMst.NewId = ? AND ActGrpMst.ActGrpType IN ('ASST', 'LIAB', 'EMPY', "
                       "'PRTY', 'CASH') ORDER BY ActMst.ActName"),
        {st.gintNewId}, kListStep));
}

QList<TradeDoc::Item> Products(AppState& st)
{
    return items(st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdName"),
                                 {st.gintNewId}, kListStep));
}

QList<TradeDoc::Item> Terms(AppState& st)
{
    // Unlike parties and products, terms are not filtered by company.
    return items(
        st.gcnMst->exec(QStringLiteral("SELECT TermId, TermName FROM TermMst ORDER BY TermName"), {}, kListStep));
}

long long ProductByName(AppState& st, const QString& name)
{
    return GroupRates::ProductByName(*st.gcnMst, st.gintNewId, name);
}

// Trims and upper-cases both sides, so "delivery " finds "Delivery"; of several terms with the
// same name the lowest id is preferred.
long long TermByName(AppState& st, const QString& name)
{
    return st.gcnMst
        ->value(QStringLiteral("SELECT TermId FROM TermMst WHERE upper(trim(TermName)) = ? ORDER BY TermId"),
                {name.trimmed().toUpper()}, kLookStep)
        .toLongLong();
}

QString ProductNotFoundText(const QString& typed)
{
    return QStringLiteral("The following product not found in master.\n") + typed;
}

QString TermNotFoundText(const QString& typed)
{
    return QStringLiteral("The following term not found in master. \n") + typed;
}

bool FillProduct(AppState& st, Line& l, long long prdId, const QDate& date, long long partyId)
{
    // The left join keeps a product whose unit row is gone; its line then gets an empty unit name.
    QSqlQuery p = st.gcnMst->exec(QStringLiteral("SELECT PrdMst.PrdCode, PrdMst.PrdName, PrdMst.PrdUnit1Id, "
                                                 "UnitMst.UnitSName FROM PrdMst LEFT JOIN UnitMst ON "
                                                 "PrdMst.PrdUnit1Id = UnitMst.UnitId WHERE PrdMst.PrdId = ?"),
                                  {prdId}, kLookStep);
    if (!p.next())
        return false;
    l.prdId = prdId;
    l.code = SqlText::text(p.value(0));
    l.name = SqlText::text(p.value(1));
    l.unitId = static_cast<long long>(LibFun01::Val(p.value(2)));
    l.unit = SqlText::text(p.value(3));
    l.qty = 1;
    l.rate = money(mdlRptFun::GetPrdRate(*st.gcnMst, date, prdId, static_cast<int>(l.unitId), partyId, 0,
                                         mdlRptFun::SalesRate, st.gintNewId));
    l.amount = money(l.qty * l.rate);
    return true;
}

void ChangeUnit(AppState& st, Line& l, long long unitId, const QString& unit, const QDate& date, long long partyId)
{
    l.unitId = unitId;
    l.unit = unit;
    l.rate = money(mdlRptFun::GetPrdRate(*st.gcnMst, date, l.prdId, static_cast<int>(unitId), partyId, 0,
                                         mdlRptFun::PurchaseRate, st.gintNewId));
    l.amount = money(l.qty * l.rate);
}

bool TakeQty(Line& l, double qty)
{
    if (qty <= 0)
        return false;
    l.qty = qty;
    l.amount = money(qty * l.rate);
    return true;
}

// The amount comes from the rate as typed, not as rounded: 0.333 for 100 pieces keeps a rate of
// 0.33 but an amount of 33.30.
bool TakeRate(Line& l, double rate)
{
    if (rate <= 0)
        return false;
    l.rate = money(rate);
    l.amount = money(rate * l.qty);
    return true;
}

// Works backwards to the rate: 100 for 3 pieces gives a rate of 33.33, while the amount stays
// 100.00. A quantity of 0 gives a rate of 0 instead of a division by zero.
bool TakeAmount(Line& l, double amount)
{
    if (amount <= 0)
        return false;
    // The rate is kept at two decimals, so the amount typed may not be rate times quantity.
    l.rate = l.qty == 0 ? 0.0 : money(amount / l.qty);
    l.amount = money(amount);
    return true;
}

// Rounds once more after adding, which removes the small binary remainders of summed doubles; an
// empty list gives 0.
double Net(const QList<Line>& lines)
{
    double net = 0;
    for (const Line& l : lines)
        net += l.amount;
    return money(net);
}

CheckResult Check(AppState& st, const Quotation& q)
{
    CheckResult c;
    // The date is worked out before any check can refuse, and Save copies it into the quotation
    // whatever the outcome.
    c.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, q.docDate);
    if (q.partyId <= 0)
        return DocChecks::Refuse(c, MsgNoParty, TitleValidation, Focus::Party);
    if (q.docNo.trimmed().isEmpty())
        return DocChecks::Refuse(c, MsgNoDocNo, TitleValidation, Focus::DocNo);
    if (q.lines.isEmpty())
        return DocChecks::Refuse(c, MsgNoProduct, TitleValidation, Focus::Grid);
    // The index passed with the refusal counts from 0 and points the grid at the first offending
    // line.
    for (int i = 0; i < q.lines.size(); ++i)
        if (q.lines[i].amount <= 0)
            return DocChecks::Refuse(c, MsgZeroAmount, TitleValidation, Focus::Grid, i);
    if (Net(q.lines) <= 0)
        return DocChecks::Refuse(c, MsgZeroNet, TitleValidation, Focus::Grid);
    c.ok = true;
    return c;
}

Result Save(AppState& st, Quotation& q, const std::function<void(Probe)>& probe)
{
    // Writes the checked date back into q, the same object the Writer reads, so the header is
    // stored with that date.
    const auto check = [&] {
        const CheckResult c = Check(st, q);
        q.docDate = c.docDate;
        return c;
    };
    Result w;
    const auto box = [](const DbError& e) { return SaveFailureBox(kStep, e); };
    // A Writer is built inside the callback, so each run starts with empty batches. When this
    // gives false, q keeps its id, number and newDoc flag.
    if (!SavePolicy::RunChecked<Result>(
            w, check, [&](Result& r) { Writer(st, q, r, probe).run(); }, {box, box}, MsgDeleted))
        return w;
    // Clearing newDoc makes the next save of this quotation an update; otherwise it would be
    // inserted a second time.
    if (q.newDoc) {
        q.docNo = QString::number(w.docNo);
        q.spId = w.spId;
        q.newDoc = false;
    }
    st.gdtDocDate = q.docDate;
    return w;
}

std::optional<Quotation> Load(AppState& st, long long spId, bool anyKind)
{
    // A kind of 0 is passed when any kind will do.
    const std::optional<TR::Doc> d = TR::ReadDoc(*st.gcnYear, spId, anyKind ? 0 : Kind, kLoadStep);
    if (!d)
        return std::nullopt;
    const TR::Header& h = d->header;
    Quotation q;
    q.spId = spId;
    q.newDoc = false;
    q.docPref = TR::Value(h.docPref);
    q.docNo = QString::number(TR::Value(h.docNo));
    q.docDate = TR::Value(h.docDate);
    q.billNo = TR::Value(h.billNo);
    q.billDate = TR::Value(h.billDate);
    q.partyId = TR::Value(h.act1Id);
    const TradeDoc::Party p = TradeDoc::PartyById(st, q.partyId);
    q.partyCode = p.code;
    q.partyName = p.name;
    q.docRmk = TR::Value(h.docRmk);

    // The products' codes and names and the units' names, read once.
    QList<long long> prdIds, unitIds;
    for (const TR::Line& l : d->lines) {
        prdIds << TR::Value(l.prdId);
        unitIds << TR::Value(l.unitId);
    }
    const QHash<long long, std::pair<QString, QString>> products =
        DocRows::ProductCodesAndNames(*st.gcnMst, prdIds, kLoadStep);
    const QHash<long long, QString> units = DocRows::UnitNames(*st.gcnMst, unitIds, kLoadStep);
    for (const TR::Line& l : d->lines) {
        Line x;
        x.prdId = TR::Value(l.prdId);
        x.code = products.value(x.prdId).first;
        x.name = products.value(x.prdId).second;
        x.qty = TR::Value(l.qty);
        x.unitId = TR::Value(l.unitId);
        x.unit = units.value(x.unitId);
        x.rate = TR::Value(l.rate);
        // The amount is computed from the stored rate and quantity, not read: 3 at 33.33 gives
        // 99.99.
        x.amount = money(x.rate * x.qty);
        q.lines << x;
    }

    QSqlQuery t = st.gcnYear->exec(
        QStringLiteral("SELECT TermId, TermVal FROM SPTerm WHERE SPId = ? ORDER BY SPTermId"), {spId}, kLoadStep);
    QHash<long long, QString> names;
    // The names come from the whole term list; a term no longer in it is still loaded, with its id
    // and value but an empty name.
    for (const TradeDoc::Item& i : Terms(st))
        names.insert(i.id, i.name);
    while (t.next()) {
        const long long id = t.value(0).toLongLong();
        q.terms << Term{id, names.value(id), SqlText::text(t.value(1))};
    }
    return q;
}

// An id of 0 or less, as an unsaved quotation has, does nothing. The rows are chosen by id alone,
// whatever the header's kind.
void Delete(AppState& st, long long spId, const std::function<void()>& between)
{
    if (spId <= 0)
        return;
    Connection& yr = *st.gcnYear;
    const QString step = QStringLiteral("Deleting");
    Transaction tr(yr);
    yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {spId}, step);
    yr.execute(QStringLiteral("Delete from SP where SPId = ?"), {spId}, step);
    // At this point lines and header are gone but the terms remain, so a throw here tests that the
    // open transaction restores them.
    if (between)
        between();
    yr.execute(QStringLiteral("Delete from SPTerm where SPId = ?"), {spId}, step);
    tr.commit();
}

}  // namespace QuotationDoc
