/*
 * Fills the five shared lists held in AppState by running a query for each and keeping its rows in
 * memory. OpenPubRec first releases the old lists, then builds new ones through openList, which
 * reads the rows with requery. A database error in one list is reported there, so the lists after
 * it are still opened.
 */
#include "core/PubRec.h"

#include "core/AppState.h"
#include "core/Msg.h"

#include <QSqlField>

RecordList::RecordList(std::shared_ptr<Connection> cn, QString sql, QVariantList params, Transform transform)
    : m_cn(std::move(cn)), m_sql(std::move(sql)), m_params(std::move(params)), m_transform(std::move(transform))
{
}

void RecordList::requery()
{
    // Emptied and marked closed before the query runs, so a query that throws leaves a closed,
    // empty list rather than old rows that look current.
    m_rows.clear();
    m_open = false;
    QSqlQuery q = m_cn->exec(m_sql, m_params, QStringLiteral("OpenPubRec"));
    while (q.next()) {
        QSqlRecord r = q.record();
        if (m_transform)
            m_transform(r);
        m_rows.append(r);
    }
    m_open = true;
}

void RecordList::close()
{
    m_rows.clear();
    m_open = false;
}

int RecordList::find(const QString& column, const QVariant& value, int from) const
{
    // A negative start counts as 0. If either side is text, both are compared as text, so the
    // number 5 matches "5"; otherwise the variants themselves must be equal.
    for (int i = std::max(0, from); i < m_rows.size(); ++i) {
        const QVariant v = m_rows[i].value(column);
        if (value.typeId() == QMetaType::QString || v.typeId() == QMetaType::QString) {
            if (v.toString().compare(value.toString(), Qt::CaseInsensitive) == 0)
                return i;
        } else if (v == value) {
            return i;
        }
    }
    return -1;
}

namespace PubRec {

namespace {

void upperCase(QSqlRecord& r, const char* column)
{
    // indexOf gives -1 for a column the query did not return, and such a row is left as it is; a
    // null stays null instead of becoming empty text.
    const int i = r.indexOf(QLatin1String(column));
    if (i >= 0 && !r.isNull(i))
        r.setValue(i, r.value(i).toString().toUpper());
}

std::shared_ptr<RecordList> openList(const ConnectionPtr& cn, const QString& table, const QString& sql,
                                     const QVariantList& params, RecordList::Transform t = {})
{
    // The list is returned even when its table is absent or its query fails, so callers get a
    // pointer that isn't null and tell the cases apart by isOpen().
    auto list = std::make_shared<RecordList>(cn, sql, params, std::move(t));
    try {
        // A masters database without the table has nothing to list.
        if (cn->tableExists(table))
            list->requery();
    } catch (const DbError& e) {
        Msg::error(e.userText(QStringLiteral("OpenPubRec")));
    }
    return list;
}

}  // namespace

void OpenPubRec(AppState& st)
{
    // Released before the connection is checked, so without open masters all five pointers end up
    // null.
    ClosePubRec(st);
    if (!st.gcnMst || !st.gcnMst->isOpen())
        return;
    // With company id 0 the NewId condition and its bound value are both dropped; the placeholders
    // and parameters must always match in number.
    const bool company = st.gintNewId != 0;
    const QVariantList coParams = company ? QVariantList{st.gintNewId} : QVariantList{};

    const QString prdSql = company ? QStringLiteral("SELECT * FROM PrdMst WHERE NewId = ? ORDER BY upper(PrdName)")
                                   : QStringLiteral("SELECT * FROM PrdMst ORDER BY upper(PrdName)");
    const auto upperNames = [](QSqlRecord& r) {
        upperCase(r, "PrdName");
        upperCase(r, "PrdCode");
    };
    // Three separate snapshots of the same query: a requery or close of one leaves the rows of the
    // others alone.
    st.grsPrdList = openList(st.gcnMst, QStringLiteral("PrdMst"), prdSql, coParams, upperNames);
    st.grsPrdList2 = openList(st.gcnMst, QStringLiteral("PrdMst"), prdSql, coParams, upperNames);
    st.grsPrdList3 = openList(st.gcnMst, QStringLiteral("PrdMst"), prdSql, coParams, upperNames);

    QString partySql = QStringLiteral("SELECT ActId, ActName FROM ActMst, ActGrpMst WHERE ");
    if (company)
        partySql += QStringLiteral("ActMst.NewId = ? AND ");
    partySql += QStringLiteral("ActMst.ActGrpId = ActGrpMst.ActGrpId AND "
                               "ActGrpType IN ('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH') ORDER BY ActName");
    st.grsParty = openList(st.gcnMst, QStringLiteral("ActMst"), partySql, coParams);

    st.grsUnit =
        openList(st.gcnMst, QStringLiteral("UnitMst"), QStringLiteral("SELECT * FROM UnitMst ORDER BY UnitSName"), {});
}

void ClosePubRec(AppState& st)
{
    for (std::shared_ptr<RecordList>* l :
         {&st.grsPrdList, &st.grsPrdList2, &st.grsPrdList3, &st.grsParty, &st.grsUnit}) {
        // The rows are dropped explicitly because another holder of the pointer would keep the
        // list alive after reset().
        if (*l)
            (*l)->close();
        l->reset();
    }
}

}  // namespace PubRec
