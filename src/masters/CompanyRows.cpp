/*
 * Deletes one master row, matching both its id and the open company's NewId.
 */
#include "masters/CompanyRows.h"

#include "core/AppState.h"
#include "core/Connection.h"

namespace CompanyRows {

void Delete(AppState& st, const QString& table, const QString& keyColumn, long long id, const QString& step)
{
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // Table and column names cannot be bound, unlike the two ids.
    cn.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND NewId = ?").arg(table, keyColumn), {id, st.gintNewId},
               step);
    tr.commit();
}

}  // namespace CompanyRows
