// The bank stock statement window driven as the user does, over the small
// year of support/StockMovementFixture.h: defaults, the checks and their
// messages, the rate box, the run it writes and the report it prints.
#include "core/ui/DateField.h"
#include "inventory/ui/InventoryWindows.h"
#include "inventory/ui/ProductTreeSelector.h"
#include "inventory/ui/rptBnkStkSt.h"
#include "printing/ReportDocument.h"

#include "support/MenuWindow.h"
#include "support/StockMovementFixture.h"
#include "support/StockReportWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

namespace {

using BankStockStatementWindowTest = StockReportWindowFixture<StockMovementTest>;

TEST_P(BankStockStatementWindowTest, DefaultsAndChecks)
{
    InventoryWindows::registerAll();
    const std::unique_ptr<rptBnkStkSt> opened = openFromMenu<rptBnkStkSt>(st(), "mnuBnkStk2", "&Bank Stock Statement");
    ASSERT_TRUE(opened);
    rptBnkStkSt& w = *opened;
    rec.clear();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bank Stock Statement"));
    EXPECT_TRUE(w.optStk.at(2)->isChecked());
    EXPECT_TRUE(w.OptVal.at(0)->isChecked());
    EXPECT_FALSE(w.FrVal->isEnabled());
    EXPECT_FALSE(w.txtRate->isEnabled());
    EXPECT_TRUE(w.OptGdn0->isChecked());
    EXPECT_EQ(w.CboUnit->currentText(), QStringLiteral("Base Unit"));
    EXPECT_EQ(w.dtpStartDate->date(), st().gdtFrDate);

    struct Case {
        std::function<void()> set;
        QString title, text;
    };
    const Case cases[] = {
        {[&] { w.OptGdn1->setChecked(true); }, QStringLiteral("Message.."), QStringLiteral("Please select Godown")},
        {[&] {
             w.OptGdn0->setChecked(true);
             w.dtpStartDate->setDate(d(2026, 6, 2));
             w.dtpEndDate->setDate(d(2026, 6, 1));
         },
         QStringLiteral("Validation Message"), QStringLiteral("Start Date can not be greater than End Date")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        rec.clear();
        c.set();
        w.cmdOk->click();
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes.at(0).title, c.title);
        EXPECT_EQ(rec.boxes.at(0).text, c.text);
        EXPECT_EQ(w.runId(), 0);
        EXPECT_FALSE(shown);
    }

    rec.clear();
    enter(w.cmbSource, QStringLiteral("Nobody"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Source not found.")});

    w.chRate->setChecked(true);
    EXPECT_TRUE(w.FrVal->isEnabled());
    EXPECT_TRUE(w.txtRate->isEnabled());
    w.txtRate->setFocus();
    QTest::keyClicks(w.txtRate, QStringLiteral("a-1x0%"));
    EXPECT_EQ(w.txtRate->text(), QStringLiteral("-10"));
}

TEST_P(BankStockStatementWindowTest, RunOfTheCheckedGroupsAndItsReports)
{
    rptBnkStkSt w(st());
    show(w);
    w.dtpEndDate->setDate(d(2027, 3, 31));
    // Nothing checked: an empty run, still printed.
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown->name, QStringLiteral("rptBnkStkSt"));
    EXPECT_GT(w.runId(), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("StkMnt"), QStringLiteral("StkId"), w.runId()), 0);

    w.tree->chSel->click();
    w.chRate->setChecked(true);
    w.txtRate->setText(QStringLiteral("-10"));
    shown.reset();
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown->name, QStringLiteral("rptBnkStVal"));
    const long long run = w.runId();
    EXPECT_EQ(rowsOf(QStringLiteral("StkMnt"), QStringLiteral("StkId"), run), 3);
    // PARACIP 500: 40 strips, opening worked back 40 - 47 + 27, at 7 less a tenth.
    QSqlQuery p = datWk().exec("SELECT OpQty, RctQty, IsuQty, ClStk, Rate, StkVal FROM StkMnt "
                               "WHERE StkId = ? AND PrdId = ?",
                               {run, paracip});
    ASSERT_TRUE(p.next());
    EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 20);
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 47);
    EXPECT_DOUBLE_EQ(p.value(2).toDouble(), 27);
    EXPECT_DOUBLE_EQ(p.value(3).toDouble(), 40);
    EXPECT_NEAR(p.value(4).toDouble(), 6.3, 1e-9);
    EXPECT_DOUBLE_EQ(p.value(5).toDouble(), 252);
    const QString text = shown->text();
    EXPECT_TRUE(text.contains(QStringLiteral("PARACIP 500"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ZINCO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Source of the Product/Supplier : All  For All Godowns")))
        << text.toStdString();

    // A source narrows what prints; the run keeps every product.
    enter(w.cmbSource, QStringLiteral("medi suppliers"));
    shown.reset();
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("StkMnt"), QStringLiteral("StkId"), w.runId()), 3);
    EXPECT_EQ(rowsOf(QStringLiteral("StkMnt"), QStringLiteral("StkId"), run), 0);
    const QString narrowed = shown->text();
    EXPECT_TRUE(narrowed.contains(QStringLiteral("PARACIP 500"))) << narrowed.toStdString();
    EXPECT_FALSE(narrowed.contains(QStringLiteral("ZINCO"))) << narrowed.toStdString();
    EXPECT_TRUE(narrowed.contains(QStringLiteral("Source of the Product/Supplier : MEDI SUPPLIERS")))
        << narrowed.toStdString();

    // "&File" always writes StockMVRpt.txt in the data folder.
    w.optFile->setChecked(true);
    w.cmdOk->click();
    EXPECT_TRUE(QFile::exists(QDir(st().dataFolder).filePath(QStringLiteral("StockMVRpt.txt"))));

    const long long last = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkMnt"), QStringLiteral("StkId"), last), 0);
}

INSTANTIATE_BOTH_BACKENDS(BankStockStatementWindowTest);

}  // namespace
