// The in-bill sales return of the sales window: its button and the copy of a
// loaded bill's return into the pending tables.
#include "core/LibFun01.h"
#include "printing/ReportFormulas.h"
#include "printing/ReportRequest.h"
#include "core/ui/DocSteps.h"
#include "sales/ui/FrmPhRFS.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Gathers the open bill as the return dialog takes it. The button uses it as it stands, while
// copyReturn overwrites the two ids with those it is given.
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
    // The id handed back replaces the old one, so the next returnCall carries it into the dialog
    // again.
    state.lngSpIdTemp = b.LngSpIdTempPub;
    // The amount is put in before CalNet, so the run already has the new return figure.
    setReturnAmt(b.dblRtrnTotAmt);
    CalNet();
}

void FrmSalesPhrmI::cmdSalesRtnRpt_Click()
{
    ReportRequest Cr(m_st);
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setReportFileName(QStringLiteral("\\RptPhSalReturnNew.rpt"));
    Cr.setSelectionFormula(QString());
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    ReportFormulas::setCompany(Cr, m_st, 1);
    Cr.setFormula(6, QStringLiteral("CompPhone1= '") + m_st.gstrCompPhone + QLatin1Char('\''));
    Cr.setFormula(7, QStringLiteral("RptTitle = 'Area Wise  Report - from ") +
                         DTPDate->date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\''));
    // Slots 0 and 1 are pointed at the year's database, slots 2 to 4 at the master database.
    for (int slot = 0; slot < 5; ++slot)
        Cr.setDataFile(slot, slot < 2 ? m_st.gstrYearDb : m_st.gstrMstDb);
    try {
        // A ReportError ends here as a message with its description and number; other exceptions
        // pass on to the caller.
        Cr.run();
    } catch (const ReportError& e) {
        DocSteps::info(QStringLiteral("cmdsalesRtnRpt") + e.description() + QString::number(e.number()),
                       QStringLiteral("Information Message"));
    }
}

// Connects the two buttons and sets copyReturn. Calling it again does no harm: UniqueConnection
// refuses a second connection to the same member function, so one click still runs its step once.
void FrmSalesPhrmI::wireReturn()
{
    connect(cmdSalRtrn, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdSalRtrn_Click, Qt::UniqueConnection);
    connect(cmdSalesRtnRpt, &QPushButton::clicked, this, &FrmSalesPhrmI::cmdSalesRtnRpt_Click, Qt::UniqueConnection);
    // The ids come as arguments and the results go back to the caller. Nothing is written to state
    // here, unlike in cmdSalRtrn_Click, so the caller must keep the new id and amount itself.
    copyReturn = [this](long long linkId, long long spIdTemp) {
        ReturnCall c = returnCall();
        c.LngLinkIdPub = linkId;
        c.LngSpIdTempPub = spIdTemp;
        const ReturnBack b = FrmPhRFS::copyLinked(m_st, c);
        return ReturnCopy{b.LngSpIdTempPub, b.dblRtrnTotAmt};
    };
}
