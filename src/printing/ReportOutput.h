// Output of a laid-out report: painting a page (preview, printer, PDF) and
// writing the files of the "File" destination.
#pragma once

#include "printing/ReportDocument.h"

#include <QFont>
#include <QPageLayout>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace ReportOutput {

// Kinds of output file: by print-file type 17 a word-processor document, by a
// ".pdf" name a PDF, else plain text.
enum class FileKind { Text, Document, Pdf };
FileKind fileKind(const QString& fileName, int printFileType);

// Page size, orientation and margins of the document, for a printer or PDF.
QPageLayout pageLayout(const ReportDocument& doc);

// Paints one page with the painter's unit as one point and (0,0) at the
// top-left corner inside the margins.
void paintPage(QPainter& painter, const ReportDocument& doc, int page);

// The font a cell's text is painted in: the line's font, made smaller (to
// three fifths at the least) when the text is wider than its column, so that
// a total or a date is shown whole rather than cut short.
QFont cellFont(const QFont& font, const QString& text, double width, QPaintDevice* device);

// Paints pages first..last (0-based, inclusive) on a printer or PDF writer
// whose page layout is already set; false when the device cannot be painted.
bool paintPages(QPagedPaintDevice& device, const ReportDocument& doc, int first, int last);

// Each writes the whole document; throws ReportError when the file cannot be written.
void writePdf(const ReportDocument& doc, const QString& fileName);
void writeText(const ReportDocument& doc, const QString& fileName);
void writeDocument(const ReportDocument& doc, const QString& fileName);
void writeFile(const ReportDocument& doc, const QString& fileName, int printFileType);

}  // namespace ReportOutput
