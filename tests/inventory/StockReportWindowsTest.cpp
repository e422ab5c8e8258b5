// The stock ledger and stock valuation windows driven as the user does: the
// checks and their messages, the report each run shows (compared with golden
// files), the ledger's document file and the run a window leaves behind.
#include "core/ui/DateField.h"
#include "core/ui/KeyFilter.h"
#include "inventory/ui/RptFstMovItm.h"
#include "inventory/ui/RptMedExp.h"
#include "inventory/ui/RptNonMovItm.h"
#include "inventory/ui/RptPhrmStk.h"
#include "inventory/ui/RptSlwMovItm.h"
#include "inventory/ui/RptStkLdgParty.h"
#include "inventory/ui/RptStkLdgRate.h"
#include "inventory/ui/RptStkVal.h"
#include "inventory/ui/RptStockLedger.h"
#include "masters/ui/frmSrchPrd.h"
#include "printing/ReportRequest.h"

#include "support/StockReportFixture.h"
#include "support/StockReportWindowFixture.h"
#include "support/WindowKeys.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class StockReportWindowsTest : public StockReportWindowFixture<StockReportTest> {};

TEST_P(StockReportWindowsTest, LedgerAsksForAProductThenShowsItsLedger)
{
    RptStockLedger w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stock Ledger Report"));
    EXPECT_EQ(w.dtpStartDate->date(), d(2026, 4, 1));
    EXPECT_TRUE(w.OptGdn0->isChecked());
    EXPECT_FALSE(w.CboGdn->isEnabled());
    EXPECT_EQ(w.CboUnit->currentText(), QStringLiteral("Base Unit"));

    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select a product for Ledger")});
    EXPECT_FALSE(shown);

    rec.clear();
    enter(w.txtPrdId, QStringLiteral("NOSUCH"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Not found")});
    rec.clear();
    enter(w.txtPrdId, QStringLiteral(" c%1 ").arg(paracip));
    EXPECT_EQ(w.cboProduct->currentText(), QStringLiteral("PARACIP 500"));
    EXPECT_EQ(w.prdId(), paracip);
    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptStkLdgr.txt")));
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), w.runId()), 8);

    // A second Ok replaces the run; closing deletes it.
    const long long first = w.runId();
    w.cmdOk->click();
    EXPECT_GT(w.runId(), first);
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), first), 0);
    const long long last = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), last), 0);
}

// Ok clicked again while a ledger of thousands of lines is still read on
// from the event loop: the new run replaces the last one's rows in the work
// table, each preview ends with the rows of its own run, and nothing is said.
TEST_P(StockReportWindowsTest, OkAgainWhileTheLedgerIsStillReadShowsEachRunWhole)
{
    {
        // 3,000 journals over 200 days: the first 200 written one by one, the
        // rest copied from them in one statement a table (a row a statement
        // made the server's run take seconds).
        Transaction tr(yr());
        const long long firstJournal = journal(93, d(2026, 6, 1), paracip, STRIP, 1, 1);
        for (int i = 1; i < 200; ++i)
            journal(93, d(2026, 6, 1).addDays(i), paracip, STRIP, 1, 1);
        // Each table's rows of those journals again, 14 times, their keys 200 further each time.
        const auto copy = [&](const QString& table, const QString& keys, const QString& shifted,
                              const QString& others) {
            yr().execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 14) "
                                        "INSERT INTO %1 (%2, %4) SELECT %3, %4 FROM %1, k WHERE SF1Id BETWEEN ? AND ?")
                             .arg(table, keys, shifted, others),
                         {firstJournal, firstJournal + 199});
        };
        // A journal's number is its key.
        copy(QStringLiteral("SF1"), QStringLiteral("SF1Id, DocNo"),
             QStringLiteral("SF1Id + 200 * k.n, SF1Id + 200 * k.n"),
             QStringLiteral("DocPrefix, NewId, OldId, LocId, GdnId, DocId, DocDate, PartyId, LinkId, SttsId"));
        copy(QStringLiteral("SF2"), QStringLiteral("SF2Id, SF1Id"),
             QStringLiteral("SF2Id + 200 * k.n, SF1Id + 200 * k.n"),
             QStringLiteral("SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId, Qty1"));
        tr.commit();
    }
    RptStockLedger w(st());
    show(w);
    enter(w.txtPrdId, QStringLiteral(" c%1 ").arg(paracip));
    w.dtpEndDate->setDate(d(2027, 3, 31));
    const auto readOn = [](const std::shared_ptr<const ReportDocument>& doc) {
        for (int i = 0; i < 10000 && !doc->pages.isWhole(); ++i)
            QCoreApplication::processEvents();
        return doc->pages.isWhole();
    };
    // A run read to its end before the next Ok: what each preview should end as.
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(readOn(shown));
    const QString whole = shown->text();
    EXPECT_EQ(shown->rowCount, 3008);

    w.cmdOk->click();
    const std::shared_ptr<const ReportDocument> first = shown;
    const long long firstRun = w.runId();
    ASSERT_FALSE(first->pages.isWhole());
    w.cmdOk->click();
    const std::shared_ptr<const ReportDocument> second = shown;
    ASSERT_NE(second, first);
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), firstRun), 0);
    ASSERT_TRUE(readOn(first));
    ASSERT_TRUE(readOn(second));
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(first->rowCount, 3008);
    EXPECT_EQ(first->text(), whole);
    EXPECT_EQ(second->text(), whole);
}

