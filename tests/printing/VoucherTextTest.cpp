// Text print of vouchers in 80 and 50 columns: golden pages of each kind,
// continuation pages with their carried and brought-forward totals, the
// amount in words and narration, the notes of a deposit, and the print file
// with its margins, messages and hand-over to the printer.
#include "core/MdlMisc.h"
#include "printing/PrintRequest.h"
#include "printing/PrintFormatSettings.h"
#include "printing/PrintingTestSupport.h"
#include "printing/TextPrintFile.h"
#include "printing/VoucherText.h"
#include "printing/layouts/TextLayouts.h"
#include "printing/mdlTextPrint.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace VoucherText;

namespace voucher_text_test {

// One-character printer codes, compared as part of the expected lines. They take no printed
// column, so N + R(50) is a rule of 50 columns but a string of 51 characters.
const QString N(QChar(18));
const QString C(QChar(15));
const QString W(QChar(14));

// S gives n blanks and R a rule of n dashes, so an expected line reads as a sum of its column
// widths.
QString S(int n) { return QString(n, QLatin1Char(' ')); }
QString R(int n) { return QString(n, QLatin1Char('-')); }

// Splits a print into its lines. Splitting "a\r\nb\r\n" gives "a", "b" and an empty rest; the rest
// is taken off, so the size of the result is the number of printed lines. A text that does not end
// with CR LF, such as the "no print" of layout(), fails the expectation here and loses its last
// piece.
QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "the text ends with CR LF";
    return lines;
}

// Base of the tests in this file. A test inserts its rows with voucher() and note(), renders them
// with layout() and compares single lines by index, counted from 0. The expected names come from
// the accounts that SetUp() inserts.
class VoucherTextTest : public CompanyTest {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip inside the base SetUp() ends that function alone, so it has to be asked for here
        // before any row is inserted.
        if (IsSkipped())
            return;
        setPrintHeadCompany(st());
        // 501 is the voucher's own account by default, 502 the bank used with cheques and
        // deposits, 503 the bank a cheque is drawn on.
        account(501, QStringLiteral("Cash"));
        account(502, QStringLiteral("State Bank of India"));
        account(503, QStringLiteral("Bank of Baroda"));
        // Accounts 510 to 529 are Party 1 to Party 20, in step with parties(). The paging test
        // inserts up to 31 lines, to id 540, and looks at line counts and page marks, not at
        // names.
        for (int i = 0; i < 20; ++i)
            account(510 + i, QStringLiteral("Party %1").arg(i + 1));
    }

    void account(long long id, const QString& name)
    {
        TestAccount(st()).id(id).oldId(st().gintOldId).name(name).insert();
    }

    // Head of a voucher, by default a receipt on the cash account with effect "1". Tests name just
    // the fields they change; designated initializers must follow the order of declaration, so
    // reordering these fields breaks the callers.
    struct Head {
        int docId = kReceipt;
        long long actId = 501;
        QString actEffect = QStringLiteral("1");
        double amount = 0;
        QString narration = QStringLiteral("Being amount received");
        QString chqNo = QString();
        long long drawnBank = 0;
    };
    // A voucher of number "RV/" + no dated 15/06/2026 with its lines.
    long long voucher(const Head& h, const QList<std::tuple<long long, QString, double>>& lines, long long no = 7)
    {
        // Ids count up, so one test can hold several vouchers, while the printed number stays RV/7
        // unless another is passed. The cheque date is set even when there is no cheque number.
        const long long id = TestVoucher(st())
                                 .id(++m_lastId)
                                 .docId(h.docId)
                                 .pref("RV/")
                                 .no(no)
                                 .sttsId("1")
                                 .date(QDate(2026, 6, 15))
                                 .actId(h.actId)
                                 .effect(h.actEffect)
                                 .amount(h.amount)
                                 .remark(h.narration)
                                 .chqNo(h.chqNo)
                                 .chqDate(QDate(2026, 6, 20))
                                 .drawnBank(h.drawnBank)
                                 .insert();
        // The lines are tied to the head by file1Id and get rising ids in the order given, which
        // is the order the tests expect in print. Their sum is not compared with the amount of the
        // head, so tests can make the two differ.
        for (const auto& [actId, effect, amt] : lines)
            TestVoucherLine(st()).id(++m_lastLineId).file1Id(id).actId(actId).effect(effect).amount(amt).insert();

        return id;
    }
    // Lines of parties 510.. with amounts 100, 200, ...
    static QList<std::tuple<long long, QString, double>> parties(int n, const QString& effect = QStringLiteral("2"))
    {
        QList<std::tuple<long long, QString, double>> l;
        // The sum of n lines is 50 * n * (n + 1): 6600 for 11 lines and 7800 for 12. The expected
        // totals below rely on it.
        for (int i = 0; i < n; ++i)
            l.append({510 + i, effect, 100.0 * (i + 1)});
        return l;
    }
    // Adds one row of a deposit's cash count. A face of -1 stands for coins, and the count is then
    // the amount itself: 25 coins add 25 to the deposit.
    void note(long long file1Id, long long face, double nos)
    {
        TestVoucherNote(st()).id(++m_lastNoteId).file1Id(file1Id).note(face).count(nos).insert();
    }
    // Renders a voucher directly, without print settings or a file. Margins are blank lines at the
    // top and bottom of a page and default to none.
    QString layout(int docId, long long id, Columns c = Columns::Eighty, int top = 0, int bottom = 0)
    {
        // A voucher that does not print gives no value; it becomes a fixed text so that tests can
        // compare both outcomes as strings.
        const std::optional<QString> t = Layout(st(), docId, id, c, top, bottom);
        return t ? *t : QStringLiteral("no print");
    }

    // Last ids given out. They start at 0 in each test because the framework builds a new fixture
    // object per test.
    long long m_lastId = 0;
    long long m_lastLineId = 0;
    long long m_lastNoteId = 0;
};

// The golden vouchers.
enum class Fixture { ReceiptOneLine, ReceiptTwelveLines, Journal, Deposit, Withdrawal };

