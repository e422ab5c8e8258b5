#include "core/ui/TypedNumber.h"

#include "core/LibFun01.h"
#include "core/Msg.h"

#include <QLineEdit>

namespace TypedNumber {

QString textAfter(const QLineEdit* box, const QString& typed)
{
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

}  // namespace TypedNumber
