// One proof over the documents the program saves: each is saved, edited
// (quantity up and down, a line added and removed, the godown changed),
// re-posted and deleted through its real save, and the books check runs
// after every step; a kind the program never edits says why in its row.
// Rows for faults whose fix lands elsewhere are kept in the table and skipped
// with the fix they wait for. Each kind's save with the server's connections
// cut fails whole and runs again.
#include "admin/Reprocess.h"
#include "core/Connection.h"
#include "inventory/OpeningStockLoad.h"
#include "inventory/OpeningStockSave.h"
#include "inventory/StockAdjust.h"
#include "inventory/TransferSave.h"
#include "purchase/PurchaseDelete.h"
#include "purchase/PurchaseSaveFixture.h"
#include "challan/ChallanDoc.h"
#include "counter/CounterBill.h"
#include "sales/PharmaSalesDoc.h"
#include "returns/PhrmReturnDoc.h"
#include "counter/QuotationDoc.h"
#include "sales/SalesBillDoc.h"
#include "sales/SalesDelete.h"
#include "stock/mdlPhrmTmp.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"
#include "support/TransferCells.h"

#include <functional>
#include <optional>

namespace {

namespace RD = PhrmReturnDoc;
namespace SA = StockAdjust;
namespace PS = PharmaSalesDoc;
namespace SB = SalesBillDoc;
namespace CD = ChallanDoc;

// A line of product 101 by its batch.
struct Spec {
    // Kinds without batches do not use this as a batch: the standard bill only picks its rate by
    // it, and the general challan ignores it. Purchases and opening stock turn B1 and B2 into new
    // batches of their own, N1 and N2 or O1 and O2.
    QString batch;
    double qty = 0;
};

// Holds a save and a delete for each kind of document, all shaped alike so that one cycle can
// drive them: id 0 saves a new document, another id edits the one saved before. Several kinds
// remember their last result in a member, which the edit and the delete then use, so one document
// of such a kind is live at a time.
class DocumentBooksTest : public PurchaseSaveFixture {
protected:
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The kinds that bring stock in, then those that take it out. A purchase 92 is in the
        // first list and a bill 93 in the second; a transfer is in both, with its receipt 192 in
        // the first and its issue 191 in the second.
        st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99,83");
        st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210,82");
        // Batch B1 has stock in the second godown too, so a godown change can move it there.
        TestBatchMove(st())
            .batchId(b1)
            .gdnId(2)
            .locId(1)
            .spId(0)
            .docId(99)
            .date(QDate(2026, 4, 1))
            .qty(50)
            .unitId(2)
            .basQty(50)
            .rate1(14.5)
            .rate2(15.25)
            .insert();
        // The products' opening stock as the batches hold it; a third godown holds nothing.
        const struct {
            int prdId, gdnId;
            double qty;
        } opening[] = {{101, 1, 105}, {101, 2, 50}, {102, 1, 100}, {102, 2, 100}};
        // The figures must match the batch movements, or the books check would report a fault
        // before any document is saved: the 50 of product 101 in godown 2 is the movement inserted
        // just above. Change the two together.
        for (const auto& o : opening)
            TestOpeningStock(st())
                .gdnId(o.gdnId)
                .costId(1)
                .locId(1)
                .docId(99)
                .prdId(o.prdId)
                .qty(o.qty)
                .qty1(0)
                .unitId(2)
                .rate(5)
                .basQty(o.qty)
                .basRate(5)
                .insert();

        // Exists only to be empty: a later row edits a shortage into this godown, which has
        // nothing to give.
        TestGodown(st()).id(3).locId(1).code(QStringLiteral("FRT")).name(QStringLiteral("Front Store")).insert();
    }

    // What every step leaves: the books hold and nothing went below zero.
    void books(const std::string& step)
    {
        // The faults are joined and compared with an empty text, so a failure prints them in full
        // beside the step that caused them.
        EXPECT_EQ(BooksCheck::Faults(st(), BooksCheck::NegativeStock::Forbidden).join(u'\n').toStdString(), "") << step;
    }

