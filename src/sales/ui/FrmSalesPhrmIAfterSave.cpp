// The sales window after the save's commit: the steps that need the
// committed bill, then an empty window for the next one.
#include "accounts/ui/FrmBilAdjDoc.h"
#include "core/LibFun01.h"
#include "core/ui/LibProc01.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/SalesUiSteps.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace SalesDoc;

bool FrmSalesPhrmI::AfterCommit(const SalesAfterSave::Saved& saved)
{
    blnSaved = false;
    SalesAfterSave::Steps steps;
    steps.billWise = showBillWise ? showBillWise : [this](const BillWise::BillDoc& doc, const QString& operation) {
        FrmBilAdjDoc dlg(m_st, this);
        dlg.PopGrid({*m_st.gcnMst, *m_st.gcnYear, doc, operation});
        dlg.exec();
    };
    steps.savePatient = [this, &saved] {
        state.PatSPId = saved.spId;
        SavePatInfo();
    };
    steps.saveReturn = SaveRFS;
    const SalesAfterSave::Sms sms{settings.blnSMS, settings.intSSID, settings.intSchPeriodHH, settings.intSchPeriodMM,
                                  settings.strSMSMatter};
    SalesAfterSave::Result r;
    if (!SalesUi::step(QStringLiteral("Saving "), [&] { r = SalesAfterSave::Run(m_st, saved, sms, steps); }))
        return false;
    if (!r.smsMessage.isEmpty())
        lblMsg->setText(r.smsMessage);
    savedTotals = {LibFun01::Val(LblCustSaving->text()), LibFun01::Val(lblDispTotMRP->text()),
                   LibFun01::Val(LblNet->text())};
    blnSaved = r.saved;
    strLastCity = cmbCity->currentText().trimmed();

    m_busy = true;
    LibProc01::ClearDisableCtrls(this);
    LibProc01::ClearCtrls(this);
    setLines({});
    SetDocDefaults();
    m_lookedNo.clear();
    m_busy = false;
    TxtDocPrefix->setEnabled(true);
    TxtDocPrefix->setFocus();
    m_st.glngOpenSpId = 0;
    return true;
}
