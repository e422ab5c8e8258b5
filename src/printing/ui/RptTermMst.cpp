#include "printing/ui/RptTermMst.h"

#include "printing/ui/ReportPreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RptTermMst::RptTermMst(AppState& st, QWidget* parent) : QDialog(parent), Cr(st), m_st(st)
{
    setObjectName(QStringLiteral("RptTermMst"));
    setWindowTitle(QStringLiteral("Term Master Report"));
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    fraOutPut = new ReportOutputChoice(this);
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

    resize(356, 208);

    connect(cmdOk, &QPushButton::clicked, this, &RptTermMst::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void RptTermMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    const bool files = m_st.gintBackEnd == static_cast<int>(BackEnd::Files);
    Cr.setReportFileName(files ? QStringLiteral("\\RptTermMst.rpt") : QStringLiteral("\\RptTermMstSQL.rpt"));
    if (files) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrMstDb);
    }
    ReportFormulas::setCompany(Cr, m_st);
    Cr.runAndReport();
}
