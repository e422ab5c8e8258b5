#include "sales/SalesSave.h"

#include "sales/DocRows.h"
#include "sales/RowBatch.h"

#include "accounts/BillWise.h"
#include "accounts/LibFin01.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "printing/mdlTextPrint.h"
#include "sales/SalesVoucher.h"
#include "stock/LXUtil01.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"

#include <QHash>
#include <QSqlQuery>
#include <utility>

using namespace SalesDoc;

namespace SalesSave {
namespace {

const QString kStep = QStringLiteral("Saving");
constexpr long long kCashGroup = 2;
constexpr long long kCashAccount = 1;
constexpr int kSalesLink = 20;

double num(const QVariant& v) { return LibFun01::Val(v); }
double money(double v, int decimals = 2) { return LibFun01::RoundAmount(v, decimals); }
bool hasVoucher(int docId) { return docId != KindChallan; }

QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

class Writer {
public:
    Writer(AppState& st, const Input& in, Result& r)
        : st(st), in(in), h(in.header), yr(*st.gcnYear), keys(yr, kStep), m_details(yr, QStringLiteral("SPDet"), kStep),
          m_stock(yr, QStringLiteral("SF2"), kStep), m_batches(yr, QStringLiteral("PrdEntDet"), kStep), r(r)
    {
    }

    void run()
    {
        Transaction tr(yr);
        // The number and ids are read under the year's write lock, so two
        // workstations saving at once take them one after the other.
        yr.lockForWrite(kStep);
        r.spId = h.spId;
        r.docNo = h.docNo;
        r.links = h.addMode ? Links{} : h.links;
        if (h.addMode) {
            const DocNo::Series series{DocNo::DocTable::SP, st.gintNewId, st.gintOldId, h.docPref, h.docId};
            r.docNo = QString::number(DocNo::FreeDocNo(yr, series, static_cast<long long>(num(h.docNo))));
            r.spId = yr.nextKey(QStringLiteral("SP"), QStringLiteral("SPId"), kStep);
        }
        probe(Probe::Numbered);
        if (!header()) {
            tr.rollback();
            r.status = Status::Deleted;
            return;
        }
        probe(Probe::HeaderWritten);
        stockHeader();
        if (!h.addMode)
            cleanUp();
        lookUp();
        for (const SalesLine& line : in.lines)
            writeLine(line);
        m_details.flush();
        m_stock.flush();
        m_batches.flush();
        probe(Probe::LinesWritten);
        if (hasVoucher(h.docId)) {
            voucher();
            openItem();
        }
        link(r.links.stkLinkId, 2, r.links.sf1Id);
        probe(Probe::BeforeCommit);
        tr.commit();
        r.status = Status::Saved;
    }

private:
    void probe(Probe p) const
    {
        if (in.probe)
            in.probe(p);
    }
    long long docNo() const { return static_cast<long long>(num(r.docNo)); }
    QDate today() const { return QDate::currentDate(); }

