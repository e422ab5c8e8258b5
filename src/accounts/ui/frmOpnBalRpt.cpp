#include "accounts/ui/frmOpnBalRpt.h"

#include "accounts/ui/OpBalReportRun.h"
#include "printing/ui/OutputDialog.h"
#include "printing/ui/ReportPreview.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmOpnBalRpt::frmOpnBalRpt(AppState& st, QWidget* parent) : QDialog(parent), Cr(st), m_st(st)
{
    setObjectName(QStringLiteral("frmOpnBalRpt"));
    setWindowTitle(QStringLiteral("Opening Balance Report"));
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    fraDestination = new QGroupBox(QStringLiteral("Destination"), this);
    fraDestination->setObjectName(QStringLiteral("fraDestination"));
    optScreen = new QRadioButton(QStringLiteral("Screen"), fraDestination);
    optScreen->setObjectName(QStringLiteral("optScreen"));
    optPrinter = new QRadioButton(QStringLiteral("Printer"), fraDestination);
    optPrinter->setObjectName(QStringLiteral("optPrinter"));
    optFile = new QRadioButton(QStringLiteral("File"), fraDestination);
    optFile->setObjectName(QStringLiteral("optFile"));
    txtFileName = new QLineEdit(fraDestination);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));

    auto* options = new QHBoxLayout;
    options->addWidget(optScreen);
    options->addWidget(optPrinter);
    options->addWidget(optFile);
    auto* file = new QFormLayout;
    file->addRow(QStringLiteral("File Name"), txtFileName);
    auto* frame = new QVBoxLayout(fraDestination);
    frame->addLayout(options);
    frame->addLayout(file);
    QHBoxLayout* buttons = okCloseRow(this, cmdOk, cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(fraDestination);
    root->addLayout(buttons);
    resize(428, 242);

    optScreen->setChecked(true);
    txtFileName->clear();
    txtFileName->setEnabled(false);

    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                destinationChosen();
        });
    connect(cmdOk, &QPushButton::clicked, this, &frmOpnBalRpt::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmOpnBalRpt::destinationChosen()
{
    txtFileName->clear();
    txtFileName->setEnabled(optFile->isChecked());
    if (optFile->isChecked())
        txtFileName->setFocus();
}

void frmOpnBalRpt::cmdOk_Click()
{
    cmdOk->setEnabled(false);
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    Cr.setReportFileName(QStringLiteral("\\RptOpnBal.rpt"));
    Cr.setSelectionFormula(QString());
    if (!ReportOutputChoice::setDestination(Cr, optPrinter, optFile, txtFileName))
        return;
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    Cr.setFormula(1, QStringLiteral("CompName= '") + m_st.gstrCompName + QLatin1Char('\''));
    Cr.setFormula(2, QStringLiteral("CompAdd1= '") + m_st.gstrCompAdd1 + QLatin1Char('\''));
    Cr.setFormula(3, QStringLiteral("CompCity= '") + m_st.gstrCompCity + QLatin1Char('\''));
    Cr.setFormula(4, QStringLiteral("CompPin= '") + m_st.gstrCompPin + QLatin1Char('\''));
    Cr.setFormula(5, QStringLiteral("RptTitle= 'Opening Balance Report '"));
    Cr.setDataFile(0, m_st.gstrYearDb);
    Cr.setDataFile(1, m_st.gstrMstDb);
    OpBalReportRun::run(m_st, Cr);
}
