// The save of a sales bill of the older design, as the standard bill and the
// pharmacy bill both write it: its number, the challan it is made from tested
// again, the header and the stock journal's header; at its end the party's
// open item, the voucher's and stock journal's links and the commit. Each
// bill's writer adds its header row, lines and voucher.
#pragma once

#include "accounts/BillWise.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "sales/SalesBillHead.h"
#include "trade/DocWriter.h"

#include <functional>

namespace SalesBillHeads {

template <class Bill>
struct SaveInput {
    const Bill& header;
    std::function<void(Probe)> probe;
};

template <class Bill>
class BillWriter : protected DocWriter<SaveInput<Bill>, Result> {
    using Base = DocWriter<SaveInput<Bill>, Result>;

protected:
    using Base::Base;
    using Base::h;
    using Base::r;
    using Base::st;
    using Base::yr;

    // Under the year's write lock, so that two workstations saving at once
    // take the number, the ids and the challan one after the other: the bill
    // numbered, its header written by `header` and its stock journal's
    // header; false, rolled back, when its challan was billed meanwhile
    // (Refused) or the edited bill was deleted (Deleted).
    template <class WriteHeader>
    bool begin(Transaction& tr, int docId, long long (*billOfChallan)(AppState&, long long, long long),
               WriteHeader header, const QString& step)
    {
        this->takeNumber(docId, static_cast<long long>(LibFun01::Val(h.docNo)), step);
        // Leaving the challan's field was not enough when another
        // workstation billed it meanwhile.
        if (h.dcSpId > 0 && billOfChallan(st, h.dcSpId, r.spId) > 0) {
            tr.rollback();
            r.status = Status::Refused;
            return false;
        }
        if (!this->headerWritten(tr, Probe::Numbered, Probe::HeaderWritten, header))
            return false;
        this->writeStockHeader(step, r.docNo);
        return true;
    }

    // The header row both bills write alike: of the kind and date in the
    // cost centre, the party's account (under grp1Id) debited and sales
    // credited, the references, the footer's boxes (the tax only withTax, the
    // free goods only with freeGoods) and rounding, the narration, voucher,
    // stock choice and challan, the issue and removal times 00:00, no vehicle
    // and the dispatch's carrier as the transporter.
    TradeRecords::Header headerRow(int docId, long long grp1Id, bool withTax, bool freeGoods)
    {
        const auto money = [](double v) { return LibFun01::RoundAmount(v, 2); };
        const TradeFooter::Fields& f = h.totals.fields;
        TradeRecords::Header row = TradeRecords::HeaderOf(st);
        row.costId = h.costId;
        row.docId = docId;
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
        d.rate = LibFun01::Val(l.rate);
        d.disc1Rate = LibFun01::Val(l.discRate);
        d.disc1Val = LibFun01::RoundAmount(LibFun01::Val(l.discVal), 2);
        return d;
    }

    // The party's (partyAct's) open item of the rounded net, the voucher's
    // and the stock journal's links, then the commit.
    void finish(Transaction& tr, int docId, long long partyAct, int linkModule)
    {
        BillWise::WriteTradeItems(st, yr,
                                  BillWise::TradeItem(st, partyAct,
                                                      {docId, h.docPref, r.docNo, h.docDate, h.dueDate(),
                                                       r.links.file1Id, LibFun01::RoundAmount(h.totals.roundedNet, 2)},
                                                      false),
                                  h.newDoc ? 0 : h.loadedActId);
        TradeDoc::WriteLink(st, yr, r.links.vchLinkId, {r.spId, h.docDate, h.docDate, 1, r.links.file1Id, linkModule});
        TradeDoc::WriteLink(st, yr, r.links.stkLinkId, {r.spId, h.docDate, h.docDate, 2, r.links.sf1Id, linkModule});
        this->commitSaved(tr, Probe::BeforeCommit);
    }
};

// The bill's save by Writer after its check, under the save policy: a
// challan billed meanwhile refuses it with the refused box; saved, the bill
// stands as stored (TakeSaved).
template <class Writer, class Bill>
Result Save(AppState& st, Bill& b, const CheckResult& check, const std::function<void(Probe)>& probe,
            const QString& step, const QString& msgDeleted, const Msg::Box& refused, double amountInWords)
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
    TakeSaved(st, b, w, b.partyAct(), amountInWords);
    return w;
}

}  // namespace SalesBillHeads
