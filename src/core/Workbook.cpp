/*
 * Reads the first worksheet of an .xls or .xlsx file into rows of text, and fills cells of an
 * .xlsx template. Reading goes by the file's first bytes to FreeXL or to the zip's XML parts, and
 * both ways end in put(). A template is held in memory as its zip parts: open() loads them and
 * selects the first sheet, set() gathers values sorted by row and column, and saveAs() maps each
 * changed sheet and splices the new cells into its text. Rows and columns count from 0 here, but
 * from 1 in addresses and in the XML.
 */
#include "core/Workbook.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <freexl.h>
#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <cmath>

namespace Workbook {

namespace {

const QString kNotWorkbook = QStringLiteral("The file is not an Excel workbook (.xls or .xlsx).");
const QString kDamaged = QStringLiteral("The workbook cannot be read: it is damaged or protected.");
const QString kNoSheet = QStringLiteral("The workbook has no worksheet.");

QString numberText(double v)
{
    // Below 1e15 a double holds whole numbers exactly and long long has ample room for them, so
    // the cast loses nothing.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 comes out as 0.3.
    return QString::number(v, 'g', 15);
}

// Grows the sheet just as far as a filled cell needs, so rows differ in length. In an empty sheet
// a text at row 2, column 3 makes three rows, the last of them four cells long. Sheet::cell()
// hides the uneven lengths from callers.
void put(Sheet& s, int row, int col, const QString& text)
{
    // An empty text adds neither row nor cell, and it does not clear a text put there before.
    if (text.isEmpty())
        return;
    while (s.rows.size() <= row)
        s.rows.append(QStringList());
    QStringList& r = s.rows[row];
    while (r.size() <= col)
        r.append(QString());
    r[col] = text;
}

// Turns the ISO text of a date cell into day-first form: "2024-03-05" becomes "05/03/2024". The
// longer form with a time is tried first, and a text of neither form is passed on unchanged.
QString isoDateText(const char* text)
{
    const QString t = QString::fromUtf8(text);
    const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid())
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
}

// --- .xls (BIFF in a compound file)

ReadResult readXls(const QString& path)
{
    ReadResult res;
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        // The handle can be set although the open failed, and then it still has to be closed.
        if (h)
            freexl_close(h);
        res.error = kDamaged;
        return res;
    }
    unsigned int sheets = 0;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        freexl_close(h);
        res.error = kNoSheet;
        return res;
    }
    // The sheet has to be made active first: the dimensions and the cell values that follow are
    // those of the active worksheet.
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) {
        freexl_close(h);
        res.error = kDamaged;
        return res;
    }
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            // A cell that cannot be read stays blank, and the rest of the sheet is still loaded.
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                continue;
            switch (v.type) {
            case FREEXL_CELL_INT: put(res.sheet, int(r), c, QString::number(v.value.int_value)); break;
            case FREEXL_CELL_DOUBLE: put(res.sheet, int(r), c, numberText(v.value.double_value)); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: put(res.sheet, int(r), c, QString::fromUtf8(v.value.text_value)); break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME: put(res.sheet, int(r), c, isoDateText(v.value.text_value)); break;
            case FREEXL_CELL_TIME: put(res.sheet, int(r), c, QString::fromUtf8(v.value.text_value)); break;
            // Empty cells and the remaining kinds put nothing into the sheet.
            default: break;
            }
        }
    }
    freexl_close(h);
    res.ok = true;
    return res;
}

// --- .xlsx (XML parts in a zip)

bool readPart(QuaZip& zip, const QString& name, QByteArray& out)
{
    // This makes the part the zip's current file, which is what the QuaZipFile below opens.
    if (!zip.setCurrentFile(name))
        return false;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    f.close();
    // The error is asked for after close(), because the checksum of the unpacked data is judged
    // when the part is closed.
    return f.getZipError() == UNZ_OK;
}

