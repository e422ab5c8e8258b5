/*
 * Builds the text of a database failure and turns it into what an error box shows. The constructor
 * joins the driver's description and the advice once, so what(), description() and userText all
 * carry the same wording. SaveFailureBox then picks the box by the error's kind and leaves the
 * wording to userText.
 */
#include "core/DbError.h"

namespace {
QString withAdvice(const QString& description, const QString& advice)
{
    // With only one of the two present there is no blank line, so a box never starts or ends with
    // an empty paragraph.
    if (advice.isEmpty())
        return description;
    if (description.isEmpty())
        return advice;
    return description + QStringLiteral("\n\n") + advice;
}
}  // namespace

// The base class is initialised before the members, so the what() text is built while step still
// holds its value; only afterwards is step moved into m_step.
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
    // A code such as "19" gives 19, while "40P01" or an empty code fails the conversion and gives
    // 0.
    const int n = m_nativeCode.toInt(&ok);
    return ok ? n : 0;
}

QString DbError::userText(const QString& label, Form form) const
{
    const QString number = QString::number(this->number());
    switch (form) {
    case Form::Bracketed: return QStringLiteral("(%1) %2 %3").arg(label, number, m_description);
    case Form::Numbered: return label + number + QLatin1Char(' ') + m_description;
    case Form::Described: return label + m_description + QLatin1Char(' ') + number + QLatin1Char(' ') + m_step;
    case Form::Reversed: return label + m_description + QLatin1Char(' ') + number;
    case Form::Plain: break;
    }
    return label + m_description;
}

Msg::Box SaveFailureBox(const QString& label, const DbError& e)
{
    // A clashing key is worded like a concurrent change, without number or step.
    if (e.isConcurrency() || e.isIntegrity())
        return {QStringLiteral("Help message - Save bill after some time"),
                e.userText(QStringLiteral("(%1) Someone else on network is working on same bill OR same data. "
                                          "Please save this bill after some time. \n")
                               .arg(label),
                           DbError::Form::Plain),
                Msg::Icon::Information, Msg::Ok, Msg::Ok};
    // When the database itself is at fault its advice says what to do;
    // saving again later would fail the same way.
    return {QStringLiteral("Informative message"),
            e.userText(QStringLiteral("(%1): ").arg(label), DbError::Form::Described) +
                (e.problem() ? QString() : QStringLiteral("\n\nPlease save this bill after some time.")),
            Msg::Icon::Warning, Msg::Ok, Msg::Ok};
}
