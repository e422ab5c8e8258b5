/*
 * Closes and lists the connections AppState holds. Null pointers are skipped throughout, so
 * closing is harmless with nothing open or after a partial start.
 */
#include "core/AppState.h"

#include "core/PubRec.h"

void AppState::closeCompany()
{
    PubRec::ClosePubRec(*this);
    for (ConnectionPtr* cn : {&gcnMst, &gcnYear, &gcnSet, &gcnFrmt, &gcnSec}) {
        if (*cn)
            (*cn)->close();
        // Closing comes first because reset drops only this pointer; copies handed out by
        // connections() may keep the object alive.
        cn->reset();
    }
    gintNewId = 0;
    gintOldId = 0;
    gdtFrDate = QDate();
    gdtToDate = QDate();
    gintUserId = 0;
    gstrUserName.clear();
}

void AppState::closeAll()
{
    closeCompany();
    for (ConnectionPtr* cn : {&gcnSys, &gcnDatSet, &gcnDatWk, &gcnCnt, &gcnStkLog, &gcnChanges}) {
        if (*cn)
            (*cn)->close();
        cn->reset();
    }
}

QList<ConnectionPtr> AppState::connections() const
{
    QList<ConnectionPtr> out;
    for (const ConnectionPtr& cn :
         {gcnSys, gcnDatSet, gcnMst, gcnYear, gcnSet, gcnFrmt, gcnSec, gcnDatWk, gcnCnt, gcnStkLog, gcnChanges})
        if (cn)
            out << cn;
    return out;
}
