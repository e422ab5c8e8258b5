// The bank book over a small bank year worked out by hand on top of the
// ledger year: the bank opens at 5000.00 Dr (cost centre 1); a receipt from
// RAMA of 2000.00 (its cheque on the line); a payment of 900.00 to three
// parties with cheques on the lines; a journal of RENT naming the bank on its
// one line (500.00 credit, cost centre 2); a cash deposit naming the bank on
// two lines (600.00 and 400.00 debit) under the cash header; a deleted
// receipt. The bank closes at 6600.00 Dr.
#include "accounts/BankBook.h"
#include "accounts/LedgerBook.h"
#include "accounts/LedgerYear.h"
#include "accounts/ui/TwipsSheetPrint.h"
#include "accounts/ui/frmLedger.h"
#include "accounts/ui/rptLedgerBank.h"
#include "core/FurModTemp.h"
#include "core/LibActBal02.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class BankBookTest : public LedgerYearTest {
protected:
    void SetUp() override
    {
        LedgerYearTest::SetUp();
        if (IsSkipped())
            return;
        setCompanyHeading();
        OpBalTestData::addOpBal(st(), 3, 1, kBank, 5000);
        header(10, 67, QStringLiteral("B"), 10, QDate(2026, 4, 10), 1, kBank, "1", 2000, QStringLiteral("From Rama"));
        line(20, 10, kRama, "2", 2000, QStringLiteral("bill 7"), QStringLiteral("700001"), kBank);
        header(11, 68, QStringLiteral("B"), 11, QDate(2026, 4, 15), 1, kBank, "2", 900, QStringLiteral("Payments"));
        line(21, 11, kRama, "1", 300, QStringLiteral("to rama"), QStringLiteral("C1"), kBank);
        line(22, 11, kSita, "1", 400, QStringLiteral("to sita"), QStringLiteral("C2"), kBank);
        line(23, 11, kRent, "1", 200, QStringLiteral("rent"), QStringLiteral("C3"), kBank);
        yr().execute(QStringLiteral("UPDATE File1 SET ChqNo = ?, DrawnBank = ? WHERE File1Id = ?"),
                     {QStringLiteral("900900"), kBank, 11});
        header(12, 69, QStringLiteral("J"), 12, QDate(2026, 4, 20), 2, kRent, "1", 500, QStringLiteral("Rent April"));
        line(24, 12, kBank, "2", 500, QStringLiteral("line remark"));
        header(13, 62, QStringLiteral("D"), 13, QDate(2026, 4, 25), 1, kCash, "2", 1000, QStringLiteral("Deposit"));
        line(25, 13, kBank, "1", 600);
        line(26, 13, kBank, "1", 400);
        header(14, 67, QStringLiteral("B"), 14, QDate(2026, 4, 26), 1, kBank, "1", 7777, QString(),
               QStringLiteral("0"));
        line(27, 14, kRama, "2", 7777);
    }

    // The rows as shownRows tells them, and "-" when the report number
    // columns are empty.
    static QStringList shown(const QList<LedgerBook::Row>& rows)
    {
        QStringList out = shownRows(rows);
        for (qsizetype i = 0; i < rows.size(); ++i)
            out[i] +=
                rows[i].DocPref.isNull() && rows[i].DocNoRpt.isNull() ? QStringLiteral("|-") : QStringLiteral("|set");
        return out;
    }

    QList<LedgerBook::Row> build(long long actId, const QDate& from, const QDate& to, long long costId = 0)
    {
        LedgerBook::Ask ask{actId, from, to, costId, LedgerBook::Book::Bank};
        return LedgerBook::ReadRun(datWk(), LedgerBook::ProsLedg(st(), ask, 0));
    }

    std::unique_ptr<rptLedgerBank> window()
    {
        auto w = std::make_unique<rptLedgerBank>(st());
        w->txtActCode->setText(QStringLiteral("sbi "));
        EXPECT_TRUE(w->txtActCode_Validate());
        w->DTPFrDt->setDate(yearStart());
        w->DTPToDt->setDate(yearEnd());
        return w;
    }

    QString readFile(const QString& name)
    {
        QFile f(QDir(st().dataFolder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("no file ") + name;
    }
};

TEST_P(BankBookTest, BankBookOfTheYear)
{
    const QList<LedgerBook::Row> rows = build(kBank, yearStart(), yearEnd());
    EXPECT_EQ(shown(rows),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||5000|0|0|0|-",
                  // The cheque on the receipt's line is not the voucher's.
                  "10/04|B10|RCPT| |RAMA MEDICALS|0|From Rama|||2000|0|7000|10|-",
                  "15/04|B11|PMNT| |(As per following detail)|0|Payments|900900|STATE BANK|0|900|6100|11|-",
                  "||| |RAMA MEDICALS|-300|to rama|C1|STATE BANK|0|0|0|11|-",
                  "|||1|SITA STORES|-400||||0|0|0|11|-",
                  "|||1|RENT|-200||||0|0|0|11|-",
                  // The bank on the line: the header's account, the line's amount and side.
                  "20/04|J12|JV| |RENT|0|Rent April|||0|500|5600|12|-",
                  // Named on two lines under the cash header: the balance moves by
                  // the bank's own 1000.00 debit, not by the header's credit.
                  QStringLiteral("25/04|D13|") + FurModTemp::DocTypeCode(62) +
                      QStringLiteral("| |(As per following detail)|0|Deposit|||1000|0|6600|13|-"),
                  "||| |Cash Account|600||||0|0|0|13|-",
                  "|||1|Cash Account|400||||0|0|0|13|-",
              }));
    // The last voucher row's balance is the engine's closing balance.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_DOUBLE_EQ(rows[7].BalAmt, LibActBal02::LXActBal(kBank, yearEnd(), QStringLiteral("CL"), yr(), mst(),
                                                           st().gintNewId, st().gintOldId, QStringLiteral("1"), 0));
    EXPECT_DOUBLE_EQ(rows[7].BalAmt, 6600);

    // One cost centre: its opening (none) and the vouchers whose header carries it.
    EXPECT_EQ(shown(build(kBank, yearStart(), yearEnd(), 2)),
              (QStringList{"01/04|||0|Opening Balance|0||||0|0|0|0|-",
                           "20/04|J12|JV| |RENT|0|Rent April|||0|500|-500|12|-"}));
    // A period after some vouchers opens at the engine's balance before it.
    const QList<LedgerBook::Row> late = build(kBank, QDate(2026, 4, 16), QDate(2026, 4, 30));
    ASSERT_EQ(late.size(), 5);
    EXPECT_DOUBLE_EQ(late.first().DrAmt, 6100);
    // No account: the opening row alone.
    EXPECT_EQ(shown(build(0, yearStart(), yearEnd())), QStringList{"01/04|||0|Opening Balance|0||||0|0|0|0|-"});
}

