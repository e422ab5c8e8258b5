// Account groups and accounts: ids from 31, names unique without regard to
// case, the checks in their order, what a save writes and reads back.
#include "masters/AccountData.h"
#include "MastersFixture.h"
#include "MastersTexts.h"
#include "support/TestRows.h"

#include <QSqlQuery>

// Checks how account groups and accounts are numbered, validated, saved, read back and deleted, on
// both back ends. The helpers build a row in memory that passes validation, or also save it; a
// test then changes a field or two and looks at the answer or at the stored columns. A group gets
// its proposed id when it is built and may be moved on by the save, while a new account gets its
// id from SaveAccount. SaveAccount therefore has to run before SaveAccountDetails, which files the
// second row under that id. The expected ids rest on the seeded company, whose groups and accounts
// end below 31.
class AccountDataTest : public CompanyTest {
protected:
    // The id is read from the database when the group is built, not when it is saved. Two groups
    // built before either is saved hold the same id, which the test of a taken id relies on.
    AccountGroup group(const QString& name, const QString& code, const QString& type = QStringLiteral("ASST"))
    {
        AccountGroup g;
        g.ActGrpId = AccountData::NextGroupId(mst());
        g.ActGrpName = name;
        g.ActGrpCode = code;
        g.ActGrpType = type;
        return g;
    }
    // Returns the id from the struct after the save, because SaveGroup may have replaced the
    // proposed one. The check is an EXPECT since a gtest ASSERT cannot stand in a function that
    // returns a value, so after a failed save the caller still gets the proposed id.
    long long addGroup(const QString& name, const QString& code, bool trading = false)
    {
        AccountGroup g = group(name, code);
        EXPECT_TRUE(AccountData::SaveGroup(st(), g, true, trading).ok());
        return g.ActGrpId;
    }
    // Fills what ValidateAccount asks for: both types, a group and a state. A test case can then
    // spoil one field and know which check answers. ActId is left alone for the save to set, and
    // the code may stay empty because empty account codes are not compared.
    Account account(const QString& name, const QString& code = {})
    {
        Account a;
        a.ActName = name;
        a.ActUsrCode1 = code;
        a.ActGrpId = 4;
        a.MType = 4;
        a.MWLL = 1;
        a.GSTStateCode = QStringLiteral("27");
        a.GSTStateName = QStringLiteral("Maharashtra");
        return a;
    }
    // Writes both rows of an account, the one in ActMst and the one in ActDet. The order matters:
    // the first call puts the new id into the local account and the second uses it.
    // ValidateAccount is not run here.
    long long addAccount(const QString& name, const QString& code = {})
    {
        Account a = account(name, code);
        AccountData::SaveAccount(st(), a, true);
        AccountData::SaveAccountDetails(st(), a);
        return a.ActId;
    }
};

TEST_P(AccountDataTest, NewIdsStartAt31AndFollowTheHighest)
{
    EXPECT_EQ(AccountData::NextGroupId(mst()), 31);  // the seeded groups end at 24
    EXPECT_EQ(AccountData::NextAccountId(mst()), 31);
    EXPECT_EQ(addGroup(QStringLiteral("Debtors North"), QStringLiteral("DN")), 31);
    // Leaves the ids 32 to 56 unused. The next group must get 58, the highest plus one, and not
    // the first gap at 32.
    TestAccountGroup(st()).id(57).name(QStringLiteral("X")).code(QStringLiteral("X")).insert();
    EXPECT_EQ(addGroup(QStringLiteral("Debtors South"), QStringLiteral("DS")), 58);
    // Accounts count for themselves: the groups have reached 58 by now, yet the first account is
    // 31.
    EXPECT_EQ(addAccount(QStringLiteral("Apollo")), 31);
    EXPECT_EQ(addAccount(QStringLiteral("Birla")), 32);
}