    bool header()
    {
        const Footer& f = in.footer;
        const bool taxInLines = in.options.taxPos == 2;
        long long grp = kCashGroup;
        long long act = kCashAccount;
        if (!h.cashOption) {
            act = h.partyId;
            grp = static_cast<long long>(
                num(st.gcnMst->value(QStringLiteral("Select ActGrpMst.ActGrpId from ActMst, ActGrpMst where "
                                                    "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActMst.ActId = ?"),
                                     {h.partyId}, kStep)));
        }
        r.partyActId = act;
        Row row;
        row.set("NewId", st.gintNewId);
        row.set("OldId", st.gintOldId);
        row.set("SttsId", st.gstrSttsId);
        row.set("LocId", st.gintLocId);
        row.set("GdnId", h.gdnId);
        row.set("SManId", h.salesmanId);
        row.set("DocId", h.docId);
        row.set("DocDate", h.docDate);
        row.set("Grp1Id", grp);
        row.set("Act1Id", act);
        row.set("Grp2Id", 6);
        row.set("Act2Id", 2);
        row.set("CNTId", h.partyId);
        row.set("DueDays", h.dueDays);
        row.set("DcNo", h.dcNo);
        row.set("DcDate", h.dcDate);
        row.set("PONo", h.orderNo);
        row.set("PODate", h.orderDate);
        row.set("DispThrough", h.dispThrough);
        row.set("DispDocNo", h.dispDocNo);
        row.set("DispDocDate", h.dispDocDate);
        row.set("Destination", h.destination);
        row.set("TermsDelevary", h.terms);
        row.set("BillNo", QString());
        row.set("BillDate", today());
        row.set("DiscRate", f.discRate);
        row.set("DiscVal", f.discVal);
        row.set("STaxRate", taxInLines ? 0.0 : f.sTaxRate);
        row.set("STaxVal", taxInLines ? 0.0 : f.sTaxVal);
        row.set("SurRate", 0);
        row.set("SurVal", 0);
        row.set("TOTRate", f.fgRate);
        row.set("TOTVal", f.fgVal);
        row.set("AddOthRate", f.aoRate);
        row.set("AddOthVal", f.aoVal);
        row.set("LessOthRate", f.loRate);
        row.set("LessOthVal", f.loVal);
        row.set("AmtRct", 0);
        // A saved challan is free again until a bill takes it.
        if (h.docId == KindChallan)
            row.set("LinkId", 0);
        row.set("RoundUp", f.roundOff);
        row.set("IssDate", today());
        row.set("IssTime", QString::number(h.doctorId));
        row.set("RemvDate", today());
        row.set("RemvTime", QString::number(h.areaId));
        row.set("DocRmk", h.narration);
        row.set("File1Id", r.links.file1Id);
        row.set("VehNo", h.doctorName);
        row.set("LRNo", QString());
        row.set("LRDate", today());
        if (h.freightType == QLatin1String("To Pay"))
            row.set("FreightType", QStringLiteral("1"));
        else if (h.freightType == QLatin1String("Paid"))
            row.set("FreightType", QStringLiteral("2"));
        row.set("FreightVal", h.freightVal);
        row.set("TPTName", h.patientName);
        row.set("UpStk", h.dontUpdateStock ? QStringLiteral("2") : QStringLiteral("1"));
        row.set("DCGRN", h.dcgrn);
        row.set("UserId", st.gintUserId);
        row.set("CostId", h.costId);
        row.set("SPExt", QString());
        row.set("MOut", 0);
        row.set("EDT", today());
        row.set("DistKM", h.distKm);
        row.set("VehNo1", h.vehicleNo.trimmed().left(20));
        row.set("TrptMode", h.transportMode);
        if (!h.addMode)
            return row.update(yr, QStringLiteral("SP"), QStringLiteral("SPId"), r.spId) > 0;
        Row key;
        key.set("SPId", r.spId);
        key.set("DocPref", h.docPref);
        key.set("DocNo", docNo());
        DocRows::InsertKeyed(yr, QStringLiteral("SP"), key, row);
        return true;
    }

    void stockHeader()
    {
        if (h.dontUpdateStock) {
            if (r.links.sf1Id > 0)
                yr.execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {r.links.sf1Id}, kStep);
            return;
        }
        r.links.sf1Id = DocRows::WriteStockHeader(
            st, yr, keys, {r.links.sf1Id, h.docId, h.docPref, docNo(), h.docDate, h.partyId, h.gdnId, h.costId});
    }