// Cells refer to these strings by index, so each <si> gives one entry in file order, even an empty
// one; dropping it would shift all later indexes. A string with mixed formatting has several <t>
// runs, which are joined.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    QString cur;
    // Above 0 inside <rPh>, the reading aid for East Asian text. Its <t> is not part of the
    // visible string and must not be joined to it.
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("si"))
                cur.clear();
            else if (x.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (x.name() == QLatin1String("t") && phonetic == 0)
                cur += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("si"))
                out.append(cur);
            else if (x.name() == QLatin1String("rPh"))
                --phonetic;
        }
    }
    return out;
}

// Whether a number format shows a date: the built-in date formats, or a
// format code with a day or year part outside quotes and brackets.
bool isDateFormat(int id, const QString& code)
{
    // Built-in formats usually come without a code in the file, so they are known by number.
    // Numbers 18 to 21 show a time alone and are left out.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    // Collects the code without quoted and bracketed pieces, so the d in [Red]0.00 or in 0 "days"
    // does not make a number a date. A lone m does not count either, as it can stand for minutes.
    QString plain;
    bool quoted = false;
    int bracket = 0;
    for (const QChar ch : code) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('['))
            ++bracket;
        else if (!quoted && ch == QLatin1Char(']'))
            bracket = std::max(0, bracket - 1);
        else if (!quoted && bracket == 0)
            plain += ch.toLower();
    }
    return plain.contains(QLatin1Char('d')) || plain.contains(QLatin1Char('y'));
}

// Per cell style index: whether it shows a date.
QList<bool> dateStyles(const QByteArray& xml)
{
    QHash<int, QString> codes;
    QList<bool> out;
    QXmlStreamReader x(xml);
    // <xf> elements also stand in other lists of the styles part. A cell's s attribute counts
    // within cellXfs, so entries from elsewhere would shift the indexes.
    bool inXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt"))
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                             x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                // For an id without a <numFmt> the code is empty, and the number alone decides.
                // The custom codes are already gathered here, since the format lists them before
                // cellXfs.
                out.append(isDateFormat(id, codes.value(id)));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    return out;
}

// The part of the sheet at a position (from 1) in the workbook's order.
QString sheetPartAt(const QByteArray& wb, const QByteArray& rels, int position)
{
    // The workbook part gives the order of the sheets and a relationship id for each; the
    // relationships part then turns that id into a part name. The order need not match the numbers
    // in the part names, so the name is not guessed from the position.
    QString rid;
    {
        QXmlStreamReader x(wb);
        int n = 0;
        while (!x.atEnd() && rid.isEmpty()) {
            x.readNext();
            // The counter moves on <sheet> elements alone, as it stands last in the condition. The
            // id attribute is matched by its local name, so r:id is found whatever the prefix, and
            // sheetId is not mistaken for it.
            if (x.isStartElement() && x.name() == QLatin1String("sheet") && ++n == position)
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        rid = a.value().toString();
        }
    }
    if (rid.isEmpty())
        return {};
    QXmlStreamReader x(rels);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship") &&
            x.attributes().value(QLatin1String("Id")) == rid) {
            QString target = x.attributes().value(QLatin1String("Target")).toString();
            // Names in the zip have no leading slash, so "/xl/worksheets/sheet1.xml" loses its
            // own. A relative target such as "worksheets/sheet1.xml" counts from the xl folder.
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return {};
}

QString firstSheetPart(QuaZip& zip)
{
    QByteArray wb, rels;
    if (!readPart(zip, QStringLiteral("xl/workbook.xml"), wb) ||
        !readPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels))
        return {};
    return sheetPartAt(wb, rels, 1);
}

// The whole part is the day and the fraction the time of day: 45000.75 gives "15/03/2023
// 18:00:00", as 0.75 of 86400 seconds is 64800. A serial without a fraction is shown as a date
// alone.
QString dateFromSerial(double serial)
{
    // Excel counts days from 30 December 1899 (its 1900 leap day included).
    const QDate d = QDate(1899, 12, 30).addDays(static_cast<long long>(std::floor(serial)));
    const double frac = serial - std::floor(serial);
    if (frac <= 0)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    const QTime t = QTime(0, 0).addSecs(int(std::lround(frac * 86400)));
    return d.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
}