TEST_P(AccountDataTest, GroupChecksInTheirOrder)
{
    // Saved with an empty code on purpose. For groups an empty code counts as a value, so a second
    // group without one is refused, unlike accounts.
    addGroup(QStringLiteral("Debtors North"), QString());
    // The first case lacks both name and type and expects the name message, which fixes the order
    // of those two checks. A code already taken is reported on the Name field, so a window
    // following the field goes to the name and not to the code.
    struct Case {
        const char* name;
        QString grpName, code, type;
        QString text;
        AccountData::Field field;
    } cases[] = {
        {"empty name", QString(), QStringLiteral("A"), QString(), Shown::AccountData::MsgGroupName,
         AccountData::Field::Name},
        {"name in other case", QStringLiteral("DEBTORS north"), QStringLiteral("A"), QStringLiteral("ASST"),
         Shown::AccountData::MsgGroupNameExists, AccountData::Field::Name},
        {"second empty code", QStringLiteral("Others"), QString(), QStringLiteral("ASST"),
         Shown::AccountData::MsgGroupCodeExists, AccountData::Field::Name},
        {"seeded code in small letters", QStringLiteral("Others"), QStringLiteral("sd"), QStringLiteral("ASST"),
         Shown::AccountData::MsgGroupCodeExists, AccountData::Field::Name},
        {"no type", QStringLiteral("Others"), QStringLiteral("OT"), QString(), Shown::AccountData::MsgGroupType,
         AccountData::Field::Type},
        {"blank name is a name", QStringLiteral(" "), QStringLiteral("OT"), QStringLiteral("ASST"), QString(),
         AccountData::Field::None},
    };
    for (const Case& c : cases) {
        AccountGroup g = group(c.grpName, c.code, c.type);
        const AccountData::Check r = AccountData::ValidateGroup(mst(), st().gintNewId, g);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.field, c.field) << c.name;
    }
    // The table compares text and field only, so the title is looked at here. Name and code are
    // free, which leaves the missing type as the one thing to refuse.
    const AccountData::Check type =
        AccountData::ValidateGroup(mst(), st().gintNewId, group(QStringLiteral("O"), QStringLiteral("O"), QString()));
    EXPECT_EQ(type.title, QStringLiteral("validation message"));
    // Its own unchanged name and code pass.
    std::optional<AccountGroup> own = AccountData::LoadGroup(mst(), 4);
    ASSERT_TRUE(own);
    // With a type set, the result turns on the name and code alone. They match the stored row with
    // the same id 4, and that row must not count as a clash.
    own->ActGrpType = QStringLiteral("ASST");
    EXPECT_TRUE(AccountData::ValidateGroup(mst(), st().gintNewId, *own).ok());
}

TEST_P(AccountDataTest, TradingTickReplacesOnlyTheFirstFlag)
{
    // The extension text holds more than the trading flag. A save that wrote just the flag would
    // lose XYZ, so the tick has to turn 0XYZ into 1XYZ and back again.
    TestAccountGroup(st())
        .id(40)
        .name(QStringLiteral("Stock Group"))
        .type(QStringLiteral("ASST"))
        .code(QStringLiteral("SG"))
        .ext(QStringLiteral("0XYZ"))
        .insert();
    AccountGroup g = *AccountData::LoadGroup(mst(), 40);
    // The third argument tells a new row (true) from an edit (false), the fourth is the trading
    // tick.
    ASSERT_TRUE(AccountData::SaveGroup(st(), g, false, true).ok());
    EXPECT_EQ(AccountData::LoadGroup(mst(), 40)->ActGrpExt, QStringLiteral("1XYZ"));
    ASSERT_TRUE(AccountData::SaveGroup(st(), g, false, false).ok());
    EXPECT_EQ(AccountData::LoadGroup(mst(), 40)->ActGrpExt, QStringLiteral("0XYZ"));
    // A new group has no older text to keep, so its extension is the flag alone.
    const long long fresh = addGroup(QStringLiteral("New Trading"), QStringLiteral("NT"), true);
    EXPECT_EQ(AccountData::LoadGroup(mst(), fresh)->ActGrpExt, QStringLiteral("1"));
}

TEST_P(AccountDataTest, AGroupIdTakenMeanwhileMovesOn)
{
    AccountGroup g = group(QStringLiteral("Branch Debtors"), QStringLiteral("BD"));
    // The test means something only if this group was given 31 before the other desk saves;
    // otherwise there would be no id to clash over.
    ASSERT_EQ(g.ActGrpId, 31);
    // Another workstation saves group 31 first.
    addGroup(QStringLiteral("Other Desk"), QStringLiteral("OD"));
    ASSERT_TRUE(AccountData::SaveGroup(st(), g, true, false).ok());
    // The save writes the id it really used back into the caller's struct: 31 was taken, so 32.
    // Callers must read the id after the save, not before.
    EXPECT_EQ(g.ActGrpId, 32);
    EXPECT_EQ(AccountData::LoadGroup(mst(), 32)->ActGrpName, QStringLiteral("Branch Debtors"));
    // ... and when the other desk took the same name, nothing is written.
    AccountGroup same = group(QStringLiteral("BRANCH debtors"), QStringLiteral("B2"));
    // By now group() proposes 33. Setting 31 again plays a window that was opened before both
    // other saves.
    same.ActGrpId = 31;
    // The name is compared again inside the save, without regard to case, and a clash comes back
    // as a Check rather than as an exception. The caller has to look at the result.
    const AccountData::Check c = AccountData::SaveGroup(st(), same, true, false);
    EXPECT_EQ(c.text, Shown::AccountData::MsgGroupNameExists);
    // Two rows above 30 are Other Desk and Branch Debtors; the seeded groups end at 24 and do not
    // count.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM ActGrpMst WHERE ActGrpId > 30")).toInt(), 2);
}

