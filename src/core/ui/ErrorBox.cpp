#include "core/ui/ErrorBox.h"

#include "core/Msg.h"

namespace ErrorBox {

void show(const QString& label, const DbError& e) { Msg::error(e.userText(label)); }

void step(const QString& label, const DbError& e)
{
    Msg::info(e.userText(label, DbError::Form::Numbered), QStringLiteral("Information Message"));
}

}  // namespace ErrorBox
