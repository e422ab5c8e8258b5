/*
 * Runs the main window: it builds menus and toolbar from MenuTree, shows or hides them by the
 * user's rights, and opens windows in the MDI area. A click goes through guarded to openItem,
 * which runs a command or checks company, log-in and right before showWindow creates the window or
 * brings an open one forward. Company, user and connections live in the shared AppState, so
 * applyRights and refreshStatus have to run after a change of company or user. Selecting a company
 * leads on to logging in, and closing the window shuts the documents, then the connections, and
 * offers a backup.
 */
#include "core/ui/MDIPharma.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Backup.h"
#include "core/EntryForms.h"
#include "core/Msg.h"
#include "core/ui/DocSubWindow.h"
#include "core/ui/TitleWidth.h"
#include "core/SubMainPharma.h"
#include "core/ui/frmLogin.h"
#include "core/ui/frmSelAccPhrm.h"
#include "core/ui/frmSuperPass.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QStyle>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

namespace {

QString plainCaption(QString c)
{
    // A doubled ampersand stands for a real one and is parked as \x01 while the Alt-letter marks
    // go: "P && &L" becomes "P \x01 &L", then "P \x01 L" and at last "P & L".
    c.replace(QLatin1String("&&"), QLatin1String("\x01"));
    c.remove(QLatin1Char('&'));
    c.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return c.trimmed();
}

const QString TitleInformative = QStringLiteral("Informative message");

// The program's icon: a green cross on white, drawn so no image file ships.
QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1e, 0x7d, 0x4f));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        p.setBrush(Qt::white);
        // Two bars form the cross: at size 32, a is 6.4 and b 12.8, so each bar is 32 - 25.6 = 6.4
        // thick and 32 - 12.8 = 19.2 long.
        const qreal a = size * 0.2, b = size * 0.4;
        p.drawRect(QRectF(b, a, size - 2 * b, size - 2 * a));
        p.drawRect(QRectF(a, b, size - 2 * a, size - 2 * b));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// A menu click is the boundary where a failing step is reported.
template <typename F>
void guarded(const QString& label, F&& f)
{
    // Exceptions must not leave a slot and pass through Qt's event loop, so both kinds end in a
    // message here.
    try {
        f();
    } catch (const DbError& e) {
        ErrorBox::show(label, e);
    } catch (const std::exception& e) {
        Msg::error(QStringLiteral("(%1) %2").arg(label, QString::fromUtf8(e.what())));
    }
}

}  // namespace

