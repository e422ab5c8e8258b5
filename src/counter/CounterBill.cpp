#include "counter/CounterBill.h"

#include "accounts/BillWise.h"
#include "accounts/DocVoucher.h"
#include "accounts/VoucherRecords.h"
#include "core/DbError.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/RowBatch.h"
#include "core/SavePolicy.h"
#include "core/ServerStatement.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QSqlQuery>

namespace CounterBill {
namespace {

namespace TR = TradeRecords;
const QString kCntStep = QStringLiteral("(Finalising bill) ");
constexpr long long kCntCashGroup = 2, kCntCashAccount = 1;
constexpr long long kCntSalesGroup = 6, kCntSalesAccount = 2;
// The counter series has no prefix: an empty text, never Null.
const QString kNoPrefix = QStringLiteral("");
constexpr long long kCntGodown = 1, kCntCostCentre = 1;

double cntMoney(double v) { return LibFun01::RoundAmount(v, 2); }

Msg::Box cntInfo(const QString& text, const QString& title)
{
    return {title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok};
}

// The products of the lines, each once, in their order.
QList<long long> cntProducts(const QList<CounterSlips::Line>& lines)
{
    QList<long long> ids;
    for (const auto& l : lines)
        if (!ids.contains(l.prdId))
            ids << l.prdId;
    return ids;
}

// The first unit of each product of the lines, in one read.
QHash<long long, int> cntFirstUnits(AppState& st, const QList<long long>& prdIds)
{
    QVariantList ids;
    for (long long id : prdIds)
        ids << id;
    return DocRows::BaseUnits(*st.gcnMst, ids, kCntStep);
}

DocRows::Base cntBaseOf(AppState& st, const CounterSlips::Line& l, long long firstUnit)
{
    if (firstUnit <= 0 || l.unitId <= 0)
        return {l.qty + l.qty1, l.rate};
    return DocRows::InBaseUnit(st, l.prdId, static_cast<int>(l.unitId), static_cast<int>(firstUnit), l.qty + l.qty1,
                               l.rate, 2);
}

// The batches' balances at the counter's godown of the lines that keep batches.
QHash<long long, StockMath::BatchBalance> cntBalances(AppState& st, const Input& in)
{
    QList<long long> batchIds;
    for (const auto& l : in.lines)
        if (l.batchControl())
            batchIds << l.prdEntId;
    if (batchIds.isEmpty())
        return {};
    return mdlPhrmTmp::BatchBalances(*st.gcnYear, st.gintNewId, st.gintOldId, batchIds, st.gdtToDate, kCntGodown,
                                     st.gintLocId, QStringLiteral("CL"), mdlPhrmTmp::Read::Kept);
}

// Whether the line's batch holds less than the line takes (its free
// quantity not counted), in the product's first unit.
bool cntShort(AppState& st, const CounterSlips::Line& l, const QHash<long long, StockMath::BatchBalance>& balances,
              const QHash<long long, int>& units)
{
    if (!l.batchControl())
        return false;
    const long long first = units.value(l.prdId);
    const double need = first > 0 && l.unitId > 0 && l.unitId != first
                            ? LibStk01::ReadCnvQty(st, st.gintNewId, l.prdId, static_cast<int>(l.unitId),
                                                   static_cast<int>(first), l.qty)
                            : l.qty;
    return balances.value(l.prdEntId).balance() < need;
}

Msg::Box cntShortBox()
{
    return {QStringLiteral("Message"), QStringLiteral("Product Quantity is more than balance quantity"),
            Msg::Icon::Critical, Msg::Ok, Msg::Ok};
}

struct cntStanding {
    long long docNo = 0;
    double net = 0;
};
using cntStandingRows = QHash<long long, cntStanding>;
// The counter bills of the date that these patient rows name and that
// stand, by patient row. Inside the bill's save (inSave: planned once, as
// the save plans) on the server the read is only sent: its write lock and
// begin go with it, the batches' re-check behind it in the same round trip;
// its rows are taken by take().
class cntStandingBills {
public:
    cntStandingBills(Connection& yr, const QList<long long>& patInfoIds, const QDate& date, bool inSave = false)
    {
        if (patInfoIds.isEmpty())
            return;
        SqlText::Where w;
        w.add(QStringLiteral("p.SPId > 0"))
            .add(QStringLiteral("s.DocId = ?"), kDocId)
            .add(QStringLiteral("s.DocDate = ?"), date)
            .addIn(QStringLiteral("p.PatInfoId"), patInfoIds);
        const QString sql = QStringLiteral("Select p.PatInfoId, s.DocNo, coalesce(p.BillAmt, 0) from PatInfo p join "
                                           "SP s on s.SPId = p.SPId") +
                            w.sql();
        if (inSave && yr.isServer()) {
            m_sent = yr.readKeptOnce(sql, w.params, kCntStep, true);
            return;
        }
        // Kept prepared: asked once a bill, and a fresh statement costs the
        // server two more round trips.
        QSqlQuery& q =
            yr.execKept(sql, w.params, kCntStep, inSave ? Connection::Plan::Once : Connection::Plan::AsConnection);
        while (q.next())
            add(q.value(0), q.value(1), q.value(2));
        q.finish();
    }
    const cntStandingRows& take()
    {
        if (m_sent) {
            while (m_sent->next())
                add(m_sent->value(0), m_sent->value(1), m_sent->value(2));
            m_sent.reset();
        }
        return m_rows;
    }

private:
    void add(const QVariant& patInfoId, const QVariant& docNo, const QVariant& net)
    {
        m_rows.insert(patInfoId.toLongLong(), {docNo.toLongLong(), net.toDouble()});
    }
    std::unique_ptr<ServerStatement> m_sent;
    cntStandingRows m_rows;
};

// The lines as the bill charges them: a product that carries GST is charged
// its whole GST, recomputed on the line; gst holds that rate by line.
struct cntTaxed {
    Input in;
    QList<std::optional<double>> gst;
};
cntTaxed cntWithTax(AppState& st, const Input& in)
{
    cntTaxed t{in, CounterSlips::GstRates(st, in.lines, in.date)};
    bool taxOnRate = false, read = false;
    for (int i = 0; i < t.in.lines.size(); ++i) {
        if (!t.gst[i])
            continue;
        if (!read) {
            taxOnRate = CounterSlips::TaxOnRate(st);
            read = true;
        }
        CounterSlips::Line& l = t.in.lines[i];
        l.taxRate = *t.gst[i];
        CounterSlips::LineFigures f{l.qty, l.rate, l.mrpRate, l.disc1Rate, 0, l.taxType, l.taxRate, 0, 0, 0};
        CounterSlips::Recompute(f, taxOnRate);
        l.disc1Val = f.discVal;
        l.taxVal = f.taxVal;
    }
    return t;
}

class cntWriter : DocRowsWriter {
public:
    cntWriter(AppState& st, const cntTaxed& t, const Checked* checked, Result& r)
        : DocRowsWriter(st, kCntStep), in(t.in), gst(t.gst), checked(checked), r(r), wk(*st.gcnDatWk)
    {
    }

