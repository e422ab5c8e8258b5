// The ledger window, its screen and its text print over the hand-worked year
// of LedgerYear.h: the checks and messages before a run, the screen's lines
// and totals (the first rows at once, the rest later, the print waiting for
// them), the drill-down, the text file against its golden file and a reader
// of its columns, the report file and the run deleted on close.
#include "accounts/LedgerBook.h"
#include "accounts/LedgerText.h"
#include "accounts/LedgerYear.h"
#include "accounts/ReportFiles.h"
#include "accounts/ui/RptLedger.h"
#include "accounts/ui/frmLedger.h"
#include "core/ui/DateField.h"
#include "core/ui/TreeFill.h"
#include "core/ui/WindowRegistry.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "printing/ReportRequest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

class RptLedgerTest : public LedgerYearTest {
protected:
    void SetUp() override
    {
        LedgerYearTest::SetUp();
        if (IsSkipped())
            return;
        setCompanyHeading();
        m_previous =
            ReportRequest::setPresenter([this](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
                presented = r.reportFileName() + QLatin1Char('|') + r.selectionFormula() + QLatin1Char('|') +
                            r.formulas().value(6);
                shownDoc = doc;
            });
    }

    void TearDown() override
    {
        ReportRequest::setPresenter(m_previous);
        LedgerYearTest::TearDown();
    }

    QStringList titles() const
    {
        QStringList out;
        for (const Msg::Box& b : rec.boxes)
            out << b.title;
        return out;
    }

    // The window with RAMA chosen by its code over the whole year.
    std::unique_ptr<RptLedger> window(const QString& code = QStringLiteral(" rama "))
    {
        auto w = std::make_unique<RptLedger>(st());
        w->txtActCode->setText(code);
        EXPECT_TRUE(w->txtActCode_Validate());
        w->DTPFrDt->setDate(yearStart());
        w->DTPToDt->setDate(yearEnd());
        return w;
    }

    QStringList lines(const QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < frmLedger::ColMdlId; ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    long long runRows(long long runId)
    {
        return datWk().value(QStringLiteral("Select count(*) from ActLedg where ActLedgId = ?"), {runId}).toLongLong();
    }

    QString presented;
    std::shared_ptr<const ReportDocument> shownDoc;
    ReportRequest::Presenter m_previous;
};

TEST_P(RptLedgerTest, ChecksBeforeARun)
{
    RptLedger w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ledger"));
    EXPECT_EQ(w.optPrinter->text(), QStringLiteral("&Print Preview"));
    EXPECT_EQ(w.DTPFrDt->date(), yearStart());
    EXPECT_EQ(w.cboCost->itemText(0), QStringLiteral("All cost centres"));
    EXPECT_EQ(w.cboCost->count(), 3);

    w.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Please select account."});
    EXPECT_EQ(titles(), QStringList{"Message"});

    std::unique_ptr<RptLedger> chosen = window();
    EXPECT_EQ(chosen->cmbActName->currentText(), QStringLiteral("RAMA MEDICALS"));
    chosen->DTPFrDt->setDate(QDate(2026, 5, 2));
    chosen->DTPToDt->setDate(QDate(2026, 5, 1));
    rec.clear();
    chosen->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"ToDate Should be Greater than From Date"});
    EXPECT_EQ(chosen->lngActLedgId, 0);

    // Clearing the name clears the account.
    chosen->cmbActName->setEditText(QString());
    EXPECT_TRUE(chosen->cmbActName_Validate());
    EXPECT_TRUE(chosen->txtActCode->text().isEmpty());
    EXPECT_EQ(chosen->chosenId(), 0);
}

