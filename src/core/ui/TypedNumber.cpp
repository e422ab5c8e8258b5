/*
 * Judges a key before the box takes it. The event filter builds the text the key would leave, and
 * refuse has its value checked by NumberRange::Message, where an empty message means the key may
 * pass. For a refused key the filter returns true, so the box never sees it.
 */
#include "core/ui/TypedNumber.h"

#include "core/LibFun01.h"
#include "core/Msg.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace TypedNumber {

namespace {

class Guard : public QObject {
public:
    Guard(QLineEdit* box, NumberRange::Kind kind) : QObject(box), m_box(box), m_kind(kind) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Backspace, arrows and other keys without printable text pass unjudged.
        return !text.isEmpty() && text[0].isPrint() && refuse(m_box, text, m_kind);
    }

private:
    QLineEdit* m_box;
    NumberRange::Kind m_kind;
};

}  // namespace

QString textAfter(const QLineEdit* box, const QString& typed)
{
    // With "125" and the 2 selected, typing 9 gives "195"; with nothing selected and the caret at
    // the end, "1259".
    QString next = box->text();
    if (box->hasSelectedText())
        next.replace(box->selectionStart(), box->selectedText().size(), typed);
    else
        next.insert(box->cursorPosition(), typed);
    return next;
}

bool refuse(const QLineEdit* box, const QString& typed, NumberRange::Kind kind)
{
    const QString range = NumberRange::Message(kind, LibFun01::Val(textAfter(box, typed)));
    if (range.isEmpty())
        return false;
    Msg::validation(range, NumberRange::kTitle);
    return true;
}

void guard(QLineEdit* box, NumberRange::Kind kind) { box->installEventFilter(new Guard(box, kind)); }

}  // namespace TypedNumber
