// The partners' shares of the profit: the capital accounts with their total
// shares, the shares per cost centre, their save and the checks of the
// window; and the balance sheet dividing the profit by the saved shares.
#include "accounts/FinalAccountsFixture.h"
#include "accounts/ProfitShare.h"
#include "accounts/ui/FrmProfitShrDist11.h"

#include <QLabel>
#include <QTableWidget>

namespace ProfitShareTests {

class ProfitShareTest : public FinalAccountsFixture {
protected:
    static constexpr long long kBranch = 2;
    int shareRows(long long actId)
    {
        return mst().value(QStringLiteral("SELECT COUNT(*) FROM ActExt WHERE ActId = ?"), {actId}).toInt();
    }
};

TEST_P(ProfitShareTest, PartnersCostCentresAndTheirSave)
{
    OpBalTestData::addCost(st(), kBranch, QStringLiteral("Branch"));
    QList<ProfitShare::Partner> partners = ProfitShare::Partners(st());
    ASSERT_EQ(partners.size(), 2);
    EXPECT_EQ(partners[0].name, QStringLiteral("Anil Capital"));
    EXPECT_DOUBLE_EQ(partners[0].share, 60);
    EXPECT_DOUBLE_EQ(partners[1].share, 40);
    ASSERT_EQ(ProfitShare::CostCentres(st()).size(), 2);

    // Anil's 60 spread as 30 and 30: one row per cost centre, replacing his old row.
    ProfitShare::SaveCostShares(st(), kAnil, {{1, 30}, {kBranch, 30}});
    EXPECT_EQ(shareRows(kAnil), 2);
    EXPECT_EQ(shareRows(kBina), 1);
    const QHash<long long, double> anil = ProfitShare::CostShares(st(), kAnil);
    EXPECT_DOUBLE_EQ(anil.value(1), 30);
    EXPECT_DOUBLE_EQ(anil.value(kBranch), 30);
    EXPECT_DOUBLE_EQ(ProfitShare::Partners(st())[0].share, 60);
    // A share of 0 keeps its row.
    ProfitShare::SaveCostShares(st(), kBina, {{1, 40}, {kBranch, 0}});
    EXPECT_EQ(shareRows(kBina), 2);

    // The balance sheet of one cost centre takes that centre's share.
    handYear();
    const FinalAccounts::BalanceSheet bs = FinalAccounts::BalanceSheetRows(st(), {yearEnd, 1, false, stock});
    QStringList lines;
    for (const FinalAccounts::PLRow& r : bs.rows)
        lines << r.part1;
    EXPECT_DOUBLE_EQ(bs.profit, 17600);
    EXPECT_TRUE(lines.contains(QStringLiteral("Add profit 30% = 5280"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Add profit 40% = 7040")));
}

TEST(ProfitShareRules, TotalChecks)
{
    EXPECT_EQ(ProfitShare::TotalCheck(100), QString());
    EXPECT_EQ(
        ProfitShare::TotalCheck(90),
        QStringLiteral("Total Share Should be equal to 100\rThis Given Share Value is '90\rWhich is Less then 100"));
    EXPECT_EQ(ProfitShare::TotalCheck(112.5), QStringLiteral("Total Share Should be equal to 100\rThis Given Share "
                                                             "Value is '112.5\rWhich is More then 100"));
    EXPECT_EQ(ProfitShare::CostTotalCheck(60, 60), QString());
    EXPECT_EQ(ProfitShare::CostTotalCheck(50, 60), QStringLiteral("Total Cost Center Share Should be equal to ' 60 '"));
}

TEST_P(ProfitShareTest, WindowShowsSharesAndKeepsItselfOpenUntilTheyMakeAHundred)
{
    OpBalTestData::addCost(st(), kBranch, QStringLiteral("Branch"));
    auto* w = new FrmProfitShrDist11(st());
    w->show();
    ASSERT_EQ(w->Fg->rowCount(), 3);  // two partners and the empty row
    EXPECT_EQ(w->Fg->item(0, 1)->text(), QStringLiteral("Anil Capital"));
    EXPECT_EQ(w->Fg->item(0, 2)->text(), QStringLiteral("60.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("100.00"));
    // Anil's first partner row is current: his row of cost centre 1 only.
    ASSERT_EQ(w->FgCost->rowCount(), 3);
    EXPECT_EQ(w->FgCost->item(0, 2)->text(), QStringLiteral("60.00"));
    EXPECT_EQ(w->FgCost->item(1, 2)->text(), QStringLiteral("0.00"));

    // Bina's share typed as 50: the total is 110 and the window stays open.
    w->Fg->item(1, 2)->setText(QStringLiteral("50"));
    EXPECT_EQ(w->Fg->item(1, 2)->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("110.00"));
    EXPECT_EQ(w->currentAct, kBina);
    // Her cost centres must add up to 50 before they are saved.
    EXPECT_FALSE(w->FgCost_Validate());
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Total Cost Center Share Should be equal to ' 50 '"));
    w->FgCost->item(0, 2)->setText(QStringLiteral("25"));
    w->FgCost->item(1, 2)->setText(QStringLiteral("25"));
    EXPECT_TRUE(w->FgCost_Validate());
    EXPECT_EQ(shareRows(kBina), 2);
    QPointer<FrmProfitShrDist11> alive(w);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(rec.boxes.back().text.startsWith(QStringLiteral("Total Share Should be equal to 100")));
    // Back to 40: the window closes.
    w->Fg->item(1, 2)->setText(QStringLiteral("40"));
    w->FgCost->item(0, 2)->setText(QStringLiteral("40"));
    w->FgCost->item(1, 2)->setText(QStringLiteral("0"));
    EXPECT_TRUE(w->FgCost_Validate());
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

INSTANTIATE_BOTH_BACKENDS(ProfitShareTest);

}  // namespace ProfitShareTests
