// The registers that hand a selection over the vouchers to their report file
// without a work table: receipts, payments, cash deposits and withdrawals,
// and the income and expense registers. One table of members; the selection
// formula, the report file and the title are built here for each.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace CashRegisters {

enum class Kind { Receipt, Payment, Deposit, Withdrawal, Income, Expense };

struct Member {
    Kind kind;
    QString window;
    QString caption;
    QStringList docIds;
    QString report;     // embedded back end
    QString reportSql;  // server back end
    QString title;      // RptTitle's opening words
    QString groupType;  // income and expense registers: the line accounts' group type
    bool headerAll;     // "All" header accounts offered
    QString lineFrame;  // the line-account frame ("" for none)
};
const Member& MemberOf(Kind kind);

struct Ask {
    Kind kind = Kind::Receipt;
    QDate from;
    QDate to;
    long long headerAct = 0;    // 0: every cash and bank account
    bool lineSelected = false;  // a line account chosen (its id may be 0)
    long long lineAct = 0;
    int depositList = 0;  // receipts: the cheque deposit list 1 to 3, 0 for none
    int newId = 0;
    int oldId = 0;
    QString sttsId = QStringLiteral("1");
};

// The selection formula of the ask, as the report engine reads it.
QString SelectionFormula(const Ask& ask);

// The report file ("RptRcptReg.rpt"): by the sort order, the deposit list
// and the back end.
QString ReportFile(const Ask& ask, bool sortByNumber, bool server);

// RptTitle's value: the member's words, the header account's name ("All"),
// and the period.
QString Title(const Ask& ask, const QString& accountText);

// The names of the company's accounts of the group types (every account for
// none), in account order; and the name of the account of the code among
// them ("" when it is not one of them). Throw DbError.
QStringList AccountNames(Connection& mst, int newId, const QStringList& groupTypes);
QString NameOfCode(Connection& mst, int newId, long long actId, const QStringList& groupTypes);

}  // namespace CashRegisters
