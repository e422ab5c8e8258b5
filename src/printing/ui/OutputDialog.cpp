#include "printing/ui/OutputDialog.h"

#include "core/ui/WindowBuild.h"
#include "printing/ui/ReportPreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QHBoxLayout* okCloseRow(QWidget* parent, QPushButton*& cmdOk, QPushButton*& cmdClose)
{
    cmdOk = WindowBuild::button(parent, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::button(parent, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    return WindowBuild::buttonRow({cmdOk, cmdClose});
}

OutputDialog::OutputDialog(AppState& st, QWidget* parent, const QString& name, const QString& title, const QSize& size,
                           bool withFileButton, bool chooseScreen)
    : QDialog(parent), Cr(st), m_st(st)
{
    setObjectName(name);
    setWindowTitle(title);
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();

    fraOutPut = new ReportOutputChoice(this, withFileButton, chooseScreen);
    optScreen = fraOutPut->optScreen;
    optPrinter = fraOutPut->optPrinter;
    optFile = fraOutPut->optFile;
    txtFileName = fraOutPut->txtFileName;
    cmdFileName = fraOutPut->cmdFileName;
    QHBoxLayout* buttons = okCloseRow(this, cmdOk, cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(fraOutPut);
    root->addLayout(buttons);
    resize(size);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}
