// The voucher search dialogs driven by keys: which vouchers they list and in
// what order, the pick they hand back on Ok and Enter, nothing on Cancel and
// Esc, and the message of a kind without vouchers.
#include "accounts/VoucherRecords.h"
#include "accounts/VoucherRows.h"
#include "accounts/ui/AccountsWindows.h"
#include "accounts/ui/VoucherSearchDialog.h"
#include "core/ui/WindowRegistry.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the voucher search through real key and mouse events against a company database, once per
// parameter of the suite. Each test stores vouchers with addFile1, then runs a search with a list
// of steps that act on the open dialog, and compares what comes back with the ids addFile1 gave.
// The steps run while the search is still blocked in its modal dialog, so anything needed
// afterwards is copied into locals captured by reference.
class VoucherSearchTest : public KeyedCompanyTest {
protected:
    // Finds the list by its object name, so renaming the widget in the dialog makes this null and
    // breaks every test here.
    static QTreeWidget* list(QDialog& d) { return d.findChild<QTreeWidget*>(QStringLiteral("lvwDoc")); }
    // Reads one column of the top-level rows from top to bottom, so the result follows the current
    // sort order and also works for hidden columns.
    static QStringList shown(QDialog& d, int col = 0)
    {
        QStringList out;
        for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
            out << list(d)->topLevelItem(i)->text(col);
        return out;
    }
    // Runs the kind's search with the steps on its dialog; gives the voucher
    // the calling window is left with.
    long long search(int docId, long long current, const QString& dialog, const ModalScript::Steps& steps)
    {
        // The script has to be armed before Search is called, because Search returns only after
        // the dialog has been closed by the steps.
        ModalScript dialogs;
        dialogs.next(dialog, [&](QDialog& d) {
            // The cast relies on the scripted window being a VoucherSearchDialog. The check proves
            // that the kind given to Search reached the dialog.
            EXPECT_EQ(static_cast<VoucherSearchDialog&>(d).docId, docId);
            steps(d);
        });
        // Search takes this by reference: it goes in as the window's present voucher and is
        // replaced only by a pick, so a cancelled search gives back current.
        long long lngFile1Id = current;
        VoucherSearchDialog::Search(st(), nullptr, docId, lngFile1Id);
        return lngFile1Id;
    }
};

TEST_P(VoucherSearchTest, TheKindsLiveVouchersAreListedByDateThenNumber)
{
    // Added latest first, so a list in order of insertion would fail. The B prefix on number 2
    // also rules out sorting by the text, which would put "B  2" ahead of "R  1".
    const long long late = addFile1(67, QStringLiteral("R"), 3, QDate(2026, 5, 2));
    const long long two = addFile1(67, QStringLiteral("B"), 2, QDate(2026, 4, 20));
    const long long one = addFile1(67, QStringLiteral("R"), 1, QDate(2026, 4, 20));
    // This row and the next three each miss on a single condition. Their dates lie between those
    // of the expected rows, so one that slipped through would show up in the middle of the list.
    addFile1(67, QStringLiteral("R"), 4, QDate(2026, 4, 21), st().gintNewId + 1);         // another company
    addFile1(67, QStringLiteral("R"), 5, QDate(2026, 4, 22), 0, st().gintOldId + 1);      // another year
    addFile1(67, QStringLiteral("R"), 6, QDate(2026, 4, 23), 0, 0, QStringLiteral("2"));  // not live
    addFile1(68, QStringLiteral("R"), 7, QDate(2026, 4, 24));                             // another kind
    QStringList texts, dates, ids, sortDates;
    const long long got = search(67, 0, QStringLiteral("frmSearchVchrWP"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Search for Voucher"));
        EXPECT_EQ(list(d)->headerItem()->text(0), QStringLiteral("Voucher No"));
        EXPECT_EQ(list(d)->headerItem()->text(1), QStringLiteral("Voucher Date"));
        // The hidden columns carry the voucher id and the date as year/month/day, a form whose
        // text order is also date order.
        EXPECT_TRUE(list(d)->isColumnHidden(2));
        EXPECT_TRUE(list(d)->isColumnHidden(3));
        texts = shown(d);
        dates = shown(d, 1);
        ids = shown(d, 2);
        sortDates = shown(d, 3);
        QTest::keyClick(d.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::Key_Space);
    });
    EXPECT_EQ(texts, (QStringList{"R  1", "B  2", "R  3"}));
    EXPECT_EQ(dates, (QStringList{"20/Apr/2026", "20/Apr/2026", "02/May/2026"}));
    EXPECT_EQ(ids, (QStringList{QString::number(one), QString::number(two), QString::number(late)}));
    EXPECT_EQ(sortDates, (QStringList{"2026/04/20", "2026/04/20", "2026/05/02"}));
    EXPECT_EQ(got, one);  // Ok untouched: the first voucher read
}

