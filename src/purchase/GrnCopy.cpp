/*
 * Copies the lines of goods receipt notes into a purchase document, from one note found by its
 * typed number or from several picked in a list. Both ways read the stored lines with noteLines,
 * turn each into a purchase line with copyLine, end with an empty entry row and hand everything
 * back in a Result for the caller to apply. By number, the user is asked first and the note's
 * header comes along; by list, each line carries its note's number and id instead. Database reads
 * run through step, so a failure becomes a message and the copy carries on with what it has.
 */
#include "purchase/GrnCopy.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "masters/DocSearch.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace PurchaseDoc;

namespace GrnCopy {
namespace {

// The note's line as stored.
struct NoteLine {
    int srNo = 0;
    long long prdId = 0;
    int unitId = 0;
    // qty1 is the free quantity. qty4, when not 0, is the rate the purchase line shows, while rate
    // becomes its actual rate.
    double qty = 0, qty1 = 0, rate = 0, qty4 = 0, exRate = 0, mrp = 0;
    int pGdnId = 0;
    int taxCode = 0;
    // The columns do not map by name: disc3Rate is the line's second discount, while disc2Rate and
    // disc2Val carry its stockist and retail rates.
    double disc1Rate = 0, disc3Rate = 0, disc2Rate = 0, disc2Val = 0;
    double sgst = 0, igst = 0, cess = 0;
    QString batch, expiry;
};

// The note a line came from, for the copy by list.
struct NoteRef {
    QString docNo;
    long long spId = 0;
};

double num(const QVariant& v) { return LibFun01::Val(v); }

// Runs one statement of the copy; a failed read is reported and the copy
// goes on, leaving the cell it was to fill as it was.
template <typename F>
void step(Result& r, const QString& label, F&& f)
{
    // Only DbError is caught; other exceptions leave the copy. Whatever the statement was to set
    // keeps its earlier value, so callers give their variables a usable start value first.
    try {
        f();
    } catch (const DbError& e) {
        r.messages << PurLineContext::Info(e.userText(label, DbError::Form::Numbered),
                                           PurLineContext::TitleInformation);
    }
}

// The note must belong to the open NewId and OldId as well as match the id, or the list comes back
// empty. SPDetId order keeps the lines as they were stored.
QList<NoteLine> noteLines(Context& c, long long noteId)
{
    QList<NoteLine> out;
    QSqlQuery q = StockSql::year(c.st).exec(
        QStringLiteral("SELECT d.SrNo, d.PrdId, d.UnitId, d.Qty, d.Qty1, d.Rate, d.Qty4, d.ExRate, d.MrpRate, "
                       "d.PGdnId, d.PrdExt5, d.Disc1Rate, d.Disc3Rate, d.Disc2Rate, d.Disc2Val, d.SGSTRate, "
                       "d.IGSTRate, d.CESSRate, d.RgEntNo, d.RgPgNo FROM SP s INNER JOIN SPDet d ON s.SPId = d.SPId "
                       "WHERE s.SPId = ? AND s.NewId = ? AND s.OldId = ? ORDER BY d.SPDetId"),
        {noteId, c.st.gintNewId, c.st.gintOldId}, QStringLiteral("Copy GRN"));
    while (q.next()) {
        NoteLine l;
        l.srNo = int(num(q.value(0)));
        l.prdId = (long long)num(q.value(1));
        l.unitId = int(num(q.value(2)));
        l.qty = num(q.value(3));
        l.qty1 = num(q.value(4));
        l.rate = num(q.value(5));
        l.qty4 = num(q.value(6));
        l.exRate = num(q.value(7));
        l.mrp = num(q.value(8));
        l.pGdnId = int(num(q.value(9)));
        // Only the first character of the stored text counts as the tax code: "3 LST" gives 3.
        l.taxCode = qint64(num(SqlText::text(q.value(10)).left(1)));
        l.disc1Rate = num(q.value(11));
        l.disc3Rate = num(q.value(12));
        l.disc2Rate = num(q.value(13));
        l.disc2Val = num(q.value(14));
        l.sgst = num(q.value(15));
        l.igst = num(q.value(16));
        l.cess = num(q.value(17));
        l.batch = SqlText::text(q.value(18));
        l.expiry = SqlText::text(q.value(19));
        out << l;
    }
    return out;
}

// Fetches a single text from the master data by id, trimmed. It lets DbError through, so callers
// wrap it in step.
QString masterText(Context& c, const QString& sql, const QVariant& id)
{
    return SqlText::text(StockSql::masters(c.st).value(sql, {id}, QStringLiteral("Copy GRN"))).trimmed();
}

// One note line as a purchase line.
PurLine copyLine(Context& c, const NoteLine& n, int serial, const NoteRef* ref, Result& r, const QString& label)
{
    AppState& st = c.st;
    PurLine l;
    l.sr = serial;
    // Each lookup has a step of its own, so a failed product code, for example, still lets the
    // name and unit be filled.
    step(r, label,
         [&] { l.code = masterText(c, QStringLiteral("SELECT PrdCode FROM PrdMst WHERE PrdId = ?"), n.prdId); });
    step(r, label,
         [&] { l.name = masterText(c, QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ?"), n.prdId); });
    l.unitId = n.unitId;
    step(r, label,
         [&] { l.unit = masterText(c, QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), n.unitId); });
    l.qty = n.qty;
    l.freeQty = n.qty1;
    // The stock cell is for display: the balance at the document date in the note's godown,
    // without decimals, followed by a unit name. If any of these calls fails the cell stays as it
    // was.
    step(r, label, [&] {
        LibStk01::Position pos = LibStk01::Position::of(st, n.prdId, c.docDate);
        pos.kind = QStringLiteral("Cl");
        pos.frDate = c.docDate;
        pos.gdnId = n.pGdnId;
        pos.locId = st.gintLocId;
        const double balance = LibStk01::GetPos(st, StockSql::year(st), pos);
        l.stock = LibFun01::FormatAmount(balance, 0) + QLatin1Char(' ') + LibStk01::GetUnit(st, n.prdId, 1);
    });
    l.discRate = n.disc1Rate;
    l.disc2Rate = n.disc3Rate;
    l.taxCode = n.taxCode;
    l.taxType = LineTaxKind::Of(PurLineContext::TaxTypeName(n.taxCode));
    l.taxRate = n.exRate;
    l.sgstRate = n.sgst;
    l.igstRate = n.igst;
    l.cessRate = n.cess;
    l.stockistRate = n.disc2Rate;
    l.retailRate = n.disc2Val;
    l.productId = n.prdId;
    l.batch = n.batch;
    l.expiry = DocRows::StoredExpiry(n.expiry.trimmed());
    // Set ahead of the keepsBatches test below, which decides whether a batch entry is looked up
    // at all.
    step(r, label, [&] {
        l.batchControl = TradeLines::KeepsBatches(
            masterText(c, QStringLiteral("SELECT PrdNoCtrl FROM PrdMst WHERE PrdId = ?"), n.prdId));
    });
    // This has to come after the tax rates are copied from the note, or the copy would put them
    // back.
    if (c.settings.taxInFooter())
        TradeLines::ZeroTaxes(l);

    long long prdEntId = 0;
    if (l.keepsBatches())
        step(r, label,
             [&] { prdEntId = LibPrdEnt::GetPrdEntId(n.prdId, st.gintNewId, n.batch, n.expiry, StockSql::year(st)); });
    // Stays 0 for a product without batches and when the lookup fails.
    l.prdEntId = prdEntId;

    // A rate on the note wins over any price list. With Rate 95 and Qty4 100 the line shows 100
    // and its actual rate is 95; with Qty4 at 0 both are 95.
    if (n.rate != 0) {
        l.rate = PurLineAmounts::Money(n.qty4 != 0 ? n.qty4 : n.rate);
        l.actualRate = PurLineAmounts::Money(n.rate);
    } else {
        double rate = 0;
        step(r, label, [&] {
            rate = mdlRptFun::GetPrdRate(StockSql::masters(st), c.docDate, n.prdId, n.unitId, c.partyId, c.gdnId,
                                         mdlRptFun::PurchaseRate, st.gintNewId);
        });
        // Neither a missing price nor a failed lookup leaves a zero rate: the line gets 1 for the
        // user to overwrite.
        if (rate == 0)
            rate = 1;
        l.rate = PurLineAmounts::Money(rate);
        // When the settings put tax in the rate, the actual rate is the looked-up one with the
        // note's tax taken out. Otherwise the two are equal.
        l.actualRate = PurLineAmounts::Money(
            c.settings.taxOnRate() ? PurLineAmounts::RateExTax(rate, n.qty, n.exRate, 0, n.taxCode) : rate);
    }

    double mrp = n.mrp;
    // The batch rate is asked for only when the note has no MRP. It uses the batch entry found
    // above, so that lookup must come first. If this gives 0 as well, the MRP becomes 1.
    if (mrp == 0)
        step(r, label, [&] {
            mrp = mdlPhrmTmp::GetBatchInRate(StockSql::year(st), st.gintNewId, st.gintOldId, n.prdId, prdEntId,
                                             c.docDate, n.pGdnId, st.gintLocId, 1);
        });
    l.mrp = PurLineAmounts::Money(mrp == 0 ? 1 : mrp);

    // Only the copy by list passes a reference. By number, the whole document belongs to one note,
    // which is kept in grnTag.
    if (ref) {
        l.grnNo = ref->docNo;
        l.grnId = ref->spId;
    }
    // Runs last because it works out the line's amounts from the quantities, rates and taxes set
    // above.
    PurLineAmounts::CalPrdVal(l, c.settings);
    return l;
}

// The empty row placed after the copied lines, where the user can go on typing.
PurLine entryRow(int serial)
{
    PurLine l;
    l.sr = serial;
    return l;
}

// Both sides of the comparison in findNote go through this, so letter case and outer spaces in the
// typed number do not matter.
QString key(const QString& text) { return text.trimmed().toUpper(); }

// The note of the typed prefix and number dated up to the document date; 0 when none.
long long findNote(Context& c, const QString& typed)
{
    QSqlQuery q = StockSql::year(c.st).exec(
        QStringLiteral("SELECT SPId, DocPref, DocNo FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? "
                       "AND DocDate <= ? ORDER BY SPId"),
        {c.st.gintNewId, c.st.gintOldId, KindGrn, c.docDate}, QStringLiteral("Copy GRN"));
    // The match is made on the composed number text, not in SQL, so the user types the number as
    // it is displayed. Rows come in SPId order, so the lowest id wins if two notes share a number.
    const QString wanted = key(typed);
    while (q.next())
        if (key(DocSearch::DocNoText(key(SqlText::text(q.value(1))), q.value(2))) == wanted)
            return (long long)num(q.value(0));
    return 0;
}

}  // namespace

// The checks run from cheap to costly, and each early return leaves a different Result: the tag
// may be cleared, "0" or the note's id, and the header is set only once the user has agreed to
// everything. Nothing is written to the database here.
Result ByNumber(Context& c, bool newDoc, const QString& typed)
{
    Result r;
    if (!newDoc)
        return r;
    if (typed.trimmed().isEmpty()) {
        r.grnTag = QString();
        return r;
    }
    AppState& st = c.st;
    long long noteId = 0;
    step(r, LabelByNumber, [&] { noteId = findNote(c, typed); });
    // A number that matches no note sets the tag to "0", unlike an empty box, which clears it.
    r.grnTag = QString::number(noteId);
    if (noteId <= 0)
        return r;

    const Msg::Box copy{TitleMessage, MsgCopyQuestion, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes};
    // Refusing the copy also empties the grid: the lines are replaced by one entry row, the tag is
    // cleared and the totals are worked out again.
    if (c.askUser(copy) != Msg::Yes) {
        r.upStk = UpStk::Released;
        r.lines = QList<PurLine>{entryRow(1)};
        r.grnTag = QString();
        r.recompute = true;
        return r;
    }

    // Looks for another document of the same kind that already refers to this note. The document's
    // own id is left out so that it does not block itself.
    long long usedBy = 0;
    step(r, LabelByNumber, [&] {
        usedBy = StockSql::year(st)
                     .value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = ? AND DCGRN = ? AND SPId <> ?"),
                            {c.docKind, noteId, c.spId}, QStringLiteral("Copy GRN"))
                     .toLongLong();
    });
    if (usedBy > 0) {
        r.messages << PurLineContext::Info(MsgAlreadyUsed, TitleValidation);
        // The tag still holds the note's id here; accepted is what tells the caller that the entry
        // was turned down.
        r.accepted = false;
        return r;
    }

    QList<NoteLine> lines;
    Header h;
    step(r, LabelByNumber, [&] {
        lines = noteLines(c, noteId);
        QSqlQuery q = StockSql::year(st).exec(
            QStringLiteral("SELECT DocDate, Act1Id, PONo, PODate, BillNo, BillDate, CostId, GdnId, DiscRate, "
                           "STaxRate, AddOthRate, LessOthRate, STaxType FROM SP WHERE SPId = ?"),
            {noteId}, QStringLiteral("Copy GRN"));
        if (q.next()) {
            h.grnDate = q.value(0).toDate();
            h.partyId = (long long)num(q.value(1));
            h.orderNo = SqlText::text(q.value(2));
            h.orderDate = q.value(3).toDate();
            h.billNo = SqlText::text(q.value(4));
            h.billDate = q.value(5).toDate();
            h.costId = int(num(q.value(6)));
            h.gdnId = int(num(q.value(7)));
            h.discRate = PurLineAmounts::Money(num(q.value(8)));
            h.sTaxRate = PurLineAmounts::Money(num(q.value(9)));
            h.aoRate = PurLineAmounts::Money(num(q.value(10)));
            h.loRate = PurLineAmounts::Money(num(q.value(11)));
            h.sTaxType = int(num(q.value(12)));
        }
    });
    // A note without lines still ticks and locks upStk, but brings no header and leaves the grid
    // alone, as lines and recompute are not set.
    if (lines.isEmpty()) {
        r.upStk = UpStk::TickedAndLocked;
        return r;
    }
    // The question comes up only when a party is already chosen and differs from the note's. With
    // none chosen, the note's party is taken over through the header.
    if (c.partyId > 0 && h.partyId != c.partyId) {
        const Msg::Box party{QCoreApplication::applicationName(), MsgOtherParty, Msg::Icon::Question,
                             Msg::Yes | Msg::No, Msg::Yes};
        if (c.askUser(party) != Msg::Yes) {
            // Saying no drops the link to the note and leaves the document's lines as they are,
            // unlike a no to the first question.
            r.grnTag = QString();
            return r;
        }
    }
    step(r, LabelByNumber, [&] {
        h.partyCode = masterText(c, QStringLiteral("SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?"), h.partyId);
    });
    step(r, LabelByNumber,
         [&] { h.partyName = masterText(c, QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"), h.partyId); });
    r.header = h;

    // The note's own party and godown price and place the copied lines.
    Context nc = c;
    nc.partyId = h.partyId;
    nc.gdnId = h.gdnId;
    QList<PurLine> out;
    // Lines keep the serial numbers they had on the note, while the entry row below is numbered by
    // count: after three lines it is 4.
    for (const NoteLine& n : lines)
        out << copyLine(nc, n, n.srNo, nullptr, r, LabelByNumber);
    out << entryRow(int(out.size()) + 1);
    r.lines = out;
    r.recompute = true;
    r.upStk = UpStk::TickedAndLocked;
    return r;
}

// Prices come from the document's own party and godown, as the context is passed on unchanged, and
// no header is returned because the lines may come from several notes.
Result ByList(Context& c, const PickNotes& pick)
{
    Result r;
    AppState& st = c.st;
    // The party must be known first because the list offers only that party's notes. focusParty
    // tells the caller where to send the user.
    if (c.partyId <= 0) {
        r.messages << PurLineContext::Info(MsgSelectParty, TitleMessage);
        r.focusParty = true;
        return r;
    }
    // An unset picker counts as an empty choice, and an empty choice returns a Result that changes
    // nothing.
    const QList<long long> ids = pick ? pick(KindGrn, c.partyId, c.docDate) : QList<long long>{};
    if (ids.isEmpty())
        return r;

    r.fromList = true;
    QList<PurLine> out;
    for (long long id : ids) {
        NoteRef ref;
        ref.spId = id;
        QList<NoteLine> lines;
        // The lines are read last in this step, so a note whose read fails adds no lines while the
        // notes after it are still copied.
        step(r, LabelByList, [&] {
            QSqlQuery q = StockSql::year(st).exec(QStringLiteral("SELECT DocPref, DocNo FROM SP WHERE SPId = ?"), {id},
                                                  QStringLiteral("Copy GRN"));
            if (q.next())
                ref.docNo = DocSearch::DocNoText(SqlText::text(q.value(0)).trimmed(), q.value(1));
            lines = noteLines(c, id);
        });
        // Serials run on across the notes, since each note's own would repeat: if the first note
        // has 3 lines, the second starts at 4.
        for (const NoteLine& n : lines)
            out << copyLine(c, n, int(out.size()) + 1, &ref, r, LabelByList);
    }
    out << entryRow(int(out.size()) + 1);
    r.lines = out;
    r.footerEditNone = true;
    r.recompute = true;
    r.upStk = UpStk::TickedAndLocked;
    return r;
}

}  // namespace GrnCopy
