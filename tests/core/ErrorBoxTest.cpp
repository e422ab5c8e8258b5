// The error boundary of the windows: a failed step becomes the box a user
// reads, and the step after it does not run.
#include "core/DbError.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WorkRun.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// Pairs the parts of a thrown error with the complete text of its box, so a change in the order,
// the blanks or the brackets is noticed.
struct GuardCase {
    DbError::Kind kind;
    const char* code;
    const char* description;
    const char* text;  // what the box says for the step "Save product"
};

class ErrorBoxGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(ErrorBoxGuard, FailureShowsItsBoxAndStopsTheStep)
{
    const GuardCase& c = GetParam();
    MessageRecorder rec;
    bool after = false;
    // The guard catches the error, shows the box and returns false. Callers rely on that result to
    // decide whether to go on, since no exception reaches them.
    const bool ok = ErrorBox::guard(QStringLiteral("Save product"), [&] {
        throw DbError(c.kind, QStringLiteral("SaveProduct"), QString::fromLatin1(c.code),
                      QString::fromLatin1(c.description));
        after = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(after);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.text));
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
}

// The code is shown only when it is a number: 2067 and 40001 appear as given, while an empty code
// and "42P01" both become 0. The kind makes no difference to this box.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorBoxGuard,
    ::testing::Values(GuardCase{DbError::Kind::Integrity, "2067", "UNIQUE constraint failed: Product.PrdCode",
                                "(Save product) 2067 UNIQUE constraint failed: Product.PrdCode"},
                      GuardCase{DbError::Kind::Concurrency, "40001", "could not serialize access",
                                "(Save product) 40001 could not serialize access"},
                      GuardCase{DbError::Kind::NotOpen, "", "The masters database is not open.",
                                "(Save product) 0 The masters database is not open."},
                      GuardCase{DbError::Kind::Other, "42P01", "relation \"product\" does not exist",
                                "(Save product) 0 relation \"product\" does not exist"}));

