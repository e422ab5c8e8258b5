// Typed database failure: callers react to the kind (duplicate key, another
// workstation in the way) and show the step label with the driver's text.
#pragma once

#include "core/Msg.h"

#include <QString>
#include <optional>
#include <stdexcept>

// What is wrong with a database file (or server database), as the user is told.
enum class FileProblem { Missing, Empty, Damaged, ReadOnly, Locked, Unreadable, Unreachable, DiskFault, DiskFull };

class DbError : public std::runtime_error {
public:
    enum class Kind { Integrity, Concurrency, NotOpen, Other };

    // advice: when the file, the disk or the server is at fault, a plain
    // sentence that names the database and says what to do; the description
    // carries it on its own lines, so every error box shows it.
    DbError(Kind kind, QString step, QString nativeCode, QString description, const QString& advice = {},
            std::optional<FileProblem> problem = {});

    Kind kind() const { return m_kind; }
    const QString& step() const { return m_step; }
    const QString& nativeCode() const { return m_nativeCode; }
    // The driver's text, followed by the advice when there is one.
    const QString& description() const { return m_description; }
    const QString& advice() const { return m_advice; }
    // Set when the database itself (or its disk) is at fault.
    std::optional<FileProblem> problem() const { return m_problem; }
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
    QString m_advice;
    std::optional<FileProblem> m_problem;
};

// The box of a failed save: another workstation in the way (a concurrent
// change or a clashing key) asks to save again later; anything else shows the
// driver's text, number and step, and asks to save again later unless the
// database itself is at fault (its advice then says what to do).
Msg::Box SaveFailureBox(const QString& label, const DbError& e);
