// Typed database failure: callers react to the kind (duplicate key, another
// workstation in the way) and show the step label with the driver's text.
#pragma once

#include "core/Msg.h"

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

    // How an error box words the failure of a step.
    enum class Form {
        Bracketed,  // "(label) number description"
        Numbered,   // label + "number description" (the label ends in its own blank)
        Described,  // label + "description number step"
        Reversed,   // label + "description number"
        Plain,      // label + "description"
    };
    // The text a user reads for this failure: every error box words it here.
    QString userText(const QString& label, Form form = Form::Bracketed) const;

    bool isIntegrity() const { return m_kind == Kind::Integrity; }
    bool isConcurrency() const { return m_kind == Kind::Concurrency; }

private:
    Kind m_kind;
    QString m_step;
    QString m_nativeCode;
    QString m_description;
};

// The box of a failed save: another workstation in the way (a concurrent
// change or a clashing key) asks to save again later; anything else shows the
// driver's text, number and step.
Msg::Box SaveFailureBox(const QString& label, const DbError& e);
