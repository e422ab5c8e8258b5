// Printing of one saved trade document: the company's text layout code for
// the document kind, run through the dialog's own table of codes, or the
// report with the company's details, the customer, balances and the in-bill
// return passed as formulas.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"
#include "printing/ReportRequest.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace BillPrint {

// What the entry window knows of the bill and hands the dialog.
struct Inputs {
    long long lngPartyId = 0;    // party account of the bill
    QDate dtDocDate1;            // document date
    double dblBilAmt = 0;        // net bill amount
    QString strAreaName;         // sales area of the party
    long long lngRptLinkId = 0;  // SPId of the sales return taken inside the bill
    double dblSalRtnamt = 0;     // amount of that return
    double dblCustSaveAmt = 0;   // customer's saving on a retail bill
    double dblTotMrpAmt = 0;     // MRP total of a retail bill
    double dblTotNetAmt = 0;     // rounded net amount
    double dblPreBal = 0;        // party balance before the bill
    double dblCustBal = 0;       // party balance after the bill
};

// What a text layout code does in one dialog.
struct CodeAction {
    enum Kind { Layout, Nothing, NotAllowed };
    Kind kind = Layout;
    QString module;  // TextLayouts name
    int arg = 0;     // code handed to the layout
};
using CodeTable = QHash<QString, CodeAction>;

const CodeTable& PhrmBillCodes();   // batch documents and the continuous run
const CodeTable& SalesCodes();      // standard sales bill
const CodeTable& SalesBillCodes();  // challans and other standard documents

// The company's text layout code for the document kind ("" without a row).
QString TextCode(AppState& st, int docId);
// The company's report file for the document kind, trimmed ("" without a
// row); throws DbError.
QString ReportFile(AppState& st, int docId);
// Whether the saved document is printed as the office copy: its status is
// other than 1. Throws DbError.
bool OfficeCopy(AppState& st, long long spId);
// The five heading lines of the document kind's report; empty without a row.
QStringList ReportHeadLines(AppState& st, int docId);
// The company's three part captions as stored; empty without a row.
QStringList PartCaptions(AppState& st);
// Runs the code's layout on the request's document. An unknown code says "Either selected printing
// format is not valid OR format not selected."; a known code whose layout is
// not in the program names that layout.
void RunTextCode(AppState& st, const PrintRequest& req, const CodeTable& table, const QString& code);

struct Customer {
    QString name = QStringLiteral(" ");
    QString address = QStringLiteral(" ");
    QString phones = QStringLiteral(" ");
};
// The bill's customer (SP.CNTId) from the masters; blanks when not found.
Customer CustomerOf(AppState& st, long long spId);
// Quantity of the in-bill sales return.
double ReturnQty(AppState& st, long long linkSpId);
struct Receipt {
    double amount = 0;
    QString date;  // dd-MMM-yyyy, empty without a receipt
};
// The party's latest receipt voucher line up to the date.
Receipt LastReceipt(AppState& st, long long partyId, const QDate& upto);

// A number as the balance texts write it: a blank before it unless negative.
QString SignedText(double v);
// The shortest decimal form.
QString NumberText(double v);

// Whether a report file's name is one of the names, trimmed and without
// regard to case.
bool IsOneOf(const QString& fileName, std::initializer_list<const char*> names);

// The report files the print-format options name.
QString FixedReportFile(int option);  // 2 to 5; "" otherwise

// One bill of a continuous run with what its report takes from the bill
// itself: party, date and amount (what its voucher debits the party).
struct RunBill {
    long long spId = 0;
    Inputs inputs;
};
// The bills of kind `docId` in the open company and year with the prefix
// and a number from `from` to `to`, by number. Throws DbError.
QList<RunBill> RunBills(AppState& st, int docId, const QString& prefix, double from, double to);

// Which settings of a report file apply: the single-bill dialog's or the
// continuous run's.
enum class Run { Single, Continuous };

// Report file, password, company formulas, the request's document and its
// words, and the settings of that report file; the destination is set by
// the caller.
void SetReport(ReportRequest& r, AppState& st, const PrintRequest& req, const Inputs& in, Run run,
               const QString& fileName, const QString& heading);

// The company's formulas 1 to 9 of the standard-document dialogs:
// CompName, the address (the registered office's when `office`), CompState
// (`stateName` is how the report spells it), CompPhone, LST and CST.
void SetStandardCompany(ReportRequest& r, const AppState& st, bool office, const QString& phone,
                        const QString& stateName = QStringLiteral("CompState"));

// Makes the report's settings and runs it; a failure shows "(Printing) "
// with its description ("Informative message") and gives false.
bool Print(ReportRequest& r, const std::function<void()>& settings);

}  // namespace BillPrint