TEST_P(AccountDataTest, GroupsWithAccountsAndTheirRemoval)
{
    const long long g = addGroup(QStringLiteral("Empty"), QStringLiteral("E"));
    EXPECT_TRUE(AccountData::GroupHasAccounts(mst(), 4) == false);
    // The new party lands in group 4, which had no account until now, so the answer for that group
    // changes while the empty group stays empty.
    MastersData::addParty(st(), QStringLiteral("Apollo"));
    EXPECT_TRUE(AccountData::GroupHasAccounts(mst(), 4));
    EXPECT_FALSE(AccountData::GroupHasAccounts(mst(), g));
    // The result tells whether a row was there to delete: true the first time, false when the same
    // id is deleted again.
    EXPECT_TRUE(AccountData::DeleteGroup(mst(), g));
    EXPECT_FALSE(AccountData::DeleteGroup(mst(), g));  // someone else got there first
    EXPECT_FALSE(AccountData::LoadGroup(mst(), g));
}

TEST_P(AccountDataTest, AccountChecksInTheirOrder)
{
    // The saved account the clash cases run into, by name and by code. It gets id 31, which the
    // last check of this test loads.
    addAccount(QStringLiteral("APOLLO MEDICALS"), QStringLiteral("AP1"));
    // Each case starts from a fresh valid account that clashes with nothing, applies its change
    // and validates without saving. The cases therefore do not affect one another.
    const auto with = [this](std::function<void(Account&)> f) {
        Account a = account(QStringLiteral("NEW PARTY"), QStringLiteral("NP"));
        f(a);
        return AccountData::ValidateAccount(mst(), st().gintNewId, a);
    };
    // The first three cases have more than one fault, and the expected message shows which check
    // comes first: customer type, then account type, then name, then group. A name of blanks alone
    // is refused here, though a group may have one. The lengths are tried on both sides of the
    // name's limit, 200 passing and 201 not.
    struct Case {
        const char* name;
        std::function<void(Account&)> change;
        QString text;
        AccountData::Field field;
    } cases[] = {
        {"nothing chosen: customer type first", [](Account& a) { a = Account(); }, Shown::AccountData::MsgCustomerType,
         AccountData::Field::CustomerType},
        {"no type",
         [](Account& a) {
             a.MType = 0;
             a.ActName.clear();
         },
         Shown::AccountData::MsgAccountType, AccountData::Field::Type},
        {"blank name",
         [](Account& a) {
             a.ActName = QStringLiteral("   ");
             a.ActGrpId = 0;
         },
         Shown::AccountData::MsgAccountName, AccountData::Field::Name},
        {"no group", [](Account& a) { a.ActGrpId = 0; }, Shown::AccountData::MsgAccountGroup,
         AccountData::Field::Group},
        {"name in small letters", [](Account& a) { a.ActName = QStringLiteral("apollo medicals"); },
         Shown::AccountData::MsgAccountNameExists, AccountData::Field::Name},
        {"name with a trailing blank is another name",
         [](Account& a) { a.ActName = QStringLiteral("APOLLO MEDICALS "); }, QString(), AccountData::Field::None},
        {"code in small letters", [](Account& a) { a.ActUsrCode1 = QStringLiteral("ap1"); },
         Shown::AccountData::MsgAccountCodeExists, AccountData::Field::Code},
        {"no state",
         [](Account& a) {
             a.GSTStateCode.clear();
             a.GSTStateName.clear();
         },
         Shown::AccountData::MsgAccountState, AccountData::Field::State},
        {"empty codes are never compared", [](Account& a) { a.ActUsrCode1.clear(); }, QString(),
         AccountData::Field::None},
        {"name longer than its column", [](Account& a) { a.ActName = QString(201, QLatin1Char('N')); },
         QStringLiteral("The account name may have at most 200 characters; it has 201."), AccountData::Field::Name},
        {"name of 200 characters", [](Account& a) { a.ActName = QString(200, QLatin1Char('N')); }, QString(),
         AccountData::Field::None},
        {"code longer than its column", [](Account& a) { a.ActUsrCode1 = QStringLiteral("ABCDEFGHIJKLMNOP"); },
         QStringLiteral("The account code may have at most 15 characters; it has 16."), AccountData::Field::Code},
    };
    for (const Case& c : cases) {
        const AccountData::Check r = with(c.change);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.field, c.field) << c.name;
    }
    addAccount(QStringLiteral("SECOND"));  // a second empty code is fine
    // Saving an account under its own name and code passes.
    Account own = *AccountData::LoadAccount(mst(), 31);
    // The loaded account carries its id, so its own row is left out when name and code are
    // compared.
    EXPECT_TRUE(AccountData::ValidateAccount(mst(), st().gintNewId, own).ok());
}

