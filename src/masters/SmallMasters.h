// The small masters of a company that share one list-and-entry pattern:
// godowns, cost centres, sales areas and terms. Listing, the checks before a
// save, the save itself, the usage test before a delete and the delete.
// Every database failure throws DbError; the windows report it.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>

namespace SmallMasters {

enum class Kind { Godown, CostCentre, Area, Term };

// A table of the open year and the column in it that points at the master.
struct Usage {
    QString table;
    QString column;
};

struct Def {
    Kind kind;
    QString table;                 // GdnMst
    QString keyColumn;             // GdnId
    QString codeColumn;            // GdnCode; empty: the master has no code
    QString nameColumn;            // GdnName
    bool perCompany = true;        // rows carry NewId and list per company
    int codeWidth = 20;            // stored cut to this many characters
    int nameWidth = 50;            // 0: stored as typed, uncut
    bool blankNameIsEmpty = true;  // a name of blanks counts as empty (not for terms)
    QList<Usage> usage;            // tables of the open year, in the order tested
    QString msgNoRecord;           // box of an empty list
    QString msgEnterName;
    QString msgNameExists;
    QString msgSaved;
};

const Def& def(Kind kind);

inline const QString MsgCodeExists = QStringLiteral("Code already exist.");
inline const QString MsgInUse = QStringLiteral("Can't Delete. Some Tranactions are using this entry.");
inline const QString MsgConfirmDelete = QStringLiteral("Are you sure to delete the entry?");

struct Row {
    long long id = 0;
    QString code;  // empty for terms
    QString name;
};

// The rows a list shows: a company's godowns, cost centres or areas by name
// (without regard to case), or every term by id. With locId above 0 only the
// godowns or cost centres made at that location. Other windows fill their
// godown, cost-centre and area lists from this.
QList<Row> list(AppState& st, Kind kind, int locId = 0);

// The company's locations by name (id LocId, name LocName) for the
// Location list of the godown and cost-centre entry windows.
QList<Row> locations(AppState& st);

// One row by id; id 0 when there is none.
Row read(AppState& st, Kind kind, long long id);

// Whether another row (not id; 0 for a new row) of the company has the code
// or name, both compared trimmed and without regard to case. Terms compare
// over the whole table.
bool codeTaken(AppState& st, Kind kind, long long id, const QString& code);
bool nameTaken(AppState& st, Kind kind, long long id, const QString& name);

// What stops a save, and which box to put the focus in.
struct Refusal {
    enum Field { None, Code, Name };
    Field field = None;
    QString message;
    explicit operator bool() const { return field != None; }
};
// The checks before a save, in the window's order: code, empty name, name.
Refusal validate(AppState& st, Kind kind, long long id, const QString& code, const QString& name);

// Writes the row in one transaction on the masters connection: a new row
// (id 0) under the highest id of the whole table plus one, else the row of
// that id. Returns the row's id; 0 when no id could be taken (already shown).
long long save(AppState& st, Kind kind, long long id, const QString& code, const QString& name);

// The first table of the open year whose rows use the master; empty when
// none does. Rows of other years do not count.
QString usedBy(AppState& st, Kind kind, long long id);

// Deletes the row in its own transaction.
void remove(AppState& st, Kind kind, long long id);

}  // namespace SmallMasters