TEST_P(RptLedgerTest, ScreenShowsTheLinesTotalsAndOpensVouchers)
{
    std::unique_ptr<RptLedger> w = window();
    // Two rows at once: the run's first rows show before the rest.
    w->screen = new frmLedger(st());
    w->screen->setAttribute(Qt::WA_DeleteOnClose);
    w->screen->firstRows = 2;
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    frmLedger& s = *w->screen;
    // The opening line, the receipt with its narration and cheque.
    EXPECT_EQ(s.lvwLedger->topLevelItemCount(), 4);
    // The print waits for the whole list.
    int printed = 0;
    const auto previous = mdlKVWLvwPrnt::setGraphicsPrinter(
        [&printed](AppState&, const LvwReport& lv) { printed = int(lv.items.size()); });
    s.optWin->setChecked(true);
    s.cmdPrint->click();
    mdlKVWLvwPrnt::setGraphicsPrinter(previous);
    EXPECT_EQ(printed, 14);
    for (int turns = 0; turns < 10 && s.lvwLedger->topLevelItemCount() < 14; ++turns)
        QCoreApplication::processEvents();
    EXPECT_EQ(s.lblHdng->text(), QStringLiteral("  Ledger of RAMA MEDICALS  From : 01-04-2026  To : 31-03-2027. "
                                                "Cost Centre: All cost centres"));
    EXPECT_EQ(lines(s.lvwLedger), (QStringList{
                                      "01/04/2026|||Opening Balance| |700.00| | |0|0",
                                      "05/04/2026|R1|RCPT|Cash Account| | |600.00|100.00Dr|1|67",
                                      " | | |Receipt of April| | | | | | ",
                                      " | | |STATE BANK  Ch.No. 123456| | | | | | ",
                                      "20/04/2026|J2|JV|(As per following detail)| | |250.00|150.00Cr|2|69",
                                      "|||RENT|100Cr| | | |2|69",
                                      " | | |first part| | | | | | ",
                                      "|||RENT|150Cr| | | |2|69",
                                      " | | |second part| | | | | | ",
                                      "01/05/2026|P3|PMNT|Cash Account| |300.00| |150.00Dr|3|68",
                                      "10/05/2026|J6|JV|| |50.00| |200.00Dr|6|69",
                                      " | | |Interest| | | | | | ",
                                      " | | | |Period Total|350|850| | | ",
                                      " | | | |Grand Total|1050|850| | | ",
                                  }));
    EXPECT_EQ(s.lvwLedger->topLevelItem(4)->foreground(frmLedger::ColBalance).color(), QColor(Qt::red));

    // A voucher line opens its voucher; the opening and total lines nothing.
    WindowRegistry::clear();
    long long opened = -1;
    WindowRegistry::add(QStringLiteral("frmRecVchrWP"), [&opened](AppState& /*a*/, const OpenRequest& req) -> QWidget* {
        opened = req.openId;
        return new QWidget;
    });
    s.lvwLedger_Click(s.lvwLedger->topLevelItem(13));
    s.lvwLedger_Click(s.lvwLedger->topLevelItem(0));
    EXPECT_EQ(opened, -1);
    s.lvwLedger_Click(s.lvwLedger->topLevelItem(1));
    EXPECT_EQ(opened, 1);
    WindowRegistry::clear();

    // Another account replaces the lines and the heading.
    w->txtActCode->setText(QStringLiteral("SITA"));
    ASSERT_TRUE(w->txtActCode_Validate());
    w->cmdOk_Click();
    for (int turns = 0; turns < 10 && s.lvwLedger->topLevelItemCount() < 5; ++turns)
        QCoreApplication::processEvents();
    // Opening, the receipt and its narration, the two totals.
    EXPECT_EQ(s.lvwLedger->topLevelItemCount(), 5);
    EXPECT_TRUE(s.lblHdng->text().startsWith(QStringLiteral("  Ledger of SITA STORES")));
    s.close();
}

