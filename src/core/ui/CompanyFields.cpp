/*
 * Builds the body shared by the company windows and moves its texts to and from
 * Companies::Details. build() calls add() for the text fields and typeList() for the types, then
 * ties the Save button to the name field. read() and write() walk the same column-keyed hash that
 * add() returns, so the column name is the one link between a field and its value. The type list
 * stands outside that hash, so a window reads and sets it through cboType.
 */
#include "core/ui/CompanyFields.h"

#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"

#include <QPointer>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

namespace CompanyFields {

QHash<QString, QLineEdit*> add(QWidget* parent, QFormLayout* first, QFormLayout* second)
{
    QHash<QString, QLineEdit*> out;
    const auto& fields = Companies::DetailFields();
    // With an odd count the extra field goes to the first form: of 7 fields, indexes 0 to 3 land
    // in first and 4 to 6 in second.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Companies::Field& f = fields[i];
        auto* e = WindowBuild::named<QLineEdit>(parent, QStringLiteral("txt") + f.column);
        (i < (fields.size() + 1) / 2 ? first : second)->addRow(f.caption, e);
        // The company's GSTIN is kept in capitals, as the GST files take it.
        if (f.column == QLatin1String("CSTNo"))
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& typed) {
                // textEdited comes from the user's typing and not from setText, so the setText
                // below does not call this again. For the same reason a text put in by write()
                // stays as stored until the user edits it.
                const QString capitals = typed.toUpper();
                if (capitals == typed)
                    return;
                // setText moves the cursor to the end; putting it back lets the user go on typing
                // in the middle of the number.
                const int at = e->cursorPosition();
                e->setText(capitals);
                e->setCursorPosition(at);
            });
        out.insert(f.column, e);
    }
    return out;
}

Window build(QDialog* dialog)
{
    Window w;
    auto* root = new QVBoxLayout(dialog);
    // Two columns: the details in one would not fit a 768-line screen. The
    // windows add their own rows to the second.
    auto* columns = new QHBoxLayout;
    auto* first = new QFormLayout;
    w.form = new QFormLayout;
    w.fields = add(dialog, first, w.form);
    w.cboType = typeList(dialog);
    w.form->addRow(QStringLiteral("Company Type"), w.cboType);
    columns->addLayout(first);
    columns->addLayout(w.form);
    root->addLayout(columns);
    w.cmdsave = WindowBuild::button(dialog, QStringLiteral("&Save"), QStringLiteral("cmdsave"));
    w.cmdclose = WindowBuild::button(dialog, QStringLiteral("C&lose"), QStringLiteral("cmdclose"));
    root->addLayout(WindowBuild::buttonRow({w.cmdsave, w.cmdclose}));
    QPushButton* save = w.cmdsave;
    // NewName must be among the detail fields, since value() gives a null pointer for a missing
    // key. textChanged also follows setText, so a name filled in by write() enables Save too.
    QObject::connect(w.fields.value(QStringLiteral("NewName")), &QLineEdit::textChanged, save,
                     [save](const QString& t) { save->setEnabled(!t.isEmpty()); });
    QObject::connect(w.cmdclose, &QPushButton::clicked, dialog, &QDialog::reject);
    // The name starts empty and has sent no textChanged yet, so the first state is set by hand.
    save->setEnabled(false);
    return w;
}

Companies::Details read(const QHash<QString, QLineEdit*>& fields)
{
    Companies::Details d;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        d.insert(it.key(), it.value()->text());
    return d;
}

// A column that d lacks empties its field; an entry of d without a field is passed over.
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
// Enter in the dropped list takes the entry and moves on, as Enter does in
// the fields around it.
struct EnterMovesOn : QObject {
    // The combo box is the parent and deletes the filter with itself. The filter watches the
    // list's view, which receives the keys while the list is dropped.
    explicit EnterMovesOn(QComboBox* list) : QObject(list), m_list(list) { list->view()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        ListDropDown::takeDroppedEntry(m_list);
        // The Enter for the combo box waits for the next turn of the event loop, after this key
        // press has been dealt with. By then the box may be gone or the focus elsewhere, and in
        // both cases nothing is sent.
        QPointer<QComboBox> list = m_list;
        QTimer::singleShot(0, m_list, [list] {
            if (!list || !list->hasFocus())
                return;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &enter);
        });
        // The press is used up here, so the view does not act on the same Enter again.
        return true;
    }
    QComboBox* m_list;
};
}  // namespace

void dropDownOnFocus(QComboBox* list)
{
    // Dropped when the keyboard enters it, not again when the list closes.
    ListDropDown::install(list);
    new EnterMovesOn(list);
}

}  // namespace CompanyFields
