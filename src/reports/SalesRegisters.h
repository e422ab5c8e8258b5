// The sales and purchase registers that run a report file over the period's
// documents: the date-wise register with its daily cash-credit and profit
// variants, the party-wise register, the purchase registers and the
// date-wise sales report of the voucher headers. Each gives what its report
// file takes.
#pragma once

#include "reports/RegisterReport.h"

namespace SalesRegisters {

// The date-wise register of one kind, or one of its two variants of fixed kinds.
enum class DateWiseVariant { Register, DailyCash, ProfitStatement };
RegisterReport::Job DateWise(const AppState& st, DateWiseVariant variant, int docId, const QDate& from,
                             const QDate& to);

// The party-wise register's choices.
enum class PartyLayout { BillWise, Total, Detail };
struct PartyChoice {
    int docId = 0;
    QDate from, to;
    PartyLayout layout = PartyLayout::BillWise;
    long long partyId = 0;                     // the one party chosen; 0: all parties
    bool mainGroup = false, subGroup = false;  // the product group boxes ticked (Detail only)
    long long mainGroupId = 0, subGroupId = 0;
    QString mainGroupName, subGroupName;
    bool accountGroup = false;        // "Show Account Group Wise" ticked
    bool accountGroupChosen = false;  // an entry of the group list chosen (the empty one stands for 0)
    long long accountGroupId = 0;
    QString accountGroupName;
};
RegisterReport::Job PartyWise(const AppState& st, const PartyChoice& c);

// The product-wise register's choices. The statements are the retail menu's
// variants of the one window; Patient is its twin of the retail kind.
enum class ProductStatement { Register, RetailSales, CreditSales, SalesReturn, CreditReturn, Patient };
struct ProductChoice {
    int docId = 0;
    QDate from, to;
    ProductStatement statement = ProductStatement::Register;
    long long productId = 0;  // the one product chosen; 0: all products
    QString productName;
    long long partyId = 0;  // the one party chosen; 0: all parties
    QString partyName;
};
RegisterReport::Job ProductWise(const AppState& st, const ProductChoice& c);

// The summary register's choices: one kind, or wholesale and retail
// together; the retail cash submission (a range of document numbers under
// one prefix) and cash invoice statements.
enum class SummaryStatement { Register, CashSubmission, CashInvoice };
struct SummaryChoice {
    int docId = 0;
    QDate from, to;
    bool combined = false;
    SummaryStatement statement = SummaryStatement::Register;
    QString prefix;
    long long fromNo = 0, toNo = 0;
};
RegisterReport::Job Summary(const AppState& st, const SummaryChoice& c);

// The purchase registers of the stand-alone windows; partyOrProduct is the
// id of the one party or product chosen (-1: all).
enum class PurchaseRegister { PartyWise, ProductWise, General, DateWise };
RegisterReport::Job Purchase(const AppState& st, PurchaseRegister kind, int docId, const QDate& from, const QDate& to,
                             long long partyOrProduct = -1);

// The date-wise sales (or purchase) report of the voucher headers; the
// manufacturing box picks the excise kinds.
RegisterReport::Job SalesSummary(const AppState& st, int docId, bool manufacturing, const QDate& from, const QDate& to);

// The registers of a whole family of kinds (quotations among them), found
// from the document kind: date-wise, party-wise, product-wise and general.
enum class KindRegister { DateWise, PartyWise, ProductWise, General };
enum class KindFamily { None, Grn, Challan, Sales, Purchase, Quotation, SalesReturn, PurchaseReturn };
KindFamily FamilyOf(KindRegister reg, int docId);
struct KindChoice {
    KindRegister reg = KindRegister::DateWise;
    int docId = 0;
    QDate from, to;
    long long chosen = -1;  // the party or product chosen; -1: all
    int taxPosition = 0;    // the sales form's tax position: 1 footer, 2 products
};
// A kind of no family gives no report file and no title. The date-wise
// register of the sales, purchase and return kinds prints their voucher
// headers, one kind at a time.
RegisterReport::Job Kinds(const AppState& st, const KindChoice& c);

}  // namespace SalesRegisters