// A code typed and confirmed from the keyboard drops the name list on the
// product of that code: Alt+O there ledgers that product, not the list's
// first; and an unknown code in the box never keeps the window from closing.
TEST_P(StockReportWindowsTest, ATypedCodeIsTheProductTheLedgerReportsAndCancelAlwaysCloses)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<StockReportFrame>()> open;
    } cases[] = {
        {"RptStockLedger", [&] { return std::make_unique<RptStockLedger>(st()); }},
        {"RptStkLdgRate", [&] { return std::make_unique<RptStkLdgRate>(st()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const std::unique_ptr<StockReportFrame> w = c.open();
            show(*w);
            w->dtpEndDate->setDate(d(2027, 3, 31));
            w->txtPrdId->setFocus();
            QTest::keyClicks(w->txtPrdId, QStringLiteral("C%1").arg(zinco));
            QTest::keyClick(w->txtPrdId, Qt::Key_Return);
            QTRY_VERIFY(w->cboProduct->view()->isVisible());
            EXPECT_EQ(w->cboProduct->view()->currentIndex().data().toString(), QStringLiteral("ZINCO"));
            QTest::keyClick(WindowKeys::focused(), Qt::Key_O, Qt::AltModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(w->cboProduct->currentText(), QStringLiteral("ZINCO"));
            EXPECT_EQ(w->prdId(), zinco);
            ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(shown->text().contains(QStringLiteral("ZINCO")));
            EXPECT_FALSE(shown->text().contains(QStringLiteral("PARACIP")));
            shown.reset();
            w->close();
        }
        for (const bool byEscape : {false, true}) {
            QMdiArea mdi;
            mdi.show();
            std::unique_ptr<StockReportFrame> owned = c.open();
            StockReportFrame* w = owned.release();
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            QMdiSubWindow* sub = mdi.addSubWindow(w);
            sub->show();
            mdi.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
            w->txtPrdId->setFocus();
            QTest::keyClicks(w->txtPrdId, QStringLiteral("NOSUCH"));
            rec.clear();
            if (byEscape)
                QTest::keyClick(w->txtPrdId, Qt::Key_Escape);
            else
                QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_FALSE(w->isVisible()) << (byEscape ? "Esc" : "Cancel");
            EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        }
    }
}

// The search button of the one-product ledgers: the product chosen in
// "Search Product" fills the code and name boxes; a cancelled search empties
// them, and Ok then asks for a product.
TEST_P(StockReportWindowsTest, AdvanceSearchFillsOrEmptiesTheProductBoxes)
{
    struct Case {
        const char* caption;
        std::function<std::unique_ptr<StockReportFrame>()> open;
        bool okAsksForTheProduct;  // the party window asks for its party first
    } cases[] = {
        {"&Advance Search", [&] { return std::make_unique<RptStockLedger>(st()); }, true},
        {"&Advance Search", [&] { return std::make_unique<RptStkLdgRate>(st()); }, true},
        {"&Advance Search ...",
         [&] {
             auto w = std::make_unique<RptStkLdgParty>(st());
             w->OptPrd1->setChecked(true);
             return w;
         },
         false},
    };
    // Presses the button and answers the dialog: the typed name searched
    // and Ok, or Cancel when nothing is typed. Gives the dialog's caption.
    auto search = [](QPushButton* button, const QString& typed) {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<frmSrchPrd*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            title = dlg->windowTitle();
            if (typed.isEmpty()) {
                dlg->cmdCancel->click();
                return;
            }
            dlg->txtPrdName->setFocus();
            QTest::keyClicks(dlg->txtPrdName, typed);
            QTest::keyClick(dlg->txtPrdName, Qt::Key_Return);
            dlg->cmdOk->click();
        });
        button->click();
        return title;
    };
    for (const Case& c : cases) {
        const std::unique_ptr<StockReportFrame> w = c.open();
        show(*w);
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(w->cmdAdvSrchPrd);
        EXPECT_EQ(w->cmdAdvSrchPrd->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(search(w->cmdAdvSrchPrd, QStringLiteral("zin")), QStringLiteral("Search Product"));
        EXPECT_EQ(w->txtPrdId->text(), QStringLiteral("C%1").arg(zinco));
        EXPECT_EQ(w->cboProduct->currentText(), QStringLiteral("ZINCO"));
        EXPECT_EQ(w->prdId(), zinco);

        search(w->cmdAdvSrchPrd, QString());
        EXPECT_TRUE(w->txtPrdId->text().isEmpty());
        EXPECT_TRUE(w->cboProduct->currentText().isEmpty());
        EXPECT_EQ(w->prdId(), 0);
        if (c.okAsksForTheProduct) {
            w->cmdOk->click();
            EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select a product for Ledger")});
        }
        rec.clear();
        w->close();
    }
}

TEST_P(StockReportWindowsTest, LedgerOfOneGodownToTheDocumentFile)
{
    RptStockLedger w(st());
    show(w);
    enter(w.cboProduct, QStringLiteral("paracip 500"));
    EXPECT_EQ(w.txtPrdId->text(), QStringLiteral("C%1").arg(paracip));
    w.OptGdn1->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select Godown")});
    rec.clear();
    enter(w.CboGdn, QStringLiteral("Nowhere"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Godown name not found in the master.")});
    rec.clear();
    enter(w.CboGdn, QStringLiteral("  shop counter "));
    EXPECT_TRUE(rec.texts().isEmpty());
    w.optFile->setChecked(true);
    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.cmdOk->click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("StkLdgr.doc")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    EXPECT_EQ(today(rtf), golden(QStringLiteral("inventory/StkLdgr.doc")));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("From date : 01/04/2026")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("For Godown : Shop Counter")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("TRIn")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("CITY CHEMIST")));
}

TEST_P(StockReportWindowsTest, ValuationChecksThenShowsTheValuesOfTheDate)
{
    RptStkVal w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stock Valuation Report"));
    EXPECT_TRUE(w.OptVal.at(0)->isChecked());
    EXPECT_EQ(w.OptVal.at(4)->text(), QStringLiteral("Last Revised Purchase Rate"));

    const QDate tomorrow = QDate::currentDate().addDays(1);
    if (tomorrow <= st().gdtToDate && tomorrow >= st().gdtFrDate) {
        w.dtpDate->setDate(tomorrow);
        w.cmdOk->click();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("As on Date is greater than currrent date")});
        rec.clear();
    }

    w.OptPrd1->setChecked(true);
    enter(w.cmbPrdGrp, QStringLiteral("CAPSULES"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Group Name not found.")});
    rec.clear();
    enter(w.cmbPrdGrp, QStringLiteral("tablets"));
    w.dtpDate->setDate(d(2026, 5, 31));
    w.optFile->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    EXPECT_FALSE(shown);
    rec.clear();

    w.OptPrd0->setChecked(true);
    w.optScreen->setChecked(true);
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptStkVal.txt")));
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("TempTbl1"), QStringLiteral("TempTbl1Id"), run), 0);
}

