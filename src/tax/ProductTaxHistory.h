// The dated taxes of a product: for one day, a rate or a fixed value per tax
// kind of the shared tax list, kept for reference in PrdTax.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ProductTaxHistory {

// One grid row: a tax kind of TaxMst and the day's entry of it (0 and 0
// when it has none).
struct TaxLine {
    int taxId = 0;
    QString taxName;
    double rate = 0;
    double value = 0;
    bool saved = false;  // the day has an entry of this kind
};

// Every tax kind, in TaxMst's order, each with 0 as rate and value.
QList<TaxLine> BlankDay(Connection& datSet);
// Every tax kind with the product's entry of that kind on the day (the first
// saved when there are several).
QList<TaxLine> LoadDay(Connection& mst, Connection& datSet, int newId, long long prdId, const QDate& day);
bool HasEntries(Connection& mst, int newId, long long prdId, const QDate& day);
// The days on which the product has entries, earliest first.
QList<QDate> EntryDays(Connection& mst, int newId, long long prdId);

// Replaces the day's entries by the lines whose rate or value is above zero,
// in one transaction: a failure keeps the day's old entries.
void SaveDay(Connection& mst, int newId, int locId, long long prdId, const QDate& day, const QList<TaxLine>& lines);
void DeleteDay(Connection& mst, int newId, long long prdId, const QDate& day);

}  // namespace ProductTaxHistory
