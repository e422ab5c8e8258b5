// Products with their name parts, groups, units and rates from the
// product-list workbook, and customers and suppliers from the Access file
// "Import.mdb". Every row is checked before anything is written and each
// import is one transaction on the masters connection, so a bad row names
// itself and adds nothing.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace ProductImport {

inline const QString MsgDone = QStringLiteral("Completed importing data from Excel sheet.");
inline const QString MsgNoMdb = QStringLiteral("Database 'Import.mdb' not found in the Selected path.");
inline const QString MsgRange = QStringLiteral("Please Provide Proper Range of Data.");

using Progress = std::function<void(int, int)>;  // (value, maximum)

struct Result {
    bool ok = false;
    Msg::Box box;   // why nothing was imported
    int added = 0;  // products or accounts added
    int rates = 0;  // rate rows added or rewritten
};

struct ProductParams {
    QString path;
    int firstRow = 0, lastRow = 0;  // worksheet rows, numbered from 1
    QDate rateDate;
};

Result ImportProductsWithGroups(AppState& st, const ProductParams& p, const Progress& progress = {});

// Ids of the groups by name (trimmed, case ignored), added when missing. A sub
// group found under another main group keeps it.
long long FindOrAddMainGroup(Connection& mst, int newId, const QString& name);
long long FindOrAddSubGroup(Connection& mst, int newId, const QString& subName, const QString& mainName);

// One row of the Customers or Suppliers table.
struct Party {
    QString name, code, add1, add2, city, pin, phone1, phone2, phone3, phone4, lst, cst;
};

enum PartyKind { Customers = 1, Suppliers = 2 };
QString TableName(int kind);

// Rows as mdb-export writes them (a header line of column names, then one
// line per row, texts in double quotes); columns are taken by name.
bool PartiesFromCsv(const QString& csv, QList<Party>& out, QString& error);
// Runs mdb-export on the table of the Access file.
bool ReadMdbTable(const QString& mdbPath, const QString& table, QString& csv, QString& error);

Result ImportParties(AppState& st, int kind, const QList<Party>& rows, const Progress& progress = {});

}  // namespace ProductImport
