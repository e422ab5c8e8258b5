#include "sales/SalesReturnPost.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "sales/SalesSave.h"
#include "stock/mdlPhrmTmp.h"

#include <QSqlQuery>
#include <QVariantList>

namespace SalesReturnPost {
namespace {

const QString kStep = QStringLiteral("SaveRFS");

double num(const QVariant& v) { return LibFun01::Val(v); }

// Header columns the return takes from the pending header.
const char* const kHeaderCols[] = {
    "GdnId",       "SManId",      "DocId",         "DocDate", "Grp1Id",      "Act1Id",     "Grp2Id",      "Act2Id",
    "CNTId",       "DueDays",     "DcNo",          "DcDate",  "PONo",        "PODate",     "DispThrough", "DispDocNo",
    "DispDocDate", "Destination", "TermsDelevary", "BillNo",  "BillDate",    "DiscRate",   "DiscVal",     "STaxRate",
    "STaxVal",     "SurRate",     "SurVal",        "TOTRate", "TOTVal",      "AddOthRate", "AddOthVal",   "LessOthRate",
    "LessOthVal",  "AmtRct",      "LinkId",        "RoundUp", "IssDate",     "RemvDate",   "RemvTime",    "DocRmk",
    "File1Id",     "VehNo",       "LRNo",          "LRDate",  "FreightType", "FreightVal", "TPTName",     "UpStk",
    "DCGRN",       "CostId",      "SPExt",         "MOut",    "EDT"};

// Line columns copied from the pending lines.
const char* const kLineCols[] = {
    "SrNo",      "PrdId",    "Qty",       "UnitId",   "Rate",     "BasQty",  "BasRate",  "MRPRate",  "RetlCode",
    "Disc1Rate", "Disc1Val", "Disc2Rate", "Disc2Val", "ExRate",   "ExPUnit", "RgEntNo",  "RgPgNo",   "PrdExt3",
    "PrdExt4",   "PrdExt5",  "Qty1",      "Qty2",     "Qty3",     "Qty4",    "Qty5",     "SPDetExt", "PGdnId",
    "ExumRate",  "SalRate",  "LnkDocNo",  "LnkTrnId", "AddOnFG",  "AddOth",  "LessOth",  "DateMfg",  "BestBefore",
    "Disc3Rate", "Disc3Val", "SGSTRate",  "SGSTVal",  "IGSTRate", "IGSTVal", "CESSRate", "CESSVal"};

template <size_t N>
QString columns(const char* const (&cols)[N])
{
    QStringList l;
    for (const char* c : cols)
        l << QString::fromLatin1(c);
    return l.join(QStringLiteral(", "));
}

// A query row as the columns of the list, in order.
template <size_t N>
SalesSave::Row rowOf(const QSqlQuery& q, const char* const (&cols)[N])
{
    SalesSave::Row r;
    for (size_t i = 0; i < N; ++i)
        r.set(cols[i], q.value(static_cast<int>(i)));
    return r;
}

struct Pending {
    SalesSave::Row header;
    long long partyId = 0;  // CNTId
    QVariant locId, userId, gdnId, costId, docDate, sttsId;
    QList<SalesSave::Row> lines;
};

bool readPending(AppState& st, long long spIdTemp, Pending& p)
{
    Connection& wk = *st.gcnDatWk;
    QSqlQuery h =
        wk.exec(QStringLiteral("Select %1, LocId, UserId, SttsId from SPT where SPId = ?").arg(columns(kHeaderCols)),
                {spIdTemp}, kStep);
    if (!h.next())
        return false;
    p.header = rowOf(h, kHeaderCols);
    const int n = static_cast<int>(std::size(kHeaderCols));
    p.locId = h.value(n);
    p.userId = h.value(n + 1);
    p.sttsId = h.value(n + 2);
    p.gdnId = h.record().value(QStringLiteral("GdnId"));
    p.costId = h.record().value(QStringLiteral("CostId"));
    p.docDate = h.record().value(QStringLiteral("DocDate"));
    p.partyId = static_cast<long long>(num(h.record().value(QStringLiteral("CNTId"))));
    QSqlQuery l =
        wk.exec(QStringLiteral("Select %1 from SPDetT where SPId = ? order by SrNo, SPDetId").arg(columns(kLineCols)),
                {spIdTemp}, kStep);
    while (l.next())
        p.lines << rowOf(l, kLineCols);
    return true;
}

void dropPending(AppState& st, long long spIdTemp)
{
    st.gcnDatWk->execute(QStringLiteral("Delete From SPDetT where SPId = ?"), {spIdTemp}, kStep);
    st.gcnDatWk->execute(QStringLiteral("Delete from SPT where SPId = ?"), {spIdTemp}, kStep);
}

QVariant col(const SalesSave::Row& r, const char* name)
{
    return r.vals.value(r.cols.indexOf(QString::fromLatin1(name)));
}

class Writer {
public:
    Writer(AppState& st, const Bill& b, const Pending& p, const std::function<void(Probe)>& probe)
        : st(st), b(b), p(p), yr(*st.gcnYear), m_probe(probe)
    {
    }

