// The save of a sales bill of the older design, as the standard bill and the
// pharmacy bill both write it: its number, the challan it is made from tested
// again, the header and the stock journal's header, the lines, the voucher,
// the party's open item, the voucher's and stock journal's links and the
// commit. Each bill's writer fills in its header row, lines and voucher.
#pragma once

#include "accounts/BillWise.h"
#include "accounts/DocVoucher.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "sales/ChallanCover.h"
#include "sales/SalesBillHead.h"
#include "trade/DocWriter.h"

#include <functional>

namespace SalesBillHeads {

template <class Bill>
struct SaveInput {
    const Bill& header;
    std::function<void(Probe)> probe;
};

// The writer of a bill of kind docId: run() is the save's order, the bill's
// writer fills in its header row, what goes before the lines (an edited
// bill's old rows), each line's rows and the voucher.
template <class Bill>
class BillWriter : protected DocWriter<SaveInput<Bill>, Result> {
    using Base = DocWriter<SaveInput<Bill>, Result>;
    using BillLine = typename decltype(Bill::lines)::value_type;
    using ChallanBilled = long long (*)(AppState&, long long challanId, long long exceptSpId);

public:
    // Under the year's write lock, so that two workstations saving at once
    // take the number, the ids and the challan one after the other. Rolled
    // back when the challan was billed meanwhile (Refused) or the edited
    // bill was deleted (Deleted).
    void run()
    {
        WriteTransaction tr(yr, m_step);
        this->takeNumber(m_docId, static_cast<long long>(LibFun01::Val(h.docNo)),
                         {.lines = !h.lines.isEmpty(),
                          .stock = !h.dontUpdateStock,
                          .batches = movesBatches(),
                          .voucher = true,
                          .item = true});
        // The header carries the new bill's voucher key; the voucher goes in under it.
        this->takeVoucherKey();
        // Leaving the challan's field was not enough when another
        // workstation billed it meanwhile.
        if (h.dcSpId > 0 && m_billOfChallan(st, h.dcSpId, r.spId) > 0) {
            tr.rollback();
            r.status = Status::Refused;
            return;
        }
        if (!this->headerWritten(tr, Probe::Numbered, Probe::HeaderWritten, [&] { return header(); }))
            return;
        this->writeStockHeader(m_step, r.docNo);
        beforeLines();
        if (h.dontUpdateStock)
            r.links.sf1Id = 0;
        this->readBaseUnits(h.lines, m_step);
        for (const BillLine& l : h.lines)
            writeLine(l);
        this->flushRows();
        this->probe(Probe::LinesWritten);
        voucher();
        BillWise::WriteTradeItems(st, yr,
                                  BillWise::TradeItem(st, h.partyAct(),
                                                      {m_docId, h.docPref, r.docNo, h.docDate, h.dueDate(),
                                                       r.links.file1Id, LibFun01::RoundAmount(h.totals.roundedNet, 2)},
                                                      false),
                                  h.newDoc ? 0 : h.loadedActId, &this->keys, &this->m_partyRead);
        TradeDoc::WriteLinks(st, yr,
                             {{&r.links.vchLinkId, {r.spId, h.docDate, h.docDate, 1, r.links.file1Id, m_linkModule}},
                              {&r.links.stkLinkId, {r.spId, h.docDate, h.docDate, 2, r.links.sf1Id, m_linkModule}}},
                             this->keys);
        this->commitSaved(tr, Probe::BeforeCommit);
    }

protected:
    BillWriter(AppState& st, const SaveInput<Bill>& in, Result& r, const QString& step, int docId,
               ChallanBilled billOfChallan, int linkModule)
        : Base(st, in, r, step), m_step(step), m_docId(docId), m_billOfChallan(billOfChallan), m_linkModule(linkModule)
    {
    }
    virtual ~BillWriter() = default;

    using Base::h;
    using Base::r;
    using Base::st;
    using Base::yr;

    // The header row written; false when the edited bill was deleted.
    virtual bool header() = 0;
    // After the stock journal's header, before the lines.
    virtual void beforeLines() = 0;
    virtual void writeLine(const BillLine& l) = 0;
    virtual void voucher() = 0;
    // Whether a new bill writes batch movements: their key is read with the others.
    virtual bool movesBatches() const { return false; }

