#include "core/Workbook.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <quazip.h>
#include <quazipfile.h>

#include <cmath>

namespace Workbook {

namespace {

const QString kNotWorkbook = QStringLiteral("The file is not an Excel workbook (.xls or .xlsx).");
const QString kDamaged = QStringLiteral("The workbook cannot be read: it is damaged or protected.");
const QString kNoSheet = QStringLiteral("The workbook has no worksheet.");

QString numberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

void put(Sheet& s, int row, int col, const QString& text)
{
    if (text.isEmpty())
        return;
    while (s.rows.size() <= row)
        s.rows.append(QStringList());
    QStringList& r = s.rows[row];
    while (r.size() <= col)
        r.append(QString());
    r[col] = text;
}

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
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) {
        freexl_close(h);
        res.error = kDamaged;
        return res;
    }
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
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
    if (!zip.setCurrentFile(name))
        return false;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    f.close();
    return f.getZipError() == UNZ_OK;
}

QStringList sharedStrings(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    QString cur;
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
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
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
                out.append(isDateFormat(id, codes.value(id)));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    return out;
}

QString firstSheetPart(QuaZip& zip)
{
    QByteArray wb, rels;
    if (!readPart(zip, QStringLiteral("xl/workbook.xml"), wb))
        return {};
    QString rid;
    {
        QXmlStreamReader x(wb);
        while (!x.atEnd() && rid.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        rid = a.value().toString();
        }
    }
    if (rid.isEmpty() || !readPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels))
        return {};
    QXmlStreamReader x(rels);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship") &&
            x.attributes().value(QLatin1String("Id")) == rid) {
            QString target = x.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return {};
}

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
        res.error = zip.getFileNameList().contains(QStringLiteral("xl/workbook.xml")) ? kNoSheet : kNotWorkbook;
        return res;
    }
    QByteArray part;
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
                row = r > 0 ? r - 1 : nextRow;
                nextRow = row + 1;
                col = 0;
            } else if (x.name() == QLatin1String("c")) {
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
                value += x.readElementText();
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            QString text;
            if (type == QLatin1String("s")) {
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
            ++col;
        }
    }
    if (x.hasError()) {
        res.error = kDamaged;
        res.sheet = {};
        return res;
    }
    res.ok = true;
    return res;
}

}  // namespace

QString Sheet::cell(int row, int col) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return rows[row].value(col);
}

bool ParseAddress(const QString& address, int& row, int& col)
{
    const QString a = address.trimmed().toUpper().remove(QLatin1Char('$'));
    int i = 0;
    int c = 0;
    while (i < a.size() && a[i] >= QLatin1Char('A') && a[i] <= QLatin1Char('Z'))
        c = c * 26 + (a[i++].unicode() - 'A' + 1);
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