ReadResult readXlsx(const QString& path)
{
    ReadResult res;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        res.error = kDamaged;
        return res;
    }
    const QString sheetPart = firstSheetPart(zip);
    QByteArray sheetXml;
    if (sheetPart.isEmpty() || !readPart(zip, sheetPart, sheetXml)) {
        // A zip that holds the workbook part is a workbook whose sheet could not be had; one that
        // does not is some other zip file.
        res.error = zip.getFileNameList().contains(QStringLiteral("xl/workbook.xml")) ? kNoSheet : kNotWorkbook;
        return res;
    }
    QByteArray part;
    // Strings and styles are read before the sheet because its cells point into both by index.
    // Either part may be absent, and an empty list then stands in for it.
    const QStringList strings =
        readPart(zip, QStringLiteral("xl/sharedStrings.xml"), part) ? sharedStrings(part) : QStringList();
    const QList<bool> dates = readPart(zip, QStringLiteral("xl/styles.xml"), part) ? dateStyles(part) : QList<bool>();

    QXmlStreamReader x(sheetXml);
    int nextRow = 0;
    int row = 0;
    int col = 0;
    QString type;
    int style = 0;
    QString value;
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("row")) {
                const int r = x.attributes().value(QLatin1String("r")).toInt();
                // The row number is optional in the format; a row without one follows the row
                // before it.
                row = r > 0 ? r - 1 : nextRow;
                nextRow = row + 1;
                col = 0;
            } else if (x.name() == QLatin1String("c")) {
                // The running position stands when the cell has no address. ParseAddress() leaves
                // r and c alone when it fails, so an unreadable address falls back to it as well.
                int r = row, c = col;
                const QString ref = x.attributes().value(QLatin1String("r")).toString();
                if (!ref.isEmpty())
                    ParseAddress(ref, r, c);
                row = r;
                col = c;
                type = x.attributes().value(QLatin1String("t")).toString();
                style = x.attributes().value(QLatin1String("s")).toInt();
                value.clear();
                inCell = true;
            } else if (inCell && (x.name() == QLatin1String("v") ||
                                  (x.name() == QLatin1String("t") && type == QLatin1String("inlineStr")))) {
                // For a formula this takes the stored result, not the formula. Text is appended
                // because an inline string can come in several runs.
                value += x.readElementText();
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            QString text;
            if (type == QLatin1String("s")) {
                // value() gives an empty text for an index past the end of the list.
                text = strings.value(value.toInt());
            } else if (type == QLatin1String("b")) {
                text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                bool ok = false;
                const double v = value.toDouble(&ok);
                text = !ok ? value : (style < dates.size() && dates[style]) ? dateFromSerial(v) : numberText(v);
            } else {
                text = value;  // str, inlineStr, e
            }
            put(res.sheet, row, col, text);
            inCell = false;
            // The next cell without an address lies one column to the right.
            ++col;
        }
    }
    if (x.hasError()) {
        // Cells read before the XML broke off are dropped, so a failed read does not hand over
        // half a sheet.
        res.error = kDamaged;
        res.sheet = {};
        return res;
    }
    res.ok = true;
    return res;
}

}  // namespace

