/*
 * Tests the helpers that windows share: clearing and enabling controls, choosing combo entries,
 * default dates, grid editors, and the small builders for button rows, option frames and check
 * grids. The first part needs no company and works mostly on HelperForm, a window with many kinds
 * of control, or on plain widgets. The second part opens a company and checks the window registry,
 * the path from a voucher to its document's window, and the customising of forms from stored rows.
 * Registered windows are shared by the whole process, so the fixture clears them around each test.
 */
#include "core/LXUtil01.h"
#include "core/ui/CoreWindows.h"
#include "core/ui/FrmScrollSet.h"
#include "core/ui/FrmTransOpt.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/LibProc04Ui.h"
#include "core/ui/MdlMiscUi.h"
#include "core/ui/SaveClose.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"
#include "core/ui/DateField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <tuple>

namespace {

// The controls start with contents, a selection or a tick where a helper is expected to remove
// one, so a helper that skips a kind is noticed. The object names matter: the customisation test
// refers to controls by them.
struct HelperForm : QWidget {
    HelperForm()
    {
        auto* lay = new QVBoxLayout(this);
        // Adding a widget to the form's layout also makes the form its parent, so the form deletes
        // it. The lambda returns a plain QWidget pointer, hence the casts at each call.
        const auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            lay->addWidget(w);
            return w;
        };
        txtName = static_cast<QLineEdit*>(add(new QLineEdit(QStringLiteral("Crocin")), "txtName"));
        cboUnit = static_cast<QComboBox*>(add(new QComboBox, "cboUnit"));
        // The spaces around "Strip" and the item data 7 used twice are there for SelectComboText,
        // which has to ignore the first and settle the second.
        cboUnit->addItem(QStringLiteral(" Strip "), 5);
        cboUnit->addItem(QStringLiteral("Box"), 7);
        cboUnit->addItem(QStringLiteral("Bottle"), 7);
        cboUnit->setCurrentIndex(1);
        cboParty = static_cast<QComboBox*>(add(new QComboBox, "cboParty"));
        cboParty->setEditable(true);
        cboParty->addItem(QStringLiteral("Cash"), 1);
        cboParty->setCurrentIndex(0);
        lstGrp = static_cast<QListWidget*>(add(new QListWidget, "lstGrp"));
        lstGrp->addItems({QStringLiteral("A"), QStringLiteral("B")});
        lstGrp->setCurrentRow(1);
        chkTax = static_cast<QCheckBox*>(add(new QCheckBox, "chkTax"));
        chkTax->setChecked(true);
        optA = static_cast<QRadioButton*>(add(new QRadioButton, "optA"));
        optB = static_cast<QRadioButton*>(add(new QRadioButton, "optB"));
        optB->setChecked(true);
        // The two grids are told apart by ClearCtrls, which cuts Fg down to one row and leaves the
        // three rows of fgExt.
        Fg = static_cast<QTableWidget*>(add(new QTableWidget(3, 4), "Fg"));
        Fg->setItem(2, 1, new QTableWidgetItem(QStringLiteral("x")));
        fgExt = static_cast<QTableWidget*>(add(new QTableWidget(3, 2), "fgExt"));
        lblTotal = static_cast<QLabel*>(add(new QLabel(QStringLiteral("99.00")), "lblTotal"));
        // The tag marks a label that shows a value, and it must be recognised despite the spaces
        // around it. ClearCtrls empties this label and leaves lblCap, which has no tag.
        lblTotal->setProperty("tag", QStringLiteral(" val "));
        lblCap = static_cast<QLabel*>(add(new QLabel(QStringLiteral("Rate")), "lblCap"));
        dtpFrom = static_cast<DateField*>(add(new DateField, "dtpFrom"));
        dtpTo = static_cast<DateField*>(add(new DateField, "dtpTo"));
        cmdSave = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("&Save")), "cmdSave"));
    }
    QLineEdit* txtName;
    QComboBox *cboUnit, *cboParty;
    QListWidget* lstGrp;
    QCheckBox* chkTax;
    QRadioButton *optA, *optB;
    QTableWidget *Fg, *fgExt;
    QLabel *lblTotal, *lblCap;
    DateField *dtpFrom, *dtpTo;
    QPushButton* cmdSave;
};

}  // namespace

