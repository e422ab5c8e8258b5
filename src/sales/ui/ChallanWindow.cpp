#include "sales/ui/ChallanWindow.h"

#include "core/Msg.h"
#include "core/ui/LibProc01.h"

#include <QScopedValueRollback>

namespace CD = ChallanDoc;

ChallanWindow::ChallanWindow(AppState& st, Texts texts, QWidget* parent)
    : TradeDocWindow(st, state, std::move(texts), parent)
{
}

void ChallanWindow::CmdSave_Click()
{
    state.blnSaved = false;
    txtGrid->setVisible(false);
    CD::Input in = saveInput();
    const CD::Result r = CD::SaveDoc(m_st, in);
    if (!r.saved()) {
        checkFocus(r.check);
        return;
    }
    state.blnSaved = true;
    const QScopedValueRollback<bool> busy(m_busy, true);
    dropDoc();
    TxtDocPrefix->setFocus();
}

void ChallanWindow::CmdsavePrint_Click()
{
    CmdSave_Click();
    if (state.blnSaved) {
        m_st.gintDocId = docKind();
        printDialog(QStringLiteral("Delivery Challan Report"));
    }
}

void ChallanWindow::CmdCancel_Click() { cancelDoc(TxtDocPrefix); }

void ChallanWindow::deleteAsked()
{
    const CD::Status s = CD::DeleteDoc(m_st, state.lngTrnId, state.links);
    if (s == CD::Status::Invoiced) {
        const CD::Refusal again = CD::DeleteRefusal(m_st, state.lngTrnId);
        Msg::show({again.title, again.text, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    if (s != CD::Status::Deleted)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    state.lngTrnId = 0;
    clearDoc();
    LibProc01::ClearDisableCtrls(this);
    ResetDoc();
    refreshBrowse(state.browse.prefix, QStringLiteral("Deleting "), true);
    TxtDocPrefix->setFocus();
}