    // The edited document's lines and movements go; its lines come back with new ids.
    void cleanUp()
    {
        yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, kStep);
        yr.execute(QStringLiteral("Delete from PrdEntDet where SPId = ?"), {r.spId}, kStep);
        yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {h.links.sf1Id}, kStep);
        yr.execute(QStringLiteral("Update SP set LinkId = 0 where DocId = ? and LinkId = ?"), {KindChallan, r.spId},
                   kStep);
    }

    // The first units and the batches of the bill's products, read at once.
    void lookUp()
    {
        QVariantList prdIds;
        for (const SalesLine& line : in.lines)
            if (!prdIds.contains(line.prdId()))
                prdIds << line.prdId();
        if (prdIds.isEmpty())
            return;
        QSqlQuery q = st.gcnMst->exec(
            QStringLiteral("Select PrdId, PrdUnit1Id from PrdMst where PrdId in (%1)").arg(marks(prdIds.size())),
            prdIds, kStep);
        while (q.next())
            m_baseUnit.insert(q.value(0).toLongLong(), static_cast<int>(num(q.value(1))));
        // The first batch of a number, whatever its expiry.
        QSqlQuery b = yr.exec(QStringLiteral("Select PrdEntId, PrdId, RgEntNo from PrdEnt where NewId = ? and PrdId in "
                                             "(%1) order by PrdEntId")
                                  .arg(marks(prdIds.size())),
                              QVariantList{st.gintNewId} + prdIds, kStep);
        while (b.next()) {
            const QString k = DocRows::BatchKey(b.value(1).toLongLong(), b.value(2).toString());
            if (!m_batch.contains(k))
                m_batch.insert(k, b.value(0).toLongLong());
        }
    }

    void writeLine(SalesLine line)
    {
        auto& c = line.cell;
        if (h.cashSale)
            for (int col : {ColFreeQty, ColAddOther, ColLessOther})
                c[col] = 0;
        const bool taxInLines = in.options.taxPos == 2;
        const long long prdId = line.prdId();
        const int unitId = static_cast<int>(num(c[ColUnitId]));
        const double qty = num(c[ColQty]);
        const double free = num(c[ColFreeQty]);
        const double actualRate = num(c[ColActualRate]);

        const long long dcId = static_cast<long long>(num(c[ColDcId]));
        if (dcId > 0)
            yr.execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {r.spId, dcId}, kStep);

        const int base = m_baseUnit.value(prdId);
        double basQty = qty + free;
        double basRate = num(c[ColRate]);
        if (unitId != base) {
            basQty = LibStk01::ReadCnvQty(st, st.gintNewId, prdId, unitId, base, qty + free);
            basRate = LibStk01::ReadConvertRate(st, st.gintNewId, prdId, unitId, base, 1, num(c[ColRate]),
                                                in.options.decInRate);
        }

        const long long spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        const QDate dcDate = DocRows::CellDate(c[ColDcDate]);
        Row d;
        d.set("SPDetId", spDetId);
        d.set("SPId", r.spId);
        d.set("SrNo", static_cast<int>(num(c[ColSr])));
        d.set("PrdId", prdId);
        d.set("Qty", qty);
        d.set("UnitId", unitId);
        d.set("Rate", actualRate);
        d.set("BasQty", money(basQty));
        d.set("BasRate", money(basRate));
        d.set("MRPRate", num(c[ColMrp]));
        d.set("RetlCode", QString());
        d.set("Disc1Rate", num(c[ColDiscRate]));
        d.set("Disc1Val", money(num(c[ColDiscVal])));
        d.set("Disc2Rate", num(c[ColPurRate]));
        d.set("Disc2Val", num(c[ColDiscVal2]));
        d.set("ExRate", taxInLines ? money(num(c[ColTaxRate]), 4) : 0.0);
        d.set("ExPUnit", taxInLines ? money(num(c[ColTaxVal])) : 0.0);
        d.set("RgEntNo", c[ColBatch].toString());
        d.set("RgPgNo", DocRows::ExpiryText(c[ColExpiry]));
        d.set("PrdExt3", QString());
        d.set("PrdExt4", QString());
        d.set("PrdExt5", taxInLines ? c[ColTaxId].toString().trimmed() : QString());
        d.set("Qty1", free);
        d.set("Qty2", num(c[ColPack]));
        d.set("Qty3", num(c[ColQty2]));
        d.set("Qty4", num(c[ColRate]));
        d.set("Qty5", num(c[ColQty3]));
        d.set("SPDetExt", QString());
        d.set("PGdnId", h.gdnId);
        d.set("ExumRate", 0);
        d.set("SalRate", 0);
        d.set("LnkDocNo", c[ColDcNo].toString() + QLatin1Char(' '));
        d.set("DCDateNew", dcDate.isValid() ? dcDate : today());
        d.set("LnkTrnId", dcId);
        d.set("AddOnFG", money(num(c[ColAddOnFG])));
        d.set("AddOth", 0);
        d.set("LessOth", 0);
        d.set("DateMfg", today());
        d.set("BestBefore", 0);
        d.set("Disc3Rate", num(c[ColDisc2Rate]));
        d.set("Disc3Val", money(num(c[ColDisc2Val])));
        d.set("LandRate", num(c[ColLandRate]));
        d.set("SGSTRate", num(c[ColSgstRate]));
        d.set("SGSTVal", money(num(c[ColSgstVal])));
        d.set("IGSTRate", num(c[ColIgstRate]));
        d.set("IGSTVal", money(num(c[ColIgstVal])));
        d.set("CESSRate", num(c[ColCessRate]));
        d.set("CESSVal", money(num(c[ColCessVal])));
        m_details.add(d);

        long long sf2Id = 0;
        if (h.dontUpdateStock) {
            r.links.sf1Id = 0;
        } else {
            sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
            Row s;
            s.set("SF2Id", sf2Id);
            s.set("SF1Id", r.links.sf1Id);
            s.set("SrNo", static_cast<int>(num(c[ColSr])));
            s.set("PrdId", prdId);
            s.set("Qty", qty + free);
            s.set("UnitId", unitId);
            s.set("Rate", actualRate);
            s.set("SF2Ext", QString());
            s.set("BasQty", money(basQty));
            s.set("BasRate", money(basRate));
            s.set("PGdnId", h.gdnId);
            s.set("Qty1", free);
            m_stock.add(s);
            LibStk01::UpdateStock(prdId, h.docDate, st.gintNewId, st.gintOldId, static_cast<int>(h.costId),
                                  static_cast<int>(h.gdnId), st.gintLocId, QStringLiteral("1"), yr, qty + free,
                                  QStringLiteral("O"));
        }

        if (c[ColPrdNoCtrl].toString().trimmed() != QLatin1String("1"))
            return;
        const long long prdEntId = m_batch.value(DocRows::BatchKey(prdId, c[ColBatch].toString()));
        QList<double> rates{0, 0};
        if (prdEntId > 0)
            rates = mdlPhrmTmp::ReadBatchRates(st, yr, st.gintNewId, st.gintOldId, prdEntId, h.docDate, unitId,
                                               static_cast<int>(h.gdnId), st.gintLocId, {3, 4});
        Row b;
        b.set("PrdEntDetId", keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")));
        b.set("PrdEntId", prdEntId);
        b.set("NewId", st.gintNewId);
        b.set("OldId", st.gintOldId);
        b.set("GdnId", h.gdnId);
        b.set("LocId", st.gintLocId);
        b.set("SPId", r.spId);
        b.set("SPDetId", spDetId);
        b.set("SF1Id", r.links.sf1Id);
        b.set("SF2Id", sf2Id);
        b.set("DocId", h.docId);
        b.set("DocDate", h.docDate);
        b.set("DocPref", h.docPref);
        b.set("DocNo", docNo());
        b.set("PrdQty", qty + free);
        b.set("PrdRate", actualRate);
        b.set("UnitId", unitId);
        b.set("BasQty", basQty);
        b.set("BasRate", basRate);
        b.set("Qty1", 0);
        b.set("Qty2", 0);
        b.set("Qty3", 0);
        b.set("Rate1", money(rates.value(0)));
        b.set("Rate2", money(rates.value(1)));
        b.set("MRPRate", num(c[ColMrp]));
        b.set("CostId", h.costId);
        b.set("UserId", st.gintUserId);
        b.set("Ext", QString());
        m_batches.add(b);
    }

    void voucher()
    {
        const Footer& f = in.footer;
        if (!h.addMode) {
            LibFin01::UpdateAccount(h.loadedPartyId, 0, 0, h.loadedDate, st.gintNewId, st.gintOldId, h.costId, 0,
                                    st.gintLocId, QStringLiteral("3"), yr, h.loadedNet, QStringLiteral("1"));
            LibFin01::UpdateAccount(2, 0, 0, h.loadedDate, st.gintNewId, st.gintOldId, h.costId, 0, st.gintLocId,
                                    QStringLiteral("3"), yr, h.loadedNet, QStringLiteral("2"));
        }
        SalesVoucher::Bill b;
        b.docId = h.docId;
        b.spId = r.spId;
        b.file1Id = r.links.file1Id;
        b.docPref = h.docPref;
        b.docNo = docNo();
        b.docDate = h.docDate;
        b.cash = h.cashOption;
        b.partyId = h.partyId;
        b.costId = h.costId;
        b.discountTotal = f.discVal + f.disc1 + f.disc2;
        // A walk-in bill has its footer tax cleared before the voucher is written.
        b.taxTotal = (h.cashSale ? 0.0 : f.sTaxVal) + f.lineTax;
        b.addOther = f.aoVal;
        b.lessOther = f.loVal;
        b.salesReturn = f.salesReturn;
        b.roundOff = f.roundOff;
        b.roundedNet = f.roundedNet;
        const SalesVoucher::Written w = SalesVoucher::Save(st, b);
        r.links.file1Id = w.file1Id;
        LibFin01::UpdateAccount(r.partyActId, 0, 0, h.docDate, st.gintNewId, st.gintOldId, h.costId, 0, st.gintLocId,
                                QStringLiteral("1"), yr, f.roundedNet, QStringLiteral("1"));
        LibFin01::UpdateAccount(2, 0, 0, h.docDate, st.gintNewId, st.gintOldId, h.costId, 0, st.gintLocId,
                                QStringLiteral("1"), yr, f.roundedNet, QStringLiteral("2"));
        link(r.links.vchLinkId, 1, r.links.file1Id);
    }

    // The party's bill stands open from its commit on; the bill-wise dialog
    // after it only adjusts the item.
    void openItem()
    {
        const QDate due = h.docDate.addDays(static_cast<qint64>(num(h.dueDays)));
        BillWise::WriteTradeItems(
            st, yr,
            BillWise::TradeItem(st, r.partyActId,
                                {h.docId, h.docPref, docNo(), h.docDate, due, r.links.file1Id, in.footer.roundedNet},
                                false),
            h.addMode ? 0 : h.loadedPartyId);
    }

    void link(long long& linkId, int engine, long long engineId)
    {
        WriteLink(st, yr, linkId, {r.spId, h.docDate, h.docDate, engine, engineId});
    }

    AppState& st;
    const Input& in;
    const Header& h;
    Connection& yr;
    DocRows::SaveKeys keys;
    RowBatch m_details, m_stock, m_batches;
    Result& r;
    QHash<long long, int> m_baseUnit;
    QHash<QString, long long> m_batch;
};

