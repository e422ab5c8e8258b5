// "Bill Wise Account Adjustment" driven with keys and clicks: choosing the
// party, settling ticked items against an anchor, removing adjustments and
// the reset with its confirmation.
#include "AccountAdjustFixture.h"
#include "accounts/ui/AccountsWindows.h"
#include "accounts/ui/FrmBilAdjAct.h"
#include "core/MenuTree.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "support/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using WindowKeys::activate;

// Each test puts bill items and adjustments into the year database through the base fixture, opens
// the window on them and works it with real keys and clicks. Results are checked twice: shown()
// reads what a list displays, while items() and adjustments() read what is stored. Message boxes
// don't open; rec collects them and supplies the answers set in advance.
class FrmBilAdjActTest : public AccountAdjustFixture {
protected:
    // A skip raised in the base SetUp only returns from that function, so it has to be tested here
    // before going on. The key filter is installed after that, since the tests depend on Enter and
    // the other keys acting as they do in the running program.
    void SetUp() override
    {
        AccountAdjustFixture::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
    }

    // Pending events run first, so that a popup about to open is already visible when the loop
    // looks for it. A popup left open would take the keys meant for the window.
    static void closePopups(QWidget& w)
    {
        QCoreApplication::processEvents();
        for (QComboBox* cb : w.findChildren<QComboBox*>())
            if (cb->view()->isVisible())
                cb->hidePopup();
    }
    // Types into a party box and leaves it with Enter.
    static void enter(FrmBilAdjAct& w, QWidget* box, const QString& text)
    {
        // Focus must really be in the box before Enter is sent, because leaving the box is what
        // starts the lookup. The combo box gets its text in one go, as typed letters could be
        // completed to a listed name. The text box is selected first so that typing replaces its
        // old content.
        box->setFocus();
        QCoreApplication::processEvents();
        if (box == w.CboParty) {
            w.CboParty->setEditText(text);
        } else {
            w.TxtParty->selectAll();
            QTest::keyClicks(w.TxtParty, text);
        }
        QTest::keyClick(box, Qt::Key_Return);
        closePopups(w);
    }
    // The window shown with the party chosen by its code.
    static void showParty(FrmBilAdjAct& w)
    {
        activate(w);
        enter(w, w.TxtParty, QStringLiteral("RAMA"));
    }
    // Ticks (or unticks) a row with Space.
    static void tick(QTableView* list, int row)
    {
        list->setFocus();
        list->setCurrentIndex(list->model()->index(row, FrmBilAdjAct::ColDate));
        QTest::keyClick(list, Qt::Key_Space);
    }
    // "1|05-05-2026|S1|SALE|400.00" per row; a leading "x" for a ticked one.
    static QStringList shown(const QTableView* list)
    {
        QStringList out;
        const QAbstractItemModel* m = list->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList f;
            for (int c = FrmBilAdjAct::ColSrNo; c <= FrmBilAdjAct::ColAmount; ++c)
                f << m->index(r, c).data().toString();
            const bool ticked = m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            out << (ticked ? QStringLiteral("x") : QString()) + f.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList titles(const MessageRecorder& rec)
    {
        QStringList out;
        for (const Msg::Box& b : rec.boxes)
            out << b.title;
        return out;
    }
    // A credit anchor of 1,000 and debits of 600 and 500, the party shown.
    void anchorAndTwoDebits(FrmBilAdjAct& w)
    {
        item(QStringLiteral("S"), 1, 600, 5);
        item(QStringLiteral("S"), 2, 500, 6);
        item(QStringLiteral("R"), 1, 1000, 7);
        showParty(w);
        tick(w.LUnAdCr, 0);
        tick(w.LUnAdDr, 0);
        tick(w.LUnAdDr, 1);
    }
};

TEST_P(FrmBilAdjActTest, TheMenuItemOpensTheWindowWithItsListsDisabled)
{
    // The registry is shared by the whole program, so it is emptied before registering and again
    // once the window exists. Otherwise entries could leak from or into other tests.
    WindowRegistry::clear();
    AccountsWindows::registerAll();
    const MenuTree::Item* menu = MenuTree::find(QStringLiteral("mnuBillsAdjust1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->caption, QStringLiteral("&Bills Adjustment"));
    ASSERT_TRUE(WindowRegistry::itemAvailable(*menu, GetParam()));
    std::unique_ptr<QWidget> opened(
        WindowRegistry::create(WindowRegistry::windowOf(*menu, GetParam()), st(), OpenRequest{}));
    WindowRegistry::clear();
    auto* w = qobject_cast<FrmBilAdjAct*>(opened.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Bill Wise Account Adjustment"));
    EXPECT_EQ(w->lblAcc->text(), QStringLiteral("Account"));
    QStringList captions;
    for (QPushButton* b : {w->cmdShow, w->CmdAdjust, w->CmdRemove, w->cmdReset, w->CmdClose})
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"S&how", "&Adjust", "&Remove", "Reset all adjustments", "&Close"}));
    for (QTableView* l : {w->LUnAdDr, w->LUnAdCr, w->LToAd, w->LAdj})
        EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
    for (QPushButton* b : {w->CmdAdjust, w->CmdRemove, w->cmdReset})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w->TxtDr->property("tag").toString(), QStringLiteral("NOENTER"));
    EXPECT_EQ(w->txtGrid->property("tag").toString(), QStringLiteral("NOENTER"));
    EXPECT_EQ(w->lblTotDr->text(), QStringLiteral("0.00"));

