// The cash book over the hand-worked year of LedgerYear.h with a cash
// deposit added on 20 May: the breaks by day and by month with the balances
// carried, the screen's lines and totals (its first lines at once, the rest
// later), the text print against its golden file, and the window's cash-only
// accounts.
#include "accounts/CashBook.h"
#include "accounts/LedgerYear.h"
#include "accounts/ui/RptLedgerCash.h"
#include "accounts/ui/frmLedgerCash.h"
#include "core/ui/DateField.h"
#include "core/ui/TreeFill.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

class CashBookTest : public LedgerYearTest {
protected:
    void SetUp() override
    {
        LedgerYearTest::SetUp();
        if (IsSkipped())
            return;
        // 200.00 from the cash into the bank: cash credited on the line.
        header(7, 62, QStringLiteral("CD"), 7, QDate(2026, 5, 20), 1, kBank, "1", 200, QString());
        line(7, 7, kCash, "2", 200);
        setCompanyHeading();
    }

    std::unique_ptr<RptLedgerCash> window()
    {
        auto w = std::make_unique<RptLedgerCash>(st());
        w->cmbActName->setEditText(QStringLiteral("cash account"));
        EXPECT_TRUE(w->cmbActName_Validate());
        w->DTPFrDt->setDate(yearStart());
        w->DTPToDt->setDate(yearEnd());
        return w;
    }

    // The list's lines, cells up to the credit column.
    static QStringList lines(const QTreeWidget* list)
    {
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c <= frmLedgerCash::ColCredit; ++c)
                cells << list->topLevelItem(i)->text(c);
            shown << cells.join(QLatin1Char('|'));
        }
        return shown;
    }

    // The screen's lines once its fill has ended.
    static QStringList linesWhenFilled(frmLedgerCash& screen)
    {
        TreeFill::Finish(screen.lvwLedger);
        return lines(screen.lvwLedger);
    }

    // Cash vouchers on the first part's last day and the day after.
    void addAroundTheFirstPart()
    {
        const QDate last = LedgerBook::Growing::FirstPartEnd(yearStart(), yearEnd());
        header(20, 67, QStringLiteral("R"), 20, last, 1, kCash, "1", 70, QStringLiteral("late in the part"));
        line(20, 20, kSita, "2", 70);
        header(21, 68, QStringLiteral("P"), 21, last.addDays(1), 1, kRent, "1", 30, QString());
        line(21, 21, kCash, "2", 30);
        header(22, 67, QStringLiteral("R"), 22, last.addDays(1), 1, kCash, "1", 5, QString());
        line(22, 22, kRama, "2", 5);
    }

    static QString kinds(const QList<CashBook::Entry>& entries)
    {
        QString out;
        for (const CashBook::Entry& e : entries)
            out += QStringLiteral("RCSO").at(e.kind);
        return out;
    }
};

TEST_P(CashBookTest, BreaksByDayAndByMonthCarryTheBalance)
{
    const QList<LedgerBook::Row> rows =
        LedgerBook::ReadRun(datWk(), LedgerBook::ProsLedg(st(), {kCash, yearStart(), yearEnd(), 0}, 0));
    ASSERT_EQ(rows.size(), 6);  // opening, receipt head and two lines, payment, deposit
    const QList<CashBook::Entry> daily = CashBook::Read(rows, CashBook::Breaks::Daily);
    EXPECT_EQ(kinds(daily), QStringLiteral("RRRRCSORCSORC"));
    const QList<CashBook::Entry> monthly = CashBook::Read(rows, CashBook::Breaks::Monthly);
    EXPECT_EQ(kinds(monthly), QStringLiteral("RRRRCSORRC"));
    // A debit balance of 1000 closes in the credit column and opens in the debit.
    EXPECT_EQ(monthly.at(4).balance, 1000);
    EXPECT_EQ(CashBook::Cells(monthly.at(4), true).credit, QStringLiteral("1000.00 Cr"));
    EXPECT_EQ(CashBook::Cells(monthly.at(6), true).debit, QStringLiteral("1000.00Dr"));
    EXPECT_EQ(CashBook::Cells(monthly.at(6), false).debit, QStringLiteral("1000 Dr"));
    EXPECT_EQ(monthly.last().balance, 500);

    // A period without vouchers closes at its opening balance.
    const QList<LedgerBook::Row> quiet =
        LedgerBook::ReadRun(datWk(), LedgerBook::ProsLedg(st(), {kCash, QDate(2026, 6, 1), yearEnd(), 0}, 0));
    const QList<CashBook::Entry> q = CashBook::Read(quiet, CashBook::Breaks::Daily);
    EXPECT_EQ(kinds(q), QStringLiteral("RC"));
    EXPECT_EQ(CashBook::Cells(q.last(), true).credit, QStringLiteral("500.00 Cr"));
}

