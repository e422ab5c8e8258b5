// The document lists of the search dialogs: trade documents (SP) and orders
// (SPOrd) of a kind, a party's documents not yet taken into another one, the
// stock documents (SF1) and the sales bills of a period. Party names come
// from the masters, read once per list.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

struct DocRow {
    long long id = 0;  // SPId (SF1Id for stock documents)
    QString docNo;     // as the lists show it
    QDate date;
    long long partyId = 0;
    QString partyName;
    QString patientName;  // retail bills keep it in SP.TPTName
    QString billNo;       // the party's bill number
};

namespace DocSearch {

// Prefix followed by the number.
QString DocNoText(const QString& prefix, const QVariant& number);

// SP rows of the kind in the open company and year, by SPId.
QList<DocRow> Documents(AppState& st, int docId);
// The same within the dates (both included); invalid dates take every row.
QList<DocRow> DocumentsBetween(AppState& st, int docId, const QDate& from, const QDate& to);
// SPOrd rows of the kind in the open company and year, by SPId.
QList<DocRow> Orders(AppState& st, int docId);
// The party's documents of the kind dated up to the day that no other
// document has taken (LinkId 0), by SPId.
QList<DocRow> OpenPartyDocuments(AppState& st, int docId, long long partyId, const QDate& upTo);
// SF1 rows of the kind in the open company and year, by SF1Id; the number is
// shown as prefix, two blanks and number.
QList<DocRow> StockDocuments(AppState& st, int docId);
// Sales bills of the open company and year dated within the period, of the
// salesman when given, else of the area (kept in RemvTime) when given.
QList<DocRow> SalesBills(AppState& st, const QDate& from, const QDate& to, long long smanId, long long areaId);
// Document kinds the bill picker takes as sales bills.
const QList<int>& SalesBillKinds();

}  // namespace DocSearch
