// The small year of the final-accounts tests, worked out by hand: opening
// balances, a purchase, sales in two sales groups, a refund on a sales
// account, a receipt, expenses, an income, a payment and two partners.
#pragma once

#include "accounts/FinalAccounts.h"
#include "accounts/OpBalTestData.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

// Sets up a company with groups, accounts and two partners, and on request writes a year of
// openings and vouchers small enough to add up by hand. SetUp runs for each test, but handYear
// must be called by the test, so that generated data can be used instead. The openings and
// vouchers are balanced, which is why the trial balance comes to zero. Changing one amount changes
// expected figures throughout the tests and the golden text prints.
class FinalAccountsFixture : public CompanyTest {
protected:
    // Groups and accounts of the year beside the seeded ones.
    static constexpr long long kBankGrp = 31, kExportGrp = 32, kIndirectGrp = 33, kIncomeGrp = 34;
    // Accounts that SetUp does not add; the vouchers and openings rely on them being seeded under
    // these keys.
    static constexpr long long kCash = 1, kSales = 2, kPurchase = 3, kOpDiff = 13, kStockAct = 14;
    static constexpr long long kAnil = 40, kBina = 41, kDebtor = 42, kCreditor = 43, kExport = 44, kRent = 45,
                               kInterest = 46, kBank = 47, kFreight = 48, kCounter = 49;

    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be tested here
        // before the database is used.
        if (IsSkipped())
            return;
        st().gstrCompName = QStringLiteral("Shree Medicals");
        st().gstrCompAdd1 = QStringLiteral("12 MG Road");
        st().gstrCompAdd2 = QStringLiteral("Camp");
        st().gstrCompCity = QStringLiteral("Pune");
        st().gstrCompPin = QStringLiteral("411001");
        st().gstrCompState = QStringLiteral("Maharashtra");
        st().gstrCompPhone = QStringLiteral("020-2612");
        group(kBankGrp, "Bank Accounts", "BANK");
        group(kExportGrp, "Export Sales", "SALE");
        group(kIndirectGrp, "Indirect Expenses", "EXPN");
        group(kIncomeGrp, "Other Income", "INCO");
        account(kAnil, "Anil Capital", 1);
        account(kBina, "Bina Capital", 1);
        account(kDebtor, "Chemist Stores", 4);
        account(kCreditor, "Pharma Distributors", 5);
        // Export sales have a group of their own, while Counter Sales below joins group 6 with the
        // seeded sales account. That gives the two sales groups the statements must keep apart.
        account(kExport, "Export Sales Account", kExportGrp);
        account(kRent, "Rent", kIndirectGrp);
        account(kInterest, "Interest Received", kIncomeGrp);
        account(kBank, "State Bank", kBankGrp);
        account(kFreight, "Freight Inward", 8);
        account(kCounter, "Counter Sales", 6);
        // The shares add up to 100, so the partners together take the whole profit or loss.
        share(1, kAnil, 60);
        share(2, kBina, 40);
    }

    void group(long long id, const char* name, const char* type)
    {
        TestAccountGroup(st())
            .id(id)
            .oldId(st().gintOldId)
            .name(QString::fromLatin1(name))
            .type(QString::fromLatin1(type))
            .insert();
    }
    void account(long long id, const char* name, long long grpId)
    {
        // The code is made from the key, C40 for account 40, so it stays unique as long as the
        // keys are.
        OpBalTestData::addAccount(st(), id, QString::fromLatin1(name), QStringLiteral("C%1").arg(id), grpId);
    }
    void share(long long id, long long actId, double pct)
    {
        mst().execute(QStringLiteral("INSERT INTO ActExt (ActExtId, ActId, LocId, CostId, CapShare) VALUES (?, ?, "
                                     "1, 1, ?)"),
                      {id, actId, pct});
    }
    // A voucher whose header account takes the side given and whose one
    // line takes the other.
    void voucher(long long id, const QDate& date, long long headerAct, const char* effect, double amt,
                 long long lineAct, long long costId = 1)
    {
        // One amount serves both sides, so a voucher cannot be out of balance. Effect "1" debits
        // the header account and "2" credits it: voucher 1 credits the creditor with 30000 and
        // debits purchases.
        insertOneLineVoucher(st(), {.id = id,
                                    .docId = 64,
                                    .date = date,
                                    .headerAct = headerAct,
                                    .side = QString::fromLatin1(effect),
                                    .amount = amt,
                                    .lineAct = lineAct,
                                    .costId = costId});
    }

    // The year worked out by hand (see the expectations of each test).
    void handYear()
    {
        // Debits are positive and credits negative. 20000 + 50000 + 15500 + 25000 equals 60000 +
        // 40000 + 500 + 10000, both 110500, so the openings sum to zero.
        int op = 0;
        for (const auto& [act, amt] : QList<QPair<long long, double>>{{kCash, 20000},
                                                                      {kBank, 50000},
                                                                      {kAnil, -60000},
                                                                      {kBina, -40000},
                                                                      {kDebtor, 15500},
                                                                      {kOpDiff, -500},
                                                                      {kCreditor, -10000},
                                                                      {kStockAct, 25000}})
            OpBalTestData::addOpBal(st(), ++op, 1, act, amt);
        // The first voucher is dated 1 May, so a balance as on 30 April holds the openings alone.
        voucher(1, QDate(2026, 5, 1), kCreditor, "2", 30000, kPurchase);
        voucher(2, QDate(2026, 6, 10), kDebtor, "1", 40000, kSales);
        voucher(3, QDate(2026, 7, 5), kBank, "1", 12000, kExport);
        voucher(4, QDate(2026, 8, 1), kCounter, "1", 700, kCash);  // a refund: a debit on a sales account
        voucher(5, QDate(2026, 9, 1), kCash, "1", 25000, kDebtor);
        voucher(6, QDate(2026, 10, 1), kCash, "2", 6000, kRent);
        voucher(7, QDate(2026, 10, 15), kCash, "2", 1500, kFreight);
        voucher(8, QDate(2026, 11, 1), kBank, "1", 800, kInterest);
        voucher(9, QDate(2026, 12, 1), kBank, "2", 20000, kCreditor);
    }

    const QDate yearEnd{2027, 3, 31};
    // The opening value equals the stock account's opening balance of 25000; with another value
    // the balance sheet would not balance.
    const FinalAccounts::StockValues stock{25000, 28000};
};