    // Rows by table, to compare the year before and after.
    QStringList snapshot()
    {
        QStringList out;
        // Only the number of rows is taken. It shows that a delete left nothing behind; whether
        // the contents are right is left to posted() and the books check.
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "PrdEntDet", "OpStk", "File1", "File2", "MdlsDefM", "AgA1"})
            out << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(count(QString::fromLatin1(t)));
        return out;
    }
    // The stock and the vouchers by content, their ids aside.
    QStringList posted()
    {
        QStringList out = rows(yr(), QStringLiteral("SELECT PrdEntId, GdnId, DocId, DocDate, BasQty FROM PrdEntDet"));
        out += rows(yr(), QStringLiteral("SELECT s.DocId, s.GdnId, d.PrdId, d.BasQty FROM SF2 d JOIN SF1 s ON "
                                         "s.SF1Id = d.SF1Id"));
        out += rows(yr(), QStringLiteral("SELECT ActId, ActEffect, Amt FROM File2"));
        // The queries give no order, and a re-post may write the rows in another one, so they are
        // sorted before they are compared.
        std::sort(out.begin(), out.end());
        return out;
    }

    TradeLine tradeLine(int sr, const Spec& s)
    {
        LineSpec l;
        l.batch = s.batch;
        l.qty = s.qty;
        // The batch and the quantity come from the spec; the rate and the amounts are those the
        // fixture's line() works out.
        TradeLine t = line(sr, l);
        t.expiry = QStringLiteral("31/Mar/2028");
        return t;
    }
    QList<TradeLine> tradeLines(const QList<Spec>& specs)
    {
        QList<TradeLine> out;
        // Serial numbers start at 1 and follow the order of the specs.
        for (int i = 0; i < specs.size(); ++i)
            out << tradeLine(i + 1, specs[i]);
        return out;
    }

    // --- the saves, each new (id 0) or an edit of the document saved before

    RD::Result returnDoc(int kind, long long id, const QList<Spec>& specs, long long gdnId)
    {
        RD::Input in;
        in.header.docId = kind;
        in.header.docPref = QStringLiteral("R");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 5, 20);
        in.header.dueDate = in.header.docDate;
        in.header.partyId = rama;
        in.header.gdnId = gdnId;
        in.header.costId = 1;
        in.lines = tradeLines(specs);
        // The godown is set on each line as well as in the header, so a changed godown reaches
        // both.
        for (TradeLine& l : in.lines)
            l.gdnId = gdnId;
        // The footer must carry the sum of the lines. A line without a total counts as 0, and the
        // rounded net equals the net, so no round off comes in.
        double net = 0;
        for (const TradeLine& l : in.lines)
            net += l.totAmount.value_or(0);
        in.footer.net = in.footer.roundedNet = net;
        // An edit needs what the window would remember from loading: the links to the posted rows,
        // and the party and the date as they were stored. They are read back from the saved
        // document, not kept in a member.
        if (id > 0) {
            const RD::Loaded d = RD::LoadDoc(st(), id);
            in.header.newDoc = false;
            in.header.spId = id;
            in.header.links = d.links;
            in.header.loadedPartyId = d.partyId;
            in.header.loadedDate = d.docDate;
        }
        return RD::SaveDoc(st(), in);
    }
    long long saveReturn(int kind, long long id, const QList<Spec>& specs, long long gdnId)
    {
        // Reports a refusal with the recorded box texts but still returns the id; cycle stops on
        // an id that is not above 0.
        const RD::Result r = returnDoc(kind, id, specs, gdnId);
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        return r.spId;
    }
    void deleteReturn(long long id)
    {
        EXPECT_EQ(RD::DeleteDoc(st(), RD::LoadDoc(st(), id)).status, RD::Status::Deleted);
    }

    // The adjustment saved or refused, as its save decides.
    SA::Result adjust(int kind, long long id, const QList<Spec>& specs, long long gdnId,
                      const std::function<void()>& beforeSave = {})
    {
        // KindOf returns a pointer that is used unchecked, so the kind has to be one of the
        // adjustment table's own.
        const SA::Kind& k = *SA::KindOf(kind);
        SA::Input in;
        in.kind = &k;
        in.header.docPref = QStringLiteral("ST");
        // The next free number serves a new adjustment only; an edit replaces it further down with
        // the stored prefix and number.
        in.header.docNo = QString::number(SA::NextDocNo(st(), k, QStringLiteral("ST")));
        in.header.docDate = QDate(2026, 5, 20);
        in.header.gdnId = gdnId;
        in.header.costId = 1;
        in.lines = tradeLines(specs);
        // The plain kinds keep no batches, so their lines are turned from product 101 with a batch
        // into product 102 without one. The quantities stay as they were.
        if (!k.batches)
            for (TradeLine& l : in.lines) {
                l.productId = 102;
                l.batch = QString();
                l.batchControl = false;
            }
        if (id > 0) {
            const SA::Loaded d = SA::Load(st(), id);
            in.header.newDoc = false;
            in.header.sf1Id = id;
            // The ids of the stored lines go along, so that the save knows which rows the document
            // already has.
            in.header.lineIds = d.lineIds;
            in.header.docPref = d.docPref;
            in.header.docNo = QString::number(d.docNo);
        }
        // Called after the number and the stored document have been read and right before the
        // save. The test that cuts the connections relies on this: the cut must hit the save, not
        // the reads that prepare it.
        if (beforeSave)
            beforeSave();
        return SA::Save(st(), in);
    }
    long long saveAdjust(int kind, long long id, const QList<Spec>& specs, long long gdnId)
    {
        const SA::Result r = adjust(kind, id, specs, gdnId);
        // Unlike adjust(), which leaves the outcome to its caller, this one takes a refusal as a
        // failure.
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        return r.sf1Id;
    }
    void deleteAdjust(int kind, long long id) { EXPECT_TRUE(SA::Delete(st(), *SA::KindOf(kind), id)); }

    static QList<LineSpec> lineSpecs(const QList<Spec>& specs)
    {
        QList<LineSpec> out;
        for (const Spec& s : specs) {
            LineSpec l;
            l.batch = s.batch;
            l.qty = s.qty;
            out << l;
        }
        return out;
    }
    // The result of the last sale. An edit takes the links and the number from here, and
    // deleteSale() the ids, so both work on the last sale saved and on no earlier one.
    SalesSave::Result m_sale;
    long long saveSale(int kind, long long id, const QList<Spec>& specs, long long gdnId)
    {
        SalesSave::Input in = bill(lineSpecs(specs), kind);
        in.header.docDate = QDate(2026, 5, 20);
        in.header.gdnId = gdnId;
        // The links and the number come from m_sale, so id has to be that of the last sale. The
        // party and the date are given as the loaded ones unchanged: these edits alter lines and
        // the godown only.
        if (id > 0) {
            in.header.addMode = false;
            in.header.spId = id;
            in.header.links = m_sale.links;
            in.header.docNo = m_sale.docNo;
            in.header.loadedPartyId = rama;
            in.header.loadedDate = in.header.docDate;
        }
        m_sale = SalesSave::SaveSalesDoc(st(), in);
        EXPECT_TRUE(m_sale.saved()) << rec.texts().join(u'|').toStdString();
        m_saleIn = in;
        return m_sale.spId;
    }
    // The input belonging to m_sale, kept because the delete is given the header and the lines as
    // they were last saved.
    SalesSave::Input m_saleIn;
    void deleteSale()
    {
        SalesDelete::Doc d;
        const SalesSave::Header& h = m_saleIn.header;
        d.docId = h.docId;
        // The order is the document, its stock journal, its voucher, then the link to the voucher
        // and the link to the stock journal. deleteStoredSale() fills the same list from the
        // stored rows.
        d.own = {m_sale.spId, m_sale.links.sf1Id, m_sale.links.file1Id, m_sale.links.vchLinkId, m_sale.links.stkLinkId};
        d.partyId = rama;
        d.docPref = h.docPref;
        d.docNo = m_sale.docNo.toLongLong();
        d.docDate = h.docDate;
        d.dueDate = h.docDate.addDays(15);
        d.costId = static_cast<int>(h.costId);
        d.gdnId = static_cast<int>(h.gdnId);
        d.net = d.roundedNet = m_saleIn.footer.roundedNet;
        // The delete is given the whole quantity that moved, the free quantity included, with a
        // missing one counted as 0.
        for (const SalesDoc::SalesLine& l : m_saleIn.lines)
            d.lines << SalesDelete::Line{l.prdId(), l.qty.value_or(0) + l.freeQty.value_or(0), l.batch,
                                         QStringLiteral("31/Mar/2028"), 0};
        SalesDelete::DeleteSalesDoc(st(), d);
    }

    // A new bill of rama dated 20 May, or the saved one as loaded.
    template <class Bill, class Load>
    bool startBill(Bill& b, long long id, Load load, int taxPos, const char* pref, long long costId)
    {
        // The load is passed as a callable so that it runs only for a stored bill. For a new one
        // the arguments after it fill the header; for a loaded one they are not used.
        if (id > 0) {
            const std::optional<Bill> l = load();
            // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
            // returns void. The bool tells the caller to stop instead.
            EXPECT_TRUE(l.has_value());
            if (l)
                b = *l;
            return l.has_value();
        }
        b.taxPos = taxPos;
        b.docPref = QString::fromLatin1(pref);
        b.docNo = QStringLiteral("1");
        b.docDate = QDate(2026, 5, 20);
        b.partyId = rama;
        b.dueDays = QStringLiteral("15");
        b.costId = costId;
        b.freightType = QStringLiteral("Paid");
        return true;
    }

    // The older forms: a new bill, or the saved one loaded and its lines
    // changed as the grid changes them (a loaded line keeps its row).
    long long savePharma(PS::Variant v, long long id, const QList<Spec>& specs, long long gdnId)
    {
        PS::Bill b;
        b.variant = v;
        if (!startBill(
                b, id, [&] { return PS::Load(st(), id, v, PS::TaxInFooter); }, PS::TaxInFooter, "PH", 1))
            return 0;
        // Set after the bill is made or loaded, so that an edit can move it to another godown.
        b.gdnId = gdnId;
        // Lines are matched by position: the first spec changes the first loaded line, a spec
        // beyond the loaded lines starts an empty one, and loaded lines beyond the specs are
        // dropped. Going from two specs to one therefore removes the second line.
        QList<PS::Line> lines;
        for (int i = 0; i < specs.size(); ++i)
            lines << pharmaLine(b, i < b.lines.size() ? b.lines[i] : PS::Line{}, i + 1, specs[i], gdnId);
        b.lines = lines;
        return savePharmaBill(b);
    }
    PS::Line pharmaLine(const PS::Bill& b, PS::Line l, int sr, const Spec& s, long long gdnId)
    {
        l.sr = sr;
        l.productId = 101LL;
        l.unitId = 2;
        l.batchControl = true;
        l.batch = s.batch;
        // Cleared so that the batch is found again from its text; a loaded line would otherwise
        // keep the id of the batch it had before.
        l.prdEntId = std::nullopt;
        l.expiry = QStringLiteral("31/Mar/2028");
        l.rate = 20.0;
        l.mrp = 30.0;
        l.taxCode = 1;
        l.gdnId = gdnId;
        // Some variants keep the sales account on each line and some on the bill. The kind table
        // says which, and savePharmaBill() sets the other one.
        if (PS::KindOf(b.variant).lineAccount)
            l.actId = 2LL;
        // Comes last, when the unit, the rate and the tax code are already on the line.
        EXPECT_TRUE(PS::TakeQty(l, s.qty, b.variant, b.taxPos));
        return l;
    }
    // Takes the bill by reference and writes the totals and the footer back into it; a caller goes
    // on to read spId from the same bill after the save.
    long long savePharmaBill(PS::Bill& b)
    {
        if (PS::KindOf(b.variant).billAccount)
            b.salesActId = 2;
        // The totals are worked out from the finished lines and their fields copied to the footer
        // before the save, as an edited line would otherwise be saved under the old totals.
        b.totals = PS::CalNet(st(), b.variant, b.lines, b.footer, TradeFooter::None, b.taxPos, b.taxOnRate);
        b.footer = b.totals.fields;
        const PS::Result r = PS::Save(st(), b);
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        return r.spId;
    }
    void deletePharma(PS::Variant v, long long id)
    {
        // Loaded anew, so the delete gets the bill as it is stored after the last edit.
        const std::optional<PS::Bill> l = PS::Load(st(), id, v, PS::TaxInFooter);
        ASSERT_TRUE(l.has_value());
        PS::Delete(st(), *l);
    }

    // The standard bill keeps no batches: its lines are of amoxycillin, in strips at 20.
    long long saveStdBill(SB::Variant v, long long id, const QList<Spec>& specs, long long gdnId)
    {
        SB::Bill b;
        b.variant = v;
        b.sTaxType = 2;
        if (!startBill(
                b, id, [&] { return SB::Load(st(), id, v, SB::TaxInLines); }, SB::TaxInLines, "SB", 2))
            return 0;
        // The variant decides where the godown stands: in the header for one godown, with the
        // lines left as they are, or on each line with 0 in the header.
        b.gdnId = v == SB::Variant::OneGodown ? gdnId : 0;
        QList<TradeLine> lines;
        for (int i = 0; i < specs.size(); ++i) {
            // A loaded line is changed in place, as in savePharma(), and a spec beyond the loaded
            // lines starts a new one.
            TradeLine l = i < b.lines.size() ? b.lines[i] : TradeLine{};
            l.sr = i + 1;
            l.productId = 102LL;
            l.unitId = 2;
            // With no batch to tell the lines apart, the spec's batch becomes a rate: 20 for B1,
            // 10 for another. The step with two lines thus still has two different ones.
            l.rate = specs[i].batch == QLatin1String("B1") ? 20.0 : 10.0;
            if (v == SB::Variant::GodownPerLine)
                l.gdnId = gdnId;
            EXPECT_TRUE(SB::TakeQty(l, specs[i].qty, v, b.taxPos));
            lines << l;
        }
        b.lines = lines;
        // Repeated after each change of the lines, and before the save, so that the footer belongs
        // to the lines being saved.
        b.totals = SB::CalNet(st(), b.lines, b.footer, TradeFooter::None, b.variant, b.taxPos);
        b.footer = b.totals.fields;
        const SB::Result r = SB::Save(st(), b);
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        return r.spId;
    }
    void deleteStdBill(SB::Variant v, long long id)
    {
        const std::optional<SB::Bill> l = SB::Load(st(), id, v, SB::TaxInLines);
        ASSERT_TRUE(l.has_value());
        SB::Delete(st(), *l);
    }

    // The general challan keeps no batches either: amoxycillin in strips.
    CD::Result m_dc;
    long long saveGeneralChallan(long long id, const QList<Spec>& specs, long long gdnId)
    {
        CD::Input in;
        in.header.docId = CD::KindGeneral;
        in.header.docPref = QStringLiteral("DC");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 5, 20);
        in.header.dueDate = in.header.docDate;
        in.header.partyId = rama;
        in.header.partyName = QStringLiteral("RAMA MEDICALS");
        in.header.gdnId = gdnId;
        in.header.costId = 2;
        double net = 0;
        for (int i = 0; i < specs.size(); ++i) {
            TradeLine l;
            l.sr = i + 1;
            l.productId = 102LL;
            l.name = QStringLiteral("AMOXYCILLIN 250");
            l.batchControl = false;
            l.unitId = 2;
            l.qty = specs[i].qty;
            l.rate = 4.0;
            l.actualRate = 4.0;
            // Quantity times the rate of 4, without discount or tax: 3 strips make 12, and the net
            // is the sum of these amounts.
            l.amount = l.totAmount = specs[i].qty * 4;
            net += specs[i].qty * 4;
            in.lines << l;
        }
        in.footer.net = net;
        // The edit sends the lines without ids of stored rows; what ties it to the saved challan
        // is the id, the links and the number from m_dc.
        if (id > 0) {
            in.header.newDoc = false;
            in.header.spId = id;
            in.header.links = m_dc.links;
            in.header.docNo = m_dc.docNo;
        }
        const CD::Result r = CD::SaveDoc(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        // A refused save must not wipe the links of the last good one, which the delete still
        // needs.
        if (r.saved())
            m_dc = r;
        return r.spId;
    }
    void deleteGeneralChallan(long long id) { EXPECT_EQ(CD::DeleteDoc(st(), id, m_dc.links), CD::Status::Deleted); }

    // Opening stock of new batches O1 and O2 (for B1 and B2) under cost centre 2, the
    // fixture's own being under 1. The window shows it by godown: a godown
    // changed takes the lines out of the one and enters them in the other.
    long long m_openGdn = 0;
    long long saveOpening(long long id, const QList<Spec>& specs, long long gdnId)
    {
        // The lines of the old godown are removed first and the new ones entered as if for the
        // first time, which is why id becomes 0. Without this the old godown would keep its
        // quantity.
        if (id > 0 && gdnId != m_openGdn) {
            removeOpening();
            id = 0;
        }
        OpeningStockSave::Input in;
        in.gdnId = gdnId;
        in.costId = 2;
        QList<OpStkLines::Line> shown;
        if (id > 0) {
            // Reads the lines stored for this godown and cost centre 2, as the window would show
            // them. The save is also told which ids were shown, so that it can tell them from rows
            // it was not shown.
            OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(st(), gdnId, 2, 0);
            shown = OpeningStockLoad::NextPage(st(), sel);
            in.shown = true;
            in.shownIds = QSet<long long>(sel.ids.begin(), sel.ids.end());
        }
        for (int i = 0; i < specs.size(); ++i) {
            // A line that was shown keeps its ids and gets the new values; a spec beyond those
            // shown starts a new line.
            OpStkLines::Line l = i < shown.size() ? shown[i] : OpStkLines::Line{};
            l.prdId = 101;
            l.batchNo = specs[i].batch == QLatin1String("B1") ? QStringLiteral("O1") : QStringLiteral("O2");
            l.expiry = QStringLiteral("31/Mar/2028");
            l.qty = specs[i].qty;
            l.unitId = 2;
            l.rate = l.rate1 = 5;
            l.rate2 = 6;
            l.mrp = 30;
            in.lines << l;
        }
        // What was shown but has no spec any more is listed as removed, with the id of its opening
        // row and that of its batch movement. From two shown lines to one spec, the second is
        // listed.
        for (qsizetype i = specs.size(); i < shown.size(); ++i)
            in.removed << OpeningStockSave::Removed{shown[i].opStkId, shown[i].prdEntDetId};
        OpeningStockSave::SaveOpeningStock(st(), in);
        m_openGdn = gdnId;
        // Opening stock has no document and so no id. The constant 1 meets what cycle asks for:
        // above 0 after the first save and the same after each edit.
        return 1;
    }
    // The delete of opening stock is a save with no lines and with each shown one listed as
    // removed, for the godown last saved to.
    void removeOpening()
    {
        OpeningStockSave::Input in;
        in.gdnId = m_openGdn;
        in.costId = 2;
        OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(st(), m_openGdn, 2, 0);
        in.shown = true;
        in.shownIds = QSet<long long>(sel.ids.begin(), sel.ids.end());
        for (const OpStkLines::Line& l : OpeningStockLoad::NextPage(st(), sel))
            in.removed << OpeningStockSave::Removed{l.opStkId, l.prdEntDetId};
        OpeningStockSave::SaveOpeningStock(st(), in);
    }

    // A counter slip of the batches billed at the counter.
    long long saveCounter(const QList<Spec>& specs)
    {
        const QDate day(2026, 5, 20);
        const CounterSlips::MadeSlip s =
            CounterSlips::MakeSlip(st(), day, {QStringLiteral("Walk In"), QStringLiteral("DR RAO"), {}, {}, {}, {}},
                                   CounterSlips::CustomerNo(*st().gcnDatWk, day));
        for (const Spec& sp : specs) {
            CounterSlips::Line l;
            // The slip has to exist first, because each line stored for it carries its id.
            l.salCntId = s.salCntId;
            l.prdId = 101;
            l.prdEntId = sp.batch == QLatin1String("B2") ? b2 : b1;
            l.batchNo = sp.batch;
            l.expDate = QStringLiteral("31/Mar/2028");
            l.unitId = 2;
            l.qty = sp.qty;
            l.rate = l.mrpRate = l.basMrp = 30;
            l.noCtrl = QStringLiteral("1");
            CounterSlips::SaveLine(st(), l);
        }
        CounterBill::Input in;
        in.date = day;
        in.salCntId = s.salCntId;
        in.custNo = s.custNo;
        // The lines are read back from the store and then numbered from 1, so the bill is made of
        // what was saved and not of the specs.
        in.lines = CounterSlips::SlipLines(*st().gcnDatWk, s.salCntId);
        for (int i = 0; i < in.lines.size(); ++i)
            in.lines[i].srNo = i + 1;
        in.patName = QStringLiteral("WALK IN");
        in.drName = QStringLiteral("DR RAO");
        const CounterBill::Result r = CounterBill::Finalise(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        return r.spId;
    }
    // A bill deleted as the sales window deletes it, from its stored rows.
    void deleteStoredSale(long long spId)
    {
        SalesDelete::Doc d;
        QSqlQuery h = yr().exec(QStringLiteral("SELECT DocId, Act1Id, DocPref, DocNo, DocDate, CostId, GdnId, File1Id "
                                               "FROM SP WHERE SPId = ?"),
                                {spId});
        ASSERT_TRUE(h.next());
        // The two lookups read the same link row. This one gives the link's own id, the one after
        // it the id of the posted row that the link names. Engine 1 is the voucher and engine 2
        // the stock journal.
        const auto link = [&](int engine) {
            return yr()
                .value(QStringLiteral("SELECT MdlDefMId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = ?"),
                       {spId, engine})
                .toLongLong();
        };
        const auto linked = [&](int engine) {
            return yr()
                .value(QStringLiteral("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = ? AND EngnId = ?"),
                       {spId, engine})
                .toLongLong();
        };
        d.docId = h.value(0).toInt();
        // Same order as in deleteSale(): the bill, its stock journal, its voucher, the link to the
        // voucher, the link to the stock journal.
        d.own = {spId, linked(2), h.value(7).toLongLong(), link(1), link(2)};
        d.partyId = h.value(1).toLongLong();
        d.docPref = h.value(2).toString();
        d.docNo = h.value(3).toLongLong();
        d.docDate = toDate(h.value(4));
        d.dueDate = d.docDate;
        d.costId = h.value(5).toInt();
        d.gdnId = h.value(6).toInt();
        // The amount is taken from the bill's voucher, so the voucher must still be there when
        // this runs.
        d.net = d.roundedNet =
            yr().value(QStringLiteral("SELECT DocAmt FROM File1 WHERE File1Id = ?"), {d.own.file1Id}).toDouble();
        // The line's quantity is read in the base unit, with its batch and expiry as the stored
        // line has them.
        QSqlQuery l = yr().exec(
            QStringLiteral("SELECT PrdId, BasQty, RgEntNo, RgPgNo FROM SPDet WHERE SPId = ? ORDER BY SrNo"), {spId});
        while (l.next())
            d.lines << SalesDelete::Line{l.value(0).toLongLong(), l.value(1).toDouble(), l.value(2).toString(),
                                         l.value(3).toString(), 0};
        SalesDelete::DeleteSalesDoc(st(), d);
    }

    // A transfer out of the godown given into the next (2, or 1 from 2).
    long long saveTransfer(long long id, const QList<Spec>& specs, long long gdnId)
    {
        using namespace TransferDoc;
        TransferSave::Input in;
        in.header.docPref = QStringLiteral("GT");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 5, 20);
        in.header.from = {gdnId, 1};
        // With godown 1 as the giver the goods go to 2, with 2 they go to 1. The step that changes
        // the godown therefore turns the transfer round.
        in.header.to = {gdnId == 1 ? 2 : 1, 2};
        for (int i = 0; i < specs.size(); ++i) {
            in.lines << ParacetamolTransferLine(specs[i].batch == QLatin1String("B2") ? b2 : b1, specs[i].batch,
                                                specs[i].qty, i + 1);
        }
        // Done after the lines are filled in, as it makes the finished input an edit of the stored
        // transfer.
        if (id > 0)
            TransferEditOf(in, Load(st(), id));
        const TransferSave::Result r = TransferSave::Save(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        // A transfer is stored as an issue and a receipt; the id of the issue stands for both,
        // here and in deleteTransfer().
        return r.issueId;
    }
    void deleteTransfer(long long id) { TransferSave::Delete(st(), TransferDoc::Load(st(), id)); }

    double batchIn(long long prdEntId, int gdnId)
    {
        // The balance of one batch in one godown, taken up to the last day of the year, so that
        // documents of any date in it count.
        return mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, prdEntId, st().gdtToDate, gdnId,
                                          st().gintLocId, QStringLiteral("CL"))
            .balance();
    }

    // The result of the last purchase and, next to it, its input. The edit and the delete both
    // read them, so they work on the last purchase saved.
    PurchaseSave::Result m_pur;
    PurchaseSave::Input m_purIn;
    long long savePurchase(long long id, const QList<Spec>& specs, long long gdnId,
                           PurchaseDoc::Variant v = PurchaseDoc::Variant::OneGodown)
    {
        QList<PurSpec> ps;
        for (const Spec& s : specs) {
            PurSpec p;
            // New batch names, so that the purchase brings in batches of its own instead of adding
            // to the stock that the fixture gave to B1 and B2.
            p.batch = s.batch == QLatin1String("B1") ? QStringLiteral("N1") : QStringLiteral("N2");
            p.qty = s.qty;
            ps << p;
        }
        PurchaseSave::Input in = doc(ps);
        in.header.gdnId = gdnId;
        // With a godown per line the header's own is 0 and each line carries one. The line totals
        // are set equal to the amounts to go with the other tax position.
        if (v == PurchaseDoc::Variant::GodownPerLine) {
            in.header.variant = v;
            in.header.gdnId = 0;
            in.options.taxPos = 2;
            for (PurchaseDoc::PurLine& l : in.lines) {
                l.gdnId = gdnId;
                l.totAmount = l.amount;
            }
        }
        if (id > 0) {
            toEdit(in, m_pur);
            // The saved lines taken out of the grid.
            for (qsizetype i = in.lines.size(); i < m_pur.spDetIds.size(); ++i)
                in.header.delDetIds << m_pur.spDetIds[i];
        }
        m_pur = PurchaseSave::SavePurDoc(st(), in);
        EXPECT_TRUE(m_pur.saved()) << rec.texts().join(u'|').toStdString();
        m_purIn = in;
        return m_pur.spId;
    }
    void deletePurchase()
    {
        PurchaseDelete::Doc d;
        const PurchaseSave::Header& h = m_purIn.header;
        d.docId = h.docId;
        d.spId = m_pur.spId;
        d.sf1Id = m_pur.links.sf1Id;
        d.file1Id = m_pur.links.file1Id;
        d.vchLinkId = m_pur.links.vchLinkId;
        d.stkLinkId = m_pur.links.stkLinkId;
        d.partyId = rama;
        d.docPref = h.docPref;
        d.docNo = m_pur.docNo.toLongLong();
        d.docDate = h.docDate;
        d.dueDate = h.dueDate;
        d.costId = h.costId;
        d.gdnId = h.gdnId;
        d.net = d.roundedNet = m_purIn.footer.roundedNet;
        // Only this variant sets the flag, and it takes the value from its kind table; for the
        // other the default stays.
        if (h.variant == PurchaseDoc::Variant::GodownPerLine)
            d.deleteBatches = PurchaseDoc::KindOf(h.variant).deleteBatches;
        // Each line names its batch by text and by id and gives its own godown, or 0 where the
        // header's applies.
        for (const PurchaseDoc::PurLine& l : m_purIn.lines)
            d.lines << PurchaseDelete::Line{l.prdId(),
                                            l.qty.value_or(0) + l.freeQty.value_or(0),
                                            l.batch,
                                            QStringLiteral("31/Mar/2028"),
                                            0,
                                            batchId(l.batch),
                                            l.gdnId.value_or(0)};
        PurchaseDelete::DeletePurDoc(st(), d);
    }
};

