/*
 * Builds the help dialog of the year generation: one label with fixed text and an Ok button that
 * accepts the dialog. The text is put together once in the constructor and nothing updates it
 * later, so a change to the options of the generation window has to be repeated here by hand.
 */
#include "admin/ui/frmHelp.h"

#include "core/ui/WindowBuild.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

using WindowBuild::named;

frmHelp::frmHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help of Generate Year"));
    // One entry is one paragraph of the label, and an empty QString gives a blank line between two
    // groups once the list is joined with line feeds.
    const QStringList lines{
        QStringLiteral(" Thid Module Generates either Next or Previous financial year."),
        QStringLiteral(" 1.Can generate Next Financial Year."),
        QStringLiteral(" 2.Can generate Previuos Financial Year."),
        QStringLiteral(" 3.You can carry current year Closing Balance as Opening balance of next year."),
        QStringLiteral(" 4.You can carry current year Closing Stock as Opening Stock of next year."),
        QString(),
        QStringLiteral("'Generate Next Financial Year' option will generate next financial year."),
        QStringLiteral("'Generate Previous Financial Year' option will generate previous financial year."),
        QStringLiteral("If overwrite existing option is not checked and year is already generated then message of "
                       "'Year already generated' will be displayed."),
        QStringLiteral("otherwise selected option year will be generated."),
        QStringLiteral("if Overwrite existing is checked and year is already generated then existing data for new "
                       "year will be lost if exist."),
        QString(),
        QStringLiteral("Carry Balances/Stock is enabled only for 'Generate Next Financial Year' option"),
        QStringLiteral("Carry Account Balances: Closing account balance of current year is carried as opening account "
                       "balance of next financial year."),
        QStringLiteral("Carry Product Stock : Closing product stock of current year is carried as opening product "
                       "stock of next financial year."),
    };
    lbl1 = named<QLabel>(this, QStringLiteral("lbl1"), lines.join(QLatin1Char('\n')));
    // Plain text keeps the line feeds as line breaks; were the label to take the text as rich
    // text, they would run together as spaces. Word wrap then breaks the long entries at the width
    // of the dialog.
    lbl1->setTextFormat(Qt::PlainText);
    lbl1->setWordWrap(true);
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lbl1);
    lay->addLayout(WindowBuild::buttonRow({cmdOk}));
    // accept also honours WA_DeleteOnClose, so Ok frees the dialog if its owner has set that
    // attribute.
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    resize(620, 360);
}
