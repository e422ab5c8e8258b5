// A second reader of a register's text print: the last figure of each line,
// sorted by the line it stands on (a detail line, a group's total, the grand
// total), read from the text alone, so a test can add the details up itself.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct PrintedFigures {
    QList<QList<double>> groups;  // the detail figures of each group, in order
    QList<double> groupTotals;
    double grandTotal = 0;
    bool hasGrandTotal = false;

    // The groups begin with groupHead ("Date : ") and end on a line holding
    // groupTotal ("Day Total"); the grand total's line holds grandTotal.
    static PrintedFigures read(const QString& text, const QString& groupHead, const QString& groupTotal,
                               const QString& grandTotalLabel)
    {
        PrintedFigures out;
        int rules = 0;
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (!line.isEmpty() && line.count(QLatin1Char('-')) == line.size()) {
                ++rules;
                continue;
            }
            if (rules == 0 || line.isEmpty())
                continue;  // the page header and the captions
            bool number = false;
            const double last = line.section(QLatin1Char(' '), -1).toDouble(&number);
            if (rules == 1 && line.startsWith(groupHead)) {
                out.groups << QList<double>();
            } else if (rules == 1 && line.contains(groupTotal) && number) {
                out.groupTotals << last;
            } else if (rules == 1 && number && !out.groups.isEmpty()) {
                out.groups.last() << last;
            } else if (rules == 2 && line.contains(grandTotalLabel) && number) {
                out.grandTotal = last;
                out.hasGrandTotal = true;
            }
        }
        return out;
    }
    // A date-wise register's days.
    static PrintedFigures days(const QString& text)
    {
        return read(text, QStringLiteral("Date : "), QStringLiteral("Day Total"), QStringLiteral("Grand Total"));
    }
};
