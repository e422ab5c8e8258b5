// What the save input of a window on the frame takes from its number bar,
// header and footer boxes, whatever its kind's header and footer types.
#pragma once

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "trade/ui/TradeDocWindow.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <QLineEdit>

namespace SaveInputs {

// The number bar as it shows: the prefix, the number typed and the date.
template <class Header>
void takeNumber(Header& h, const DocWindow& w)
{
    h.docPref = w.TxtDocPrefix->text();
    h.docNo = w.TxtDocNo->text();
    h.docDate = w.DTPDate->date();
}

// The document's id, links and whether it is new (from the window's state),
// its number, dates, party and cost centre.
template <class Header, class State>
void takeHeader(Header& h, const State& state, const TradeDocWindow& w)
{
    h.newDoc = state.blnNewDoc;
    h.spId = state.lngTrnId;
    h.links = state.links;
    takeNumber(h, w);
    h.dueDate = w.DTPDueDate->date();
    h.partyId = state.ids.partyId;
    h.costId = state.ids.costId;
}

// The document a delete takes away: its number and dates as shown, its cost
// centre and godown (ids: the header's ids).
template <class Doc, class Ids>
void takeDeleted(Doc& d, const Ids& ids, const TradeDocWindow& w)
{
    d.docPref = w.TxtDocPrefix->text();
    d.docNo = static_cast<long long>(LibFun01::Val(w.TxtDocNo->text()));
    d.docDate = w.DTPDate->date();
    d.dueDate = w.DTPDueDate->date();
    d.costId = static_cast<decltype(d.costId)>(ids.costId);
    d.gdnId = static_cast<decltype(d.gdnId)>(ids.gdnId);
}

// The ten boxes as they show; without free goods their two boxes give 0.
template <class Footer>
void takeFooterBoxes(Footer& s, const TradeFooterBoxes& b, bool freeGoods = true)
{
    const TradeFooter::Fields f = b.footerFields();
    s.discRate = f.discRate;
    s.discVal = f.discVal;
    s.sTaxRate = f.taxRate;
    s.sTaxVal = f.taxVal;
    s.aoRate = f.aoRate;
    s.aoVal = f.aoVal;
    s.loRate = f.loRate;
    s.loVal = f.loVal;
    s.fgRate = freeGoods ? f.fgRate : 0.0;
    s.fgVal = freeGoods ? f.fgVal : 0.0;
}

// The ten boxes and the tax type.
template <class Footer>
void takeFooter(Footer& s, const TradeFooterBoxes& b, bool freeGoods = true)
{
    takeFooterBoxes(s, b, freeGoods);
    s.sTaxType = b.footerTaxType();
}

}  // namespace SaveInputs
