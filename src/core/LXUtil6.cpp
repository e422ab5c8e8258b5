/*
 * Looks for an account in a year's opening balances, voucher headers and voucher lines, in that
 * order, and stops at the first hit. Lines are joined to their header because company and year are
 * tested there.
 */
#include "core/LXUtil6.h"

#include "core/LibFun01.h"

namespace LXUtil6 {

bool IsActUsed(long long actId, int newId, int oldId, const QDate&, const QDate&, Connection& cnYear)
{
    try {
        // One list serves the three queries, so each must keep its placeholders in the order
        // account, company, year.
        const QVariantList p{actId, newId, oldId};
        return cnYear.exists(QStringLiteral("Select 1 from OpBal where ActId = ? and NewId = ? and OldId = ?"), p,
                             QStringLiteral("IsActUsed")) ||
               cnYear.exists(QStringLiteral("Select 1 from File1 where ActId = ? and NewId = ? and OldId = ?"), p,
                             QStringLiteral("IsActUsed")) ||
               cnYear.exists(QStringLiteral("Select 1 from File2 inner join File1 on File1.File1Id = File2.File1Id "
                                            "where File2.ActId = ? and File1.NewId = ? and File1.OldId = ?"),
                             p, QStringLiteral("IsActUsed"));
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, cnYear.name());
        return true;
    }
}

}  // namespace LXUtil6