TEST(WindowHelpers, ClearCtrlsEmptiesEveryKindOfControl)
{
    HelperForm f;
    f.dtpFrom->setDate(QDate(2026, 6, 1));
    LibProc01::ClearCtrls(&f);
    EXPECT_EQ(f.txtName->text(), QString());
    EXPECT_EQ(f.cboUnit->currentIndex(), -1);
    // Only the choice is removed. The entries of the combo and the list remain for the next input.
    EXPECT_EQ(f.cboUnit->count(), 3);
    EXPECT_EQ(f.cboParty->currentText(), QString());
    EXPECT_TRUE(f.lstGrp->selectedItems().isEmpty());
    EXPECT_EQ(f.lstGrp->count(), 2);
    EXPECT_FALSE(f.chkTax->isChecked());
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so the exclusiveness
    // has to be lifted for the clearing. The next check makes sure it is restored, because
    // otherwise optA and optB could both be ticked later.
    EXPECT_FALSE(f.optB->isChecked());
    EXPECT_TRUE(f.optB->autoExclusive());
    // One empty row is left, not none. The text "x" stood in row 2, which is gone.
    EXPECT_EQ(f.Fg->rowCount(), 1);
    EXPECT_EQ(f.Fg->item(0, 1), nullptr);
    EXPECT_EQ(f.fgExt->rowCount(), 3);
    EXPECT_EQ(f.lblTotal->text(), QString());
    EXPECT_EQ(f.lblCap->text(), QStringLiteral("Rate"));
    EXPECT_EQ(f.lblTotal->property("tag").toString(), QStringLiteral(" val "));
    // Date fields are not cleared and keep the date set above.
    EXPECT_EQ(f.dtpFrom->date(), QDate(2026, 6, 1));
    EXPECT_TRUE(f.txtName->isEnabled());
}

