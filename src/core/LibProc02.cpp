/*
 * Resolves a voucher id to what should be opened, and counts the distinct godowns of a trade
 * document's lines. Errors are left to the caller.
 */
#include "core/LibProc02.h"

namespace LibProc02 {

DrillTarget Target(Connection& cnYear, long long file1Id)
{
    DrillTarget t;
    if (file1Id == 0)
        return t;
    const QVariant kind = cnYear.value(QStringLiteral("Select DocId from File1 where File1Id = ?"), {file1Id},
                                       QStringLiteral("Open document"));
    const QVariant spId =
        cnYear.value(QStringLiteral("Select MdlFrTrnId from MdlsDefM where EngnFrTrnId = ? and EngnId = 1"), {file1Id},
                     QStringLiteral("Open document"));
    // A voucher row is enough for found; the link is judged separately, and a Null link falls back
    // to the voucher's own id.
    t.found = kind.isValid();
    t.docId = kind.toInt();
    t.document = spId.isValid() && !spId.isNull();
    t.openId = t.document ? spId.toLongLong() : file1Id;
    return t;
}

// Lines in godowns 1, 1 and 2 give 2; a Null PGdnId is not counted.
int LineGodownCount(Connection& cnYear, long long spId)
{
    return cnYear
        .value(QStringLiteral("SELECT count(DISTINCT PGdnId) FROM SPDet WHERE SPId = ?"), {spId},
               QStringLiteral("Opening"))
        .toInt();
}

}  // namespace LibProc02
