// The two tax registers of the earlier VAT scheme, printed through report
// files: by sales or purchase account, tax type and rate, and by cost centre.
// What a run hands its report file (file, selection, formulas, data files),
// and the reverse calculation that collects each product's defined tax.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace VatTaxRegister {

// gintTaxRegKind: 1 sales by line, 2 purchases by line, 3 sales by bill,
// 4 purchases by bill.
enum class Option { Sales, SalesAndCashMemo, CashMemo, SalesReturn };

// The tax types of the window's list: text and code; "No tax" (14) stands
// for an empty code.
QList<QPair<QString, int>> TaxTypes();

struct Choice {
    int kind = 0;
    int side = 0;  // 1 sales, 2 purchases (the opener's SalOrPur)
    Option option = Option::Sales;
    bool withProducts = true;
    bool shortForm = true;
    bool reverse = false;
    long long accountId = 0;  // 0 all accounts
    QString accountName;
    int taxCode = 0;  // 0 all taxes
    QString taxText;
    QString rateText;  // "" no rate condition
    QDate from;
    QDate to;
    bool serverDialect = false;
};

// The document kinds between the selection's brackets: the list of the side
// the kind reads, when the window was opened on that side.
QString DocIdList(const Choice& c, bool salesList);
QString Selection(const AppState& st, const Choice& c);
// "\RptTaxRegDt.rpt" ...; "" for a kind outside 1 to 4.
QString ReportFile(const Choice& c);
QList<QPair<int, QString>> Formulas(const AppState& st, const Choice& c);
QStringList DataFiles(const AppState& st, const Choice& c, const QString& reportFile);

// The reverse calculation into TempTax under run 0: for every product on a
// document line of the company and year dated from..to, the latest dated
// definition with a positive rate up to from, of the product, else of its
// sub group, else of its main group. confirm is asked with the number of
// products (none asks nothing) and may stop it. Gives the rows written.
int FillTempTax(AppState& st, const QDate& from, const QDate& to, const std::function<bool(int products)>& confirm);

// The cost-centre register (costId 0: all cost centres).
QString CostSelection(const AppState& st, int kind, const QDate& from, const QDate& to, long long costId, bool summary);
QString CostReportFile(int kind);
QList<QPair<int, QString>> CostFormulas(const AppState& st, int kind, const QDate& from, const QDate& to);
QStringList CostDataFiles(const AppState& st, int kind);

}  // namespace VatTaxRegister
