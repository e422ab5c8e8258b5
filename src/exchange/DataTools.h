// The small tools of the Manage Data panel: marking masters to be sent again,
// the check of voucher amounts against their lines, and the repair of the
// name-part links of products.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace DataTools {

// Masters marked together for sending again to the web server.
enum class Masters { Products, Accounts, Units };

// Sets MOut to 0 on every row of the group's tables (all companies), in one
// transaction.
void MarkForReupdate(Connection& mst, Masters which);

// Clears the common-counter copy id of the company's products.
void MarkCommonCounter(Connection& mst, int newId);

struct VoucherAmount {
    long long file1Id = 0;
    QDate date;
    QString docNo;  // prefix and number
    QString type;   // short type code of the kind
    QString party;
    double docAmt = 0;   // header amount, Null as 0
    double lineSum = 0;  // lines on the other side less lines on the header's side
    bool matches() const { return lineSum == docAmt; }
};

struct VoucherCheck {
    QList<VoucherAmount> rows;  // by date
    double docTotal = 0, lineTotal = 0, diffTotal = 0;
};

// Every voucher of the open company and year with its amount beside the
// signed sum of its lines.
VoucherCheck VoucherAmounts(const AppState& st);

// Links each product of the company without a first name part to the parts
// of its name split at "-" (the first five pieces), adding the parts that
// are missing, in one transaction. Gives the number of products linked.
int RepairProductParts(AppState& st, const std::function<void(int, int)>& progress = {});

}  // namespace DataTools