namespace {

// --- filling a template: the sheet's XML is spliced, not rewritten, so that
// whatever the template holds outside the cells set stays byte for byte.

struct Span {
    // Offsets count characters of the sheet's QString, not bytes of the UTF-8 part, so mid(from,
    // to - from) gives the whole element.
    qsizetype from = 0;  // first character of the element
    qsizetype to = 0;    // just after it
};

struct CellAt {
    int col = 0;
    Span span;
    QString style;  // its s attribute
};

struct RowAt {
    int row = 0;
    Span span;
    qsizetype tagEnd = 0;  // just after the start tag
    // Such a row has no end tag; fillSheet() has to open it up before it can hold cells.
    bool empty = false;    // <row .../>
    QString style;         // s when the row has a format of its own
    QList<CellAt> cells;
};

struct SheetMap {
    Span data;  // sheetData
    bool dataEmpty = false;
    // Everything up to here is copied before the first row; for <sheetData/> it equals data.to.
    qsizetype dataTagEnd = 0;
    QList<RowAt> rows;
    QList<std::pair<std::pair<int, int>, QString>> colStyles;  // column ranges (from 0) and style
    Span dimension;
    QString dimensionRef;
};

// Walks the sheet once and notes where rows and cells lie in the text, changing nothing. It gives
// false for broken XML, for a cell address that cannot be read and for a sheet without sheetData,
// because text cannot be spliced at unknown places.
bool mapSheet(const QString& xml, SheetMap& m)
{
    QXmlStreamReader x(xml);
    qsizetype start = 0;
    RowAt* row = nullptr;
    CellAt cell;
    bool inCell = false;
    int nextRow = 0;
    int nextCol = 0;
    while (!x.atEnd()) {
        x.readNext();
        // The reader stands just after the token it has read, so this is the token's end, and the
        // previous token's end is its start.
        const qsizetype end = x.characterOffset();
        if (x.isStartElement()) {
            const QStringView name = x.name();
            const QXmlStreamAttributes at = x.attributes();
            if (name == QLatin1String("sheetData")) {
                m.data.from = start;
                m.dataTagEnd = end;
            } else if (name == QLatin1String("dimension")) {
                m.dimension = {start, end};
                m.dimensionRef = at.value(QLatin1String("ref")).toString();
            } else if (name == QLatin1String("col")) {
                // The file counts columns from 1 and includes both ends: min 2 and max 4 become 1
                // to 3.
                const int lo = at.value(QLatin1String("min")).toInt() - 1;
                const int hi = at.value(QLatin1String("max")).toInt() - 1;
                if (at.hasAttribute(QLatin1String("style")))
                    m.colStyles.append({{lo, hi}, at.value(QLatin1String("style")).toString()});
            } else if (name == QLatin1String("row")) {
                m.rows.append(RowAt{});
                // The pointer is taken anew for each row, as append() may move the list's storage.
                // It is cleared at the row's end, before the next append.
                row = &m.rows.last();
                const int r = at.value(QLatin1String("r")).toInt();
                row->row = r > 0 ? r - 1 : nextRow;
                nextRow = row->row + 1;
                nextCol = 0;
                row->span.from = start;
                row->tagEnd = end;
                // The row's s attribute applies only when customFormat is set, so otherwise the
                // style stays empty and new cells follow their column.
                if (at.value(QLatin1String("customFormat")) == QLatin1String("1"))
                    row->style = at.value(QLatin1String("s")).toString();
            } else if (name == QLatin1String("c") && row) {
                cell = CellAt{};
                int r = row->row, c = nextCol;
                const QString ref = at.value(QLatin1String("r")).toString();
                if (!ref.isEmpty() && !ParseAddress(ref, r, c))
                    return false;
                cell.col = c;
                nextCol = c + 1;
                cell.span.from = start;
                cell.style = at.value(QLatin1String("s")).toString();
                inCell = true;
            }
        } else if (x.isEndElement()) {
            const QStringView name = x.name();
            if (name == QLatin1String("sheetData")) {
                m.data.to = end;
                // A self-closing element is reported as a start and an end at the same offset.
                // With a separate end tag the end lies further on, even when nothing stands
                // between the two.
                m.dataEmpty = end == m.dataTagEnd;
            } else if (name == QLatin1String("row") && row) {
                row->span.to = end;
                row->empty = end == row->tagEnd;
                row = nullptr;
            } else if (name == QLatin1String("c") && inCell && row) {
                cell.span.to = end;
                row->cells.append(cell);
                inCell = false;
            }
        }
        // This has to run for all tokens, blank text between elements included; otherwise a span
        // would begin too early and take in text before its element.
        start = end;
    }
    return !x.hasError() && m.data.to > m.data.from;
}

// The text as toHtmlEscaped() gives it, appended in place: most texts
// need no escape and are copied whole.
void appendEscaped(QString& out, const QString& text)
{
    const auto special = [](QChar c) { return c == u'<' || c == u'>' || c == u'&' || c == u'"'; };
    if (std::none_of(text.cbegin(), text.cend(), special)) {
        out += text;
        return;
    }
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
}

// A cell appended to the sheet's text: a quarter's return is some hundred
// thousand cells, so nothing is formatted into strings of its own.
void appendCell(QString& out, int row, int col, const QString& style, const QVariant& value)
{
    // The address straight into the text: "<c r=\"AB12\"".
    char ref[32];
    // The address is built from the back of the buffer, digits first and then letters. Row 11 and
    // column 27 write 2, 1, B, A and so leave "AB12". An int has at most ten digits and seven
    // letters, so 32 characters are enough.
    int at = int(sizeof ref);
    for (int n = row + 1; n > 0; n /= 10)
        ref[--at] = char('0' + n % 10);
    // Column letters have no zero, A standing for 1 and Z for 26, hence the n - 1 in both places.
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        ref[--at] = char('A' + (n - 1) % 26);
    out += QLatin1String("<c r=\"");
    out += QLatin1StringView(ref + at, qsizetype(sizeof ref) - at);
    out += QLatin1Char('"');
    if (!style.isEmpty()) {
        out += QLatin1String(" s=\"");
        out += style;
        out += QLatin1Char('"');
    }
    // The QVariant's type decides the kind of cell: a double becomes a number, and anything else
    // is written as text, an int included.
    if (value.typeId() == QMetaType::Double) {
        out += QLatin1String("><v>");
        out += numberText(value.toDouble());
        out += QLatin1String("</v></c>");
        return;
    }
    // The text stands in the cell itself, so the shared strings part need not change. The preserve
    // mark keeps blanks at its start and end.
    out += QLatin1String(" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
    appendEscaped(out, value.toString());
    out += QLatin1String("</t></is></c>");
}

QString rangeRef(int lastRow, int lastCol)
{
    return QStringLiteral("A1:") + ColumnName(lastCol) + QString::number(lastRow + 1);
}

// The sheet with the cells set.
QString fillSheet(const QString& xml, const SheetMap& m, const Template::Cells& cells)
{
    // The style of the first column range that holds the column, or an empty one, in which case
    // the cell gets no s attribute.
    auto colStyle = [&](int col) {
        for (const auto& [range, style] : m.colStyles)
            if (col >= range.first && col <= range.second)
                return style;
        return QString();
    };
    const QStringView text(xml);

    int lastRow = 0, lastCol = 0;
    qsizetype cellCount = 0;
    for (const RowAt& row : m.rows) {
        lastRow = std::max(lastRow, row.row);
        for (const CellAt& c : row.cells)
            lastCol = std::max(lastCol, c.col);
    }
    for (const auto& [r, set] : cells) {
        lastRow = std::max(lastRow, r);
        if (!set.empty())
            lastCol = std::max(lastCol, set.back().col);
        cellCount += qsizetype(set.size());
    }
    const bool hasDimension = m.dimension.to > m.dimension.from;
    QString dimension;
    if (hasDimension) {
        // The template's own range counts too, so the written one does not shrink below it. Of
        // "B2:F20" the last piece gives row 19 and column 5; a single address such as "A1" is its
        // own last piece.
        int r1 = 0, c1 = 0;
        const QStringList parts = m.dimensionRef.split(QLatin1Char(':'));
        if (ParseAddress(parts.value(parts.size() - 1), r1, c1)) {
            lastRow = std::max(lastRow, r1);
            lastCol = std::max(lastCol, c1);
        }
        dimension = QStringLiteral("<dimension ref=\"%1\"/>").arg(rangeRef(lastRow, lastCol));
    }
    // The sheet is written once, in order, when its dimension comes before
    // its data, as it does in every sheet Excel saves.
    const bool dimensionFirst = hasDimension && m.dimension.to <= m.data.from;

    QString data;
    data.reserve(xml.size() + cellCount * 64);
    if (dimensionFirst) {
        data += text.left(m.dimension.from);
        data += dimension;
        data += text.mid(m.dimension.to, m.data.from - m.dimension.to);
    } else {
        data += text.left(m.data.from);
    }
    if (m.dataEmpty) {
        // <sheetData/> is cut at its slash and closed with ">", which opens it for the rows. Its
        // end tag is written after them.
        QString tag = xml.mid(m.data.from, m.dataTagEnd - m.data.from);
        data += QStringView(tag).left(tag.lastIndexOf(QLatin1Char('/')));
        data += QLatin1Char('>');
    } else {
        data += text.mid(m.data.from, m.dataTagEnd - m.data.from);
    }
    // A row the template does not have carries no format of its own, so its cells take their
    // columns' styles.
    auto newRow = [&](int r, const Template::Row& set) {
        data += QLatin1String("<row r=\"");
        data += QString::number(r + 1);
        data += QLatin1String("\">");
        for (const Template::Cell& c : set)
            appendCell(data, r, c.col, colStyle(c.col), c.value);
        data += QLatin1String("</row>");
    };
    // The spans attribute is an optional hint about which columns a row uses. New cells may lie
    // outside it, so it is removed from changed rows.
    static const QRegularExpression spans(QStringLiteral("\\s+spans=\"[^\"]*\""));
    auto changedRow = [&](const RowAt& row, const Template::Row& set) {
        QString tag = xml.mid(row.span.from, row.tagEnd - row.span.from);
        tag.remove(spans);
        if (row.empty)
            tag = tag.left(tag.lastIndexOf(QLatin1Char('/'))) + QLatin1Char('>');
        data += tag;
        // The row's cells and the set ones are merged by column, which needs both in ascending
        // order. With A and C in the template and values set for B and C, A is copied, B is
        // written new before C, and C is replaced but keeps its style. A replaced cell loses its
        // formula, as the whole element is written anew.
        auto next = set.cbegin();
        const QString style = row.style;
        // For a cell the template lacks, the row's own format goes before the column's.
        auto fresh = [&](int col) { return style.isEmpty() ? colStyle(col) : style; };
        for (const CellAt& c : row.cells) {
            for (; next != set.cend() && next->col < c.col; ++next)
                appendCell(data, row.row, next->col, fresh(next->col), next->value);
            if (next != set.cend() && next->col == c.col) {
                appendCell(data, row.row, c.col, c.style, next->value);
                ++next;
            } else {
                data += text.mid(c.span.from, c.span.to - c.span.from);
            }
        }
        for (; next != set.cend(); ++next)
            appendCell(data, row.row, next->col, fresh(next->col), next->value);
        // The text after the last cell, end tag included, is copied as it stands. A row that had
        // no cells gets a plain end tag.
        if (!row.empty && !row.cells.isEmpty())
            data += text.mid(row.cells.last().span.to, row.span.to - row.cells.last().span.to);
        else
            data += QLatin1String("</row>");
    };

    auto pending = cells.cbegin();
    // Marks how far the template's text has been written out. The pieces between rows, such as
    // line breaks, are copied from here, so none is lost or doubled.
    qsizetype copied = m.dataTagEnd;
    for (const RowAt& row : m.rows) {
        // Set rows missing from the template go in front of the first template row beyond them.
        // The text before that row is copied with the first of them; for the next one the piece is
        // empty, as copied already stands at the row.
        for (; pending != cells.cend() && pending->first < row.row; ++pending) {
            data += text.mid(copied, row.span.from - copied);
            copied = row.span.from;
            newRow(pending->first, pending->second);
        }
        data += text.mid(copied, row.span.from - copied);
        if (pending != cells.cend() && pending->first == row.row) {
            changedRow(row, pending->second);
            ++pending;
        } else {
            data += text.mid(row.span.from, row.span.to - row.span.from);
        }
        copied = row.span.to;
    }
    // Rows below the template's last one still have to come before the end of sheetData.
    for (; pending != cells.cend(); ++pending)
        newRow(pending->first, pending->second);

    if (m.dataEmpty) {
        data += QLatin1String("</sheetData>");
    } else {
        data += text.mid(copied, m.data.to - copied);
    }
    data += text.mid(m.data.to);
    if (hasDimension && !dimensionFirst)
        return data.left(m.dimension.from) + dimension + data.mid(m.dimension.to);
    return data;
}

}  // namespace

bool Template::open(const QString& path)
{
    // The previous template is dropped before anything can fail. With m_sheet empty, set() does
    // nothing after a failed open, and m_selected must go along with m_cells, into which it
    // points.
    m_names.clear();
    m_parts.clear();
    m_times.clear();
    m_cells.clear();
    m_selected = nullptr;
    m_sheet.clear();
    m_error.clear();
    // Read whole, so that a template built into the program opens as well.
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("The file cannot be opened: ") + path;
        return false;
    }
    QBuffer buffer;
    buffer.setData(source.readAll());
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) {
        m_error = kNotWorkbook;
        return false;
    }
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        QByteArray bytes;
        if (!readPart(zip, name, bytes)) {
            m_error = kDamaged;
            return false;
        }
        QuaZipFileInfo64 info;
        if (zip.getCurrentFileInfo(&info))
            m_times.insert(name, info.dateTime);
        // The names are kept in the order of the zip, because the parts are looked up by name and
        // saveAs() needs that order again.
        m_names << name;
        m_parts.insert(name, bytes);
    }
    if (!m_parts.contains(QStringLiteral("xl/workbook.xml"))) {
        m_error = kNotWorkbook;
        return false;
    }
    return selectSheet(1);
}

