/*
 * Turns a laid-out report into painted pages or into a PDF, text or rich text file. writeFile()
 * chooses the form by fileKind() and calls its writer. The PDF is drawn by paintPages(), which
 * sets the painter to points and has paintPage() draw each page. The text and rich text writers
 * take a page's lines without keeping them in the store, and write through QSaveFile, so the named
 * file is replaced only when everything was written. A file that cannot be written raises a
 * ReportError numbered Output.
 */
#include "printing/ReportOutput.h"

#include "printing/ReportError.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

namespace ReportOutput {

namespace {

QFont fontFor(const ReportDocument& doc, const ReportLine& l)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    // paintPages() scales the painter to points, so a pixel here is a point; a large line in a 9
    // point report gets 13.
    f.setPixelSize(l.large ? doc.fontSize + 4 : doc.fontSize);
    f.setBold(l.bold || l.kind == ReportLine::Kind::ColumnHeader);
    return f;
}

// x and width of each column: the line width shared in proportion to the
// columns' character widths, with a small gap between them.
QList<QPair<double, double>> columnSpans(const ReportDocument& doc, const QList<ReportDocumentColumn>& columns)
{
    QList<QPair<double, double>> out;
    const double total = doc.bodySize().width();
    const double gap = 4;
    int chars = 0;
    for (const ReportDocumentColumn& c : columns)
        chars += c.width;
    if (chars == 0)
        return out;
    const double usable = total - gap * qMax(0, int(columns.size()) - 1);
    double x = 0;
    for (const ReportDocumentColumn& c : columns) {
        // In a body 523.28 wide, columns of 10 and 30 share 519.28: the first gets 0 to 129.82,
        // the second starts at 133.82 and is 389.46 wide.
        const double w = usable * c.width / chars;
        out << qMakePair(x, w);
        x += w + gap;
    }
    return out;
}

// Checked before a writer opens its file; a missing folder is reported, not created.
void ensureFolder(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.absoluteDir().exists())
        throw ReportError(
            ReportError::Output,
            QStringLiteral("The folder of \"%1\" does not exist.").arg(QDir::toNativeSeparators(fileName)));
}

// Appends the text with the word processor's escapes: a backslash or brace
// escaped, any character past ASCII as its signed code and a '?'. The plain
// run of a line is copied as bytes: a year's document is a hundred megabytes.
void appendRtf(QByteArray& out, QStringView s)
{
    const qsizetype start = out.size();
    // Room for the plain case of one byte a character; for "ab{c" the copy stops at 2, out is cut
    // back to "ab", and the slower loop below adds the rest.
    out.resize(start + s.size());
    char* const to = out.data() + start;
    qsizetype i = 0;
    for (; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u > 127 || u == u'\\' || u == u'{' || u == u'}')
            break;
        to[i] = char(u);
    }
    if (i == s.size())
        return;
    out.truncate(start + i);
    for (; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u > 127) {
            out += "\\u";
            // The code is a signed 16-bit number, so U+20B9 is written as 8377 but U+FB01, 64257,
            // as -1279. A character outside the 16-bit range goes out as its two surrogates.
            out += QByteArray::number(short(u));
            out += '?';
        } else {
            out += char(u);
        }
    }
}

}  // namespace

FileKind fileKind(const QString& fileName, int printFileType)
{
    // 17 decides before the name is looked at, so even a ".pdf" name then gives a document.
    if (printFileType == 17)
        return FileKind::Document;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return FileKind::Pdf;
    // These names count only with type 0; under any other type that gets here they fall through to
    // text.
    if (printFileType == 0 && (suffix == QLatin1String("doc") || suffix == QLatin1String("rtf")))
        return FileKind::Document;
    return FileKind::Text;
}

QPageLayout pageLayout(const ReportDocument& doc)
{
    const bool landscape = doc.pageSize.width() > doc.pageSize.height();
    // The size is given upright and turned by the orientation: 841.89 by 595.28 goes in as 595.28
    // by 841.89 with Landscape.
    const QSizeF portrait = landscape ? doc.pageSize.transposed() : doc.pageSize;
    return QPageLayout(QPageSize(portrait, QPageSize::Point),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(doc.margin, doc.margin, doc.margin, doc.margin), QPageLayout::Point);
}

