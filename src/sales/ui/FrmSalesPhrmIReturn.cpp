// The in-bill sales return of the sales window: its button and the copy of a
// loaded bill's return into the pending tables.
#include "core/LibFun01.h"
#include "sales/ui/FrmPhRFS.h"
#include "sales/ui/FrmSalesPhrmI.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ReturnCall FrmSalesPhrmI::returnCall()
{
    ReturnCall c;
    c.frmParent = this;
    c.LngSpIdTempPub = state.lngSpIdTemp;
    c.LngLinkIdPub = state.lngLinkId;
    c.billDate = DTPDate->date();
    c.partyName = CmbParty->currentText();
    c.partyId = state.ids.partyId;
    c.gdnId = state.ids.gdnId;
    c.costId = state.ids.costId;
    return c;
}

void FrmSalesPhrmI::cmdSalRtrn_Click()
{
    const ReturnBack b = FrmPhRFS::runForBill(m_st, returnCall(), this);
    state.lngSpIdTemp = b.LngSpIdTempPub;
    setReturnAmt(b.dblRtrnTotAmt);
    CalNet();
}

void FrmSalesPhrmI::wireReturn()
{
    connect(cmdSalRtrn, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdSalRtrn_Click, Qt::UniqueConnection);
    copyReturn = [this](long long linkId, long long spIdTemp) {
        ReturnCall c = returnCall();
        c.LngLinkIdPub = linkId;
        c.LngSpIdTempPub = spIdTemp;
        const ReturnBack b = FrmPhRFS::copyLinked(m_st, c);
        return ReturnCopy{b.LngSpIdTempPub, b.dblRtrnTotAmt};
    };
}
