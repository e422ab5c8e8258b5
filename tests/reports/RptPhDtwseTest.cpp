// The date-wise register window over a July worked out by hand: its checks
// and their messages, the kind it keeps, the output file kept inside the
// data folder, and the register's rows and totals through the report engine.
#include "reports/ui/RptPhDtwse.h"

#include "core/KVChkRgt.h"
#include "core/Schema.h"
#include "core/ui/DateField.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ReportBuilder.h"
#include "reports/RegisterReport.h"
#include "reports/SalesRegisters.h"
#include "reports/PrintedFigures.h"
#include "reports/SalesRegisterFixture.h"
#include "reports/ui/ReportsWindows.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class RptPhDtwseTest : public SalesRegisterFixture {
protected:
    void period(RptPhDtwse& w, const QDate& from, const QDate& to)
    {
        w.DTPFrDt->setDate(from);
        w.DTPToDt->setDate(to);
    }
};

TEST_P(RptPhDtwseTest, OpensOnTheYearsFirstDayAndTodayInsideTheYear)
{
    RptPhDtwse w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Date Wise Report"));
    EXPECT_EQ(w.DTPFrDt->text(), QStringLiteral("01-04-2026"));
    const QDate today = QDate::currentDate();
    const QDate to = today >= st().gdtFrDate && today <= st().gdtToDate ? today : st().gdtToDate;
    EXPECT_EQ(w.DTPToDt->date(), to);
    EXPECT_TRUE(w.optScreen->isChecked());
    EXPECT_EQ(w.fraDest->title(), QStringLiteral("Out Put"));
}

TEST_P(RptPhDtwseTest, WholesaleRegisterOfJulyDayByDay)
{
    RptPhDtwse w(st(), OpenRequest{.docId = 93});
    period(w, QDate(2026, 7, 1), QDate(2026, 7, 31));
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptPhDtWse.rpt"));
    EXPECT_TRUE(w.lblRpt->text().endsWith(QStringLiteral("RptPhDtWse.rpt"))) << w.lblRpt->text().toStdString();
    EXPECT_TRUE(headers().contains(QStringLiteral("D'Souza & Sons औषधालय"))) << headers().join('|').toStdString();
    EXPECT_TRUE(headers().contains(QStringLiteral("Date Wise Sales Invoice Report - from 01/07/2026 to 31/07/2026")));

    // Bills 1 and 2 on the 5th, bill 3 on the 20th; the return, the retail
    // bill and August's bill are not wholesale July bills.
    EXPECT_EQ(shown->rowCount, 4);
    const QList<QStringList> details = lines(ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 4);
    EXPECT_EQ(details[0].mid(1, 3), (QStringList{QStringLiteral("1"), QStringLiteral("City Hospital"),
                                                 QStringLiteral("Paracetamol 500 Tab")}));
    EXPECT_EQ(details[2].value(2), QStringLiteral("D'Souza Medicals"));
    // Each line's amount: quantity x rate - discount + taxes.
    QStringList amounts;
    for (const QStringList& d : details)
        amounts << d.value(11);
    EXPECT_EQ(amounts, (QStringList{"99.50", "103.00", "52.25", "214.00"}));
    // Qty 5, free 6, discount 8, state tax 9, integrated tax 10, amount 11.
    const QList<QStringList> days = lines(ReportLine::Kind::GroupFooter);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].mid(5, 7), (QStringList{"17.00", "1.00", "", "5.00", "9.75", "0.00", "254.75"}));
    EXPECT_EQ(days[1].mid(5, 7), (QStringList{"4.00", "0.00", "", "10.00", "0.00", "24.00", "214.00"}));
    const QList<QStringList> totals = lines(ReportLine::Kind::Totals);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals[0].mid(5, 7), (QStringList{"21.00", "1.00", "", "15.00", "9.75", "24.00", "468.75"}));
}

TEST_P(RptPhDtwseTest, TheWindowKeepsTheKindItWasOpenedWith)
{
    RptPhDtwse w(st(), OpenRequest{.docId = 93});
    period(w, QDate(2026, 7, 1), QDate(2026, 7, 31));
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowCount, 4);
    EXPECT_TRUE(w.Cr.selectionFormula().contains(QStringLiteral("{SP.DocId} = 93")));

    // A menu item that brings the window forward hands it its own kind.
    w.takeRequest(OpenRequest{.docId = 96});
    shown.reset();
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Date Wise Sales Return Report - from 01/07/2026 to 31/07/2026'"));
}

