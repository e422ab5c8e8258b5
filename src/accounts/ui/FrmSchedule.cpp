/*
 * Shows one trial balance run as a schedule with debit and credit balances under a heading, and
 * prints it. The constructor sets up the columns of the tree before PopListView fills them, and
 * printing takes its rows from that tree, so the printout follows what is on screen.
 */
#include "accounts/ui/FrmSchedule.h"

#include "accounts/FinalAccounts.h"
#include "accounts/ui/TotBalList.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

FrmSchedule::FrmSchedule(AppState& st, Connection& cnDatWk, long long runId, const QString& heading, QWidget* parent)
    : QWidget(parent), m_st(st), m_cnDatWk(cnDatWk), m_runId(runId)
{
    setObjectName(QStringLiteral("FrmSchedule"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Schedule"));
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"), heading);
    lvwTotBal = named<QTreeWidget>(this, QStringLiteral("lvwTotBal"));
    TotBalList::SetUp(lvwTotBal, QStringLiteral("Debit Balance"), QStringLiteral("Credit Balance"));
    m_printHeading = heading + QLatin1Char('~');
    optText = named<QRadioButton>(this, QStringLiteral("optText"), QStringLiteral("Text Mode"));
    optWin = named<QRadioButton>(this, QStringLiteral("optWin"), QStringLiteral("Graphics Mode"));
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(optText);
    bottom->addWidget(optWin);
    bottom->addStretch(1);
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(lvwTotBal, 1);
    root->addLayout(bottom);
    resize(749, 480);
    connect(cmdPrint, &QPushButton::clicked, this, &FrmSchedule::cmdPrint_Click);
    PopListView();
}

// Empties the tree first, so a second call replaces the rows instead of doubling them.
void FrmSchedule::PopListView()
{
    lvwTotBal->clear();
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        // Sorting by ActGrpId before SrNo keeps the accounts of one group next to each other.
        TotBalList::Fill(lvwTotBal,
                         FinalAccounts::ReadTrialBalanceRun(m_cnDatWk, m_runId, QStringLiteral("ActGrpId, SrNo")),
                         FinalAccounts::AccountNames(m_st), TotBalList::Layout::Schedule);
    });
}

void FrmSchedule::cmdPrint_Click()
{
    // Nothing is read from the run again here. The constructor selects neither mode, so both flags
    // can arrive as false; the choice is then left to PrintInMode.
    LvwPrint::PrintInMode(m_st, LvwPrint::FromTree(lvwTotBal, m_printHeading), optText->isChecked(),
                          optWin->isChecked());
}
