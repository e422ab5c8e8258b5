// What the writer of a trade document's save holds: the company, the input
// and the result it fills, the year's connection with the save's keys, and
// the batched rows of the lines, the stock journal and the batch movements.
// A save whose input has no trade header (counter, quotation, the return
// posted with a bill) writes through DocRowsWriter alone.
#pragma once

#include "core/AppState.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "trade/DocRows.h"
#include "core/RowBatch.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <algorithm>
#include <type_traits>
#include <utility>

// The rows of any trade document's save: the year's connection with the
// save's keys, and the batched rows of the lines, the stock journal and the
// batch movements.
class DocRowsWriter {
protected:
    DocRowsWriter(AppState& st, const QString& step)
        : st(st), yr(*st.gcnYear), keys(yr, step), m_details(yr, QStringLiteral("SPDet"), step),
          m_stock(yr, QStringLiteral("SF2"), step), m_batches(yr, QStringLiteral("PrdEntDet"), step)
    {
    }

    // What a new document's save writes besides its header.
    struct Takes {
        bool lines = true;
        bool stock = true;        // stock journal
        bool batches = false;     // batch movements
        bool newBatches = false;  // batch rows of its own
        bool voucher = false;
        bool item = false;  // the party's open item
        bool links = true;
        bool stockOnly = false;  // its lines kept in the stock journal alone
    };
    // The keys that save takes besides its header's, read in one statement as it is numbered: a
    // new document deletes none of these tables' rows before it takes its
    // keys, so each is what reading it at its first use would give.
    static SaveKeys::TableKeys NewDocKeys(const Takes& t)
    {
        SaveKeys::TableKeys k;
        const auto add = [&k](bool on, const char* table, const char* key) {
            if (on)
                k.append({QString::fromLatin1(table), QString::fromLatin1(key)});
        };
        add(t.stock, "SF1", "SF1Id");
        add(t.lines && !t.stockOnly, "SPDet", "SPDetId");
        add(t.lines && t.stock, "SF2", "SF2Id");
        add(t.newBatches, "PrdEnt", "PrdEntId");
        add(t.lines && t.batches, "PrdEntDet", "PrdEntDetId");
        add(t.voucher, "File1", "File1Id");
        add(t.voucher, "File2", "File2Id");
        add(t.item, "AgA1", "AgA1Id");
        add(t.links, "MdlsDefM", "MdlDefMId");
        return k;
    }
    // Whether any of the lines keeps batches.
    template <class Lines>
    static bool AnyBatchLine(const Lines& lines)
    {
        return std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.keepsBatches(); });
    }

    // The rows still gathered, written.
    void flushRows()
    {
        m_details.flush();
        m_stock.flush();
        m_batches.flush();
    }

    AppState& st;
    Connection& yr;
    SaveKeys keys;
    RowBatch m_details, m_stock, m_batches;
};

template <class Input, class Result>
class DocWriter : protected DocRowsWriter {
protected:
    using Header = std::remove_cvref_t<decltype(std::declval<const Input&>().header)>;

    DocWriter(AppState& st, const Input& in, Result& r, const QString& step)
        : DocRowsWriter(st, step), in(in), h(in.header), r(r)
    {
    }

