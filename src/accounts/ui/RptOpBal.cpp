#include "accounts/ui/RptOpBal.h"

#include "accounts/ui/OpBalReportRun.h"
#include "printing/ui/ReportPreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RptOpBal::RptOpBal(AppState& st, QWidget* parent) : QDialog(parent), Cr(st), m_st(st)
{
    setObjectName(QStringLiteral("RptOpBal"));
    setWindowTitle(QStringLiteral("Report of Opening Balance"));
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    fraOutPut = new ReportOutputChoice(this, false, false);
    optScreen = fraOutPut->optScreen;
    optPrinter = fraOutPut->optPrinter;
    optFile = fraOutPut->optFile;
    txtFileName = fraOutPut->txtFileName;
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(fraOutPut);
    root->addLayout(buttons);
    resize(356, 204);

    connect(cmdOk, &QPushButton::clicked, this, &RptOpBal::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void RptOpBal::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    Cr.setSelectionFormula(QString());
    ReportFormulas::setCompany(Cr, m_st);
    if (m_st.gintSqlType == 1) {
        Cr.setReportFileName(QStringLiteral("\\RptOpBal.rpt"));
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrYearDb);
        Cr.setDataFile(1, m_st.gstrMstDb);
    } else if (m_st.gintSqlType == 2 || m_st.gintSqlType == 3) {
        Cr.setReportFileName(QStringLiteral("\\RptOpBalSQL.rpt"));
    }
    OpBalReportRun::run(m_st, Cr);
}