// Ties a golden file to the voucher and the width that produce it.
struct GoldenCase {
    const char* file;
    Fixture fixture;
    Columns columns;
};

// The one-line receipt is compared at 80 columns; the other fixtures are compared at both widths.
const GoldenCase kGoldenCases[] = {
    {"VoucherReceipt80.txt", Fixture::ReceiptOneLine, Columns::Eighty},
    {"VoucherReceiptTwoPages80.txt", Fixture::ReceiptTwelveLines, Columns::Eighty},
    {"VoucherReceiptTwoPages50.txt", Fixture::ReceiptTwelveLines, Columns::Fifty},
    {"VoucherJournal80.txt", Fixture::Journal, Columns::Eighty},
    {"VoucherJournal50.txt", Fixture::Journal, Columns::Fifty},
    {"VoucherDeposit80.txt", Fixture::Deposit, Columns::Eighty},
    {"VoucherDeposit50.txt", Fixture::Deposit, Columns::Fifty},
    {"VoucherWithdrawal80.txt", Fixture::Withdrawal, Columns::Eighty},
    {"VoucherWithdrawal50.txt", Fixture::Withdrawal, Columns::Fifty},
};

// Compares whole pages with stored files, where the other tests look at chosen lines. make()
// inserts a new voucher on each call, so a fixture used at two widths is stored twice under
// different ids.
class VoucherGoldenTest : public VoucherTextTest {
protected:
    // The fixture's voucher; its kind in docId.
    long long make(Fixture f, int& docId)
    {
        switch (f) {
        case Fixture::ReceiptOneLine:
            docId = kReceipt;
            // A receipt by cheque into the bank account; docId is left at its default, which is a
            // receipt. Line and head have the same amount.
            return voucher({.actId = 502, .amount = 1250.5, .chqNo = QStringLiteral("004512"), .drawnBank = 503},
                           {{510, QStringLiteral("2"), 1250.5}});
        // Twelve lines are one more than the first page of a receipt holds, so this one needs a
        // second page. 7800 is the sum of 100 to 1200.
        case Fixture::ReceiptTwelveLines: docId = kReceipt; return voucher({.amount = 7800}, parties(12));
        case Fixture::Journal: {
            docId = kJournal;
            // Fifteen lines of 100 make the 1500 of the head. With the voucher's own account as
            // the first line there are 16, one more than the first page holds. The narration has a
            // line break to show how it is joined.
            auto lines = parties(15);
            for (auto& l : lines)
                std::get<2>(l) = 100;
            return voucher({.docId = kJournal,
                            .actId = 502,
                            .amount = 1500,
                            .narration = QStringLiteral("Being expenses\r\nbooked for June")},
                           lines);
        }
        case Fixture::Deposit: {
            docId = kCashDeposit;
            const long long id = voucher(
                {.docId = kCashDeposit, .actId = 502, .amount = 2325, .narration = QStringLiteral("Deposit")}, {});
            // 3 * 100 + 25 in coins + 4 * 500 = 2325, the amount of the head. The rows go in out
            // of order of face value, so the page does not depend on the order of insertion.
            note(id, 100, 3);
            note(id, -1, 25);
            note(id, 500, 4);
            return id;
        }
        case Fixture::Withdrawal:
            // A withdrawal has neither lines nor notes; the page is made from the head alone.
            docId = kCashWithdrawal;
            return voucher({.docId = kCashWithdrawal,
                            .actId = 502,
                            .amount = 5000,
                            .narration = QStringLiteral("For petty cash"),
                            .chqNo = QStringLiteral("778899")},
                           {});
        }
        // Reached by no enumerator, as each case above returns; docId would then keep the caller's
        // value.
        return 0;
    }
};

TEST_P(VoucherGoldenTest, PagesMatchGolden)
{
    // The cases share one test and one database, so the trace names the golden file of a failing
    // case.
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.file);
        int docId = 0;
        const long long id = make(c.fixture, docId);
        const QString text = layout(docId, id, c.columns);
        EXPECT_EQ(text, golden(QStringLiteral("printing/") + QString::fromLatin1(c.file)));
    }
    // A failed read could show a message and still give a page, so the test also demands that no
    // box was shown; the texts of such boxes go into the failure output.
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

// Tests written with TEST_P run just for fixtures that are instantiated, and a derived fixture is
// a suite of its own, so each of the three fixtures needs this line.
INSTANTIATE_BOTH_BACKENDS(VoucherGoldenTest);

// --- the kinds that differ only in captions

struct CaptionCase {
    int docId;
    const char* title;
    // Lines between the head of the page and the rule that opens the table, beginning at index 7.
    // Their number moves the table down.
    QStringList details;
    const char* nameCaption;
    const char* amountCaption;
    QStringList tail;  // the last lines of the voucher
};

