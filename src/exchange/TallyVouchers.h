// Receipt and payment vouchers in the Tally import file: one VOUCHER block
// each, the voucher's own cash or bank account at the voucher level and as
// its last entry, the accounts of its lines between.
#pragma once

#include "core/AppState.h"
#include "exchange/TallyXml.h"

#include <QDate>
#include <QHash>
#include <functional>

namespace TallyVouchers {

// An account as the blocks name it.
struct Account {
    QString name;  // as written
    QString groupType;
    QString add1, add2, city, state;  // of its details, as written
};
// Every account of the company by id, read once for a run. Throws DbError.
QHash<long long, Account> Accounts(AppState& st);

struct Line {
    long long actId = 0;
    QString effect;  // "1" debit, "2" credit
    double amount = 0;
};
struct Voucher {
    long long id = 0;
    bool payment = false;
    QDate date;
    QString number;  // prefix and number
    QString remark;  // as stored
    long long actId = 0;
    double amount = 0;
    QString chequeNo;
    QList<Line> lines;
};
void VoucherBlock(TallyXml& x, const Voucher& v, const QHash<long long, Account>& accounts);

using Progress = TallyProgress;
// The live receipts (kind 67) or payments (68) of the open year dated from
// to to, in date order, each in its own TALLYMESSAGE element: two queries.
void Write(AppState& st, TallyXml& x, bool payments, const QDate& from, const QDate& to,
           const QHash<long long, Account>& accounts, const Progress& p = {});

}  // namespace TallyVouchers