QFont cellFont(const QFont& font, const QString& text, double width, QPaintDevice* device)
{
    const QFontMetricsF fm(font, device);
    if (fm.horizontalAdvance(text) <= width || font.pixelSize() <= 0)
        return font;
    // A 9 pixel font may shrink to 5, trying 8, 7, 6 and 5; text still too wide at 5 is left for
    // the caller to elide.
    const int floor = std::max(1, font.pixelSize() * 3 / 5);
    QFont f = font;
    for (int size = font.pixelSize() - 1; size >= floor; --size) {
        f.setPixelSize(size);
        if (QFontMetricsF(f, device).horizontalAdvance(text) <= width)
            break;
    }
    return f;
}

void paintPage(QPainter& painter, const ReportDocument& doc, int page)
{
    if (page < 0 || page >= doc.pages.size())
        return;
    painter.save();
    painter.setPen(Qt::black);
    const double width = doc.bodySize().width();
    // Spans of the report's columns, then of each subreport's.
    QList<QList<QPair<double, double>>> spansOf{columnSpans(doc, doc.columns)};
    // Index 0 is the report and n is subreports[n - 1], the numbering of ReportLine::section.
    for (const ReportDocumentSection& sub : doc.subreports)
        spansOf << columnSpans(doc, sub.columns);
    QFont current;
    bool haveFont = false;
    for (const ReportLine& l : doc.pages[page].lines) {
        if (l.kind == ReportLine::Kind::Blank)
            continue;
        if (l.kind == ReportLine::Kind::Rule) {
            const double y = l.y + l.height / 2;
            painter.drawLine(QPointF(0, y), QPointF(width, y));
            continue;
        }
        const QFont f = fontFor(doc, l);
        // haveFont is needed because current starts as a default font, which the first line's font
        // might equal without having been set.
        if (!haveFont || f != current) {
            painter.setFont(f);
            current = f;
            haveFont = true;
        }
        const QFontMetricsF fm(painter.font(), painter.device());
        if (l.kind == ReportLine::Kind::Header || l.kind == ReportLine::Kind::Footer ||
            l.kind == ReportLine::Kind::GroupHeader) {
            painter.drawText(QRectF(0, l.y, width, l.height), int(l.align | Qt::AlignVCenter),
                             fm.elidedText(l.text, Qt::ElideRight, width));
            continue;
        }
        // An unknown section falls back to the report's spans just as columnsOf() falls back to
        // its columns, so c is valid in both.
        const QList<QPair<double, double>>& spans =
            spansOf.at(l.section > 0 && l.section < spansOf.size() ? l.section : 0);
        const QList<ReportDocumentColumn>& columns = doc.columnsOf(l.section);
        for (int c = 0; c < spans.size() && c < l.cells.size(); ++c) {
            if (l.cells[c].isEmpty())
                continue;
            const QRectF r(spans[c].first, l.y, spans[c].second, l.height);
            const Qt::Alignment a = l.kind == ReportLine::Kind::ColumnHeader && !(columns[c].align & Qt::AlignRight)
                                        ? Qt::Alignment(Qt::AlignLeft)
                                        : columns[c].align;
            // A cell too wide for its column is drawn smaller first and elided only if it still
            // does not fit.
            const QFont fitted = cellFont(current, l.cells[c], r.width(), painter.device());
            if (fitted == current) {
                painter.drawText(r, int(a | Qt::AlignVCenter), fm.elidedText(l.cells[c], Qt::ElideRight, r.width()));
                continue;
            }
            painter.setFont(fitted);
            const QFontMetricsF small(fitted, painter.device());
            painter.drawText(r, int(a | Qt::AlignVCenter), small.elidedText(l.cells[c], Qt::ElideRight, r.width()));
            // Back to the line's font, as the check for the next line assumes that current is what
            // the painter has.
            painter.setFont(current);
        }
    }
    painter.restore();
}

bool paintPages(QPagedPaintDevice& device, const ReportDocument& doc, int first, int last)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // One painter unit is one point; the device's origin is inside the margins.
    const double scale = device.logicalDpiX() / 72.0;
    // At 600 dots an inch one point becomes 600 / 72, about 8.33 device units.
    painter.scale(scale, device.logicalDpiY() / 72.0);
    first = qMax(0, first);
    last = qMin(last, doc.pageCount() - 1);
    for (int p = first; p <= last; ++p) {
        // The device already starts on a page, so a new one is begun only between pages.
        if (p > first)
            device.newPage();
        paintPage(painter, doc, p);
    }
    return painter.end();
}

