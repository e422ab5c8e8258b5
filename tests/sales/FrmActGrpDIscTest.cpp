// The account-group definition window driven with keys: its list, New, the
// grid's editors and checks, Save, Delete and Close.
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRequest.h"
#include "sales/ui/FrmActGrpDIsc.h"
#include "sales/SalesTestWindows.h"
#include "SalesFixture.h"
#include "core/ui/DateField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QLabel>
#include <QTreeWidget>

namespace {

// Sends key and mouse events to the account-group window and compares what it shows with the
// ActGrpDisc rows and the message boxes recorded in rec. SetUp stores the group that the
// definitions belong to, stored() writes definition rows through GroupRates::Save without the
// window, and open() creates and shows the window. Rows a test wants to see in the list are stored
// before open(). The typing and grid helpers work on whatever window open() left in frm, so they
// may be called only after it.
class FrmActGrpDIscTest : public SalesFixture {
protected:
    // The id SetUp gives the HOSPITALS group; stored() saves under it and the save test expects it
    // in ActGrpId.
    static constexpr long long kHospitals = 501;

    void SetUp() override
    {
        SalesFixture::SetUp();
        // A skip or a fatal assertion in the base SetUp only returns from that function, so it is
        // asked for here before the group is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        TestAccountGroup(st()).id(kHospitals).oldId(st().gintOldId).name(QStringLiteral("HOSPITALS")).insert();
    }
    void TearDown() override
    {
        // The window was built on st(), so it is destroyed before the base fixture is torn down.
        frm.reset();
        SalesFixture::TearDown();
    }

    // Waits until the window is active, because QApplication::focusWidget() gives nothing for an
    // inactive application and the key helpers would have no target. The wait is an EXPECT since a
    // function that returns a value can't hold an ASSERT. A second call destroys the first window,
    // and references to it become invalid.
    FrmActGrpDIsc& open()
    {
        frm = std::make_unique<FrmActGrpDIsc>(st());
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        return *frm;
    }
    // Finds the widget that a user's next key would reach. An open popup, such as the list of a
    // combo box, takes keys ahead of the normal focus widget; if nothing inside the popup has
    // focus, the popup itself is used.
    static QWidget* focus()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return QApplication::focusWidget();
    }
    static void press(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Looks up the focus again for every character, because the first one can open an editor that
    // must receive the others. With "pcm " the p goes to the grid and the rest to the editor it
    // opened; sending the whole string to one widget would leave the later letters in the grid.
    static void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClicks(focus(), QString(c));
    }
    void at(int row, int col)
    {
        // Focus goes to the grid first, so that the next typed key starts in the cell and not in
        // an editor or button used before. Taking the focus away can also close an open editor.
        frm->Fg->setFocus();
        frm->Fg->setCurrentIndex(frm->Fg->model()->index(row, col));
    }
    // Types into the cell and commits it with Enter.
    void enter(int row, int col, const QString& text)
    {
        at(row, col);
        type(text);
        press(Qt::Key_Return);
    }
    // Gives the text as displayed, so a discount of 5 reads "5.00" here; use Lines() for the
    // values behind the grid.
    QString cell(int row, int col) const { return frm->Fg->model()->index(row, col).data().toString(); }
    int gridRows() const { return frm->Fg->model()->rowCount(); }

    // Stores one product of the HOSPITALS group for a date and returns the id of the new row.
    // Calls with the same date build up one definition, shown as one entry in the list; another
    // date makes another entry.
    long long stored(long long prdId, const QDate& date)
    {
        GroupRates::Line l;
        l.prdId = prdId;
        // Gives each product its own rate, so that a test can tell the rows apart: 101 gets 10 and
        // 102 gets 20.
        l.stkRate = 10 * double(prdId - 100);
        // Save writes the new id into the list it is given, so the id is read from lines[0]; l is
        // a separate copy and doesn't receive it.
        QList<GroupRates::Line> lines{l};
        GroupRates::Save(mst(), st().gintNewId, kHospitals, date, lines, {});
        return lines[0].agdId;
    }
    void chooseGroup()
    {
        frm->cmbAcGroup->setFocus();
        QTest::keyClicks(frm->cmbAcGroup, QStringLiteral("HOSP"));
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_EQ(frm->cmbAcGroup->currentData().toLongLong(), kHospitals);
    }