    Result run()
    {
        Transaction tr(yr);
        // Its ids are the highest plus one, read under the year's write lock
        // as the bill's own save reads them.
        yr.lockForWrite(kStep);
        r.posted = true;
        r.links.sf1Id = b.rtnLinks.sf1Id;
        r.links.stkLinkId = b.rtnLinks.stkLinkId;
        const bool tied = header();
        probe(Probe::HeaderWritten);
        stockHeader(tied);
        if (tied) {
            yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, kStep);
            yr.execute(QStringLiteral("Delete from PrdEntDet where SPId = ?"), {r.spId}, kStep);
        }
        if (r.links.sf1Id > 0)
            yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {r.links.sf1Id}, kStep);
        for (const SalesSave::Row& line : p.lines)
            writeLine(line);
        probe(Probe::LinesWritten);
        const QDate today = QDate::currentDate();
        SalesSave::WriteLink(st, yr, r.links.stkLinkId, {r.spId, today, today, 2, r.links.sf1Id});
        yr.execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {r.spId, b.spId}, kStep);
        yr.execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {b.spId, r.spId}, kStep);
        probe(Probe::BeforeCommit);
        tr.commit();
        return r;
    }

private:
    void probe(Probe x) const
    {
        if (m_probe)
            m_probe(x);
    }

    // True when the return already tied to the bill was overwritten; a tied
    // return that is gone is made again.
    bool header()
    {
        SalesSave::Row row = p.header;
        row.set("UserId", st.gintUserId);
        if (b.rtnSpId > 0 && row.update(yr, QStringLiteral("SP"), QStringLiteral("SPId"), b.rtnSpId) > 0) {
            r.spId = b.rtnSpId;
            QSqlQuery q = yr.exec(QStringLiteral("Select DocPref, DocNo from SP where SPId = ?"), {r.spId}, kStep);
            if (q.next()) {
                m_docPref = q.value(0).toString();
                r.docNo = static_cast<long long>(num(q.value(1)));
            }
            return true;
        }
        r.links = {};
        r.spId = yr.nextKey(QStringLiteral("SP"), QStringLiteral("SPId"), kStep);
        m_docPref = b.docPref.trimmed();
        r.docNo = SalesDoc::NextDocNo(st, KindReturn, m_docPref);
        SalesSave::Row key;
        key.set("SPId", r.spId);
        key.set("NewId", st.gintNewId);
        key.set("OldId", st.gintOldId);
        key.set("SttsId", QStringLiteral("1"));
        key.set("LocId", st.gintLocId);
        key.set("DocPref", m_docPref);
        key.set("DocNo", r.docNo);
        key.cols += row.cols;
        key.vals += row.vals;
        key.insert(yr, QStringLiteral("SP"));
        return false;
    }

    void stockHeader(bool tied)
    {
        if (b.dontUpdateStock)
            return;
        SalesSave::Row row;
        row.set("NewId", st.gintNewId);
        row.set("OldId", st.gintOldId);
        row.set("SManId", 0);
        row.set("DocId", KindReturn);
        row.set("LinkId", 0);
        row.set("SF1Ext", QString());
        if (tied) {
            row.set("LocId", p.locId);
            row.set("UserId", p.userId);
            row.set("GdnId", p.gdnId);
            row.set("CostId", p.costId);
            row.set("DocDate", p.docDate);
            row.set("PartyId", p.partyId);
            row.set("SttsId", static_cast<int>(num(p.sttsId)));
        } else {
            row.set("LocId", st.gintLocId);
            row.set("UserId", st.gintUserId);
            row.set("GdnId", b.gdnId);
            row.set("CostId", b.costId);
            row.set("DocDate", b.docDate);
            row.set("PartyId", b.partyId);
            row.set("SttsId", 1);
        }
        if (r.links.sf1Id > 0 && row.update(yr, QStringLiteral("SF1"), QStringLiteral("SF1Id"), r.links.sf1Id) > 0)
            return;
        if (r.links.sf1Id <= 0)
            r.links.sf1Id = yr.nextKey(QStringLiteral("SF1"), QStringLiteral("SF1Id"), kStep);
        SalesSave::Row key;
        key.set("SF1Id", r.links.sf1Id);
        key.set("DocPrefix", m_docPref);
        key.set("DocNo", r.docNo);
        key.cols += row.cols;
        key.vals += row.vals;
        key.insert(yr, QStringLiteral("SF1"));
    }

    // The first batch of the product under the number, whatever its expiry.
    long long batchOf(long long prdId, const QString& batchNo)
    {
        return static_cast<long long>(num(yr.value(QStringLiteral("Select PrdEntId from PrdEnt where NewId = ? and "
                                                                  "PrdId = ? and upper(trim(RgEntNo)) = ? order by "
                                                                  "PrdEntId"),
                                                   {st.gintNewId, prdId, batchNo.trimmed().toUpper()}, kStep)));
    }

    bool batchControlled(long long prdId)
    {
        return st.gcnMst->value(QStringLiteral("Select PrdNoCtrl from PrdMst where PrdId = ?"), {prdId}, kStep)
                   .toString()
                   .trimmed() == QLatin1String("1");
    }

    void writeLine(const SalesSave::Row& line)
    {
        const long long prdId = static_cast<long long>(num(col(line, "PrdId")));
        const long long spDetId = yr.nextKey(QStringLiteral("SPDet"), QStringLiteral("SPDetId"), kStep);
        SalesSave::Row d;
        d.set("SPDetId", spDetId);
        d.set("SPId", r.spId);
        d.cols += line.cols;
        d.vals += line.vals;
        d.insert(yr, QStringLiteral("SPDet"));

        long long sf2Id = 0;
        if (r.links.sf1Id > 0) {
            sf2Id = yr.nextKey(QStringLiteral("SF2"), QStringLiteral("SF2Id"), kStep);
            SalesSave::Row s;
            s.set("SF2Id", sf2Id);
            s.set("SF1Id", r.links.sf1Id);
            for (const char* c : {"SrNo", "PrdId", "Qty", "UnitId", "Rate", "BasQty", "BasRate", "PGdnId", "Qty1"})
                s.set(c, col(line, c));
            s.set("SF2Ext", QString());
            s.insert(yr, QStringLiteral("SF2"));
        }

        if (!batchControlled(prdId))
            return;
        const int unitId = static_cast<int>(num(col(line, "UnitId")));
        const long long prdEntId = batchOf(prdId, col(line, "RgEntNo").toString());
        QList<double> rates{0, 0};
        if (prdEntId > 0)
            rates = mdlPhrmTmp::ReadBatchRates(st, yr, st.gintNewId, st.gintOldId, prdEntId, b.docDate, unitId,
                                               static_cast<int>(b.gdnId), st.gintLocId, {3, 4});
        SalesSave::Row e;
        e.set("PrdEntDetId", yr.nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"), kStep));
        e.set("PrdEntId", prdEntId);
        e.set("NewId", st.gintNewId);
        e.set("OldId", st.gintOldId);
        e.set("GdnId", b.gdnId);
        e.set("LocId", st.gintLocId);
        e.set("SPId", r.spId);
        e.set("SPDetId", spDetId);
        e.set("SF1Id", r.links.sf1Id);
        e.set("SF2Id", sf2Id);
        e.set("DocId", KindReturn);
        e.set("DocDate", b.docDate);
        e.set("DocPref", m_docPref);
        e.set("DocNo", r.docNo);
        e.set("PrdQty", col(line, "Qty"));
        e.set("PrdRate", col(line, "Rate"));
        e.set("UnitId", unitId);
        e.set("BasQty", col(line, "BasQty"));
        e.set("BasRate", col(line, "BasRate"));
        e.set("Qty1", 0);
        e.set("Qty2", 0);
        e.set("Qty3", 0);
        e.set("Rate1", LibFun01::RoundAmount(rates.value(0), 2));
        e.set("Rate2", LibFun01::RoundAmount(rates.value(1), 2));
        e.set("MRPRate", col(line, "MRPRate"));
        e.set("CostId", b.costId);
        e.set("UserId", st.gintUserId);
        e.set("Ext", QString());
        e.insert(yr, QStringLiteral("PrdEntDet"));
    }

    AppState& st;
    const Bill& b;
    const Pending& p;
    Connection& yr;
    const std::function<void(Probe)>& m_probe;
    Result r;
    QString m_docPref;
};

}  // namespace

