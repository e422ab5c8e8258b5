// The account window driven by keys: states, the checks in their order,
// saving with the detail row, the password before Edit and Delete, the
// delete refusals, the search and the quick add of the entry windows.
#include "masters/ui/frmActMst.h"
#include "support/TestRows.h"
#include "MastersFixture.h"
#include "core/Databases.h"
#include "core/KVChkRgt.h"
#include "masters/AccountData.h"
#include "masters/AccountInUse.h"
#include "masters/ui/frmSrchAct.h"
#include "masters/ui/mdlAddNew.h"
#include "MastersTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <optional>

// Drives the account window through entry, editing, deletion, search and closing, and compares
// focus, buttons(), recorded boxes and stored rows. Edit and Delete ask for a password, so SetUp
// replaces the prompt with one that answers from typedPassword, and a test changes that field to
// play a wrong entry. An account is spread over ActMst and a detail row in ActDet that may be
// missing, and several tests turn on that difference. The prompt outlives the fixture, so TearDown
// must put the former one back.
class frmActMstTest : public CommandWindowTest<frmActMst> {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        // Matches the initial value of typedPassword, so tests that are not about the password
        // pass the prompt without further setup.
        KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
        // The lambda reads typedPassword each time it is asked, so a change made later in a test
        // takes effect at the next prompt.
        previousPrompt = KVChkRgt::SetEditPasswordPrompt([this] { return std::optional<QString>(typedPassword); });
        // The area that the tests choose by its name, Kothrud, and find again as AreaId 5.
        TestArea(st()).id(5).code(QStringLiteral("K")).name(QStringLiteral("Kothrud")).insert();
        openWindow();
    }
    // The window goes first, while the prompt it may use is still in place. The prompt holds a
    // pointer to this fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override
    {
        win.reset();
        KVChkRgt::SetEditPasswordPrompt(previousPrompt);
        CommandWindowTest::TearDown();
    }
    // findText gives -1 for an unknown name, which would only clear the list, so the index is
    // checked afterwards. A failed ASSERT leaves this helper but not the test that called it.
    void chooseState(const QString& name)
    {
        win->cmbState->setCurrentIndex(win->cmbState->findText(name));
        ASSERT_GE(win->cmbState->currentIndex(), 0);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    QString typedPassword = QStringLiteral("pass");
    KVChkRgt::PasswordPrompt previousPrompt;
};

