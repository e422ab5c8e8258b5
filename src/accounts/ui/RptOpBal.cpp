#include "accounts/ui/RptOpBal.h"

#include "accounts/ui/OpBalReportRun.h"
#include "printing/ui/ReportPreview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RptOpBal::RptOpBal(AppState &st, QWidget *parent)
    : QDialog(parent), Cr(st), m_st(st) {
  setObjectName(QStringLiteral("RptOpBal"));
  setWindowTitle(QStringLiteral("Report of Opening Balance"));
  if (!ReportRequest::hasPresenter())
    ReportPreview::install();

  fraOutPut = new QGroupBox(QStringLiteral("Out Put"), this);
  fraOutPut->setObjectName(QStringLiteral("fraOutPut"));
  optScreen = new QRadioButton(QStringLiteral("&Screen"), fraOutPut);
  optScreen->setObjectName(QStringLiteral("optScreen"));
  optPrinter = new QRadioButton(QStringLiteral("&Printer"), fraOutPut);
  optPrinter->setObjectName(QStringLiteral("optPrinter"));
  optFile = new QRadioButton(QStringLiteral("&File"), fraOutPut);
  optFile->setObjectName(QStringLiteral("optFile"));
  txtFileName = new QLineEdit(fraOutPut);
  txtFileName->setObjectName(QStringLiteral("txtFileName"));
  cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setAutoDefault(false);
  cmdClose = new QPushButton(QStringLiteral("&Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setAutoDefault(false);

  auto *options = new QHBoxLayout;
  options->addWidget(optScreen);
  options->addWidget(optPrinter);
  options->addWidget(optFile);
  auto *frame = new QVBoxLayout(fraOutPut);
  frame->addLayout(options);
  frame->addWidget(txtFileName);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdClose);
  auto *root = new QVBoxLayout(this);
  root->addWidget(fraOutPut);
  root->addLayout(buttons);
  resize(356, 204);

  connect(cmdOk, &QPushButton::clicked, this, &RptOpBal::cmdOk_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void RptOpBal::cmdOk_Click() {
  Cr.reset();
  Cr.SetReportWindow();
  Cr.setWindowState(ReportRequest::Maximised);
  Cr.setSelectionFormula(QString());
  if (!OpBalReportRun::setDestination(Cr, optScreen, optPrinter, optFile,
                                      txtFileName))
    return;
  Cr.setFormula(1, QStringLiteral("CompName= '") + m_st.gstrCompName +
                       QLatin1Char('\''));
  Cr.setFormula(2, QStringLiteral("CompAdd1= '") + m_st.gstrCompAdd1 +
                       QLatin1Char('\''));
  Cr.setFormula(3, QStringLiteral("CompAdd2= '") + m_st.gstrCompAdd2 +
                       QLatin1Char('\''));
  Cr.setFormula(4, QStringLiteral("CompCity= '") + m_st.gstrCompCity +
                       QLatin1Char('\''));
  Cr.setFormula(5, QStringLiteral("CompPin= '") + m_st.gstrCompPin +
                       QLatin1Char('\''));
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