// The rates of the bill in the dated history, on the masters connection.
void writeRateHistory(AppState& st, const Input& in, long long partyActId)
{
    const Options& o = in.options;
    if (o.autoUpPrtyRate != 1)
        return;
    const Header& h = in.header;
    const long long party = partyActId == kCashAccount ? 0 : partyActId;
    for (const SalesLine& line : in.lines) {
        const int unitId = static_cast<int>(num(line.cell[ColUnitId]));
        const double rate = num(line.cell[ColRate]);
        if (h.salesmanId > 0)
            LXUtil01::UpRatePrd(st, *st.gcnMst, line.prdId(), h.docDate, h.salesmanId, 1, rate, st.gintNewId, unitId,
                                o.autoUpGenRate, o.autoUpPrtyRate);
        LXUtil01::UpRatePrd(st, *st.gcnMst, line.prdId(), h.docDate, party, 1, rate, st.gintNewId, unitId,
                            o.autoUpGenRate, o.autoUpPrtyRate);
    }
}

Msg::Box concurrentBox(const DbError& e, long long spId)
{
    return {TitleConcurrent,
            QStringLiteral("(") + e.description() +
                QStringLiteral(") Someone else on network is working on same bill OR same data. Please save this "
                               "bill after some time. Id:\r\n") +
                QString::number(spId),
            Msg::Icon::Information, Msg::Ok, Msg::Ok};
}

