/*
 * Offers the companies and their years as a two-level tree and opens the chosen year through
 * AppStart::OpenCompanyYear. Company rows are the top level and year rows their children, so
 * having a parent is what marks a row as a year. The constructor builds the tree and preselects a
 * year; OK and activating a year both end in cmdOk_Click, which accepts the dialog only if the
 * opening succeeded.
 */
#include "core/ui/frmSelAccPhrm.h"

#include "core/ui/CompanyYearTree.h"
#include "core/AppStart.h"
#include "core/Msg.h"
#include "core/PubRec.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shows the wait pointer for as long as the object lives, so that each way out of the scope
// restores it. Override cursors form a stack, and copying is forbidden because a copy would pop it
// a second time.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

frmSelAccPhrm::frmSelAccPhrm(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSelAccPhrm"));
    setWindowTitle(QStringLiteral("Select Company"));
    auto* lay = new QVBoxLayout(this);
    auto* lbl = new QLabel(QStringLiteral("Choose the company and the financial year to work in:"), this);
    lay->addWidget(lbl);
    TvwNewOld = CompanyYearTree::make(this);
    // Enter on a year chooses it.
    TvwNewOld->setProperty("tag", QStringLiteral("NOENTER"));
    lay->addWidget(TvwNewOld, 1);
    auto* box = new QDialogButtonBox(this);
    cmdOk = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise and could take the Enter
    // that belongs to the tree.
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    lay->addWidget(box);
    connect(cmdOk, &QPushButton::clicked, this, &frmSelAccPhrm::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a company row is ignored here, so it does not bring up the "Please select year."
    // message of cmdOk_Click.
    connect(TvwNewOld, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            cmdOk_Click();
    });
    fill();
    resize(440, 360);
}

// Selects the year now open if it is in the tree, otherwise the last listed year of the first
// company.
void frmSelAccPhrm::fill()
{
    QTreeWidgetItem* current = nullptr;
    QTreeWidgetItem* firstLatest = nullptr;
    CompanyYearTree::fill(m_st, TvwNewOld, QStringLiteral("Select company"),
                          [&](QTreeWidgetItem* yr, const AppStart::Company& c, const AppStart::Year& y) {
                              if (c.newId == m_st.gintNewId && y.oldId == m_st.gintOldId)
                                  current = yr;
                              // Moves on only while the years share the first one's parent. With
                              // years 1 and 2 under company A and year 3 under company B, it stops
                              // at year 2.
                              if (!firstLatest || firstLatest->parent() == yr->parent())
                                  firstLatest = yr;
                          });
    TvwNewOld->expandAll();
    // With no years at all nothing is picked, and cmdOk_Click then asks for a year.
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
    // The company's id sits on the parent row and the year's id on the row itself; both are needed
    // to open a year.
    const int newId = CompanyYearTree::idOf(item->parent());
    const int oldId = CompanyYearTree::idOf(item);
    // Opening a year an older program made brings it up to date first, which
    // can take a while: the pointer says the program is working meanwhile.
    bool opened = false;
    {
        // The inner block ends before accept(), so the normal pointer is back when the dialog
        // closes or stays open after a failure.
        const WaitCursor wait;
        opened = AppStart::OpenCompanyYear(m_st, newId, oldId);
    }
    if (opened)
        accept();
}

void frmSelAccPhrm::OpenPubRec() { PubRec::OpenPubRec(m_st); }