// A document kind as the proof drives it: its save (new for id 0, else an
// edit of that document) and its delete.
struct Kind {
    // Not owned: the text has to outlive the cycle that prints it.
    const char* name;
    std::function<long long(long long id, const QList<Spec>&, long long gdnId)> save;
    std::function<void(long long id)> remove;
    // When set, cycle leaves out the five edit steps but still re-posts and deletes the document.
    const char* noEdit = nullptr;  // why the kind is never edited
};

}  // namespace

class DocumentBooksProof : public DocumentBooksTest {
public:
    // Takes one kind from a new document to none. The first save and each step are followed by the
    // books check, so a fault is reported under the step that made it and not at the end.
    void cycle(const Kind& k)
    {
        SCOPED_TRACE(k.name);
        // Taken before the first save, to be compared once the document is deleted again.
        const QStringList before = snapshot();
        const QList<Spec> three{{QStringLiteral("B1"), 3}};
        const QList<Spec> five{{QStringLiteral("B1"), 5}};
        const QList<Spec> two{{QStringLiteral("B1"), 2}};
        const QList<Spec> twoLines{{QStringLiteral("B1"), 2}, {QStringLiteral("B2"), 1}};
        const long long id = k.save(0, three, 1);
        // Without an id there is nothing to edit or delete, so this cycle ends. The caller's loop
        // still goes on to the next kind.
        ASSERT_GT(id, 0);
        books("saved");
        struct Step {
            const char* what;
            QList<Spec> lines;
            long long gdnId;
        };
        // Each step starts from what the one before left: B1 goes from 3 to 5, down to 2, gets B2
        // with 1 beside it, loses it again, and at last moves with its 2 to godown 2. Changing the
        // order changes what a step proves.
        const Step steps[] = {{"quantity up", five, 1},
                              {"quantity down", two, 1},
                              {"a line added", twoLines, 1},
                              {"a line removed", two, 1},
                              {"the godown changed", two, 2}};
        for (const Step& s : steps) {
            if (k.noEdit)
                break;
            // An edit must keep the document's id; another one would mean that a second document
            // was written.
            EXPECT_EQ(k.save(id, s.lines, s.gdnId), id) << s.what;
            books(s.what);
        }
        // A re-post of the stock journal and the vouchers writes what the saves wrote
        // (the standard bill and the general challan are not re-posted).
        const QStringList saved = posted();
        Reprocess::ReprocessDocuments(st(),
                                      {{92, 93, 95, 96, 97, 118, 120, 191, 192, 210}, st().gdtFrDate, st().gdtToDate});
        // Follows the stock journal, so that the comparison below covers both re-posts at once.
        Reprocess::RebuildVouchers(st(), {Reprocess::kVoucherKinds, st().gdtFrDate, st().gdtToDate});
        EXPECT_EQ(posted().join(u'\n').toStdString(), saved.join(u'\n').toStdString()) << "re-posted";
        books("re-posted");
        k.remove(id);
        books("deleted");
        // The counts must be those from before the first save in each of the listed tables, links
        // and bill-wise items included.
        EXPECT_EQ(snapshot().join(u' ').toStdString(), before.join(u' ').toStdString())
            << "a deleted document leaves no row";
        // Many kinds use the same document number, so each cycle has to start from cleared
        // documents.
        clearDocuments();
    }
};