bool Template::selectSheet(int position)
{
    const QString part = sheetPartAt(m_parts.value(QStringLiteral("xl/workbook.xml")),
                                     m_parts.value(QStringLiteral("xl/_rels/workbook.xml.rels")), position);
    // On failure the earlier selection stays, and set() goes on writing to that sheet.
    if (part.isEmpty() || !m_parts.contains(part)) {
        m_error = kNoSheet;
        return false;
    }
    m_sheet = part;
    // The next set() looks up the cells of the new sheet. Values set on other sheets remain, so a
    // caller can move back and forth; a sheet that is selected but never set gets no entry and is
    // saved as it was read.
    m_selected = nullptr;
    return true;
}

void Template::set(const QString& address, const QVariant& value)
{
    // An address that cannot be read is passed over without an error.
    int row = 0, col = 0;
    if (ParseAddress(address, row, col))
        set(row, col, value);
}

void Template::set(int row, int col, const QVariant& value)
{
    if (m_sheet.isEmpty() || row < 0 || col < 0)
        return;
    // The lookup by part name is done once per selection, as a large sheet calls this for each
    // cell.
    if (!m_selected)
        m_selected = &m_cells[m_sheet];
    Cells& cells = *m_selected;
    auto at = cells.end();
    // Cells usually come row by row, so a row below the last one and the last row itself are
    // handled without a search. Any other row is looked up, and made when it is new.
    if (cells.empty() || std::prev(at)->first < row) {
        // A sheet's rows are mostly alike: a new one makes room for as many
        // cells as the one before.
        Row fresh;
        if (!cells.empty())
            fresh.reserve(std::prev(at)->second.size());
        at = cells.emplace_hint(at, row, std::move(fresh));
    } else if (std::prev(at)->first == row) {
        --at;
    } else {
        at = cells.try_emplace(row).first;
    }
    Row& r = at->second;
    // Keeps the row sorted by column, which the merge in fillSheet() relies on. A column beyond
    // the last is simply appended.
    if (r.empty() || r.back().col < col) {
        r.push_back({col, value});
        return;
    }
    // With columns 0, 2 and 5 present, column 3 finds 5 and goes in before it. A column set twice
    // keeps the later value.
    const auto c = std::lower_bound(r.begin(), r.end(), col, [](const Cell& a, int b) { return a.col < b; });
    if (c != r.end() && c->col == col)
        c->value = value;
    else
        r.insert(c, {col, value});
}