Result Post(AppState& st, const Bill& b, const std::function<void(Probe)>& probe)
{
    Pending p;
    if (!readPending(st, b.spIdTemp, p)) {
        // Lines without their header can never be posted.
        dropPending(st, b.spIdTemp);
        return {};
    }
    const Result r = Writer(st, b, p, probe).run();
    dropPending(st, b.spIdTemp);
    return r;
}

Msg::Box FailureBox(const DbError& e)
{
    return {Title, e.userText(QStringLiteral("(SaveRFS)"), DbError::Form::Reversed), Msg::Icon::Information, Msg::Ok,
            Msg::Ok};
}

Bill BillOf(const SalesSave::Header& h, long long spIdTemp, long long billSpId, long long rtnSpId,
            const SalesDoc::Links& rtnLinks)
{
    Bill b;
    b.spId = billSpId;
    b.spIdTemp = spIdTemp;
    b.docPref = h.docPref;
    b.docDate = h.docDate;
    b.partyId = h.partyId;
    b.gdnId = h.gdnId;
    b.costId = h.costId;
    b.dontUpdateStock = h.dontUpdateStock;
    b.rtnSpId = rtnSpId;
    b.rtnLinks = rtnSpId > 0 ? rtnLinks : SalesDoc::Links{};
    return b;
}

void PostShown(AppState& st, const Bill& b)
{
    try {
        Post(st, b);
    } catch (const DbError& e) {
        Msg::show(FailureBox(e));
    }
}

}  // namespace SalesReturnPost