TEST_P(RptLedgerTest, TextFileMatchesItsGoldenFileAndItsColumnsAddUp)
{
    std::unique_ptr<RptLedger> w = window();
    w->optFile->click();
    w->txtFileName->setText(QStringLiteral("rama.txt"));
    w->cmdOk_Click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("rama.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(QString::fromLatin1(bytes), golden(QStringLiteral("accounts/Ledger.txt")));

    // A second reader: control characters dropped, the detail lines' debit
    // and credit columns (as the layout places them) add up to the totals.
    QStringList text = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    for (QString& l : text)
        l.remove(QRegularExpression(QStringLiteral("[\\x0e\\x0f\\x12]")));
    const auto number = [](const QString& s) { return s.trimmed().isEmpty() ? 0.0 : s.trimmed().toDouble(); };
    double dr = 0, cr = 0;
    int detail = 0;
    for (const QString& l : text) {
        static const QRegularExpression dated(QStringLiteral("^ \\d\\d/\\d\\d/\\d\\d "));
        if (!dated.match(l).hasMatch() || l.contains(QStringLiteral("Opening Balance")))
            continue;
        ++detail;
        dr += number(l.mid(61, 12));
        cr += number(l.mid(74, 12));
    }
    EXPECT_EQ(detail, 4);
    static const QRegularExpression period(QStringLiteral("^ +Period Total: +(\\S+) +(\\S+)$"));
    QRegularExpressionMatch total;
    for (const QString& l : text)
        if (const QRegularExpressionMatch m = period.match(l); m.hasMatch())
            total = m;
    ASSERT_TRUE(total.hasMatch()) << text.join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(total.captured(1).toDouble(), dr);
    EXPECT_DOUBLE_EQ(total.captured(2).toDouble(), cr);
    EXPECT_DOUBLE_EQ(dr, 350);
    EXPECT_DOUBLE_EQ(cr, 850);
}

TEST_P(RptLedgerTest, FileNamesStayInsideTheFolderAndPagesAreAskedFor)
{
    std::unique_ptr<RptLedger> w = window();
    w->optFile->click();
    for (const QString& name : {QString(), QStringLiteral("../out.txt"), QStringLiteral("/tmp/out.txt")}) {
        rec.clear();
        w->txtFileName->setText(name);
        w->cmdOk_Click();
        EXPECT_EQ(rec.texts(), QStringList{"Please enter correct file name."}) << name.toStdString();
        EXPECT_EQ(titles(), QStringList{"Validation message"});
    }
    EXPECT_FALSE(QFile::exists(QDir(st().dataFolder).filePath(QStringLiteral("../out.txt"))));
    EXPECT_GT(runRows(w->lngActLedgId), 0);  // the build has run

    w->optPrinter->click();
    w->chSelPg->setChecked(true);
    rec.clear();
    w->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Enter Page No."});
    // From page 2 of a one-page ledger the print is empty.
    w->txtPgNo->setText(QStringLiteral("2"));
    EXPECT_TRUE(w->PrintText(2).isEmpty());
}

TEST_P(RptLedgerTest, WindowModeRunsTheReportFileOfTheRun)
{
    std::unique_ptr<RptLedger> w = window();
    w->optPrinter->click();
    w->optWinMode->click();
    w->cmdOk_Click();
    EXPECT_EQ(presented, QStringLiteral("\\rptLedger.rpt|{ActLedg.ActLedgId} = %1|RptTitle = 'Ledger of RAMA "
                                        "MEDICALS from 01-Apr-2026 to 31-Mar-2027'")
                             .arg(w->lngActLedgId));
    ASSERT_TRUE(shownDoc);
    w->chkDlyBal->setChecked(true);
    w->cmdOk_Click();
    EXPECT_TRUE(presented.startsWith(QStringLiteral("\\rptLedgDlyBal.rpt|"))) << presented.toStdString();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

// The preview takes the ledger's rows as built, no run written for it, and
// shows what the report file read from a run of the same ledger shows, both
// the ledger and its daily balances.
TEST_P(RptLedgerTest, ThePreviewTakesTheBuiltRowsAndIsTheReportOfTheirRun)
{
    std::unique_ptr<RptLedger> w = window();
    w->optPrinter->click();
    w->optWinMode->click();
    for (const bool daily : {false, true}) {
        w->chkDlyBal->setChecked(daily);
        shownDoc.reset();
        w->cmdOk_Click();
        ASSERT_TRUE(shownDoc) << daily;
        EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 0) << daily;
        shownDoc->pages.finish();

        const long long run = LedgerBook::ProsLedg(st(), {kRama, yearStart(), yearEnd(), 0}, 0);
        ReportRequest fromRun = w->Cr;
        fromRun.setSelectionFormula(QStringLiteral("{ActLedg.ActLedgId} = ") + QString::number(run));
        const QString whole = fromRun.build()->text();
        LedgerBook::DeleteRun(datWk(), run);
        EXPECT_EQ(shownDoc->text(), whole) << daily;
        EXPECT_TRUE(whole.contains(QStringLiteral("RAMA MEDICALS"))) << whole.toStdString();
    }
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

// The screen shows the rows as built, before their run is written: the run
// written after holds the same lines in the same order with the same
// balances, it replaces the last one, and a write that fails leaves the
// screen's lines and says so.
TEST_P(RptLedgerTest, TheScreenShowsTheBuiltRowsAndTheirRunIsWrittenAfter)
{
    std::unique_ptr<RptLedger> w = window();
    w->screen = new frmLedger(st());
    w->screen->setAttribute(Qt::WA_DeleteOnClose);
    frmLedger& s = *w->screen;
    const auto shownWhole = [&] {
        TreeFill::Finish(s.lvwLedger);
        return lines(s.lvwLedger);
    };
    const auto ofRun = [&](long long run) {
        frmLedger fromRun(st());
        fromRun.Form_Load(run);
        TreeFill::Finish(fromRun.lvwLedger);
        return lines(fromRun.lvwLedger);
    };
    w->cmdOk_Click();
    const long long first = w->lngActLedgId;
    ASSERT_GT(first, 0);
    const QStringList rama = shownWhole();
    ASSERT_EQ(rama.size(), 14);
    EXPECT_EQ(rama.at(4), QStringLiteral("20/04/2026|J2|JV|(As per following detail)| | |250.00|150.00Cr|2|69"));
    EXPECT_EQ(ofRun(first), rama);
    EXPECT_EQ(runRows(first), 7);

    w->txtActCode->setText(QStringLiteral("SITA"));
    ASSERT_TRUE(w->txtActCode_Validate());
    w->cmdOk_Click();
    const QStringList sita = shownWhole();
    EXPECT_EQ(sita.size(), 5);
    EXPECT_EQ(ofRun(w->lngActLedgId), sita);
    // The new run replaced the first.
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), runRows(w->lngActLedgId));
    EXPECT_EQ(runRows(w->lngActLedgId), 2);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();

    const long long last = w->lngActLedgId;
    datWk().execRaw(QStringLiteral("ALTER TABLE ActLedg RENAME TO ActLedgAway"));
    w->txtActCode->setText(QStringLiteral(" rama "));
    ASSERT_TRUE(w->txtActCode_Validate());
    w->cmdOk_Click();
    datWk().execRaw(QStringLiteral("ALTER TABLE ActLedgAway RENAME TO ActLedg"));
    EXPECT_EQ(shownWhole(), rama);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Validating 4th Part) ")))
        << rec.boxes[0].text.toStdString();
    // The last run that was written stays the window's, to be deleted on close.
    EXPECT_EQ(w->lngActLedgId, last);
    EXPECT_EQ(ofRun(last), sita);
    s.close();
}