TEST_P(VoucherSearchTest, ArrowsThenEnterHandBackTheVoucherUnderTheSelection)
{
    addFile1(69, QStringLiteral("J"), 1, QDate(2026, 4, 1));
    addFile1(69, QStringLiteral("J"), 2, QDate(2026, 4, 2));
    const long long third = addFile1(69, QStringLiteral("J"), 3, QDate(2026, 4, 3));
    // The selection starts on the first row, so two Downs reach the third. Enter in the list must
    // both pick and close, without Ok.
    EXPECT_EQ(search(69, 0, QStringLiteral("frmSearchVchrWP"),
                     [&](QDialog& d) {
                         list(d)->setFocus();
                         QTest::keyClick(list(d), Qt::Key_Down);
                         QTest::keyClick(list(d), Qt::Key_Down);
                         QTest::keyClick(list(d), Qt::Key_Return);
                         EXPECT_FALSE(d.isVisible());
                     }),
              third);
}

TEST_P(VoucherSearchTest, AClickPicksTheRow)
{
    addFile1(70, QStringLiteral("D"), 1, QDate(2026, 4, 1));
    const long long second = addFile1(70, QStringLiteral("D"), 2, QDate(2026, 4, 2));
    EXPECT_EQ(search(70, 0, QStringLiteral("frmSearchVchrWP"),
                     [&](QDialog& d) {
                         QTreeWidget* lv = list(d);
                         // visualItemRect gives viewport coordinates, so the click has to go to
                         // the viewport and not to the tree itself. Index 1 is the second row.
                         const QRect r = lv->visualItemRect(lv->topLevelItem(1));
                         QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
                         QTest::keyClick(d.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::Key_Space);
                     }),
              second);
}

TEST_P(VoucherSearchTest, EscAndCancelLeaveTheWindowsVoucher)
{
    addFile1(71, QStringLiteral("C"), 1, QDate(2026, 4, 1));
    addFile1(71, QStringLiteral("C"), 2, QDate(2026, 4, 2));
    // The Down moves the selection off its starting row first, so a dialog that stored the pick on
    // selection would hand back a voucher id in place of 55.
    EXPECT_EQ(search(71, 55, QStringLiteral("frmSearchVchrWP"),
                     [&](QDialog& d) {
                         list(d)->setFocus();
                         QTest::keyClick(list(d), Qt::Key_Down);
                         QTest::keyClick(list(d), Qt::Key_Escape);
                         EXPECT_FALSE(d.isVisible());
                     }),
              55);
    EXPECT_EQ(search(71, 55, QStringLiteral("frmSearchVchrWP"),
                     [&](QDialog& d) {
                         list(d)->setFocus();
                         QTest::keyClick(list(d), Qt::Key_Down);
                         QTest::keyClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::Key_Space);
                     }),
              55);
}

TEST_P(VoucherSearchTest, AKindWithoutVouchersSaysSoAndLeavesOnlyCancel)
{
    struct Case {
        int docId;
        const char* dialog;
        const char* text;
    };
    const Case cases[] = {
        {62, "frmSearchVchr", "There is no Cash Deposited."},
        {63, "frmSearchVchr", "There is no Cash Withdrawal."},
        {67, "frmSearchVchrWP", "There is no Receipt Voucher (WP)."},
        {68, "frmSearchVchrWP", "There is no Payment Voucher (WP)."},
        {69, "frmSearchVchrWP", "There is no Journal Voucher (WP)."},
        {70, "frmSearchVchrWP", "There is no Debit Note (WP)."},
        {71, "frmSearchVchrWP", "There is no Credit Note (WP)."},
    };
    // Kind 67 has a stored voucher, yet its case below must still report none, since the voucher
    // belongs to another company.
    addFile1(67, QStringLiteral("R"), 1, QDate(2026, 4, 1), st().gintNewId + 1);  // another company's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docId);
        // The recorded boxes pile up across the loop, so they are cleared to make the count of one
        // below apply to this kind alone.
        rec.clear();
        EXPECT_EQ(search(c.docId, 0, QString::fromLatin1(c.dialog),
                         [&](QDialog& d) {
                             EXPECT_FALSE(list(d)->isEnabled());
                             EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdOk"))->isEnabled());
                             EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled());
                             // Esc goes to the dialog because the list is disabled and takes no
                             // keys.
                             QTest::keyClick(&d, Qt::Key_Escape);
                         }),
                  0);
        // Asserted, not just expected, because the lines below index the first box.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Search for Voucher"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    }
}