TEST_P(AccountDataTest, TheWritersRefuseTextsLongerThanTheirColumnsOnBothBackEnds)
{
    // Counted before the attempts, to show at the end that neither refused save left a row behind.
    const long long accounts = mst().value(QStringLiteral("SELECT count(*) FROM ActMst")).toLongLong();
    const long long groups = mst().value(QStringLiteral("SELECT count(*) FROM ActGrpMst")).toLongLong();
    Account a = account(QString(601, QLatin1Char('A')));
    try {
        AccountData::SaveAccount(st(), a, true);
        // Reached only when the save did not throw; without this line a save that accepted the
        // long name would pass unnoticed.
        ADD_FAILURE() << "a name of 601 characters was saved";
    } catch (const DbError& e) {
        // The writer gives the same message whichever back end is in use, so the limit does not
        // depend on how a database treats a text that is too long.
        EXPECT_EQ(e.description(), QStringLiteral("The account name may have at most 200 characters; it has 601."));
        EXPECT_EQ(e.step(), QStringLiteral("Saving"));
    }
    AccountGroup g = group(QString(51, QLatin1Char('G')), QStringLiteral("G51"));
    EXPECT_EQ(AccountData::ValidateGroup(mst(), st().gintNewId, g).text,
              QStringLiteral("The group name may have at most 50 characters; it has 51."));
    try {
        // A name too long makes SaveGroup throw, while a name already taken comes back as a Check.
        // A caller has to handle both.
        AccountData::SaveGroup(st(), g, true, false);
        ADD_FAILURE() << "a group name of 51 characters was saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("The group name may have at most 50 characters; it has 51."));
    }
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM ActMst")).toLongLong(), accounts);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM ActGrpMst")).toLongLong(), groups);
}