TEST_P(StockReportWindowsTest, ExpiryAgeingChecksItsLimitsThenShowsTheBatches)
{
    RptMedExp w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Medicine Expiry Report"));
    EXPECT_TRUE(w.OptExpry->isChecked());
    EXPECT_EQ(w.LblCnd.at(1)->text(), QStringLiteral("> && <="));
    w.OptExpd->setChecked(true);
    EXPECT_EQ(w.LblCnd.at(1)->text(), QStringLiteral("< && >="));
    w.OptExpry->setChecked(true);

    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter aging month conditions properly.")});
    EXPECT_TRUE(w.txtAge1->hasFocus());
    rec.clear();
    QTest::keyClicks(w.txtAge1, QStringLiteral("1x"));
    EXPECT_EQ(w.txtAge1->text(), QStringLiteral("1"));
    w.txtAge2->setText(QStringLiteral("3"));
    w.txtAge3->setText(QStringLiteral("6"));
    w.DTPDate->setDate(d(2026, 5, 31));
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptMedExp.txt")));
    EXPECT_EQ(rowsOf(QStringLiteral("TmpMedExp"), QStringLiteral("MedExpId"), w.runId()), 2);
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("TmpMedExp"), QStringLiteral("MedExpId"), run), 0);
}

TEST_P(StockReportWindowsTest, BatchSummaryChecksItsChoicesThenShowsTheBatches)
{
    RptPhrmStk w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Product Wise Stock Report"));
    EXPECT_EQ(w.cboGodown->currentText(), QStringLiteral("All Godowns"));
    EXPECT_FALSE(w.DTPFrDt->isVisible());

    w.DTPDate->setDate(d(2026, 6, 30));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter Batch No.      of the Product.")});
    rec.clear();
    w.DTPDate->setDate(QDate());

    // A godown typed that names none is refused rather than read as all.
    w.cboGodown->setEditText(QStringLiteral("Backyard"));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Godown name not found in the master.")});
    EXPECT_FALSE(shown);
    rec.clear();
    w.cboGodown->setEditText(QStringLiteral("all godowns"));

    w.optDetail->setChecked(true);
    EXPECT_TRUE(w.DTPFrDt->isVisible());
    w.DTPFrDt->setDate(d(2026, 5, 31));
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptPhrmStkDet.txt")));
    EXPECT_EQ(yr().value("SELECT count(*) FROM TempTbl WHERE RunId = ?", {w.runId()}).toInt(), 2);

    // The short layout with value: PB1 30 x 7 and PB2 10 x 6 a strip.
    w.optShort->setChecked(true);
    w.OptValue->setChecked(true);
    shown.reset();
    w.cmdOk->click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, QStringLiteral("RptPhrmStkVal"));
    EXPECT_TRUE(shown->text().contains(QStringLiteral("      210.00"))) << shown->text().toStdString();
    EXPECT_TRUE(shown->text().contains(QStringLiteral("      270.00"))) << shown->text().toStdString();
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(yr().value("SELECT count(*) FROM TempTbl WHERE RunId = ?", {run}).toInt(), 0);
}

