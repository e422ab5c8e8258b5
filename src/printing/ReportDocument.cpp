/*
 * Keeps the pages of a report and renders them as plain text. Copies of a run share one store,
 * where a page read through at() is made once and kept; made(), eachLine() and appendText() read a
 * page without keeping it. For text, a page is taken line by line, each cell fitted to its column,
 * and endLine() strips the trailing blanks and adds the line end. While a run grows, grow() adds
 * empty page slots, and setWhole() then empties the slots so that pages are made afresh.
 */
#include "printing/ReportDocument.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends the text padded or cut to the width.
void appendFit(QString& out, const QString& text, int width, Qt::Alignment align)
{
    if (text.size() >= width) {
        out += QStringView(text).left(width);
        return;
    }
    const int pad = width - int(text.size());
    // For a 5-character text in width 10, pad is 5: right puts 5 blanks before it, centre 2 before
    // and 3 after, left 5 after.
    const int before = (align & Qt::AlignRight) ? pad : (align & Qt::AlignHCenter) ? pad / 2 : 0;
    // Padded in place: a year's text is millions of cells.
    out.resize(out.size() + before, QLatin1Char(' '));
    out += text;
    out.resize(out.size() + pad - before, QLatin1Char(' '));
}

}  // namespace

ReportPages::ReportPages(QList<ReportPage> pages) : m_store(std::make_shared<Store>())
{
    for (ReportPage& p : pages)
        m_store->pages.emplace_back(std::move(p));
    // The pages were moved out one by one, but the list keeps its length.
    m_store->laidOut = pages.size();
}

ReportPages::ReportPages(int count, Maker make, Lines lines, Texts texts) : m_store(std::make_shared<Store>())
{
    // A negative count gives an empty run; cast unclamped, it would become a huge size.
    m_store->pages.resize(std::size_t(qMax(0, count)));
    m_store->make = std::move(make);
    m_store->lines = std::move(lines);
    m_store->texts = std::move(texts);
}

// A returned reference survives grow(), as the deque is only extended at its end, but not
// setWhole(), which empties the slot.
const ReportPage& ReportPages::at(qsizetype page) const
{
    Q_ASSERT(page >= 0 && page < size());
    std::optional<ReportPage>& p = m_store->pages[std::size_t(page)];
    if (!p) {
        p = m_store->make(int(page));
        ++m_store->laidOut;
    }
    return *p;
}

ReportPage ReportPages::value(qsizetype page) const { return page >= 0 && page < size() ? at(page) : ReportPage{}; }

void ReportPages::finish() const
{
    if (m_store && m_store->finish) {
        // Taken first: the finisher ends by making the run whole.
        const std::function<void()> f = m_store->finish;
        // setWhole() clears the stored function while this one may still be running, so the copy
        // is what gets called.
        f();
    }
}

// The watcher lives in the shared store: setting one through any copy replaces the one before, and
// an empty function removes it.
void ReportPages::onChange(std::function<void()> changed) const
{
    if (m_store)
        m_store->changed = std::move(changed);
}

// count is the new total, not an increase: with 3 pages, grow(5) adds 2 empty slots and a second
// grow(5) does nothing.
void ReportPages::grow(int count)
{
    if (!m_store || count <= size())
        return;
    m_store->pages.resize(std::size_t(count));
    if (m_store->changed)
        m_store->changed();
}

void ReportPages::setFinisher(std::function<void()> finish)
{
    if (m_store)
        m_store->finish = std::move(finish);
}

void ReportPages::setWhole()
{
    if (!m_store)
        return;
    m_store->finish = nullptr;
    for (std::optional<ReportPage>& p : m_store->pages)
        p.reset();
    m_store->laidOut = 0;
    // Told last, so the watcher finds isWhole() true and no page laid out.
    if (m_store->changed)
        m_store->changed();
}