// Rows read a part at a time give the entries of the rows read whole, the
// break between the parts' days included, wherever the parts end.
TEST_P(CashBookTest, AReadingInPartsIsTheReadingOfTheWhole)
{
    addAroundTheFirstPart();
    const QList<LedgerBook::Row> rows = LedgerBook::Build(st(), {kCash, yearStart(), yearEnd(), 0});
    for (const CashBook::Breaks breaks : {CashBook::Breaks::Daily, CashBook::Breaks::Monthly})
        for (qsizetype first = 0; first <= rows.size(); ++first) {
            SCOPED_TRACE(first);
            CashBook::Reading reading(breaks);
            reading.add(rows.mid(0, first));
            reading.add(rows.mid(0, (first + rows.size()) / 2));
            reading.add(rows);
            reading.close();
            const QList<CashBook::Entry> whole = CashBook::Read(rows, breaks);
            ASSERT_EQ(kinds(reading.entries()), kinds(whole));
            for (qsizetype i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(reading.entries().at(i).row, whole.at(i).row);
                EXPECT_EQ(reading.entries().at(i).balance, whole.at(i).balance);
            }
        }
}

// The book's screen over a ledger made as it shows: the first days' lines at
// once, without a closing balance or total while the ledger is not whole;
// once it is, the lines of the book's screen over the year's rows. "&Ok"
// shows it so and writes the run of the whole ledger.
TEST_P(CashBookTest, TheScreenOfABookMadeAsItShowsIsTheBooksScreen)
{
    addAroundTheFirstPart();
    const LedgerBook::Ask ask{kCash, yearStart(), yearEnd(), 0};
    const QList<LedgerBook::Row> rows = LedgerBook::Build(st(), ask);
    for (const CashBook::Breaks breaks : {CashBook::Breaks::Daily, CashBook::Breaks::Monthly}) {
        frmLedgerCash whole(st());
        whole.PopListView(rows, breaks, QStringLiteral("Cash"));
        const QStringList book = linesWhenFilled(whole);
        frmLedgerCash made(st());
        made.firstRows = 100;
        auto ledger = std::make_shared<LedgerBook::Growing>(st(), ask);
        ASSERT_TRUE(ledger->more());
        made.PopListView(std::shared_ptr<const LedgerBook::Growing>(ledger), breaks, QStringLiteral("Cash"));
        const QStringList first = lines(made.lvwLedger);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first, book.mid(0, first.size()));
        // The first part's last voucher, its narration last.
        EXPECT_TRUE(first.last().contains(QLatin1String("late in the part"))) << first.last().toStdString();
        EXPECT_FALSE(first.join(QString()).contains(QLatin1String("Period Total")));
        EXPECT_FALSE(ledger->more());
        EXPECT_EQ(linesWhenFilled(made), book);
    }

    std::unique_ptr<RptLedgerCash> w = window();
    w->cashScreen = new frmLedgerCash(st());
    w->cashScreen->setAttribute(Qt::WA_DeleteOnClose);
    w->cmdOk_Click();
    ASSERT_TRUE(w->cashScreen);
    frmLedgerCash whole(st());
    whole.PopListView(rows, CashBook::Breaks::Daily, QStringLiteral("Cash"));
    EXPECT_EQ(linesWhenFilled(*w->cashScreen), linesWhenFilled(whole));
    EXPECT_EQ(shownRows(LedgerBook::ReadRun(datWk(), w->lngActLedgId)), shownRows(rows));
    w->cashScreen->close();
}

