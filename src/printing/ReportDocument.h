// A laid-out report: pages of lines, each line either one text (headers,
// footers, group headings) or one cell per column. Positions are in points
// from the top-left corner inside the margins. The preview, the printer and
// the PDF paint it; the text rendition is what text files and tests read.
#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

struct ReportLine {
    enum class Kind { Header, ColumnHeader, Rule, GroupHeader, Detail, GroupFooter, Totals, Footer, Blank };
    Kind kind = Kind::Detail;
    QString text;       // Header, GroupHeader, Footer
    QStringList cells;  // ColumnHeader, Detail, GroupFooter, Totals
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool large = false;
    double y = 0;       // top, points
    double height = 0;  // points
    QVariant drill;     // Detail: the voucher a double click opens (the definition's drill)
    int section = 0;    // 0 the report's own columns; n those of ReportDocument::subreports[n - 1]
};

struct ReportPage {
    QList<ReportLine> lines;
};

struct ReportDocumentColumn {
    int width = 12;  // characters; the painter shares the line width in proportion
    Qt::Alignment align = Qt::AlignLeft;
};

// A subreport as laid out inside the report: its name, columns and detail lines.
struct ReportDocumentSection {
    QString name;
    QList<ReportDocumentColumn> columns;
    int rowCount = 0;
};

struct ReportDocument {
    QString name;                     // definition name
    QString title;                    // window title of the preview: the report title
    QSizeF pageSize{595.28, 841.89};  // points, A4 portrait
    double margin = 36;               // points, every side
    int fontSize = 9;                 // points
    QList<ReportDocumentColumn> columns;
    QList<ReportPage> pages;
    int rowCount = 0;  // detail lines
    QList<ReportDocumentSection> subreports;

    int pageCount() const { return int(pages.size()); }
    // The columns a line's cells stand in.
    const QList<ReportDocumentColumn>& columnsOf(int section) const;
    // The subreport of that name; nullptr when none was laid out.
    const ReportDocumentSection* subreport(const QString& name) const;
    QSizeF bodySize() const { return {pageSize.width() - 2 * margin, pageSize.height() - 2 * margin}; }
    // Width of a line in the text rendition: the columns and one blank between them.
    int textWidth(int section = 0) const;
    // One page as text: cells padded or cut to their widths.
    QString pageText(int page) const;
    // Every page, pages separated by a form feed.
    QString text() const;
    // One line as text.
    QString lineText(const ReportLine& line) const;
};
