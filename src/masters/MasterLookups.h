// Names and short lists of the masters that windows show beside an id or
// offer in a list: accounts, groups, cost centres, godowns and products of
// the open company, by id or by name. Each throws DbError with the window's
// step.
#pragma once

#include "core/AppState.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace MasterLookups {

using Items = QList<QPair<long long, QString>>;

// A name by id; empty when there is none.
QString AccountName(const AppState& st, const QVariant& actId, const QString& step = {});
QString AccountGroupName(const AppState& st, long long grpId, const QString& step = {});
QString CostCentreName(const AppState& st, long long costId, const QString& step = {});
QString GodownName(const AppState& st, long long gdnId, const QString& step = {});
QString ProductName(const AppState& st, long long prdId, const QString& step = {});
QString ProductCode(const AppState& st, long long prdId, const QString& step = {});
// The account's group; 0 when there is none.
long long AccountGroupOf(const AppState& st, long long actId, const QString& step = {});
// The product's colour mark (PrdExt2) in the company, as stored.
QVariant ProductColourMark(const AppState& st, long long prdId, const QString& step = {});

// Lists of the company by name, id first.
Items Godowns(const AppState& st, const QString& step = {});
// Every godown of the database, whatever its company.
Items AllGodowns(const AppState& st, const QString& step = {});
Items CostCentres(const AppState& st, const QString& step = {});
Items Products(const AppState& st, const QString& step = {});
// Accounts whose group is of one of the types, by name; the names of one
// type in the database's order.
inline const QStringList PartyTypes{QStringLiteral("ASST"), QStringLiteral("LIAB"), QStringLiteral("EMPY"),
                                    QStringLiteral("PRTY"), QStringLiteral("CASH")};
Items AccountsOfTypes(const AppState& st, const QStringList& groupTypes, const QString& step = {});
QStringList AccountNamesOfType(const AppState& st, const QString& groupType, const QString& step = {});
// The company's salesmen (accounts of group 23).
Items Salesmen(const AppState& st, const QString& step = {});
// The counter's customers (all of them) by first name.
Items Customers(const AppState& st, const QString& step = {});

// The id of a name typed (trimmed, any case) in the company; 0 when none.
long long AccountByName(const AppState& st, const QString& name, const QString& step = {});
long long CostCentreByName(const AppState& st, const QString& name, const QString& step = {});
// The product whose code is typed (trimmed, any case): id and name; id 0
// when none.
QPair<long long, QString> ProductByCode(const AppState& st, const QString& code, const QString& step = {});
// The product whose name is typed (trimmed, any case); 0 when none.
long long ProductByName(const AppState& st, const QString& name, const QString& step = {});

// The codes and names of the products (any company), read at once; an id
// that is no product is left out.
struct CodeName {
    QString code;
    QString name;
};
QHash<long long, CodeName> ProductCodesNames(const AppState& st, const QList<long long>& prdIds,
                                             const QString& step = {});
// The short name of every unit, and of one (empty when there is none).
QHash<long long, QString> UnitShortNames(const AppState& st, const QString& step = {});
QString UnitShortName(const AppState& st, long long unitId, const QString& step = {});
// Every unit by short name, id first.
Items Units(const AppState& st, const QString& step = {});

}  // namespace MasterLookups