// The id a new bill would take, for the box of a save that could not start;
// 0 when even that cannot be read.
long long proposedId(AppState& st)
{
    try {
        return st.gcnYear->nextKey(QStringLiteral("SP"), QStringLiteral("SPId"), kStep);
    } catch (const DbError&) {
        return 0;
    }
}

}  // namespace

void Row::set(const char* col, const QVariant& v)
{
    cols << QString::fromLatin1(col);
    // An empty text is stored as an empty text, never as a null.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        vals << QVariant(QStringLiteral(""));
    else
        vals << v;
}

void Row::insert(Connection& cn, const QString& table) const
{
    cn.execute(QStringLiteral("Insert into %1 (%2) values (%3)")
                   .arg(table, cols.join(QStringLiteral(", ")), marks(cols.size())),
               vals, kStep);
}

int Row::update(Connection& cn, const QString& table, const QString& key, long long id) const
{
    QStringList sets;
    for (const QString& c : cols)
        sets << c + QStringLiteral(" = ?");
    return cn.execute(QStringLiteral("Update %1 set %2 where %3 = ?").arg(table, sets.join(QStringLiteral(", ")), key),
                      QVariantList(vals) << id, kStep);
}

void WriteLink(AppState& st, Connection& yr, long long& linkId, const LinkRow& l)
{
    Row row;
    row.set("MdlId", kSalesLink);
    row.set("MdlEntType", QStringLiteral("1"));
    row.set("MdlFrDate", l.frDate);
    row.set("MdlToDate", l.toDate);
    row.set("MdlFrTrnId", l.spId);
    row.set("MdlToTrnId", l.spId);
    row.set("EngnId", l.engine);
    row.set("EngnDat", st.gstrEngnDat);
    row.set("EngnEntType", QStringLiteral("1"));
    row.set("EngnFrTrnId", l.engineId);
    row.set("EngnToTrnId", l.engineId);
    if (linkId > 0 && row.update(yr, QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), linkId) > 0)
        return;
    linkId = yr.nextKey(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), kStep);
    Row key;
    key.set("MdlDefMId", linkId);
    DocRows::InsertKeyed(yr, QStringLiteral("MdlsDefM"), key, row);
}