// A ledger whose later part cannot be read ends its screen after the lines
// made, without a closing balance or a total.
TEST_P(CashBookTest, ABookCutShortShowsNoClosingOrTotal)
{
    addAroundTheFirstPart();
    frmLedgerCash screen(st());
    auto ledger = std::make_shared<LedgerBook::Growing>(st(), LedgerBook::Ask{kCash, yearStart(), yearEnd(), 0});
    ASSERT_TRUE(ledger->more());
    screen.firstRows = 2;
    screen.PopListView(std::shared_ptr<const LedgerBook::Growing>(ledger), CashBook::Breaks::Daily,
                       QStringLiteral("Cash"));
    yr().execRaw(QStringLiteral("DROP TABLE File2"));
    EXPECT_THROW(ledger->more(), DbError);
    EXPECT_TRUE(ledger->broken());
    EXPECT_FALSE(ledger->more());
    const QStringList shown = linesWhenFilled(screen);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QLatin1String("late in the part"))) << shown.last().toStdString();
    EXPECT_FALSE(shown.join(QString()).contains(QLatin1String("Period Total")));
}

TEST_P(CashBookTest, WindowOffersCashAccountsAndTheScreenShowsTheBook)
{
    std::unique_ptr<RptLedgerCash> w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cash Ledger"));
    EXPECT_EQ(w->optPrinter->text(), QStringLiteral("&Printer"));
    EXPECT_TRUE(w->optBal0->isChecked());
    EXPECT_EQ(w->cmbActName->findText(QStringLiteral("RAMA MEDICALS")), -1);
    w->txtActCode->setText(QStringLiteral("RAMA"));
    EXPECT_FALSE(w->txtActCode_Validate());
    EXPECT_EQ(rec.texts(), QStringList{"There is no Account with this code!"});

    w->optBal1->click();
    // Three entries at once: the book's first lines show before the rest.
    w->cashScreen = new frmLedgerCash(st());
    w->cashScreen->setAttribute(Qt::WA_DeleteOnClose);
    w->cashScreen->firstRows = 3;
    w->cmdOk_Click();
    ASSERT_TRUE(w->cashScreen);
    const QTreeWidget* list = w->cashScreen->lvwLedger;
    // The opening, the receipt head with its narration, its first line with
    // its cheque.
    EXPECT_EQ(list->topLevelItemCount(), 5);
    for (int turns = 0; turns < 10 && list->topLevelItemCount() < 13; ++turns)
        QCoreApplication::processEvents();
    EXPECT_EQ(lines(list), (QStringList{
                               "01/04/2026|||Opening Balance| | | ",
                               "05/04/2026|R1|RCPT|(As per following detail)| |1000| ",
                               " | | |Receipt of April| | | ",
                               "|||RAMA MEDICALS|600Dr| | ",
                               " | | |STATE BANK  Ch.No. 123456| | | ",
                               "|||SITA STORES|400Dr| | ",
                               " | | |Closing Balance C/F| | |1000 Cr",
                               " | | | | | | ",
                               " | | |Opening Balance B/F| |1000 Dr| ",
                               "01/05/2026|P3|PMNT|RAMA MEDICALS| | |300",
                               "20/05/2026|CD7|CSDP|STATE BANK| | |200",
                               " | | |Closing Balance C/F| | |500 Cr",
                               " | | | |Period Total|1000|500",
                           }));
    EXPECT_EQ(w->cashScreen->lblHdng->text(),
              QStringLiteral("  Ledger of Cash Account  From : 01/04/2026  To : 31/03/2027  "));
    w->cashScreen->close();
}

TEST_P(CashBookTest, TextFileMatchesItsGoldenFile)
{
    std::unique_ptr<RptLedgerCash> w = window();
    w->optFile->click();
    w->txtFileName->setText(QStringLiteral("cash.txt"));
    w->cmdOk_Click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("cash.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_EQ(text, golden(QStringLiteral("accounts/CashLedger.txt")));
    // A second reader: the closing balance carried at the end is the debit
    // total with the opening less the credit total.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString& l : lines)
        l.remove(QRegularExpression(QStringLiteral("[\\x0e\\x0f\\x12]")));
    static const QRegularExpression closing(QStringLiteral("Closing Balance C/F +(\\S+) Cr$"));
    static const QRegularExpression grand(QStringLiteral("Grand Total: +(\\S+) +(\\S+)$"));
    double last = 0, dr = 0, cr = 0;
    for (const QString& l : lines) {
        if (const auto m = closing.match(l); m.hasMatch())
            last = m.captured(1).toDouble();
        if (const auto m = grand.match(l); m.hasMatch()) {
            dr = m.captured(1).toDouble();
            cr = m.captured(2).toDouble();
        }
    }
    EXPECT_DOUBLE_EQ(last, dr - cr);
    EXPECT_DOUBLE_EQ(last, 500);
}

INSTANTIATE_BOTH_BACKENDS(CashBookTest);

}  // namespace