TEST(WindowHelpers, ASettingsFootSavesOnSaveOrF6AndCloses)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* field = new QLineEdit(&w);
    lay->addWidget(field);
    auto* reset = new QPushButton(QStringLiteral("&Reset"), &w);
    int saves = 0;
    const SaveClose::Buttons foot = SaveClose::addRow(&w, lay, {reset}, [&] { ++saves; });
    EXPECT_EQ(foot.save->objectName(), QStringLiteral("cmdSave"));
    EXPECT_EQ(foot.save->text(), QStringLiteral("&Save"));
    EXPECT_EQ(foot.close->objectName(), QStringLiteral("cmdClose"));
    EXPECT_EQ(foot.close->text(), QStringLiteral("&Close"));
    // The window's own buttons at the left, then Save and Close.
    auto* row = qobject_cast<QHBoxLayout*>(lay->itemAt(1)->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexOf(reset), 0);
    EXPECT_LT(row->indexOf(reset), row->indexOf(foot.save));
    EXPECT_EQ(row->indexOf(foot.close), row->indexOf(foot.save) + 1);

    w.show();
    w.activateWindow();
    // Focus and shortcuts work only in an active window, so the test waits for activation before
    // it sends F6.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F6);
    // F6 and a click on Save run the same callback, once each: the count goes to 1 here and to 2
    // after the click.
    EXPECT_EQ(saves, 1);
    foot.save->click();
    EXPECT_EQ(saves, 2);
    foot.close->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(WindowHelpers, ClearDisableThenEnable)
{
    HelperForm f;
    LibProc01::ClearDisableCtrls(&f);
    EXPECT_EQ(f.txtName->text(), QString());
    EXPECT_EQ(f.cboUnit->currentIndex(), -1);
    EXPECT_FALSE(f.chkTax->isChecked());
    EXPECT_EQ(f.Fg->rowCount(), 3);                          // grids stay
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("99.00"));  // labels stay
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.txtName, f.cboUnit, f.lstGrp, f.chkTax, f.optA, f.Fg, f.dtpFrom, f.cmdSave})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.lblCap->isEnabled());
    // A child of a disabled window also reports itself as disabled. Without this check the loop
    // above could pass although only the window had been switched off.
    EXPECT_TRUE(f.isEnabled());
    LibProc01::EnableCtrls(&f);
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.txtName, f.cboUnit, f.lstGrp, f.chkTax, f.optA, f.Fg, f.dtpFrom, f.cmdSave})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// A grid editor covers the current cell whichever widget owns it: the
// grid's viewport, or the window that holds the grid below other boxes.
TEST(WindowHelpers, AGridEditorOpensOverTheCurrentCell)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The two line edits push the grid down, so positions in the window differ from positions in
    // the grid's viewport. An editor placed without converting between them would miss the cell in
    // one of the two rounds.
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QLineEdit);
    auto* grid = new QTableWidget(4, 3);
    layout->addWidget(grid);
    window.resize(500, 400);
    window.show();
    // A cell away from the top left corner, so that row and column offsets both count.
    grid->setCurrentCell(2, 1);
    const QRect cell = grid->visualRect(grid->currentIndex());
    // Global coordinates let the same expected point serve for both owners.
    const QPoint cellAt = grid->viewport()->mapToGlobal(cell.topLeft());
    for (QWidget* owner : {static_cast<QWidget*>(grid->viewport()), &window}) {
        auto* editor = new QComboBox(owner);
        editor->hide();
        GridEditor::openOver(grid, editor, {editor});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->mapToGlobal(QPoint(0, 0)), cellAt) << owner->metaObject()->className();
        EXPECT_EQ(editor->width(), cell.width());
        delete editor;
    }
}

