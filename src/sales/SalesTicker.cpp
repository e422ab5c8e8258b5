/*
 * Finds the batches that expire soon and still have stock, and plays their texts as a moving line.
 * ExpiringEntries reads and filters the batches and returns finished texts; Strip::setEntries
 * takes such a list and starts afresh, and each call of Strip::step moves the line on by one
 * character. The strip holds no connection, so it shows the stock as it was when the entries were
 * built.
 */
#include "sales/SalesTicker.h"

#include "core/LibFun01.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"

#include <QLocale>
#include <QSqlQuery>

#include <algorithm>

namespace SalesTicker {

QString Caption(const QDate& today, int months)
{
    return QStringLiteral("Expiring By:") + QLocale::c().toString(today.addMonths(months), QStringLiteral("MMM/yyyy"));
}

QStringList ExpiringEntries(AppState& st, const QDate& today, int months)
{
    // Year and month as one number keep their order over a new year: from November 2024, three
    // months ahead runs from 202411 to 202502. The day plays no part, so a batch dated earlier in
    // the current month still counts.
    const int first = today.year() * 100 + today.month();
    const QDate lastDay = today.addMonths(months);
    const int last = lastDay.year() * 100 + lastDay.month();
    struct Batch {
        long long prdEntId;
        long long prdId;
        QString batchNo;
        QDate expiry;
    };
    QList<Batch> batches;
    // Expiries are kept as text; they are compared as dates here.
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt where NewId = ?"),
                         {st.gintNewId}, QStringLiteral("MakeExpStock"));
    while (q.next()) {
        const QDate exp = LibPrdEnt::ExpiryDate(q.value(3).toString());
        const int ym = exp.year() * 100 + exp.month();
        if (exp.isValid() && ym >= first && ym <= last)
            batches.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), exp});
    }
    // Stable, so batches of the same expiry date stay in the order the query gave them.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.expiry < b.expiry; });
    // Without candidates the stock balances need not be worked out.
    if (batches.isEmpty())
        return {};
    const auto balances =
        mdlPhrmTmp::BatchBalances(*st.gcnYear, st.gintNewId, st.gintOldId, 0, today, 1, st.gintLocId, "CL");
    QStringList out;
    for (const Batch& b : batches) {
        const double balance = balances.value(b.prdEntId).balance();
        if (balance <= 0)
            continue;
        const QString name = st.gcnMst
                                 ->value(QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {b.prdId},
                                         QStringLiteral("MakeExpStock"))
                                 .toString();
        // The trailing spaces part this entry from the next one when the strip runs them together.
        out << name + QStringLiteral(" (Batch No.:") + b.batchNo + QStringLiteral(", Exp.Date:") +
                   QLocale::c().toString(b.expiry, QStringLiteral("MMM/yyyy")) + QStringLiteral(", Stock:") +
                   LibFun01::FormatAmount(balance) + QLatin1Char(' ') + LibStk01::GetUnit(st, b.prdId, 1) +
                   QLatin1Char(')') + LibFun01::Spaces(25);
    }
    return out;
}

void Strip::setEntries(const QStringList& entries)
{
    m_entries = entries;
    m_next = 0;
    m_current.clear();
    m_pos = 0;
    m_display = QString(kWidth, u' ');
}

QString Strip::step()
{
    // A finished entry puts the position back to 0, and position 0 fetches the next entry. With
    // entries "AB" and "C", four steps bring in A, B, C and A again.
    if (m_pos == m_current.size())
        m_pos = 0;
    if (m_pos == 0 && !m_entries.isEmpty()) {
        if (m_next >= m_entries.size())
            m_next = 0;
        m_current = m_entries.at(m_next++);
    }
    if (m_current.isEmpty())
        return QStringLiteral("No Medicine");
    // One character leaves on the left and one enters on the right, so the width stays at kWidth.
    m_display = m_display.mid(1) + m_current.at(m_pos++);
    return m_entries.isEmpty() ? QStringLiteral("No Medicine") : m_display;
}

}  // namespace SalesTicker
