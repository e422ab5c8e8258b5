#include "core/DbError.h"

namespace {
QString withAdvice(const QString& description, const QString& advice)
{
    if (advice.isEmpty())
        return description;
    if (description.isEmpty())
        return advice;
    return description + QStringLiteral("\n\n") + advice;
}
}  // namespace

DbError::DbError(Kind kind, QString step, QString nativeCode, QString description, const QString& advice,
                 std::optional<FileProblem> problem)
    : std::runtime_error((step + QStringLiteral(": ") + withAdvice(description, advice)).toStdString()), m_kind(kind),
      m_step(std::move(step)), m_nativeCode(std::move(nativeCode)), m_description(withAdvice(description, advice)),
      m_advice(advice), m_problem(problem)
{
}

int DbError::number() const
{
    bool ok = false;
    const int n = m_nativeCode.toInt(&ok);
    return ok ? n : 0;
}