TEST(WindowHelpers, SelectComboTextByTextOrItemData)
{
    MessageRecorder rec;
    HelperForm f;
    // The text search ignores case and surrounding spaces: "strip" finds " Strip ".
    LXUtil01::SelectComboText(f.cboUnit, 0, QStringLiteral("strip"));
    EXPECT_EQ(f.cboUnit->currentIndex(), 0);
    // With an empty text the search goes by item data.
    LXUtil01::SelectComboText(f.cboUnit, 7, QString());
    EXPECT_EQ(f.cboUnit->currentIndex(), 1);  // the first with that item data
    LXUtil01::SelectComboText(f.cboUnit, 9, QString());
    EXPECT_EQ(f.cboUnit->currentIndex(), 1);  // none: the choice stays
    // Item data 0 with an empty text means no choice at all and clears the box. An unknown value
    // such as 9 above leaves it alone.
    LXUtil01::SelectComboText(f.cboUnit, 0, QString());
    EXPECT_EQ(f.cboUnit->currentIndex(), -1);
    EXPECT_TRUE(rec.boxes.empty());
    // A drop-down list cannot take a text it does not list.
    f.cboUnit->setCurrentIndex(2);
    LXUtil01::SelectComboText(f.cboUnit, 0, QStringLiteral("Tube"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Util-01/04) ")));
    EXPECT_EQ(f.cboUnit->currentIndex(), 2);
    // An editable box takes it into its text.
    LXUtil01::SelectComboText(f.cboParty, 0, QStringLiteral("New party"));
    EXPECT_EQ(f.cboParty->currentIndex(), -1);
    EXPECT_EQ(f.cboParty->currentText(), QStringLiteral("New party"));
}

TEST(WindowHelpers, SetDefaultDatesGivesEveryPickerTheDefaultDate)
{
    AppState st;
    st.gdtFrDate = QDate(2026, 4, 1);
    st.gdtToDate = QDate(2027, 3, 31);
    HelperForm f;
    st.gdtDocDate = QDate(2026, 8, 14);
    // 14 August 2026 lies within the year from 1 April 2026 to 31 March 2027, so it is used and
    // the date passed as the third argument is not.
    LXUtil01::SetDefaultDates(st, &f, QDate(2026, 9, 1));
    EXPECT_EQ(f.dtpFrom->date(), QDate(2026, 8, 14));
    EXPECT_EQ(f.dtpTo->date(), QDate(2026, 8, 14));
    // Now the document date lies before the year, and the date passed, 1 June 2027, lies after it.
    // The pickers get the last day of the year.
    st.gdtDocDate = QDate(2025, 8, 14);
    LXUtil01::SetDefaultDates(st, &f, QDate(2027, 6, 1));
    EXPECT_EQ(f.dtpTo->date(), QDate(2027, 3, 31));
}

TEST(WindowHelpers, PopPrdComboAddsTenAtATime)
{
    AppState st;
    TestEnv env;
    ConnectionPtr cn = env.scratch();
    cn->execRaw(QStringLiteral("CREATE TABLE PrdMst (PrdId INTEGER, PrdName VARCHAR(50))"));
    // The names are padded to two digits, P01 to P13, so row index 2 holds P03.
    for (int i = 1; i <= 13; ++i)
        TestProduct(*cn).id(i).name(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))).insert();
    RecordList rs(cn, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst ORDER BY PrdId"));
    rs.requery();
    QListWidget lst;
    // pos is the index of the next row to load, counted from 0, and the call moves it on. Starting
    // at 2, ten rows take it to 12.
    int pos = 2;
    MdlMisc::PopPrdCombo(&lst, rs, pos);
    EXPECT_EQ(lst.count(), 10);
    EXPECT_EQ(lst.item(0)->text(), QStringLiteral("P03"));
    EXPECT_EQ(pos, 12);
    // Only index 12 is left, so one entry is appended to the ten. pos then equals the row count,
    // 13, and the list is fully loaded.
    MdlMisc::PopPrdCombo(&lst, rs, pos);
    EXPECT_EQ(lst.count(), 11);
    EXPECT_EQ(lst.item(10)->text(), QStringLiteral("P13"));
    EXPECT_EQ(pos, rs.count());
}

TEST(WindowHelpers, ScrollSetGivesTheTickerChosen)
{
    AppState st;
    struct Case {
        int option;  // 0 slow, 1 medium (preselected), 2 fast
        const char* months;
        int speed, expMonths;
    };
    for (const Case& c : {Case{0, "3", 175, 3}, Case{1, "", 125, 0}, Case{2, "12", 75, 12}}) {
        FrmScrollSet dlg(st);
        EXPECT_TRUE(dlg.OptMedium->isChecked());
        // The order must follow Case::option, since that number is used as the index.
        QRadioButton* opts[] = {dlg.OptSlow, dlg.OptMedium, dlg.OptFast};
        opts[c.option]->setChecked(true);
        // The "x" typed behind the digits must be rejected. In the second case nothing else is
        // typed, so the field stays empty and the months come out as 0.
        QTest::keyClicks(dlg.TxtNoMnth, QString::fromLatin1(c.months) + QStringLiteral("x"));  // digits only
        QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // Stops the test before chosen is dereferenced, in case the dialog left it empty.
        ASSERT_TRUE(dlg.chosen);
        EXPECT_EQ(dlg.chosen->speed, c.speed);
        EXPECT_EQ(dlg.chosen->expMonths, c.expMonths);
    }
    // Cancelling leaves chosen empty even though an option was changed.
    FrmScrollSet dlg(st);
    dlg.OptSlow->setChecked(true);
    QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.chosen);
}

