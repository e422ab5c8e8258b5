// The accounts the voucher tests post to: a bank, two parties, a personal
// account, an expense and an asset, in their groups.
#pragma once

#include "accounts/OpBalTestData.h"

namespace VoucherTestAccounts {

inline constexpr long long kBank = 50;   // STATE BANK, code SBI, a bank
inline constexpr long long kRama = 51;   // RAMA MEDICALS, RAMA, sundry debtors
inline constexpr long long kSita = 52;   // SITA STORES, SITA, sundry creditors
inline constexpr long long kGupta = 53;  // MR GUPTA, GUPTA, personal
inline constexpr long long kRent = 54;   // RENT, RENT, direct expenses
inline constexpr long long kLoans = 55;  // LOANS, LOAN, current assets
inline constexpr long long kBankGroup = 40;
inline constexpr long long kPersonalGroup = 41;

inline void addGroup(AppState& st, long long id, const QString& type)
{
    TestAccountGroup(st).id(id).oldId(st.gintOldId).name(type).type(type).insert();
}

inline void addAll(AppState& st)
{
    addGroup(st, kBankGroup, QStringLiteral("BANK"));
    addGroup(st, kPersonalGroup, QStringLiteral("PERS"));
    OpBalTestData::addAccount(st, kBank, QStringLiteral("STATE BANK"), QStringLiteral("SBI"), kBankGroup);
    OpBalTestData::addAccount(st, kRama, QStringLiteral("RAMA MEDICALS"), QStringLiteral("RAMA"), 4);
    OpBalTestData::addAccount(st, kSita, QStringLiteral("SITA STORES"), QStringLiteral("SITA"), 5);
    OpBalTestData::addAccount(st, kGupta, QStringLiteral("MR GUPTA"), QStringLiteral("GUPTA"), kPersonalGroup);
    OpBalTestData::addAccount(st, kRent, QStringLiteral("RENT"), QStringLiteral("RENT"), 8);
    OpBalTestData::addAccount(st, kLoans, QStringLiteral("LOANS"), QStringLiteral("LOAN"), 19);
}

}  // namespace VoucherTestAccounts
