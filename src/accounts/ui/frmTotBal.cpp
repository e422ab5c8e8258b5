/*
 * Shows one trial balance run in a tree and opens the group or account behind a chosen row. The
 * constructor sets up the columns and then fills them through PopTotBal. The key column ties the
 * two halves together: DrillDown reads from it what the row stands for.
 */
#include "accounts/ui/frmTotBal.h"

#include "accounts/FinalAccounts.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "accounts/ui/TotBalList.h"
#include "accounts/ui/frmActTally.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/OpenOnEnter.h"
#include "core/ui/WindowBuild.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

frmTotBal::frmTotBal(AppState& st, long long runId, long long costId, const QString& caption, QWidget* parent)
    : QWidget(parent), intCostIdTB(costId), m_st(st), m_runId(runId)
{
    setObjectName(QStringLiteral("frmTotBal"));
    // The window deletes itself when closed, so it must be made with new, and pointers to it are
    // dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    lvwTotBal = named<QTreeWidget>(this, QStringLiteral("lvwTotBal"));
    TotBalList::SetUp(lvwTotBal, QStringLiteral("Debit Amt"), QStringLiteral("Credit Amt"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvwTotBal, 1);
    root->addLayout(WindowBuild::buttonRow({cmdClose}));
    resize(841, 610);
    // Enter and a click share DrillDown, which goes by the tree's current item and needs no
    // argument.
    OpenOnEnter::install(lvwTotBal, [this] { DrillDown(); });
    connect(lvwTotBal, &QTreeWidget::itemClicked, this, &frmTotBal::DrillDown);
    PopTotBal();
}

void frmTotBal::DrillDown()
{
    const QTreeWidgetItem* item = lvwTotBal->currentItem();
    const QString key = item ? item->text(TotBalList::Key) : QString();
    // A separator or the grand total has nothing to open.
    if (key.isEmpty())
        return;
    // A key is one letter and an id: "G12" opens group 12, and "A7" opens account 7.
    const long long id = key.mid(1).toLongLong();
    if (key.startsWith(QLatin1Char('G')))
        frmActTally::OpenGroup(m_st, intCostIdTB, id);
    else
        frmActTally::OpenAccount(m_st, intCostIdTB, id);
}

void frmTotBal::PopTotBal()
{
    // Emptied first, so a failed read leaves an empty list and not the old figures. Sorting by
    // ActGrpId first brings the accounts of a group together.
    lvwTotBal->clear();
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        TotBalList::Fill(lvwTotBal,
                         FinalAccounts::ReadTrialBalanceRun(*m_st.gcnDatWk, m_runId, QStringLiteral("ActGrpId, SrNo")),
                         FinalAccounts::AccountNames(m_st), TotBalList::Layout::TrialBalance);
    });
}
