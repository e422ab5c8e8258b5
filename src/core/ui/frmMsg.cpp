/*
 * Builds a small tool window around one centred label; its customised window hints ask for a title
 * only, so it has no close button.
 */
#include "core/ui/frmMsg.h"

#include <QLabel>
#include <QVBoxLayout>

frmMsg::frmMsg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmMsg"));
    setWindowTitle(QStringLiteral("Please wait..."));
    auto* lay = new QVBoxLayout(this);
    Label1 = WindowBuild::named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumSize(320, 60);
    lay->addWidget(Label1);
}
