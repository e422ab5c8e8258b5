/*
 * Brings the program from nothing open to a company year in use, each step leaving its results in
 * the one AppState for the next. MainLoad runs the start-up steps in their required order.
 * CompanyTree and OpenCompanyYear read through the system connection, so they need a successful
 * MainLoad first. Most steps catch DbError, show it and return a result; BuildStockLists and
 * CompanyTree let it out to their caller.
 */
#include "core/AppStart.h"

#include "core/Databases.h"
#include "core/Msg.h"
#include "core/PubRec.h"
#include "core/SubMainPharma.h"

namespace AppStart {

namespace {

void showFailure(const QString& label, const DbError& e) { Msg::error(e.userText(label)); }

// The two local lists are kept outside the program: an existing file is read
// as it is; only a first start makes it, with its fixed rows.
ConnectionPtr openLocalList(AppState& st, const QString& file)
{
    if (Databases::exists(st, file))
        return Databases::openExisting(st, file);
    return Databases::openUpdated(st, file, Schema::Context(), true);
}

}  // namespace

// A missing Files table is no error in itself: the list stays empty and ends in the same message
// as a table without matching rows. After a DbError the user sees the database's message first,
// then MsgSettings.
bool ReadWorkingFiles(AppState& st, QStringList& files)
{
    files.clear();
    try {
        ConnectionPtr cn = openLocalList(st, Databases::SettingsDb);
        if (cn->tableExists(QStringLiteral("Files"))) {
            QSqlQuery q =
                cn->exec(QStringLiteral("SELECT ToFile FROM Files WHERE MdlId = 16"), {}, QStringLiteral("Main load"));
            while (q.next())
                files << q.value(0).toString().trimmed();
        }
        cn->close();
    } catch (const DbError& e) {
        showFailure(QStringLiteral("Main load"), e);
        // Drops names read before the failure, so that half a list is never taken for the whole;
        // the empty list then makes the call return false.
        files.clear();
    }
    if (files.isEmpty()) {
        Msg::error(MsgSettings);
        return false;
    }
    return true;
}

// Blank names, which ReadWorkingFiles passes on, are skipped here. The connection that makes a
// file is closed at once, as only the file is wanted.
void MakeWorkingFiles(AppState& st, const QStringList& files)
{
    for (const QString& f : files) {
        if (f.isEmpty())
            continue;
        try {
            if (!Databases::exists(st, f))
                Databases::openUpdated(st, f, Schema::Context(), true)->close();
        } catch (const DbError& e) {
            // Reported; the start-up goes on with the next file.
            showFailure(QStringLiteral("Main load"), e);
        }
    }
}

// Given values are stored and then read back by the same code as an ordinary start, so the state
// ends up trimmed and with the port defaulted either way.
bool ReadServerInfo(AppState& st, bool storeGiven)
{
    try {
        ConnectionPtr cn = openLocalList(st, Databases::DatDetDb);
        if (storeGiven) {
            Transaction tr(*cn);
            const QVariantList values{st.server.host, st.server.port, st.server.user, st.gintBackEnd,
                                      st.server.catalogPrefix};
            // The lowest DataDetId is the row the read below takes first, so the update reaches
            // the row that counts. Null means an empty table, which gets row 1 instead.
            const QVariant id = cn->value(QStringLiteral("SELECT min(DataDetId) FROM DataDet"));
            if (id.isNull())
                cn->exec(
                    QStringLiteral("INSERT INTO DataDet (DataDetId, ServerName, PortNo, DBUser, BackEnd, CatPrefix) "
                                   "VALUES (1, ?, ?, ?, ?, ?)"),
                    values, QStringLiteral("Main load"));
            else
                cn->exec(QStringLiteral("UPDATE DataDet SET ServerName = ?, PortNo = ?, DBUser = ?, BackEnd = ?, "
                                        "CatPrefix = ? WHERE DataDetId = ?"),
                         values + QVariantList{id}, QStringLiteral("Main load"));
            tr.commit();
        }
        QSqlQuery q = cn->exec(QStringLiteral("SELECT ServerName, PortNo, DBUser, BackEnd, CatPrefix FROM DataDet "
                                              "ORDER BY DataDetId"),
                               {}, QStringLiteral("Main load"));
        if (!q.next()) {
            cn->close();
            Msg::error(MsgServer);
            return false;
        }
        st.server.host = q.value(0).toString().trimmed();
        // A null, non-numeric, zero or negative port becomes 5432; a stored 6000 stays 6000.
        st.server.port = q.value(1).toInt() > 0 ? q.value(1).toInt() : 5432;
        st.server.user = q.value(2).toString().trimmed();
        st.gintBackEnd = q.value(3).toInt();
        st.server.catalogPrefix = q.value(4).toString().trimmed();
        st.gstrServer = st.server.host;
        cn->close();
        return true;
    } catch (const DbError& e) {
        showFailure(QStringLiteral("Main load"), e);
        Msg::error(MsgServer);
        return false;
    }
}

bool CheckBackEnd(AppState& st)
{
    if (st.gintBackEnd != static_cast<int>(BackEnd::Files) && st.gintBackEnd != static_cast<int>(BackEnd::Server)) {
        Msg::error(MsgBackEnd);
        return false;
    }
    return true;
}

// Repeats MainLoad's back-end check, so a direct call is covered too; after a check that passed it
// shows nothing more.
bool OpenSystem(AppState& st)
{
    if (!CheckBackEnd(st))
        return false;
    try {
        // Must be asked before openShared, which is told to make the file on a first start; asked
        // later, the answer would no longer tell a first start.
        const bool firstStart = !Databases::exists(st, Databases::SysDb);
        Databases::openShared(st, firstStart);
        if (firstStart && !st.gcnSys->exists(QStringLiteral("SELECT 1 FROM NewMst"))) {
            const QDate fr = Databases::financialYearStart(QDate::currentDate());
            // The year ends the day before its next anniversary: a start of 1 April 2024 gives 31
            // March 2025.
            Databases::createCompany(st, QStringLiteral("My Company"), fr, fr.addYears(1).addDays(-1));
        }
        return true;
    } catch (const DbError& e) {
        showFailure(QStringLiteral("Main load"), e);
        return false;
    }
}

// Ids are joined in DocId order: 3 "IN", 5 blank and 7 " in " give "3,7" for stock in, and an
// empty string for stock out. Other kinds go in neither list.
void BuildStockLists(AppState& st)
{
    QStringList in, out;
    QSqlQuery q = st.gcnDatSet->exec(QStringLiteral("SELECT DocId, DocStkType FROM DocIdDef ORDER BY DocId"), {},
                                     QStringLiteral("Main load"));
    while (q.next()) {
        const QString kind = q.value(1).toString().trimmed().toUpper();
        if (kind == QLatin1String("IN"))
            in << q.value(0).toString();
        else if (kind == QLatin1String("OUT"))
            out << q.value(0).toString();
    }
    st.gstrStkInDocIds = in.join(QLatin1Char(','));
    st.gstrStkOutDocIds = out.join(QLatin1Char(','));
}

bool MainLoad(AppState& st, bool serverGiven)
{
    QStringList files;
    // The && stops at the first step that fails, so later steps never run on a state left half
    // filled.
    bool ok = ReadWorkingFiles(st, files) && ReadServerInfo(st, serverGiven) && CheckBackEnd(st);
    if (ok) {
        MakeWorkingFiles(st, files);
        ok = OpenSystem(st);
    }
    if (ok) {
        try {
            BuildStockLists(st);
        } catch (const DbError& e) {
            showFailure(QStringLiteral("Main load"), e);
            ok = false;
        }
    }
    if (!ok)
        st.closeAll();
    return ok;
}

QList<Company> CompanyTree(AppState& st)
{
    QList<Company> out;
    QSqlQuery q = st.gcnSys->exec(QStringLiteral("SELECT NewId, NewName FROM NewMst ORDER BY upper(NewName), NewId"));
    while (q.next()) {
        Company c;
        c.newId = q.value(0).toInt();
        c.name = q.value(1).toString();
        out << c;
    }
    // Years are read after the company query is finished, one query per company; a company without
    // years stays listed with none.
    for (Company& c : out) {
        QSqlQuery y = st.gcnSys->exec(QStringLiteral("SELECT OldId, OldFrDt, OldToDt FROM OldMst WHERE NewId = ? "
                                                     "ORDER BY OldFrDt"),
                                      {c.newId});
        while (y.next())
            c.years << Year{y.value(0).toInt(), toDate(y.value(1)), toDate(y.value(2))};
    }
    return out;
}

bool OpenCompanyYear(AppState& st, int newId, int oldId)
{
    try {
        Databases::openCompany(st, newId, oldId);
        if (!SubMainPharma::LoadCompanyInfo(st, newId, *st.gcnSys)) {
            st.closeCompany();
            return false;
        }
        // Location 1 holds unless LocMst exists and gives a positive LocId; null converts to 0 and
        // changes nothing.
        st.gintLocId = 1;
        if (st.gcnMst->tableExists(QStringLiteral("LocMst"))) {
            const int loc = st.gcnMst->value(QStringLiteral("SELECT LocId FROM LocMst WHERE LocPk = 1")).toInt();
            if (loc > 0)
                st.gintLocId = loc;
        }
        SubMainPharma::LoadFontSet(st);
        PubRec::OpenPubRec(st);
        return true;
    } catch (const DbError& e) {
        showFailure(QStringLiteral("Select company"), e);
        st.closeCompany();
        return false;
    }
}

}  // namespace AppStart