void Write(AppState& st, const Input& in, Result& r) { Writer(st, in, r).run(); }

Result SaveSalesDoc(AppState& st, Input& in)
{
    Header& h = in.header;
    Result r;
    const auto save = [&] {
        r = {};
        if (h.addMode) {
            h.links = {};
            h.spId = 0;
        }
        if (in.probe)
            in.probe(Probe::Started);
        // The number and id a run took stay with the bill, saved or not.
        const auto keepNumber = [&] {
            if (h.addMode && r.spId > 0) {
                h.docNo = r.docNo;
                h.spId = r.spId;
            }
        };
        try {
            Write(st, in, r);
        } catch (const DbError&) {
            keepNumber();
            throw;
        }
        keepNumber();
    };
    const SavePolicy::Boxes boxes{
        [&](const DbError& e) { return concurrentBox(e, h.spId > 0 ? h.spId : proposedId(st)); },
        [](const DbError& e) { return SaveFailureBox(kStep, e); }};
    const auto clashed = [](const DbError& e) {
        Msg::show({TitlePrimaryKey, QStringLiteral("(Primary key constraint) ") + e.description(),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    };
    switch (SavePolicy::Run(save, boxes, clashed)) {
    case SavePolicy::Outcome::Busy:
        r = {};
        r.status = Status::Busy;
        return r;
    case SavePolicy::Outcome::Failed:
        r = {};
        r.status = Status::Failed;
        return r;
    case SavePolicy::Outcome::Done: break;
    }
    if (r.status == Status::Deleted) {
        Msg::show({QString(), MsgDeleted, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        st.gdtDocDate = h.docDate;
        return r;
    }
    writeRateHistory(st, in, r.partyActId);
    st.glngSpId = r.spId;
    st.gstrAmtWords = mdlTextPrint::KvToWords(in.footer.roundedNet, mdlTextPrint::kIndianWords);
    st.gdtDocDate = h.docDate;
    return r;
}

}  // namespace SalesSave
