#include "tax/ui/TaxListWindow.h"

#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using WindowBuild::named;

TaxListWindow::TaxListWindow(AppState& st, QWidget* parent, const QString& name)
    : ReportListWindow(st, parent, Qt::Window, name, QStringLiteral("Tax Report"), QStringLiteral("lvwsales"),
                       PrintChoice::Modes)
{
    setAttribute(Qt::WA_DeleteOnClose);
    lblHd = lblHdng;
    lblHd->setObjectName(QStringLiteral("lblHd"));
    lvwsales = list();
    frPrMode = qobject_cast<QGroupBox*>(optText->parentWidget());
    frPrMode->setObjectName(QStringLiteral("frPrMode"));
    frPrMode->setTitle(QStringLiteral("Print Mode"));
    optText->setText(QStringLiteral("Text Mode (A4)"));
    optWinMode = optWin;
    optWinMode->setObjectName(QStringLiteral("optWinMode"));
    optWinMode->setText(QStringLiteral("Window Mode"));

    frPaperMode = named<QGroupBox>(this, QStringLiteral("frPaperMode"));
    frPaperMode->setTitle(QStringLiteral("Paper Mode"));
    optPortate = named<QRadioButton>(frPaperMode, QStringLiteral("optPortate"), QStringLiteral("Por&trait"));
    optLandscape = named<QRadioButton>(frPaperMode, QStringLiteral("optLandscape"), QStringLiteral("&Landscape"));
    auto* paper = new QHBoxLayout(frPaperMode);
    paper->addWidget(optPortate);
    paper->addWidget(optLandscape);
    addToBottom(frPaperMode);

    cmdOk = cmdClose;
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setText(QStringLiteral("&Ok"));

    optText->setChecked(true);
    optLandscape->setChecked(true);
    frPaperMode->setEnabled(false);
    connect(optWinMode, &QRadioButton::toggled, frPaperMode, &QWidget::setEnabled);
    disconnect(cmdPrint, &QPushButton::clicked, nullptr, nullptr);
    connect(cmdPrint, &QPushButton::clicked, this, &TaxListWindow::cmdPrint_Click);
    move(0, 0);
    resize(1020, 597);
}

void TaxListWindow::cmdPrint_Click()
{
    LvwPrint::PrintInOrientation(m_st, report(), optText->isChecked(), optWinMode->isChecked(),
                                 optLandscape->isChecked(), optPortate->isChecked());
}