    // The lists share one column layout, but the id column is headed differently: AgA2Id in the
    // adjustments list and AgA1Id in the open items list.
    QStringList heads;
    for (int c = 0; c < FrmBilAdjAct::ColCount; ++c)
        heads << w->LAdj->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads, QStringList({"SrNo", "Date", "Doc No", "Type", "Amount", "AgA2Id", "OriAmt"}));
    EXPECT_EQ(w->LUnAdDr->model()->headerData(FrmBilAdjAct::ColId, Qt::Horizontal).toString(),
              QStringLiteral("AgA1Id"));
    EXPECT_TRUE(w->LUnAdDr->isColumnHidden(FrmBilAdjAct::ColId));
    EXPECT_TRUE(w->LUnAdDr->isColumnHidden(FrmBilAdjAct::ColOriAmt));

    // The combo box offers parties only. The cash and sales accounts must be absent from it, which
    // findText reports as -1.
    EXPECT_NE(w->CboParty->findText(QStringLiteral("RAMA MEDICALS")), -1);
    EXPECT_EQ(w->CboParty->findText(QStringLiteral("Cash Account")), -1);
    EXPECT_EQ(w->CboParty->findText(QStringLiteral("Sales Account")), -1);
}

TEST_P(FrmBilAdjActTest, APartyCodeShowsItsItemsAndReportsAnOverAdjustedItem)
{
    // S1 has 1000 less 600 adjusted, so 400 stays open and 600 counts as adjusted. S9 has 100 with
    // 150 adjusted, which gives -50; it must be reported and appear in none of the lists. The item
    // without type and number is an opening balance and is shown as OPBL with no document number.
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600);
    item(QString(), 0, 300, 1, party, -1, QStringLiteral("1"));
    item(QStringLiteral("R"), 2, 400, 6);
    const long long s9 = item(QStringLiteral("S"), 9, 100, 10);
    adjust(s9, QStringLiteral("R"), 4, 150);
    FrmBilAdjAct w(st());
    activate(w);
    // The blanks and the lower case are deliberate: the code must be found after trimming and
    // without regard to case.
    enter(w, w.TxtParty, QStringLiteral(" rama "));

    EXPECT_EQ(w.partyId(), party);
    EXPECT_EQ(w.CboParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(rec.texts(), QStringList({"Negative differnce found for S9"}));
    EXPECT_EQ(titles(rec), QStringList({"Validation Message"}));
    // The opening item was stored after S1 but comes first, because rows are ordered by date. The
    // debit total of 700 is 300 plus the open 400 of S1, without S9.
    EXPECT_EQ(shown(w.LUnAdDr), QStringList({"1|01-05-2026||OPBL|300.00", "2|05-05-2026|S1|SALE|400.00"}));
    EXPECT_EQ(shown(w.LUnAdCr), QStringList({"1|06-05-2026|R2|RCPT|400.00"}));
    EXPECT_EQ(shown(w.LToAd), QStringList({"1|05-05-2026|S1|SALE|600.00"}));
    EXPECT_EQ(w.lblTotDr->text(), QStringLiteral("700.00"));
    EXPECT_EQ(w.lblTotCr->text(), QStringLiteral("400.00"));
    for (QTableView* l : {w.LUnAdDr, w.LUnAdCr, w.LToAd})
        EXPECT_TRUE(l->isEnabled()) << l->objectName().toStdString();
    EXPECT_FALSE(w.LAdj->isEnabled());
    EXPECT_TRUE(w.cmdReset->isEnabled());

    // Choosing an adjusted bill shows its adjustments.
    w.LToAd->setFocus();
    // Moving to the row is enough to list its adjustments; no tick is needed. The adjustments list
    // is disabled until it has something to show.
    QTest::keyClick(w.LToAd, Qt::Key_Down);
    EXPECT_EQ(shown(w.LAdj), QStringList({"1|20-05-2026|R1|RCPT|600.00"}));
    EXPECT_TRUE(w.LAdj->isEnabled());
}

