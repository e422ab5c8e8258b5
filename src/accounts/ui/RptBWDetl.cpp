#include "accounts/ui/RptBWDetl.h"

#include "accounts/BillWiseAgeing.h"
#include "accounts/BillWiseRun.h"
#include "accounts/ui/BillWiseAccountPicker.h"
#include "accounts/ui/BillWiseOutputFrames.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/ReportPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptBWDetl::RptBWDetl(AppState& st, QWidget* parent) : QWidget(parent), Cr(st), m_st(st)
{
    setObjectName(QStringLiteral("RptBWDetl"));
    setWindowTitle(QStringLiteral("Bill Wise Outstanding Detail Report"));
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    m_picker = new BillWiseAccountPicker(st, this, true);
    txtActCode = m_picker->txtActCode;
    cmbActName = m_picker->cmbActName;
    DTPFrDt = named<QDateEdit>(this, QStringLiteral("DTPFrDt"));
    DTPToDt = named<QDateEdit>(this, QStringLiteral("DTPToDt"));
    for (QDateEdit* d : {DTPFrDt, DTPToDt}) {
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        d->setCalendarPopup(true);
    }
    m_out = new BillWiseOutputFrames(this);
    optScreen = m_out->optScreen;
    optPrinter = m_out->optPrinter;
    optFile = m_out->optFile;
    txtFileName = m_out->txtFileName;
    frPrMode = m_out->frPrMode;
    optTextMode = m_out->optTextMode;
    optWinMode = m_out->optWinMode;
    chSelPg = m_out->chSelPg;
    txtPgNo = m_out->txtPgNo;
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::button(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    lblRpt = named<QLabel>(this, QStringLiteral("lblRpt"));

    auto* account = new QHBoxLayout;
    account->addWidget(txtActCode);
    account->addWidget(cmbActName, 1);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Account"), account);
    fields->addRow(QStringLiteral("From Date"), DTPFrDt);
    fields->addRow(QStringLiteral("As on Date"), DTPToDt);
    auto* root = new QVBoxLayout(this);
    root->addLayout(fields);
    root->addWidget(m_out->frDest);
    root->addWidget(frPrMode);
    root->addWidget(pg);
    root->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));
    root->addWidget(lblRpt);
    resize(401, 329);

    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(QDate::currentDate());
    Populating();

    connect(cmdOk, &QPushButton::clicked, this, &RptBWDetl::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void RptBWDetl::Populating() { m_picker->Populating(); }

void RptBWDetl::cmdOk_Click()
{
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::show({QString(), QStringLiteral("ToDate can not be smaller than From Date"), Msg::Icon::None});
        return;
    }
    Cr.reset();
    if (!m_out->setDestination(Cr))
        return;
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    Cr.setSelectionFormula(
        BillWiseAgeing::DetailSelection(DTPToDt->date(), m_st.gintNewId, m_st.gintOldId, m_picker->actId()));
    BillWiseRun::SetCompanyFormulas(Cr, m_st);
    Cr.setFormula(7, QStringLiteral("AccountName='") + m_picker->accountName() + QLatin1Char('\''));
    Cr.setFormula(8, QStringLiteral("OnDate='") + DTPToDt->date().toString(QStringLiteral("dd-MMM-yyyy")) +
                         QLatin1Char('\''));
    if (m_st.gintSqlType == 1) {
        Cr.setReportFileName(QStringLiteral("\\RptAgAAdj.rpt"));
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrYearDb);
        Cr.setDataFile(1, m_st.gstrYearDb);
        Cr.setDataFile(2, m_st.gstrMstDb);
        Cr.setDataFile(3, m_st.gstrDatSetDb);
        Cr.setDataFile(4, m_st.gstrDatSetDb);
    } else {
        Cr.setReportFileName(QStringLiteral("\\RptAgAAdjSQL.rpt"));
    }
    lblRpt->setText(Cr.reportPath());
    Cr.runAndReport();
}
