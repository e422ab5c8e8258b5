// Document and voucher numbers: a series per company, year, prefix (compared
// trimmed and without regard to case; an empty prefix is a series of its own)
// and document kind. The next number is the highest plus one, read on the
// caller's connection so that inside a save it sees the save's own rows.
#pragma once

#include "core/Connection.h"

#include <QString>

namespace DocNo {

// Where the series lives: trade documents (SP), pending returns (SPT of the
// work database), vouchers (File1, live rows only) and stock journals (SF1,
// whose prefix column is DocPrefix).
enum class DocTable { SP, SPT, File1, SF1 };

struct Series {
    DocTable table = DocTable::SP;
    int newId = 0;
    int oldId = 0;
    QString prefix;
    int docId = 0;
};

// Highest number of the series plus one; 1 for an empty series. A failing
// read throws DbError (step "NextDocNo") so that a save rolls back.
long long NextDocNo(Connection& cn, const Series& series);
// Its statement and bound values, for a look at the database's plan or a
// read of it along with others.
QString NextDocNoText(const Series& series, QVariantList& params);
// The number after the highest that statement read (1 for none).
long long DocNoAfter(const QVariant& highest);

// Id of the row (SPId, File1Id, SF1Id) that holds the number in the series;
// 0 when the number is free.
long long DocIdOfNo(Connection& cn, const Series& series, long long docNo);
bool IsDocNoTaken(Connection& cn, const Series& series, long long docNo);

// The number a new document is saved under: the one shown when still free,
// else the next of the series.
long long FreeDocNo(Connection& cn, const Series& series, long long shownNo);

}  // namespace DocNo