TEST_P(VoucherTextTest, PartyKindsDifferInTheirCaptions)
{
    const QString dated = QStringLiteral("Dated: 20/06/2026");
    const QString cheque = QStringLiteral("004512");
    const QString narration = QStringLiteral("Being amount received");
    // Tails are compared with their trailing blanks. In the receipt and the credit note these fill
    // the signing line to 65 characters, the column where a continued page has its page number;
    // the debit note's line ends with its text.
    const CaptionCase cases[] = {
        {kReceipt,
         "RECEIPT VOUCHER",
         {QStringLiteral("  Received By Account: State Bank of India"),
          QStringLiteral("  Ch.No.: 004512        Dated: 20/06/2026 Drawn On Bank: Bank of Baroda")},
         "Received From Account",
         "Credit Amount",
         {QStringLiteral("     Subject to realisation of cheque"), QString(), QString(),
          QStringLiteral("     Authorised Signatory") + S(40), R(80)}},
        {kPayment,
         "PAYMENT VOUCHER",
         {QStringLiteral("     Paid By Account: State Bank of India"),
          QStringLiteral("     Ch.No.: ") + cheque + S(9) + S(33) + dated},
         "Paid To",
         "Debit Amount",
         {QString(), QString(), QString(),
          QStringLiteral("     Prepared By    Checked By    Authorised By    Received By") + S(5), R(80)}},
        {kDebitNote,
         "DEBIT NOTE",
         {QStringLiteral("     To : State Bank of India"), QString(),
          QStringLiteral("     Your Account has been debited as follows for the reason"),
          QStringLiteral("     mentioned in narration")},
         "Account Name",
         "Credit Amount",
         {N + QStringLiteral("     Narration: "), S(10) + narration, S(10), QString(),
          QStringLiteral("     Please note of this & make appropriate entry into your"),
          QStringLiteral("     books of account."), QString(), QString(), QString(),
          QStringLiteral("     For, Test Pharma"), R(80)}},
        {kCreditNote,
         "CREDIT NOTE",
         {QStringLiteral("     To : State Bank of India"), QString(),
          QStringLiteral("     Your Account has been credited as follows for the reason"),
          QStringLiteral("     mentioned in narration")},
         "Account Name",
         "Debit Amount",
         {N + QStringLiteral("     Narration: "), S(10) + narration, S(10), QString(),
          QStringLiteral("     Please note of this & make appropriate entry into your"),
          QStringLiteral("     books of account."), QString(), QString(), QString(),
          QStringLiteral("     For, Test Pharma") + S(44), R(80)}},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The head and the single line are the same for the four kinds, so the differences found
        // come from the kind alone.
        const long long id =
            voucher({.docId = c.docId, .actId = 502, .amount = 1250.5, .chqNo = cheque, .drawnBank = 503},
                    {{510, QStringLiteral("1"), 1250.5}});
        const QStringList lines = linesOf(layout(c.docId, id));
        ASSERT_EQ(lines.size(), kPageLines);
        const QString title = QString::fromLatin1(c.title);
        // A title counts as 1.2 columns per character when it is centred. RECEIPT VOUCHER has 15
        // characters, so 18 columns and an indent of (80 - 18) / 2 = 31; CREDIT NOTE has 11, so
        // 13.2 rounded to 13 and an indent of 33.
        const int indent = (80 - int(std::lround(title.size() * 1.2))) / 2;
        EXPECT_EQ(lines.at(4), N + S(indent) + W + C + title + N);
        EXPECT_EQ(lines.mid(7, c.details.size()), c.details);
        // Index of the rule above the captions: 9 with the two detail lines of a receipt, 11 with
        // the four of a debit note. The captions follow at + 1 and the first voucher line at + 3.
        const int header = 7 + int(c.details.size());
        EXPECT_EQ(lines.at(header), S(5) + R(72));
        // The table takes 75 columns: 10 blanks, 3 for the serial number, 47 for the name and 15
        // for the amount, which is set to the right.
        EXPECT_EQ(lines.at(header + 1), S(10) + QStringLiteral("Sr ") +
                                            QString::fromLatin1(c.nameCaption).leftJustified(47) +
                                            QString::fromLatin1(c.amountCaption).rightJustified(15));
        EXPECT_EQ(lines.at(header + 3), S(10) + QStringLiteral("1  ") + QStringLiteral("Party 1").leftJustified(47) +
                                            QStringLiteral("1250.50").rightJustified(15));
        // Taken from the end of the page, so the check does not depend on how many lines the body
        // is filled with.
        EXPECT_EQ(lines.mid(kPageLines - c.tail.size()), c.tail);
    }
}

// --- pages

struct RoomCase {
    // Room for voucher lines on a page of 36 without margins. A further page has a shorter head,
    // but gives one line to the total brought forward.
    int docId;
    int firstPage;  // lines of the voucher on the first page
    int laterPage;  // on each further page, after the brought-forward line
};

TEST_P(VoucherTextTest, EveryPageIsThirtySixLinesAndCarriesItsTotalForward)
{
    // The journal voucher's first line is its own account.
    const RoomCase cases[] = {
        {kReceipt, 11, 14}, {kPayment, 11, 14}, {kDebitNote, 8, 13}, {kCreditNote, 8, 13}, {kJournal, 15, 16}};
    for (const RoomCase& c : cases) {
        // The journal prints the voucher's own account as its first line, so one party fewer is
        // inserted to reach the same number of printed lines.
        const int own = c.docId == kJournal ? 1 : 0;
        // Tries both sides of each page break: a full first page, one line more, two full pages,
        // one line more. For a receipt these are 11, 12, 25 and 26 lines on 1, 2, 2 and 3 pages.
        for (const int lines :
             {c.firstPage, c.firstPage + 1, c.firstPage + c.laterPage, c.firstPage + c.laterPage + 1}) {
            SCOPED_TRACE(QStringLiteral("kind %1, %2 lines").arg(c.docId).arg(lines).toStdString());
            const long long id = voucher({.docId = c.docId, .amount = 1}, parties(lines - own, QStringLiteral("2")));
            const QStringList printed = linesOf(layout(c.docId, id));
            const int pages = lines <= c.firstPage ? 1 : lines <= c.firstPage + c.laterPage ? 2 : 3;
            ASSERT_EQ(printed.size(), pages * kPageLines);
            // With pages of 36 lines, index page * 36 - 1 is the last line of a page, and page *
            // 36 + 8 is the ninth line of the next one, where the total brought forward stands.
            // For page 1 these are 35 and 44.
            for (int page = 1; page < pages; ++page) {
                EXPECT_EQ(printed.at(page * kPageLines - 1),
                          S(65) + QStringLiteral("Page No ") + QString::number(page));
                EXPECT_TRUE(printed.at(page * kPageLines + 8).contains(QStringLiteral("B/F  ")))
                    << printed.at(page * kPageLines + 8).toStdString();
            }
            // Each page but the last carries a total forward, so a voucher of one page has none.
            EXPECT_EQ(printed.filter(QStringLiteral("C/F  ")).size(), pages - 1);
            // The debit note's signing line carries no page number.
            const int lastPageNumber = pages > 1 && c.docId != kDebitNote ? 1 : 0;
            // A print of several pages numbers its last page too, apart from the debit note; a
            // print of one page has no number.
            EXPECT_EQ(printed.filter(QStringLiteral("Page No")).size(), pages - 1 + lastPageNumber);
        }
    }
}