TEST_P(FrmBilAdjActTest, PartiesNotFoundOrNotPartiesAreRefusedAndTheFocusStays)
{
    // Text that matches no account leaves the party shown before in place. CASH and Sales Account
    // do match accounts, but not parties, and there the window lets go of the earlier party as
    // well.
    const struct {
        bool byName;
        const char* text;
        const char* message;
        const char* title;
        bool partyKept;  // the party shown before stays
    } cases[] = {
        {false, "ZZZ", "There is no party with this code.", "", true},
        {false, "CASH", "There is no party with this code.", "", false},
        {true, "NOBODY", "There is no party with this name.", "Validation Message", true},
        {true, "Sales Account", "There is no party with this name.", "Validation Message", false},
    };
    item(QStringLiteral("S"), 1, 1000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new window for each case, because a refused account may have cleared the party and
        // would change the start of the next case.
        FrmBilAdjAct w(st());
        showParty(w);
        ASSERT_EQ(w.partyId(), party);
        rec.clear();
        // The two boxes have different types, and the conditional operator needs one common type,
        // hence both casts.
        QWidget* box = c.byName ? static_cast<QWidget*>(w.CboParty) : static_cast<QWidget*>(w.TxtParty);
        enter(w, box, QString::fromLatin1(c.text));
        ASSERT_EQ(rec.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
        // A refused name gives a titled box with the information icon, while a refused code gives
        // a bare one with neither title nor icon.
        EXPECT_EQ(rec.boxes[0].icon, c.byName ? Msg::Icon::Information : Msg::Icon::None);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(w.partyId(), c.partyKept ? party : 0);
        // The party has a single item, S1, so the open debit list has one row while the party is
        // kept and none once it is dropped.
        EXPECT_EQ(w.LUnAdDr->model()->rowCount(), c.partyKept ? 1 : 0);
        if (!c.partyKept) {
            // The other box is emptied with the party.
            EXPECT_EQ(c.byName ? w.TxtParty->text() : w.CboParty->currentText(), QString());
            EXPECT_FALSE(w.cmdReset->isEnabled());
        }
    }
}

TEST_P(FrmBilAdjActTest, ShowFindsThePartyByNameAndFillsItsCode)
{
    item(QStringLiteral("R"), 3, 250, 5, other);
    FrmBilAdjAct w(st());
    activate(w);
    w.CboParty->setEditText(QStringLiteral("shyam agencies "));
    // click() doesn't move the focus, so the lookup here comes from Show itself and not from
    // leaving the combo box. The name is given in lower case with a trailing blank and must still
    // match.
    w.cmdShow->click();
    EXPECT_EQ(w.TxtParty->text(), QStringLiteral("SHYAM"));
    EXPECT_EQ(w.partyId(), other);
    EXPECT_EQ(shown(w.LUnAdCr), QStringList({"1|05-05-2026|R3|RCPT|250.00"}));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(FrmBilAdjActTest, TickedDebitsTooLargeForTheAnchorAreRefusedThenSettledOnceLowered)
{
    FrmBilAdjAct w(st());
    anchorAndTwoDebits(w);
    // Once there is an anchor, its own list and the adjusted bills are locked. Only the opposite
    // list stays open, for choosing what to settle.
    EXPECT_FALSE(w.LUnAdCr->isEnabled());
    EXPECT_FALSE(w.LToAd->isEnabled());
    EXPECT_TRUE(w.LUnAdDr->isEnabled());
    EXPECT_TRUE(w.CmdAdjust->isEnabled());

    w.CmdAdjust->click();
    EXPECT_EQ(rec.texts(), QStringList({"Total of Dr amount is more than Adjusted Cr Amount."}));
    EXPECT_EQ(titles(rec), QStringList({"Validation Message"}));
    // The refusal comes before anything is stored: 600 + 500 is 1100, more than the 1000 of the
    // anchor.
    EXPECT_EQ(adjustments(), QStringList());

    // The 500 row lowered to 400 in its editor.
    rec.clear();
    w.LUnAdDr->setFocus();
    w.LUnAdDr->setCurrentIndex(w.LUnAdDr->model()->index(1, FrmBilAdjAct::ColAmount));
    // The digit typed on the list opens the editor and becomes its first character, so "00"
    // completes it to 400. The total is then 600 + 400, exactly the anchor's 1000, which is the
    // largest amount allowed.
    QTest::keyClick(w.LUnAdDr, Qt::Key_4);
    ASSERT_TRUE(w.TxtDr->isVisible());
    EXPECT_EQ(w.TxtDr->text(), QStringLiteral("4"));
    QTest::keyClicks(w.TxtDr, QStringLiteral("00"));
    QTest::keyClick(w.TxtDr, Qt::Key_Return);
    EXPECT_FALSE(w.TxtDr->isVisible());
    EXPECT_TRUE(w.LUnAdDr->hasFocus());
    EXPECT_EQ(shown(w.LUnAdDr), QStringList({"x1|05-05-2026|S1|SALE|600.00", "x2|06-05-2026|S2|SALE|400.00"}));
    EXPECT_EQ(w.lblTotDr->text(), QStringLiteral("1000.00"));

    pressAlt(&w, Qt::Key_A);
    EXPECT_TRUE(rec.boxes.empty());
    // Both debits are stored against R1. S1 is used up and leaves the open items, S2 keeps 500 -
    // 400 = 100, and R1 now stands as the adjusted item with its full 1000. The number after the
    // slash is 1 for these debits and 2 for the credit.
    EXPECT_EQ(adjustments(), QStringList({"S1>R1/1:600.00", "S2>R1/1:400.00"}));
    EXPECT_EQ(items(), QStringList({"S2/1:100.00", "R1/2:1000.00"}));
    // The party is shown again with no anchor.
    EXPECT_EQ(shown(w.LUnAdDr), QStringList({"1|06-05-2026|S2|SALE|100.00"}));
    EXPECT_TRUE(shown(w.LUnAdCr).isEmpty());
    EXPECT_EQ(shown(w.LToAd), QStringList({"1|07-05-2026|R1|RCPT|1000.00"}));
    EXPECT_FALSE(w.CmdAdjust->isEnabled());
    EXPECT_TRUE(w.LUnAdDr->isEnabled());
}

TEST_P(FrmBilAdjActTest, ChoosingAnAnchorClosesTheAdjustedListsAndMovesToTheOtherSide)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 400);
    item(QStringLiteral("R"), 2, 300, 6);
    FrmBilAdjAct w(st());
    showParty(w);
    // Ticking the only open credit makes it the anchor. The focus must move to the debits by
    // itself, since the list that was ticked is now disabled.
    tick(w.LUnAdCr, 0);
    for (QTableView* l : {w.LUnAdCr, w.LToAd, w.LAdj})
        EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
    EXPECT_TRUE(shown(w.LAdj).isEmpty());
    EXPECT_TRUE(w.LUnAdDr->hasFocus());
    // Adjust is enabled by the anchor alone, before any debit has been ticked.
    EXPECT_TRUE(w.CmdAdjust->isEnabled());
    EXPECT_EQ(shown(w.LUnAdCr), QStringList({"x1|06-05-2026|R2|RCPT|300.00"}));
}

