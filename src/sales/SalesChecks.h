// The checks a sales document passes before it is saved: the date in the
// open year, the header fields, every line, the batch stock on the year end
// and on the bill date, and the net. The first check that fails says so and
// names the field or line to go back to.
#pragma once

#include "core/AppState.h"
#include "sales/SalesDoc.h"
#include "trade/DocChecks.h"

#include <QDate>
#include <QList>
#include <QString>

namespace SalesChecks {

inline const QString MsgVehicleSpaces =
    QStringLiteral("The vehicle number should not contain spaces. Plesae remove spaces from vehicle number.");
// The texts it shares with the other trade documents' checks.
using DocChecks::MsgNoDocNo, DocChecks::MsgNoGodown, DocChecks::MsgNoParty, DocChecks::MsgNoProduct,
    DocChecks::MsgDueDate, DocChecks::MsgZeroNet, DocChecks::MsgZeroTotal;
inline const QString MsgZeroQty = QStringLiteral("Qty and Free Qty can not be zero.");

// What the checks read of the window.
struct Input {
    int docId = SalesDoc::KindWholesale;
    bool addMode = true;
    long long spId = 0;  // the edited document; 0 for a new one
    QDate docDate;
    QDate loadedDate;  // the date as loaded, or the window's default for a new bill
    QDate dueDate;
    bool datesShown = true;  // both date pickers visible
    QString vehicleNo;
    long long partyId = 0;
    QString partyName;
    QString docPref;
    QString docNo;
    long long gdnId = 0;
    bool dontUpdateStock = false;
    double net = 0;
    QList<SalesDoc::SalesLine> lines;  // without the empty entry row
};

enum class Focus { None, VehicleNo, Party, DocNo, Godown, Grid, DueDate };

struct Result {
    bool ok = false;
    Focus focus = Focus::None;
    int row = -1;     // the line to go back to (from 0)
    QDate docDate;    // the date kept inside the year
    QString dueDays;  // due date less bill date, in days
};

// Shows the first failing check's message (and the question of an issue
// beyond the year-end balance) through the message service.
Result ValidateSalesDoc(AppState& st, const Input& in);

// Balance of the batch in the godown up to and including the date, with what
// the document being edited took from it up to the bill date back in.
double BatchBalance(AppState& st, int docId, long long spId, long long prdEntId, long long gdnId, const QDate& date,
                    const QDate& billDate);

}  // namespace SalesChecks
