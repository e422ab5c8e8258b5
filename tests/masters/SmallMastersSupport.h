// Shared pieces of the godown, cost-centre, area and term tests: rows of
// another company, and the rows of the open year that use a master.
#pragma once

#include "masters/SmallMasters.h"
#include "support/TestSupport.h"

#include <string>

namespace SmallMastersTest {

std::string kindName(SmallMasters::Kind kind);

// What each master's windows say, word for word.
struct Texts {
    QString msgNoRecord;
    QString msgEnterName;
    QString msgNameExists;
    QString msgSaved;
};
Texts texts(SmallMasters::Kind kind);

// Empties the four tables: a new company comes with a main godown and cost centre.
void clearAll(AppState& st);

// A row of another company (terms have no company: just another row).
void insertForeignRow(AppState& st, SmallMasters::Kind kind, long long id, const QString& name,
                      const QString& code = {});

// One table of a year database whose rows point at a master.
struct UsageCase {
    SmallMasters::Kind kind;
    QString table;
    QString keyColumn;
    QString column;
};
// Every table the usage test reads, for each master.
QList<UsageCase> usageCases();
// Adds a row of the case's table that uses the master id.
void use(Connection& year, const UsageCase& u, long long id);

}  // namespace SmallMastersTest