MDIPharma::MDIPharma(AppState& st, QWidget* parent) : QMainWindow(parent), m_st(st)
{
    setObjectName(QStringLiteral("MDIPharma"));
    m_mdi = WindowBuild::named<QMdiArea>(this, QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setBackground(QColor(0x5a, 0x6e, 0x82));
    setCentralWidget(m_mdi);

    // Menus and toolbar come first, because applyRights below walks the actions they register.
    buildMenus();
    buildToolbar();

    m_lblCompany = WindowBuild::named<QLabel>(this, QStringLiteral("lblCompany"));
    m_lblYear = WindowBuild::named<QLabel>(this, QStringLiteral("lblYear"));
    m_lblUser = WindowBuild::named<QLabel>(this, QStringLiteral("lblUser"));
    m_lblDate = WindowBuild::named<QLabel>(this, QStringLiteral("lblDate"));
    statusBar()->addWidget(m_lblCompany, 3);
    statusBar()->addWidget(m_lblYear, 2);
    statusBar()->addWidget(m_lblUser, 2);
    statusBar()->addPermanentWidget(m_lblDate);

    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(appIcon());
    // From here on other code can reach the main window through the shared state; closeEvent takes
    // the pointer back.
    m_st.gfrmMain = this;
    applyRights();
    refreshStatus();
    resize(1200, 700);  // fits a 1366 x 768 screen with its task bar
}

void MDIPharma::buildMenus()
{
    const BackEnd be = m_st.backEnd();
    for (const MenuTree::Item& it : MenuTree::items()) {
        // A parent has to come before its children in the item list; an item whose parent was not
        // built is skipped.
        QMenu* parentMenu = it.parent.isEmpty() ? nullptr : m_menus.value(it.parent.toLower());
        if (!it.parent.isEmpty() && !parentMenu)
            continue;
        switch (it.kind) {
        case MenuTree::Kind::Menu: {
            QMenu* m = parentMenu ? parentMenu->addMenu(it.caption) : menuBar()->addMenu(it.caption);
            m->setObjectName(it.name);
            m->menuAction()->setObjectName(it.name);
            m_menus.insert(it.name.toLower(), m);
            break;
        }
        case MenuTree::Kind::Separator: parentMenu->addSeparator(); break;
        case MenuTree::Kind::Window:
        case MenuTree::Kind::Routed:
            if (!WindowRegistry::itemAvailable(it, be))
                break;
            [[fallthrough]];
        case MenuTree::Kind::Command: {
            QAction* a = parentMenu->addAction(it.caption);
            a->setObjectName(it.name);
            if (!it.shortcut.isEmpty())
                a->setShortcut(QKeySequence(it.shortcut));
            const QString name = it.name;
            connect(a, &QAction::triggered, this, [this, name] { guarded(name, [&] { openItem(name); }); });
            m_actions.insert(it.name.toLower(), a);
            break;
        }
        }
    }
}

void MDIPharma::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Main"));
    m_toolbar->setObjectName(QStringLiteral("tbrMain"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QStringList commands{QStringLiteral("mnuSelComp"), QStringLiteral("mnuLogIn"), QStringLiteral("mnuLogOut")};
    const BackEnd be = m_st.backEnd();
    auto addButton = [this](const MenuTree::Item& it) {
        QAction* a = m_toolbar->addAction(plainCaption(it.caption));
        a->setObjectName(QStringLiteral("tbr") + it.name);
        const QString name = it.name;
        connect(a, &QAction::triggered, this, [this, name] { guarded(name, [&] { openItem(name, true); }); });
        m_tbActions.insert(it.name.toLower(), a);
    };
    for (const QString& n : MenuTree::toolbar())
        if (const MenuTree::Item* it = MenuTree::find(n); it && WindowRegistry::itemAvailable(*it, be))
            addButton(*it);
    if (!m_tbActions.isEmpty())
        m_toolbar->addSeparator();
    // These names are looked up without a test, so they and mnuExit must exist in MenuTree.
    for (const QString& n : commands)
        addButton(*MenuTree::find(n));
    m_toolbar->addSeparator();
    addButton(*MenuTree::find(QStringLiteral("mnuExit")));
}

// Keys are stored in lower case, so the name may come in any case; an unknown one gives nullptr.
QAction* MDIPharma::action(const QString& menuName) const { return m_actions.value(menuName.toLower()); }

QAction* MDIPharma::toolbarAction(const QString& menuName) const { return m_tbActions.value(menuName.toLower()); }

void MDIPharma::applyRights()
{
    // Rights are loaded for a positive user id; a negative one counts as logged in below but
    // starts from empty rights.
    m_rights = m_st.gintUserId > 0 ? KVChkRgt::LoadRights(m_st, m_st.gintUserId) : KVChkRgt::Rights();
    const bool loggedIn = m_st.gintUserId != 0;
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        const MenuTree::Item* item = MenuTree::find(it.key());
        if (item->governed()) {
            const KVChkRgt::Right r = KVChkRgt::MenuRight(m_st, m_rights, item->name);
            it.value()->setVisible(r.visible);
            it.value()->setEnabled(r.enabled);
        } else if (item->name.compare(QLatin1String("mnuLogOut"), Qt::CaseInsensitive) == 0) {
            it.value()->setEnabled(loggedIn);
        }
    }
    for (auto it = m_tbActions.begin(); it != m_tbActions.end(); ++it) {
        const MenuTree::Item* item = MenuTree::find(it.key());
        if (item->governed()) {
            // Nobody logged in: the buttons stay, and ask for the company or the log-in.
            const KVChkRgt::Right r =
                loggedIn ? KVChkRgt::MenuRight(m_st, m_rights, item->name) : KVChkRgt::Right{true, true};
            it.value()->setVisible(r.visible);
            it.value()->setEnabled(r.enabled);
        } else if (item->name.compare(QLatin1String("mnuLogOut"), Qt::CaseInsensitive) == 0) {
            it.value()->setEnabled(loggedIn);
        }
    }
    // A menu shows while anything in it does.
    std::function<bool(const QString&)> anyVisible = [&](const QString& menu) {
        // Works from the innermost menu outwards: a submenu is set by its own contents and then
        // counts for its parent. Separators do not count, so a menu left with separators alone is
        // hidden.
        bool any = false;
        for (const MenuTree::Item* c : MenuTree::children(menu)) {
            if (c->kind == MenuTree::Kind::Menu) {
                // Evaluated before the or, so every submenu is visited and set even when the
                // answer is already yes.
                const bool v = anyVisible(c->name);
                if (QMenu* m = m_menus.value(c->name.toLower()))
                    m->menuAction()->setVisible(v);
                any = any || v;
            } else if (c->kind != MenuTree::Kind::Separator) {
                if (QAction* a = m_actions.value(c->name.toLower()))
                    any = any || a->isVisible();
            }
        }
        return any;
    };
    for (const MenuTree::Item* top : MenuTree::children(QString()))
        if (QMenu* m = m_menus.value(top->name.toLower()))
            m->menuAction()->setVisible(anyVisible(top->name));
}

void MDIPharma::refreshStatus()
{
    // A company id of 0 means none is open, and the year is shown only when gintOldId is set as
    // well.
    const bool open = m_st.gintNewId != 0;
    m_lblCompany->setText(open ? m_st.gstrCompName : QStringLiteral("No company selected"));
    m_lblYear->setText(open && m_st.gintOldId ? QStringLiteral("Year from %1 to %2")
                                                    .arg(m_st.gdtFrDate.toString(QStringLiteral("dd/MM/yyyy")),
                                                         m_st.gdtToDate.toString(QStringLiteral("dd/MM/yyyy")))
                                              : QString());
    m_lblUser->setText(m_st.gintUserId != 0 ? QStringLiteral("User: %1").arg(m_st.gstrUserName)
                                            : QStringLiteral("Nobody is logged in"));
    m_lblDate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    setWindowTitle(open ? QStringLiteral("Korvane Pharma - %1").arg(m_st.gstrCompName)
                        : QStringLiteral("Korvane Pharma"));
}

QWidget* MDIPharma::openItem(const QString& menuName, bool fromToolbar)
{
    const MenuTree::Item* item = MenuTree::find(menuName);
    if (!item)
        return nullptr;
    if (item->kind == MenuTree::Kind::Command) {
        runCommand(item->name);
        return nullptr;
    }
    if (!item->governed())
        return nullptr;
    // The order of the checks matters: company first, then user, then right, because logging in
    // needs a company and rights depend on the user.
    if (m_st.gintNewId == 0) {
        Msg::show({QStringLiteral("Informative message."), QStringLiteral("Please select the company then proceed."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return nullptr;
    }
    // From the menu nothing happens while nobody is logged in; from the toolbar the log-in is
    // offered, and opening goes on when it succeeds.
    if (m_st.gintUserId == 0 && (!fromToolbar || !logIn()))
        return nullptr;
    // Read only now, since logIn reloads m_rights through applyRights.
    const KVChkRgt::Right r = KVChkRgt::MenuRight(m_st, m_rights, item->name);
    if (!r.visible || !r.enabled)
        return nullptr;
    if (item->kind == MenuTree::Kind::Routed)
        return ShowForm(item->name);
    // On the server back end an item with a server message shows that message and opens no window.
    if (m_st.backEnd() == BackEnd::Server && !item->serverMessage.isEmpty()) {
        Msg::info(item->serverMessage);
        return nullptr;
    }
    OpenRequest req;
    req.menuName = item->name;
    req.docId = item->docId;
    req.title = item->title;
    req.args = item->args;
    return showWindow(WindowRegistry::windowOf(*item, m_st.backEnd()), req, item->newInstance);
}

QWidget* MDIPharma::ShowForm(const QString& menuName, long long openId)
{
    QString form = EntryForms::RoutedForm(m_st, menuName);
    if (form.isEmpty()) {
        Msg::show({TitleInformative, EntryForms::MsgNoRoute, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return nullptr;
    }
    // The routing may give the form in this spelling, while the window is looked up under the
    // other one.
    if (form.compare(QLatin1String("frmQuatation"), Qt::CaseInsensitive) == 0)
        form = QStringLiteral("frmQuotation");
    if (!WindowRegistry::has(form)) {
        Msg::show({TitleInformative, QStringLiteral("The entry form \"%1\" is not part of this program.").arg(form),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return nullptr;
    }
    OpenRequest req;
    req.menuName = menuName;
    req.openId = openId;
    return showWindow(form, req, false);
}

QWidget* MDIPharma::showWindow(const QString& windowName, const OpenRequest& req, bool newInstance)
{
    const QString key = windowName.toLower();
    auto applyRequest = [&req](QWidget* w) {
        if (!req.title.isEmpty())
            w->setWindowTitle(req.title);
    };
    if (!newInstance) {
        // An open single window is reused: it gets the new title and, if it implements
        // TakesRequests, the whole request, and no second one is created.
        if (QWidget* w = m_single.value(key)) {
            applyRequest(w);
            // A report window takes the kind of the item that last brought it forward.
            if (auto* taker = dynamic_cast<TakesRequests*>(w))
                taker->takeRequest(req);
            for (QMdiSubWindow* sub : m_mdi->subWindowList())
                if (sub->widget() == w)
                    DocSubWindow::bringForward(sub);
            return w;
        }
    }
    QWidget* w = WindowRegistry::create(windowName, m_st, req);
    if (!w)
        return nullptr;
    applyRequest(w);
    return place(w, key, !newInstance);
}

QWidget* MDIPharma::place(QWidget* w, const QString& key, bool single)
{
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        // setParent without flags would turn the dialog into an embedded child, so its flags are
        // passed on with Qt::Dialog added.
        dlg->setParent(this, dlg->windowFlags() | Qt::Dialog);
        TitleWidth::fit(dlg);
        // The call returns after the dialog has closed, and nullptr then tells the caller that no
        // window remains.
        dlg->exec();
        delete dlg;
        return nullptr;
    }
    // Only single windows are remembered; one opened with newInstance can stand beside others of
    // its name and is not found by later calls.
    if (single)
        m_single.insert(key, w);
    DocSubWindow::open(m_mdi, w);
    return w;
}

QStringList MDIPharma::openWindowTitles() const
{
    QStringList out;
    // Hidden subwindows do not count as open, so they are not reported at log-out and do not hold
    // up closing.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (!sub->isHidden())
            out << (sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle());
    return out;
}

bool MDIPharma::hasCompanies() { return SubMainPharma::HasCompanies(m_st); }

bool MDIPharma::selectCompany()
{
    // Without a company there is nothing to choose, so frmCompInfo opens if it is registered, else
    // a message appears; false is returned either way.
    if (!hasCompanies()) {
        if (WindowRegistry::has(QStringLiteral("frmCompInfo")))
            showWindow(QStringLiteral("frmCompInfo"));
        else
            Msg::show(
                {QStringLiteral("First message"),
                 QStringLiteral("Not found any company defined till now, Please create the firm and then proceed."),
                 Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    const QStringList open = openWindowTitles();
    if (!open.isEmpty()) {
        KVChkRgt::LogOutUser(m_st, open);  // lists them and refuses
        return false;
    }
    frmSelAccPhrm dlg(m_st, this);
    const bool chosen = dlg.exec() == QDialog::Accepted;
    // Run even after a cancelled dialog, so menus and status match whatever state it left.
    applyRights();
    refreshStatus();
    if (!chosen)
        return false;
    // The result is that of the log-in, so a chosen company with a cancelled log-in still gives
    // false.
    return logIn();
}

bool MDIPharma::logIn()
{
    if (m_st.gintNewId == 0)
        return false;
    // Whoever is logged in has to be logged out first; a refused log-out ends the attempt and
    // leaves that user in place.
    if (m_st.gintUserId != 0 && !logOut())
        return false;
    bool ok = false;
    // With neither a super password nor a user on record there is nothing to log in with, so the
    // first log-in dialog opens instead.
    if (!KVChkRgt::SuperPasswordSet(m_st) && KVChkRgt::Users(m_st).isEmpty()) {
        frmSuperPass dlg(m_st, frmSuperPass::FirstLogIn, this);
        ok = dlg.exec() == QDialog::Accepted;
    } else {
        frmLogin dlg(m_st, this);
        ok = dlg.exec() == QDialog::Accepted;
    }
    applyRights();
    refreshStatus();
    return ok;
}

bool MDIPharma::logOut()
{
    if (m_st.gintUserId == 0)
        return true;
    if (!KVChkRgt::LogOutUser(m_st, openWindowTitles()))
        return false;
    applyRights();
    refreshStatus();
    return true;
}

void MDIPharma::runCommand(const QString& name)
{
    // Compared in lower case; a name outside this list does nothing.
    const QString n = name.toLower();
    if (n == QLatin1String("mnuselcomp")) {
        selectCompany();
    } else if (n == QLatin1String("mnulogin")) {
        // With a company open this only logs in; without one it selects a company, which ends in
        // logIn itself.
        if (m_st.gintNewId != 0) {
            logIn();
        } else if (!hasCompanies()) {
            m_st.gblnFirstCo = -1;
            selectCompany();
        } else {
            selectCompany();
        }
    } else if (n == QLatin1String("mnulogout")) {
        logOut();
    } else if (n == QLatin1String("mnuexit")) {
        close();
    } else if (n == QLatin1String("mnucascade")) {
        m_mdi->cascadeSubWindows();
    } else if (n == QLatin1String("mnutile")) {
        m_mdi->tileSubWindows();
    } else if (n == QLatin1String("mnucloseall")) {
        m_mdi->closeAllSubWindows();
    }
}

void MDIPharma::closeEvent(QCloseEvent* e)
{
    // The steps that can stop the exit come first, while the connections are still open.
    if (!Msg::ask(QStringLiteral("Are you sure you want to Exit?"))) {
        e->ignore();
        return;
    }
    m_mdi->closeAllSubWindows();
    if (!openWindowTitles().isEmpty()) {  // a window refused to close
        e->ignore();
        return;
    }
    QStringList serverDbs;
    // The database names have to be read while gcnSys is open; a failed read leaves the list
    // empty.
    if (m_st.backEnd() == BackEnd::Server && m_st.gcnSys && m_st.gcnSys->isOpen()) {
        ErrorBox::guard(QStringLiteral("Backup"), [&] { serverDbs = Backup::ServerDatabases(m_st); });
    }
    // Connections are closed before the backup starts, so TakeBackup is given the names collected
    // above.
    m_st.closeAll();
    if (Msg::ask(QStringLiteral("Do you want to take backup?"))) {
        Msg::show(Backup::ResultBox(Backup::TakeBackup(m_st, serverDbs)));
    }
    // Later code must not reach this window; OpenWindow, for one, then shows windows on their own.
    m_st.gfrmMain = nullptr;
    e->accept();
}