    // The voucher of the bill: its kind, id, number and date, the party and
    // cost centre, the rounded net.
    DocVoucher::Doc voucherDoc()
    {
        DocVoucher::Doc d;
        this->putVoucherIdentity(d, m_docId);
        d.roundedNet = LibFun01::RoundAmount(h.totals.roundedNet, 2);
        return d;
    }

    // The header row both bills write alike: of the bill's kind and date in the
    // cost centre, the party's account (under grp1Id) debited and sales
    // credited, the references, the footer's boxes (the tax only withTax, the
    // free goods only with freeGoods) and rounding, the narration, voucher,
    // stock choice and challan, the issue and removal times 00:00, no vehicle
    // and the dispatch's carrier as the transporter.
    TradeRecords::Header headerRow(long long grp1Id, bool withTax, bool freeGoods)
    {
        const auto money = [](double v) { return LibFun01::RoundAmount(v, 2); };
        const TradeFooter::Fields& f = h.totals.fields;
        TradeRecords::Header row = TradeRecords::HeaderOf(st);
        row.costId = h.costId;
        row.docId = m_docId;
        row.docDate = h.docDate;
        TradeRecords::PutSaleSides(row, grp1Id, h.partyAct(), h.partyId);
        TradeRecords::PutReferences(row, h);
        row.discRate = f.discRate;
        row.discVal = money(f.discVal);
        row.sTaxRate = withTax ? f.taxRate : 0.0;
        row.sTaxVal = withTax ? money(f.taxVal) : 0.0;
        row.totRate = freeGoods ? f.fgRate : 0.0;
        row.totVal = freeGoods ? money(f.fgVal) : 0.0;
        row.addOthRate = f.aoRate;
        row.addOthVal = money(f.aoVal);
        row.lessOthRate = f.loRate;
        row.lessOthVal = money(f.loVal);
        row.linkId = 0;
        row.roundUp = money(h.totals.roundOff);
        row.issTime = QStringLiteral("00:00");
        row.remvTime = QStringLiteral("00:00");
        row.docRmk = h.narration;
        row.file1Id = r.links.file1Id;
        row.vehNo = QString();
        row.tptName = h.dispThrough;
        row.upStk = h.dontUpdateStock ? QStringLiteral("2") : QStringLiteral("1");
        row.dcgrn = h.dcSpId;
        return row;
    }

    // A line's row begun as lineRow begins it, with its rate and discount.
    TradeRecords::Line billLineRow(const TradeLine& l, double free, const DocRows::Base& base, long long gdnId)
    {
        TradeRecords::Line d = this->lineRow(l, free, base, gdnId);
        d.rate = l.rate.value_or(0);
        d.disc1Rate = l.discRate.value_or(0);
        d.disc1Val = LibFun01::RoundAmount(l.discVal.value_or(0), 2);
        return d;
    }

private:
    const QString m_step;
    const int m_docId;
    const ChallanBilled m_billOfChallan;
    const int m_linkModule;
};

// The bill's save by Writer after its check, under the save policy: a
// challan billed meanwhile refuses it with the refused box; saved, the bill
// stands as stored (TakeSaved). The check is a result or the reads that give
// it (run under the save's guard).
template <class Writer, class Bill, class Check>
Result Save(AppState& st, Bill& b, const Check& check, const std::function<void(Probe)>& probe, const QString& step,
            const QString& msgDeleted, const Msg::Box& refused)
{
    Result w;
    const auto box = [&step](const DbError& e) { return SaveFailureBox(step, e); };
    const SaveInput<Bill> in{b, probe};
    if (!SavePolicy::RunChecked<Result>(
            w, check, [&](Result& r) { Writer(st, in, r).run(); }, {box, box}, msgDeleted))
        return w;
    if (w.status == Status::Refused) {
        Msg::show(refused);
        return w;
    }
    TakeSaved(st, b, w, b.partyAct());
    return w;
}

}  // namespace SalesBillHeads
