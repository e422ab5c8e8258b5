// The shared grid model over plain rows: the rows a window's state holds,
// shown in place and refreshed when the state changes; tick boxes handed to
// the window; captions aligned like their columns on request.
#include "core/RowsModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Line {
    QString name;
    double amount = 0;
    bool ticked = false;
};

using Lines = RowsModel<Line>;

QList<Lines::Column> columns()
{
    return {
        Lines::Column(QStringLiteral("Name"), [](const Line& l, int) { return l.name; }).tickBox([](const Line& l) {
            return l.ticked;
        }),
        Lines::Column(
            QStringLiteral("Amount"), [](const Line& l, int) { return QString::number(l.amount, 'f', 2); },
            [](Line& l, const QVariant& v) {
                l.amount = v.toDouble();
                return true;
            },
            Qt::AlignRight | Qt::AlignVCenter)
            .alignedHeader(),
        {QStringLiteral("Sr"),
         [](const Line&, int i) { return QString::number(i + 1); },
         {},
         Qt::AlignRight | Qt::AlignVCenter},
    };
}

TEST(RowsModelTest, ViewedRowsAreShownAsTheStateHoldsThemAndAreNotEditedThroughTheModel)
{
    QList<Line> state{{QStringLiteral("A"), 10}, {QStringLiteral("B"), 20}};
    Lines m(columns());
    m.viewRows(&state);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(1, 1).data().toString(), QStringLiteral("20.00"));

    // An edit of a viewed row is refused: the window changes its state.
    EXPECT_FALSE(m.setData(m.index(0, 1), 99.0));
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.removeRows(0, 1));
    EXPECT_EQ(state[0].amount, 10);

    // A change in place repaints; a change of the count resets the views.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    state[1].amount = 25;
    m.rowsChanged(1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(m.index(1, 1).data().toString(), QStringLiteral("25.00"));
    EXPECT_EQ(reset.size(), 0);

    state.append({QStringLiteral("C"), 30});
    EXPECT_EQ(m.rowCount(), 2);  // until the window says so
    m.rowsChanged();
    EXPECT_EQ(reset.size(), 1);
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.index(2, 0).data().toString(), QStringLiteral("C"));

    // Back to the model's own rows: none.
    m.viewRows(nullptr);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(RowsModelTest, ATickGoesToTheWindowWhichAppliesItToItsState)
{
    QList<Line> state{{QStringLiteral("A"), 10}, {QStringLiteral("B"), 20}};
    Lines m(columns());
    m.viewRows(&state);
    m.onTick([&](int row, bool on) {
        state[row].ticked = on;
        m.rowsChanged(row);
    });
    EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(m.index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(m.index(1, 1).data(Qt::CheckStateRole).isValid());

    EXPECT_TRUE(m.setData(m.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(state[1].ticked);
    EXPECT_EQ(m.index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(m.setData(m.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(state[1].ticked);
    // Only a tick-box column takes ticks.
    EXPECT_FALSE(m.setData(m.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(state[0].ticked);
}

TEST(RowsModelTest, OnlyCaptionsAskedForTakeTheirColumnsAlignment)
{
    Lines m(columns());
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Amount"));
    EXPECT_TRUE(m.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_FALSE(m.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
}

TEST(RowsModelTest, OwnRowsStillTakeEdits)
{
    Lines m(columns());
    m.setRows({{QStringLiteral("A"), 10}});
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.setData(m.index(0, 1), 12.5));
    EXPECT_EQ(m.rows()[0].amount, 12.5);
}

}  // namespace