TEST(ErrorBoxGuardOk, StepThatSucceedsShowsNothing)
{
    MessageRecorder rec;
    int ran = 0;
    // The step must run exactly once, so the guard may not try it again or run it ahead of time.
    EXPECT_TRUE(ErrorBox::guard(QStringLiteral("Show"), [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST(ErrorBoxStep, StepFormCarriesItsOwnBlank)
{
    MessageRecorder rec;
    // guardStep puts the step's text in front as it is, without brackets or an added blank, so the
    // text has to end in its own. Its box also differs from that of guard in the title's capital M
    // and in the milder icon.
    EXPECT_FALSE(ErrorBox::guardStep(QStringLiteral("Saving "), [] {
        throw DbError(DbError::Kind::Concurrency, QStringLiteral("Saving"), QString(),
                      QStringLiteral("The account has been deleted by someone else."));
    }));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Saving 0 The account has been deleted by someone else.");
    EXPECT_EQ(rec.boxes[0].title, "Information Message");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
}

// A window's work rows: deleted once at its close, or at its end when the
// close's delete failed (closeStep) or never ran; close gives the rows up.
TEST(WorkRunClose, EachCloseDeletesOnceAndAFailedStepIsTriedAgainAtTheEnd)
{
    // A case gives the way of closing and how many deletes fail, then what must be seen: the
    // boxes, the deletes tried and the id straight after the close.
    struct Case {
        const char* name;
        int closeFails;  // how many deletes fail from the first
        // A plain function pointer, so the lambdas of the table can capture nothing and get the
        // run as their argument.
        void (*close)(WorkRun&);
        QStringList boxes;
        QList<long long> deletes;  // the run id of each delete tried
        long long idAfterClose;
    };
    const Case cases[] = {
        {"step closed", 0, [](WorkRun& r) { r.closeStep(QStringLiteral("(Closing) ")); }, {}, {7}, 0},
        {"step failed, then the end",
         1,
         [](WorkRun& r) { r.closeStep(QStringLiteral("(Closing) ")); },
         {QStringLiteral("(Closing) 0 database is locked")},
         {7, 7},
         7},
        {"step failed twice: the end says nothing",
         2,
         [](WorkRun& r) { r.closeStep(QStringLiteral("(Closing) ")); },
         {QStringLiteral("(Closing) 0 database is locked")},
         {7, 7},
         7},
        {"closed, failure given up",
         1,
         [](WorkRun& r) { r.close(QStringLiteral("Unload")); },
         {QStringLiteral("(Unload) 0 database is locked")},
         {7},
         0},
        {"quietly", 1, [](WorkRun& r) { r.closeQuietly(); }, {}, {7}, 0},
        {"never closed", 0, [](WorkRun&) {}, {}, {7}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder rec;
        QList<long long> deletes;
        // Declared outside the inner block, because WorkRun writes to it and the value after the
        // run's destruction is checked too.
        long long id = 7;
        {
            WorkRun run(id, [&](long long runId) {
                // Recorded before the possible throw, so a failed try is in the list as well.
                deletes << runId;
                // The list already contains the current try. With closeFails at 1, the first try
                // (size 1) throws and the second (size 2) goes through.
                if (deletes.size() <= c.closeFails)
                    throw DbError(DbError::Kind::Concurrency, QStringLiteral("Deleting"), QString(),
                                  QStringLiteral("database is locked"));
            });
            c.close(run);
            // Read while the run still exists. It is 7 when the delete is still owed, as after a
            // failed closeStep, and 0 when it succeeded or was given up, as close and closeQuietly
            // do.
            EXPECT_EQ(id, c.idAfterClose);
        }
        // Checked after the block, so boxes from the destructor would be included. A second
        // failure there adds none.
        EXPECT_EQ(rec.texts(), c.boxes);
        EXPECT_EQ(deletes, c.deletes);
        // The id is 0 in the end even when the last delete failed too, so no one holds on to a run
        // that has ended.
        EXPECT_EQ(id, 0);
    }
    // No run: nothing to delete.
    long long none = 0;
    // An id of 0 means there is no run. Closing then counts as done and returns true, and the
    // destructor deletes nothing either.
    int ran = 0;
    {
        WorkRun run(none, [&](long long) { ++ran; });
        EXPECT_TRUE(run.closeStep(QStringLiteral("(Closing) ")));
    }
    EXPECT_EQ(ran, 0);
}

// Before a new run the delete runs also for run 0, so a work table that
// cannot be written stops the run; a failed delete keeps the id.
TEST(WorkRunClose, ARestartDeletesEvenRunZeroAndSaysAFailure)
{
    // Four cases: with and without a run, each with a delete that works and one that is refused.
    struct Case {
        const char* name;
        long long id;
        bool fails;
        bool result;
        long long idAfter;
        QStringList boxes;
    };
    // In the last case the id stays 5, so the rows of the old run can still be found and deleted
    // later; after a successful delete it is 0.
    const Case cases[] = {
        {"no run yet", 0, false, true, 0, {}},
        {"no run yet, table refused", 0, true, false, 0, {QStringLiteral("(Printing) 0 no such table: TmpBW")}},
        {"a run", 5, false, true, 0, {}},
        {"a run, table refused", 5, true, false, 5, {QStringLiteral("(Printing) 0 no such table: TmpBW")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder rec;
        QList<long long> deletes;
        long long id = c.id;
        WorkRun run(id, [&](long long runId) {
            deletes << runId;
            if (c.fails)
                throw DbError(DbError::Kind::Other, QStringLiteral("Deleting"), QString(),
                              QStringLiteral("no such table: TmpBW"));
        });
        EXPECT_EQ(run.restartStep(QStringLiteral("(Printing) ")), c.result);
        EXPECT_EQ(id, c.idAfter);
        // Compares with the starting id, so for a run of 0 the delete must have been called with 0
        // and not left out.
        EXPECT_EQ(deletes, QList<long long>{c.id});
        EXPECT_EQ(rec.texts(), c.boxes);
        // The run is destroyed at the end of each pass. With the id still at 5, its destructor
        // would try the delete again after the checks.
        id = 0;  // nothing left for the end
    }
}

// Without a form the step is put in brackets; with one, the step's text is used as it stands,
// blank included. Numbered gives code and description, Reversed the same two the other way round,
// Described adds the name of the failing routine at the end, and Plain gives the description
// alone.
TEST(DbErrorUserText, Forms)
{
    const DbError e(DbError::Kind::Other, QStringLiteral("GetCnvQty"), QStringLiteral("19"),
                    QStringLiteral("database is locked"));
    EXPECT_EQ(e.userText(QStringLiteral("Show")), "(Show) 19 database is locked");
    EXPECT_EQ(e.userText(QStringLiteral("GetCnvQty "), DbError::Form::Numbered), "GetCnvQty 19 database is locked");
    EXPECT_EQ(e.userText(QStringLiteral("(Bal Qty) "), DbError::Form::Described),
              "(Bal Qty) database is locked 19 GetCnvQty");
    EXPECT_EQ(e.userText(QStringLiteral("(Load) "), DbError::Form::Reversed), "(Load) database is locked 19");
    EXPECT_EQ(e.userText(QStringLiteral("(GetFactor) "), DbError::Form::Plain), "(GetFactor) database is locked");
}

TEST(SaveFailureBox, AnotherWorkstationInTheWayAsksToSaveLater)
{
    // A conflict and a broken constraint are treated alike, as the work of another user. The box
    // leaves out the code 40001 and puts the driver's description on a line of its own.
    for (DbError::Kind kind : {DbError::Kind::Concurrency, DbError::Kind::Integrity}) {
        const Msg::Box b = SaveFailureBox(QStringLiteral("Saving bill wise"),
                                          DbError(kind, QStringLiteral("BillWise"), QStringLiteral("40001"),
                                                  QStringLiteral("could not serialize access")));
        EXPECT_EQ(b.title, "Help message - Save bill after some time");
        EXPECT_EQ(b.text, "(Saving bill wise) Someone else on network is working on same bill OR same data. Please "
                          "save this bill after some time. \ncould not serialize access");
        EXPECT_EQ(b.icon, Msg::Icon::Information);
    }
}

TEST(SaveFailureBox, OtherFailureShowsTheDriversText)
{
    // These failures do not point to another user, so the box gives description, code and routine
    // name, and warns instead of informing.
    for (DbError::Kind kind : {DbError::Kind::Other, DbError::Kind::NotOpen}) {
        const Msg::Box b = SaveFailureBox(
            QStringLiteral("Saving bill wise"),
            DbError(kind, QStringLiteral("BillWise"), QStringLiteral("5"), QStringLiteral("disk I/O error")));
        EXPECT_EQ(b.title, "Informative message");
        EXPECT_EQ(b.text, "(Saving bill wise): disk I/O error 5 BillWise\n\nPlease save this bill after some time.");
        EXPECT_EQ(b.icon, Msg::Icon::Warning);
    }
}

// A window's handler that lets a database error through.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Only a User event throws. Others take the normal way, so the same object serves for both
        // halves of the test.
        if (e->type() == QEvent::User)
            throw DbError(DbError::Kind::NotOpen, QStringLiteral("Saving"), QString(),
                          QStringLiteral("server closed the connection unexpectedly"));
        return QObject::event(e);
    }
};

TEST(ErrorBoxLastGuard, AnEventsDatabaseErrorShowsTheSharedBoxAndTheProgramGoesOn)
{
    MessageRecorder rec;
    Throwing target;
    QEvent ev(QEvent::User);
    // Starts as true, so the false checked below must have come from deliver.
    bool handled = true;
    // Nothing here names a step, so the box uses the name carried by the error itself, "Saving".
    // The exception has to end inside deliver, as Qt's event loop does not support exceptions
    // passing through it.
    EXPECT_NO_THROW(handled = ErrorBox::deliver([&] { return QCoreApplication::sendEvent(&target, &ev); }));
    EXPECT_FALSE(handled);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "(Saving) 0 server closed the connection unexpectedly");
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    // An event without a fault is delivered as before, without a box.
    QEvent other(QEvent::MouseTrackingChange);
    rec.clear();
    // The result is not compared, since QObject::event returns false for an event it does not
    // handle, just as after a fault. The missing box is what tells the two apart.
    ErrorBox::deliver([&] { return QCoreApplication::sendEvent(&target, &other); });
    EXPECT_TRUE(rec.boxes.empty());
}
}  // namespace
