// What every trade document window reads and writes around its rows: the
// party of the header, the documents of a series, and the links of a
// document to its voucher and stock journal.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "trade/DocRows.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

namespace TradeDoc {

// An entry of a list: its id and the name shown.
struct Item {
    long long id = 0;
    QString name;
};

// Whether the document has gone to the server, and when.
QString TransferText(int mOut, const QDate& mdt);

// The sales kinds the batch pop-ups tell apart.
inline constexpr int KindWholesale = 93;
inline constexpr int KindRetail = 210;
inline constexpr int KindChallan = 95;
inline constexpr int KindPurchaseReturn = 97;

// The messages of the header's checks.
inline const QString MsgNoPartyCode = QStringLiteral("There is no party with this code.");
inline const QString MsgNoPartyName = QStringLiteral("There is no party with this name.\n Do you want to add new one?");
inline const QString MsgNoGodown = QStringLiteral("Godown Name not found in the master.");
inline const QString MsgNoCost = QStringLiteral("Cost Name not found in the master.");

// --- the party

struct Party {
    long long actId = 0;  // the account found, 0 when none
    bool fits = false;    // its group type fits cash or credit
    QString code;
    QString name;
    int partyType = 0;  // ActDet.MWLL
    QString mType;      // ActDet.MType
    long long areaId = 0;
};
Party PartyByCode(AppState& st, const QString& code, bool cash);
Party PartyByName(AppState& st, const QString& name, bool cash);
Party PartyById(AppState& st, long long actId);
// The group of the party's account, 0 when the account or its group is missing.
long long PartyGroup(AppState& st, long long actId, const QString& step);

// Ids of a godown, cost centre or area by name; 0 when none.
long long GodownId(AppState& st, const QString& name);
long long CostId(AppState& st, const QString& name);
long long AreaId(AppState& st, const QString& name);

// The default godown and cost centre of this computer.
struct CostGdn {
    bool found = false;
    long long costId = 0;
    long long gdnId = 0;
};
CostGdn ComputerCostGdn(AppState& st, const QString& computer);

// The company's product whose code, trimmed and in upper case, is the typed
// one's (the lowest id when two share it); 0 when none. Throws DbError.
long long ProductIdByCode(AppState& st, const QString& code);

// --- a series

long long NextDocNo(AppState& st, int docId, const QString& prefix);
// SPId of the document of the series with that number and at least one line;
// 0 when none.
long long FindDoc(AppState& st, int docId, const QString& prefix, long long docNo);
// The statements of the two, with their values, for the plan checks.
QString NextDocNoText(AppState& st, int docId, const QString& prefix, QVariantList& params);
QString FindDocText(AppState& st, int docId, const QString& prefix, long long docNo, QVariantList& params);
struct DocNumber {
    bool found = false;
    QString prefix;
    long long docNo = 0;
};
DocNumber NumberOf(AppState& st, long long spId);

struct SeriesRow {
    long long spId = 0;
    long long docNo = 0;
};
// The documents of the kind (and of the prefix when one is given), in the
// order they were entered.
QList<SeriesRow> Series(AppState& st, int docId, const QString& prefix);

// --- links

// A document's voucher (engine 1) and stock journal (engine 2) and the link
// rows that name them.
struct Links {
    long long vchLinkId = 0;
    long long file1Id = 0;
    long long stkLinkId = 0;
    long long sf1Id = 0;
};
// mdlId: the module of the document's kind (20 batch documents, 2 the
// standard sales bill).
Links LinksOf(AppState& st, long long spId, int mdlId = 20);

// The voucher or stock link row of a document: updated in place when linkId
// names one, else added under the next id (taken from keys when given),
// which linkId then holds.
struct LinkRow {
    long long spId = 0;
    QDate frDate, toDate;
    int engine = 2;
    long long engineId = 0;
    int mdlId = 20;  // the module of the document's kind
};
// The link row's columns, under linkId when above 0.
DocRows::Row LinkRowOf(const AppState& st, long long linkId, const LinkRow& l);
void WriteLink(AppState& st, Connection& yr, long long& linkId, const LinkRow& l, SaveKeys* keys = nullptr);
// The links of one document (each its id and row) written as WriteLink writes
// them, under the save's keys: the new ones' rows in one statement.
void WriteLinks(AppState& st, Connection& yr, const QList<std::pair<long long*, LinkRow>>& links, SaveKeys& keys);

// Deletes the rows a document's save wrote: its lines and header (withLines),
// its batch movements, stock journal, voucher and both link rows. An id of 0
// names no row.
void DeleteWritten(Connection& yr, long long spId, const Links& l, bool withLines);

}  // namespace TradeDoc
