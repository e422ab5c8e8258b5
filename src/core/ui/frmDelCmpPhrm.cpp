/*
 * Lets the user pick a company or a year in a tree and removes it after a confirmation. The
 * handler turns the remembered key and the current tree item into a company id and a year id,
 * closes the open company first when the choice covers it and no windows are open, and then calls
 * the removal. After a removal that is done, the dialog accepts, the user is logged out, the ids
 * are cleared and the main window is refreshed.
 */
#include "core/ui/frmDelCmpPhrm.h"

#include "core/AppStart.h"
#include "core/Companies.h"
#include "core/KVChkRgt.h"
#include "core/Msg.h"
#include "core/ui/CompanyYearTree.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowBuild.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmDelCmpPhrm::frmDelCmpPhrm(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmDelCmpPhrm"));
    setWindowTitle(QStringLiteral("Delete Company / Year"));
    auto* root = new QVBoxLayout(this);
    TvwNewOld = CompanyYearTree::make(this);
    root->addWidget(TvwNewOld);
    cmdDelete = WindowBuild::button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    cmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    root->addLayout(WindowBuild::buttonRow({cmdDelete, cmdClose}));
    // The key decides between company and year, while cmdDelete_Click takes the ids from the
    // tree's current item.
    connect(TvwNewOld, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it) { m_key = CompanyYearTree::keyOf(it); });
    connect(TvwNewOld, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* it) { m_key = CompanyYearTree::keyOf(it); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmDelCmpPhrm::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    FillTree();
}

void frmDelCmpPhrm::FillTree()
{
    // Forgets the old choice, so after a refill a node must be clicked or collapsed again before
    // Delete goes on.
    m_key.clear();
    CompanyYearTree::fill(m_st, TvwNewOld, QStringLiteral("Deleting"));
}

bool frmDelCmpPhrm::cmdDelete_Click()
{
    if (m_key.isEmpty()) {
        Msg::show({QStringLiteral("Validation Message"), QStringLiteral("Please select Company / year to delete."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    if (Msg::show({QCoreApplication::applicationName(), QStringLiteral("Are you sure to delete the Company / Year."),
                   Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return false;
    QTreeWidgetItem* sel = TvwNewOld->currentItem();
    if (!sel)
        return false;
    // A year id of 0 stands for the whole company in the test and the Remove call below.
    int newId = 0;
    int oldId = 0;
    if (m_key.startsWith(QLatin1Char('N'))) {
        // The current item can be a year although the key names a company, for example after its
        // branch was collapsed. The parent then gives the company id.
        QTreeWidgetItem* company = sel->parent() ? sel->parent() : sel;
        newId = CompanyYearTree::idOf(company);
    } else {
        // A year key needs an item below a company. Without a parent there is no company id, so
        // nothing is deleted.
        if (!sel->parent())
            return false;
        newId = CompanyYearTree::idOf(sel->parent());
        oldId = CompanyYearTree::idOf(sel);
    }
    auto* main = qobject_cast<MDIPharma*>(m_st.gfrmMain);
    // Taken before anything is closed, and used again for LogOutUser at the end.
    const QStringList openWindows = main ? main->openWindowTitles() : QStringList();
    // The open year's database can go only once nothing uses it.
    if (newId == m_st.gintNewId && (oldId == 0 || oldId == m_st.gintOldId) && openWindows.isEmpty())
        m_st.closeCompany();
    Companies::Removal r;
    if (!ErrorBox::guard(QStringLiteral("Deleting"), [&] { r = Companies::Remove(m_st, newId, oldId); }))
        return false;
    // Remove can return without an exception and still not be done; the databases in the way are
    // then listed. The dialog stays open, though closeCompany may already have run.
    if (!r.done) {
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("The Company / Year was not deleted: these databases could not be removed.\n\n%1")
                       .arg(r.failed.join(QLatin1Char('\n'))),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    QString text = QStringLiteral("Company / Year Deleted.");
    // The removal itself counts as done here; the remaining files only lengthen the message.
    if (!r.leftOver.isEmpty())
        text += QStringLiteral("\n\nThese set-aside files could not be deleted; they may be deleted by hand:\n%1")
                    .arg(r.leftOver.join(QLatin1Char('\n')));
    Msg::show({QStringLiteral("Information"), text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
    accept();
    KVChkRgt::LogOutUser(m_st, openWindows);
    // Both ids are 0 before the main window works out its rights and status again, so it does so
    // with no company selected.
    m_st.gintNewId = 0;
    m_st.gintOldId = 0;
    if (main) {
        main->applyRights();
        main->refreshStatus();
    }
    return true;
}
