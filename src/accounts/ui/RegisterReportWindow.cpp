/*
 * Lays out the common register window and carries its report request from the choices on screen to
 * the run. A derived window's cmdOk_Click uses the helpers in order: checkPeriod, then
 * prepareRequest, then the formulas, then runReport. They all work on the one request Cr, which
 * prepareRequest starts afresh, so anything set on it earlier does not belong to the new run.
 */
#include "accounts/ui/RegisterReportWindow.h"

#include "accounts/LedgerText.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowBuild.h"
#include "printing/ReportFormulas.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RegisterReportWindow::RegisterReportWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                           const Captions& captions)
    : ReportWindow(st, parent, {}, name, title)
{
    usePreview();
    auto* outer = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    dtpfrom = WindowBuild::dateField(this, captions.fromName);
    dates->addRow(captions.fromLabel, dtpfrom);
    // With a single date dtpto stays null, and code that reads it has to test for that, as
    // checkPeriod does.
    if (captions.period) {
        dtpto = WindowBuild::dateField(this, captions.toName);
        dates->addRow(captions.toLabel, dtpto);
    }
    outer->addLayout(dates);
    // Placed between the dates and the destination while still empty, so rows a derived
    // constructor adds later land there.
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);

    fraDest = makeOutputChoice(
        {QStringLiteral("fraDest"), captions.destination, {captions.screen, captions.printer, captions.file}});
    makeFileName(fraDest);
    auto* file = new QFormLayout;
    file->addRow(captions.fileName, txtFileName);
    // The cast relies on makeOutputChoice giving the frame a QVBoxLayout; another layout type
    // there would break it.
    static_cast<QVBoxLayout*>(fraDest->layout())->addLayout(file);
    // The name box goes when either flag is off, but it is only hidden: txtFileName still exists
    // and prepareRequest can read it.
    if (!captions.fileOption || !captions.fileNameBox) {
        if (!captions.fileOption)
            optFile->hide();
        txtFileName->hide();
        file->labelForField(txtFileName)->hide();
    }
    outer->addWidget(fraDest);

    cmdOk = WindowBuild::button(this, captions.ok, QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, captions.close, captions.closeName);
    outer->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));

    fileNameFollowsChoice();
    // The lambda calls the virtual method at click time, so the derived window's cmdOk_Click runs
    // although the connection is made in the base constructor.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

bool RegisterReportWindow::checkPeriod()
{
    // Equal dates pass, giving a period of one day.
    if (dtpto && dtpfrom->date() > dtpto->date()) {
        Msg::show({QCoreApplication::applicationName(), QStringLiteral("ToDate Should be Greater than From Date"),
                   Msg::Icon::None, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

bool RegisterReportWindow::prepareRequest()
{
    newRequest();
    // A line of the preview opens its voucher or document, as the ledger's do.
    AppState& st = m_st;
    // The drill captures the application state and not this window, so opening a document from the
    // preview does not need the window to exist.
    Cr.setDrill([&st](const QVariant& file1Id) { LibProc02::ShowDoc(st, file1Id.toLongLong(), *st.gcnYear); });
    // Stays empty for screen and printer; only file output needs a path.
    QString path;
    if (output() == Output::File) {
        // The file stays inside the data folder, whatever the name says.
        path = LedgerText::FileInFolder(m_st.dataFolder, txtFileName->text().trimmed());
        if (path.isEmpty())
            return ReportOutputChoice::refuseFileName(txtFileName);
    }
    routeOutput(Cr, path);
    return true;
}

void RegisterReportWindow::setCompanyFormulas()
{
    using ReportFormulas::text;
    // Numbering starts at 1, so formula 0 is not touched here.
    Cr.setFormula(1, text(QStringLiteral("CompName"), m_st.gstrCompName));
    Cr.setFormula(2, text(QStringLiteral("CompAdd1"), m_st.gstrCompAdd1));
    Cr.setFormula(3, text(QStringLiteral("CompCity"), m_st.gstrCompCity));
    Cr.setFormula(4, text(QStringLiteral("CompPin"), m_st.gstrCompPin));
}

// Back ends 1 to 3 count as servers; with any other number runReport hands over the password and
// the data files.
bool RegisterReportWindow::serverBackEnd() const { return m_st.gintBackEnd >= 1 && m_st.gintBackEnd <= 3; }

bool RegisterReportWindow::runReport(const QString& reportFile, const QList<QString>& dataFiles)
{
    Cr.setReportFileName(QStringLiteral("\\") + reportFile);
    if (!serverBackEnd()) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        // A file's place in the list is its index in the request, so callers must keep the order
        // their report file expects.
        for (int i = 0; i < dataFiles.size(); ++i)
            Cr.setDataFile(i, dataFiles.at(i));
    }
    return Cr.runAndReport();
}
