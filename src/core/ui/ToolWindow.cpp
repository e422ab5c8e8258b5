/*
 * Gives a tool window its name, title and empty column, and helpers to fill it. makeList only
 * makes the list a child of the window, so the caller still has to put it into the column;
 * addCommands adds its row there itself, below what was added before.
 */
#include "core/ui/ToolWindow.h"

#include "core/ui/WindowBuild.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ToolWindow::ToolWindow(AppState& st, QWidget* parent, const QString& name, const QString& title, OnClose onClose,
                       Qt::WindowFlags flags)
    : QWidget(parent, flags), m_st(st), root(new QVBoxLayout(this))
{
    setObjectName(name);
    setWindowTitle(title);
    if (onClose == OnClose::Delete)
        setAttribute(Qt::WA_DeleteOnClose);
}

QTreeWidget* ToolWindow::makeList(const QString& name, const QStringList& headings)
{
    auto* list = WindowBuild::named<QTreeWidget>(this, name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(headings);
    return list;
}

void ToolWindow::addCommands(std::initializer_list<QPushButton*> buttons)
{
    root->addLayout(WindowBuild::buttonRow(buttons));
}
