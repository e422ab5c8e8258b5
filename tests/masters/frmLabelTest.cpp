// "Print Label", driven by keys: the lines offered, the labels written and the sheet printed.
#include "MastersFixture.h"
#include "masters/LabelPrint.h"
#include "masters/ui/frmLabel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

// Each test gets a document with two lines, 4 of Dolo 650 and 2 of Crocin. The runner that would
// print a report is swapped for one that notes the file name in printed, so no printer is needed.
class frmLabelTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the connections are used.
        if (IsSkipped())
            return;
        const long long p1 = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
        const long long p2 = MastersData::addProduct(st(), QStringLiteral("Crocin"));
        doc = MastersData::addDoc(st(), 92, QStringLiteral("P"), 1, QDate(2026, 4, 10), 0);
        MastersData::addLine(st(), doc, 1, p1, 4, QStringLiteral("D1"), 30, QStringLiteral("B1"),
                             QStringLiteral("12/2027"));
        MastersData::addLine(st(), doc, 2, p2, 2, QStringLiteral("C1"), 20, QStringLiteral("B2"));
        // SetRunner gives back the runner it replaces, which is kept for TearDown. The lambda
        // holds this, so it must not stay installed after the fixture is gone; its true reports a
        // successful print.
        old = LabelPrint::SetRunner([this](AppState&, const QString& file) {
            printed << file;
            return true;
        });
    }
    void TearDown() override
    {
        LabelPrint::SetRunner(std::move(old));
        MastersWindowTest::TearDown();
    }
    // Counts the whole work table. The cases below print one after another, so their numbers hold
    // only if each print replaces the labels of the one before.
    int labels() { return st().gcnDatWk->value(QStringLiteral("SELECT count(*) FROM TblPrintLbl")).toInt(); }
    long long doc = 0;
    QStringList printed;
    LabelPrint::Runner old;
};

TEST_P(frmLabelTest, ListsTheLinesAllTicked)
{
    frmLabel dlg(st(), doc);
    dlg.show();
    ASSERT_EQ(dlg.fgLbl->rowCount(), 2);
    EXPECT_EQ(dlg.fgLbl->item(0, frmLabel::ColQty)->text(), QStringLiteral("4"));
    EXPECT_EQ(dlg.fgLbl->item(0, frmLabel::ColRetlCode)->text(), QStringLiteral("D1"));
    EXPECT_EQ(dlg.fgLbl->item(0, frmLabel::ColPrdName)->text(), QStringLiteral("Dolo 650"));
    EXPECT_EQ(dlg.fgLbl->item(0, frmLabel::ColBatch)->text(), QStringLiteral("B1"));
    EXPECT_EQ(dlg.fgLbl->item(0, frmLabel::ColExpiry)->text(), QStringLiteral("12/2027"));
    EXPECT_TRUE(dlg.fgLbl->isColumnHidden(frmLabel::ColPrdId));
    // The tick of a line is the check state of its quantity cell; there is no separate column for
    // it.
    EXPECT_EQ(dlg.fgLbl->item(1, frmLabel::ColQty)->checkState(), Qt::Checked);
    EXPECT_TRUE(dlg.chkSelAll->isChecked());
}

TEST_P(frmLabelTest, PrintWritesOneRowPerLabelOfTheTickedLines)
{
    struct Case {
        const char* name;
        // Works the dialog before Print is clicked. The labels expected are the quantities of the
        // ticked lines added up: 4 + 2 = 6 with all ticked, 4 without the second, 1 + 2 = 3 after
        // the first is retyped.
        std::function<void(frmLabel&)> choose;
        int rows;
        QString report;
    } cases[] = {
        {"all, 3 x 10", [](frmLabel&) {}, 6, QStringLiteral("\\RptPrdLbl310.rpt")},
        {"second unticked, 3 x 12",
         [](frmLabel& d) {
             d.fgLbl->item(1, frmLabel::ColQty)->setCheckState(Qt::Unchecked);
             d.optNormal12->setChecked(true);
         },
         4, QStringLiteral("\\RptPrdLbl.rpt")},
        {"quantity typed, laser",
         [](frmLabel& d) {
             d.fgLbl->setCurrentCell(0, frmLabel::ColQty);
             // The cell has no line edit until editing starts; the table then creates one under
             // its viewport, where the next line finds it.
             d.fgLbl->editItem(d.fgLbl->item(0, frmLabel::ColQty));
             auto* editor = d.fgLbl->viewport()->findChild<QLineEdit*>();
             ASSERT_NE(editor, nullptr);
             editor->setFocus();
             // Selecting all first makes the typed text replace the 4 instead of being added to
             // it. The x is refused, which leaves 1.
             QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(editor, QStringLiteral("1x"));  // digits only
             QTest::keyClick(editor, Qt::Key_Return);
             QCoreApplication::processEvents();  // the cell takes the text after Enter
             d.optLaser->setChecked(true);
         },
         3, QStringLiteral("\\RptPrdLblLsr.rpt")},
        {"none ticked", [](frmLabel& d) { d.chkSelAll->click(); }, 0, QStringLiteral("\\RptPrdLbl310.rpt")},
    };
    for (const Case& c : cases) {
        printed.clear();
        // A new dialog for each case brings back the ticks, the quantities and the 3 x 10 layout.
        frmLabel dlg(st(), doc);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        c.choose(dlg);
        dlg.cmdPrint->click();
        EXPECT_EQ(labels(), c.rows) << c.name;
        // Exactly one report is run per click, even when nothing is ticked and the table is empty.
        EXPECT_EQ(printed, QStringList{c.report}) << c.name;
    }
}

INSTANTIATE_BOTH_BACKENDS(frmLabelTest);
