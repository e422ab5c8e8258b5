// Posting definitions (TaxSet1 header, TaxSet2 component rows, settings
// database): which account receives each component of a document's amount,
// for one document kind of a company and year from an effective date on.
// Bill saves and re-posting ask for the definition in force on a date; the
// posting definition window reads and writes them.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace PostingDefs {

// The components, in the order the window shows and saves them.
enum class Component {
    Vat,
    Cst,
    Lst,
    Rst,
    Discount,
    Tot,
    Surcharge,
    AddOther,
    LessOther,
    ServiceTax,
    ExciseDuty,
    EducationCess,
    HigherEducationCess,
    Commission,
    Hamali,
    Kiraya,
    Tolai,
    Chatai,
    Warai,
    OtherExpenses,
    Advance,
    Cgst,
    Sgst,
    Igst,
};
inline constexpr int ComponentCount = 24;

struct ComponentInfo {
    Component component;
    int valType;
    const char* sTaxType;  // "" unless valType is 2
    const char* caption;   // the window's caption, blanks included
    const char* listName;  // the window's account list
};
// All 24, in window order.
const QList<ComponentInfo>& Components();
const ComponentInfo& Info(Component c);

// The document kinds a definition can be made for, in the window's order.
struct DocKind {
    const char* caption;
    int docId;
};
const QList<DocKind>& DocKinds();

struct Line {
    int valType = 0;
    QString sTaxType;  // trimmed
    long long actId = 0;
};

struct Definition {
    int id = 0;  // TaxSet1Id
    int docId = 0;
    QDate date;  // TaxDt
    QList<Line> lines;

    // The account of a component; 0 when the definition names none (no row,
    // or an account id below 1), and the component is not posted separately.
    long long account(Component c) const;
    // The same by code, for readers that ask for codes the window never
    // writes (ValType 7, tax kind "5", the document's own tax kind).
    long long account(int valType, const QString& sTaxType = {}) const;
};

// The definition in force for a document of the kind dated on the date: the
// one with the latest effective date not after it. nullopt when the kind has
// none from that date or earlier in that year; the document then posts no
// component separately. One indexed read (TaxSet1 InForce, TaxSet2 TaxSet1Id).
std::optional<Definition> InForce(Connection& cnSet, int newId, int oldId, int docId, const QDate& date);

// The definition of the kind made for exactly that date (the window's Show and
// Save).
std::optional<Definition> OfDate(Connection& cnSet, int newId, int oldId, int docId, const QDate& date);
// A definition by id, when it belongs to the company, year and kind.
std::optional<Definition> ById(Connection& cnSet, int newId, int oldId, int docId, int id);

// The definitions of the company and year, by effective date (search dialog).
struct ListRow {
    int id = 0;
    QDate date;
    int docId = 0;
};
QList<ListRow> List(Connection& cnSet, int newId, int oldId);
// The kind of a definition; 0 when there is none.
int DocIdOf(Connection& cnSet, int id);

// Writes the definition of the kind and date, making it when it does not exist,
// in one transaction. accounts holds one account id per component in window
// order; an id below 1 means no account and removes that component's row.
// Returns the definition's id. Throws DbError; nothing is written then.
int Save(Connection& cnSet, int newId, int oldId, int docId, const QDate& date, const QList<long long>& accounts);

// Accounts the window offers: every account, by name.
struct Account {
    long long id = 0;
    QString name;
};
QList<Account> Accounts(Connection& cnMst);

// The statement InForce runs, for the query-plan check.
QString InForceSql();

}  // namespace PostingDefs
