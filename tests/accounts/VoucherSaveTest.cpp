// The save and the delete of the seven vouchers: the rows each kind writes,
// edits and removes, the checks, the number rule, the failures, and the
// bill-wise steps that follow the commit.
#include "accounts/OpBalTestData.h"
#include "accounts/VoucherTestAccounts.h"
#include "accounts/VoucherSave.h"
#include "core/LibActBal02.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QSqlQuery>
#include <functional>

using namespace Voucher;
using VoucherSave::Input;

namespace {

// Saves, edits and deletes vouchers through VoucherSave and checks the stored rows, the returned
// result and the message boxes. A test starts from input(), fills in what its kind needs and
// passes it to Save; for an edit it sets newVoucher to false and gives the file1Id that the first
// Save returned. rows(), imbalance() and count() read the tables back, while rec collects the
// boxes shown and is cleared where a test counts them afresh. Bill-wise steps come back in the
// result and are carried out by a separate RunBillWise call.
constexpr long long kBank = VoucherTestAccounts::kBank, kPartyA = VoucherTestAccounts::kRama,
                    kPartyB = VoucherTestAccounts::kSita, kPersonal = VoucherTestAccounts::kGupta,
                    kExpense = VoucherTestAccounts::kRent, kUnder = VoucherTestAccounts::kLoans;

class VoucherSaveTest : public CompanyTest {
protected:
    // A skip raised in the base SetUp returns only from that function, so it is checked here
    // before the accounts are added to a company that may not be open.
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        VoucherTestAccounts::addAll(st());
        today = QDate(2026, 6, 30);
    }

    // Leaves newVoucher untouched, so the input describes a new voucher until a test says
    // otherwise. The document date is 10 June and today is 30 June; the gap lets a test tell which
    // of the two was stored.
    Input input(int docId, const QString& docNo = QStringLiteral("1"))
    {
        Input in;
        in.docId = docId;
        in.docPref = QStringLiteral("V");
        in.docNo = docNo;
        in.docDate = QDate(2026, 6, 10);
        in.costId = 1;
        in.narration = QStringLiteral("being paid");
        in.today = today;
        return in;
    }
    // Static so that the lambdas in the case tables, which capture nothing, can call it. The
    // effect stays empty for kinds that derive the side of a line themselves; payment lines pass
    // "1" for debit or "2" for credit.
    static VoucherSave::Line line(long long actId, double amount, const char* effect = "")
    {
        VoucherSave::Line l;
        l.actId = actId;
        l.amount = amount;
        l.effect = QString::fromLatin1(effect);
        return l;
    }

    // "DocId|ActId|side|amount" of the header, then "ActId|side|amount" of
    // each line, "P:PersId|side|amount" of each sub-line, "N:Note|Nos" of each note.
    QStringList rows(long long file1Id)
    {
        // One flat list means a comparison also catches rows that should have gone, such as a
        // sub-line left behind by an edit. Amounts pass through QString::number, so 500 appears
        // without decimals and 70.5 keeps its one.
        QStringList out;
        QSqlQuery h =
            yr().exec(QStringLiteral("SELECT DocId, ActId, ActEffect, DocAmt FROM File1 WHERE File1Id = ?"), {file1Id});
        while (h.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(h.value(0).toString(), h.value(1).toString(), h.value(2).toString(),
                            QString::number(h.value(3).toDouble()));
        QSqlQuery l = yr().exec(
            QStringLiteral("SELECT ActId, ActEffect, Amt FROM File2 WHERE File1Id = ? ORDER BY File2Id"), {file1Id});
        while (l.next())
            out << QStringLiteral("%1|%2|%3")
                       .arg(l.value(0).toString(), l.value(1).toString(), QString::number(l.value(2).toDouble()));
        QSqlQuery p = yr().exec(
            QStringLiteral("SELECT PersId, ActEffect, Amt FROM File3 WHERE File1Id = ? ORDER BY File3Id"), {file1Id});
        while (p.next())
            out << QStringLiteral("P:%1|%2|%3")
                       .arg(p.value(0).toString(), p.value(1).toString(), QString::number(p.value(2).toDouble()));
        QSqlQuery n =
            yr().exec(QStringLiteral("SELECT Note, Nos FROM File4 WHERE File1Id = ? ORDER BY File4Id"), {file1Id});
        while (n.next())
            out << QStringLiteral("N:%1|%2").arg(n.value(0).toString(), QString::number(n.value(1).toDouble()));
        return out;
    }

    // Debits less credits of the voucher's header and lines.
    double imbalance(long long file1Id)
    {
        // Side '1' adds and the other side subtracts: a receipt of 500 with lines of 300 and 200
        // gives 500 - 500 = 0. File3 is left out because a sub-line repeats the amount of its
        // File2 line. The voucher must have a header and a line, since a SUM over no rows is NULL
        // and reads as 0 here.
        return yr()
            .value(QStringLiteral("SELECT (SELECT SUM(CASE WHEN ActEffect = '1' THEN DocAmt ELSE -DocAmt END) FROM "
                                  "File1 WHERE File1Id = ?) + (SELECT SUM(CASE WHEN ActEffect = '1' THEN Amt ELSE "
                                  "-Amt END) FROM File2 WHERE File1Id = ?)"),
                   {file1Id, file1Id})
            .toDouble();
    }

    long long count(const char* table, long long file1Id)
    {
        // A table name cannot be bound as a parameter, so it is put into the text; pass fixed
        // names.
        return yr()
            .value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE File1Id = ?").arg(QString::fromLatin1(table)),
                   {file1Id})
            .toLongLong();
    }

