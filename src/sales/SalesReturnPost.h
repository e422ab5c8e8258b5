// The sales return taken inside a bill, posted in the bill's own save: the
// pending return of the work tables (SPT, SPDetT) becomes a return document
// (kind 96) in the year database with its lines, stock journal, batch rows
// and stock link, tied to the bill both ways, so that bill and return commit
// together or not at all. A return already tied to the bill is rewritten in
// place.
#pragma once

#include "core/AppState.h"
#include "core/DbError.h"
#include "core/Msg.h"
#include "sales/SalesDoc.h"

#include <QDate>
#include <QString>
#include <functional>

namespace SalesSave {
struct Header;
}

namespace SalesReturnPost {

inline constexpr int KindReturn = 96;
inline const QString Title = QStringLiteral("Information Message");

// The bill as the window holds it at the save.
struct Bill {
    long long spId = 0;      // the bill just saved
    long long spIdTemp = 0;  // the pending return
    QString docPref;         // the prefix box
    QDate docDate;
    long long partyId = 0;
    long long gdnId = 0;
    long long costId = 0;
    bool dontUpdateStock = false;
    long long rtnSpId = 0;     // the return already tied to the bill, 0 none
    SalesDoc::Links rtnLinks;  // its stock header and stock link
};

// Points of the write a test may stop at (by throwing).
enum class Probe { HeaderWritten, LinesWritten, BeforeCommit };

struct Result {
    bool posted = false;  // false: no pending header, nothing written
    long long spId = 0;
    long long docNo = 0;
    SalesDoc::Links links;  // sf1Id and stkLinkId of the return
};

// The write inside the caller's open transaction on the year connection,
// under the year's write lock; throws DbError. A pending return without its
// header writes nothing (posted false). The pending rows stay: the caller
// drops them once its transaction is committed.
Result Write(AppState& st, const Bill& b, const std::function<void(Probe)>& probe = {});

// The pending return leaves the work tables.
void DropPending(AppState& st, long long spIdTemp);

// The write in a transaction of its own for a bill already committed, then
// the pending rows go. Throws DbError after rolling back, with the pending
// return kept.
Result Post(AppState& st, const Bill& b, const std::function<void(Probe)>& probe = {});

// The box of a failure once the bill is committed: "(SaveRFS)" description number.
Msg::Box FailureBox(const DbError& e);

// The bill as its save took it, with the return already tied to it.
Bill BillOf(const SalesSave::Header& h, long long spIdTemp, long long billSpId, long long rtnSpId,
            const SalesDoc::Links& rtnLinks);

}  // namespace SalesReturnPost
