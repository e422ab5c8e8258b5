#include "accounts/ui/RegisterReportWindow.h"

#include "accounts/LedgerText.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/LibProc02Ui.h"
#include "printing/ui/ReportPreview.h"
#include "core/ui/WindowBuild.h"
#include "printing/ReportFormulas.h"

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
    : QWidget(parent), Cr(st), m_st(st)
{
    setObjectName(name);
    setWindowTitle(title);
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();
    auto* outer = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    dtpfrom = WindowBuild::dateField(this, captions.fromName);
    dates->addRow(captions.fromLabel, dtpfrom);
    if (captions.period) {
        dtpto = WindowBuild::dateField(this, captions.toName);
        dates->addRow(captions.toLabel, dtpto);
    }
    outer->addLayout(dates);
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);

    fraDest = named<QGroupBox>(this, QStringLiteral("fraDest"), captions.destination);
    optScreen = named<QRadioButton>(fraDest, QStringLiteral("optScreen"), captions.screen);
    optPrinter = named<QRadioButton>(fraDest, QStringLiteral("optPrinter"), captions.printer);
    optFile = named<QRadioButton>(fraDest, QStringLiteral("optFile"), captions.file);
    txtFileName = named<QLineEdit>(fraDest, QStringLiteral("txtFileName"));
    auto* dest = new QVBoxLayout(fraDest);
    auto* options = new QHBoxLayout;
    options->addWidget(optScreen);
    options->addWidget(optPrinter);
    options->addWidget(optFile);
    dest->addLayout(options);
    auto* file = new QFormLayout;
    file->addRow(captions.fileName, txtFileName);
    dest->addLayout(file);
    if (!captions.fileOption || !captions.fileNameBox) {
        if (!captions.fileOption)
            optFile->hide();
        txtFileName->hide();
        file->labelForField(txtFileName)->hide();
    }
    outer->addWidget(fraDest);

    cmdOk = WindowBuild::button(this, captions.ok, QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::button(this, captions.close, captions.closeName);
    outer->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));

    optScreen->setChecked(true);
    txtFileName->setEnabled(false);
    for (QRadioButton* o : {optScreen, optPrinter})
        connect(o, &QRadioButton::clicked, this, [this] {
            txtFileName->clear();
            txtFileName->setEnabled(false);
        });
    connect(optFile, &QRadioButton::clicked, this, [this] {
        txtFileName->setEnabled(true);
        txtFileName->clear();
        txtFileName->setFocus();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

bool RegisterReportWindow::checkPeriod()
{
    if (dtpto && dtpfrom->date() > dtpto->date()) {
        Msg::show({QCoreApplication::applicationName(), QStringLiteral("ToDate Should be Greater than From Date"),
                   Msg::Icon::None, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

bool RegisterReportWindow::prepareRequest()
{
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    // A line of the preview opens its voucher or document, as the ledger's do.
    AppState& st = m_st;
    Cr.setDrill([&st](const QVariant& file1Id) { LibProc02::ShowDoc(st, file1Id.toLongLong(), *st.gcnYear); });
    if (optPrinter->isChecked()) {
        Cr.setDestination(ReportRequest::Destination::Printer);
    } else if (optFile->isChecked()) {
        // The file stays inside the data folder, whatever the name says.
        const QString path = LedgerText::FileInFolder(m_st.dataFolder, txtFileName->text().trimmed());
        if (path.isEmpty()) {
            Msg::show({QStringLiteral("Validation message"), QStringLiteral("Please enter correct file name."),
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
            txtFileName->setFocus();
            return false;
        }
        Cr.setDestination(ReportRequest::Destination::File);
        Cr.setPrintFileName(path);
    } else {
        Cr.setDestination(ReportRequest::Destination::Window);
    }
    return true;
}

void RegisterReportWindow::setCompanyFormulas()
{
    using ReportFormulas::text;
    Cr.setFormula(1, text(QStringLiteral("CompName"), m_st.gstrCompName));
    Cr.setFormula(2, text(QStringLiteral("CompAdd1"), m_st.gstrCompAdd1));
    Cr.setFormula(3, text(QStringLiteral("CompCity"), m_st.gstrCompCity));
    Cr.setFormula(4, text(QStringLiteral("CompPin"), m_st.gstrCompPin));
}

bool RegisterReportWindow::serverBackEnd() const { return m_st.gintBackEnd >= 1 && m_st.gintBackEnd <= 3; }

bool RegisterReportWindow::runReport(const QString& reportFile, const QList<QString>& dataFiles)
{
    Cr.setReportFileName(QStringLiteral("\\") + reportFile);
    if (!serverBackEnd()) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        for (int i = 0; i < dataFiles.size(); ++i)
            Cr.setDataFile(i, dataFiles.at(i));
    }
    return Cr.runAndReport();
}