ReportPage ReportPages::made(qsizetype page) const
{
    Q_ASSERT(page >= 0 && page < size());
    const std::optional<ReportPage>& p = m_store->pages[std::size_t(page)];
    return p ? *p : m_store->make(int(page));
}

void ReportPages::eachLine(qsizetype page, const Each& each) const
{
    Q_ASSERT(page >= 0 && page < size());
    const std::optional<ReportPage>& p = m_store->pages[std::size_t(page)];
    if (!p && m_store->lines) {
        m_store->lines(int(page), each);
        return;
    }
    // A page already laid out is copied, so its lines stay alive even if each() causes the slot to
    // be emptied.
    const ReportPage made = p ? *p : m_store->make(int(page));
    for (const ReportLine& l : made.lines)
        each(l);
}

bool ReportPages::appendText(qsizetype page, const ReportDocument& doc, QString& out, QLatin1StringView lineEnd,
                             bool& any) const
{
    Q_ASSERT(page >= 0 && page < size());
    // On false neither out nor any is touched, and the caller can go on to eachLine().
    if (!m_store->texts || m_store->pages[std::size_t(page)].has_value())
        return false;
    any = m_store->texts(int(page), doc, out, lineEnd);
    return true;
}

bool ReportPages::isLaidOut(qsizetype page) const
{
    return page >= 0 && page < size() && m_store->pages[std::size_t(page)].has_value();
}

const QList<ReportDocumentColumn>& ReportDocument::columnsOf(int section) const
{
    // With two subreports, section 2 gives subreports[1], while 0, 3 or a negative number gives
    // the report's own columns.
    return section > 0 && section <= subreports.size() ? subreports[section - 1].columns : columns;
}

