#include "core/ui/frmSelAccPhrm.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/AppStart.h"
#include "core/Msg.h"
#include "core/PubRec.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmSelAccPhrm::frmSelAccPhrm(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSelAccPhrm"));
    setWindowTitle(QStringLiteral("Select Company"));
    auto* lay = new QVBoxLayout(this);
    auto* lbl = new QLabel(QStringLiteral("Choose the company and the financial year to work in:"), this);
    lay->addWidget(lbl);
    TvwNewOld = WindowBuild::named<QTreeWidget>(this, QStringLiteral("TvwNewOld"));
    TvwNewOld->setHeaderHidden(true);
    TvwNewOld->setColumnCount(1);
    // Enter on a year chooses it.
    TvwNewOld->setProperty("tag", QStringLiteral("NOENTER"));
    lay->addWidget(TvwNewOld, 1);
    auto* box = new QDialogButtonBox(this);
    cmdOk = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    lay->addWidget(box);
    connect(cmdOk, &QPushButton::clicked, this, &frmSelAccPhrm::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(TvwNewOld, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            cmdOk_Click();
    });
    fill();
    resize(440, 360);
}

void frmSelAccPhrm::fill()
{
    TvwNewOld->clear();
    const QLocale en(QLocale::English);
    QTreeWidgetItem* current = nullptr;
    QTreeWidgetItem* firstLatest = nullptr;
    ErrorBox::guard(QStringLiteral("Select company"), [&] {
        for (const AppStart::Company& c : AppStart::CompanyTree(m_st)) {
            auto* node = new QTreeWidgetItem(TvwNewOld, {c.name});
            node->setData(0, Qt::UserRole, QStringLiteral("N%1").arg(c.newId));
            for (const AppStart::Year& y : c.years) {
                auto* yr = new QTreeWidgetItem(node, {QStringLiteral("From   %1  To  %2")
                                                          .arg(en.toString(y.frDate, QStringLiteral("dd/MMM/yyyy")),
                                                               en.toString(y.toDate, QStringLiteral("dd/MMM/yyyy")))});
                yr->setData(0, Qt::UserRole, QStringLiteral("O%1").arg(y.oldId));
                if (c.newId == m_st.gintNewId && y.oldId == m_st.gintOldId)
                    current = yr;
                if (!firstLatest || firstLatest->parent() == node)
                    firstLatest = yr;
            }
        }
    });
    TvwNewOld->expandAll();
    if (QTreeWidgetItem* pick = current ? current : firstLatest)
        TvwNewOld->setCurrentItem(pick);
    TvwNewOld->setFocus();
}

void frmSelAccPhrm::cmdOk_Click()
{
    QTreeWidgetItem* item = TvwNewOld->currentItem();
    if (!item || !item->parent()) {
        Msg::validation(QStringLiteral("Please select year."));
        return;
    }
    const int newId = item->parent()->data(0, Qt::UserRole).toString().mid(1).toInt();
    const int oldId = item->data(0, Qt::UserRole).toString().mid(1).toInt();
    if (AppStart::OpenCompanyYear(m_st, newId, oldId))
        accept();
}

void frmSelAccPhrm::OpenPubRec() { PubRec::OpenPubRec(m_st); }