// The four setters differ in the type they store, which decides the cell: setText() with "12"
// stays text, setNumber() with 12 becomes a number.
void Template::setText(const QString& address, const QString& text) { set(address, text); }

void Template::setNumber(const QString& address, double value) { set(address, value); }

void Template::setText(int row, int col, const QString& text) { set(row, col, text); }

void Template::setNumber(int row, int col, double value) { set(row, col, value); }

bool Template::saveAs(const QString& path)
{
    // The changed sheets go into a copy and are made from the template's own text each time, so
    // more cells can be set and the template saved again.
    QHash<QString, QByteArray> parts = m_parts;
    // Just the sheets with set cells are parsed; the other parts are written with the contents
    // they were read with.
    for (const auto& [part, cells] : m_cells) {
        const QString xml = QString::fromUtf8(m_parts.value(part));
        SheetMap map;
        if (!mapSheet(xml, map)) {
            m_error = kDamaged;
            return false;
        }
        parts.insert(part, fillSheet(xml, map, cells).toUtf8());
    }
    // The zip is made in memory and then written in one go, so a failure
    // leaves any earlier file of that name as it was.
    const QString cannot = QStringLiteral("The file cannot be written: ") + path;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate)) {
            m_error = cannot;
            return false;
        }
        for (const QString& name : std::as_const(m_names)) {
            // Each part keeps the template's time, so the same cells give the same file.
            QuaZipNewInfo info(name);
            if (m_times.contains(name))
                info.dateTime = m_times.value(name);
            QuaZipFile f(&zip);
            // The fastest deflate: a sheet of many rows costs a third of the time to pack, for a file a little larger.
            if (!f.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_BEST_SPEED) ||
                f.write(parts.value(name)) < 0) {
                m_error = cannot;
                return false;
            }
            f.close();
        }
        // close() writes the zip's directory, so the error is checked after it, and the buffer is
        // complete only from here on.
        zip.close();
        if (zip.getZipError() != ZIP_OK) {
            m_error = cannot;
            return false;
        }
    }
    QSaveFile file(path);
    // commit() puts the new file in place of the old one, so its result counts as much as that of
    // the write.
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.data().size() || !file.commit()) {
        m_error = cannot;
        return false;
    }
    return true;
}

