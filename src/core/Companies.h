// Companies and their years in the system database: creating a company with
// its first year and databases, editing its details, and removing a company
// or one year with its databases.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Companies {

struct CompanyType {
    QString text;
    int id;
};
// "Super Stockist" 1, "Stockist" 2, "Retail Shop" 3: position 10 of NewRes1.
const QList<CompanyType>& Types();

// A NewMst text column the company windows edit, with the caption of its field.
struct Field {
    QString column;
    QString caption;
};
// In the order of the windows' fields.
const QList<Field>& DetailFields();
// Column -> text of the fields above; a missing column is "".
using Details = QMap<QString, QString>;

// The first day of the period proposed for a new company: 1 April of the
// financial year that holds the day.
QDate DefaultFrom(const QDate& today);
// True when the period is longer than one year (To after From plus one year
// less one day).
bool PeriodTooLong(const QDate& from, const QDate& to);
// The option string with position 10 set to the type: the first 9 characters
// and the rest from position 11 kept.
QString WithType(const QString& res1, int type);
// The type at position 10 of the option string; 0 when none is known.
int TypeOf(const QString& res1);

inline const QString MsgNoName = QStringLiteral("Please enter company name.");
inline const QString CommonCounterName = QStringLiteral("Common counter");

struct NewCompany {
    Details details;
    int companyType = 1;
    QDate frDate, toDate;
    bool commonCounter = false;  // company 0: its master rows keep the template's ids
    bool firstCompany = false;   // the settings keep the template's ids
};
struct Created {
    int newId = 0;
    int oldId = 0;
    QString yearFile;
};
// Writes the NewMst and OldMst rows and makes the company's databases, all
// inside one transaction on the system database: when a database cannot be
// made the rows are rolled back and the databases made are removed. Repeating
// the common-counter set-up rewrites company 0's rows and keeps its databases.
Created Create(AppState& st, const NewCompany& c);

// The company's row: Details, and its option string 1 in res1.
Details Load(Connection& sys, int newId, QString* res1 = nullptr);
struct Edit {
    Details details;
    int companyType = 0;
    QString stateName;
    QString stateCode;
};
// Rewrites the company's row in one transaction; only position 10 of the
// option string changes.
void Save(Connection& sys, int newId, const Edit& e);

struct Removal {
    bool done = false;
    QStringList failed;  // "T11.sdb: why"; nothing was removed when there is one
    QStringList leftOver;
};
// Removes the company (oldId 0: its rows and the databases of all its years)
// or one year (its row and database). A year database that cannot be removed
// (open in this program or elsewhere) stops the whole removal with nothing
// changed; the others are set aside first and deleted only once the rows are
// gone. The company's other databases stay.
Removal Remove(AppState& st, int newId, int oldId);

// The GST states by name, with their codes.
struct GstState {
    QString name;
    QString code;
};
QList<GstState> GSTStates(Connection& cnDatSet, const QString& step);

}  // namespace Companies
