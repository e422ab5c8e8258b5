#include "printing/ui/RptLocMst.h"

#include "printing/ui/ReportPreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RptLocMst::RptLocMst(AppState& st, QWidget* parent) : QDialog(parent), Cr(st), m_st(st)
{
    setObjectName(QStringLiteral("RptLocMst"));
    setWindowTitle(QStringLiteral("Location Master"));
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    fraOutPut = new ReportOutputChoice(this, true);
    optScreen = fraOutPut->optScreen;
    optPrinter = fraOutPut->optPrinter;
    optFile = fraOutPut->optFile;
    txtFileName = fraOutPut->txtFileName;
    cmdFileName = fraOutPut->cmdFileName;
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

    resize(331, 190);

    connect(cmdOk, &QPushButton::clicked, this, &RptLocMst::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

QString RptLocMst::reportFileOf(int docId)
{
    switch (docId) {
    case 1: return QStringLiteral("\\RptLocMst.rpt");
    case 2: return QStringLiteral("\\RptGdnMst.rpt");
    case 3: return QStringLiteral("\\RptStoreMst.rpt");
    case 4: return QStringLiteral("\\RptCostMst.rpt");
    default: return {};
    }
}

void RptLocMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    Cr.setReportFileName(reportFileOf(m_st.gintDocId));
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    ReportFormulas::setCompany(Cr, m_st);
    Cr.setDataFile(0, m_st.gstrMstDb);
    Cr.runAndReport();
}
