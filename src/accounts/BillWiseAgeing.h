// Bill-wise ageing analysis and outstanding detail: the checks of the
// ageing limits, the rows of an account's open bills for the work table
// TmpBW, and the texts the two windows hand to their reports.
#pragma once

#include "accounts/BillWiseReports.h"
#include "core/Connection.h"

#include <QDate>
#include <QString>

namespace BillWiseAgeing {

// The check of the three ageing limits (texts of their boxes): an empty
// text when they are acceptable, else the message; `plain` for the box
// without icon or title.
struct Check {
    QString text;
    bool plain = false;
};
Check FormValid(const QString& age1, const QString& age2, const QString& age3);

// A limit as the report's formula takes it: the box read as a number and
// written back with a leading blank for zero and above (" 30").
QString LimitText(const QString& box);

struct Selection {
    BillWiseReports::Books books;
    long long actId = 0;
    bool receivable = true;  // debit items; false: credit items
    QDate asOn;
};

// The rows of the run: the account's items of the side dated up to the
// as-on date whose balance (DocAmt less every adjustment, whatever its date)
// is not 0; found is the number of items read. Throws DbError.
BillWiseReports::Collected ProsRpt(Connection& year, Connection& datSet, const Selection& s,
                                   const BillWiseReports::Progress& progress = {});

// The detail report's selection formula: items and adjustments up to the
// as-on date of the company, year and account, its date pieces written as
// the report always got them (" 2018", "05", " 10").
QString DetailSelection(const QDate& asOn, int newId, int oldId, long long actId);

}  // namespace BillWiseAgeing
