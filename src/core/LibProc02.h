// What a ledger or day-book line leads to: the trade document behind a
// voucher, or the voucher itself.
#pragma once

#include "core/Connection.h"

namespace LibProc02 {

struct DrillTarget {
    bool found = false;     // the voucher exists
    bool document = false;  // a trade document made the voucher
    long long openId = 0;   // SPId of the document, else the File1Id
    int docId = 0;          // File1.DocId of the voucher
};
// The document linked to the voucher (MdlsDefM, engine 1) and the voucher's
// kind; throws DbError.
DrillTarget Target(Connection& cnYear, long long file1Id);

// How many godowns the lines of the trade document lie in; throws DbError.
int LineGodownCount(Connection& cnYear, long long spId);

}  // namespace LibProc02