TEST_P(DocumentBooksProof, EveryDocumentKeepsTheBooksThroughItsLife)
{
    // Where the delete ignores its id, the helper behind it works from the last result it keeps.
    // The kinds share the same five edits, and only the counter bill gives a reason for having
    // none.
    const Kind kinds[] = {
        {"sales return 96",
         [this](long long id, const QList<Spec>& l, long long g) { return saveReturn(RD::KindSalesReturn, id, l, g); },
         [this](long long id) { deleteReturn(id); }},
        {"purchase return 97",
         [this](long long id, const QList<Spec>& l, long long g) {
             return saveReturn(RD::KindPurchaseReturn, id, l, g);
         },
         [this](long long id) { deleteReturn(id); }},
        {"wholesale bill 93",
         [this](long long id, const QList<Spec>& l, long long g) { return saveSale(93, id, l, g); },
         [this](long long) { deleteSale(); }},
        {"challan 95", [this](long long id, const QList<Spec>& l, long long g) { return saveSale(95, id, l, g); },
         [this](long long) { deleteSale(); }},
        {"purchase 92", [this](long long id, const QList<Spec>& l, long long g) { return savePurchase(id, l, g); },
         [this](long long) { deletePurchase(); }},
        {"purchase 92, a godown per line",
         [this](long long id, const QList<Spec>& l, long long g) {
             // The same document kind as the row above, but by the other variant: the godown
             // stands on the lines and is 0 in the header.
             return savePurchase(id, l, g, PurchaseDoc::Variant::GodownPerLine);
         },
         [this](long long) { deletePurchase(); }},
        {"pharmacy bill 210",
         [this](long long id, const QList<Spec>& l, long long g) { return saveSale(210, id, l, g); },
         [this](long long) { deleteSale(); }},
        {"godown transfer 191/192 (the godown changed: the issuing one)",
         [this](long long id, const QList<Spec>& l, long long g) { return saveTransfer(id, l, g); },
         [this](long long id) { deleteTransfer(id); }},
        {"standard bill 7, one godown (no batches)",
         [this](long long id, const QList<Spec>& l, long long g) {
             return saveStdBill(SB::Variant::OneGodown, id, l, g);
         },
         [this](long long id) { deleteStdBill(SB::Variant::OneGodown, id); }},
        {"standard bill 7, a godown per line (no batches)",
         [this](long long id, const QList<Spec>& l, long long g) {
             // Here the step that changes the godown alters each line, where the row above alters
             // the header.
             return saveStdBill(SB::Variant::GodownPerLine, id, l, g);
         },
         [this](long long id) { deleteStdBill(SB::Variant::GodownPerLine, id); }},
        {"opening stock (no document: the lines of a godown and cost centre)",
         [this](long long id, const QList<Spec>& l, long long g) { return saveOpening(id, l, g); },
         [this](long long) { removeOpening(); }},
        {"counter bill 93", [this](long long, const QList<Spec>& l, long long) { return saveCounter(l); },
         [this](long long id) { deleteStoredSale(id); },
         "no edit and no godown of its own: the counter bills a slip once, in the counter's godown"},
        {"general challan 10 (no batches)",
         [this](long long id, const QList<Spec>& l, long long g) { return saveGeneralChallan(id, l, g); },
         [this](long long id) { deleteGeneralChallan(id); }},
    };
    for (const Kind& k : kinds)
        cycle(k);
    // Two kinds with batches and two plain ones. adjust() swaps the product for the plain ones, so
    // the same specs serve all four.
    const int adjust[] = {SA::ShortBatch, SA::ExcsBatch, SA::ShortPlain, SA::ExcsPlain};
    // The text lives in a temporary that lasts until the whole call is over, which is long enough
    // for cycle. Storing this Kind for later use would leave its name pointing at nothing.
    for (int a : adjust)
        cycle({SA::KindOf(a)->caption.toUtf8().constData(),
               [this, a](long long id, const QList<Spec>& l, long long g) { return saveAdjust(a, id, l, g); },
               [this, a](long long id) { deleteAdjust(a, id); }});
    // The older forms, each as its kind table has it (93 plain and godown per line, 118, 120).
    for (const PS::Kind& pk : PS::Kinds()) {
        // Kept in a variable of the loop body because the Kind holds only a pointer to its
        // characters.
        const std::string name = std::string(pk.window) + " " + std::to_string(pk.docId);
        const PS::Variant v = pk.variant;
        cycle({name.c_str(),
               [this, v](long long id, const QList<Spec>& l, long long g) { return savePharma(v, id, l, g); },
               [this, v](long long id) { deletePharma(v, id); }});
    }
}

