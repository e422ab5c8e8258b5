// The charity scheme's settings: the window shows the stored row and Ok or
// Esc replaces it; the sales bill reads it back.
#include "core/ui/KeyFilter.h"
#include "sales/CharitySettings.h"
#include "sales/SalesDoc.h"
#include "sales/ui/FrmCharityScheme.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Checks that the charity window and the CharitySet table agree in both directions. SetUp empties
// the table, so each test decides what is stored before its window is created. retype() fills the
// boxes by keys, and rows() reads the table back as text after the window has closed. The stored
// values are then compared with those given by a new window, by CharitySettings::Load and by the
// settings of the sales bill.
class FrmCharitySchemeTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        set().execute(QStringLiteral("DELETE FROM CharitySet"));
    }
    // Writes each row as "id tick card other". The charges pass through a double, so 2.50 and 2.5
    // both read "2.5".
    QStringList rows()
    {
        QSqlQuery q = set().exec(QStringLiteral("SELECT CSId, DiscReq, SerChargeCard, SerChargeOth FROM CharitySet"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()),
                            QString::number(q.value(3).toDouble()));
        return out;
    }
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        // Key clicks insert at the cursor, so the old text is selected and removed first.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
};

TEST_P(FrmCharitySchemeTest, FirstUseStoresOneRowOfZeroes)
{
    FrmCharityScheme w(st());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Charity Scheme"));
    EXPECT_FALSE(w.ChkdiscReq->isChecked());
    EXPECT_TRUE(w.txtCardHolder->text().isEmpty());
    EXPECT_TRUE(w.txtCardOther->text().isEmpty());
    // Ok on an untouched window stores the empty boxes as 0 and gives the row id 1.
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows(), QStringList{"1 0 0 0"});
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(FrmCharitySchemeTest, TypedChargesAreStoredAndReadBack)
{
    // The second case begins with the row the first one left, "1 1 2.5 3", so it also has to clear
    // the tick and replace both charges.
    const struct {
        const char* name;
        bool tick;
        QString card, other;
        Qt::Key key;  // Return on Ok, or Esc anywhere
        QString stored;
    } cases[] = {
        {"a fraction", true, "2.5", "3", Qt::Key_Return, "1 1 2.5 3"},
        {"letters are 0", false, "abc", "1.25", Qt::Key_Escape, "1 0 0 1.25"},
    };
    for (const auto& c : cases) {
        FrmCharityScheme w(st());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.ChkdiscReq->setFocus();
        // Space toggles the box, so it is pressed only when the tick differs from the wanted one.
        if (w.ChkdiscReq->isChecked() != c.tick)
            QTest::keyClick(w.ChkdiscReq, Qt::Key_Space);
        retype(w.txtCardHolder, c.card);
        retype(w.txtCardOther, c.other);
        if (c.key == Qt::Key_Return) {
            w.cmdOk->setFocus();
            QTest::keyClick(w.cmdOk, Qt::Key_Return);
        } else {
            // Esc stores the values just as Ok does; it doesn't cancel.
            QTest::keyClick(w.txtCardOther, Qt::Key_Escape);
        }
        EXPECT_FALSE(w.isVisible()) << c.name;
        EXPECT_EQ(rows(), QStringList{c.stored}) << c.name;

        // Shown again as stored, and read by the sales bill.
        FrmCharityScheme again(st());
        // This window is never shown, so the stored row is already read while it is created.
        EXPECT_EQ(again.ChkdiscReq->isChecked(), c.tick) << c.name;
        const SalesDoc::Settings s = SalesDoc::ReadFormSettings(st(), SalesDoc::KindWholesale);
        EXPECT_EQ(s.strDiscReq, c.tick ? QStringLiteral("1") : QStringLiteral("0")) << c.name;
        const std::optional<CharitySettings::Charity> read = CharitySettings::Load(set());
        ASSERT_TRUE(read.has_value());
        // A stored 0 appears as "0", while the boxes are empty when there is no row.
        EXPECT_EQ(again.txtCardHolder->text(), QString::number(read->serChargeCard)) << c.name;
        EXPECT_EQ(again.txtCardOther->text(), QString::number(read->serChargeOth)) << c.name;
        EXPECT_DOUBLE_EQ(s.dblSerChargeOth, read->serChargeOth) << c.name;
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(FrmCharitySchemeTest, TheFirstOfSeveralRowsIsShownAndOkLeavesOne)
{
    // The row that must win has an empty tick and no value for the other charge, which are read as
    // ticked and 0.
    TestCharityScheme(st()).id(1).discReq(QStringLiteral("")).cardCharge(4).otherCharge(QVariant()).insert();
    TestCharityScheme(st()).id(2).discReq(QStringLiteral("0")).cardCharge(9).otherCharge(9).insert();
    FrmCharityScheme w(st());
    EXPECT_TRUE(w.ChkdiscReq->isChecked()) << "an empty DiscReq ticks the box";
    EXPECT_EQ(w.txtCardHolder->text(), QStringLiteral("4"));
    EXPECT_EQ(w.txtCardOther->text(), QStringLiteral("0"));
    w.cmdOk_Click();
    // Both rows are replaced by one with the values that were shown: the empty tick is written as
    // 1 and the missing charge as 0.
    EXPECT_EQ(rows(), QStringList{"1 1 4 0"});
}

// Each test runs on both back ends.
INSTANTIATE_BOTH_BACKENDS(FrmCharitySchemeTest);

}  // namespace
