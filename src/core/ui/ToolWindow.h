// The base of the small tool windows (marking, checking, import and export):
// a window of the main area under its name and title, its controls down one
// column over the row of its command buttons.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

#include <initializer_list>

class ToolWindow : public QWidget {
    Q_OBJECT
protected:
    enum class OnClose { Delete, Keep };
    ToolWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
               OnClose onClose = OnClose::Delete, Qt::WindowFlags flags = {});

    // A list of rows under that name, one chosen at a time, nothing editable,
    // with these headings.
    QTreeWidget* makeList(const QString& name, const QStringList& headings);
    // The row of command buttons under what the column holds so far.
    void addCommands(std::initializer_list<QPushButton*> buttons);

    AppState& m_st;
    QVBoxLayout* const root;
};
