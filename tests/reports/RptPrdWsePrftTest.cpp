// The product-wise profit window over the hand-worked year: its load, its
// checks and their messages, a list on screen and the report's preview, both
// without a run.
#include "reports/ui/RptPrdWsePrft.h"

#include "core/ui/DateField.h"
#include "printing/ReportRequest.h"
#include "reports/ProductProfitFixture.h"
#include "reports/ui/LVWPrdPrft.h"
#include "support/SmallBatches.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

#include <tuple>

namespace {

class RptPrdWsePrftTest : public ProductProfitTest {};

TEST_P(RptPrdWsePrftTest, ChecksThenRunsOnScreenAndInTheReportWithoutARun)
{
    std::shared_ptr<const ReportDocument> shown;
    const ReportRequest::Presenter previous = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    auto* w = new RptPrdWsePrft(st());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Wise Profit"));
    EXPECT_EQ(w->dtpStartDate->date(), d(2026, 4, 1));
    EXPECT_TRUE(w->OptSale->isChecked());
    EXPECT_TRUE(w->OptRvsRate->isChecked());
    EXPECT_FALSE(w->FrRate->isEnabled());
    EXPECT_TRUE(w->PrgBar1->isHidden());
    EXPECT_FALSE(w->cmbCust->isEnabled());
    ASSERT_EQ(w->TvwPrd->topLevelItemCount(), 2);
    EXPECT_EQ(w->TvwPrd->topLevelItem(1)->text(0), QStringLiteral("Pharma"));
    EXPECT_EQ(w->TvwPrd->topLevelItem(1)->child(0)->text(0), QStringLiteral("Tablets"));
    EXPECT_EQ(w->cmbDoctor->findText(QStringLiteral("DR O'BRIEN")), 0);
    EXPECT_GE(w->cmbCust->findText(QStringLiteral("Cash Account")), 0);
    w->OptAll->click();
    EXPECT_FALSE(w->FrRate->isEnabled());
    w->OptSale->click();
    EXPECT_TRUE(w->FrRate->isEnabled());

    // Each check refuses the run with its message; nothing is computed.
    struct Case {
        std::function<void()> set;
        QString text;
        QString title;
    };
    const Case cases[] = {
        {[&] { w->dtpStartDate->setDate(d(2026, 3, 31)); }, "Date is out of financial year", "Validation Message"},
        {[&] { w->dtpStartDate->setDate(d(2026, 5, 2)), w->dtpEndDate->setDate(d(2026, 5, 1)); },
         "Start Date should not be greater than end date", "Billing.."},
        {[&] { w->dtpStartDate->setDate(d(2026, 4, 1)), w->OptAll->click(), w->optCust->click(); },
         "You had selected option of customer. Please select customer name from list.", "Validation message"},
        {[&] { w->dtpEndDate->setDate(d(2027, 3, 31)), w->optDoc->click(); },
         "You had selected option of Doctor. Please select Doctor name from list.", "Validation message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        rec.clear();
        c.set();
        w->cmdOk_Click();
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.text);
        EXPECT_EQ(rec.boxes[0].title, c.title);
        EXPECT_EQ(datWk().value("SELECT count(*) FROM PrdPrft").toInt(), 0);
    }
    EXPECT_FALSE(w->optCust->isChecked());
    EXPECT_EQ(w->cmbCust->currentIndex(), -1);

    // All transactions of both groups on screen; the doctor is not read here.
    // The list writes no run: printing and the file read the list.
    rec.clear();
    w->cmbDoctor->setCurrentIndex(0);
    w->chSel->setChecked(true);
    EXPECT_EQ(w->TvwPrd->topLevelItem(0)->child(0)->checkState(0), Qt::Checked);
    w->cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(datWk().value("SELECT count(*) FROM PrdPrft").toInt(), 0);
    ASSERT_NE(w->ledger(), nullptr);
    QTreeWidget* list = w->ledger()->lvwLedger;
    ASSERT_GT(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->topLevelItem(list->topLevelItemCount() - 1)->text(9), QStringLiteral("-42.00"));
    EXPECT_FALSE(w->PrgBar1->isHidden());

    // The same in the report's preview, over the rows as they are made: no run is written.
    w->optPrinter->click();
    w->cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(datWk().value("SELECT count(*) FROM PrdPrft").toInt(), 0);
    EXPECT_TRUE(w->Cr.reportFileName().startsWith(QStringLiteral("\\RptPrdPrftAll")));
    ASSERT_NE(shown, nullptr);
    shown->pages.finish();
    EXPECT_EQ(shown->rowCount, 7);
    EXPECT_TRUE(shown->text().contains(QStringLiteral("-42.00"))) << shown->text().toStdString();

    // As per sales for the doctor, in the report's preview.
    shown.reset();
    w->OptSale->click();
    w->cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(datWk().value("SELECT count(*) FROM PrdPrft").toInt(), 0);
    EXPECT_TRUE(w->Cr.reportFileName().startsWith(QStringLiteral("\\RptPrdPrftSale")));
    EXPECT_EQ(w->Cr.formulas().value(0),
              QStringLiteral("DateValues = 'From date : 01/04/2026    To Date : 31/03/2027'"));
    EXPECT_EQ(w->Cr.destination(), ReportRequest::Destination::Window);
    ASSERT_NE(shown, nullptr);
    shown->pages.finish();
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_TRUE(w->PrgBar1->isHidden());

    w->close();
    delete w;
    ReportRequest::setPresenter(previous);
}

// A database error while the report's rows are made shows the window's
// "(Processing) " box and lets nothing escape: before the first page nothing
// is shown; after it the preview keeps the rows made and stops there. The
// window runs again once the books are whole.
TEST_P(RptPrdWsePrftTest, AReportFailingBeforeOrAfterItsFirstPageShowsTheProcessingBox)
{
    manyProducts(true);
    std::shared_ptr<const ReportDocument> shown;
    const ReportRequest::Presenter previous = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    auto* w = new RptPrdWsePrft(st());
    w->dtpEndDate->setDate(d(2027, 3, 31));
    w->chSel->setChecked(true);
    w->optPrinter->click();
    w->reportSlice = 5;
    // What each piece reads: the parties' names of all transactions (their
    // lines may come from one read of the period's), the bills' lines as per sales.
    for (const auto& [all, table] : {std::pair{true, "ActMst"}, std::pair{false, "SPDet"}}) {
        SCOPED_TRACE(table);
        (all ? w->OptAll : w->OptSale)->click();
        Connection& db = all ? mst() : yr();
        const QString away = QString::fromLatin1(table) + QStringLiteral("Away");
        const auto expectBox = [&, table = table] {
            ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
            EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Processing) ")))
                << rec.boxes[0].text.toStdString();
            EXPECT_TRUE(rec.boxes[0].text.contains(QString::fromLatin1(table), Qt::CaseInsensitive))
                << rec.boxes[0].text.toStdString();
            rec.clear();
        };
        rec.clear();
        shown.reset();
        db.execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QString::fromLatin1(table), away));
        w->cmdOk_Click();
        expectBox();
        EXPECT_EQ(shown, nullptr);
        EXPECT_TRUE(w->PrgBar1->isHidden());
        db.execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, QString::fromLatin1(table)));

        w->cmdOk_Click();
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
        ASSERT_NE(shown, nullptr);
        const qsizetype first = shown->rowCount;
        EXPECT_GT(first, 0);
        db.execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QString::fromLatin1(table), away));
        shown->pages.finish();
        expectBox();
        const qsizetype failedAt = shown->rowCount;
        EXPECT_GE(failedAt, first);
        db.execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(away, QString::fromLatin1(table)));

        shown.reset();
        w->cmdOk_Click();
        ASSERT_NE(shown, nullptr);
        shown->pages.finish();
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
        EXPECT_GT(shown->rowCount, failedAt);
        EXPECT_EQ(datWk().value("SELECT count(*) FROM PrdPrft").toInt(), 0);
    }
    w->close();
    delete w;
    ReportRequest::setPresenter(previous);
}