TEST_P(VoucherTextTest, CarriedAndBroughtForwardAmountsAreSumsOfThePrintedLines)
{
    // The head amount of 99 is far from the 7800 of the lines on purpose. The carried total must
    // be 6600, the sum of the 11 lines on the first page, while the final total must be 99.
    const long long id = voucher({.amount = 99}, parties(12));
    const QStringList lines = linesOf(layout(kReceipt, id));
    ASSERT_EQ(lines.size(), 2 * kPageLines);
    EXPECT_EQ(lines.at(23), QString());
    EXPECT_EQ(lines.at(24),
              S(13) + QStringLiteral("C/F  ").rightJustified(47) + QStringLiteral("6600.00").rightJustified(15));
    EXPECT_EQ(lines.at(25), R(80));
    EXPECT_EQ(lines.at(35), S(65) + QStringLiteral("Page No 1"));
    // Checks the column itself, so an error in the S() helper could not hide a shift.
    EXPECT_EQ(lines.at(35).indexOf(QLatin1Char('P')), 65);
    EXPECT_EQ(lines.at(44),
              S(13) + QStringLiteral("B/F  ").rightJustified(47) + QStringLiteral("6600.00").rightJustified(15));
    // The total is the voucher's amount, not the sum of its lines.
    EXPECT_EQ(lines.at(60), QStringLiteral("Total: 99.00").rightJustified(75));
}

TEST_P(VoucherTextTest, MarginsAreBlankLinesOfEveryPage)
{
    const long long id = voucher({.amount = 1}, parties(12));
    const QStringList lines = linesOf(layout(kReceipt, id, Columns::Eighty, 2, 3));
    // First page: 11 - 5 = 6 lines; second: 9 after the brought-forward line.
    ASSERT_EQ(lines.size(), 2 * kPageLines);
    // Two blank lines open the page, so the company name moves from index 0 to index 2.
    EXPECT_EQ(lines.mid(0, 2), QStringList({QString(), QString()}));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("Test Pharma")));
    // The page number is the last line above the bottom margin: 35 - 3 = 32. Three blank lines of
    // this page and two of the next follow in one run.
    EXPECT_EQ(lines.at(32), S(65) + QStringLiteral("Page No 1"));
    EXPECT_EQ(lines.mid(33, 5), QStringList(5, QString()));
    EXPECT_TRUE(lines.at(38).contains(QStringLiteral("Test Pharma")));
    // The first voucher line moves from index 12 to 14, so the sixth is at 19. On the second page
    // the total brought forward is at 36 + 2 + 8 = 46 and Party 7 follows it.
    EXPECT_TRUE(lines.at(19).startsWith(S(10) + QStringLiteral("6  Party 6")));
    EXPECT_TRUE(lines.at(47).startsWith(S(10) + QStringLiteral("7  Party 7")));
    EXPECT_EQ(lines.mid(69), QStringList(3, QString()));
    EXPECT_EQ(lines.at(68), R(80));
}

TEST_P(VoucherTextTest, MarginsLeavingNoRoomPrintOneLongPage)
{
    const long long id = voucher({.amount = 1}, parties(3));
    const QStringList lines = linesOf(layout(kReceipt, id, Columns::Eighty, 20, 10));
    // The margins take 30 of the 36 lines, less than the fixed parts need. The print then has top
    // margin, head, details, table head, three voucher lines, foot and bottom margin, 58 lines,
    // with no page break.
    EXPECT_EQ(lines.size(), 20 + 7 + 2 + 3 + 3 + 13 + 10);
    EXPECT_TRUE(lines.filter(QStringLiteral("Page No")).isEmpty());
}

TEST_P(VoucherTextTest, ALongAccountNameTakesFurtherLines)
{
    // 100 characters in a name column of 47 give pieces of 47, 47 and 6.
    const QString name = QString(47, QLatin1Char('A')) + QString(47, QLatin1Char('B')) + QStringLiteral("CCCCCC");
    account(600, name);
    const long long id = voucher({.amount = 10}, {{600, QStringLiteral("2"), 10}});
    const QStringList lines = linesOf(layout(kReceipt, id));
    ASSERT_EQ(lines.size(), kPageLines);
    // The amount stands beside the first piece. The further pieces begin under the name, after 13
    // blanks, and the last one is filled up to 47; they have no serial number or amount.
    EXPECT_EQ(lines.at(12), S(10) + QStringLiteral("1  ") + QString(47, QLatin1Char('A')) +
                                QStringLiteral("10.00").rightJustified(15));
    EXPECT_EQ(lines.at(13), S(13) + QString(47, QLatin1Char('B')));
    EXPECT_EQ(lines.at(14), S(13) + QStringLiteral("CCCCCC").leftJustified(47));
    EXPECT_EQ(lines.at(15), QString());
}

TEST_P(VoucherTextTest, TheRestOfTheLastNameGoesOnANewPageWhenTheBodyIsFull)
{
    // 47 characters fill the first line of the name, and the 16 left over need a second one.
    account(600, QString(47, QLatin1Char('A')) + QStringLiteral("tail of the name"));
    // Ten parties and the long name make 11 lines, a full first page, so it is just the rest of
    // the name that forces the second page.
    auto lines = parties(10);
    lines.append({600, QStringLiteral("2"), 5});
    const long long id = voucher({.amount = 1}, lines);
    const QStringList printed = linesOf(layout(kReceipt, id));
    ASSERT_EQ(printed.size(), 2 * kPageLines);
    // 5500 for the ten parties plus 5: the line counts in the carried total although its name goes
    // on overleaf.
    EXPECT_EQ(printed.at(24),
              S(13) + QStringLiteral("C/F  ").rightJustified(47) + QStringLiteral("5505.00").rightJustified(15));
    EXPECT_EQ(printed.at(44),
              S(13) + QStringLiteral("B/F  ").rightJustified(47) + QStringLiteral("5505.00").rightJustified(15));
    EXPECT_EQ(printed.at(45), S(13) + QStringLiteral("tail of the name").leftJustified(47));
    EXPECT_EQ(printed.at(71), R(80));
}