// Enters an account field by field, has it refused once for the missing state, saves it, then
// loads it again to compare what is stored with what is shown.
TEST_P(frmActMstTest, IdleThenNewTypedByKeysIsSavedAs31)
{
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Account Master"));
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    EXPECT_FALSE(win->txtActName->isEnabled());
    EXPECT_FALSE(win->TxtAdd1->isEnabled());
    EXPECT_FALSE(win->cmbState->isEnabled());
    EXPECT_EQ(win->CboMType->currentText(), QStringLiteral("None"));
    EXPECT_EQ(win->cboActType->currentText(), QStringLiteral("Super Stockist"));
    EXPECT_EQ(win->cmbArea->currentText(), QStringLiteral("<Select>"));
    EXPECT_EQ(win->cmbGrp->currentIndex(), -1);
    EXPECT_EQ(win->cmbState->currentIndex(), -1);
    EXPECT_EQ(win->SSTab1->tabText(0), QStringLiteral("&Address"));

    QTest::keyClick(win.get(), Qt::Key_F8);
    EXPECT_EQ(buttons(), QStringLiteral("0000111"));
    EXPECT_TRUE(win->TxtAdd1->isEnabled());
    EXPECT_TRUE(win->CboMType->isEnabled());
    ASSERT_EQ(focus(), win->txtActName);
    // The name box turns letters into capitals and drops the apostrophe, so "apollo's medicals"
    // becomes "APOLLOS MEDICALS".
    QTest::keyClicks(focus(), QStringLiteral("apollo's medicals"));
    EXPECT_EQ(win->txtActName->text(), QStringLiteral("APOLLOS MEDICALS"));
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_EQ(focus(), win->txtActCode);
    // The code loses its apostrophe too but keeps its small letters: it is stored as "ap1".
    QTest::keyClicks(focus(), QStringLiteral("ap'1"));
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_EQ(focus(), win->cmbGrp);
    win->cmbGrp->setCurrentIndex(win->cmbGrp->findText(QStringLiteral("Sundry Debtors")));
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_EQ(focus(), win->CboMType);
    QTest::keyClicks(focus(), QStringLiteral("m"));  // typing is dropped here
    EXPECT_EQ(win->CboMType->currentText(), QStringLiteral("None"));
    // One Down leads from None to Manufacturer, which is stored as MType 1.
    QTest::keyClick(focus(), Qt::Key_Down);
    EXPECT_EQ(win->CboMType->currentText(), QStringLiteral("Manufacturer"));
    QTest::keyClick(focus(), Qt::Key_Return);
    QTest::keyClick(focus(),
                    Qt::Key_Return);  // customer type stays Super Stockist
    ASSERT_EQ(focus(), win->chkLBT);
    QTest::keyClick(focus(), Qt::Key_Space);
    // Tab leads from the last box of the upper part to the first address field.
    QTest::keyClick(focus(), Qt::Key_Tab);
    ASSERT_EQ(focus(), win->TxtAdd1);
    QTest::keyClicks(focus(), QStringLiteral("12, Station Road"));
    // Everything the save demands is filled in except the state, so that is the one refusal. The
    // entry stays open and is completed below.
    QTest::keyClick(win.get(), Qt::Key_F6);
    ASSERT_EQ(rec.texts(), QStringList{Shown::AccountData::MsgAccountState});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(focus(), win->cmbState);
    chooseState(QStringLiteral("Maharashtra"));
    // One box feeds two columns. The first 20 characters, up to the last 0, stay in the first, and
    // the remaining "DL1234" goes to DLNo, where it is stored with a blank behind it.
    win->TxtEccNo->setText(QStringLiteral("ECC45678901234567890DL1234"));
    win->txtCP1->setText(QStringLiteral("Ram"));
    win->cmbArea->setCurrentIndex(win->cmbArea->findText(QStringLiteral("Kothrud")));
    QTest::keyClick(win.get(), Qt::Key_F6);

    // Still the refusal from the first attempt; the second save raised no box.
    EXPECT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    EXPECT_EQ(focus(), win->cmdNew);
    EXPECT_TRUE(win->txtActName->text().isEmpty());
    const std::optional<Account> a = AccountData::LoadAccount(*st().gcnMst, 31);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ActName, QStringLiteral("APOLLOS MEDICALS"));
    EXPECT_EQ(a->ActUsrCode1, QStringLiteral("ap1"));
    EXPECT_EQ(a->ActGrpId, 4);
    EXPECT_EQ(a->LBTParty, 1);
    // Only the name Maharashtra was chosen; its code 27 is filled in by the save.
    EXPECT_EQ(a->GSTStateCode, QStringLiteral("27"));
    EXPECT_EQ(a->MType, 1);
    EXPECT_EQ(a->MWLL, 1);
    EXPECT_EQ(a->AreaId, 5);
    EXPECT_EQ(a->MAdd1, QStringLiteral("12, Station Road"));
    // Like DLNo, the contact name is stored with a blank behind it.
    EXPECT_EQ(a->ContPer[0], QStringLiteral("Ram "));
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT DLNo FROM ActDet WHERE ActId = 31")).toString(),
              QStringLiteral("DL1234 "));
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT PrdUpd1 FROM PrdUpd")).toInt(), 1);

    // Shown again: the ECC box holds both columns with the stored blank.
    pick(31);
    EXPECT_EQ(buttons(), QStringLiteral("0111011"));
    EXPECT_FALSE(win->txtActName->isEnabled());
    // The two columns are joined again for display, so the blank stored after DL1234 shows up at
    // the end of the text.
    EXPECT_EQ(win->TxtEccNo->text(), QStringLiteral("ECC45678901234567890DL1234 "));
    EXPECT_EQ(win->cmbArea->currentText(), QStringLiteral("Kothrud"));
    EXPECT_EQ(win->cmbState->currentText(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(win->CboMType->currentText(), QStringLiteral("Manufacturer"));
    EXPECT_TRUE(win->chkLBT->isChecked());
}

// A shown account without an area shows "<Select>" as a new one does, and
// keeps no area when saved again.
TEST_P(frmActMstTest, AnAccountWithoutAnAreaShowsSelectAsANewOneDoes)
{
    // An areaId of 0 and an empty one are different cases: the first has a detail row that names
    // no area, the second has no detail row at all.
    struct Case {
        const char* name;
        std::optional<long long> areaId;  // none: no detail row
        const char* shown;
    };
    const Case cases[] = {
        {"detail row without an area", 0, "<Select>"},
        {"an area since deleted", 99, "<Select>"},
        {"no detail row", std::nullopt, "<Select>"},
        {"its area", 5, "Kothrud"},
    };
    long long withoutArea = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name in capitals serves as the account name, which keeps the names distinct.
        // The state is set because the save at the end would be refused without one.
        const long long id = TestAccount(st())
                                 .asEntered()
                                 .name(QString::fromLatin1(c.name).toUpper())
                                 .grpId(4)
                                 .set(QStringLiteral("GSTStateName"), QStringLiteral("Goa"))
                                 .insert();
        if (c.areaId)
            TestAccountDetail(st())
                .actId(id)
                .wholesaleRetail(1)
                .set(QStringLiteral("MType"), 4)
                .set(QStringLiteral("AreaId"), *c.areaId)
                .insert();
        pick(id);
        // Makes sure this account was really loaded; otherwise the area could be left over from
        // the one before.
        ASSERT_EQ(win->lblId->text(), QString::number(id));
        EXPECT_EQ(win->cmbArea->currentText(), QString::fromLatin1(c.shown));
        // An empty optional does not equal 0, so this keeps the id of the first case only and not
        // that of the case without a detail row.
        if (c.areaId == 0)
            withoutArea = id;
    }
    // Saved again by keys, the account keeps no area.
    pick(withoutArea);
    QTest::keyClick(win.get(), Qt::Key_F2);
    ASSERT_EQ(buttons(), QStringLiteral("0000111"));
    QTest::keyClick(win.get(), Qt::Key_F6);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    // toLongLong gives 0 for a NULL as well, so either form of "no area" passes.
    EXPECT_EQ(
        st().gcnMst->value(QStringLiteral("SELECT AreaId FROM ActDet WHERE ActId = ?"), {withoutArea}).toLongLong(), 0);
}

