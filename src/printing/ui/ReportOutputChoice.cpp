/*
 * Turns a choice of screen, printer or file into the destination of a report request. The
 * constructor builds the widgets and, when asked, a button whose dialog result fills the name box.
 * prepare() resets the request and then passes its own widgets to the static setDestination(),
 * which works just as well on another dialog's widgets. A blank file name ends in
 * refuseFileName(), whose false goes back to the caller.
 */
#include "printing/ui/ReportOutputChoice.h"

#include "core/ui/WindowBuild.h"
#include "core/Msg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportOutputChoice::ReportOutputChoice(QWidget* parent, bool withFileButton, bool chooseScreen)
    : QGroupBox(QStringLiteral("Out Put"), parent)
{
    setObjectName(QStringLiteral("fraOutPut"));
    optScreen = WindowBuild::named<QRadioButton>(this, QStringLiteral("optScreen"), QStringLiteral("&Screen"));
    optPrinter = WindowBuild::named<QRadioButton>(this, QStringLiteral("optPrinter"), QStringLiteral("&Printer"));
    optFile = WindowBuild::named<QRadioButton>(this, QStringLiteral("optFile"), QStringLiteral("&File"));
    txtFileName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtFileName"));

    auto* options = new QHBoxLayout;
    options->addWidget(optScreen);
    options->addWidget(optPrinter);
    options->addWidget(optFile);
    auto* file = new QHBoxLayout;
    file->addWidget(txtFileName, 1);
    auto* frame = new QVBoxLayout(this);
    frame->addLayout(options);
    frame->addLayout(file);
    optScreen->setChecked(chooseScreen);

    // Without the button, cmdFileName stays null and chooseFile empty, so the connections below,
    // which use both, must not be made.
    if (!withFileButton)
        return;
    cmdFileName =
        WindowBuild::named<QPushButton>(this, QStringLiteral("cmdFileName"), QStringLiteral("&File Name ..."));
    cmdFileName->setAutoDefault(false);
    cmdFileName->setEnabled(false);
    file->addWidget(cmdFileName);
    chooseFile = [](QWidget* owner, const QString& last) {
        QFileDialog dlg(owner);
        // Open mode with AnyFile accepts a name that does not exist yet and asks no overwrite
        // question.
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setNameFilter(QStringLiteral("Text (*.txt)"));
        if (!last.isEmpty())
            dlg.selectFile(last);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            return dlg.selectedFiles().constFirst();
        // A cancelled dialog gives back the name passed in, so the remembered one survives.
        return last;
    };
    connect(optScreen, &QRadioButton::clicked, this, [this] { cmdFileName->setEnabled(false); });
    connect(optPrinter, &QRadioButton::clicked, this, [this] { cmdFileName->setEnabled(false); });
    connect(optFile, &QRadioButton::clicked, this, [this] { cmdFileName->setEnabled(true); });
    connect(cmdFileName, &QPushButton::clicked, this, [this] {
        m_dialogFileName = chooseFile(window(), m_dialogFileName);
        txtFileName->setText(m_dialogFileName);
    });
}

bool ReportOutputChoice::prepare(ReportRequest& r)
{
    r.resetForWindow();
    return setDestination(r, optPrinter, optFile, txtFileName);
}

bool ReportOutputChoice::setDestination(ReportRequest& r, const QRadioButton* printer, const QRadioButton* file,
                                        QLineEdit* fileName)
{
    // A null button counts as not chosen; fileName is read only when the file is checked.
    if (printer && printer->isChecked()) {
        r.setDestination(ReportRequest::Destination::Printer);
    } else if (file && file->isChecked()) {
        // Trimming serves this test only: a name with outer spaces is stored as typed. A refusal
        // returns before the request is changed.
        if (fileName->text().trimmed().isEmpty())
            return refuseFileName(fileName);
        r.setDestination(ReportRequest::Destination::File);
        r.setPrintFileName(fileName->text());
    } else {
        r.setDestination(ReportRequest::Destination::Window);
    }
    return true;
}

bool ReportOutputChoice::refuseFileName(QWidget* box)
{
    Msg::validation(QStringLiteral("Please enter correct file name."), QStringLiteral("Validation message"));
    box->setFocus();
    return false;
}
