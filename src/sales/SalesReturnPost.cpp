/*
 * Copies an in-bill return, held as pending rows in SPT and SPDetT of the work database, into the
 * year's books as a document tied to its bill. Write reads the pending rows and lets Writer
 * overwrite the return already tied or insert a new one, with stock lines and batch movements.
 * Post wraps Write in a transaction and drops the pending rows after the commit. A caller that
 * uses Write directly must hold the transaction itself and call DropPending once it has committed.
 */
#include "sales/SalesReturnPost.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "sales/SalesSave.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocWriter.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QSqlQuery>
#include <QVariantList>

namespace SalesReturnPost {
namespace {

namespace TR = TradeRecords;

const QString kStep = QStringLiteral("SaveRFS");

double num(const QVariant& v) { return LibFun01::Val(v); }

// The whole return is read into this before the first write to the year's tables.
struct Pending {
    TR::Header header;
    QList<TR::Line> lines;
};

bool readPending(AppState& st, long long spIdTemp, Pending& p)
{
    // Without an SPT row there is nothing to post: the lines are not read and Write gives back an
    // untouched Result.
    const std::optional<TR::Header> h = TR::ReadHeader(*st.gcnDatWk, QStringLiteral("SPT"), spIdTemp, kStep);
    if (!h)
        return false;
    p.header = *h;
    p.lines = TR::ReadLines(*st.gcnDatWk, QStringLiteral("SPDetT"), spIdTemp, kStep);
    return true;
}

// Serves one run. It holds references to the bill, the pending copy and the probe, so all three
// must outlive it. header() comes first because it settles the id, prefix and number that the
// later rows carry; stockHeader() follows because the lines need its SF1Id.
class Writer : DocRowsWriter {
public:
    Writer(AppState& st, const Bill& b, const Pending& p, const std::function<void(Probe)>& probe)
        : DocRowsWriter(st, kStep), b(b), p(p), m_probe(probe)
    {
    }

    // Inside the caller's transaction, under the year's write lock.
    Result run()
    {
        r.posted = true;
        // Starts from the stock ids of the tied return so that its stock document is reused;
        // header() clears them when it has to make a new return.
        r.links.sf1Id = b.rtnLinks.sf1Id;
        r.links.stkLinkId = b.rtnLinks.stkLinkId;
        const bool tied = header();
        probe(Probe::HeaderWritten);
        stockHeader(tied);
        // An overwritten return keeps its SPId, so its former lines and batch movements would
        // otherwise stand beside the new ones and count twice. A newly taken id has none.
        if (tied) {
            yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, kStep);
            yr.execute(QStringLiteral("Delete from PrdEntDet where SPId = ?"), {r.spId}, kStep);
        }
        if (r.links.sf1Id > 0)
            yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {r.links.sf1Id}, kStep);
        for (const TR::Line& line : p.lines)
            writeLine(line);
        // writeLine only collects rows; they must be out before the LinesWritten probe and the
        // links that follow.
        flushRows();
        probe(Probe::LinesWritten);
        const QDate today = QDate::currentDate();
        TradeDoc::WriteLink(st, yr, r.links.stkLinkId, {r.spId, today, today, 2, r.links.sf1Id});
        // The two documents point at each other: with bill 500 and return 501, row 500 gets LinkId
        // 501 and row 501 gets 500. The bill's own SP row must exist by now, or the first update
        // changes nothing.
        yr.execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {r.spId, b.spId}, kStep);
        yr.execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {b.spId, r.spId}, kStep);
        probe(Probe::BeforeCommit);
        return r;
    }

