// The list-report printer settings: the stored row read back through the
// window's fields, its defaults, and its save.
#include "core/MdlMisc.h"
#include "printing/PrintingTestSupport.h"
#include "printing/RptPrnSet.h"
#include "printing/ui/frmPrnFrmtSet.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Works on the settings row with ReportId 0 from two sides: through the window's widgets and
// through RptPrnSet or plain SQL. A fault in one side then shows up against the other.
class RptPrnSetTest : public PrintingWindowTest {
protected:
    void SetUp() override
    {
        PrintingWindowTest::SetUp();
        // With an empty lister no printers are found, so the two combo boxes start empty whatever
        // is installed on the machine that runs the tests.
        MdlMisc::SetPrinterLister({});
    }

    // The row as stored, in column order.
    QVariantList storedRow(int reportId)
    {
        // "Select *" yields the columns in table order, and the tests address them by position, so
        // a column added or moved in RptPrnSet shifts those indexes.
        QSqlQuery q = set().exec(QStringLiteral("Select * from RptPrnSet where ReportId = ?"), {reportId});
        QVariantList row;
        // Without a matching row the list stays empty, which a caller sees as size 0.
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
        return row;
    }

    // The order is name, size, bold, italic, the same as in the expected lists of the tests.
    QStringList fontLabels(const frmPrnFrmtSet& w, int i)
    {
        return {w.lblFontName[i]->text(), w.lblFontSize[i]->text(), w.lblFontBold[i]->text(),
                w.lblFontItalic[i]->text()};
    }
};

TEST_P(RptPrnSetTest, WithoutARowTheWindowShowsTheDefaults)
{
    frmPrnFrmtSet w(st());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Format Setting"));
    EXPECT_EQ(w.cmbPrnName->currentText(), QString());
    EXPECT_EQ(w.cmbPrnName->count(), 0);
    EXPECT_EQ(w.cmbPaperSize->count(), 0);
    EXPECT_TRUE(w.optPortait->isChecked());
    EXPECT_EQ(w.txtTopMargin->text(), QString());
    EXPECT_EQ(w.txtToPg->text(), QString());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fontLabels(w, i), (QStringList{"Arial", "10", "No", "No"})) << i;
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RptPrnSetTest, EmptyBoxesSaveAsZeroAndTheFontsInOrder)
{
    // Made on the heap because Ok may delete the window when it closes; the QPointer tells whether
    // it is still there.
    auto* w = new frmPrnFrmtSet(st());
    QPointer<frmPrnFrmtSet> alive(w);
    w->show();
    int asked = 0;
    // Replaces the font dialog. A returned font is taken over for the button that was clicked,
    // while nullopt means cancel and leaves the labels as they were.
    w->chooseFont = [&](const QFont& initial, QWidget*) -> std::optional<QFont> {
        ++asked;
        EXPECT_EQ(initial.family(), QStringLiteral("Arial"));
        QFont f(QStringLiteral("Courier New"));
        f.setPointSizeF(12);
        f.setBold(true);
        return f;
    };
    QTest::mouseClick(w->cmdFontSet[3], Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fontLabels(*w, 3), (QStringList{"Courier New", "12", "Yes", "No"}));
    w->cmdFontSet[1]->setFocus();
    w->chooseFont = [](const QFont&, QWidget*) -> std::optional<QFont> { return std::nullopt; };
    QTest::mouseClick(w->cmdFontSet[1], Qt::LeftButton);
    EXPECT_EQ(fontLabels(*w, 1), (QStringList{"Arial", "10", "No", "No"}));

    // Tests two things at once: the blanks around the name are trimmed on save, and the apostrophe
    // must reach the table intact.
    w->cmbPrnName->setEditText(QStringLiteral("  Office's Laser  "));
    w->optLandScape->setChecked(true);
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(!alive || !alive->isVisible());

    const QVariantList row = storedRow(0);
    // The 27 columns are the id, the printer name, the orientation and two margins (0 to 4), five
    // fonts of four columns each (5 to 24), and the two page numbers (25 and 26).
    ASSERT_EQ(row.size(), 27);
    EXPECT_EQ(row[0].toInt(), 0);
    EXPECT_EQ(row[1].toString(), QStringLiteral("Office's Laser"));
    EXPECT_EQ(row[2].toInt(), 2);
    EXPECT_EQ(row[3].toDouble(), 0);
    EXPECT_EQ(row[4].toDouble(), 0);
    for (int i = 0; i < 5; ++i) {
        const bool chosen = i == 3;
        // Font i starts at column 5 + 4 * i, so the font chosen for index 3 fills columns 17 to
        // 20; the other four must still hold the default.
        EXPECT_EQ(row[5 + 4 * i].toString(), chosen ? QStringLiteral("Courier New") : QStringLiteral("Arial")) << i;
        EXPECT_EQ(row[6 + 4 * i].toDouble(), chosen ? 12.0 : 10.0) << i;
        EXPECT_EQ(row[7 + 4 * i].toInt(), chosen ? 1 : 0) << i;
        EXPECT_EQ(row[8 + 4 * i].toInt(), 0) << i;
    }
    EXPECT_EQ(row[25].toInt(), 0);
    EXPECT_EQ(row[26].toInt(), 0);
}