TEST_P(RptPhDtwseTest, DailyCashCreditTakesSalesReturnsAndRetail)
{
    RptPhDtwse w(st(), OpenRequest{.docId = 94, .args = {{QStringLiteral("intDailyCash"), 1}}});
    period(w, QDate(2026, 7, 1), QDate(2026, 7, 31));
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptDailyCashCrd.rpt"));
    EXPECT_EQ(w.Cr.dataFiles().size(), 7);
    EXPECT_EQ(shown->rowCount, 6);
    const QList<QStringList> totals = lines(ReportLine::Kind::Totals);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals[0].value(5), QStringLiteral("25.00"));
    EXPECT_TRUE(headers().contains(QStringLiteral("Daily Cash Credit Report - from 01/07/2026 to 31/07/2026")));
}

TEST_P(RptPhDtwseTest, ChecksOnOkAndTheirMessages)
{
    RptPhDtwse w(st(), OpenRequest{.docId = 93});
    struct Case {
        QDate from, to;
        const char* text;
        const char* title;
    } cases[] = {
        {QDate(2026, 3, 31), QDate(2026, 7, 31), "Out of financial year.", "Validation Message"},
        {QDate(2026, 7, 1), QDate(2027, 4, 1), "Out of financial year.", "Validation Message"},
        {QDate(2026, 7, 31), QDate(2026, 7, 1), "From Date Should not be Greater than To Date", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rec.clear();
        period(w, c.from, c.to);
        w.cmdOk_Click();
        EXPECT_EQ(shown, nullptr);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromUtf8(c.text));
        if (*c.title)
            EXPECT_EQ(rec.boxes[0].title, QString::fromUtf8(c.title));
        else
            EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::None);
    }
    // The year's first and last days pass; equal dates run one day.
    rec.clear();
    period(w, st().gdtFrDate, st().gdtToDate);
    w.cmdOk_Click();
    EXPECT_NE(shown, nullptr);
    shown.reset();
    period(w, QDate(2026, 7, 20), QDate(2026, 7, 20));
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowCount, 1);
}

TEST_P(RptPhDtwseTest, ADateLeftOutsideTheYearMovesIntoIt)
{
    RptPhDtwse w(st());
    w.DTPToDt->setText(QStringLiteral("15-05-2027"));
    Q_EMIT w.DTPToDt->editingFinished();
    EXPECT_EQ(w.DTPToDt->date(), QDate(2027, 3, 31));
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("Date is after the selected financial year. 31-03-2027 will be assigned.")});
}

TEST_P(RptPhDtwseTest, FileOutputStaysInsideTheDataFolder)
{
    RptPhDtwse w(st(), OpenRequest{.docId = 93});
    period(w, QDate(2026, 7, 1), QDate(2026, 7, 31));
    w.optFile->click();
    for (const char* name : {"", "../outside.txt", "/tmp/outside.txt"}) {
        SCOPED_TRACE(name);
        rec.clear();
        w.txtFileName->setText(QString::fromUtf8(name));
        w.cmdOk_Click();
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    }
    EXPECT_FALSE(QFile::exists(QDir(st().dataFolder).absoluteFilePath(QStringLiteral("../outside.txt"))));

    rec.clear();
    w.txtFileName->setText(QStringLiteral("july.txt"));
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    const QString text = printedFile(QStringLiteral("july.txt"));
    EXPECT_EQ(text, golden(QStringLiteral("reports/RptPhDtWse.txt")));
    // Read back, the lines' amounts add up to each day's and the grand total.
    const PrintedFigures read = PrintedFigures::days(text);
    EXPECT_EQ(read.groups, (QList<QList<double>>{{99.50, 103.00, 52.25}, {214.00}}));
    EXPECT_EQ(read.groupTotals, (QList<double>{254.75, 214.00}));
    EXPECT_DOUBLE_EQ(read.grandTotal, 468.75);
}

