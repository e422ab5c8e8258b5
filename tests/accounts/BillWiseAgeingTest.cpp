// The ageing analysis and the outstanding detail: the limit checks, the open
// bills copied into a run of TmpBW, the detail's selection formula; and the
// account balance the reminder letters list debtors by.
#include "accounts/BillWiseAgeing.h"
#include "core/LibActBal02.h"
#include "accounts/ReminderLetters.h"
#include "accounts/BillWiseReportFixture.h"
#include "support/TestRows.h"

#include <QSqlQuery>

// Each case feeds three limits as typed and expects one message, so only the first rule broken is
// told. The limits must rise strictly: 30, 30, 90 fails on the second limit and 30, 60, 60 on the
// third, while 0 as the first limit and the fraction 30.5 both pass.
TEST(BillWiseAgeingChecks, LimitsAreCheckedInOrder)
{
    struct Case {
        const char *a1, *a2, *a3;
        const char* message;
        // Expected to be set for the negative limit alone; the other refusals in the table leave
        // it false.
        bool plain;
    };
    const Case cases[] = {
        {"30", "60", "90", "", false},
        {"30", "30", "90", "Second ageing days sould be more than first.", false},
        {"30", "60", "60", "Third ageing days sould be more than second.", false},
        {"", "", "", "Please enter the ageing days.", false},
        {"0", "60", "90", "", false},
        {"", "10", "20", "", false},
        {"", "10", "", "Third ageing days sould be more than second.", false},
        {"45", "", "", "Second ageing days sould be more than first.", false},
        {"-5", "60", "90", "Ageing days should not be less than zero", true},
        {"30.5", "60", "90", "", false},
    };
    for (const Case& c : cases) {
        const BillWiseAgeing::Check r =
            BillWiseAgeing::FormValid(QString::fromUtf8(c.a1), QString::fromUtf8(c.a2), QString::fromUtf8(c.a3));
        EXPECT_EQ(r.text.toStdString(), c.message) << c.a1 << "," << c.a2 << "," << c.a3;
        EXPECT_EQ(r.plain, c.plain) << c.a1 << "," << c.a2 << "," << c.a3;
    }
}

// The selection is compared character by character, blanks included. A two-digit month or day
// carries a leading blank and a one-digit one a leading zero without it, so 5 October 2018 gives "
// 10,05" and 31 March 2019 gives "03, 31".
TEST(BillWiseAgeingChecks, FormulaTextsOfLimitsAndTheDetailSelection)
{
    EXPECT_EQ(BillWiseAgeing::LimitText(QStringLiteral("30")), QStringLiteral(" 30"));
    // A null limit still gives a number, so the formula text is never left without an operand.
    EXPECT_EQ(BillWiseAgeing::LimitText(QString()), QStringLiteral(" 0"));
    EXPECT_EQ(BillWiseAgeing::LimitText(QStringLiteral("7.5")), QStringLiteral(" 7.5"));
    EXPECT_EQ(BillWiseAgeing::DetailSelection(QDate(2018, 10, 5), 1, 2, 31),
              QStringLiteral("{AgA1.DocDate} <= date( 2018, 10,05)  and {AgA2.DocDate} <= date( 2018, 10,05)  and "
                             "{AgA1.NewId} = 1 and {AgA1.OldId} = 2 and {AgA1.ActId} =  31"));
    // Account 0 is written into the condition like any other id; it does not drop the account
    // filter.
    EXPECT_EQ(BillWiseAgeing::DetailSelection(QDate(2019, 3, 31), 1, 2, 0),
              QStringLiteral("{AgA1.DocDate} <= date( 2019,03, 31)  and {AgA2.DocDate} <= date( 2019,03, 31)  and "
                             "{AgA1.NewId} = 1 and {AgA1.OldId} = 2 and {AgA1.ActId} =  0"));
}