TEST(WindowHelpers, TransOptBuildsTheTypeLists)
{
    AppState st;
    st.gstrStkInTypes = QStringLiteral("IN");
    st.gstrStkOutTypes = QStringLiteral("OUT");
    {
        FrmTransOpt dlg(st);
        dlg.chkGRN->setChecked(true);
        QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
    }
    EXPECT_EQ(st.gstrStkInTypes, QStringLiteral("IN"));
    struct Case {
        // Pointers to members are used because each case opens its own dialog, so the boxes do not
        // exist yet when the table is built.
        std::vector<QCheckBox * FrmTransOpt::*> ticked;
        const char* out;
        const char* in;
    };
    // The result is a ready-made list of quoted codes joined by commas. The opening stock box
    // contributes to neither list. Ticked alone, as in the last case, it gives two empty strings,
    // which must also replace what the case before left in the state.
    const Case cases[] = {
        {{&FrmTransOpt::chkSalRet, &FrmTransOpt::chkGRN, &FrmTransOpt::chkShort, &FrmTransOpt::chkDC,
          &FrmTransOpt::chkOpStk},
         "'DLCH','SHST'",
         "'MRNS','SLRT'"},
        {{&FrmTransOpt::chkPurRet, &FrmTransOpt::chkSale, &FrmTransOpt::chkExcess, &FrmTransOpt::chkPur},
         "'SALE','PRRT'",
         "'PURC','EXST'"},
        {{&FrmTransOpt::chkOpStk}, "", ""},
    };
    for (const Case& c : cases) {
        FrmTransOpt dlg(st);
        EXPECT_FALSE(dlg.chkGRN->isChecked());  // cleared at each opening
        for (QCheckBox* FrmTransOpt::*box : c.ticked)
            (dlg.*box)->setChecked(true);
        QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
        EXPECT_EQ(st.gstrStkOutTypes, QString::fromLatin1(c.out));
        EXPECT_EQ(st.gstrStkInTypes, QString::fromLatin1(c.in));
    }
}

TEST(WindowHelpers, AChoiceFrameHoldsItsNamedOptionsInOrderAlongItsLayout)
{
    for (const Qt::Orientation along : {Qt::Horizontal, Qt::Vertical}) {
        QWidget window;
        // Both pointers start as null and are filled in by choiceFrame through the entries passed
        // to it.
        QRadioButton* optText = nullptr;
        QRadioButton* optWin = nullptr;
        QGroupBox* frame = WindowBuild::choiceFrame(&window, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"),
                                                    {{optText, QStringLiteral("optText"), QStringLiteral("&Text")},
                                                     {optWin, QStringLiteral("optWin"), QStringLiteral("&Window")}},
                                                    along);
        ASSERT_TRUE(optText && optWin);
        EXPECT_EQ(frame->parentWidget(), &window);
        EXPECT_EQ(frame->objectName(), QStringLiteral("frPrMode"));
        EXPECT_EQ(frame->title(), QStringLiteral("Print Mode"));
        // The button is a child of the frame, not of the window, and findChild reaches it because
        // it searches all levels.
        EXPECT_EQ(window.findChild<QRadioButton*>(QStringLiteral("optWin")), optWin);
        EXPECT_EQ(optText->parentWidget(), frame);
        EXPECT_EQ(optWin->text(), QStringLiteral("&Window"));
        // No option is ticked beforehand. Setting the default is left to the window that uses the
        // frame.
        EXPECT_FALSE(optText->isChecked() || optWin->isChecked());
        auto* options = qobject_cast<QBoxLayout*>(frame->layout());
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->direction(), along == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // A widget the window adds later stands after the options.
        auto* cmdPrint = new QPushButton(frame);
        options->addWidget(cmdPrint);
        EXPECT_EQ(options->indexOf(optText), 0);
        EXPECT_EQ(options->indexOf(optWin), 1);
        EXPECT_EQ(options->indexOf(cmdPrint), 2);
    }
}

