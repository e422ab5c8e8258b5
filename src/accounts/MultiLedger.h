// The multiple ledger: the accounts of one group (or of the company) printed
// one after another in one run, and its graphics print, which draws all the
// ledgers of a run as one continuous job of sheets.
#pragma once

#include "accounts/LedgerBook.h"
#include "accounts/TwipsSheet.h"
#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace MultiLedger {

// The company's groups by name; the accounts of a group (0: every account
// of the company) by name. Throws DbError.
QList<QPair<long long, QString>> Groups(Connection& mst, int newId);
QList<QPair<long long, QString>> Accounts(Connection& mst, int newId, long long groupId);
// The group whose code or name is the text (trimmed, any case; 0 when none),
// and a group's code and name. Throws DbError.
long long FindGroup(Connection& mst, int newId, LedgerBook::Key key, const QString& text);
QString GroupCode(Connection& mst, long long groupId);
QString GroupName(Connection& mst, long long groupId);

// The accounts with an opening row or a voucher posting in the company and
// year, from the balance engine in one query. Throws DbError.
QSet<long long> UsedAccounts(const AppState& st);

// The graphics print of a run: each ledger added continues the sheet in
// hand; a new sheet begins (after two empty lines) only when a line would
// come within 1000 twips of the sheet's foot.
class GraphicsJob {
public:
    GraphicsJob(const AppState& st, int sheetHeightTwips);

    void addLedger(const QList<LedgerBook::Row>& rows, const QString& accountName, const QDate& from, const QDate& to,
                   int firstPage);
    const QList<TwipsSheet::Sheet>& sheets() const { return m_sheets; }

private:
    void spaceCheck();
    void put(const TwipsSheet::Line& line);
    void putChecked(const TwipsSheet::Line& line);

    const AppState& m_st;
    int m_height;
    int m_y = 0;
    QList<TwipsSheet::Sheet> m_sheets;
};

}  // namespace MultiLedger
