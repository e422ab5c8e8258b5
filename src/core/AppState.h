// Process-wide values that every window reads: the open company, year and
// user, the connections, company details, paths and hand-over values.
// The program owns one; windows and modules take it by reference.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class QObject;
class RecordList;

using ConnectionPtr = std::shared_ptr<Connection>;

struct AppState {
    // --- start-up constants
    int gintBackEnd = static_cast<int>(BackEnd::Files);  // 4 embedded files, 1 server
    int gintSqlType = 1;
    QString gstrSttsId = QStringLiteral("1");
    int gintEditionNo = 57;  // also known as the model number: data model AMBER
    int gintABSplit = 0;
    QString gstrEngnDat = QStringLiteral("FY042003.MDB");
    QString gstrCapBatch = QStringLiteral("Batch No.     ");
    QString gstrCapExpiry = QStringLiteral("Expiry Date   ");
    QString gstrVersion = QStringLiteral("3.2.025");
    int gintTaxRegKind = 0;
    QString gstrIconPath;
    QString gstrServer;
    ServerInfo server;

    // --- open company, year and user
    int gintNewId = 0;
    int gintOldId = 0;
    QDate gdtFrDate;
    QDate gdtToDate;
    int gintLocId = 1;
    int gintUserId = 0;  // -1 super-user, 0 nobody logged in
    QString gstrUserName;
    QDate gdtDocDate;
    QString gstrWhereCo;
    int gblnFirstCo = 0;
    QObject* gfrmMain = nullptr;
    int gintCmnCounter = 0;

    // --- company details
    QString gstrCompName, gstrCompAdd1, gstrCompAdd2, gstrCompCity, gstrCompPin, gstrCompState, gstrCompPhone;
    QString gstrCompFax, gstrCompEmail, gstrCompURL;
    QString gstrCompExtra1, gstrCompExtra2;
    QString gstrSSTNo, gstrCSTNo, gstrExRegNo, gstrECCNo, gstrLBTNo;
    QString gstrROAdd1, gstrROAdd2, gstrROCity, gstrROPin;
    QString gstrGSTStateCode;

    // --- paths: the install folder ships read-only files; the data folder
    // holds the databases, print files, backups and exports.
    QString installFolder;
    QString dataFolder;
    QString gstrSysDb, gstrSettingsDb, gstrDatSetDb, gstrMstDb, gstrYearDb, gstrDatWkDb, gstrFrmtDb, gstrStkLogDb,
        gstrCntDb, gstrSetDb, gstrSecDb, gstrChangesDb;
    // Passwords of the older file format; our files have none.
    QString gstrDbPwd, gstrDbPwd2, gstrDbPwd3;

    // --- connections
    ConnectionPtr gcnSys, gcnDatSet, gcnMst, gcnYear, gcnSet, gcnFrmt, gcnSec, gcnDatWk, gcnCnt, gcnStkLog, gcnChanges;

    // --- shared lists of the open company (PubRec::OpenPubRec)
    std::shared_ptr<RecordList> grsPrdList, grsPrdList2, grsPrdList3, grsParty, grsUnit;

    // --- hand-over values between windows
    QString gstrStkInTypes, gstrStkOutTypes;
    QString gstrStkInDocIds, gstrStkOutDocIds;

    // --- printing and font
    QString gstrPrnFldr;
    QString gstrFontName;
    QString gstrRightToLeft = QStringLiteral("0");
    int gintFontSize = 0, gintFontBold = 0, gintFontItalic = 0;

    BackEnd backEnd() const { return static_cast<BackEnd>(gintBackEnd); }
    // Closes the company's and year's connections, rolling back anything open.
    void closeCompany();
    // Closes every connection.
    void closeAll();
    // All open connections, for shut-down and checks.
    QList<ConnectionPtr> connections() const;
};
