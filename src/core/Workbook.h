// Reads the first worksheet of an Excel workbook (.xls or .xlsx) as text, the
// way a user sees the cells, without a spreadsheet program; and fills the
// cells of an .xlsx template. Imports of bill lines, products and parties
// read their sheets through it; the daily stock sheet writes through it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace Workbook {

// The cells of one worksheet by row and column, both from 0 (A1 is 0,0).
struct Sheet {
    QList<QStringList> rows;
    // Empty text for a cell outside the used range.
    QString cell(int row, int col) const;
    int rowCount() const { return int(rows.size()); }
};

struct ReadResult {
    bool ok = false;
    QString error;  // why the file could not be read
    Sheet sheet;
};

// The first worksheet of the file: numbers as plain text ("12", "12.5"),
// dates as dd/MM/yyyy, texts as they stand, formulas by their last value.
// The file kind is told by its content, not by its name.
ReadResult ReadFirstSheet(const QString& path);

// Column and row of an A1-style address ("C12" -> 2, 11); false when it is
// not one.
bool ParseAddress(const QString& address, int& row, int& col);

// An .xlsx workbook opened as a template: cells are set by address on a
// sheet chosen by position and the workbook is saved under a name of its
// own. Everything the template holds besides those cells (styles, column
// widths, merged cells, other sheets) is kept as it was; a new cell takes
// the style of its row or column, as one typed into the sheet would.
class Template {
public:
    struct Cell {
        int col = 0;
        QVariant value;
    };
    // A row's cells in column order; a sheet's rows in row order (from 0).
    // Cells are mostly set in order, so most land at the end.
    using Row = std::vector<Cell>;
    using Cells = std::map<int, Row>;

    Template() = default;
    // It keeps a pointer into its own cells.
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // False, with error(), when the file is no .xlsx workbook.
    bool open(const QString& path);
    // The position counts the workbook's sheets from 1; false when there is
    // no such sheet.
    bool selectSheet(int position);
    // A text or a number into the cell at an A1-style address of the
    // selected sheet; a bad address is ignored.
    void setText(const QString& address, const QString& text);
    void setNumber(const QString& address, double value);
    // The same by row and column, both from 0 (A1 is 0, 0).
    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value);
    // Writes the workbook to the path, replacing a file there; false with
    // error() when it cannot.
    bool saveAs(const QString& path);
    QString error() const { return m_error; }

private:
    void set(const QString& address, const QVariant& value);
    void set(int row, int col, const QVariant& value);

    QStringList m_names;  // the parts in their order in the file
    QHash<QString, QByteArray> m_parts;
    QHash<QString, QDateTime> m_times;
    QString m_sheet;  // the selected sheet's part
    // Per sheet part: the cells set.
    std::map<QString, Cells> m_cells;
    Cells* m_selected = nullptr;  // the selected sheet's cells, made by the first cell set
    QString m_error;
};

// "A" for column 0, "Z" 25, "AA" 26, "CU" 98.
QString ColumnName(int col);

}  // namespace Workbook