TEST_P(VoucherTextTest, JournalLinesGoToTheirColumnByEffect)
{
    // Effect "1" prints as debit and "2" as credit; an empty effect prints as debit too. The own
    // account follows the effect of the head, here credit.
    const long long id =
        voucher({.docId = kJournal, .actId = 502, .actEffect = QStringLiteral("2"), .amount = 60},
                {{510, QStringLiteral("1"), 10}, {511, QStringLiteral("2"), 20}, {512, QString(), 30}});
    const QStringList lines = linesOf(layout(kJournal, id));
    ASSERT_EQ(lines.size(), kPageLines);
    // Builds a journal line of 7 blanks, 3 for the serial number, 35 for the name and 15 for each
    // amount. A line without credit ends after the debit column, while a line without debit keeps
    // that column as blanks.
    const auto line = [](int serial, const QString& name, const QString& debit, const QString& credit) {
        QString l = S(7) + QString::number(serial).leftJustified(3) + name.leftJustified(35) + debit.rightJustified(15);
        return credit.isEmpty() ? l : l + credit.rightJustified(15);
    };
    EXPECT_EQ(lines.at(10), line(1, QStringLiteral("State Bank of India"), QString(), QStringLiteral("60.00")));
    EXPECT_EQ(lines.at(11), line(2, QStringLiteral("Party 1"), QStringLiteral("10.00"), QString()));
    EXPECT_EQ(lines.at(12), line(3, QStringLiteral("Party 2"), QString(), QStringLiteral("20.00")));
    EXPECT_EQ(lines.at(13), line(4, QStringLiteral("Party 3"), QStringLiteral("30.00"), QString()));
    // Both columns show the amount of the head: the lines add up to 40 debit and 80 credit, but
    // 60.00 is printed twice.
    EXPECT_EQ(lines.at(26),
              QStringLiteral("Total: 60.00").rightJustified(60) + QStringLiteral("60.00").rightJustified(15));
}

TEST_P(VoucherTextTest, AJournalOfDebitsAloneStillBringsItsTotalForward)
{
    // The own account and 15 parties make 16 lines, one more than the first page holds, so Party
    // 15 is left for the second page. With no credit line, the credit total must still print as
    // 0.00.
    const long long id = voucher({.docId = kJournal, .actEffect = QStringLiteral("1"), .amount = 1000},
                                 parties(15, QStringLiteral("1")));
    const QStringList lines = linesOf(layout(kJournal, id));
    ASSERT_EQ(lines.size(), 2 * kPageLines);
    // 1000 and the first 14 lines (100 to 1400).
    const QString debit = QStringLiteral("11500.00").rightJustified(15);
    EXPECT_EQ(lines.at(26),
              S(10) + QStringLiteral("C/F  ").rightJustified(35) + debit + QStringLiteral("0.00").rightJustified(15));
    EXPECT_EQ(lines.at(44),
              S(10) + QStringLiteral("B/F  ").rightJustified(35) + debit + QStringLiteral("0.00").rightJustified(15));
}

// Expected split of the words and the narration, each over two lines that are present even when
// they have no text.
struct WordsCase {
    double amount;
    const char* narration;
    const char* words1;  // after "     In Words: "
    const char* words2;  // after 15 blanks
    const char* narration1;
    const char* narration2;
};

TEST_P(VoucherTextTest, AmountInWordsAndNarrationTakeTwoLinesEach)
{
    // 68 characters are exactly one line of narration; used after the table of cases.
    const QString long1 = QString(68, QLatin1Char('x'));
    // The words are cut at 60 characters, wherever that falls in a word: for 1250.5 the first line
    // ends in "On" and "ly" begins the second. A line break in the narration becomes one blank.
    const WordsCase cases[] = {
        {1250.5, "Cash received", "Rupees One Thousand  Two Hundred  Fifty- And Paise Fifty- On", "ly", "Cash received",
         ""},
        {7800, "first line\r\nsecond line", "Rupees Seven Thousand  Eight Hundred Only", "", "first line second line",
         ""},
        {98765432.19, "", "Rupees Nine Crore  Eighty- Seven Lakh  Sixty- Five Thousand ",
         " Four Hundred  Thirty- Two And Paise Nineteen Only", "", ""},
        // Beyond 120 characters the words are not printed.
        {98765432123.45, "", "Rupees Ninety- Eight Arab  Seventy- Six Crore  Fifty- Four L",
         "akh  Thirty- Two Thousand  One Hundred  Twenty- Three And Pa", "", ""},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.words1);
        const long long id = voucher({.amount = c.amount, .narration = QString::fromLatin1(c.narration)},
                                     {{510, QStringLiteral("2"), c.amount}});
        const QStringList lines = linesOf(layout(kReceipt, id));
        ASSERT_EQ(lines.size(), kPageLines);
        EXPECT_EQ(lines.at(26), N + QStringLiteral("     In Words: ") + QString::fromLatin1(c.words1));
        // The second line keeps its indent when there are no words left, so it is 15 blanks and
        // not an empty string; the narration lines do the same with 10.
        EXPECT_EQ(lines.at(27), S(15) + QString::fromLatin1(c.words2));
        EXPECT_EQ(lines.at(28), QStringLiteral("     Narration: "));
        EXPECT_EQ(lines.at(29), S(10) + QString::fromLatin1(c.narration1));
        EXPECT_EQ(lines.at(30), S(10) + QString::fromLatin1(c.narration2));
    }
    // Beyond 136 characters the narration is not printed.
    const QString text = long1 + QStringLiteral("\r\n") + QString(66, QLatin1Char('y')) + QStringLiteral("zzzz");
    const long long id = voucher({.amount = 1, .narration = text}, {{510, QStringLiteral("2"), 1}});
    const QStringList lines = linesOf(layout(kReceipt, id));
    EXPECT_EQ(lines.at(29), S(10) + long1);
    EXPECT_EQ(lines.at(30), S(10) + QStringLiteral(" ") + QString(66, QLatin1Char('y')) + QStringLiteral("z"));
}

