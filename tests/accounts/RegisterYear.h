// The ledger tests' small year with the vouchers of a busy day added, for the
// registers and day books, worked out by hand. On 10/05/2026: a cash deposit
// D8 (500.00 into STATE BANK), the journal J6 without lines (RAMA 50.00 Dr),
// a payment P12 of RENT (120.00 from cash), a purchase PU11 (800.00 from
// SITA), a receipt R7 into STATE BANK of COMMISSION income (250.00, deposit
// list 2) and a sale S10 to RAMA (1000.00 sales and 180.00 VAT). Later: a
// withdrawal W9 (200.00 from STATE BANK, 12/05) and a journal J13 (GUPTA
// 75.00 Cr to RENT, 15/05). Cash: 700.00 Dr before the day, 80.00 Dr at its
// end.
#pragma once

#include "accounts/LedgerYear.h"

class RegisterYearTest : public LedgerYearTest {
protected:
    static constexpr long long kCommission = 56;
    static constexpr long long kSales = 2;
    static constexpr long long kPurchase = 3;
    static constexpr long long kVat = 27;
    static constexpr long long kGupta = VoucherTestAccounts::kGupta;

    void SetUp() override
    {
        LedgerYearTest::SetUp();
        if (IsSkipped())
            return;
        VoucherTestAccounts::addGroup(st(), 42, QStringLiteral("INCO"));
        OpBalTestData::addAccount(st(), kCommission, QStringLiteral("COMMISSION"), QStringLiteral("COMM"), 42);
        const QDate day = busyDay();
        header(8, 62, QStringLiteral("D"), 8, day, 1, kBank, "1", 500, QStringLiteral("Cash paid in"));
        line(10, 8, kCash, "2", 500);
        header(12, 68, QStringLiteral("P"), 12, day, 1, kRent, "1", 120, QStringLiteral("May rent"));
        line(11, 12, kCash, "2", 120);
        header(11, 1, QStringLiteral("PU"), 11, day, 1, kPurchase, "1", 800, QString());
        line(12, 11, kSita, "2", 800);
        header(7, 15, QStringLiteral("R"), 7, day, 1, kBank, "1", 250, QStringLiteral("Commission"));
        line(13, 7, kCommission, "2", 250, QStringLiteral("for April"), QStringLiteral("777001"));
        yr().execute(QStringLiteral("UPDATE File1 SET File1Ext = '2' WHERE File1Id = 7"));
        header(10, 2, QStringLiteral("S"), 10, day, 1, kRama, "1", 1180, QString());
        line(14, 10, kSales, "2", 1000);
        line(15, 10, kVat, "2", 180);
        header(9, 63, QStringLiteral("W"), 9, QDate(2026, 5, 12), 1, kBank, "2", 200, QStringLiteral("Cash drawn"));
        line(16, 9, kCash, "1", 200);
        header(13, 69, QStringLiteral("J"), 13, QDate(2026, 5, 15), 1, kGupta, "2", 75, QStringLiteral("Rent share"));
        line(17, 13, kRent, "1", 75);
    }

    QDate busyDay() const { return QDate(2026, 5, 10); }
};