TEST_P(BankBookTest, WindowOffersBankAccountsAndShowsTheBookOnTheLedgerScreen)
{
    rptLedgerBank w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bank Ledger"));
    EXPECT_EQ(w.optPrinter->text(), QStringLiteral("&Printer"));
    EXPECT_EQ(w.DTPFrDt->date(), QDate::currentDate());
    ASSERT_EQ(w.cmbActName->count(), 1);
    EXPECT_EQ(w.cmbActName->itemText(0), QStringLiteral("STATE BANK"));
    // A party is no bank.
    w.txtActCode->setText(QStringLiteral("RAMA"));
    EXPECT_FALSE(w.txtActCode_Validate());
    EXPECT_EQ(rec.texts(), QStringList{"There is no Account with this code!"});

    // The dates the wrong way round: the message and no run.
    std::unique_ptr<rptLedgerBank> b = window();
    b->DTPFrDt->setDate(QDate(2026, 5, 2));
    b->DTPToDt->setDate(QDate(2026, 5, 1));
    rec.clear();
    b->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"ToDate Should be Greater than From Date"});
    EXPECT_EQ(b->lngActLedgId, 0);

    b->DTPFrDt->setDate(yearStart());
    b->cmdOk_Click();
    ASSERT_TRUE(b->screen);
    frmLedger& s = *b->screen;
    EXPECT_TRUE(s.lblHdng->text().startsWith(QStringLiteral("  Bank Ledger of STATE BANK  From : 01-04-2026")))
        << s.lblHdng->text().toStdString();
    // Opening, receipt + narration, payment head + narration + cheque, three
    // lines (+ the first's narration and cheque), journal + narration,
    // deposit head + narration, two lines, the two totals.
    EXPECT_EQ(s.lvwLedger->topLevelItemCount(), 19);
    const QTreeWidgetItem* last = s.lvwLedger->topLevelItem(18);
    EXPECT_EQ(last->text(frmLedger::ColInner), QStringLiteral("Grand Total"));
    EXPECT_EQ(last->text(frmLedger::ColDebit), QStringLiteral("8000"));
    EXPECT_EQ(last->text(frmLedger::ColCredit), QStringLiteral("1400"));
    s.close();

    // Without an account the book of account 0 is built all the same.
    b->cmbActName->setEditText(QString());
    EXPECT_TRUE(b->cmbActName_Validate());
    b->optFile->click();
    b->txtFileName->setText(QStringLiteral("none.txt"));
    rec.clear();
    b->cmdOk_Click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg where ActLedgId = ?"), {b->lngActLedgId}), 1);

    // Closing deletes the run.
    b->close();
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 0);
}

