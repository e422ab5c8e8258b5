/*
 * Checks the numbering of documents against small tables built for the purpose. A series is
 * described by its table, company, year, prefix and kind of document, and the next number is one
 * above the highest found in it. The tests insert rows that differ in one of these parts at a time
 * and look at which of them count. They also cover numbers already taken, rows not yet committed
 * and a read that fails.
 */
#include "core/DocNo.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

class DocNoTest : public BackEndTest {
protected:
    ConnectionPtr cn;
    void SetUp() override
    {
        BackEndTest::SetUp();
        // GoogleTest's skip and fatal failure only leave the base SetUp, not this one. Without the
        // return, the tables would be created on an environment that was never made ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = env->scratch(QStringLiteral("DocNoYear.sdb"));
        // The three tables differ where the queries must cope: File1 keeps DocId and SttsId as
        // text, SF1 calls its prefix column DocPrefix, and SP has no SttsId.
        cn->execRaw("CREATE TABLE SP (SPId INTEGER PRIMARY KEY, NewId INTEGER, OldId INTEGER, DocId INTEGER, "
                    "DocPref VARCHAR(20), DocNo INTEGER)");
        cn->execRaw("CREATE TABLE File1 (File1Id INTEGER PRIMARY KEY, NewId INTEGER, OldId INTEGER, "
                    "DocId VARCHAR(10), DocPref VARCHAR(20), DocNo INTEGER, SttsId VARCHAR(1))");
        cn->execRaw("CREATE TABLE SF1 (SF1Id INTEGER PRIMARY KEY, NewId INTEGER, OldId INTEGER, DocId INTEGER, "
                    "DocPrefix VARCHAR(20), DocNo INTEGER, SttsId INTEGER)");
    }
    // The prefix is a QVariant so that a row can also hold NULL, which a QString argument could
    // not express.
    void sp(int id, int newId, int oldId, int docId, const QVariant& pref, int no)
    {
        TestBill(*cn)
            .id(id)
            .newId(newId)
            .oldId(oldId)
            .docId(docId)
            .set(QStringLiteral("DocPref"), pref)
            .no(no)
            .insert();
    }
    static DocNo::Series sales(const QString& prefix, int docId = 93)
    {
        return {DocNo::DocTable::SP, 1, 1, prefix, docId};
    }
};

TEST_P(DocNoTest, HighestPlusOnePerCompanyYearPrefixAndKind)
{
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales("SB")), 1);
    sp(1, 1, 1, 93, "SB", 1);
    sp(2, 1, 1, 93, "SB", 5);
    sp(3, 1, 1, 93, " sb ", 7);  // same series: trimmed, case ignored
    sp(4, 1, 1, 95, "SB", 20);   // another kind
    sp(5, 2, 1, 93, "SB", 50);   // another company
    sp(6, 1, 2, 93, "SB", 60);   // another year
    sp(7, 1, 1, 93, "", 3);      // the empty prefix is a series of its own
    // The NULL prefix of the next row belongs to this series too, so the highest is 4 and a blank
    // prefix gets 5.
    sp(8, 1, 1, 93, QVariant(QMetaType(QMetaType::QString)), 4);
    sp(9, 1, 1, 93, "SBX", 90);

    // The numbers 1, 5 and 7 count, which gives 8. The 90 of "SBX" does not, so the prefix is
    // compared whole and not by its beginning.
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales("SB")), 8);
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales(" Sb")), 8);
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales("SB", 95)), 21);
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales("  ")), 5);
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales("CR")), 1);

    // Of the two rows of kind 67 only the one with SttsId "1" counts, so the result is 3 + 1 = 4
    // in spite of the 9.
    cn->exec("insert into File1 values (?, ?, ?, ?, ?, ?, ?)", {1, 1, 1, "67", "RV", 3, "1"});
    cn->exec("insert into File1 values (?, ?, ?, ?, ?, ?, ?)", {2, 1, 1, "67", "RV", 9, "0"});  // not live
    cn->exec("insert into File1 values (?, ?, ?, ?, ?, ?, ?)", {3, 1, 1, "68", "RV", 40, "1"});
    EXPECT_EQ(DocNo::NextDocNo(*cn, {DocNo::DocTable::File1, 1, 1, "rv", 67}), 4);

    cn->exec("insert into SF1 values (?, ?, ?, ?, ?, ?, ?)", {1, 1, 1, 100, "ADJ", 11, 1});
    EXPECT_EQ(DocNo::NextDocNo(*cn, {DocNo::DocTable::SF1, 1, 1, "adj", 100}), 12);
    EXPECT_EQ(DocNo::NextDocNo(*cn, {DocNo::DocTable::SF1, 1, 1, "adj", 101}), 1);
}

TEST_P(DocNoTest, TakenNumbersAndTheNumberASaveUses)
{
    sp(11, 1, 1, 93, "SB", 5);
    sp(12, 1, 1, 93, "SB", 6);
    EXPECT_EQ(DocNo::DocIdOfNo(*cn, sales("sb"), 6), 12);
    EXPECT_TRUE(DocNo::IsDocNoTaken(*cn, sales("SB"), 5));
    EXPECT_FALSE(DocNo::IsDocNoTaken(*cn, sales("SB"), 4));
    EXPECT_FALSE(DocNo::IsDocNoTaken(*cn, sales("SB", 95), 5));
    // A wanted number that is free is kept even below the highest. A taken one is replaced by the
    // highest plus one: 5 becomes 7, since 6 is in use as well.
    EXPECT_EQ(DocNo::FreeDocNo(*cn, sales("SB"), 4), 4);
    EXPECT_EQ(DocNo::FreeDocNo(*cn, sales("SB"), 5), 7);
}

// The number is read on the caller's own connection, so uncommitted rows count: 8 is seen and 9
// comes next. After the rollback that row is gone and 8 is free again.
TEST_P(DocNoTest, SeesTheRowsOfTheCallersTransaction)
{
    sp(1, 1, 1, 93, "SB", 7);
    cn->begin();
    sp(2, 1, 1, 93, "SB", 8);
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales("SB")), 9);
    EXPECT_TRUE(DocNo::IsDocNoTaken(*cn, sales("SB"), 8));
    cn->rollback();
    EXPECT_EQ(DocNo::NextDocNo(*cn, sales("SB")), 8);
}

TEST_P(DocNoTest, FailingReadThrowsForTheSaveToRollBack)
{
    // This database has no tables, so the query itself fails. The error must reach the caller,
    // because a fallback of 1 would look like the start of a new series.
    ConnectionPtr empty = env->scratch(QStringLiteral("DocNoEmpty.sdb"));
    EXPECT_THROW(DocNo::NextDocNo(*empty, sales("SB")), DbError);
}

INSTANTIATE_BOTH_BACKENDS(DocNoTest);
