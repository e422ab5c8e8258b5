/*
 * Offers three sales reports as radio buttons and opens the window of the chosen one.
 * cmdOk_Click() turns the choice into a window name and an OpenRequest and hands both to the main
 * window. When there is no main window, it creates the report itself and keeps it in a static map,
 * to be shown again while it stays open.
 */
#include "reports/ui/frmSalesMIS.h"

#include "core/Msg.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "masters/ui/MastersUi.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmSalesMIS::frmSalesMIS(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSalesMIS"));
    setWindowTitle(QStringLiteral("Sales MIS"));
    auto* v = new QVBoxLayout(this);
    optGrpSal = named<QRadioButton>(this, QStringLiteral("optGrpSal"), QStringLiteral("1. Product Group Wise Sales"));
    optShopsVisit = named<QRadioButton>(this, QStringLiteral("optShopsVisit"), QStringLiteral("2. Shops Visited"));
    optSMRpts = named<QRadioButton>(this, QStringLiteral("optSMRpts"), QStringLiteral("3. Salesman Wise Reports"));
    for (QRadioButton* o : {optGrpSal, optShopsVisit, optSMRpts})
        v->addWidget(o);
    cmdOk = WindowBuild::button(this, QStringLiteral(">> &Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));
    v->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));
    optGrpSal->setChecked(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

QWidget* frmSalesMIS::cmdOk_Click()
{
    const QString name = optGrpSal->isChecked()       ? QStringLiteral("RptGrpSal")
                         : optShopsVisit->isChecked() ? QStringLiteral("rptShopsVisited")
                                                      : QStringLiteral("RptSalesSM");
    OpenRequest req;
    // The salesman reports are of wholesale bills: the kind goes with the
    // window, not through a value other windows change.
    if (optSMRpts->isChecked())
        req.docId = 93;
    if (auto* main = qobject_cast<MDIPharma*>(m_st.gfrmMain))
        return main->showWindow(name, req);
    // Without the main window (tools, tests): one instance of each, kept here.
    static QHash<QString, QPointer<QWidget>> opened;
    // The QPointer turns null when its window is destroyed, so a closed report is created anew;
    // the reference writes the new window back into the map.
    QPointer<QWidget>& w = opened[name];
    if (!w) {
        if (!WindowRegistry::has(name)) {
            Msg::info(QStringLiteral("The window \"%1\" is not part of this program.").arg(name));
            return nullptr;
        }
        w = WindowRegistry::create(name, m_st, req);
        if (!w)
            return nullptr;
        // Without this a closed window would only be hidden, and the map would go on finding it.
        w->setAttribute(Qt::WA_DeleteOnClose);
    } else if (auto* taker = dynamic_cast<TakesRequests*>(w.data())) {
        // A window that is already open missed this request at creation, so it is given now.
        taker->takeRequest(req);
    }
    MastersUi::showWindow(m_st, w);
    return w;
}