    // The document's id, number and links as its save starts, under the
    // write lock: an edited one keeps its own; a new one takes the shown
    // number while its series has it free (else the next) and a new id.
    // A result that keeps the number as text keeps an edited one as typed.
    // A new one reads the keys of all it writes (t) at once.
    void takeNumber(int docId, long long shownNo, const Takes& t)
    {
        constexpr bool asText = std::is_same_v<decltype(r.docNo), QString>;
        r.spId = h.spId;
        if constexpr (asText)
            r.docNo = h.docNo;
        else
            r.docNo = shownNo;
        r.links = newDoc() ? decltype(r.links){} : h.links;
        if (!newDoc())
            return;
        const long long no =
            DocNo::FreeDocNo(yr, {DocNo::DocTable::SP, st.gintNewId, st.gintOldId, h.docPref, docId}, shownNo);
        if constexpr (asText)
            r.docNo = QString::number(no);
        else
            r.docNo = no;
        keys.readAll(SaveKeys::TableKeys{{QStringLiteral("SP"), QStringLiteral("SPId")}} + NewDocKeys(t));
        r.spId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
    }
    // A new document's voucher key, taken before its header is written so
    // that the header carries it and the voucher goes in under it (fresh).
    void takeVoucherKey()
    {
        if (!newDoc() || r.links.file1Id > 0)
            return;
        r.links.file1Id = keys.take(QStringLiteral("File1"), QStringLiteral("File1Id"));
        m_freshVoucher = true;
    }
    // The keys of the lines, stock lines and batch movements, read at once.
    void readLineKeys()
    {
        keys.readAll({{QStringLiteral("SPDet"), QStringLiteral("SPDetId")},
                      {QStringLiteral("SF2"), QStringLiteral("SF2Id")},
                      {QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")}});
    }
    // The header says a new document by newDoc, or (the sales window's) by addMode.
    bool newDoc() const
    {
        if constexpr (requires { h.addMode; })
            return h.addMode;
        else
            return h.newDoc;
    }

    // The header written by `write` between the tests' hooks of the numbered
    // and the written document; false (rolled back, Deleted) when another
    // workstation deleted the edited one.
    template <class Step, class Write>
    bool headerWritten(Transaction& tr, Step numbered, Step written, Write write)
    {
        probe(numbered);
        if (!write()) {
            tr.rollback();
            r.status = decltype(r.status)::Deleted;
            return false;
        }
        probe(written);
        return true;
    }

    // The tests' hook at a step of the save.
    template <class Step>
    void probe(Step s) const
    {
        if (in.probe)
            in.probe(s);
    }
    // The header row written: a new document's under its prefix and number,
    // an edited one's over its row; false when another workstation deleted it.
    bool writeHeader(TradeRecords::Header& row, bool newDoc, long long docNo)
    {
        row.spId = r.spId;
        if (!newDoc)
            return TradeRecords::Update(yr, QStringLiteral("SP"), row);
        row.docPref = h.docPref;
        row.docNo = docNo;
        TradeRecords::Insert(yr, QStringLiteral("SP"), row);
        return true;
    }
    // The stock journal's header of the document written, its id kept in the
    // links; a document that moves no stock drops the one it had.
    void writeStockHeader(const QString& step, long long docNo)
    {
        if (h.dontUpdateStock) {
            if (r.links.sf1Id > 0)
                yr.execute(QStringLiteral("Delete from SF1 where SF1Id = ?"), {r.links.sf1Id}, step);
            return;
        }
        TradeRecords::StockHeader s = TradeRecords::StockHeaderOf(st, h.docId, h.docDate, h.partyId, h.gdnId, h.costId);
        s.sf1Id = r.links.sf1Id;
        r.links.sf1Id = TradeRecords::WriteStockHeader(yr, keys, s, h.docPref, docNo);
    }
    // An edited document's lines, stock lines and (batchMoves) batch
    // movements go; the rewritten ones take ids above the ones they replace.
    void dropLines(bool batchMoves, const QString& step)
    {
        readLineKeys();
        yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, step);
        if (batchMoves)
            yr.execute(QStringLiteral("Delete from PrdEntDet where SPId = ?"), {r.spId}, step);
        if (h.links.sf1Id > 0)
            yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {h.links.sf1Id}, step);
    }

    // The header row of a document kept against a party: stamped for this
    // workstation, of the kind and date, in the godown and cost centre, the
    // party posted under its group against the other side (grp2Id, act2Id),
    // the due days counted from the date, and no salesman.
    TradeRecords::Header partyHeader(int docId, long long grp2Id, long long act2Id, const QString& step)
    {
        TradeRecords::Header row = TradeRecords::HeaderOf(st);
        row.sManId = 0;
        row.gdnId = h.gdnId;
        row.costId = h.costId;
        row.docId = docId;
        row.docDate = h.docDate;
        row.grp1Id = partyGroup(h.partyId, step);
        row.act1Id = h.partyId;
        row.grp2Id = grp2Id;
        row.act2Id = act2Id;
        row.dueDays = QString::number(h.docDate.daysTo(h.dueDate));
        return row;
    }

    // An account's group read for the header, kept for the voucher.
    long long partyGroup(long long actId, const QString& step)
    {
        m_partyRead = MdlMisc::ReadAccountGroup(*st.gcnMst, actId, step);
        m_partyActId = actId;
        m_partyGrpId = m_partyRead.grpId;
        return m_partyGrpId;
    }

    // A line's row begun under its next id: the document, the line's number,
    // product, billed and free quantity and unit, both in the first unit (to
    // 2 places), its godown, and no retail code or extensions.
    TradeRecords::Line lineRow(const TradeLine& c, double free, const DocRows::Base& base, long long gdnId)
    {
        TradeRecords::Line d;
        d.spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        d.spId = r.spId;
        d.srNo = static_cast<int>(c.sr.value_or(0));
        d.prdId = c.prdId();
        d.qty = c.qty.value_or(0);
        d.unitId = c.unitId.value_or(0);
        d.prdExt3 = QString();
        d.prdExt4 = QString();
        d.retlCode = QString();
        d.qty1 = free;
        d.qty2 = 0.0;
        d.qty3 = 0.0;
        d.spDetExt = QString();
        d.basQty = LibFun01::FormatAmount(base.qty).toDouble();
        d.basRate = LibFun01::FormatAmount(base.rate).toDouble();
        d.pGdnId = gdnId;
        return d;
    }
    // The line's row and its stock journal row added under its next id,
    // moving billed and free together (the free column kept when keepFree);
    // the stock row's id.
    long long addLineRows(const TradeRecords::Line& d, bool keepFree)
    {
        m_details.add(TradeRecords::RowOf(d));
        return addStockRow(d, TradeRecords::Value(d.qty) + TradeRecords::Value(d.qty1), keepFree);
    }
    // The stock journal row of the line's row under its next id, moving qty
    // (the free column kept when keepFree); its id.
    long long addStockRow(const TradeRecords::Line& d, double qty, bool keepFree = true)
    {
        const long long sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
        TradeRecords::StockLine s = TradeRecords::StockLineOf(d, sf2Id, r.links.sf1Id);
        s.qty = qty;
        if (!keepFree)
            s.qty1.reset();
        m_stock.add(TradeRecords::RowOf(s));
        return sf2Id;
    }
    // A line's stock row beside the challans it came from: what it moves
    // beyond them, in the product's first unit (base).
    long long addBeyondRow(const TradeRecords::Line& d, int base, double basRate, double moves)
    {
        TradeRecords::Line s = d;
        s.unitId = base;
        s.basQty = moves;
        s.basRate = basRate;
        s.rate = basRate;
        s.qty1 = 0.0;
        return addStockRow(s, moves, false);
    }
    // Goods of a challan that the bill no longer sells, back into stock in
    // the product's first unit (base), with their batch's movement when they
    // kept one (prdEntId above 0); doc stamps that movement.
    void addBackRows(long long prdId, long long prdEntId, long long gdnId, double qty, int base,
                     const TradeRecords::MoveStamp& doc)
    {
        TradeRecords::Line d;
        d.srNo = 0;
        d.prdId = prdId;
        d.qty = qty;
        d.unitId = base;
        d.rate = 0.0;
        d.basQty = qty;
        d.basRate = 0.0;
        d.pGdnId = gdnId;
        d.qty1 = 0.0;
        const long long sf2Id = addStockRow(d, qty, false);
        if (prdEntId <= 0)
            return;
        TradeRecords::MoveStamp at = doc;
        at.gdnId = gdnId;
        m_batches.add(TradeRecords::RowOf(
            TradeRecords::BatchMoveOf(st, at, keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")),
                                      prdEntId, 0, sf2Id, {qty, 0.0, base, qty, 0.0, 0.0, 0.0, 0.0, 0.0, QString()})));
    }
    // The first unit of each of the lines' products, read into m_baseUnit;
    // a product this save has read already is not read again.
    template <class Lines>
    void readBaseUnits(const Lines& lines, const QString& step)
    {
        QVariantList prdIds;
        for (const auto& l : lines)
            if (!m_baseUnit.contains(l.prdId()) && !prdIds.contains(l.prdId()))
                prdIds << l.prdId();
        if (!prdIds.isEmpty())
            m_baseUnit.insert(DocRows::BaseUnits(*st.gcnMst, prdIds, step));
    }
    // The voucher's (d's) identity as the document's: kind docId, its id,
    // number and date, its voucher so far (fresh when its key was taken for
    // the header), the party and the cost centre; its keys are the save's.
    template <class Voucher>
    void putVoucherIdentity(Voucher& d, int docId)
    {
        d.keys = &keys;
        d.partyGroup = {m_partyActId, m_partyGrpId};
        d.docId = docId;
        d.spId = r.spId;
        d.file1Id = r.links.file1Id;
        d.fresh = m_freshVoucher;
        d.docPref = h.docPref;
        if constexpr (std::is_same_v<decltype(r.docNo), QString>)
            d.docNo = static_cast<long long>(LibFun01::Val(r.docNo));
        else
            d.docNo = r.docNo;
        d.docDate = h.docDate;
        d.partyId = h.partyId;
        d.costId = h.costId;
    }
    // The tests' last hook, then the commit: the document saved.
    template <class Step>
    void commitSaved(Transaction& tr, Step beforeCommit)
    {
        probe(beforeCommit);
        tr.commit();
        r.status = decltype(r.status)::Saved;
    }

    const Input& in;
    const Header& h;
    Result& r;
    QHash<long long, int> m_baseUnit;              // each product's first unit
    QHash<QString, long long> m_batch;             // batch ids by their key
    long long m_partyActId = 0, m_partyGrpId = 0;  // the party's group as the header read it
    bool m_freshVoucher = false;                   // the voucher's key taken for the header
    MdlMisc::AccountGroup m_partyRead;             // all the header read of the party's group
};