TEST_P(VoucherTextTest, DepositNotesAndCoins)
{
    // A row of the cash count: 20 blanks, the face in 15, the sign X in 5, the count in 15, the
    // sign = in 5 and the amount in 15, together 75 columns.
    const auto noteLine = [](const QString& note, const QString& count, const QString& amount) {
        return S(20) + note.rightJustified(15) + QStringLiteral("    X") + count.rightJustified(15) +
               QStringLiteral("    =") + amount.rightJustified(15);
    };
    // A deposit saved without notes has one coins row of 0.
    const long long empty = voucher({.docId = kCashDeposit, .actId = 502, .amount = 0}, {});
    note(empty, -1, 0);
    QStringList lines = linesOf(layout(kCashDeposit, empty));
    ASSERT_EQ(lines.size(), kPageLines);
    // The coins row leaves its count blank and shows just the amount.
    EXPECT_EQ(lines.at(12), noteLine(QStringLiteral("Coins"), QString(), QStringLiteral("0.00")));
    EXPECT_EQ(lines.at(13), QString());

    // More notes than the page has room for: all print on one longer page.
    const long long many = voucher({.docId = kCashDeposit, .actId = 502, .amount = 0}, {});
    // Inserted from 10 up to 150 and expected from 150 down to 10, so the print must sort by face
    // value, highest first.
    for (int i = 0; i < 15; ++i)
        note(many, 10 * (i + 1), 1);
    lines = linesOf(layout(kCashDeposit, many));
    // 7 lines of page head, 5 down to the first note, 15 notes and 11 lines of foot make 38. The
    // fixed parts leave 36 - 23 = 13 rows on a normal page, and a deposit is not split.
    EXPECT_EQ(lines.size(), 7 + 5 + 15 + 11);
    EXPECT_EQ(lines.at(12), noteLine(QStringLiteral("150"), QStringLiteral("1"), QStringLiteral("150.00")));
    EXPECT_EQ(lines.at(26), noteLine(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("10.00")));
    EXPECT_EQ(lines.at(27), S(5) + R(72));

    // A deposit without any note row does not print.
    const long long none = voucher({.docId = kCashDeposit, .actId = 502, .amount = 5}, {});
    EXPECT_EQ(layout(kCashDeposit, none), QStringLiteral("no print"));
}

TEST_P(VoucherTextTest, MissingVouchersAndOtherKindsDoNotPrint)
{
    const long long id = voucher({.amount = 1}, parties(1));
    // Neither an id without a voucher nor a kind without a layout shows a message; the caller
    // learns of it by the missing value.
    EXPECT_EQ(layout(kReceipt, id + 100), QStringLiteral("no print"));
    // The voucher exists here, so the kind alone prevents the print.
    EXPECT_EQ(layout(66, id), QStringLiteral("no print"));
    EXPECT_TRUE(rec.boxes.empty());
}

// --- the print file and the printer

class VoucherPrintTest : public VoucherTextTest {
protected:
    void SetUp() override
    {
        // The accounts and the skip check of the base come first; the settings are cleared next,
        // and the printer capture is installed last, before a test prints.
        VoucherTextTest::SetUp();
        if (IsSkipped())
            return;
        // These tests set the print settings they need; the factory ones go.
        st().gcnSet->execute(QStringLiteral("DELETE FROM PrnFrmt"));
        // With no row here a kind has no margins, so each test must save its own before it can
        // print.
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1"));
        printer.install(st());
    }
    QString path(const QString& name) const { return printer.path(name); }
    QString printed(const QString& name) const { return printer.printed(name); }
    QString queued(const QString& name) const { return printer.queued(name); }

    // Stands in for the printer and gives access to the print files; calls lists what was handed
    // over.
    TextPrinterCapture printer;
    // A reference to a member of printer, so it has to be declared after it: members are built in
    // the order of declaration.
    QStringList& calls = printer.calls;
};

