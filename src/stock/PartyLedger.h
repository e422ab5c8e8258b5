// The party-wise stock ledger: for one party and one product or every
// product on the party's stock documents, the net quantity moved between the
// company and the party before the start date, then each of the party's
// journal lines in the period with a running balance. Two grouped queries
// over the journal serve every product; the run is written to StkLdgr.
#pragma once

#include "core/AppState.h"
#include "stock/StockLedger.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace PartyLedger {

struct Choice {
    long long partyId = 0;
    QString partyName;    // written on every row
    long long prdId = 0;  // 0: every product of the party's documents
    QDate frDate;
    QDate toDate;
    int gdnId = 0;  // 0: every godown
    int unitChoice = 0;
};

// The accounts a ledger may be taken for (groups of type ASST, LIAB, EMPY,
// PRTY, CASH), by name; one of them by name or by code (trimmed, any case;
// 0 when none), and an account's code. Throw DbError.
QList<QPair<long long, QString>> Parties(const AppState& st);
long long PartyByName(const AppState& st, const QString& name);
// An account found by code but of another group type gives -1.
long long PartyByCode(const AppState& st, const QString& code);
QString PartyCode(const AppState& st, long long actId);
QString PartyName(const AppState& st, long long actId);

// One ledger per product with an opening or a line, in name order: its
// opening row when the party-wise opening is not 0, then its lines. Throws
// DbError.
QList<StockLedger::Ledger> Build(const AppState& st, const Choice& c);

// The two statements Build runs on the year (the opening sums before the
// start date, the period's lines), with their values.
QString OpeningText(const AppState& st, const Choice& c, QVariantList& params);
QString LinesText(const AppState& st, const Choice& c, QVariantList& params);

QList<QVariantList> Rows(const QList<StockLedger::Ledger>& ledgers);

}  // namespace PartyLedger
