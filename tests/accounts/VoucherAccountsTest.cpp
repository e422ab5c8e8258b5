// The accounts of the voucher fields: the look-up by code and by name within
// each field's groups, the lists, the cost centre of a shown balance and the
// balance text.
#include "accounts/OpBalTestData.h"
#include "accounts/VoucherTestAccounts.h"
#include "accounts/VoucherAccounts.h"
#include "accounts/VoucherRecords.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

// Named, so the using-directive stays out of the other tests built with it.
namespace voucheraccountstest {
using namespace VoucherAccounts;

namespace {

namespace va = VoucherTestAccounts;
// Checks how the voucher fields find, list and read accounts, and for which cost centre they show
// a balance. A document kind, a field and a way of asking make a filter; Find and List apply it
// together with the company number, so one text can give an account in one field and 0 in another.
// The fixture adds the test accounts and this one, id 56, under the next company number, where no
// look-up or list may reach it. The cost centre rule needs neither fixture nor data.
constexpr long long kOtherCompany = 56;

class VoucherAccountsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the accounts are added.
        if (IsSkipped())
            return;
        VoucherTestAccounts::addAll(st());
        TestAccount(st())
            .id(kOtherCompany)
            .newId(st().gintNewId + 1)
            .oldId(st().gintOldId)
            .name(QStringLiteral("FAR AWAY"))
            .grpId(4)
            .code(QStringLiteral("FAR"))
            .asEntered()
            .insert();
    }

    // Lists have a filter of their own, By::List, which can be narrower than the one for a typed
    // name.
    QStringList listNames(int docId, Field field)
    {
        QStringList out;
        for (const Account& a : List(mst(), st().gintNewId, FilterOf(docId, field, By::List)))
            out << a.name;
        return out;
    }
};

// The expected id in found is 0 where the text must find nothing.
struct FindCase {
    int docId;
    Field field;
    By by;
    const char* text;
    long long found;
};

