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
#include <algorithm>
#include <functional>
#include <memory>
#include <deque>
#include <optional>
#include <type_traits>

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

struct ReportDocument;

// The pages of a report. A long report lays a page out when it is first
// read, so the preview shows the first page without waiting for the others.
// The count is known from the start, or, for a report whose rows are still
// being read, grows until the run is whole. Copies share what is laid out.
class ReportPages {
public:
    using Maker = std::function<ReportPage(int page)>;
    // Hands each line of a page in turn to each, as the page would hold
    // them, without keeping them: a file written a line at a time.
    using Each = std::function<void(const ReportLine&)>;
    using Lines = std::function<void(int page, const Each& each)>;
    // Appends a page's text to out as the document's text rendition has it,
    // its lines written without being made (a file's year of lines); false
    // when the page has no lines.
    using Texts = std::function<bool(int page, const ReportDocument& doc, QString& out, QLatin1StringView lineEnd)>;

    ReportPages() = default;
    explicit ReportPages(QList<ReportPage> pages);
    ReportPages(int count, Maker make, Lines lines = {}, Texts texts = {});

    qsizetype size() const { return m_store ? qsizetype(m_store->pages.size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    const ReportPage& at(qsizetype page) const;
    const ReportPage& operator[](qsizetype page) const { return at(page); }
    // An empty page out of range.
    ReportPage value(qsizetype page) const;
    const ReportPage& first() const { return at(0); }
    const ReportPage& last() const { return at(size() - 1); }
    bool isLaidOut(qsizetype page) const;
    // The page laid out, not kept when it was not laid out before (a file
    // written page by page holds one page at a time).
    ReportPage made(qsizetype page) const;
    // The page's lines handed to each in order, made as made() makes them.
    void eachLine(qsizetype page, const Each& each) const;
    // The page's text appended by the pages' own writer: false when they
    // have none or the page is laid out (then its lines are read).
    bool appendText(qsizetype page, const ReportDocument& doc, QString& out, QLatin1StringView lineEnd,
                    bool& any) const;
    qsizetype laidOutCount() const { return m_store ? m_store->laidOut : 0; }

    // A run still growing: pages are added as their rows are read.
    bool isWhole() const { return !m_store || !m_store->finish; }
    // Reads the rest of a growing run now (before printing or the last page).
    void finish() const;
    // Called after the pages grow or the run becomes whole; one per copy set.
    void onChange(std::function<void()> changed) const;
    // For the run's reader: more pages exist; finish() reads the rest.
    void grow(int count);
    void setFinisher(std::function<void()> finish);
    // The run is whole: pages laid out already are made again (their page
    // count was not known), and the watcher is told.
    void setWhole();

    class const_iterator {
    public:
        const_iterator(const ReportPages* pages, qsizetype at) : m_pages(pages), m_at(at) {}
        const ReportPage& operator*() const { return m_pages->at(m_at); }
        const ReportPage* operator->() const { return &m_pages->at(m_at); }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_at == o.m_at; }
        bool operator!=(const const_iterator& o) const { return m_at != o.m_at; }

    private:
        const ReportPages* m_pages;
        qsizetype m_at;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Store {
        std::deque<std::optional<ReportPage>> pages;  // grows at the end only: references stay valid
        Maker make;
        Lines lines;
        Texts texts;
        qsizetype laidOut = 0;
        std::function<void()> finish;  // set while the run grows
        std::function<void()> changed;
    };
    std::shared_ptr<Store> m_store;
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

// Where a column's text stands in a line of the text rendition.
struct ReportCellPlace {
    qsizetype at = 0;  // from the line's start
    int width = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

struct ReportDocument {
    QString name;                     // definition name
    QString title;                    // window title of the preview: the report title
    QSizeF pageSize{595.28, 841.89};  // points, A4 portrait
    double margin = 36;               // points, every side
    int fontSize = 9;                 // points
    QList<ReportDocumentColumn> columns;
    ReportPages pages;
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
    // The same appended to out, each line ended by lineEnd.
    void appendPageText(QString& out, const ReportPage& page,
                        QLatin1StringView lineEnd = QLatin1StringView("\n")) const;
    // The same for a page of pages, its lines made one at a time.
    void appendPageText(QString& out, int page, QLatin1StringView lineEnd) const;
    // Every page, pages separated by a form feed.
    QString text() const;
    // One line as text.
    QString lineText(const ReportLine& line) const;
    void appendLine(QString& out, const ReportLine& line) const;
    // A line of a page's text: its text without trailing blanks, ended by lineEnd.
    void appendLineText(QString& out, const ReportLine& line, QLatin1StringView lineEnd) const;

    // The places of a section's cells in a line, decided once for a report's
    // lines; empty when a column has no width of its own (then each cell is
    // fitted in turn).
    QList<ReportCellPlace> cellPlaces(int section = 0) const;
    // A line of blanks width wide appended to out: its first character.
    static QChar* appendBlankLine(QString& out, int width);
    // A cell's text put in its place in a line of blanks, padded or cut as
    // the column is.
    template <typename Char>
    static void placeCell(QChar* line, const ReportCellPlace& place, const Char* text, qsizetype size)
    {
        const qsizetype n = qMin(size, qsizetype(place.width));
        qsizetype before = 0;
        if (size < place.width) {
            const qsizetype pad = place.width - size;
            before = (place.align & Qt::AlignRight) ? pad : (place.align & Qt::AlignHCenter) ? pad / 2 : 0;
        }
        QChar* to = line + place.at + before;
        if constexpr (std::is_same_v<Char, char>) {
            for (qsizetype i = 0; i < n; ++i)
                to[i] = QLatin1Char(text[i]);
        } else {
            std::copy_n(text, n, to);
        }
    }
    // The line begun at start in out ended as a page's text ends its lines.
    static void endLine(QString& out, qsizetype start, QLatin1StringView lineEnd);
};
