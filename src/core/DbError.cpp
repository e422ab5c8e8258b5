#include "core/DbError.h"

DbError::DbError(Kind kind, QString step, QString nativeCode, QString description)
    : std::runtime_error((step + QStringLiteral(": ") + description).toStdString()), m_kind(kind),
      m_step(std::move(step)), m_nativeCode(std::move(nativeCode)), m_description(std::move(description))
{
}

int DbError::number() const
{
    bool ok = false;
    const int n = m_nativeCode.toInt(&ok);
    return ok ? n : 0;
}