TEST_P(RptLedgerTest, ClosingDeletesTheRun)
{
    std::unique_ptr<RptLedger> w = window();
    w->optFile->click();
    w->txtFileName->setText(QStringLiteral("a.txt"));
    w->cmdOk_Click();
    w->cmdOk_Click();
    // The second run replaced the first.
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 7);
    EXPECT_EQ(runRows(w->lngActLedgId), 7);
    w->close();
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 0);
}

// A row's line of the text print, cell by cell at the edges of their widths:
// a text one short of its cell, filling it, one and more over (cut), the
// balance's blank and amount one short of fifteen, filling them and over,
// an empty balance and inner column.
TEST_P(RptLedgerTest, TheTextPrintsRowLineCutsAndPadsEachCellToItsWidth)
{
    struct Case {
        const char* docNo;
        const char* type;
        const char* particulars;
        double inner, dr, cr, balance;
        // The cells after the date: number (8), type (5), particulars (25),
        // inner column (13), debit (12), credit (12), balance (15).
        QStringList cells;
    };
    const QString p24(24, QLatin1Char('p')), p25(25, QLatin1Char('q')), p26 = QString(25, QLatin1Char('r')) + "s";
    const QList<Case> cases{
        {"1234567",
         "JV",
         "short",
         0,
         12.5,
         0,
         12.5,
         {"1234567 ", "JV   ", "short" + QString(20, ' '), QString(13, ' '), "       12.50", QString(12, ' '),
          "        12.50Dr"}},
        {"12345678",
         "RCPTS",
         "",
         -100,
         0,
         1234567890123.45,
         -123456789.5,
         {"12345678", "RCPTS", QString(25, ' '), "    100.00Cr ", QString(12, ' '), "123456789012", " 123456789.50Cr"}},
        {"123456789",
         "RECEIPT",
         "",
         250,
         0,
         0,
         1234567890.5,
         {"12345678", "RECEI", QString(25, ' '), "    250.00Dr ", QString(12, ' '), QString(12, ' '),
          " 1234567890.50D"}},
        {"ABCDEFGHIJKL",
         "",
         "",
         0,
         0,
         0,
         12345678901.25,
         {"ABCDEFGH", "     ", QString(25, ' '), QString(13, ' '), QString(12, ' '), QString(12, ' '),
          " 12345678901.25"}},
        {"",
         "",
         "",
         0,
         0,
         0,
         0,
         {QString(8, ' '), "     ", QString(25, ' '), QString(13, ' '), QString(12, ' '), QString(12, ' '),
          QString(15, ' ')}},
    };
    const QList<QPair<QString, QString>> particulars{{p24, p24 + " "}, {p25, p25}, {p26, p26.left(25)}};
    QList<Case> all = cases;
    for (const auto& [text, cell] : particulars) {
        Case c = cases.first();
        c.cells[2] = cell;
        all.append(c);
        all.last().particulars = nullptr;
        all.last().cells << text;  // the particulars to print, kept after the cells
    }
    for (const Case& c : all) {
        LedgerBook::Row r;
        r.DocDate = QDate(2026, 4, 1);
        r.DocNo = QString::fromLatin1(c.docNo);
        r.DocType = QString::fromLatin1(c.type);
        r.Particulars = c.particulars ? QString::fromLatin1(c.particulars) : c.cells.at(7);
        r.InnerCol = c.inner;
        r.DrAmt = c.dr;
        r.CrAmt = c.cr;
        r.BalAmt = c.balance;
        const QString text = LedgerText::Print(st(), {r}, {QStringLiteral("  Ledger of X"), yearStart(), yearEnd()});
        const QString start = QStringLiteral("\x0f 01/04/26 ");
        const qsizetype at = text.indexOf(start);
        ASSERT_GE(at, 0) << text.toStdString();
        const QString line = text.mid(at, text.indexOf(QStringLiteral("\r\n"), at) - at);
        const QString expected = start + c.cells.at(0) + c.cells.at(1) + QChar(18) + c.cells.at(2) + QChar(15) +
                                 c.cells.at(3) + QChar(18) + c.cells.at(4) + ' ' + c.cells.at(5) + QChar(15) +
                                 c.cells.at(6);
        EXPECT_EQ(line, expected) << r.DocNo.toStdString() << " " << r.Particulars.toStdString();
    }
}

INSTANTIATE_BOTH_BACKENDS(RptLedgerTest);

}  // namespace
