// The shared lists opened with a company: products, parties and units. Each
// is a snapshot of its query that windows search and requery after they add
// rows; it holds no statement open on the database.
#pragma once

#include "core/Connection.h"

#include <QList>
#include <QSqlRecord>
#include <functional>
#include <memory>

class RecordList {
public:
    using Transform = std::function<void(QSqlRecord&)>;
    RecordList(std::shared_ptr<Connection> cn, QString sql, QVariantList params = {}, Transform transform = {});

    // Reads the rows again; throws DbError.
    void requery();
    void close();
    bool isOpen() const { return m_open; }

    int count() const { return static_cast<int>(m_rows.size()); }
    const QSqlRecord& at(int i) const { return m_rows.at(i); }
    const QList<QSqlRecord>& rows() const { return m_rows; }
    // Index of the first row from `from` on whose column equals the value
    // (text compared without regard to case); -1 when none.
    int find(const QString& column, const QVariant& value, int from = 0) const;

private:
    std::shared_ptr<Connection> m_cn;
    QString m_sql;
    QVariantList m_params;
    Transform m_transform;
    QList<QSqlRecord> m_rows;
    bool m_open = false;
};

struct AppState;

namespace PubRec {

// Opens grsPrdList, grsPrdList2, grsPrdList3, grsParty and grsUnit on the
// company's masters. A list that fails is reported and left closed.
void OpenPubRec(AppState& st);
// Releases them (before the masters' structure changes, or the company closes).
void ClosePubRec(AppState& st);

}  // namespace PubRec