TEST_P(frmActMstTest, TheGstinIsTypedInCapitals)
{
    QTest::keyClick(win.get(), Qt::Key_F8);
    ASSERT_TRUE(win->txtEXT6->isEnabled());
    win->txtEXT6->setFocus();
    // Sent as single keys, since the change to capitals is expected during typing.
    QTest::keyClicks(win->txtEXT6, QStringLiteral("27aaapc5678k1zi"));
    EXPECT_EQ(win->txtEXT6->text(), QStringLiteral("27AAAPC5678K1ZI"));
}

// The steps build on each other: each one repairs what the step before reported and leaves the
// next fault in place. They cannot be reordered or run alone.
TEST_P(frmActMstTest, ChecksComeInTheirOrder)
{
    MastersData::addParty(st(), QStringLiteral("APOLLO"));
    // Gives the existing party a code, so that "ap1" in a later step collides with it in other
    // letters.
    st().gcnMst->execute(QStringLiteral("UPDATE ActMst SET ActUsrCode1 = 'AP1' WHERE ActId = 31"));
    QTest::keyClick(win.get(), Qt::Key_F8);
    // Several faults are often present at once, and the expected text tells which check comes
    // first. In the step "no group" the name "apollo" is already taken, but the missing group is
    // reported.
    struct Step {
        const char* name;
        std::function<void()> change;
        QString text;
        QWidget* focus;
    } steps[] = {
        {"no customer type", [this] { win->cboActType->setCurrentIndex(-1); }, Shown::AccountData::MsgCustomerType,
         win->cboActType},
        {"no type",
         [this] {
             // Repairs the previous step's missing customer type; without this line the same box
             // would come again.
             win->cboActType->setCurrentIndex(2);
             win->CboMType->setCurrentIndex(-1);
         },
         Shown::AccountData::MsgAccountType, win->CboMType},
        {"blank name",
         [this] {
             win->CboMType->setCurrentIndex(0);
             win->txtActName->setText(QStringLiteral("   "));
         },
         Shown::AccountData::MsgAccountName, win->txtActName},
        {"no group", [this] { win->txtActName->setText(QStringLiteral("apollo")); },
         Shown::AccountData::MsgAccountGroup, win->cmbGrp},
        {"name taken in other letters", [this] { win->cmbGrp->setCurrentIndex(0); },
         Shown::AccountData::MsgAccountNameExists, win->txtActName},
        {"code taken",
         [this] {
             win->txtActName->setText(QStringLiteral("NEW ONE"));
             win->txtActCode->setText(QStringLiteral("ap1"));
         },
         Shown::AccountData::MsgAccountCodeExists, win->txtActCode},
        {"no state", [this] { win->txtActCode->clear(); }, Shown::AccountData::MsgAccountState, win->cmbState},
    };
    for (const Step& s : steps) {
        rec.clear();
        s.change();
        QTest::keyClick(win.get(), Qt::Key_F6);
        // One text exactly: the save stops at the first failed check and does not collect the
        // rest.
        EXPECT_EQ(rec.texts(), QStringList{s.text}) << s.name;
        EXPECT_EQ(focus(), s.focus) << s.name;
        EXPECT_EQ(buttons(), QStringLiteral("0000111")) << s.name;
    }
    // Account 31 is the party added at the start, so a new row would have a higher id.
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM ActMst WHERE ActId > 31")).toInt(), 0);
}