void writePdf(const ReportDocument& doc, const QString& fileName)
{
    ensureFolder(fileName);
    {
        // The block ends the writer before the size is checked, so the file is closed by then.
        QPdfWriter pdf(fileName);
        pdf.setResolution(600);
        pdf.setPageLayout(pageLayout(doc));
        pdf.setTitle(doc.title);
        pdf.setCreator(QStringLiteral("KvPharma"));
        if (!paintPages(pdf, doc, 0, doc.pageCount() - 1))
            throw ReportError(
                ReportError::Output,
                QStringLiteral("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(fileName)));
    }
    // size() is 0 for a missing file too, so both an absent and an empty file count as failure.
    if (QFileInfo(fileName).size() == 0)
        throw ReportError(
            ReportError::Output,
            QStringLiteral("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(fileName)));
}

void writeText(const ReportDocument& doc, const QString& fileName)
{
    ensureFolder(fileName);
    QSaveFile f(fileName);
    if (f.open(QIODevice::WriteOnly)) {
        // A page at a time, each made, written and let go: a year's day book
        // is 22,000 pages.
        QStringEncoder utf8(QStringConverter::Utf8);
        QString page;
        QByteArray bytes;
        bool written = true;
        for (int p = 0; p < doc.pageCount() && written; ++p) {
            page.truncate(0);  // its room kept for the next page
            if (p > 0)
                page += QLatin1Char('\f');
            doc.appendPageText(page, p, QLatin1StringView("\r\n"));
            // requiredSpace() is an upper bound, so the bytes to write are counted from the end
            // the encoder returns.
            bytes.resize(utf8.requiredSpace(page.size()));
            const char* end = utf8.appendToBuffer(bytes.data(), page);
            written = f.write(bytes.constData(), end - bytes.constData()) == end - bytes.constData();
        }
        if (written && f.commit())
            return;
    }
    throw ReportError(ReportError::Output, QStringLiteral("The file \"%1\" could not be written: %2")
                                               .arg(QDir::toNativeSeparators(fileName), f.errorString()));
}

void writeDocument(const ReportDocument& doc, const QString& fileName)
{
    // Rich text in a fixed-pitch font: a word processor opens it under its
    // ".doc" name with the columns and page breaks as laid out.
    ensureFolder(fileName);
    QSaveFile f(fileName);
    if (f.open(QIODevice::WriteOnly)) {
        // Paper and margins are in twentieths of a point: 595.28 becomes 11906, and 720 is 36
        // points. The font size is in half points, so 16 is 8 points.
        QByteArray bytes =
            QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
                           "\\paperw%1\\paperh%2\\margl720\\margr720\\margt720\\margb720%3\\f0\\fs16\r\n")
                .arg(qRound(doc.pageSize.width() * 20))
                .arg(qRound(doc.pageSize.height() * 20))
                .arg(doc.pageSize.width() > doc.pageSize.height() ? QStringLiteral("\\landscape") : QString())
                .toLatin1();
        // Each page's lines made one at a time and let go, the bytes written
        // a block at a time: a year's product profit is 16,000 pages.
        constexpr qsizetype block = 1 << 20;
        QString text;
        bool written = true;
        const auto flush = [&] {
            // This overwrites written, so no flush may follow a failed one: the loop's test and
            // the one before the closing brace see to that.
            written = f.write(bytes) == bytes.size();
            bytes.truncate(0);  // its room kept for the next block
        };
        for (int p = 0; p < doc.pageCount() && written; ++p) {
            if (p > 0)
                bytes += "\\page\r\n";
            doc.pages.eachLine(p, [&](const ReportLine& l) {
                text.truncate(0);
                doc.appendLine(text, l);
                qsizetype end = text.size();
                while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
                    --end;
                // The braces keep bold to its own line.
                bytes += l.bold || l.kind == ReportLine::Kind::ColumnHeader ? "{\\b " : "{";
                appendRtf(bytes, QStringView(text).first(end));
                bytes += "}\\par\r\n";
            });
            // Tested after a whole page, so a block may run past 1 << 20 bytes by up to a page.
            if (bytes.size() >= block)
                flush();
        }
        if (written) {
            bytes += "}\r\n";
            flush();
        }
        if (written && f.commit())
            return;
    }
    throw ReportError(ReportError::Output, QStringLiteral("The file \"%1\" could not be written: %2")
                                               .arg(QDir::toNativeSeparators(fileName), f.errorString()));
}

void writeFile(const ReportDocument& doc, const QString& fileName, int printFileType)
{
    switch (fileKind(fileName, printFileType)) {
    case FileKind::Pdf: writePdf(doc, fileName); break;
    case FileKind::Document: writeDocument(doc, fileName); break;
    case FileKind::Text: writeText(doc, fileName); break;
    }
}

}  // namespace ReportOutput
