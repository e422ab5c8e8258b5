// Bills of the tax register tests: a header with the figures given and its
// lines, each a map of line columns; an AMBER line by its tax type code,
// rate and tax, its discounts and free quantity 0 unless given.
#pragma once

#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QVariantMap>

#include <functional>
#include <utility>

class TaxBills {
public:
    void bill(AppState& st, long long spId, int docId, const QString& pref, int no, const QDate& date, long long act1Id,
              const QVariantMap& header, const QList<QVariantMap>& lines)
    {
        TestBill b(st);
        b.id(spId).docId(docId).pref(pref).no(no).date(date).act1Id(act1Id);
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            b.set(it.key(), it.value());
        b.insert();
        for (QVariantMap line : lines) {
            line.insert(QStringLiteral("SPDetId"), ++m_detId);
            line.insert(QStringLiteral("SPId"), spId);
            insertRow(*st.gcnYear, QStringLiteral("SPDet"), line);
        }
    }

    static QVariantMap line(double qty, double rate, const char* type, double exRate, double exPUnit,
                            const QVariantMap& more = {})
    {
        return with({{"Qty", qty},
                     {"Rate", rate},
                     {"PrdExt5", QString::fromLatin1(type)},
                     {"ExRate", exRate},
                     {"ExPUnit", exPUnit},
                     {"Disc1Val", 0.0},
                     {"Disc2Val", 0.0},
                     {"Disc3Val", 0.0},
                     {"Qty1", 0.0}},
                    more);
    }

    // A line of the bill at its line number, in the unit given.
    static void line(Connection& yr, long long spId, int srNo, long long unitId, QVariantMap values)
    {
        values.insert(QStringLiteral("SPDetId"), spId * 10 + srNo);
        values.insert(QStringLiteral("SPId"), spId);
        values.insert(QStringLiteral("SrNo"), srNo);
        values.insert(QStringLiteral("UnitId"), unitId);
        insertRow(yr, QStringLiteral("SPDet"), values);
    }

    // A TaxDetails row with exactly these keys at 1.
    static void setColumns(Connection& yr, const QStringList& keys)
    {
        yr.execute(QStringLiteral("DELETE FROM TaxDetails"));
        insertRow(yr, QStringLiteral("TaxDetails"), keys, QVariantList(keys.size(), 1));
    }

    // Another workstation's save: the bill changed gets the one line given in
    // place of its own and a new value in a footer column; the bill gone is
    // deleted with its lines.
    static void changeOneDeleteOne(Connection& cn, long long changed, const QVariantMap& line, const QString& footer,
                                   double value, long long gone)
    {
        cn.execute(QStringLiteral("DELETE FROM SPDet WHERE SPId = ?"), {changed});
        insertRow(cn, QStringLiteral("SPDet"), with(line, {{QStringLiteral("SPId"), changed}}));
        cn.execute(QStringLiteral("UPDATE SP SET %1 = ? WHERE SPId = ?").arg(footer), {value, changed});
        cn.execute(QStringLiteral("DELETE FROM SPDet WHERE SPId = ?"), {gone});
        cn.execute(QStringLiteral("DELETE FROM SP WHERE SPId = ?"), {gone});
    }

    // The map with the later values put in.
    static QVariantMap with(QVariantMap m, const QVariantMap& more)
    {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

private:
    long long m_detId = 0;
};

// Another workstation's save of the year, in one transaction of its own,
// made once while a register is between its reads of the bills and of their
// lines.
class SavedBetweenReads {
public:
    SavedBetweenReads(AppState& st, std::function<void(Connection&)> save)
    {
        ReadsInOneSnapshot::setBetweenReads([this, &st, save = std::move(save)] {
            if (std::exchange(m_saved, true))
                return;
            Connection& yr = *st.gcnYear;
            const ConnectionPtr other = yr.isServer() ? Connection::openPostgres(st.server, yr.name(), false)
                                                      : Connection::openSqlite(yr.name(), false);
            Transaction tr(*other);
            save(*other);
            tr.commit();
            other->close();
        });
    }
    ~SavedBetweenReads() { ReadsInOneSnapshot::setBetweenReads({}); }
    SavedBetweenReads(const SavedBetweenReads&) = delete;
    SavedBetweenReads& operator=(const SavedBetweenReads&) = delete;
    bool saved() const { return m_saved; }

private:
    bool m_saved = false;
};
