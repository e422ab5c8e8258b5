#include "core/ui/CompanyFields.h"

#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

namespace CompanyFields {

QHash<QString, QLineEdit*> add(QWidget* parent, QFormLayout* form)
{
    QHash<QString, QLineEdit*> out;
    for (const Companies::Field& f : Companies::DetailFields()) {
        auto* e = WindowBuild::named<QLineEdit>(parent, QStringLiteral("txt") + f.column);
        form->addRow(f.caption, e);
        out.insert(f.column, e);
    }
    return out;
}

Companies::Details read(const QHash<QString, QLineEdit*>& fields)
{
    Companies::Details d;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        d.insert(it.key(), it.value()->text());
    return d;
}

void write(const QHash<QString, QLineEdit*>& fields, const Companies::Details& d)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        it.value()->setText(d.value(it.key()));
}

QComboBox* typeList(QWidget* parent)
{
    QComboBox* c = WindowBuild::listField(parent, QStringLiteral("cboType"), false);
    for (const Companies::CompanyType& t : Companies::Types())
        c->addItem(t.text, t.id);
    dropDownOnFocus(c);
    return c;
}

namespace {
struct DropDown : QObject {
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* c = qobject_cast<QComboBox*>(o); c && c->isVisible())
                QTimer::singleShot(0, c, [c] {
                    if (c->hasFocus())
                        c->showPopup();
                });
        return false;
    }
};
}  // namespace

void dropDownOnFocus(QComboBox* list) { list->installEventFilter(new DropDown(list)); }

}  // namespace CompanyFields
