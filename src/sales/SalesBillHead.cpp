/*
 * Holds the steps that the older sales bills share around a save: the checks before it, the
 * copying between a stored header row and the bill in memory, the delete, and the name lookups for
 * lines. CheckOpening starts a CheckResult carrying the date brought into the year; CheckClosing
 * takes it on and alone sets ok. TakeStored fills a bill through Take, while TakeSaved marks one
 * just written. Both leave loadedActId and loadedDate describing the stored bill, and Delete
 * relies on these two to find the party's open item.
 */
#include "sales/SalesBillHead.h"

#include "accounts/BillWise.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/SqlText.h"
#include "trade/TradeRecords.h"

#include <QSqlQuery>

namespace TR = TradeRecords;

// The days are typed text, and the cast drops a fraction: a value of 30.9 counts as 30 days.
QDate SalesBillHead::dueDate() const { return docDate.addDays(static_cast<qint64>(LibFun01::Val(dueDays))); }

namespace SalesBillHeads {

Msg::Box InfoBox(const QString& title, const QString& text)
{
    return {title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok};
}

// Leaves ok as it came in, so a caller must pass a result not yet marked ok. The date already in c
// survives the refusal.
CheckResult Refuse(CheckResult c, const QString& text, Focus focus, const QString& title, int row, Msg::Icon icon)
{
    Msg::show({title, text, icon, Msg::Ok, Msg::Ok});
    c.focus = focus;
    c.row = row;
    return c;
}

CheckResult CheckOpening(const AppState& st, const SalesBillHead& b)
{
    CheckResult c;
    // Done before the first refusal, so even a refused result carries the adjusted date.
    c.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, b.docDate);
    if (b.partyId <= 0)
        return Refuse(c, DocChecks::MsgNoParty, Focus::Party);
    // Tested as a whole number, so a value of 0.5 is refused like 0.
    if (static_cast<long long>(LibFun01::Val(b.docNo)) == 0)
        return Refuse(c, DocChecks::MsgNoDocNo, Focus::DocNo);
    // ok is still false here; a pass shows only as Focus::None, and the result has to go on to
    // CheckClosing.
    return c;
}

CheckResult CheckClosing(CheckResult c, const SalesBillHead& b, double gross, double net)
{
    if (gross <= 0)
        return Refuse(c, DocChecks::MsgZeroGross, Focus::Grid);
    if (net <= 0)
        return Refuse(c, DocChecks::MsgZeroNet, Focus::Grid);
    // A copy, so that dueDate() counts from the adjusted date while the caller's bill stays as
    // typed: 1 April with 30 days gives 1 May.
    SalesBillHead in = b;
    in.docDate = c.docDate;
    // Negative days end here; 0 days pass, as both dates are then equal.
    if (in.dueDate() < in.docDate)
        return Refuse(c, DocChecks::MsgDueDate, Focus::DueDate);
    if (!LibFun01::DueDaysFit(in.docDate, in.dueDate()))
        return Refuse(c, LibFun01::MsgDueDaysTooFar, Focus::DueDate);
    c.ok = true;
    return c;
}

QString FreightText(const QString& stored)
{
    if (stored.trimmed() == QLatin1String("1"))
        return QStringLiteral("To Pay");
    if (stored.trimmed() == QLatin1String("2"))
        return QStringLiteral("Paid");
    // Other text goes back untrimmed, exactly as stored.
    return stored;
}

void Take(SalesBillHead& b, const TR::Header& h, bool footerTax)
{
    b.docPref = TR::Value(h.docPref);
    b.docNo = QString::number(TR::Value(h.docNo));
    b.docDate = TR::Value(h.docDate);
    // Stays at the stored date when docDate is edited later, so Delete still describes the open
    // item by the date it was stored with.
    b.loadedDate = b.docDate;
    b.partyId = TR::Value(h.cntId);
    b.dueDays = TR::Value(h.dueDays);
    b.dcNo = TR::Value(h.dcNo);
    b.dcSpId = TR::Value(h.dcgrn);
    b.dcDate = TR::Value(h.dcDate);
    b.orderNo = TR::Value(h.poNo);
    b.orderDate = TR::Value(h.poDate);
    b.dispThrough = TR::Value(h.dispThrough);
    b.dispDocNo = TR::Value(h.dispDocNo);
    b.dispDocDate = TR::Value(h.dispDocDate);
    b.destination = TR::Value(h.destination);
    b.termsDelivery = TR::Value(h.termsDelevary);
    b.gdnId = TR::Value(h.gdnId);
    b.costId = TR::Value(h.costId);
    b.narration = TR::Value(h.docRmk);
    // Only "2" turns stock off; a blank or other mark leaves the bill moving stock.
    b.dontUpdateStock = TR::Value(h.upStk).trimmed() == QLatin1String("2");
    b.freightType = FreightText(TR::Value(h.freightType));
    b.freightVal = TR::Value(h.freightVal);
    b.sTaxType = TR::TaxTypeOf(h);
    TradeFooter::Fields& f = b.footer;
    f.discRate = TR::Value(h.discRate);
    f.discVal = TR::Value(h.discVal);
    // Zeroed when the tax is kept in the lines, so the footer boxes do not show it as well.
    f.taxRate = footerTax ? TR::Value(h.sTaxRate) : 0.0;
    f.taxVal = footerTax ? TR::Value(h.sTaxVal) : 0.0;
    f.aoRate = TR::Value(h.addOthRate);
    f.aoVal = TR::Value(h.addOthVal);
    f.loRate = TR::Value(h.lessOthRate);
    f.loVal = TR::Value(h.lessOthVal);
}

