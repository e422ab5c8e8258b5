#include "core/LXUtil03.h"

#include "core/Schema.h"

#include <QSqlRecord>

namespace LXUtil03 {

void ResetFormDef2(AppState& st, int formDef1Id)
{
    // The factory rows are those a new settings database is made with.
    ConnectionPtr tpl = Connection::openSqlite(QStringLiteral(":memory:"), true);
    Schema::Context ctx;
    ctx.newId = st.gintNewId;
    ctx.oldId = st.gintOldId;
    Schema::update(*tpl, Schema::definition(QStringLiteral("settings")), ctx, Schema::Mode::Full);

    const QStringList own = st.gcnSet->columnNames(QStringLiteral("FormDef2"));
    QList<QSqlRecord> rows;
    QSqlQuery q = tpl->exec(QStringLiteral("SELECT * FROM FormDef2 WHERE FormDef1Id = ? ORDER BY FormDef2Id"),
                            {formDef1Id}, QStringLiteral("ResetFormDef2"));
    while (q.next())
        rows << q.record();
    q.finish();
    tpl->close();

    Connection& cn = *st.gcnSet;
    Transaction tr(cn);
    cn.exec(QStringLiteral("DELETE FROM FormDef2 WHERE FormDef1Id = ?"), {formDef1Id}, QStringLiteral("ResetFormDef2"));
    long long id = cn.value(QStringLiteral("SELECT max(FormDef2Id) FROM FormDef2")).toLongLong();
    for (const QSqlRecord& r : rows) {
        QStringList cols;
        QVariantList values;
        for (int i = 0; i < r.count(); ++i) {
            const QString col = r.fieldName(i);
            bool present = false;
            for (const QString& o : own)
                present = present || o.compare(col, Qt::CaseInsensitive) == 0;
            if (!present)
                continue;
            cols << col;
            values << (col.compare(QLatin1String("FormDef2Id"), Qt::CaseInsensitive) == 0 ? QVariant(++id)
                                                                                          : r.value(i));
        }
        QStringList marks;
        for (qsizetype i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        cn.exec(QStringLiteral("INSERT INTO FormDef2 (%1) VALUES (%2)")
                    .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values, QStringLiteral("ResetFormDef2"));
    }
    tr.commit();
}

}  // namespace LXUtil03
