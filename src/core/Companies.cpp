/*
 * Creates, loads, edits and removes companies, keeping the NewMst and OldMst rows of the system
 * database in step with the databases of each company. DetailFields drives the columns that are
 * read, length-checked and written, so those steps share one list. The company type travels as one
 * digit inside NewRes1, written by WithType and read back by TypeOf. Databases are not covered by
 * the system transaction, so Create drops what it made when a later step fails, and Remove renames
 * databases before deleting rows and drops them only after the commit.
 */
#include "core/Companies.h"

#include "core/Databases.h"
#include "core/GstCodes.h"
#include "core/Schema.h"
#include "core/SqlText.h"

#include <QFileInfo>
#include <QSqlRecord>

namespace Companies {

const QList<CompanyType>& Types()
{
    static const QList<CompanyType> types{
        {QStringLiteral("Super Stockist"), 1}, {QStringLiteral("Stockist"), 2}, {QStringLiteral("Retail Shop"), 3}};
    return types;
}

const QList<Field>& DetailFields()
{
    static const QList<Field> fields{
        {QStringLiteral("NewName"), QStringLiteral("Company Name")},
        {QStringLiteral("NewSName"), QStringLiteral("Short Name")},
        {QStringLiteral("NewAdd1"), QStringLiteral("Address")},
        {QStringLiteral("NewAdd2"), QString()},
        {QStringLiteral("NewCity"), QStringLiteral("City")},
        {QStringLiteral("NewZip"), QStringLiteral("PIN")},
        {QStringLiteral("NewState"), QStringLiteral("State")},
        {QStringLiteral("NewPhone"), QStringLiteral("Phone")},
        {QStringLiteral("NewFax"), QStringLiteral("Fax")},
        {QStringLiteral("NewEmail"), QStringLiteral("E-mail")},
        {QStringLiteral("NewURL"), QStringLiteral("URL")},
        {QStringLiteral("NewROAdd1"), QStringLiteral("Regd. Office")},
        {QStringLiteral("NewROAdd2"), QString()},
        {QStringLiteral("NewROCity"), QStringLiteral("City")},
        {QStringLiteral("NewROZip"), QStringLiteral("PIN")},
        {QStringLiteral("ECCNo"), QStringLiteral("ECC No.")},
        {QStringLiteral("ExRegNo"), QStringLiteral("Excise Reg No")},
        {QStringLiteral("ExRange"), QStringLiteral("Excise Range")},
        {QStringLiteral("ExDiv"), QStringLiteral("Excise Division")},
        {QStringLiteral("ExComm"), QStringLiteral("Excise Commisionarate")},
        {QStringLiteral("CSTNo"), QStringLiteral("CST No.")},
        {QStringLiteral("SSTNo"), QStringLiteral("LST No.")},
        {QStringLiteral("LBTNo"), QStringLiteral("LBT. No.")},
    };
    return fields;
}

QDate DefaultFrom(const QDate& today) { return Databases::financialYearStart(today); }

// The longest period is one year, both ends included: from 1 April 2024 the last allowed end is 31
// March 2025, and 1 April 2025 is too long.
bool PeriodTooLong(const QDate& from, const QDate& to) { return to > from.addYears(1).addDays(-1); }

// Replaces the tenth character and keeps the rest, so "0000000001" with type 3 becomes
// "0000000003". Create passes nine zeros, to which the digit is simply added.
QString WithType(const QString& res1, int type)
{
    // A string shorter than nine characters takes the digit after its last one.
    return res1.left(9) + QString::number(type) + res1.mid(10);
}

// Gives 0 for a string shorter than ten characters, for a tenth character that is no digit and for
// a digit that Types() does not list.
int TypeOf(const QString& res1)
{
    const int t = res1.mid(9, 1).toInt();
    for (const CompanyType& c : Types())
        if (c.id == t)
            return t;
    return 0;
}

namespace {

const QString kSystem = QStringLiteral("system");

// The columns a save writes, with their values: the detail fields (LBT number
// trimmed, then one blank) and the two unused types.
QList<std::pair<QString, QVariant>> detailValues(const Details& d)
{
    QList<std::pair<QString, QVariant>> out;
    // A field absent from the details still yields an entry, so a save overwrites its column
    // instead of leaving the old value.
    for (const Field& f : DetailFields()) {
        QString v = d.value(f.column);
        if (f.column == QLatin1String("LBTNo"))
            v = v.trimmed() + QLatin1Char(' ');
        else if (f.column == QLatin1String("CSTNo"))
            v = GstCodes::Gstin(v);  // the company's GSTIN
        out.append({f.column, v});
    }
    out.append({QStringLiteral("NewCoType"), QString()});
    out.append({QStringLiteral("NewBType"), QString()});
    return out;
}

// Only columns listed in DetailFields are checked; the two type columns pass through unchecked. A
// field without a caption, such as the second address line, is reported under its column name.
void checkLengths(const QList<std::pair<QString, QVariant>>& values, const QString& step)
{
    QList<Schema::TextField> fields;
    for (const Field& f : DetailFields())
        for (const auto& [column, value] : values)
            if (column == f.column)
                fields.append({column, f.caption.isEmpty() ? f.column : f.caption, value.toString()});
    Schema::requireTextLengths(kSystem, QStringLiteral("NewMst"), fields, step);
}

void writeCompany(Connection& sys, int newId, QList<std::pair<QString, QVariant>> values, bool exists,
                  const QString& step)
{
    QStringList cols;
    QVariantList params;
    for (const auto& [column, value] : values) {
        cols << column;
        params << value;
    }
    if (exists) {
        params << newId;
        // The join supplies every "= ?" but the last, which the statement's own text adds: columns
        // A and B give "SET A = ?, B = ?". The id is bound last because its placeholder stands in
        // the WHERE clause.
        sys.exec(QStringLiteral("UPDATE NewMst SET %1 = ? WHERE NewId = ?").arg(cols.join(QStringLiteral(" = ?, "))),
                 params, step);
        return;
    }
    cols.prepend(QStringLiteral("NewId"));
    params.prepend(newId);
    sys.exec(QStringLiteral("INSERT INTO NewMst (%1) VALUES (%2)")
                 .arg(cols.join(QStringLiteral(", ")), QStringList(cols.size(), QStringLiteral("?")).join(", ")),
             params, step);
}

// Works on the company's settings database through a connection and transaction of its own, so
// that database must exist already, and a rollback in the system database does not undo these
// updates.
void stampSettings(const AppState& st, int newId, int oldId)
{
    const QString step = QStringLiteral("Create company");
    ConnectionPtr set = Databases::openExisting(st, Databases::settingsDb(newId));
    Transaction tr(*set);
    set->exec(QStringLiteral("UPDATE FormDef SET NewId = ?, OldId = ?"), {newId, oldId}, step);
    // OldId of a print format is its kind (graphics or text), not a year.
    set->exec(QStringLiteral("UPDATE PrnFrmt SET NewId = ?"), {newId}, step);
    tr.commit();
}

}  // namespace

// The common counter is always company 0, needs no name from the caller and may be set up again
// over its existing rows. Any other company takes the next free NewId.
Created Create(AppState& st, const NewCompany& c)
{
    const QString step = QStringLiteral("Create company");
    if (c.details.value(QStringLiteral("NewName")).trimmed().isEmpty() && !c.commonCounter)
        throw DbError(DbError::Kind::Other, step, QString(), MsgNoName);
    Details details = c.details;
    if (c.commonCounter)
        details.insert(QStringLiteral("NewName"), CommonCounterName);
    auto values = detailValues(details);
    checkLengths(values, step);
    values.append({QStringLiteral("NewRes1"), WithType(QStringLiteral("000000000"), c.companyType)});
    values.append({QStringLiteral("NewRes2"), QString()});

    Connection& sys = *st.gcnSys;
    Created out;
    QStringList made;
    Transaction tr(sys);
    try {
        // The lock comes before the keys are read, so that the numbers chosen here are still free
        // when the rows are written.
        sys.lockForWrite(step);
        out.newId = c.commonCounter
                        ? 0
                        : static_cast<int>(sys.nextKey(QStringLiteral("NewMst"), QStringLiteral("NewId"), step));
        const bool companyExists =
            sys.exists(QStringLiteral("SELECT 1 FROM NewMst WHERE NewId = ?"), {out.newId}, step);
        writeCompany(sys, out.newId, values, companyExists, step);

        QSqlQuery y = sys.exec(QStringLiteral("SELECT OldId, DbName FROM OldMst WHERE NewId = ? ORDER BY OldId"),
                               {out.newId}, step);
        // With several years on record the one with the lowest OldId is reused, and its database
        // name is kept unless it is blank.
        const bool yearExists = y.next();
        if (yearExists) {
            out.oldId = y.value(0).toInt();
            out.yearFile = y.value(1).toString().trimmed();
        } else {
            out.oldId = static_cast<int>(sys.nextKey(QStringLiteral("OldMst"), QStringLiteral("OldId"), step));
        }
        // Ends the read before the same connection goes on to write OldMst.
        y.finish();
        if (out.yearFile.isEmpty())
            out.yearFile = Databases::newYearDbName(sys, out.newId, out.oldId);
        if (yearExists)
            sys.exec(QStringLiteral("UPDATE OldMst SET OldFrDt = ?, OldToDt = ?, DbName = ?, OldRes1 = '' "
                                    "WHERE OldId = ?"),
                     {c.frDate, c.toDate, out.yearFile, out.oldId}, step);
        else
            sys.exec(QStringLiteral("INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) "
                                    "VALUES (?, ?, ?, ?, ?, '')"),
                     {out.oldId, out.newId, c.frDate, c.toDate, out.yearFile}, step);

        Databases::NewYear ny{out.newId, out.oldId, c.frDate, c.toDate, out.yearFile};
        // The common counter's databases, when set up before, keep their rows.
        made = Databases::createCompanyDatabases(st, ny, c.commonCounter && companyExists);
        if (!c.firstCompany)
            stampSettings(st, out.newId, out.oldId);
        // Committed last, so the company is not recorded until its databases are made and stamped.
        tr.commit();
    } catch (...) {
        // The rows are undone first, then the databases. A failed drop is swallowed so that the
        // caller gets the error that stopped the creation.
        tr.rollback();
        for (const QString& f : made) {
            try {
                Databases::dropDatabase(st, f);
            } catch (const DbError&) {
                // A database that stays is made anew by the next creation.
            }
        }
        throw;
    }
    return out;
}

// An unknown company gives empty details and leaves res1 untouched. A listed column that the table
// lacks comes back as an empty text rather than an error.
Details Load(Connection& sys, int newId, QString* res1)
{
    QSqlQuery q =
        sys.exec(QStringLiteral("SELECT * FROM NewMst WHERE NewId = ?"), {newId}, QStringLiteral("Showing comp info"));
    Details d;
    if (!q.next())
        return d;
    const QSqlRecord r = q.record();
    for (const Field& f : DetailFields()) {
        const int i = r.indexOf(f.column);
        d.insert(f.column, i < 0 ? QString() : q.value(i).toString());
    }
    if (res1)
        *res1 = q.value(r.indexOf(QStringLiteral("NewRes1"))).toString();
    return d;
}

void Save(Connection& sys, int newId, const Edit& e)
{
    const QString step = QStringLiteral("Saving");
    auto values = detailValues(e.details);
    // The state's name comes from the edit's own field and replaces whatever the details hold.
    // This precedes the length check, so the name actually stored is the one measured.
    for (auto& [column, value] : values)
        if (column == QLatin1String("NewState"))
            value = e.stateName;
    checkLengths(values, step);
    values.append({QStringLiteral("GSTStateCode"), e.stateCode});
    Transaction tr(sys);
    // The stored string is read again inside the transaction because only its type digit may
    // change; the other characters are carried over.
    const QVariant res1 = sys.value(QStringLiteral("SELECT NewRes1 FROM NewMst WHERE NewId = ?"), {newId}, step);
    if (!res1.isValid())
        throw DbError(DbError::Kind::Other, step, QString(), QStringLiteral("The company is not there any more."));
    values.append({QStringLiteral("NewRes1"), WithType(res1.toString(), e.companyType)});
    writeCompany(sys, newId, values, true, step);
    tr.commit();
}

// An oldId of 0 removes the company with all its years; any other value removes that year alone
// and leaves the NewMst row.
Removal Remove(AppState& st, int newId, int oldId)
{
    const QString step = QStringLiteral("Deleting");
    Connection& sys = *st.gcnSys;
    QStringList files;
    {
        QSqlQuery q = oldId == 0
                          ? sys.exec(QStringLiteral("SELECT OldId, DbName FROM OldMst WHERE NewId = ?"), {newId}, step)
                          : sys.exec(QStringLiteral("SELECT OldId, DbName FROM OldMst WHERE NewId = ? AND "
                                                    "OldId = ?"),
                                     {newId, oldId}, step);
        while (q.next()) {
            // Any folder part of the stored name is dropped, and a blank name falls back to the
            // one derived from the company and year numbers.
            const QString name = QFileInfo(q.value(1).toString().trimmed()).fileName();
            files << (name.isEmpty() ? Databases::yearDb(newId, q.value(0).toInt()) : name);
        }
    }
    // Each database is set aside under a name of its own first: one that is
    // in use refuses, and then every one is put back and nothing is removed.
    Removal r;
    QList<std::pair<QString, QString>> aside;
    for (const QString& f : files) {
        if (!Databases::exists(st, f))
            continue;
        const QString to = QStringLiteral("Removed-") + f;
        try {
            // A leftover of an earlier removal would occupy the target name, so it is dropped
            // before the rename.
            if (Databases::exists(st, to))
                Databases::dropDatabase(st, to);
            Databases::renameDatabase(st, f, to);
            aside.append({f, to});
        } catch (const DbError& e) {
            // The loop goes on after a refusal, so the caller learns of every database that could
            // not be set aside, not just the first.
            r.failed << QStringLiteral("%1: %2").arg(f, e.description());
        }
    }
    const auto putBack = [&] {
        for (const auto& [from, to] : aside) {
            try {
                Databases::renameDatabase(st, to, from);
            } catch (const DbError& e) {
                r.failed << QStringLiteral("%1: %2").arg(to, e.description());
            }
        }
    };
    if (!r.failed.isEmpty()) {
        putBack();
        return r;
    }
    try {
        Transaction tr(sys);
        if (oldId == 0) {
            sys.exec(QStringLiteral("DELETE FROM OldMst WHERE NewId = ?"), {newId}, step);
            sys.exec(QStringLiteral("DELETE FROM NewMst WHERE NewId = ?"), {newId}, step);
        } else {
            sys.exec(QStringLiteral("DELETE FROM OldMst WHERE NewId = ? AND OldId = ?"), {newId, oldId}, step);
        }
        tr.commit();
    } catch (const DbError&) {
        // The rows are still there when the delete fails, so their databases get their old names
        // back before the error goes on.
        putBack();
        throw;
    }
    // From here the removal stands: a set-aside database that cannot be dropped is only listed in
    // leftOver, and done stays true.
    r.done = true;
    for (const auto& [from, to] : aside) {
        try {
            Databases::dropDatabase(st, to);
        } catch (const DbError& e) {
            r.leftOver << QStringLiteral("%1: %2").arg(to, e.description());
        }
    }
    return r;
}

QList<GstState> GSTStates(Connection& cnDatSet, const QString& step)
{
    QList<GstState> out;
    QSqlQuery q = cnDatSet.exec(QStringLiteral("SELECT GSTStateName, GSTStateCode FROM GSTState ORDER BY GSTStateName"),
                                {}, step);
    while (q.next())
        out.append({SqlText::text(q.value(0)), SqlText::text(q.value(1))});
    return out;
}

}  // namespace Companies
