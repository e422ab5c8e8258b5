// Output of a laid-out report: painting a page (preview, printer, PDF) and
// writing the files of the "File" destination.
#pragma once

#include "printing/ReportDocument.h"

#include <QPageLayout>
#include <QString>

class QPainter;
class QPagedPaintDevice;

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

// Paints pages first..last (0-based, inclusive) on a printer or PDF writer
// whose page layout is already set; false when the device cannot be painted.
bool paintPages(QPagedPaintDevice& device, const ReportDocument& doc, int first, int last);

// Each writes the whole document; throws ReportError when the file cannot be written.
void writePdf(const ReportDocument& doc, const QString& fileName);
void writeText(const ReportDocument& doc, const QString& fileName);
void writeDocument(const ReportDocument& doc, const QString& fileName);
void writeFile(const ReportDocument& doc, const QString& fileName, int printFileType);

}  // namespace ReportOutput
