/*
 * Looks for a single row that refers to an account, taking a company's years one after another and
 * running a fixed list of queries against each year's database and the masters and settings
 * connections. Each entry of the list carries its SQL, the tables that must exist and the database
 * it runs on, and the parameters are worked out from those. The first hit, the first year that
 * cannot be opened or the first database error ends the scan.
 */
#include "masters/AccountInUse.h"

#include "core/Databases.h"

#include <QSqlQuery>

namespace AccountInUse {

QString MsgMissing(const QString& dbName) { return QStringLiteral("File ") + dbName + QStringLiteral(" not found"); }

namespace {

enum class Db { Year, Masters, Settings };

// One query of the scan. A table left out of the list would not be tested for beforehand, so a
// database without it would fail in the query instead of being passed over.
struct Use {
    QStringList tables;  // every table the query reads
    QString sql;         // binds company, [year,] then the account for each '?' after them
    Db db;               // the year's database binds the year id too
};

// In the order they are examined.
const QList<Use>& uses()
{
    static const QList<Use> list = {
        {{QStringLiteral("SP")},
         QStringLiteral("SELECT 1 FROM SP WHERE NewId = ? AND OldId = ? AND "
                        "(Act1Id = ? OR Act2Id = ? OR CNTId = ?)"),
         Db::Year},
        {{QStringLiteral("File1")},
         QStringLiteral("SELECT 1 FROM File1 WHERE NewId = ? AND OldId = ? AND "
                        "(ActId = ? OR SManId = ? OR DrawnBank = ?)"),
         Db::Year},
        {{QStringLiteral("File2"), QStringLiteral("File1")},
         QStringLiteral("SELECT 1 FROM File2, File1 WHERE File1.File1Id = File2.File1Id AND "
                        "File1.NewId = ? AND "
                        "File1.OldId = ? AND (File2.ActId = ? OR File2.DrawnBank = ?)"),
         Db::Year},
        {{QStringLiteral("File3"), QStringLiteral("File1")},
         QStringLiteral("SELECT 1 FROM File3, File1 WHERE File1.File1Id = File3.File1Id AND "
                        "File1.NewId = ? AND "
                        "File1.OldId = ? AND (File3.PersId = ? OR File3.DrawnBank = ?)"),
         Db::Year},
        {{QStringLiteral("SF1")},
         QStringLiteral("SELECT 1 FROM SF1 WHERE NewId = ? AND OldId = ? AND PartyId = ?"),
         Db::Year},
        {{QStringLiteral("Book1")},
         QStringLiteral("SELECT 1 FROM Book1 WHERE NewId = ? AND OldId = ? AND ActId = ?"),
         Db::Year},
        {{QStringLiteral("ActDef1")},
         QStringLiteral("SELECT 1 FROM ActDef1 WHERE NewId = ? AND (SupActId = ? "
                        "OR ByDnActId = ?)"),
         Db::Masters},
        {{QStringLiteral("ActDef2")},
         QStringLiteral("SELECT 1 FROM ActDef2 WHERE NewId = ? AND (CrdActId1 = "
                        "? OR CrdActId2 = ?)"),
         Db::Masters},
        {{QStringLiteral("PrdSource")}, QStringLiteral("SELECT 1 FROM PrdSource WHERE ActId = ?"), Db::Masters},
        {{QStringLiteral("PrtyWRate")},
         QStringLiteral("SELECT 1 FROM PrtyWRate WHERE NewId = ? AND ActId = ?"),
         Db::Masters},
        // An opening balance, an open bill or a posting definition would be
        // left pointing at no account: the books would lose the amount and
        // later bills would post to nothing.
        {{QStringLiteral("OpBal")},
         QStringLiteral("SELECT 1 FROM OpBal WHERE NewId = ? AND OldId = ? AND ActId = ? AND OpAmt <> 0"),
         Db::Year},
        {{QStringLiteral("AgA1")},
         QStringLiteral("SELECT 1 FROM AgA1 WHERE NewId = ? AND OldId = ? AND ActId = ?"),
         Db::Year},
        {{QStringLiteral("TaxSet2"), QStringLiteral("TaxSet1")},
         QStringLiteral("SELECT 1 FROM TaxSet2, TaxSet1 WHERE TaxSet1.TaxSet1Id = TaxSet2.TaxSet1Id AND "
                        "TaxSet1.NewId = ? AND TaxSet2.ValActId = ?"),
         Db::Settings},
    };
    return list;
}

// Fills the marks by position: company, then year, then the account for whatever remains, so the
// SQL has to put its conditions in that order. The SP query has five marks and gets newId, oldId
// and actId three times; the TaxSet2 query has two and gets newId and actId.
bool usedIn(Connection& cn, const Use& u, int newId, int oldId, long long actId)
{
    for (const QString& t : u.tables)
        if (!cn.tableExists(t))
            return false;
    QVariantList params;
    const int marks = static_cast<int>(u.sql.count(QLatin1Char('?')));
    // The PrdSource query has no company condition; its single mark has to receive the account.
    if (!u.sql.contains(QStringLiteral("FROM PrdSource")))
        params << newId;
    if (u.db == Db::Year)
        params << oldId;
    while (params.size() < marks)
        params << actId;
    return cn.exists(u.sql, params, QStringLiteral("Account in use"));
}

}  // namespace

Scan Check(AppState& st, long long actId)
{
    struct Year {
        int oldId;
        QString dbName;
    };
    try {
        // The years are collected and the query is finished before a year database is opened, so
        // this read does not stay active on the system connection during the scan.
        QList<Year> years;
        QSqlQuery q = st.gcnSys->exec(QStringLiteral("SELECT OldId, DbName FROM OldMst WHERE NewId = ? ORDER BY OldId"),
                                      {st.gintNewId}, QStringLiteral("Account in use"));
        while (q.next())
            years.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
        q.finish();

        for (const Year& y : years) {
            // A blank DbName falls back to the name built from the company and year ids.
            const QString file = y.dbName.isEmpty() ? Databases::yearDb(st.gintNewId, y.oldId) : y.dbName;
            ConnectionPtr cn;
            // A failed open is caught here so that it counts as a missing year; the outer catch
            // would turn it into Failed.
            try {
                if (Databases::exists(st, file))
                    cn = Databases::open(st, file, false);
            } catch (const DbError&) {
                cn.reset();
            }
            if (!cn)
                return {Result::YearMissing, y.dbName, {}};
            bool hit = false;
            for (const Use& u : uses()) {
                Connection& db = u.db == Db::Year ? *cn : u.db == Db::Masters ? *st.gcnMst : *st.gcnSet;
                hit = usedIn(db, u, st.gintNewId, y.oldId, actId);
                if (hit)
                    break;
            }
            cn->close();
            // Years run in OldId order: if year 2 is missing and only year 3 uses the account, the
            // result is YearMissing, because year 3 is not reached.
            if (hit)
                return {Result::Used, {}, {}};
        }
        return {Result::Free, {}, {}};
    } catch (const DbError& e) {
        return {Result::Failed, {}, e.description()};
    }
}

}  // namespace AccountInUse