    void run()
    {
        const double net = in.net();
        // The slip first: once this counter holds it, no other can bill it.
        // Its billed mark need not wait for the disk: the bill's own commit
        // does, and a mark a power cut takes back is told again from the
        // patient row the bill names (billedBefore), so one flush a bill.
        // The lock and begin go with the update, in one round trip.
        WriteTransaction twk(wk, kCntStep, Connection::Durability::Lazy, Connection::Plan::AsConnection,
                             Connection::Begin::WithFirstRead);
        QSqlQuery& taken =
            wk.execKept(QStringLiteral("Update SalCnt set Billed = ?, BillAmt = ? where SalCntId = ? "
                                       "and Billed = ? returning PatInfoId"),
                        {CounterSlips::Billed, net, in.salCntId, CounterSlips::Open}, kCntStep, Connection::Plan::Once);
        if (!taken.next()) {
            taken.finish();
            r.status = Status::Taken;
            return;
        }
        const long long patInfoId = taken.value(0).toLongLong();
        taken.finish();
        probe(Input::Probe::SlipTaken);

        // Every statement of the bill is by keys, its triggers' too: planned
        // once for any values, not for each bill's. The lock and begin go
        // with the first read.
        WriteTransaction tyr(yr, kCntStep, Connection::Durability::Full, Connection::Plan::Once,
                             Connection::Begin::WithFirstRead);
        cntStandingBills standingRead(yr, patInfoId > 0 ? QList<long long>{patInfoId} : QList<long long>{}, in.date,
                                      true);
        // The batches checked again under the year's lock: another counter
        // may have billed their last strips since this one's checks.
        const QList<long long> prdIds = cntProducts(in.lines);
        units = checked && checked->prdIds == prdIds ? checked->firstUnits : cntFirstUnits(st, prdIds);
        const auto balances = cntBalances(st, in);
        const cntStandingRows& standing = standingRead.take();
        if (const auto bill = standing.constFind(patInfoId); bill != standing.cend()) {
            // The bill stood but the slip's mark did not (the counter
            // stopped between the two commits): mark it with that bill's
            // net and write no second bill.
            tyr.rollback();
            wk.execute(QStringLiteral("Update SalCnt set BillAmt = ? where SalCntId = ?"), {bill->net, in.salCntId},
                       kCntStep);
            twk.commit();
            r.status = Status::Repaired;
            r.docNo = bill->docNo;
            return;
        }
        for (int i = 0; i < in.lines.size(); ++i)
            if (cntShort(st, in.lines[i], balances, units)) {
                tyr.rollback();
                twk.rollback();
                r.status = Status::Short;
                r.line = i;
                return;
            }
        // The bill's number read with its keys: one round trip.
        QVariantList noParams;
        const QString highestNo =
            DocNo::NextDocNoText({DocNo::DocTable::SP, st.gintNewId, st.gintOldId, kNoPrefix, kDocId}, noParams);
        const QVariant highest = keys.readAll({{QStringLiteral("SP"), QStringLiteral("SPId")},
                                               {QStringLiteral("SF1"), QStringLiteral("SF1Id")},
                                               {QStringLiteral("SPDet"), QStringLiteral("SPDetId")},
                                               {QStringLiteral("SF2"), QStringLiteral("SF2Id")},
                                               {QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")},
                                               {QStringLiteral("File1"), QStringLiteral("File1Id")},
                                               {QStringLiteral("File2"), QStringLiteral("File2Id")},
                                               {QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")}},
                                              highestNo, noParams);
        r.spId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
        r.file1Id = keys.take(QStringLiteral("File1"), QStringLiteral("File1Id"));
        r.docNo = DocNo::DocNoAfter(highest);
        probe(Input::Probe::Numbered);
        // From here the bill only writes: its rows go without waiting for
        // each answer, the commit with them.
        yr.writeAhead();
        header();
        r.sf1Id = TR::WriteStockHeader(
            yr, keys, TR::StockHeaderOf(st, kDocId, in.date, kCntCashAccount, kCntGodown, kCntCostCentre), kNoPrefix,
            r.docNo);
        lines();
        probe(Input::Probe::LinesWritten);
        if (patInfoId > 0)
            yr.executeAhead(QStringLiteral("Update PatInfo set SPId = ?, BillAmt = ? where PatInfoId = ?"),
                            {r.spId, net, patInfoId}, kCntStep);
        voucher(net);
        openItem(net);
        TradeDoc::Links links;
        links.file1Id = r.file1Id;
        links.sf1Id = r.sf1Id;
        TradeDoc::WriteLinks(st, yr,
                             {{&links.vchLinkId, {r.spId, in.date, in.date, 1, r.file1Id}},
                              {&links.stkLinkId, {r.spId, in.date, in.date, 2, r.sf1Id}}},
                             keys);
        probe(Input::Probe::BeforeCommit);
        tyr.commit();
        try {
            probe(Input::Probe::BillCommitted);
            twk.commit();
        } catch (const DbError&) {
            // The bill is committed but the slip is not marked: take the bill
            // back, so the slip stays open and no bill stands without it. A
            // counter that stops here leaves it to CloseBilledSlips.
            Transaction undo(yr);
            TradeDoc::DeleteWritten(yr, r.spId, links, true);
            if (patInfoId > 0)
                yr.execute(QStringLiteral("Update PatInfo set SPId = 0, BillAmt = 0 where PatInfoId = ?"), {patInfoId},
                           kCntStep);
            undo.commit();
            throw;
        }
        r.status = Status::Saved;
    }

private:
    void probe(Input::Probe p) const
    {
        if (in.probe)
            in.probe(p);
    }

    void header()
    {
        const CounterSlips::Footer& f = in.footer;
        TR::Header h = TR::HeaderOf(st);
        h.spId = r.spId;
        h.docPref = kNoPrefix;
        h.docNo = r.docNo;
        h.sManId = 0;
        h.gdnId = kCntGodown;
        h.costId = kCntCostCentre;
        h.docId = kDocId;
        h.docDate = in.date;
        h.grp1Id = kCntCashGroup;
        h.act1Id = kCntCashAccount;
        h.grp2Id = kCntSalesGroup;
        h.act2Id = kCntSalesAccount;
        h.cntId = 1;
        for (auto* c : {&h.dueDays, &h.dcNo, &h.poNo, &h.dispThrough, &h.dispDocNo, &h.destination, &h.termsDelevary,
                        &h.billNo, &h.lrNo, &h.freightType, &h.spExt})
            *c = QStringLiteral("");
        for (auto* d : {&h.dcDate, &h.poDate, &h.dispDocDate, &h.billDate, &h.issDate, &h.remvDate, &h.lrDate})
            *d = m_today;
        h.discRate = f.discRate;
        h.discVal = f.discVal;
        h.sTaxRate = f.taxRate;
        h.sTaxVal = f.taxVal;
        h.addOthRate = f.aoRate;
        h.addOthVal = f.aoVal;
        h.lessOthRate = f.loRate;
        h.lessOthVal = f.loVal;
        for (auto* d : {&h.surRate, &h.surVal, &h.totRate, &h.totVal, &h.amtRct, &h.roundUp, &h.freightVal})
            *d = 0.0;
        h.sTaxType = QStringLiteral("0");
        h.linkId = 0;
        h.dcgrn = 0;
        h.issTime = QString::number(in.drActId);
        h.remvTime = kSavedMark;
        h.docRmk = SqlText::notNull(in.narration);
        h.file1Id = r.file1Id;
        h.vehNo = SqlText::notNull(in.drName.left(20));
        h.tptName = SqlText::notNull(in.patName.left(50));
        h.upStk = QStringLiteral("1");
        h.sttsId = QStringLiteral("1");
        TR::Insert(yr, QStringLiteral("SP"), h, kCntStep);
    }

    void lines()
    {
        TR::MoveStamp stamp{r.spId, r.sf1Id, kDocId, in.date, kNoPrefix, r.docNo, kCntGodown, kCntCostCentre};
        for (int i = 0; i < in.lines.size(); ++i) {
            CounterSlips::Line l = in.lines[i];
            // A tax inside the MRP is kept as the wholesale bill keeps it:
            // the rate without its tax, the tax beside it.
            if (l.taxInside() && l.taxVal > 0 && l.qty != 0)
                l.rate = (l.qty * l.rate - l.taxVal) / l.qty;
            const DocRows::Base base = cntBaseOf(st, l, units.value(l.prdId));
            TR::Line d;
            d.spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
            d.spId = r.spId;
            d.srNo = static_cast<int>(l.srNo);
            d.prdId = l.prdId;
            d.qty = l.qty;
            d.unitId = l.unitId;
            d.rate = l.rate;
            d.disc1Rate = l.disc1Rate;
            d.disc1Val = l.disc1Val;
            d.disc2Rate = 0.0;
            d.disc2Val = 0.0;
            d.exRate = l.taxRate;
            d.exPUnit = l.taxVal;
            d.rgEntNo = SqlText::notNull(l.batchNo);
            d.rgPgNo = SqlText::notNull(l.expDate);
            d.prdExt3 = QStringLiteral("");
            d.prdExt4 = QStringLiteral("");
            d.prdExt5 = QString::number(l.taxType);
            d.mrpRate = l.mrpRate;
            d.retlCode = QStringLiteral("");
            d.qty1 = l.qty1;
            d.qty2 = 0.0;
            d.qty3 = 0.0;
            d.qty4 = 0.0;
            d.spDetExt = QStringLiteral("");
            d.basQty = cntMoney(base.qty);
            d.basRate = cntMoney(base.rate);
            d.pGdnId = kCntGodown;
            if (gst[i]) {
                const CounterSlips::GstHalves h = CounterSlips::LocalHalves(*gst[i], l.taxVal);
                d.exRate = h.rate;
                d.exPUnit = h.cgst;
                d.sgstRate = h.rate;
                d.sgstVal = h.sgst;
                for (auto* c : {&d.igstRate, &d.igstVal, &d.cessRate, &d.cessVal})
                    *c = 0.0;
                m_gst.cgst += h.cgst;
                m_gst.sgst += h.sgst;
            }
            m_taxTotal += l.taxVal;
            m_details.add(TR::RowOf(d));

            const long long sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
            TR::StockLine s = TR::StockLineOf(d, sf2Id, r.sf1Id);
            s.qty = l.qty + l.qty1;
            s.sf2Ext = QStringLiteral("");
            m_stock.add(TR::RowOf(s));

            if (l.batchControl()) {
                const long long moveId = keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
                m_batches.add(TR::RowOf(TR::BatchMoveOf(
                    st, stamp, moveId, l.prdEntId, TR::Value(d.spDetId), sf2Id,
                    {s.qty, d.rate, d.unitId, base.qty, base.rate, 0.0, 0.0, 0.0, d.mrpRate, QStringLiteral("")})));
            }
        }
        flushRows();
    }

    void voucher(double net)
    {
        Voucher::Header h;
        h.file1Id = r.file1Id;
        h.docId = kDocId;
        h.docNo = r.docNo;
        h.newId = st.gintNewId;
        h.oldId = st.gintOldId;
        h.locId = st.gintLocId;
        h.userId = st.gintUserId;
        h.docDate = in.date;
        h.grpId = kCntCashGroup;
        h.actId = kCntCashAccount;
        h.actEffect = Voucher::Debit;
        h.docAmt = net;
        h.chqDate = m_today;
        h.costId = kCntCostCentre;
        Voucher::InsertHeader(yr, h, false);
        // The tax goes to the tax accounts as a sales bill's does; the
        // counter posts nothing else apart.
        DocVoucher::Doc doc;
        doc.docId = kDocId;
        doc.docDate = in.date;
        doc.taxTotal = m_taxTotal + in.footer.taxVal;
        doc.gst = m_gst;
        doc.roundedNet = net;
        double sales = net;
        const QList<DocVoucher::TaxLine> taxes = DocVoucher::TaxLines(st, doc, sales);
        RowBatch rows(yr, QStringLiteral("File2"), kCntStep);
        rows.add(voucherLine(kCntSalesGroup, kCntSalesAccount, sales, QStringLiteral(""), m_today));
        for (const DocVoucher::TaxLine& t : taxes)
            rows.add(voucherLine(t.grpId, t.actId, t.amount, t.tag, m_today));
        rows.flush();
    }

    // The voucher's lines carry the cost centre, which its own writer's do not.
    DocRows::Row voucherLine(long long grpId, long long actId, double amt, const QString& tag, const QDate& today)
    {
        DocRows::Row line;
        line.set("File2Id", keys.take(QStringLiteral("File2"), QStringLiteral("File2Id")));
        line.set("File1Id", r.file1Id);
        line.set("GrpId", grpId);
        line.set("ActId", actId);
        line.set("ActEffect", Voucher::Credit);
        line.set("Amt", cntMoney(amt));
        line.set("ChqNo", tag);
        line.set("ChqDate", today);
        line.set("DrawnBank", 0);
        line.set("DocRmk", QStringLiteral(""));
        line.set("File2Ext", QStringLiteral(""));
        line.set("ACostId", kCntCostCentre);
        return line;
    }

    // The bill stands open for its party from its commit on, when the party
    // account settles bills (the built-in cash account does not).
    void openItem(double net)
    {
        BillWise::WriteTradeItems(st, yr,
                                  BillWise::TradeItem(st, kCntCashAccount,
                                                      {kDocId, kNoPrefix, r.docNo, in.date, m_today, r.file1Id, net},
                                                      false),
                                  0);
        probe(Input::Probe::OpenItemWritten);
    }

    const Input& in;
    const QList<std::optional<double>>& gst;
    const Checked* checked;
    Result& r;
    Connection& wk;
    QHash<long long, int> units;  // the products' first units
    GstStates::Totals m_gst;
    double m_taxTotal = 0;
    // The bill's day of writing, asked of the clock once: each ask reads the time zone.
    const QDate m_today = QDate::currentDate();
};

}  // namespace

double Input::gross() const
{
    double g = 0;
    for (const auto& l : lines)
        g += cntMoney(l.total());
    return cntMoney(g);
}

QString TakenText(long long custNo)
{
    return QStringLiteral("Customer No. %1 has already been billed at another counter.").arg(custNo);
}

QString RepairedText(long long custNo, long long docNo)
{
    return QStringLiteral("Customer No. %1 had already been billed as bill No. %2 before the counter stopped; its "
                          "slip is now closed.")
        .arg(custNo)
        .arg(docNo);
}

QList<Repaired> CloseBilledSlips(AppState& st, const QDate& date)
{
    Connection& wk = *st.gcnDatWk;
    Transaction twk(wk);
    wk.lockForWrite(kCntStep);
    struct Held {
        long long salCntId, custNo, patInfoId;
    };
    QList<Held> open;
    QList<long long> patInfoIds;
    QSqlQuery q =
        wk.exec(QStringLiteral("Select SalCntId, SrNo, PatInfoId from SalCnt where Billed = ? and DocDate = ? "
                               "and PatInfoId > 0 order by SrNo"),
                {CounterSlips::Open, date}, kCntStep);
    while (q.next()) {
        open << Held{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
        patInfoIds << open.last().patInfoId;
    }
    q.finish();
    const cntStandingRows standing = cntStandingBills(*st.gcnYear, patInfoIds, date).take();
    QList<Repaired> out;
    for (const Held& o : open)
        if (const auto bill = standing.constFind(o.patInfoId); bill != standing.cend()) {
            wk.execute(QStringLiteral("Update SalCnt set Billed = ?, BillAmt = ? where SalCntId = ?"),
                       {CounterSlips::Billed, bill->net, o.salCntId}, kCntStep);
            out << Repaired{o.custNo, bill->docNo, bill->net};
        }
    twk.commit();
    return out;
}

std::optional<Refusal> Validate(AppState& st, const Input& in, Checked* checked)
{
    const QString tVal = QStringLiteral("Validation Message");
    const QString tval = QStringLiteral("Validation message");
    if (in.lines.isEmpty())
        return Refusal{cntInfo(QStringLiteral("Please select at least one product."), tval)};
    const auto balances = cntBalances(st, in);
    const QList<long long> prdIds = cntProducts(in.lines);
    const auto units = cntFirstUnits(st, prdIds);
    if (checked)
        *checked = {prdIds, units};
    for (int i = 0; i < in.lines.size(); ++i) {
        const CounterSlips::Line& l = in.lines[i];
        if (cntMoney(l.total()) <= 0)
            return Refusal{cntInfo(QStringLiteral("Total Amount can not be zero."), tVal), i};
        if (!l.batchControl())
            continue;
        for (int j = 0; j < in.lines.size(); ++j)
            if (j != i && in.lines[j].batchControl() && in.lines[j].prdEntId == l.prdEntId)
                return Refusal{cntInfo(QStringLiteral("Product with same Batch no & Expiry date."), tVal), i};
        if (cntShort(st, l, balances, units))
            return Refusal{cntShortBox(), i};
    }
    if (in.gross() <= 0)
        return Refusal{cntInfo(QStringLiteral("The gross value of voucher is zero."), tval)};
    if (in.net() <= 0)
        return Refusal{cntInfo(QStringLiteral("The net value is zero."), tval)};
    return std::nullopt;
}

Result Finalise(AppState& st, const Input& in, const Checked* checked)
{
    Result r;
    double net = 0;
    const auto save = [&] {
        r = {};
        const cntTaxed t = cntWithTax(st, in);
        net = t.in.net();
        cntWriter(st, t, checked, r).run();
    };
    const SavePolicy::Boxes boxes{[](const DbError& e) { return SaveFailureBox(kCntStep, e); },
                                  [](const DbError& e) { return SaveFailureBox(kCntStep, e); }};
    switch (SavePolicy::Run(save, boxes)) {
    case SavePolicy::Outcome::Busy: return {Status::Busy};
    case SavePolicy::Outcome::Failed: return {Status::Failed};
    case SavePolicy::Outcome::Done: break;
    }
    if (r.status == Status::Taken) {
        Msg::show(cntInfo(TakenText(in.custNo), TitleMessage));
        return r;
    }
    if (r.status == Status::Repaired) {
        Msg::show(cntInfo(RepairedText(in.custNo, r.docNo), TitleMessage));
        return r;
    }
    if (r.status == Status::Short) {
        Msg::show(cntShortBox());
        return r;
    }
    r.net = net;
    st.gdtDocDate = in.date;
    return r;
}

}  // namespace CounterBill
