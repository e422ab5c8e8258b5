// Failure of a report run: the report file, its selection formula, its data
// or its output. Numbers follow the report control the windows were written
// for, so the windows' error boxes read as they always did.
#pragma once

#include <QString>
#include <stdexcept>

class ReportError : public std::runtime_error {
public:
    enum Number {
        NoReportFile = 20504,  // the run named no report file
        FileMissing = 20507,   // no definition for the report file name
        Formula = 20515,       // a selection formula or formula text we cannot read
        Output = 20545,        // the output file could not be written
        Data = 20599,          // the data source failed or is not open
        Viewer = 20600,        // no preview window or printer is available
    };

    ReportError(int number, QString description, QString path = {});

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    // The report file's path as the window gave it (FileMissing).
    const QString& path() const { return m_path; }
    static QString source() { return QStringLiteral("Report engine"); }

    // The printing box: "Following file is missing." and the path for a
    // missing report file, else "(Printing) " and the described text.
    QString printingText() const;
    // Description, number and source, a blank between them.
    QString describedText() const;

private:
    int m_number;
    QString m_description;
    QString m_path;
};