TEST_P(VoucherSearchTest, CashVouchersShowInTextOrderWhileOkHandsBackTheFirstRead)
{
    // Number 9 has the later date and is added first. As text "CD  10" comes before "CD  9",
    // because '1' sorts before '9', and by date number 10 also leads. So number 9 is never the top
    // row, and getting it from Ok shows that the untouched pick does not follow the display order.
    const long long nine = addFile1(62, QStringLiteral("CD"), 9, QDate(2027, 1, 5));
    addFile1(62, QStringLiteral("CD"), 10, QDate(2026, 12, 12));
    // Shares the CD prefix with the deposits, so only its kind keeps it out of the first search.
    const long long withdrawal = addFile1(63, QStringLiteral("CD"), 1, QDate(2026, 12, 1));
    QStringList before, byDate;
    EXPECT_EQ(search(62, 0, QStringLiteral("frmSearchVchr"),
                     [&](QDialog& d) {
                         // Must be read before the header click below reorders the rows.
                         before = shown(d);
                         // "Voucher Date" sorts by the date, not by its text.
                         list(d)->header()->sectionClicked(1);
                         // Sorted as text, "05/Jan/2027" would come before "12/Dec/2026", the
                         // reverse of what is expected.
                         byDate = shown(d, 1);
                         QTest::keyClick(d.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::Key_Space);
                     }),
              nine);
    EXPECT_EQ(before, (QStringList{"CD  10", "CD  9"}));
    EXPECT_EQ(byDate, (QStringList{"12/Dec/2026", "05/Jan/2027"}));
    // The withdrawal window gets its own kind's vouchers.
    EXPECT_EQ(search(63, 0, QStringLiteral("frmSearchVchr"),
                     [&](QDialog& d) {
                         EXPECT_EQ(shown(d), QStringList{"CD  1"});
                         list(d)->setFocus();
                         QTest::keyClick(list(d), Qt::Key_Return);
                     }),
              withdrawal);
}

TEST_P(VoucherSearchTest, OpenedByNameThePickIsGivenInPicked)
{
    // The registry creates windows by name, so the names must be registered before the first
    // create below.
    AccountsWindows::registerAll();
    addFile1(67, QStringLiteral("R"), 1, QDate(2026, 4, 1));
    const long long second = addFile1(67, QStringLiteral("R"), 2, QDate(2026, 4, 2));
    const long long deposit = addFile1(62, QStringLiteral("D"), 1, QDate(2026, 4, 2));
    struct Case {
        const char* dialog;
        int docId;
        // Whether to move one row down before Ok. Without it the first voucher read is the
        // expected pick.
        bool down;
        long long handed;
    };
    // The last case asks for kind 62, which does have a stored deposit, so its 0 comes from the
    // dialog refusing the kind and not from an empty table.
    const Case cases[] = {
        {"frmSearchVchrWP", 67, true, second},
        {"frmSearchVchr", 62, false, deposit},
        {"frmSearchVchrWP", 62, false, 0},  // a kind the dialog does not serve: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        OpenRequest req;
        req.docId = c.docId;
        // Owns the window for one pass of the loop; d below only borrows it, so picked has to be
        // read before the pass ends.
        std::unique_ptr<QWidget> w(WindowRegistry::create(QString::fromLatin1(c.dialog), st(), req));
        // Gives null if the name created some other window type, which the assert catches before d
        // is used.
        auto* d = qobject_cast<VoucherSearchDialog*>(w.get());
        ASSERT_NE(d, nullptr);
        ModalScript dialogs;
        // Set up before exec, which blocks until the Ok press in these steps closes the dialog.
        dialogs.next(QString::fromLatin1(c.dialog), [&](QDialog& dlg) {
            list(dlg)->setFocus();
            if (c.down)
                QTest::keyClick(list(dlg), Qt::Key_Down);
            QTest::keyClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::Key_Space);
        });
        d->exec();
        // No calling window is involved on this path, so the result is read from the dialog
        // itself, where 0 means nothing was picked.
        EXPECT_EQ(d->picked, c.handed);
    }
}

}  // namespace

// The TEST_P bodies run only through an instantiation such as this one.
INSTANTIATE_BOTH_BACKENDS(VoucherSearchTest);
