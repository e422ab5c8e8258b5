#include "accounts/ui/BillWiseReportWindow.h"

#include "accounts/BillWiseRun.h"
#include "accounts/ui/BillWiseAccountPicker.h"
#include "accounts/ui/BillWiseOutputFrames.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/ReportPreview.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

BillWiseReportWindow::BillWiseReportWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                           bool partiesOnly)
    : QWidget(parent), Cr(st), m_st(st)
{
    setObjectName(name);
    setWindowTitle(title);
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    m_picker = new BillWiseAccountPicker(st, this, partiesOnly);
    txtActCode = m_picker->txtActCode;
    cmbActName = m_picker->cmbActName;
    DTPToDt = named<QDateEdit>(this, QStringLiteral("DTPToDt"));
    DTPToDt->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTPToDt->setCalendarPopup(true);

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
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void BillWiseReportWindow::layOut(QFormLayout* fields, const QSize& size)
{
    auto* account = new QHBoxLayout;
    account->addWidget(txtActCode);
    account->addWidget(cmbActName, 1);
    fields->insertRow(0, QStringLiteral("Account"), account);
    auto* root = new QVBoxLayout(this);
    root->addLayout(fields);
    root->addWidget(m_out->frDest);
    root->addWidget(frPrMode);
    root->addWidget(pg);
    root->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));
    root->addWidget(lblRpt);
    resize(size);
}

bool BillWiseReportWindow::prepareRun()
{
    Cr.reset();
    if (!m_out->setDestination(Cr))
        return false;
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    BillWiseRun::SetCompanyFormulas(Cr, m_st);
    Cr.setFormula(7, QStringLiteral("AccountName='") + m_picker->accountName() + QLatin1Char('\''));
    Cr.setFormula(8, QStringLiteral("OnDate='") + DTPToDt->date().toString(QStringLiteral("dd-MMM-yyyy")) +
                         QLatin1Char('\''));
    return true;
}

void BillWiseReportWindow::run()
{
    lblRpt->setText(Cr.reportPath());
    Cr.runAndReport();
}
