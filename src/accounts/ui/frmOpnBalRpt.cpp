/*
 * Lays out a dialog for the output destination and file name, and runs the opening balance report
 * on OK. The click handler starts a new request, names the report, routes its output, and then
 * sets the formulas and data files, all before the run starts.
 */
#include "accounts/ui/frmOpnBalRpt.h"

#include "accounts/ui/OpBalReportRun.h"
#include "core/ui/WindowBuild.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmOpnBalRpt::frmOpnBalRpt(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, Qt::Dialog, QStringLiteral("frmOpnBalRpt"), QStringLiteral("Opening Balance Report"))
{
    usePreview();
    fraDestination = makeOutputChoice({QStringLiteral("fraDestination")});
    makeFileName(fraDestination);
    auto* file = new QFormLayout;
    file->addRow(QStringLiteral("File Name"), txtFileName);
    // The cast is unchecked: it relies on makeOutputChoice giving the group box a QVBoxLayout.
    static_cast<QVBoxLayout*>(fraDestination->layout())->addLayout(file);
    QHBoxLayout* buttons = WindowBuild::okCloseRow(this, cmdOk, cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(fraDestination);
    root->addLayout(buttons);
    resize(428, 242);

    fileNameFollowsChoice();
    connect(cmdOk, &QPushButton::clicked, this, &frmOpnBalRpt::cmdOk_Click);
}

void frmOpnBalRpt::cmdOk_Click()
{
    // Disabled before anything else, so a second click cannot start another run.
    cmdOk->setEnabled(false);
    newRequest();
    Cr.setReportFileName(QStringLiteral("\\RptOpnBal.rpt"));
    Cr.setSelectionFormula(QString());
    // When the output cannot be routed, the handler stops before the run.
    if (!routeToFileName(Cr))
        return;
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    Cr.setFormula(1, QStringLiteral("CompName= '") + m_st.gstrCompName + QLatin1Char('\''));
    Cr.setFormula(2, QStringLiteral("CompAdd1= '") + m_st.gstrCompAdd1 + QLatin1Char('\''));
    Cr.setFormula(3, QStringLiteral("CompCity= '") + m_st.gstrCompCity + QLatin1Char('\''));
    Cr.setFormula(4, QStringLiteral("CompPin= '") + m_st.gstrCompPin + QLatin1Char('\''));
    // Formula values are text literals, so each carries its own single quotes inside the string.
    Cr.setFormula(5, QStringLiteral("RptTitle= 'Opening Balance Report '"));
    Cr.setDataFile(0, m_st.gstrYearDb);
    Cr.setDataFile(1, m_st.gstrMstDb);
    OpBalReportRun::run(m_st, Cr);
}
