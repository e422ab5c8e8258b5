/*
 * Leads from a voucher id to the window that shows the document behind it. ShowDoc reads the
 * target through the connection it is given and hands it to ShowDocForm or ShowVchForm, which pick
 * a window name from the document kind and go through OpenWindow. Kinds 7 and 10 go instead
 * through the main window's routing. A nullptr result can mean an unknown kind, a failed read, a
 * missing window or a dialog that has already been closed.
 */
#include "core/ui/LibProc02Ui.h"

#include "core/DbError.h"
#include "core/EntryForms.h"
#include "core/ui/ErrorBox.h"

#include "core/LibFun01.h"
#include "core/LibProc02.h"
#include "core/Msg.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowRegistry.h"

#include <QDialog>

namespace LibProc02 {

QWidget* OpenWindow(AppState& st, const QString& windowName, const OpenRequest& req, bool newInstance)
{
    if (!WindowRegistry::has(windowName)) {
        Msg::info(MsgWindowMissing.arg(windowName));
        return nullptr;
    }
    // The main window places the window itself, so the rest applies only while no MDIPharma is
    // registered in gfrmMain.
    if (auto* main = qobject_cast<MDIPharma*>(st.gfrmMain))
        return main->showWindow(windowName, req, newInstance);
    QWidget* w = WindowRegistry::create(windowName, st, req);
    if (!w)
        return nullptr;
    if (!req.title.isEmpty())
        w->setWindowTitle(req.title);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        // exec returns after the dialog has closed and, by WA_DeleteOnClose, been deleted, so
        // there is no pointer left to hand back.
        dlg->exec();
        return nullptr;
    }
    w->show();
    return w;
}

namespace {

QWidget* routed(AppState& st, const QString& menuName, long long openId)
{
    // The routing lives in MDIPharma::ShowForm; without a main window the message names the menu
    // item instead of a window.
    if (auto* main = qobject_cast<MDIPharma*>(st.gfrmMain))
        return main->ShowForm(menuName, openId);
    Msg::info(MsgWindowMissing.arg(menuName));
    return nullptr;
}

// A document whose lines lie in several godowns opens in the window with a
// godown on each line, where it can be edited and deleted.
bool linesInSeveralGodowns(AppState& st, long long spId)
{
    try {
        // An spId of 0, no year connection or a failed read gives false, so the caller falls back
        // to the window without a godown per line.
        return st.gcnYear && spId > 0 && LibProc02::LineGodownCount(*st.gcnYear, spId) > 1;
    } catch (const DbError&) {
        return false;
    }
}

bool routedTo(AppState& st, const QString& menuName, const QString& form)
{
    try {
        // A failed read counts as not routed there, which leaves case 95 to decide by the
        // document's godowns alone.
        return EntryForms::RoutedForm(st, menuName).compare(form, Qt::CaseInsensitive) == 0;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

QString VoucherWindowOf(int docId)
{
    switch (docId) {
    case 62: return QStringLiteral("frmCashDep");
    case 63: return QStringLiteral("frmCashWi");
    case 67:
    case 136: return QStringLiteral("frmRecVchrWP");
    case 68: return QStringLiteral("frmPayVchrWP");
    case 69:
    case 138:
    case 139: return QStringLiteral("frmJVWP");
    case 70:
    case 137: return QStringLiteral("frmJVDbtWP");
    case 71: return QStringLiteral("frmJVCdtWP");
    default: return QString();
    }
}

QWidget* ShowDocForm(AppState& st, int docId, long long openId)
{
    QWidget* w = nullptr;
    OpenRequest req;
    req.docId = docId;
    req.openId = openId;
    OpenRequest opened;  // the returns take no kind from the request
    opened.openId = openId;
    switch (docId) {
    case 93:
    case 210:
        // Kinds 93 and 210 share one window; pubSalCash is 1 for 210 and 0 for 93.
        req.args.insert(QStringLiteral("pubSalCash"), docId == 210 ? 1 : 0);
        w = OpenWindow(st, QStringLiteral("FrmSalesPhrmI"), req, true);
        // The suffix is added after opening, because the title comes from the window itself here;
        // w is nullptr when nothing opened.
        if (w && docId == 210)
            w->setWindowTitle(w->windowTitle() + QStringLiteral(" Walk In"));
        break;
    case 92:
        req.title = QStringLiteral("Purchase");
        w = OpenWindow(
            st, linesInSeveralGodowns(st, openId) ? QStringLiteral("FrmPurPhrmDG") : QStringLiteral("FrmPurPhrmI"), req,
            true);
        break;
    case 95: {
        // The challan menu's pharmacy form with a godown per line opens
        // every pharmacy challan.
        const bool perLine =
            linesInSeveralGodowns(st, openId) || routedTo(st, QStringLiteral("mnuDC1"), QStringLiteral("FrmDCPhrmDG"));
        w = OpenWindow(st, perLine ? QStringLiteral("FrmDCPhrmDG") : QStringLiteral("FrmDCPhrm"), req, false);
        break;
    }
    // The older pharmacy bills with sales accounts open in their own windows.
    case 118: w = OpenWindow(st, QStringLiteral("FrmSalPhrmAct"), req, false); break;
    case 120: w = OpenWindow(st, QStringLiteral("FrmSalPhrmN"), req, false); break;
    case 96: w = OpenWindow(st, QStringLiteral("FrmSalRetPhrm"), opened, false); break;
    case 97:
        w = OpenWindow(
            st, linesInSeveralGodowns(st, openId) ? QStringLiteral("FrmPurRetPhrmDG") : QStringLiteral("FrmPurRetPhrm"),
            opened, false);
        break;
    case 7: w = routed(st, QStringLiteral("mnuSales1"), openId); break;
    case 10: w = routed(st, QStringLiteral("mnuDC1"), openId); break;
    default: break;
    }
    return w;
}

QWidget* ShowVchForm(AppState& st, int docId, long long openId)
{
    // An unknown kind gives an empty name and opens nothing, without a message.
    const QString name = VoucherWindowOf(docId);
    QWidget* w = nullptr;
    if (!name.isEmpty()) {
        OpenRequest req;
        req.docId = docId;
        req.openId = openId;
        w = OpenWindow(st, name, req, false);
    }
    return w;
}

QWidget* ShowDoc(AppState& st, long long file1Id, Connection& cnYear)
{
    DrillTarget t;
    if (!ErrorBox::guardWith([&] { t = Target(cnYear, file1Id); },
                             [&](const DbError& e) { LibFun01::ShowReadError(e, cnYear.name()); }))
        return nullptr;
    // Not finding a target is no error: nothing opens and nothing is said.
    if (!t.found)
        return nullptr;
    if (t.document)
        return ShowDocForm(st, t.docId, t.openId);
    return ShowVchForm(st, t.docId, t.openId);
}

}  // namespace LibProc02