TEST_P(RptPrnSetTest, TheStoredRowIsShownBackAndReplacedOnSave)
{
    RptPrnSetting s;
    s.prnname = QStringLiteral("Epson LX");
    s.orientation = 2;
    s.topMargin = 1.5;
    s.leftMargin = 2;
    s.fonts[0] = {QStringLiteral("Times"), 14, true, true};
    // A stored font with no name and size 0 is shown as the default, Arial 10, as the labels of
    // index 2 prove further down.
    s.fonts[2] = {QString(), 0, false, false};
    s.frPage = 2;
    s.toPage = 5;
    RptPrnSet::Save(set(), 0, s);
    // A flag other than 1 shows "No".
    set().execute(QStringLiteral("Update RptPrnSet set RptFntBold = 2, ColHdngFntitlc = 1 where ReportId = 0"));

    frmPrnFrmtSet w(st());
    w.show();
    EXPECT_EQ(w.cmbPrnName->currentText(), QStringLiteral("Epson LX"));
    EXPECT_TRUE(w.optLandScape->isChecked());
    EXPECT_EQ(w.txtTopMargin->text(), QStringLiteral("1.5"));
    // txtBotMargin shows the left margin: the 2 comes from leftMargin and goes back there on save.
    EXPECT_EQ(w.txtBotMargin->text(), QStringLiteral("2"));
    EXPECT_EQ(fontLabels(w, 0), (QStringList{"Times", "14", "Yes", "Yes"}));
    EXPECT_EQ(fontLabels(w, 2), (QStringList{"Arial", "10", "No", "No"}));
    EXPECT_EQ(fontLabels(w, 3), (QStringList{"Arial", "10", "No", "Yes"}));
    EXPECT_EQ(w.txtFrPg->text(), QStringLiteral("2"));
    EXPECT_EQ(w.txtToPg->text(), QStringLiteral("5"));

    w.txtTopMargin->setText(QStringLiteral("3"));
    w.optPortait->setChecked(true);
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // The count has no where clause, so a save that added a second row instead of replacing the
    // first would give 2.
    EXPECT_EQ(set().value(QStringLiteral("Select count(*) from RptPrnSet")).toInt(), 1);
    const std::optional<RptPrnSetting> back = RptPrnSet::Read(set(), 0);
    ASSERT_TRUE(back);
    // Portrait is stored as 1 and landscape as 2.
    EXPECT_EQ(back->orientation, 1);
    EXPECT_EQ(back->topMargin, 3);
    // From here on the values were not edited. They must survive because a save writes the whole
    // row again, including what the window had only loaded.
    EXPECT_EQ(back->leftMargin, 2);
    EXPECT_EQ(back->fonts[0].name, QStringLiteral("Times"));
    EXPECT_TRUE(back->fonts[3].italic);
    EXPECT_EQ(back->toPage, 5);
}

TEST_P(RptPrnSetTest, CancelKeepsTheStoredRow)
{
    RptPrnSetting s;
    s.prnname = QStringLiteral("Epson LX");
    RptPrnSet::Save(set(), 0, s);
    frmPrnFrmtSet w(st());
    w.show();
    w.cmbPrnName->setEditText(QStringLiteral("Other"));
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(RptPrnSet::Read(set(), 0)->prnname, QStringLiteral("Epson LX"));
}

// Tests that touch no database run once.
using RptPrnSetOnceTest = RptPrnSetTest;

// The lister is set before the window is built, as the lists are read straight after construction.
// Two printers give two entries in both combo boxes, yet none is preselected without a stored
// name.
TEST_P(RptPrnSetOnceTest, InstalledPrintersFillTheLists)
{
    MdlMisc::SetPrinterLister([] { return QStringList{QStringLiteral("Counter Epson"), QStringLiteral("Laser")}; });
    frmPrnFrmtSet w(st());
    EXPECT_EQ(w.cmbPrnName->count(), 2);
    EXPECT_EQ(w.cmbPrnName->itemText(1), QStringLiteral("Laser"));
    EXPECT_EQ(w.cmbPaperSize->count(), 2);
    EXPECT_EQ(w.cmbPrnName->currentText(), QString());
    // The lister is global to MdlMisc, so it is cleared again for whatever test runs next.
    MdlMisc::SetPrinterLister({});
}

TEST_P(RptPrnSetTest, AFailedSaveShowsItsBoxAndKeepsTheOldRow)
{
    RptPrnSetting s;
    s.prnname = QStringLiteral("Epson LX");
    // Saved before the rule against "refused" exists, so there is a good row to lose.
    RptPrnSet::Save(set(), 0, s);
    frmPrnFrmtSet w(st());
    w.show();
    // The insert is refused after the delete has run: the delete is undone.
    if (GetParam() == BackEnd::Server)
        set().execRaw(QStringLiteral("Alter table RptPrnSet add constraint NoRefused check (prnname <> 'refused')"));
    else
        set().execRaw(QStringLiteral("Create trigger NoRefused before insert on RptPrnSet when NEW.prnname = "
                                     "'refused' begin select raise(abort, 'refused'); end"));
    // Both rules match exactly this name. In SQLite raise(abort) undoes just the failing insert,
    // so the earlier delete comes back only if the save rolls back its whole transaction.
    w.cmbPrnName->setEditText(QStringLiteral("refused"));
    w.cmdOk_Click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    // Only the prefix and the separator are compared, because the database's own wording differs
    // between the two back ends.
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Ok Click "))) << rec.boxes[0].text.toStdString();
    EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral(" - "))) << rec.boxes[0].text.toStdString();
    // The window stays open after the failure, so the entries are not lost.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(RptPrnSet::Read(set(), 0)->prnname, QStringLiteral("Epson LX"));
}

INSTANTIATE_BOTH_BACKENDS(RptPrnSetTest);
// The alias is the same class but gives its tests a suite name of their own, which is what allows
// a separate instantiation.
INSTANTIATE_ONCE(RptPrnSetOnceTest);

}  // namespace