// Runs the selection against items posted through the report fixture and turns the result into
// short texts that a test can compare in one go.
class BillWiseAgeingTest : public BillWiseReportFixture {
protected:
    // "DocNo:DocType:DocAmt:BalAmt" of the rows for the run, with the
    // number of items read in front.
    QStringList pros(const BillWiseAgeing::Selection& s)
    {
        // Holds the progress calls flattened into pairs of done and total, so the last two entries
        // are the final call.
        QList<int> progress;
        const BillWiseReports::Collected c =
            BillWiseAgeing::ProsRpt(yr(), datSet(), s, [&](int done, int total) { progress << done << total; });
        // The count of items read can exceed the rows that follow, because settled items are read
        // but give no row.
        QStringList out{QString::number(c.found)};
        for (const BillWiseRun::Row& r : c.rows) {
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.DocNo.toString(), r.DocType.toString(), QString::number(r.DocAmt.toDouble()),
                            QString::number(r.BalAmt.toDouble()));
            // These checks run for every row of every call: the row is stamped with the as-on
            // date, and the columns this run does not fill stay null.
            EXPECT_EQ(toDate(r.CurDate), m_asOn);
            EXPECT_EQ(r.Ext.toString(), QString());
            EXPECT_TRUE(r.AgId.isNull() && r.AdjAmt.isNull() && r.Interest.isNull() && r.Account.isNull());
        }
        // With nothing found there may be no progress call to look at, so the closing pair is
        // checked only when items were read.
        if (c.found > 0) {
            EXPECT_EQ(progress.mid(progress.size() - 2), (QList<int>{c.found, c.found}));
        }
        return out;
    }
    BillWiseAgeing::Selection selection(long long actId, bool receivable = true) const
    {
        BillWiseAgeing::Selection s;
        // The location comes from the open company's state, which is what keeps the item posted to
        // location 2 out of the results.
        s.books = {env->st.gintNewId, env->st.gintOldId, env->st.gintLocId};
        s.actId = actId;
        s.receivable = receivable;
        s.asOn = m_asOn;
        return s;
    }

    QDate m_asOn{2026, 9, 30};
};

// Items are numbered in the order they are added, and the expected texts and the literal 9 below
// rely on that. Inserting an item in the middle shifts the numbers after it.
TEST_P(BillWiseAgeingTest, OpenBillsOfTheSideUpToTheAsOnDate)
{
    const QDate d(2026, 6, 1);
    const long long settled = addItem(31, QStringLiteral("1"), 1000, d);  // 1: settled in full
    addAdj(settled, 400, d);
    addAdj(settled, 600, d);
    addAdj(addItem(31, QStringLiteral("1"), 1000, d), 400, d);                 // 2: 600 left
    addAdj(addItem(31, QStringLiteral("1"), 1000, d), 1200, d);                // 3: over-settled
    addAdj(addItem(31, QStringLiteral("1"), 500, d), 200, m_asOn.addDays(1));  // 4: adjusted later, still counts
    addItem(31, QStringLiteral("1"), 700, m_asOn.addDays(1));                  // 5: dated after the as-on date
    addItem(31, QStringLiteral("2"), 300, d);                                  // 6: credit side
    addItem(31, QStringLiteral("1"), 800, d, 2);                               // 7: another location
    addItem(32, QStringLiteral("1"), 900, d);                                  // 8: another account
    // In binary floating point 0.3 - 0.1 - 0.2 is not exactly zero, so this item stays out of the
    // result only if the balance is compared with rounding or a tolerance.
    addAdj(addItem(31, QStringLiteral("1"), 0.3, d), 0.1, d);                  // 9: 0.1 + 0.2 settle 0.3
    addAdj(9, 0.2, d);                                                         // the item of 0.3 above
    addItem(31, QStringLiteral("1"), 250, m_asOn, 1, -1);                      // 10: opening item on the date

    // Six items match account, side, location and date: 1, 2, 3, 4, 9 and 10. Items 1 and 9 are
    // fully settled and drop out, which leaves four rows. The over-settled item 3 stays with 1000
    // - 1200 = -200, and item 4 shows 500 - 200 = 300 although its adjustment is dated after the
    // as-on date.
    EXPECT_EQ(pros(selection(31)),
              (QStringList{QStringLiteral("6"), QStringLiteral("2:SALE:1000:600"), QStringLiteral("3:SALE:1000:-200"),
                           QStringLiteral("4:SALE:500:300"), QStringLiteral("10:OPBL:250:250")}));
    // The credit side is reported with positive amounts, 300 and not -300.
    EXPECT_EQ(pros(selection(31, false)), (QStringList{QStringLiteral("1"), QStringLiteral("6:SALE:300:300")}));
    // Account 0 matches no item; it does not stand for all accounts.
    EXPECT_EQ(pros(selection(0)), QStringList{QStringLiteral("0")});
}

