// By-down account definitions (ActDef1, masters database): the company's own
// by-down expense account (type "1") and, per supplier, the account that
// receives the supplier's by-down amounts (type "2"); with the group and
// account look-ups the definition window offers.
#pragma once

#include "core/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace ByDownDefs {

// The ids the definition window's code boxes stand for; 0 for none.
struct Chosen {
    long long ownActId = 0;   // txtOwnAct
    long long grpId = 0;      // txtActGrp
    long long byDnActId = 0;  // txtByDnAct
};

struct Named {
    long long id = 0;
    QString code;
    QString name;
};

// Group types whose accounts can be suppliers, and account group types a
// by-down account may belong to.
QStringList SupplierGroupTypes();       // ASST, LIAB, EMPY, PERS
QStringList OwnAccountGroupTypes();     // EXPN
QStringList ByDownAccountGroupTypes();  // INCO, ASST, EXPN, LIAB

// Groups of the supplier types, by name.
QList<Named> SupplierGroups(Connection& cnMst, int newId);
// Accounts of the company whose group has one of the types, by name.
QList<Named> AccountsOfTypes(Connection& cnMst, int newId, const QStringList& types);
// Accounts of one group, by name.
QList<Named> AccountsOfGroup(Connection& cnMst, int newId, long long grpId);

// Look-ups of typed text (trimmed, without regard to case); nullopt when not
// found. Groups of the types given, of any type when none is given.
std::optional<Named> GroupByCode(Connection& cnMst, int newId, const QString& code,
                                 const QStringList& types = SupplierGroupTypes());
std::optional<Named> GroupByName(Connection& cnMst, int newId, const QString& name,
                                 const QStringList& types = SupplierGroupTypes());
// With types, only accounts whose group has one of them.
std::optional<Named> AccountByCode(Connection& cnMst, int newId, const QString& code, const QStringList& types = {});
std::optional<Named> AccountByName(Connection& cnMst, int newId, const QString& name, const QStringList& types);
std::optional<Named> Account(Connection& cnMst, int newId, long long actId);
std::optional<Named> Group(Connection& cnMst, int newId, long long grpId);
// Whether the account's own group has one of the types.
bool IsOfGroupType(Connection& cnMst, int newId, long long actId, const QStringList& types);
long long GroupOf(Connection& cnMst, long long actId);

// The own by-down account; 0 when none is defined.
long long OwnAccount(Connection& cnMst, int newId);
// The supplier's by-down account; 0 when none is defined.
long long SupplierAccount(Connection& cnMst, int newId, long long supActId);
// The most recently added supplier definition (supplier, by-down account).
std::optional<std::pair<long long, long long>> LastSupplierDefinition(Connection& cnMst, int newId);

// Each save is one transaction: the one row updated, or added with the next id.
// The boxes of the definition window whose typed text is looked up.
enum class Field { GroupCode, GroupName, OwnCode, OwnName, ByDownCode, ByDownName };
// What a field's text names: nothing typed, the group or account found, or
// the refusal the window shows.
struct FieldCheck {
    enum class Outcome { Empty, Found, Refused };
    Outcome outcome = Outcome::Empty;
    long long id = 0;
    QString refusal;
};
// The rules of the definition window's boxes: groups of any supplier type by
// code or name; the own account of an expense group; the by-down account of
// an income, asset, expense or liability group.
FieldCheck CheckField(Connection& cnMst, int newId, Field field, const QString& text);

void SaveOwn(Connection& cnMst, int newId, long long byDnActId);
void SaveSupplier(Connection& cnMst, int newId, long long supActId, long long byDnActId);

}  // namespace ByDownDefs