// A save's reads by its lines' products (their batches, the products known,
// the godown's minimum levels) are kept prepared on the server: one
// statement for the new document and its edit, whatever the lines' count.
TEST_P(DocumentBooksProof, EachSavesReadsByItsProductsAreKeptPreparedOnTheServer)
{
    struct Kept {
        // The connection on which the statement is expected: the transfer, for one, has a read on
        // yr() and another on mst().
        Connection& cn;
        const char* text;
        int runs = 2;  // at least: the edit's save may find its batches by their ids
    };
    struct Case {
        const char* name;
        std::function<long long(long long id, const QList<Spec>&)> save;
        std::function<void(long long id)> remove;
        QList<Kept> reads;
    };
    // One line at first and two in the edit. If the text of a read grew with the number of lines,
    // the two saves would leave two statements and the check for exactly one would fail.
    const QList<Spec> one{{QStringLiteral("B1"), 2}};
    const QList<Spec> two{{QStringLiteral("B1"), 2}, {QStringLiteral("B2"), 1}};
    const Case cases[] = {
        {"pharmacy bill 210",
         [this](long long id, const QList<Spec>& l) { return saveSale(210, id, l, 1); },
         [this](long long) { deleteSale(); },
         {{yr(), "Select PrdEntId, PrdId, RgEntNo from PrdEnt"}}},
        {"pharmacy sales window's bill",
         [this, v = PS::Kinds().front().variant](long long id, const QList<Spec>& l) {
             // The variant is the first of the kind table, caught by value when the row is made,
             // so the save and the delete use the same one.
             return savePharma(v, id, l, 1);
         },
         [this, v = PS::Kinds().front().variant](long long id) { deletePharma(v, id); },
         {{yr(), "Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt"}}},
        {"godown transfer",
         [this](long long id, const QList<Spec>& l) { return saveTransfer(id, l, 1); },
         [this](long long id) { deleteTransfer(id); },
         {{yr(), "upper(trim(RgEntNo)), RgPgNo FROM PrdEnt", 1}, {mst(), "SELECT PrdId, MinLevel FROM PrdGdnSet"}}},
        {"stock adjustment",
         [this](long long id, const QList<Spec>& l) { return saveAdjust(SA::ShortBatch, id, l, 1); },
         [this](long long id) { deleteAdjust(SA::ShortBatch, id); },
         {{yr(), "upper(trim(RgEntNo)), RgPgNo FROM PrdEnt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long id = c.save(0, one);
        ASSERT_GT(id, 0);
        // The second run of each read: the same document with a line more, still under its id.
        EXPECT_EQ(c.save(id, two), id);
        books(c.name);
        // Statements kept on the server exist only there. On the other backend the saves and the
        // books check still run.
        if (yr().isServer())
            for (const Kept& k : c.reads) {
                SCOPED_TRACE(k.text);
                const QList<int> runs = KeptRuns(k.cn, QString::fromLatin1(k.text));
                // A list of one means that a single statement matches the text, and the assertion
                // has to come first as the next line reads runs[0]. Its count is then at least 2,
                // or at least 1 for the transfer's batches.
                ASSERT_EQ(runs.size(), 1);
                EXPECT_GE(runs[0], k.runs);
            }
        c.remove(id);
        books("deleted");
        clearDocuments();
    }
}

// The stock journal against the batch movements, by product, godown and
// kind: each tampering is found, in its own words.
TEST_P(DocumentBooksProof, TheStockJournalThatDiffersFromTheBatchMovementsIsFound)
{
    struct Case {
        const char* what;
        const char* sql;
        // A %1 stands for the id of the opening row, which is known only once that row has been
        // saved.
        QStringList faults;
    };
    // The first case changes nothing and must give no fault, which shows that the others come from
    // the tampering alone. Where one side moves to another godown there are two faults, one for
    // each: godown 1 has 3.00 against 0.00, and godown 2 the reverse.
    const Case cases[] = {
        {"as saved", "SELECT 1", {}},
        {"a journal line of another quantity",
         "UPDATE SF2 SET BasQty = 4",
         {QStringLiteral("Product 101 in godown 1, kind 93: stock journal 4.00, batch movements 3.00")}},
        {"a batch movement in another godown",
         "UPDATE PrdEntDet SET GdnId = 2 WHERE DocId = 93",
         {QStringLiteral("Product 101 in godown 1, kind 93: stock journal 3.00, batch movements 0.00"),
          QStringLiteral("Product 101 in godown 2, kind 93: stock journal 0.00, batch movements 3.00")}},
        {"a journal line in another godown",
         "UPDATE SF2 SET PGdnId = 2",
         {QStringLiteral("Product 101 in godown 1, kind 93: stock journal 0.00, batch movements 3.00"),
          QStringLiteral("Product 101 in godown 2, kind 93: stock journal 3.00, batch movements 0.00")}},
        {"an opening movement of another quantity",
         "UPDATE PrdEntDet SET BasQty = 9 WHERE DocId = 99 AND SPId > 0",
         {QStringLiteral("Opening row %1 in godown 1: its batch movements differ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a sale of 3 from B1 and an opening of 6, so the 3.00 in the
        // expected texts is this sale's quantity.
        saveSale(93, 0, {{QStringLiteral("B1"), 3}}, 1);
        saveOpening(0, {{QStringLiteral("B1"), 6}}, 1);
        // Checked before the tampering, so that what is found afterwards is due to it.
        books("saved");
        yr().execute(QString::fromLatin1(c.sql));
        // The rows of cost centre 2 are those that saveOpening() enters, the fixture's own being
        // under 1. That makes the highest id under 2 the row of this case.
        const QString opening =
            yr().value(QStringLiteral("SELECT max(OpStkId) FROM OpStk WHERE CostId = 2")).toString();
        QStringList want;
        // The id is filled in only where the text has a place for it, as QString::arg warns when
        // there is none.
        for (const QString& f : c.faults)
            want << (f.contains(QLatin1String("%1")) ? f.arg(opening) : f);
        // The whole list is compared, so a fault too many fails the case just as a missing one
        // does.
        EXPECT_EQ(BooksCheck::StockFaults(st()), want);
        clearDocuments();
        // The opening rows are taken out separately. The fixture's own movement in godown 2 has
        // SPId 0 and is spared by the condition; the rows of cost centre 2 are the ones this case
        // entered.
        yr().execute(QStringLiteral("DELETE FROM PrdEntDet WHERE DocId = 99 AND SPId > 0"));
        yr().execute(QStringLiteral("DELETE FROM OpStk WHERE CostId = 2"));
    }
}

// The faults the books check found before their fixes: each is now refused
// or kept right, and the books hold after it. A row may name a fix it still
// waits for; such rows are skipped unless KV_PROOF_PENDING is set.
TEST_P(DocumentBooksProof, TheFaultsOfTheNewestDocumentsAreCaught)
{
    struct Row {
        const char* fault;
        const char* awaits;  // the fix this row waits for; null when in
        // A row need not check its own outcome: after it the loop runs the books check, which is
        // the whole proof for the rows that only call adjust().
        std::function<void()> run;
    };
    const Row rows[] = {
        {"a typed sales return gives back more than the bill sold", nullptr,
         [this]() {
             // The bill sells 10 from B1; the return below names that bill and gives back 14.
             saveSale(93, 0, {{QStringLiteral("B1"), 10}}, 1);
             RD::Input in;
             in.header.docId = RD::KindSalesReturn;
             in.header.docPref = QStringLiteral("R");
             in.header.docNo = QStringLiteral("1");
             in.header.docDate = QDate(2026, 5, 21);
             in.header.dueDate = in.header.docDate;
             in.header.partyId = rama;
             in.header.gdnId = 1;
             in.header.costId = 1;
             in.header.billNo = QStringLiteral("ws1");
             in.lines = tradeLines({{QStringLiteral("B1"), 14}});
             // 14 at 20. The footer is right, so the refusal can only be about the quantity.
             in.footer.net = in.footer.roundedNet = 280;
             EXPECT_EQ(RD::SaveDoc(st(), in).status, RD::Status::OverReturn);
         }},
        {"a bill from a challan in the older plain form with a line beyond the challan, its quantity raised, deleted",
         nullptr,
         [this]() {
             const long long dc = saveSale(95, 0, {{QStringLiteral("B2"), 2}}, 1);
             // Read after the challan was saved, so its 2 from B2 are already out of these
             // balances. The bill must not take them a second time.
             const double b1Before = batchIn(b1, 1), b2Before = batchIn(b2, 1);
             PS::Bill b;
             b.variant = PS::Variant::Plain;
             b.taxPos = PS::TaxInFooter;
             b.docPref = QStringLiteral("PH");
             b.docNo = QStringLiteral("1");
             b.docDate = QDate(2026, 5, 21);
             b.dueDays = QStringLiteral("15");
             b.gdnId = 1;
             b.costId = 1;
             b.freightType = QStringLiteral("Paid");
             ASSERT_TRUE(PS::ReadChallan(st(), b, dc));
             // Added behind the lines copied from the challan, hence the serial number one above
             // their count. This line has no challan behind it, so its 7 have to be moved by the
             // bill.
             b.lines << pharmaLine(b, PS::Line{}, int(b.lines.size()) + 1, {QStringLiteral("B1"), 7}, 1);
             ASSERT_GT(savePharmaBill(b), 0);
             EXPECT_DOUBLE_EQ(batchIn(b1, 1), b1Before - 7) << "the line beyond the challan";
             EXPECT_DOUBLE_EQ(batchIn(b2, 1), b2Before) << "the challan's own line, moved by the challan";
             books("a line added beyond the challan");
             // The copied quantity raised from 2 to 5: the 3 beyond the challan move too.
             const long long id = b.spId;
             // Loaded again and not reused from b, so the edit starts from the stored lines with
             // what ties them to the challan.
             std::optional<PS::Bill> e = PS::Load(st(), id, PS::Variant::Plain, PS::TaxInFooter);
             ASSERT_TRUE(e.has_value());
             for (PS::Line& l : e->lines)
                 if (l.batch == QLatin1String("B2")) {
                     ASSERT_TRUE(PS::TakeQty(l, 5, e->variant, e->taxPos));
                 }
             ASSERT_EQ(savePharmaBill(*e), id);
             // 5 less the 2 that the challan has moved leaves 3 for the bill.
             EXPECT_DOUBLE_EQ(batchIn(b2, 1), b2Before - 3) << "the copied quantity raised";
             books("the copied quantity raised");
             // The bill deleted: what it moved comes back, the challan keeps its own.
             deletePharma(PS::Variant::Plain, id);
             EXPECT_DOUBLE_EQ(batchIn(b1, 1), b1Before) << "the bill deleted";
             EXPECT_DOUBLE_EQ(batchIn(b2, 1), b2Before) << "the bill deleted";
         }},
        {"a batch shortage saved without a godown", nullptr,
         [this]() {
             // The outcome is left open: the save may refuse or choose, as long as the books hold
             // afterwards.
             adjust(SA::ShortBatch, 0, {{QStringLiteral("B1"), 10}}, 0);
         }},
        {"a shortage edited into a godown that has none", nullptr,
         [this]() {
             // Saved in godown 1, where it is accepted; the edit then asks for the same 4 from
             // godown 3, which is empty.
             const long long id = saveAdjust(SA::ShortBatch, 0, {{QStringLiteral("B2"), 4}}, 1);
             books("before the edit");
             adjust(SA::ShortBatch, id, {{QStringLiteral("B2"), 4}}, 3);
         }},
        {"a batch shortage below zero in its godown", nullptr,
         [this]() {
             // Godown 2 holds 50 of product 101, but all of it in B1. Taking 4 from B2 there would
             // leave that batch at -4, although the product as a whole has enough.
             adjust(SA::ShortBatch, 0, {{QStringLiteral("B2"), 4}}, 2);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fault);
        // Skips only this row, so those without a fix to wait for are still run.
        if (r.awaits && !qEnvironmentVariableIsSet("KV_PROOF_PENDING"))
            continue;
        r.run();
        books(r.fault);
        clearDocuments();
    }
    // Collected after the loop because GTEST_SKIP leaves the test at once; the rows that can run
    // have been checked by then. With no row waiting the list is empty and the test ends as usual.
    QStringList waiting;
    for (const Row& r : rows)
        if (r.awaits && !qEnvironmentVariableIsSet("KV_PROOF_PENDING"))
            waiting << QStringLiteral("%1 (awaits %2)").arg(QLatin1String(r.fault), QLatin1String(r.awaits));
    if (!waiting.isEmpty())
        GTEST_SKIP() << "rows waiting for their fix, run with KV_PROOF_PENDING=1: "
                     << waiting.join(QStringLiteral("; ")).toStdString();
}

// Each kind's save with the company's server processes ended by another
// session, as a restarting server does: the save's box, a failed save and
// nothing written; the same save run again opens the connections again and
// saves whole.
TEST_P(DocumentBooksProof, EachSaveWithTheConnectionGoneFailsWholeAndRunsAgain)
{
    if (!yr().isServer())
        GTEST_SKIP() << "an embedded file has no connection to lose, and no probe fails its reads";
    // A connection of its own, apart from those the saves use. It does the cutting and the
    // counting, so it has to survive the cut.
    ConnectionPtr admin = Connection::openPostgres(st().server, yr().name(), false);
    // Several connections may share a database; each name is listed once, and a connection that is
    // not open is passed over.
    QStringList databases;
    for (const ConnectionPtr& cn : st().connections())
        if (cn && !databases.contains(cn->name()))
            databases << cn->name();
    // Ends the server processes of all other sessions on these databases and spares only its own,
    // as the condition on pg_backend_pid() shows. The 5000 lets the server wait up to five seconds
    // for each process to go, so the save does not start on a connection that is still half alive.
    const auto cut = [&] {
        for (const QString& db : databases)
            admin->value(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE "
                                        "datname = ? AND pid <> pg_backend_pid()"),
                         {db});
    };
    // Counted through admin, as the other connections are dead right after a failed save. Using
    // them would also open them again ahead of the second run, whose message about that is
    // expected.
    const auto counts = [&] {
        QStringList out;
        for (const char* t :
             {"SP", "SPDet", "SPTerm", "SF1", "SF2", "PrdEnt", "PrdEntDet", "File1", "File2", "AgA1", "OpStk"})
            out << QStringLiteral("%1=%2")
                       .arg(QLatin1String(t))
                       .arg(admin->value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toLongLong());
        return out.join(u' ').toStdString();
    };
    // Each row cuts the connections once, just before its save call.
    bool pending = false;
    // Called by each row just before its save. It cuts once and then clears pending, so the same
    // row run a second time goes through with its connections left alone.
    const std::function<void()> ready = [&] {
        if (pending)
            cut();
        pending = false;
    };
    const QList<Spec> three{{QStringLiteral("B1"), 3}};
    const auto sale = [&](int kind) {
        SalesSave::Input in = bill(lineSpecs(three), kind);
        in.header.docDate = QDate(2026, 5, 20);
        // Placed after the input is built, so that the save itself is the first to meet the dead
        // connections.
        ready();
        return SalesSave::SaveSalesDoc(st(), in).saved();
    };
    const auto standardBill = [&] {
        namespace SB = SalesBillDoc;
        SB::Bill b;
        b.variant = SB::Variant::OneGodown;
        b.taxPos = SB::TaxInLines;
        b.docPref = QStringLiteral("SB");
        b.docNo = QStringLiteral("1");
        b.docDate = QDate(2026, 5, 20);
        b.partyId = rama;
        b.dueDays = QStringLiteral("15");
        b.gdnId = 1;
        b.costId = 1;
        b.freightType = QStringLiteral("Paid");
        TradeLine l;
        l.sr = 1;
        l.productId = 102LL;
        l.unitId = kBox;
        l.rate = 50.0;
        EXPECT_TRUE(SB::TakeQty(l, 2, b.variant, b.taxPos));
        b.lines = {l};
        // The totals are worked out before the cut, since CalNet is given the same session as the
        // save and the test is about the save alone.
        b.totals = SB::CalNet(st(), b.lines, b.footer, TradeFooter::None, b.variant, b.taxPos);
        b.footer = b.totals.fields;
        ready();
        return SB::Save(st(), b).saved();
    };
    const auto challan = [&](int kind) {
        ChallanDoc::Input in;
        in.header.docId = kind;
        in.header.docPref = QStringLiteral("DC");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 5, 20);
        in.header.dueDate = in.header.docDate;
        in.header.partyId = rama;
        in.header.gdnId = 1;
        in.header.costId = 1;
        TradeLine c = tradeLine(1, {QStringLiteral("B1"), 3});
        // The pharmacy challan names its batch by id. The general one keeps no batches, so its
        // line is turned into product 102 without one.
        if (kind == ChallanDoc::KindPharma) {
            c.prdEntId = b1;
        } else {
            c.productId = 102;
            c.batch = QString();
            c.batchControl = false;
        }
        in.lines = {c};
        in.footer.net = c.totAmount.value_or(0);
        ready();
        return ChallanDoc::SaveDoc(st(), in).saved();
    };
    const auto transfer = [&] {
        TransferSave::Input in;
        in.header.docPref = QStringLiteral("GT");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 5, 20);
        in.header.from = {1, 1};
        in.header.to = {2, 2};
        in.lines << ParacetamolTransferLine(b1, QStringLiteral("B1"), 3);
        ready();
        return TransferSave::Save(st(), in).saved();
    };
    const auto quotation = [&] {
        QuotationDoc::Quotation q;
        q.docPref = QStringLiteral("Q");
        q.docNo = QStringLiteral("1");
        q.docDate = QDate(2026, 5, 20);
        q.partyId = rama;
        QuotationDoc::Line l;
        l.prdId = 101;
        l.code = QStringLiteral("PCM");
        l.name = QStringLiteral("PARACETAMOL 500");
        l.qty = 3;
        l.unitId = 2;
        l.unit = QStringLiteral("Stp");
        // The amount is given and not worked out here: 3 at 12.5 is 37.5.
        l.rate = 12.5;
        l.amount = 37.5;
        q.lines = {l};
        ready();
        return QuotationDoc::Save(st(), q).saved();
    };
    // The counter's slip is made once; the same slip is billed again.
    std::optional<CounterBill::Input> slipBill;
    const auto counterBill = [&] {
        // The second run bills the slip of the first. Making another would not show that a slip
        // whose bill failed can still be billed.
        if (slipBill)
            return CounterBill::Finalise(st(), *slipBill).saved();
        const QDate day(2026, 5, 20);
        const CounterSlips::MadeSlip slip =
            CounterSlips::MakeSlip(st(), day, {QStringLiteral("ASHA"), QStringLiteral("DR RAO"), {}, {}, {}, {}},
                                   CounterSlips::CustomerNo(*st().gcnDatWk, day));
        CounterSlips::Line l;
        l.salCntId = slip.salCntId;
        l.prdId = 101;
        l.prdEntId = b1;
        l.batchNo = QStringLiteral("B1");
        l.expDate = QStringLiteral("31/Mar/2028");
        l.unitId = 2;
        l.qty = 3;
        l.rate = l.mrpRate = l.basMrp = 12;
        l.noCtrl = QStringLiteral("1");
        CounterSlips::SaveLine(st(), l);
        CounterBill::Input in;
        in.date = day;
        in.salCntId = slip.salCntId;
        in.lines = CounterSlips::SlipLines(*st().gcnDatWk, slip.salCntId);
        for (int i = 0; i < in.lines.size(); ++i)
            in.lines[i].srNo = i + 1;
        in.patName = QStringLiteral("ASHA");
        in.drName = QStringLiteral("DR RAO");
        // Stored before the cut, so the second run has the input even though the first save fails.
        // The slip and its line are written earlier too, while the connections still work.
        slipBill = in;
        ready();
        return CounterBill::Finalise(st(), in).saved();
    };
    struct Row {
        const char* kind;
        std::function<bool()> save;  // none: not driven here, and why
        // The title of the box expected for the failed save; a row states its own only where it
        // differs.
        QString title = QStringLiteral("Informative message");
    };
    const Row rows[] = {
        {"wholesale bill 93", [&] { return sale(93); }},
        {"challan 95 of the sales save", [&] { return sale(95); }},
        {"standard bill", standardBill},
        {"challan 95", [&] { return challan(ChallanDoc::KindPharma); }},
        {"challan 10", [&] { return challan(ChallanDoc::KindGeneral); }},
        {"sales return 96",
         [&] {
             // Comes before returnDoc() as a whole. That is possible because with id 0 it does not
             // call LoadDoc, which would otherwise be the first to fail.
             ready();
             return returnDoc(RD::KindSalesReturn, 0, three, 1).saved();
         }},
        {"purchase return 97",
         [&] {
             ready();
             return returnDoc(RD::KindPurchaseReturn, 0, three, 1).saved();
         }},
        {"batch shortage", [&] { return adjust(SA::ShortBatch, 0, three, 1, ready).saved(); }},
        {"batch excess", [&] { return adjust(SA::ExcsBatch, 0, three, 1, ready).saved(); }},
        {"shortage", [&] { return adjust(SA::ShortPlain, 0, three, 1, ready).saved(); }},
        {"excess", [&] { return adjust(SA::ExcsPlain, 0, three, 1, ready).saved(); }},
        // The transfer's check shows its own box for a failed read and refuses the save.
        {"transfer", transfer, QStringLiteral("Information Message")},
        {"counter bill", counterBill},
        {"quotation", quotation},
        {"purchase 92",
         [&] {
             PurchaseSave::Input in = doc({PurSpec{}});
             ready();
             return PurchaseSave::SavePurDoc(st(), in).saved();
         }},
        {"opening stock",
         [&] {
             // Under cost centre 1, that of the fixture's own opening stock, and as a new batch
             // O1.
             OpeningStockSave::Input in;
             in.gdnId = 1;
             in.costId = 1;
             OpStkLines::Line l;
             l.prdId = 101;
             l.batchNo = QStringLiteral("O1");
             l.expiry = QStringLiteral("31/Mar/2028");
             l.qty = 3;
             l.unitId = 2;
             l.rate = l.rate1 = 5;
             l.rate2 = 6;
             l.mrp = 30;
             in.lines = {l};
             ready();
             return OpeningStockSave::SaveOpeningStock(st(), in).saved();
         }},
    };
    for (const Row& r : rows) {
        if (!r.save)
            continue;
        SCOPED_TRACE(r.kind);
        // Taken before the cut; both the failed and the repeated save are measured against it.
        const std::string before = counts();
        pending = true;
        rec.clear();
        // Starts as true, so if the save throws and never assigns it, the check for a failed save
        // does not pass by accident.
        bool saved = true;
        EXPECT_NO_THROW(saved = r.save());
        // A flag still set would mean that the row never called ready and its save ran without a
        // cut, so the row would prove nothing.
        ASSERT_FALSE(pending);
        EXPECT_FALSE(saved);
        // One failure must give one box. The assertion is fatal because the next line reads the
        // first entry.
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(u'|').toStdString();
        EXPECT_EQ(rec.boxes[0].title, r.title);
        // No row more in any of the counted tables: the failed save has left no part of the
        // document.
        EXPECT_EQ(counts(), before);

        // Cleared again, so the texts counted below belong to the second run only.
        rec.clear();
        EXPECT_TRUE(r.save()) << rec.texts().join(u'|').toStdString();
        // Said once for the whole save, even though the cut may have ended several connections.
        EXPECT_EQ(rec.texts().count(MsgConnectionReopened), 1) << rec.texts().join(u'|').toStdString();
        // A save that reports success must also have written rows.
        EXPECT_NE(counts(), before);
        books("saved again");
        clearDocuments();
    }
}

// The tests above run only through this instantiation, once for each backend. The conditions on
// isServer() inside them mark what applies to one of the two.
INSTANTIATE_BOTH_BACKENDS(DocumentBooksProof);