const ReportDocumentSection* ReportDocument::subreport(const QString& name) const
{
    for (const ReportDocumentSection& s : subreports)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

int ReportDocument::textWidth(int section) const
{
    const QList<ReportDocumentColumn>& cols = columnsOf(section);
    int w = 0;
    for (const ReportDocumentColumn& c : cols)
        w += c.width;
    // Widths 10, 20 and 8 give 38 + 2 = 40; qMax keeps a report without columns at 0.
    return w + qMax(0, int(cols.size()) - 1);
}

QString ReportDocument::lineText(const ReportLine& line) const
{
    QString out;
    appendLine(out, line);
    return out;
}

void ReportDocument::appendLine(QString& out, const ReportLine& line) const
{
    const int width = textWidth(line.section);
    switch (line.kind) {
    case ReportLine::Kind::Blank: return;
    case ReportLine::Kind::Rule: out.append(QString(width, QLatin1Char('-'))); return;
    case ReportLine::Kind::Header:
    case ReportLine::Kind::GroupHeader:
    case ReportLine::Kind::Footer:
        // Long texts are not cut: a heading may run past the columns.
        if (line.text.size() >= width)
            out += line.text;
        else
            appendFit(out, line.text, width, line.align);
        return;
    default: break;
    }
    const QList<ReportDocumentColumn>& cols = columnsOf(line.section);
    // Each cell copied into its place in a line of blanks: a year's text is
    // millions of cells.
    if (const QList<ReportCellPlace> places = cellPlaces(line.section); !places.isEmpty()) {
        // blank points into out's own buffer, so out must not change size until the cells are
        // placed.
        QChar* const blank = appendBlankLine(out, width);
        const bool captions = line.kind == ReportLine::Kind::ColumnHeader;
        // Columns without a cell stay blank, and cells beyond the last column are dropped.
        for (int i = 0; i < places.size() && i < line.cells.size(); ++i) {
            ReportCellPlace place = places[i];
            if (captions && !(place.align & Qt::AlignRight))
                place.align = Qt::AlignLeft;
            const QString& text = line.cells[i];
            placeCell(blank, place, text.constData(), text.size());
        }
        return;
    }
    // Reached when cellPlaces() is empty: some column has a negative width, or there are no
    // columns and nothing is added.
    for (int i = 0; i < cols.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        const Qt::Alignment a = line.kind == ReportLine::Kind::ColumnHeader && !(cols[i].align & Qt::AlignRight)
                                    ? Qt::Alignment(Qt::AlignLeft)
                                    : cols[i].align;
        appendFit(out, i < line.cells.size() ? line.cells[i] : QString(), cols[i].width, a);
    }
}

QString ReportDocument::pageText(int page) const
{
    if (page < 0 || page >= pages.size())
        return {};
    QString out;
    // Indexing keeps the page laid out in the store, unlike appendPageText() by page number.
    appendPageText(out, pages[page]);
    return out;
}

void ReportDocument::appendPageText(QString& out, const ReportPage& page, QLatin1StringView lineEnd) const
{
    const QList<ReportLine>& lines = page.lines;
    out.reserve(out.size() + lines.size() * (textWidth() + lineEnd.size()));
    for (const ReportLine& l : lines)
        appendLineText(out, l, lineEnd);
    // A page without lines still gives one line end.
    if (lines.isEmpty())
        out += lineEnd;
}

void ReportDocument::appendPageText(QString& out, int page, QLatin1StringView lineEnd) const
{
    bool any = false;
    if (!pages.appendText(page, *this, out, lineEnd, any))
        pages.eachLine(page, [&](const ReportLine& l) {
            appendLineText(out, l, lineEnd);
            any = true;
        });
    if (!any)
        out += lineEnd;
}

QList<ReportCellPlace> ReportDocument::cellPlaces(int section) const
{
    const QList<ReportDocumentColumn>& cols = columnsOf(section);
    QList<ReportCellPlace> out;
    if (!std::all_of(cols.begin(), cols.end(), [](const ReportDocumentColumn& c) { return c.width >= 0; }))
        return out;
    out.reserve(cols.size());
    qsizetype at = 0;
    // Widths 10, 5 and 8 start at 0, 11 and 17, one blank standing between neighbours.
    for (const ReportDocumentColumn& c : cols) {
        out.append({at, c.width, c.align});
        at += c.width + 1;
    }
    return out;
}

QChar* ReportDocument::appendBlankLine(QString& out, int width)
{
    const qsizetype start = out.size();
    out.resize(start + width);
    QChar* const blank = out.data() + start;
    // Copied from a run of blanks, a block at a time: set a unit at a time,
    // a year's lines took longer to blank than to fill.
    static const QString blanks(256, QLatin1Char(' '));
    // A width of 600 is copied as 256, 256 and 88.
    for (qsizetype at = 0; at < width; at += blanks.size())
        std::memcpy(blank + at, blanks.constData(), std::size_t(qMin(blanks.size(), width - at)) * sizeof(QChar));
    return blank;
}

void ReportDocument::appendLineText(QString& out, const ReportLine& l, QLatin1StringView lineEnd) const
{
    const qsizetype start = out.size();
    appendLine(out, l);
    endLine(out, start, lineEnd);
}

void ReportDocument::endLine(QString& out, qsizetype start, QLatin1StringView lineEnd)
{
    qsizetype end = out.size();
    // Stops at start, so text already in out before this line keeps its blanks.
    while (end > start && out.at(end - 1) == QLatin1Char(' '))
        --end;
    out.truncate(end);
    // A text's own line breaks end their lines as the others do.
    if (lineEnd != QLatin1StringView("\n") && QStringView(out).sliced(start).contains(QLatin1Char('\n'))) {
        const QString own = out.sliced(start).replace(QLatin1Char('\n'), lineEnd);
        out.truncate(start);
        out += own;
    }
    out += lineEnd;
}

QString ReportDocument::text() const
{
    QStringList out;
    for (int i = 0; i < pages.size(); ++i)
        out << pageText(i);
    return out.join(QLatin1Char('\f'));
}
