/*
 * Gives the final-accounts report windows their output controls and carries a finished print to
 * the file, the printer port or the report. The radio buttons and boxes hold the user's choice;
 * pages(), ready() and printOutput() read them afresh at each run. runToOutput() calls ready(),
 * then the window's build step, then shows a screen or goes to printOutput(). The FinalAccountsUi
 * functions work around a stored trial balance run: writeBalanceRun() saves it and sets its id,
 * and balanceRunText() and trialBalanceReport() pick it up again by that id.
 */
#include "accounts/ui/FinalAccountsOutput.h"

#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/MastersUi.h"
#include "printing/ReportFormulas.h"
#include "printing/ReportRequest.h"
#include "printing/TextPrintFile.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

DateField* FinalAccountsWindow::yearDate(const QString& name, const QString& format)
{
    DateField* d = WindowBuild::dateField(this, name);
    if (!format.isEmpty())
        d->setDisplayFormat(format);
    // The check waits until editing ends, so a date still being typed is not moved. The year's
    // bounds are read from the state at that moment, not when the field was made.
    connect(d, &DateField::editingFinished, this,
            [this, d] { d->setDate(LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, d->date())); });
    return d;
}

void FinalAccountsWindow::makeRunControls(const std::function<void()>& ok, const QString& okName,
                                          const QString& closeName)
{
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    pg->hide();
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), okName);
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), closeName);
    if (ok)
        connect(cmdOk, &QPushButton::clicked, this, ok);
}

// Needs makeRunControls() to have run, since pg, cmdOk and cmdClose are null until then.
void FinalAccountsWindow::addRunControls(QBoxLayout* into)
{
    into->addWidget(pg);
    into->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));
}

FinalAccountsWindow::FinalAccountsWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                         const QString& printerCaption)
    : ReportWindow(st, parent, Qt::WindowFlags(), name, title)
{
    usePreview();
    m_output = new QWidget(this);
    frDest = makeOutputChoice({QStringLiteral("frDest"),
                               QStringLiteral("Destination"),
                               {QStringLiteral("&Screen"), printerCaption, QStringLiteral("&File")}});
    makeFileName(m_output);

    frPrMode = named<QGroupBox>(m_output, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"));
    optTextMode = named<QRadioButton>(frPrMode, QStringLiteral("optTextMode"), QStringLiteral("Text Mode"));
    optWinMode = named<QRadioButton>(frPrMode, QStringLiteral("optWinMode"), QStringLiteral("Window Mode"));
    frSetting = named<QGroupBox>(frPrMode, QStringLiteral("frSetting"), QStringLiteral("Setting"));
    // Radio buttons exclude each other among the children of one parent. The paper sizes hang on
    // frSetting and the two modes on frPrMode, so choosing a size does not clear the mode.
    OptA4 = named<QRadioButton>(frSetting, QStringLiteral("OptA4"), QStringLiteral("A4 Size"));
    Opt12 = named<QRadioButton>(frSetting, QStringLiteral("Opt12"), QStringLiteral("12 inch"));
    chSelPg = named<QCheckBox>(frSetting, QStringLiteral("chSelPg"), QStringLiteral("Selected Pages"));
    txtPgNo = named<QLineEdit>(frSetting, QStringLiteral("txtPgNo"));
    txtPgNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPgNo));
    auto* setting = new QGridLayout(frSetting);
    setting->addWidget(OptA4, 0, 0);
    setting->addWidget(Opt12, 0, 1);
    setting->addWidget(chSelPg, 1, 0);
    setting->addWidget(WindowBuild::captionFor(txtPgNo, QStringLiteral("From Page No. ")), 2, 0);
    setting->addWidget(txtPgNo, 2, 1);
    auto* mode = new QVBoxLayout(frPrMode);
    mode->addWidget(optTextMode);
    mode->addWidget(optWinMode);
    mode->addWidget(frSetting);

    auto* file = new QHBoxLayout;
    file->addWidget(WindowBuild::captionFor(txtFileName, QStringLiteral("File Name")));
    file->addWidget(txtFileName);
    auto* top = new QHBoxLayout;
    top->addWidget(frDest);
    top->addWidget(frPrMode);
    auto* root = new QVBoxLayout(m_output);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(top);
    root->addLayout(file);

    // The defaults are ticked before the signals are connected, so switchControls() does not run
    // half-way through; the call at the end sets the first enabled states.
    optTextMode->setChecked(true);
    OptA4->setChecked(true);
    for (QRadioButton* b : {optScreen, optPrinter, optFile, optTextMode, optWinMode})
        connect(b, &QRadioButton::toggled, this, &FinalAccountsWindow::switchControls);
    connect(chSelPg, &QCheckBox::toggled, this, [this](bool on) {
        txtPgNo->setEnabled(on);
        if (!on)
            txtPgNo->clear();
    });
    txtPgNo->setEnabled(false);
    switchControls();
}

void FinalAccountsWindow::switchControls()
{
    const bool printer = optPrinter->isChecked();
    txtFileName->setEnabled(optFile->isChecked());
    frPrMode->setEnabled(printer);
    // The settings matter to text prints alone: with the printer and Window Mode chosen, the mode
    // frame stays open and this part of it is greyed.
    frSetting->setEnabled(printer && optTextMode->isChecked());
}