TEST_P(RptPhDtwseTest, ProfitStatementTakesPurchasesAndSales)
{
    RptPhDtwse w(st(), OpenRequest{.docId = 93, .args = {{QStringLiteral("intProSte"), 1}}});
    period(w, QDate(2026, 7, 1), QDate(2026, 7, 31));
    w.cmdOk_Click();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptProfitStat.rpt"));
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown->rowCount, 6);  // four wholesale lines, the retail bill and the purchase
}

TEST_P(RptPhDtwseTest, MenuItemsShareOneWindowAndEachBringsItsKind)
{
    KVChkRgt::SetSuperPassword(st(), QStringLiteral("su"));
    ASSERT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QStringLiteral("su")), KVChkRgt::LoginResult::Ok);
    WindowRegistry::clear();
    ReportsWindows::registerAll();
    MDIPharma main(st());
    auto* w = qobject_cast<RptPhDtwse*>(main.openItem(QStringLiteral("mnuSalRegG2")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Report - General"));
    period(*w, QDate(2026, 7, 1), QDate(2026, 7, 31));
    w->cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 4);

    // The sales return item brings the same window forward with its kind and
    // caption; the period stays.
    EXPECT_EQ(main.openItem(QStringLiteral("mnuSalRetGen2")), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Return - General"));
    EXPECT_EQ(w->DTPFrDt->date(), QDate(2026, 7, 1));
    shown.reset();
    w->cmdOk_Click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowCount, 1);

    // The daily cash-credit item opens a window of its own.
    auto* daily = qobject_cast<RptPhDtwse*>(main.openItem(QStringLiteral("mnuDlyCash2")));
    ASSERT_NE(daily, nullptr);
    EXPECT_NE(daily, w);
    EXPECT_EQ(daily->intDailyCash, 1);
    EXPECT_EQ(w->intDailyCash, 0);
    main.mdiArea()->closeAllSubWindows();
    WindowRegistry::clear();
}

// The register reads its rows in the order an index gives them: the same
// rows in the same order as the statement that sorted them, over bills of
// one day saved out of their numbers' order, another prefix, a back-dated
// bill, a bill whose lines were saved out of their serial order and
// another kind's bill of the same day.
TEST_P(RptPhDtwseTest, TheRegistersRowsKeepTheirOrderWithoutASort)
{
    const QDate day(2026, 7, 12);
    auto awkward = [&](int docId, const QString& pref, int no, const QDate& d, const QList<QPair<int, QString>>& ls) {
        const long long spId = TestBill(st()).docId(docId).pref(pref).no(no).date(d).cntId(5001).act1Id(5001).insert();
        for (const auto& [srNo, batch] : ls)
            insertRow(yr(), QStringLiteral("SPDet"), {"SPDetId", "SPId", "SrNo", "PrdId", "Qty", "Rate", "RgEntNo"},
                      {++lineId, spId, srNo, 501, 1, 10, batch});
    };
    awkward(93, QStringLiteral("B"), 1, day, {{1, QStringLiteral("B1-1")}});
    awkward(93, QStringLiteral("A"), 6, day, {{1, QStringLiteral("A6-1")}});
    awkward(93, QStringLiteral("A"), 5, day,
            {{3, QStringLiteral("A5-3")}, {1, QStringLiteral("A5-1")}, {2, QStringLiteral("A5-2")}});
    awkward(96, QStringLiteral("A"), 2, day, {{1, QStringLiteral("R2-1")}});
    awkward(93, QStringLiteral("A"), 8, QDate(2026, 7, 2), {{1, QStringLiteral("A8-1")}});

    ReportRequest r(st());
    RegisterReport::Fill(r, st(),
                         SalesRegisters::DateWise(st(), SalesRegisters::DateWiseVariant::Register, 93,
                                                  QDate(2026, 7, 1), QDate(2026, 7, 31)));
    shown = r.build();
    QStringList got;
    for (const QStringList& d : lines(ReportLine::Kind::Detail))
        got << d.value(0) + QLatin1Char('/') + d.value(1) + QLatin1Char(' ') + d.value(4);
    EXPECT_EQ(got, (QStringList{"A/8 A8-1", "A/1 B1", "A/1 B2", "A/2 B3", "A/5 A5-1", "A/5 A5-2", "A/5 A5-3",
                                "A/6 A6-1", "B/1 B1-1", "A/3 B4"}));

    // The statement as it was, with the group's date said twice, sorts; its
    // rows come in the same order.
    const ReportBuilder::Query q = ReportBuilder::query(st(), r.definition(), r.selectionFormula());
    const QString order = QStringLiteral(" ORDER BY SP.DocDate, SP.DocPref, SP.DocNo, SP.SPId, SPDet.SrNo");
    ASSERT_TRUE(q.sql.endsWith(order)) << q.sql.toStdString();
    QString old = q.sql;
    old.replace(order, QStringLiteral(" ORDER BY SP.DocDate, SP.DocDate, SP.DocPref, SP.DocNo, SP.SPId, SPDet.SrNo"));
    const int batch = q.fields.indexOf(QStringLiteral("SPDet.RgEntNo"));
    ASSERT_GE(batch, 0) << q.fields.join(',').toStdString();
    auto batches = [&](const QString& sql) {
        QStringList out;
        QSqlQuery rows = yr().exec(sql, q.params);
        while (rows.next())
            out << rows.value(batch).toString();
        return out;
    };
    const QStringList now = batches(q.sql);
    EXPECT_EQ(now.size(), 10);
    EXPECT_EQ(now, batches(old));
}

