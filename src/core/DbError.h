// Typed database failure: callers react to the kind (duplicate key, another
// workstation in the way) and show the step label with the driver's text.
#pragma once

#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    enum class Kind { Integrity, Concurrency, NotOpen, Other };

    DbError(Kind kind, QString step, QString nativeCode, QString description);

    Kind kind() const { return m_kind; }
    const QString& step() const { return m_step; }
    const QString& nativeCode() const { return m_nativeCode; }
    const QString& description() const { return m_description; }
    // Number shown in error boxes: the driver's code when numeric, else 0.
    int number() const;

    bool isIntegrity() const { return m_kind == Kind::Integrity; }
    bool isConcurrency() const { return m_kind == Kind::Concurrency; }

private:
    Kind m_kind;
    QString m_step;
    QString m_nativeCode;
    QString m_description;
};
