/*
 * Carries out save, print, delete and display for the challan window, on top of TradeDocWindow.
 * The handlers pass the window's state to ChallanDoc and act on the status that comes back, and
 * state.blnSaved tells the print handler how the save ended. While the fields are being emptied
 * m_busy is set, and QScopedValueRollback puts its former value back on leaving the method.
 */
#include "sales/ui/ChallanWindow.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace CD = ChallanDoc;

ChallanWindow::ChallanWindow(AppState& st, Texts texts, QWidget* parent)
    : TradeDocWindow(st, state, std::move(texts), parent)
{
}

void ChallanWindow::CmdSave_Click()
{
    // Reset first, so that a refused save cannot leave the true of an earlier one for
    // CmdsavePrint_Click to read.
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
    // An invoiced challan is not deleted; the reason is read again to fill the box. Other results
    // short of Deleted end here without a message.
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

void ChallanWindow::showHeader(const CD::Loaded& d)
{
    state.lngTrnId = d.spId;
    state.links = d.links;
    TxtDocPrefix->setText(d.docPref);
    TxtDocNo->setText(QString::number(d.docNo));
    // Remembers the number just shown as the one already looked up.
    state.lookedNo = TxtDocNo->text();
    DTPDate->setDate(d.docDate);
    showDue(d.docDate, d.dueDays);
    LXUtil01::SelectComboText(CmbParty, d.partyId, QString());
    state.ids.partyId = d.partyId;
    step(QStringLiteral("Loading "), [&] { TxtParty->setText(TradeDoc::PartyById(m_st, d.partyId).code); });
    txtDestination->setText(d.destination);
    txtDispDocNo->setText(d.dispDocNo);
    TxtDispTrue->setText(d.dispThrough);
    // A challan stored without a dispatch date shows its own date instead; the order date below is
    // treated alike.
    DTPDispDocDate->setDate(d.dispDocDate.isValid() ? d.dispDocDate : d.docDate);
    TxtFrieghtValue->setText(LibFun01::FormatAmount(d.freightVal));
    txtOrderNo->setText(d.orderNo);
    DTPOrderDate->setDate(d.orderDate.isValid() ? d.orderDate : d.docDate);
    TxtTermDelevary->setText(d.termsDelivery);
}

int ChallanWindow::ChosenGodown(const QComboBox* list)
{
    const QString typed = list->currentText().trimmed();
    int at = list->currentIndex();
    // The chosen entry comes first while its text still matches, so of two entries with the same
    // name the one picked is kept.
    if (at >= 0 && list->itemText(at).trimmed().compare(typed, Qt::CaseInsensitive) == 0)
        return at;
    at = -1;
    for (int i = 0; i < list->count(); ++i) {
        const QString item = list->itemText(i);
        // An entry may end in a bracketed part: "Main (12)" is found by "main" too. The last " ("
        // is cut, so "Store (A) (5)" gives "Store (A)". Without a bracket, left(-1) returns the
        // whole text. The loop runs on, so the last match wins, and no match gives -1.
        const QString name = item.left(item.lastIndexOf(QStringLiteral(" (")));
        if (!typed.isEmpty() && (item.trimmed().compare(typed, Qt::CaseInsensitive) == 0 ||
                                 name.trimmed().compare(typed, Qt::CaseInsensitive) == 0))
            at = i;
    }
    return at;
}

bool ChallanWindow::ownListEvent(QComboBox* list, QObject* watched, QEvent* event, bool& taken,
                                 const std::function<void()>& left)
{
    // The return value says whether the event belongs to this list; taken says whether it has been
    // used up and must go no further.
    taken = false;
    if (watched != list && watched != list->lineEdit() && watched != list->view())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ListDropDown::gridListKey(list, watched, ke, false) == ListDropDown::GridKey::Enter) {
            listEditor_Enter(list);
            taken = true;
        } else if (ke->text() == QLatin1String("'")) {
            taken = true;
        }
    } else if (event->type() == QEvent::FocusOut && watched != list->view() && list->isVisible() && !m_committed &&
               GridEditor::leftForControl(list, static_cast<QFocusEvent*>(event))) {
        // Runs before the editor is hidden, while its entry can still be read.
        if (left)
            left();
        hideEditor(list);
    }
    return true;
}
