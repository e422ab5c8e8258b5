// The names the register windows offer and look up: parties, products and
// groups of the open company, by name with their ids.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace RegisterLists {

using Items = QList<QPair<long long, QString>>;

// Accounts of the groups of type ASST, EMPY, PRTY, CASH and LIAB.
Items Parties(const AppState& st);
Items Products(const AppState& st);
Items AccountGroups(const AppState& st);
// The company's salesmen (accounts of group 23).
Items Salesmen(const AppState& st);
Items MainGroups(const AppState& st);
// The sub groups of one main group; 0 or less: every sub group.
Items SubGroups(const AppState& st, long long mainGroupId);

// Sales areas; the accounts whose group is of type groupType ("SALE", "PURC").
Items Areas(const AppState& st);
Items AccountsOfType(const AppState& st, const QString& groupType);
// The year's patient names that are not blank, as stored.
QStringList Patients(const AppState& st);

// The id of a name typed (trimmed, any case) in the company: any account,
// whatever its group, or any product; 0 when none. Throw DbError.
long long AccountByName(const AppState& st, const QString& name);
long long ProductByName(const AppState& st, const QString& name);
long long AreaByName(const AppState& st, const QString& name);
long long SalesmanByName(const AppState& st, const QString& name);

}  // namespace RegisterLists