TEST_P(StockReportWindowsTest, FastMovingItemsCheckThenRankTheProducts)
{
    RptFstMovItm w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fast Moving Items Report"));
    EXPECT_EQ(w.dtpFrDt->date(), d(2026, 4, 1));
    ASSERT_EQ(w.OptVal.size(), 4);
    EXPECT_TRUE(w.OptVal.at(0)->isChecked());
    EXPECT_EQ(w.OptVal.at(3)->text(), QStringLiteral("As Per Master Sales Rate"));
    EXPECT_FALSE(w.cmbPrdGrp->isEnabled());

    w.dtpToDt->setDate(d(2027, 3, 31));
    w.OptPrd1->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the product group name.")});
    rec.clear();
    w.OptPrd0->setChecked(true);
    w.dtpFrDt->setDate(d(2026, 6, 1));
    w.dtpToDt->setDate(d(2026, 5, 31));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("From Date Should not be Greater than To Date")});
    EXPECT_FALSE(shown);
    rec.clear();

    w.dtpFrDt->setDate(d(2026, 4, 1));
    w.dtpToDt->setDate(d(2027, 3, 31));
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptFstMovItm.txt")));
    EXPECT_EQ(w.Cr.sortFields().value(0), QStringLiteral("-{TempTbl1.TotQty}"));
    EXPECT_DOUBLE_EQ(datWk()
                         .value("SELECT totQty FROM TempTbl1 WHERE TempTbl1Id = ? AND PrdId = ?", {w.runId(), paracip})
                         .toDouble(),
                     69);
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("TempTbl1"), QStringLiteral("TempTbl1Id"), run), 0);
}

TEST_P(StockReportWindowsTest, SlowAndNonMovingItemsCheckTheirDatesAndReportEveryGroup)
{
    RptSlwMovItm slow(st());
    show(slow);
    EXPECT_EQ(slow.windowTitle(), QStringLiteral("Slow Moving Items Report"));
    slow.dtpFrDt->setDate(d(2027, 4, 2));
    slow.dtpToDt->setDate(d(2027, 3, 31));
    slow.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Out of financial year.")});
    EXPECT_TRUE(slow.dtpFrDt->hasFocus());
    rec.clear();
    // "Selected" with no group reports every product.
    slow.dtpFrDt->setDate(d(2026, 4, 1));
    slow.OptPrd1->setChecked(true);
    slow.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("TempTbl1"), QStringLiteral("TempTbl1Id"), slow.runId()), 3);
    EXPECT_EQ(slow.Cr.sortFields().value(0), QStringLiteral("+{TempTbl1.TotQty}"));
    EXPECT_TRUE(shown->text().contains(QStringLiteral("Slow Moving Items Report From 01/04/2026 To 31/03/2027  For "
                                                      "All Godowns")))
        << shown->text().toStdString();
    slow.close();

    RptNonMovItm non(st());
    show(non);
    shown.reset();
    non.dtpFrDt->setDate(d(2026, 5, 1));
    non.dtpToDt->setDate(d(2027, 3, 31));
    non.optFile->setChecked(true);
    non.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    EXPECT_FALSE(shown);
    // The run is built all the same: the two products that never moved.
    EXPECT_EQ(rowsOf(QStringLiteral("TempTbl1"), QStringLiteral("TempTbl1Id"), non.runId()), 2);
    EXPECT_TRUE(non.Cr.sortFields().isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(StockReportWindowsTest);

}  // namespace