TEST_P(FrmBilAdjActTest, TheAmountEditorTakesOnlyDigitsAndRefusesAmountsThatDoNotFit)
{
    FrmBilAdjAct w(st());
    anchorAndTwoDebits(w);
    w.LUnAdDr->setFocus();
    w.LUnAdDr->setCurrentIndex(w.LUnAdDr->model()->index(1, FrmBilAdjAct::ColDate));
    // Backspace starts from the amount less its last character.
    QTest::keyClick(w.LUnAdDr, Qt::Key_Backspace);
    ASSERT_TRUE(w.TxtDr->isVisible());
    EXPECT_EQ(w.TxtDr->text(), QStringLiteral("500.0"));
    EXPECT_EQ(w.TxtDr->cursorPosition(), 5);

    // S2 has 500 and S1 already takes 600 of the 1000 anchor. 500.01 breaks both limits and must
    // get the message about the original amount, so that check comes first. 450 is within the
    // original but makes 1050 in total. In "a'b0" the letters and the quote are dropped, which
    // leaves 0.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"0", "Amount can not be zero."},
        {"a'b0", "Amount can not be zero."},  // only the digit reaches the box
        {"500.01", "Amount can not be more than original amount."},
        {"450", "Total Amount can not be more than selected Adjusted Cr amount."},
    };
    for (const auto& c : cases) {
        rec.clear();
        w.TxtDr->clear();
        QTest::keyClicks(w.TxtDr, QString::fromLatin1(c.typed));
        QTest::keyClick(w.TxtDr, Qt::Key_Return);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromLatin1(c.message)}) << c.typed;
        EXPECT_EQ(titles(rec), QStringList({"Validation Message"}));
        // A refused amount keeps the editor open and focused, and the next case relies on that
        // because it types straight into it.
        EXPECT_TRUE(w.TxtDr->isVisible() && w.TxtDr->hasFocus()) << c.typed;
    }
    EXPECT_EQ(shown(w.LUnAdDr)[1], QStringLiteral("x2|06-05-2026|S2|SALE|500.00"));

    // Leaving the editor drops what was typed; the list takes the focus.
    w.TxtDr->clear();
    QTest::keyClicks(w.TxtDr, QStringLiteral("100"));
    // Focus is asked for in the party box but has to end up in the list the editor belongs to. The
    // typed 100 is lost because only Enter takes an amount over.
    w.TxtParty->setFocus();
    EXPECT_FALSE(w.TxtDr->isVisible());
    EXPECT_TRUE(w.LUnAdDr->hasFocus());
    EXPECT_EQ(shown(w.LUnAdDr)[1], QStringLiteral("x2|06-05-2026|S2|SALE|500.00"));

    // An unticked row and the anchor's own list open no editor.
    tick(w.LUnAdDr, 1);
    QTest::keyClick(w.LUnAdDr, Qt::Key_4);
    EXPECT_FALSE(w.TxtDr->isVisible());
    EXPECT_FALSE(w.txtGrid->isVisible());
}

