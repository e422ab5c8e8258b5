// The company detail fields that the company creation and editing windows
// share: one text field per NewMst column (txt + column), in form rows.
#pragma once

#include "core/Companies.h"
#include "core/ui/WidgetsFwd.h"

#include <QHash>
#include <QString>

namespace CompanyFields {

// Adds the fields, the first half to one form and the rest to the other; keyed by column.
QHash<QString, QLineEdit*> add(QWidget* parent, QFormLayout* first, QFormLayout* second);

// A company window's body: the fields, the type list and the Save (cmdsave,
// enabled while the name is not empty) and Close (cmdclose) buttons.
struct Window {
    QHash<QString, QLineEdit*> fields;
    QFormLayout* form = nullptr;  // for the window's own rows after the type
    QComboBox* cboType = nullptr;
    QPushButton* cmdsave = nullptr;
    QPushButton* cmdclose = nullptr;
};
Window build(QDialog* dialog);
Companies::Details read(const QHash<QString, QLineEdit*>& fields);
void write(const QHash<QString, QLineEdit*>& fields, const Companies::Details& d);
// The company types with their ids as item data.
QComboBox* typeList(QWidget* parent);
// A list that drops down when the keyboard reaches it; Enter in the dropped
// list takes the entry and moves on.
void dropDownOnFocus(QComboBox* list);

}  // namespace CompanyFields
