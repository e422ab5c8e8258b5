// The cash deposit's note grid: its rows from the note master, the counts
// typed with keys (whole notes, rupees of coins), the amounts and total, and
// the rows a saved deposit shows and completes.
#include "accounts/NoteGrid.h"
#include "accounts/ui/DenominationGrid.h"
#include "accounts/VoucherRows.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

const QList<long long> kNotes{500, 100, 10, Voucher::kCoins};

QStringList texts(const NoteGrid::State& s)
{
    QStringList out;
    for (const NoteGrid::Row& r : s.rows)
        out << r.noteText() + QLatin1Char('|') + r.nosText() + QLatin1Char('|') + r.amountText();
    return out;
}

TEST(NoteGridState, CountsGiveAmountsAndTheTotal)
{
    NoteGrid::State s;
    s.fill(kNotes);
    EXPECT_EQ(texts(s), (QStringList{"500|0|0.00", "100|0|0.00", "10|0|0.00", "Coins|0|0.00"}));
    EXPECT_EQ(s.totalText(), QStringLiteral("0.00"));
    s.setNos(0, QStringLiteral("3"));
    s.setNos(3, QStringLiteral("2.5"));
    EXPECT_EQ(texts(s), (QStringList{"500|3|1500.00", "100|0|0.00", "10|0|0.00", "Coins|2.50|2.50"}));
    EXPECT_EQ(s.totalText(), QStringLiteral("1502.50"));
    // An emptied editor counts none; a leading zero is dropped.
    s.setNos(0, QString());
    s.setNos(1, QStringLiteral("07"));
    EXPECT_EQ(texts(s).mid(0, 2), (QStringList{"500|0|0.00", "100|7|700.00"}));
}

TEST(NoteGridState, NotesTakeDigitsCoinsTakeThePointToo)
{
    NoteGrid::State s;
    s.fill(kNotes);
    struct Case {
        int row;
        char c;
        bool taken;
    };
    const Case cases[] = {{0, '5', true}, {0, '.', false}, {0, '/', false}, {0, 'a', false}, {0, '\'', false},
                          {3, '5', true}, {3, '.', true},  {3, '/', true},  {3, 'a', false}, {3, '-', false}};
    for (const Case& c : cases)
        EXPECT_EQ(s.accepts(c.row, QLatin1Char(c.c)), c.taken) << c.row << " " << c.c;
    // A stored deposit shown without its coins row: its last row is a note.
    s.load({{500, 2}});
    EXPECT_FALSE(s.accepts(0, QLatin1Char('.')));
}

TEST(NoteGridState, ASavedDepositShowsItsRowsAndEditTakesTheOthers)
{
    NoteGrid::State s;
    s.load({{100, 4}, {Voucher::kCoins, 12.5}});
    EXPECT_EQ(texts(s), (QStringList{"100|4|400.00", "Coins|12.5|12.50"}));
    EXPECT_EQ(s.totalText(), QStringLiteral("412.50"));
    s.complete(kNotes);
    EXPECT_EQ(texts(s), (QStringList{"100|4|400.00", "Coins|12.5|12.50", "500|0|0.00", "10|0|0.00"}));
    // No notes at all: no rows and no total.
    s.fill({});
    EXPECT_EQ(s.totalText(), QString());
    EXPECT_TRUE(s.notes().isEmpty());
}

class NoteGridTest : public KeyedCompanyTest {};

TEST_P(NoteGridTest, TheMasterListsItsNotesLargestFirst)
{
    EXPECT_EQ(NoteGrid::ReadNotes(mst()), (QList<long long>{500, 200, 100, 50, 20, 10, Voucher::kCoins}));
}

TEST_P(NoteGridTest, CountsAreTypedDownTheGridWithEnter)
{
    DenominationGrid g;
    g.state().fill(NoteGrid::ReadNotes(mst()));
    g.rowsChanged();
    g.setEditable(true);
    bool totalTold = false;
    QObject::connect(&g, &DenominationGrid::totalChanged, &g, [&] { totalTold = true; });
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.Fg->setFocus();
    EXPECT_EQ(g.Fg->currentIndex().row(), 0);
    EXPECT_EQ(g.Fg->currentIndex().column(), NoteGrid::ColNos);
    // 3 notes of 500: a point is refused on a note row.
    QTest::keyClick(g.Fg, Qt::Key_3);
    QTest::keyClicks(g.txtGrid, QStringLiteral(".1"));
    EXPECT_TRUE(g.txtGrid->isVisible());
    EXPECT_EQ(g.txtGrid->text(), QStringLiteral("31"));
    QTest::keyClick(g.txtGrid, Qt::Key_Backspace);
    QTest::keyClick(g.txtGrid, Qt::Key_Return);
    EXPECT_FALSE(g.txtGrid->isVisible());
    EXPECT_EQ(g.Fg->currentIndex().row(), 1);
    EXPECT_TRUE(totalTold);
    // Down to the coins row, where the point is taken.
    g.Fg->setCurrentIndex(g.Fg->model()->index(6, NoteGrid::ColNos));
    QTest::keyClick(g.Fg, Qt::Key_2);
    QTest::keyClicks(g.txtGrid, QStringLiteral(".50"));
    QTest::keyClick(g.txtGrid, Qt::Key_Return);
    EXPECT_EQ(g.Fg->currentIndex().row(), 6);  // the last row keeps the cursor
    EXPECT_EQ(texts(g.state()).at(0), QStringLiteral("500|3|1500.00"));
    EXPECT_EQ(texts(g.state()).at(6), QStringLiteral("Coins|2.50|2.50"));
    EXPECT_EQ(g.Fg->model()->index(6, NoteGrid::ColAmount).data().toString(), QStringLiteral("2.50"));
    EXPECT_EQ(g.state().totalText(), QStringLiteral("1502.50"));
    // Space starts from the old value; leaving without Enter drops the text.
    g.Fg->setCurrentIndex(g.Fg->model()->index(0, NoteGrid::ColNos));
    QTest::keyClick(g.Fg, Qt::Key_Space);
    EXPECT_EQ(g.txtGrid->text(), QStringLiteral("3"));
    QTest::keyClicks(g.txtGrid, QStringLiteral("9"));
    g.Fg->setFocus();
    EXPECT_FALSE(g.txtGrid->isVisible());
    EXPECT_EQ(texts(g.state()).at(0), QStringLiteral("500|3|1500.00"));
    // Enter on the grid moves right and from the amount back to the first column.
    QTest::keyClick(g.Fg, Qt::Key_Return);
    EXPECT_EQ(g.Fg->currentIndex().column(), NoteGrid::ColAmount);
    QTest::keyClick(g.Fg, Qt::Key_Return);
    EXPECT_EQ(g.Fg->currentIndex().column(), NoteGrid::ColNote);
    // A key on a column that is not typed in opens nothing.
    QTest::keyClick(g.Fg, Qt::Key_5);
    EXPECT_FALSE(g.txtGrid->isVisible());
}

// Tests that touch no database run once.
using NoteGridOnceTest = NoteGridTest;

TEST_P(NoteGridOnceTest, AViewedDepositTakesNoKeys)
{
    DenominationGrid g;
    g.state().load({{500, 2}});
    g.rowsChanged();
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.Fg->setFocus();
    QTest::keyClicks(g.Fg, QStringLiteral("7"));
    QTest::keyClick(g.Fg, Qt::Key_Space);
    EXPECT_FALSE(g.txtGrid->isVisible());
    EXPECT_EQ(texts(g.state()), QStringList{"500|2|1000.00"});
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(NoteGridTest);
INSTANTIATE_ONCE(NoteGridOnceTest);