// On the server a read failing after its first batches (a line the server
// cannot read) shows the window's box, and the file is not written: the one
// there stays as it was, with nothing of the run. The window writes it once
// the lines read again. Both modes: the journal's lines, the bills' lines.
TEST_P(RptPrdWsePrftTest, AFileWhoseReadFailsMidWayShowsTheBoxAndKeepsTheFileThere)
{
    if (GetParam() != BackEnd::Server)
        GTEST_SKIP() << "a line only the server fails to read";
    manyProducts(true);
    const SmallBatches small(1);
    auto* w = new RptPrdWsePrft(st());
    w->dtpEndDate->setDate(d(2027, 3, 31));
    w->chSel->setChecked(true);
    w->optFile->click();
    const QString path = QDir(st().dataFolder).filePath(QStringLiteral("PrdWsePrft.doc"));
    const auto file = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file");
    };
    for (const auto& [all, table, head, key] :
         {std::tuple{true, "SF2", "SF1", "SF1Id"}, std::tuple{false, "SPDet", "SP", "SPId"}}) {
        SCOPED_TRACE(table);
        (all ? w->OptAll : w->OptSale)->click();
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("before");
        }
        // The lines read up to one late in the year, which fails.
        const QString line = QString::fromLatin1(table) + QStringLiteral("Id");
        const QString kept = QString::fromLatin1(table) + QStringLiteral("Kept");
        const long long late =
            yr().value(QStringLiteral("SELECT %1.%2 FROM %1 INNER JOIN %3 ON %3.%4 = %1.%4 ORDER BY %3.DocDate DESC, "
                                      "%1.%2 DESC")
                           .arg(QString::fromLatin1(table), line, QString::fromLatin1(head), QString::fromLatin1(key)))
                .toLongLong();
        yr().execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QString::fromLatin1(table), kept));
        yr().execRaw(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2 WHERE 1 / (CASE WHEN %3 = %4 THEN 0 ELSE 1 "
                                    "END) = 1")
                         .arg(QString::fromLatin1(table), kept, line)
                         .arg(late));
        rec.clear();
        w->cmdOk_Click();
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
        const QString text = rec.boxes[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("(Processing) "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("division by zero"))) << text.toStdString();
        // As the driver words a failure after the first rows.
        EXPECT_TRUE(text.endsWith(QStringLiteral("Unable to get result"))) << text.toStdString();
        EXPECT_EQ(file(), QByteArray("before"));
        EXPECT_TRUE(w->PrgBar1->isHidden());

        yr().execRaw(QStringLiteral("DROP VIEW %1").arg(QString::fromLatin1(table)));
        yr().execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(kept, QString::fromLatin1(table)));
        rec.clear();
        w->cmdOk_Click();
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
        EXPECT_TRUE(file().startsWith("{\\rtf1"));
        EXPECT_TRUE(file().contains("MANY 00"));
        EXPECT_EQ(datWk().value("SELECT count(*) FROM PrdPrft").toInt(), 0);
    }
    w->close();
    delete w;
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(RptPrdWsePrftTest);