TEST_P(FrmBilAdjActTest, RemovingATickedBillReleasesItsAdjustments)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600, 20);
    adjust(s1, QStringLiteral("R"), 2, 300, 21);
    FrmBilAdjAct w(st());
    showParty(w);
    // Ticking the bill itself, and not one of its adjustments, selects everything adjusted against
    // it: 600 and 300.
    tick(w.LToAd, 0);
    ASSERT_TRUE(w.CmdRemove->isEnabled());
    w.CmdRemove->click();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(adjustments(), QStringList());
    EXPECT_TRUE(shown(w.LToAd).isEmpty());
    // S1 had 100 open and gets back 900, so it returns with its full 1000. R1 and R2 come back as
    // open credits under their own dates, and the bill leaves the adjusted list.
    EXPECT_EQ(shown(w.LUnAdDr), QStringList({"1|05-05-2026|S1|SALE|1000.00"}));
    EXPECT_EQ(shown(w.LUnAdCr), QStringList({"1|20-05-2026|R1|RCPT|600.00", "2|21-05-2026|R2|RCPT|300.00"}));
    EXPECT_FALSE(w.CmdRemove->isEnabled());
}

TEST_P(FrmBilAdjActTest, RemovingATickedAdjustmentKeepsTheOthers)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    const long long s2 = item(QStringLiteral("S"), 2, 700, 6);
    adjust(s1, QStringLiteral("R"), 1, 600, 20);
    adjust(s1, QStringLiteral("R"), 2, 300, 21);
    adjust(s2, QStringLiteral("R"), 3, 100, 22);
    FrmBilAdjAct w(st());
    showParty(w);
    // S2 is ticked first to prove that ticking an adjustment of S1 later takes this tick away. If
    // it stayed, Remove could release the adjustment of S2 too.
    tick(w.LToAd, 1);  // unticked again below
    // Mouse events of an item view go to its viewport, and visualRect gives the cell in those
    // coordinates. The click makes S1 the current bill, so its adjustments are listed.
    QTest::mouseClick(w.LToAd->viewport(), Qt::LeftButton, {},
                      w.LToAd->visualRect(w.LToAd->model()->index(0, FrmBilAdjAct::ColDocNo)).center());
    ASSERT_EQ(shown(w.LAdj), QStringList({"1|20-05-2026|R1|RCPT|600.00", "2|21-05-2026|R2|RCPT|300.00"}));
    tick(w.LAdj, 1);
    // The bill that owns the ticked adjustment is now ticked and S2 is not. The other three lists
    // are locked, so the choice can't change before Remove.
    EXPECT_EQ(shown(w.LToAd), QStringList({"x1|05-05-2026|S1|SALE|900.00", "2|06-05-2026|S2|SALE|100.00"}));
    for (QTableView* l : {w.LUnAdDr, w.LUnAdCr, w.LToAd})
        EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
    ASSERT_TRUE(w.CmdRemove->isEnabled());
    pressAlt(&w, Qt::Key_R);
    // Only the 300 of R2 is released. S1 goes from 100 open to 400, R2 is an open credit again,
    // and the adjustments of 600 and 100 stay as they were.
    EXPECT_EQ(adjustments(), QStringList({"R1>S1/2:600.00", "R3>S2/2:100.00"}));
    EXPECT_EQ(shown(w.LUnAdDr), QStringList({"1|05-05-2026|S1|SALE|400.00", "2|06-05-2026|S2|SALE|600.00"}));
    EXPECT_EQ(shown(w.LUnAdCr), QStringList({"1|21-05-2026|R2|RCPT|300.00"}));
}

