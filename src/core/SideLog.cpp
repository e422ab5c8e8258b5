/*
 * Takes the table's highest key and inserts the row after it inside one Transaction, and turns a
 * DbError met on the way into a message and a false result.
 */
#include "core/SideLog.h"

#include "core/Connection.h"
#include "core/DbError.h"
#include "core/Msg.h"

namespace SideLog {

bool Append(const ConnectionPtr& cn, const QString& notOpen, const QString& table, const QString& key,
            const QString& insertSql, const QVariantList& values, const QString& step)
{
    try {
        // Thrown, not returned, so that the handler below tells it like a failed statement.
        if (!cn || !cn->isOpen())
            throw DbError(DbError::Kind::NotOpen, step, QString(), notOpen);
        Transaction tx(*cn);
        // An empty table gives a Null max and so id 1; a highest key of 41 gives 42.
        const QVariant top = cn->value(QStringLiteral("Select max(%1) from %2").arg(key, table), {}, step);
        const long long id = (top.isNull() || !top.isValid()) ? 1 : top.toLongLong() + 1;
        cn->exec(insertSql, QVariantList{id} + values, step);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        Msg::error(e.userText(step));
        return false;
    }
}

}  // namespace SideLog
