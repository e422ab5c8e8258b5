#include "core/ui/frmDelCmpPhrm.h"

#include "core/AppStart.h"
#include "core/Companies.h"
#include "core/KVChkRgt.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowBuild.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const int kKey = Qt::UserRole;
}

frmDelCmpPhrm::frmDelCmpPhrm(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmDelCmpPhrm"));
    setWindowTitle(QStringLiteral("Delete Company / Year"));
    auto* root = new QVBoxLayout(this);
    TvwNewOld = WindowBuild::named<QTreeWidget>(this, QStringLiteral("TvwNewOld"));
    TvwNewOld->setHeaderHidden(true);
    root->addWidget(TvwNewOld);
    cmdDelete = WindowBuild::button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    cmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    root->addLayout(WindowBuild::buttonRow({cmdDelete, cmdClose}));
    connect(TvwNewOld, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it) { m_key = it->data(0, kKey).toString(); });
    connect(TvwNewOld, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* it) { m_key = it->data(0, kKey).toString(); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmDelCmpPhrm::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    FillTree();
}

void frmDelCmpPhrm::FillTree()
{
    m_key.clear();
    TvwNewOld->clear();
    ErrorBox::guard(QStringLiteral("Deleting"), [&] {
        const QLocale en(QLocale::English);
        for (const AppStart::Company& c : AppStart::CompanyTree(m_st)) {
            auto* top = new QTreeWidgetItem(TvwNewOld, {c.name});
            top->setData(0, kKey, QStringLiteral("N%1").arg(c.newId));
            for (const AppStart::Year& y : c.years) {
                auto* child =
                    new QTreeWidgetItem(top, {QStringLiteral("From   %1  To  %2")
                                                  .arg(en.toString(y.frDate, QStringLiteral("dd/MMM/yyyy")),
                                                       en.toString(y.toDate, QStringLiteral("dd/MMM/yyyy")))});
                child->setData(0, kKey, QStringLiteral("O%1").arg(y.oldId));
            }
        }
    });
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
    int newId = 0;
    int oldId = 0;
    if (m_key.startsWith(QLatin1Char('N'))) {
        QTreeWidgetItem* company = sel->parent() ? sel->parent() : sel;
        newId = company->data(0, kKey).toString().mid(1).toInt();
    } else {
        if (!sel->parent())
            return false;
        newId = sel->parent()->data(0, kKey).toString().mid(1).toInt();
        oldId = sel->data(0, kKey).toString().mid(1).toInt();
    }
    auto* main = qobject_cast<MDIPharma*>(m_st.gfrmMain);
    const QStringList openWindows = main ? main->openWindowTitles() : QStringList();
    // The open year's database can go only once nothing uses it.
    if (newId == m_st.gintNewId && (oldId == 0 || oldId == m_st.gintOldId) && openWindows.isEmpty())
        m_st.closeCompany();
    Companies::Removal r;
    if (!ErrorBox::guard(QStringLiteral("Deleting"), [&] { r = Companies::Remove(m_st, newId, oldId); }))
        return false;
    if (!r.done) {
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("The Company / Year was not deleted: these databases could not be removed.\n\n%1")
                       .arg(r.failed.join(QLatin1Char('\n'))),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    QString text = QStringLiteral("Company / Year Deleted.");
    if (!r.leftOver.isEmpty())
        text += QStringLiteral("\n\nThese set-aside files could not be deleted; they may be deleted by hand:\n%1")
                    .arg(r.leftOver.join(QLatin1Char('\n')));
    Msg::show({QStringLiteral("Information"), text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
    accept();
    KVChkRgt::LogOutUser(m_st, openWindows);
    m_st.gintNewId = 0;
    m_st.gintOldId = 0;
    if (main) {
        main->applyRights();
        main->refreshStatus();
    }
    return true;
}
