// The generic list report's data: any rows of named fields as list columns,
// numeric columns known by the first row, cell texts, and a totals row.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace ListReportData {

struct Table {
    QStringList fields;
    QList<QVariantList> rows;
};

struct Filled {
    QList<bool> numeric;                // per column, by the first row's value
    QList<QStringList> cells;           // per row, a text per column
    std::optional<QStringList> totals;  // "Total", then sums or " "
};

// A number, or a text that reads as one ("12", " 3.5"); Null and "" do not.
bool IsNumeric(const QVariant& v);
// A date without its time of day, a number as the system writes it, Null "".
QString CellText(const QVariant& v);
// withTotals only for strTotal exactly "YES".
Filled Fill(const Table& t, const QString& strTotal);
// A text's width in twips as the list sizes its columns (1.7 times the text).
double ColumnWidth(const QString& text);

}  // namespace ListReportData