TEST(WindowHelpers, ACheckGridFillsRowByRowOrColumnByColumn)
{
    struct Case {
        // The number of boxes in one row when filling across, or in one column when filling down.
        int perLine;
        Qt::Orientation fill;
        int lines;    // rows filling across, columns filling down
        int lastRow;  // where the fifth box stands
        int lastColumn;
    };
    // Five boxes with two per row fill rows of 2, 2 and 1: three lines, with the fifth box at row
    // 2, column 0. Three per column filling down gives columns of 3 and 2, so the fifth box, index
    // 4, stands at column 4 / 3 = 1, row 4 % 3 = 1.
    const Case cases[] = {
        {2, Qt::Horizontal, 3, 2, 0},
        {4, Qt::Horizontal, 2, 1, 0},
        {3, Qt::Vertical, 2, 1, 1},
        {5, Qt::Vertical, 1, 4, 0},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* grid = new QGridLayout(&window);
        std::array<QCheckBox*, 5> b{};
        const int lines = WindowBuild::checkGrid(grid, &window,
                                                 {{b[0], QStringLiteral("chk0"), QStringLiteral("Sales")},
                                                  {b[1], QStringLiteral("chk1"), QStringLiteral("Purchase")},
                                                  {b[2], QStringLiteral("chk2"), QStringLiteral("DC")},
                                                  {b[3], QStringLiteral("chk3"), QStringLiteral("GRN")},
                                                  {b[4], QStringLiteral("chk4"), QStringLiteral("Receipt")}},
                                                 c.perLine, c.fill);
        EXPECT_EQ(lines, c.lines) << c.perLine;
        EXPECT_EQ(window.findChild<QCheckBox*>(QStringLiteral("chk4")), b[4]);
        EXPECT_EQ(b[2]->text(), QStringLiteral("DC"));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(b[4]), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.lastRow) << c.perLine;
        EXPECT_EQ(column, c.lastColumn) << c.perLine;
        grid->getItemPosition(grid->indexOf(b[1]), &row, &column, &rowSpan, &columnSpan);
        // The second box shows the direction: it stands one step along the fill, in column 1 when
        // filling across and in row 1 when filling down.
        EXPECT_EQ(c.fill == Qt::Horizontal ? column : row, 1) << c.perLine;
    }
}

// --- helpers that read the company's databases

namespace {

// Stands for an entry window: keeps what it was opened with.
struct DrillFakeDoc : QWidget {
    DrillFakeDoc(AppState& /*st*/, const OpenRequest& req)
    {
        // The plain title matters later: a walk-in sale is expected to show "Sales Walk In"
        // instead.
        setWindowTitle(QStringLiteral("Sales"));
        // Document and voucher windows take their document from the request.
        setProperty("openSpId", req.openId);
        setProperty("docId", req.docId);
        // Stored as dynamic properties, the values can be read through the plain QWidget pointer
        // that ShowDoc returns.
        setProperty("pubSalCash", req.args.value(QStringLiteral("pubSalCash")));
    }
};

}  // namespace

class WindowHelpersDbTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so it has to be
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        WindowRegistry::clear();
    }
    void TearDown() override
    {
        // The registry is emptied before the company is closed, so fake windows do not stay
        // registered for other tests.
        WindowRegistry::clear();
        CompanyTest::TearDown();
    }
};

// Tests that touch no database run once.
using WindowHelpersDbOnceTest = WindowHelpersDbTest;

