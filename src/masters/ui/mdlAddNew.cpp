#include "masters/ui/mdlAddNew.h"

#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/ui/MDIPharma.h"
#include "masters/AccountData.h"
#include "masters/ui/MastersUi.h"
#include "masters/ui/frmActMst.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace mdlAddNew {

namespace {

void fail(const QString& text)
{
    Msg::info(QStringLiteral("Add Party ") + text, QStringLiteral("Information Message"));
}

// The account window without a main window (tools, tests): one at a time.
QPointer<frmActMst>& standalone()
{
    static QPointer<frmActMst> w;
    return w;
}

frmActMst* accountWindow(AppState& st)
{
    if (auto* main = qobject_cast<MDIPharma*>(st.gfrmMain))
        if (auto* w = qobject_cast<frmActMst*>(main->showWindow(QStringLiteral("frmActMst"))))
            return w;
    QPointer<frmActMst>& w = standalone();
    if (!w) {
        w = new frmActMst(st);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    MastersUi::showWindow(st, w);
    return w;
}

}  // namespace

frmActMst* AddParty(AppState& st, const QString& name, long long actGrpId)
{
    frmActMst* w = accountWindow(st);
    // A window left showing another account starts empty, so nothing of
    // that account is saved with the new one.
    w->ResetAccountForm();
    w->txtActName->setText(name.toUpper());
    w->txtActName->setReadOnly(true);
    ErrorBox::guardStep(QStringLiteral("Add Party "), [&] {
        const std::optional<AccountGroup> g = AccountData::LoadGroup(*st.gcnMst, actGrpId);
        const QString group = g ? g->ActGrpName : QString();
        const int i = w->cmbGrp->findText(group, Qt::MatchFixedString);
        if (i < 0)
            fail(QStringLiteral("0 The account group %1 is not in the list.").arg(actGrpId));
        w->cmbGrp->setCurrentIndex(i);
    });
    w->cmdNew_Click();
    return w;
}

}  // namespace mdlAddNew
