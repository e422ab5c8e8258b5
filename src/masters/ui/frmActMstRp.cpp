#include "masters/ui/frmActMstRp.h"

#include "printing/ui/OutputDialog.h"
#include "printing/ui/ReportPreview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmActMstRp::frmActMstRp(AppState& st, QWidget* parent) : QWidget(parent), Cr(st), m_st(st)
{
    setObjectName(QStringLiteral("frmActMstRp"));
    setWindowTitle(QStringLiteral("Account Master Report"));
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    Frame1 = new QGroupBox(QStringLiteral("Out Put"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("&Screen"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("&Printer"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("&File"), Frame1);
    Option3->setObjectName(QStringLiteral("Option3"));
    txtFileName = new QLineEdit(Frame1);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));

    auto* options = new QHBoxLayout;
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addWidget(Option3);
    auto* frame = new QVBoxLayout(Frame1);
    frame->addLayout(options);
    frame->addWidget(txtFileName);
    QHBoxLayout* buttons = okCloseRow(this, cmdOk, cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Frame1);
    root->addLayout(buttons);
    resize(360, 213);  // 5400 by 3195 twips

    Option1->setChecked(true);
    txtFileName->setEnabled(false);
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::toggled, this, [this] { txtFileName->setEnabled(Option3->isChecked()); });
    connect(cmdOk, &QPushButton::clicked, this, &frmActMstRp::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmActMstRp::cmdOk_Click()
{
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    if (!ReportOutputChoice::setDestination(Cr, Option2, Option3, txtFileName))
        return;
    Cr.setReportFileName(QStringLiteral("\\RptActMst.rpt"));
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    ReportFormulas::setCompany(Cr, m_st);
    Cr.setFormula(6, QStringLiteral("CompPhone= '") + m_st.gstrCompPhone + QLatin1Char('\''));
    Cr.setDataFile(0, m_st.gstrMstDb);
    Cr.setDataFile(1, m_st.gstrMstDb);
    Cr.runAndReport();
}