// The register walks the kind's bills by date and number and each bill's
// lines by their serial, from the index alone: nothing is left for SQLite to
// sort, and no line's row is read.
TEST_P(RptPhDtwseTest, TheRegisterReadsByItsOwnIndexes)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    ReportRequest r(st());
    RegisterReport::Fill(r, st(),
                         SalesRegisters::DateWise(st(), SalesRegisters::DateWiseVariant::Register, 93,
                                                  QDate(2026, 4, 1), QDate(2027, 3, 31)));
    const ReportBuilder::Query q = ReportBuilder::query(st(), r.definition(), r.selectionFormula());
    QStringList lines;
    QSqlQuery plan = yr().exec("EXPLAIN QUERY PLAN " + q.sql, q.params);
    while (plan.next())
        lines << plan.value(3).toString();
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("SEARCH SP USING INDEX SP_KindDateNo (NewId=? AND OldId=? AND DocId=? AND DocDate>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("SEARCH SPDet USING COVERING INDEX SPDet_BillLines (SPId=?)")) << text.toStdString();
    EXPECT_FALSE(text.contains("TEMP B-TREE")) << text.toStdString();
}

// A year stored with the lines' serial-only index gets the register's index
// in its place on the file when it is brought up to date, as on opening; the
// server keeps the serial-only one; the register's rows stay what they were.
TEST_P(RptPhDtwseTest, AnOlderYearsLinesIndexIsReplacedWhenItIsBroughtUpToDate)
{
    const bool file = !yr().isServer();
    const auto july = [&] {
        ReportRequest r(st());
        RegisterReport::Fill(r, st(),
                             SalesRegisters::DateWise(st(), SalesRegisters::DateWiseVariant::Register, 93,
                                                      QDate(2026, 7, 1), QDate(2026, 7, 31)));
        shown = r.build();
        return lines(ReportLine::Kind::Detail);
    };
    const QList<QStringList> before = july();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(yr().indexExists(QStringLiteral("SPDet"), QStringLiteral("BillLines")), file);
    ASSERT_EQ(yr().indexExists(QStringLiteral("SPDet"), QStringLiteral("SPSrNo")), !file);
    if (file) {
        yr().execRaw(QStringLiteral("DROP INDEX SPDet_BillLines"), QStringLiteral("Drop index"));
        yr().execRaw(QStringLiteral("CREATE INDEX SPDet_SPSrNo ON SPDet (SPId, SrNo)"), QStringLiteral("Index"));
    }
    Schema::update(yr(), Schema::definition(QStringLiteral("year")), Schema::Context(), Schema::Mode::MissingOnly);
    EXPECT_EQ(yr().indexExists(QStringLiteral("SPDet"), QStringLiteral("BillLines")), file);
    EXPECT_EQ(yr().indexExists(QStringLiteral("SPDet"), QStringLiteral("SPSrNo")), !file);
    EXPECT_EQ(july(), before);
}

INSTANTIATE_BOTH_BACKENDS(RptPhDtwseTest);

}  // namespace
