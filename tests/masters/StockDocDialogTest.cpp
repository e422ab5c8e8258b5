// "Search for Stock": where each of the two dialogs hands the chosen document.
#include "MastersFixture.h"
#include "masters/ui/StockDocDialog.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Starts each test with two documents of type 82 and one of type 101, so a list that ignores the
// type shows too many rows.
class StockDocDialogTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        s1 = MastersData::addStockDoc(st(), 82, QStringLiteral("SH"), 1, QDate(2026, 4, 5));
        s2 = MastersData::addStockDoc(st(), 82, QStringLiteral("SH"), 2, QDate(2026, 4, 6));
        s3 = MastersData::addStockDoc(st(), 101, QStringLiteral("EX"), 1, QDate(2026, 4, 6));
    }
    long long s1 = 0, s2 = 0, s3 = 0;
};

TEST_P(StockDocDialogTest, BatchAdjustmentsHandBackInTheState)
{
    // Only s3 has type 101, hence one row; Return on the list picks it without the OK button.
    frmSrchStkPhrm dlg(st(), 101);
    dlg.show();
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 1);
    EXPECT_EQ(dlg.lvwDoc->topLevelItem(0)->text(0), QStringLiteral("EX  1"));
    EXPECT_EQ(dlg.lvwDoc->topLevelItem(0)->text(1), QStringLiteral("06/Apr/2026"));
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Return);
    EXPECT_EQ(dlg.picked, s3);

    // No document has type 100, so showing the window raises the message at once.
    frmSrchStkPhrm none(st(), 100);
    none.show();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Stock Information."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Search for Voucher"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    // picked is set to 7 first, because otherwise a Cancel that leaves it alone would pass with an
    // untouched 0.
    none.picked = 7;
    none.cmdCancel->click();
    EXPECT_EQ(none.picked, 0);
}

TEST_P(StockDocDialogTest, AdjustmentsWithoutBatchesHandToTheirWindow)
{
    const long long s4 = MastersData::addStockDoc(st(), 83, QStringLiteral("XS"), 1, QDate(2026, 4, 7));
    StkDocParent shortage, excess;
    struct Case {
        int docId;
        bool ok;
        long long shortageId, excessId;
    } cases[] = {{82, true, s2, 0}, {83, true, 0, s4}, {82, false, 0, 0}};
    // Both windows are attached in every case, so an id handed to the wrong one is noticed. Down
    // ends on s2 of the two type 82 documents and on s4, the single type 83 one; Cancel must leave
    // both ids at 0.
    for (const Case& c : cases) {
        shortage.lngSF1Id = 0;
        excess.lngSF1Id = 0;
        frmSearchStk dlg(st(), c.docId);
        dlg.FrmShortStk = &shortage;
        dlg.FrmExcsStk = &excess;
        dlg.show();
        QTest::keyClick(dlg.lvwDoc, Qt::Key_Down);
        if (c.ok)
            dlg.cmdOk->click();
        else
            dlg.cmdCancel->click();
        EXPECT_EQ(shortage.lngSF1Id, c.shortageId) << c.docId << c.ok;
        EXPECT_EQ(excess.lngSF1Id, c.excessId) << c.docId << c.ok;
    }
}

INSTANTIATE_BOTH_BACKENDS(StockDocDialogTest);
