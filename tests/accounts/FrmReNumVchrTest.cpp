// The renumbering window driven by keys: listing a kind's prefixes, the
// start-number refusal, and a run that renumbers the kind listed last.
#include "accounts/ui/FrmReNumVchr.h"
#include "accounts/VoucherRows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Checks the renumbering window by listing a voucher kind, choosing a prefix and a start number,
// and comparing the stored vouchers before and after. A test adds vouchers with addFile1() first,
// then calls open() and list(), and reads the outcome with numbers(). The vouchers have to exist
// before list(), because that step reads their prefixes.
class FrmReNumVchrTest : public KeyedCompanyTest {
protected:
    // The window is destroyed before the base class ends the company it was built on.
    void TearDown() override
    {
        frm.reset();
        KeyedCompanyTest::TearDown();
    }
    // "prefix:number" of the vouchers by id.
    QStringList numbers()
    {
        // The order is by id and not by number, so each position stands for the same voucher
        // before and after a run.
        QStringList out;
        QSqlQuery q = yr().exec(QStringLiteral("SELECT DocPref, DocNo FROM File1 ORDER BY File1Id"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return out;
    }
    FrmReNumVchr& open()
    {
        frm = std::make_unique<FrmReNumVchr>(st());
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        return *frm;
    }
    // Chooses the kind and presses the list button with Space. The key is sent straight to the
    // button, so it does not depend on the focus.
    void list(FrmReNumVchr& w, const QString& kind)
    {
        w.CboDocFile1->setCurrentIndex(w.CboDocFile1->findText(kind));
        QTest::keyClick(w.CmdShowFile1, Qt::Key_Space);
    }
    std::unique_ptr<FrmReNumVchr> frm;
};

TEST_P(FrmReNumVchrTest, TheKindListsAndTheEmptyStart)
{
    FrmReNumVchr& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ReNumber Vouchers"));
    EXPECT_EQ(w.CboDocSP->currentText(), QStringLiteral("Sales Invoice"));
    EXPECT_EQ(w.CboDocFile1->currentText(), QStringLiteral("Payment Voucher"));
    // The entry carries a numeric code as its data, apart from the text shown.
    EXPECT_EQ(w.CboDocFile1->currentData().toInt(), 7);
    EXPECT_EQ(w.CboDocFile1->itemText(w.CboDocFile1->count() - 1), QStringLiteral("Journal Voucher"));
    EXPECT_FALSE(w.PrgBar1->isVisible());
    // Nothing listed yet: ReNumber does nothing.
    addFile1(67, QStringLiteral("R"), 5, QDate(2026, 4, 1));
    // A valid start number is set, so the missing list is what holds the run back.
    w.TxtDocNo->setText(QStringLiteral("1"));
    w.CmdReNum_Click();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(numbers(), QStringList{"R:5"});
}

TEST_P(FrmReNumVchrTest, ReceiptsTakeNumbersInDateOrderUnderTheNewPrefix)
{
    addFile1(67, QStringLiteral("R"), 1, QDate(2026, 4, 3));
    addFile1(67, QStringLiteral("R"), 2, QDate(2026, 4, 1));
    addFile1(67, QStringLiteral("R"), 5, QDate(2026, 4, 2));
    addFile1(67, QStringLiteral("Q"), 1, QDate(2026, 4, 2));
    addFile1(68, QStringLiteral("R"), 9, QDate(2026, 4, 1));  // a payment keeps its number
    FrmReNumVchr& w = open();
    list(w, QStringLiteral("Receipt Voucher"));
    QStringList prefixes;
    for (int i = 0; i < w.LstPref->count(); ++i)
        prefixes << w.LstPref->item(i)->text();
    // Sorted first, so the test does not depend on the order in which the window lists them.
    prefixes.sort();
    EXPECT_EQ(prefixes, (QStringList{"Q", "R"}));
    EXPECT_TRUE(w.CmdReNum->isEnabled());
    // Just "R" is chosen, which is why the receipt under "Q" keeps its number 1.
    w.LstPref->setCurrentRow(w.LstPref->row(w.LstPref->findItems(QStringLiteral("R"), Qt::MatchExactly).first()));
    w.TxtNewPref->setFocus();
    QTest::keyClicks(w.TxtNewPref, QStringLiteral("r'x"));
    w.TxtDocNo->setFocus();
    // Letters are dropped while typing: "a1b0" leaves 10.
    QTest::keyClicks(w.TxtDocNo, QStringLiteral("a1b0"));
    EXPECT_EQ(w.TxtDocNo->text(), QStringLiteral("10"));
    // Another kind chosen but not listed: the receipts are renumbered.
    w.CboDocFile1->setCurrentIndex(0);
    QTest::keyClick(w.CmdReNum, Qt::Key_Space);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Vouchers Renumbered."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_FALSE(w.PrgBar1->isVisible());
    // The new prefix is written as typed, apostrophe and all.
    EXPECT_EQ(numbers(), (QStringList{"r'x:12", "r'x:10", "r'x:11", "Q:1", "R:9"}));
}

TEST_P(FrmReNumVchrTest, AStartOfZeroIsRefused)
{
    addFile1(62, QStringLiteral("CD"), 4, QDate(2026, 4, 1));
    FrmReNumVchr& w = open();
    list(w, QStringLiteral("Cash Deposit"));
    // An empty text, "0" and "00" all count as zero and get the same refusal.
    for (const QString& start : {QString(), QStringLiteral("0"), QStringLiteral("00")}) {
        SCOPED_TRACE(start.toStdString());
        rec.clear();
        w.TxtDocNo->setText(start);
        // The focus is put on the button first, so finding it in the number box afterwards shows
        // that the refusal moved it there.
        w.CmdReNum->setFocus();
        QTest::keyClick(w.CmdReNum, Qt::Key_Space);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Enter Number To Start From."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
        EXPECT_TRUE(w.TxtDocNo->hasFocus());
    }
    // After three refusals the voucher still has its old number.
    EXPECT_EQ(numbers(), QStringList{"CD:4"});
}

TEST_P(FrmReNumVchrTest, AKindWithoutPrefixesDisablesReNumber)
{
    addFile1(62, QStringLiteral("CD"), 4, QDate(2026, 4, 1));
    FrmReNumVchr& w = open();
    list(w, QStringLiteral("Cash Deposit"));
    // A kind with a prefix enables the button first, so the next listing is seen to disable it.
    EXPECT_TRUE(w.CmdReNum->isEnabled());
    w.TxtDocNo->setText(QStringLiteral("3"));
    list(w, QStringLiteral("Cash Withdrawal"));
    EXPECT_EQ(w.LstPref->count(), 0);
    EXPECT_FALSE(w.CmdReNum->isEnabled());
    EXPECT_TRUE(w.TxtDocNo->text().isEmpty());  // listing empties the start number
}

}  // namespace

// Supplies the parameters with which the TEST_P bodies above are run.
INSTANTIATE_BOTH_BACKENDS(FrmReNumVchrTest);
