// Bill-wise ageing analysis and outstanding detail: the checks of the
// ageing limits, the copy of an account's open bills into the work table
// TmpBW, and the texts the two windows hand to their reports.
#pragma once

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
    int newId = 0;
    int oldId = 0;
    int locId = 0;
    long long actId = 0;
    bool receivable = true;  // debit items; false: credit items
    QDate asOn;
};

// Copies the account's items of the side dated up to the as-on date whose
// balance (DocAmt less every adjustment, whatever its date) is not 0 into
// run runId of TmpBW, in one transaction on datWk. Returns the number of
// items read (0: nothing pending). Throws DbError.
int ProsRpt(Connection& year, Connection& datSet, Connection& datWk, long long runId, const Selection& s);

// The detail report's selection formula: items and adjustments up to the
// as-on date of the company, year and account, its date pieces written as
// the report always got them (" 2018", "05", " 10").
QString DetailSelection(const QDate& asOn, int newId, int oldId, long long actId);

}  // namespace BillWiseAgeing
