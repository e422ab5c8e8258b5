/*
 * Builds the report window on top of ReportWindow and, on OK, turns the application state into a
 * print request. The constructor only lays out the controls and wires them; nothing is read or
 * printed until cmdOk_Click starts a new request in Cr, settles its output, fills in report,
 * password, company texts and databases, and runs it last.
 */
#include "masters/ui/frmActMstRp.h"

#include "core/ui/WindowBuild.h"
#include "printing/ReportFormulas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmActMstRp::frmActMstRp(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, {}, QStringLiteral("frmActMstRp"), QStringLiteral("Account Master Report"))
{
    usePreview();
    Frame1 = makeOutputChoice({QStringLiteral("Frame1"),
                               QStringLiteral("Out Put"),
                               {QStringLiteral("&Screen"), QStringLiteral("&Printer"), QStringLiteral("&File")},
                               {QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Option3")}});
    Frame1->layout()->addWidget(makeFileName(Frame1));
    QHBoxLayout* buttons = WindowBuild::okCloseRow(this, cmdOk, cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Frame1);
    root->addLayout(buttons);
    resize(360, 213);  // 5400 by 3195 twips

    // The name box starts disabled and is usable only while File is chosen, whichever of the three
    // buttons changed.
    txtFileName->setEnabled(false);
    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, [this] { txtFileName->setEnabled(optFile->isChecked()); });
    connect(cmdOk, &QPushButton::clicked, this, &frmActMstRp::cmdOk_Click);
}

void frmActMstRp::cmdOk_Click()
{
    newRequest();
    // A false result ends the click here, before the report is set or run.
    if (!routeToFileName(Cr))
        return;
    Cr.setReportFileName(QStringLiteral("\\RptActMst.rpt"));
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    ReportFormulas::setCompany(Cr, m_st);
    // The quotes make the value a text constant inside the formula: a phone of 123 gives
    // CompPhone= '123'.
    Cr.setFormula(6, QStringLiteral("CompPhone= '") + m_st.gstrCompPhone + QLatin1Char('\''));
    Cr.setDataFile(0, m_st.gstrMstDb);
    Cr.setDataFile(1, m_st.gstrMstDb);
    Cr.runAndReport();
}
