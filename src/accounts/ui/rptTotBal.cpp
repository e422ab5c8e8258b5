/*
 * Builds a trial balance as on one date for the chosen cost centre and sends it to the output the
 * user picked. cmdOk_Click gives runToOutput the builder PopTBStd and one callback for each
 * output, so the figures are worked out in one place. The outputs do not compute them again: the
 * screen, the text and the report are each given lngTBWrkId and read that run.
 */
#include "accounts/ui/rptTotBal.h"

#include "accounts/FinalAccounts.h"
#include "accounts/FinalAccountsText.h"
#include "accounts/ui/frmTotBal.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LibProc04Ui.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

rptTotBal::rptTotBal(AppState& st, QWidget* parent)
    : FinalAccountsWindow(st, parent, QStringLiteral("rptTotBal"), QStringLiteral("`"), QStringLiteral("&Printer"))
{
    DTPFrDt = yearDate(QStringLiteral("DTPFrDt"), QStringLiteral("dd-MMM-yyyy"));
    cboCost = named<QComboBox>(this, QStringLiteral("cboCost"));
    ListDropDown::install(cboCost);
    makeRunControls([this] { cmdOk_Click(); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("As On Date"), DTPFrDt);
    fields->addRow(QStringLiteral("Cost Centre"), cboCost);
    auto* root = new QVBoxLayout(this);
    root->addLayout(fields);
    root->addWidget(outputFrames());
    addRunControls(root);
    resize(404, 340);

    DTPFrDt->setDate(QDate::currentDate());
    LibProc04::PopCostCombo(cboCost, *st.gcnMst);
    // The list must be filled before this, as index 0 selects nothing in an empty one. Both the
    // run and the screen take the cost centre from the data of the selected entry.
    cboCost->setCurrentIndex(0);
}

bool rptTotBal::PopTBStd()
{
    return FinalAccountsUi::writeBalanceRun(*m_st.gcnDatWk, lngTBWrkId, pg, [&] {
        return FinalAccounts::TrialBalanceRows(m_st, DTPFrDt->date(), cboCost->currentData().toLongLong());
    });
}

// The figures come from the stored run, while the date in the heading is read from the field at
// the time of printing.
QString rptTotBal::PrintTotBal() const
{
    return FinalAccountsUi::balanceRunText(*m_st.gcnDatWk, lngTBWrkId, [&](const QList<FinalAccounts::TBRow>& rows) {
        return FinalAccountsText::TrialBalance(m_st, rows, DTPFrDt->date(), pages());
    });
}

void rptTotBal::cmdOk_Click()
{
    // screen is a QPointer and turns null by itself when the balance window is deleted, so it
    // cannot be left pointing at a closed and deleted one.
    runToOutput([this] { return PopTBStd(); }, screen,
                [&] {
                    return new frmTotBal(m_st, lngTBWrkId, cboCost->currentData().toLongLong(),
                                         QStringLiteral("Trial Balance of  - ") + cboCost->currentText());
                },
                {[&] { return PrintTotBal(); },
                 [&](const QString& text) {
                     writeText(QDir(m_st.dataFolder).filePath(QStringLiteral("TotBal.txt")), text,
                               QStringLiteral("LPT1"));
                 },
                 [&] {
                     Cr.reset();
                     // One flag settles both the report file and the last argument, so the two
                     // cannot disagree about the back end.
                     const bool files = m_st.backEnd() == BackEnd::Files;
                     FinalAccountsUi::trialBalanceReport(
                         Cr, m_st, files ? QStringLiteral("\\RptTotBal.rpt") : QStringLiteral("\\RptTotBalSQL.rpt"),
                         lngTBWrkId, DTPFrDt->date(), files);
                     Cr.runAndReport();
                 }});
}