// Letters come out last one first and are therefore prepended: 25 gives "Z", 26 gives "AA".
QString ColumnName(int col)
{
    QString out;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'A' + (n - 1) % 26));
    return out;
}

QString Sheet::cell(int row, int col) const
{
    if (row < 0 || row >= rows.size())
        return {};
    // Rows end at their last filled cell; value() gives an empty text for a column outside the
    // row.
    return rows[row].value(col);
}

// "$ab$12" is read as AB12: A makes 1, B makes 1 * 26 + 2 = 28, so the column is 27 and the row
// 11. Both are written just before success, and callers rely on their own values surviving a
// failure.
bool ParseAddress(const QString& address, int& row, int& col)
{
    const QString a = address.trimmed().toUpper().remove(QLatin1Char('$'));
    int i = 0;
    int c = 0;
    while (i < a.size() && a[i] >= QLatin1Char('A') && a[i] <= QLatin1Char('Z'))
        c = c * 26 + (a[i++].unicode() - 'A' + 1);
    // One to three letters are needed, with something after them, so "12", "AB" and "ABCD1" are
    // refused.
    if (i == 0 || i > 3 || i == a.size())
        return false;
    bool ok = false;
    const int r = a.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    row = r - 1;
    col = c - 1;
    return true;
}

ReadResult ReadFirstSheet(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ReadResult res;
        res.error = QStringLiteral("The file cannot be opened: %1").arg(f.errorString());
        return res;
    }
    // The contents choose the reader, not the file's extension, so a wrongly named workbook still
    // opens. The file is closed again before the reader opens it by its path.
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK\x03\x04"))
        return readXlsx(path);
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return readXls(path);
    ReadResult res;
    res.error = kNotWorkbook;
    return res;
}

}  // namespace Workbook
