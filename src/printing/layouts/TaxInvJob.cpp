/*
 * Runs one print of a saved document from its rows to the file handed to the printer. Print reads
 * the margins and rows, opens the file, builds a Job and calls the layout's header, lines and
 * footer in that order. During the lines stage the layout reports its lines through lineWritten,
 * which calls back into the same layout for a footer and a fresh header when the page is full.
 * Header and footer lines are not counted, so the frame's line counts must match what the layout
 * writes.
 */
#include "printing/layouts/TaxInvJob.h"

#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"

#include <QDir>
#include <QSqlQuery>

namespace TaxInvJob {

namespace {

void showFailure(const QString& label, int number, const QString& description, const QString& source)
{
    Msg::show({QStringLiteral("Information message"),
               label + QString::number(number) + QLatin1Char(' ') + description + QLatin1Char(' ') + source,
               Msg::Icon::Information});
}

const QString kEntryLabel = QStringLiteral("(Printing) ");

}  // namespace

// A frame of 72 lines with 13 for the header and 32 for the footer leaves 27 body lines without
// margins, and 22 with a top margin of 2 and a bottom margin of 3. The frame, layout and file are
// held by reference and must outlive the job.
Job::Job(AppState& st_, const Frame& frame_, Layout& layout, QFile& file, int top, int bottom, QList<QSqlRecord> rows_)
    : st(st_), frame(frame_), topMargin(top), bottomMargin(bottom),
      linesPerPage(frame_.pageLength - (top + frame_.headerLines) - (bottom + frame_.footerLines)),
      rows(std::move(rows_)), m_layout(layout), m_file(file)
{
}

void Job::write(const QString& line)
{
    QByteArray bytes = line.toLatin1();
    bytes.append("\r\n", 2);
    m_file.write(bytes);
}

void Job::topMarginLines()
{
    for (int i = 0; i < topMargin; ++i)
        write(kCondensedOff);
}

void Job::bottomMarginLines()
{
    for (int i = 0; i < bottomMargin; ++i)
        write(kCondensedOff);
}

void Job::lineWritten()
{
    ++m_lineCounter;
    if (m_lineCounter < linesPerPage)
        return;
    m_layout.footer(*this);
    // Reset between the two calls, so the new page starts at zero.
    m_lineCounter = 0;
    m_layout.header(*this);
}

void Job::fillPage()
{
    while (m_lineCounter < linesPerPage) {
        write(QString());
        ++m_lineCounter;
    }
}

// Catches DbError only. The rest of the step is skipped, but what it wrote or added up before the
// failure stays.
void Guarded(const QString& label, const std::function<void()>& step)
{
    try {
        step();
    } catch (const DbError& e) {
        showFailure(label, e.number(), e.description(), e.step());
    }
}

QString Print(AppState& st, const PrintRequest& req, const Frame& frame, Layout& layout)
{
    PrintFormatSettings::Margins margins;
    QList<QSqlRecord> rows;
    try {
        margins = PrintFormatSettings::ReadMargins(*st.gcnFrmt, req.docId);
        if (!margins.found && !frame.noMargins.isEmpty())
            Msg::show({QStringLiteral("Validation Mesasge"), frame.noMargins, Msg::Icon::Information});
        // The rows are read before the old print file is removed, so a failed read or a deleted
        // bill leaves that file as it was.
        QSqlQuery q =
            st.gcnYear->exec(QStringLiteral("SELECT SP.*, SPDet.* FROM SP INNER JOIN SPDet ON SP.SPId = "
                                            "SPDet.SPId WHERE SP.SPId = ? ORDER BY SPDet.SrNo, SPDet.SPDetId"),
                             {req.spId}, QStringLiteral("Document"));
        while (q.next())
            rows.append(q.record());
    } catch (const DbError& e) {
        showFailure(kEntryLabel, e.number(), e.description(), e.step());
        return {};
    }
    if (rows.isEmpty()) {
        Msg::show({QStringLiteral("Message"), QStringLiteral("Bill is deleted by somebody."), Msg::Icon::Warning});
        return {};
    }
    if (!frame.programFolder && !MdlMisc::GetPrintFolder(st, st.gintNewId))
        return {};
    const QString path = QDir(frame.programFolder ? st.dataFolder : st.gstrPrnFldr).filePath(frame.fileName);
    if (QFile::exists(path))
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showFailure(kEntryLabel, int(file.error()), file.errorString(), path);
        return {};
    }
    Job job(st, frame, layout, file, margins.top, margins.bottom, std::move(rows));
    layout.header(job);
    layout.lines(job);
    layout.footer(job);
    // Closing flushes the buffered lines before the file is sent by its path.
    file.close();

    const QString port = TextPrintFile::CompanyPrinter(st);
    if (!port.isEmpty() && frame.announcePort)
        Msg::info(QStringLiteral("Now printing on ") + port);
    TextPrintFile::SendToCompanyPrinter(st, path);
    return path;
}

QString DateText(const QVariant& value, const QString& format)
{
    const QDate d = toDate(value);
    return d.isValid() ? d.toString(format) : QString();
}

QString DateTextOf(const QString& text, const QString& format)
{
    const QString t = text.trimmed();
    // Only the first ten characters are tried, which drops a time part: "2025-03-05 00:00:00"
    // becomes "05-03-2025" in the default format.
    for (const QString& f :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd/MM/yyyy")}) {
        const QDate d = QDate::fromString(t.left(10), f);
        if (d.isValid())
            return d.toString(format);
    }
    return text;
}

QString NumberText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3". A value that is no
    // number keeps its own text.
    return ok ? QString::number(v, 'g', 15) : value.toString();
}

}  // namespace TaxInvJob
