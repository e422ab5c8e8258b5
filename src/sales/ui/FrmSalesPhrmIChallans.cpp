// The sales window's "Read D.C.": a wholesale bill takes its lines from the
// party's challans that no bill has taken yet, and moves only what it sells
// beyond them.
#include "core/LibFun01.h"
#include "masters/ui/FrmMultiDocSrch.h"
#include "sales/ChallanInvoice.h"
#include "sales/SalesFooter.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "core/ui/DocSteps.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace SalesDoc;

void FrmSalesPhrmI::wireChallans()
{
    connect(CmdDC, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdDC_Click, Qt::UniqueConnection);
}

void FrmSalesPhrmI::CmdDC_Click()
{
    const long long partyId = state.ids.partyId;
    if (partyId == 0) {
        DocSteps::info(ChallanInvoice::MsgSelectParty, ChallanInvoice::TitleSelectParty);
        if (CmbParty->isEnabled() && CmbParty->isVisible())
            CmbParty->setFocus();
        return;
    }
    QList<long long> chosen;
    if (chooseChallans) {
        chosen = chooseChallans(partyId, DTPDate->date());
    } else {
        FrmMultiDocSrch dlg(m_st, KindChallan, this);
        dlg.lngPrtyId = partyId;
        dlg.SalDate = DTPDate->date();
        if (dlg.execIfAny())
            chosen = dlg.chosen;
    }
    // Pressed by Enter, the button leads on to the next field whatever was
    // read: Enter again would only offer the challans once more.
    if (CmdDC->hasFocus())
        focusNextChild();
    if (chosen.isEmpty())
        return;

    // The lines now come from challans: the header's own challan link goes.
    state.ids.linkDocId = 0;
    LblGross->clear();
    state.blnFromDC = true;
    ChallanInvoice::Bill b;
    b.partyId = partyId;
    b.billDate = DTPDate->date();
    b.gdnId = int(state.ids.gdnId);
    b.taxInFooter = settings.iTaxPos == 1;
    b.taxOnWhat = settings.iMRPRate;
    b.decRate = settings.intDecRate;
    QList<SalesLine> lines = ChallanInvoice::ReadChallans(m_st, chosen, b);
    lines.append(EmptyLine(int(lines.size()) + 1));
    setLines(std::move(lines));
    intFtrEdit = SalesFooter::None;
    CalNet();
    // The challans moved their own goods; the bill moves what goes beyond
    // them, so the stock choice stays off.
    ChkUpStk->setChecked(false);
    ChkUpStk->setEnabled(false);
}

void FrmSalesPhrmI::ValidateDcNo()
{
    long long spId = 0;
    step(QStringLiteral("Validating "),
         [&] { spId = ChallanInvoice::ChallanByNumber(m_st, TxtDcNo->text(), DTPDate->date()); });
    state.ids.linkDocId = spId > 0 ? spId : 0;
    ChkUpStk->setEnabled(!state.blnFromDC);
}
