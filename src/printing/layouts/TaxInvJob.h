// One print of a saved document by a layout of the tax-invoice family: the
// margins of the document kind, the document's rows, the print file in the
// company's print folder, pages counted in lines and the hand-over of the
// file to the company's text printer. A layout gives its three stages; the
// job runs them and breaks pages. Nothing is kept between prints.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

#include <QFile>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>

namespace TaxInvJob {

// Control characters inside the lines.
inline const QString kDoubleWidth = QString(QChar(14));
inline const QString kCondensed = QString(QChar(15));
inline const QString kCondensedOff = QString(QChar(18));

// What a layout fixes for every print.
struct Frame {
    QString fileName;     // in the print folder
    int headerLines = 0;  // lines of the header besides the top margin
    int footerLines = 0;  // lines of the footer besides the bottom margin
    int pageLength = 72;
    bool announcePort = false;  // "Now printing on <port>" before the copy
    // Said when the kind has no margins ("" says nothing); the print goes on with none.
    QString noMargins = QStringLiteral("You have not define Print format for this document.");
    bool programFolder = false;  // the file lies in the program's folder, not the print folder
};

class Job;

// The stages of a layout. The lines stage calls Job::lineWritten after each
// line it writes and Job::fillPage after the last one.
class Layout {
public:
    virtual ~Layout() = default;
    virtual void header(Job& job) = 0;
    virtual void lines(Job& job) = 0;
    virtual void footer(Job& job) = 0;
};

class Job {
public:
    Job(AppState& st, const Frame& frame, Layout& layout, QFile& file, int topMargin, int bottomMargin,
        QList<QSqlRecord> rows);

    AppState& st;
    const Frame& frame;
    const int topMargin;
    const int bottomMargin;
    // Negative or zero when the margins leave no room: every line breaks the page.
    const int linesPerPage;
    // The document's rows, one per line; the header columns repeat in each.
    const QList<QSqlRecord> rows;
    const QSqlRecord& head() const { return rows.first(); }

    // Writes one line (one byte per character) ended by CR LF.
    void write(const QString& line);
    void topMarginLines();
    void bottomMarginLines();
    // After each line of the lines stage: a full page gets the footer and a
    // fresh header.
    void lineWritten();
    // Empty lines up to the footer, so every footer starts on the same line.
    void fillPage();
    int lineCounter() const { return m_lineCounter; }

private:
    Layout& m_layout;
    QFile& m_file;
    int m_lineCounter = 0;
};

// Runs one step of a stage; a database failure is shown under the stage's
// label ("(Printing head) ") and the stage goes on.
void Guarded(const QString& label, const std::function<void()>& step);

// Prints the document of the request and sends the
// file to the company's printer. Without margins for the kind it says so and
// prints with none; without the document it says so and writes nothing. The
// file's path, or "" when nothing was written.
QString Print(AppState& st, const PrintRequest& req, const Frame& frame, Layout& layout);
// The same with a layout of that kind made for the one print.
template <class OneLayout>
QString Print(AppState& st, const PrintRequest& req, const Frame& frame)
{
    OneLayout layout;
    return Print(st, req, frame, layout);
}

// --- value texts the layouts share

// A stored date as "dd-MM-yyyy" (or the given format); "" for none.
QString DateText(const QVariant& value, const QString& format = QStringLiteral("dd-MM-yyyy"));
// A text holding a date written in the format; a text that is no date unchanged.
QString DateTextOf(const QString& text, const QString& format = QStringLiteral("dd-MM-yyyy"));
// A stored number in its shortest form ("10", "2.5").
QString NumberText(const QVariant& value);

}  // namespace TaxInvJob
