// A transfer between godowns as its two documents: the issue (kind 191) in
// the "From" godown and the receipt (kind 192) in the "To" godown, under one
// prefix and number, each with its lines (SPDet). Either side can be left out.
//     TestTransfer(st()).pref("TR").no(1).date(d).from(1).to(2).line(l).insert();
#pragma once

#include "support/TestRows.h"

#include <QList>
#include <QVariantMap>

class TestTransfer {
public:
    explicit TestTransfer(AppState& st) : m_st(st) {}
    // The documents' company (the state's by default).
    TestTransfer& newId(int v)
    {
        m_newId = v;
        return *this;
    }
    TestTransfer& pref(const QString& v)
    {
        m_pref = v;
        m_rcptPref = v;
        return *this;
    }
    // The receipt's prefix when it is written differently from the issue's.
    TestTransfer& receiptPref(const QString& v)
    {
        m_rcptPref = v;
        return *this;
    }
    TestTransfer& no(long long v)
    {
        m_no = v;
        return *this;
    }
    TestTransfer& date(const QDate& v)
    {
        m_date = v;
        return *this;
    }
    TestTransfer& from(long long gdnId)
    {
        m_from = gdnId;
        return *this;
    }
    TestTransfer& to(long long gdnId)
    {
        m_to = gdnId;
        return *this;
    }
    TestTransfer& withoutReceipt()
    {
        m_receipt = false;
        return *this;
    }
    // A line of both documents: SPDet columns and their values.
    TestTransfer& line(const QVariantMap& columns)
    {
        m_lines << columns;
        return *this;
    }

    struct Ids {
        long long issue = 0;
        long long receipt = 0;
    };
    Ids insert() const
    {
        Ids ids;
        ids.issue = doc(191, m_pref, m_from);
        if (m_receipt)
            ids.receipt = doc(192, m_rcptPref, m_to);
        return ids;
    }

private:
    long long doc(int docId, const QString& pref, long long gdnId) const
    {
        TestBill bill(m_st);
        bill.newId(m_newId ? m_newId : m_st.gintNewId).oldId(m_st.gintOldId).sttsId(QStringLiteral("1")).locId(1);
        bill.docId(docId).pref(pref).no(m_no).date(m_date).gdnId(gdnId).act1Id(0).linkId(0).upStk(QStringLiteral("1"));
        const long long spId = bill.insert();
        Connection& yr = *m_st.gcnYear;
        int srNo = 0;
        for (QVariantMap l : m_lines) {
            l.insert(QStringLiteral("SPDetId"), yr.nextKey(QStringLiteral("SPDet"), QStringLiteral("SPDetId")));
            l.insert(QStringLiteral("SPId"), spId);
            l.insert(QStringLiteral("SrNo"), ++srNo);
            l.insert(QStringLiteral("PGdnId"), gdnId);
            insertRow(yr, QStringLiteral("SPDet"), l);
        }
        return spId;
    }

    AppState& m_st;
    int m_newId = 0;
    QString m_pref;
    QString m_rcptPref;
    long long m_no = 1;
    QDate m_date;
    long long m_from = 1;
    long long m_to = 1;
    bool m_receipt = true;
    QList<QVariantMap> m_lines;
};
