// Dated rates, discounts and taxes per account group and product
// (ActGrpDisc): the definitions the account-group window lists, shows, saves
// and deletes. A definition is the rows of one group and one date; the bills
// read the latest one dated on or before their date through LinePrices.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace GroupRates {

// The columns of the definition grid.
enum Col {
    ColSr = 0,
    ColPrdCode = 1,
    ColPrdName = 2,
    ColPurRate = 3,
    ColDisc1 = 4,
    ColDisc2 = 5,
    ColMrp = 6,
    ColStkRate = 7,
    ColRetailRate = 8,
    ColTaxType = 9,
    ColTaxRate = 10,
    ColPrdId = 11,
    ColAgdId = 12,
    ColTaxId = 13,
    ColCount = 14
};

// One product of a definition; agdId 0 for a row not yet stored.
struct Line {
    QString prdCode;  // as typed or as stored in the product master
    QString prdName;
    long long prdId = 0;
    double purRate = 0;
    double disc1 = 0;
    double disc2 = 0;
    double mrp = 0;
    double stkRate = 0;
    double retailRate = 0;
    int taxType = 0;
    double taxRate = 0;
    long long agdId = 0;
};

// One entry of the list of definitions: the group and date of a set of rows,
// keyed by one of its rows.
struct Definition {
    long long agdId = 0;
    long long actGrpId = 0;
    QString actGrpName;
    QDate date;
};

struct Named {
    long long id = 0;
    QString name;
};

// The tax types a definition takes: "VATE" 1, "CST" 2, "LST" 3, "RST" 4, "VATI" 6.
const QList<Named>& TaxTypes();
// The name of a tax type code; "" for 0 and unknown codes.
QString TaxTypeName(int code);

// The company's account groups and products by name, for the lists.
QList<Named> AccountGroups(Connection& mst, int newId);
QList<Named> Products(Connection& mst, int newId);

// Every definition of the masters database, by group and date.
QList<Definition> Definitions(Connection& mst);
// The group of the definition an entry's row belongs to; 0 when the row is gone.
long long GroupOf(Connection& mst, long long agdId);
// The rows of a group's definition of a date, in the order they were stored.
QList<Line> Lines(Connection& mst, long long actGrpId, const QDate& date);

// A product of the company by code or by name (trimmed, any case); 0 when none.
long long ProductByCode(Connection& mst, int newId, const QString& code);
long long ProductByName(Connection& mst, int newId, const QString& name);
QString ProductCode(Connection& mst, long long prdId);
QString ProductName(Connection& mst, long long prdId);

// The row of the lines, other than `exceptRow`, that holds the product; -1 when none.
int DuplicateRow(const QList<Line>& lines, long long prdId, int exceptRow);

// Writes the lines as the group's definition of the date, in one transaction:
// lines without a row id are inserted and receive their new id, the others are
// updated (the tax rate of an updated row to two decimals), and the removed
// rows are deleted.
void Save(Connection& mst, int newId, long long actGrpId, const QDate& date, QList<Line>& lines,
          const QList<long long>& removedIds);
// Deletes every row of the group's definition of the date, in one transaction.
void Delete(Connection& mst, long long actGrpId, const QDate& date);

}  // namespace GroupRates