TEST_P(BankBookTest, TextPrintMatchesItsGoldenFileInsideTheFolder)
{
    std::unique_ptr<rptLedgerBank> w = window();
    w->optPrinter->click();
    w->optTextMode->click();
    w->cmdOk_Click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readFile(QStringLiteral("BnkLedger.txt")), golden(QStringLiteral("accounts/BnkLedger.txt")));

    w->optFile->click();
    w->txtFileName->setText(QStringLiteral("bank.txt"));
    w->cmdOk_Click();
    EXPECT_EQ(readFile(QStringLiteral("bank.txt")), golden(QStringLiteral("accounts/BnkLedger.txt")));
    for (const QString& name : {QString(), QStringLiteral("../bank.txt"), QStringLiteral("/tmp/bank.txt")}) {
        rec.clear();
        w->txtFileName->setText(name);
        w->cmdOk_Click();
        EXPECT_EQ(rec.texts(), QStringList{"Please enter correct file name."}) << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(st().dataFolder).filePath(QStringLiteral("../bank.txt"))));
}

TEST_P(BankBookTest, WindowModeDrawsTheRowsAndTotalsAtTheirPositions)
{
    QList<QList<TwipsSheet::Sheet>> printed;
    const TwipsSheetPrint::Printer previous =
        TwipsSheetPrint::setPrinter([&](const QList<TwipsSheet::Sheet>& sheets) { printed.append(sheets); });
    std::unique_ptr<rptLedgerBank> w = window();
    w->optPrinter->click();
    w->optWinMode->click();
    w->cmdOk_Click();
    w->cmdOk_Click();
    w->chSelPg->setChecked(true);
    w->txtPgNo->setText(QStringLiteral("2"));
    w->cmdOk_Click();
    TwipsSheetPrint::setPrinter(previous);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();

    // Two prints of one sheet each; from page 2 nothing.
    ASSERT_EQ(printed.size(), 2);
    ASSERT_EQ(printed[0].size(), 1);
    const auto text = [](const TwipsSheet::Line& l) {
        QStringList out;
        for (const TwipsSheet::Piece& p : l.pieces)
            out << QString::number(p.x) + QLatin1Char(':') + p.text;
        return out.join(QLatin1Char('|'));
    };
    QStringList lines;
    for (const TwipsSheet::Line& l : printed[0][0])
        lines << text(l);
    EXPECT_EQ(lines.value(5), QStringLiteral("0:       Bank Ledger of STATE BANK"));
    EXPECT_TRUE(lines.value(6).endsWith(QStringLiteral("Page 1 Of 1"))) << lines.value(6).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("400:15/04/26  |1300: B11  |1800: PMNT |2800:(As per following detail)  "
                                              "             |5500:               |6800:               |8100:        "
                                              "    900|9400:        6100 Dr")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("400:          |1300:      |1800:      |2800:RAMA MEDICALS             "
                                              "              |5500:           -300|6800:               |8100:        "
                                              "       |9400:               ")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2800:STATE BANK  Ch.No. 900900")));
    const QStringList tail = lines.mid(lines.size() - 5);
    EXPECT_EQ(tail, (QStringList{
                        "2800:Page Total without opening bal|6800:           3000|8100:           1400",
                        "2800:PAge total with opening balanc|6800:           8000|8100:           1400",
                        "0:" + QString(150, QLatin1Char('-')),
                        "2800:                        Periodic Total :|6800:           3000|8100:           1400",
                        "2800:                           Grand Total :|6800:           8000|8100:           1400",
                    }));
    // A second print starts its sums afresh.
    EXPECT_EQ(printed[1], printed[0]);
}

TEST_P(BankBookTest, LedgerScreenShowsALongRunsFirstRowsAtOnceAndTheRestAfter)
{
    QList<LedgerBook::Row> rows;
    for (int i = 0; i < 10; ++i) {
        LedgerBook::Row r;
        r.DocDate = yearStart();
        r.DocIND = QStringLiteral(" ");
        r.Particulars = QStringLiteral("line %1").arg(i);
        r.DrAmt = 1.25;
        r.BalAmt = 1.25 * (i + 1);
        r.TrnId = i + 1;
        rows.append(r);
    }
    const long long run = LedgerBook::WriteRun(datWk(), 0, rows);
    frmLedger s(st());
    s.firstRows = 4;
    s.Form_Load(run);
    EXPECT_EQ(s.lvwLedger->topLevelItemCount(), 4);
    EXPECT_EQ(s.lvwLedger->topLevelItem(3)->text(frmLedger::ColParticulars), QStringLiteral("line 3"));
    for (int spin = 0; spin < 100 && s.lvwLedger->topLevelItemCount() < 12; ++spin)
        QCoreApplication::processEvents();
    ASSERT_EQ(s.lvwLedger->topLevelItemCount(), 12);
    EXPECT_EQ(s.lvwLedger->topLevelItem(9)->text(frmLedger::ColBalance), QStringLiteral("12.50Dr"));
    EXPECT_EQ(s.lvwLedger->topLevelItem(11)->text(frmLedger::ColDebit), QStringLiteral("12.5"));
    // A new load replaces a load still under way.
    s.Form_Load(run);
    s.Form_Load(run);
    for (int spin = 0; spin < 100; ++spin)
        QCoreApplication::processEvents();
    EXPECT_EQ(s.lvwLedger->topLevelItemCount(), 12);
}

INSTANTIATE_BOTH_BACKENDS(BankBookTest);

}  // namespace
