// The daily stock report in a sheet: for every product of one main group and
// every day of one month of the year, the quantity received, issued and the
// closing stock, with the opening before the month and the month's totals,
// written into a copy of the workbook template "DSR.XLSX". The figures come
// from the position query of every product and one grouped query over the
// month's journal; the workbook is filled cell by cell without a spreadsheet
// program.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace DailyStockSheet {

struct Choice {
    long long mnGrpId = 0;
    int month = 0;  // 1 to 12
    bool secondUnit = false;
};

struct Day {
    double received = 0;
    double issued = 0;
    double closing = 0;
};

struct Product {
    long long prdId = 0;
    QString name;
    QString group;        // the sub group's name
    double factor = 0;    // base to second unit, as stored; 0 for the base unit
    double opening = 0;   // before the month's first day
    QList<Day> days;      // one per day of the month
    double received = 0;  // the month's
    double issued = 0;
    double closing = 0;  // at the month's last day
};

struct Sheet {
    int month = 0;
    int year = 0;
    int length = 0;  // days in the month
    QList<Product> products;
};

// The company's main groups by name.
QList<QPair<long long, QString>> MainGroups(const AppState& st);
// "April" ... "March", in the year's order, with their numbers.
QList<QPair<int, QString>> Months();

// January to March fall in the year of the year's last day, the others in
// that of its first day; February has 29 days in a year divisible by 4.
int YearOf(const AppState& st, int month);
int Length(int month, int year);

// Throws DbError.
Sheet Build(const AppState& st, const Choice& c);

// The cells the report writes into the first sheet, by address, in the
// order written: texts as QString, numbers as double.
QList<QPair<QString, QVariant>> Cells(const AppState& st, const Sheet& sheet);

// The template: the program folder's "DSR.XLSX" when there is one, else the
// program's own.
QString TemplatePath(const AppState& st);

// Writes the workbook made from the template to the path, replacing a file
// there. Empty when done, else why not.
QString Write(const AppState& st, const Sheet& sheet, const QString& path);

}  // namespace DailyStockSheet