TEST_P(BillWiseAgeingTest, BalancesAddOpeningAndVouchersUpToTheDate)
{
    const QString stts = st().gstrSttsId;
    TestOpeningBalance(st())
        .id(1)
        .locId(1)
        .costId(1)
        .userId(0)
        .sttsId(stts)
        .pref(QStringLiteral(""))
        .no(0)
        .date(st().gdtFrDate)
        .actId(31)
        .amount(1000)
        .remark(QStringLiteral(""))
        .insert();
    // A receipt of 400 as header, a journal line of 100 debit, and a
    // receipt the day after.
    addVoucher(1, 31, "2", 400, QDate(2026, 6, 10));
    // The header posts account 1, so account 31 is reached only through the line below, which is
    // tied to this header by its id 2.
    addVoucher(2, 1, "1", 100, QDate(2026, 6, 10), 2);
    TestVoucherLine(st()).id(1).file1Id(2).actId(31).effect(QStringLiteral("1")).amount(100).insert();

    addVoucher(3, 31, "2", 50, QDate(2026, 6, 11));
    struct Case {
        const char* mode;
        QDate date;
        long long cost;
        double balance;
    };
    // A closing balance includes its date and an opening one stops before it, in either letter
    // case. On 10 June the closing is 1000 - 400 + 100 = 700, which is also the opening of 11
    // June; the receipt of 50 then makes 650. Cost 0 takes all centres. Centre 1 has 1000 - 400 -
    // 50 = 550, and centre 2 has the journal's 100, following the centre given on its header.
    const Case cases[] = {
        {"Cl", QDate(2026, 6, 10), 0, 700},  {"cl", QDate(2026, 6, 11), 0, 650}, {"OP", QDate(2026, 6, 11), 0, 700},
        {"op", QDate(2026, 6, 10), 0, 1000}, {"CL", QDate(2026, 6, 11), 1, 550}, {"CL", QDate(2026, 6, 11), 2, 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LibActBal02::LXActBal(31, c.date, QString::fromUtf8(c.mode), yr(), mst(), st().gintNewId,
                                               st().gintOldId, stts, c.cost),
                         c.balance)
            << c.mode << " " << c.date.toString().toStdString() << " cost " << c.cost;
    // An account without postings here gives zero.
    EXPECT_DOUBLE_EQ(LibActBal02::LXActBal(32, QDate(2026, 6, 11), QStringLiteral("CL"), yr(), mst(), st().gintNewId,
                                           st().gintOldId, stts, 0),
                     0);
}

TEST_P(BillWiseAgeingTest, ALetterRunReplacesTheLastOne)
{
    // A run of another id is present from the start, to show that numbering continues after it and
    // that replacing or deleting a run leaves it alone.
    TestReminder(st()).runId(4).actId(99).balance(1).insert();
    const QList<ReminderLetters::Debtor> two{{31, QStringLiteral("A"), 600}, {33, QStringLiteral("C"), 25.5}};
    const long long first = ReminderLetters::WriteRun(datWk(), 0, two);
    EXPECT_EQ(first, 5);
    // Passing the first run's id removes its rows before the new id is taken. The highest id is
    // then 4 again, so the new run is also 5; had the old rows stayed, there would be four letter
    // rows instead of two.
    const long long second = ReminderLetters::WriteRun(datWk(), first, two);
    EXPECT_EQ(second, 5);  // the highest remaining plus one
    QStringList rows;
    QSqlQuery q = datWk().exec(QStringLiteral("SELECT RemLetId, ActId, DrBal FROM RemLet ORDER BY RemLetId, ActId"));
    while (q.next())
        rows << QStringLiteral("%1:%2:%3")
                    .arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("4:99:1"), QStringLiteral("5:31:600"), QStringLiteral("5:33:25.5")}));
    ReminderLetters::DeleteRun(datWk(), second);
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM RemLet")).toInt(), 1);
}

// The TEST_P cases run only through this instantiation; the two BillWiseAgeingChecks tests are
// plain ones that open no company and do not depend on it.
INSTANTIATE_BOTH_BACKENDS(BillWiseAgeingTest);