private:
    void probe(Probe x) const
    {
        // The callback is optional, and calling an empty std::function would throw.
        if (m_probe)
            m_probe(x);
    }

    // True when the return already tied to the bill was overwritten; a tied
    // return that is gone is made again.
    bool header()
    {
        // The pending copy's own numbers and stamps stay behind.
        TR::Header row = p.header;
        row.newId.reset();
        row.oldId.reset();
        row.sttsId.reset();
        row.locId.reset();
        row.docPref.reset();
        row.docNo.reset();
        row.userId = st.gintUserId;
        row.spId = b.rtnSpId;
        if (b.rtnSpId > 0 && TR::Update(yr, QStringLiteral("SP"), row)) {
            r.spId = b.rtnSpId;
            // An overwritten return keeps the prefix and number it was first given. They are read
            // back because the batch movements, and a stock header that has to be inserted, carry
            // them too.
            QSqlQuery q = yr.exec(QStringLiteral("Select DocPref, DocNo from SP where SPId = ?"), {r.spId}, kStep);
            if (q.next()) {
                m_docPref = q.value(0).toString();
                r.docNo = static_cast<long long>(num(q.value(1)));
            }
            return true;
        }
        // The stock ids given belong to a return that is gone or never was; clearing them makes
        // stockHeader() take a new SF1Id.
        r.links = {};
        r.spId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
        // The return shares the bill's prefix but takes its number from the series of its own
        // kind.
        m_docPref = b.docPref.trimmed();
        r.docNo = SalesDoc::NextDocNo(st, KindReturn, m_docPref);
        row.spId = r.spId;
        row.newId = st.gintNewId;
        row.oldId = st.gintOldId;
        row.sttsId = QStringLiteral("1");
        row.locId = st.gintLocId;
        row.docPref = m_docPref;
        row.docNo = r.docNo;
        TR::Insert(yr, QStringLiteral("SP"), row);
        return false;
    }

    void stockHeader(bool tied)
    {
        // For a new return SF1Id then stays 0, and writeLine adds no stock lines.
        if (b.dontUpdateStock)
            return;
        TR::StockHeader row = TR::StockHeaderOf(st, KindReturn, b.docDate, b.partyId, b.gdnId, b.costId);
        row.sttsId = 1;
        // An overwrite takes location, user, godown, cost centre, date, party and status from the
        // pending header, not from the bill. p.header still has them all, as header() reset only
        // its own copy.
        if (tied) {
            const TR::Header& ph = p.header;
            row.locId = ph.locId;
            row.userId = ph.userId;
            row.gdnId = ph.gdnId;
            row.costId = ph.costId;
            row.docDate = ph.docDate;
            row.partyId = ph.cntId.value_or(0);
            row.sttsId = static_cast<int>(LibFun01::Val(ph.sttsId.value_or(QString())));
        }
        row.sf1Id = r.links.sf1Id;
        if (r.links.sf1Id > 0 && TR::Update(yr, QStringLiteral("SF1"), row))
            return;
        // A new id is taken only when there was none. If SF1Id 40 was given but its row is gone,
        // the row is inserted again under 40.
        if (r.links.sf1Id <= 0)
            r.links.sf1Id = keys.take(QStringLiteral("SF1"), QStringLiteral("SF1Id"));
        row.sf1Id = r.links.sf1Id;
        row.docPrefix = m_docPref;
        row.docNo = r.docNo;
        TR::Insert(yr, QStringLiteral("SF1"), row);
    }

    // The first batch of the product under the number, whatever its expiry.
    long long batchOf(long long prdId, const QString& batchNo)
    {
        // Number and stored value are both trimmed and upper-cased, so " ab12 " finds "AB12";
        // among several matches the lowest PrdEntId wins.
        return static_cast<long long>(num(yr.value(QStringLiteral("Select PrdEntId from PrdEnt where NewId = ? and "
                                                                  "PrdId = ? and upper(trim(RgEntNo)) = ? order by "
                                                                  "PrdEntId"),
                                                   {st.gintNewId, prdId, batchNo.trimmed().toUpper()}, kStep)));
    }

    bool batchControlled(long long prdId)
    {
        // Only the value 1 counts as batch control; an empty or null one reads as none.
        return st.gcnMst->value(QStringLiteral("Select PrdNoCtrl from PrdMst where PrdId = ?"), {prdId}, kStep)
                   .toString()
                   .trimmed() == QLatin1String("1");
    }

    // One pending line becomes a detail row, a stock row if the return has a stock document, and a
    // batch movement if the product is batch-controlled. The row ids are taken anew on every post,
    // also when a tied return is overwritten, and the movement carries the ids of the other two
    // rows.
    void writeLine(const TR::Line& line)
    {
        const long long prdId = line.prdId.value_or(0);
        const long long spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        TR::Line d = line;
        d.spDetId = spDetId;
        d.spId = r.spId;
        m_details.add(TR::RowOf(d));

        long long sf2Id = 0;
        if (r.links.sf1Id > 0) {
            sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
            m_stock.add(TR::RowOf(TR::StockLineOf(line, sf2Id, r.links.sf1Id)));
        }

        if (!batchControlled(prdId))
            return;
        const int unitId = static_cast<int>(line.unitId.value_or(0));
        const long long prdEntId = batchOf(prdId, line.rgEntNo.value_or(QString()));
        // The movement is written even when no batch is found; both rates then stay 0.
        QList<double> rates{0, 0};
        if (prdEntId > 0)
            rates = mdlPhrmTmp::ReadBatchRates(st, yr, st.gintNewId, st.gintOldId, prdEntId, b.docDate, unitId,
                                               static_cast<int>(b.gdnId), st.gintLocId, {3, 4});
        const TR::BatchMove e = TR::BatchMoveOf(
            st, {r.spId, r.links.sf1Id, KindReturn, b.docDate, m_docPref, r.docNo, b.gdnId, b.costId},
            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, spDetId, sf2Id,
            {line.qty, line.rate, unitId, line.basQty, line.basRate, 0.0, LibFun01::RoundAmount(rates.value(0), 2),
             LibFun01::RoundAmount(rates.value(1), 2), line.mrpRate, QString()});
        m_batches.add(TR::RowOf(e));
    }

    const Bill& b;
    const Pending& p;
    const std::function<void(Probe)>& m_probe;
    Result r;
    QString m_docPref;
};

}  // namespace

void DropPending(AppState& st, long long spIdTemp)
{
    // Lines go first, so a failure between the two statements cannot leave lines without their
    // header.
    st.gcnDatWk->execute(QStringLiteral("Delete From SPDetT where SPId = ?"), {spIdTemp}, kStep);
    st.gcnDatWk->execute(QStringLiteral("Delete from SPT where SPId = ?"), {spIdTemp}, kStep);
}

Result Write(AppState& st, const Bill& b, const std::function<void(Probe)>& probe)
{
    Pending p;
    // Lines without their header can never be posted.
    if (!readPending(st, b.spIdTemp, p))
        return {};
    return Writer(st, b, p, probe).run();
}

Result Post(AppState& st, const Bill& b, const std::function<void(Probe)>& probe)
{
    Connection& yr = *st.gcnYear;
    // Its ids are the highest plus one, read under the year's write lock
    // as the bill's own save reads them.
    WriteTransaction tr(yr, kStep);
    const Result r = Write(st, b, probe);
    tr.commit();
    // The pending rows sit on another connection, which the transaction does not cover. Dropping
    // them only after the commit keeps them for another try when Write throws. This also runs when
    // no header was found, which clears any stray lines.
    DropPending(st, b.spIdTemp);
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
    // Without a tied return the links passed in are ignored, so no stock id of another document is
    // carried into a new return.
    b.rtnLinks = rtnSpId > 0 ? rtnLinks : SalesDoc::Links{};
    return b;
}

}  // namespace SalesReturnPost
