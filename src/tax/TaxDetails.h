// The tax registers' column choice: the one row of TaxDetails in the year
// database, a show mark per column key and the rates of the four VAT columns.
#pragma once

#include "core/Connection.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace TaxDetails {

struct Row {
    bool exists = false;                            // the table holds a row
    QMap<QString, int> marks;                       // by column name as the table spells it; Null as 0
    double tax[4] = {0, 0, 0, 0};                   // Tax1 to Tax4, Null as 0
    bool taxSet[4] = {false, false, false, false};  // the rate is not Null

    // A key is shown when its mark is 1; keys compare without regard to case.
    bool shown(const QString& key) const;
    void set(const QString& key, int mark);
};

// Every mark column, in the table's order (rates not included).
const QStringList& MarkColumns();

// The first row of the table; exists false when it has none.
Row Read(Connection& year);
// Replaces the row by this one, in one transaction. Marks not in the row are
// stored 0; SMan and SectionName keep Null unless set.
void Save(Connection& year, const Row& row);

}  // namespace TaxDetails