TEST_P(AccountDataTest, SaveWritesBothRowsAsTheWindowHoldsThem)
{
    Account a = account(QStringLiteral("apollo medicals"), QStringLiteral("AP1"));
    a.LBTParty = 1;
    // Unlike the name, an address line that is too long is cut without a message: of 60 characters
    // 50 are stored.
    a.MAdd1 = QString(60, QLatin1Char('a'));
    a.MCity = QStringLiteral("Pune");
    // Twenty digits, of which the first 15 are stored.
    a.MMobile = QStringLiteral("98220123456789012345");
    // One box feeds two columns. The first 20 characters go to ECCNo, and the remaining six,
    // DL1234, go to DLNo with a blank added.
    a.EccBox = QStringLiteral("ECC45678901234567890DL1234");  // 26 characters
    a.ContPer[0] = QStringLiteral("Ram");
    // The array counts from 0 and the columns from 1, so Ext[5] is stored in Ext6.
    a.Ext[5] = QStringLiteral("27AAACA1234A1Z5");
    a.MType = 5;
    a.MWLL = 3;
    // Set before the save because LocId is taken from the application state, not from the account.
    st().gintLocId = 2;
    AccountData::SaveAccount(st(), a, true);
    AccountData::SaveAccountDetails(st(), a);
    ASSERT_EQ(a.ActId, 31);

    QSqlQuery m = mst().exec(QStringLiteral("SELECT ActName, ActUsrCode1, ActGrpId, LBTParty, GSTStateCode, "
                                            "GSTStateName, "
                                            "NewId, OldId, LocId, MOut, EDT FROM ActMst WHERE ActId = 31"));
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toString(), QStringLiteral("APOLLO MEDICALS"));
    EXPECT_EQ(m.value(1).toString(), QStringLiteral("AP1"));
    EXPECT_EQ(m.value(2).toInt(), 4);
    EXPECT_EQ(m.value(3).toInt(), 1);
    EXPECT_EQ(m.value(4).toString(), QStringLiteral("27"));
    EXPECT_EQ(m.value(5).toString(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(m.value(6).toInt(), st().gintNewId);
    EXPECT_EQ(m.value(7).toInt(), st().gintOldId);
    EXPECT_EQ(m.value(8).toInt(), 2);
    EXPECT_EQ(m.value(9).toInt(), 0);
    EXPECT_EQ(toDate(m.value(10)), QDate::currentDate());

    QSqlQuery d = mst().exec(QStringLiteral("SELECT MName, MSirName, MAdd1, MMobile, ECCNo, DLNo, "
                                            "ContPer1, ContPer2, Ext6, "
                                            "MType, MWLL, AreaId, MFax FROM ActDet WHERE ActId = 31"));
    ASSERT_TRUE(d.next());
    EXPECT_EQ(d.value(0).toString(), QStringLiteral("APOLLO MEDICALS"));
    // The account name is written to both name columns of the detail row, in capitals as in
    // ActMst.
    EXPECT_EQ(d.value(1).toString(), QStringLiteral("APOLLO MEDICALS"));
    EXPECT_EQ(d.value(2).toString(), QString(50, QLatin1Char('a')));
    EXPECT_EQ(d.value(3).toString(), QStringLiteral("982201234567890"));
    EXPECT_EQ(d.value(4).toString(), QStringLiteral("ECC45678901234567890"));
    EXPECT_EQ(d.value(5).toString(), QStringLiteral("DL1234 "));
    EXPECT_EQ(d.value(6).toString(), QStringLiteral("Ram "));
    // The writer adds a blank to a contact even when it is empty, so an unused contact is stored
    // as one blank. Code that tests these columns for emptiness has to allow for it.
    EXPECT_EQ(d.value(7).toString(), QStringLiteral(" "));
    EXPECT_EQ(d.value(8).toString(), QStringLiteral("27AAACA1234A1Z5 "));
    EXPECT_EQ(d.value(9).toString(), QStringLiteral("5"));
    EXPECT_EQ(d.value(10).toString(), QStringLiteral("3"));
    EXPECT_EQ(d.value(11).toInt(), 0);
    EXPECT_EQ(d.value(12).toString(), QStringLiteral(""));
    // Neither of the two saves touches this counter. Whoever saves must call MarkMastersChanged as
    // well, which takes it from 0 to 1.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT PrdUpd1 FROM PrdUpd")).toInt(), 0);
    AccountData::MarkMastersChanged(mst());
    EXPECT_EQ(mst().value(QStringLiteral("SELECT PrdUpd1 FROM PrdUpd")).toInt(), 1);

    // Read back: the ECC box joins its two columns, with the stored blank.
    const std::optional<Account> back = AccountData::LoadAccount(mst(), 31);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasDetail);
    EXPECT_EQ(back->EccBox, QStringLiteral("ECC45678901234567890DL1234 "));
    EXPECT_EQ(back->MType, 5);
    EXPECT_EQ(back->MWLL, 3);
    // Loading does not trim: the blank added by the save comes back with the text, so a loaded
    // account is not equal to the one that was saved.
    EXPECT_EQ(back->ContPer[0], QStringLiteral("Ram "));
}

TEST_P(AccountDataTest, TheGstinIsKeptInCapitals)
{
    Account a = account(QStringLiteral("Small Letters Pharma"), QStringLiteral("SL1"));
    // The blanks typed around the number are removed and the letters raised; the single blank
    // expected at the end is the one the writer adds.
    a.Ext[5] = QStringLiteral(" 27aaaca1234a1z5 ");
    AccountData::SaveAccount(st(), a, true);
    AccountData::SaveAccountDetails(st(), a);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT Ext6 FROM ActDet WHERE ActId = ?"), {a.ActId}).toString(),
              QStringLiteral("27AAACA1234A1Z5 "));
}