    std::unique_ptr<FrmActGrpDIsc> frm;
};

TEST_P(FrmActGrpDIscTest, OpensFromTheMainMenuAndSaysWhenThereIsNoDefinition)
{
    // The registry is emptied so that the window can come only from the registration on the next
    // line.
    WindowRegistry::clear();
    SalesTestWindows::registerAll();
    const MenuTree::Item* item = MenuTree::find(QStringLiteral("mnuGrpDisc1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption, QStringLiteral("Account Group Wise &Definition"));
    EXPECT_EQ(item->parent, QStringLiteral("mnuMain"));
    // Takes the same way as the menu: the item gives the window's name for the current back end,
    // and the registry creates it. The unique_ptr takes over the raw pointer.
    std::unique_ptr<QWidget> w(WindowRegistry::create(WindowRegistry::windowOf(*item, st().backEnd()), st(), {}));
    auto* f = qobject_cast<FrmActGrpDIsc*>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Account Group Wise Discount"));
    // The window has not been shown yet, so the message about the empty list already comes while
    // it is being created.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Search for Voucher"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Information."));
    EXPECT_EQ(f->lvwDoc->topLevelItemCount(), 0);
    EXPECT_TRUE(f->cmdNew->isEnabled());
    EXPECT_FALSE(f->CmdSave->isEnabled() || f->CmdEdit->isEnabled() || f->cmdDelete->isEnabled() ||
                 f->CmdPrint->isEnabled());
    EXPECT_FALSE(f->cmbAcGroup->isEnabled() || f->DtpDate->isEnabled());
    // Headings are searched by their text across all columns, so this check doesn't fix their
    // order; the other tests do that by using column numbers.
    for (const char* name : {"Prd code", "Prd Name", "Pur Rate", "Disc1", "Disc2", "MRP", "Sales Rate", "Retail Rate",
                             "Tax Type", "Tax Rate"}) {
        bool found = false;
        for (int c = 0; c < f->Fg->model()->columnCount(); ++c)
            found |= f->Fg->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String(name);
        EXPECT_TRUE(found) << name;
    }
    // The answer has to be queued before close(), which asks its question before it returns.
    rec.answers.push_back(Msg::Yes);
    w->close();
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Do you want to quit"));
    EXPECT_EQ(rec.boxes.back().title, QStringLiteral("Question"));
    EXPECT_EQ(rec.boxes.back().defaultButton, Msg::No);
}

TEST_P(FrmActGrpDIscTest, ANewDefinitionTypedInTheGridIsSaved)
{
    FrmActGrpDIsc& f = open();
    // Drops the message that open() caused with an empty list; otherwise the check for no boxes
    // after the typing would fail.
    rec.clear();
    QTest::mouseClick(f.cmdNew, Qt::LeftButton);
    EXPECT_TRUE(f.cmbAcGroup->isEnabled() && f.DtpDate->isEnabled() && f.CmdSave->isEnabled());
    chooseGroup();
    f.DtpDate->setDate(QDate(2026, 6, 1));

    // A code in lower case with a blank finds the product; the cell keeps the text.
    enter(0, 1, QStringLiteral("pcm "));
    EXPECT_EQ(cell(0, 1), QStringLiteral("pcm "));
    EXPECT_EQ(cell(0, 2), QStringLiteral("PARACETAMOL 500"));
    // Choosing a product in the last row adds an empty row below it, already numbered 2 in column
    // 0.
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(f.Fg->currentIndex().column(), 2);

    enter(0, 3, QStringLiteral("a40"));  // a letter first opens an empty editor
    EXPECT_EQ(cell(0, 3), QStringLiteral("40"));
    EXPECT_EQ(f.Fg->currentIndex().column(), 4);
    enter(0, 4, QStringLiteral("5"));
    // Discounts are shown with two decimals, while the purchase rate typed as 40 stays "40".
    EXPECT_EQ(cell(0, 4), QStringLiteral("5.00"));
    at(0, 5);
    // The 1 only opens the editor. It is then cleared, so that Enter commits an empty text, which
    // must count as 0.
    type(QStringLiteral("1"));
    f.txtGrid->clear();
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 5), QStringLiteral("0.00")) << "an emptied discount";
    enter(0, 6, QStringLiteral("6x0"));  // letters typed later are dropped
    EXPECT_EQ(cell(0, 6), QStringLiteral("60"));
    enter(0, 7, QStringLiteral("45"));
    enter(0, 8, QStringLiteral("50"));
    at(0, 9);
    type(QStringLiteral(" "));
    ASSERT_TRUE(f.cboTaxType->isVisible());
    // The list may open a moment after the combo box. Without the wait the Down key could arrive
    // before there is a popup to take it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cboTaxType->view()->isVisible(); }));
    // One step down reaches CST, which the table later holds as TaxType 2.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(f.cboTaxType->isVisible());
    EXPECT_EQ(cell(0, 9), QStringLiteral("CST"));
    EXPECT_EQ(f.Fg->currentIndex().column(), 10);
    // The Enter inside enter() only commits 12.5; the one that follows is pressed in the grid and
    // moves to the next row.
    enter(0, 10, QStringLiteral("12.5"));
    press(Qt::Key_Return);  // Enter in the tax rate goes to the start of the next row
    EXPECT_EQ(f.Fg->currentIndex().row(), 1);
    EXPECT_EQ(f.Fg->currentIndex().column(), 1);

    // The second product by name in the product list.
    at(1, 2);
    // Here the name is typed and the window fills in the code, the reverse of the first row.
    type(QStringLiteral("AMOXYCILLIN 250"));
    ASSERT_TRUE(f.cmbprd->isVisible());
    press(Qt::Key_Return);
    EXPECT_FALSE(f.cmbprd->isVisible());
    EXPECT_EQ(cell(1, 1), QStringLiteral("AMX"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(gridRows(), 3);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();

    QTest::mouseClick(f.CmdSave, Qt::LeftButton);
    // This is the answer when no stored row was removed, and the rows stay in the grid. After a
    // removal the text is "Records saved." and the window is reset, as the tests further down
    // show.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No product is deleted.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_EQ(gridRows(), 3) << "the window keeps the rows";
    // Sorted by product, so the full row of 101 is read first and 102 second, in whatever order
    // they were inserted.
    QSqlQuery q =
        mst().exec(QStringLiteral("SELECT PrdId, PurRate, DiscRate1, DiscRate2, MRPRate, StkRate, RetailRate, "
                                  "TaxType, TaxRate, ActGrpId, AGDDate FROM ActGrpDisc ORDER BY PrdId"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 101);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 40);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 60);
    // The 45 typed in column 7 is stored as StkRate and the 50 from column 8 as RetailRate.
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 45);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 50);
    EXPECT_EQ(q.value(7).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 12.5);
    EXPECT_EQ(q.value(9).toLongLong(), kHospitals);
    EXPECT_EQ(toDate(q.value(10)), QDate(2026, 6, 1));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 102);
    EXPECT_FALSE(q.next());

    // A second save updates the same rows instead of adding them again.
    rec.clear();
    QTest::mouseClick(f.CmdSave, Qt::LeftButton);
    // Two products saved twice must still give 2 rows, not 4.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM ActGrpDisc")).toInt(), 2);
}