TEST_P(FrmBilAdjActTest, ResetAsksFirstThenRebuildsTheItems)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600);
    // A negative opening balance is a credit. The rebuilt items are expected to come from it, and
    // it isn't among the items until the reset has run.
    opening(party, 1, -5000, QStringLiteral("OLD"));
    FrmBilAdjAct w(st());
    showParty(w);
    const QStringList before = items() + adjustments();

    // Answering No must leave the stored data as it was. No is also the default button, so a stray
    // Enter doesn't start the reset.
    rec.answers = {Msg::No};
    w.cmdReset->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    // A copy: the recorder's boxes are cleared below.
    const Msg::Box ask = rec.boxes[0];
    EXPECT_EQ(ask.text, QStringLiteral("This will remove all bill adjustment of RAMA MEDICALS.\nDo you want to "
                                       "continue?"));
    EXPECT_EQ(ask.title, QStringLiteral("Confirmation question"));
    EXPECT_EQ(ask.icon, Msg::Icon::Question);
    EXPECT_EQ(ask.buttons, Msg::Yes | Msg::No);
    EXPECT_EQ(ask.defaultButton, Msg::No);
    EXPECT_EQ(items() + adjustments(), before);

    rec.clear();
    rec.answers = {Msg::Yes};
    w.cmdReset->click();
    EXPECT_EQ(rec.texts(), QStringList({ask.text, "Reset completed."}));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Information message"));
    // S1 and its adjustment are gone, since the reset builds the items again from the accounts.
    // What remains is the opening -5000, stored as 5000 on the credit side and dated on the first
    // day of the year in st().
    EXPECT_EQ(items(), QStringList({"0/2:5000.00"}));
    EXPECT_EQ(adjustments(), QStringList());
    EXPECT_EQ(
        shown(w.LUnAdCr),
        QStringList({QStringLiteral("1|%1||OPBL|5000.00").arg(st().gdtFrDate.toString(QStringLiteral("dd-MM-yyyy")))}));
    EXPECT_TRUE(shown(w.LUnAdDr).isEmpty());
    EXPECT_TRUE(shown(w.LToAd).isEmpty());
}

TEST_P(FrmBilAdjActTest, AFailedResetIsReportedAndChangesNothing)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600);
    const long long rct = voucher(67, QStringLiteral("R"), 5, QDate(2026, 5, 10), 1, QStringLiteral("1"), 100);
    line(rct, 4, party, QStringLiteral("2"), 100);
    // With a receipt on the party and this table gone, the reset has to fail after the user has
    // agreed to it. The window can still be opened and the party shown without the table.
    yr().execRaw(QStringLiteral("DROP TABLE SP"));
    FrmBilAdjAct w(st());
    showParty(w);
    const QStringList before = items() + adjustments();
    rec.answers = {Msg::Yes};
    w.cmdReset->click();
    // The two boxes are the question and the error, so no message of completion was given. Only
    // the start of the error is compared, because the rest is the text of the failure itself.
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_TRUE(rec.boxes[1].text.startsWith(QStringLiteral("(In reset) "))) << rec.boxes[1].text.toStdString();
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Information message"));
    // The stored items and adjustments equal the copy taken before the reset, so a failure part
    // way must undo what was already removed. The list on the screen still shows the adjusted bill
    // too.
    EXPECT_EQ(items() + adjustments(), before);
    EXPECT_EQ(shown(w.LToAd), QStringList({"1|05-05-2026|S1|SALE|600.00"}));
}

// Tests written with TEST_P run only when instantiated; this line runs each of them on both
// database backends, and GetParam() tells them which one is in use.
INSTANTIATE_BOTH_BACKENDS(FrmBilAdjActTest);

}  // namespace
