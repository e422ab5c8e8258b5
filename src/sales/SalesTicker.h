// The expiring-stock strip of the sales window: the batches in stock whose
// expiry falls from this month to a chosen number of months ahead, scrolled
// one character at a time so the counter sells them first.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace SalesTicker {

// "Expiring By:" and the last month of the horizon.
QString Caption(const QDate& today, int months);

// One text per batch with stock, in expiry order. Throws DbError.
QStringList ExpiringEntries(AppState& st, const QDate& today, int months);

// The scrolling: 70 characters shown, entries one after another, round again
// after the last.
class Strip {
public:
    static constexpr int kWidth = 70;
    void setEntries(const QStringList& entries);
    // One step; what the strip shows now ("No Medicine" with nothing to show).
    QString step();
    const QString& display() const { return m_display; }

private:
    QStringList m_entries;
    int m_next = 0;
    QString m_current;
    int m_pos = 0;
    QString m_display = QString(kWidth, u' ');
};

}  // namespace SalesTicker
