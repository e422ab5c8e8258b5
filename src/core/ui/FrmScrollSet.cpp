/*
 * Builds a modest dialog with a months box and three speed options, and hands the answer back
 * through chosen. Only the Ok handler fills chosen, and it does so before accept, so code that
 * runs on acceptance already finds the values there.
 */
#include "core/ui/FrmScrollSet.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/OkCancel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

FrmScrollSet::FrmScrollSet(AppState&, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmScrollSet"));
    setWindowTitle(QStringLiteral("Scroll Setting"));
    auto* lbl = new QLabel(QStringLiteral("No of Months :"), this);
    TxtNoMnth = WindowBuild::named<QLineEdit>(this, QStringLiteral("TxtNoMnth"));
    // The pattern also matches an empty box, and its limit of four digits (at most 9999) keeps the
    // toInt in ok() from overflowing.
    TxtNoMnth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    lbl->setBuddy(TxtNoMnth);
    const auto option = [this](const char* name, const QString& caption) {
        auto* o = WindowBuild::named<QRadioButton>(this, QString::fromLatin1(name), caption);
        return o;
    };
    OptSlow = option("OptSlow", QStringLiteral("&Slow"));
    OptMedium = option("OptMedium", QStringLiteral("&Medium"));
    OptFast = option("OptFast", QStringLiteral("&Fast"));
    // One option is checked from the start, so Ok has a speed even when the user touches nothing.
    OptMedium->setChecked(true);
    const OkCancel buttons = makeOkCancel(this);
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;

    auto* grid = new QGridLayout(this);
    grid->addWidget(lbl, 0, 0);
    grid->addWidget(TxtNoMnth, 0, 1, 1, 2);
    grid->addWidget(OptSlow, 1, 0);
    grid->addWidget(OptMedium, 1, 1);
    grid->addWidget(OptFast, 1, 2);
    grid->addLayout(buttons.row, 2, 0, 1, 3);

    connect(cmdOk, &QPushButton::clicked, this, &FrmScrollSet::ok);
}

void FrmScrollSet::ok()
{
    // Medium has no test of its own: 125 is what remains when neither Slow nor Fast is checked.
    const int speed = OptSlow->isChecked() ? 175 : (OptFast->isChecked() ? 75 : 125);
    // A blank months box converts to 0, and leading zeros drop out: "012" gives 12.
    chosen = Ticker{speed, TxtNoMnth->text().toInt()};
    accept();
}
