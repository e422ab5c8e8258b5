// "Search for Voucher" of the batch documents: dates, "&Show All" and the
// columns of all its callers.
#include "MastersFixture.h"
#include "masters/ui/frmSrchPhrmDoc.h"
#include "core/ui/DateField.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Checks the batch-document search on three documents of kind 210, two inside the open year and
// one after it. On show() the list covers the open year; changing either date field refills it at
// once, and the show-all button drops the date limits. The chosen id ends up in picked. An empty
// list is announced when the dialog opens, but not when a date change empties it.
class frmSrchPhrmDocTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        party = MastersData::addParty(st(), QStringLiteral("Apollo Clinic"));
        d1 = MastersData::addDoc(st(), 210, QStringLiteral("R"), 1, QDate(2026, 4, 3), party);
        d2 = MastersData::addDoc(st(), 210, QStringLiteral("R"), 2, QDate(2026, 6, 20), 0);
        // A document dated outside the open year still shows with "&Show All".
        d3 = MastersData::addDoc(st(), 210, QStringLiteral("R"), 3, QDate(2027, 4, 2), 0);
        // Puts a patient name and the party's own bill number on the first document, the two
        // columns that addDoc is given no values for.
        st().gcnYear->execute(QStringLiteral("UPDATE SP SET TPTName = 'Ravi Kumar', BillNo = 'INV-7' WHERE SPId = ?"),
                              {d1});
    }
    long long party = 0, d1 = 0, d2 = 0, d3 = 0;
};

// The union of what the callers show: number, patient, date, party, the party's bill number.
TEST_P(frmSrchPhrmDocTest, ShowsTheColumnsOfEveryCaller)
{
    frmSrchPhrmDoc dlg(st(), 210);
    dlg.show();
    // The third document, dated 2 April 2027, is outside the range the dialog opens with.
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 2);  // the open year
    const QStringList headers = {QStringLiteral("Doc No"), QStringLiteral("Patient Name"), QStringLiteral("Doc Date"),
                                 QStringLiteral("Party Name"), QStringLiteral("Bill No")};
    for (int c = 0; c < headers.size(); ++c) {
        EXPECT_EQ(dlg.lvwDoc->headerItem()->text(c), headers[c]);
        EXPECT_FALSE(dlg.lvwDoc->isColumnHidden(c));
    }
    QTreeWidgetItem* first = dlg.lvwDoc->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("R1"));
    EXPECT_EQ(first->text(1), QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(first->text(2), QStringLiteral("03/Apr/2026"));
    EXPECT_EQ(first->text(3), QStringLiteral("Apollo Clinic"));
    EXPECT_EQ(first->text(4), QStringLiteral("INV-7"));
}

TEST_P(frmSrchPhrmDocTest, DatesNarrowShowAllWidens)
{
    frmSrchPhrmDoc dlg(st(), 210);
    dlg.show();
    // Starting on 1 June drops the document of 3 April and keeps the one of 20 June.
    dlg.DTPFrDt->setDate(QDate(2026, 6, 1));
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 1);
    // The range is now 1 to 2 June, before the remaining document of 20 June.
    dlg.DTPToDt->setDate(QDate(2026, 6, 2));
    EXPECT_EQ(dlg.lvwDoc->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    EXPECT_TRUE(rec.boxes.empty());  // moving a date tells nothing
    QTest::mouseClick(dlg.cmdShowAll, Qt::LeftButton);
    EXPECT_EQ(dlg.lvwDoc->topLevelItemCount(), 3);
    // Even the last row, outside the open year, can be chosen once everything is shown.
    dlg.lvwDoc->setCurrentItem(dlg.lvwDoc->topLevelItem(2));
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Return);
    EXPECT_EQ(dlg.picked, d3);
}

TEST_P(frmSrchPhrmDocTest, NoDocumentIsToldCancelGivesZero)
{
    // No document of kind 95 is seeded, so the list is empty from the start.
    frmSrchPhrmDoc dlg(st(), 95);
    // A value other than 0, so the check after Cancel shows that it was overwritten.
    dlg.picked = 9;
    dlg.show();
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("There is no Voucher.")});
    dlg.cmdCancel->click();
    EXPECT_EQ(dlg.picked, 0);
}

INSTANTIATE_BOTH_BACKENDS(frmSrchPhrmDocTest);