// With the printer chosen and Selected Pages ticked, 3 in the box gives first page 3. A 0, an
// empty box or a number too large for int reads as 0 and is raised to page 1. The other
// destinations start at 1.
FinalAccountsText::Pages FinalAccountsWindow::pages() const
{
    FinalAccountsText::Pages p;
    p.length = Opt12->isChecked() ? 69 : 65;
    // The page box only counts on the printer; a file gets every page.
    p.firstPage = optPrinter->isChecked() && chSelPg->isChecked() ? std::max(1, txtPgNo->text().toInt()) : 1;
    return p;
}

bool FinalAccountsWindow::ready()
{
    if (optFile->isChecked() && txtFileName->text().trimmed().isEmpty()) {
        Msg::info(QStringLiteral("Please enter correct file name."), QStringLiteral("Validation message"));
        txtFileName->setFocus();
        return false;
    }
    if (optPrinter->isChecked() && chSelPg->isChecked() && txtPgNo->text().trimmed().isEmpty()) {
        Msg::show({QString(), QStringLiteral("Enter Page No."), Msg::Icon::Information, Msg::Ok, Msg::Ok});
        txtPgNo->setFocus();
        return false;
    }
    return true;
}

// The result speaks for the file alone: a failed write skips the copy and gives false, while the
// copy's own outcome is not passed back.
bool FinalAccountsWindow::writeText(const QString& path, const QString& text, const QString& port)
{
    if (!TextPrintFile::Write(path, text.toLatin1(), QStringLiteral("(Printing) ")))
        return false;
    // A failed copy leaves the file in its folder.
    if (!port.isEmpty())
        TextPrintFile::Copy(path, port);
    return true;
}

void FinalAccountsWindow::writeToFileName(const QString& text)
{
    // filePath() returns an absolute name unchanged, so the data folder applies to relative names.
    // The empty port means that no copy is sent.
    writeText(QDir(m_st.dataFolder).filePath(txtFileName->text().trimmed()), text, QString());
}

void FinalAccountsWindow::printToCompanyPrinter(const QString& textFile, const QString& text)
{
    MdlMisc::GetPrintFolder(m_st, m_st.gintNewId);
    writeText(QDir(m_st.gstrPrnFldr).filePath(textFile), text, MdlMisc::GetPrinterPort(m_st, m_st.gintNewId));
}

void FinalAccountsWindow::showNewScreen(QWidget* w) { FinalAccountsUi::showScreen(m_st, w); }

void FinalAccountsWindow::printOutput(const Printing& print)
{
    // File is tested first, so it takes the text print even if Window Mode is still ticked in the
    // greyed frame. The report branch does not call text(), so no text is built for it.
    if (optFile->isChecked())
        writeToFileName(print.text());
    else if (optTextMode->isChecked())
        print.printText(print.text());
    else
        print.report();
}

namespace FinalAccountsUi {

void showScreen(AppState& st, QWidget* w) { MastersUi::showWindow(st, w); }

bool writeBalanceRun(Connection& datWk, long long& runId, QProgressBar* pg,
                     const std::function<QList<FinalAccounts::TBRow>()>& rows)
{
    pg->show();
    // rows() is called inside the guard, so a failure while the rows are gathered is shown too and
    // the bar is still hidden after it. runId is assigned only once the write has returned; a
    // failure before that leaves the old id.
    const bool ok = ErrorBox::guardStep(QStringLiteral("(Printing) "),
                                        [&] { runId = FinalAccounts::WriteTrialBalanceRun(datWk, runId, rows()); });
    pg->hide();
    return ok;
}

QString balanceRunText(Connection& datWk, long long runId,
                       const std::function<QString(const QList<FinalAccounts::TBRow>&)>& print)
{
    QString text;
    ErrorBox::guardStep(QStringLiteral("(Printing) "), [&] {
        text = print(FinalAccounts::ReadTrialBalanceRun(datWk, runId, QStringLiteral("ActGrpId, ActId")));
    });
    return text;
}

QStringList companyFormulas(const AppState& st)
{
    using ReportFormulas::quoted;
    // Each formula is a name and a value in single quotes: city Pune with pin 411001 gives City =
    // 'Pune - 411001'.
    return {QStringLiteral("CompName = '") + quoted(st.gstrCompName) + QLatin1Char('\''),
            QStringLiteral("Address = '") + quoted(st.gstrCompAdd1 + QLatin1Char(' ') + st.gstrCompAdd2) +
                QLatin1Char('\''),
            QStringLiteral("City = '") + quoted(st.gstrCompCity + QStringLiteral(" - ") + st.gstrCompPin) +
                QLatin1Char('\'')};
}

void trialBalanceReport(ReportRequest& cr, const AppState& st, const QString& reportFile, long long runId,
                        const QDate& onDate, bool dataFiles)
{
    cr.SetReportWindow();
    cr.setReportFileName(reportFile);
    cr.setSelectionFormula(QStringLiteral("{TBStd.TBStdId} = ") + QString::number(runId));
    cr.setDestination(ReportRequest::Destination::Window);
    if (dataFiles) {
        cr.setPassword(QStringLiteral("\n") + st.gstrDbPwd);
        cr.setDataFile(0, st.gstrDatWkDb);
        cr.setDataFile(1, st.gstrMstDb);
        cr.setDataFile(2, st.gstrMstDb);
    }
    QStringList formulas = companyFormulas(st);
    formulas << QStringLiteral("OnDate = '") + onDate.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\'');
    // The position in the list is the formula's index: the three company formulas take 0 to 2 and
    // OnDate takes 3.
    for (int i = 0; i < formulas.size(); ++i)
        cr.setFormula(i, formulas.at(i));
}

}  // namespace FinalAccountsUi
