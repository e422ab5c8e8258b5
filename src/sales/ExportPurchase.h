// The purchase exchange file: the bill on screen written into the working
// database ExportPurchase.mdb (emptied first, so it holds exactly this bill)
// and copied to the name the user chose, for the buyer's purchase window to
// read in.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ExportPurchase {

// The header as the window shows it.
struct Header {
    QString docPrefix;
    long long docNo = 0;
    QDate docDate;
    QString dueDays;  // as typed
    QDate dueDate;
    long long partyNo = 0;
    QString partyName;
    bool cash = false;
    QDate orderDate;
    QString godownName;
    long long godownId = 0;
    long long costId = 0;
    double freeQty = 0;
    double disc1 = 0;
    double disc2 = 0;
    double lineTax = 0;
    double lineAdd = 0;
    double freeGoodsVal = 0;
    bool taxInFooter = true;
};

// One product row of the grid.
struct Line {
    int srNo = 0;
    QString prdCode;
    long long prdId = 0;
    QString prdName;
    double qty = 0;
    double freeQty = 0;
    int unitId = 0;
    QString unitName;
    double rate = 0;
    double basRate = 0;
    double mrp = 0;
    double disc1Rate = 0, disc1Val = 0, disc2Rate = 0, disc2Val = 0;
    double taxRate = 0, taxVal = 0;
    QString batchNo;
    QDate expiry;     // invalid: none
    QString lineTax;  // the line tax column as shown
    double addOther = 0;
    QString taxType;
    double totalAmt = 0;
};

// Where the file is written: the chosen name with ".mdb" added.
QString TargetFile(const QString& chosenName);

// Writes the working file (one transaction) and copies it. Throws DbError on
// a database failure (nothing copied then); false when the copy failed.
bool Export(AppState& st, const Header& h, const QList<Line>& lines, const QString& chosenName);

}  // namespace ExportPurchase
