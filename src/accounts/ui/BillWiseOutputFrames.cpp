#include "accounts/ui/BillWiseOutputFrames.h"

#include "core/ui/WindowBuild.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

BillWiseOutputFrames::BillWiseOutputFrames(QWidget* window) : QObject(window)
{
    frDest = named<QGroupBox>(window, QStringLiteral("frDest"), QStringLiteral("Destination"));
    optScreen = named<QRadioButton>(frDest, QStringLiteral("optScreen"), QStringLiteral("&Screen"));
    optPrinter = named<QRadioButton>(frDest, QStringLiteral("optPrinter"), QStringLiteral("&Printer"));
    optFile = named<QRadioButton>(frDest, QStringLiteral("optFile"), QStringLiteral("&File"));
    txtFileName = named<QLineEdit>(frDest, QStringLiteral("txtFileName"));
    auto* dest = new QVBoxLayout(frDest);
    auto* options = new QHBoxLayout;
    options->addWidget(optScreen);
    options->addWidget(optPrinter);
    options->addWidget(optFile);
    dest->addLayout(options);
    auto* file = new QFormLayout;
    file->addRow(QStringLiteral("File Name"), txtFileName);
    dest->addLayout(file);

    frPrMode = named<QGroupBox>(window, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"));
    optTextMode = named<QRadioButton>(frPrMode, QStringLiteral("optTextMode"), QStringLiteral("&Text Mode"));
    optWinMode = named<QRadioButton>(frPrMode, QStringLiteral("optWinMode"), QStringLiteral("&Window Mode"));
    chSelPg = named<QCheckBox>(frPrMode, QStringLiteral("chSelPg"), QStringLiteral("Selected Pages"));
    txtPgNo = named<QLineEdit>(frPrMode, QStringLiteral("txtPgNo"));
    auto* mode = new QVBoxLayout(frPrMode);
    auto* modes = new QHBoxLayout;
    modes->addWidget(optTextMode);
    modes->addWidget(optWinMode);
    mode->addLayout(modes);
    auto* pages = new QFormLayout;
    pages->addRow(chSelPg);
    pages->addRow(QStringLiteral("From Page No. "), txtPgNo);
    mode->addLayout(pages);

    optScreen->setChecked(true);
    optTextMode->setChecked(true);
    frPrMode->setEnabled(false);
    txtFileName->setEnabled(false);
    txtPgNo->setEnabled(false);

    auto chosen = [this] {
        frPrMode->setEnabled(optPrinter->isChecked());
        txtFileName->setEnabled(optFile->isChecked());
    };
    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, chosen);
    connect(chSelPg, &QCheckBox::toggled, txtPgNo, &QLineEdit::setEnabled);
}

bool BillWiseOutputFrames::setDestination(ReportRequest& r)
{
    return ReportOutputChoice::setDestination(r, optPrinter, optFile, txtFileName);
}
