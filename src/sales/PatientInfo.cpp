/*
 * Reads and writes the PatInfo rows of bills through plain SQL on the connection passed in, and
 * keeps no state between calls. The two readers select the same four columns in the same order,
 * because one helper maps them by position. Saving looks the bill's row up by SPId, then inserts
 * under a new key or updates the row found, inside one transaction.
 */
#include "sales/PatientInfo.h"

#include <QSqlQuery>

namespace PatientInfo {
namespace {

// The column name is pasted into the SQL text, so pass a literal, not text from a user.
QStringList distinct(Connection& yr, const char* column)
{
    QStringList out;
    QSqlQuery q = yr.exec(QStringLiteral("Select distinct %1 from PatInfo order by %1").arg(QLatin1String(column)), {},
                          QStringLiteral("PopCombo "));
    while (q.next()) {
        // Trimming serves the blank test alone; the list shows the value as stored.
        const QString v = q.value(0).toString();
        if (!v.trimmed().isEmpty())
            out << v;
    }
    return out;
}

Details read(QSqlQuery& q)
{
    // By position: the select must keep the order PatName, DrName, PatAdd1, PatCity.
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

}  // namespace

Lists PopCombo(Connection& yr)
{
    return {distinct(yr, "DrName"), distinct(yr, "PatName"), distinct(yr, "PatCity"), distinct(yr, "PatAdd1")};
}

Details LastInfo(Connection& yr)
{
    QSqlQuery q = yr.exec(QStringLiteral("Select PatName, DrName, PatAdd1, PatCity from PatInfo order by SPId desc"),
                          {}, QStringLiteral("DispPathLastInfo"));
    return q.next() ? read(q) : Details{};
}

bool Find(Connection& yr, long long spId, Details& out)
{
    QSqlQuery q = yr.exec(QStringLiteral("Select PatName, DrName, PatAdd1, PatCity from PatInfo where SPId = ?"),
                          {spId}, QStringLiteral("Displaying "));
    if (!q.next())
        return false;
    // Reached only with a row, so out stays untouched when false is returned.
    out = read(q);
    out.city = out.city.trimmed();
    return true;
}

long long Save(Connection& yr, long long spId, const QDate& billDate, const Details& d)
{
    Transaction tr(yr);
    long long id = yr.value(QStringLiteral("Select PatInfoId from PatInfo where SPId = ?"), {spId},
                            QStringLiteral("(Saving patient) "))
                       .toLongLong();
    // In the order of the placeholders of both statements: the insert puts the key before them,
    // the update after. Texts are cut after trimming, so a name of 120 characters keeps its first
    // 99.
    const QVariantList values{spId,
                              billDate,
                              d.patName.trimmed().left(99),
                              d.add1.trimmed().left(99),
                              d.city.trimmed().left(29),
                              d.drName.trimmed().left(99)};
    // No row gives an empty value, which converts to 0.
    if (id == 0) {
        id = yr.nextKey(QStringLiteral("PatInfo"), QStringLiteral("PatInfoId"));
        yr.execute(
            QStringLiteral("Insert into PatInfo (PatInfoId, SPId, CustNo, CustName, MedDate, PatName, PatAdd1, "
                           "PatAdd2, PatAdd3, PatCity, PatAge, DrName, HsplName, HsplAdd1, HsplAdd2, HsplAdd3, "
                           "HsplCity) values (?, ?, 0, ' ', ?, ?, ?, ' ', ' ', ?, 0, ?, ' ', ' ', ' ', ' ', ' ')"),
            QVariantList{id} + values, QStringLiteral("(Saving patient) "));
    } else {
        yr.execute(QStringLiteral("Update PatInfo set SPId = ?, CustNo = 0, CustName = ' ', MedDate = ?, PatName = ?, "
                                  "PatAdd1 = ?, PatAdd2 = ' ', PatAdd3 = ' ', PatCity = ?, PatAge = 0, DrName = ?, "
                                  "HsplName = ' ', HsplAdd1 = ' ', HsplAdd2 = ' ', HsplAdd3 = ' ', HsplCity = ' ' "
                                  "where PatInfoId = ?"),
                   values + QVariantList{id}, QStringLiteral("(Saving patient) "));
    }
    tr.commit();
    return id;
}

}  // namespace PatientInfo