// Code and name can differ within one field: a receipt's header bank finds cash by code but not by
// name, and a payment's under account finds the personal account by name but not by code. Spaces
// around the text and letter case do not count, and a blank text finds nothing.
TEST_P(VoucherAccountsTest, EachFieldFindsOnlyTheAccountsOfItsGroups)
{
    using namespace Voucher;
    const QList<FindCase> cases = {
        {KindReceipt, Field::Header, By::Code, "  sbi ", va::kBank},
        {KindReceipt, Field::Header, By::Code, "cash", kCashAccount},
        {KindReceipt, Field::Header, By::Name, "cash account", kCashAccount},
        {KindReceipt, Field::Header, By::Code, "RAMA", 0},
        {KindJournal, Field::Header, By::Code, "cash", 0},
        {KindJournal, Field::Header, By::Code, "rama", va::kRama},
        {KindCreditNote, Field::Header, By::Name, "Mr Gupta", va::kGupta},
        {KindReceipt, Field::HeaderBank, By::Code, "CASH", kCashAccount},
        {KindReceipt, Field::HeaderBank, By::Name, "Cash Account", 0},
        {KindCashDeposit, Field::HeaderBank, By::Name, " state bank", va::kBank},
        {KindCashWithdrawal, Field::HeaderBank, By::Code, "cash", kCashAccount},
        {KindPayment, Field::Line, By::Code, "gupta", 0},
        {KindReceipt, Field::Line, By::Name, "MR GUPTA", 0},
        {KindReceipt, Field::Line, By::Name, "state bank", va::kBank},
        {KindJournal, Field::Line, By::Code, "rent", va::kRent},
        {KindReceipt, Field::LineBank, By::Name, "cash account", 0},
        {KindPayment, Field::Under, By::Name, "mr gupta", va::kGupta},
        {KindDebitNote, Field::Under, By::Name, "mr gupta", va::kGupta},
        {KindJournal, Field::Under, By::Name, "mr gupta", 0},
        {KindCreditNote, Field::Under, By::Name, "mr gupta", 0},
        {KindPayment, Field::Under, By::Code, "gupta", 0},
        {KindJournal, Field::Under, By::Code, "sbi", 0},
        {KindJournal, Field::Under, By::Code, "loan", va::kLoans},
        {KindJournal, Field::Under, By::Name, "LOANS", va::kLoans},
        {KindJournal, Field::Line, By::Code, "far", 0},
        {KindJournal, Field::Line, By::Code, "   ", 0},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(Find(mst(), st().gintNewId, FilterOf(c.docId, c.field, c.by), c.by, QString::fromLatin1(c.text)),
                  c.found)
            << c.docId << " " << int(c.field) << " " << int(c.by) << " '" << c.text << "'";
}

TEST_P(VoucherAccountsTest, ListsHoldTheFieldsAccountsByName)
{
    using namespace Voucher;
    EXPECT_EQ(listNames(KindReceipt, Field::Header), (QStringList{"Cash Account", "STATE BANK"}));
    EXPECT_EQ(listNames(KindReceipt, Field::LineBank), (QStringList{"STATE BANK"}));
    EXPECT_EQ(listNames(KindCashDeposit, Field::HeaderBank), (QStringList{"STATE BANK"}));
    // Here only single members are checked, not the whole list. The personal account is missing
    // from it, although typing its name in this same field finds it.
    const QStringList under = listNames(KindPayment, Field::Under);
    EXPECT_TRUE(under.contains("LOANS"));
    EXPECT_TRUE(under.contains("RENT"));
    for (const char* out : {"Cash Account", "STATE BANK", "MR GUPTA", "FAR AWAY"})
        EXPECT_FALSE(under.contains(QString::fromLatin1(out))) << out;
    const QStringList line = listNames(KindJournal, Field::Line);
    EXPECT_TRUE(line.contains("STATE BANK"));
    EXPECT_FALSE(line.contains("MR GUPTA"));
}

TEST_P(VoucherAccountsTest, ReadGivesCodeNameAndGroupType)
{
    const Account a = Read(mst(), va::kGupta);
    EXPECT_EQ(a.actId, va::kGupta);
    EXPECT_EQ(a.code, "GUPTA");
    EXPECT_EQ(a.name, "MR GUPTA");
    EXPECT_EQ(a.grpId, 41);
    EXPECT_EQ(a.grpType, "PERS");
    // An unknown id gives an account with id 0 and an empty name, so callers can test the id.
    EXPECT_EQ(Read(mst(), 999).actId, 0);
    EXPECT_EQ(Read(mst(), 999).name, "");
}

TEST_P(VoucherAccountsTest, BalanceTextIsTheClosingBalanceOfTheCostCentre)
{
    // Both openings belong to cost centre 1. A negative balance reads as Cr, -250.5 as "250.50
    // Cr", and a positive one as Dr. Zero is written "0.00 Dr", which is what centre 2 and an
    // account without entries give.
    OpBalTestData::addOpBal(st(), 1, 1, va::kRama, -250.5);
    OpBalTestData::addOpBal(st(), 2, 1, va::kRent, 1200);
    const QDate day = st().gdtFrDate;
    EXPECT_EQ(BalanceText(st(), va::kRama, day, 1), "250.50 Cr");
    EXPECT_EQ(BalanceText(st(), va::kRent, day, 1), "1200.00 Dr");
    EXPECT_EQ(BalanceText(st(), va::kRama, day, 2), "0.00 Dr");
    EXPECT_EQ(BalanceText(st(), va::kLoans, day, 1), "0.00 Dr");
}

INSTANTIATE_BOTH_BACKENDS(VoucherAccountsTest);

struct CostCase {
    int docId;
    Field field;
    By by;
    long long costId;
};

// The selected centre is 7 in each case, so a 1 can only come from the rule. Cash deposits and
// withdrawals give 1, and so does a credit note's header; its line and under account give 1 by
// name but 7 by code. The other kinds listed pass the 7 on.
TEST(VoucherAccountsCost, BalancesShowTheSelectedCostCentreOrCentreOne)
{
    using namespace Voucher;
    const QList<CostCase> cases = {
        {KindReceipt, Field::Header, By::Name, 7},
        {KindReceipt, Field::Line, By::Code, 7},
        {KindPayment, Field::Under, By::Name, 7},
        {KindJournal, Field::Line, By::Name, 7},
        {KindDebitNote, Field::Header, By::Code, 7},
        {KindCreditNote, Field::Header, By::Code, 1},
        {KindCreditNote, Field::Header, By::Name, 1},
        {KindCreditNote, Field::Line, By::Name, 1},
        {KindCreditNote, Field::Under, By::Name, 1},
        {KindCreditNote, Field::Line, By::Code, 7},
        {KindCreditNote, Field::Under, By::Code, 7},
        {KindCashDeposit, Field::HeaderBank, By::Code, 1},
        {KindCashWithdrawal, Field::HeaderBank, By::Name, 1},
    };
    for (const CostCase& c : cases)
        EXPECT_EQ(BalanceCostId(c.docId, c.field, c.by, 7), c.costId)
            << c.docId << " " << int(c.field) << " " << int(c.by);
}

}  // namespace

}  // namespace voucheraccountstest
