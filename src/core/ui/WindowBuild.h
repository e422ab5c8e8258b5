// Pieces a window's constructor is built from, so that it reads as its
// layout: widgets named for the tests and the key handling, command buttons
// and the rows of buttons under a window.
#pragma once

#include "core/ui/WidgetsFwd.h"

#include <QString>
#include <QWidget>

#include <initializer_list>

class DateField;

namespace WindowBuild {

// A widget of the window with its objectName set.
template <class W, class... Args>
W* named(QWidget* parent, const QString& name, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    return w;
}

// A date field of the window, dd/MM/yyyy with its calendar.
DateField* dateField(QWidget* parent, const QString& name);
// The date editor laid over a grid's cells: it may be emptied (the cell is
// cleared), and only Enter confirms it.
DateField* gridDateField(QWidget* parent, const QString& name);

// A list field; editable ones take typed text without adding it to the list.
QComboBox* listField(QWidget* parent, const QString& name, bool editable);

// A command button that Enter presses only while it has the focus.
QPushButton* button(QWidget* parent, const QString& caption, const QString& name);
// Such a button that closes the window.
QPushButton* closeButton(QWidget* window, const QString& caption, const QString& name);

// A caption beside a field that has none of its own: the field is its
// buddy, and it shows and hides with the field.
QLabel* captionFor(QWidget* field, const QString& text);

// One option of a frame of choices: the radio button it makes, with its
// name and caption.
struct Choice {
    QRadioButton*& option;
    QString name;
    QString caption;
};
// A frame of choices: the group box `name` titled `title` holding a radio
// button for each choice, in that order along a row or down a column, none
// chosen. Widgets the window adds to the frame go into its layout() after them.
QGroupBox* choiceFrame(QWidget* parent, const QString& name, const QString& title,
                       std::initializer_list<Choice> choices, Qt::Orientation along = Qt::Horizontal);

// One check box of a grid of them: the box it makes, with its name and caption.
struct Tick {
    QCheckBox*& box;
    QString name;
    QString caption;
};
// Check boxes of `parent` placed in the grid in that order, `perLine` to a
// row (or, filling down, to a column); gives the number of rows (or columns)
// they take.
int checkGrid(QGridLayout* grid, QWidget* parent, std::initializer_list<Tick> ticks, int perLine,
              Qt::Orientation fill = Qt::Horizontal);

// The buttons at the right of a row, in order.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);
// The row of "&Ok" and "&Close" (cmdOk, cmdClose); Close closes the window.
QHBoxLayout* okCloseRow(QWidget* window, QPushButton*& ok, QPushButton*& close);

// The foot of a window: the widgets at its left, the buttons at its right.
QHBoxLayout* footRow(std::initializer_list<QWidget*> left, std::initializer_list<QPushButton*> buttons);

// Widens every shown column of the view that is narrower than its heading,
// so that no heading is cut.
void widenToHeadings(QTableView* view);

struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};
// The "&Ok" and "&Cancel" command buttons (cmdOk, cmdCancel) of a list dialog.
OkCancel okCancelButtons(QWidget* parent);

// The "&OK" and "&Cancel" box (cmdOk, cmdCancel) under a dialog's fields:
// OK is the default button and Cancel rejects the dialog; added to the
// dialog's layout.
OkCancel okCancelBox(QDialog* dialog);
// The same box into the dialog's cmdOk and cmdCancel.
void okCancelBox(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

}  // namespace WindowBuild