// A wrong password leaves the account on display and locked. With the right one, even a built-in
// account can be changed, and its save goes through the same checks as a new one.
TEST_P(frmActMstTest, EditAsksThePasswordAndAReservedAccountCanBeSaved)
{
    pick(26);  // Rounding
    typedPassword = QStringLiteral("wrong");
    QTest::keyClick(win.get(), Qt::Key_F2);
    EXPECT_EQ(rec.texts(), QStringList{Shown::KVChkRgt::MsgWrongEditPass});
    EXPECT_EQ(buttons(), QStringLiteral("0111011"));
    EXPECT_FALSE(win->txtActName->isEnabled());

    rec.clear();
    typedPassword = QStringLiteral("pass");
    QTest::keyClick(win.get(), Qt::Key_F2);
    EXPECT_EQ(buttons(), QStringLiteral("0000111"));
    EXPECT_TRUE(win->txtActName->isEnabled());
    EXPECT_EQ(focus(), win->txtActName);
    // Without a detail row: no customer type and no state until chosen.
    QTest::keyClick(win.get(), Qt::Key_F6);
    EXPECT_EQ(rec.texts(), QStringList{Shown::AccountData::MsgCustomerType});
    // Clears the first refusal so that the save gets as far as the state check.
    win->cboActType->setCurrentIndex(0);
    rec.clear();
    QTest::keyClick(win.get(), Qt::Key_F6);
    EXPECT_EQ(rec.texts(), QStringList{Shown::AccountData::MsgAccountState});
    chooseState(QStringLiteral("Goa"));
    rec.clear();
    QTest::keyClick(win.get(), Qt::Key_F6);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The account was loaded as Rounding and its name was not retyped; saving alone puts it in
    // capitals.
    EXPECT_EQ(AccountData::AccountName(*st().gcnMst, 26), QStringLiteral("ROUNDING"));
    // The account had no detail row before; the save creates one.
    EXPECT_TRUE(AccountData::LoadAccount(*st().gcnMst, 26)->hasDetail);
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM ActMst WHERE ActId > 30")).toInt(), 0);
}