TEST_P(VoucherPrintTest, WithoutMarginsItAsksForTheSettingsAndPrintsNothing)
{
    printReq.docId = kReceipt;
    printReq.spId = voucher({.amount = 1}, parties(1));
    MdlLotPrint8X6::PrintVoucher(st(), printReq);
    // An assertion, because the next lines read the first box and would run past the end of an
    // empty list.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please define settings of Voucher printing."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message."));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_EQ(printed(QStringLiteral("RptRVWP.txt")), QStringLiteral("no file"));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_P(VoucherPrintTest, ADeletedVoucherPrintsNothingAndSaysNothing)
{
    // Margins are saved so that the missing settings cannot be what stops the print.
    PrintFormatSettings::SaveMargins(*st().gcnFrmt, kReceipt, QStringLiteral("RV"), 0, 0);
    printReq.docId = kReceipt;
    printReq.spId = voucher({.amount = 1}, parties(1));
    // Removes the head alone; the line of the voucher stays behind and must not lead to a print.
    yr().execute(QStringLiteral("DELETE FROM File1 WHERE File1Id = ?"), {printReq.spId});
    MdlLotPrint8X6::PrintVoucher(st(), printReq);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(printed(QStringLiteral("RptRVWP.txt")), QStringLiteral("no file"));
    EXPECT_TRUE(calls.isEmpty());
}

struct FileCase {
    int docId;
    // Name under which the layout is called; the module sets the width, given beside it as
    // columns.
    const char* module;
    Columns columns;
    const char* file;
};

TEST_P(VoucherPrintTest, EachKindWritesItsFileWithItsMarginsAndSendsIt)
{
    // Run() finds a layout by its module name, so the layouts have to be registered before the
    // first call.
    TextLayouts::RegisterAll();
    const FileCase cases[] = {
        {kCashDeposit, "MdlLotPrint8X6", Columns::Eighty, "RptCD.txt"},
        {kCashWithdrawal, "MdlLotPrint8X6", Columns::Eighty, "RptCW.txt"},
        {kReceipt, "MdlLotPrint8X6", Columns::Eighty, "RptRVWP.txt"},
        {kPayment, "MdlLotPrint8X6", Columns::Eighty, "RptPVWP.txt"},
        {kJournal, "MdlLotPrint8X6", Columns::Eighty, "RptJVWP.txt"},
        {kDebitNote, "MdlLotPrint8X6", Columns::Eighty, "RptDrNtWP.txt"},
        {kCreditNote, "MdlLotPrint8X6", Columns::Eighty, "RptCrNtWP.txt"},
        {kCashDeposit, "MdlLotPrint5X6", Columns::Fifty, "RptCD5.txt"},
        {kCashWithdrawal, "MdlLotPrint5X6", Columns::Fifty, "RptCW5.txt"},
        {kReceipt, "MdlLotPrint5X6", Columns::Fifty, "RptRVWP5.txt"},
        {kPayment, "MdlLotPrint5X6", Columns::Fifty, "RptPVWP5.txt"},
        {kJournal, "MdlLotPrint5X6", Columns::Fifty, "RptJVWP5.txt"},
        {kDebitNote, "MdlLotPrint5X6", Columns::Fifty, "RptDrNtWP5.txt"},
        {kCreditNote, "MdlLotPrint5X6", Columns::Fifty, "RptCrNtWP5.txt"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The capture adds up over the loop; without this the check for one hand-over would see
        // those of earlier cases.
        calls.clear();
        // Different margins, 1 above and 2 below, so that exchanging them would show. A kind comes
        // up twice, once per width, and its margins are saved again.
        PrintFormatSettings::SaveMargins(*st().gcnFrmt, c.docId, QStringLiteral("V"), 1, 2);
        const long long id = voucher({.docId = c.docId, .actId = 502, .amount = 300}, parties(2));
        // Needed by the deposit, which does not print without a note row. The other kinds get one
        // as well, so one voucher setup serves the whole table.
        note(id, 100, 3);
        const QString name = QString::fromLatin1(c.file);
        EXPECT_EQ(FileName(c.docId, c.columns), name);
        // An earlier print of the kind is replaced.
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 5000 bytes are more than a page of 36 lines of 80 columns with CR LF, 2952, so text left
        // over from the old file would spoil the comparison.
        old.write(QByteArray(5000, 'x'));
        old.close();

        printReq.docId = c.docId;
        printReq.spId = id;
        ASSERT_TRUE(TextLayouts::Run(st(), printReq, QString::fromLatin1(c.module)));
        // The file must equal a direct layout with the saved margins, which shows that module,
        // width and margins reach the layout unchanged.
        const std::optional<QString> expected = Layout(st(), c.docId, id, c.columns, 1, 2);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(printed(name), *expected);
        // One empty line is the top margin. At the end, the CR LF of the last printed line and two
        // empty lines of bottom margin make three.
        EXPECT_TRUE(expected->startsWith(QStringLiteral("\r\n") + N));
        EXPECT_TRUE(expected->endsWith(QStringLiteral("\r\n\r\n\r\n")));
        EXPECT_EQ(calls, QStringList{queued(name)});
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(VoucherTextTest, AFailedReadOfTheLinesIsShownAndThePrintGoesOn)
{
    // The message begins with a label that names the read that failed. It depends on kind and
    // width, at times by letter case alone, so the labels are compared exactly.
    const struct {
        int docId;
        Columns columns;
        const char* label;
    } cases[] = {
        {kReceipt, Columns::Eighty, "PrDetRv "},   {kReceipt, Columns::Fifty, "PrDetRV "},
        {kPayment, Columns::Eighty, "PrDetPv "},   {kPayment, Columns::Fifty, "PrDetPV "},
        {kDebitNote, Columns::Eighty, "PrDetNt "}, {kDebitNote, Columns::Fifty, "PrDetDrNt "},
        {kJournal, Columns::Fifty, "PrDetJv "},    {kCreditNote, Columns::Fifty, "PrDetCrNt "},
    };
    QList<long long> ids;
    // The vouchers are made before the table is dropped, because voucher() writes its lines to
    // that table. ids keeps them in the order of cases.
    for (const auto& c : cases)
        ids << voucher({.docId = c.docId, .amount = 5}, parties(1));
    yr().execRaw(QStringLiteral("DROP TABLE File2"));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.label);
        // Boxes pile up in the recorder, so it is emptied to count the one box of each case.
        rec.clear();
        const QStringList lines = linesOf(layout(c.docId, ids[i], c.columns));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_TRUE(rec.boxes[0].text.startsWith(QString::fromLatin1(c.label))) << rec.boxes[0].text.toStdString();
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        // The voucher prints without its lines.
        EXPECT_EQ(lines.size(), kPageLines);
    }
}

TEST_P(VoucherPrintTest, TheWithdrawalIsOnePageOfItsOwnLength)
{
    PrintFormatSettings::SaveMargins(*st().gcnFrmt, kCashWithdrawal, QStringLiteral("CW"), 3, 4);
    printReq.docId = kCashWithdrawal;
    printReq.spId = voucher({.docId = kCashWithdrawal, .actId = 502, .amount = 10}, {});
    MdlLotPrint8X6::PrintVoucher(st(), printReq);
    // The page has 21 lines of its own between margins of 3 and 4 and is not filled up to 36.
    EXPECT_EQ(linesOf(printed(QStringLiteral("RptCW.txt"))).size(), 3 + 21 + 4);
}

INSTANTIATE_BOTH_BACKENDS(VoucherPrintTest);

// --- 50 columns

TEST_P(VoucherTextTest, FiftyColumnsKeepThePagesOfEightyColumns)
{
    struct Case {
        int docId;
        int lines;
    };
    // One line more than the first page holds without margins, so these kinds print two pages at
    // both widths. The deposit and the withdrawal have no lines and print one.
    const Case cases[] = {{kReceipt, 12}, {kPayment, 12},    {kDebitNote, 9},     {kCreditNote, 9},
                          {kJournal, 16}, {kCashDeposit, 0}, {kCashWithdrawal, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docId);
        const long long id = voucher({.docId = c.docId, .actId = 502, .amount = 10}, parties(c.lines));
        // Makes the deposit printable; see the case without note rows above.
        note(id, 10, 1);
        const QStringList eighty = linesOf(layout(c.docId, id, Columns::Eighty, 1, 1));
        const QStringList fifty = linesOf(layout(c.docId, id, Columns::Fifty, 1, 1));
        ASSERT_EQ(fifty.size(), eighty.size());
        for (int i = 0; i < fifty.size(); ++i) {
            // Compares where blank lines and page numbers stand, not the text, since codes and
            // rules differ between the widths.
            EXPECT_EQ(fifty.at(i).isEmpty(), eighty.at(i).isEmpty()) << i;
            EXPECT_EQ(fifty.at(i).contains(QStringLiteral("Page No")), eighty.at(i).contains(QStringLiteral("Page No")))
                << i;
        }
        // With a bottom margin of 1 the closing rule is the last line but one.
        EXPECT_EQ(fifty.at(fifty.size() - 2), N + R(50));
        EXPECT_EQ(eighty.at(eighty.size() - 2), R(80));
    }
}

TEST_P(VoucherTextTest, FiftyColumnsCondenseEverythingBelowTheHeader)
{
    // 25 characters count as 30 columns at 1.2 each, which gives an indent of (50 - 30) / 2 = 10.
    st().gstrCompName = QStringLiteral("Shree Ganesh Medical Stor");  // 25 characters
    const long long id = voucher({.amount = 10}, parties(12));
    const QStringList lines = linesOf(layout(kReceipt, id, Columns::Fifty));
    ASSERT_EQ(lines.size(), 2 * kPageLines);
    EXPECT_EQ(lines.at(0), N + S(10) + W + C + QStringLiteral("Shree Ganesh Medical Stor") + N);
    // The address has 17 characters at normal width, so 33 columns are left: 16 before it and 17
    // after.
    EXPECT_EQ(lines.at(1), N + S(16) + QStringLiteral("12 Main Road Camp") + S(17));
    EXPECT_EQ(lines.at(4), N + S(16) + W + C + QStringLiteral("RECEIPT VOUCHER") + N);
    EXPECT_EQ(lines.at(5), N + R(50));
    EXPECT_EQ(lines.at(6), QStringLiteral("     No.:    RV/7               Date: 15/06/2026"));
    EXPECT_EQ(lines.at(6).size(), 48);
    // Table lines keep the column widths of the 80-column print and get the code C in front.
    EXPECT_EQ(lines.at(12), C + S(10) + QStringLiteral("1  ") + QStringLiteral("Party 1").leftJustified(47) +
                                QStringLiteral("100.00").rightJustified(15));
    EXPECT_EQ(lines.at(24),
              C + S(13) + QStringLiteral("C/F  ").rightJustified(47) + QStringLiteral("6600.00").rightJustified(15));
    // The rule after the carried-forward line prints condensed without a code.
    EXPECT_EQ(lines.at(25), R(80));
    EXPECT_EQ(lines.at(35), C + S(65) + QStringLiteral("Page No 1"));
    EXPECT_EQ(lines.at(44),
              C + S(13) + QStringLiteral("B/F  ").rightJustified(47) + QStringLiteral("6600.00").rightJustified(15));
    EXPECT_EQ(lines.at(62), C + QStringLiteral("     In Words: Rupees Ten Only"));
    EXPECT_EQ(lines.at(63), C + S(15));
    // Ends as it began, with N and a rule of 50, where the 80-column print has a rule of 80.
    EXPECT_EQ(lines.at(71), N + R(50));
}

TEST_P(VoucherTextTest, FiftyColumnsKeepTheirOwnCodesOnAFewLines)
{
    const long long payment = voucher({.docId = kPayment, .amount = 10}, parties(1));
    const long long note = voucher({.docId = kCreditNote, .amount = 10}, parties(1));
    const long long journal = voucher({.docId = kJournal, .amount = 10}, parties(1));
    const long long deposit = voucher({.docId = kCashDeposit, .amount = 10, .narration = QStringLiteral("Cash")}, {});
    // The local variable note hides the method of that name, so the call needs this->.
    this->note(deposit, 10, 1);
    // 70 characters are two more than one line of narration takes, which puts "nn" on the second
    // line.
    const long long withdrawal =
        voucher({.docId = kCashWithdrawal, .amount = 10, .narration = QString(70, QLatin1Char('n'))}, {});
    const struct {
        int docId;
        long long id;
        int line;
        QString expected;
    } cases[] = {
        // The second line of the words of a payment has no code.
        {kPayment, payment, 27, S(15)},
        {kCreditNote, note, 25, C + QStringLiteral("     Narration: ")},
        {kJournal, journal, 28, C + QStringLiteral("     Narration: ")},
        {kCashDeposit, deposit, 33, C + S(10)},
        {kCashDeposit, deposit, 34, C + S(55) + QStringLiteral("Signature")},
        {kCashWithdrawal, withdrawal, 16, C + S(10) + QStringLiteral("nn")},
        {kCashWithdrawal, withdrawal, 19, C + S(50) + QStringLiteral("Signature")},
        {kCashWithdrawal, withdrawal, 20, N + R(50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 line %2").arg(c.docId).arg(c.line).toStdString());
        const QStringList lines = linesOf(layout(c.docId, c.id, Columns::Fifty));
        // Stops a case whose print is too short before the index is used; the withdrawal has just
        // 21 lines, so index 20 is its last.
        ASSERT_GT(lines.size(), c.line);
        EXPECT_EQ(lines.at(c.line), c.expected);
    }
}

INSTANTIATE_BOTH_BACKENDS(VoucherTextTest);

}  // namespace voucher_text_test
