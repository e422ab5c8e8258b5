// "Product Clean-up", driven by the user: unused products found, ticked and removed.
#include "MastersFixture.h"
#include "masters/ui/FrmPrdCleanUp.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Drives the clean-up window on a database with one product used by a document line and two used
// by none. Find has to list just the two unused ones in name order, a delete with nothing ticked
// only tells the user so, and a ticked product goes from PrdMst and from the list while its
// neighbour stays.
class FrmPrdCleanUpWindowTest : public MastersWindowTest {};

TEST_P(FrmPrdCleanUpWindowTest, ProductCleanUpRemovesTheTickedUnusedProducts)
{
    const long long used = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
    const long long a = MastersData::addProduct(st(), QStringLiteral("Old Tonic"));
    const long long b = MastersData::addProduct(st(), QStringLiteral("Expired Syrup"));
    MastersData::addLine(st(), MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 4, 2), 0), 1, used, 1);
    FrmPrdCleanUp w(st());
    w.show();
    w.cmdFind->click();
    ASSERT_EQ(w.lvwPrd->topLevelItemCount(), 2);
    EXPECT_EQ(w.lvwPrd->topLevelItem(0)->text(0), QStringLiteral("Expired Syrup"));
    rec.answers = {Msg::Yes};
    w.cmdDelete->click();
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Please tick the products to delete."));
    // Expired Syrup sorts first, so row 1 is Old Tonic: product a has to go and b has to stay.
    w.lvwPrd->topLevelItem(1)->setCheckState(0, Qt::Checked);
    rec.answers = {Msg::Yes};
    w.cmdDelete->click();
    EXPECT_TRUE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE PrdId = ?"), {b}));
    EXPECT_FALSE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE PrdId = ?"), {a}));
    EXPECT_EQ(w.lvwPrd->topLevelItemCount(), 1);
}

INSTANTIATE_BOTH_BACKENDS(FrmPrdCleanUpWindowTest);