// Deletion passes the password, the reserved check, the search for use in every year and the
// question. Each case stops at a different one, and the last goes through.
TEST_P(frmActMstTest, DeleteRefusesReservedAndUsedAccounts)
{
    const long long used = MastersData::addParty(st(), QStringLiteral("USED"));
    const long long freeId = MastersData::addParty(st(), QStringLiteral("FREE"));
    // Used only in a voucher of the company's earlier year.
    const int oldYear = st().gintOldId + 1;
    const QString file = Databases::yearDb(st().gintNewId, oldYear);
    // Registers the second year with the company, so that the search for use can find its database
    // beside the current one.
    TestYear(st()).id(oldYear).from(QDate(2025, 4, 1)).to(QDate(2026, 3, 31)).dbName(file).insert();
    Schema::Context ctx;
    ctx.newId = st().gintNewId;
    ctx.oldId = oldYear;
    ConnectionPtr year = Databases::openUpdated(st(), file, ctx, true);
    // The only record that uses the account, and it lies outside the current year's database.
    TestVoucher(*year).id(1).newId(st().gintNewId).oldId(oldYear).actId(used).insert();

    // The connection must be gone before the database is dropped below, as PostgreSQL refuses to
    // drop one that is still in use.
    year->close();
    TestAccountDetail(st()).actId(freeId).city(QStringLiteral("Pune")).insert();

    // The three cases for freeId must stay in this order, because the confirmed one removes the
    // account that the others load.
    struct Case {
        const char* name;
        long long id;
        QString password;
        std::deque<Msg::Button> answers;
        QStringList texts;
        bool gone;
    } cases[] = {
        {"wrong password", freeId, QStringLiteral("x"), {}, {Shown::KVChkRgt::MsgWrongEditPass}, false},
        {"reserved", 13, QStringLiteral("pass"), {}, {Shown::AccountData::MsgAccountReserved}, false},
        {"used last year", used, QStringLiteral("pass"), {}, {Shown::AccountInUse::MsgUsed}, false},
        {"answered no", freeId, QStringLiteral("pass"), {Msg::No}, {Shown::AccountData::MsgConfirmDelete}, false},
        {"answered yes", freeId, QStringLiteral("pass"), {Msg::Yes}, {Shown::AccountData::MsgConfirmDelete}, true},
    };
    for (const Case& c : cases) {
        pick(c.id);
        // Cleared after the account is loaded, so only boxes raised by the delete key are
        // compared.
        rec.clear();
        typedPassword = c.password;
        rec.answers = c.answers;
        QTest::keyClick(win.get(), Qt::Key_F3);
        EXPECT_EQ(rec.texts(), c.texts) << c.name;
        EXPECT_EQ(!AccountData::LoadAccount(*st().gcnMst, c.id), c.gone) << c.name;
        // Use in a voucher is reported with its own title and the critical icon, which the other
        // cases do not check.
        if (c.id == used) {
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Deletion Message"));
            EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
        }
    }
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    // Deleting the account removes its ActMst row but leaves the detail row in ActDet.
    EXPECT_TRUE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM ActDet WHERE ActId = ?"), {freeId}));

    // A year whose database is gone keeps the account.
    if (GetParam() == BackEnd::Server)
        Connection::dropPostgresDatabase(st().server, Databases::catalogName(st().server, file));
    else
        QFile::remove(QDir(st().dataFolder).filePath(file));
    pick(used);
    rec.clear();
    QTest::keyClick(win.get(), Qt::Key_F3);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("File ") + file + QStringLiteral(" not found")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("validation Message"));
    // With a year's database missing, it cannot be known whether the account is used there, so the
    // deletion is refused.
    EXPECT_TRUE(AccountData::LoadAccount(*st().gcnMst, used));
}

// The quick add opens an account window already in adding mode, with name and group filled in. A
// second call reuses that window and starts the entry afresh.
TEST_P(frmActMstTest, QuickAddOpensANewPartyInItsGroup)
{
    frmActMst* w = mdlAddNew::AddParty(st(), QStringLiteral("zen medicals"), 4);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w, win.get()) << "without a main window the quick add keeps its own window";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->adding());
    EXPECT_EQ(w->txtActName->text(), QStringLiteral("ZEN MEDICALS"));
    EXPECT_FALSE(w->txtActName->isReadOnly());
    EXPECT_EQ(w->cmbGrp->currentText(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(w->CboMType->currentText(), QStringLiteral("None"));
    EXPECT_EQ(w->cboActType->currentText(), QStringLiteral("Super Stockist"));
    EXPECT_EQ(w->cmbArea->currentText(), QStringLiteral("<Select>"));
    EXPECT_TRUE(w->lblId->text().isEmpty());
    EXPECT_TRUE(w->TxtAdd1->isEnabled());
    // Called again, the same window takes the next name and a new group.
    w->TxtCity->setText(QStringLiteral("Pune"));
    // The group changes from 4 to 5, and the city typed for the first party must not carry over to
    // the second.
    EXPECT_EQ(mdlAddNew::AddParty(st(), QStringLiteral("Alpha"), 5), w);
    EXPECT_EQ(w->txtActName->text(), QStringLiteral("ALPHA"));
    EXPECT_EQ(w->cmbGrp->currentText(), QStringLiteral("Sundry Creditors"));
    EXPECT_TRUE(w->TxtCity->text().isEmpty());
    // The quick add supplies no state, and the save would be refused without one.
    w->cmbState->setCurrentIndex(0);
    w->activateWindow();
    // The fixture's own window is open too, so this one must be active before the focus and the
    // key can reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtActName->setFocus();
    QTest::keyClick(w->txtActName, Qt::Key_F6);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The first party was never saved, so Alpha gets the first free id.
    const std::optional<Account> a = AccountData::LoadAccount(*st().gcnMst, 31);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ActName, QStringLiteral("ALPHA"));
    EXPECT_EQ(a->ActGrpId, 5);
    // This window is not the fixture's win, which TearDown destroys, so the test closes it itself.
    w->close();
}