TEST_P(WindowHelpersDbOnceTest, WindowsAddedEachAreKnownByTheirClassNames)
{
    WindowRegistry::addEach<FrmScrollSet, FrmTransOpt>();
    // The class was registered as FrmTransOpt, so this lookup shows that case does not matter.
    std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("frmtransopt"), st(), {}));
    EXPECT_NE(qobject_cast<FrmTransOpt*>(w.get()), nullptr);
    w.reset(WindowRegistry::create(QStringLiteral("FrmScrollSet"), st(), {}));
    EXPECT_NE(qobject_cast<FrmScrollSet*>(w.get()), nullptr);
    EXPECT_FALSE(WindowRegistry::has(QStringLiteral("QDialog")));

    // The core windows the menus open stay registered under their names.
    WindowRegistry::clear();
    CoreWindows::registerAll();
    for (const char* name :
         {"frmUserMst", "frmUserRights", "frmCompPref", "frmEntryFormSet", "frmFormDef", "frmLclCostSet",
          "FrmScrollSet", "FrmTransOpt", "frmCompInfo", "frmCmpEdtPharma", "frmDelCmpPhrm", "frmBackUp", "frmRestore"})
        EXPECT_TRUE(WindowRegistry::has(QString::fromLatin1(name))) << name;
}