void TakeStored(AppState& st, SalesBillHead& b, const TR::Header& h, int linkModule, int taxPos, bool footerTax)
{
    b.taxPos = taxPos;
    b.spId = TR::Value(h.spId);
    b.newDoc = false;
    // Looks the links up by b.spId, so the id has to be set first.
    b.links = TradeDoc::LinksOf(st, b.spId, linkModule);
    b.loadedActId = TR::Value(h.act1Id);
    Take(b, h, footerTax);
}

void TakeSaved(AppState& st, SalesBillHead& b, const Result& w, long long partyAct)
{
    b.spId = w.spId;
    b.docNo = QString::number(w.docNo);
    b.links = w.links;
    b.newDoc = false;
    // The next edit or delete must start from the account just written, not from the one loaded
    // before this save.
    b.loadedActId = partyAct;
    b.loadedDate = b.docDate;
    st.gdtDocDate = b.docDate;
}

void Delete(AppState& st, const SalesBillHead& b, int docId, double roundedNet,
            const std::function<void(Connection&)>& more, const std::function<void()>& between)
{
    // A bill never stored has no rows; neither more nor between is called for it.
    if (b.spId <= 0)
        return;
    Connection& yr = *st.gcnYear;
    // Rolled back by its end when a step throws: nothing stays half deleted.
    WriteTransaction tr(yr, QStringLiteral("Saving"));
    const long long act = b.loadedActId;
    // The item belongs to the account as loaded, even if another party has been picked since.
    // Accounts of the listed group types are passed over.
    if (act > 0 && !MdlMisc::IsAccountOfGroupType(*st.gcnMst, act, MdlMisc::kNoBillWiseGroupTypes))
        BillWise::DeleteDocumentItems(
            yr, BillWise::TradeItem(st, act,
                                    {docId, b.docPref, static_cast<long long>(LibFun01::Val(b.docNo)), b.loadedDate,
                                     b.loadedDate.addDays(static_cast<qint64>(LibFun01::Val(b.dueDays))),
                                     b.links.file1Id, LibFun01::RoundAmount(roundedNet, 2)},
                                    false));
    if (more)
        more(yr);
    TradeDoc::DeleteWritten(yr, b.spId, b.links, true);
    if (between)
        between();
    tr.commit();
}

QHash<long long, QString> Names(Connection& cn, const QString& sql, const QVariantList& ids, const QString& step)
{
    QHash<long long, QString> out;
    if (ids.isEmpty())
        return out;
    QSqlQuery q = cn.exec(sql.arg(SqlText::placeholders(ids.size())), ids, step);
    // The statement must select the id first and the name second. An id not found gets no entry.
    while (q.next())
        out.insert(q.value(0).toLongLong(), SqlText::text(q.value(1)));
    return out;
}

ProductTexts ProductTextsOf(Connection& mst, const QVariantList& prdIds, const QString& step)
{
    ProductTexts out;
    // With no ids the IN list would have no placeholder to hold.
    if (prdIds.isEmpty())
        return out;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT PrdId, PrdCode, PrdName, PrdNoCtrl FROM PrdMst WHERE PrdId IN (%1)")
                               .arg(SqlText::placeholders(prdIds.size())),
                           prdIds, step);
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        out.codes.insert(id, SqlText::text(q.value(1)));
        out.names.insert(id, SqlText::text(q.value(2)));
        out.noCtrl.insert(id, SqlText::text(q.value(3)));
    }
    return out;
}

// The party comes from the challan's act1Id, whereas Take reads it from cntId. The bill's own
// number, date and godown stay as they are. The dcSpId set here is what BillWriter::run tests
// again under the write lock.
void TakeChallan(SalesBillHead& b, const TR::Header& h, long long challanId)
{
    b.partyId = TR::Value(h.act1Id);
    b.dcSpId = challanId;
    b.dcDate = TR::Value(h.docDate);
    b.destination = TR::Value(h.destination);
    b.dispDocNo = TR::Value(h.dispDocNo);
    b.dispThrough = TR::Value(h.dispThrough);
    b.dispDocDate = TR::Value(h.dispDocDate);
    b.orderNo = TR::Value(h.poNo);
    b.orderDate = TR::Value(h.poDate);
    b.termsDelivery = TR::Value(h.termsDelevary);
    b.costId = TR::Value(h.costId);
}

}  // namespace SalesBillHeads
