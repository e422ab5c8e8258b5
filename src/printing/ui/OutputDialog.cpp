#include "printing/ui/OutputDialog.h"

#include "printing/ui/ReportPreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(fraOutPut);
    root->addLayout(buttons);
    resize(size);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}