TEST_P(frmActMstTest, SearchDialogByKeysLoadsTheAccount)
{
    const long long zen = MastersData::addParty(st(), QStringLiteral("ZEN MEDICALS"));
    ModalScript dialogs;
    // Queued before F9, since the modal dialog holds up the key press until it is closed. End
    // jumps to the last line, where the name beginning with Z stands, and Alt+S takes it.
    dialogs.next(QStringLiteral("frmSrchAct"), [](QDialog& d) {
        auto* dlg = qobject_cast<frmSrchAct*>(&d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Search Accounts"));
        QTest::keyClick(dlg->lvS, Qt::Key_End);
        EXPECT_EQ(dlg->lvS->currentItem()->text(0), QStringLiteral("ZEN MEDICALS"));
        pressAlt(dlg->lvS, Qt::Key_S);
    });
    QTest::keyClick(win.get(), Qt::Key_F9);
    EXPECT_EQ(win->lblId->text(), QString::number(zen));
    EXPECT_EQ(win->txtActName->text(), QStringLiteral("ZEN MEDICALS"));
    EXPECT_EQ(win->cboActType->currentIndex(), -1) << "no detail row";
    EXPECT_EQ(buttons(), QStringLiteral("0111011"));
    // A shown account removed by another desk.
    st().gcnMst->execute(QStringLiteral("DELETE FROM ActMst WHERE ActId = ?"), {zen});
    // Loading the removed account empties the fields, but the buttons keep the pattern of a shown
    // account.
    pick(zen);
    EXPECT_EQ(rec.texts(), QStringList{Shown::AccountData::MsgAccountGone});
    EXPECT_TRUE(win->lblId->text().isEmpty());
    EXPECT_EQ(buttons(), QStringLiteral("0111011")) << "the state stays as it was";
}

TEST_P(frmActMstTest, TheGroupTypeCustomerTypeAndStateListsDropDownWhenReached)
{
    QTest::keyClick(win.get(), Qt::Key_F8);
    ASSERT_EQ(focus(), win->txtActName);
    QTest::keyClicks(focus(), QStringLiteral("RAMA"));
    QTest::keyClick(focus(), Qt::Key_Return);
    // The first Enter leads from name to code and this one on to the group, where the loop starts.
    QTest::keyClick(focus(), Qt::Key_Return);
    // Listed in the order in which Enter visits them, because each round relies on the last one
    // moving the focus to the next list.
    for (QComboBox* list : {win->cmbGrp, win->CboMType, win->cboActType}) {
        ASSERT_EQ(focus(), list);
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }, 1000))
            << list->objectName().toStdString();
        QTest::keyClick(list->view(), Qt::Key_Escape);  // closes the list only
        // Enter must not be sent while the list is still open, as it would then pick a line and
        // not move on.
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->view()->isVisible(); }, 1000));
        QTest::keyClick(focus(), Qt::Key_Return);
    }
    EXPECT_EQ(focus(), win->chkLBT);
    // Given the focus as if by Tab, since these lists open when they are reached from the
    // keyboard.
    win->cmbState->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([this] { return win->cmbState->view()->isVisible(); }, 1000));
    win->cmbState->hidePopup();
    // The area list is not one of them.
    win->cmbArea->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();  // a list drops down from a zero timer
    // Checked only after pending events have run; before that, a list about to open would still
    // look closed.
    EXPECT_FALSE(win->cmbArea->view()->isVisible());
}

// An untouched new entry closes without a question. Once a name is typed, both the window's own
// close and the Close button ask first, and No keeps the window with its text.
TEST_P(frmActMstTest, ClosingAsksOnlyWhenANewAccountWasTyped)
{
    // Nothing typed in a new account: the window closes at once.
    QTest::keyClick(win.get(), Qt::Key_F8);
    win->close();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(win->isVisible());

    // The first window has been closed, so the second half starts with a fresh one.
    openWindow();
    QTest::keyClick(win.get(), Qt::Key_F8);
    QTest::keyClicks(focus(), QStringLiteral("apollo"));
    // close() asks before it returns, so the answer must be queued first.
    rec.answers.push_back(Msg::No);
    win->close();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are uou sure to exit?"));
    // Enter confirms leaving here, whereas the delete question defaults to No.
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::Yes);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->txtActName->text(), QStringLiteral("APOLLO"));

    rec.clear();
    rec.answers.push_back(Msg::Yes);
    QTest::mouseClick(win->cmdClose, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are uou sure to exit?")});
    EXPECT_FALSE(win->isVisible());
}

// Runs the tests above once for each back end; GetParam() tells them which one, as the delete test
// needs when it removes a year's database.
INSTANTIATE_BOTH_BACKENDS(frmActMstTest);