    // A fixed date instead of the clock keeps the expected dates the same on whatever day the
    // tests run.
    QDate today;
};

// One kind's round trip: fill prepares the new voucher and edit then changes that same Input, so
// whatever edit does not touch carries over from fill. saved and edited are the lists rows() must
// give after each Save.
struct KindCase {
    const char* name;
    std::function<void(Input&)> fill;
    QStringList saved;
    std::function<void(Input&)> edit;
    QStringList edited;
};

TEST_P(VoucherSaveTest, EveryKindIsSavedEditedAndDeletedWithItsRows)
{
    // In the expected rows 50 is the bank, 51 and 52 the two parties, 53 the personal account, 54
    // the expense, 55 the account it is booked under and 1 the cash account.
    const QList<KindCase> cases = {
        {"receipt",
         [](Input& in) {
             // No amount is given: the header takes the sum of the lines, 300 + 200 = 500, on the
             // debit side.
             in.docId = KindReceipt;
             in.actId = kBank;
             in.lines = {line(kPartyA, 300), line(kPersonal, 200)};
             // A personal account is booked in two places: the File2 line goes to the under
             // account 55 and a File3 sub-line keeps the person, 53. The edit drops this line, and
             // its sub-line must go with it.
             in.lines[1].underActId = kUnder;
         },
         {"67|50|1|500", "51|2|300", "55|2|200", "P:53|2|200"},
         [](Input& in) { in.lines = {line(kPartyB, 250)}; },
         {"67|50|1|250", "52|2|250"}},
        {"payment",
         [](Input& in) {
             // A payment has no header account of its own. Its first line becomes the File1 row,
             // and just the remaining lines are written to File2.
             in.docId = KindPayment;
             in.lines = {line(kExpense, 400, "1"), line(kCashAccount, 400, "2")};
         },
         {"68|54|1|400", "1|2|400"},
         [](Input& in) {
             in.lines = {line(kPartyA, 150, "1"), line(kCashAccount, 100, "2"), line(kBank, 50, "2")};
         },
         {"68|51|1|150", "1|2|100", "50|2|50"}},
        {"journal",
         [](Input& in) {
             // The effect sets the side of the header and the lines take the opposite one, so the
             // switch from Credit to Debit in the edit has to turn the stored lines round as well.
             in.docId = KindJournal;
             in.actId = kPartyA;
             in.effect = Credit;
             in.amount = 120;
             in.lines = {line(kExpense, 120)};
         },
         {"69|51|2|120", "54|1|120"},
         [](Input& in) {
             in.effect = Debit;
             in.amount = 90;
             in.lines = {line(kExpense, 60), line(kCashAccount, 30)};
         },
         {"69|51|1|90", "54|2|60", "1|2|30"}},
        {"debit note",
         [](Input& in) {
             // No effect is set: a debit note puts its header on the debit side by its kind, and
             // its lines on the credit side.
             in.docId = KindDebitNote;
             in.actId = kPartyA;
             in.amount = 80;
             in.lines = {line(kExpense, 80)};
         },
         {"70|51|1|80", "54|2|80"},
         [](Input& in) {
             in.amount = 70.5;
             in.lines = {line(kExpense, 70.5)};
         },
         {"70|51|1|70.5", "54|2|70.5"}},
        {"credit note",
         [](Input& in) {
             // The mirror of the debit note: header on side 2, lines on side 1.
             in.docId = KindCreditNote;
             in.actId = kPartyA;
             in.amount = 60;
             in.lines = {line(kExpense, 60)};
         },
         {"71|51|2|60", "54|1|60"},
         [](Input& in) {
             // The edit also changes the header account, which must alter the existing File1 row
             // and not add another.
             in.actId = kPartyB;
             in.amount = 65;
             in.lines = {line(kExpense, 65)};
         },
         {"71|52|2|65", "54|1|65"}},
        {"cash deposit",
         [](Input& in) {
             in.docId = KindCashDeposit;
             in.actId = kBank;
             in.amount = 1250;
             // The notes must add up to the amount: 500 x 2 + 200 x 1 + 50 in coins = 1250. The
             // 100 note with a count of 0 gets no row. Without any lines in the input, Save writes
             // the cash side itself.
             in.notes = {{500, 2}, {200, 1}, {100, 0}, {kCoins, 50}};
         },
         {"62|50|1|1250", "1|2|1250", "N:500|2", "N:200|1", "N:-1|50"},
         [](Input& in) {
             in.amount = 700;
             // With nothing counted the notes are not held against the amount, so 700 is accepted.
             // The coins row is written even at 0, unlike a note with a count of 0.
             in.notes = {{500, 0}, {kCoins, 0}};
         },
         {"62|50|1|700", "1|2|700", "N:-1|0"}},
        {"cash withdrawal",
         [](Input& in) {
             // The bank is credited and cash debited, the reverse of a deposit. The cheque number
             // is required here; a blank one is refused, as the checks further down show.
             in.docId = KindCashWithdrawal;
             in.actId = kBank;
             in.amount = 300;
             in.chqNo = QStringLiteral("000123");
         },
         {"63|50|2|300", "1|1|300"},
         [](Input& in) { in.amount = 350; },
         {"63|50|2|350", "1|1|350"}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind 0 is a placeholder that fill replaces.
        Input in = input(0);
        c.fill(in);
        const VoucherSave::Result saved = VoucherSave::Save(st(), in);
        // An ASSERT leaves the test at once, which is wanted here: the edit and the delete below
        // need a valid file1Id.
        ASSERT_EQ(saved.status, VoucherSave::Status::Saved);
        EXPECT_EQ(rows(saved.file1Id), c.saved);
        EXPECT_DOUBLE_EQ(imbalance(saved.file1Id), 0);
        EXPECT_EQ(saved.docNo, 1);

        // The edit reuses the filled input, now pointing at the stored voucher.
        in.newVoucher = false;
        in.file1Id = saved.file1Id;
        in.docNo = QStringLiteral("7");  // an edit keeps its number
        c.edit(in);
        const VoucherSave::Result edited = VoucherSave::Save(st(), in);
        ASSERT_EQ(edited.status, VoucherSave::Status::Saved);
        EXPECT_EQ(edited.file1Id, saved.file1Id);
        EXPECT_EQ(rows(saved.file1Id), c.edited);
        EXPECT_DOUBLE_EQ(imbalance(saved.file1Id), 0);
        // The typed 7 was ignored and the stored number is still 1.
        EXPECT_EQ(yr().value(QStringLiteral("SELECT DocNo FROM File1 WHERE File1Id = ?"), {saved.file1Id}).toInt(), 1);

        EXPECT_EQ(VoucherSave::Delete(st(), saved.file1Id), VoucherSave::Status::Deleted);
        for (const char* t : {"File1", "File2", "File3", "File4"})
            EXPECT_EQ(count(t, saved.file1Id), 0) << t;
        // A second delete finds no header and reports Gone instead of Deleted.
        EXPECT_EQ(VoucherSave::Delete(st(), saved.file1Id), VoucherSave::Status::Gone);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(VoucherSaveTest, HeaderColumnsOfAReceipt)
{
    Input in = input(KindReceipt);
    in.actId = kBank;
    in.chqNo = QStringLiteral("004512");
    // The cheque date of the header is given but that of the line is not, so the line is expected
    // to fall back to today.
    in.chqDate = QDate(2026, 6, 8);
    in.drawnBank = kBank;
    in.depositList = 2;
    in.lines = {line(kPartyA, 100)};
    in.lines[0].chqNo = QStringLiteral("77");
    in.lines[0].remark = QStringLiteral("  part  ");
    in.lines[0].drawnBank = kBank;
    const VoucherSave::Result r = VoucherSave::Save(st(), in);
    ASSERT_TRUE(r.saved());
    // Kept in a named variable because the reference h below points into it.
    std::optional<Record> rec1 = Read(yr(), r.file1Id);
    ASSERT_TRUE(rec1);
    const Header& h = rec1->header;
    EXPECT_EQ(h.docId, KindReceipt);
    EXPECT_EQ(h.docPref, QStringLiteral("V"));
    // The input names no group for the header or the line, so Save has to fill in both.
    EXPECT_EQ(h.grpId, 40);
    EXPECT_EQ(h.chqNo, QStringLiteral("004512"));
    EXPECT_EQ(h.chqDate, QDate(2026, 6, 8));
    EXPECT_EQ(h.drawnBank, kBank);
    EXPECT_EQ(h.file1Ext, QStringLiteral("2"));
    EXPECT_EQ(h.costId, 1);
    EXPECT_EQ(h.docRmk, QStringLiteral("being paid"));
    EXPECT_EQ(h.mOut, 0);
    EXPECT_EQ(h.edt, today);
    ASSERT_EQ(rec1->lines.size(), 1);
    EXPECT_EQ(rec1->lines[0].grpId, 4);
    EXPECT_EQ(rec1->lines[0].chqNo, QStringLiteral("77"));
    EXPECT_EQ(rec1->lines[0].chqDate, today);
    EXPECT_EQ(rec1->lines[0].docRmk, QStringLiteral("part"));
    EXPECT_EQ(rec1->lines[0].drawnBank, kBank);
    EXPECT_EQ(r.total, 100);
    EXPECT_EQ(VoucherSave::AmountInWords(r.total), QStringLiteral("Rupees One Hundred Only"));

    // List 3 keeps what follows the first character; no list empties it.
    yr().execute(QStringLiteral("UPDATE File1 SET File1Ext = '2XY', MOut = 1 WHERE File1Id = ?"), {r.file1Id});
    in.newVoucher = false;
    in.file1Id = r.file1Id;
    in.depositList = 3;
    ASSERT_TRUE(VoucherSave::Save(st(), in).saved());
    EXPECT_EQ(Read(yr(), r.file1Id)->header.file1Ext, QStringLiteral("3XY"));
    EXPECT_EQ(Read(yr(), r.file1Id)->header.mOut, 0);
    in.depositList = 0;
    ASSERT_TRUE(VoucherSave::Save(st(), in).saved());
    EXPECT_EQ(Read(yr(), r.file1Id)->header.file1Ext, QString());

    // A cash account takes no cheque.
    in.actId = kCashAccount;
    ASSERT_TRUE(VoucherSave::Save(st(), in).saved());
    const Header cash = Read(yr(), r.file1Id)->header;
    EXPECT_EQ(cash.chqNo, QString());
    EXPECT_EQ(cash.chqDate, today);
    EXPECT_EQ(cash.drawnBank, 0);
}

TEST_P(VoucherSaveTest, APersonalLineCountsForItsUnderAccount)
{
    Input in = input(KindReceipt);
    in.actId = kCashAccount;
    in.lines = {line(kPersonal, 200)};
    in.lines[0].underActId = kUnder;
    ASSERT_TRUE(VoucherSave::Save(st(), in).saved());
    // The balance is signed, debit positive and credit negative. The receipt credits 200 to the
    // under account, so that shows -200, while the personal account itself stays at 0.
    auto bal = [&](long long actId) {
        return LibActBal02::LXActBal(actId, QDate(2026, 6, 10), QStringLiteral("CL"), yr(), mst(), st().gintNewId,
                                     st().gintOldId, QStringLiteral("1"), 0);
    };
    EXPECT_DOUBLE_EQ(bal(kUnder), -200);
    EXPECT_DOUBLE_EQ(bal(kPersonal), 0);
    EXPECT_DOUBLE_EQ(bal(kCashAccount), 200);
}

TEST_P(VoucherSaveTest, ANumberTakenMeanwhileGivesWayToTheNext)
{
    Input a = input(KindDebitNote, QStringLiteral("5"));
    a.actId = kPartyA;
    a.amount = 10;
    a.lines = {line(kExpense, 10)};
    // Number 5 is free and is taken as typed, though no lower number exists.
    ASSERT_EQ(VoucherSave::Save(st(), a).docNo, 5);
    Input b = a;
    b.docPref = QStringLiteral(" v ");  // the same series
    // " v " and "V" count as one series, ignoring case and blanks, so 5 is taken and 6 is used
    // without a message. The prefix is still stored as typed.
    const VoucherSave::Result r = VoucherSave::Save(st(), b);
    EXPECT_EQ(r.docNo, 6);
    EXPECT_EQ(Read(yr(), r.file1Id)->header.docPref, QStringLiteral(" v "));
    Input other = a;
    other.docId = KindCreditNote;  // another kind is another series
    EXPECT_EQ(VoucherSave::Save(st(), other).docNo, 5);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(VoucherSaveTest, ChecksRefuseWithTheirMessagesAndWriteNothing)
{
    // The expected text, title and field of one refusal. Texts and titles are compared character
    // for character, so rewording a message in the save code means changing it here too.
    struct Case {
        int docId;
        std::function<void(Input&)> fill;
        const char* text;
        const char* title;
        const char* field;
    };
    const QList<Case> cases = {
        {KindReceipt, [](Input& in) { in.lines = {line(kPartyA, 5)}; }, "Enter Account name.", "Validation Message",
         "txtActCode"},
        {KindReceipt, [](Input& in) { in.actId = kBank; }, "Enter atleast one credit transaction.",
         "validation Message", "Fg"},
        {KindReceipt,
         [](Input& in) {
             // One good line does not make up for another with amount zero.
             in.actId = kBank;
             in.lines = {line(kPartyA, 5), line(kPartyB, 0)};
         },
         "Credit Amount should not be zero.", "Validation Message", "Fg"},
        {KindPayment, [](Input&) {}, "Enter atleast one debit transaction.", "validation Message", "Fg"},
        {KindPayment, [](Input& in) { in.lines = {line(kExpense, 10, "1")}; },
         "Debit Total and Credit Total are not maching", "validation Message", "Fg"},
        {KindJournal,
         [](Input& in) {
             // The lines come to 60 + 30 = 90 against a header of 100.
             in.actId = kPartyA;
             in.amount = 100;
             in.lines = {line(kExpense, 60), line(kCashAccount, 30)};
         },
         "Total Amount is not matching with entered Amout.", "Validation Message", "txtAmt"},
        {KindJournal, [](Input& in) { in.actId = kPartyA; }, "Amount can not be zero.", "Validation Message", "txtAmt"},
        {KindDebitNote,
         [](Input& in) {
             in.actId = kPartyA;
             // A tiny amount that is not zero, so the check that speaks up is the one for missing
             // lines.
             in.amount = 0.001;
         },
         "Enter atleast one credit transaction.", "validation Message", "Fg"},
        {KindCreditNote,
         [](Input& in) {
             in.actId = kPartyA;
             in.amount = 0.001;
         },
         "Enter atleast one debit transaction.", "validation Message", "Fg"},
        {KindCashDeposit,
         [](Input& in) {
             // 500 + 2 x 200 = 900 against 1000. Once a note is counted, the total has to agree.
             in.actId = kBank;
             in.amount = 1000;
             in.notes = {{500, 1}, {200, 2}};
         },
         "Total Amount is not matching.", "Validation Message", "txtAmt"},
        {KindCashWithdrawal,
         [](Input& in) {
             in.actId = kBank;
             in.amount = 10;
             // Blanks alone count as no cheque number.
             in.chqNo = QStringLiteral("  ");
         },
         "Enter Cheque No.", "Validation Message", "txtChq"},
        {KindCashWithdrawal, [](Input& in) { in.amount = 10; }, "Enter Account name.", "Validation Message",
         "txtBnkCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rec.clear();
        Input in = input(c.docId);
        c.fill(in);
        const VoucherSave::Result r = VoucherSave::Save(st(), in);
        EXPECT_EQ(r.status, VoucherSave::Status::Refused);
        EXPECT_EQ(r.refusal.field, QString::fromLatin1(c.field));
        // Exactly one box, even where an input breaks two rules. The last case lacks both account
        // and cheque number and reports the account, so the order of the checks matters.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
    }
    // A refused save returns no voucher to look up, so the whole table is counted after the last
    // case.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM File1")).toInt(), 0);
}

TEST_P(VoucherSaveTest, AFailureRollsBackAndSaysWhy)
{
    struct Case {
        DbError::Kind kind;
        VoucherSave::Status status;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {DbError::Kind::Concurrency, VoucherSave::Status::Busy, "Help message - Save bill after some time",
         "Someone else on network is working on same bill OR same data. Please save this bill after some time. "},
        {DbError::Kind::Other, VoucherSave::Status::Failed, "Informative message",
         "(Saving): disk gone 0 test\r\rPlease save this bill after some time."},
    };
    for (const Case& c : cases) {
        rec.clear();
        Input in = input(KindReceipt);
        in.actId = kBank;
        in.lines = {line(kPartyA, 100)};
        // The probe is called from inside the write. Throwing once the lines are written leaves a
        // header and lines in the open transaction, so the rollback has something to undo.
        in.probe = [&](VoucherSave::Probe p) {
            if (p == VoucherSave::Probe::LinesWritten)
                throw DbError(c.kind, QStringLiteral("test"), QString(), QStringLiteral("disk gone"));
        };
        EXPECT_EQ(VoucherSave::Save(st(), in).status, c.status);
        // The Concurrency case throws on each run, so the repeats are used up before Busy is
        // reported, and still a single box appears.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.text));
        for (const char* t : {"File1", "File2", "File3"})
            EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))).toInt(), 0);
        EXPECT_EQ(yr().transactionDepth(), 0);
    }

    // A clashing key: the write runs once more and saves.
    rec.clear();
    Input in = input(KindReceipt);
    in.actId = kBank;
    in.lines = {line(kPartyA, 100)};
    int runs = 0;
    in.probe = [&](VoucherSave::Probe p) {
        // The counter moves only when the header probe is reached, because && stops at the first
        // false operand. It therefore counts runs of the write: the first throws, the second goes
        // through.
        if (p == VoucherSave::Probe::HeaderWritten && ++runs == 1)
            throw DbError(DbError::Kind::Integrity, QStringLiteral("test"), QString(), QStringLiteral("dup"));
    };
    const VoucherSave::Result r = VoucherSave::Save(st(), in);
    EXPECT_TRUE(r.saved());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(rows(r.file1Id), (QStringList{"67|50|1|100", "51|2|100"}));
    EXPECT_TRUE(rec.boxes.empty());

    // A busy database: the write runs again in a fresh transaction, three
    // times at most, and saves without a word; the failing runs left nothing.
    rec.clear();
    // The probe below shares this counter, so it starts again from 0 before the next Save.
    runs = 0;
    in.probe = [&](VoucherSave::Probe p) {
        // Runs 1 to 3 throw and run 4 saves: the first attempt plus three repeats, the full
        // allowance.
        if (p == VoucherSave::Probe::LinesWritten && ++runs <= 3)
            throw DbError(DbError::Kind::Concurrency, QStringLiteral("test"), QString(),
                          QStringLiteral("database is locked"));
    };
    const VoucherSave::Result busy = VoucherSave::Save(st(), in);
    EXPECT_TRUE(busy.saved());
    EXPECT_EQ(runs, 4);
    // The next id in sequence shows that the three undone runs used up no key.
    EXPECT_EQ(busy.file1Id, r.file1Id + 1);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM File1")).toInt(), 2);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(VoucherSaveTest, AVoucherDeletedMeanwhileIsNotWrittenAgain)
{
    // The input is otherwise complete, so it passes the checks and reaches the point where voucher
    // 99 is looked for. Gone must not turn into an insert under a new id.
    Input in = input(KindJournal);
    in.newVoucher = false;
    in.file1Id = 99;
    in.actId = kPartyA;
    in.amount = 10;
    in.lines = {line(kExpense, 10)};
    EXPECT_EQ(VoucherSave::Save(st(), in).status, VoucherSave::Status::Gone);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM File1")).toInt(), 0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(VoucherSaveTest, BillWiseStepsFollowTheParties)
{
    // Writes a step as "op:account:own side/opposite side:amount". In the expected lists op 0
    // belongs to a new voucher, 1 to an edited one and 2 to a party that has dropped out.
    auto steps = [](const VoucherSave::Result& r) {
        QStringList out;
        for (const VoucherSave::BillWiseStep& s : r.billWise)
            out << QStringLiteral("%1:%2:%3/%4:%5")
                       .arg(int(s.op))
                       .arg(s.doc.actId)
                       .arg(s.doc.svActEff, s.doc.actEff)
                       .arg(s.doc.amt);
        return out;
    };
    // Receipt: the parties of the lines (the personal account itself), never the bank.
    Input in = input(KindReceipt);
    in.actId = kBank;
    // The expense line yields no step, and the line booked under another account yields one for
    // the person, 53, not for 55.
    in.lines = {line(kPartyA, 300), line(kPersonal, 200), line(kExpense, 5)};
    in.lines[1].underActId = kUnder;
    const VoucherSave::Result r = VoucherSave::Save(st(), in);
    EXPECT_EQ(steps(r), (QStringList{"0:51:2/1:300", "0:53:2/1:200"}));
    ASSERT_FALSE(r.billWise.isEmpty());
    EXPECT_EQ(r.billWise[0].doc.docNo, r.docNo);
    EXPECT_EQ(r.billWise[0].doc.file1Id, r.file1Id);
    // The due date is today, 30 June, not the document date of 10 June.
    EXPECT_EQ(r.billWise[0].doc.dueDate, today);

    // An item of party A, as the dialog would have written it.
    BillWise::Item item;
    // Stored by hand because no dialog ran after the first save; without it the later count of
    // party A's items would be 0 from the start and prove nothing.
    item.newId = st().gintNewId;
    item.oldId = st().gintOldId;
    item.locId = st().gintLocId;
    item.docId = KindReceipt;
    item.docPref = QStringLiteral("V");
    item.docNo = r.docNo;
    item.file1Id = r.file1Id;
    item.docDate = in.docDate;
    item.docAmt = 300;
    item.actId = kPartyA;
    item.actEffect = Credit;
    BillWise::AddItem(yr(), item);

    // Edited to party B: A's items go without a dialog, B opens in edit mode.
    in.newVoucher = false;
    in.file1Id = r.file1Id;
    in.lines = {line(kPartyB, 250), line(kPersonal, 200)};
    in.lines[1].underActId = kUnder;
    const VoucherSave::Result e = VoucherSave::Save(st(), in);
    // The step for party A carries the old amount of 300, which is no longer in the input and has
    // to come from the stored voucher.
    EXPECT_EQ(steps(e), (QStringList{"2:51:2/1:300", "1:52:2/1:250", "1:53:2/1:200"}));
    QStringList dialogs;
    // The callback stands where the dialog would open. It is called for the two remaining parties
    // with "2" as the mode, while the step of party A is carried out without it.
    VoucherSave::RunBillWise(st(), e.billWise, [&](const BillWise::BillDoc& d, const QString& op) {
        dialogs << QStringLiteral("%1:%2").arg(op).arg(d.actId);
    });
    EXPECT_EQ(dialogs, (QStringList{"2:52", "2:53"}));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM AgA1 WHERE ActId = ?"), {kPartyA}).toInt(), 0);

    // Journal: the header first with its side, the lines with theirs.
    Input j = input(KindJournal, QStringLiteral("1"));
    j.actId = kPartyA;
    j.effect = Debit;
    j.amount = 40;
    j.lines = {line(kPartyB, 40)};
    EXPECT_EQ(steps(VoucherSave::Save(st(), j)), (QStringList{"0:51:1/2:40", "0:52:2/1:40"}));
    // Payment: every row by its own column.
    Input p = input(KindPayment, QStringLiteral("1"));
    // The party's line becomes the File1 row of a payment, yet it still yields its step; the cash
    // line yields none.
    p.lines = {line(kPartyA, 70, "1"), line(kCashAccount, 70, "2")};
    EXPECT_EQ(steps(VoucherSave::Save(st(), p)), (QStringList{"0:51:1/2:70"}));
}

TEST_P(VoucherSaveTest, TheDocumentAVoucherCameFromFollowsIt)
{
    TestBill(yr()).id(500).amtRct(0).insert();
    TestCommission(st()).id(7).spId(500).amount(10).insert();
    Input rct = input(KindReceipt);
    rct.actId = kBank;
    rct.lines = {line(kPartyA, 100)};
    const long long rctId = VoucherSave::Save(st(), rct).file1Id;
    Input pay = input(KindPayment);
    pay.lines = {line(kExpense, 10, "1"), line(kCashAccount, 10, "2")};
    const long long payId = VoucherSave::Save(st(), pay).file1Id;
    // The links need the ids of the saved vouchers, so they come after the first saves. Those
    // saves leave the bill at 0, and the edits below are what reach the linked documents.
    TestDocLink(st()).id(1).module(20).fromId(500).engine(1).engineFromId(rctId).insert();
    TestDocLink(st()).id(2).module(kCommissionModule).fromId(7).engine(1).engineFromId(payId).insert();

    rct.newVoucher = false;
    rct.file1Id = rctId;
    rct.lines = {line(kPartyA, 120), line(kPartyB, 5)};
    ASSERT_TRUE(VoucherSave::Save(st(), rct).saved());
    // The bill takes the whole receipt, 120 + 5 = 125, including the line of the other party.
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT AmtRct FROM SP WHERE SPId = 500")).toDouble(), 125);
    pay.newVoucher = false;
    pay.file1Id = payId;
    pay.lines = {line(kExpense, 12, "1"), line(kCashAccount, 12, "2")};
    ASSERT_TRUE(VoucherSave::Save(st(), pay).saved());
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT Commission FROM CommEnt WHERE CommEntId = 7")).toDouble(), 12);

    // The bill outlives its receipt with the received amount back at 0, whereas the commission
    // entry is removed together with its payment.
    EXPECT_EQ(VoucherSave::Delete(st(), rctId), VoucherSave::Status::Deleted);
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT AmtRct FROM SP WHERE SPId = 500")).toDouble(), 0);
    EXPECT_EQ(VoucherSave::Delete(st(), payId), VoucherSave::Status::Deleted);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM CommEnt")).toInt(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM MdlsDefM")).toInt(), 0);
}

