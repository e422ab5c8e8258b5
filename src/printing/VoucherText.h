// Text print of a saved voucher (cash deposit and withdrawal, receipt,
// payment, journal voucher, debit and credit note) on 36-line forms, 80
// columns wide or 50 columns (the same columns condensed under a normal-pitch
// header). The print file is written to the company's print folder and sent
// to its text printer.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

#include <optional>

#include <QString>

namespace VoucherText {

enum class Columns { Eighty, Fifty };

// Lines of every page.
inline constexpr int kPageLines = 36;

// The voucher kinds that print.
inline constexpr int kCashDeposit = 62;
inline constexpr int kCashWithdrawal = 63;
inline constexpr int kReceipt = 67;
inline constexpr int kPayment = 68;
inline constexpr int kJournal = 69;
inline constexpr int kDebitNote = 70;
inline constexpr int kCreditNote = 71;

// Print file name of a kind ("RptRVWP.txt", "RptRVWP5.txt"); "" for another
// kind.
QString FileName(int docId, Columns columns);

// The voucher as printed, top and bottom margins in blank lines; no value
// when the kind does not print or the voucher does not exist. A failed read
// is shown and the print goes on without it.
std::optional<QString> Layout(AppState& st, int docId, long long file1Id, Columns columns, int topMargin,
                              int bottomMargin);

// Prints the request's voucher with the margins of its kind; without margins
// it asks for them and prints nothing.
void PrintVoucher(AppState& st, const PrintRequest& req, Columns columns);

}  // namespace VoucherText

// The layout modules as the print dialogs name them.
namespace MdlLotPrint8X6 {
inline void PrintVoucher(AppState& st, const PrintRequest& req)
{
    VoucherText::PrintVoucher(st, req, VoucherText::Columns::Eighty);
}
}  // namespace MdlLotPrint8X6

namespace MdlLotPrint5X6 {
inline void PrintVoucher(AppState& st, const PrintRequest& req)
{
    VoucherText::PrintVoucher(st, req, VoucherText::Columns::Fifty);
}
}  // namespace MdlLotPrint5X6