TEST_P(WindowHelpersDbTest, ShowDocOpensTheDocumentOrTheVoucher)
{
    WindowRegistry::add<DrillFakeDoc>(QStringLiteral("FrmSalesPhrmI"));
    WindowRegistry::add<DrillFakeDoc>(QStringLiteral("frmJVWP"));
    WindowRegistry::add<DrillFakeDoc>(QStringLiteral("FrmDCPhrm"));
    Connection& year = *st().gcnYear;
    // The pairs are voucher id and document kind. The kind decides which window is asked for: 210
    // leads to FrmSalesPhrmI, 69 to frmJVWP and 95 to FrmDCPhrm.
    for (const auto& [id, docId] :
         {std::pair{10, 210}, std::pair{11, 69}, std::pair{12, 92}, std::pair{13, 68}, std::pair{14, 95}})
        TestVoucher(st()).id(id).docId(docId).insert();
    // Each link leads from a document to the voucher made for it: document 500 to voucher 10, 501
    // to 12, 502 to 11 and 503 to 14. Voucher 11 is linked with engine 2, and that link must be
    // ignored.
    for (const auto& [id, doc, engine, target] :
         {std::tuple{1, 500, 1, 10}, std::tuple{2, 501, 1, 12}, std::tuple{3, 502, 2, 11}, std::tuple{4, 503, 1, 14}})
        TestDocLink(year).id(id).fromId(doc).engine(engine).engineFromId(target).insert();

    // Voucher 10 is followed back to document 500, and the window opens on the document's id, not
    // on the voucher's.
    std::unique_ptr<QWidget> w(LibProc02::ShowDoc(st(), 10, year));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->property("openSpId").toLongLong(), 500);
    EXPECT_EQ(w->property("docId").toInt(), 210);
    EXPECT_EQ(w->property("pubSalCash").toInt(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Walk In"));

    // A voucher without a document (the stock link does not count).
    w.reset(LibProc02::ShowDoc(st(), 11, year));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->property("openSpId").toLongLong(), 11);
    EXPECT_EQ(w->property("docId").toInt(), 69);
    EXPECT_TRUE(rec.boxes.empty());

    // The purchase window and the payment voucher are not part of the program yet.
    EXPECT_EQ(LibProc02::ShowDoc(st(), 12, year), nullptr);
    EXPECT_EQ(LibProc02::ShowDoc(st(), 13, year), nullptr);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("The window of this document (FrmPurPhrmI) is not part of this program yet."));
    EXPECT_EQ(rec.boxes[1].text,
              QStringLiteral("The window of this document (frmPayVchrWP) is not part of this program yet."));
    // The two messages are dropped so that the last check covers only the calls from here on.
    rec.clear();
    // A challan opens its own window on the challan.
    w.reset(LibProc02::ShowDoc(st(), 14, year));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->property("openSpId").toLongLong(), 503);
    EXPECT_EQ(w->property("docId").toInt(), 95);
    // No voucher, or File1Id 0, opens nothing.
    EXPECT_EQ(LibProc02::ShowDoc(st(), 99, year), nullptr);
    EXPECT_EQ(LibProc02::ShowDoc(st(), 0, year), nullptr);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(WindowHelpersDbTest, PopCostComboListsTheCostCentres)
{
    QComboBox cbo;
    // This entry shows both behaviours: it remains when there are no cost centres, and it is
    // replaced when the list is filled.
    cbo.addItem(QStringLiteral("kept"));
    Connection& mst = *st().gcnMst;
    mst.execute(QStringLiteral("DELETE FROM CostMst"));
    EXPECT_FALSE(LibProc04::PopCostCombo(&cbo, mst));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("You have not yet created any cost centre."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_EQ(cbo.count(), 1);
    // Shop is inserted first but has to be listed after Godown, so the order does not come from
    // insertion.
    TestCostCentre(st()).id(4).name(QStringLiteral("Shop")).insert();
    TestCostCentre(st()).id(2).name(QStringLiteral("Godown")).insert();
    EXPECT_TRUE(LibProc04::PopCostCombo(&cbo, mst));
    ASSERT_EQ(cbo.count(), 3);
    EXPECT_EQ(cbo.itemText(0), QStringLiteral("All cost centres"));
    // The entry for all cost centres carries the item data 0, while the others carry their own
    // ids.
    EXPECT_EQ(cbo.itemData(0).toInt(), 0);
    EXPECT_EQ(cbo.itemText(1), QStringLiteral("Godown"));
    EXPECT_EQ(cbo.itemData(1).toInt(), 2);
    EXPECT_EQ(cbo.itemData(2).toInt(), 4);
}

TEST_P(WindowHelpersDbTest, ApplyFormCustomisationShowsHidesAndRelabels)
{
    Connection& set = *st().gcnSet;
    const int n = st().gintNewId;
    // The two forms share name and kind 501 and differ only in company, so only the company id can
    // keep their rows apart.
    TestForm(set).id(70).newId(n).name(QStringLiteral("Test")).docId(501).insert();
    TestForm(set).id(71).newId(n + 1).name(QStringLiteral("Test")).docId(501).insert();
    // For a grid row ("FG") the fifth value is the column number, otherwise it names a second
    // control. The last value decides whether the item is shown. Row 9001 hides column 1, 9003
    // relabels lblCap, and 9004 hides cboParty together with chkTax. Row 9005 would hide txtName
    // if the other company's rows were read.
    insertFormControls(set, {{9001, 70, "FG", "", "1", "", "Batch", 0},
                             {9002, 70, "FG", "", "2", "", "Expiry", 1},
                             {9003, 70, "TB", "txtName", "", "lblCap", "Patient", 1},
                             {9004, 70, "CB", "cboParty", "chkTax", "", "x", 0},
                             {9005, 71, "TB", "txtName", "", "", "", 0}});
    HelperForm f;
    // The form is shown first because isVisible() is false for every child of a hidden window,
    // which would make the checks below meaningless.
    f.show();
    LXUtil01::ApplyFormCustomisation(st(), &f, 501);
    EXPECT_TRUE(f.Fg->isColumnHidden(1));
    EXPECT_FALSE(f.Fg->isColumnHidden(2));
    // A new QTableWidget has no header items, so this one exists only if the helper created it.
    // The assertion guards the access to its text.
    ASSERT_TRUE(f.Fg->horizontalHeaderItem(2));
    EXPECT_EQ(f.Fg->horizontalHeaderItem(2)->text(), QStringLiteral("Expiry"));
    EXPECT_TRUE(f.txtName->isVisible());  // another company's row is not read
    EXPECT_EQ(f.lblCap->text(), QStringLiteral("Patient"));
    EXPECT_FALSE(f.cboParty->isVisible());
    EXPECT_FALSE(f.chkTax->isVisible());
    EXPECT_TRUE(rec.boxes.empty());
}

INSTANTIATE_BOTH_BACKENDS(WindowHelpersDbTest);
INSTANTIATE_ONCE(WindowHelpersDbOnceTest);