TEST_P(AccountDataTest, EditKeepsTheIdAndADeletedAccountLeavesItsDetails)
{
    const long long id = addAccount(QStringLiteral("APOLLO"));
    Account a = *AccountData::LoadAccount(mst(), id);
    a.ActName = QStringLiteral("Apollo Pharmacy");
    a.MCity = QStringLiteral("Nashik");
    // With false the existing row is updated. The count below stays at one, and the name is raised
    // to capitals on an edit too.
    AccountData::SaveAccount(st(), a, false);
    AccountData::SaveAccountDetails(st(), a);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM ActMst WHERE ActId > 30")).toInt(), 1);
    EXPECT_EQ(AccountData::AccountName(mst(), id), QStringLiteral("APOLLO PHARMACY"));
    EXPECT_EQ(AccountData::LoadAccount(mst(), id)->MCity, QStringLiteral("Nashik"));

    AccountData::DeleteAccount(mst(), id);
    EXPECT_FALSE(AccountData::LoadAccount(mst(), id));
    // Deleting removes the ActMst row and leaves the one in ActDet, so a detail row can exist
    // without its account.
    EXPECT_TRUE(mst().exists(QStringLiteral("SELECT 1 FROM ActDet WHERE ActId = ?"), {id}));
    // The next account takes the freed id and its first save rewrites the old
    // details.
    Account b = account(QStringLiteral("BIRLA"));
    b.MCity = QStringLiteral("Thane");
    AccountData::SaveAccount(st(), b, true);
    AccountData::SaveAccountDetails(st(), b);
    // With the highest account gone, the highest plus one is the old id again.
    EXPECT_EQ(b.ActId, id);
    // One row means the save replaced the details left behind. Adding a second row would leave two
    // sets of details under one id.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM ActDet WHERE ActId = ?"), {id}).toInt(), 1);
    EXPECT_EQ(AccountData::LoadAccount(mst(), id)->MCity, QStringLiteral("Thane"));

    a.ActId = 999;  // gone meanwhile
    // An edit that finds no row to update throws, so the user's changes are not lost without a
    // word.
    EXPECT_THROW(AccountData::SaveAccount(st(), a, false), DbError);
}

TEST_P(AccountDataTest, AccountListsForTheOtherWindows)
{
    const long long bank = addGroup(QStringLiteral("Banks"), QStringLiteral("BK"));
    // addGroup saves the type ASST and takes no other, so the type is set directly in the table.
    mst().execute(QStringLiteral("UPDATE ActGrpMst SET ActGrpType = 'BANK' WHERE ActGrpId = ?"), {bank});
    const long long party = addAccount(QStringLiteral("ZEN MEDICALS"));
    Account sbi = account(QStringLiteral("SBI"));
    sbi.ActGrpId = bank;
    // Saved without a detail row on purpose or not, the account must still appear in the list of
    // banks below, which therefore cannot depend on ActDet.
    AccountData::SaveAccount(st(), sbi, true);

    const QList<AccountRow> banks = AccountData::Accounts(mst(), st().gintNewId, {QStringLiteral("BANK")});
    ASSERT_EQ(banks.size(), 1);
    EXPECT_EQ(banks[0].id, sbi.ActId);
    EXPECT_EQ(banks[0].grpType, QStringLiteral("BANK"));
    const QList<AccountRow> parties =
        AccountData::Accounts(mst(), st().gintNewId, {QStringLiteral("PRTY"), QStringLiteral("CUST")});
    // ZEN MEDICALS is in group 4, whose type is PRTY. A size of one also shows that no seeded
    // account belongs to either type.
    ASSERT_EQ(parties.size(), 1);
    EXPECT_EQ(parties[0].id, party);
    EXPECT_EQ(AccountData::AccountGroupType(mst(), party), QStringLiteral("PRTY"));

    // Profit & Loss (25) lies outside every group: left out of the search list.
    QList<long long> ids;
    for (const AccountRow& r : AccountData::SearchList(mst(), st().gintNewId))
        ids << r.id;
    EXPECT_FALSE(ids.contains(25));
    EXPECT_TRUE(ids.contains(1));
    EXPECT_TRUE(ids.contains(party));
    QList<long long> all;
    // An empty list of types means no choice by type, and with the last argument true the list
    // also takes in account 25, which has no group.
    for (const AccountRow& r : AccountData::Accounts(mst(), st().gintNewId, {}, true))
        all << r.id;
    EXPECT_TRUE(all.contains(25));
    // The states come from the gcnDatSet database, not from the masters. QList::value gives a
    // default entry when the list is empty, so an empty list fails the check instead of reading
    // past the end.
    EXPECT_EQ(AccountData::GSTStates(*st().gcnDatSet).value(0).caption.isEmpty(), false);
}

// TEST_P only describes the tests; this line supplies the back ends as parameters, and each test
// runs once for each of them.
INSTANTIATE_BOTH_BACKENDS(AccountDataTest);