TEST_P(FrmActGrpDIscTest, TheChecksOfTheGridSayWhatIsWrong)
{
    FrmActGrpDIsc& f = open();
    QTest::mouseClick(f.cmdNew, Qt::LeftButton);
    rec.clear();

    // One refused entry: what is typed into which column of row 0, and the message expected for
    // it. The name appears only in failure output.
    struct Case {
        const char* name;
        int col;
        QString typed;
        QString text;
        QString title;
    };
    // All cases share row 0 of the same window, so none may leave a product or an open editor
    // behind. The first case depends on this, as its message comes only while the row has no
    // product.
    const Case cases[] = {
        {"a number before the product", 3, QStringLiteral("5"), QStringLiteral("Please select the Product Name "),
         QStringLiteral("Information message")},
        {"an unknown code", 1, QStringLiteral("XYZ"), QStringLiteral("There is no product with this code!"),
         QStringLiteral("Validation message")},
        {"an unknown name", 2, QStringLiteral("NO SUCH"),
         QStringLiteral("The following product not found in master.\nNO SUCH"), QStringLiteral("Informative message")},
    };
    for (const Case& c : cases) {
        rec.clear();
        enter(0, c.col, c.typed);
        ASSERT_EQ(rec.boxes.size(), 1u) << c.name;
        EXPECT_EQ(rec.boxes[0].text, c.text) << c.name;
        EXPECT_EQ(rec.boxes[0].title, c.title) << c.name;
        EXPECT_EQ(f.Lines()[0].prdId, 0) << c.name;
        // A refused code or name keeps its editor open. It has to be emptied and committed before
        // the next case; the number in column 3 leaves no editor to close.
        if (c.col == 1) {
            EXPECT_TRUE(f.txtGrid->isVisible()) << "the editor stays open for correction";
            EXPECT_EQ(f.txtGrid->text(), c.typed);
            f.txtGrid->clear();
            press(Qt::Key_Return);
        } else if (c.col == 2) {
            EXPECT_TRUE(f.cmbprd->isVisible()) << "the list stays open";
            f.cmbprd->setEditText(QString());
            press(Qt::Key_Return);
        }
        EXPECT_FALSE(f.txtGrid->isVisible() || f.cmbprd->isVisible()) << c.name;
    }
    enter(0, 1, QStringLiteral("PCM"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("PARACETAMOL 500"));

    // The same product in a second row is refused and the row keeps what it had.
    enter(1, 1, QStringLiteral("AMX"));
    rec.clear();
    at(1, 1);
    type(QStringLiteral(" "));  // opens the code with its text selected
    // The open code is selected, so PCM replaces AMX; without the selection it would be added to
    // it.
    type(QStringLiteral("PCM"));
    press(Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This product is already selected!")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    // The editor still holds the refused PCM, but the line behind it keeps product 102 until a
    // code is accepted.
    EXPECT_EQ(f.Lines()[1].prdId, 102);
    EXPECT_EQ(f.Lines()[1].prdName, QStringLiteral("AMOXYCILLIN 250"));
    f.txtGrid->clear();
    // AMX is accepted in the row that already holds it, so the check for duplicates doesn't count
    // the row being edited.
    type(QStringLiteral("AMX"));
    press(Qt::Key_Return);
    EXPECT_FALSE(f.txtGrid->isVisible());

    // Saving without a group.
    rec.clear();
    // The grid holds two valid products here, so only the group that was never chosen stops the
    // save, and nothing may reach the table.
    QTest::mouseClick(f.CmdSave, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select account group and save again.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_FALSE(mst().exists(QStringLiteral("SELECT 1 FROM ActGrpDisc")));
}

TEST_P(FrmActGrpDIscTest, AStoredRowRemovedInTheGridIsDeletedByTheNextSave)
{
    // Two products on 1 June and one on 1 July give three stored rows but two entries in the list,
    // one for each date.
    const long long pcm = stored(101, QDate(2026, 6, 1));
    const long long amx = stored(102, QDate(2026, 6, 1));
    stored(101, QDate(2026, 7, 1));
    FrmActGrpDIsc& f = open();
    EXPECT_TRUE(rec.boxes.empty());
    ASSERT_EQ(f.lvwDoc->topLevelItemCount(), 2);
    EXPECT_EQ(f.lvwDoc->topLevelItem(0)->text(1), QStringLiteral("HOSPITALS"));
    EXPECT_EQ(f.lvwDoc->topLevelItem(0)->text(2), QStringLiteral("01-Jun-2026"));
    f.lvwDoc->setFocus();
    // Starts on the second entry so that the Up key makes a real change of selection, which loads
    // the June definition.
    f.lvwDoc->setCurrentItem(f.lvwDoc->topLevelItem(1));
    QTest::keyClick(f.lvwDoc, Qt::Key_Up);
    EXPECT_EQ(f.DtpDate->date(), QDate(2026, 6, 1));
    EXPECT_EQ(f.cmbAcGroup->currentText(), QStringLiteral("HOSPITALS"));
    // Two stored products and the empty row for the next entry.
    ASSERT_EQ(gridRows(), 3);
    EXPECT_EQ(cell(0, 2), QStringLiteral("PARACETAMOL 500"));
    // The rate stored() gave product 102: 10 * (102 - 100) = 20.
    EXPECT_EQ(cell(1, 7), QStringLiteral("20"));
    EXPECT_TRUE(f.CmdEdit->isEnabled() && f.cmdDelete->isEnabled() && f.CmdPrint->isEnabled());

    // Shown only: keys in the grid do nothing.
    at(0, 7);
    type(QStringLiteral("9"));
    EXPECT_FALSE(f.txtGrid->isVisible());

    QTest::mouseClick(f.CmdEdit, Qt::LeftButton);
    EXPECT_FALSE(f.cmdNew->isEnabled() || f.CmdEdit->isEnabled() || f.cmdDelete->isEnabled());
    EXPECT_TRUE(f.CmdSave->isEnabled());
    at(0, 1);
    type(QStringLiteral(" "));
    ASSERT_TRUE(f.txtGrid->isVisible());
    EXPECT_EQ(f.txtGrid->selectedText(), QStringLiteral("PCM"));
    // The whole code is selected, so one Backspace empties it, and Enter on the empty code takes
    // the row out.
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    ASSERT_EQ(gridRows(), 2) << "the rows below move up";
    EXPECT_EQ(cell(0, 2), QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    // The id of a removed row is kept here so that the save can delete it from the table; the save
    // then empties the list.
    EXPECT_EQ(f.RemovedIds(), QList<long long>{pcm});

    rec.clear();
    QTest::mouseClick(f.CmdSave, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Records saved.")});
    EXPECT_FALSE(mst().exists(QStringLiteral("SELECT 1 FROM ActGrpDisc WHERE AGDId = ?"), {pcm}));
    EXPECT_TRUE(mst().exists(QStringLiteral("SELECT 1 FROM ActGrpDisc WHERE AGDId = ?"), {amx}));
    // Only the empty entry row is left.
    EXPECT_EQ(gridRows(), 1) << "the window is reset";
    EXPECT_TRUE(f.RemovedIds().isEmpty());
    EXPECT_FALSE(f.CmdSave->isEnabled());
}

// The name can be emptied by leaving the list or by pressing Enter. The grid ends up different in
// the two cases, but the next save must delete the stored row in both.
TEST_P(FrmActGrpDIscTest, AStoredRowWhoseNameIsEmptiedIsDeletedToo)
{
    const long long pcm = stored(101, QDate(2026, 6, 1));
    const long long amx = stored(102, QDate(2026, 6, 1));
    FrmActGrpDIsc& f = open();
    f.lvwDoc->setCurrentItem(f.lvwDoc->topLevelItem(0));
    QTest::mouseClick(f.CmdEdit, Qt::LeftButton);
    // The name emptied and the list left: the row goes.
    at(0, 2);
    type(QStringLiteral(" "));
    ASSERT_TRUE(f.cmbprd->isVisible());
    f.cmbprd->setEditText(QString());
    // Moving the focus elsewhere closes the list and commits the empty name. The row disappears
    // and 102 moves up to row 0, which is why the second half works on row 0 again.
    f.lvwDoc->setFocus();
    EXPECT_FALSE(f.cmbprd->isVisible());
    ASSERT_EQ(gridRows(), 2);
    EXPECT_EQ(cell(0, 2), QStringLiteral("AMOXYCILLIN 250"));
    // The name emptied with Enter: the row stays without its product.
    at(0, 2);
    type(QStringLiteral(" "));
    f.cmbprd->setEditText(QString());
    press(Qt::Key_Return);
    // Still two rows, one now without a product and the empty entry row. The stored id of 102 must
    // not be lost with its name, or the save would leave that row in the table.
    ASSERT_EQ(gridRows(), 2);
    EXPECT_TRUE(cell(0, 2).isEmpty());
    rec.clear();
    QTest::mouseClick(f.CmdSave, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Records saved.")});
    EXPECT_FALSE(mst().exists(QStringLiteral("SELECT 1 FROM ActGrpDisc WHERE AGDId IN (?, ?)"), {pcm, amx}));
}

TEST_P(FrmActGrpDIscTest, DeleteRemovesTheWholeDefinitionAfterTheQuestion)
{
    stored(101, QDate(2026, 6, 1));
    stored(102, QDate(2026, 6, 1));
    // A definition of the same group on another date, to show that Delete takes only the chosen
    // date.
    const long long july = stored(101, QDate(2026, 7, 1));
    FrmActGrpDIsc& f = open();
    f.lvwDoc->setCurrentItem(f.lvwDoc->topLevelItem(0));
    rec.clear();
    rec.answers.push_back(Msg::No);
    QTest::mouseClick(f.cmdDelete, Qt::LeftButton);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are you sure you want to delete?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    // Answering No leaves all three rows in the table.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM ActGrpDisc")).toInt(), 3);

    rec.clear();
    rec.answers.push_back(Msg::Yes);
    QTest::mouseClick(f.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Are you sure you want to delete?"),
                                        QStringLiteral("Delete all product definition of selected account group "
                                                       "completed")}));
    // The query has no condition, so it gives the July id only if the June rows are gone.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT AGDId FROM ActGrpDisc")).toLongLong(), july);
    EXPECT_EQ(f.lvwDoc->topLevelItemCount(), 2) << "the list keeps its entries";

    // Choosing the deleted entry again shows an empty grid.
    f.lvwDoc->setCurrentItem(f.lvwDoc->topLevelItem(1));
    f.lvwDoc->setCurrentItem(f.lvwDoc->topLevelItem(0));
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(f.cmbAcGroup->currentText(), QStringLiteral("HOSPITALS"));
}

TEST_P(FrmActGrpDIscTest, PrintShowsTheChosenDefinitionOnly)
{
    stored(101, QDate(2026, 6, 1));
    stored(102, QDate(2026, 7, 1));
    std::shared_ptr<const ReportDocument> shown;
    // The presenter is replaced so that the finished document lands in shown and no preview opens.
    // setPresenter returns the one it replaces, which is kept for putting back.
    ReportRequest::Presenter previous = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    FrmActGrpDIsc& f = open();
    f.lvwDoc->setCurrentItem(f.lvwDoc->topLevelItem(0));
    QTest::mouseClick(f.CmdPrint, Qt::LeftButton);
    // Put back before the first ASSERT, which may leave the test early. The replacement refers to
    // the local variable shown and must not outlive it.
    ReportRequest::setPresenter(std::move(previous));
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    const QString text = shown->text();
    // The heading writes the date as 2026-06-01, unlike the list, which shows 01-Jun-2026.
    EXPECT_TRUE(text.contains(QStringLiteral("Account Group wise Definitino of  HOSPITALS As on date 2026-06-01")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PARACETAMOL 500")));
    EXPECT_FALSE(text.contains(QStringLiteral("AMOXYCILLIN 250"))) << "another date's definition";
    EXPECT_TRUE(f.lblRpt->text().endsWith(QStringLiteral("rptActGrpDef.rpt")));
}

// Runs each TEST_P above once per back end; without an instantiation GoogleTest would run none of
// them.
INSTANTIATE_BOTH_BACKENDS(FrmActGrpDIscTest);

}  // namespace
