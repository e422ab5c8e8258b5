/*
 * Common base of the report dialogs: it builds the output frame and the Ok and Close row, and
 * prepares the report request Cr. A derived dialog either takes the long constructor, which builds
 * everything, or the short one and then calls addOutput and addOkClose itself. Until those calls
 * the widget pointers are null.
 */
#include "printing/ui/OutputDialog.h"

#include "core/ui/WindowBuild.h"
#include "printing/ReportFormulas.h"
#include "printing/ui/ReportPreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

OutputDialog::OutputDialog(AppState& st, QWidget* parent, const QString& name, const QString& title)
    : QDialog(parent), Cr(st), m_st(st)
{
    setObjectName(name);
    setWindowTitle(title);
    // Installed only when no presenter is set, so one registered earlier stays in place.
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();
}

OutputDialog::OutputDialog(AppState& st, QWidget* parent, const QString& name, const QString& title, const QSize& size,
                           bool withFileButton, bool chooseScreen)
    : OutputDialog(st, parent, name, title)
{
    auto* root = new QVBoxLayout(this);
    addOutput(root, withFileButton, chooseScreen);
    addOkClose(root);
    resize(size);
}

void OutputDialog::addOutput(QBoxLayout* into, bool withFileButton, bool chooseScreen)
{
    fraOutPut = new ReportOutputChoice(this, withFileButton, chooseScreen);
    // Shortcuts to the frame's own widgets, so derived dialogs can reach them directly.
    optScreen = fraOutPut->optScreen;
    optPrinter = fraOutPut->optPrinter;
    optFile = fraOutPut->optFile;
    txtFileName = fraOutPut->txtFileName;
    cmdFileName = fraOutPut->cmdFileName;
    into->addWidget(fraOutPut);
}

void OutputDialog::addOkClose(QBoxLayout* into, const QString& ok, const QString& close)
{
    cmdOk = WindowBuild::button(this, ok, QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, close, QStringLiteral("cmdClose"));
    into->addLayout(WindowBuild::buttonRow({cmdOk, cmdClose}));
    // The call is virtual and resolved at the click, so the derived dialog's cmdOk_Click runs
    // although the connection is made in the base.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void OutputDialog::setCompanyAndMasters(bool mastersFile)
{
    ReportFormulas::setCompany(Cr, m_st);
    if (mastersFile) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrMstDb);
    }
}

void OutputDialog::setMastersList(const QString& name)
{
    // For the name "Abc" the file back end gives "\Abc.rpt" and any other "\AbcSQL.rpt". Only the
    // file back end also gets the masters file and its password.
    const bool files = m_st.gintBackEnd == static_cast<int>(BackEnd::Files);
    Cr.setReportFileName(QStringLiteral("\\") + name + (files ? QStringLiteral(".rpt") : QStringLiteral("SQL.rpt")));
    setCompanyAndMasters(files);
}
