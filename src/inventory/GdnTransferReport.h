// The list of stock moved between godowns: each issue of a date range with
// the lines of its receipts, a quantity total per transfer and a grand total,
// read in one query over the documents with the master names cached for the
// run.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "trade/GroupRates.h"

#include <QDate>
#include <QList>
#include <QString>

namespace GdnTransferReport {

// The choices of the report dialog. An "all" side ignores its id.
struct Choice {
    QDate frDate;
    QDate toDate;
    bool frAll = true;
    long long frGdnId = 0;
    QString frGdnName;
    bool toAll = true;
    long long toGdnId = 0;
    QString toGdnName;
    bool prdAll = true;
    long long prdId = 0;
};

// The company's godowns by name, and a godown by its name (trimmed, any
// case; 0 when none). Throw DbError.
QList<GroupRates::Named> Godowns(AppState& st);
long long GodownByName(AppState& st, const QString& name);

// The list's headings: "Inter Godown Stock Transfer report from - ..." and
// "Between date dd/MM/yyyy and dd/MM/yyyy.".
QString Heading(const Choice& c);
QString SubHeading(const Choice& c);

// One receipt line as the list shows it.
struct Line {
    QString prdName;
    QString batchNo;
    QString expiry;  // as stored
    double qty = 0;
    QString unitName;
    double rate = 0;
    double mrp = 0;
    QString taxType;  // PrdExt5, whose first character is the tax-type code
    double taxRate = 0;
};

// One issue with a receipt that has lines to list.
struct Transfer {
    QString frGdnName;
    QString toGdnName;
    QDate date;
    QString docPref;
    QString docNo;
    QList<Line> lines;
};

// The issues of kind 191 in the range (by the date and godown) with
// the lines of each matching receipt of kind 192 (same prefix, trimmed and in
// upper case, and number; in the chosen receiving godown; only the chosen
// product's lines), one entry per receipt that has lines, in issue order.
// Throws DbError.
QList<Transfer> Transfers(AppState& st, const Choice& c);

// The list's columns: caption, width in twips, alignment.
QList<LvwColumn> Columns();

// The list's rows: per transfer a bold header, its lines and a bold "Group
// Total", a blank row between transfers, and a bold "Grand Total" at the end.
// Every row has all nine cells; a blank cell is a single space.
QList<LvwItem> Rows(const QList<Transfer>& transfers);

// Columns, rows and the print tag (heading + "~" + sub-heading + "~").
LvwReport Report(const Choice& c, const QList<Transfer>& transfers);

}  // namespace GdnTransferReport
