// The sales window after the save's commit: the steps that need the
// committed bill, then an empty window for the next one.
#include "accounts/ui/FrmBilAdjDoc.h"
#include "core/LibFun01.h"
#include "core/ui/LibProc01.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "core/ui/DocSteps.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace SalesDoc;

// Called while the window still shows the saved bill, because AfterCommit empties the boxes read
// here. The ids come from the caller, while the number, dates and totals come from the window, so
// SaveFollowUps writes the used number into TxtDocNo first.
SalesAfterSave::Saved FrmSalesPhrmI::SavedBill(long long spId, long long file1Id, bool newDoc, long long partyActId,
                                               long long loadedPartyId) const
{
    SalesAfterSave::Saved s;
    s.spId = spId;
    s.docId = intLocalDocId;
    s.newDoc = newDoc;
    s.partyActId = partyActId;
    s.loadedPartyId = loadedPartyId;
    s.file1Id = file1Id;
    s.prefix = TxtDocPrefix->text();
    s.docNo = TxtDocNo->text();
    s.docDate = DTPDate->date();
    s.dueDate = DTPDueDate->date();
    s.roundedNet = LibFun01::RoundAmount(state.totals.roundedNet, 2);
    s.netText = LibFun01::FormatAmount(state.totals.net);
    s.cash = pubSalCash == 1;
    s.smsPartyId = state.ids.partyId;
    s.listPartyId = CmbParty->currentIndex() >= 0 ? CmbParty->currentData().toLongLong() : 0;
    s.partyName = CmbParty->currentText();
    return s;
}

bool FrmSalesPhrmI::AfterCommit(const SalesAfterSave::Saved& saved)
{
    blnSaved = false;
    SalesAfterSave::Steps steps;
    // A showBillWise callback that has been set replaces the dialog. Otherwise the dialog runs
    // modally, so the later steps wait until it closes.
    steps.billWise = showBillWise ? showBillWise : [this](const BillWise::BillDoc& doc, const QString& operation) {
        FrmBilAdjDoc dlg(m_st, this);
        dlg.PopGrid({*m_st.gcnMst, *m_st.gcnYear, doc, operation});
        dlg.exec();
    };
    // SavePatInfo files the patient under state.PatSPId, so the committed bill's id has to be in
    // place before it is called.
    steps.savePatient = [this, &saved] {
        state.PatSPId = saved.spId;
        SavePatInfo();
    };
    const SalesAfterSave::Sms sms{settings.blnSMS, settings.intSSID, settings.intSchPeriodHH, settings.intSchPeriodMM,
                                  settings.strSMSMatter};
    SalesAfterSave::Result r;
    // Leaving here, before anything is cleared, keeps the bill on screen for keepSavedBill to turn
    // into an edit.
    if (!step(QStringLiteral("Saving "), [&] { r = SalesAfterSave::Run(m_st, saved, sms, steps); }))
        return false;
    if (!r.smsMessage.isEmpty())
        lblMsg->setText(r.smsMessage);
    blnSaved = r.saved;
    // The city has to be read before the clearing below.
    strLastCity = cmbCity->currentText().trimmed();

    m_busy = true;
    LibProc01::ClearDisableCtrls(this);
    clearDoc();
    SetDocDefaults();
    state.lookedNo.clear();
    m_busy = false;
    TxtDocPrefix->setEnabled(true);
    TxtDocPrefix->setFocus();
    return true;
}
