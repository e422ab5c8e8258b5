#include "printing/ui/RptLocMst.h"

#include "core/Msg.h"
#include "printing/ui/ReportPreview.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RptLocMst::RptLocMst(AppState& st, QWidget* parent) : QDialog(parent), Cr(st), m_st(st)
{
    setObjectName(QStringLiteral("RptLocMst"));
    setWindowTitle(QStringLiteral("Location Master"));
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
    cmdFileName = new QPushButton(QStringLiteral("&File Name ..."), fraOutPut);
    cmdFileName->setObjectName(QStringLiteral("cmdFileName"));
    cmdFileName->setAutoDefault(false);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* options = new QHBoxLayout;
    options->addWidget(optScreen);
    options->addWidget(optPrinter);
    options->addWidget(optFile);
    auto* file = new QHBoxLayout;
    file->addWidget(txtFileName, 1);
    file->addWidget(cmdFileName);
    auto* frame = new QVBoxLayout(fraOutPut);
    frame->addLayout(options);
    frame->addLayout(file);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(fraOutPut);
    root->addLayout(buttons);

    // No choice is made by the window in the Parts; the screen is the safe one.
    optScreen->setChecked(true);
    cmdFileName->setEnabled(false);
    resize(331, 190);

    chooseFile = [](QWidget* parent, const QString& last) {
        QFileDialog dlg(parent);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setNameFilter(QStringLiteral("Text (*.txt)"));
        if (!last.isEmpty())
            dlg.selectFile(last);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            return dlg.selectedFiles().constFirst();
        return last;
    };

    connect(optScreen, &QRadioButton::clicked, this, [this] { cmdFileName->setEnabled(false); });
    connect(optPrinter, &QRadioButton::clicked, this, [this] { cmdFileName->setEnabled(false); });
    connect(optFile, &QRadioButton::clicked, this, [this] { cmdFileName->setEnabled(true); });
    connect(cmdFileName, &QPushButton::clicked, this, &RptLocMst::cmdFileName_Click);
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

void RptLocMst::cmdFileName_Click()
{
    m_dialogFileName = chooseFile(this, m_dialogFileName);
    txtFileName->setText(m_dialogFileName);
}

void RptLocMst::cmdOk_Click()
{
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    if (optScreen->isChecked()) {
        Cr.setDestination(ReportRequest::Destination::Window);
    } else if (optPrinter->isChecked()) {
        Cr.setDestination(ReportRequest::Destination::Printer);
    } else if (optFile->isChecked()) {
        if (txtFileName->text().trimmed().isEmpty()) {
            Msg::validation(QStringLiteral("Please enter correct file name."), QStringLiteral("Validation message"));
            txtFileName->setFocus();
            return;
        }
        Cr.setDestination(ReportRequest::Destination::File);
        Cr.setPrintFileName(txtFileName->text());
    }
    Cr.setReportFileName(reportFileOf(m_st.gintDocId));
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    Cr.setFormula(1, QStringLiteral("CompName= '") + m_st.gstrCompName + QLatin1Char('\''));
    Cr.setFormula(2, QStringLiteral("CompAdd1= '") + m_st.gstrCompAdd1 + QLatin1Char('\''));
    Cr.setFormula(3, QStringLiteral("CompAdd2= '") + m_st.gstrCompAdd2 + QLatin1Char('\''));
    Cr.setFormula(4, QStringLiteral("CompCity= '") + m_st.gstrCompCity + QLatin1Char('\''));
    Cr.setFormula(5, QStringLiteral("CompPin= '") + m_st.gstrCompPin + QLatin1Char('\''));
    Cr.setDataFile(0, m_st.gstrMstDb);
    Cr.runAndReport();
}
