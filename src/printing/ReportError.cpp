/*
 * Keeps a report failure's number, description and path and words them for error boxes.
 */
#include "printing/ReportError.h"

// The base class is initialised first, so what() takes its text before description is moved from.
ReportError::ReportError(int number, QString description, QString path)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(std::move(description)),
      m_path(std::move(path))
{
}

QString ReportError::printingText() const
{
    if (m_number == FileMissing)
        return QStringLiteral("Following file is missing.\n\n") + m_path;
    return QStringLiteral("(Printing) ") + describedText();
}

QString ReportError::describedText() const
{
    return m_description + QLatin1Char(' ') + QString::number(m_number) + QLatin1Char(' ') + source();
}