// A receipt settles two of the party's bills through the dialog's steps;
// deleting the receipt hands both bills their amounts back.
TEST_P(VoucherSaveTest, AReceiptSettlingTwoBillsHandsThemBackWhenDeleted)
{
    // Adds a debit item for the party, which a receipt on the credit side can settle. The file1Id
    // starts above 9000 to keep it apart from that of the receipt, whose own items are counted at
    // the end.
    auto bill = [&](long long no, double amount) {
        BillWise::Item item;
        item.newId = st().gintNewId;
        item.oldId = st().gintOldId;
        item.locId = st().gintLocId;
        item.docId = 8;
        item.docPref = QStringLiteral("S");
        item.docNo = no;
        item.file1Id = 9000 + no;
        item.docDate = QDate(2026, 5, static_cast<int>(no));
        item.docAmt = amount;
        item.actId = kPartyA;
        item.actEffect = Debit;
        return BillWise::AddItem(yr(), item);
    };
    const long long s1 = bill(1, 300);
    const long long s2 = bill(2, 200);
    Input in = input(KindReceipt);
    in.actId = kBank;
    // 450 covers the first bill's 300 and 150 of the second, leaving 200 - 150 = 50 outstanding.
    in.lines = {line(kPartyA, 450)};
    const VoucherSave::Result r = VoucherSave::Save(st(), in);
    ASSERT_TRUE(r.saved());
    // Does what a user would do in the dialog: load the open items, let them be matched
    // automatically, then store the result. The order matters, since each step works on what the
    // one before left in l.
    VoucherSave::RunBillWise(st(), r.billWise, [&](const BillWise::BillDoc& d, const QString&) {
        BillWise::Loaded l = BillWise::LoadPendingItems(mst(), yr(), d);
        BillWise::AutoAdjust(l);
        BillWise::SaveAdjustments(mst(), yr(), d, l);
    });
    const int newId = st().gintNewId;
    EXPECT_DOUBLE_EQ(BillWise::Outstanding(yr(), newId, s1), 0);
    EXPECT_DOUBLE_EQ(BillWise::Outstanding(yr(), newId, s2), 50);

    EXPECT_EQ(VoucherSave::Delete(st(), r.file1Id), VoucherSave::Status::Deleted);
    // Both bills still have their items and show the full amounts again, while the adjustments and
    // the receipt's own item are gone.
    EXPECT_DOUBLE_EQ(BillWise::Outstanding(yr(), newId, s1), 300);
    EXPECT_DOUBLE_EQ(BillWise::Outstanding(yr(), newId, s2), 200);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM AgA2")).toInt(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM AgA1 WHERE File1Id = ?"), {r.file1Id}).toInt(), 0);
}

// Stands after the fixture and its tests, so that the whole suite above runs on both backends.
INSTANTIATE_BOTH_BACKENDS(VoucherSaveTest);

}  // namespace
